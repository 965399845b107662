#include "qt/command_line.h"

#include <QCommandLineParser>

#include "session/quote.h"
#include "shell/zoom.h"

namespace chompalot {

namespace {

constexpr auto kProgramName = "chompalot";

// A line that ends the program with `text` instead of opening the windows.
CommandLine ending(CommandLine::Action action, QString text)
{
    CommandLine line;
    line.action = action;
    line.text = std::move(text);
    return line;
}

// What the user typed, as the replay tool shows a piece of a script: safe
// for a terminal, on one line.
QString userText(const QString& text)
{
    return QString::fromStdString(session::escaped(text.toStdString()));
}

QString quotedText(const QString& text)
{
    return QString::fromStdString(session::quoted(text.toStdString()));
}

// Every refusal takes one form: "chompalot: unknown option '--bogus'".
CommandLine refuse(const QString& reason)
{
    return ending(CommandLine::Action::Refuse, QStringLiteral("%1: %2\n").arg(QLatin1String(kProgramName), reason));
}

// The parser's own complaint in that form. It names an unknown option
// without its dashes, so the option is shown as it was given instead.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments)
{
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        for (const QString& argument : arguments.mid(1)) {
            if (argument == QLatin1String("--"))
                break;
            QString option = argument.section(QLatin1Char('='), 0, 0);
            qsizetype dashes = 0;
            while (dashes < option.size() && option[dashes] == QLatin1Char('-'))
                ++dashes;
            if (dashes > 0 && option.mid(dashes) == unknown.constFirst())
                return QStringLiteral("unknown option '%1'").arg(option);
        }
        return QStringLiteral("unknown option '%1'").arg(unknown.constFirst());
    }
    QString text = parser.errorText();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// The description wrapped, as the parser wraps the options' texts, within
// 80 columns.
QString wrapped(const QString& text)
{
    constexpr qsizetype kColumns = 79;
    QString out;
    qsizetype lineLength = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (lineLength > 0 && lineLength + 1 + word.size() > kColumns) {
            out += QLatin1Char('\n');
            lineLength = 0;
        } else if (lineLength > 0) {
            out += QLatin1Char(' ');
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
    }
    return out;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    // The usual start names nothing: the parser and its texts (the options'
    // descriptions, the wrapped help) would be built only to find that.
    if (arguments.size() <= 1)
        return {};
    QCommandLineParser parser;
    parser.setApplicationDescription(wrapped(QStringLiteral(
        "A desktop simulator of the Chompalot, a pocket LCD game with a built-in watch. "
        "It reads its sounds from SOUND/ under the folder it runs in.")));
    // Our own, not addHelpOption's: that one also offers Qt's options, which
    // are not taken here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows these options and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and ends."));
    const QCommandLineOption zoom(QStringLiteral("zoom"),
                                  QStringLiteral("Draws every window N times larger, N from %1 to %2, for this run only "
                                                 "(the device's menu chooses the zoom that is kept); a zoom "
                                                 "that does not fit the screen is lowered until it does.")
                                      .arg(kMinZoom)
                                      .arg(kMaxZoom),
                                  QStringLiteral("N"));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Writes the session, when the program ends, as a script that "
                                                   "chompalot-replay replays."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Writes, as the session runs, the lines that chompalot-replay prints "
                                                  "for it."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption play(QStringLiteral("play"),
                                  QStringLiteral("Shows a replay script on the real clock, with its own store; keys "
                                                 "and clicks do nothing but Exit, Esc and closing, which end it."),
                                  QStringLiteral("FILE"));
    parser.addOptions({help, version, zoom, record, trace, play});
    // "-zoom 2" is "--zoom 2", and a stray "-platform" is one unknown option, not eight.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    if (!parser.parse(arguments))
        return refuse(userText(parseError(parser, arguments)));
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument %1").arg(quotedText(parser.positionalArguments().constFirst())));
    if (parser.isSet(help)) {
        // The parser would name the program by the path it was started as,
        // or by nothing before the application object exists.
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: %1 [options]").arg(QLatin1String(kProgramName)));
        return ending(CommandLine::Action::Help, text);
    }
    if (parser.isSet(version))
        return ending(CommandLine::Action::Version,
                      QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName), QStringLiteral(CHOMPALOT_VERSION)));

    CommandLine line;
    if (parser.isSet(zoom)) {
        const QString text = parser.value(zoom);
        line.zoom = zoomFromText(text.toStdString());
        if (!line.zoom)
            return refuse(QStringLiteral("--zoom takes a whole number from %1 to %2, not %3")
                              .arg(kMinZoom)
                              .arg(kMaxZoom)
                              .arg(quotedText(text)));
    }
    line.record = parser.value(record);
    line.trace = parser.value(trace);
    line.play = parser.value(play);
    const auto given = [&](const QCommandLineOption& option) { return parser.isSet(option); };
    for (const QCommandLineOption* option : {&record, &trace, &play})
        if (given(*option) && parser.value(*option).isEmpty())
            return refuse(QStringLiteral("--%1 takes a file name").arg(option->names().constFirst()));
    if (given(record) && given(play))
        return refuse(QStringLiteral("--record and --play do not go together"));
    return line;
}

} // namespace chompalot

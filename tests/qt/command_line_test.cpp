/*
 * Checks how the program's arguments become an action with its zoom, file names or text. Each test
 * passes a list through parse, which puts the program's name in front, and compares the resulting
 * CommandLine. Arguments that are accepted give Run, Help or Version; anything else gives Refuse,
 * with a message that must match to the character.
 */
#include <gtest/gtest.h>

#include "qt/command_line.h"

namespace chompalot {
namespace {

// The parser expects the program's name as the first argument. The list is taken by value, so
// adding the name leaves the caller's list as it was, and the tests can still print it in their
// messages.
CommandLine parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("chompalot"));
    return parseCommandLine(arguments);
}

TEST(CommandLine, WithoutArgumentsTheProgramRunsAtTheZoomItFinds)
{
    const CommandLine line = parse({});
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    // No zoom given is distinct from every number, so the program can tell that it has to find one
    // itself.
    EXPECT_EQ(line.zoom, std::nullopt);
}

TEST(CommandLine, TakesAZoomFromOneToFour)
{
    // A value may follow as its own argument or after an equals sign; both spellings must give the
    // same result.
    for (const auto& [arguments, zoom] : std::vector<std::pair<QStringList, int>>{
             {{"--zoom", "1"}, 1}, {{"--zoom", "2"}, 2}, {{"--zoom=3"}, 3}, {{"--zoom", "4"}, 4}}) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Run) << arguments.join(' ').toStdString();
        EXPECT_EQ(line.zoom, zoom) << arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, HelpAndVersionNameTheProgram)
{
    // In the last list help wins over a valid zoom given before it.
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--zoom", "2", "--help"}}) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Help);
        EXPECT_TRUE(line.text.startsWith("Usage: chompalot [options]\n")) << line.text.toStdString();
        EXPECT_TRUE(line.text.contains("--zoom <N>")) << line.text.toStdString();
        // Qt's QCommandLineParser lists a --help-all beside its built-in help option; this
        // program's help must not offer it.
        EXPECT_FALSE(line.text.contains("--help-all")) << line.text.toStdString();
    }
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{"-v"}}) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Version);
        EXPECT_TRUE(line.text.startsWith("chompalot ")) << line.text.toStdString();
        EXPECT_EQ(line.text.count('\n'), 1) << line.text.toStdString();
    }
}

TEST(CommandLine, TakesTheFilesToRecordTraceAndPlay)
{
    // A trace goes with recording as well as with playing. The file option that was not given
    // stays empty, which tells the two apart.
    const CommandLine recorded = parse({"--record", "game.script", "--trace=game.trace", "--zoom", "2"});
    EXPECT_EQ(recorded.action, CommandLine::Action::Run);
    EXPECT_EQ(recorded.record, "game.script");
    EXPECT_EQ(recorded.trace, "game.trace");
    EXPECT_TRUE(recorded.play.isEmpty());
    const CommandLine played = parse({"--play", "game.script", "--trace", "played.trace"});
    EXPECT_EQ(played.action, CommandLine::Action::Run);
    EXPECT_EQ(played.play, "game.script");
    EXPECT_EQ(played.trace, "played.trace");
    EXPECT_TRUE(played.record.isEmpty());
    const CommandLine help = parse({"--help"});
    for (const char* option : {"--record <FILE>", "--trace <FILE>", "--play <FILE>"})
        EXPECT_TRUE(help.text.contains(option)) << option;
}

// A refusal is one line in one form: the program, then what it refused, the
// argument as it was given.
TEST(CommandLine, RefusesEveryOtherArgumentInOneLine)
{
    // What follows --zoom is its value even when it begins with a dash, so -3 is refused as a
    // number and not as an unknown option. An unknown option is named without its value: --bogus=3
    // is reported as --bogus. A file option with nothing after it lacks a value, while an empty
    // value, as in --trace=, is refused for not being a file name. In the escaped cases one
    // control byte becomes four visible characters, so a newline is shown as \x0a and can't break
    // the line.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"--zoom", "0"}, "--zoom takes a whole number from 1 to 4, not '0'"},
        {{"--zoom", "9"}, "--zoom takes a whole number from 1 to 4, not '9'"},
        {{"--zoom", "x"}, "--zoom takes a whole number from 1 to 4, not 'x'"},
        {{"--zoom", "-3"}, "--zoom takes a whole number from 1 to 4, not '-3'"},
        {{"--zoom"}, "missing value after '--zoom'"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=3"}, "unknown option '--bogus'"},
        {{"--zoom", "2", "-x"}, "unknown option '-x'"},
        {{"-platform", "offscreen"}, "unknown option '-platform'"},
        {{"game.txt"}, "unexpected argument 'game.txt'"},
        {{"--record"}, "missing value after '--record'"},
        {{"--trace="}, "--trace takes a file name"},
        {{"--play", ""}, "--play takes a file name"},
        {{"--record", "a.script", "--play", "b.script"}, "--record and --play do not go together"},
        // Control characters reach the terminal escaped, on the one line.
        {{"--zoom", "\x1b]0;x\x07"}, "--zoom takes a whole number from 1 to 4, not '\\x1b]0;x\\x07'"},
        {{"--zoom", "2\n"}, "--zoom takes a whole number from 1 to 4, not '2\\x0a'"},
        {{"--bo\x1bgus"}, "unknown option '--bo\\x1bgus'"},
    };
    for (const auto& [arguments, message] : cases) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Refuse) << arguments.join(' ').toStdString();
        // Comparing the whole text also fixes the program's name in front and the single newline
        // at the end.
        EXPECT_EQ(line.text, "chompalot: " + message + "\n");
    }
}

TEST(CommandLine, HelpFitsEightyColumns)
{
    const CommandLine help = parse({"--help"});
    // Exactly 80 characters still pass. If the text ends in a newline, the split adds an empty
    // last piece, which passes too.
    for (const QString& line : help.text.split('\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
    EXPECT_TRUE(help.text.contains("SOUND/")) << help.text.toStdString();
}

} // namespace
} // namespace chompalot

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace chompalot {

// What the program was asked to do by its arguments.
struct CommandLine {
    enum class Action {
        Run,     // open the windows
        Help,    // print `text` on standard output and end with status 0
        Version, // likewise
        Refuse,  // print `text`, one line, on standard error and end with status 2
    };
    Action action = Action::Run;
    QString text;
    // --zoom N: the zoom of this run, 1 to 4; unset when not given.
    std::optional<int> zoom;
    // --record FILE, --trace FILE, --play FILE, as given; empty when not given.
    QString record;
    QString trace;
    QString play;
};

// Reads the arguments, the program's own name first. Nothing but the
// program's own options is taken: the arguments are read before the toolkit
// opens the display, so that --help and a refusal need none.
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace chompalot

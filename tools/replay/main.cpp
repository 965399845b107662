/*
 * Command-line front end of the replay: it answers the help and version options, loads one script
 * and streams its trace to standard output. The exit status is 2 when the arguments or the script
 * are refused, 1 when flushing standard output fails and 0 otherwise.
 */
#include <cstdio>
#include <string>

#include "session/quote.h"
#include "session/script.h"
#include "tools/replay/runner.h"

namespace {

// Passed to runScriptTo as its flush. The runner keeps appending to the same string, so without
// the clear each call would print the earlier text again.
void writeOut(std::string& text, void*)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    text.clear();
}

constexpr const char* kUsage = "usage: chompalot-replay SCRIPT   (- reads the script from standard input)\n";

// One line on standard error, in the form the program's own refusals take.
int refuse(const std::string& reason)
{
    std::fprintf(stderr, "chompalot-replay: %s\n", reason.c_str());
    return 2;
}

constexpr const char* kHelp =
    "Runs the device's whole logic headless on a virtual clock, following the\n"
    "script's events, and prints one line for each event it handles. A script\n"
    "it cannot read gives one line on standard error and exit status 2.\n";

} // namespace

int main(int argc, char** argv)
{
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        // Buffered output may fail only when it is flushed, for instance on a full disk, so the
        // result decides the exit status.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && (first == "--version" || first == "-v")) {
        std::fputs("chompalot-replay " CHOMPALOT_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A script whose name starts with a dash is given as ./-name; "-" alone
    // is standard input.
    for (int i = 1; i < argc; ++i)
        if (const std::string argument = argv[i]; argument.size() > 1 && argument[0] == '-')
            return refuse("unknown option " + chompalot::session::quoted(argument));
    // Checked after the options, so `--help x` is refused for the option `--help`, not for the
    // number of arguments.
    if (argc != 2)
        return refuse("takes one script");
    const std::string path = argv[1];
    auto script = chompalot::session::loadScript(path, path);
    // loadScript gives either a script or a message; the message is printed as it stands, without
    // the program's name in front.
    if (const auto* message = std::get_if<std::string>(&script)) {
        std::fprintf(stderr, "%s\n", message->c_str());
        return 2;
    }
    std::string out;
    chompalot::replay::runScriptTo(std::get<chompalot::session::Script>(script), out, writeOut, nullptr);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

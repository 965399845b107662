#include <cstdio>
#include <optional>
#include <string>

#include "tools/replay/quote.h"
#include "tools/replay/runner.h"
#include "tools/replay/script.h"
#include "tools/replay/script_file.h"

namespace {

void writeOut(std::string& text, void*)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    text.clear();
}

constexpr const char* kUsage = "usage: chompalot-replay SCRIPT   (- reads the script from standard input)\n";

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
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string path = argv[1];
    const std::string shownPath = chompalot::replay::escaped(path);
    std::string why;
    const std::optional<std::string> text = chompalot::replay::readScriptFile(path, why);
    if (!text) {
        std::fprintf(stderr, "%s: %s\n", shownPath.c_str(), why.c_str());
        return 2;
    }
    auto parsed = chompalot::replay::parseScript(*text);
    if (const auto* error = std::get_if<chompalot::replay::ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s:%lld: %s\n", shownPath.c_str(), static_cast<long long>(error->line),
                     error->message.c_str());
        return 2;
    }
    std::string out;
    chompalot::replay::runScriptTo(std::get<chompalot::replay::Script>(parsed), out, writeOut, nullptr);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

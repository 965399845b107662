/*
 * Reads the options of the scripted player, has it play, and writes the resulting replay script to
 * standard output or a file. The arguments fill one Options value from left to right, so a
 * repeated option overrides the earlier one, except that each `--store` adds a value. The first
 * bad argument ends the program with status 2 before anything is played.
 */
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/scripted_player/player.h"

namespace {

const char* const kUsage =
    "usage: chompalot-scripted-player [--game A|B] [--duration MS] [--game-length MS] [--seed N]\n"
    "                                 [--dense] [--store NAME=TEXT]... [-o FILE]\n"
    "Plays the device headless and writes a replay script of what it pressed.\n"
    "  --game         the game to play, A (default) or B\n"
    "  --duration     virtual milliseconds of play (default 60000); then the player\n"
    "                 stops shooting, loses the game and waits for the watch\n"
    "  --game-length  give up each game after this many milliseconds and start the\n"
    "                 next one while the duration lasts (default: one game)\n"
    "  --seed         chooses the clock and the player's reaction times (default 1)\n"
    "  --dense        a restless player: keys several times a second, mouse moves\n"
    "                 and small drags of the device\n"
    "  --store        a value the settings store holds before the start\n"
    "  -o             write the script to FILE instead of standard output\n";

// Succeeds only when the number takes up the whole text: `60000` passes, while `60s` stops at the
// `s` and fails. Empty text, a leading space or plus sign, and a number too large for the type
// fail too, as does a minus sign for an unsigned type such as the seed.
template <typename Number>
bool parseNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "chompalot-scripted-player: %s\n%s", message.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    chompalot::player::Options options;
    std::string outPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Handled before the check for a following value, because this option takes none.
        if (arg == "--dense") {
            options.dense = true;
            continue;
        }
        if (i + 1 >= argc)
            return fail("missing value after " + std::string(arg));
        // Steps `i` past the value, so the loop does not read it as an option; a value may
        // therefore start with a dash.
        const std::string_view value = argv[++i];
        if (arg == "--game") {
            if (value != "A" && value != "B")
                return fail("the game is A or B");
            options.game = value == "A" ? 1 : 2;
        } else if (arg == "--duration") {
            if (!parseNumber(value, options.durationMs) || options.durationMs < 0)
                return fail("bad duration '" + std::string(value) + "'");
        } else if (arg == "--game-length") {
            if (!parseNumber(value, options.gameLengthMs) || options.gameLengthMs < 0)
                return fail("bad game length '" + std::string(value) + "'");
        } else if (arg == "--seed") {
            if (!parseNumber(value, options.seed))
                return fail("bad seed '" + std::string(value) + "'");
        } else if (arg == "--store") {
            // Splits at the first equals sign: `A=b=c` stores `b=c` under `A`, and `A=` stores an
            // empty text. A missing name, as in `=x`, is refused.
            const size_t equals = value.find('=');
            if (equals == 0 || equals == std::string_view::npos)
                return fail("--store takes NAME=TEXT");
            options.store.push_back({std::string(value.substr(0, equals)), std::string(value.substr(equals + 1))});
        } else if (arg == "-o") {
            outPath = value;
        } else {
            return fail("unknown option " + std::string(arg));
        }
    }

    // Rebuilt from the parsed options instead of copied from `argv`, so that the script's first
    // line also names the defaults. Without arguments it reads `chompalot-scripted-player --game A
    // --duration 60000 --seed 1`. The output file is left out, as it has no effect on the play.
    std::string commandLine = "chompalot-scripted-player --game ";
    commandLine += options.game == 1 ? "A" : "B";
    commandLine += " --duration " + std::to_string(options.durationMs);
    // 0 stands for no limit on a single game, which is also the default, so it is not written.
    if (options.gameLengthMs > 0)
        commandLine += " --game-length " + std::to_string(options.gameLengthMs);
    commandLine += " --seed " + std::to_string(options.seed);
    if (options.dense)
        commandLine += " --dense";
    for (const auto& value : options.store)
        commandLine += " --store " + value.name + "=" + value.text;

    const std::string script = chompalot::player::play(options, commandLine);
    if (outPath.empty())
        return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() && std::fflush(stdout) == 0 ? 0 : 1;
    // Binary mode keeps the line ends as the player wrote them on every platform.
    std::ofstream out(outPath, std::ios::binary);
    out << script;
    return out.good() ? 0 : 1;
}

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/replay/runner.h"
#include "tools/replay/script.h"

namespace {

void writeOut(std::string& text, void*)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    text.clear();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: chompalot-replay SCRIPT   (- reads the script from standard input)\n");
        return 2;
    }
    const std::string path = argv[1];
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s: cannot read the script\n", path.c_str());
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    auto parsed = chompalot::replay::parseScript(text);
    if (const auto* error = std::get_if<chompalot::replay::ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s:%d: %s\n", path == "-" ? "-" : path.c_str(), error->line, error->message.c_str());
        return 2;
    }
    std::string out;
    chompalot::replay::runScriptTo(std::get<chompalot::replay::Script>(parsed), out, writeOut, nullptr);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

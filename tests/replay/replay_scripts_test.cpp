// Runs every replay script under the scripts folder and checks what it prints
// against its NAME.expected file. An expected file holds lines of four kinds:
//
//   TEXT          a whole output line; the lines must come in this order, with
//                 any other lines between them
//   TEXT ...      as above, for an output line that begins with TEXT
//   ~ T EVENT | ITEMS
//                 an output line with exactly that head ("T EVENT |") whose
//                 items include ITEMS, in the order given
//   ! TEXT        no output line is TEXT (or, with " ...", begins with it)
//
// A line "#whole" makes the output have to equal the plain lines exactly;
// other lines starting with "#" are comments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/replay/runner.h"
#include "session/script.h"

namespace {

namespace fs = std::filesystem;
using namespace chompalot;
using namespace chompalot::replay;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> splitItems(const std::string& items)
{
    std::vector<std::string> out;
    std::istringstream in(items);
    for (std::string item; in >> item;)
        out.push_back(item);
    return out;
}

void appendToString(std::string&, void*) {}

std::string run(const fs::path& script)
{
    auto parsed = session::parseScript(readFile(script));
    if (auto* error = std::get_if<session::ScriptError>(&parsed))
        return "bad script at line " + std::to_string(error->line) + ": " + error->message + "\n";
    std::string out;
    runScriptTo(std::get<session::Script>(parsed), out, appendToString, nullptr);
    return out;
}

struct Expectation {
    bool absent = false; // "! TEXT": no output line may match
    bool items = false;  // "~ HEAD | ITEMS": the head exactly, the items in order
    bool prefix = false; // "TEXT ...": the line begins with TEXT
    std::string text;
};

bool matches(const Expectation& e, const std::string& line)
{
    if (e.prefix)
        return line.rfind(e.text, 0) == 0;
    if (!e.items)
        return line == e.text;
    const size_t bar = e.text.find('|');
    const std::string head = e.text.substr(0, bar + 1);
    if (line.rfind(head, 0) != 0)
        return false;
    const auto wanted = splitItems(e.text.substr(bar + 1));
    const auto have = splitItems(line.substr(head.size()));
    size_t at = 0;
    for (const std::string& item : wanted) {
        while (at < have.size() && have[at] != item)
            ++at;
        if (at == have.size())
            return false;
        ++at;
    }
    return true;
}

Expectation parseExpectation(std::string line)
{
    Expectation e;
    if (line.rfind("~ ", 0) == 0) {
        e.items = true;
        e.text = line.substr(2);
        return e;
    }
    if (line.rfind("! ", 0) == 0) {
        e.absent = true;
        line = line.substr(2);
    }
    if (line.size() >= 4 && line.compare(line.size() - 4, 4, " ...") == 0) {
        e.prefix = true;
        line.resize(line.size() - 4);
    }
    e.text = line;
    return e;
}

std::vector<fs::path> scripts()
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(CHOMPALOT_SCRIPT_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".script")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class ReplayScript : public testing::TestWithParam<fs::path> {};

TEST_P(ReplayScript, PrintsTheExpectedLines)
{
    const fs::path script = GetParam();
    fs::path expectedPath = script;
    expectedPath.replace_extension(".expected");
    ASSERT_TRUE(fs::exists(expectedPath)) << "no " << expectedPath;
    const auto output = splitLines(run(script));
    bool whole = false;
    std::vector<Expectation> expected;
    for (const std::string& line : splitLines(readFile(expectedPath))) {
        if (line == "#whole")
            whole = true;
        else if (!line.empty() && line[0] != '#')
            expected.push_back(parseExpectation(line));
    }

    if (whole) {
        for (size_t i = 0; i < std::max(output.size(), expected.size()); ++i) {
            const std::string want = i < expected.size() ? expected[i].text : "(no more lines)";
            const std::string got = i < output.size() ? output[i] : "(no more lines)";
            ASSERT_EQ(want, got) << "first difference at output line " << i + 1;
        }
        return;
    }
    size_t at = 0;
    for (const Expectation& e : expected) {
        if (e.absent) {
            for (const std::string& line : output)
                ASSERT_FALSE(matches(e, line)) << "line that must not be printed: " << line;
            continue;
        }
        const size_t from = at;
        while (at < output.size() && !matches(e, output[at]))
            ++at;
        ASSERT_LT(at, output.size()) << "expected line not printed (searched from output line " << from + 1
                                     << "):\n  " << e.text << "\noutput there:\n  "
                                     << (from < output.size() ? output[from] : "(end of output)");
        ++at;
    }
}

std::string testName(const testing::TestParamInfo<fs::path>& info)
{
    std::string name = fs::relative(info.param, CHOMPALOT_SCRIPT_DIR).replace_extension("").string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayScript, testing::ValuesIn(scripts()), testName);

} // namespace

/*
 * Support for tests that touch settings files: two functions turn texts and descriptions into
 * GoogleTest case names, and a fixture gives each test its own home folder. SetUp creates the
 * folder and points the environment at it, and TearDown deletes it with whatever the test left
 * inside.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unistd.h>

namespace chompalot::testing {

inline bool isAsciiAlnum(char c)
{
    // Plain comparisons do not depend on the locale and accept negative char values, which
    // std::isalnum does not.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A stored text spelled as a case name GoogleTest accepts: " 7 " becomes "_7_".
inline std::string textName(std::string_view text)
{
    // GoogleTest refuses an empty case name.
    if (text.empty())
        return "Empty";
    // "-1.5" becomes "Minus1Dot5". Different texts can still meet, as " " and "_" both give "_",
    // and names within one suite must be unique.
    std::string name;
    for (const char c : text) {
        if (isAsciiAlnum(c))
            name += c;
        else if (c == '-')
            name += "Minus";
        else if (c == '+')
            name += "Plus";
        else if (c == '.')
            name += "Dot";
        else if (c == '\t')
            name += "Tab";
        else
            name += '_';
    }
    return name;
}

// A case's description as a case name: "no final line end" becomes "NoFinalLineEnd".
inline std::string labelName(std::string_view label)
{
    std::string name;
    bool wordStart = true;
    for (const char c : label) {
        if (!isAsciiAlnum(c)) {
            wordStart = true;
            continue;
        }
        // A digit also ends the word start, so "2nd try" becomes "2ndTry".
        name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name;
}

// A fresh folder per test that HOME and the XDG folders point into, so that
// nothing a test does can reach the user's own settings.
class TempHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "chompalot-store-XXXXXX").string();
        // mkdtemp writes the real name over the X's in pattern. On failure the assertion leaves
        // SetUp with dir_ empty, and GoogleTest skips the test body but still runs TearDown.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ::setenv("HOME", (dir_ / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    }

    void TearDown() override
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored)) {
            // A test may leave a folder without write permission, which would keep remove_all from
            // emptying it. Each folder gets its rights back before the iterator descends into it.
            // Symbolic links are passed over because permissions would follow them and change the
            // target.
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(dir_, ignored);
    }

    static void writeFile(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good()) << path;
    }

    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A missing file reads as empty text, just like an empty one.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Root bypasses permission checks, so a test that relies on a read-only file or folder being
    // refused cannot work then.
    static bool runningAsRoot() { return ::geteuid() == 0; }

    std::filesystem::path dir_;
};

} // namespace chompalot::testing

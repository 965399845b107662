/*
 * Feeds short script texts to session::parseScript and checks both outcomes of the variant it
 * returns: a ScriptError with a line number for faulty text, a filled Script otherwise. The faulty
 * texts form a table that RejectedScript runs as one test per row. The other tests read the Script
 * itself, and one passes its store lines on to a ScriptStore to look a value up. The tests take a
 * pointer into the returned variant, so the variant stays in a local for as long as the pointer is
 * used.
 */
#include <gtest/gtest.h>

#include "session/script.h"

namespace {

using namespace chompalot;

// One row of the table: its test fails if the text parses or if another line is blamed. The text
// is a C string, so it ends at its first NUL byte.
struct BadScript {
    const char* text;
    int line;
};

class RejectedScript : public testing::TestWithParam<BadScript> {};

TEST_P(RejectedScript, NamesTheFaultyLine)
{
    const auto parsed = session::parseScript(GetParam().text);
    // Null when the text was accepted, so the fatal check must come before the error is read.
    const auto* error = std::get_if<session::ScriptError>(&parsed);
    ASSERT_NE(error, nullptr) << GetParam().text;
    EXPECT_EQ(error->line, GetParam().line) << error->message;
    EXPECT_FALSE(error->message.empty());
}

// Several rows stand just past a limit: 2147483648 is 2^31, one more than a signed 32-bit number
// holds, -2147483649 is one less, and 65536 is one more than 16 bits hold. In the first wrap row,
// 2^64 + 1 cut to 64 bits would be 1, which is not later than "end 1", so the script would pass
// unnoticed. Where a valid end line follows the faulty line, a missing end cannot be what is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Faults, RejectedScript,
    testing::Values(BadScript{"", 1}, BadScript{"# nothing but a comment\n\n", 2}, BadScript{"at 0 play\n", 1},
                    BadScript{"at 0 play\nat 5 fly\nend 9\n", 2}, BadScript{"at 10 play\nat 5 play\nend 20\n", 2},
                    BadScript{"at 10 play\nend 5\n", 2}, BadScript{"at 0 play\nscreen 800\nend 5\n", 2},
                    BadScript{"end 5\nat 6 play\n", 2}, BadScript{"at x play\nend 1\n", 1},
                    BadScript{"at 2147483648 play\nend 2147483648\n", 1}, BadScript{"at -1 play\nend 1\n", 1},
                    // 2^64 + 1 and 2^64 + 5: twenty digits that 64 bits would wrap to small times
                    BadScript{"at 18446744073709551617 play\nend 1\n", 1},
                    BadScript{"at 0 mouse move Im_Base none 18446744073709551621 1\nend 1\n", 1},
                    BadScript{"local +1441\nend 1\n", 1}, BadScript{"local 60x\nend 1\n", 1},
                    BadScript{"clock 2026-02-30T00:00:00.000Z\nend 1\n", 1},
                    BadScript{"clock 2026-01-01T24:00:00.000Z\nend 1\n", 1},
                    BadScript{"clock 2026-01-01 00:00:00\nend 1\n", 1}, BadScript{"screen -5\nend 1\n", 1},
                    BadScript{"nosample Boom\nend 1\n", 1}, BadScript{"at 0 pick 3\nend 1\n", 1},
                    BadScript{"at 0 key down 65536\nend 1\n", 1}, BadScript{"at 0 key press 17\nend 1\n", 1},
                    BadScript{"at 0 mouse down Im_Nothing left 1 1\nend 1\n", 1},
                    BadScript{"at 0 mouse down Im_Base both 1 1\nend 1\n", 1},
                    BadScript{"at 0 mouse move Im_Base right+left 1 1\nend 1\n", 1},
                    BadScript{"at 0 mouse move Im_Base left+ 1 1\nend 1\n", 1},
                    BadScript{"at 0 mouse down Im_Base left 2147483648 1\nend 1\n", 1},
                    BadScript{"at 0 menu PM_2N1\nend 1\n", 1}, BadScript{"at 0 link La_Title\nend 1\n", 1},
                    BadScript{"at 0 play now\nend 1\n", 1}, BadScript{"store\nend 1\n", 1},
                    BadScript{"at 0 clock 2026-01-01T00:00:60.000Z\nend 1\n", 1},
                    BadScript{"at 0 clock\nend 1\n", 1}, BadScript{"at 0 local -1441\nend 1\n", 1},
                    BadScript{"at 0 local 60 120\nend 1\n", 1}, BadScript{"at 0 screen\nend 1\n", 1},
                    BadScript{"at 0 screen 800 600\nend 1\n", 1}, BadScript{"at 0 screen wide\nend 1\n", 1},
                    BadScript{"at 0 screen -1\nend 1\n", 1}, BadScript{"at 0 screen 2147483648\nend 1\n", 1},
                    BadScript{"at 0 place 10\nend 1\n", 1}, BadScript{"at 0 place\nend 1\n", 1},
                    BadScript{"at 0 place 1 2 3\nend 1\n", 1}, BadScript{"at 0 place x 0\nend 1\n", 1},
                    BadScript{"at 0 place 0 1.5\nend 1\n", 1}, BadScript{"at 0 place 2147483648 0\nend 1\n", 1},
                    BadScript{"at 0 place 0 -2147483649\nend 1\n", 1}));

// Two hundred thousand names are read in one pass; a name given again, in
// any letter case, keeps its place and takes the later spelling and text.
TEST(StoreLines, ManyNamesKeepTheOrderOfTheirFirstLines)
{
    constexpr int kNames = 200'000;
    std::string text;
    for (int i = 0; i < kNames; ++i)
        text += "store Name" + std::to_string(i) + " " + std::to_string(i) + "\n";
    // Differs from Name3 only in letter case, so it changes element 3 in place: the count stays at
    // 200,000 and each index still equals the number in its name.
    text += "store NAME3 again\nend 0\n";
    const auto parsed = session::parseScript(text);
    const auto* script = std::get_if<session::Script>(&parsed);
    ASSERT_NE(script, nullptr);
    // Fatal, because the fixed indexes below would run past the end of a shorter list.
    ASSERT_EQ(script->store.size(), static_cast<size_t>(kNames));
    EXPECT_EQ(script->store[2].name, "Name2");
    EXPECT_EQ(script->store[3].name, "NAME3");
    EXPECT_EQ(script->store[3].text, "again");
    EXPECT_EQ(script->store[kNames - 1].name, "Name" + std::to_string(kNames - 1));
    session::ScriptStore store(script->store);
    // The lookup ignores letter case too: the lower-case name finds Name199999, the last one
    // stored.
    EXPECT_EQ(store.readValue("name199999"), "199999");
}

TEST(Script, ReadsSetupAndEvents)
{
    // The lines vary their blanks on purpose: tabs, runs of spaces, trailing spaces, a leading
    // tab, and comments behind a directive. The two hiscorea lines are one name in different case,
    // which leaves two entries from three store lines.
    const auto parsed = session::parseScript("clock 2026-03-05T09:07:30.250Z # a comment\n"
                                    "local -300\n"
                                    "store HiscoreA  12340  \n"
                                    "store hiscorea\t abc def # cut\n"
                                    "store Empty\n"
                                    "nosample Shoot\n"
                                    "screen 800\n"
                                    "\tat 0   mouse  move Im_Base left+middle -4 +7\n"
                                    "at 0 key down 017\n"
                                    "end 10\n");
    const auto* script = std::get_if<session::Script>(&parsed);
    ASSERT_NE(script, nullptr);
    // 20517 days from 1970-01-01 to 2026-03-05, plus 32850 seconds for 09:07:30, plus 250
    // milliseconds. The local offset of -300 is kept apart and does not shift this value.
    EXPECT_EQ(script->clockUtcMs, 1772701650250);
    EXPECT_EQ(script->localMinutes, -300);
    ASSERT_EQ(script->store.size(), 2u);
    EXPECT_EQ(script->store[0].name, "hiscorea");
    // Blanks around the text and the comment are dropped, while the blank inside it stays.
    EXPECT_EQ(script->store[0].text, "abc def");
    EXPECT_EQ(script->store[1].name, "Empty");
    EXPECT_EQ(script->store[1].text, "");
    EXPECT_TRUE(script->noSample[1]);
    EXPECT_FALSE(script->noSample[0]);
    EXPECT_EQ(script->screenWidth, 800);
    ASSERT_EQ(script->events.size(), 2u);
    // The text form has single blanks between fields but keeps each field as written: "+7" keeps
    // its sign and "017" its zero, though they are read as 7 and 17.
    EXPECT_EQ(script->text(script->events[0]), "mouse move Im_Base left+middle -4 +7");
    const auto& move = std::get<session::MouseMoveEvent>(script->events[0].action);
    EXPECT_EQ(move.held, chompalot::HeldLeft | chompalot::HeldMiddle);
    EXPECT_EQ(move.x, -4);
    EXPECT_EQ(move.y, 7);
    EXPECT_EQ(script->text(script->events[1]), "key down 017");
    // Decimal despite the leading zero; read as octal it would be 15.
    EXPECT_EQ(std::get<session::KeyEvent>(script->events[1].action).code, 17);
    EXPECT_EQ(script->end, 10);
}

// A field runs to the next blank, past any other byte below '!', however far
// into the line it stands.
TEST(Script, KeepsAControlByteInsideAField)
{
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the "a" of "and_more" would become part of it.
    const auto parsed = session::parseScript("store A_long_name\x01"
                                             "and_more\tits text\nend 1\n");
    const auto* script = std::get_if<session::Script>(&parsed);
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->store.size(), 1u);
    EXPECT_EQ(script->store[0].name, "A_long_name\x01"
                                     "and_more");
    EXPECT_EQ(script->store[0].text, "its text");
}

} // namespace

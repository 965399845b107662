/*
 * Pins down how a 32-bit number is kept as text in a settings store, from parsing alone to reading
 * and writing by key. The parameterised suite feeds single texts to the parser and expects a
 * number or nothing. The other tests run the read and write functions against an in-memory store
 * and look at the raw text it holds. Together they fix one rule: text that isn't a whole number in
 * range counts as no number, so reads fall back and a conditional write goes ahead.
 */
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "device/settings_store.h"
#include "testing/world.h"
#include "testing/temp_home.h"

namespace chompalot {
namespace {

struct TextCase {
    const char* text;
    std::optional<int32_t> number;
};

class ParseStoredInteger : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParseStoredInteger, ReadsDecimalTextOnly)
{
    EXPECT_EQ(parseStoredInteger(GetParam().text), GetParam().number);
}

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Blanks are accepted around a number but not within it: " 7 " gives 7, while "- 5" and "1 2" give
// nothing. Both limits parse, and one step past either gives nothing instead of a wrapped or
// clamped value. GoogleTest needs the name generated for each case to be unique in the suite.
INSTANTIATE_TEST_SUITE_P(Texts, ParseStoredInteger,
                         ::testing::Values(TextCase{"0", 0},
                                           TextCase{"-5", -5},
                                           TextCase{"12340", 12340},
                                           TextCase{"2147483647", kMax},
                                           TextCase{"-2147483648", kMin},
                                           TextCase{"-0", 0},
                                           // what a hand edit may leave behind
                                           TextCase{" 7 ", 7},
                                           TextCase{"\t-7", -7},
                                           TextCase{"007", 7},
                                           TextCase{"abc", std::nullopt},
                                           TextCase{"", std::nullopt},
                                           TextCase{"   ", std::nullopt},
                                           TextCase{"12x", std::nullopt},
                                           TextCase{"x12", std::nullopt},
                                           TextCase{"1 2", std::nullopt},
                                           TextCase{"-", std::nullopt},
                                           TextCase{"--5", std::nullopt},
                                           TextCase{"- 5", std::nullopt},
                                           TextCase{"+5", std::nullopt},
                                           TextCase{"0x10", std::nullopt},
                                           TextCase{"1e3", std::nullopt},
                                           TextCase{"1.0", std::nullopt},
                                           TextCase{"99999999999", std::nullopt},
                                           TextCase{"2147483648", std::nullopt},
                                           TextCase{"-2147483649", std::nullopt}),
                         [](const auto& info) { return testing::textName(info.param.text); });

TEST(StoredInteger, ReadGivesTheFallbackForAbsentOrForeignText)
{
    testing::MemoryStore store;
    EXPECT_EQ(readInteger(store, "SoundMode", -1), -1);
    store.values["SoundMode"] = "abc";
    EXPECT_EQ(readInteger(store, "SoundMode", -1), -1);
    store.values["SoundMode"] = "";
    EXPECT_EQ(readInteger(store, "SoundMode", -1), -1);
    store.values["SoundMode"] = "2";
    // The stored 2 differs from the fallback -1, so this can pass only if the text was really
    // read.
    EXPECT_EQ(readInteger(store, "SoundMode", -1), 2);
}

TEST(StoredInteger, WritesPlainDecimalText)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {-1, "-1"}, {12340, "12340"}, {kMax, "2147483647"}, {kMin, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        testing::MemoryStore store;
        writeInteger(store, "HiScoreA", value);
        EXPECT_EQ(store.values["HiScoreA"], text);
        // 99 is none of the values in the table, so a read that fell back could not pass for a
        // round trip.
        EXPECT_EQ(readInteger(store, "HiScoreA", 99), value);
    }
}

TEST(StoredInteger, ConditionalWriteNeedsAHigherValueThanTheStoredNumber)
{
    struct Case {
        // nullopt leaves the key absent, which is a different case from an empty text stored under
        // it.
        std::optional<std::string> stored;
        int32_t value;
        bool written;
    };
    // The "abc" row with kMin rules out treating unreadable text as kMin: a strict comparison
    // would then refuse the write. Equal values are not written.
    const Case cases[] = {
        {std::nullopt, 0, true},
        {"99", 100, true},
        {"100", 100, false},
        {"101", 100, false},
        {" 150 ", 100, false},
        {"-5", -4, true},
        {"-5", -6, false},
        {std::to_string(kMax), kMax, false},
        {std::to_string(kMin), kMin + 1, true},
        // No number at all counts as lower than any value.
        {"abc", kMin, true},
        {"", 0, true},
        {"2147483648", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + c.stored.value_or("nothing") + ", value " + std::to_string(c.value));
        testing::MemoryStore store;
        if (c.stored)
            store.values["HiScoreA"] = *c.stored;
        EXPECT_EQ(writeIntegerIfHigher(store, "HiScoreA", c.value), c.written);
        // A refused write must leave the text exactly as it was, so " 150 " keeps its blanks. Rows
        // that expect no write need a stored text, because it is dereferenced here.
        EXPECT_EQ(store.values["HiScoreA"], c.written ? std::to_string(c.value) : *c.stored);
    }
}

} // namespace
} // namespace chompalot

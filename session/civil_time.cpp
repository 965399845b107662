/*
 * Converts between milliseconds since 1970-01-01 UTC and timestamps of one fixed 24-character
 * form. Parsing checks shape, digits and ranges before it counts days; formatting first splits the
 * count into a date and a time of day. Both directions start the year on 1 March, which puts the
 * leap day last, and work in eras of 400 years, 146097 days each.
 */
#include "session/civil_time.h"

#include <cstdio>

namespace chompalot::session {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March as 0, and five of them from there make 153 days. For 1 May the month
    // is 2 and (153 * 2 + 2) / 5 gives 61, the days of March and April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int64_t y, int m)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// The text must reach to at + count, which the caller's length check ensures. Signs and spaces are
// refused like any other non-digit.
std::optional<int> digits(std::string_view text, size_t at, size_t count)
{
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<int64_t> parseUtcTimestamp(std::string_view text)
{
    // 0123456789012345678901234
    // YYYY-MM-DDTHH:MM:SS.mmmZ
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    const auto milli = digits(text, 20, 3);
    if (!year || !month || !day || !hour || !minute || !second || !milli)
        return std::nullopt;
    // The month is checked first because daysInMonth() uses it as an index.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59 ||
        *second > 59)
        return std::nullopt;
    return daysFromCivil(*year, *month, *day) * kMsPerDay + ((*hour * 60 + *minute) * 60 + *second) * 1000 + *milli;
}

CivilTime civilFromMs(int64_t ms)
{
    int64_t days = ms / kMsPerDay;
    int64_t rest = ms % kMsPerDay;
    // Division rounds toward zero, so a time before 1970 needs a borrowed day: -1 ms becomes day
    // -1 with 86399999 ms, the last millisecond of 1969-12-31.
    if (rest < 0) {
        rest += kMsPerDay;
        days -= 1;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days passed so far. Day 1460 is the 29 February that ends
    // year 3: (1460 - 1) / 365 is 3, where a plain division would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    CivilTime t{};
    // January and February close the year that began in March, so they belong to the next calendar
    // year.
    t.year = yoe + era * 400 + (m <= 2);
    t.month = m;
    t.day = d;
    t.hour = static_cast<int>(rest / 3'600'000);
    t.minute = static_cast<int>(rest / 60'000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    return t;
}

std::string formatUtcTimestamp(int64_t ms)
{
    const CivilTime t = civilFromMs(ms);
    char text[32];
    // Only years 0 to 9999 give a text that parseUtcTimestamp() reads back.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<int>(t.year), t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return text;
}

} // namespace chompalot::replay

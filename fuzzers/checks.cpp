/*
 * Each check hands the input to a reader, turns a refusal into an answer through refusal or its
 * own test of the error, and then tests the accepted result against facts worked out separately
 * here. These are sizes taken from the sides, a second decoder, cut copies of the stream, sums
 * over rectangles, or a write followed by a read. Scripts are also run twice, with TraceCheck
 * receiving the trace piece by piece and keeping a digest by which the runs are compared. The text
 * helpers return views into the input, so nothing they give may outlive the caller's bytes. Apart
 * from the two traces, a check returns at its first failed test, and later tests rely on the
 * earlier ones having passed.
 */
#include "fuzzers/checks.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/pictures/bmp.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/outline.h"
#include "platform/store/file_store.h"
#include "session/quote.h"
#include "tools/replay/runner.h"
#include "session/script.h"
#include "shell/player_controls.h"

namespace chompalot::fuzzing {

namespace {

std::string_view asText(std::span<const uint8_t> data)
{
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Turns a reader's refusal into a check's answer: a refusal with a reason is correct behaviour and
// gives the empty string, while one without a reason is itself the finding.
std::string refusal(const std::string& why) { return why.empty() ? "refused without a reason" : std::string(); }

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal takes its length from a alone
    // and would read past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// An empty part counts as found in a text that has characters, but not in an empty text, where the
// search result equals the end.
bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           }) != text.end();
}

// Splits without the line ends. A final line end adds no empty line, so "a\nb\n" gives two lines,
// while "a\n\nb" gives three and an empty text none.
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        result.push_back(text.substr(0, end));
        // Without this break the last line would repeat for ever: npos + 1 wraps to 0, and nothing
        // would be removed from the text.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return result;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

size_t firstEndOfImage(std::span<const uint8_t> data)
{
    // Written as i + 1 < size rather than i < size - 1, since the unsigned subtraction would wrap
    // for empty data.
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xD9)
            return i;
    }
    // The size stands for "not found"; a real position is at most size - 2, so the two cannot be
    // confused.
    return data.size();
}

// Follows the trace as runScriptTo hands it out: whole lines, times that never
// go back and stay within the run, the start line first and, last, either the
// end line or the line on which the program ended.
struct TraceCheck {
    int64_t end = 0;
    // Below every valid time, so it also marks that no line has been accepted yet; the start line
    // test in takeLine depends on that.
    int64_t lastTime = -1;
    uint64_t digest = 1469598103934665603u;
    std::string lastLine;
    std::string fault;

    static void flush(std::string& text, void* context)
    {
        // The context is the TraceCheck given to runScriptTo. Clearing the text after taking it
        // keeps the same lines from being counted again at the next flush.
        static_cast<TraceCheck*>(context)->take(text);
        text.clear();
    }

    void take(std::string_view text)
    {
        // Bytes are folded in one at a time and in order, so the digest depends on the trace alone
        // and not on where the flushes happen to divide it.
        for (const char c : text)
            digest = (digest ^ static_cast<uint8_t>(c)) * 1099511628211u;
        if (!text.empty() && text.back() != '\n')
            note("a flush that ends inside a line");
        for (const std::string_view line : lines(text))
            takeLine(line);
    }

    void takeLine(std::string_view line)
    {
        // Tested before lastLine is replaced, so it looks at the previous line: whatever follows a
        // line ending in " exit" is a fault, even a malformed line.
        if (!lastLine.empty() && lastLine.ends_with(" exit"))
            note("a line after the program ended");
        const size_t space = line.find(' ');
        const size_t bar = line.find(" |");
        if (space == 0 || space == std::string_view::npos || bar == std::string_view::npos) {
            note("a line that is not 'T EVENT | ITEMS'");
            return;
        }
        int64_t at = 0;
        for (const char c : line.substr(0, space)) {
            // Testing at > end before each further digit keeps a long row of digits from
            // overflowing. With end 60000, "600001" passes the loop, since 60000 is not beyond the
            // end when the last digit comes, and is caught by the test after it; a seventh digit
            // would stop here.
            if (c < '0' || c > '9' || at > end) {
                note("a line whose time is no number within the run");
                return;
            }
            at = at * 10 + (c - '0');
        }
        // Equal times are allowed, as several events may share one moment.
        if (at < lastTime || at > end)
            note("a line whose time goes back or beyond the end");
        if (lastTime < 0 && !line.starts_with("0 start |"))
            note("a trace that does not begin with the start line");
        lastTime = at;
        lastLine = line;
    }

    void finish()
    {
        // With end 60000 the expected beginning is "60000 end |". A run that gave no lines leaves
        // lastLine empty, which matches neither ending and is noted too.
        const std::string endLine = std::to_string(end) + " end |";
        if (!lastLine.starts_with(endLine) && !lastLine.ends_with(" exit"))
            note("a trace that ends neither with the end line nor with the program's end");
    }

    void note(const char* what)
    {
        // Only the first fault is kept, since later ones are often mere consequences of it.
        if (fault.empty())
            fault = what;
    }
};

} // namespace

std::string checkBmp(std::span<const uint8_t> data)
{
    std::string why;
    const std::optional<OneBitPicture> picture = read_bmp(data, &why);
    if (!picture)
        return refusal(why);
    if (picture->width < 1 || picture->width > kMaxBmpSide || picture->height < 1 || picture->height > kMaxBmpSide)
        return "a picture side out of range";
    // The range test above comes first so that neither side is negative here, where the cast to
    // size_t would turn it into a huge number.
    if (picture->ink.size() != static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height))
        return "ink that does not match the sides";
    if (std::any_of(picture->ink.begin(), picture->ink.end(), [](uint8_t v) { return v > 1; }))
        return "ink that is neither 0 nor 1";
    // Headers and colour table take 62 bytes; the rows follow them.
    const size_t stride = (static_cast<size_t>(picture->width) + 31) / 32 * 4;
    if (data.size() < 62 + stride * static_cast<size_t>(picture->height))
        return "a picture read from a stream too short for its rows";
    return {};
}

std::string checkJpeg(std::span<const uint8_t> data)
{
    std::string why;
    const std::optional<RgbImage> image = decode_jpeg(data, &why);
    if (!image)
        return refusal(why);
    if (image->width < 1 || image->width > kMaxJpegSide || image->height < 1 || image->height > kMaxJpegSide)
        return "a picture side out of range";
    if (image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3)
        return "pixels that do not match the sides";
    // The windows decode the same stream straight into 32-bit pixels.
    const std::optional<Rgb32Image> words = decode_jpeg_rgb32(data);
    // The sides must agree before the pixel loop, which uses the first image's sides to index the
    // second image's pixels.
    if (!words || words->width != image->width || words->height != image->height)
        return "a stream decoded to 3-byte pixels but not to 32-bit ones";
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if (words->pixels[static_cast<size_t>(y) * image->width + x] != rgb32(image->at(x, y)))
                return "32-bit pixels of other colours than the 3-byte ones";
    // The decoder reads up to the end-of-image marker; cut before it, it would
    // make the rest up, and the stream must count as damaged.
    const size_t eoi = firstEndOfImage(data);
    if (eoi == data.size())
        return "a stream accepted without an end-of-image marker";
    // With the marker at 100 the cuts are 101 and 50 bytes: the first keeps the 0xFF but drops the
    // 0xD9, the second loses half of what precedes the marker. As this is the first such pair in
    // the data, neither cut can contain a complete marker.
    for (const size_t cut : {eoi + 1, eoi / 2}) {
        if (decode_jpeg(data.first(cut)))
            return "a stream accepted when cut to " + std::to_string(cut) + " bytes";
    }
    return {};
}

std::string checkOutline(std::span<const uint8_t> data)
{
    std::string why;
    const std::optional<Outline> outline = read_outline(data, &why);
    if (!outline)
        return refusal(why);
    // Having no region is accepted only for a stream of exactly four bytes; a longer one must
    // yield rectangles or be refused.
    if (!outline->hasRegion())
        return data.size() == 4 ? std::string() : "no rectangles from a stream that holds region data";
    const OutlineRect& b = outline->bounds;
    OutlineCoverage expected;
    for (size_t i = 0; i < outline->rects.size(); ++i) {
        const OutlineRect& r = outline->rects[i];
        // Right and bottom are exclusive, so equal edges already mean an empty rectangle. The
        // corner tests below, which use right - 1 and bottom - 1, need this to hold.
        if (r.left >= r.right || r.top >= r.bottom)
            return "an empty rectangle";
        if (r.left < b.left || r.top < b.top || r.right > b.right || r.bottom > b.bottom)
            return "a rectangle outside the bounds";
        if (i > 0) {
            const OutlineRect& p = outline->rects[i - 1];
            // Rectangles sharing a top must share the bottom and run left to right without
            // overlap; otherwise the new one starts at or below the previous bottom. After left 0,
            // top 0, right 4, bottom 2, one with left 4, top 0, right 6, bottom 2 is accepted, but
            // the same with left 2 is not.
            const bool banded = r.top == p.top ? r.bottom == p.bottom && r.left >= p.right : r.top >= p.bottom;
            if (!banded)
                return "rectangles that are not banded";
        }
        // A changed top begins a new band, which the banding test has just made certain.
        if (i == 0 || r.top != outline->rects[i - 1].top)
            ++expected.bands;
        // Banded rectangles do not overlap, so their areas simply add up: 4 by 2 and 2 by 2 side
        // by side give 12 pixels in one band. The width is widened first so that the product is
        // taken in 64 bits.
        expected.pixels += static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
        if (!outline->contains(r.left, r.top) || !outline->contains(r.right - 1, r.bottom - 1))
            return "a rectangle whose own corners are not covered";
        const auto spans = outline->rowSpans(r.top);
        // The exact pair is looked for, so rowSpans must keep touching rectangles as separate
        // spans; merging them would fail here.
        if (std::find(spans.begin(), spans.end(), std::pair<int, int>(r.left, r.right)) == spans.end())
            return "a rectangle missing from the spans of its top row";
    }
    const OutlineCoverage c = coverage(*outline);
    if (c.bands != expected.bands || c.pixels != expected.pixels)
        return "a coverage that does not add up";
    // Probes one point just past each side. The right and bottom edges are used as they are
    // because they are exclusive, while left and top need one subtracted.
    if (outline->contains(b.right, b.top) || outline->contains(b.left - 1, b.top) ||
        outline->contains(b.left, b.bottom) || outline->contains(b.left, b.top - 1))
        return "a point outside the bounds is covered";
    return {};
}

std::string checkScript(std::span<const uint8_t> data)
{
    const std::string_view text = asText(data);
    auto parsed = session::parseScript(std::string(text));
    if (const auto* error = std::get_if<session::ScriptError>(&parsed)) {
        const auto lineCount = static_cast<int64_t>(lines(text).size());
        if (error->line < 1 || error->line > std::max<int64_t>(lineCount, 1))
            return "an error at line " + std::to_string(error->line) + " of " + std::to_string(lineCount);
        if (error->message.empty())
            return "an error without a message";
        // What it quotes of the script is cut and escaped: sixteen bytes at
        // most for each of the characters shown, and no control byte.
        if (error->message.size() > 16 * session::kShownCharacters + 200)
            return "an error message that quotes too much";
        if (std::any_of(error->message.begin(), error->message.end(),
                        [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7f; }))
            return "an error message with a control byte";
        return {};
    }
    session::Script script = std::get<session::Script>(std::move(parsed));
    int64_t last = 0;
    for (const session::Event& event : script.events) {
        // As last starts at 0, this also rejects a negative time. Equal times are in order.
        if (event.at < last || event.at > script.end)
            return "events out of order or after the end";
        last = event.at;
    }

    script.end = std::min(script.end, kScriptRunLimitMs);
    // Must follow the shortening of the end, so that no event lies beyond it; an event exactly at
    // the end stays.
    std::erase_if(script.events, [&](const session::Event& e) { return e.at > script.end; });
    // The same script gives the same trace at every run.
    TraceCheck first, second;
    // Each run gets a fresh TraceCheck and buffer, so nothing carries over, and the digests are
    // compared only once both traces have proved well formed.
    for (TraceCheck* trace : {&first, &second}) {
        trace->end = script.end;
        std::string out;
        replay::runScriptTo(script, out, TraceCheck::flush, trace);
        trace->finish();
        if (!trace->fault.empty())
            return trace->fault + ", at: " + trace->lastLine;
    }
    if (first.digest != second.digest)
        return "two runs of one script that differ";
    return {};
}

std::string checkControls(std::span<const uint8_t> data)
{
    const ControlMap map = ControlMap::fromText(asText(data));
    for (PlayerAction action : kPlayerActions) {
        const ControlMap::Binding& b = map.binding(action);
        // The lookup from key to action gives a single answer, so if two actions shared a key, at
        // least one of them would fail here. Unbound keys and buttons are skipped.
        if (b.key && (!isMappableKey(*b.key) || map.actionOfKey(*b.key) != action))
            return "a key that is the menu's, has no name, or stands for two actions";
        if (b.button && map.actionOfButton(*b.button) != action)
            return "a pad button that stands for two actions";
    }
    const std::string text = map.text();
    if (!isStorableText(text))
        return "controls written as a text the store refuses";
    // The maps are compared rather than the texts, so the input may be written differently from
    // what text() produces.
    if (ControlMap::fromText(text) != map)
        return "controls written as a text that reads as others";
    return {};
}

std::string checkSettings(std::span<const uint8_t> data)
{
    std::string_view rest = asText(data);
    // Takes the next line off the front of rest, or all of it when no line end is left. The calls
    // must therefore come in the order name, text, and what remains is the file.
    const auto field = [&rest] {
        const size_t end = rest.find('\n');
        const std::string_view part = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return part;
    };
    const std::string_view name = field();
    const std::string_view text = field();
    const std::string_view file = rest;

    const std::optional<std::string> found = findStoredValue(file, name);
    if (found && (found->size() > kMaxStoredValueBytes || found->find('\n') != std::string::npos))
        return "a value read that no write could have stored";
    if (found) {
        // Compares the numbers and not their texts, so a stored form other than the plain decimal
        // one is no fault as long as the value survives.
        if (const std::optional<int32_t> number = parseStoredInteger(*found);
            number && parseStoredInteger(std::to_string(*number)) != number)
            return "a number whose decimal text reads back as another";
    }
    // What cannot be stored ends the check without a fault; the reading tests above have already
    // run on the file.
    if (!isStorableName(name) || !isStorableText(text))
        return {};

    const std::string updated = withStoredValue(file, name, text);
    // A value not found at all differs from the text as well, so a lost write is caught here too.
    if (findStoredValue(updated, name) != std::string(text))
        return "a written value that does not read back";
    if (withStoredValue(updated, name, text) != updated)
        return "writing the same value again changes the file";

    std::vector<std::string_view> probes = {"HiScoreA", "HiScoreB", "SoundMode", "FirstRun"};
    const std::vector<std::string_view> before = lines(file);
    // A few dozen names are plenty, and keep a file of many short lines quick.
    for (const std::string_view line : before) {
        const size_t equals = line.find('=');
        // The four fixed names leave room for up to 36 from the file. Repeated names are harmless,
        // as they only repeat a comparison.
        if (equals != std::string_view::npos && probes.size() < 40)
            probes.push_back(trimmed(line.substr(0, equals)));
    }
    for (const std::string_view probe : probes) {
        // A probe differing from the name only in case counts as the value written and is left
        // out. For the others, being absent before and after also counts as equal.
        if (!sameIgnoringCase(probe, name) && findStoredValue(updated, probe) != findStoredValue(file, probe))
            return "writing one value changed another";
    }
    // Only lines of that value may go; every other line stays, in its order.
    const std::vector<std::string_view> after = lines(updated);
    size_t at = 0;
    for (const std::string_view line : before) {
        // Deliberately broad: a line that mentions the name anywhere is excused, even where the
        // name is only part of a longer one.
        if (containsIgnoringCase(line, name))
            continue;
        // Searches onward from the last match, so added lines are passed over but order counts.
        // Lines a, b are found in a, x, b; in b, a the search for a uses up both lines and b is
        // reported lost.
        while (at < after.size() && after[at] != line)
            ++at;
        if (at == after.size())
            return "a write that lost a line it does not own";
        // Steps past the matched line so that it cannot answer for a second, identical line of the
        // old file.
        ++at;
    }
    return {};
}

} // namespace chompalot::fuzzing

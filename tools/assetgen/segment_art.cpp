#include "tools/assetgen/segment_art.h"

#include "tools/assetgen/art_checks.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/pixel_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace chompalot::assetgen {

namespace {

// Draws in window coordinates into one control's picture; ink that would
// fall outside the control is a layout mistake and stops the generator.
class SegmentCanvas {
public:
    explicit SegmentCanvas(ControlId id)
        : info_(controlInfo(id)), bitmap_(info_.rect.width, info_.rect.height)
    {
    }

    void set(int x, int y)
    {
        require(info_.rect.contains(x, y), std::string(info_.name) + ": ink at " + std::to_string(x) + "," +
                                               std::to_string(y) + " lies outside the control");
        bitmap_.set(x - info_.rect.left, y - info_.rect.top);
    }

    void draw(int left, int top, std::initializer_list<std::string_view> rows) { drawRows(left, top, rows); }

    template <typename Rows>
    void drawRows(int left, int top, const Rows& rows)
    {
        int y = top;
        for (std::string_view row : rows) {
            for (size_t i = 0; i < row.size(); ++i)
                if (row[i] == '#')
                    set(left + static_cast<int>(i), y);
            ++y;
        }
    }

    // Spans given as first and last column, both inclusive, one per row from top.
    void spans(int top, std::initializer_list<std::pair<int, int>> rows)
    {
        int y = top;
        for (const auto& [first, last] : rows) {
            for (int x = first; x <= last; ++x)
                set(x, y);
            ++y;
        }
    }

    void text(const PixelFont& font, std::string_view s, int left, int top, int spacing = 1)
    {
        font.render(s, left, top, [this](int x, int y) { set(x, y); }, spacing);
    }

    const Rect& rect() const { return info_.rect; }

    bool ink(int x, int y) const
    {
        return info_.rect.contains(x, y) && bitmap_.ink(x - info_.rect.left, y - info_.rect.top);
    }

    Bitmap finish() const
    {
        require(bitmap_.inkCount() > 0, std::string(info_.name) + " has no ink");
        return bitmap_;
    }

private:
    const ControlInfo& info_;
    Bitmap bitmap_;
};

// The screen's labels: one line of 5-pixel capitals along its top edge.
void drawLabel(SegmentCanvas& c, ControlId id)
{
    const PixelFont& font = labelFont();
    const Rect& r = c.rect();
    const auto centred = [&](std::string_view s) {
        c.text(font, s, r.left + (r.width - font.textWidth(s)) / 2, r.top);
    };
    switch (id) {
    case ControlId::Im_GameA: centred("GA"); break;
    case ControlId::Im_GameB: centred("GB"); break;
    case ControlId::Im_Time1: centred("TIME1"); break;
    case ControlId::Im_Time2: centred("TIME2"); break;
    case ControlId::Im_Alarm: centred("ALM"); break;
    case ControlId::Im_Chrono: centred("CHR"); break;
    case ControlId::Im_Date:
        // A and T kerned together: the T's bar clears the A's point.
        c.text(font, "DA", r.left, r.top);
        c.text(font, "TE", r.left + font.textWidth("DA"), r.top);
        break;
    default: fail("not a label");
    }
}

void drawSymbol(SegmentCanvas& c, ControlId id)
{
    const Rect& r = c.rect();
    switch (id) {
    case ControlId::Im_Nota:
        c.draw(r.left, r.top, {"...##..", "...#.#.", "...#..#", "...#..#", "...#...", ".###...", "####...", ".##...."});
        break;
    case ControlId::Im_Campana:
        c.draw(r.left, r.top, {"...#...", "..###..", ".#####.", ".#####.", ".#####.", "#######", ".......", "..###.."});
        break;
    case ControlId::Im_TimePP:
        c.draw(r.left, r.top, {"....", ".##.", ".##.", "....", "....", "....", ".##.", ".##.", "...."});
        break;
    case ControlId::Im_TimeAM: c.text(printFont(), "AM", r.left, r.top); break;
    case ControlId::Im_TimePM:
        c.draw(r.left, r.top, {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."});
        c.text(printFont(), "M", r.left + 5, r.top);
        break;
    case ControlId::Im_Miss1:
        c.draw(r.left, r.top,
               {"..####..", ".######.", "########", "#..##..#", "#..##..#", "########", "###..###", ".######.",
                ".#.##.#.", "..####.."});
        break;
    default: fail("not a symbol");
    }
}

// A tooth hangs from the top of the screen and tapers to its tip. It is cut
// across into three pieces, each narrowed at its lowest row so that the
// cuts show as notches in the tooth's sides: the tip (A) is eaten first,
// the root (C) last, and what is left always ends in a rounded stump. Rows
// give the tooth's first and last column from its top row down.
struct Tooth {
    int top;
    std::vector<std::pair<int, int>> rows;
    int rootEnd, middleEnd; // last rows of pieces C and B
};

const Tooth& toothOfLane(int lane)
{
    static const Tooth kTeeth[3] = {
        {350,
         {{127, 133}, {127, 133}, {127, 133}, {128, 133}, {128, 133}, {129, 133}, {129, 134}, {130, 134}, {130, 134},
          {131, 134}, {131, 135}, {132, 135}, {132, 134}, {133, 134}},
         355, 359},
        {343,
         {{144, 153}, {144, 153}, {145, 153}, {145, 153}, {145, 153}, {146, 153}, {146, 152}, {146, 152}, {147, 152},
          {147, 152}, {148, 151}, {148, 151}, {149, 150}},
         346, 350},
        {345,
         {{169, 176}, {169, 176}, {169, 176}, {169, 175}, {169, 175}, {169, 175}, {168, 174}, {168, 174}, {168, 173},
          {168, 173}, {167, 172}, {167, 171}, {168, 170}},
         350, 354},
    };
    return kTeeth[lane - 1];
}

void drawTooth(SegmentCanvas& c, int lane, char piece)
{
    const Tooth& tooth = toothOfLane(lane);
    const int bottom = tooth.top + static_cast<int>(tooth.rows.size()) - 1;
    const int first = piece == 'C' ? tooth.top : piece == 'B' ? tooth.rootEnd + 1 : tooth.middleEnd + 1;
    const int last = piece == 'C' ? tooth.rootEnd : piece == 'B' ? tooth.middleEnd : bottom;
    for (int y = first; y <= last; ++y) {
        const auto [left, right] = tooth.rows[y - tooth.top];
        const int notch = y == last && piece != 'A' ? 1 : 0;
        for (int x = left + notch; x <= right - notch; ++x)
            c.set(x, y);
    }
}

// The enemy is a spiky germ with one eye and a jaw: part A is its body with
// the upper teeth, part B the jaw shut beneath it, part C the jaw thrown
// open towards the tooth it bites.
void drawEnemy(SegmentCanvas& c, ControlId id)
{
    switch (id) {
    case ControlId::Im_Nemico1A:
        c.draw(136, 348,
               {"..#.#.#..", ".#######.", "#########", "##...####", "##.#.####", "##...####", "#########",
                "#.#####.#", ".#######.", "#########", "#.#####.#", ".#######.", "#########", "#########",
                ".#######.", "..#.#.#.."});
        break;
    case ControlId::Im_Nemico1B: c.draw(143, 364, {"##..", "####", ".###", "..##"}); break;
    case ControlId::Im_Nemico1C:
        c.draw(135, 364, {"#.#.#.#.", "########", "########", ".######.", "..####.."});
        break;
    case ControlId::Im_Nemico2A:
        c.draw(150, 348,
               {"...#.#.#.#...", "..#########..", ".###########.", "#############", "###...#######",
                "###.#.#######", "###...#######", "#############", "#.#########.#", ".###########.",
                "#############", ".###########.", "..#########..", "..#.#.#.#.#.."});
        break;
    case ControlId::Im_Nemico2B: c.draw(156, 363, {"####", "####", ".##."}); break;
    case ControlId::Im_Nemico2C: c.draw(148, 363, {"#.#.#.#.#", "#########", ".#######."}); break;
    case ControlId::Im_Nemico3A:
        c.draw(170, 359,
               {"......#.#.#.#.#....", "....#############..", "..################.", ".###########...####",
                "############.#.####", "############...####", "#.#.#.#.#.#########", "..........#########",
                "..........########.", "..........#######..", "...........#####..."});
        break;
    case ControlId::Im_Nemico3B: c.draw(175, 366, {"#.#.", "####", "####", ".##."}); break;
    case ControlId::Im_Nemico3C:
        c.draw(164, 365, {"#........", "##.......", "###.#.#.#", "#########", ".########", "..######."});
        break;
    default: fail("not an enemy part");
    }
}

// The eye at the right of the screen looks up towards the teeth; when a
// tooth is lost it shuts and tears spurt from it, first near, then far.
// The pupil's square sits one pixel inside the eye's upper-left corner: the
// ring runs whole round it, one clear pixel above it, right of it and below
// it; on the left only the eye's first column is left, and the ring runs
// there beside the pupil.
void drawEye(SegmentCanvas& c, ControlId id)
{
    const Rect& r = c.rect();
    switch (id) {
    case ControlId::Im_Occhio1:
        c.draw(r.left, r.top,
               {".#######...", "#.......##.", "#.........#", "#.........#", "#.........#", "#.........#",
                "#.........#", "#.........#", "#.........#", "#.........#", "#.........#", ".##.....##.",
                "...#####..."});
        {
            const Rect& pupil = controlInfo(ControlId::Im_Occhio2).rect;
            for (int y = pupil.top - 1; y <= pupil.top + pupil.height; ++y)
                for (int x = std::max(pupil.left - 1, r.left + 1); x <= pupil.left + pupil.width; ++x)
                    require(!c.ink(x, y), "the eye's ring touches its pupil at " + std::to_string(x) + "," +
                                              std::to_string(y));
        }
        break;
    case ControlId::Im_Occhio2: c.draw(r.left, r.top, {"##", "##"}); break;
    case ControlId::Im_Occhio3: c.draw(r.left, r.top, {"..###..", ".#####.", "##...##", "#.....#", "......."}); break;
    case ControlId::Im_Lacrime1:
        for (const auto& [x, y] : {std::pair{190, 365}, {195, 360}, {203, 361}})
            c.draw(x, y, {".#.", "###", "###", ".#."});
        break;
    case ControlId::Im_Lacrime2:
        for (const auto& [x, y] : {std::pair{188, 355}, {192, 349}, {204, 348}, {209, 354}})
            c.draw(x, y, {".#.", "###", "###", ".#."});
        break;
    default: fail("not an eye part");
    }
}

// The tongue hangs into a lane: it swells out of its root, rounds off at
// its tip and has a groove down from the root.
void drawTongue(SegmentCanvas& c)
{
    const Rect& r = c.rect();
    const float cx = r.left + r.width / 2.0f;
    const float rx = r.width / 2.0f - 0.5f;
    constexpr float kWidest = 0.35f;
    for (int y = r.top; y < r.top + r.height; ++y) {
        const float t = (y + 0.5f - r.top) / r.height;
        const float tip = (t - kWidest) / (1 - kWidest);
        const float half =
            t < kWidest ? rx * (0.78f + 0.22f * t / kWidest) : rx * std::sqrt(std::max(0.0f, 1 - tip * tip));
        for (int x = r.left; x < r.left + r.width; ++x) {
            const float dx = std::abs(x + 0.5f - cx);
            const bool groove = dx < 0.6f && t < 0.45f;
            if (dx <= half && !groove)
                c.set(x, y);
        }
    }
}

// The player's figure, seen from behind, holds a blaster up with its
// muzzle just under the lowest shot of its lane, in that shot's middle.
constexpr std::array<std::string_view, 30> kFigure = {
    "..........###..", "...........#...", "...........#...", "...........#...", "...........#...",
    "...........#...", "....####...##..", "...######..##..", "..########.##..", "..########.##..",
    "..########.##..", "..#########.##.", "...######.####.", "....####..####.", "..#########.#..",
    ".##########....", "############...", "##.########....", "##.########....", "##.########....",
    "##.########....", ".#.########....", "...########....", "...########....", "...###..###....",
    "...###..###....", "...###..###....", "...###..###....", "..####..####...", "..####..####...",
};
constexpr int kFigureMuzzleColumn = 11;

void drawFigure(SegmentCanvas& c, ControlId lowestShot)
{
    const Rect& shot = controlInfo(lowestShot).rect;
    const int muzzleX = static_cast<int>(std::floor(shot.left + shot.width / 2.0f));
    const int muzzleY = std::max(shot.top + shot.height, c.rect().top);
    c.drawRows(muzzleX - kFigureMuzzleColumn, muzzleY, kFigure);
}

// A shot is a glowing pellet with a spark on each side, centred in its step.
void drawShot(SegmentCanvas& c)
{
    const Rect& r = c.rect();
    const int size = std::min(r.height, r.width - 4);
    const float cx = r.left + r.width / 2.0f;
    const float cy = r.top + r.height / 2.0f;
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x) {
            const float dx = (x + 0.5f - cx) / (size / 2.0f);
            const float dy = (y + 0.5f - cy) / (size / 2.0f);
            if (dx * dx + dy * dy <= 1.1f)
                c.set(x, y);
        }
    const int sparkY = r.top + r.height - 1;
    const int half = size / 2;
    for (int x : {static_cast<int>(std::floor(cx)) - half - 2, static_cast<int>(std::ceil(cx)) + half + 1})
        if (x >= r.left && x < r.left + r.width)
            c.set(x, sparkY);
}

} // namespace

Bitmap segmentPicture(ControlId id)
{
    const std::string_view name = controlInfo(id).name;
    SegmentCanvas c(id);
    if (id >= ControlId::Im_Num0 && id <= ControlId::Im_Num9)
        return largeDigit(index(id) - index(ControlId::Im_Num0));
    if (id >= ControlId::Im_Num0S && id <= ControlId::Im_Num9S)
        return smallDigit(index(id) - index(ControlId::Im_Num0S));

    switch (id) {
    case ControlId::Im_GameA:
    case ControlId::Im_GameB:
    case ControlId::Im_Time1:
    case ControlId::Im_Time2:
    case ControlId::Im_Alarm:
    case ControlId::Im_Date:
    case ControlId::Im_Chrono: drawLabel(c, id); break;
    case ControlId::Im_Nota:
    case ControlId::Im_Campana:
    case ControlId::Im_TimePP:
    case ControlId::Im_TimeAM:
    case ControlId::Im_TimePM:
    case ControlId::Im_Miss1: drawSymbol(c, id); break;
    case ControlId::Im_Occhio1:
    case ControlId::Im_Occhio2:
    case ControlId::Im_Occhio3:
    case ControlId::Im_Lacrime1:
    case ControlId::Im_Lacrime2: drawEye(c, id); break;
    case ControlId::Im_Lingua1:
    case ControlId::Im_Lingua2:
    case ControlId::Im_Lingua3: drawTongue(c); break;
    case ControlId::Im_Omino1: drawFigure(c, ControlId::Im_Sparo1A); break;
    case ControlId::Im_Omino2: drawFigure(c, ControlId::Im_Sparo2A); break;
    case ControlId::Im_Omino3: drawFigure(c, ControlId::Im_Sparo3A); break;
    default:
        if (name.starts_with("Im_Dente"))
            drawTooth(c, name[8] - '0', name[9]);
        else if (name.starts_with("Im_Nemico"))
            drawEnemy(c, id);
        else if (name.starts_with("Im_Sparo"))
            drawShot(c);
        else
            fail(std::string(name) + " has no one-bit picture");
    }
    return c.finish();
}

} // namespace chompalot::assetgen

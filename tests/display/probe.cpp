// chompalot-display-probe: what the tests in a real X display need beyond
// xdotool. It reads the device window off the screen and tells which
// segments are lit and which glyph each digit position shows, compares the
// window with the composition of its pictures, lists the mapped windows,
// paints the root window a known colour, asks a window to close the way a
// window manager would (WM_DELETE_WINDOW), asks the manager to close one the
// way a taskbar would (_NET_CLOSE_WINDOW), and puts up a top bar that
// reserves rows of the screen.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/controls.h"
#include "platform/pictures/embedded.h"
#include "platform/pictures/picture_set.h"
#include "testing/compose.h"
#include "tests/display/x_display.h"

namespace chompalot {
namespace {

// Channels may differ this much from the expectation and still count as a
// match when the screen is read; the power-on comparison is exact.
constexpr int kReadTolerance = 24;

[[noreturn]] void fail(const std::string& message)
{
    std::cerr << "probe: " << message << '\n';
    std::exit(2);
}

std::optional<Rgb> parseColour(const std::string& text)
{
    std::string hex = text;
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
    return Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

std::string colourText(Rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

bool near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The device window's client area as it stands on the screen; at zoom z it
// is z times larger, each of the device's pixels a z × z square.
using Shot = ScreenArea;

Shot emptyShot(int zoom)
{
    const int w = TForm1::Width * zoom, h = TForm1::Height * zoom;
    return {RgbImage(w, h, kWhite), std::vector<uint8_t>(static_cast<std::size_t>(w) * h, 0)};
}

Shot grabWindow(const XDisplay& display, unsigned long window, int zoom)
{
    const auto [left, top] = display.origin(window);
    return display.grab(left, top, TForm1::Width * zoom, TForm1::Height * zoom);
}

// One pixel of each square, the top-left one: the device as at 1×.
Shot sampled(const Shot& shot, int zoom)
{
    if (zoom == 1)
        return shot;
    Shot one = emptyShot(1);
    for (int y = 0; y < TForm1::Height; ++y)
        for (int x = 0; x < TForm1::Width; ++x) {
            one.image.set(x, y, shot.image.at(x * zoom, y * zoom));
            one.known[static_cast<size_t>(y) * TForm1::Width + x] = shot.isKnown(x * zoom, y * zoom) ? 1 : 0;
        }
    return one;
}

unsigned long parseWindow(const std::string& text)
{
    char* end = nullptr;
    const unsigned long id = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || id == 0)
        fail("not a window id: " + text);
    return id;
}

// A binary PPM (P6, maxval 255), as ImageMagick writes it.
RgbImage readPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic;
    const auto skipComments = [&in] {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
    };
    skipComments();
    in >> width;
    skipComments();
    in >> height;
    skipComments();
    in >> maxval;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255)
        fail(path + " is not an 8-bit binary PPM");
    RgbImage image(width, height);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    if (!in)
        fail(path + " is cut short");
    return image;
}

void writePpm(const std::string& path, const RgbImage& image)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    if (!out)
        fail("cannot write " + path);
}

Shot cut(const RgbImage& screen, int left, int top, int zoom)
{
    Shot shot = emptyShot(zoom);
    for (int y = 0; y < shot.image.height; ++y)
        for (int x = 0; x < shot.image.width; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height)
                continue;
            shot.image.set(x, y, screen.at(sx, sy));
            shot.known[static_cast<size_t>(y) * shot.image.width + x] = 1;
        }
    return shot;
}

const PictureSet& pictures()
{
    const PictureSet& set = embeddedPictures();
    if (!set.photo(ControlId::Im_Base))
        fail("the program was built without its device photograph");
    return set;
}

ControlStates storedStates()
{
    ControlStates states;
    for (int i = 0; i < kControlCount; ++i) {
        const ControlInfo& info = controlInfo(controlAt(i));
        states[i].visible = info.visibleAtCreation;
        if (info.storedPicture != PictureKind::None)
            states[i].picture = controlAt(i);
    }
    return states;
}

// Every segment lit: the controls as stored, the four large positions showing
// a large 8, the small one a small 8, the second and third miss marks the
// first one's picture.
ControlStates powerOnStates()
{
    ControlStates states = storedStates();
    for (ControlId position :
         {ControlId::Im_NumPos1, ControlId::Im_NumPos2, ControlId::Im_NumPos3, ControlId::Im_NumPos4})
        states[index(position)].picture = ControlId::Im_Num8;
    states[index(ControlId::Im_NumPos5)].picture = ControlId::Im_Num8S;
    states[index(ControlId::Im_Miss2)].picture = ControlId::Im_Miss1;
    states[index(ControlId::Im_Miss3)].picture = ControlId::Im_Miss1;
    return states;
}

bool isSegment(ControlId id)
{
    return index(id) >= index(ControlId::Im_GameA) && index(id) <= index(ControlId::Im_Sparo3D);
}
bool isDigitPosition(ControlId id)
{
    return id == ControlId::Im_NumPos1 || id == ControlId::Im_NumPos2 || id == ControlId::Im_NumPos3 ||
           id == ControlId::Im_NumPos4 || id == ControlId::Im_NumPos5;
}
bool isOverlay(ControlId id)
{
    return index(id) >= index(ControlId::Puls_GameA) && index(id) <= index(ControlId::Puls_Right);
}

const OneBitPicture* segmentPicture(ControlId id)
{
    if (id == ControlId::Im_Miss2 || id == ControlId::Im_Miss3)
        id = ControlId::Im_Miss1;
    return pictures().oneBit(id);
}

// The glyphs a digit position may show.
std::vector<ControlId> glyphsFor(ControlId position)
{
    std::vector<ControlId> glyphs;
    const int first = position == ControlId::Im_NumPos5 ? index(ControlId::Im_Num0S) : index(ControlId::Im_Num0);
    for (int d = 0; d < 10; ++d)
        glyphs.push_back(controlAt(first + d));
    return glyphs;
}

// Reads the screen: a segment is lit when every pixel of its ink that no
// other segment or glyph can cover is black, dark when all of them show the
// photograph; an overlay is shown when its rectangle shows its photograph,
// hidden when it shows the device photograph beneath; a digit position shows
// the glyph (or blank) whose composition its pixels match.
class ScreenReader {
public:
    ScreenReader() : base_(TForm1::Width, TForm1::Height, kWhite)
    {
        const PictureSet& set = pictures();
        ControlStates baseOnly{};
        baseOnly[index(ControlId::Im_Base)] = {true, ControlId::Im_Base};
        base_ = compose(baseOnly, set);

        // How many pictures may put ink on each pixel; a position's glyphs
        // count as one, since they never show together.
        std::vector<int> coverCount(static_cast<size_t>(TForm1::Width) * TForm1::Height, 0);
        for (int i = 0; i < kControlCount; ++i) {
            const ControlId id = controlAt(i);
            if (!isSegment(id))
                continue;
            const Rect r = controlInfo(id).rect;
            std::vector<uint8_t> ink(static_cast<size_t>(r.width) * r.height, 0);
            const auto addPicture = [&](const OneBitPicture& picture) {
                for (int y = 0; y < std::min(r.height, picture.height); ++y)
                    for (int x = 0; x < std::min(r.width, picture.width); ++x)
                        if (picture.inkAt(x, y))
                            ink[static_cast<size_t>(y) * r.width + x] = 1;
            };
            if (isDigitPosition(id)) {
                for (ControlId glyph : glyphsFor(id))
                    if (const OneBitPicture* g = set.oneBit(glyph))
                        addPicture(*g);
            } else if (const OneBitPicture* p = segmentPicture(id)) {
                addPicture(*p);
            }
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    coverCount[static_cast<size_t>(r.top + y) * TForm1::Width + r.left + x] +=
                        ink[static_cast<size_t>(y) * r.width + x];
        }

        for (int i = 0; i < kControlCount; ++i) {
            const ControlId id = controlAt(i);
            if (!isSegment(id) || isDigitPosition(id))
                continue;
            const OneBitPicture* p = segmentPicture(id);
            if (!p)
                continue;
            const Rect r = controlInfo(id).rect;
            Probe probe{id, {}};
            for (int y = 0; y < std::min(r.height, p->height); ++y)
                for (int x = 0; x < std::min(r.width, p->width); ++x) {
                    const int sx = r.left + x, sy = r.top + y;
                    if (!p->inkAt(x, y) || coverCount[static_cast<size_t>(sy) * TForm1::Width + sx] != 1)
                        continue;
                    // Where the photograph is black already, ink cannot be seen.
                    if (near(base_.at(sx, sy), kBlack, 2 * kReadTolerance))
                        continue;
                    probe.pixels.push_back({sx, sy});
                }
            segments_.push_back(std::move(probe));
        }

        for (int i = 0; i < kControlCount; ++i) {
            const ControlId id = controlAt(i);
            if (!isDigitPosition(id))
                continue;
            const Rect r = controlInfo(id).rect;
            Position position{id, {}, {}};
            for (int y = r.top; y < r.top + r.height; ++y)
                for (int x = r.left; x < r.left + r.width; ++x)
                    if (coverCount[static_cast<size_t>(y) * TForm1::Width + x] <= 1)
                        position.pixels.push_back({x, y});
            position.candidates.push_back({std::nullopt, std::vector<uint8_t>(position.pixels.size(), 0)});
            for (ControlId glyph : glyphsFor(id)) {
                const OneBitPicture* g = set.oneBit(glyph);
                if (!g)
                    continue;
                std::vector<uint8_t> ink;
                for (const Pixel& px : position.pixels) {
                    const int gx = px.x - r.left, gy = px.y - r.top;
                    ink.push_back(gx < g->width && gy < g->height && g->inkAt(gx, gy));
                }
                position.candidates.push_back({glyph, std::move(ink)});
            }
            positions_.push_back(std::move(position));
        }
    }

    // One line of lit controls, one of dark ones, one of those in between or
    // off the screen, and the digit positions ("_" blank, "?" no match).
    std::string read(const Shot& shot) const
    {
        std::string lit = "lit", dark = "dark", unclear = "unclear", digits = "digits";
        for (const Probe& probe : segments_) {
            int ink = 0, photo = 0, known = 0;
            for (const Pixel& px : probe.pixels) {
                if (!shot.isKnown(px.x, px.y))
                    continue;
                ++known;
                const Rgb c = shot.image.at(px.x, px.y);
                if (near(c, kBlack, kReadTolerance))
                    ++ink;
                else if (near(c, base_.at(px.x, px.y), kReadTolerance))
                    ++photo;
            }
            std::string& list = known == 0 || known < static_cast<int>(probe.pixels.size()) ? unclear
                                : ink == known                                              ? lit
                                : photo == known                                            ? dark
                                                                                            : unclear;
            list += ' ';
            list += controlInfo(probe.id).name;
        }
        for (int i = 0; i < kControlCount; ++i) {
            const ControlId id = controlAt(i);
            if (!isOverlay(id))
                continue;
            const RgbImage* photo = pictures().photo(id);
            if (!photo)
                continue;
            const Rect r = controlInfo(id).rect;
            int own = 0, beneath = 0, known = 0;
            for (int y = 0; y < std::min(r.height, photo->height); ++y)
                for (int x = 0; x < std::min(r.width, photo->width); ++x) {
                    if (!shot.isKnown(r.left + x, r.top + y))
                        continue;
                    ++known;
                    const Rgb c = shot.image.at(r.left + x, r.top + y);
                    own += near(c, photo->at(x, y), kReadTolerance);
                    beneath += near(c, base_.at(r.left + x, r.top + y), kReadTolerance);
                }
            // Where overlay and photograph agree a pixel tells nothing; the
            // rest decide.
            std::string& list = known == 0                        ? unclear
                                : own == known && beneath < known ? lit
                                : beneath == known && own < known ? dark
                                                                  : unclear;
            list += ' ';
            list += controlInfo(id).name;
        }
        for (const Position& position : positions_) {
            std::string shown = "?";
            for (const Candidate& candidate : position.candidates) {
                bool match = true;
                for (size_t k = 0; k < position.pixels.size() && match; ++k) {
                    const Pixel& px = position.pixels[k];
                    if (!shot.isKnown(px.x, px.y)) {
                        match = false;
                        break;
                    }
                    const Rgb expected = candidate.ink[k] ? kBlack : base_.at(px.x, px.y);
                    match = near(shot.image.at(px.x, px.y), expected, kReadTolerance);
                }
                if (match) {
                    shown = candidate.glyph ? std::to_string((index(*candidate.glyph) - index(ControlId::Im_Num0)) % 10)
                                            : "_";
                    break;
                }
            }
            digits += ' ';
            digits += shown;
        }
        return lit + '\n' + dark + '\n' + unclear + '\n' + digits + '\n';
    }

private:
    struct Pixel {
        int x, y;
    };
    struct Probe {
        ControlId id;
        std::vector<Pixel> pixels;
    };
    struct Candidate {
        std::optional<ControlId> glyph; // nullopt: blank
        std::vector<uint8_t> ink;
    };
    struct Position {
        ControlId id;
        std::vector<Pixel> pixels;
        std::vector<Candidate> candidates;
    };

    RgbImage base_;
    std::vector<Probe> segments_;
    std::vector<Position> positions_;
};

// A condition on a reading: words that must all hold, each a choice of
// alternatives joined by "|": NAME (lit or shown), !NAME (dark or hidden),
// Im_NumPosK=D (D a digit or "_" for blank).
bool holds(const std::string& reading, const std::vector<std::string>& words)
{
    std::istringstream lines(reading);
    std::string litLine, darkLine, unclearLine, digitLine;
    std::getline(lines, litLine);
    std::getline(lines, darkLine);
    std::getline(lines, unclearLine);
    std::getline(lines, digitLine);
    const auto inLine = [](const std::string& line, const std::string& name) {
        return (line + ' ').find(' ' + name + ' ') != std::string::npos;
    };
    std::vector<std::string> digits;
    {
        std::istringstream d(digitLine);
        std::string item;
        d >> item;
        while (d >> item)
            digits.push_back(item);
    }
    const auto alternative = [&](const std::string& token) {
        if (const auto eq = token.find('='); eq != std::string::npos) {
            const std::string name = token.substr(0, eq), value = token.substr(eq + 1);
            const std::optional<ControlId> id = controlByName(name);
            if (!id || !isDigitPosition(*id))
                fail("not a digit position: " + name);
            const size_t slot = static_cast<size_t>(name.back() - '1');
            return slot < digits.size() && digits[slot] == value;
        }
        const bool wantDark = !token.empty() && token[0] == '!';
        const std::string name = wantDark ? token.substr(1) : token;
        if (!controlByName(name))
            fail("no such control: " + name);
        return inLine(wantDark ? darkLine : litLine, name);
    };
    for (const std::string& word : words) {
        bool any = false;
        size_t start = 0;
        while (start <= word.size()) {
            const size_t bar = word.find('|', start);
            const std::string token = word.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            any = any || alternative(token);
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        if (!any)
            return false;
    }
    return true;
}

struct Source {
    std::optional<unsigned long> window;
    std::string image;
    bool ownPicture = false;
    int left = 0, top = 0;
    int zoom = 1;
};

// Options shared by the commands that look at the device window: --window ID
// reads it off the screen (or with --own from the window's own picture, where
// the screen cannot be read), --image FILE --at X,Y from a screenshot;
// --zoom Z for a window drawn Z times larger.
Source parseSource(std::vector<std::string>& args)
{
    Source source;
    for (size_t i = 0; i < args.size();) {
        if (args[i] == "--own") {
            source.ownPicture = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (args[i] == "--window" && i + 1 < args.size()) {
            source.window = parseWindow(args[i + 1]);
        } else if (args[i] == "--image" && i + 1 < args.size()) {
            source.image = args[i + 1];
        } else if (args[i] == "--at" && i + 1 < args.size()) {
            if (std::sscanf(args[i + 1].c_str(), "%d,%d", &source.left, &source.top) != 2)
                fail("--at takes X,Y");
        } else if (args[i] == "--zoom" && i + 1 < args.size()) {
            source.zoom = std::atoi(args[i + 1].c_str());
            if (source.zoom < 1 || source.zoom > 4)
                fail("--zoom takes 1 to 4");
        } else {
            ++i;
            continue;
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    if (!source.window && source.image.empty())
        fail("say --window ID or --image FILE --at X,Y");
    return source;
}

// The window at its own size.
Shot takeWhole(const Source& source, const XDisplay* display)
{
    if (source.window)
        return source.ownPicture ? display->grabOwn(*source.window, TForm1::Width * source.zoom,
                                                     TForm1::Height * source.zoom)
                                 : grabWindow(*display, *source.window, source.zoom);
    return cut(readPpm(source.image), source.left, source.top, source.zoom);
}

// The window as at 1×, for reading its screen.
Shot take(const Source& source, const XDisplay* display) { return sampled(takeWhole(source, display), source.zoom); }

std::optional<std::string> option(std::vector<std::string>& args, const std::string& name)
{
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) {
            std::string value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return value;
        }
    return std::nullopt;
}

int commandRead(std::vector<std::string> args)
{
    const Source source = parseSource(args);
    std::optional<XDisplay> display;
    if (source.window)
        display.emplace();
    const ScreenReader reader;
    std::cout << reader.read(take(source, display ? &*display : nullptr));
    return 0;
}

// Reads the screen again and again until the condition holds; prints the
// reading that settled it, or the last one.
int commandWait(std::vector<std::string> args)
{
    const Source source = parseSource(args);
    if (!source.window)
        fail("wait reads the screen: say --window ID");
    if (args.empty())
        fail("wait TIMEOUT_MS CONDITION...");
    const int timeoutMs = std::atoi(args[0].c_str());
    const std::vector<std::string> words(args.begin() + 1, args.end());
    XDisplay display;
    const ScreenReader reader;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string reading;
    for (;;) {
        reading = reader.read(take(source, &display));
        if (holds(reading, words)) {
            std::cout << reading;
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        // Long waits are for slow things; they need not keep a core busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs >= 20000 ? 100 : 15));
    }
    std::cout << reading;
    return 1;
}

// The window against the power-on display: inside the outline every pixel as
// composed, outside it the root window's colour.
int commandPowerOn(std::vector<std::string> args)
{
    const std::optional<std::string> rootText = option(args, "--root");
    const std::optional<std::string> save = option(args, "--save-expected");
    const Source source = parseSource(args);
    std::optional<Rgb> root;
    if (rootText && !(root = parseColour(*rootText)))
        fail("--root takes RRGGBB");

    const PictureSet& set = pictures();
    if (!set.outline().hasRegion())
        fail("the program was built without its outline");
    // At a zoom, with the photographs that the program draws anew at it.
    PictureSet zoomed = set;
    zoomed.decodeDrawnAt(embedded_asset, std::cerr, source.zoom);
    const RgbImage expected = compose(powerOnStates(), zoomed, source.zoom);
    if (save)
        writePpm(*save, expected);
    std::optional<XDisplay> display;
    if (source.window)
        display.emplace();
    const Shot shot = takeWhole(source, display ? &*display : nullptr);
    const int z = source.zoom;

    long inside = 0, insideWrong = 0, outside = 0, outsideWrong = 0;
    std::string examples;
    int shown = 0;
    for (int y = 0; y < shot.image.height; ++y)
        for (int x = 0; x < shot.image.width; ++x) {
            if (!shot.isKnown(x, y))
                fail("part of the window is off the screen");
            const Rgb actual = shot.image.at(x, y);
            const bool in = set.outline().contains(x / z, y / z);
            const std::optional<Rgb> want = in ? std::optional<Rgb>(expected.at(x, y)) : root;
            (in ? inside : outside) += 1;
            if (!want || actual == *want)
                continue;
            (in ? insideWrong : outsideWrong) += 1;
            if (shown++ < 8)
                examples += "  at " + std::to_string(x) + "," + std::to_string(y) + (in ? " inside" : " outside") +
                            ": " + colourText(actual) + " instead of " + colourText(*want) + '\n';
        }
    std::cout << "inside the outline: " << insideWrong << " of " << inside << " pixels differ from the composition\n";
    if (root)
        std::cout << "outside the outline: " << outsideWrong << " of " << outside
                  << " pixels are not the root's colour\n";
    std::cout << examples;
    return insideWrong == 0 && outsideWrong == 0 ? 0 : 1;
}

// One line per mapped child of the root: id, place, size, whether it is an
// override-redirect window (menus, tooltips, combo popups) and its name.
int commandWindows()
{
    const XDisplay display;
    for (const MappedWindow& w : display.mappedWindows())
        std::printf("0x%lx %d %d %d %d %s %s\n", w.id, w.x, w.y, w.width, w.height,
                    w.overrideRedirect ? "override" : "managed", w.name.c_str());
    return 0;
}

int commandRootColour(const std::vector<std::string>& args)
{
    std::optional<Rgb> colour;
    if (args.size() != 1 || !(colour = parseColour(args[0])))
        fail("rootcolour RRGGBB");
    XDisplay().paintRoot(*colour);
    return 0;
}

int commandClose(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        fail("close WINDOW");
    XDisplay().requestClose(parseWindow(args[0]));
    return 0;
}

// A top bar of the tests' own: a dock of HEIGHT rows across the top that
// reserves them, until the probe is ended.
int commandTopDock(const std::vector<std::string>& args)
{
    const int height = args.size() == 1 ? std::atoi(args[0].c_str()) : 0;
    if (height < 1)
        fail("topdock HEIGHT");
    const XDisplay display;
    display.mapTopDock(height);
    std::cout << "mapped" << std::endl;
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(60));
}

int commandManagerClose(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        fail("managerclose WINDOW");
    XDisplay().askManagerToClose(parseWindow(args[0]));
    return 0;
}

int commandStubManager(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        fail("stubmanager NAME");
    XDisplay().runStubManager(args[0]);
}

// Whether a point of the client area lies inside the device's outline.
int commandInside(const std::vector<std::string>& args)
{
    int x = 0, y = 0;
    if (args.size() != 1 || std::sscanf(args[0].c_str(), "%d,%d", &x, &y) != 2)
        fail("inside X,Y");
    return pictures().outline().contains(x, y) ? 0 : 1;
}

int usage()
{
    std::cerr << "usage: chompalot-display-probe COMMAND ...\n"
                 "  read (--window ID [--own] | --image FILE --at X,Y) [--zoom Z]\n"
                 "  wait --window ID [--own] [--zoom Z] TIMEOUT_MS CONDITION...\n"
                 "  poweron (--window ID [--own] | --image FILE --at X,Y) [--zoom Z] [--root RRGGBB] [--save-expected FILE]\n"
                 "  windows\n"
                 "  rootcolour RRGGBB\n"
                 "  close WINDOW\n"
                 "  managerclose WINDOW\n"
                 "  topdock HEIGHT\n"
                 "  stubmanager NAME\n"
                 "  inside X,Y\n";
    return 2;
}

} // namespace
} // namespace chompalot

int main(int argc, char** argv)
{
    using namespace chompalot;
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "read")
        return commandRead(args);
    if (command == "wait")
        return commandWait(args);
    if (command == "poweron")
        return commandPowerOn(args);
    if (command == "windows")
        return commandWindows();
    if (command == "rootcolour")
        return commandRootColour(args);
    if (command == "close")
        return commandClose(args);
    if (command == "managerclose")
        return commandManagerClose(args);
    if (command == "topdock")
        return commandTopDock(args);
    if (command == "stubmanager")
        return commandStubManager(args);
    if (command == "inside")
        return commandInside(args);
    return usage();
}

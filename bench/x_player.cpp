// Plays the real program from outside, as a person would: looks at the
// device's screen on the X display and presses keys and buttons through
// xdotool. It finds the launcher by its caption and presses PLAY (the store
// must preselect a sound mode and hold the first-run mark), finds the device
// window by its size, gives it the keyboard, and then either plays Game B
// for a while or presses Time once, for the watch. With --log it writes each
// key it pressed or released and each press of a button, "MS keydown NAME"
// or "MS mousedown X Y" a line (MS from "ready", X and Y in the window); with
// --replay it sends the input of such a log at the same times and places to
// the window of that caption instead, for a baseline that gets the same input.
//
//   bench-x-player [--play SECONDS [--log FILE] | --watch] [--seed S]
//   bench-x-player --replay FILE --caption TEXT
//
// Prints "ready" once the device window has been found, and what it did at
// the end.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "device/device_window.h"
#include "lcd/segments.h"
#include "testing/compose.h"
#include "tools/scripted_player/person.h"

// Last: Xlib defines macros (None, Status) that would clash with our names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using namespace chompalot;
using SteadyClock = std::chrono::steady_clock;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

void sleepUntil(int64_t at)
{
    const int64_t left = at - nowMs();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(left));
}

// The LCD area of the device window, which holds every segment looked at.
constexpr Rect kScreenArea{96, 304, 121, 145};

// Pixels of a segment that only that segment inks and that are bright on the
// bare device picture: dark there means the segment is lit.
struct Probe {
    ControlId id;
    std::vector<std::pair<int, int>> pixels;
};

std::vector<Probe> makeProbes(const std::vector<ControlId>& segments)
{
    const PictureSet& pictures = embeddedPictures();
    ControlStates bare{};
    bare[index(ControlId::Im_Base)] = {true, ControlId::Im_Base};
    const RgbImage background = compose(bare, pictures);

    auto inkOf = [&](ControlId id) {
        ControlStates states = bare;
        const bool missMark = id == ControlId::Im_Miss2 || id == ControlId::Im_Miss3;
        states[index(id)] = {true, missMark ? ControlId::Im_Miss1 : id};
        return compose(states, pictures);
    };
    std::vector<RgbImage> inked;
    std::vector<ControlId> all;
    for (int i = index(ControlId::Im_GameA); i <= index(ControlId::Im_Sparo3D); ++i) {
        all.push_back(controlAt(i));
        inked.push_back(inkOf(controlAt(i)));
    }
    auto darkens = [&](std::size_t k, int x, int y) {
        const Rgb c = inked[k].at(x, y);
        return c == kBlack && !(background.at(x, y) == kBlack);
    };

    std::vector<Probe> probes;
    for (ControlId id : segments) {
        const std::size_t k = static_cast<std::size_t>(index(id) - index(ControlId::Im_GameA));
        Probe probe{id, {}};
        const Rect r = controlInfo(id).rect;
        for (int y = r.top; y < r.top + r.height && probe.pixels.size() < 6; ++y)
            for (int x = r.left; x < r.left + r.width && probe.pixels.size() < 6; ++x) {
                const Rgb b = background.at(x, y);
                if (!darkens(k, x, y) || b.r + b.g + b.b < 240)
                    continue;
                bool alone = true;
                for (std::size_t other = 0; other < all.size() && alone; ++other)
                    alone = other == k || !darkens(other, x, y);
                if (alone)
                    probe.pixels.emplace_back(x, y);
            }
        if (probe.pixels.empty())
            std::fprintf(stderr, "bench-x-player: no pixel tells %s apart\n", std::string(controlInfo(id).name).c_str());
        probes.push_back(std::move(probe));
    }
    return probes;
}

class XScreen {
public:
    explicit XScreen(Display* display) : display_(display) {}

    // A viewable top-level window of that size, placed on the screen.
    std::optional<Window> findBySize(int width, int height)
    {
        return findViewable([&](Window, const XWindowAttributes& a) {
            return a.width == width && a.height == height && a.x >= 0 && a.y >= 0;
        });
    }

    std::optional<Window> findByCaption(const char* caption)
    {
        return findViewable([&](Window window, const XWindowAttributes&) {
            char* name = nullptr;
            if (!XFetchName(display_, window, &name) || !name)
                return false;
            const bool same = std::strcmp(name, caption) == 0;
            XFree(name);
            return same;
        });
    }

    // Where a point of the window lies on the screen.
    std::pair<int, int> onScreen(Window window, int x, int y)
    {
        Window child;
        int rx = 0, ry = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rx, &ry, &child);
        return {rx, ry};
    }

    // The probed segments as the screen shows them; every other control hidden.
    ControlTable look(Window window, const std::vector<Probe>& probes)
    {
        ControlTable table;
        for (int i = 0; i < kControlCount; ++i)
            table.setVisible(controlAt(i), false);
        XImage* image = XGetImage(display_, window, kScreenArea.left, kScreenArea.top, kScreenArea.width,
                                  kScreenArea.height, AllPlanes, ZPixmap);
        if (!image)
            return table;
        auto lit = [&](const Probe& probe) {
            for (auto [x, y] : probe.pixels) {
                const unsigned long pixel = XGetPixel(image, x - kScreenArea.left, y - kScreenArea.top);
                const int sum = static_cast<int>((pixel >> 16 & 0xff) + (pixel >> 8 & 0xff) + (pixel & 0xff));
                if (sum < 120)
                    return true;
            }
            return false;
        };
        for (const Probe& probe : probes)
            table.setVisible(probe.id, lit(probe));
        XDestroyImage(image);
        return table;
    }

private:
    // The first viewable top-level window that passes `test`.
    template <typename Test>
    std::optional<Window> findViewable(Test test)
    {
        Window root = DefaultRootWindow(display_), parent, *children = nullptr;
        unsigned int count = 0;
        std::optional<Window> found;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count))
            return found;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable && test(children[i], a))
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    Display* display_;
};

// One xdotool that reads its commands from a pipe, line by line.
class Xdotool {
public:
    Xdotool()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        char program[] = "xdotool";
        char dash[] = "-";
        char* args[] = {program, dash, nullptr};
        if (posix_spawnp(&pid_, "xdotool", &actions, nullptr, args, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        in_ = fdopen(fds[1], "w");
    }
    ~Xdotool()
    {
        if (in_)
            std::fclose(in_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }

    void send(const std::string& command)
    {
        if (!in_)
            return;
        std::fprintf(in_, "%s\n", command.c_str());
        std::fflush(in_);
    }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
};

const char* keyName(uint16_t code)
{
    switch (code) {
    case kKeyCtrl:
        return "Control_L";
    case kKeyLeft:
        return "Left";
    default:
        return "Right";
    }
}

// The note mark is lit during a game; three miss marks say it is over.
bool inGame(const ControlTable& screen)
{
    const bool threeMisses = screen.visible(ControlId::Im_Miss1) && screen.visible(ControlId::Im_Miss2)
                          && screen.visible(ControlId::Im_Miss3);
    return screen.visible(ControlId::Im_Nota) && !threeMisses;
}

// What the screen alone tells: the figure by its lit lane, a shot ready
// while none flies, the keys acting during a game.
player::Sight sightOf(const ControlTable& screen)
{
    player::Sight sight{player::litEnemyLane(screen), player::litTongueLane(screen), 0, inGame(screen), true};
    for (int32_t lane = 1; lane <= 3; ++lane)
        if (screen.visible(seg::ImmOmino[lane]))
            sight.figureLane = lane;
    for (int i = index(ControlId::Im_Sparo1A); i <= index(ControlId::Im_Sparo3D); ++i)
        sight.shotReady = sight.shotReady && !screen.visible(controlAt(i));
    return sight;
}

template <typename Find>
std::optional<Window> waitFor(Find find, int64_t timeoutMs)
{
    const int64_t until = nowMs() + timeoutMs;
    while (nowMs() < until) {
        if (auto window = find())
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Sends the input of a log to the window of `caption`, at the log's times.
int replayInput(Display* display, const char* logPath, const char* caption)
{
    XScreen screen(display);
    const auto window = waitFor([&] { return screen.findByCaption(caption); }, 20000);
    if (!window) {
        std::fprintf(stderr, "bench-x-player: no window \"%s\"\n", caption);
        return 1;
    }
    auto at = [&](int x, int y) {
        const auto [sx, sy] = screen.onScreen(*window, x, y);
        return std::to_string(sx) + " " + std::to_string(sy);
    };
    Xdotool xdotool;
    // As the player leaves the pointer over the device.
    const Rect rest = controlInfo(ControlId::Im_BaseTop).rect;
    xdotool.send("mousemove " + at(rest.left + rest.width / 2, rest.top + rest.height / 2));
    XSetInputFocus(display, *window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::ifstream log(logPath);
    std::printf("ready\n");
    std::fflush(stdout);
    const int64_t start = nowMs();
    int64_t when = 0;
    std::string verb;
    int sent = 0;
    while (log >> when >> verb) {
        std::string command;
        if (verb == "mousedown" || verb == "mouseup") {
            int x = 0, y = 0;
            log >> x >> y;
            command = verb == "mousedown" ? "mousemove " + at(x, y) + " mousedown 1" : "mouseup 1 mousemove " + at(x, y);
        } else {
            std::string key;
            log >> key;
            command = verb + " " + key;
        }
        sleepUntil(start + when);
        xdotool.send(command);
        ++sent;
    }
    std::printf("replayed %d inputs\n", sent);
    XCloseDisplay(display);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int64_t playSeconds = 0;
    bool watch = false;
    uint64_t seed = 1;
    const char* logPath = nullptr;
    const char* replayPath = nullptr;
    const char* caption = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--play" && i + 1 < argc)
            playSeconds = std::atoll(argv[++i]);
        else if (option == "--log" && i + 1 < argc)
            logPath = argv[++i];
        else if (option == "--replay" && i + 1 < argc)
            replayPath = argv[++i];
        else if (option == "--caption" && i + 1 < argc)
            caption = argv[++i];
        else if (option == "--watch")
            watch = true;
        else if (option == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: bench-x-player [--play SECONDS [--log FILE] | --watch] [--seed S]\n"
                                 "       bench-x-player --replay FILE --caption TEXT\n");
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench-x-player: cannot open the display\n");
        return 2;
    }
    if (replayPath)
        return replayInput(display, replayPath, caption ? caption : "Bare window");
    XScreen screen(display);
    Xdotool xdotool;

    const auto launcher = waitFor([&] { return screen.findByCaption("About Chompalot..."); }, 20000);
    if (!launcher) {
        std::fprintf(stderr, "bench-x-player: the launcher did not come up\n");
        return 1;
    }
    // Let the launcher settle before PLAY: a person reads it first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto [playX, playY] = screen.onScreen(*launcher, 95 + 32, 302 + 12);
    xdotool.send("mousemove " + std::to_string(playX) + " " + std::to_string(playY) + " click 1");

    const auto device = waitFor([&] { return screen.findBySize(TForm1::Width, TForm1::Height); }, 20000);
    if (!device) {
        std::fprintf(stderr, "bench-x-player: the device window did not come on screen\n");
        return 1;
    }
    auto pointAt = [&](ControlId id) {
        const Rect r = controlInfo(id).rect;
        const auto [x, y] = screen.onScreen(*device, r.left + r.width / 2, r.top + r.height / 2);
        return std::to_string(x) + " " + std::to_string(y);
    };
    // Over the LCD the pointer starts a drag only while a button is held.
    xdotool.send("mousemove " + pointAt(ControlId::Im_BaseTop));
    XSetInputFocus(display, *device, RevertToParent, CurrentTime);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    if (watch) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool.send("mousemove " + pointAt(ControlId::Puls_Time) + " mousedown 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        xdotool.send("mouseup 1 mousemove " + pointAt(ControlId::Im_BaseTop));
        std::printf("pressed Time\n");
        return 0;
    }

    std::vector<ControlId> segments = {ControlId::Im_Nota, ControlId::Im_Miss1, ControlId::Im_Miss2,
                                       ControlId::Im_Miss3};
    for (int i = index(ControlId::Im_Nemico1A); i <= index(ControlId::Im_Nemico3C); ++i)
        segments.push_back(controlAt(i));
    for (int i = index(ControlId::Im_Lingua1); i <= index(ControlId::Im_Sparo3D); ++i)
        segments.push_back(controlAt(i));
    const std::vector<Probe> probes = makeProbes(segments);

    // It plays Game B as long as it is given: a game lost, it starts the next
    // one after a pause.
    player::Person person(seed, false);
    const int64_t start = nowMs();
    std::ofstream keyLog;
    if (logPath)
        keyLog.open(logPath);
    auto sendKey = [&](const char* verb, uint16_t key) {
        xdotool.send(std::string(verb) + " " + keyName(key));
        if (keyLog)
            keyLog << nowMs() - start << ' ' << verb << ' ' << keyName(key) << '\n';
    };
    // The button's press over a control, its release over another, where the pointer goes.
    auto logButton = [&](const char* verb, ControlId over) {
        const Rect r = controlInfo(over).rect;
        if (keyLog)
            keyLog << nowMs() - start << ' ' << verb << ' ' << r.left + r.width / 2 << ' ' << r.top + r.height / 2 << '\n';
    };
    const int64_t end = start + playSeconds * 1000;
    int keys = 0, games = 0;
    uint16_t heldKey = 0; // 0: none
    int64_t releaseAt = 0;
    int64_t nextGameAt = -1; // -1: a game is on
    int64_t lookAt = 0;
    while (start + lookAt < end) {
        sleepUntil(start + lookAt);
        const int64_t now = nowMs() - start;
        if (heldKey != 0 && now >= releaseAt) {
            sendKey("keyup", heldKey);
            heldKey = 0;
            person.letGo(now);
        }
        const ControlTable shown = screen.look(*device, probes);
        if (!inGame(shown)) {
            if (nextGameAt < 0)
                nextGameAt = now + person.pauseBeforeNextGame();
            if (heldKey == 0 && now >= nextGameAt) {
                ++games;
                xdotool.send("mousemove " + pointAt(ControlId::Puls_GameB) + " mousedown 1");
                logButton("mousedown", ControlId::Puls_GameB);
                std::this_thread::sleep_for(std::chrono::milliseconds(person.buttonHold()));
                xdotool.send("mouseup 1 mousemove " + pointAt(ControlId::Im_BaseTop));
                logButton("mouseup", ControlId::Im_BaseTop);
                nextGameAt = -1;
            }
        } else {
            nextGameAt = -1;
            if (heldKey == 0 && person.ready(now)) {
                if (const auto key = person.decide(now, sightOf(shown), true)) {
                    ++keys;
                    sendKey("keydown", *key);
                    heldKey = *key;
                    releaseAt = now + person.keyHold();
                }
            }
        }
        lookAt = nowMs() - start + person.nextLook();
    }
    std::printf("pressed Game B %d times and %d keys\n", games, keys);
    XCloseDisplay(display);
    return 0;
}

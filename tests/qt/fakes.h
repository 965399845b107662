/*
 * Lets tests run a Program with no real time, sound, screen or saved settings behind it. A test
 * sets the clock's now, makes the program act, then looks at the host's calls or the store's
 * values to see what came out. World joins the four fakes to one started Program and leaves them
 * open to the test.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/host.h"
#include "device/settings_store.h"
#include "device/sound_engine.h"
#include "shell/program.h"

namespace chompalot::test {

class ManualClock final : public Clock {
public:
    int64_t nowMs() const override { return now; }
    int64_t now = 0;
};

// Records what the logic asks of the outside world and answers with fixed values.
class RecordingHost final : public Host {
public:
    uint32_t utcMillisecondsOfDay() override { return 12345; }
    LocalTime localTime() override { return {2026, 3, 14, 9, 26}; }
    int screenWidth() override { return 1024; }
    void beep() override { calls.push_back("beep"); }
    void messageBox(BoxIcon, const std::string& caption, const std::string&) override { calls.push_back("box " + caption); }
    void openDocument(const std::string& path) override { calls.push_back("open " + path); }
    void openLink(Link) override { calls.push_back("link"); }
    void showAbout() override { calls.push_back("about"); }
    void bringLauncherForward() override {}
    void endProgram() override { calls.push_back("end"); }

    // In the order the calls came. A box is kept by its caption alone, and bringLauncherForward
    // leaves no entry.
    std::vector<std::string> calls;
};

class SilentEngine final : public SoundEngine {
public:
    void init(int, int, int) override {}
    void setOutput(int) override {}
    bool load(Sample, const std::string&) override { return true; }
    void play(Sample) override {}
    void stopAll() override {}
    void free(Sample) override {}
    void close() override {}
};

class MemoryStore final : public SettingsStore {
public:
    std::optional<std::string> readValue(std::string_view name) override
    {
        // The map's keys are std::string, so the view is copied for the lookup. An absent name
        // gives nullopt, which differs from a stored empty text.
        const auto it = values.find(std::string(name));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool writeValue(std::string_view name, std::string_view text) override
    {
        values[std::string(name)] = std::string(text);
        return true;
    }
    std::map<std::string, std::string> values;
};

// A started program on a virtual clock, and the world around it.
struct World {
    World() { program.start(); }
    ManualClock clock;
    RecordingHost host;
    SilentEngine engine;
    MemoryStore store;
    // Stays below the four members it is built from, since members are initialised in the order of
    // their declaration.
    Program program{clock, host, engine, store};
};

} // namespace chompalot::test

#pragma once

// A quiet outside world for driving the device's handlers directly: a clock
// the test moves, a host that answers with defaults, a sound engine and a
// store that remember what they were asked.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/host.h"
#include "device/settings_store.h"
#include "device/sound_engine.h"

namespace chompalot::testing_world {

struct ManualClock : Clock {
    int64_t now = 0;
    int64_t nowMs() const override { return now; }
};

struct QuietHost : Host {
    explicit QuietHost(const ManualClock& clock) : clock_(clock) {}
    uint32_t utcMillisecondsOfDay() override { return static_cast<uint32_t>((utcAtZero + clock_.now) % 86'400'000); }
    LocalTime localTime() override { return {}; }
    int screenWidth() override { return 1024; }
    void beep() override {}
    void messageBox(BoxIcon, const std::string&, const std::string&) override {}
    void openDocument(const std::string&) override {}
    void openLink(Link) override {}
    void showAbout() override {}
    void bringLauncherForward() override {}
    void endProgram() override {}

    // Universal milliseconds of the day at the clock's 0, the seed of Randomize.
    int64_t utcAtZero = 0;

private:
    const ManualClock& clock_;
};

struct RecordingEngine : SoundEngine {
    void init(int, int, int) override {}
    void setOutput(int) override {}
    bool load(Sample, const std::string&) override { return true; }
    void play(Sample sample) override { played.push_back(sampleName(sample)); }
    void stopAll() override {}
    void free(Sample) override {}
    void close() override {}

    std::vector<std::string> played;
};

// Keeps values in memory and remembers every write as "Name=text".
struct MemoryStore : SettingsStore {
    std::optional<std::string> readValue(std::string_view name) override
    {
        const auto found = values.find(std::string(name));
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
    bool writeValue(std::string_view name, std::string_view text) override
    {
        writes.push_back(std::string(name) + "=" + std::string(text));
        values[std::string(name)] = std::string(text);
        return true;
    }

    std::map<std::string, std::string> values;
    std::vector<std::string> writes;
};

} // namespace chompalot::testing_world

#pragma once

// The one outside world of the tests and benchmarks: a clock the test moves,
// a host that answers with fixed values and remembers what it was asked, a
// sound engine that remembers what it played, and a store in memory that,
// like the real one, takes names without regard to letter case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/clock.h"
#include "device/device_window.h"
#include "device/host.h"
#include "device/settings_store.h"
#include "device/sound_engine.h"
#include "shell/program.h"
#include "session/civil_time.h"
#include "session/script_store.h"
#include "session/machine_clock.h"

namespace chompalot::testing {

struct ManualClock final : Clock {
    int64_t now = 0;
    int64_t nowMs() const override { return now; }
};

// The machine's clocks, moved by the test: the wall clock keeps pace with the
// steady one until the test sets it or changes its zone.
struct ManualMachineClock final : session::MachineClock {
    int64_t steady = 0;
    int64_t utcAtZero = session::kFirstOfJanuary2026Ms; // at steady 0
    int32_t offset = 0;
    int64_t steadyMs() const override { return steady; }
    int64_t utcMs() const override { return utcAtZero + steady; }
    int32_t localOffsetMinutes() const override { return offset; }
};

class TestHost final : public Host {
public:
    explicit TestHost(const Clock& clock) : clock_(clock) {}

    uint32_t utcMillisecondsOfDay() override
    {
        return static_cast<uint32_t>((utcAtZero + clock_.nowMs()) % session::kMsPerDay);
    }
    LocalTime localTime() override { return local; }
    int screenWidth() override { return 1024; }
    void beep() override { calls.push_back("beep"); }
    void messageBox(BoxIcon icon, const std::string& caption, const std::string& text) override
    {
        calls.push_back("box " + caption);
        (icon == BoxIcon::Error ? errorBoxes : plainBoxes).push_back(text);
    }
    void openDocument(const std::string& path) override { calls.push_back("open " + path); }
    void openLink(Link) override { calls.push_back("link"); }
    void showAbout() override { calls.push_back("about"); }
    void bringLauncherForward() override {}
    void endProgram() override
    {
        calls.push_back("end");
        ended = true;
    }

    // Universal milliseconds of the day at the clock's 0, the seed of Randomize.
    int64_t utcAtZero = 0;
    LocalTime local;

    std::vector<std::string> calls;
    std::vector<std::string> errorBoxes;
    std::vector<std::string> plainBoxes;
    bool ended = false;

private:
    const Clock& clock_;
};

struct TestEngine final : SoundEngine {
    void init(int, int, int) override {}
    void setOutput(int) override {}
    bool load(Sample, const std::string&) override { return true; }
    void play(Sample sample) override { played.push_back(sampleName(sample)); }
    void stopAll() override {}
    void free(Sample) override {}
    void close() override {}

    std::vector<std::string> played;
};

// Keeps values in memory as a script's store does, and remembers every
// write as "Name=text". The tests set up and look at what it holds through
// `values`, as through a map whose keys are matched as the store matches names.
struct MemoryStore final : session::ScriptStore {
    MemoryStore() : ScriptStore(StoredValues()) {}
    // `values` reaches into this very store.
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;

    bool writeValue(std::string_view name, std::string_view text) override
    {
        writes.push_back(std::string(name) + "=" + std::string(text));
        return ScriptStore::writeValue(name, text);
    }

    class Values {
    public:
        explicit Values(StoredValues& stored) : stored_(stored) {}
        // The text of that name, an empty one made first where there is none.
        std::string& operator[](std::string_view name)
        {
            if (!stored_.find(name))
                stored_.put(name, "");
            return stored_.find(name)->text;
        }
        size_t count(std::string_view name) const { return stored_.find(name) ? 1 : 0; }
        void clear() { stored_ = StoredValues(); }

    private:
        StoredValues& stored_;
    };

    Values values{stored()};
    std::vector<std::string> writes;
};

// Runs every tick due up to `until`, the clock moving to each, and leaves
// the clock at `until`.
inline void runUntil(TForm1& form, ManualClock& clock, int64_t until)
{
    form.runDueTicks(until, [&clock](int64_t at) { clock.now = at; }, [](TimerId) {});
    clock.now = until;
}

// The whole program in the test world, started.
struct World {
    World() { program.start(); }

    ManualClock clock;
    TestHost host{clock};
    TestEngine engine;
    MemoryStore store;
    Program program{clock, host, engine, store};
};

} // namespace chompalot::testing

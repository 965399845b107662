#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "device/clock.h"
#include "device/host.h"
#include "device/settings_store.h"
#include "device/sound_engine.h"
#include "shell/launcher.h"
#include "session/wall_time.h"

namespace chompalot::session {

// What the logic sees of the world, on its way to the real world or to a
// replay's: the time comes from the session's time line ("now" is the
// moment of the running handler) and the wall time; every call that the
// trace shows becomes an item of the current line, in the order it happened,
// and is passed on.
class TracedWorld final : public Clock, public Host, public SoundEngine, public SettingsStore {
public:
    TracedWorld(HostServices& host, SoundEngine& engine, SettingsStore& store, WallTime wall);

    void setNow(int64_t now) { now_ = now; }
    // The machine's clock was set: it reads `utcMs` now and counts on from there.
    void setClock(int64_t utcMs) { wall_.utcAtZeroMs = utcMs - now_; }
    void setLocalMinutes(int32_t minutes) { wall_.localMinutes = minutes; }
    const WallTime& wallTime() const { return wall_; }

    // The launcher's widgets, like the device window's, show its state as it
    // stands; a change of it becomes an item before whatever happens next and
    // at the latest when the line is written, so that the items stay in the
    // order in which they happened.
    void watchLauncher(const TSplashForm& splash) { launcher_ = &splash; }
    void noteLauncher();

    bool ended() const { return ended_; }
    // The items since the line was last written.
    std::string& items() { return items_; }
    // The screen width that the logic was given, if it asked.
    std::optional<int> screenWidthGiven() const { return screenWidthGiven_; }
    // From now on the logic is given `width` whatever the screen is: a
    // playback's screen is its script's, as in the replay, at every zoom.
    void keepScreenWidth(int width) { keptScreenWidth_ = width; }
    bool sampleFailed(Sample sample) const { return failed_[static_cast<int>(sample)]; }

    int64_t nowMs() const override { return now_; }

    uint32_t utcMillisecondsOfDay() override { return wall_.utcMillisecondsOfDay(now_); }
    LocalTime localTime() override { return wall_.localTime(now_); }
    int screenWidth() override;
    void beep() override;
    void messageBox(BoxIcon icon, const std::string& caption, const std::string& text) override;
    void openDocument(const std::string& relativePath) override;
    void openLink(Link link) override;
    void showAbout() override;
    void bringLauncherForward() override { host_.bringLauncherForward(); }
    void endProgram() override;

    void init(int mixRate, int channels, int flags) override;
    void setOutput(int kind) override;
    bool load(Sample slot, const std::string& path) override;
    void play(Sample slot) override;
    void stopAll() override;
    void free(Sample slot) override;
    void close() override;

    std::optional<std::string> readValue(std::string_view name) override { return store_.readValue(name); }
    bool writeValue(std::string_view name, std::string_view text) override;
    // A write that `replaces` refuses is no write and leaves no item.
    bool writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces) override;

private:
    // An item of a few pieces, each appended where it goes: a sound played
    // on every tick takes no memory of its own.
    void add(std::initializer_list<std::string_view> pieces);
    void append(std::initializer_list<std::string_view> pieces);

    HostServices& host_;
    SoundEngine& engine_;
    SettingsStore& store_;
    WallTime wall_;
    int64_t now_ = 0;
    std::string items_;
    bool ended_ = false;
    std::optional<int> screenWidthGiven_;
    std::optional<int> keptScreenWidth_;
    // The launcher as the items last showed it; before program start it has
    // no selection, PLAY is enabled and it is shown.
    const TSplashForm* launcher_ = nullptr;
    int launcherSelected_ = -1;
    bool launcherPlayEnabled_ = true;
    bool launcherShown_ = true;
    std::array<bool, kSampleCount> failed_{};
};

} // namespace chompalot

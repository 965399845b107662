#pragma once

#include <string>
#include <vector>

#include "device/clock.h"
#include "device/host.h"
#include "device/settings_store.h"
#include "device/sound_engine.h"
#include "shell/launcher.h"
#include "tools/replay/script.h"

namespace chompalot::replay {

// The outside world of a replay: a virtual clock, a screen, an in-memory
// store and a sound engine that only record. Everything the logic asks of
// it becomes an item of the current line, in the order it happened.
class ReplayWorld final : public Clock, public Host, public SoundEngine, public SettingsStore {
public:
    explicit ReplayWorld(const Script& script);

    // The launcher's widgets, like the device window's, show its state as it
    // stands; a change of it becomes an item before whatever happens next and
    // at the latest when the line is written, so that the items stay in the
    // order in which they happened.
    void watchLauncher(const TSplashForm& splash) { launcher_ = &splash; }
    void noteLauncher();

    void setNow(int64_t now) { now_ = now; }
    // The machine's clock was set: now it reads `utcMs`, and counts on from there.
    void setClock(int64_t utcMs) { clockUtcMs_ = utcMs - now_; }
    void setLocalMinutes(int32_t minutes) { localMinutes_ = minutes; }
    bool ended() const { return ended_; }
    // The items recorded since the last call.
    std::string& items() { return items_; }

    int64_t nowMs() const override { return now_; }

    uint32_t utcMillisecondsOfDay() override;
    LocalTime localTime() override;
    int screenWidth() override { return screenWidth_; }
    void beep() override { add("beep"); }
    void messageBox(BoxIcon icon, const std::string& caption, const std::string& text) override;
    void openDocument(const std::string& relativePath) override { add("shell:" + relativePath); }
    void openLink(Link link) override { add(link == Link::Email ? "shell:email" : "shell:http"); }
    void showAbout() override { add("about:shown"); }
    void bringLauncherForward() override {}
    void endProgram() override;

    void init(int mixRate, int channels, int flags) override;
    void setOutput(int kind) override { add("snd:output " + std::to_string(kind)); }
    bool load(Sample slot, const std::string& path) override;
    void play(Sample slot) override;
    void stopAll() override { add("snd:stop"); }
    void free(Sample slot) override;
    void close() override { add("snd:close"); }

    std::optional<std::string> readValue(std::string_view name) override;
    bool writeValue(std::string_view name, std::string_view text) override;
    // A write that `replaces` refuses is no write and leaves no item.
    bool writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces) override;

private:
    void add(std::string_view item);
    void append(std::string_view item);

    int64_t now_ = 0;
    int64_t clockUtcMs_;
    int32_t localMinutes_;
    int screenWidth_;
    bool noSample_[kSampleCount];
    bool loaded_[kSampleCount] = {};
    std::vector<StoredValue> store_;
    std::string items_;
    bool ended_ = false;
    // The launcher as the items last showed it; before program start it has
    // no selection, PLAY is enabled and it is shown.
    const TSplashForm* launcher_ = nullptr;
    int launcherSelected_ = -1;
    bool launcherPlayEnabled_ = true;
    bool launcherShown_ = true;
};

} // namespace chompalot::replay

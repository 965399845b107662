#include "tools/replay/replay_world.h"

#include "tools/replay/civil_time.h"

namespace chompalot::replay {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

} // namespace

ReplayWorld::ReplayWorld(const Script& script)
    : clockUtcMs_(script.clockUtcMs), localMinutes_(script.localMinutes), screenWidth_(script.screenWidth),
      store_(script.store)
{
    for (int i = 0; i < kSampleCount; ++i)
        noSample_[i] = script.noSample[i];
}

void ReplayWorld::add(std::string_view item)
{
    noteLauncher();
    append(item);
}

void ReplayWorld::append(std::string_view item)
{
    items_ += ' ';
    items_ += item;
}

void ReplayWorld::noteLauncher()
{
    if (!launcher_)
        return;
    if (launcher_->selected() != launcherSelected_) {
        launcherSelected_ = launcher_->selected();
        append("launcher:sel=" + std::to_string(launcherSelected_));
    }
    if (launcher_->playEnabled() != launcherPlayEnabled_) {
        launcherPlayEnabled_ = launcher_->playEnabled();
        append(launcherPlayEnabled_ ? "launcher:play=on" : "launcher:play=off");
    }
    if (launcher_->shown() != launcherShown_) {
        launcherShown_ = launcher_->shown();
        if (!launcherShown_)
            append("launcher:hidden");
    }
}

uint32_t ReplayWorld::utcMillisecondsOfDay()
{
    const int64_t ms = (clockUtcMs_ + now_) % kMsPerDay;
    return static_cast<uint32_t>(ms < 0 ? ms + kMsPerDay : ms);
}

LocalTime ReplayWorld::localTime()
{
    const CivilTime t = civilFromMs(clockUtcMs_ + now_ + int64_t{localMinutes_} * 60'000);
    return {static_cast<int>(t.year), t.month, t.day, t.hour, t.minute};
}

void ReplayWorld::messageBox(BoxIcon icon, const std::string&, const std::string& text)
{
    add((icon == BoxIcon::Error ? "box:error:\"" : "box:plain:\"") + text + "\"");
}

void ReplayWorld::endProgram()
{
    if (ended_)
        return;
    ended_ = true;
    add("exit");
}

void ReplayWorld::init(int mixRate, int channels, int flags)
{
    add("snd:init " + std::to_string(mixRate) + " " + std::to_string(channels) + " " + std::to_string(flags));
}

bool ReplayWorld::load(Sample slot, const std::string&)
{
    const int i = static_cast<int>(slot);
    loaded_[i] = !noSample_[i];
    add(std::string("snd:load ") + sampleName(slot) + (loaded_[i] ? " ok" : " fail"));
    return loaded_[i];
}

void ReplayWorld::play(Sample slot) { add(std::string("snd:play ") + sampleName(slot)); }

void ReplayWorld::free(Sample slot)
{
    loaded_[static_cast<int>(slot)] = false;
    add(std::string("snd:free ") + sampleName(slot));
}

std::optional<std::string> ReplayWorld::readValue(std::string_view name)
{
    for (const StoredValue& value : store_)
        if (sameValueName(value.name, name))
            return value.text;
    return std::nullopt;
}

bool ReplayWorld::writeValue(std::string_view name, std::string_view text)
{
    add("store:" + std::string(name) + "=" + std::string(text));
    for (StoredValue& value : store_) {
        if (sameValueName(value.name, name)) {
            value = {std::string(name), std::string(text)};
            return true;
        }
    }
    store_.push_back({std::string(name), std::string(text)});
    return true;
}

bool ReplayWorld::writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces)
{
    return replaces(readValue(name)) && writeValue(name, text);
}

} // namespace chompalot::replay

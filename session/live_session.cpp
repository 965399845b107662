#include "session/live_session.h"

#include <algorithm>
#include <cstdlib>

#include "session/civil_time.h"

namespace chompalot::session {


namespace {

// Further than this from the time line, the machine's clock was set.
constexpr int64_t kClockDepartureMs = 500;
// A wake-up later than this after the earliest deadline comes from a process
// that was stopped, not from a busy machine, whose lateness stays in the tens
// of milliseconds. Above the clock's departure, so that the shift it causes is
// always taken as a `clock` event and the watch keeps the machine's time.
constexpr int64_t kStallMs = 1000;

WallTime machineWallTime(const MachineClock& machine) { return {machine.utcMs(), machine.localOffsetMinutes()}; }

} // namespace

LiveSession::LiveSession(const MachineClock& machine, HostServices& host, SoundEngine& engine, SettingsStore& store,
                         int screenWidth, Session::Flush trace)
    : machine_(machine), host_(host), origin_(machine.steadyMs()), startWall_(machineWallTime(machine)),
      startScreenWidth_(screenWidth), session_(host, engine, store, startWall_, std::move(trace))
{
}

LiveSession::LiveSession(const MachineClock& machine, HostServices& host, SoundEngine& engine, SettingsStore& store,
                         const Script& script, Session::Flush trace)
    : machine_(machine), host_(host), origin_(machine.steadyMs()), startWall_{script.clockUtcMs, script.localMinutes},
      startScreenWidth_(script.screenWidth), session_(host, engine, store, startWall_, std::move(trace)),
      playback_(std::in_place, script)
{
    session_.keepScreenWidth(script.screenWidth);
}

int64_t LiveSession::now() const { return std::max(machine_.steadyMs() - origin_, session_.now()); }

void LiveSession::start()
{
    session_.start();
    session_.flush();
    keepRecording();
}

void LiveSession::handle(int64_t at, const Action& action)
{
    const std::string text = eventText(action);
    // The setup's width is the one the logic saw before the screen changed.
    if (std::holds_alternative<ScreenEvent>(action) && !setupScreenWidth_)
        setupScreenWidth_ = session_.world().screenWidthGiven().value_or(startScreenWidth_);
    session_.handle(at, action, text);
    if (recording_)
        events_ += "at " + std::to_string(at) + " " + text + "\n";
}

void LiveSession::followMachineClock(int64_t at)
{
    const WallTime& wall = session_.world().wallTime();
    const int64_t utc = machine_.utcMs();
    if (std::llabs(utc - (wall.utcAtZeroMs + at)) > kClockDepartureMs)
        handle(at, ClockEvent{utc});
    const int32_t minutes = machine_.localOffsetMinutes();
    if (minutes != wall.localMinutes)
        handle(at, LocalEvent{minutes});
}

// A process that was stopped learns it at its first wake-up: its deadline is
// long past, so the driver wakes as soon as the process runs again.
void LiveSession::skipStall()
{
    const auto due = nextDue();
    if (!due)
        return;
    const int64_t behind = now() - *due;
    if (behind > kStallMs)
        origin_ += behind;
}

// One event at a time: the event loop runs between two, so that a close, a
// signal or Esc ends a playback at once whatever its script holds.
void LiveSession::playScript(int64_t until)
{
    // As the replay does: the program stops at the script's end, without its close step.
    if (playback_->playUntil(session_, until, 1))
        host_.endProgram();
}

const std::string& LiveSession::endLine() const
{
    static const std::string none;
    return playback_ ? playback_->endLine() : none;
}

void LiveSession::input(const Action& action)
{
    if (ended())
        return;
    // An input may come before the driver's first wake-up after a stall.
    skipStall();
    const int64_t at = now();
    if (playing()) {
        playScript(at);
        const auto* menu = std::get_if<MenuEvent>(&action);
        const bool endsIt = std::holds_alternative<CloseEvent>(action) || (menu && menu->item == MenuItem::PM_10Exit);
        if (endsIt && !ended())
            session_.handle(at, action, eventText(action));
        session_.flush();
        return;
    }
    followMachineClock(at);
    handle(at, action);
    session_.flush();
    keepRecording();
}

void LiveSession::runDue()
{
    if (ended())
        return;
    skipStall();
    const int64_t at = now();
    if (playing()) {
        playScript(at);
        // The ticks before an event still due run with it, at the next wake-up.
        const auto next = playback_->nextAt();
        if (!ended() && (!next || *next > at))
            session_.runTicks(at);
    } else {
        followMachineClock(at);
        session_.runTicks(at);
    }
    session_.flush();
    keepRecording();
}

std::optional<int64_t> LiveSession::nextDue() const
{
    if (ended())
        return std::nullopt;
    std::optional<int64_t> due = session_.nextDue();
    if (const auto next = playing() ? playback_->nextAt() : std::nullopt)
        due = due ? std::min(*due, *next) : *next;
    return due;
}

void LiveSession::record(StoredValues store)
{
    recording_ = true;
    startStore_ = std::move(store);
}

std::pair<int, std::array<bool, kSampleCount>> LiveSession::setupKey() const
{
    std::array<bool, kSampleCount> failed{};
    for (int i = 0; i < kSampleCount; ++i)
        failed[i] = session_.world().sampleFailed(static_cast<Sample>(i));
    return {setupScreenWidth_.value_or(session_.world().screenWidthGiven().value_or(startScreenWidth_)), failed};
}

std::string LiveSession::recordingSetup() const
{
    const auto [screenWidth, failed] = setupKey();
    std::string text = "clock " + formatUtcTimestamp(startWall_.utcAtZeroMs) + "\n";
    text += "local " + minutesText(startWall_.localMinutes) + "\n";
    text += "screen " + std::to_string(screenWidth) + "\n";
    for (const StoredValue& value : startStore_)
        if (const auto line = storeDirective(value))
            text += *line + "\n";
    for (int i = 0; i < kSampleCount; ++i)
        if (failed[i])
            text += std::string("nosample ") + sampleName(static_cast<Sample>(i)) + "\n";
    return text;
}

std::string LiveSession::recording() const
{
    return recordingSetup() + events_ + "end " + std::to_string(session_.now()) + "\n";
}

void LiveSession::recordTo(RecordingFile& file)
{
    file_ = &file;
    fileSetup_ = setupKey();
    handedOver_ = events_.size();
}

void LiveSession::endTrace()
{
    if (!ended())
        session_.end(session_.now());
    session_.flush();
}

void LiveSession::keepRecording()
{
    if (!file_)
        return;
    const auto key = setupKey();
    if (key != fileSetup_) {
        fileSetup_ = key;
        file_->rewrite(recordingSetup() + events_);
    } else {
        file_->append(std::string_view(events_).substr(handedOver_));
    }
    handedOver_ = events_.size();
    file_->flushIfDue(machine_.steadyMs());
}

bool LiveSession::finishRecording(std::string& why)
{
    keepRecording();
    return file_->finish("end " + std::to_string(session_.now()) + "\n", why);
}

} // namespace chompalot::session

#include "tools/scripted_player/player.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "session/civil_time.h"
#include "session/script_store.h"
#include "session/session.h"
#include "tools/replay/replay_world.h"
#include "tools/dice.h"
#include "tools/scripted_player/person.h"

namespace chompalot::player {

namespace {

using C = ControlId;

// A game left alone ends within minutes; this only guards against one that never does.
constexpr int64_t kLongestWait = 3'600'000;

// Plays through a session as a replay would, whose trace it has no use for.
class PlayedGame {
public:
    PlayedGame(const Options& options, const session::Script& setup)
        : options_(options), person_(options.seed, options.dense), quiet_(setup), store_(setup.store),
          session_(quiet_, quiet_.sounds(), store_, session::WallTime{setup.clockUtcMs, setup.localMinutes},
                   [](std::string&) {})
    {
        session_.start();
    }

    std::string run()
    {
        act(0, session::PickEvent{0});
        act(0, session::PlayEvent{});
        // The first press leaves the power-on display, the second starts the game.
        clickGameButton(1000);
        gameStart_ = 2000;
        int64_t now = clickGameButton(gameStart_);

        bool sawGameOver = false;
        int64_t nextGameAt = -1;
        const int64_t giveUpAt = options_.durationMs + kLongestWait;
        while (now < giveUpAt) {
            now += person_.nextLook();
            session_.runTicks(now);
            const GameState& g = form().g;
            if (heldKey_ && now >= releaseAt_) {
                act(now, session::KeyEvent{false, *heldKey_});
                heldKey_.reset();
                person_.letGo(now);
            }
            if (options_.dense && now >= mouseAt_)
                moveMouse(now);
            if (!g.InGioco && !sawGameOver) {
                // Past the game-over phase: the final score has been stored.
                sawGameOver = true;
                act(now, session::DumpEvent{});
                if (now + 3000 < options_.durationMs)
                    nextGameAt = now + person_.pauseBeforeNextGame();
            }
            if (sawGameOver && nextGameAt >= 0) {
                if (now >= nextGameAt && !heldKey_) {
                    gameStart_ = now;
                    now = clickGameButton(now);
                    sawGameOver = false;
                    nextGameAt = -1;
                }
            } else if (sawGameOver) {
                // The last game is over: wait until the watch comes back.
                if (g.Modo == 1 && !form().timers.enabled(TimerId::TimerOver)) {
                    now += 1000;
                    break;
                }
            } else if (!heldKey_ && person_.ready(now)) {
                decide(now);
            }
        }
        script_ += "end " + std::to_string(now) + "\n";
        return script_;
    }

private:
    // What the person sees; every press goes through the session.
    const TForm1& form() const { return session_.program().form1; }

    void act(int64_t at, const session::Action& action)
    {
        const std::string directive = session::eventText(action);
        session_.handle(at, action, directive);
        script_ += "at " + std::to_string(at) + " " + directive + "\n";
    }

    void click(int64_t at, bool down, ControlId control, int32_t x, int32_t y)
    {
        act(at, session::MouseButtonEvent{down, control, MouseButton::Left, x, y});
    }

    // A press and release of the chosen game's button; returns the time of the release.
    int64_t clickGameButton(int64_t at)
    {
        const ControlId button = options_.game == 1 ? C::Puls_GameA : C::Puls_GameB;
        click(at, true, button, 5, 5);
        const int64_t up = at + person_.buttonHold();
        click(up, false, button, 5, 5);
        return up;
    }

    void press(int64_t at, uint16_t key)
    {
        act(at, session::KeyEvent{true, key});
        heldKey_ = key;
        releaseAt_ = at + person_.keyHold();
    }

    // The dense player's hand on the mouse: moves over the device picture,
    // and one time in twenty a drag of four small steps that come back.
    void moveMouse(int64_t now)
    {
        mouseAt_ = now + person_.mousePause();
        if (dragStep_ > 0) {
            if (dragStep_ == 5) {
                click(now, false, C::Im_Base, 150, 300);
                dragStep_ = 0;
                return;
            }
            const int32_t x = dragStep_ % 2 ? 146 : 154;
            const int32_t y = dragStep_ % 2 ? 296 : 304;
            act(now, session::MouseMoveEvent{C::Im_Base, HeldLeft, x, y});
            ++dragStep_;
            return;
        }
        if (person_.startsDrag()) {
            click(now, true, C::Im_Base, 150, 300);
            dragStep_ = 1;
            return;
        }
        const std::pair<int32_t, int32_t> pointer = person_.pointerOverDevice();
        const int32_t x = pointer.first;
        const int32_t y = pointer.second;
        act(now, session::MouseMoveEvent{C::Im_Base, 0, x, y});
    }

    // What the person does next: the enemy and the tongue as lit, the
    // figure's lane, and whether a shot may be fired.
    void decide(int64_t now)
    {
        const TForm1& f = form();
        const Sight sight{litEnemyLane(f.controls), litTongueLane(f.controls), f.g.PosOmino, f.g.ComandiAttivi,
                          f.g.SparoPronto};
        const int64_t gameLength = options_.gameLengthMs > 0 ? options_.gameLengthMs : options_.durationMs;
        const bool tryingToWin = now - gameStart_ < gameLength && now < options_.durationMs;
        if (const auto key = person_.decide(now, sight, tryingToWin))
            press(now, *key);
    }

    const Options& options_;
    Person person_;
    replay::ReplayWorld quiet_;
    session::ScriptStore store_;
    session::Session session_;
    std::string script_;
    std::optional<uint16_t> heldKey_;
    int64_t releaseAt_ = 0;
    int64_t gameStart_ = 0;
    int64_t mouseAt_ = 0;
    int dragStep_ = 0;
};

} // namespace

std::string play(const Options& options, const std::string& commandLine)
{
    session::Script setup;
    Dice clockDice(options.seed ^ 0xC10C);
    setup.clockUtcMs = session::kFirstOfJanuary2026Ms + static_cast<int64_t>(clockDice.next() % session::kMsPerDay);
    setup.store = options.store;

    std::string header = "# Played by " + commandLine + "\n";
    header += "clock " + session::formatUtcTimestamp(setup.clockUtcMs) + "\n";
    for (const StoredValue& value : options.store)
        if (const auto line = session::storeDirective(value))
            header += *line + "\n";
    PlayedGame game(options, setup);
    return header + game.run();
}

} // namespace chompalot::player

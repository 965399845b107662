#include "tools/replay/runner.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "shell/program.h"
#include "tools/replay/replay_world.h"

namespace chompalot::replay {

namespace {

// Straight into the trace: no line, and no number in it, takes memory of its own.
void appendNumber(std::string& out, int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendPlace(std::string& out, const TForm1& form1)
{
    out += " window=";
    appendNumber(out, form1.Left);
    out += ',';
    appendNumber(out, form1.Top);
}

void appendState(std::string& out, const Program& program)
{
    const GameState& g = program.form1.g;
    const auto item = [&out](std::string_view name, int64_t value) {
        out += ' ';
        out += name;
        out += '=';
        appendNumber(out, value);
    };
    item("Modo", g.Modo);
    item("Gioco", g.Gioco);
    item("InGioco", g.InGioco);
    item("TastoPremuto", g.TastoPremuto);
    item("ComandiAttivi", g.ComandiAttivi);
    item("SparoPronto", g.SparoPronto);
    item("Punteggio", g.Punteggio);
    item("RecordA", g.RecordA);
    item("RecordB", g.RecordB);
    item("PosOmino", g.PosOmino);
    item("PosLingua", g.PosLingua);
    item("PosNemico", g.PosNemico);
    item("CorsiaSparo", g.CorsiaSparo);
    item("NumMiss", g.NumMiss);
    out += " Denti=";
    appendNumber(out, g.Denti[1]);
    out += ',';
    appendNumber(out, g.Denti[2]);
    out += ',';
    appendNumber(out, g.Denti[3]);
    item("FaseAvvio", g.FaseAvvio);
    item("FaseSparo", g.FaseSparo);
    item("FaseNemico", g.FaseNemico);
    item("FaseHit", g.FaseHit);
    item("FaseMiss", g.FaseMiss);
    item("FaseOver", g.FaseOver);
    item("FaseBonus", g.FaseBonus);
    item("SuonoAttivo", program.sound.SuonoAttivo);
    item("RandSeed", program.form1.rng.seed());
    for (int i = 0; i < kTimerCount; ++i) {
        const auto id = static_cast<TimerId>(i);
        out += ' ';
        out += timerName(id);
        out += program.form1.timers.enabled(id) ? "=on:" : "=off:";
        appendNumber(out, program.form1.timers.interval(id));
    }
    appendPlace(out, program.form1);
}

// What a handler changed, as the line shows it: the controls in table order,
// the window's place, then everything the world recorded.
class LineWriter {
public:
    LineWriter(const Program& program, ReplayWorld& world)
        : program_(program), world_(world), before_(program.form1.controls.states())
    {
        mark();
    }

    void write(std::string& out, int64_t at, std::string_view event)
    {
        appendNumber(out, at);
        out += ' ';
        out += event;
        out += " |";
        const ControlStates& after = program_.form1.controls.states();
        // Most lines change a few controls of the table, or none: runs of
        // controls whose bytes are as the last line left them are passed over
        // at once. A run that differs is looked at control by control and
        // then copied byte for byte, so that equal bytes keep meaning equal
        // states.
        for (int run = 0; run < kControlCount; run += kRun) {
            const int end = std::min(run + kRun, kControlCount);
            if (end - run == kRun && sameBytes(&before_[run], &after[run]))
                continue;
            for (int i = run; i < end; ++i)
                if (after[i] != before_[i])
                    appendChange(out, i, before_[i], after[i]);
            std::memcpy(&before_[run], &after[run], static_cast<std::size_t>(end - run) * sizeof(ControlState));
        }
        if (program_.form1.Left != left_ || program_.form1.Top != top_)
            appendPlace(out, program_.form1);
        world_.noteLauncher();
        out += world_.items();
        out += '\n';
        mark();
    }

private:
    static constexpr int kRun = 8;

    // Whether a whole run of controls holds the same bytes, in three words.
    static bool sameBytes(const ControlState* a, const ControlState* b)
    {
        constexpr std::size_t kBytes = kRun * sizeof(ControlState);
        uint64_t wa[(kBytes + 7) / 8] = {};
        uint64_t wb[(kBytes + 7) / 8] = {};
        std::memcpy(wa, a, kBytes);
        std::memcpy(wb, b, kBytes);
        for (std::size_t k = 0; k < (kBytes + 7) / 8; ++k)
            if (wa[k] != wb[k])
                return false;
        return true;
    }

    static void appendChange(std::string& out, int i, const ControlState& before, const ControlState& after)
    {
        const std::string_view name = controlInfo(controlAt(i)).name;
        if (after.visible != before.visible) {
            out += after.visible ? " +" : " -";
            out += name;
        }
        if (after.picture != before.picture) {
            out += ' ';
            out += name;
            out += '=';
            out += after.picture ? controlInfo(*after.picture).name : std::string_view("empty");
        }
    }

    // What the next line compares with, but the controls, which are brought
    // up to date as the line names them.
    void mark()
    {
        left_ = program_.form1.Left;
        top_ = program_.form1.Top;
        world_.items().clear();
    }

    const Program& program_;
    ReplayWorld& world_;
    ControlStates before_;
    int32_t left_ = 0;
    int32_t top_ = 0;
};

void runEvent(Program& program, ReplayWorld& world, const Action& action)
{
    TForm1& form1 = program.form1;
    TSplashForm& splash = program.splash;
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, PickEvent>)
                splash.pick(e.index);
            else if constexpr (std::is_same_v<E, PlayEvent>)
                splash.Puls_PlayClick();
            else if constexpr (std::is_same_v<E, MouseButtonEvent>)
                e.down ? form1.mouseDown(e.control, e.button, e.x, e.y) : form1.mouseUp(e.control, e.button, e.x, e.y);
            else if constexpr (std::is_same_v<E, MouseMoveEvent>)
                form1.mouseMove(e.control, e.held, e.x, e.y);
            else if constexpr (std::is_same_v<E, KeyEvent>)
                e.down ? form1.FormKeyDown(e.code) : form1.FormKeyUp(e.code);
            else if constexpr (std::is_same_v<E, MenuEvent>)
                splash.menuCommand(e.item);
            else if constexpr (std::is_same_v<E, LinkEvent>)
                e.link == Link::Email ? splash.La_EmailClick() : splash.La_HttpClick();
            else if constexpr (std::is_same_v<E, CloseEvent>)
                form1.Close();
            else if constexpr (std::is_same_v<E, ClockEvent>)
                world.setClock(e.utcMs);
            else if constexpr (std::is_same_v<E, LocalEvent>)
                world.setLocalMinutes(e.minutes);
        },
        action);
}

} // namespace

void runScriptTo(const Script& script, std::string& out, void (*flush)(std::string&, void*), void* context)
{
    ReplayWorld world(script);
    Program program(world, world, world, world);
    world.watchLauncher(program.splash);
    LineWriter line(program, world);
    const auto flushIfLarge = [&] {
        if (out.size() > (1u << 16))
            flush(out, context);
    };

    program.start();
    line.write(out, 0, "start");
    const auto runTicks = [&](int64_t until) {
        program.form1.runDueTicks(
            until, [&](int64_t at) { world.setNow(at); },
            [&](TimerId id) {
                line.write(out, world.nowMs(), timerName(id));
                flushIfLarge();
            });
    };

    for (const Event& event : script.events) {
        if (world.ended())
            break;
        runTicks(event.at);
        if (world.ended())
            break;
        world.setNow(event.at);
        if (std::holds_alternative<DumpEvent>(event.action)) {
            appendNumber(out, event.at);
            out += " dump |";
            appendState(out, program);
            out += '\n';
        } else {
            runEvent(program, world, event.action);
            line.write(out, event.at, event.text);
        }
        flushIfLarge();
    }
    if (!world.ended()) {
        runTicks(script.end);
        if (!world.ended()) {
            world.setNow(script.end);
            appendNumber(out, script.end);
            out += " end |";
            appendState(out, program);
            out += '\n';
        }
    }
    flush(out, context);
}

} // namespace chompalot::replay

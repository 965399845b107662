#include "tools/replay/runner.h"

#include "shell/program.h"
#include "tools/replay/replay_world.h"

namespace chompalot::replay {

namespace {

void appendNumber(std::string& out, int64_t value) { out += std::to_string(value); }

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
    out += " Denti=" + std::to_string(g.Denti[1]) + "," + std::to_string(g.Denti[2]) + "," + std::to_string(g.Denti[3]);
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
    out += " window=" + std::to_string(program.form1.Left) + "," + std::to_string(program.form1.Top);
}

// What a handler changed, as the line shows it: the controls in table order,
// the window's place, then everything the world recorded.
class LineWriter {
public:
    LineWriter(const Program& program, ReplayWorld& world) : program_(program), world_(world) { mark(); }

    void mark()
    {
        before_ = program_.form1.controls.states();
        left_ = program_.form1.Left;
        top_ = program_.form1.Top;
        world_.items().clear();
    }

    void write(std::string& out, int64_t at, std::string_view event)
    {
        appendNumber(out, at);
        out += ' ';
        out += event;
        out += " |";
        const ControlStates& after = program_.form1.controls.states();
        for (int i = 0; i < kControlCount; ++i) {
            if (after[i] == before_[i])
                continue;
            const std::string_view name = controlInfo(controlAt(i)).name;
            if (after[i].visible != before_[i].visible) {
                out += after[i].visible ? " +" : " -";
                out += name;
            }
            if (after[i].picture != before_[i].picture) {
                out += ' ';
                out += name;
                out += '=';
                out += after[i].picture ? controlInfo(*after[i].picture).name : std::string_view("empty");
            }
        }
        if (program_.form1.Left != left_ || program_.form1.Top != top_)
            out += " window=" + std::to_string(program_.form1.Left) + "," + std::to_string(program_.form1.Top);
        world_.noteLauncher();
        out += world_.items();
        out += '\n';
        mark();
    }

private:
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

#include "session/trace.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace chompalot::session {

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

} // namespace

TraceLines::TraceLines(const Program& program, TracedWorld& world)
    : program_(program), world_(world), before_(program.form1.controls.states())
{
    mark();
}

void TraceLines::write(std::string& out, int64_t at, std::string_view event)
{
    appendNumber(out, at);
    out += ' ';
    out += event;
    out += " |";
    const ControlStates& after = program_.form1.controls.states();
    // Most lines change a few controls of the table, or none: runs of
    // controls whose bytes are as the last line left them are passed over
    // at once. In a run that differs, a control whose bytes differ is
    // compared as a state and then copied byte for byte, so that equal
    // bytes keep meaning equal states.
    for (int run = 0; run < kControlCount; run += kRun) {
        const int end = std::min(run + kRun, kControlCount);
        if (end - run == kRun && sameBytes(&before_[run], &after[run]))
            continue;
        for (int i = run; i < end; ++i) {
            if (std::memcmp(&before_[i], &after[i], sizeof(ControlState)) == 0)
                continue;
            if (after[i] != before_[i])
                appendChange(out, i, before_[i], after[i]);
            std::memcpy(&before_[i], &after[i], sizeof(ControlState));
        }
    }
    if (program_.form1.Left != left_ || program_.form1.Top != top_)
        appendPlace(out, program_.form1);
    world_.noteLauncher();
    out += world_.items();
    out += '\n';
    mark();
}

// Whether a whole run of controls holds the same bytes: a comparison of a
// known small size that the compiler makes a few word loads.
bool TraceLines::sameBytes(const ControlState* a, const ControlState* b)
{
    return std::memcmp(a, b, kRun * sizeof(ControlState)) == 0;
}

void TraceLines::appendChange(std::string& out, int i, const ControlState& before, const ControlState& after)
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
void TraceLines::mark()
{
    left_ = program_.form1.Left;
    top_ = program_.form1.Top;
    world_.items().clear();
}

void TraceLines::writeState(std::string& out, int64_t at, std::string_view event) const
{
    appendNumber(out, at);
    out += ' ';
    out += event;
    out += " |";
    appendState(out, program_);
    out += '\n';
}

} // namespace chompalot

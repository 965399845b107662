#include "session/trace.h"

#include <bit>
#include <charconv>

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

TraceLines::TraceLines(Program& program, TracedWorld& world)
    : program_(program), controls_(program.form1.controls), world_(world), before_(controls_.states())
{
    controls_.takeTouched();
    mark();
}

void TraceLines::write(std::string& out, int64_t at, std::string_view event)
{
    appendNumber(out, at);
    out += ' ';
    out += event;
    out += " |";
    const ControlStates& after = controls_.states();
    // Only the controls set since the last line can differ from it, most
    // lines setting a few or none; they come in table order.
    const ControlBits touched = controls_.takeTouched();
    for (size_t word = 0; word < touched.size(); ++word) {
        for (uint64_t bits = touched[word]; bits != 0; bits &= bits - 1) {
            const int i = static_cast<int>(word * 64) + std::countr_zero(bits);
            if (after[i] != before_[i]) {
                appendChange(out, i, before_[i], after[i]);
                before_[i] = after[i];
            }
        }
    }
    if (program_.form1.Left != left_ || program_.form1.Top != top_)
        appendPlace(out, program_.form1);
    world_.noteLauncher();
    out += world_.items();
    out += '\n';
    mark();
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

#include "session/trace.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace chompalot::session {

// A line written straight into room made for it at once, at most `most`
// bytes: a handler's line is a few short pieces, each too short for a
// string's append to pay its own checks.
class LineWriter {
public:
    LineWriter(std::string& out, size_t most) : out_(out)
    {
        const size_t start = out_.size();
        out_.resize(start + most);
        at_ = out_.data() + start;
    }
    void put(char c) { *at_++ = c; }
    void put(std::string_view text)
    {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    // Digit by digit from the last: a trace's numbers are a few digits long.
    void number(int64_t value)
    {
        if (value < 0)
            put('-');
        uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        char digits[kMostDigits];
        char* first = digits + kMostDigits;
        do {
            *--first = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        put(std::string_view(first, static_cast<size_t>(digits + kMostDigits - first)));
    }
    void finish() { out_.resize(static_cast<size_t>(at_ - out_.data())); }

    static constexpr size_t kMostDigits = 20; // -9223372036854775808

private:
    std::string& out_;
    char* at_;
};

namespace {

constexpr std::string_view kPlaceItem = " window=";
constexpr size_t kMostPlace = kPlaceItem.size() + 2 * LineWriter::kMostDigits + 1;

void putPlace(LineWriter& line, const TForm1& form1)
{
    line.put(kPlaceItem);
    line.number(form1.Left);
    line.put(',');
    line.number(form1.Top);
}

void appendNumber(std::string& out, int64_t value)
{
    LineWriter line(out, LineWriter::kMostDigits);
    line.number(value);
    line.finish();
}

void appendPlace(std::string& out, const TForm1& form1)
{
    LineWriter line(out, kMostPlace);
    putPlace(line, form1);
    line.finish();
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

// The longest name of a control, which a change names at most three times.
size_t longestControlName()
{
    static const size_t longest = [] {
        size_t most = 0;
        for (int i = 0; i < kControlCount; ++i)
            most = std::max(most, controlInfo(controlAt(i)).name.size());
        return most;
    }();
    return longest;
}

} // namespace

TraceLines::TraceLines(Program& program, TracedWorld& world)
    : program_(program), world_(world), before_(program.form1.controls.states())
{
    program_.form1.controls.takeTouched();
    mark();
}

void TraceLines::write(std::string& out, int64_t at, std::string_view event)
{
    world_.noteLauncher();
    ControlTable& controls = program_.form1.controls;
    const ControlStates& after = controls.states();
    // Only the controls set since the last line can differ from it, most
    // lines setting a few or none; they come in table order.
    const ControlBits touched = controls.takeTouched();
    size_t changes = 0;
    for (uint64_t bits : touched)
        changes += static_cast<size_t>(std::popcount(bits));
    const std::string& items = world_.items();
    LineWriter line(out, LineWriter::kMostDigits + 1 + event.size() + 2 + changes * (3 * longestControlName() + 5) +
                             kMostPlace + items.size() + 1);
    line.number(at);
    line.put(' ');
    line.put(event);
    line.put(" |");
    for (size_t word = 0; word < touched.size(); ++word) {
        for (uint64_t bits = touched[word]; bits != 0; bits &= bits - 1) {
            const int i = static_cast<int>(word * 64) + std::countr_zero(bits);
            if (after[i] != before_[i]) {
                appendChange(line, i, before_[i], after[i]);
                before_[i] = after[i];
            }
        }
    }
    if (program_.form1.Left != left_ || program_.form1.Top != top_)
        putPlace(line, program_.form1);
    line.put(items);
    line.put('\n');
    line.finish();
    mark();
}

// At most three names of controls and five more bytes.
void TraceLines::appendChange(LineWriter& line, int i, const ControlState& before, const ControlState& after)
{
    const std::string_view name = controlInfo(controlAt(i)).name;
    if (after.visible != before.visible) {
        line.put(after.visible ? " +" : " -");
        line.put(name);
    }
    if (after.picture != before.picture) {
        line.put(' ');
        line.put(name);
        line.put('=');
        line.put(after.picture ? controlInfo(*after.picture).name : std::string_view("empty"));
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

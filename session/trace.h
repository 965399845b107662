#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/program.h"
#include "session/traced_world.h"

namespace chompalot::session {

// The trace's lines, "T EVENT | ITEMS", the one way they are written: what a
// handler changed (the controls in table order, the window's place, then
// everything the world recorded), or the whole state for `dump` and `end`.
class TraceLines {
public:
    // Takes the control table's touched controls: no one else may.
    TraceLines(Program& program, TracedWorld& world);

    // What the next line's handler starts from: the window's place and no
    // items. The controls are brought up to date as each line names them.
    void mark();
    // The line of a handler that has just run; the next one starts from here.
    void write(std::string& out, int64_t at, std::string_view event);
    void writeState(std::string& out, int64_t at, std::string_view event) const;

private:
    static void appendChange(class LineWriter& line, int i, const ControlState& before, const ControlState& after);

    Program& program_;
    TracedWorld& world_;
    ControlStates before_;
    int32_t left_ = 0;
    int32_t top_ = 0;
};

} // namespace chompalot

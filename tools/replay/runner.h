#pragma once

#include <string>

#include "session/script.h"

namespace chompalot::replay {

// Runs a script from program start to its end and appends the trace to `out`.
// `flush` receives the text whenever it has grown large and at the end, so
// that an hour of play needs no more memory than a few lines.
void runScriptTo(const session::Script& script, std::string& out, void (*flush)(std::string&, void*), void* context);

} // namespace chompalot::replay

#pragma once

#include <functional>

namespace chompalot {

// SIGTERM, SIGINT, SIGHUP and SIGQUIT become a request, made from the event loop, to close
// the program: `close` runs there, not in the signal handler.
void closeOnTermination(std::function<void()> close);

} // namespace chompalot

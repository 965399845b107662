// One libFuzzer target: CHOMPALOT_FUZZ_CHECK names the check of checks.h it
// runs. A check that finds something wrong ends the run as a crash, so that
// libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzzers/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fault = chompalot::fuzzing::CHOMPALOT_FUZZ_CHECK({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace chompalot::assetgen {

// The generator never writes a file it knows to be wrong: a failed check ends it.
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "chompalot-assetgen: %s\n", what.c_str());
    std::exit(EXIT_FAILURE);
}

inline void require(bool condition, const std::string& what)
{
    if (!condition)
        fail(what);
}

} // namespace chompalot::assetgen

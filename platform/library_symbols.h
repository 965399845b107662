// A library opened by name at run time and its functions taken by name: SDL
// and SDL_mixer are opened only when sound or a pad starts, never linked.
#pragma once

#include <dlfcn.h>

namespace chompalot {

// The library of that name, its symbols bound now and kept to itself; null
// when it cannot be loaded.
inline void* openLibrary(const char* name)
{
    return ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

// Points `function` at the library's function of that name; false when the
// library has none.
template <typename Function>
bool resolveSymbol(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

} // namespace chompalot

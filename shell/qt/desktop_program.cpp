#include "shell/qt/desktop_program.h"

#include "shell/pictures/picture_set.h"

namespace chompalot {

DesktopProgram::DesktopProgram(const Clock& clock)
    : program(clock, host, engine, store), frontend(program, clock, embeddedPictureSource())
{
    host.attach(frontend);
}

} // namespace chompalot

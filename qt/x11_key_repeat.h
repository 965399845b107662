#pragma once

namespace chompalot {

// Asks the X server to repeat a held key as presses alone, with no release
// between them. Otherwise each repeat comes as a release and a press, which
// Qt tells apart from a real release only if the press has already arrived
// when it looks; on a busy machine it sometimes has not, and a held key
// would act twice. Does nothing off X11 or where the server cannot.
void askForPressOnlyKeyRepeat();

} // namespace chompalot

#pragma once

class QMessageBox;

namespace chompalot {

// Gives a message box, new or already up, the zoom: its font, its icon and
// its button's icon `zoom` times larger, its text on the lines it has at 1×.
void zoomMessageBox(QMessageBox& box, int zoom);

} // namespace chompalot

// The device window at the Qt floor: the widget that shows and feeds the
// window whose logic device/device_window.h declares.
#pragma once

#include <QRegion>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "device/controls.h"
#include "device/device_window.h"
#include "qt/mapped_controls.h"
#include "qt/qt_pictures.h"
#include "qt/x11_window_place.h"
#include "session/script.h"

class QMenu;

namespace chompalot {

// The topmost visible control at a point of the client area, whether or not
// it draws anything; none outside every visible control.
std::optional<ControlId> topmostControlAt(const ControlTable& controls, int x, int y);

// Areas that change together, such as a shot's old and new place, are
// repainted as the one rectangle around them when that adds at most this many
// pixels: each rectangle of a repaint costs the painter a clip of its own and
// the X server a picture of its own, more than painting and sending a few
// hundred pixels.
inline constexpr int64_t kJoinedAreaSlack = 256;

// The device window on the screen: it paints the control table and hands
// every mouse and key event to the device logic, as the input that the logic
// handles. It keeps no state of the device's own; after each handler `sync`
// shows what the handler changed.
class DeviceWindow final : public QWidget {
public:
    // The pictures are taken from `pictures` when the window is first shown or
    // drawn. At zoom z the window is z times larger, each of the device's
    // pixels a z × z square, and the logic sees the screen z times smaller:
    // places and mouse positions reach it in the device's own pixels.
    using Input = std::function<void(const session::Action&)>;
    DeviceWindow(const TForm1& form1, PictureSource pictures, Input input, int zoom = 1);

    // Takes effect at once: the size, the outline and the pictures; the window
    // goes to `place`, in the device's pixels at the new zoom.
    void setZoom(int zoom, QPoint place);

    // The keys and pad buttons the player chose, in front of the logic.
    MappedControls& controls() { return controls_; }

    // The menu that pops up where the right button is released.
    void setContextMenu(QMenu* menu) { contextMenu_ = menu; }

    // Takes the pictures and the outline from their source, once, without
    // showing the window.
    void prepare() { pictures(); }

    // Moves the window where the logic put it and schedules a repaint of each
    // control whose look changed since the last call.
    void sync();

    // A playback's logic is never told where the window system put the
    // window: its places are the script's.
    void keepPlacesFromLogic() { tellsPlaces_ = false; }

    // The rectangles of the controls that the last `sync` found changed, and
    // what the last paint covered: those, the ones close together joined.
    const std::vector<QRect>& lastScheduled() const { return lastScheduled_; }
    const QRegion& lastPainted() const { return lastPainted_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The pointer relative to a control, measured from where the logic has the
    // window, which may be ahead of where the window system has it yet.
    QPoint relativeTo(ControlId control, const QPointF& globalPosition) const;
    void updateCursor(const QPointF& position);
    void moveTo(QPoint place);
    // The controls' rectangles in the window at the zoom, taken once for each zoom.
    void placeControls();
    // The window system has the window at `place` (screen pixels): where that
    // is not where the logic has it, the logic learns it as a `place`, and the
    // window stays where it is.
    void placedBySystem(QPoint place);
    // Takes the pictures and the outline from their source, once.
    const DevicePictures& pictures();
    // Gives the window system's window the device's outline, once there is one.
    void applyOutline();

    const TForm1& form1_;
    PictureSource source_;
    std::optional<DevicePictures> pictures_;
    QRegion outline_;
    Input input_;
    MappedControls controls_;
    int zoom_;
    std::array<QRect, kControlCount> rects_;
    QMenu* contextMenu_ = nullptr;
    ControlStates shown_;
    int32_t shownLeft_;
    int32_t shownTop_;
    std::optional<ControlId> captured_;
    std::optional<CursorShape> cursor_;
    std::vector<QRect> lastScheduled_;
    QRegion lastPainted_;
    bool tellsPlaces_ = true;
    X11WindowPlace systemPlace_;
};

} // namespace chompalot

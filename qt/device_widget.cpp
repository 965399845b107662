// The device window at the Qt floor (see device_widget.h).
#include "qt/device_widget.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "qt/key_map.h"
#include "qt/x11_window_type.h"
#include "qt/zoomed.h"

namespace chompalot {

std::optional<ControlId> topmostControlAt(const ControlTable& controls, int x, int y)
{
    for (int i = kControlCount - 1; i >= 0; --i) {
        const ControlId id = controlAt(i);
        if (controls.visible(id) && controlInfo(id).rect.contains(x, y))
            return id;
    }
    return std::nullopt;
}

namespace {

QRegion outlineRegion(const Outline& outline, int zoom)
{
    QRegion region;
    for (const OutlineRect& r : outline.rects)
        region += zoomed(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), zoom);
    return region;
}

std::optional<MouseButton> deviceButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

uint8_t heldButtons(Qt::MouseButtons buttons)
{
    uint8_t held = 0;
    if (buttons & Qt::LeftButton)
        held |= HeldLeft;
    if (buttons & Qt::RightButton)
        held |= HeldRight;
    if (buttons & Qt::MiddleButton)
        held |= HeldMiddle;
    return held;
}

int64_t areaOf(const QRect& rect) { return int64_t{rect.width()} * rect.height(); }

void addArea(std::vector<QRect>& areas, QRect area)
{
    for (auto it = areas.begin(); it != areas.end();) {
        const QRect around = area | *it;
        if (areaOf(around) > areaOf(area) + areaOf(*it) + kJoinedAreaSlack) {
            ++it;
            continue;
        }
        // The larger area may now join one already passed.
        area = around;
        areas.erase(it);
        it = areas.begin();
    }
    areas.push_back(area);
}

Qt::CursorShape qtCursor(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Hand: return Qt::PointingHandCursor;
    case CursorShape::Help: return Qt::WhatsThisCursor;
    case CursorShape::Arrow: break;
    }
    return Qt::ArrowCursor;
}

} // namespace

DeviceWindow::DeviceWindow(const TForm1& form1, PictureSource pictures, Input input, int zoom)
    // A managed top-level window without decorations, as any program's main
    // window: in the taskbar, covered by others, minimised and closed by the
    // manager. Where the manager keeps it elsewhere than the logic put it, the
    // logic learns the place the window really has.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), form1_(form1), source_(std::move(pictures)),
      input_(std::move(input)), controls_(input_), zoom_(zoom), shown_(form1.controls.states()),
      shownLeft_(form1.Left), shownTop_(form1.Top), systemPlace_(*this, [this](QPoint place) { placedBySystem(place); })
{
    setFixedSize(zoomed(QSize(TForm1::Width, TForm1::Height), zoom_));
    placeControls();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    move(zoomed(QPoint(form1.Left, form1.Top), zoom_));
}

void DeviceWindow::placeControls()
{
    for (int i = 0; i < kControlCount; ++i)
        rects_[i] = zoomed(controlInfo(controlAt(i)).rect, zoom_);
}

void DeviceWindow::moveTo(QPoint place)
{
    move(zoomed(place, zoom_));
    systemPlace_.moved();
}

void DeviceWindow::placedBySystem(QPoint place)
{
    if (!tellsPlaces_)
        return;
    const QPoint at = unzoomed(place, zoom_);
    if (at == QPoint(form1_.Left, form1_.Top))
        return;
    shownLeft_ = at.x();
    shownTop_ = at.y();
    input_(session::PlaceEvent{at.x(), at.y()});
}

const DevicePictures& DeviceWindow::pictures()
{
    if (!pictures_) {
        pictures_.emplace(source_, zoom_);
        const Outline outline = source_.outline();
        outline_ = outline.hasRegion() ? outlineRegion(outline, zoom_) : QRegion();
        applyOutline();
    }
    return *pictures_;
}

void DeviceWindow::setZoom(int zoom, QPoint place)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    setFixedSize(zoomed(QSize(TForm1::Width, TForm1::Height), zoom_));
    placeControls();
    shownLeft_ = place.x();
    shownTop_ = place.y();
    moveTo(place);
    // Taken anew at the new size; a window that was never shown waits for its first show.
    const bool taken = pictures_.has_value();
    pictures_.reset();
    if (taken)
        pictures();
    update();
}

// The outline goes to the window system's window, not to the widget: the
// window system clips the window to it anyway, where a widget's mask, a
// region of hundreds of rectangles, would be intersected with every area to
// repaint, at each paint and again at each flush.
void DeviceWindow::applyOutline()
{
    if (QWindow* window = windowHandle())
        window->setMask(outline_);
}

// The show event comes before the window is mapped: the outline is in place
// before the window is first on the screen.
void DeviceWindow::showEvent(QShowEvent* event)
{
    pictures();
    applyOutline();
    setX11WindowType(*this, X11WindowType::Normal);
    QWidget::showEvent(event);
    systemPlace_.moved();
}

void DeviceWindow::sync()
{
    if (form1_.Left != shownLeft_ || form1_.Top != shownTop_) {
        shownLeft_ = form1_.Left;
        shownTop_ = form1_.Top;
        moveTo(QPoint(shownLeft_, shownTop_));
    }
    lastScheduled_.clear();
    std::vector<QRect> areas;
    const ControlStates& states = form1_.controls.states();
    // A tick changes a control or two: the table is compared a run of
    // controls at a time, and control by control only in a run that differs.
    constexpr int kRun = 16;
    for (int first = 0; first < kControlCount; first += kRun) {
        const int end = std::min(first + kRun, kControlCount);
        if (std::memcmp(&states[first], &shown_[first], sizeof(ControlState) * (end - first)) == 0)
            continue;
        for (int i = first; i < end; ++i) {
            if (states[i] == shown_[i])
                continue;
            lastScheduled_.push_back(rects_[i]);
            addArea(areas, rects_[i]);
        }
        std::copy(states.begin() + first, states.begin() + end, shown_.begin() + first);
    }
    for (const QRect& area : areas)
        update(area);
}

void DeviceWindow::paintEvent(QPaintEvent* event)
{
    lastPainted_ = event->region();
    const DevicePictures& images = pictures();
    const ControlStates& states = form1_.controls.states();
    // Where each visible control's picture is drawn, the window's first
    // control (the photograph under all the others) first.
    struct Drawn {
        int control;
        QRect area;
        ControlId picture;
    };
    std::array<Drawn, kControlCount> drawn;
    int count = 0;
    for (int i = 0; i < kControlCount; ++i) {
        const ControlState& state = states[i];
        if (!state.visible || !state.picture)
            continue;
        const QSize size = images.sizeOf(*state.picture);
        if (size.isEmpty())
            continue;
        const QRect& rect = rects_[i];
        drawn[count++] = {i, QRect(rect.topLeft(), size.boundedTo(rect.size())), *state.picture};
    }
    QPainter painter(this);
    // One rectangle at a time, each picture drawn only where it meets the
    // rectangle. Clipped to a rectangle, each picture is copied as it is,
    // where the clip of many rectangles that a repaint of several areas
    // starts with would send it through the painter's general path, which
    // splits large areas across threads; a repaint of one area starts
    // clipped to it.
    const bool severalAreas = event->region().rectCount() > 1;
    for (const QRect& dirty : event->region()) {
        if (severalAreas)
            painter.setClipRect(dirty);
        // The paper shows only where no photograph lies over it.
        const bool underPhoto = count > 0 && !images.isInk(drawn[0].picture) && drawn[0].area.contains(dirty);
        if (!underPhoto)
            painter.fillRect(dirty, Qt::white);
        for (int k = 0; k < count; ++k) {
            const Drawn& d = drawn[k];
            const QRect part = d.area & dirty;
            if (part.isEmpty())
                continue;
            const bool ink = images.isInk(d.picture);
            if (ink && !controlInfo(controlAt(d.control)).transparent)
                painter.fillRect(part, Qt::white);
            // Only what lies under the area repainted: the device's photograph
            // is not all kept, and what is not is decoded for the paint.
            images.draw(painter, d.picture, d.area.topLeft(), part.translated(-d.area.topLeft()));
        }
    }
}

QPoint DeviceWindow::relativeTo(ControlId control, const QPointF& globalPosition) const
{
    const Rect& rect = controlInfo(control).rect;
    const QPoint global = unzoomed(globalPosition.toPoint(), zoom_);
    return {global.x() - form1_.Left - rect.left, global.y() - form1_.Top - rect.top};
}

void DeviceWindow::updateCursor(const QPointF& position)
{
    const QPoint p = unzoomed(position.toPoint(), zoom_);
    const auto control = topmostControlAt(form1_.controls, p.x(), p.y());
    const CursorShape shape = control ? controlInfo(*control).cursor : CursorShape::Arrow;
    if (cursor_ == shape)
        return;
    cursor_ = shape;
    setCursor(qtCursor(shape));
}

void DeviceWindow::mousePressEvent(QMouseEvent* event)
{
    const auto button = deviceButton(event->button());
    if (!button)
        return;
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
    if (!captured_) {
        const QPoint p = unzoomed(event->position().toPoint(), zoom_);
        captured_ = topmostControlAt(form1_.controls, p.x(), p.y());
    }
    if (!captured_)
        return;
    const QPoint at = relativeTo(*captured_, event->globalPosition());
    input_(session::MouseButtonEvent{true, *captured_, *button, at.x(), at.y()});
}

void DeviceWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const auto button = deviceButton(event->button());
    if (!button || !captured_)
        return;
    const ControlId control = *captured_;
    if (event->buttons() == Qt::NoButton)
        captured_.reset();
    const QPoint at = relativeTo(control, event->globalPosition());
    input_(session::MouseButtonEvent{false, control, *button, at.x(), at.y()});
    updateCursor(event->position());
    if (*button == MouseButton::Right && contextMenu_)
        contextMenu_->popup(event->globalPosition().toPoint());
}

void DeviceWindow::mouseMoveEvent(QMouseEvent* event)
{
    std::optional<ControlId> control = captured_;
    if (!control) {
        const QPoint p = unzoomed(event->position().toPoint(), zoom_);
        control = topmostControlAt(form1_.controls, p.x(), p.y());
        updateCursor(event->position());
    }
    // A move with no button held runs nothing in the logic: it is neither
    // handed on nor recorded, and the cursor above is the window's own.
    const uint8_t held = heldButtons(event->buttons());
    if (!control || held == 0)
        return;
    const QPoint at = relativeTo(*control, event->globalPosition());
    input_(session::MouseMoveEvent{*control, held, at.x(), at.y()});
}

void DeviceWindow::keyPressEvent(QKeyEvent* event)
{
    // A held key repeats its press; the logic sees a press with no release between.
    controls_.key(true, virtualKeyCode(event->key(), event->modifiers()));
}

void DeviceWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Where the server still sends a release before every repeated press
    // (see askForPressOnlyKeyRepeat), that release is no release: the key is still held.
    if (event->isAutoRepeat())
        return;
    controls_.key(false, virtualKeyCode(event->key(), event->modifiers()));
}

// QWidget repaints the whole of a widget that takes the keyboard when it
// gains or loses it, for a focus frame: the device draws none, and each such
// paint decodes the photograph again (PLAY hands the device the keyboard just
// after its first paint).
void DeviceWindow::focusInEvent(QFocusEvent*) {}

void DeviceWindow::focusOutEvent(QFocusEvent*) {}

void DeviceWindow::closeEvent(QCloseEvent* event)
{
    input_(session::CloseEvent{});
    event->accept();
}

bool DeviceWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint at = unzoomed(help->pos(), zoom_);
        const auto control = topmostControlAt(form1_.controls, at.x(), at.y());
        const std::string_view hint = control ? controlInfo(*control).hint : std::string_view();
        if (hint.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())), this,
                               zoomed(controlInfo(*control).rect, zoom_));
        }
        return true;
    }
    // Releases that will never come here are given now: nothing stays held.
    case QEvent::WindowDeactivate: controls_.releaseAll(); break;
    default: break;
    }
    return QWidget::event(event);
}

} // namespace chompalot

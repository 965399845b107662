#pragma once

#include <QColor>
#include <QLabel>
#include <functional>

namespace chompalot {

// A label at a fixed place and size, as the stored windows lay them out.
struct LabelLook {
    QRect geometry;
    QString text;
    QColor colour;
    int pixelSize;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool underline = false;
};

// Arial's stand-in: the same metrics.
inline const QString kArialFamily = QStringLiteral("Liberation Sans");

QFont arialFont(int pixelSize, bool bold = false, bool underline = false);
// At zoom z the place, the size and the font are z times larger.
void applyLook(QLabel& label, const char* name, const LabelLook& look, int zoom = 1);
QLabel* addLabel(QWidget& parent, const char* name, const LabelLook& look, int zoom = 1);

// A label that runs `onClick` when the left button is released over it.
class LinkLabel final : public QLabel {
public:
    LinkLabel(QWidget& parent, std::function<void()> onClick);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};

} // namespace chompalot

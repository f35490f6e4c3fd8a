#include "DrawArea.h"

#include <QPaintEvent>
#include <QPainter>

DrawArea::DrawArea(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

bool DrawArea::Initialize() {
    if (!Recreate())
        return false;
    initialized_ = true;
    return true;
}

bool DrawArea::Recreate() {
    const bool made = surface_.Create(size(), devicePixelRatioF());
    update();
    return made;
}

bool DrawArea::CanDraw() {
    if (!initialized_)
        return false;
    // A surface moved to a screen of another density is drawn anew at its
    // device pixels, as after a resize.
    if (surface_.Exists() && surface_.Scale() != devicePixelRatioF())
        return RecreateOrSay();
    if (surface_.Exists())
        return true;
    if (!surface_.Create(size(), devicePixelRatioF()))
        return false;
    update();
    return true;
}

void DrawArea::Present() {
    // Only what changed since the last frame goes to the screen.
    const drawing::PixelRect changed = surface_.TakeChangedPixels();
    if (!presenting_ || changed.Empty() || PutStraight(changed))
        return;
    update(surface_.Logical(changed));
}

bool DrawArea::PutStraight(const drawing::PixelRect& changed) {
    // Qt's copy of the window may keep an older frame here: the window
    // system's repaints are painted from the surface again (see TForm1's
    // expose filter), never shown from that copy.
    QWidget* top = window();
    if (!isVisible() || top->isMinimized())
        return false;
    const QImage& image = surface_.Image();
    const QPoint at = mapTo(top, QPoint(0, 0)) * surface_.Scale();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constScanLine(changed.top));
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    return presenter_.Put(top, pixels + changed.left, stride, at.x() + changed.left,
                          at.y() + changed.top, changed.Width(), changed.Height());
}

void DrawArea::FillBlack() {
    if (surface_.Exists())
        surface_.FillBlack();
    update();
}

void DrawArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& image = surface_.Image();
    if (!image.isNull())
        painter.drawImage(QPoint(0, 0), image);
    // Whatever the surface does not cover (before it exists, or while a
    // resize is pending) shows black.
    const QRect covered = QRectF(QPointF(0, 0), image.deviceIndependentSize()).toAlignedRect();
    if (covered.contains(event->rect()))
        return;
    const QRegion rest = QRegion(event->rect()) - QRegion(covered);
    for (const QRect& r : rest)
        painter.fillRect(r, Qt::black);
}

void DrawArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (initialized_)
        RecreateOrSay();
}

bool DrawArea::RecreateOrSay() {
    const bool made = Recreate();
    if (!made && onResizeFailed)
        onResizeFailed();
    return made;
}

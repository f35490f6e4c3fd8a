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
    const bool made = Create();
    update();
    return made;
}

bool DrawArea::Create() {
    if (!surface_.Create(size(), devicePixelRatioF()))
        return false;
    if (onCreated)
        onCreated();
    return true;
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
    if (!Create())
        return false;
    update();
    return true;
}

void DrawArea::Present() {
    // Only what changed since the last frame goes to the screen: on X11 band
    // by band of rows, through Qt as one rectangle.
    surface_.TakeChangedBands(changed_);
    if (!presenting_ || changed_.empty() || PutStraight())
        return;
    drawing::PixelRect all;
    for (const drawing::PixelRect& band : changed_)
        all = all.United(band);
    update(surface_.Logical(all));
}

bool DrawArea::PutStraight() {
    // Qt's copy of the window may keep an older frame here: the window
    // system's repaints are painted from the surface again (see TForm1's
    // expose filter), never shown from that copy.
    QWidget* top = window();
    if (!isVisible() || top->isMinimized())
        return false;
    const QImage& image = surface_.Image();
    const QPoint at = mapTo(top, QPoint(0, 0)) * surface_.Scale();
    rects_.clear();
    rects_.reserve(changed_.capacity());
    for (const drawing::PixelRect& band : changed_)
        rects_.emplace_back(band.left, band.top, band.Width(), band.Height());
    return presenter_.Put(top, reinterpret_cast<const std::uint32_t*>(image.constBits()),
                          static_cast<int>(image.bytesPerLine() / 4), at, rects_);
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

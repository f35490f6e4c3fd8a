#include "DrawArea.h"

#include "QtDrawing.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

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
    const bool made =
        surface_.Create(std::max(1, width()), std::max(1, height()), devicePixelRatioF());
    image_ = drawing::ImageOf(surface_);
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
    if (!Create())
        return false;
    update();
    return true;
}

void DrawArea::Present() {
    // Only what changed goes to the screen: on X11 band by band of rows,
    // through Qt as one rectangle.
    const drawing::Frame frame = surface_.TakeFrame();
    if (!presenting_ || frame.bands.empty() || PutStraight(frame))
        return;
    update(drawing::LogicalRect(frame.changed, surface_.Scale()));
}

bool DrawArea::PutStraight(const drawing::Frame& frame) {
    // Qt's copy of the window then keeps older frames: the window system's
    // repaints are painted from the surface (TForm1's expose filter).
    QWidget* top = window();
    if (!isVisible() || top->isMinimized())
        return false;
    const QPoint at = mapTo(top, QPoint(0, 0)) * surface_.Scale();
    rects_.clear();
    rects_.reserve(static_cast<std::size_t>(surface_.Height() / drawing::PixelSurface::BandRows) +
                   1);
    for (const drawing::PixelRect& band : frame.bands)
        rects_.emplace_back(band.left, band.top, band.Width(), band.Height());
    return presenter_.Put(top, frame.pixels.pixels, frame.pixels.stride, at, rects_);
}

void DrawArea::FillBlack() {
    if (surface_.Exists())
        surface_.FillBlack();
    update();
}

void DrawArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!image_.isNull())
        painter.drawImage(QPoint(0, 0), image_);
    // Whatever the surface does not cover (before it exists, or while a
    // resize is pending) shows black.
    const QRect covered = QRectF(QPointF(0, 0), image_.deviceIndependentSize()).toAlignedRect();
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

#include "DrawArea.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr const char* CannotCreate = "Erreur ! je ne peux pas créer la surface de dessin !";

} // namespace

DrawArea::DrawArea(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

bool DrawArea::Initialize() {
    if (!surface_.Create(size())) {
        if (onSurfaceError)
            onSurfaceError(QString::fromUtf8(CannotCreate));
        return false;
    }
    initialized_ = true;
    update();
    return true;
}

bool DrawArea::CanDraw() {
    if (!initialized_)
        return false;
    if (surface_.Exists())
        return true;
    if (!surface_.Create(size()))
        return false;
    update();
    return true;
}

void DrawArea::Present() {
    if (presenting_)
        update();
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
    const QRegion rest = QRegion(event->rect()) - QRegion(image.rect());
    for (const QRect& r : rest)
        painter.fillRect(r, Qt::black);
}

void DrawArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!initialized_)
        return;
    if (!surface_.Create(size())) {
        if (onSurfaceError)
            onSurfaceError(QString::fromUtf8(CannotCreate));
    }
    update();
}

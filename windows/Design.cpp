#include "Design.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace design {

void DressWindow(QWidget* window, const char* caption, QSize clientSize, const QColor& background) {
    window->setWindowTitle(QString::fromUtf8(caption));
    window->resize(clientSize);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, background);
    window->setPalette(p);
    window->setAutoFillBackground(true);
    QFont font(SansSerif);
    font.setPixelSize(SansSerifPixels);
    window->setFont(font);
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size() + QSize(FrameWidth, FrameHeight);
    window->move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

} // namespace design

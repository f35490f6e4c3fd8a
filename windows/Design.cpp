#include "Design.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace design {

QFont FontOf(const game::design::Font& font) {
    QFont qt(QString::fromUtf8(font.family->name));
    qt.setPixelSize(font.pixels);
    qt.setBold(font.bold);
    qt.setItalic(font.italic);
    return qt;
}

void DressWindow(QWidget* window, const char* caption, QSize clientSize,
                 game::design::Colour background) {
    window->setWindowTitle(QString::fromUtf8(caption));
    window->resize(clientSize);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, ColourOf(background));
    window->setPalette(p);
    window->setAutoFillBackground(true);
    window->setFont(FontOf(game::design::DefaultFont));
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // At a fractional ratio Qt asks the window manager to size the window in
    // steps of a rounded-up device pixel from a base of minus one, which
    // takes a device pixel off odd sizes (674 instead of 675 at x 1.5): steps
    // of whole device pixels from zero keep the size exact.
    const double ratio = screen->devicePixelRatio();
    if (ratio != std::round(ratio)) {
        window->winId(); // the window system's window takes the steps from its Qt window
        for (int step = 1; step <= 8; ++step)
            if (std::abs(step * ratio - std::round(step * ratio)) < 1e-9) {
                window->setSizeIncrement(step, step);
                window->setBaseSize(0, 0);
                break;
            }
    }
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size() + Frame;
    const QPoint centred = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
    window->move(OnDevicePixels(centred.x(), ratio), OnDevicePixels(centred.y(), ratio));
}

int OnDevicePixels(int logical, double ratio) {
    // Qt places a window by its corners: at x 1.5 a window whose corner falls
    // between two device pixels comes out one device pixel short.
    for (const int nudge : {0, -1, 1, -2, 2, -3, 3}) {
        const double device = (logical + nudge) * ratio;
        if (std::abs(device - std::round(device)) < 1e-9)
            return logical + nudge;
    }
    return logical;
}

} // namespace design

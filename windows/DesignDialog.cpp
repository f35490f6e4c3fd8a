#include "DesignDialog.h"

#include "Design.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

DesignDialog::DesignDialog(const char* caption, QSize outerSize)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QString::fromUtf8(caption));
    resize(outerSize - QSize(design::FrameWidth, design::FrameHeight));
    QPalette p = palette();
    p.setColor(QPalette::Window, design::Yellow);
    setPalette(p);
    setAutoFillBackground(true);
    QFont font(design::SansSerif);
    font.setPixelSize(design::SansSerifPixels);
    setFont(font);
}

void DesignDialog::ShowModal() {
    if (!shown_) {
        shown_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            const QSize outer = size() + QSize(design::FrameWidth, design::FrameHeight);
            move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
        }
    }
    exec();
}

void DesignDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

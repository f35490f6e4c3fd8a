/*
 * Replaces the toolkit's title bar with a child widget painted along the window's top edge.
 * Install makes the window frameless, frees a strip of Height pixels above the content and creates
 * the bar, which the window then owns. From there the bar follows its window through an event
 * filter: a resize stretches it, and a new title or activation change repaints it. Mouse presses
 * either arm the close box or hand the drag to the window system.
 */
#include "TitleBar.h"
#include "Platform.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace platform::wayland {

namespace {

const QColor Bar{0xef, 0xef, 0xef};
const QColor Edge{0xa0, 0xa0, 0xa0};

} // namespace

bool TitleBar::Needed() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TitleBar::Install(QWidget* window, bool closeBox) {
    // Listed before the bar becomes a child, so that only the content is moved.
    const QList<QWidget*> content = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Changing the flags hides a window that is already visible, so it has to be shown after this.
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    // A layout would undo a move of its widgets, so its top margin grows instead. Without one, the
    // children shift and the window gains the same height.
    if (QLayout* layout = window->layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setTop(margins.top() + Height);
        layout->setContentsMargins(margins);
    } else {
        for (QWidget* child : content)
            child->move(child->pos() + QPoint(0, Height));
        window->resize(window->size() + QSize(0, Height));
    }
    new TitleBar(window, closeBox);
}

TitleBar::TitleBar(QWidget* window, bool closeBox)
    : QWidget(window)
    , closeBox_(closeBox) {
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(0, 0, window->width(), Height);
    window->installEventFilter(this);
    raise();
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), Height);
    else if (type == QEvent::WindowTitleChange || type == QEvent::ActivationChange)
        update();
    // The base class returns false, so the window still receives the events watched here.
    return QWidget::eventFilter(watched, event);
}

// A square with 4 pixels clear above, below and to the right: in a window 300 wide it starts at x
// = 278 and is 18 wide.
QRect TitleBar::CloseBox() const {
    return {width() - Height + 4, 4, Height - 8, Height - 8};
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Bar);
    painter.setPen(Edge);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    QFont font = painter.font();
    font.setBold(parentWidget()->isActiveWindow());
    painter.setFont(font);
    painter.setPen(parentWidget()->isActiveWindow() ? Qt::black : Qt::darkGray);
    // Both sides give up the same width, which keeps the caption centred and leaves room for the
    // close box.
    const QRect caption = rect().adjusted(Height, 0, -Height, -1);
    painter.drawText(caption, Qt::AlignCenter, parentWidget()->windowTitle());
    if (closeBox_) {
        const QRect box = CloseBox();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawLine(box.topLeft() + QPoint(4, 4), box.bottomRight() - QPoint(4, 4));
        painter.drawLine(box.topRight() + QPoint(-4, 4), box.bottomLeft() + QPoint(4, -4));
    }
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (closeBox_ && CloseBox().contains(event->position().toPoint())) {
        closePressed_ = true;
        return;
    }
    // The handle is null until the window has a native window. The window system carries out the
    // move itself.
    if (QWindow* window = parentWidget()->windowHandle())
        window->startSystemMove();
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    // Closing takes a press and a release both inside the box; sliding off before the release
    // cancels it. The flag is cleared before close() runs the window's own handling.
    const bool close = closePressed_ && CloseBox().contains(event->position().toPoint());
    closePressed_ = false;
    if (close)
        parentWidget()->close();
    else
        QWidget::mouseReleaseEvent(event);
}

} // namespace platform::wayland

namespace platform {

void DressTitleBar(QWidget* window, bool closeBox) {
    if (wayland::TitleBar::Needed())
        wayland::TitleBar::Install(window, closeBox);
}

} // namespace platform

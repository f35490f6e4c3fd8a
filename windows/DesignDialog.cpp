#include "DesignDialog.h"

#include "Design.h"
#include "Platform.h"

#include <QKeyEvent>
#include <QTimer>

DesignDialog::DesignDialog(const char* caption, QSize outerSize)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    design::DressWindow(this, caption, outerSize - design::Frame, game::design::DialogBackground);
}

void DesignDialog::ShowModal() {
    // A child of a minimised window may not show at all: the dialog then
    // stands alone, as before the main window was on screen.
    QWidget* parent = owner_ && owner_->isVisible() && !owner_->isMinimized() ? owner_ : nullptr;
    if (parentWidget() != parent) {
        const QPoint where = pos();
        setParent(parent, windowFlags()); // a new parent resets the flags and the place
        move(where);
    }
    if (!shown_) {
        shown_ = true;
        platform::DressTitleBar(this, false);
        design::CentreOnScreen(this);
    }
    exec();
}

void DesignDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::AskForCaptionOnly(this);
}

void DesignDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Some window managers (kwin) offer to minimise any dialog, whatever it
    // asks. Alone on screen, a minimised dialog would leave the child no
    // window to click: it comes straight back. Later, from the window
    // manager's own event, so that the restore is not lost in its handling.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !parentWidget())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isMinimized()) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                activateWindow();
            }
        });
}

void DesignDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "DesignDialog.h"

#include "Design.h"
#include "Platform.h"

#include <QKeyEvent>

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

void DesignDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

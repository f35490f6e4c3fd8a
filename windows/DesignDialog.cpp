#include "DesignDialog.h"

#include "Design.h"
#include "TitleBar.h"
#include "X11.h"

#include <QKeyEvent>

DesignDialog::DesignDialog(const char* caption, QSize outerSize)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    design::DressWindow(this, caption, outerSize - QSize(design::FrameWidth, design::FrameHeight),
                        design::Yellow);
}

void DesignDialog::ShowModal() {
    if (owner_ && owner_->isVisible() && parentWidget() != owner_) {
        const QPoint where = pos();
        setParent(owner_, windowFlags()); // a new parent resets the flags and the place
        move(where);
    }
    if (!shown_) {
        shown_ = true;
        if (TitleBar::Needed())
            TitleBar::Install(this, false);
        design::CentreOnScreen(this);
    }
    exec();
}

void DesignDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    x11::AskForCaptionOnly(this);
}

void DesignDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

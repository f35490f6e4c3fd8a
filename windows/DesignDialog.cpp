#include "DesignDialog.h"

#include "Design.h"

#include <QKeyEvent>

DesignDialog::DesignDialog(const char* caption, QSize outerSize)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    design::DressWindow(this, caption, outerSize - QSize(design::FrameWidth, design::FrameHeight),
                        design::Yellow);
}

void DesignDialog::ShowModal() {
    if (!shown_) {
        shown_ = true;
        design::CentreOnScreen(this);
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

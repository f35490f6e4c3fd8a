#include "MessageBoxes.h"

#include "Design.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Buttons centred below the text, without the style's icons.
void CentreButtons(QMessageBox* box) {
    if (auto* buttons = box->findChild<QDialogButtonBox*>())
        buttons->setCenterButtons(true);
    for (QAbstractButton* button : box->buttons())
        button->setIcon(QIcon());
}

} // namespace

GameMessageBox::GameMessageBox(const std::string& text, QWidget* parent)
    : QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(design::ApplicationTitle),
                  QString::fromStdString(text), QMessageBox::Ok, parent) {
    setTextFormat(Qt::PlainText);
    CentreButtons(this);
}

void GameMessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    design::CentreOnScreen(this);
}

EndOfGameBox::EndOfGameBox(const std::string& text, QWidget* parent)
    : QMessageBox(QMessageBox::Question, QString::fromUtf8(design::ConfirmationCaption),
                  QString::fromStdString(text), QMessageBox::NoButton, parent) {
    setTextFormat(Qt::PlainText);
    // Both buttons share one role so that they keep their order, left to
    // right, whatever the desktop's button layout; with no escape button,
    // Escape is left to keyPressEvent.
    Abandon = addButton(QStringLiteral("&Abandon"), QMessageBox::ActionRole);
    Retenter = addButton(QStringLiteral("&Retenter"), QMessageBox::ActionRole);
    setDefaultButton(Abandon);
    CentreButtons(this);
}

game::EndChoice EndOfGameBox::Ask() {
    exec();
    return clickedButton() == Abandon ? game::EndChoice::Abandon : game::EndChoice::Retenter;
}

void EndOfGameBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    design::CentreOnScreen(this);
    Abandon->setFocus();
}

void EndOfGameBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void EndOfGameBox::closeEvent(QCloseEvent* event) {
    // The close box: no button was clicked, which Ask() reads as "&Retenter".
    event->accept();
    done(0);
}

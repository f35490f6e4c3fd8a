#include "MessageBoxes.h"

#include "Design.h"
#include "Platform.h"
#include "Texts.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Buttons centred below the text, without the style's icons, in a box wide
// enough for its caption.
void TidyUp(QMessageBox* box) {
    if (auto* buttons = box->findChild<QDialogButtonBox*>())
        buttons->setCenterButtons(true);
    for (QAbstractButton* button : box->buttons())
        button->setIcon(QIcon());
    // QMessageBox sizes itself to its text; a spacer across its grid is the
    // way to give it a minimum width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(game::design::MinimumBoxWidth, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // A close box at most, where the toolkit would draw more.
    platform::DressTitleBar(box, true);
}

} // namespace

GameMessageBox::GameMessageBox(const std::string& text, QWidget* parent)
    : QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(game::text::MessageCaption),
                  QString::fromStdString(text), QMessageBox::Ok, parent) {
    setTextFormat(Qt::PlainText);
    button(QMessageBox::Ok)->setText(QString::fromUtf8(game::text::Ok));
    TidyUp(this);
}

void GameMessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    design::CentreOnScreen(this);
}

EndOfGameBox::EndOfGameBox(const std::string& text, QWidget* parent)
    : QMessageBox(QMessageBox::Question, QString::fromUtf8(game::text::QuestionCaption),
                  QString::fromStdString(text), QMessageBox::NoButton, parent) {
    setTextFormat(Qt::PlainText);
    // Both buttons share one role so that they keep their order, left to
    // right, whatever the desktop's button layout; with no escape button,
    // Escape is left to keyPressEvent.
    Abandon = addButton(QString::fromUtf8(game::text::Abandon), QMessageBox::ActionRole);
    Retenter = addButton(QString::fromUtf8(game::text::Retenter), QMessageBox::ActionRole);
    setDefaultButton(Abandon);
    TidyUp(this);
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

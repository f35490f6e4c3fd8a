/*
 * Builds the dialog where the player picks one of five speeds, and keeps the answer for the main
 * window. Each showing selects the default speed again, the arrow keys move the selection round
 * the group, and the OK button stores the selected index before it closes the dialog. The main
 * window reads that index once the modal showing has returned.
 */
#include "Unit2.h"

#include "Design.h"
#include "Texts.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TForm2::TForm2()
    : DesignDialog(game::text::MainCaption,
                   {game::design::speed::OuterWidth, game::design::speed::OuterHeight}) {
    namespace speed = game::design::speed;
    RadioGroup1 = new QGroupBox(QString::fromUtf8(game::text::SpeedGroup), this);
    RadioGroup1->setGeometry(design::RectOf(speed::RadioGroup1.place));
    RadioGroup1->setFont(design::FontOf(speed::RadioGroup1.font));
    auto* column = new QVBoxLayout(RadioGroup1);
    column->setContentsMargins(speed::ChoicesMarginX, speed::ChoicesMarginY, speed::ChoicesMarginX,
                               speed::ChoicesMarginY);
    column->setSpacing(0);
    for (int i = 0; i < 5; ++i) {
        Choices[i] =
            new QRadioButton(QString::fromUtf8(game::text::SpeedChoices.at(i)), RadioGroup1);
        // The focused radio button receives the arrow keys, not the dialog, so the dialog has to
        // watch each choice.
        Choices[i]->installEventFilter(this);
        column->addWidget(Choices[i]);
    }

    Button1 = new QPushButton(QString::fromUtf8(game::text::Ok), this);
    Button1->setGeometry(design::RectOf(speed::Button1.place));
    Button1->setFont(design::FontOf(speed::Button1.font));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

// Gives -1 when no choice is checked, as before the first showing.
int TForm2::SelectedIndex() const {
    for (int i = 0; i < 5; ++i)
        if (Choices[i]->isChecked())
            return i;
    return -1;
}

void TForm2::showEvent(QShowEvent* event) {
    DesignDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored; the player's selection must survive it.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::FormShow() {
    Choices[game::design::DefaultSpeedChoice]->setChecked(true);
    // The first showing puts the focus on the selected speed; later showings
    // leave it where the player left it.
    if (!focusPlaced_) {
        focusPlaced_ = true;
        Choices[game::design::DefaultSpeedChoice]->setFocus();
    }
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return DesignDialog::eventFilter(watched, event);
    // An arrow key selects the choice it moves to, wrapping round the group,
    // whichever choice the focus starts from (Qt's own moves only select when
    // the one left behind was selected).
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        return DesignDialog::eventFilter(watched, event);
    }
    const auto from = std::find(Choices.begin(), Choices.end(), watched);
    if (from == Choices.end())
        return DesignDialog::eventFilter(watched, event);
    const auto count = static_cast<int>(Choices.size());
    // Adding count keeps the remainder from going negative: Up from choice 0 gives (0 - 1 + 5) % 5
    // = 4, and Down from 4 gives (4 + 1 + 5) % 5 = 0.
    const int to = (static_cast<int>(from - Choices.begin()) + step + count) % count;
    Choices[to]->setFocus(Qt::OtherFocusReason);
    Choices[to]->setChecked(true);
    // The key stops here; passed on, it would also trigger Qt's own move.
    return true;
}

void TForm2::Button1Click() {
    // Stored before accept() ends the showing. A showing that ends without this button leaves the
    // earlier value in place.
    SpeedChoice = SelectedIndex();
    accept();
}

#include "DrawArea.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString Said(QObject* object, QAccessible::Text what) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(what) : QStringLiteral("<no interface>");
}

// What the game describes the board as (its own tests hold the wording):
// the window must say it for the definition shown and the targets in their
// current order.
QString ExpectedDescription(const TForm1& form1, const std::string& definition) {
    return QString::fromStdString(game::BoardDescription(definition, form1.State().TargetNames));
}

} // namespace

TEST(Accessibility, TheBoardIsNamedAndDescribesTheQuestionAndTheTargets) {
    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
    form1.UseDialogs(&form2, &form3);
    // Every dialog of the new games is answered with Enter.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
    answer.start(5);

    EXPECT_EQ(Said(form1.DXDraw1, QAccessible::Name), "Tableau des cibles");
    EXPECT_EQ(Said(form1.Button1, QAccessible::Name), "Changer la vitesse");

    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE(game);
        form1.FormShow(); // a new game: the targets move
        form1.SetDefinitionLabel("Liste des chapitres composant le livre");
        form1.DrawBoard(game::BoardForm::QuestionStart);
        EXPECT_EQ(Said(form1.DXDraw1, QAccessible::Description),
                  ExpectedDescription(form1, "Liste des chapitres composant le livre"));
        form1.SetDefinitionLabel("Liste alphabétique des sujets traités dans un livre");
        EXPECT_EQ(
            Said(form1.DXDraw1, QAccessible::Description),
            ExpectedDescription(form1, "Liste alphabétique des sujets traités dans un livre"));
    }
    EXPECT_EQ(Said(form1.Label1, QAccessible::Name),
              "Liste alphabétique des sujets traités dans un livre");
}

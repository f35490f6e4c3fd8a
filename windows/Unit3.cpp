/*
 * Lays out the welcome dialog from the design data: four fixed labels and an OK button with a tick
 * drawn in code. Everything is set up once in the constructor, and the button only closes the
 * dialog, as there is no answer to keep.
 */
#include "Unit3.h"

#include "Design.h"
#include "Texts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The parent owns the label and deletes it with itself, so callers need not free it.
QLabel* MakeLabel(QWidget* parent, const char* text, const game::design::Control& control) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(design::FontOf(control.font));
    label->setGeometry(design::RectOf(control.place));
    return label;
}

// The green tick of an OK button.
QIcon GreenTick() {
    namespace welcome = game::design::welcome;
    QPixmap pixmap(welcome::TickSide, welcome::TickSide);
    // A new pixmap's contents are undefined until filled; transparency lets the button show around
    // the tick.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(design::ColourOf(game::design::TickGreen), welcome::TickPen, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    QPolygonF line;
    for (const auto& [x, y] : welcome::TickPoints)
        line << QPointF(x, y);
    // A polyline stays open: the last point is not joined back to the first.
    painter.drawPolyline(line);
    return {pixmap};
}

} // namespace

TForm3::TForm3()
    : DesignDialog(game::text::MainCaption,
                   {game::design::welcome::OuterWidth, game::design::welcome::OuterHeight}) {
    namespace welcome = game::design::welcome;
    Label1 = MakeLabel(this, game::text::Welcome, welcome::Label1);
    Label5 = MakeLabel(this, game::text::WelcomeAim, welcome::Label5);
    Label5->setWordWrap(true);
    // A QLabel centres its text vertically by default; the wrapped sentence has to start at the
    // top of its rectangle.
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label8 = MakeLabel(this, game::text::WelcomeLaunch, welcome::Label8);
    Label9 = MakeLabel(this, game::text::WelcomeLaunchKey, welcome::Label9);

    BitBtn1 = new QPushButton(GreenTick(), QString::fromUtf8(game::text::Ok), this);
    BitBtn1->setGeometry(design::RectOf(welcome::BitBtn1.place));
    BitBtn1->setFont(design::FontOf(welcome::BitBtn1.font));
    BitBtn1->setDefault(true);
    BitBtn1->setFocus();
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

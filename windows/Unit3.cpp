/*
 * Builds a fixed-layout greeting dialog entirely in its constructor: labels at set pixel positions
 * and one OK button that accepts the dialog. Two local helpers make the labels and draw the
 * button's icon. The widgets are children of the dialog, so Qt deletes them with it.
 */
#include "Unit3.h"

#include "Design.h"
#include "Texts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect geometry, int pixels,
                  const char* family = design::Comic) {
    auto* label = new QLabel(text, parent);
    QFont font(family);
    font.setPixelSize(pixels);
    label->setFont(font);
    label->setGeometry(geometry);
    return label;
}

// The green tick of an OK button.
QIcon GreenTick() {
    QPixmap pixmap(16, 16);
    // A new pixmap's contents are undefined, so it is cleared before the tick is drawn; the
    // transparent parts let the button show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    return {pixmap};
}

} // namespace

TForm3::TForm3()
    : DesignDialog(game::text::MainCaption, {580, 403}) {
    Label1 = MakeLabel(this, QString::fromUtf8(game::text::Welcome), {64, 24, 329, 90}, 64);
    Label5 = MakeLabel(this, QString::fromUtf8(game::text::WelcomeAim), {32, 160, 216, 69}, 16);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label8 = MakeLabel(this, QString::fromUtf8(game::text::WelcomeLaunch), {72, 256, 300, 23}, 16);
    Label9 = MakeLabel(this, QString::fromUtf8(game::text::WelcomeLaunchKey), {376, 256, 11, 20},
                       16, design::Symbol);
    // The font is copied, changed and set back, which keeps the family and pixel size that
    // MakeLabel gave it.
    QFont bold = Label9->font();
    bold.setBold(true);
    Label9->setFont(bold);

    BitBtn1 = new QPushButton(GreenTick(), QString::fromUtf8(game::text::Ok), this);
    BitBtn1->setGeometry(48, 328, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn1->setFocus();
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

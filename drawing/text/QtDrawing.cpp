/*
 * Gives the shared pixel code what it needs from Qt: the label font, the arrow's pixels, label
 * text, and images laid over surface memory. Labels are measured and painted with the same font_,
 * so the width TextWidth reports is the width DrawLabel covers. The images built over a surface or
 * a view borrow its pixels, so they must not outlive that memory.
 */
#include "QtDrawing.h"

#include "DesignData.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace drawing {

void InstallFontSubstitutions() {
    for (const game::design::FontFamily* family : game::design::Families) {
        QStringList standIns;
        for (const char* name : family->standIns)
            standIns << QString::fromUtf8(name);
        // The order of the list counts: Qt tries the substitutes from first to last.
        QFont::insertSubstitutions(QString::fromUtf8(family->name), standIns);
    }
}

QFont BoardFont() {
    QFont font(QString::fromUtf8(game::design::DefaultFont.family->name));
    // Set in pixels rather than points, so the screen's DPI does not change the labels' size.
    font.setPixelSize(LabelFontPixels);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

std::optional<ArrowPicture> LoadArrowPicture() {
    QFile file(QStringLiteral(":/fleche.bmp"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    ArrowPicture picture =
        ArrowPicture::FromBmp({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size())});
    if (picture.Empty())
        return std::nullopt;
    return picture;
}

std::optional<ArrowPicture> ArrowPictureFromImage(const QImage& image) {
    if (image.width() != ArrowPicture::Width || image.height() != ArrowPicture::Height)
        return std::nullopt;
    // RGB32 holds one 32-bit word per pixel, so the rows below can be read as QRgb whatever format
    // the image came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(ArrowPicture::Width) * ArrowPicture::Height);
    for (int row = 0; row < ArrowPicture::Height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        pixels.insert(pixels.end(), line, line + ArrowPicture::Width);
    }
    return ArrowPicture::FromPixels(pixels);
}

QImage ImageOf(PixelSurface& surface) {
    if (!surface.Exists())
        return {};
    // Wraps the surface's memory at 4 bytes a pixel; this relies on rows following each other
    // without padding.
    QImage image(reinterpret_cast<uchar*>(surface.View().pixels), surface.Width(), surface.Height(),
                 qsizetype{surface.Width()} * 4, QImage::Format_RGB32);
    image.setDevicePixelRatio(surface.Scale());
    return image;
}

QRect LogicalRect(const PixelRect& r, double scale) {
    if (r.Empty())
        return {};
    // Rounds outwards so that no changed pixel is left out: at scale 1.5, device columns 4 to 8
    // become logical 2 to 6, which cover device 3 to 9.
    const int left = static_cast<int>(std::floor(r.left / scale));
    const int top = static_cast<int>(std::floor(r.top / scale));
    const int right = static_cast<int>(std::ceil(r.right / scale));
    const int bottom = static_cast<int>(std::ceil(r.bottom / scale));
    return {left, top, right - left, bottom - top};
}

int QtLabels::TextWidth(const std::string& name) {
    return QFontMetrics(font_).horizontalAdvance(QString::fromStdString(name));
}

void QtLabels::DrawLabel(const PixelView& view, double scale, int x, int y, const std::string& name,
                         bool blackBar) {
    QImage target(reinterpret_cast<uchar*>(view.pixels), view.width, view.height,
                  qsizetype{view.stride} * 4, QImage::Format_RGB32);
    // From here the painter works in logical units, so x, y and the font's size need no scaling by
    // hand.
    target.setDevicePixelRatio(scale);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font_);
    const QString text = QString::fromStdString(name);
    const QFontMetrics metrics(font_);
    const QPoint cell(x, y);
    if (blackBar)
        painter.fillRect(QRect(cell, QSize(metrics.horizontalAdvance(text), LabelCellHeight)),
                         QColor(Black));
    painter.setPen(QColor(Black));
    // drawText places the baseline, while y is the top of the cell, hence the added ascent.
    painter.drawText(cell + QPoint(0, metrics.ascent()), text);
}

} // namespace drawing

#include "BackSurface.h"

#include "Geometry.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace drawing {

namespace {

constexpr int LabelGapBelowDiscs = 30; // labels start at a + 30, 10 below the discs
constexpr int RingCount = 4;

} // namespace

void InstallFontSubstitutions()
{
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Comic Sans MS", {"Comic Neue", "DejaVu Sans"});
    QFont::insertSubstitutions("Symbol", {"DejaVu Sans"});
}

QFont BoardFont()
{
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

std::optional<ArrowPicture> ArrowPicture::Load()
{
    return FromImage(QImage(QStringLiteral(":/fleche.bmp")));
}

std::optional<ArrowPicture> ArrowPicture::FromImage(const QImage& image)
{
    if (image.width() != Width || image.height() != Height)
        return std::nullopt;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    ArrowPicture picture;
    picture.pixels_.resize(Width * Height);
    for (int row = 0; row < Height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        for (int column = 0; column < Width; ++column) {
            const QRgb pixel = line[column] | 0xFF000000;
            picture.pixels_[row * Width + column] = pixel == 0xFFFFFFFF ? 0 : pixel;
        }
    }
    return picture;
}

bool BackSurface::Create(QSize size)
{
    image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    tickBoardWidth_ = -1;
    tickBoard_ = QImage();
    if (image_.isNull())
        return false;
    FillBlack();
    return true;
}

void BackSurface::FillBlack() { image_.fill(Black); }

void BackSurface::DrawBoard(game::BoardForm form,
                            const std::array<std::string, game::TargetCount>& names,
                            int clientWidth)
{
    if (!Exists())
        return;
    if (form == game::BoardForm::QuestionStart) {
        PaintBoard(image_, form, names, clientWidth);
        return;
    }
    if (tickBoard_.size() != image_.size() || tickBoardWidth_ != clientWidth ||
        tickBoardNames_ != names) {
        tickBoard_ = QImage(image_.size(), QImage::Format_RGB32);
        if (tickBoard_.isNull()) { // no memory for the cache: draw straight away
            PaintBoard(image_, form, names, clientWidth);
            return;
        }
        PaintBoard(tickBoard_, form, names, clientWidth);
        tickBoardWidth_ = clientWidth;
        tickBoardNames_ = names;
    }
    std::memcpy(image_.bits(), tickBoard_.constBits(), static_cast<size_t>(image_.sizeInBytes()));
}

void BackSurface::PaintBoard(QImage& target, game::BoardForm form,
                             const std::array<std::string, game::TargetCount>& names,
                             int clientWidth)
{
    target.fill(Yellow);
    const game::BoardGeometry board(clientWidth);
    const QFontMetrics metrics(font_);

    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font_);
    painter.setPen(QPen(QColor(Black), 1));

    for (int k = 1; k <= game::TargetCount; ++k) {
        const int left = board.Left(k);
        const QString name = QString::fromStdString(names[k - 1]);
        const int w = metrics.horizontalAdvance(name);
        const QPoint cell(game::RoundHalfEven(left + board.a * 0.5 - w * 0.5),
                          board.a + LabelGapBelowDiscs);
        if (form == game::BoardForm::QuestionStart)
            painter.fillRect(QRect(cell, QSize(w, LabelCellHeight)), QColor(Black));
        painter.drawText(cell + QPoint(0, metrics.ascent()), name);

        for (int ring = 0; ring < RingCount; ++ring) {
            const int inset = ring * board.f;
            // The box's right and bottom edges are exclusive; Qt's outline takes
            // one pixel more than the rectangle's size, hence the - 1.
            const int side = board.a - 2 * inset;
            if (side <= 0)
                continue;
            painter.setBrush(QColor(ring % 2 == 0 ? Yellow : Red));
            painter.drawEllipse(
                QRect(left + inset, game::BoardGeometry::Top + inset, side - 1, side - 1));
        }
    }
}

void BackSurface::DrawArrow(int x, int y, int angle, const ArrowPicture& picture)
{
    if (!Exists())
        return;
    const double cosA = game::CosAngle(angle);
    const double sinA = game::SinAngle(angle);
    constexpr double halfW = ArrowPicture::Width / 2.0;
    constexpr double halfH = ArrowPicture::Height / 2.0;

    // The turned picture's bounding box, truncated towards zero and clipped.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const double px : {-halfW, halfW})
        for (const double py : {-halfH, halfH}) {
            const double sx = x + px * cosA - py * sinA;
            const double sy = y + px * sinA + py * cosA;
            minX = first ? sx : std::min(minX, sx);
            maxX = first ? sx : std::max(maxX, sx);
            minY = first ? sy : std::min(minY, sy);
            maxY = first ? sy : std::max(maxY, sy);
            first = false;
        }
    const int x0 = std::max(0, static_cast<int>(std::trunc(minX)));
    const int x1 = std::min(image_.width() - 1, static_cast<int>(std::trunc(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::trunc(minY)));
    const int y1 = std::min(image_.height() - 1, static_cast<int>(std::trunc(maxY)));

    for (int sy = y0; sy <= y1; ++sy) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(sy));
        const double dy = sy - y;
        for (int sx = x0; sx <= x1; ++sx) {
            const double dx = sx - x;
            const double column = halfW + dx * cosA + dy * sinA;
            const double row = halfH - dx * sinA + dy * cosA;
            const int c = static_cast<int>(std::floor(column));
            const int r = static_cast<int>(std::floor(row));
            if (c < 0 || c >= ArrowPicture::Width || r < 0 || r >= ArrowPicture::Height)
                continue;
            if (const std::uint32_t pixel = picture.At(c, r))
                line[sx] = pixel;
        }
    }
}

} // namespace drawing

/*
 * Paints the board and the turned arrow into an off-screen 32-bit image that keeps its content
 * between calls. Create must succeed first; until then DrawBoard and DrawArrow return without
 * drawing. For a frame the board goes in before the arrow, because it overwrites what it covers.
 * DrawArrow adds its box to a rectangle that the next DrawBoard in the tick form reads, so that a
 * copy from the cached board wipes out just the old arrow, while FillBlack, Create and the
 * question form discard that rectangle and force a full copy.
 */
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

// Narrows [lo, hi] to the dx where 0 <= start + dx * slope < limit; false when
// no dx is left.
bool NarrowSpan(double start, double slope, int limit, double& lo, double& hi) {
    // A slope this close to zero means the value hardly moves along the row, so the start alone
    // decides and the division is avoided.
    if (std::fabs(slope) < 1e-9)
        return start >= 0.0 && start < limit;
    double a = (0.0 - start) / slope;
    double b = (limit - start) / slope;
    // A negative slope reaches the limit before zero: start 10, slope -1 and limit 47 give a = 10
    // and b = -37, which must swap to be a range.
    if (a > b)
        std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    // The slack of 2 matches the caller, which widens the span by one pixel at each end, so
    // rounding can't drop a span that its exact test would keep.
    return lo <= hi + 2.0;
}

} // namespace

void InstallFontSubstitutions() {
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Comic Sans MS", {"Comic Neue", "DejaVu Sans"});
    QFont::insertSubstitutions("Symbol", {"DejaVu Sans"});
}

// The size is set in pixels, so the label widths measured with it don't change with the display's
// dpi.
QFont BoardFont() {
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

std::optional<ArrowPicture> ArrowPicture::Load() {
    return FromImage(QImage(QStringLiteral(":/fleche.bmp")));
}

// The size must match exactly, because At indexes with the fixed Width and does no bounds test.
std::optional<ArrowPicture> ArrowPicture::FromImage(const QImage& image) {
    if (image.width() != Width || image.height() != Height)
        return std::nullopt;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    ArrowPicture picture;
    picture.pixels_.resize(static_cast<std::size_t>(Width) * Height);
    for (int row = 0; row < Height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        for (int column = 0; column < Width; ++column) {
            // With alpha forced on, black is stored as 0xFF000000 and so stays apart from 0, which
            // marks transparent.
            const QRgb pixel = line[column] | 0xFF000000;
            picture.pixels_[row * Width + column] = pixel == 0xFFFFFFFF ? 0 : pixel;
        }
    }
    return picture;
}

bool BackSurface::Create(QSize size) {
    size = size.expandedTo(QSize(1, 1));
    image_ = size.width() > MaxSide || size.height() > MaxSide ? QImage()
                                                               : QImage(size, QImage::Format_RGB32);
    tickBoardWidth_ = -1;
    tickBoard_ = QImage();
    changedSinceTickBoard_.reset();
    if (image_.isNull())
        return false;
    FillBlack();
    return true;
}

void BackSurface::FillBlack() {
    image_.fill(Black);
    changedSinceTickBoard_.reset();
}

void BackSurface::DrawBoard(game::BoardForm form,
                            const std::array<std::string, game::TargetCount>& names,
                            int clientWidth) {
    if (!Exists())
        return;
    if (form == game::BoardForm::QuestionStart) {
        changedSinceTickBoard_.reset();
        PaintBoard(image_, form, names, clientWidth);
        return;
    }
    // The form is not part of the key, since the question form has already returned above.
    if (tickBoard_.size() != image_.size() || tickBoardWidth_ != clientWidth ||
        tickBoardNames_ != names) {
        tickBoard_ = QImage(image_.size(), QImage::Format_RGB32);
        changedSinceTickBoard_.reset();
        if (tickBoard_.isNull()) { // no memory for the cache: draw straight away
            tickBoardWidth_ = -1;
            PaintBoard(image_, form, names, clientWidth);
            return;
        }
        PaintBoard(tickBoard_, form, names, clientWidth);
        tickBoardWidth_ = clientWidth;
        tickBoardNames_ = names;
    }
    // No rectangle means the surface holds something other than the tick form, so all of it is
    // copied; both images have one size and format, hence one byte layout.
    if (!changedSinceTickBoard_) {
        std::memcpy(image_.bits(), tickBoard_.constBits(),
                    static_cast<size_t>(image_.sizeInBytes()));
    } else if (!changedSinceTickBoard_->isEmpty()) {
        const QRect& r = *changedSinceTickBoard_;
        const auto bytes = static_cast<size_t>(r.width()) * sizeof(QRgb);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(image_.scanLine(y) + r.left() * sizeof(QRgb),
                        tickBoard_.constScanLine(y) + r.left() * sizeof(QRgb), bytes);
    }
    // An empty rectangle, unlike none, says that the surface now equals the cache; with no arrow
    // in between, the next tick copies nothing.
    changedSinceTickBoard_ = QRect();
}

void BackSurface::PaintBoard(QImage& target, game::BoardForm form,
                             const std::array<std::string, game::TargetCount>& names,
                             int clientWidth) {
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
        // Centres the text under the disc: left 10, board.a 60 and a text 24 wide give 10 + 30 -
        // 12 = 28.
        const QPoint cell(game::RoundHalfEven(left + board.a * 0.5 - w * 0.5),
                          board.a + LabelGapBelowDiscs);
        // Text and cell are both black, so in this form the name is hidden inside a solid bar.
        if (form == game::BoardForm::QuestionStart)
            painter.fillRect(QRect(cell, QSize(w, LabelCellHeight)), QColor(Black));
        painter.drawText(cell + QPoint(0, metrics.ascent()), name);

        // From the outside in, because each smaller disc paints over the middle of the one before.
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

// Goes backwards: each surface pixel is turned back into the picture to find its source, so the
// turned arrow has no holes.
void BackSurface::DrawArrow(int x, int y, int angle, const ArrowPicture& picture) {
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
    // These bounds are inclusive, hence the - 1 against the width and height. At angle 0 and x =
    // 100 the columns run from trunc(76.5) = 76 to trunc(123.5) = 123.
    const int x0 = std::max(0, static_cast<int>(std::trunc(minX)));
    const int x1 = std::min(image_.width() - 1, static_cast<int>(std::trunc(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::trunc(minY)));
    const int y1 = std::min(image_.height() - 1, static_cast<int>(std::trunc(maxY)));
    if (x0 > x1 || y0 > y1)
        return;
    // The whole box is recorded, transparent corners included. Without a rectangle there is
    // nothing to track, as the next tick form copies everything.
    if (changedSinceTickBoard_)
        *changedSinceTickBoard_ |= QRect(QPoint(x0, y0), QPoint(x1, y1));

    for (int sy = y0; sy <= y1; ++sy) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(sy));
        const double dy = sy - y;
        // Along the row the sampled column and row are linear in dx; only the
        // span where both fall inside the picture needs visiting (widened by a
        // pixel, the exact test stays below).
        const double columnAt0 = halfW + dy * sinA;
        const double rowAt0 = halfH + dy * cosA;
        double lo = x0 - x, hi = x1 - x;
        // The second call narrows what the first left, so the span satisfies both column and row.
        if (!NarrowSpan(columnAt0, cosA, ArrowPicture::Width, lo, hi) ||
            !NarrowSpan(rowAt0, -sinA, ArrowPicture::Height, lo, hi))
            continue;
        int from = std::max(x0, x + static_cast<int>(std::floor(lo)) - 1);
        int to = std::min(x1, x + static_cast<int>(std::ceil(hi)) + 1);
        const auto sample = [&](int sx, int& column, int& row) {
            const double dx = sx - x;
            const double c = halfW + dx * cosA + dy * sinA;
            const double r = halfH - dx * sinA + dy * cosA;
            if (c < 0.0 || c >= ArrowPicture::Width || r < 0.0 || r >= ArrowPicture::Height)
                return false;
            // Both are non-negative here, so truncation is the floor.
            column = static_cast<int>(c);
            row = static_cast<int>(r);
            return true;
        };
        // Trim the widened span to the exact one, then the pixels in between
        // need no bounds test: the picture is convex in the surface's rows.
        int column = 0, row = 0;
        while (from <= to && !sample(from, column, row))
            ++from;
        while (to >= from && !sample(to, column, row))
            --to;
        for (int sx = from; sx <= to; ++sx) {
            const double dx = sx - x;
            column = static_cast<int>(halfW + dx * cosA + dy * sinA);
            row = static_cast<int>(halfH - dx * sinA + dy * cosA);
            if (const std::uint32_t pixel = picture.At(column, row))
                line[sx] = pixel;
        }
    }
}

} // namespace drawing

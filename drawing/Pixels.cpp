/*
 * Draws the board and the turned arrow into plain 32-bit pixel buffers at a scale, taking
 * positions in logical units and turning them into device pixels. The free drawing functions clip
 * to the view they get and keep no state. PixelSurface sits on top of them with two buffers, the
 * surface and a cached tick board, and leaves text to the caller's LabelPainter. Create comes
 * first; each drawing then reports its area through Changed, for TakeChanged to hand out, and
 * arrow boxes also collect in coveredSinceTickBoard_, which the next tick board restores.
 */
#include "Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace drawing {

namespace {

constexpr int RingCount = 4;
constexpr double HalfWidth = ArrowPicture::Width / 2.0;
constexpr double HalfHeight = ArrowPicture::Height / 2.0;
constexpr std::uint32_t TransparentWhite = 0xFFFFFFFF;

// Division rounded towards minus and plus infinity (the divisor is not 0).
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division drops the fraction towards zero, so -7 / 2 gives -3; a remainder with unlike
    // signs means one less, -4.
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    // Negating twice turns the floor into a ceiling: 7 by 2 goes through floor(-3.5) = -4 to 4.
    return -FloorDiv(-a, b);
}

// Narrows [lo, hi] to the k where 0 <= start + k * step < limit, all in the
// same fixed point; false when no k is left.
bool NarrowFixedSpan(std::int64_t start, std::int64_t step, std::int64_t limit, std::int64_t& lo,
                     std::int64_t& hi) {
    if (step == 0)
        return start >= 0 && start < limit;
    std::int64_t from = 0;
    std::int64_t to = 0;
    if (step > 0) {
        // The last allowed value is limit - 1, as these are whole numbers. Start 5, step 2 and
        // limit 10 give k from -2 to 2, where the value runs from 1 to 9.
        from = CeilDiv(-start, step);
        to = FloorDiv(limit - 1 - start, step);
    } else {
        // A falling value meets the upper limit first, so the two bounds trade places: start 5,
        // step -2 and limit 10 give k from -2 to 2 again.
        from = CeilDiv(limit - 1 - start, step);
        to = FloorDiv(-start, step);
    }
    lo = std::max(lo, from);
    hi = std::min(hi, to);
    return lo <= hi;
}

// A disc inscribed in the device box [x0, x1) x [y0, y1), outlined in black
// `outline` pixels deep and filled with `fill`. A pixel belongs to an ellipse
// when its centre lies inside or on it, decided in integers so that the disc
// is exactly symmetric.
void DrawDisc(const PixelView& view, PixelRect box, int outline, std::uint32_t fill) {
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    if (w <= 0 || h <= 0)
        return;
    const std::int64_t iw = w - 2 * std::int64_t{outline};
    const std::int64_t ih = h - 2 * std::int64_t{outline};
    const PixelRect clip = box.Intersected(view.Bounds());
    for (int y = clip.top; y < clip.bottom; ++y) {
        // Twice the distance from the box's centre, so that it stays whole.
        const std::int64_t dy = 2 * static_cast<std::int64_t>(y) + 1 - box.top - box.bottom;
        std::uint32_t* row = view.Row(y);
        for (int x = clip.left; x < clip.right; ++x) {
            // In a box from 0 to 4, the pixels 0 to 3 give -3, -1, 1 and 3, equal on both sides of
            // the centre.
            const std::int64_t dx = 2 * static_cast<std::int64_t>(x) + 1 - box.left - box.right;
            // The ellipse equation multiplied out to avoid division. In a 4 x 4 box the corner
            // gives 144 + 144 > 256 and stays out, while its neighbour gives 16 + 144 and is in.
            if (dx * dx * h * h + dy * dy * w * w > w * w * h * h)
                continue;
            // When the outline takes up the whole box there is no inner ellipse, and the disc
            // comes out all black.
            const bool inner =
                iw > 0 && ih > 0 && dx * dx * ih * ih + dy * dy * iw * iw <= iw * iw * ih * ih;
            row[x] = inner ? fill : Black;
        }
    }
}

// The logical coordinate a device pixel samples the picture at: its top-left
// corner, as a logical pixel's. At scale 1 that is the pixel's own coordinate.
double Logical(int device, double scale) {
    return device / scale;
}

} // namespace

PixelRect PixelRect::United(const PixelRect& other) const {
    if (other.Empty())
        return *this;
    if (Empty())
        return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

PixelRect PixelRect::Intersected(const PixelRect& other) const {
    PixelRect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    // Rectangles that don't meet would give a negative width; the plain empty one keeps that out
    // of the loops and byte counts.
    return r.Empty() ? PixelRect{} : r;
}

int ToDevice(double logical, double scale) {
    // Halves go up on both sides of zero, 2.5 to 3 and -2.5 to -2, so rounding doesn't change
    // direction at the origin.
    return static_cast<int>(std::floor(logical * scale + 0.5));
}

int DeviceLength(int logical, double scale) {
    return static_cast<int>(std::lround(logical * scale));
}

void Fill(const PixelView& view, std::uint32_t value) {
    FillRect(view, view.Bounds(), value);
}

void FillRect(const PixelView& view, PixelRect rect, std::uint32_t value) {
    rect = rect.Intersected(view.Bounds());
    for (int y = rect.top; y < rect.bottom; ++y)
        std::fill(view.Row(y) + rect.left, view.Row(y) + rect.right, value);
}

void CopyRect(const PixelView& to, const PixelView& from, PixelRect rect) {
    rect = rect.Intersected(to.Bounds()).Intersected(from.Bounds());
    const auto bytes = static_cast<std::size_t>(rect.Width()) * sizeof(std::uint32_t);
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(to.Row(y) + rect.left, from.Row(y) + rect.left, bytes);
}

void DrawTargets(const PixelView& view, const game::BoardGeometry& board, double scale) {
    // At least one pixel, or a small scale such as 0.25 would round the outline away.
    const int outline = std::max(1, game::RoundHalfEven(scale));
    for (int k = 1; k <= game::TargetCount; ++k) {
        const int left = board.Left(k);
        for (int ring = 0; ring < RingCount; ++ring) {
            const int inset = ring * board.f;
            if (board.a - 2 * inset <= 0)
                continue;
            // Each edge is scaled on its own, so equal logical sizes can differ by a pixel: at
            // scale 1.5, 10 to 15 becomes 15 to 23 and 11 to 16 becomes 17 to 24.
            const PixelRect box{ToDevice(left + inset, scale),
                                ToDevice(game::BoardGeometry::Top + inset, scale),
                                ToDevice(left + board.a - inset, scale),
                                ToDevice(game::BoardGeometry::Top + board.a - inset, scale)};
            DrawDisc(view, box, outline, ring % 2 == 0 ? Yellow : Red);
        }
    }
}

int LabelLeft(const game::BoardGeometry& board, int k, int textWidth) {
    return game::RoundHalfEven(board.Left(k) + board.a * 0.5 - textWidth * 0.5);
}

int LabelTop(const game::BoardGeometry& board) {
    return board.a + LabelGapBelowDiscs;
}

ArrowPicture ArrowPicture::FromBmp(std::span<const std::uint8_t> bytes) {
    // Little-endian reads without a bounds test, so they are used after the size check below and
    // at offsets within the 54 header bytes.
    const auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    };
    constexpr std::size_t FileHeader = 14;
    constexpr std::size_t InfoHeader = 40;
    if (bytes.size() < FileHeader + InfoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const std::uint32_t offset = u32(10);
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto height = static_cast<std::int32_t>(u32(22));
    // Accepts uncompressed 24-bit pixels in one plane at the exact size; a negative height is the
    // BMP sign for rows stored from the top.
    if (u32(14) < InfoHeader || width != Width || (height != Height && height != -Height) ||
        u16(26) != 1 || u16(28) != 24 || u32(30) != 0)
        return {};
    // BMP rows are padded to a multiple of 4 bytes: 47 * 3 = 141 becomes 144.
    constexpr std::size_t RowBytes = (std::size_t{Width} * 3 + 3) / 4 * 4;
    // The offset is compared first, because the unsigned subtraction would wrap round if it were
    // past the end.
    if (offset > bytes.size() || bytes.size() - offset < RowBytes * Height)
        return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width) * Height);
    for (int row = 0; row < Height; ++row) {
        const std::size_t stored = height > 0 ? Height - 1 - row : row; // bottom-up unless negative
        const std::uint8_t* line = bytes.data() + offset + stored * RowBytes;
        for (int column = 0; column < Width; ++column) {
            const std::uint8_t* bgr = line + static_cast<std::ptrdiff_t>(column) * 3;
            pixels[row * Width + column] = 0xFF000000u | bgr[2] << 16 | bgr[1] << 8 | bgr[0];
        }
    }
    return FromPixels(pixels);
}

ArrowPicture ArrowPicture::FromPixels(std::span<const std::uint32_t> pixels) {
    ArrowPicture picture;
    if (pixels.size() != static_cast<std::size_t>(Width) * Height)
        return picture;
    picture.pixels_.reserve(pixels.size());
    for (const std::uint32_t p : pixels) {
        // The alpha that comes in is ignored: 0x00FFFFFF counts as white and turns transparent,
        // and black is kept as 0xFF000000, distinct from 0.
        const std::uint32_t opaque = p | 0xFF000000u;
        picture.pixels_.push_back(opaque == TransparentWhite ? 0 : opaque);
    }
    return picture;
}

PixelRect ArrowBounds(const PixelView& view, int x, int y, int angle, double scale) {
    const double cosA = game::CosAngle(angle);
    const double sinA = game::SinAngle(angle);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const double px : {-HalfWidth, HalfWidth})
        for (const double py : {-HalfHeight, HalfHeight}) {
            const double sx = (x + px * cosA - py * sinA) * scale;
            const double sy = (y + px * sinA + py * cosA) * scale;
            minX = first ? sx : std::min(minX, sx);
            maxX = first ? sx : std::max(maxX, sx);
            minY = first ? sy : std::min(minY, sy);
            maxY = first ? sy : std::max(maxY, sy);
            first = false;
        }
    // Truncated towards zero, the far edges included.
    const PixelRect box{static_cast<int>(std::trunc(minX)), static_cast<int>(std::trunc(minY)),
                        static_cast<int>(std::trunc(maxX)) + 1,
                        static_cast<int>(std::trunc(maxY)) + 1};
    return box.Intersected(view.Bounds());
}

// Works out the source of every pixel in the box separately in floating point, without the spans
// and rounded steps of DrawArrow.
PixelRect DrawArrowExact(const PixelView& view, int x, int y, int angle,
                         const ArrowPicture& picture, double scale) {
    const double cosA = game::CosAngle(angle);
    const double sinA = game::SinAngle(angle);
    const PixelRect box = ArrowBounds(view, x, y, angle, scale);
    for (int v = box.top; v < box.bottom; ++v) {
        std::uint32_t* line = view.Row(v);
        const double dy = Logical(v, scale) - y;
        for (int u = box.left; u < box.right; ++u) {
            const double dx = Logical(u, scale) - x;
            // Floored before the test: -0.5 becomes -1 and is refused, where a plain cast would
            // make it column 0.
            const double column = std::floor(HalfWidth + dx * cosA + dy * sinA);
            const double row = std::floor(HalfHeight - dx * sinA + dy * cosA);
            if (column < 0 || column >= ArrowPicture::Width || row < 0 ||
                row >= ArrowPicture::Height)
                continue;
            if (const std::uint32_t pixel =
                    picture.At(static_cast<int>(column), static_cast<int>(row)))
                line[u] = pixel;
        }
    }
    return box;
}

// Does the work of DrawArrowExact with integer additions per pixel. Each rounded step is off by up
// to half of 1/65536, about 0.002 of a picture pixel after 300 steps, so a sample very close to an
// edge can land on the neighbour.
PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    double scale) {
    constexpr double One = 65536.0; // 16.16 fixed point
    const double cosA = game::CosAngle(angle);
    const double sinA = game::SinAngle(angle);
    const PixelRect box = ArrowBounds(view, x, y, angle, scale);
    // Along a row the sampled column and row are linear in the pixel: start at
    // the box's left edge and step, visiting only the span where both fall
    // inside the picture.
    const auto columnStep = static_cast<std::int64_t>(std::lround(cosA / scale * One));
    // One device pixel is 1 / scale of a logical one: for a sine of 1 at scale 2 the row falls by
    // 32768, half a picture pixel.
    const auto rowStep = static_cast<std::int64_t>(std::lround(-sinA / scale * One));
    const double dxLeft = Logical(box.left, scale) - x;
    for (int v = box.top; v < box.bottom; ++v) {
        std::uint32_t* line = view.Row(v);
        const double dy = Logical(v, scale) - y;
        // Rounded to the nearest step, so that a sample sitting exactly on a
        // pixel's edge (the table's 6e-17 aside) stays on it.
        const std::int64_t column0 = std::llround((HalfWidth + dxLeft * cosA + dy * sinA) * One);
        const std::int64_t row0 = std::llround((HalfHeight - dxLeft * sinA + dy * cosA) * One);
        std::int64_t lo = 0;
        std::int64_t hi = box.right - 1 - box.left;
        if (!NarrowFixedSpan(column0, columnStep, std::int64_t{ArrowPicture::Width} << 16, lo,
                             hi) ||
            !NarrowFixedSpan(row0, rowStep, std::int64_t{ArrowPicture::Height} << 16, lo, hi))
            continue;
        std::int64_t column = column0 + lo * columnStep;
        std::int64_t row = row0 + lo * rowStep;
        std::uint32_t* out = line + box.left + lo;
        // No bounds test is needed: NarrowFixedSpan checked these same integers, and as they are
        // not negative the shift by 16 is the floor, 98304 (1.5) giving 1.
        for (std::int64_t k = lo; k <= hi; ++k, ++out, column += columnStep, row += rowStep)
            if (const std::uint32_t pixel =
                    picture.At(static_cast<int>(column >> 16), static_cast<int>(row >> 16)))
                *out = pixel;
    }
    return box;
}

bool PixelSurface::Create(int logicalWidth, int logicalHeight, double scale) {
    // A zero, negative or NaN scale falls back to 1, as later code divides by it.
    scale_ = scale > 0 ? scale : 1.0;
    const int width = std::max(1, DeviceLength(logicalWidth, scale_));
    const int height = std::max(1, DeviceLength(logicalHeight, scale_));
    // Everything is emptied before the tests, so a failed Create leaves no old surface or cache
    // behind.
    pixels_ = {};
    tickBoard_ = {};
    tickBoardWidth_ = -1;
    onTickBoard_ = false;
    width_ = height_ = 0;
    changed_ = {};
    if (width > MaxSide || height > MaxSide)
        return false;
    try {
        pixels_.resize(static_cast<std::size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        pixels_ = {};
        return false;
    }
    width_ = width;
    height_ = height;
    FillBlack();
    return true;
}

void PixelSurface::FillBlack() {
    Fill(View(), Black);
    onTickBoard_ = false;
    Changed(View().Bounds());
}

void PixelSurface::DrawBoard(game::BoardForm form,
                             const std::array<std::string, game::TargetCount>& names,
                             int clientWidth, LabelPainter& labels) {
    if (!Exists())
        return;
    const PixelRect all = View().Bounds();
    if (form == game::BoardForm::QuestionStart) {
        PaintBoard(View(), form, names, clientWidth, labels);
        onTickBoard_ = false;
        Changed(all);
        return;
    }
    // The scale needs no test here, because Create empties the cache whenever it sets one.
    if (tickBoard_.size() != pixels_.size() || tickBoardWidth_ != clientWidth ||
        tickBoardNames_ != names) {
        onTickBoard_ = false;
        // Marked invalid until the painting is done, so that an exception from it can't leave a
        // half-painted cache in use.
        tickBoardWidth_ = -1;
        try {
            tickBoard_.resize(pixels_.size());
        } catch (const std::bad_alloc&) { // no memory for the cache: draw straight away
            tickBoard_ = {};
            PaintBoard(View(), form, names, clientWidth, labels);
            Changed(all);
            return;
        }
        PaintBoard({tickBoard_.data(), width_, height_, width_}, form, names, clientWidth, labels);
        tickBoardWidth_ = clientWidth;
        tickBoardNames_ = names;
    }
    const PixelView cache{tickBoard_.data(), width_, height_, width_};
    // On top of an intact tick board only the area under the arrows needs restoring, which is
    // empty if none was drawn.
    const PixelRect restore = onTickBoard_ ? coveredSinceTickBoard_ : all;
    CopyRect(View(), cache, restore);
    Changed(restore);
    onTickBoard_ = true;
    coveredSinceTickBoard_ = {};
}

void PixelSurface::DrawArrow(int x, int y, int angle, const ArrowPicture& picture) {
    if (!Exists() || picture.Empty())
        return;
    const PixelRect box = drawing::DrawArrow(View(), x, y, angle, picture, scale_);
    // Several arrows between two boards add up, so the next restore wipes them all.
    if (onTickBoard_)
        coveredSinceTickBoard_ = coveredSinceTickBoard_.United(box);
    Changed(box);
}

// Empties the record as it hands it over, so a second call with no drawing in between returns an
// empty area.
PixelRect PixelSurface::TakeChanged() {
    const PixelRect changed = changed_;
    changed_ = {};
    return changed;
}

void PixelSurface::PaintBoard(const PixelView& view, game::BoardForm form,
                              const std::array<std::string, game::TargetCount>& names,
                              int clientWidth, LabelPainter& labels) const {
    Fill(view, Yellow);
    const game::BoardGeometry board(clientWidth);
    // The labels stand below the discs and never meet them, so all the labels
    // then all the discs give the same picture as target after target.
    for (int k = 1; k <= game::TargetCount; ++k) {
        const std::string& name = names[k - 1];
        labels.DrawLabel(view, scale_, LabelLeft(board, k, labels.TextWidth(name)), LabelTop(board),
                         name, form == game::BoardForm::QuestionStart);
    }
    DrawTargets(view, board, scale_);
}

} // namespace drawing

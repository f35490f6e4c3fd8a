#include "Arrow.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

constexpr double HalfWidth = ArrowPicture::Width / 2.0;
constexpr double HalfHeight = ArrowPicture::Height / 2.0;
constexpr std::uint32_t TransparentWhite = 0xFFFFFFFF;

// Division rounded towards minus and plus infinity (the divisor is not 0).
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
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
        from = CeilDiv(-start, step);
        to = FloorDiv(limit - 1 - start, step);
    } else {
        from = CeilDiv(limit - 1 - start, step);
        to = FloorDiv(-start, step);
    }
    lo = std::max(lo, from);
    hi = std::min(hi, to);
    return lo <= hi;
}

} // namespace

double SampleLogical(int device, double scale) {
    return device / scale;
}

ArrowPicture ArrowPicture::FromBmp(std::span<const std::uint8_t> bytes) {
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
    if (u32(14) < InfoHeader || width != Width || (height != Height && height != -Height) ||
        u16(26) != 1 || u16(28) != 24 || u32(30) != 0)
        return {};
    constexpr std::size_t RowBytes = (std::size_t{Width} * 3 + 3) / 4 * 4;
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
    const auto rowStep = static_cast<std::int64_t>(std::lround(-sinA / scale * One));
    const double dxLeft = SampleLogical(box.left, scale) - x;
    for (int v = box.top; v < box.bottom; ++v) {
        std::uint32_t* line = view.Row(v);
        const double dy = SampleLogical(v, scale) - y;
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
        for (std::int64_t k = lo; k <= hi; ++k, ++out, column += columnStep, row += rowStep)
            if (const std::uint32_t pixel =
                    picture.At(static_cast<int>(column >> 16), static_cast<int>(row >> 16)))
                *out = pixel;
    }
    return box;
}

} // namespace drawing

#pragma once

#include "Arrow.h"
#include "Geometry.h"

#include <cmath>

namespace reference {

// The arrow by the plain rule, in doubles: every device pixel of `where` (the
// whole view unless told) samples the picture at column
// floor(23.5 + dx cos + dy sin) and row floor(144 - dx sin + dy cos), dx and
// dy its logical distance from the centre; outside the picture, or on white,
// the pixel is left as it is. The tests hold the game's fixed-point drawing
// to it, and the benchmarks time it beside that drawing.
inline void DrawArrowByThePlainRule(const drawing::PixelView& view, int x, int y, int angle,
                                    const drawing::ArrowPicture& picture, double scale = 1.0,
                                    drawing::PixelRect where = {}) {
    using drawing::ArrowPicture;
    if (where.Empty())
        where = view.Bounds();
    const double cosA = game::CosAngle(angle);
    const double sinA = game::SinAngle(angle);
    for (int v = where.top; v < where.bottom; ++v)
        for (int u = where.left; u < where.right; ++u) {
            const double dx = drawing::SampleLogical(u, scale) - x;
            const double dy = drawing::SampleLogical(v, scale) - y;
            const double column = std::floor(ArrowPicture::Width / 2.0 + dx * cosA + dy * sinA);
            const double row = std::floor(ArrowPicture::Height / 2.0 - dx * sinA + dy * cosA);
            if (column < 0 || column >= ArrowPicture::Width || row < 0 ||
                row >= ArrowPicture::Height)
                continue;
            if (const std::uint32_t pixel =
                    picture.At(static_cast<int>(column), static_cast<int>(row)))
                view.Row(v)[u] = pixel;
        }
}

} // namespace reference

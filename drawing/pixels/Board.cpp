#include "Board.h"

#include <algorithm>
#include <cstdint>

namespace drawing {

namespace {

constexpr int RingCount = 4;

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
            const std::int64_t dx = 2 * static_cast<std::int64_t>(x) + 1 - box.left - box.right;
            if (dx * dx * h * h + dy * dy * w * w > w * w * h * h)
                continue;
            const bool inner =
                iw > 0 && ih > 0 && dx * dx * ih * ih + dy * dy * iw * iw <= iw * iw * ih * ih;
            row[x] = inner ? fill : Black;
        }
    }
}

} // namespace

void DrawTargets(const PixelView& view, const game::BoardGeometry& board, double scale) {
    const int outline = std::max(1, game::RoundHalfEven(scale));
    for (int k = 1; k <= game::TargetCount; ++k) {
        const int left = board.Left(k);
        for (int ring = 0; ring < RingCount; ++ring) {
            const int inset = ring * board.f;
            if (board.a - 2 * inset <= 0)
                continue;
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

} // namespace drawing

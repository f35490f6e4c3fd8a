#pragma once

// The arrow picture and its drawing, turned by the aiming angle.

#include "Pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace drawing {

// The arrow picture, 47 x 288, pointing up; pure white is transparent.
class ArrowPicture {
public:
    static constexpr int Width = 47;
    static constexpr int Height = 288;

    // Reads the picture from a 24-bit bottom-up BMP file's bytes; empty when
    // they are not a 47 x 288 24-bit picture.
    static ArrowPicture FromBmp(std::span<const std::uint8_t> bytes);
    // From rows of 0xAARRGGBB pixels, top down; empty when the count is wrong.
    static ArrowPicture FromPixels(std::span<const std::uint32_t> pixels);

    bool Empty() const { return pixels_.empty(); }
    // 0 where the picture is transparent, otherwise an opaque 32-bit pixel.
    std::uint32_t At(int column, int row) const { return pixels_[row * Width + column]; }

private:
    std::vector<std::uint32_t> pixels_;
};

// The device pixels the arrow centred on (x, y) and turned by angle may touch:
// the turned picture's bounding box, truncated towards zero, clipped to the view.
PixelRect ArrowBounds(const PixelView& view, int x, int y, int angle, double scale);

// Where the picture, once turned, can leave its mark: for each device row
// near its centre, the run of pixels that may sample an opaque picture pixel.
// Drawing the arrow and wiping it off visit these runs only, not the whole
// turned box: a diagonal arrow fills a fifth of its box, and at x 2 the box
// is four times as many pixels. The runs of an angle are worked out the first
// time it is drawn, from every opaque picture pixel's square, a quarter of a
// device pixel wider all round: so they hold every pixel the sampling rule
// can reach, wherever the centre falls between device pixels, and a little
// more.
class ArrowSpans {
public:
    // Forgets every angle: the runs now follow this picture at this scale.
    void Reset(const ArrowPicture& picture, double scale);
    bool Follows(const ArrowPicture& picture, double scale) const {
        return picture_ == &picture && scale_ == scale;
    }

    // Calls run(v, left, right) for each device row v the arrow centred on
    // the logical point (x, y) and turned by angle may cover within `clip`,
    // with the pixels [left, right) of that row.
    template <class Run> void Visit(int x, int y, int angle, const PixelRect& clip, Run&& run);

private:
    struct Span {
        int left; // relative to the centre, both included; left > right when empty
        int right;
    };
    struct Angle {
        bool worked = false;
        int first = 0; // the rows it covers, relative to the first slot's
        int last = -1;
    };
    static constexpr int Angles = 256;

    // The runs of one angle, worked out on first use.
    const Angle& Of(int angle);
    Span* Rows(int slot) { return rows_.get() + static_cast<std::ptrdiff_t>(slot) * rowsPerAngle_; }

    const ArrowPicture* picture_ = nullptr;
    double scale_ = 1.0;
    // Rows relative to the centre's row that any angle may reach: from
    // lowestRow_, rowsPerAngle_ of them.
    int lowestRow_ = 0;
    int rowsPerAngle_ = 0;
    std::array<Angle, Angles> angles_{};
    // Left uninitialised until an angle is worked out, so that angles never
    // drawn take no memory.
    std::unique_ptr<Span[]> rows_;
};

template <class Run>
void ArrowSpans::Visit(int x, int y, int angle, const PixelRect& clip, Run&& run) {
    const Angle& a = Of(angle);
    const Span* rows = Rows(angle & (Angles - 1));
    const double cx = x * scale_;
    const double cy = y * scale_;
    // Entry i of the table holds the pixels whose distance below the centre
    // lies in [lowestRow_ + i, lowestRow_ + i + 1): exactly one device row,
    // base + i.
    const int base = static_cast<int>(std::ceil(cy + lowestRow_));
    const int floorX = static_cast<int>(std::floor(cx));
    const int ceilX = static_cast<int>(std::ceil(cx));
    const int from = std::max(a.first, clip.top - base);
    const int to = std::min(a.last, clip.bottom - 1 - base);
    for (int i = from; i <= to; ++i) {
        const int left = std::max(clip.left, floorX + rows[i].left);
        const int right = std::min(clip.right, ceilX + rows[i].right + 1);
        if (left < right)
            run(base + i, left, right);
    }
}

// Draws the picture centred on the logical point (x, y), turned by angle
// (1/256 of a turn, clockwise): each device pixel of its box samples the
// picture at column floor(23.5 + dx cos + dy sin) and row
// floor(144 - dx sin + dy cos), dx and dy its logical distance from the
// centre (nearest pixel, white transparent). Steps along each row in 16.16
// fixed point. Returns the box it visited.
PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    double scale = 1.0);
// The same, visiting only the runs of `spans` (which follow the picture at
// the scale): the same pixels, drawn the same.
PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    ArrowSpans& spans, double scale);

// The logical coordinate a device pixel samples the picture at: its top-left
// corner, as a logical pixel's. At scale 1 that is the pixel's own coordinate.
double SampleLogical(int device, double scale);

} // namespace drawing

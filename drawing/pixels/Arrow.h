#pragma once

// The arrow picture and its drawing, turned by the aiming angle.

#include "Pixels.h"

#include <cstdint>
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

// Draws the picture centred on the logical point (x, y), turned by angle
// (1/256 of a turn, clockwise): each device pixel of its box samples the
// picture at column floor(23.5 + dx cos + dy sin) and row
// floor(144 - dx sin + dy cos), dx and dy its logical distance from the
// centre (nearest pixel, white transparent). Steps along each row in 16.16
// fixed point. Returns the box it visited.
PixelRect DrawArrow(const PixelView& view, int x, int y, int angle, const ArrowPicture& picture,
                    double scale = 1.0);

// The logical coordinate a device pixel samples the picture at: its top-left
// corner, as a logical pixel's. At scale 1 that is the pixel's own coordinate.
double SampleLogical(int device, double scale);

} // namespace drawing

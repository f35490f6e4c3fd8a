#pragma once

// The board's pixel work in plain C++, shared by both front ends: a 32-bit
// pixel buffer and what is done to it (fills, copies, the rings of the
// targets, the turned arrow, the surface that keeps them). Only the labels'
// text goes through a toolkit (see LabelPainter in Board.h).
//
// Every rule stays in logical pixels (the board's geometry, the arrow's
// centre and angle); a surface has a device scale (1 on an ordinary screen,
// 1.5 or 2 on a high-density one) and is drawn at device pixels. At scale 1
// a device pixel is a logical pixel.

#include <cstddef>
#include <cstdint>

namespace drawing {

// Colours of the board, as raw pixel values of a 32-bit surface (0xAARRGGBB).
inline constexpr std::uint32_t Yellow = 0xFFFFFF00;
inline constexpr std::uint32_t Red = 0xFFFF0000;
inline constexpr std::uint32_t Black = 0xFF000000;

// A rectangle of device pixels, right and bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect United(const PixelRect& other) const;
    PixelRect Intersected(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

// A view of 32-bit pixels owned elsewhere: stride is in pixels.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    PixelRect Bounds() const { return {0, 0, width, height}; }
};

// Logical to device pixels: the nearest device pixel edge.
int ToDevice(double logical, double scale);
// The device size of a logical length, as the window system rounds it.
int DeviceLength(int logical, double scale);

void Fill(const PixelView& view, std::uint32_t value);
void FillRect(const PixelView& view, PixelRect rect, std::uint32_t value);
// Copies a rectangle from a view of the same size.
void CopyRect(const PixelView& to, const PixelView& from, PixelRect rect);

} // namespace drawing

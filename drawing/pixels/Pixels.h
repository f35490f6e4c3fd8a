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

#include "DesignData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace drawing {

// An opaque colour as a raw pixel value of a 32-bit surface. The desktop's
// window systems take words of 0xAARRGGBB (B, G, R, A in memory); the page's
// canvas takes R, G, B, A in memory, so the page keeps its surface in that
// order and puts it on the canvas as it stands.
constexpr std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
#ifdef __EMSCRIPTEN__
    return 0xFF000000u | b << 16 | g << 8 | r;
#else
    return 0xFF000000u | r << 16 | g << 8 | b;
#endif
}

constexpr std::uint32_t Opaque(game::design::Colour c) {
    return Opaque(c.red, c.green, c.blue);
}

// Colours of the board.
inline constexpr std::uint32_t Yellow = Opaque(game::design::Yellow);
inline constexpr std::uint32_t Red = Opaque(game::design::Red);
inline constexpr std::uint32_t Black = Opaque(game::design::Black);

// A rectangle of device pixels, right and bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // The smallest rectangle holding both (an empty one adds nothing).
    // Inline: a tick unites a row's run with its band for every row it draws.
    PixelRect United(const PixelRect& other) const {
        if (other.Empty())
            return *this;
        if (Empty())
            return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    PixelRect Intersected(const PixelRect& other) const {
        const PixelRect r{std::max(left, other.left), std::max(top, other.top),
                          std::min(right, other.right), std::min(bottom, other.bottom)};
        return r.Empty() ? PixelRect{} : r;
    }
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
// Sets the n > 0 pixels from p on to value. An arrow's rows are runs of one
// colour, most of a few pixels, some tens long at x 2 (shaft and head): those
// take four pixels a store, not one.
inline void FillRun(std::uint32_t* p, int n, std::uint32_t value) {
    // Short runs take a fixed number of stores that may overlap, not a loop
    // whose end the processor would have to guess run after run.
    if (n < 4) {
        p[0] = value;
        p[n >> 1] = value;
        p[n - 1] = value;
        return;
    }
    using Four = std::uint32_t __attribute__((vector_size(16)));
    const Four four{value, value, value, value};
    std::uint32_t* const last = p + n - 4; // the last four, which the others may overlap
    for (; p < last; p += 4)
        std::memcpy(p, &four, sizeof four);
    std::memcpy(last, &four, sizeof four);
}
void FillRect(const PixelView& view, PixelRect rect, std::uint32_t value);
// Copies a rectangle from a view of the same size.
void CopyRect(const PixelView& to, const PixelView& from, PixelRect rect);

} // namespace drawing

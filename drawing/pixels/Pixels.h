#pragma once

// The board's pixel work in plain C++, shared by both front ends; only the
// labels' text goes through a toolkit (LabelPainter, Board.h). The rules stay
// in logical pixels; a surface is drawn at device pixels, at scale 1, 1.5, 2...

#include "DesignData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace drawing {

// An opaque colour as a surface's pixel: a 0xAARRGGBB word on the desktop,
// R, G, B, A bytes on the page, whose canvas then takes the surface as it is.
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
// Sets the n > 0 pixels from p on to value, four a store: an arrow's runs
// are a few pixels long, some tens at x 2.
inline void FillRun(std::uint32_t* p, int n, std::uint32_t value) {
    // Stores that may overlap, not a loop whose end the processor must guess.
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

/*
 * Turns logical lengths into device pixels and fills or copies rectangles, clipped to the views so
 * that no write lands outside them.
 */
#include "Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drawing {

// Halves go up, below zero too: at scale 1.5, -1 gives -1 here, but -2 from DeviceLength, which
// rounds halves away from zero.
int ToDevice(double logical, double scale) {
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

} // namespace drawing

#pragma once

#include "Arrow.h"
#include "Pixels.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

// A buffer of pixels for a test to draw on and read back.
struct Canvas {
    Canvas(int width, int height, std::uint32_t fill)
        : width(width)
        , height(height)
        , pixels(static_cast<std::size_t>(width) * height, fill) {}

    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    drawing::PixelView View() { return {pixels.data(), width, height, width}; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The checked-in picture's bytes.
inline std::vector<std::uint8_t> ArrowFileBytes() {
    std::ifstream file(ARROW_BMP, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

inline drawing::ArrowPicture ArrowFromFile() {
    return drawing::ArrowPicture::FromBmp(ArrowFileBytes());
}

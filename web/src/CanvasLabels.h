#pragma once

#include "Board.h"

#include <cstdint>
#include <string>
#include <vector>

// The targets' labels in the page: the browser lays out and rasterises the
// text in the labels' font, and the glyphs' coverage is laid over the
// surface's pixels here, in black.
class CanvasLabels final : public drawing::LabelPainter {
public:
    // Gives the page the labels' font.
    CanvasLabels();

    int TextWidth(const std::string& name) override;
    void DrawLabel(const drawing::PixelView& view, double scale, int x, int y,
                   const std::string& name, bool blackBar) override;

private:
    std::vector<std::uint8_t> coverage_;
    int ascent_;
};

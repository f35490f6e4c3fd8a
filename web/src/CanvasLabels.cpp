#include "CanvasLabels.h"

#include "DesignData.h"
#include "PageModule.h"

#include <algorithm>
#include <cmath>

namespace {

// Glyphs may reach a little beyond their advance (the italic-free design font
// barely does); the coverage is taken over the cell widened by this margin.
constexpr int Overhang = 2;

} // namespace

CanvasLabels::CanvasLabels()
    // The baseline lies the font's ascent below the top of the text cell, in
    // whole pixels as the desktop's text measures it.
    : ascent_(static_cast<int>(std::lround(
          page::LabelFont(game::design::DefaultFont.family->name, drawing::LabelFontPixels)))) {}

int CanvasLabels::TextWidth(const std::string& name) {
    return page::LabelWidth(name);
}

void CanvasLabels::DrawLabel(const drawing::PixelView& view, double scale, int x, int y,
                             const std::string& name, bool blackBar) {
    const int w = TextWidth(name);
    const drawing::PixelRect cell{drawing::ToDevice(x, scale), drawing::ToDevice(y, scale),
                                  drawing::ToDevice(x + w, scale),
                                  drawing::ToDevice(y + drawing::LabelCellHeight, scale)};
    if (blackBar) {
        // Black glyphs on a black cell: the bar is all that shows.
        drawing::FillRect(view, cell, drawing::Black);
        return;
    }
    const int margin = drawing::DeviceLength(Overhang, scale);
    const drawing::PixelRect area{cell.left - margin, cell.top, cell.right + margin,
                                  cell.bottom + margin};
    const drawing::PixelRect visible = area.Intersected(view.Bounds());
    if (visible.Empty())
        return;
    coverage_.assign(static_cast<std::size_t>(area.Width()) * area.Height(), 0);
    page::LabelCoverage(name, scale, x * scale - area.left, (y + ascent_) * scale - area.top,
                        area.Width(), area.Height(), coverage_.data());
    for (int v = visible.top; v < visible.bottom; ++v) {
        std::uint32_t* row = view.Row(v);
        const std::uint8_t* alpha =
            coverage_.data() + static_cast<std::size_t>(v - area.top) * area.Width();
        for (int u = visible.left; u < visible.right; ++u) {
            const std::uint32_t a = alpha[u - area.left];
            if (a == 0)
                continue;
            // Black laid over the pixel with the glyph's coverage.
            const std::uint32_t p = row[u];
            const auto keep = [a](std::uint32_t channel) { return channel * (255 - a) / 255; };
            row[u] = 0xFF000000u | keep(p >> 16 & 0xFF) << 16 | keep(p >> 8 & 0xFF) << 8 |
                     keep(p & 0xFF);
        }
    }
}

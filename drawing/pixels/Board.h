#pragma once

// The board's targets and where their labels go.

#include "DesignData.h"
#include "GameState.h"
#include "Geometry.h"
#include "Pixels.h"

#include <string>

namespace drawing {

// The labels' font is the design's default font, "MS Sans Serif" 8 points:
// 11 pixels high at 96 dpi, with a text cell 13 pixels high.
inline constexpr int LabelFontPixels = game::design::DefaultFont.pixels;
inline constexpr int LabelCellHeight = 13;
// Labels start at a + 30, 10 pixels below the discs.
inline constexpr int LabelGapBelowDiscs = 30;

// The four concentric discs of every target, each with a 1-pixel black outline
// (one logical pixel, rounded to whole device pixels): yellow, red, yellow,
// red, with the box's right and bottom edges exclusive.
void DrawTargets(const PixelView& view, const game::BoardGeometry& board, double scale);

// Where the label of a name w logical pixels wide starts (logical pixels):
// centred under target k, its text cell's top at a + 30.
int LabelLeft(const game::BoardGeometry& board, int k, int textWidth);
int LabelTop(const game::BoardGeometry& board);

// Draws the labels' text: the one thing each toolkit does its own way.
class LabelPainter {
public:
    virtual ~LabelPainter() = default;
    // The width of a name in the label font, in logical pixels.
    virtual int TextWidth(const std::string& name) = 0;
    // Writes a name with its text cell's top-left corner at the logical
    // point (x, y): black glyphs on a transparent background, or, with
    // blackBar, on a black cell w x 13 (the glyphs then disappear in it).
    virtual void DrawLabel(const PixelView& view, double scale, int x, int y,
                           const std::string& name, bool blackBar) = 0;
};

} // namespace drawing

#pragma once

#include "DesignData.h"

// How large the page shows the game on a screen, as the browser's zoom would:
// every figure of the game stays in logical pixels, and the page magnifies
// them all together (board, targets, labels, panel and boxes).
namespace web {

// The definition (Label1) is written 13 pixels high, as the design has it. On a large
// screen it should stay at least 2.5 % of the page's height: the page is
// magnified until its height is at most this many logical pixels.
inline constexpr int DefinitionFontPixels = game::design::panel::Label1.font.pixels;
inline constexpr int ReadableHeight = DefinitionFontPixels * 40;

struct PageView {
    double zoom;     // CSS pixels of the page per logical pixel of the game
    int clientWidth; // the game's client area, in logical pixels
    int clientHeight;
};

// The view of the game for a page of this many CSS pixels. The client area is
// never smaller than the design's 688 x 450, at which nothing of the board or
// the panel overlaps: a smaller page is zoomed out until it fits. A larger one
// is magnified, in quarter steps, until the definition is readable from the
// back of a class, as long as the client area keeps the design's size.
PageView FitGame(int pageWidth, int pageHeight);

} // namespace web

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
// On a small screen the definition is read from arm's length: drawn smaller
// than this many CSS pixels, it is too small to read.
inline constexpr double SmallestReadableDefinition = 11;

struct PageView {
    double zoom;     // CSS pixels of the page per logical pixel of the game
    int clientWidth; // the game's client area, in logical pixels
    int clientHeight;
    // The definition is too small to read, and would be larger were the
    // screen turned (a phone held upright): the page asks for it to be.
    bool askToTurn;
};

// The view of the game for a page of this many CSS pixels. The client area is
// never smaller than the design's 688 x 450, at which nothing of the board or
// the panel overlaps: a smaller page is zoomed out until it fits. A larger one
// is magnified, in quarter steps, until the definition is readable from the
// back of a class, as long as the client area keeps the design's size.
// Where the page is too narrow for the definition to be read and the screen
// turned would show it larger, the page asks for the screen to be turned.
PageView FitGame(int pageWidth, int pageHeight);

} // namespace web

#pragma once

#include "DesignData.h"
#include "Texts.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

// The windows' design data (game::design) and texts (game::text) as Qt takes
// them.
namespace design {

// The frame around a window's client area, as the game counts it in outer
// sizes (see game::design).
inline constexpr QSize Frame{game::design::FrameWidth, game::design::FrameHeight};

inline QColor ColourOf(game::design::Colour c) {
    return {c.red, c.green, c.blue};
}

// The font by the design's family name, which the drawing library's
// substitutions turn into a free font (drawing::InstallFontSubstitutions).
QFont FontOf(const game::design::Font& font);

// A place with a zero width or height gives an empty rectangle: for a control
// that sizes itself, only its corner counts.
inline QRect RectOf(const game::design::Place& p) {
    return {p.left, p.top, p.width, p.height};
}

// Gives a window its caption, client size, background and the design's
// default font.
void DressWindow(QWidget* window, const char* caption, QSize clientSize,
                 game::design::Colour background);

// Centres a window, frame included, on its screen, with its corner on a
// whole device pixel.
void CentreOnScreen(QWidget* window);

// The logical coordinate nearest to `logical` that falls on a whole device
// pixel at a device pixel ratio.
int OnDevicePixels(int logical, double ratio);

} // namespace design

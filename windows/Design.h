#pragma once

#include "DesignData.h"
#include "Texts.h"

#include <QColor>
#include <QSize>

class QWidget;

// The windows' design data on the desktop: colours and fonts; the main
// window's sizes are the game's (game::design), and so are the texts
// (game::text).
namespace design {

// The frame around a window's client area, as the game counts it in outer
// sizes (see game::design).
inline constexpr QSize Frame{game::design::FrameWidth, game::design::FrameHeight};

inline const QColor Yellow{255, 255, 0};
inline const QColor Red{255, 0, 0};

// Family names as the design gives them; the drawing library maps them to
// free fonts (Liberation Sans, Comic Neue, DejaVu Sans).
inline constexpr const char* SansSerif = "MS Sans Serif";
inline constexpr const char* Comic = "Comic Sans MS";
inline constexpr const char* Symbol = "Symbol";
inline constexpr int SansSerifPixels = 11; // 8 points at 96 dpi

// Gives a window its caption, client size, background and the design's
// default font ("MS Sans Serif" 8 points).
void DressWindow(QWidget* window, const char* caption, QSize clientSize, const QColor& background);

// Centres a window, frame included, on its screen, with its corner on a
// whole device pixel.
void CentreOnScreen(QWidget* window);

// The logical coordinate nearest to `logical` that falls on a whole device
// pixel at a device pixel ratio.
int OnDevicePixels(int logical, double ratio);

} // namespace design

#pragma once

#include <QColor>
#include <QSize>

class QWidget;

// The windows' design data: captions, sizes, colours and fonts.
namespace design {

inline constexpr const char* MainCaption = "Tambrelune";
inline constexpr const char* ApplicationTitle = "Vortamise"; // the message boxes' caption
inline constexpr const char* ConfirmationCaption = "Confirmation";

// Outer sizes count a frame of 8 pixels across and 34 down (borders and title
// bar), so that every figure derived from them holds on any window manager.
inline constexpr int FrameWidth = 8;
inline constexpr int FrameHeight = 34;
inline constexpr QSize MainClientSize{688, 450};
inline constexpr int PanelHeight = 50;

inline constexpr int ScoreLabelFromRight = 170;
inline constexpr int SpeedButtonFromRight = 350;

inline const QColor Yellow{255, 255, 0};
inline const QColor Red{255, 0, 0};

// Family names as the design gives them; the drawing library maps them to
// free fonts (Liberation Sans, Comic Neue, DejaVu Sans).
inline constexpr const char* SansSerif = "MS Sans Serif";
inline constexpr const char* Comic = "Comic Sans MS";
inline constexpr const char* Symbol = "Symbol";
inline constexpr int SansSerifPixels = 11; // 8 points at 96 dpi

// Speed choices of the speed dialog, top to bottom.
inline constexpr int DefaultSpeedChoice = 2; // "Moyenne"
inline constexpr int DesignTimerInterval = 50;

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

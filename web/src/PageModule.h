#pragma once

#include "Pixels.h"

#include <cstdint>
#include <span>
#include <string>

// The page's module (page.js), as the C++ calls it. The calls that wait for
// the player (a box, a dialog) suspend the whole C++ stack until the page's
// promise settles.
namespace page {

void ShowMessage(const std::string& text);
// The end-of-game question: whether the player chose "&Abandon".
bool AskAbandon(const std::string& text);
void ShowWelcome();
// The speed dialog, with the choice `selected` selected when it opens; the
// index chosen when "OK" was last pressed.
int ShowSpeed(int selected);

// The page shows the game magnified this many times, boxes included (as the
// browser's zoom would); the game's figures stay in logical pixels.
void SetZoom(double zoom);
// Whether the page shows, instead of the game, that the screen should be
// turned for the game to be read.
void AskToTurn(bool asked);

// The main window, with its panel this many pixels high under the board.
void ShowMainWindow(int panelHeight);
void SetDefinition(const std::string& text);
void SetScore(const std::string& text);
void DescribeBoard(const std::string& description);
void PlaceScore(int left);
void PlaceButton(int left);

// Whether the page asks the display for animation frames.
void WantFrames(bool wanted);
// Whether a launch key (or the gamepad's d-pad up) is held; whether a finger
// (or a pen) is down on the board; the first gamepad's vertical axis, -1 (up)
// to 1. Each counts only while no box is open and the page has the focus (not
// held, no finger, 0 otherwise).
bool LaunchKeyHeld();
bool FingerOnBoard();
double StickVertical();

// Shows a surface of width x height device pixels (RGBA bytes) on the
// board's canvas, which takes its size.
void ShowBoard(const std::uint32_t* surface, int width, int height);
// Shows the rectangle `box` of the surface (width x height device pixels,
// RGBA bytes) over the board, at its place, on the arrows' own canvas, which
// lies over the rectangle `place` of the board and shows nothing else; an
// empty box shows nothing there. `scale`: device pixels per logical pixel.
void ShowArrows(const std::uint32_t* surface, int width, int height, drawing::PixelRect box,
                drawing::PixelRect place, double scale);
// Shows, on the arrows' canvas lying over `place`, rectangles of the surface:
// `rects` holds left, top, width and height of each, in device pixels.
// Nothing else on that canvas changes.
void ShowArrowBands(const std::uint32_t* surface, int width, int height, std::span<const int> rects,
                    drawing::PixelRect place);

// The labels' font, by the design's family name; returns its ascent in CSS pixels.
double LabelFont(const char* family, int pixels);
int LabelWidth(const std::string& name);
// The coverage (0..255) of a label's glyphs drawn at `scale`, with the text's
// left edge at `left` and its baseline at `baseline` (device pixels), into
// width x height bytes.
void LabelCoverage(const std::string& name, double scale, double left, double baseline, int width,
                   int height, std::uint8_t* out);

// Says a sentence in the browser's French voice, cutting short the one being
// said; says nothing where the browser has no French voice.
void Speak(const std::string& sentence);
void StopSpeaking();

// The game is over for good.
void End();

} // namespace page

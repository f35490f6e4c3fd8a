#pragma once

// The main window's design data that the game's rules and both front ends
// (the desktop's windows and the page) go by, in logical pixels and
// milliseconds. Colours, fonts and the dialogs' own layouts are each front
// end's business.
namespace game::design {

// The main window's client size, and the frame around it: outer sizes count
// 8 pixels across and 34 down (borders and title bar), whatever frame the
// window system really draws, so that every figure derived from them (the
// arrow's place, the panel's) is the same on every screen.
inline constexpr int ClientWidth = 688;
inline constexpr int ClientHeight = 450;
inline constexpr int FrameWidth = 8;
inline constexpr int FrameHeight = 34;

// The panel along the bottom of the client area, under the board.
inline constexpr int PanelHeight = 50;

// Where the panel's score label and speed button stand, by their left edges
// counted from the window's outer width. Activating the window and every
// resize place them (526 and 346 at design size): that is where the player
// sees them from start-up on. A new game first puts the score label further
// right; after a replay it stays there until the window is next resized.
inline constexpr int ScoreLabelFromRight = 170;
inline constexpr int SpeedButtonFromRight = 350;
inline constexpr int ScoreLabelFromRightAtNewGame = 100;

// The frame timer's interval until the first speed choice.
inline constexpr int TimerInterval = 50;

// The speed dialog selects "Moyenne" (the third speed) at every showing.
inline constexpr int DefaultSpeedChoice = 2;

} // namespace game::design

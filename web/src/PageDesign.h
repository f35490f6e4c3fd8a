#pragma once

// The main window's design data, as the desktop's windows have it.
namespace page_design {

// Outer sizes count a frame of 8 pixels across and 34 down around the page,
// so that every figure the game derives from them is the desktop's.
inline constexpr int FrameWidth = 8;
inline constexpr int FrameHeight = 34;
inline constexpr int PanelHeight = 50;

inline constexpr int ScoreLabelFromRight = 170;
inline constexpr int SpeedButtonFromRight = 350;

// The frame timer's interval before the first speed choice.
inline constexpr int DesignTimerInterval = 50;

} // namespace page_design

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// The windows' design data, in logical pixels and milliseconds: the places,
// sizes, fonts and colours of the main window, its panel, the two dialogs and
// the message boxes. Both front ends read them from here (the desktop's
// windows, and the page through its module), so that a control moves in one
// place.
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

// The board fills the client area above the panel.
constexpr int BoardHeight(int clientHeight) {
    return std::max(0, clientHeight - PanelHeight);
}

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

struct Colour {
    std::uint8_t red, green, blue;
};

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour Yellow{255, 255, 0};
inline constexpr Colour Red{255, 0, 0};
inline constexpr Colour TickGreen{0, 128, 0};

// A family as the design names it, and the free fonts that stand for it,
// the first one found first. The page serves some of them itself and uses
// only those, so that it looks the same on every machine.
struct FontFamily {
    const char* name;
    std::array<const char*, 2> standIns;
};

inline constexpr FontFamily SansSerif{"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}};
inline constexpr FontFamily Comic{"Comic Sans MS", {"Comic Neue", "DejaVu Sans"}};
// The welcome dialog's up arrow, 0xAD in "Symbol", is written "↑" (U+2191),
// which both stand-ins have.
inline constexpr FontFamily Symbol{"Symbol", {"DejaVu Sans", "Liberation Sans"}};
inline constexpr std::array<const FontFamily*, 3> Families{&SansSerif, &Comic, &Symbol};

struct Font {
    const FontFamily* family;
    int pixels;
    bool bold = false;
    bool italic = false;
};

// Every window's default font, and the board's labels': "MS Sans Serif"
// 8 points, 11 pixels at 96 dpi.
inline constexpr Font DefaultFont{&SansSerif, 11};

// A control's place in its parent. A zero width or height: the control sizes
// itself to its text.
struct Place {
    int left, top, width, height;
};

struct Control {
    Place place;
    Font font;
};

// The message boxes are never narrower than this, so that their title bars
// show the whole caption.
inline constexpr int MinimumBoxWidth = 220;

// The main window: black behind the board; the panel yellow, its texts red.
// The score label's and the button's left edges follow the window's width
// (see ScoreLabelFromRight).
namespace panel {
inline constexpr Colour Background = Yellow;
inline constexpr Colour Text = Red;
inline constexpr Control Label1{{8, 8, 0, 0}, {&Comic, 13, true, true}};
inline constexpr Control Label2{{0, 0, 0, 0}, {&Comic, 16, true}};
inline constexpr Control Button1{{0, 8, 153, 33}, {&Comic, 16}};
} // namespace panel
inline constexpr Colour MainBackground = Black;

// The two dialogs are yellow, their texts black (the window-text colour).
inline constexpr Colour DialogBackground = Yellow;
inline constexpr Colour WindowText = Black;

// The speed dialog, by its outer size. The group's five choices stand in one
// column, inside margins of 8 pixels across and 4 down.
namespace speed {
inline constexpr int OuterWidth = 344;
inline constexpr int OuterHeight = 252;
inline constexpr Control RadioGroup1{{16, 16, 241, 145}, {&Comic, 16}};
inline constexpr int ChoicesMarginX = 8;
inline constexpr int ChoicesMarginY = 4;
inline constexpr Control Button1{{240, 176, 75, 25}, DefaultFont};
} // namespace speed

// The welcome dialog, by its outer size.
namespace welcome {
inline constexpr int OuterWidth = 580;
inline constexpr int OuterHeight = 403;
inline constexpr Control Label1{{64, 24, 329, 90}, {&Comic, 64}};
inline constexpr Control Label5{{32, 160, 216, 69}, {&Comic, 16}};
inline constexpr Control Label8{{72, 256, 300, 23}, {&Comic, 16}};
inline constexpr Control Label9{{376, 256, 11, 20}, {&Symbol, 16, true}};
inline constexpr Control BitBtn1{{48, 328, 75, 25}, DefaultFont};

// The OK button's green tick, left of its caption: a line 2.5 pixels wide
// through three points of a 16-pixel square.
inline constexpr int TickSide = 16;
inline constexpr double TickPen = 2.5;
inline constexpr std::array<std::array<double, 2>, 3> TickPoints{
    {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}}};
} // namespace welcome

} // namespace game::design

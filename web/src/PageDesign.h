#pragma once

#include <string>

namespace web {

// The windows' design data (game::design) as the page takes it, in JSON:
//   "standIns": each design family's free fonts, the first found first;
//   "lengths":  CSS custom properties in CSS pixels ("--panel-label1-left": 8);
//   "colours":  CSS custom properties as CSS colours ("--panel-text": "#ff0000");
//   "fonts":    CSS custom properties as fonts ({"family": "Comic Sans MS",
//               "pixels": 13, "bold": true, "italic": true});
//   "tick":     the welcome dialog's green tick ({"side", "points"}).
// The page's style sheet places and dresses its windows by these properties.
std::string DesignJson();

} // namespace web

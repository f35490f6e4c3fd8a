#pragma once

#include <string>

namespace web {

// The windows' design data (game::design) as the page takes it, in JSON:
//   "standIns": each design family's free fonts, the first found first;
//   "controls": each control by its element's id, its place in CSS pixels
//               and its font ({"label1": {"left": 8, "top": 8, "font": …}});
//   "lengths":  CSS custom properties in CSS pixels ("--caption-height": 26);
//   "colours":  CSS custom properties as CSS colours ("--panel-text": "#ff0000");
//   "fonts":    CSS custom properties as fonts ({"family": "Comic Sans MS",
//               "pixels": 13, "bold": true, "italic": true});
//   "tick":     the welcome dialog's green tick ({"side", "points"}).
// The page places its controls by the table, and its style sheet draws the
// frames, caption bars and boxes by the properties.
std::string DesignJson();

} // namespace web

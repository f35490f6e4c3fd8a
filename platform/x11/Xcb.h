#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// What the game's X11 calls share: Qt's own connection to the X server, and
// replies that free themselves.
namespace platform::x11 {

// Qt's connection to the X server; null on other platforms.
xcb_connection_t* Connection();

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace platform::x11

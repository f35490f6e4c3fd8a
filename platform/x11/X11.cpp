// What an X11 server answers, through Qt's own xcb connection. On another
// window system there is no connection, and every answer is "don't know".

#include "Platform.h"
#include "Xcb.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

xcb_connection_t* x11::Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

namespace {

using x11::Connection;
using x11::ReplyPtr;

// The Motif window manager hints, as every X11 window manager reads them.
struct MotifHints {
    std::uint32_t flags;
    std::uint32_t functions;
    std::uint32_t decorations;
    std::int32_t inputMode;
    std::uint32_t status;
};
constexpr std::uint32_t HintFunctions = 1 << 0;
constexpr std::uint32_t HintDecorations = 1 << 1;
constexpr std::uint32_t FunctionResize = 1 << 1;
constexpr std::uint32_t FunctionMove = 1 << 2;
constexpr std::uint32_t DecorBorder = 1 << 1;
constexpr std::uint32_t DecorResizeHandle = 1 << 2;
constexpr std::uint32_t DecorTitle = 1 << 3;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The top-level X window holding a window: the window manager's frame aside,
// a window of the game's is one Qt made for one of its widgets.
bool IsOneOfOurs(xcb_window_t window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() == window)
            return true;
    return false;
}

// The window holding the X input focus; 0 when unknown.
xcb_window_t FocusWindow(xcb_connection_t* c) {
    const ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return focus ? focus->focus : XCB_NONE;
}

bool Nowhere(xcb_connection_t* c, xcb_window_t window) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT ||
           (screen && window == screen->root);
}

} // namespace

bool TellsWhoHasFocus() {
    return Connection() != nullptr;
}

bool AnotherProgramHasFocus() {
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    const xcb_window_t window = FocusWindow(c);
    return !Nowhere(c, window) && !IsOneOfOurs(window);
}

std::vector<bool> KeysDown(const std::vector<int>& keyCodes) {
    xcb_connection_t* c = Connection();
    if (!c)
        return {};
    const ReplyPtr<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr), &std::free);
    if (!keymap)
        return {};
    std::vector<bool> down;
    down.reserve(keyCodes.size());
    for (const int code : keyCodes)
        down.push_back(code > 0 && code < 256 && (keymap->keys[code / 8] & (1 << (code % 8))) != 0);
    return down;
}

// Through both halves of the Motif hints: Qt fills in only the functions half,
// and some window managers read only the decorations half.
void AskForCaptionOnly(QWidget* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window->internalWinId())
        return;
    const MotifHints hints{HintFunctions | HintDecorations, FunctionMove | FunctionResize,
                           DecorBorder | DecorResizeHandle | DecorTitle, 0, 0};
    const xcb_atom_t atom = Atom(c, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->internalWinId()), atom, atom, 32,
                        sizeof(hints) / 4, &hints);
    xcb_flush(c);
}

} // namespace platform

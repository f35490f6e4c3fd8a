// Tambrelune in the browser: what the page's module calls. The module makes
// one window for the page's life and drives it from its animation frames and
// its button; the calls that open a box or a dialog return to the page while
// the player answers (their promise settles when the game has carried on).

#include "PageWindow.h"
#include "TeacherForm.h"
#include "TeacherSet.h"

#include <emscripten/emscripten.h>

extern "C" {

// The window for a page of this size (CSS pixels) and pixel density, or null
// when the arrow picture cannot be read.
EMSCRIPTEN_KEEPALIVE PageWindow* tb_create(int pageWidth, int pageHeight, double pixelRatio) {
    auto* window = new PageWindow(pageWidth, pageHeight, pixelRatio);
    if (window->Ready())
        return window;
    delete window;
    return nullptr;
}

// A set's text is refused beyond this many bytes: the page stops inflating a
// link's as soon as it has more.
EMSCRIPTEN_KEEPALIVE int tb_max_set_bytes() {
    return static_cast<int>(game::MaxSetBytes);
}

// Plays a teacher's set instead of the book's words, before tb_start: the set
// of a link, read by the game's parser in the page's set reader
// (tambrelune-sets.js), in its lines (web::SetLines). The parser stays out
// of this module, which every first visit loads.
EMSCRIPTEN_KEEPALIVE void tb_use_set(PageWindow* window, const char* lines) {
    window->UseSet(web::SetOfLines(lines));
}

// The title of the set the window plays, empty for the book's words.
EMSCRIPTEN_KEEPALIVE const char* tb_set_title(PageWindow* window) {
    return window->SetTitle().c_str();
}

EMSCRIPTEN_KEEPALIVE void tb_start(PageWindow* window) {
    window->Start();
    // The page is on screen as soon as it shows: the surface and the first
    // question follow at once.
    window->InitializeSurface();
}

// An animation frame came, at this time on performance.now()'s clock.
EMSCRIPTEN_KEEPALIVE void tb_frame(PageWindow* window, double time) {
    window->AnimationFrame(time);
}

// The page came to the front (shown and focused), or left it.
EMSCRIPTEN_KEEPALIVE void tb_set_foreground(PageWindow* window, bool foreground) {
    window->SetForeground(foreground);
}

EMSCRIPTEN_KEEPALIVE void tb_change_speed(PageWindow* window) {
    window->Button1Click();
}

// L, or a click or a tap on the definition: the voice says it, and stays on.
// The speaker control turns the voice on or off. Neither waits for anything:
// they may come while a box is open.
EMSCRIPTEN_KEEPALIVE void tb_read_aloud(PageWindow* window) {
    window->ReadAloud();
}

EMSCRIPTEN_KEEPALIVE void tb_set_voice(PageWindow* window, bool on) {
    window->SetVoice(on);
}

EMSCRIPTEN_KEEPALIVE void tb_resize(PageWindow* window, int pageWidth, int pageHeight,
                                    double pixelRatio) {
    window->Resize(pageWidth, pageHeight, pixelRatio);
}

} // extern "C"

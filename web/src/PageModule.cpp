/*
 * Carries calls from the C++ side to the page's JavaScript and brings back the answers. Each
 * function in the page namespace hands its arguments to a JavaScript stub above it, which turns
 * them into what the page's object takes: strings are decoded from UTF-8, and pixel and rectangle
 * buffers become views of the module's memory. The stubs take only numbers and addresses, so
 * strings go as pointers and rectangles as separate edges. Nothing is kept here between calls.
 */
#include "PageModule.h"

#include <emscripten/emscripten.h>

// Every call reaches the module through Module.page; the ones that wait for
// the player await its promises.

// clang-format off
EM_ASYNC_JS(void, page_show_message, (const char* text), {
    await Module.page.showMessage(UTF8ToString(text));
});

// The text is decoded before the wait begins, so the pointer need only be good when the call
// starts. The answer crosses as 1 or 0, which AskAbandon turns back into a bool.
EM_ASYNC_JS(int, page_ask_abandon, (const char* text), {
    return (await Module.page.askEndOfGame(UTF8ToString(text))) ? 1 : 0;
});

EM_ASYNC_JS(void, page_show_welcome, (), { await Module.page.showWelcome(); });

EM_ASYNC_JS(int, page_show_speed, (int selected), {
    return await Module.page.showSpeed(selected);
});

EM_JS(void, page_set_zoom, (double zoom), { Module.page.setZoom(zoom); });

// A C++ bool arrives in JavaScript as the number 0 or 1; the double negation makes it a real
// boolean.
EM_JS(void, page_ask_to_turn, (bool asked), { Module.page.askToTurn(!!asked); });

EM_JS(void, page_show_main_window, (int panelHeight), {
    Module.page.showMainWindow(panelHeight);
});

EM_JS(void, page_set_definition, (const char* text), {
    Module.page.setDefinition(UTF8ToString(text));
});

EM_JS(void, page_set_score, (const char* text), { Module.page.setScore(UTF8ToString(text)); });

EM_JS(void, page_describe_board, (const char* text), {
    Module.page.describeBoard(UTF8ToString(text));
});

EM_JS(void, page_place_score, (int left), { Module.page.placeScore(left); });

EM_JS(void, page_place_button, (int left), { Module.page.placeButton(left); });

EM_JS(void, page_want_frames, (bool wanted), { Module.page.wantFrames(wanted); });

// Polled rather than pushed: PageWindow::LaunchActive asks this first, then for the finger, then
// for the stick, and stops at the first yes.
EM_JS(bool, page_launch_held, (), { return Module.page.launchHeld(); });

EM_JS(bool, page_finger_on_board, (), { return Module.page.fingerOnBoard(); });

EM_JS(double, page_stick_vertical, (), { return Module.page.stickVertical(); });

// HEAPU8 is indexed in bytes, so the pointer serves as the index as it stands, and each pixel
// takes four bytes. The rows must follow one another without padding. The view is not a copy: its
// bytes change with the next drawing, so the page must copy whatever it keeps.
EM_JS(void, page_show_board, (const std::uint32_t* surface, int width, int height), {
    Module.page.showBoard(HEAPU8.subarray(surface, surface + width * height * 4), width, height);
});

// The edges become left, top, width and height: a box with edges 10, 20, 50, 45 is passed as [10,
// 20, 40, 25]. PageWindow clears the arrows with a null surface of size 0 x 0, which gives an
// empty view.
EM_JS(void, page_show_arrows,
      (const std::uint32_t* surface, int width, int height, int left, int top, int right,
       int bottom, int placeLeft, int placeTop, int placeRight, int placeBottom, double scale),
      {
          Module.page.showArrows(HEAPU8.subarray(surface, surface + width * height * 4), width,
                                 height, [ left, top, right - left, bottom - top ],
                                 [ placeLeft, placeTop, placeRight - placeLeft,
                                   placeBottom - placeTop ],
                                 scale);
      });

// HEAP32 is indexed in 32-bit integers, so the byte address is divided by four: address 4096 is
// index 1024. Each rectangle takes four of them, so a count of 2 spans 8 integers.
EM_JS(void, page_show_arrow_bands,
      (const std::uint32_t* surface, int width, int height, const int* rects, int count,
       int placeLeft, int placeTop),
      {
          Module.page.showArrowBands(HEAPU8.subarray(surface, surface + width * height * 4),
                                     width, height,
                                     HEAP32.subarray(rects >> 2, (rects >> 2) + count * 4),
                                     placeLeft, placeTop);
      });

EM_JS(double, page_label_font, (const char* family, int pixels), {
    return Module.page.labelFont(UTF8ToString(family), pixels);
});

EM_JS(int, page_label_width, (const char* name), {
    return Module.page.labelWidth(UTF8ToString(name));
});

// The page writes straight into the caller's buffer through the view, one byte per pixel; `out`
// must have room for width * height bytes.
EM_JS(void, page_label_coverage,
      (const char* name, double scale, double left, double baseline, int width, int height,
       std::uint8_t* out),
      {
          Module.page.labelCoverage(UTF8ToString(name), scale, left, baseline, width, height,
                                    HEAPU8.subarray(out, out + width * height));
      });

// Decoding makes a JavaScript string of its own, so the speech can outlast the C++ sentence.
EM_JS(void, page_speak, (const char* sentence), { Module.page.speak(UTF8ToString(sentence)); });

EM_JS(void, page_stop_speaking, (), { Module.page.stopSpeaking(); });

EM_JS(void, page_end, (), { Module.page.end(); });
// clang-format on

namespace page {

// The C++ stack is suspended here, but the page can still call into the module, as
// PageWindow::Resize expects; state read before the call may have changed after it.
void ShowMessage(const std::string& text) {
    page_show_message(text.c_str());
}

bool AskAbandon(const std::string& text) {
    return page_ask_abandon(text.c_str()) != 0;
}

void ShowWelcome() {
    page_show_welcome();
}

int ShowSpeed(int selected) {
    return page_show_speed(selected);
}

void SetZoom(double zoom) {
    page_set_zoom(zoom);
}

void AskToTurn(bool asked) {
    page_ask_to_turn(asked);
}

void ShowMainWindow(int panelHeight) {
    page_show_main_window(panelHeight);
}

void SetDefinition(const std::string& text) {
    page_set_definition(text.c_str());
}

void SetScore(const std::string& text) {
    page_set_score(text.c_str());
}

void DescribeBoard(const std::string& description) {
    page_describe_board(description.c_str());
}

void PlaceScore(int left) {
    page_place_score(left);
}

void PlaceButton(int left) {
    page_place_button(left);
}

void WantFrames(bool wanted) {
    page_want_frames(wanted);
}

bool LaunchKeyHeld() {
    return page_launch_held();
}

bool FingerOnBoard() {
    return page_finger_on_board();
}

double StickVertical() {
    return page_stick_vertical();
}

void ShowBoard(const std::uint32_t* surface, int width, int height) {
    page_show_board(surface, width, height);
}

void ShowArrows(const std::uint32_t* surface, int width, int height, drawing::PixelRect box,
                drawing::PixelRect place, double scale) {
    page_show_arrows(surface, width, height, box.left, box.top, box.right, box.bottom, place.left,
                     place.top, place.right, place.bottom, scale);
}

// The span's length must be a multiple of four: 8 integers make 2 rectangles, and the division
// would drop an incomplete last one.
void ShowArrowBands(const std::uint32_t* surface, int width, int height, std::span<const int> rects,
                    drawing::PixelRect place) {
    page_show_arrow_bands(surface, width, height, rects.data(), static_cast<int>(rects.size() / 4),
                          place.left, place.top);
}

double LabelFont(const char* family, int pixels) {
    return page_label_font(family, pixels);
}

int LabelWidth(const std::string& name) {
    return page_label_width(name.c_str());
}

void LabelCoverage(const std::string& name, double scale, double left, double baseline, int width,
                   int height, std::uint8_t* out) {
    page_label_coverage(name.c_str(), scale, left, baseline, width, height, out);
}

void Speak(const std::string& sentence) {
    page_speak(sentence.c_str());
}

void StopSpeaking() {
    page_stop_speaking();
}

void End() {
    page_end();
}

} // namespace page

#include "PageModule.h"

#include <emscripten/emscripten.h>

// The board's canvas and its labels' text: what the page's main window and
// the teacher's preview of a board both call (the preview's module has no
// boxes or dialogs, and so none of PageModule.cpp's other calls).

// clang-format off
EM_JS(void, page_show_board, (const std::uint32_t* surface, int width, int height), {
    Module.page.showBoard(HEAPU8.subarray(surface, surface + width * height * 4), width, height);
});

EM_JS(double, page_label_font, (const char* family, int pixels), {
    return Module.page.labelFont(UTF8ToString(family), pixels);
});

EM_JS(int, page_label_width, (const char* name), {
    return Module.page.labelWidth(UTF8ToString(name));
});

EM_JS(void, page_label_coverage,
      (const char* name, double scale, double left, double baseline, int width, int height,
       std::uint8_t* out),
      {
          Module.page.labelCoverage(UTF8ToString(name), scale, left, baseline, width, height,
                                    HEAPU8.subarray(out, out + width * height));
      });
// clang-format on

namespace page {

void ShowBoard(const std::uint32_t* surface, int width, int height) {
    page_show_board(surface, width, height);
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

} // namespace page

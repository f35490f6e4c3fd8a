// The teacher's view (enseignant.html): what its own module calls. The form
// is read by the game's own parser, its board drawn by the game's own
// drawing; the view only shows what they say.

#include "FormPreview.h"
#include "TeacherForm.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// The view's side in the module: the preview, and the last answer handed to
// the page, which the page reads before its next call.
struct TeacherView {
    explicit TeacherView(double scale)
        : preview(scale) {}

    FormPreview preview;
    std::string answer;
};

} // namespace

extern "C" {

// The view, its preview drawn at `scale` device pixels per pixel; once the
// design's fonts are loaded, since the labels are measured in them.
EMSCRIPTEN_KEEPALIVE TeacherView* tb_teacher_create(double scale) {
    return new TeacherView(scale);
}

EMSCRIPTEN_KEEPALIVE int tb_max_set_bytes() {
    return static_cast<int>(game::MaxSetBytes);
}

// The form with the book's own words, as JSON (web::FormJson).
EMSCRIPTEN_KEEPALIVE const char* tb_book_form(TeacherView* view) {
    view->answer = web::FormJson(web::BookForm());
    return view->answer.c_str();
}

// Reads a set's text (UTF-8 bytes: a file, a link's): {"form": the form
// that shows it, or null, "faults": every fault, each naming its line}.
EMSCRIPTEN_KEEPALIVE const char* tb_read_set(TeacherView* view, const char* text, int length) {
    const auto reading = game::ReadSet(std::string_view(text, static_cast<std::size_t>(length)));
    std::string faults = "[";
    for (const auto& fault : reading.Faults)
        faults += (faults.size() > 1 ? "," : "") + web::JsonString(fault.Message);
    view->answer =
        "{\"form\":" + (reading.Set ? web::FormJson(web::FormOf(*reading.Set)) : "null") +
        ",\"faults\":" + faults + "]}";
    return view->answer.c_str();
}

// The form's fields (web::ParseFormFields): shows its first question on the
// preview's canvas and returns {"text": the set's text, "faults": the form's
// faults (web::FaultsJson), "preview": what the panel and the first box say}.
EMSCRIPTEN_KEEPALIVE const char* tb_read_form(TeacherView* view, const char* fields) {
    const web::SetForm form = web::ParseFormFields(fields);
    const web::FormReading reading = web::ReadForm(form);
    view->answer = "{\"text\":" + web::JsonString(reading.text) +
                   ",\"faults\":" + web::FaultsJson(reading.faults) +
                   ",\"preview\":" + view->preview.Show(form) + "}";
    return view->answer.c_str();
}

} // extern "C"

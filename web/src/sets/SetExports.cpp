// A teacher's set read for the child's page: a module of its own, which the
// page loads only to open a link, so that a first visit without a set carries
// no parser. The game's own parser reads the link's text; the game's module
// then takes the set whole (tb_use_set).

#include "TeacherForm.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

extern "C" {

// Where the module keeps its answers for the page, which reads each before
// its next call.
EMSCRIPTEN_KEEPALIVE std::string* tb_reader_create() {
    return new std::string;
}

// The set of this text (UTF-8 bytes) as the game's module takes it
// (web::SetLines), or an empty text when the game cannot read it.
EMSCRIPTEN_KEEPALIVE const char* tb_read_link_set(std::string* answer, const char* text,
                                                  int length) {
    const auto reading = game::ReadSet(std::string_view(text, static_cast<std::size_t>(length)));
    *answer = reading.Set ? web::SetLines(*reading.Set) : std::string();
    return answer->c_str();
}

} // extern "C"

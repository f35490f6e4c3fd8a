#pragma once

#include "GameState.h"
#include "TeacherSet.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The teacher's form in the page: a set's fields as the teacher fills them
// in, read by the game's own parser (game/TeacherSet.h), each fault named
// next to the field it is about.
namespace web {

struct SetForm {
    std::string title;
    std::array<std::string, game::TargetCount> names;
    std::array<std::string, game::TargetCount> definitions;
    // Each question is picked among the targets: the target whose definition
    // it asks for, or -1 while none is picked.
    std::array<int, game::QuestionCount> questions{-1, -1, -1, -1};
    bool voice = false; // kept from a set that asks for the voice
};

// The form as the page hands it over: one field a line, the title, the six
// names, the six definitions, the four questions' targets (numbers from 0,
// -1 for none) and whether the set asks for the voice (1 or 0).
SetForm ParseFormFields(std::string_view lines);

// A set read in one module, as the game's module takes it: its title, names,
// definitions and questions one a line, then whether it asks for the voice.
std::string SetLines(const game::TeacherSet& set);
game::TeacherSet SetOfLines(std::string_view lines);

// The set that the form makes, its questions the definitions they pick.
game::TeacherSet SetOf(const SetForm& form);
// The form that shows a set: each question picks the first target whose
// definition it is.
SetForm FormOf(const game::TeacherSet& set);
// The book's own words, as the form shows them before a teacher changes them.
SetForm BookForm();

enum class FormField { Set, Title, Name, Definition, Question };

struct FormFault {
    FormField field;
    int index;           // the target's or the question's, from 0; -1 for the title and the set
    std::string message; // one French sentence
};

struct FormReading {
    std::string text; // the set's text, as a file or a link holds it
    std::vector<FormFault> faults;
};

// The form's set and every fault the parser finds in it, each named by the
// field it is about: a character the game cannot show is named in its own
// field, and the rest of the set is read as if that field were fine, so
// that one bad letter does not hide the other faults.
FormReading ReadForm(const SetForm& form);

// JSON for the page.
std::string FormJson(const SetForm& form);
std::string FaultsJson(const std::vector<FormFault>& faults);
std::string JsonString(std::string_view text);

} // namespace web

/*
 * Carries a teacher's set between the shapes it takes: the page's lines, a SetForm whose questions
 * are target numbers, the game's TeacherSet whose questions are texts, and JSON. ParseFormFields
 * builds the form, SetOf turns question numbers into definitions, and FormOf looks them up again
 * from the texts. ReadForm goes through SetOf, the game's writer and the game's parser, then ties
 * each fault to a form field. Both line formats depend on a fixed field order, so a field added to
 * one side must be added at the same place on the other.
 */
#include "TeacherForm.h"

#include <charconv>
#include <cstdio>

namespace web {

namespace {

// The parser's message without the line it names (the form shows it next to
// its field), as a sentence of its own.
std::string FieldMessage(const game::SetFault& fault) {
    std::string message = fault.Message;
    const std::string line = "Ligne " + std::to_string(fault.Line) + " : ";
    // A message shorter than the prefix simply fails to match and stays whole; "Ligne 3 : abc"
    // loses its first ten characters and ends as "Abc".
    if (fault.Line > 0 && message.compare(0, line.size(), line) == 0)
        message.erase(0, line.size());
    // Raises ASCII letters alone: an accented first letter takes several bytes in UTF-8 and is
    // left as it is.
    if (!message.empty() && message[0] >= 'a' && message[0] <= 'z')
        message[0] = static_cast<char>(message[0] - 'a' + 'A');
    return message;
}

// The fault of a character the game cannot show in a field, if it has one:
// the parser reads each line's characters before anything else, comments
// too.
std::optional<std::string> CharacterFault(const std::string& field) {
    // The added "#" turns the field into a comment line, so its words are not read as part of a
    // set. What the parser says about the rest of this one-line set is filtered out by field and
    // line.
    for (const auto& fault : game::ReadSet("#" + field).Faults)
        if (fault.Field == game::SetField::Text && fault.Line == 1)
            return FieldMessage(fault);
    return std::nullopt;
}

// A name cannot hold the sign that ends it, nor begin as a question or a
// comment does: its line would read as something else.
bool NameReadsAsItself(std::string_view name) {
    // Leading blanks are skipped, so "  #a" is refused like "#a". An empty or blank name passes
    // here.
    const auto first = name.find_first_not_of(" \t");
    return name.find('=') == std::string_view::npos &&
           (first == std::string_view::npos || (name[first] != '#' && name[first] != '?'));
}

FormField FieldOf(game::SetField field) {
    switch (field) {
    case game::SetField::Title:
        return FormField::Title;
    case game::SetField::Name:
        return FormField::Name;
    case game::SetField::Definition:
        return FormField::Definition;
    case game::SetField::Question:
        return FormField::Question;
    case game::SetField::Text:
    case game::SetField::Voice:
        break;
    }
    // Text and voice faults have no field of their own in the form, so they go to the set as a
    // whole.
    return FormField::Set;
}

const char* FieldName(FormField field) {
    switch (field) {
    case FormField::Title:
        return "title";
    case FormField::Name:
        return "name";
    case FormField::Definition:
        return "definition";
    case FormField::Question:
        return "question";
    case FormField::Set:
        break;
    }
    return "set";
}

// Here item(i) must return a std::string, since the separator before it is a plain C string. A
// count of zero gives "[]".
template <typename Item> std::string JsonList(std::size_t count, Item&& item) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i)
        out += (i == 0 ? "" : ",") + item(i);
    return out + "]";
}

} // namespace

SetForm ParseFormFields(std::string_view lines) {
    std::vector<std::string_view> fields;
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        // Without a further line break, end is npos and substr takes all that remains.
        fields.push_back(lines.substr(0, end));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    // A line the page did not send reads as empty, so a short input gives empty texts, unpicked
    // questions and no voice rather than a read past the end.
    const auto field = [&](std::size_t i) {
        return i < fields.size() ? std::string(fields[i]) : std::string();
    };
    SetForm form;
    std::size_t at = 0;
    form.title = field(at++);
    for (auto& name : form.names)
        name = field(at++);
    for (auto& definition : form.definitions)
        definition = field(at++);
    for (int& question : form.questions) {
        const std::string number = field(at++);
        int k = -1;
        // The whole line must be a number in range: with six targets "2" gives 2, while "2x", "6"
        // and an empty line give -1.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), k);
        question = error == std::errc() && end == number.data() + number.size() && k >= 0 &&
                           k < game::TargetCount
                       ? k
                       : -1;
    }
    form.voice = field(at) == "1";
    return form;
}

// Fields must hold no line break, or each later field would shift by one line in SetOfLines.
std::string SetLines(const game::TeacherSet& set) {
    std::string lines = set.Title;
    for (const auto* list : {&set.Names, &set.Definitions})
        for (const auto& field : *list)
            lines += "\n" + field;
    for (const auto& question : set.Questions)
        lines += "\n" + question;
    return lines + (set.Voice ? "\n1" : "\n0");
}

game::TeacherSet SetOfLines(std::string_view lines) {
    game::TeacherSet set;
    // The same order as SetLines writes; the voice line is what remains after these.
    std::string* fields[] = {&set.Title,          &set.Names[0],       &set.Names[1],
                             &set.Names[2],       &set.Names[3],       &set.Names[4],
                             &set.Names[5],       &set.Definitions[0], &set.Definitions[1],
                             &set.Definitions[2], &set.Definitions[3], &set.Definitions[4],
                             &set.Definitions[5], &set.Questions[0],   &set.Questions[1],
                             &set.Questions[2],   &set.Questions[3]};
    for (std::string* field : fields) {
        const auto end = lines.find('\n');
        field->assign(lines.substr(0, end));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    // Must be exactly "1": a line break after it would make this false.
    set.Voice = lines == "1";
    return set;
}

game::TeacherSet SetOf(const SetForm& form) {
    game::TeacherSet set;
    set.Title = form.title;
    set.Names = form.names;
    set.Definitions = form.definitions;
    // Only the lower bound is tested, so a picked number must already be below TargetCount, as
    // ParseFormFields and FormOf ensure.
    for (int q = 0; q < game::QuestionCount; ++q)
        set.Questions[q] = form.questions[q] >= 0 ? form.definitions[form.questions[q]] : "";
    set.Voice = form.voice;
    return set;
}

SetForm FormOf(const game::TeacherSet& set) {
    SetForm form;
    form.title = set.Title;
    form.names = set.Names;
    form.definitions = set.Definitions;
    for (int q = 0; q < game::QuestionCount; ++q) {
        for (int k = 0; k < game::TargetCount; ++k) {
            // With the same definition on targets 1 and 4, a question on either picks target 1,
            // and SetOf still gives the same text. A question matching no definition stays at -1.
            if (set.Definitions[k] == set.Questions[q]) {
                form.questions[q] = k;
                break;
            }
        }
    }
    form.voice = set.Voice;
    return form;
}

SetForm BookForm() {
    const game::GameState book;
    game::TeacherSet set;
    set.Names = book.TargetNames;
    set.Definitions = book.TargetDefinitions;
    // The book's questions are read from index 1, the set's from 0.
    for (int q = 0; q < game::QuestionCount; ++q)
        set.Questions[q] = book.Definitions[q + 1];
    return FormOf(set);
}

FormReading ReadForm(const SetForm& form) {
    FormReading reading{game::WriteSet(SetOf(form)), {}};
    // The set as the parser reads it, each field with a fault of its own
    // standing in as a short word of its own.
    SetForm checked = form;
    const auto check = [&](std::string& field, FormField kind, int index,
                           const std::string& standIn) {
        if (const auto fault = CharacterFault(field)) {
            reading.faults.push_back({kind, index, *fault});
            field = standIn;
        }
    };
    check(checked.title, FormField::Title, -1, "");
    for (int k = 0; k < game::TargetCount; ++k) {
        const std::string number = std::to_string(k + 1);
        check(checked.names[k], FormField::Name, k, "n" + number);
        check(checked.definitions[k], FormField::Definition, k, "d" + number);
        // A name already replaced above passes this test, so it gets one fault, not two.
        if (!NameReadsAsItself(checked.names[k])) {
            reading.faults.push_back(
                {FormField::Name, k,
                 "Un nom ne peut ni contenir « = », ni commencer par « # » ou « ? »."});
            checked.names[k] = "n" + number;
        }
    }
    // A set too large is refused before it is read.
    const auto parsed = game::ReadSet(
        reading.text.size() > game::MaxSetBytes ? reading.text : game::WriteSet(SetOf(checked)));
    for (const auto& fault : parsed.Faults)
        reading.faults.push_back({FieldOf(fault.Field), fault.Index, FieldMessage(fault)});
    return reading;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, the bytes of an accented letter are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string FormJson(const SetForm& form) {
    const auto strings = [](const auto& list) {
        return JsonList(list.size(), [&](std::size_t i) { return JsonString(list[i]); });
    };
    return "{\"title\":" + JsonString(form.title) + ",\"names\":" + strings(form.names) +
           ",\"definitions\":" + strings(form.definitions) + ",\"questions\":" +
           JsonList(form.questions.size(),
                    [&](std::size_t q) { return std::to_string(form.questions[q]); }) +
           ",\"voice\":" + (form.voice ? "true" : "false") + "}";
}

// The index is written even when it is -1, and the field names are fixed words that need no
// escaping.
std::string FaultsJson(const std::vector<FormFault>& faults) {
    return JsonList(faults.size(), [&](std::size_t i) {
        return R"({"field":")" + std::string(FieldName(faults[i].field)) + R"(","index":)" +
               std::to_string(faults[i].index) + ",\"message\":" + JsonString(faults[i].message) +
               "}";
    });
}

} // namespace web

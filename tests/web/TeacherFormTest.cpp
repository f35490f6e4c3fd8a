// The teacher's form (web/src/teacher/TeacherForm.cpp): each fault the game's
// parser finds in the form's set is named next to the field it is about, and
// only there; a field the game cannot show hides none of the other faults.
#include "TeacherForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using web::FormField;

web::SetForm Plant() {
    web::SetForm form;
    form.title = "Les parties d'une plante";
    form.names = {"Racine", "Tige", "Feuille", "Fleur", "Fruit", "Graine"};
    form.definitions = {
        "Partie qui puise l'eau dans le sol", "Partie qui porte les feuilles",
        "Partie qui capte la lumière",        "Partie qui devient un fruit",
        "Partie qui protège les graines",     "Partie qui donne une nouvelle plante"};
    form.questions = {0, 2, 3, 5};
    return form;
}

struct Where {
    FormField field;
    int index;
    bool operator==(const Where&) const = default;
};

std::vector<Where> Faults(const web::SetForm& form) {
    std::vector<Where> where;
    for (const auto& fault : web::ReadForm(form).faults)
        where.push_back({fault.field, fault.index});
    return where;
}

} // namespace

TEST(TeacherForm, AFormWithoutFaultMakesTheTextOfItsSet) {
    const web::SetForm form = Plant();
    const web::FormReading reading = web::ReadForm(form);
    EXPECT_TRUE(reading.faults.empty());
    const auto read = game::ReadSet(reading.text);
    ASSERT_TRUE(read.Set);
    EXPECT_EQ(read.Set->Names, form.names);
    EXPECT_EQ(read.Set->Questions[1], "Partie qui capte la lumière");
}

TEST(TeacherForm, EachFaultIsNamedInItsOwnFieldAlone) {
    struct Case {
        const char* what;
        void (*change)(web::SetForm&);
        Where where;
    };
    const Case cases[] = {
        {"a title over 60 characters",
         [](web::SetForm& f) { f.title = std::string(61, 'a'); },
         {FormField::Title, -1}},
        {"a name missing", [](web::SetForm& f) { f.names[2] = " "; }, {FormField::Name, 2}},
        {"a name too long for its place",
         [](web::SetForm& f) { f.names[4] = "Fruit charnu et sucré"; },
         {FormField::Name, 4}},
        // The sign would end the name: the line would read as another name.
        {"a name with '='", [](web::SetForm& f) { f.names[1] = "Ti=ge"; }, {FormField::Name, 1}},
        // The line would read as a comment, leaving five targets.
        {"a name that begins with '#'",
         [](web::SetForm& f) { f.names[2] = "#3"; },
         {FormField::Name, 2}},
        // A character the game cannot show, in a definition that a question
        // picks: the question's line has it too, but the fault is the
        // definition's.
        {"a definition the game cannot show",
         [](web::SetForm& f) { f.definitions[0] = "Partie qui puise l'eau \xE2\x89\xA0"; },
         {FormField::Definition, 0}},
        {"a name the game cannot show",
         [](web::SetForm& f) { f.names[3] = "Fleur \xF0\x9F\x8C\xB8"; },
         {FormField::Name, 3}},
        {"a definition missing",
         [](web::SetForm& f) { f.definitions[4] = ""; },
         {FormField::Definition, 4}},
        {"a question not picked",
         [](web::SetForm& f) { f.questions[3] = -1; },
         {FormField::Question, 3}},
        {"a question too long for the panel",
         [](web::SetForm& f) {
             f.definitions[3] =
                 "Partie de la plante qui devient un fruit après la pollinisation des fleurs";
         },
         {FormField::Question, 2}},
        {"a question that three targets share",
         [](web::SetForm& f) { f.definitions[1] = f.definitions[4] = f.definitions[3]; },
         {FormField::Question, 2}},
    };
    for (const Case& c : cases) {
        web::SetForm form = Plant();
        c.change(form);
        EXPECT_EQ(Faults(form), std::vector<Where>{c.where}) << c.what;
    }
}

TEST(TeacherForm, FaultsAreSentencesWithoutTheLineTheyWouldHaveInAFile) {
    web::SetForm form = Plant();
    form.names[2] = "";
    const auto faults = web::ReadForm(form).faults;
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].message, "Il manque le nom de la cible 3.");
}

TEST(TeacherForm, AFieldTheGameCannotShowHidesNoOtherFault) {
    web::SetForm form = Plant();
    form.names[0] = "Racine \xE2\x89\xA0";
    form.definitions[5] = "";
    EXPECT_EQ(Faults(form),
              (std::vector<Where>{
                  {FormField::Name, 0}, {FormField::Definition, 5}, {FormField::Question, 3}}));
}

TEST(TeacherForm, ASetTooLargeIsAFaultOfTheWholeSet) {
    web::SetForm form = Plant();
    for (auto& definition : form.definitions)
        definition = std::string(700, 'a');
    const auto faults = Faults(form);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.back(), (Where{FormField::Set, -1}));
}

TEST(TeacherForm, TheFieldsThePageHandsOverAndTheSetsItShows) {
    const std::string fields = "Titre\nA\nB\nC\nD\nE\nF\nda\ndb\ndc\ndd\nde\ndf\n5\n0\n-1\nx\n1";
    const web::SetForm form = web::ParseFormFields(fields);
    EXPECT_EQ(form.title, "Titre");
    EXPECT_EQ(form.names[5], "F");
    EXPECT_EQ(form.definitions[0], "da");
    EXPECT_EQ(form.questions, (std::array<int, 4>{5, 0, -1, -1}));
    EXPECT_TRUE(form.voice);

    // A shared definition picks the first target that has it.
    const web::SetForm book = web::BookForm();
    EXPECT_EQ(book.names[0], "Bibliographie");
    EXPECT_EQ(book.questions, (std::array<int, 4>{0, 1, 2, 4}));
    EXPECT_EQ(web::FormOf(web::SetOf(Plant())).questions, Plant().questions);
    // A set read in one module reaches the game's in these lines, whole.
    web::SetForm voiced = Plant();
    voiced.voice = true;
    const auto set = web::SetOf(voiced);
    const auto again = web::SetOfLines(web::SetLines(set));
    EXPECT_EQ(game::WriteSet(again), game::WriteSet(set));
    EXPECT_TRUE(again.Voice);
}

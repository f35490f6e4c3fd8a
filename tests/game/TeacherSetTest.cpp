/*
 * Checks how a teacher's text becomes a set the game can play. ReadSet gives either a set or a
 * list of faults, WriteSet turns a set back into text, and UseSet puts one into a game state. Many
 * tests take the valid plant set, change a line by its number, and compare what is read or the
 * fault reported. Others hold the limits on size and on width in the game's fonts.
 */
#include "TeacherSet.h"
#include "PlantSet.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

const char* const Plant = PlantSet;

// The plant set with one line replaced (from 1), or one added before it.
std::string PlantWith(int line, const std::string& text, bool insert = false) {
    // A fresh copy for each call, so one case's change does not reach the next.
    std::string set = Plant;
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = set.find('\n', start) + 1;
    const std::size_t end = set.find('\n', start);
    // A replacement leaves the old line feed in place, so later lines keep their numbers. An
    // insertion removes nothing and brings its own line feed, so the line that was 8 becomes 9.
    set.replace(start, insert ? 0 : end - start, insert ? text + "\n" : text);
    return set;
}

// Joins the fault messages, one per line, so that a failed check shows why a set was refused.
std::string Messages(const SetReading& reading) {
    std::string all;
    for (const auto& fault : reading.Faults)
        all += fault.Message + "\n";
    return all;
}

} // namespace

TEST(TeacherSet, ReadsThePlantSetInItsOrder) {
    const auto reading = ReadSet(Plant);
    // ASSERT rather than EXPECT, because the dereference below needs a set to be there.
    ASSERT_TRUE(reading.Set) << Messages(reading);
    const TeacherSet& set = *reading.Set;
    EXPECT_EQ(set.Title, "Les parties d'une plante");
    EXPECT_EQ(set.Names[0], "Racine");
    EXPECT_EQ(set.Names[5], "Graine");
    EXPECT_EQ(set.Definitions[2], "Partie qui capte la lumière");
    EXPECT_EQ(set.Questions[3], "Partie qui donne une nouvelle plante");
    EXPECT_FALSE(set.Voice);
}

// The same set, written as a teacher's editor may save it: each must read
// exactly as the plain one does.
TEST(TeacherSet, LayoutDoesNotChangeWhatIsRead) {
    std::string crlf;
    // Going byte by byte is sound for accented letters, since no byte of a multi-byte UTF-8
    // character equals a line feed.
    for (const char ch : std::string(Plant))
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // Each row changes the layout only. The bytes C2 A0 are the no-break space that French typing
    // puts before a colon, and the inserted note goes between the last target and the first
    // question.
    const std::pair<const char*, std::string> cases[] = {
        {"byte order mark", "\xEF\xBB\xBF" + std::string(Plant)},
        {"CRLF", crlf},
        {"no final line feed", std::string(Plant, std::string(Plant).size() - 1)},
        {"comments and blank lines", "# ma série\n\n" + PlantWith(8, "  # une note", true)},
        {"spaces", PlantWith(1, "   Titre:Les parties d'une plante  ")},
        {"no-break spaces", PlantWith(1, "Titre\xC2\xA0: Les parties d'une plante")},
        {"tight target", PlantWith(2, "Racine=Partie qui puise l'eau dans le sol")},
        {"tight question", PlantWith(8, "?Partie qui puise l'eau dans le sol\t")},
        {"lower-case key", PlantWith(1, "titre : Les parties d'une plante")},
    };
    // Kept by value, since the reading it comes from is gone at the end of this statement.
    const TeacherSet plain = *ReadSet(Plant).Set;
    for (const auto& [what, text] : cases) {
        const auto reading = ReadSet(text);
        ASSERT_TRUE(reading.Set) << what << "\n" << Messages(reading);
        // Comparing the written forms checks title, names, definitions and questions in one step,
        // whatever the layout they came from.
        EXPECT_EQ(WriteSet(*reading.Set), WriteSet(plain)) << what;
    }
}

TEST(TeacherSet, TitleAndVoiceAreOptional) {
    std::string untitled = Plant;
    untitled.erase(0, untitled.find('\n') + 1);
    const auto reading = ReadSet(untitled);
    ASSERT_TRUE(reading.Set) << Messages(reading);
    EXPECT_EQ(reading.Set->Title, "");

    const auto voiced = ReadSet(PlantWith(2, "Voix : oui", true));
    ASSERT_TRUE(voiced.Set) << Messages(voiced);
    EXPECT_TRUE(voiced.Set->Voice);
    EXPECT_FALSE(ReadSet(PlantWith(2, "Voix : non", true)).Set->Voice);
}

TEST(TeacherSet, WrittenTextReadsBackTheSameSet) {
    TeacherSet set = *ReadSet(Plant).Set;
    // The plant set reads with its voice off, so turning it on makes a voice line lost in writing
    // show up as a difference.
    set.Voice = true;
    const auto again = ReadSet(WriteSet(set));
    ASSERT_TRUE(again.Set) << Messages(again);
    EXPECT_EQ(WriteSet(*again.Set), WriteSet(set));
    // Needed beside the text comparison: a field that WriteSet left out would be absent from both
    // texts, and they would still match.
    EXPECT_TRUE(again.Set->Voice);
}

// The book's own words, written as a set, are a valid set: their longest
// definition, which runs 3 pixels under the speed button, sets the room.
TEST(TeacherSet, TheBooksOwnWordsMakeAValidSet) {
    const GameState book;
    TeacherSet set;
    set.Names = book.TargetNames;
    set.Definitions = book.TargetDefinitions;
    // Entry 0 of the book's definitions is not a question, so the copy starts at 1: Definitions[1]
    // becomes Questions[0].
    std::copy(book.Definitions.begin() + 1, book.Definitions.end(), set.Questions.begin());
    const auto reading = ReadSet(WriteSet(set));
    EXPECT_TRUE(reading.Set) << Messages(reading);
    EXPECT_DOUBLE_EQ(QuestionRoom(), QuestionWidth(book.Definitions[3]));
    // The check above compares two computed widths, which could drift together. This one pins the
    // actual figure.
    EXPECT_NEAR(QuestionRoom(), 341.4, 0.1);
}

// Each fault names its line, and the field a form shows it beside.
TEST(TeacherSet, EachFaultNamesItsLineAndField) {
    // One faulty text and the first fault it must give. The index counts from 0 while the message
    // counts from 1, and it is -1 when the fault belongs to no single target or question.
    struct Case {
        const char* what;
        std::string text;
        int line;
        SetField field;
        int index;
        const char* message;
    };
    // "Table des matières" alone just fits its room, so the added words push this name over.
    const std::string tooWide = "Table des matières et index";
    const Case cases[] = {
        {"no equals sign", PlantWith(3, "Tige, partie qui porte les feuilles"), 3, SetField::Text,
         -1,
         "Ligne 3 : la ligne n'est ni « Titre : … », ni « Nom = Définition », ni « ? Question »."},
        {"empty name", PlantWith(4, " = Partie qui capte la lumière"), 4, SetField::Name, 2,
         "Ligne 4 : il manque le nom de la cible 3."},
        {"empty definition", PlantWith(7, "Graine ="), 7, SetField::Definition, 5,
         "Ligne 7 : il manque la définition de la cible 6."},
        {"name too wide", PlantWith(2, tooWide + " = Partie qui puise l'eau dans le sol"), 2,
         SetField::Name, 0,
         "Ligne 2 : le nom « Table des matières et index » est trop long pour tenir sous sa "
         "cible."},
        {"seventh target", PlantWith(8, "Bourgeon = Partie qui pousse", true), 8, SetField::Name, 5,
         "Ligne 8 : il y a plus de six cibles."},
        {"question of no target", PlantWith(9, "? Partie qui vole"), 9, SetField::Question, 1,
         "Ligne 9 : la question 2 n'est la définition d'aucune cible."},
        {"question differs in case", PlantWith(9, "? partie qui capte la lumière"), 9,
         SetField::Question, 1, "Ligne 9 : la question 2 n'est la définition d'aucune cible."},
        {"empty question", PlantWith(10, "?"), 10, SetField::Question, 2,
         "Ligne 10 : la question 3 est vide."},
        {"fifth question", PlantWith(12, "? Partie qui porte les feuilles", true), 12,
         SetField::Question, 3, "Ligne 12 : il y a plus de quatre questions."},
        {"title twice", PlantWith(2, "Titre : Encore", true), 2, SetField::Title, -1,
         "Ligne 2 : le titre est déjà donné plus haut."},
        {"title too long", PlantWith(1, "Titre : " + std::string(61, 'x')), 1, SetField::Title, -1,
         "Ligne 1 : le titre dépasse 60 caractères."},
        {"voice neither yes nor no", PlantWith(2, "Voix : peut-être", true), 2, SetField::Voice, -1,
         "Ligne 2 : la voix se dit « oui » ou « non »."},
        {"character outside the code page", PlantWith(3, "Tige = Partie ☺"), 3, SetField::Text, -1,
         "Ligne 3 : le caractère « ☺ » ne peut pas s'afficher dans le jeu."},
        {"control character", PlantWith(3, std::string("Tige = Partie\x01")), 3, SetField::Text, -1,
         "Ligne 3 : le caractère de code 1 ne peut pas s'afficher dans le jeu."},
        {"NUL byte", PlantWith(3, std::string("Tige = Par\0tie", 14)), 3, SetField::Text, -1,
         "Ligne 3 : le caractère de code 0 ne peut pas s'afficher dans le jeu."},
        {"Latin-1 instead of UTF-8", PlantWith(4, "Feuille = Partie qui capte la lumi\xE8re"), 4,
         SetField::Text, -1, "Ligne 4 : le texte n'est pas écrit en UTF-8."},
        {"overlong UTF-8", PlantWith(4, "Feuille = \xC0\xA0"), 4, SetField::Text, -1,
         "Ligne 4 : le texte n'est pas écrit en UTF-8."},
        {"truncated UTF-8 at the end", std::string(Plant) + "\xC3", 12, SetField::Text, -1,
         "Ligne 12 : le texte n'est pas écrit en UTF-8."},
    };
    for (const auto& c : cases) {
        const auto reading = ReadSet(c.text);
        EXPECT_FALSE(reading.Set) << c.what;
        // The call to front below needs at least one fault.
        ASSERT_FALSE(reading.Faults.empty()) << c.what;
        // Only the first fault is held to the row. Others may follow it, and they are printed when
        // the message differs.
        const SetFault& first = reading.Faults.front();
        EXPECT_EQ(first.Line, c.line) << c.what;
        EXPECT_EQ(first.Field, c.field) << c.what;
        EXPECT_EQ(first.Index, c.index) << c.what;
        EXPECT_EQ(first.Message, c.message) << c.what << "\n" << Messages(reading);
    }
}

TEST(TeacherSet, QuestionsWiderThanTheirPlaceAreRefused) {
    const std::string longer = "Partie qui devient un fruit quand les abeilles ont fini le travail";
    ASSERT_GT(QuestionWidth(longer), QuestionRoom());
    // The target's definition changes together with the question. Otherwise the question would
    // match no target and be refused for that reason instead of its width.
    std::string text = PlantWith(5, "Fleur = " + longer);
    text = text.replace(text.find("? Partie qui devient un fruit"),
                        std::string("? Partie qui devient un fruit").size(), "? " + longer);
    const auto reading = ReadSet(text);
    ASSERT_EQ(reading.Faults.size(), 1u) << Messages(reading);
    EXPECT_EQ(reading.Faults[0].Line, 10);
    EXPECT_EQ(reading.Faults[0].Message,
              "Ligne 10 : la question 3 est trop longue pour tenir sous le tableau.");
}

TEST(TeacherSet, MissingLinesAreFaultsOfTheWholeSet) {
    // Whole lists are compared, so the order counts too: targets before questions. French keeps
    // the singular for 0 and 1, and "questions" takes its s from 2. The last row cuts the plant
    // set just before its third question, which leaves two.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {"La série a 0 cible au lieu de six.", "La série a 0 question au lieu de quatre."}},
        {"Racine = Partie\n? Partie\n",
         {"La série a 1 cible au lieu de six.", "La série a 1 question au lieu de quatre."}},
        {std::string(Plant).substr(0, std::string(Plant).find("? Partie qui devient")),
         {"La série a 2 questions au lieu de quatre."}},
    };
    for (const auto& [text, messages] : cases) {
        const auto reading = ReadSet(text);
        EXPECT_FALSE(reading.Set);
        std::vector<std::string> got;
        for (const auto& fault : reading.Faults)
            got.push_back(fault.Message);
        EXPECT_EQ(got, messages) << text;
    }
}

// Two targets may share a definition, as the book's Glossaire and Lexique
// do; a question that three targets answer is refused.
TEST(TeacherSet, AQuestionHasOneOrTwoRightTargets) {
    const std::string two = PlantWith(3, "Tige = Partie qui puise l'eau dans le sol");
    EXPECT_TRUE(ReadSet(two).Set) << Messages(ReadSet(two));
    std::string threeShared = two;
    threeShared.replace(threeShared.find("Feuille = Partie qui capte la lumière"),
                        std::string("Feuille = Partie qui capte la lumière").size(),
                        "Feuille = Partie qui puise l'eau dans le sol");
    const auto reading = ReadSet(threeShared);
    ASSERT_FALSE(reading.Set);
    EXPECT_EQ(reading.Faults[0].Message,
              "Ligne 8 : la question 1 est la définition de plus de deux cibles.");
}

// What a set may hold is what the game's texts hold: French, œ and the
// curly quotes included; width is judged in the game's own fonts.
TEST(TeacherSet, TheWholeCodePageIsAllowed) {
    // These are 50 characters but 64 bytes or more in UTF-8, so accepting them as a title also
    // shows that the limit of 60 counts characters, not bytes.
    const std::string french = "Œuvre ÀÉÈÊËÎÏÔÙÛÜŸÇ àâæçéèêëîïôœùûüÿ « ’ » € … – —";
    const auto reading =
        ReadSet(PlantWith(1, "Titre : " + french).append("# ").append(french).append("\n"));
    ASSERT_TRUE(reading.Set) << Messages(reading);
    EXPECT_EQ(reading.Set->Title, french);
}

TEST(TeacherSet, WidthsAreThoseOfTheGamesFonts) {
    // "Table des matières" is the book's widest name, and just fits.
    EXPECT_NEAR(NameWidth("Table des matières"), 93.5, 0.1);
    EXPECT_DOUBLE_EQ(NameRoom(), 95);
    // Four letters each, yet of different widths: counting characters could not tell whether a
    // name fits.
    EXPECT_LT(NameWidth("iiii"), NameWidth("MMMM"));
}

// Text from outside (a file, a link someone sent) is read as such: it never
// crashes, never hangs, and a faulty text gives no set at all.
TEST(TeacherSet, HostileTextsAreRefusedWhole) {
    // Some rows break the size limit, others the encoding or the line forms. ED A0 80 would encode
    // U+D800, half of a surrogate pair, and F4 90 80 80 would encode U+110000, one past the last
    // code point.
    const std::pair<const char*, std::string> cases[] = {
        {"a huge line", std::string(1 << 20, 'x')},
        {"10,000 lines",
         [] {
             // Four bytes a line make 40,000 in all, well past the 4 Ko limit.
             std::string s;
             for (int i = 0; i < 10000; ++i)
                 s += "? q\n";
             return s;
         }()},
        {"just over the limit", std::string(Plant) + std::string(MaxSetBytes, '#')},
        {"NUL bytes", std::string(200, '\0')},
        {"invalid UTF-8 everywhere", std::string(300, '\xFF')},
        {"lone continuation bytes", std::string(300, '\x80')},
        {"surrogate halves", PlantWith(2, "Racine = \xED\xA0\x80")},
        {"code point past Unicode", PlantWith(2, "Racine = \xF4\x90\x80\x80")},
        {"only separators", std::string(500, '=')},
        {"only question marks", std::string(500, '?')},
        {"only colons", std::string(500, ':')},
        {"carriage returns", std::string(500, '\r')},
    };
    for (const auto& [what, text] : cases) {
        const auto reading = ReadSet(text);
        EXPECT_FALSE(reading.Set) << what;
        EXPECT_FALSE(reading.Faults.empty()) << what;
        // The bound is in bytes and keeps a message from quoting a huge line in full.
        for (const auto& fault : reading.Faults)
            EXPECT_LT(fault.Message.size(), 200u) << what;
    }
    // One byte over the limit is refused for its size, though a line of # alone is only a comment.
    EXPECT_EQ(ReadSet(std::string(MaxSetBytes + 1, '#')).Faults.front().Message,
              "La série dépasse 4 Ko : elle ne peut pas être lue.");
    // The padding is one comment line, sized so that plant set, padding and final line feed make
    // exactly MaxSetBytes. A text at the limit is still read.
    EXPECT_TRUE(ReadSet(std::string(Plant) +
                        std::string(MaxSetBytes - std::string(Plant).size() - 1, '#') + "\n")
                    .Set);
}

TEST(TeacherSet, UsedSetReplacesTheBooksWordsInOrder) {
    GameState state;
    UseSet(*ReadSet(Plant).Set, state);
    EXPECT_EQ(state.TargetNames[0], "Racine");
    EXPECT_EQ(state.TargetDefinitions[5], "Partie qui donne une nouvelle plante");
    // Entry 0 stays empty and the four questions fill entries 1 to 4, because QuestionNo counts
    // from 1.
    EXPECT_EQ(state.Definitions[0], "");
    EXPECT_EQ(state.Definitions[1], "Partie qui puise l'eau dans le sol");
    EXPECT_EQ(state.Definitions[4], "Partie qui donne une nouvelle plante");
}

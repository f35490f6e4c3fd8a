/*
 * Reads a teacher's set of six targets and four questions from text, checks it and puts it into
 * the game's state. ReadSet runs the text line by line through a Reader, which fills a TeacherSet,
 * gathers faults instead of stopping at the first bad line, and releases the set only when there
 * are none. WriteSet writes the same line format. The width functions measure text with glyph
 * tables against the room on the board and panel, so names and questions that would not fit are
 * refused while reading.
 */
#include "TeacherSet.h"

#include "DesignData.h"
#include "Geometry.h"
#include "GlyphWidths.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// Code page 1252's characters from 0x80 to 0x9F, by their Unicode code
// points; 0 where the code page has none.
constexpr std::array<char32_t, 32> High1252{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code page 1252 byte of a character, or nothing outside the code page
// (control characters included).
std::optional<std::uint8_t> To1252(char32_t c) {
    // U+007F to U+009F are control characters and stay out; the other characters here have the
    // same number in the code page.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<std::uint8_t>(c);
    // The zero test keeps the table's gaps from matching U+0000. U+0153 is entry 28 and gives
    // 0x9C.
    for (std::size_t i = 0; i < High1252.size(); ++i)
        if (High1252[i] != 0 && High1252[i] == c)
            return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

// Decodes one UTF-8 character at `at`, moving past it; nothing for a byte
// sequence that is not well-formed UTF-8 (overlong forms and surrogates too).
std::optional<char32_t> NextCharacter(std::string_view s, std::size_t& at) {
    // `at` must lie inside s. It moves only on success, so a caller that gets nothing has to stop,
    // or it would read the same byte again.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(at);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, so they are refused here and the later
    // overlong test needs only lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A character cut short by the end of the text is refused before its missing bytes are read.
    if (at + length > s.size())
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // "é" is C3 A9: 0x03 shifted by six is 0xC0, and 0x29 makes it 0xE9.
        c = (c << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return std::nullopt;
    at += length;
    return c;
}

// Adds up advances in font units, then scales them: with 2048 units per em, 4096 units at 12
// pixels make 24. Malformed UTF-8 gets a width of 1e9, far beyond the room for a name or question;
// a character outside the code page counts as entry 0.
double Width(std::string_view utf8, const glyphs::Face& face, int pixels) {
    long units = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto c = NextCharacter(utf8, at);
        if (!c)
            return 1e9;
        const auto b = To1252(*c);
        units += b ? face.advance[*b] : face.advance[0];
    }
    return static_cast<double>(units) * pixels / face.unitsPerEm;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Trims spaces and tabs, and no-break spaces (U+00A0, which French puts
// before ':' and '?').
std::string_view Trim(std::string_view s) {
    constexpr std::string_view Nbsp = "\xC2\xA0";
    // Each turn takes one space off either end, so mixed runs go too. Both bytes of a no-break
    // space go together, which leaves no half character.
    for (;;) {
        if (!s.empty() && IsSpace(s.front()))
            s.remove_prefix(1);
        else if (s.substr(0, 2) == Nbsp)
            s.remove_prefix(2);
        else if (!s.empty() && IsSpace(s.back()))
            s.remove_suffix(1);
        else if (s.size() >= 2 && s.substr(s.size() - 2) == Nbsp)
            s.remove_suffix(2);
        else
            return s;
    }
}

// Folds only A to Z; accented letters must match byte for byte. This form of std::equal also
// compares lengths, so "Voi" is not "Voix".
bool SameWordAscii(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; };
        return lower(x) == lower(y);
    });
}

// Counts the bytes that begin a character: "été" is five bytes but three characters.
int CountCharacters(std::string_view utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char ch) {
        return (static_cast<std::uint8_t>(ch) & 0xC0) != 0x80;
    }));
}

std::string Quoted(std::string_view s) {
    return "« " + std::string(s) + " »";
}

// Reads one text, once: Read moves the results out and resets nothing. targets_ and questions_
// count lines beyond the limits too, while set_ holds only the first six and four. questionLines_
// keeps each stored question's line for the check against the definitions, which has to wait until
// the whole text is read.
class Reader {
public:
    SetReading Read(std::string_view text);

private:
    void Fault(int line, SetField field, int index, const std::string& what) {
        reading_.Faults.push_back(
            {line, field, index,
             (line > 0 ? "Ligne " + std::to_string(line) + " : " : std::string()) + what});
    }
    bool CheckCharacters(std::string_view line);
    void ReadLine(std::string_view raw);
    void ReadTarget(std::string_view name, std::string_view definition);
    void ReadQuestion(std::string_view question);

    SetReading reading_;
    TeacherSet set_;
    int line_ = 0;
    bool titled_ = false;
    bool voiced_ = false;
    int targets_ = 0;
    int questions_ = 0;
    std::array<int, QuestionCount> questionLines_{};
};

bool Reader::CheckCharacters(std::string_view line) {
    // Stops at the line's first bad character. ReadLine then drops the line, so its target or
    // question is not counted and the totals may bring a second fault.
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t start = at;
        const auto c = NextCharacter(line, at);
        if (!c) {
            Fault(line_, SetField::Text, -1, "le texte n'est pas écrit en UTF-8.");
            return false;
        }
        // To1252 has no byte for a tab, but tabs are allowed as spacing.
        if (*c == '\t')
            continue;
        if (!To1252(*c)) {
            // A control character is named by its number: it does not show.
            const std::string shown = *c < 0x20 || (*c >= 0x7F && *c < 0xA0)
                                          ? "de code " + std::to_string(*c)
                                          : Quoted(line.substr(start, at - start));
            Fault(line_, SetField::Text, -1,
                  "le caractère " + shown + " ne peut pas s'afficher dans le jeu.");
            return false;
        }
    }
    return true;
}

void Reader::ReadTarget(std::string_view name, std::string_view definition) {
    // Counted before the limit test, so Read knows the full total; a seventh target is reported
    // against the last one and not stored.
    const int k = targets_++;
    if (k >= TargetCount) {
        Fault(line_, SetField::Name, TargetCount - 1, "il y a plus de six cibles.");
        return;
    }
    if (name.empty())
        Fault(line_, SetField::Name, k,
              "il manque le nom de la cible " + std::to_string(k + 1) + ".");
    else if (NameWidth(name) > NameRoom())
        Fault(line_, SetField::Name, k,
              "le nom " + Quoted(name) + " est trop long pour tenir sous sa cible.");
    if (definition.empty())
        Fault(line_, SetField::Definition, k,
              "il manque la définition de la cible " + std::to_string(k + 1) + ".");
    // Stored even when faulty, as Read still compares the definitions with the questions; any
    // fault holds the whole set back.
    set_.Names[k] = name;
    set_.Definitions[k] = definition;
}

void Reader::ReadQuestion(std::string_view question) {
    const int q = questions_++;
    if (q >= QuestionCount) {
        Fault(line_, SetField::Question, QuestionCount - 1, "il y a plus de quatre questions.");
        return;
    }
    questionLines_[q] = line_;
    set_.Questions[q] = question;
    if (question.empty())
        Fault(line_, SetField::Question, q, "la question " + std::to_string(q + 1) + " est vide.");
    else if (QuestionWidth(question) > QuestionRoom())
        Fault(line_, SetField::Question, q,
              "la question " + std::to_string(q + 1) +
                  " est trop longue pour tenir sous le tableau.");
}

void Reader::ReadLine(std::string_view raw) {
    // Lines are cut at \n, so the \r of a Windows line end is still here and CheckCharacters would
    // refuse it.
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    // Comes before the test for '#', so comment lines must pass it too.
    if (!CheckCharacters(raw))
        return;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#')
        return;
    // Tested before ':' and '=', so a question may contain either.
    if (line.front() == '?') {
        ReadQuestion(Trim(line.substr(1)));
        return;
    }
    // In "Nom = Mot : suite" the key is "Nom = Mot", which matches neither keyword, so the line
    // goes on to the '=' test.
    if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (SameWordAscii(key, "Titre")) {
            if (titled_)
                Fault(line_, SetField::Title, -1, "le titre est déjà donné plus haut.");
            else if (CountCharacters(value) > MaxTitleCharacters)
                Fault(line_, SetField::Title, -1,
                      "le titre dépasse " + std::to_string(MaxTitleCharacters) + " caractères.");
            titled_ = true;
            set_.Title = value;
            return;
        }
        if (SameWordAscii(key, "Voix")) {
            if (SameWordAscii(value, "oui") || SameWordAscii(value, "non"))
                set_.Voice = SameWordAscii(value, "oui");
            else
                Fault(line_, SetField::Voice, -1, "la voix se dit « oui » ou « non ».");
            if (voiced_)
                Fault(line_, SetField::Voice, -1, "la voix est déjà donnée plus haut.");
            voiced_ = true;
            return;
        }
    }
    // Cut at the first '=': the definition may hold others, the name cannot.
    if (const auto equals = line.find('='); equals != std::string_view::npos) {
        ReadTarget(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
        return;
    }
    Fault(line_, SetField::Text, -1,
          "la ligne n'est ni « Titre : … », ni « Nom = Définition », ni « ? Question ».");
}

SetReading Reader::Read(std::string_view text) {
    if (text.size() > MaxSetBytes) {
        Fault(0, SetField::Text, -1,
              "La série dépasse " + std::to_string(MaxSetBytes / 1024) +
                  " Ko : elle ne peut pas être lue.");
        return std::move(reading_);
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty()) {
        ++line_;
        // A last line without a line feed is read too, and a line feed at the very end opens no
        // further line.
        const auto end = text.find('\n');
        ReadLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }

    if (targets_ < TargetCount)
        Fault(0, SetField::Name, std::max(targets_, 0),
              "La série a " + std::to_string(targets_) + (targets_ > 1 ? " cibles" : " cible") +
                  " au lieu de six.");
    // The count is also the index of the first missing question: with two read, index 2, the
    // third.
    if (questions_ < QuestionCount)
        Fault(0, SetField::Question, questions_,
              "La série a " + std::to_string(questions_) +
                  (questions_ > 1 ? " questions" : " question") + " au lieu de quatre.");
    // Each question must be the definition of one target or two (the book
    // has two such pairs): more would leave a child too easy a shot.
    if (targets_ >= TargetCount) {
        // Reached only with all six targets counted, or a question could be blamed for a
        // definition not given. Questions past the fourth were not stored, hence the minimum.
        for (int q = 0; q < std::min(questions_, QuestionCount); ++q) {
            const auto& question = set_.Questions[q];
            if (question.empty())
                continue;
            // Compared byte for byte, so case, accents and inner spaces must agree.
            const auto matches =
                std::count(set_.Definitions.begin(), set_.Definitions.end(), question);
            if (matches == 0)
                Fault(questionLines_[q], SetField::Question, q,
                      "la question " + std::to_string(q + 1) +
                          " n'est la définition d'aucune cible.");
            else if (matches > 2)
                Fault(questionLines_[q], SetField::Question, q,
                      "la question " + std::to_string(q + 1) +
                          " est la définition de plus de deux cibles.");
        }
    }
    std::stable_sort(reading_.Faults.begin(), reading_.Faults.end(),
                     [](const SetFault& a, const SetFault& b) {
                         return (a.Line == 0 ? 1 << 30 : a.Line) < (b.Line == 0 ? 1 << 30 : b.Line);
                     });
    if (reading_.Faults.empty())
        reading_.Set = std::move(set_);
    return std::move(reading_);
}

} // namespace

SetReading ReadSet(std::string_view text) {
    return Reader().Read(text);
}

// Nothing is escaped, so a name must not contain '=', where ReadLine would cut it; names that came
// from ReadSet do not.
std::string WriteSet(const TeacherSet& set) {
    std::string text;
    if (!set.Title.empty())
        text += "Titre : " + set.Title + "\n";
    if (set.Voice)
        text += "Voix : oui\n";
    for (int k = 0; k < TargetCount; ++k)
        text += set.Names[k] + " = " + set.Definitions[k] + "\n";
    for (const auto& question : set.Questions)
        text += "? " + question + "\n";
    return text;
}

double NameWidth(std::string_view utf8) {
    return Width(utf8, glyphs::Board, design::DefaultFont.pixels);
}

double QuestionWidth(std::string_view utf8) {
    return Width(utf8, glyphs::Definition, design::panel::Label1.font.pixels);
}

double NameRoom() {
    const BoardGeometry board(design::ClientWidth);
    // The distance from one target's left edge to the next one's.
    return board.a + board.c;
}

double QuestionRoom() {
    // Up to the speed button; the book's own longest definition runs 3 pixels
    // under it, and whatever the book shows there fits.
    const int outerWidth = design::ClientWidth + design::FrameWidth;
    // The button's left edge, placed as in MainWindow::FormResize, less the label's own left edge.
    double room = outerWidth - design::SpeedButtonFromRight - design::panel::Label1.place.left;
    const GameState book;
    for (const auto& definition : book.TargetDefinitions)
        room = std::max(room, QuestionWidth(definition));
    return room;
}

void UseSet(const TeacherSet& set, GameState& state) {
    state.TargetNames = set.Names;
    state.TargetDefinitions = set.Definitions;
    // Questions 0 to 3 go to entries 1 to 4; entry 0 is left as it was.
    std::copy(set.Questions.begin(), set.Questions.end(), state.Definitions.begin() + 1);
}

} // namespace game

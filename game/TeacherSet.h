#pragma once

#include "GameState.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A teacher's own words for the game: six targets and four questions, in a
// plain text that both front ends read alike (a file on the desktop, a link's
// fragment on the page):
//
//     Titre : Les parties d'une plante
//     Racine = Partie qui puise l'eau dans le sol
//     ... six "Nom = Définition" lines, left to right ...
//     ? Partie qui puise l'eau dans le sol
//     ... four "? question" lines, in the deck's order ...
//
// Blank lines and lines that begin with '#' are skipped; "Titre :" and
// "Voix : oui" are optional. Without a set the game plays the book's words.
namespace game {

// A set is refused whole beyond this many bytes: a link can inflate to far
// more than any set holds.
inline constexpr std::size_t MaxSetBytes = 4096;
inline constexpr int MaxTitleCharacters = 60;

struct TeacherSet {
    std::string Title;
    std::array<std::string, TargetCount> Names;
    std::array<std::string, TargetCount> Definitions;
    std::array<std::string, QuestionCount> Questions;
    bool Voice = false; // "Voix : oui": the game speaks from the start
};

// Which part of a set a fault is about, so that a form can show it next to
// its field; Index is the target's or the question's, from 0.
enum class SetField { Text, Title, Voice, Name, Definition, Question };

struct SetFault {
    int Line; // from 1; 0 for a fault of the whole text
    SetField Field;
    int Index;
    std::string Message; // one French sentence, naming the line
};

struct SetReading {
    std::optional<TeacherSet> Set; // only when there is no fault at all
    std::vector<SetFault> Faults;
};

// Reads a set's text (UTF-8, with or without a byte order mark, LF or CRLF).
// Every fault is reported, each once, in the order of the lines.
SetReading ReadSet(std::string_view text);

// The set's text, as ReadSet reads it back.
std::string WriteSet(const TeacherSet& set);

// How wide a text shows, in pixels at the design size, in the targets' label
// font or in the definition's: what decides whether a name or a question
// fits its place.
double NameWidth(std::string_view utf8);
double QuestionWidth(std::string_view utf8);
// The room a name has under its target (the distance between two targets'
// centres, so that no two names meet), and a question beside the speed button
// (as much as the book's own longest definition takes).
double NameRoom();
double QuestionRoom();

// Puts the set's words in the game's place of the book's: the targets in
// their order, the deck in its order.
void UseSet(const TeacherSet& set, GameState& state);

} // namespace game

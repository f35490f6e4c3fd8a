#pragma once

#include "GameRandom.h"

#include <array>
#include <string>

namespace game {

// The arrow aims and flies at angles from -AngleLimit to AngleLimit.
inline constexpr int AngleLimit = 64;

constexpr int TargetCount = 6;
constexpr int QuestionCount = 4;

// Everything the game knows during a run. One value, owned by whoever runs the
// game; a new game reshuffles it but never puts it back in its start order.
struct GameState {
    // Entry k describes the target in position k+1 from the left.
    std::array<std::string, TargetCount> TargetNames{
        "Bibliographie", "Index", "Glossaire", "Lexique", "Sommaire", "Table des matières"};
    std::array<std::string, TargetCount> TargetDefinitions{
        "Liste des écrits publiés sur le même sujet",
        "Liste alphabétique des sujets traités dans un livre",
        "Liste alphabétique des mots difficiles suivis de leur définition",
        "Liste alphabétique des mots difficiles suivis de leur définition",
        "Liste des chapitres composant le livre",
        "Liste des chapitres composant le livre"};
    // The question deck, indexed 1..4; entry 0 is unused.
    std::array<std::string, QuestionCount + 1> Definitions{
        "", "Liste des écrits publiés sur le même sujet",
        "Liste alphabétique des sujets traités dans un livre",
        "Liste alphabétique des mots difficiles suivis de leur définition",
        "Liste des chapitres composant le livre"};

    int QuestionNo = 0; // 1..4 during a game, 0 before its first question
    int Score = 0;      // may go negative, shown out of 20
    int Attempts = 0;   // failed tries on the current question
    int Angle = 0;      // in 1/256 of a turn, -64..64, 0 is straight up
    int AngleStep = 1;  // +1 or -1 per aiming tick
    double ArrowX = 0.0;
    double ArrowY = 0.0;
    int Launched = 0; // 0 while aiming, 1 while the arrow flies

    GameRandom Random;
};

} // namespace game

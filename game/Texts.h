#pragma once

#include <array>

// The texts that both front ends show, byte for byte (UTF-8): the game's
// messages, and those of the main window, its dialogs and its boxes. A '&'
// marks the letter that chooses a button from the keyboard, which shows
// underlined.
namespace game::text {

// The game's messages; the questions' and the score's texts are put together
// in Flow.cpp.
inline constexpr const char* Out = "Sorti !\n";
inline constexpr const char* Right = "Juste !";
inline constexpr const char* Wrong = "Faux !\n";
inline constexpr const char* LastTry = "C'était ton dernier essai !\nRaté !";
// The game has always written "je ne peut pas": kept so, not a typo to fix.
inline constexpr const char* CannotDraw = "Erreur ! je ne peut pas dessiner !";
inline constexpr const char* CannotCreateSurface =
    "Erreur ! je ne peux pas créer la surface de dessin !";

// The main window's and the dialogs' caption.
inline constexpr const char* MainCaption = "Tambrelune";
// Between the main window's caption and the title of a teacher's set.
inline constexpr const char* BeforeSetTitle = " – ";
// The captions of a message box and of the end-of-game question.
inline constexpr const char* MessageCaption = "Vortamise";
inline constexpr const char* QuestionCaption = "Confirmation";
inline constexpr const char* Ok = "OK";
inline constexpr const char* Abandon = "&Abandon";
inline constexpr const char* Retenter = "&Retenter";

// The main window: the board as a screen reader names it, the panel's labels
// until the first question fills them, and its button.
inline constexpr const char* BoardName = "Tableau des cibles";
inline constexpr const char* DefinitionLabel = "Label1";
inline constexpr const char* ScoreLabel = "score";
inline constexpr const char* SpeedButton = "Changer la vitesse";

// The welcome dialog.
inline constexpr const char* Welcome = "Bienvenue !";
inline constexpr const char* WelcomeAim =
    "Tu vas devoir viser la cible correspondant à la définition en bas à gauche ! ";
inline constexpr const char* WelcomeLaunch = "Pour lancer la flèche appuie sur la touche";
inline constexpr const char* WelcomeLaunchKey = "↑";

// The speed dialog: its group's title and the five speeds, slowest first.
inline constexpr const char* SpeedGroup = " Rapidité de la flèche : ";
inline constexpr std::array<const char*, 5> SpeedChoices = {"Très lente", "Lente", "Moyenne",
                                                            "Rapide", "Très rapide"};

// The page on a phone held upright, where the game would be too small to read.
inline constexpr const char* TurnToPlay = "Tourne ton téléphone pour jouer !";

} // namespace game::text

/*
 * Checks the wording the game speaks aloud. Tables pair an input with the exact French expected
 * from NumberWords or SpokenText, and a loop compares row by row, naming the input that failed.
 * The two dialogs take no input and are compared whole.
 */
#include "Spoken.h"
#include "Game.h"

#include <gtest/gtest.h>

using namespace game;

TEST(Spoken, NumbersAreSaidAsATeacherSaysThem) {
    // The rows sit where French counting changes its form: 21 takes "et un" but 22 a hyphen, 71
    // takes "et onze", 80 ends in an s that 81 drops. 100 comes back as digits.
    const std::pair<int, const char*> cases[] = {{0, "zéro"},
                                                 {1, "un"},
                                                 {-3, "moins trois"},
                                                 {16, "seize"},
                                                 {17, "dix-sept"},
                                                 {20, "vingt"},
                                                 {21, "vingt et un"},
                                                 {22, "vingt-deux"},
                                                 {-40, "moins quarante"},
                                                 {-31, "moins trente et un"},
                                                 {71, "soixante et onze"},
                                                 {80, "quatre-vingts"},
                                                 {81, "quatre-vingt-un"},
                                                 {99, "quatre-vingt-dix-neuf"},
                                                 {100, "100"}};
    for (const auto& [n, words] : cases)
        EXPECT_EQ(NumberWords(n), words) << n;
}

// Every box the game opens, as it is said: the shown text with the tries'
// ordinals and the score in words, a stop between lines.
TEST(Spoken, EachBoxIsSaidInWholeSentences) {
    // The shown texts are owned strings because several rows join pieces, and a pointer into such
    // a temporary would dangle once the table is built. A line break turns into a space after "!"
    // but into a stop after other words, and a lone carriage return counts as a break too. The
    // 3/200 row keeps "3/20" from being matched inside a longer number.
    const std::pair<std::string, const char*> cases[] = {
        {"Vise la liste des écrits publiés sur le même sujet !",
         "Vise la liste des écrits publiés sur le même sujet !"},
        {text::Right, "Juste !"},
        {text::Out + AttemptText(2), "Sorti ! deuxième essai"},
        {text::Wrong + AttemptText(3), "Faux ! troisième essai"},
        {text::Wrong + AttemptText(4), "Faux ! quatrième essai"},
        {text::LastTry, "C'était ton dernier essai ! Raté !"},
        {"Fini !\nScore final : -3/20\nMaintenant que voulez-vous faire ?",
         "Fini ! Score final : moins trois sur vingt. Maintenant que voulez-vous faire ?"},
        {"Fini !\nScore final : 20/20\nMaintenant que voulez-vous faire ?",
         "Fini ! Score final : vingt sur vingt. Maintenant que voulez-vous faire ?"},
        {"Question N°2\rScore : 11/20", "Question N°2. Score : onze sur vingt"},
        // A teacher's question keeps its own numbers.
        {"Vise la partie 3/200 !", "Vise la partie 3/200 !"},
        {"", ""},
    };
    for (const auto& [shown, said] : cases)
        EXPECT_EQ(SpokenText(shown), said) << shown;
}

TEST(Spoken, TheDialogsSayTheirWords) {
    // The literal's pieces join with nothing between them, so each carries its own space.
    EXPECT_EQ(SpokenWelcome(), "Bienvenue ! Tu vas devoir viser la cible correspondant à la "
                               "définition en bas à gauche ! Pour lancer la flèche appuie sur la "
                               "touche flèche vers le haut");
    EXPECT_EQ(SpokenSpeedQuestion(), "Rapidité de la flèche ?");
}

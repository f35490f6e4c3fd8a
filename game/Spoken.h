#pragma once

#include <string>

// How the game's texts are said aloud, for a child who does not read yet:
// the same words as on the screen, with what a voice would misread written
// out as a teacher says it ("2ème" is "deuxième", "-3/20" is "moins trois
// sur vingt", the welcome's "↑" is "flèche vers le haut").
namespace game {

// A number in French words ("moins trois", "vingt et un"); digits beyond
// what the game ever shows (-99..99).
std::string NumberWords(int n);

// A box's or a dialog's text as it is said: one sentence after another, a
// line that ends without a stop gets one.
std::string SpokenText(const std::string& shown);

// What the welcome dialog and the speed dialog say when a teacher's set asks
// for the voice from the start.
std::string SpokenWelcome();
std::string SpokenSpeedQuestion();

} // namespace game

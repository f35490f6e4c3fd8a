/*
 * Turns the game's on-screen French into sentences for a voice to read. SpokenText works in three
 * passes: fixed replacements, then scores put into words by ScoresInWords and NumberWords, then
 * the lines joined into one run of sentences. SpokenWelcome and SpokenSpeedQuestion build their
 * text from the dialogs' own strings and send it through the same passes. Nothing is kept between
 * calls.
 */
#include "Spoken.h"

#include "Texts.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace game {

namespace {

constexpr std::array<const char*, 17> Units{
    "zéro", "un",  "deux", "trois", "quatre", "cinq",     "six",    "sept", "huit",
    "neuf", "dix", "onze", "douze", "treize", "quatorze", "quinze", "seize"};
// Indexed by the tens digit. The first two entries are not reached, since Positive returns earlier
// for numbers under twenty.
constexpr std::array<const char*, 10> Tens{
    "",          "dix",      "vingt",    "trente",       "quarante",
    "cinquante", "soixante", "soixante", "quatre-vingt", "quatre-vingt"};

// Takes 0 to 99, a range NumberWords checks first. 71 becomes ten 7 and unit 11, "soixante et
// onze"; 97 becomes ten 9 and unit 17, which the recursive call completes as
// "quatre-vingt-dix-sept".
std::string Positive(int n) {
    if (n < 17)
        return Units[n];
    if (n < 20)
        return std::string("dix-") + Units[n - 10];
    const int ten = n / 10;
    int unit = n % 10;
    // Seventy and ninety count on from sixty and eighty.
    if (ten == 7 || ten == 9)
        unit += 10;
    std::string words = Tens[ten];
    // Only an exact eighty takes the s: "quatre-vingts", but "quatre-vingt-trois".
    if (unit == 0)
        return ten == 8 ? words + "s" : words;
    if (unit == 1 && ten != 8 && ten != 9)
        return words + " et un";
    if (unit == 11 && ten == 7)
        return words + " et onze";
    return words + "-" + Positive(unit);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement containing `from` cannot loop;
    // `from` must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// "N/20", the score as the game shows it, in words.
std::string ScoresInWords(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        if (text[j] == '-')
            ++j;
        const std::size_t digits = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        // "123/20" stays as it is: three digits are too many, and from the 2 onwards a digit
        // stands before.
        const bool number = j > digits && j - digits <= 2;
        const bool before = i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]));
        // Looks at the character after "/20", so "3/200" is not taken for a score.
        const bool after =
            j + 3 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[j + 3]));
        if (number && before && after && text.compare(j, 3, "/20") == 0) {
            out += NumberWords(std::stoi(text.substr(i, j - i))) + " sur vingt";
            i = j + 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace

std::string NumberWords(int n) {
    if (n < -99 || n > 99)
        return std::to_string(n);
    return n < 0 ? "moins " + Positive(-n) : Positive(n);
}

std::string SpokenText(const std::string& shown) {
    std::string text = shown;
    for (const auto& [from, to] : std::array<std::pair<const char*, const char*>, 6>{{
             {"1er essai", "premier essai"},
             {"2ème", "deuxième"},
             {"3ème", "troisième"},
             {"4ème", "quatrième"},
             {" ...", ""},
             {"↑", "flèche vers le haut"},
         }})
        ReplaceAll(text, from, to);
    text = ScoresInWords(text);

    std::string spoken;
    std::size_t start = 0;
    // A final line break leaves one more turn with an empty line, which is dropped like the one
    // between \r and \n.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\n\r", start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        while (!line.empty() && line.back() == ' ')
            line.remove_suffix(1);
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        if (!line.empty()) {
            if (!spoken.empty()) {
                // The stop is added when another line follows, so the last line keeps its own
                // ending.
                const char last = spoken.back();
                spoken += last == '!' || last == '?' || last == '.' ? " " : ". ";
            }
            spoken += line;
        }
        start = end + 1;
    }
    return spoken;
}

std::string SpokenWelcome() {
    // Line feeds separate sentences; the space keeps the launch text and its key in one.
    return SpokenText(std::string(text::Welcome) + "\n" + text::WelcomeAim + "\n" +
                      text::WelcomeLaunch + " " + text::WelcomeLaunchKey);
}

std::string SpokenSpeedQuestion() {
    std::string question = SpokenText(text::SpeedGroup);
    while (!question.empty() && (question.back() == ':' || question.back() == ' '))
        question.pop_back();
    return question + " ?";
}

} // namespace game

// The game's texts and design, as the page's scripts read them: the main
// window's and the teacher's view's modules both have them.

#include "PageDesign.h"
#include "Texts.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The texts that the page shows as the desktop's windows do, by the names its
// elements give them.
constexpr std::pair<std::string_view, const char*> NamedTexts[] = {
    {"MainCaption", game::text::MainCaption},
    {"MessageCaption", game::text::MessageCaption},
    {"QuestionCaption", game::text::QuestionCaption},
    {"Ok", game::text::Ok},
    {"Abandon", game::text::Abandon},
    {"Retenter", game::text::Retenter},
    {"BoardName", game::text::BoardName},
    {"DefinitionLabel", game::text::DefinitionLabel},
    {"ScoreLabel", game::text::ScoreLabel},
    {"SpeedButton", game::text::SpeedButton},
    {"Welcome", game::text::Welcome},
    {"WelcomeAim", game::text::WelcomeAim},
    {"WelcomeLaunch", game::text::WelcomeLaunch},
    {"WelcomeLaunchKey", game::text::WelcomeLaunchKey},
    {"SpeedGroup", game::text::SpeedGroup},
    {"TurnToPlay", game::text::TurnToPlay},
};

// The speeds are "SpeedChoice0" (the slowest) to "SpeedChoice4".
constexpr std::string_view SpeedChoicePrefix = "SpeedChoice";

} // namespace

extern "C" {

// The text of that name (UTF-8), or null for a name the game does not know.
EMSCRIPTEN_KEEPALIVE const char* tb_text(const char* name) {
    const std::string_view wanted(name);
    for (const auto& [known, text] : NamedTexts)
        if (known == wanted)
            return text;
    if (wanted.substr(0, SpeedChoicePrefix.size()) == SpeedChoicePrefix) {
        const std::string_view index = wanted.substr(SpeedChoicePrefix.size());
        for (std::size_t i = 0; i < game::text::SpeedChoices.size(); ++i)
            if (index == std::to_string(i))
                return game::text::SpeedChoices.at(i);
    }
    return nullptr;
}

// The places, sizes, fonts and colours of the windows, as web::DesignJson
// writes them.
EMSCRIPTEN_KEEPALIVE const char* tb_design() {
    static const std::string design = web::DesignJson();
    return design.c_str();
}

} // extern "C"

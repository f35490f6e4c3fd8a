// Tambrelune in the browser: what the page's module calls. The module makes
// one window for the page's life and drives it from its animation frames and
// its button; the calls that open a box or a dialog return to the page while
// the player answers (their promise settles when the game has carried on).

#include "PageDesign.h"
#include "PageWindow.h"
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

// The window for a page of this size (CSS pixels) and pixel density, or null
// when the arrow picture cannot be read.
EMSCRIPTEN_KEEPALIVE PageWindow* tb_create(int pageWidth, int pageHeight, double pixelRatio) {
    auto* window = new PageWindow(pageWidth, pageHeight, pixelRatio);
    if (window->Ready())
        return window;
    delete window;
    return nullptr;
}

EMSCRIPTEN_KEEPALIVE void tb_start(PageWindow* window) {
    window->Start();
    // The page is on screen as soon as it shows: the surface and the first
    // question follow at once.
    window->InitializeSurface();
}

// An animation frame came, at this time on performance.now()'s clock.
EMSCRIPTEN_KEEPALIVE void tb_frame(PageWindow* window, double time) {
    window->AnimationFrame(time);
}

// The page came to the front (shown and focused), or left it.
EMSCRIPTEN_KEEPALIVE void tb_set_foreground(PageWindow* window, bool foreground) {
    window->SetForeground(foreground);
}

EMSCRIPTEN_KEEPALIVE void tb_change_speed(PageWindow* window) {
    window->Button1Click();
}

// L, or a click or a tap on the definition: the voice says it, and stays on.
// The speaker control turns the voice on or off. Neither waits for anything:
// they may come while a box is open.
EMSCRIPTEN_KEEPALIVE void tb_read_aloud(PageWindow* window) {
    window->ReadAloud();
}

EMSCRIPTEN_KEEPALIVE void tb_set_voice(PageWindow* window, bool on) {
    window->SetVoice(on);
}

EMSCRIPTEN_KEEPALIVE void tb_resize(PageWindow* window, int pageWidth, int pageHeight,
                                    double pixelRatio) {
    window->Resize(pageWidth, pageHeight, pixelRatio);
}

} // extern "C"

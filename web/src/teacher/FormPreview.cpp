#include "FormPreview.h"

#include "PageModule.h"

FormPreview::FormPreview(double scale) {
    surface_.Create(ClientWidth(), game::design::BoardHeight(ClientHeight()), scale);
}

std::string FormPreview::Show(const web::SetForm& form) {
    // The set's first question and its box, the targets in the set's order
    // (a run's first game asks the deck in its start order; the targets are
    // shuffled by the time of day).
    state_ = game::GameState();
    game::UseSet(web::SetOf(form), state_);
    FormResize();
    incr();
    // The board as the child aims at it: the question's own form hides the
    // names under black bars until the first tick.
    DrawBoard(game::BoardForm::Tick);
    if (surface_.Exists()) {
        const drawing::PixelView board = surface_.View();
        page::ShowBoard(board.pixels, board.width, board.height);
    }
    using web::JsonString;
    return "{\"definition\":" + JsonString(definition_) + ",\"score\":" + JsonString(score_) +
           ",\"message\":" + JsonString(message_) + ",\"scoreLeft\":" + std::to_string(scoreLeft_) +
           ",\"buttonLeft\":" + std::to_string(buttonLeft_) + ",\"client\":[" +
           std::to_string(ClientWidth()) + "," + std::to_string(ClientHeight()) +
           "],\"panelHeight\":" + std::to_string(game::design::PanelHeight) + "}";
}

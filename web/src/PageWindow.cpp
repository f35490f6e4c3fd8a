#include "PageWindow.h"

#include "ArrowBmp.h"
#include "Geometry.h"
#include "PageDesign.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>

// The page's side of every operation lives in its module (page.js), reached
// through Module.page. The ones that wait for the player return promises: the
// C++ stack is suspended until the player answers.

// clang-format off
EM_ASYNC_JS(void, page_show_message, (const char* text), {
    await Module.page.showMessage(UTF8ToString(text));
});

EM_ASYNC_JS(int, page_ask_end_of_game, (const char* text), {
    return await Module.page.askEndOfGame(UTF8ToString(text));
});

EM_ASYNC_JS(void, page_show_welcome, (), { await Module.page.showWelcome(); });

EM_ASYNC_JS(int, page_show_speed, (), { return await Module.page.showSpeed(); });

EM_JS(void, page_set_definition, (const char* text, const char* description), {
    Module.page.setDefinition(UTF8ToString(text), UTF8ToString(description));
});

EM_JS(void, page_set_score, (const char* text), { Module.page.setScore(UTF8ToString(text)); });

EM_JS(void, page_place_score, (int left), { Module.page.placeScore(left); });

EM_JS(void, page_place_button, (int left), { Module.page.placeButton(left); });

EM_JS(void, page_show_main_window, (), { Module.page.showMainWindow(); });

EM_JS(void, page_set_timer_enabled, (bool enabled), { Module.page.setTimerEnabled(enabled); });

EM_JS(void, page_set_timer_interval, (int ms), { Module.page.setTimerInterval(ms); });

EM_JS(bool, page_launch_active, (), { return Module.page.launchActive(); });

EM_JS(void, page_put_pixels,
      (const std::uint32_t* rgba, int deviceWidth, int deviceHeight, int left, int top, int width,
       int height),
      {
          Module.page.putPixels(HEAPU8.subarray(rgba, rgba + width * height * 4), deviceWidth,
                                deviceHeight, left, top, width, height);
      });

EM_JS(void, page_end, (), { Module.page.end(); });
// clang-format on

namespace {

constexpr const char* CannotCreate = "Erreur ! je ne peux pas créer la surface de dessin !";

// 0xAARRGGBB as a word is B, G, R, A in memory; the canvas wants R, G, B, A.
std::uint32_t ToCanvasOrder(std::uint32_t p) {
    return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
}

} // namespace

PageWindow::PageWindow(int clientWidth, int clientHeight, double scale)
    : fleche_(drawing::ArrowPicture::FromBmp(web::ArrowBmp()))
    , clientWidth_(clientWidth)
    , clientHeight_(clientHeight)
    , scale_(scale) {
    page_set_timer_interval(page_design::DesignTimerInterval);
}

void PageWindow::Start() {
    game::NewGame(state_, *this); // the main window's show event
    if (ended_)
        return;
    page_show_main_window();
    FormActivate();
    FormResize();
    // The surface comes once the window is on screen, then the first question.
    if (!CreateSurface()) {
        ShowMessage(CannotCreate);
        return;
    }
    initialized_ = true;
    game::incr(state_, *this);
    if (ended_)
        return;
    surface_.FillBlack();
    PutOnCanvas();
}

void PageWindow::DXTimer1Timer() {
    game::GameTick(state_, *this);
}

void PageWindow::Button1Click() {
    page_set_timer_enabled(false);
    speedChoice_ = page_show_speed();
    if (const auto interval = game::IntervalForSpeed(speedChoice_))
        page_set_timer_interval(*interval);
    page_set_timer_enabled(!ended_);
}

void PageWindow::Resize(int clientWidth, int clientHeight, double scale) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    scale_ = scale;
    FormResize();
    if (!initialized_ || ended_)
        return;
    // A surface that cannot be had is reported by the next tick, which finds
    // that it cannot draw (a box cannot open here: one may be open already).
    if (CreateSurface())
        PutOnCanvas();
}

void PageWindow::FormActivate() {
    FormResize(); // the same placing of the score label and the button
}

void PageWindow::FormResize() {
    page_place_score(OuterWidth() - page_design::ScoreLabelFromRight);
    page_place_button(OuterWidth() - page_design::SpeedButtonFromRight);
}

int PageWindow::BoardHeight() const {
    return std::max(0, clientHeight_ - page_design::PanelHeight);
}

bool PageWindow::CreateSurface() {
    return surface_.Create(clientWidth_, BoardHeight(), scale_);
}

void PageWindow::ShowMessage(const std::string& text) {
    if (ended_) // the game is over: nothing more is shown
        return;
    // A box over the board shows whatever the surface holds behind it, as a
    // repaint of the window would.
    PutOnCanvas();
    page_show_message(text.c_str());
}

game::EndChoice PageWindow::AskEndOfGame(const std::string& text) {
    if (ended_)
        return game::EndChoice::Abandon;
    PutOnCanvas();
    return page_ask_end_of_game(text.c_str()) == 0 ? game::EndChoice::Abandon
                                                   : game::EndChoice::Retenter;
}

void PageWindow::SetDefinitionLabel(const std::string& text) {
    definition_ = text;
    DescribeBoard();
}

void PageWindow::DescribeBoard() {
    // What a screen reader says of the board: the definition to aim for, then
    // the targets from left to right.
    std::string names;
    for (const auto& name : state_.TargetNames)
        names += (names.empty() ? "" : ", ") + name;
    const std::string description =
        "Définition : " + definition_ + ". Cibles de gauche à droite : " + names + ".";
    page_set_definition(definition_.c_str(), description.c_str());
}

void PageWindow::SetScoreLabel(const std::string& text) {
    page_set_score(text.c_str());
}

void PageWindow::PlaceScoreLabel(int left) {
    page_place_score(left);
}

void PageWindow::SetTimerEnabled(bool enabled) {
    page_set_timer_enabled(enabled && !ended_);
}

void PageWindow::SetTimerInterval(int milliseconds) {
    page_set_timer_interval(milliseconds);
}

void PageWindow::ShowWelcomeDialog() {
    if (!ended_)
        page_show_welcome();
}

int PageWindow::ShowSpeedDialog() {
    if (!ended_)
        speedChoice_ = page_show_speed();
    return speedChoice_;
}

bool PageWindow::CanDraw() {
    if (!initialized_)
        return false;
    if (surface_.Exists())
        return true;
    if (!CreateSurface())
        return false;
    PutOnCanvas();
    return true;
}

void PageWindow::DrawBoard(game::BoardForm form) {
    if (form == game::BoardForm::QuestionStart)
        DescribeBoard(); // a new question, maybe a new game with the targets moved
    surface_.DrawBoard(form, state_.TargetNames, ClientWidth(), labels_);
}

void PageWindow::DrawArrow(int x, int y, int angle) {
    surface_.DrawArrow(x, y, angle, fleche_);
}

void PageWindow::Present() {
    if (!ended_)
        PutOnCanvas();
}

void PageWindow::PutOnCanvas() {
    const drawing::PixelRect changed = surface_.TakeChanged();
    if (changed.Empty() || !surface_.Exists())
        return;
    canvasPixels_.resize(static_cast<std::size_t>(changed.Width()) * changed.Height());
    std::uint32_t* out = canvasPixels_.data();
    for (int y = changed.top; y < changed.bottom; ++y) {
        const std::uint32_t* in = surface_.Data() + static_cast<std::size_t>(y) * surface_.Width();
        for (int x = changed.left; x < changed.right; ++x)
            *out++ = ToCanvasOrder(in[x]);
    }
    page_put_pixels(canvasPixels_.data(), surface_.Width(), surface_.Height(), changed.left,
                    changed.top, changed.Width(), changed.Height());
}

bool PageWindow::LaunchActive() {
    return page_launch_active();
}

void PageWindow::EndApplication() {
    ended_ = true;
    page_set_timer_enabled(false);
    page_end();
}

int PageWindow::OuterWidth() const {
    return clientWidth_ + page_design::FrameWidth;
}

int PageWindow::OuterHeight() const {
    return clientHeight_ + page_design::FrameHeight;
}

std::uint32_t PageWindow::MillisecondsOfDayUtc() const {
    return game::MillisecondsOfDayUtc(std::chrono::system_clock::now());
}

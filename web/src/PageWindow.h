#pragma once

#include "CanvasLabels.h"
#include "Game.h"
#include "Pixels.h"

#include <cstdint>
#include <vector>

// The main window of the page: the board's canvas, the panel with the
// definition, the score and the speed button, the frame timer and the launch
// input. The page's module shows them; this class owns the game's state and the
// back surface, and gives the game what it asks of a window. Every call that
// waits for the player (a box, a dialog) suspends the C++ stack until the
// player answers.
class PageWindow final : public game::GameWindow {
public:
    // The page's client size in CSS pixels and its device pixel ratio.
    PageWindow(int clientWidth, int clientHeight, double scale);

    // False when the arrow picture compiled into the module cannot be read.
    bool Ready() const { return !fleche_.Empty(); }

    // The new game with its dialogs, then the window shows and the first
    // question starts on a fresh surface.
    void Start();
    // The frame timer's handler: one game tick.
    void DXTimer1Timer();
    // "Changer la vitesse".
    void Button1Click();
    // The page changed size or density: the panel follows and the surface is
    // made again at the new size, black until the next tick.
    void Resize(int clientWidth, int clientHeight, double scale);

    const game::GameState& State() const { return state_; }

    // What the game asks of the window.
    void ShowMessage(const std::string& text) override;
    game::EndChoice AskEndOfGame(const std::string& text) override;
    void SetDefinitionLabel(const std::string& text) override;
    void SetScoreLabel(const std::string& text) override;
    void PlaceScoreLabel(int left) override;
    void SetTimerEnabled(bool enabled) override;
    void SetTimerInterval(int milliseconds) override;
    void ShowWelcomeDialog() override;
    int ShowSpeedDialog() override;
    bool CanDraw() override;
    void DrawBoard(game::BoardForm form) override;
    void DrawArrow(int x, int y, int angle) override;
    void Present() override;
    bool LaunchActive() override;
    void EndApplication() override;
    int ClientWidth() const override { return clientWidth_; }
    int OuterWidth() const override;
    int OuterHeight() const override;
    std::uint32_t MillisecondsOfDayUtc() const override;

private:
    void FormActivate();
    void FormResize();
    void DescribeBoard();
    int BoardHeight() const;
    bool CreateSurface();
    // Copies what changed on the surface to the canvas.
    void PutOnCanvas();

    game::GameState state_;
    drawing::PixelSurface surface_;
    drawing::ArrowPicture fleche_;
    CanvasLabels labels_;
    std::vector<std::uint32_t> canvasPixels_; // RGBA bytes for the canvas
    std::string definition_;
    int clientWidth_;
    int clientHeight_;
    double scale_;
    // The index chosen when the speed dialog's "OK" was last pressed.
    int speedChoice_ = 0;
    bool initialized_ = false;
    bool ended_ = false;
};

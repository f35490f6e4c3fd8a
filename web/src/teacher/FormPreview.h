#pragma once

#include "CanvasLabels.h"
#include "MainWindow.h"
#include "PixelSurface.h"
#include "TeacherForm.h"

#include <string>

// The teacher's preview of a set: the main window at the design's size,
// which runs the game's own first question of the set (its targets in the
// set's order) and draws its board as the child aims at it, with the game's
// own drawing, labels included, on the preview's canvas. It keeps the texts
// the panel and the first box show, and where the panel puts them.
class FormPreview final : public game::MainWindow {
public:
    // `scale`: device pixels per logical pixel of the preview's canvas.
    explicit FormPreview(double scale);

    // Shows the first question of the form's set (whatever its faults) on the
    // canvas; returns, as JSON, the definition, the score label, the first
    // box's message, the places of the score label and the speed button, the
    // client area's size and the panel's height.
    std::string Show(const web::SetForm& form);

    void PlaceScoreLabel(int left) override { scoreLeft_ = left; }
    void SetTimerInterval(int /*milliseconds*/) override {}
    bool CanDraw() override { return surface_.Exists(); }
    void DrawArrow(int /*x*/, int /*y*/, int /*angle*/) override {}
    void Present() override {}
    bool LaunchActive() override { return false; }
    int ClientWidth() const override { return game::design::ClientWidth; }

private:
    int ClientHeight() const override { return game::design::ClientHeight; }
    void ShowWindow() override {}
    void ShowMessageBox(const std::string& text) override { message_ = text; }
    game::EndChoice AskEndOfGameBox(const std::string& /*text*/) override {
        return game::EndChoice::Abandon;
    }
    void ShowWelcome() override {}
    int ShowSpeed() override { return game::design::DefaultSpeedChoice; }
    void ShowDefinition(const std::string& text) override { definition_ = text; }
    void ShowScore(const std::string& text) override { score_ = text; }
    void DescribeBoard(const std::string& /*description*/) override {}
    void PlaceSpeedButton(int left) override { buttonLeft_ = left; }
    void EnableTimer(bool /*enabled*/) override {}
    void PaintBoard(game::BoardForm form) override {
        surface_.DrawBoard(form, state_.TargetNames, ClientWidth(), labels_);
    }
    bool CreateSurface() override { return surface_.Exists(); }
    void ClearSurface() override {}
    void Quit() override {}

    drawing::PixelSurface surface_;
    CanvasLabels labels_;
    std::string definition_;
    std::string score_;
    std::string message_;
    int scoreLeft_ = 0;
    int buttonLeft_ = 0;
};

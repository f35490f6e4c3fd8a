#pragma once

#include "CanvasLabels.h"
#include "FramePacer.h"
#include "MainWindow.h"
#include "PageModule.h"
#include "PixelSurface.h"

#include <cstdint>
#include <optional>
#include <vector>

// The main window in the page: the board's canvas, the panel with the
// definition, the score and the speed button, the frame timer and the launch
// input, all shown by the page's module. The game's side of the window is
// game::MainWindow's; this class owns the back surface and the frame timer's
// pacing, puts the surface on the canvas, and hands the rest to the module.
class PageWindow final : public game::MainWindow {
public:
    // The page's size in CSS pixels and its device pixel ratio. The game's
    // client area is the page as web::FitGame zooms it.
    PageWindow(int pageWidth, int pageHeight, double pixelRatio);

    // False when the arrow picture compiled into the module cannot be read.
    bool Ready() const { return !fleche_.Empty(); }

    // An animation frame, at the display's time for it (performance.now()'s
    // clock): a tick runs when the frame timer's pacing says one is due.
    void AnimationFrame(double time);
    // The page came to the front (shown and focused) or left it.
    void SetForeground(bool foreground) {
        foreground_ = foreground;
        Pace();
    }
    // The page changed size or density: the zoom and the panel follow and the
    // surface is made again at the new size, black until the next tick.
    void Resize(int pageWidth, int pageHeight, double pixelRatio);

    void PlaceScoreLabel(int left) override { page::PlaceScore(left); }
    void SetTimerInterval(int milliseconds) override { pacer_.SetInterval(milliseconds); }
    bool CanDraw() override;
    void DrawArrow(int x, int y, int angle) override { surface_.DrawArrowAt(x, y, angle, fleche_); }
    void Present() override;
    // A finger held on the board counts as the launch key held: the page's
    // own launch, which the desktop does not have.
    bool LaunchActive() override {
        return page::LaunchKeyHeld() || page::FingerOnBoard() ||
               game::StickPushedUp(page::StickVertical());
    }
    int ClientWidth() const override { return clientWidth_; }

private:
    int ClientHeight() const override { return clientHeight_; }
    void ShowWindow() override;
    // A box over the board shows whatever the surface holds behind it, as a
    // repaint of the window would.
    void ShowMessageBox(const std::string& text) override {
        PutOnCanvas();
        page::ShowMessage(text);
    }
    game::EndChoice AskEndOfGameBox(const std::string& text) override {
        PutOnCanvas();
        return page::AskAbandon(text) ? game::EndChoice::Abandon : game::EndChoice::Retenter;
    }
    void ShowWelcome() override { page::ShowWelcome(); }
    int ShowSpeed() override { return page::ShowSpeed(game::design::DefaultSpeedChoice); }
    void ShowDefinition(const std::string& text) override { page::SetDefinition(text); }
    void ShowScore(const std::string& text) override { page::SetScore(text); }
    void DescribeBoard(const std::string& description) override {
        page::DescribeBoard(description);
    }
    void PlaceSpeedButton(int left) override { page::PlaceButton(left); }
    void EnableTimer(bool enabled) override {
        pacer_.SetEnabled(enabled);
        WantFrames();
    }
    void PaintBoard(game::BoardForm form) override {
        surface_.DrawBoard(form, state_.TargetNames, ClientWidth(), labels_);
    }
    bool CreateSurface() override;
    void ClearSurface() override;
    // The browser speaks while the game goes on: nothing waits for a sentence.
    void Speak(const std::string& sentence) override { page::Speak(sentence); }
    void StopSpeaking() override { page::StopSpeaking(); }
    void Quit() override {
        page::AskToTurn(false);
        page::End();
    }

    // The client size and the scale for the page's size and density; the
    // page zooms as they say.
    void Fit(int pageWidth, int pageHeight, double pixelRatio);
    bool MakeSurface();
    // Asks the page for animation frames while the frame timer runs.
    void WantFrames() { page::WantFrames(pacer_.Running()); }
    // The game plays only where it is seen: in front, and not hidden behind
    // the page's request to turn the screen.
    void Pace() {
        pacer_.SetForeground(foreground_ && !askToTurn_);
        WantFrames();
    }
    // Shows what the frame changed. Over the tick form, the board's canvas
    // keeps that form and the arrows' own canvas takes the rows that changed.
    void PutOnCanvas();

    drawing::PixelSurface surface_;
    drawing::ArrowPicture fleche_;
    CanvasLabels labels_;
    game::FramePacer pacer_;
    // The tick form's version on the board's canvas, if it shows that form.
    std::optional<unsigned> boardShown_;
    drawing::PixelRect arrowsShown_; // the arrows' box on their canvas
    drawing::PixelRect arrowsPlace_; // where that canvas lies on the board
    std::vector<int> bandRects_;     // what changed, as the page takes it
    int clientWidth_;
    int clientHeight_;
    double scale_;
    bool foreground_ = true;
    bool askToTurn_ = false;
    bool initialized_ = false;
};

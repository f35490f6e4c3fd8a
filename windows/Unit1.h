#pragma once

#include "BackSurface.h"
#include "Game.h"

#include <QWidget>

#include <optional>

class DrawArea;
class Foreground;
class FrameTimer;
class LaunchInput;
class QFrame;
class QLabel;
class QPushButton;
class TForm2;
class TForm3;

// The main window: the board, the panel with the definition, the score and
// the speed button, the frame timer and the launch input. It owns the game's
// state and gives the game what it asks of a window.
class TForm1 : public QWidget, public game::GameWindow {
public:
    // Loads the window's design data; fails (see Ready) without the arrow picture.
    TForm1();
    ~TForm1() override;

    bool Ready() const { return fleche_.has_value(); }
    void UseDialogs(TForm2* speedDialog, TForm3* welcomeDialog);

    // Runs the new game and shows the window: the first question starts once
    // the window is on screen.
    void Start();

    const game::GameState& State() const { return state_; }
    bool Ended() const { return ended_; }

    DrawArea* DXDraw1;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    FrameTimer* DXTimer1;
    LaunchInput* DXInput1;

    void FormShow();
    void FormActivate();
    void FormResize();
    void DXDraw1Initialize();
    void DXTimer1Timer();
    void Button1Click();
    void incr();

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
    int ClientWidth() const override;
    int OuterWidth() const override;
    int OuterHeight() const override;
    std::uint32_t MillisecondsOfDayUtc() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOut();
    void ComeBackToFront();
    void BringBackTheOpenBox();
    void DescribeBoard();
    void InitializeSurface();

    game::GameState state_;
    Foreground* foreground_;
    std::optional<drawing::ArrowPicture> fleche_;
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    bool surfaceRequested_ = false;
    bool activated_ = false;
    bool ended_ = false;
};

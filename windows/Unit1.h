#pragma once

#include "BackSurface.h"
#include "MainWindow.h"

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

// The main window on the desktop: the board, the panel with the definition,
// the score and the speed button, the frame timer and the launch input, as Qt
// widgets. The game's side of the window (its state, its events, the
// start-up) is game::MainWindow's; this class shows what it is told.
class TForm1 : public QWidget, public game::MainWindow {
public:
    // Loads the window's design data; fails (see Ready) without the arrow picture.
    TForm1();
    ~TForm1() override;

    bool Ready() const { return fleche_.has_value(); }
    void UseDialogs(TForm2* speedDialog, TForm3* welcomeDialog);

    DrawArea* DXDraw1;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    FrameTimer* DXTimer1;
    LaunchInput* DXInput1;

    void FormActivate();

    // What the game asks of the window that only the desktop answers.
    void PlaceScoreLabel(int left) override;
    void SetTimerInterval(int milliseconds) override;
    bool CanDraw() override;
    void DrawArrow(int x, int y, int angle) override;
    void Present() override;
    bool LaunchActive() override;
    int ClientWidth() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int ClientHeight() const override;
    void ShowWindow() override;
    void ShowMessageBox(const std::string& text) override;
    game::EndChoice AskEndOfGameBox(const std::string& text) override;
    void ShowWelcome() override;
    int ShowSpeed() override;
    void ShowDefinition(const std::string& text) override;
    void ShowScore(const std::string& text) override;
    void DescribeBoard(const std::string& description) override;
    void PlaceSpeedButton(int left) override;
    void EnableTimer(bool enabled) override;
    void PaintBoard(game::BoardForm form) override;
    bool CreateSurface() override;
    void ClearSurface() override;
    void Quit() override;

private:
    void LayOut();
    void ComeBackToFront();
    void BringBackTheOpenBox();

    Foreground* foreground_;
    std::optional<drawing::ArrowPicture> fleche_;
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    bool surfaceRequested_ = false;
    bool activated_ = false;
};

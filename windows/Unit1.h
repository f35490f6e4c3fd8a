#pragma once

#include "DrawArea.h"
#include "FrameTimer.h"
#include "LaunchInput.h"
#include "MainWindow.h"
#include "QtDrawing.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>

class Foreground;
class QFrame;
class TForm2;
class TForm3;
class Voice;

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
    // Speaks through this voice instead of speech-dispatcher's (tests record
    // what is said).
    void UseVoice(std::unique_ptr<Voice> voice);

    DrawArea* DXDraw1;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    FrameTimer* DXTimer1;
    LaunchInput* DXInput1;

    // Activation places the panel and gives the speed button the keyboard.
    void FormActivate();

    // What the game asks of the window, and where the desktop shows it.
    void PlaceScoreLabel(int left) override { Label2->move(left, Label2->y()); }
    void SetTimerInterval(int milliseconds) override { DXTimer1->SetInterval(milliseconds); }
    bool CanDraw() override { return DXDraw1->CanDraw(); }
    void DrawArrow(int x, int y, int angle) override;
    void Present() override { DXDraw1->Present(); }
    bool LaunchActive() override { return DXInput1->Active(); }
    int ClientWidth() const override { return width(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // L ("lire") says the definition aloud.
    void keyPressEvent(QKeyEvent* event) override;

    int ClientHeight() const override { return height(); }
    void ShowWindow() override;
    // The boxes and dialogs hand the keyboard back to the main window as they close.
    void ShowMessageBox(const std::string& text) override;
    game::EndChoice AskEndOfGameBox(const std::string& text) override;
    void ShowWelcome() override;
    int ShowSpeed() override;
    void ShowDefinition(const std::string& text) override { SetText(Label1, text); }
    void ShowScore(const std::string& text) override { SetText(Label2, text); }
    void DescribeBoard(const std::string& description) override {
        DXDraw1->setAccessibleDescription(QString::fromStdString(description));
    }
    void PlaceSpeedButton(int left) override { Button1->move(left, Button1->y()); }
    void EnableTimer(bool enabled) override { DXTimer1->SetEnabled(enabled); }
    void PaintBoard(game::BoardForm form) override {
        DXDraw1->Surface().DrawBoard(form, state_.TargetNames, ClientWidth(), labels_);
    }
    bool CreateSurface() override { return DXDraw1->Initialize(); }
    void ClearSurface() override { DXDraw1->FillBlack(); }
    void Quit() override { QCoreApplication::exit(0); }
    // speech-dispatcher is reached only once the voice is first asked for.
    void Speak(const std::string& sentence) override;
    void StopSpeaking() override;

private:
    // A label sized to its text.
    static void SetText(QLabel* label, const std::string& text);
    void LayOut();
    void ComeBackToFront();
    void BringBackTheOpenBox();

    Foreground* foreground_;
    std::optional<drawing::ArrowPicture> fleche_;
    drawing::QtLabels labels_;
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    std::unique_ptr<Voice> voice_;
    bool surfaceRequested_ = false;
    bool activated_ = false;
};

#pragma once

#include "DesignData.h"
#include "Game.h"
#include "GameState.h"
#include "TeacherSet.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

// The board as a screen reader says it: the definition to aim for, then the
// targets from left to right.
std::string BoardDescription(const std::string& definition,
                             const std::array<std::string, TargetCount>& names);

// The main window's caption: the game's name, and a set's title after it.
std::string WindowCaption(const std::string& setTitle);

// Whether a joystick or gamepad counts as pushed up for the launch: more than
// half its travel up. `vertical` runs from -1 (all the way up) to 1.
bool StickPushedUp(double vertical);

// "Changer la vitesse": the frame timer stops while the speed dialog is up,
// then runs at the speed chosen (a choice outside 0..4 keeps the interval).
void ChangeSpeed(GameWindow& window);

// The main window, whatever shows it: the desktop's window and the page both
// derive from it and only show what they are told. It owns the game's state,
// runs the window's events (named as the design names its handlers) and
// answers what the game asks of a window where the answer is the same
// everywhere; the rest it asks of the front end below.
//
// Start-up, as the player sees it, comes in two halves. Start runs the new
// game with its dialogs while the window is hidden, then shows the window.
// InitializeSurface, once the window is on screen, creates the drawing
// surface and starts the first question on it; the surface is black again
// when the question's message has been answered. Once the game has ended
// (EndApplication), nothing more shows and the timer stays off.
class MainWindow : public GameWindow {
public:
    const GameState& State() const { return state_; }
    bool Ended() const { return ended_; }

    // Plays a teacher's words instead of the book's; before Start.
    void UseSet(const TeacherSet& set);
    // The set's title, empty for the book's own words.
    const std::string& SetTitle() const { return setTitle_; }

    // The voice is off until the player first asks for it (or the set does);
    // from then on each box is said as it opens, and stops when it closes.
    // L, or a click on the definition: says the definition, the voice on.
    void ReadAloud();
    // The page's speaker control.
    void SetVoice(bool on);
    bool VoiceOn() const { return voiceOn_; }

    // Start-up's first half: the new game, then the window shows.
    void Start();
    // Start-up's second half, once the window is on screen.
    void InitializeSurface();

    // The new game (the window's show event).
    void FormShow();
    // Places the score label and the speed button for the window's width.
    void FormResize();
    // The surface is ready: the first question.
    void DXDraw1Initialize();
    // The frame timer's handler: one game tick.
    void DXTimer1Timer();
    // "Changer la vitesse".
    void Button1Click();
    // The next question, or the end-of-game question after the fourth.
    void incr();

    // What the game asks of the window, the same on every front end.
    void ShowMessage(const std::string& text) final;
    EndChoice AskEndOfGame(const std::string& text) final;
    void SetDefinitionLabel(const std::string& text) final;
    void SetScoreLabel(const std::string& text) final;
    void SetTimerEnabled(bool enabled) final;
    void ShowWelcomeDialog() final;
    int ShowSpeedDialog() final;
    void DrawBoard(BoardForm form) final;
    void EndApplication() final;
    int OuterWidth() const final { return ClientWidth() + design::FrameWidth; }
    int OuterHeight() const final { return ClientHeight() + design::FrameHeight; }
    // The system clock's time of day in UTC.
    std::uint32_t MillisecondsOfDayUtc() const override;

protected:
    // What the front end shows. Each box and dialog is modal: the call
    // returns when the player has answered.
    // The client area's height: the board's and the panel's.
    virtual int ClientHeight() const = 0;
    // Shows the main window, activated, for the first time.
    virtual void ShowWindow() = 0;
    virtual void ShowMessageBox(const std::string& text) = 0;
    virtual EndChoice AskEndOfGameBox(const std::string& text) = 0;
    virtual void ShowWelcome() = 0;
    // Shows the speed dialog; returns the index chosen when "OK" was last pressed.
    virtual int ShowSpeed() = 0;
    virtual void ShowDefinition(const std::string& text) = 0;
    // The score label's text, a line feed between its two lines.
    virtual void ShowScore(const std::string& text) = 0;
    virtual void DescribeBoard(const std::string& description) = 0;
    virtual void PlaceSpeedButton(int left) = 0;
    virtual void EnableTimer(bool enabled) = 0;
    // Draws a form of the board on the surface.
    virtual void PaintBoard(BoardForm form) = 0;
    // Creates the surface at the board's size; false when it cannot be had.
    virtual bool CreateSurface() = 0;
    // Fills the surface black, on screen too.
    virtual void ClearSurface() = 0;
    // Stops the front end for good: nothing of the game runs again.
    virtual void Quit() = 0;
    // Says a sentence, cutting short the one being said; a front end without
    // speech says nothing.
    virtual void Speak(const std::string& /*sentence*/) {}
    virtual void StopSpeaking() {}

    GameState state_;

private:
    void Describe();
    void Say(const std::string& sentence);
    void Hush();

    std::string definition_;
    std::string setTitle_;
    bool setVoice_ = false;
    bool voiceOn_ = false;
    int speedChoice_ = 0;
    bool ended_ = false;
};

} // namespace game

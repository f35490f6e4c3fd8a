#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class BoardForm { Tick, QuestionStart };
enum class EndChoice { Abandon, Retenter };

// What the game needs of the main window. Every call is synchronous: a message
// box returns when the player has dismissed it, and a new game may run inside
// the end-of-game question. The window layer implements it with real widgets;
// tests implement it with a recording fake.
class GameWindow {
public:
    virtual ~GameWindow() = default;

    // A modal box with the text and one "OK" button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The modal "Confirmation" box with "&Abandon" and "&Retenter".
    virtual EndChoice AskEndOfGame(const std::string& text) = 0;

    virtual void SetDefinitionLabel(const std::string& text) = 0;
    // The score label; a carriage return in the text starts its second line.
    virtual void SetScoreLabel(const std::string& text) = 0;
    virtual void PlaceScoreLabel(int left) = 0;

    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual void SetTimerInterval(int milliseconds) = 0;

    virtual void ShowWelcomeDialog() = 0;
    // Shows the speed dialog modally and returns the speed choice afterwards.
    virtual int ShowSpeedDialog() = 0;

    virtual bool CanDraw() = 0;
    virtual void DrawBoard(BoardForm form) = 0;
    // Draws the arrow picture centred on (x, y), turned by angle.
    virtual void DrawArrow(int x, int y, int angle) = 0;
    virtual void Present() = 0;
    // True while the player holds a launch key or pushes the joystick up.
    virtual bool LaunchActive() = 0;

    virtual void EndApplication() = 0;

    virtual int ClientWidth() const = 0;
    // The window's size frame included.
    virtual int OuterWidth() const = 0;
    virtual int OuterHeight() const = 0;
    virtual std::uint32_t MillisecondsOfDayUtc() const = 0;
};

} // namespace game

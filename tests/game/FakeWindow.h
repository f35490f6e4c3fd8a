#pragma once

#include "Game.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A main window that records what the game asks of it and answers every
// dialog from a script. Drawing calls are counted, not recorded, so that the
// recorded sequence reads like what the player sees happen.
class FakeWindow : public game::GameWindow {
public:
    explicit FakeWindow(game::GameState& state)
        : state(state) {}

    game::GameState& state;
    std::vector<std::string> ops;

    // Script: answers to the end-of-game question (Abandon once they run out),
    // speed choices (2 once they run out), the launch input, and a hook run
    // while each message box is open.
    std::deque<game::EndChoice> endAnswers;
    std::deque<int> speedAnswers;
    std::function<bool()> launch = [] { return false; };
    std::function<void(const std::string&)> onMessage = [](const std::string&) {};
    std::function<void()> onAsk = [] {};

    bool canDraw = true;
    bool timerEnabled = true;
    bool ended = false;
    int clientWidth = 688;
    int outerWidth = 696;
    int outerHeight = 484;
    std::uint32_t clock = 0;
    int tickBoards = 0;
    int startBoards = 0;
    int arrows = 0;
    game::Point lastArrow{0, 0};
    int presents = 0;
    int launchSamples = 0;

    void ShowMessage(const std::string& text) override {
        ops.emplace_back("message " + text);
        onMessage(text);
    }
    game::EndChoice AskEndOfGame(const std::string& text) override {
        ops.emplace_back("ask " + text);
        onAsk();
        if (endAnswers.empty())
            return game::EndChoice::Abandon;
        const auto answer = endAnswers.front();
        endAnswers.pop_front();
        return answer;
    }
    void SetDefinitionLabel(const std::string& text) override {
        ops.emplace_back("label1 " + text);
    }
    void SetScoreLabel(const std::string& text) override { ops.emplace_back("label2 " + text); }
    void PlaceScoreLabel(int left) override { ops.emplace_back("place2 " + std::to_string(left)); }
    void SetTimerEnabled(bool enabled) override {
        timerEnabled = enabled;
        ops.emplace_back(enabled ? "timer on" : "timer off");
    }
    void SetTimerInterval(int ms) override { ops.emplace_back("interval " + std::to_string(ms)); }
    void ShowWelcomeDialog() override { ops.emplace_back("welcome"); }
    int ShowSpeedDialog() override {
        ops.emplace_back("speed");
        if (speedAnswers.empty())
            return 2;
        const int answer = speedAnswers.front();
        speedAnswers.pop_front();
        return answer;
    }
    bool CanDraw() override { return canDraw; }
    void DrawBoard(game::BoardForm form) override {
        if (form == game::BoardForm::Tick) {
            ++tickBoards;
        } else {
            ++startBoards;
            ops.emplace_back("board start");
        }
    }
    void DrawArrow(int x, int y, int) override {
        ++arrows;
        lastArrow = {x, y};
    }
    void Present() override { ++presents; }
    bool LaunchActive() override {
        ++launchSamples;
        return launch();
    }
    void EndApplication() override {
        ended = true;
        ops.emplace_back("end");
    }
    int ClientWidth() const override { return clientWidth; }
    int OuterWidth() const override { return outerWidth; }
    int OuterHeight() const override { return outerHeight; }
    std::uint32_t MillisecondsOfDayUtc() const override { return clock; }
};

#pragma once

#include "Game.h"
#include "GameState.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace aim {

// A main window of a given size that answers what an arrow's flight asks of it
// and keeps the first message the flight shows: how the flight settled.
class FlightProbe final : public game::GameWindow {
public:
    FlightProbe(int clientWidth, int outerWidth, int outerHeight)
        : clientWidth_(clientWidth)
        , outerWidth_(outerWidth)
        , outerHeight_(outerHeight) {}

    const std::optional<std::string>& Settled() const { return settled_; }

    void ShowMessage(const std::string& text) override {
        if (!settled_)
            settled_ = text;
    }
    game::EndChoice AskEndOfGame(const std::string& /*text*/) override {
        return game::EndChoice::Abandon;
    }
    void SetDefinitionLabel(const std::string& /*text*/) override {}
    void SetScoreLabel(const std::string& /*text*/) override {}
    void PlaceScoreLabel(int /*left*/) override {}
    void SetTimerEnabled(bool /*enabled*/) override {}
    void SetTimerInterval(int /*milliseconds*/) override {}
    void ShowWelcomeDialog() override {}
    int ShowSpeedDialog() override { return 0; }
    bool CanDraw() override { return true; }
    void DrawBoard(game::BoardForm /*form*/) override {}
    void DrawArrow(int /*x*/, int /*y*/, int /*angle*/) override {}
    void Present() override {}
    bool LaunchActive() override { return false; }
    void EndApplication() override {}
    int ClientWidth() const override { return clientWidth_; }
    int OuterWidth() const override { return outerWidth_; }
    int OuterHeight() const override { return outerHeight_; }
    std::uint32_t MillisecondsOfDayUtc() const override { return 0; }

private:
    int clientWidth_;
    int outerWidth_;
    int outerHeight_;
    std::optional<std::string> settled_;
};

// Whether an arrow launched at this angle sticks in target k (1..6): the
// game's own aiming and flight steps fly it on a first question whose only
// right target is k, until the flight settles.
inline bool Reaches(int angle, int k, int clientWidth, int outerWidth, int outerHeight) {
    game::GameState state;
    state.QuestionNo = 1;
    state.TargetDefinitions.fill(std::string());
    state.TargetDefinitions[k - 1] = state.Definitions[state.QuestionNo];
    // One aiming step up from the angle below puts the arrow at the aiming
    // place, turned to the angle.
    state.Angle = angle - 1;
    state.AngleStep = 1;
    FlightProbe window(clientWidth, outerWidth, outerHeight);
    game::AimStep(state, window);
    state.Launched = 1;
    while (!window.Settled())
        game::FlightStep(state, window);
    return *window.Settled() == game::text::Right;
}

// The target (1..6) an arrow launched at this angle (-64..64) from the aiming
// place sticks in, or 0 when it leaves the board first.
inline int TargetReachedAt(int angle, int clientWidth, int outerWidth, int outerHeight) {
    for (int k = 1; k <= game::TargetCount; ++k)
        if (Reaches(angle, k, clientWidth, outerWidth, outerHeight))
            return k;
    return 0;
}

// For each target (and 0 for "out"), the middle one of the angles that reach it.
inline std::map<int, int> AngleForTarget(int clientWidth, int outerWidth, int outerHeight) {
    std::map<int, std::vector<int>> angles;
    for (int angle = -64; angle <= 64; ++angle)
        angles[TargetReachedAt(angle, clientWidth, outerWidth, outerHeight)].push_back(angle);
    std::map<int, int> middle;
    for (const auto& [k, list] : angles)
        middle[k] = list[list.size() / 2];
    return middle;
}

// A target whose definition is (or is not) the current question's, 1..6.
inline int TargetFor(const game::GameState& state, bool right) {
    for (int k = 1; k <= game::TargetCount; ++k)
        if ((state.TargetDefinitions[k - 1] == state.Definitions[state.QuestionNo]) == right)
            return k;
    return 0;
}

} // namespace aim

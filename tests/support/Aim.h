#pragma once

#include "GameState.h"
#include "Geometry.h"

#include <cmath>
#include <map>
#include <vector>

namespace aim {

// The first target (1..6) whose disc the tip of an arrow launched at this
// angle from the aiming place enters, or 0 when it leaves the board first.
inline int TargetReachedAt(int angle, int clientWidth, int outerWidth, int outerHeight) {
    const game::BoardGeometry board(clientWidth);
    double x = outerWidth * 0.5;
    double y = outerHeight - 200.0;
    for (;;) {
        x -= game::CosAngle(angle + 64) * 8;
        y -= game::SinAngle(angle + 64) * 8;
        const double tipX = game::SinAngle(angle) * 144 + x;
        const double tipY = y - game::CosAngle(-angle) * 144;
        if (tipX < 1 || tipX > outerWidth || tipY < 1)
            return 0;
        for (int k = 1; k <= 6; ++k)
            if (board.Radius() > std::hypot(tipX - board.CentreX(k), tipY - board.CentreY()))
                return k;
    }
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
    for (int k = 1; k <= 6; ++k)
        if ((state.TargetDefinitions[k - 1] == state.Definitions[state.QuestionNo]) == right)
            return k;
    return 0;
}

} // namespace aim

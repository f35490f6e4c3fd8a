/*
 * Gives the board integer-angle trigonometry from one shared cosine table, rounding with ties to
 * even, and target sizes derived from the client width.
 */
#include "Geometry.h"

#include <array>
#include <cmath>
#include <numbers>

namespace game {

namespace {

const std::array<double, 256>& CosineTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int k = 0; k < 256; ++k)
            t[k] = std::cos(2.0 * std::numbers::pi * k / 256.0);
        return t;
    }();
    return table;
}

} // namespace

double CosAngle(int k) {
    return CosineTable()[static_cast<unsigned>(k) & 0xFFu];
}

// Sine is the cosine three quarters of a turn further on: k = 64 reads entry 256 & 255 = 0, which
// holds 1.
double SinAngle(int k) {
    return CosineTable()[static_cast<unsigned>(k + 192) & 0xFFu];
}

int RoundHalfEven(double x) {
    const double nearest = std::round(x); // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return static_cast<int>(2.0 * std::round(x / 2.0));
    return static_cast<int>(nearest);
}

// Integer division truncates: a width of 640 gives a = 64, c = 26 (from 25.6) and f = 9. The
// member a is declared first, so it is set before c and f read it.
BoardGeometry::BoardGeometry(int clientWidth)
    : a(clientWidth / 10)
    , c(RoundHalfEven(a * 0.4))
    , f(a / 7) {}

} // namespace game

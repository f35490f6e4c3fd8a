/*
 * Checks the arithmetic under the board: where the six targets lie for a given client width, the
 * sine and cosine table, and rounding. Sizes are worked out from the width when a BoardGeometry is
 * built, and positions follow from them. Hits and the arrow's position depend on these numbers, so
 * the flight tests share the same design-size values.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace game;

// Target k starts at k times a plus k - 1 gaps of c, so target 2 is at 2 * 68 + 27 = 163.
TEST(Geometry, DesignWidthPutsTheTargetsWhereTheBoardExpectsThem) {
    const BoardGeometry board(688);
    EXPECT_EQ(board.a, 68);
    EXPECT_EQ(board.c, 27);
    EXPECT_EQ(board.f, 9);
    const int lefts[] = {68, 163, 258, 353, 448, 543};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(board.Left(k), lefts[k - 1]) << "target " << k;
        EXPECT_DOUBLE_EQ(board.CentreX(k), lefts[k - 1] + 34.0);
    }
    EXPECT_DOUBLE_EQ(board.CentreY(), 54.0);
    EXPECT_DOUBLE_EQ(board.Radius(), 34.0);
}

struct WidthCase {
    int width, a, c, f, leftOfSixth;
};

// The size a is a tenth of the width, cut to a whole number, and the gap c is 0.4 of a, rounded.
// Width 100 gives 10 and 4, so the sixth target starts at 60 + 20 = 80 and ends at 90.
TEST(Geometry, TargetsGrowWithTheWidthAndNeverOverlapOrLeaveTheBoard) {
    const WidthCase cases[] = {
        {1376, 137, 55, 19, 137 * 6 + 55 * 5},
        {1920, 192, 77, 27, 192 * 6 + 77 * 5},
        {100, 10, 4, 1, 80},
        {19, 1, 0, 0, 6}, // c = round(0.4) = 0
        {10, 1, 0, 0, 6},
        {9, 0, 0, 0, 0}, // below 10: every target has no size at all
        {0, 0, 0, 0, 0},
    };
    for (const auto& t : cases) {
        const BoardGeometry board(t.width);
        EXPECT_EQ(board.a, t.a) << "width " << t.width;
        EXPECT_EQ(board.c, t.c) << "width " << t.width;
        EXPECT_EQ(board.f, t.f) << "width " << t.width;
        EXPECT_EQ(board.Left(6), t.leftOfSixth) << "width " << t.width;
        // The six discs never overlap and stay inside the board.
        for (int k = 1; k < 6; ++k)
            EXPECT_LE(board.Left(k) + board.a, board.Left(k + 1));
        EXPECT_LE(board.Left(6) + board.a, t.width);
    }
}

// A full turn is 256 units, so 64 is a quarter turn and -5 reads the same entry as 251.
// Comparisons a whole turn apart are exact, as both sides read one entry.
TEST(Geometry, CosineAndSineReadOneTableAndWrapModulo256) {
    for (int k = -600; k <= 600; ++k) {
        const double theta = 2.0 * std::numbers::pi * k / 256.0;
        EXPECT_NEAR(CosAngle(k), std::cos(theta), 1e-12) << k;
        EXPECT_NEAR(SinAngle(k), std::sin(theta), 1e-12) << k;
        EXPECT_EQ(CosAngle(k), CosAngle(k + 256)) << k;
    }
    EXPECT_EQ(CosAngle(-5), CosAngle(251));
    EXPECT_EQ(SinAngle(64), 1.0);
    EXPECT_EQ(SinAngle(-64), -1.0);
    EXPECT_EQ(CosAngle(0), 1.0);
}

// A half goes to the even neighbour, so 347.5 and 348.5 both give 348; values off the half go to
// the nearest integer.
TEST(Geometry, RoundingTakesHalvesToEven) {
    const std::pair<double, int> cases[] = {{0.5, 0},    {1.5, 2},     {2.5, 2},     {3.5, 4},
                                            {-0.5, 0},   {-1.5, -2},   {-2.5, -2},   {2.4999, 2},
                                            {2.5001, 3}, {347.5, 348}, {348.5, 348}, {-7.2, -7}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(RoundHalfEven(x), expected) << x;
}

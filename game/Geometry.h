#pragma once

namespace game {

// Angles are integers in 1/256 of a full turn; both read one cosine table, and
// arguments wrap modulo 256 (-5 reads entry 251).
double CosAngle(int k);
double SinAngle(int k);

// Rounds to the nearest integer, halves to even (2.5 gives 2, 3.5 gives 4).
int RoundHalfEven(double x);

// Where the six targets stand, worked out from the main window's client width.
struct BoardGeometry {
    static constexpr int Top = 20;

    explicit BoardGeometry(int clientWidth);

    int a; // diameter of a target
    int c; // gap between two targets
    int f; // width of a ring

    // Left edge of target k, k = 1..6 from the left.
    int Left(int k) const { return a * k + c * (k - 1); }
    double CentreX(int k) const { return Left(k) + a * 0.5; }
    double CentreY() const { return a * 0.5 + Top; }
    double Radius() const { return a * 0.5; }
};

} // namespace game

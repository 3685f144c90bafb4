#pragma once
// The effective length of a member from the restraints of its ends,
// EN 1992-1-1 5.8.3.2 (3):
//   braced (5.15): l0 = 0.5 l sqrt((1 + k1 / (0.45 + k1)) (1 + k2 / (0.45 + k2)))
//   sway   (5.16): l0 = l max(sqrt(1 + 10 k1 k2 / (k1 + k2)),
//                             (1 + k1 / (1 + k1)) (1 + k2 / (1 + k2)))
// k1, k2 the relative flexibilities of the two ends: 0 fully fixed, infinity
// pinned (a term k / (a + k) is then 1, and 10 k1 k2 / (k1 + k2) is 10 k of
// the other end).
//
// A fully rigid restraint is rare in practice, and the code recommends 0.1 as
// the least k1 and k2. Effective_Length takes a k below min_flexibility as
// min_flexibility (and says so in the result, which keeps the k given); the
// formulas themselves (Braced_Length, Sway_Length) take k as it is, so the
// textbook cases (0.5 l for both ends fixed) can be seen.
//
// Units: l and l0 in m.
#include <array>
#include <limits>

constexpr double min_flexibility = 0.1;
constexpr double pinned = std::numeric_limits<double>::infinity();

// The formulas as they stand.
double Braced_Length(double l, double k1, double k2);
double Sway_Length(double l, double k1, double k2);

struct TEffectiveLength {
    double l = 0.0;
    double k1 = 0.0, k2 = 0.0;           // as given
    double k1_used = 0.0, k2_used = 0.0; // at least min_flexibility
    bool sway = false;
    double l0 = 0.0;
};

// Skorva_Error for l not positive and finite, a k negative or not a number
// (l0_flexibility_invalid), a sway member pinned at both ends (a mechanism).
TEffectiveLength Effective_Length(double l, double k1, double k2, bool sway);

// The column's two directions: x uses (k1x, k2x), y (k1y, k2y).
std::array<TEffectiveLength, 2> Effective_Lengths(double l, std::array<double, 2> kx,
                                                  std::array<double, 2> ky, bool sway);

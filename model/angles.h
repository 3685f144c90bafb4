#pragma once
// Angles. The frames turn the neutral axis in whole degrees, the drawings
// give arcs in degrees, the load check reads directions in degrees; the
// trigonometry works in radians. These are the only conversions.
#include <numbers>

namespace angles {

constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2 * std::numbers::pi;

// degrees · 2π / 360: the same bits as degrees · π / 180 (a factor of two is
// exact), so every caller gets one value for one angle.
constexpr double Radians(double degrees) {
    return degrees * two_pi / 360.0;
}

// radians · (180 / π), the factor formed once.
constexpr double Degrees(double radians) {
    return radians * (180.0 / pi);
}

} // namespace angles

#pragma once
// Angles. The frames turn the neutral axis in whole degrees, the drawings
// give arcs in degrees, the load check reads directions in degrees, the 3-D
// view turns by degrees; the trigonometry works in radians. These are the
// only conversions.
#include <numbers>

namespace angles {

constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2 * std::numbers::pi;

// degrees · 2π / 360: the same bits as degrees · π / 180 (a factor of two is
// exact), so every caller gets one value for one angle.
constexpr double Radians(double degrees) {
    return degrees * two_pi / 360.0;
}

// The 3-D view's turns and the cut curves drawn in it: degrees · (π / 180),
// the factor formed once. For some angles this is a last bit away from
// Radians; the pictures keep the conversion they have always been drawn with.
constexpr double View_Radians(double degrees) {
    return degrees * (pi / 180.0);
}

// radians · (180 / π), the factor formed once.
constexpr double Degrees(double radians) {
    return radians * (180.0 / pi);
}

} // namespace angles

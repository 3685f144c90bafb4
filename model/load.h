#pragma once
// One design load as the load check reads it, with the first-order end
// moments a column's second order is built from. Units: kN, kNm, compression
// positive; MEdx goes with bending in the x direction (lever arm x), MEdy
// with the y direction.
#include <cmath>
#include <optional>
#include <string>
#include <utility>

// First-order end moments of one direction, kNm, signed.
struct TEnd_Moments {
    double top = 0.0;
    double bottom = 0.0;

    bool operator==(const TEnd_Moments&) const = default;
};

// The end moment of larger magnitude (M02 of EN 1992-1-1 5.8.8.2), the top one
// when both are equal.
inline double Larger_End_Moment(const TEnd_Moments& m) {
    return std::fabs(m.bottom) > std::fabs(m.top) ? m.bottom : m.top;
}
// The other one (M01).
inline double Smaller_End_Moment(const TEnd_Moments& m) {
    return std::fabs(m.bottom) > std::fabs(m.top) ? m.top : m.bottom;
}

struct TLoad {
    TLoad() = default;
    // A load with a constant moment (no end moments).
    TLoad(std::string name_, double N_, double MEdx_, double MEdy_)
        : name(std::move(name_)), N(N_), MEdx(MEdx_), MEdy(MEdy_) {}
    // A load with its first-order end moments: MEdx and MEdy are the end
    // moments of larger magnitude.
    TLoad(std::string name_, double N_, TEnd_Moments x, TEnd_Moments y)
        : name(std::move(name_)), N(N_), MEdx(Larger_End_Moment(x)), MEdy(Larger_End_Moment(y)),
          ends_x(x), ends_y(y) {}

    std::string name;
    double N = 0.0;    // kN
    double MEdx = 0.0; // kNm
    double MEdy = 0.0; // kNm
    // Given when the loads file lists end moments (name,N,Mx_top,Mx_bot,
    // My_top,My_bot); MEdx and MEdy are then the end moments of larger
    // magnitude. Without them both ends carry MEdx (MEdy): a constant moment.
    std::optional<TEnd_Moments> ends_x, ends_y;

    TEnd_Moments Ends_X() const { return ends_x.value_or(TEnd_Moments{MEdx, MEdx}); }
    TEnd_Moments Ends_Y() const { return ends_y.value_or(TEnd_Moments{MEdy, MEdy}); }
};

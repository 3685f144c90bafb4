#pragma once
// Utilisation of design loads against the assembled surface.
//
//   eta_M  : at constant N = N_Ed, |M_Ed| / |M_Rd|, M_Rd the farthest crossing
//            of the ray from the origin towards (MEdx, MEdy) with the
//            horizontal cut at N_Ed (the window's contour, repair included).
//   eta_NM : at constant eccentricity, 1 / t with t the largest factor for
//            which t (N_Ed, MEdx, MEdy) lies on the surface, found on the M-N
//            curve of the load's own direction angle (the vertical cut's ray
//            crossings at a real-valued angle, searched over the levels).
// A ratio that cannot be formed is left empty with its reason, an error code
// with its values that the command line words in English and the report in
// its own language (lang/unt_messages.h). A load passes
// when at least one ratio is defined and every defined ratio is at most 1.
//
// eta_NM follows the outer branch of the load's M-N curve: the surface is
// taken as reaching from the N axis out to the farthest crossing at each
// level. Near the ends of an asymmetric section, where the contours leave the
// N axis, the hole between the axis and the inner branch is not excluded.
//
// Units: kN, kNm, compression positive.
#include <optional>
#include <string>
#include <vector>

#include "model/load.h"
#include "model/unt_struktury.h"
#include "surface/surface.h"
#include "text/skorva_error.h"

// Direction of a moment vector (Mx, My) in degrees 0..360 from the Mx axis
// towards the My axis, exact on the axes.
double Direction_Degrees(double Mx, double My);

struct TLoadCheck {
    std::optional<double> eta_M, eta_NM;
    std::optional<Skorva_Error> reason_M, reason_NM; // why a ratio is empty
    bool ok = false;                                 // the verdict: OK (true) or FAIL
};

class TLoadChecker {
public:
    // The frames must be the ones the surface was assembled from; eta_M cuts
    // them horizontally. Surface and frames are only read.
    TLoadChecker(const TSurface& surface, const TTabRamka& frames);
    TLoadCheck Check(const TLoad& load) const;

    // eta_M alone: empty (with *reason) when N is outside the admissible range
    // of the horizontal cut or the cut's contour does not enclose the origin.
    std::optional<double> Eta_M(const TLoad& load, std::optional<Skorva_Error>* reason) const;
    // eta_NM alone: empty (with *reason) when the origin is not inside the
    // surface or the ray finds no crossing.
    std::optional<double> Eta_NM(const TLoad& load, std::optional<Skorva_Error>* reason) const;

    // The M-N curve eta_NM is measured on, for pictures: (outer radius, N)
    // of every level whose contour the ray at `degrees` crosses, at most
    // `max_points` of them (evenly spread, the first and last always kept),
    // closed to the N axis at the N of those two levels. Empty when the ray
    // crosses no level.
    TTabPunkt Outer_MN_Curve(double degrees, int max_points = 1500) const;

private:
    // Outer crossing radius of the ray at `degrees` with level k, -1 if none.
    double Outer_Radius(double degrees, int k) const;

    const TSurface& surface_;
    const TTabRamka& frames_;
    std::vector<double> N_top_;
};

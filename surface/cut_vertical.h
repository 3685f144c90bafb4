#pragma once
// Vertical cut: the surface in the vertical plane through the N axis at angle
// Alfa (measured from the Mx axis towards the My axis), for two angles.
//
// The surface is not intersected as a mesh. At every level of the assembled
// surface the half-line from the origin at angle Alfa (the cut ray) is
// intersected with the level's closed Mx-My contour; the farthest and the
// nearest crossing radius per level give an outer and an inner branch, which
// become one M-N polyline per angle from the N axis back to the N axis.
//
// Units: radii and M in kNm (never negative), N in kN, compression positive.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "model/unt_struktury.h"
#include "surface/surface.h"

// Slots of the crossing table: crossings of one ray with one level's contour.
// A level with more crossings is refused (Skorva_Error), never overrun.
constexpr int crossing_capacity = 50;
// Two branch ends farther apart than this are not connected, kNm.
constexpr double branch_connection_limit = 5.0;

// Angle edits read as the window reads them: a whole number (else def: 0 for
// Alfa 1, 180 for Alfa 2), then Normalise_Angle.
int Read_Cut_Angle(std::string_view text, int def);
// 0 or below -> 0 (negative angles are not wrapped), then modulo 360.
int Normalise_Angle(int angle);

// A stretch of consecutive levels; empty as first = L, last = L - 1.
struct TBranchRuns {
    int outer_first = 0, outer_last = -1;
    int inner_first = 0, inner_last = -1;
};

// One ray: the direction case of a whole-degree angle 0..359 with its slope,
// set up once per angle.
class TCrossingRay {
public:
    explicit TCrossingRay(int alfa);
    // The same ray at a real-valued angle in degrees (any value; taken modulo
    // 360). Exactly 90 and 270 are the axis cases.
    static TCrossingRay At_Degrees(double degrees);
    double degrees() const { return degrees_; }

    // Crossings of this ray with the contour of one level, the segments
    // (i, i + 1) for i = 0 .. n - 2 followed by the closing segment (n - 1, 0).
    // A segment (i, i + 1) is skipped when level_N > N_top[i]; the closing
    // segment is always tested. The pair (outer, inner) goes to *out.
    // Raises Skorva_Error when the level holds more than crossing_capacity
    // crossings.
    void Level(const TPoint2D* row, const double* N_top, int n, double level_N, TRadii* out) const;

    // The radius of the crossing of segment P-Q with the ray, or a negative
    // value when the segment does not cross it. Admission by closed quadrants,
    // then a sign test on the ray's line in which an end exactly on the line
    // counts as lying below it (left of the My axis in the axis cases): a
    // contour passing through the ray at a vertex is crossed exactly once.
    double Segment(TPoint2D P, TPoint2D Q) const;

private:
    enum Kind { quadrant, up, down };
    TCrossingRay() = default;
    void Set_Up(double degrees);
    double degrees_ = 0.0;
    Kind kind_ = quadrant;
    double t_ = 0.0;             // slope of the ray's line y = t x (quadrant cases)
    double sx_ = 1.0, sy_ = 1.0; // signs of the ray's closed quadrant
};

// The crossing pass of one angle over all levels 0..L. radii is resized to
// L + 1 entries; N_top holds one value per frame.
void Crossing_Pass(const TSurface& surface, std::span<const double> N_top, int alfa,
                   std::vector<TRadii>& radii);

// Outer run, first inner run, a longer second inner run replacing it, and the
// 5 kNm connection test. Levels 0..L-1 only (L = radii.size() - 1).
TBranchRuns Find_Branch_Runs(const std::vector<TRadii>& radii);

// The M-N polyline of one angle (points (M, N)): axis point, branches, axis
// point. Raises Skorva_Error when the outer run is empty (the ray meets no
// contour) or an axis point needs a level outside 0..L.
TTabPunkt Build_MN_Curve(const std::vector<TRadii>& radii, const TBranchRuns& runs,
                         const std::vector<double>& level_N);

// Both curves meet the N axis at the mean N of their first points and at the
// mean N of their last points.
void Join_MN_Curves(TTabPunkt& curve_MN1, TTabPunkt& curve_MN2);

// The sector swept counter-clockwise from alfa1 to alfa2 (both inclusive),
// classified with the tangents of the two angles and the quotient y / x by
// quadrant (no trigonometry per point). Points on the axes, and the origin,
// are outside. Points exactly on a boundary ray fall on the side the rounded
// tangent comparison puts them.
class TSectorTest {
public:
    TSectorTest(int alfa1, int alfa2);
    // true: the point (Mx, My) lies outside the sector or on an axis.
    bool Outside(double x, double y) const;

private:
    bool At_Or_After(int q, double ratio, int alfa_q, bool alfa_on_axis, double alfa_tan) const;
    bool At_Or_Before(int q, double ratio, int alfa_q, bool alfa_on_axis, double alfa_tan) const;
    int q1_, q2_;
    bool axis1_, axis2_;
    double tan1_, tan2_;
    bool wraps_;
};

// Normal of the vertical plane at angle alfa through points k and 2k of the
// curve (k = size div 3): P1 x P2 with P = (M cos a, M sin a, N).
std::array<double, 3> Cut_Plane_Normal(const TTabPunkt& curve_MN, int alfa);

using TSectorMask = std::vector<std::array<bool, curve_points>>;

struct TVerticalCut {
    int alfa1 = 0, alfa2 = 0; // degrees 0..359
    TBranchRuns runs1, runs2;
    TTabPunkt curve_MN1, curve_MN2; // (M [kNm], N [kN]), after the join
    // sector_mask[i][j], point j of frame i's curve: true outside the sector
    // from alfa1 to alfa2 or on an axis; the 3-D drawing keeps those points.
    TSectorMask sector_mask;
    std::array<double, 3> normal_alfa1{}, normal_alfa2{};
};

// Fills sector_mask (frame_count x 501), normal_alfa1 and normal_alfa2 of cut
// from the frames' curves and the cut's angles and curves.
void Mark_Cut_Sector(const TTabRamka& frames, TVerticalCut& cut);

// The whole vertical cut at two normalised angles. Everything is computed into
// fresh arrays first; only when the cut succeeds are surface.radii_alfa1 and
// surface.radii_alfa2 replaced, so a refused cut (Skorva_Error) leaves the
// previous cut's radii, and whatever the caller keeps, untouched.
TVerticalCut Cut_Vertical(TSurface& surface, const TTabRamka& frames, int alfa1, int alfa2);

#pragma once
// The section model: records, the concrete grid, the angle frame that gives
// one capacity curve, and (in unt_struktury_lca.h) the drawing-entity list.
//
// Units and signs everywhere: coordinates in m, bar areas held in m² (entered
// in cm²), strengths in MPa, Es in GPa, forces in kN, moments in kNm, strains
// in per mille (2 means 0.002), compression positive. Moments of the results
// are referred to the centroid of the concrete.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TPoint2D {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const TPoint2D&) const = default;
};

struct TBarRec {
    double x = 0.0;    // m
    double y = 0.0;    // m
    double area = 0.0; // m²

    bool operator==(const TBarRec&) const = default;
};

struct TMassPoint {
    double x = 0.0;
    double y = 0.0;
    bool inside = false;

    bool operator==(const TMassPoint&) const = default;
};

struct TCurvePoint {
    double Mx = 0.0; // kNm
    double My = 0.0; // kNm
    double N = 0.0;  // kN, compression positive

    bool operator==(const TCurvePoint&) const = default;
};

// One straight contour line; also one drawing entity before circles and arcs
// are broken into lines (kind 0 line, 1 circle, 2 arc).
struct TLineRec {
    double x_pocz = 0.0, y_pocz = 0.0, x_kon = 0.0, y_kon = 0.0;
    double centre_x = 0.0, centre_y = 0.0, radius = 0.0;
    double angle_start = 0.0, angle_end = 0.0; // degrees
    std::int32_t colour = 0;
    std::uint8_t kind = 0;

    bool operator==(const TLineRec&) const = default;
};

using TTabPunkt = std::vector<TPoint2D>;
using TTab_Punkt_Masa = std::vector<std::vector<TMassPoint>>;
using TTab_Obiekt_LCA = std::vector<TLineRec>;

class TRamka_DXF;
struct TInsideCells;     // model/frame_fast.h
struct TConcreteScratch; // model/frame_fast_steps.h
using TTabRamka = std::vector<std::unique_ptr<TRamka_DXF>>;

constexpr int frame_count = 360;
constexpr int curve_points = 501;
constexpr int max_bars = 50;

// The section's contour: region 0 is the outer polygon, regions 1.. the
// openings; contour_lines holds the lines region after region.
struct TContour {
    std::vector<int> region_lines;
    TTab_Obiekt_LCA contour_lines;
    int opening_count() const { return region_lines.empty() ? 0 : int(region_lines.size()) - 1; }

    bool operator==(const TContour&) const = default;
};

// The data window's values as texts, exactly as typed, plus its (centred)
// bounding box. The window, the data files and the command line all fill the
// model from this record.
struct TDataTexts {
    std::string fck = "50", wsp = "1,4", fyd = "435", Es = "200";
    std::string podzX = "50", podzY = "100";
    std::string licz_pret = "0";
    // Bar editors: row i holds X [m], Y [m], area [cm²] of bar i + 1.
    std::vector<std::array<std::string, 3>> bars;
    double box_Xmin = 0.0, box_Ymin = 0.0, box_Xmax = 0.0, box_Ymax = 0.0;

    bool operator==(const TDataTexts&) const = default;
};

// The single section model. One object owned by the application and passed by
// reference; frames read it and never write it.
struct TGlobal {
    int line_count = 0;
    int opening_count = 0;
    int div_x = 0;
    int div_y = 0;
    double Xmin = 0.0, Ymin = 0.0, Xmax = 0.0, Ymax = 0.0; // m
    double x_sc = 0.0, y_sc = 0.0;                         // m
    double fck = 0.0, fcd = 0.0, partial_factor = 0.0;     // MPa, MPa, -
    double fyd = 0.0, Es = 0.0, eps_yd = 0.0;              // MPa, GPa, per mille
    double dxf_scale = 0.0;
    int bar_count = 0;
    double cut_N = 0.0; // kN
    std::vector<double> xi_table;
    std::vector<TBarRec> bars;
    TTab_Punkt_Masa mass_points;
    std::vector<int> region_lines;
    TTab_Obiekt_LCA contour_lines;

    void Fill_Xi_Table();
    void Build_Mass_Points();
    void Compute_Centroid(); // Skorva_Error when no grid cell lies inside
    void Centre_Lines();
    bool Point_In_Section(double x, double y) const;
    // The inside flags of the grid with cell centres xs (columns) and ys
    // (rows), as Point_In_Section gives them, column by column; false when the
    // grid or the contour cannot be swept (the flags are then untouched).
    bool Mark_Inside_By_Columns(const std::vector<double>& xs, const std::vector<double>& ys);
    void Clear_Model();
    // Number of grid cells whose centre lies in the concrete.
    long long Inside_Count() const;

    bool operator==(const TGlobal&) const = default;
};

// Fills the model from the window's texts. Everything is converted and checked
// first (a bar field that is not a number raises Convert_Error naming the bar
// and field; a zero partial factor or Es, a grid with no inside cell, or a
// section so large that its cell area, centroid or resultants would overflow
// raises Skorva_Error, the last naming the section's size); only then is the
// model written, so a failure leaves it exactly as it was. Returns true,
// always: a failure raises.
bool Fill_Model(TGlobal& g, const TDataTexts& texts);
// The same, replacing the contour in the same transaction.
bool Fill_Model(TGlobal& g, const TDataTexts& texts, const TContour& contour);

// Rebuilds the grid of the model's section with nx x ny divisions and its
// centroid. The new grid is built aside; only when it holds a cell inside
// the concrete are div_x, div_y, the grid and the centroid replaced together.
// Otherwise (no division, more cells than Fill_Model allows, no cell inside,
// a section too large for the numbers)
// Skorva_Error is raised and the model stays exactly as it was.
void Regrid_Model(TGlobal& g, int nx, int ny);

// One bar field as the model and the preview read it: field 0 X [m], 1 Y [m],
// 2 area [cm2] of bar `bar` (counted from 1). A text that is not a number in
// comma notation raises Convert_Error naming the bar and the field.
double Read_Bar_Value(const std::string& text, int bar, int field);

// The built-in section: a 0.4 m x 0.6 m rectangle around the origin, four
// lines traversed clockwise from (-0.2, 0.3).
TContour Default_Contour();
// Sets the window's box to the built-in section's box.
void Default_Box(TDataTexts& texts);
// A coordinate moved by the centring: value - centre, m. What the subtraction
// leaves within centring_noise of zero is zero: a bar drawn at the centre of
// its section reads "0", not -2,22044604925031E-16.
constexpr double centring_noise = 1e-12; // m
double Centred(double value, double centre);
// Moves the contour and the window's box so that the centre of the box is the
// origin: cx = (box_Xmax + box_Xmin) / 2, cy likewise, subtracted (Centred)
// from every line end and from the box.
void Centre_Section(TContour& contour, TDataTexts& texts);
// The section a fresh data window starts with: a 0.4 m x 0.6 m rectangle
// (clockwise, centred), the window's default texts, no bars.
void Default_Section(TContour& contour, TDataTexts& texts);

// Cutting a capacity curve at an axial force N: the one rule of the frames,
// the surface's levels and the horizontal cut.
// - The segment i .. i + 1 is found by a binary search over N, the curve taken
//   as ascending. A point whose N equals the sought N exactly is taken as it
//   stands (any index); otherwise the search's last probe gives i, clamped to
//   0..cut_last_segment so that the segment never ends at point 500 (the
//   neutral axis far outside the section).
// - Less than cut_tolerance above point i, point i itself is the cut.
// - Otherwise t = (N - N_i) / (N_i+1 - N_i + cut_tolerance) interpolates the
//   segment; a t outside 0..1 (the segment falls, or N lies beyond it) becomes
//   cut_fallback_t.
constexpr int cut_last_segment = curve_points - 3; // 498
constexpr double cut_tolerance = 0.00001;          // kN
constexpr double cut_fallback_t = 0.001;

struct TCurveCut {
    int index = 0; // the segment index .. index + 1, or the exact hit
    TPoint2D M;    // x holds Mx, y holds My, kNm
};

// The segment of the rule above for N on a curve of curve_points points.
int Cut_Segment_Index(const TCurvePoint* curve, double N);
// The cut at N on segment i of the rule above (inline: the surface's levels
// take about 3.6 million cuts).
inline TPoint2D Cut_Segment_At(const TCurvePoint* curve, int i, double N) {
    const TCurvePoint& p = curve[i];
    const double d = N - p.N;
    // An exact hit on point 500 has no next point; it is taken as it stands.
    if (d < cut_tolerance || i + 1 >= curve_points) return TPoint2D{p.Mx, p.My};
    const TCurvePoint& q = curve[i + 1];
    double t = d / (q.N - p.N + cut_tolerance);
    if (t < 0 || t > 1) t = cut_fallback_t;
    return TPoint2D{p.Mx + t * (q.Mx - p.Mx), p.My + t * (q.My - p.My)};
}
// Both together; the curve must hold curve_points points.
TCurveCut Cut_Curve_At(const std::vector<TCurvePoint>& curve, double N);

// The cuts of one computed frame at a rising sequence of axial forces, giving
// exactly what Cut_Curve_At gives (the same segment, the same exact-hit and
// clamp rules, the same interpolation), but walking the curve instead of
// searching it for every level. When the curve's N is not strictly ascending
// the search's answer depends on its path, so the walk then searches as
// Cut_Curve_At does. The frame is only read, so several walks may read one
// frame at once.
class TLevelWalk {
public:
    explicit TLevelWalk(const TRamka_DXF& frame); // the frame's curve must be computed
    // (Mx, My) of the frame at N; N must not be below the previous call's N.
    TPoint2D Cut(double N) {
        // Not ascending: the search's answer depends on its path, so search.
        if (!ascending_) return Cut_Segment_At(c_, Cut_Segment_Index(c_, N), N);
        // On a strictly ascending curve the binary search finds a point equal
        // to N when there is one (that index, not clamped); otherwise it ends
        // on the last point below N, clamped to 0..cut_last_segment.
        while (below_ < curve_points && c_[below_].N < N)
            ++below_;
        const int i = below_ < curve_points && c_[below_].N == N
                          ? below_
                          : std::clamp(below_ - 1, 0, cut_last_segment);
        return Cut_Segment_At(c_, i, N);
    }

private:
    const TCurvePoint* c_;
    bool ascending_;
    int below_ = 0; // number of curve points whose N is below the last N
};

// The capacity curve of one neutral-axis direction (whole degrees 0..359).
class TRamka_DXF {
public:
    // Create: stores the angle, takes the box from the model, computes depth.
    TRamka_DXF(const TGlobal& model, int angle);
    TRamka_DXF(const TRamka_DXF&) = delete;
    TRamka_DXF& operator=(const TRamka_DXF&) = delete;

    // Both return true, always (a failure raises Skorva_Error); no caller
    // reads the result, which the frame's interface has always had.
    bool Prepare();
    bool Compute_Curve();
    // The cut of the computed curve at N (Cut_Curve_At); the frame is only
    // read, so several cuts may read one frame at once.
    TCurveCut Cut_At_N(double N) const;

    // The inside cells of the model's grid, packed once per computation and
    // shared by the frames (the workers set it before Prepare). Without it
    // Prepare packs them for this frame alone. Compute_Curve releases it.
    void Use_Inside_Cells(std::shared_ptr<const TInsideCells> cells);
    // Memory for the concrete sums, owned by the caller and reused from frame
    // to frame (a worker keeps one); it must not be shared by two frames
    // computed at once. Without it Compute_Curve takes its own.
    void Use_Scratch(TConcreteScratch* scratch) { scratch_ = scratch; }

    int angle = 0;
    double depth = 0.0, box_height = 0.0, box_width = 0.0;
    double N_bottom = 0.0, N_top = 0.0;
    // The bars in the frame's axes. The concrete is integrated from the
    // packed inside cells, rotated as they are used: no rotated copy of the
    // grid is kept, so 360 frames of a fine grid do not hold 360 copies.
    TTabPunkt bars_rot;
    std::vector<TCurvePoint> curve;

private:
    void Compute_Depth();
    void Rotate_Bars();
    void Add_Steel();
    void Add_Concrete();
    void Shift_To_Centroid();
    void Find_N_Bottom();
    void Find_N_Top();

    const TGlobal& model_;
    std::shared_ptr<const TInsideCells> cells_;
    TConcreteScratch* scratch_ = nullptr;
    bool prepared_ = false;
};

#include "model/unt_struktury_lca.h"

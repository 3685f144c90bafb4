#pragma once
// The concrete part of a frame's capacity curve without evaluating the stress
// law for every inside cell at every one of the 501 strain planes.
//
// Along one frame the strain of a strain plane is linear in the rotated
// coordinate v, so a plane splits the cells into a tension zone (no stress), a
// parabolic zone and a constant zone (fcd), each an interval of v. The inside
// cells are bucketed by v once per frame; for every bucket the sums of 1, v,
// v², x, x·v, x·v², y, y·v, y·v² are kept about the bucket's centre and
// turned into running sums in extended precision. With fck <= 50 the stress in
// the parabolic zone is a quadratic in v, so the whole buckets of each zone
// are answered from those sums and only the cells of the buckets that hold a
// zone boundary are evaluated one by one with the stress law as it stands.
// With fck > 50 the exponent is not an integer: whole buckets, or groups of
// 8, 64, ... buckets, of the parabolic zone are answered from a Taylor
// expansion of the power about their centre where it converges fast enough
// (truncation below 1e-12 of their sum), and the cells next to the top of the
// parabola one by one.
//
// Which zone a cell falls in is decided exactly as the cell-by-cell loop
// decides it: the strain of a cell is computed by the same expression, which
// is monotone in v, and a whole bucket is taken as one zone only when the
// strains of its smallest and its largest v fall in that zone. The results
// differ from the cell-by-cell sums only in the order and the form of the
// summation (relative differences around 1e-13 on the default grid, 1e-10 at
// worst on fine grids: well inside 1e-9).
#include <cmath>
#include <vector>

#include "model/unt_struktury.h"

// The centres of the inside cells of the model's grid, row after row, each
// row from left to right (the order of the cell-by-cell loop).
struct TInsideCells {
    std::vector<double> x, y; // m
    double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL,
           ymax = -HUGE_VAL; // their bounding box
    std::size_t size() const { return x.size(); }
};

TInsideCells Pack_Inside_Cells(const TGlobal& model);

// Adds the concrete's resultants for all 501 curve points of the frame whose
// rotation is (sin_phi, cos_phi) and whose depth is `depth`: for point k the
// sums of the stress (kPa), stress·x and stress·y over the inside cells are
// added to curve[k].N, .Mx, .My, which are then multiplied by cell_area (m²),
// as the cell-by-cell loop does. `curve` holds 501 points. The cell
// coordinates are taken from `cells`; the materials and xi_table from the
// model.
void Add_Concrete_Fast(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                       double cos_phi, double depth, double cell_area,
                       std::vector<TCurvePoint>& curve);

// The same sums, cell by cell at every plane, in the cell-by-cell loop's
// order: the fallback for tiny grids and the reference of the tests.
void Add_Concrete_Cells(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                        double cos_phi, double depth, double cell_area,
                        std::vector<TCurvePoint>& curve);

// The cuts of one computed frame at a rising sequence of axial forces, giving
// exactly what Cut_At_N gives (the same segment, the same exact-hit and clamp
// rules, the same interpolation), but walking the curve instead of searching
// it for every level. When the curve's N is not strictly ascending the
// search's answer depends on its path, so the walk then searches as
// Cut_At_N does. The frame itself is only read (its cut fields are left
// alone), so several walks may read one frame at once.
class TLevelWalk {
public:
    explicit TLevelWalk(const TRamka_DXF& frame); // the frame's curve must be computed
    // (Mx, My) of the frame at N; N must not be below the previous call's N.
    TPoint2D Cut(double N);

private:
    const TCurvePoint* c_;
    bool ascending_;
    int below_ = 0; // number of curve points whose N is below the last N
};

// The angle frame: the capacity curve of one direction of the neutral axis.
//
// The steel and the extremes are plain loops, one strain plane per curve
// point; the concrete is summed by buckets of v (frame_fast.h), which agrees
// with the cell-by-cell loop to about 1e-13 relative. Results must not depend
// on the build or the thread (no fused multiply-add, no -ffast-math), so 1 and
// N worker threads give the same bits and the results file does not change.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "model/angles.h"
#include "model/concrete_law.h"
#include "model/frame_fast.h"
#include "model/unt_struktury.h"
#include "text/skorva_error.h"

TRamka_DXF::TRamka_DXF(const TGlobal& model, int angle_) : angle(angle_), model_(model) {
    N_top = 0.0;
    box_width = model_.Xmax - model_.Xmin;
    box_height = model_.Ymax - model_.Ymin;
    Compute_Depth();
}

void TRamka_DXF::Compute_Depth() {
    // The extent of the box seen along v; an angle outside 0..359 leaves it.
    if (angle < 0 || angle > 359) return;
    const double phi = angles::Radians(angle);
    depth = std::fabs(std::sin(phi)) * box_width + std::fabs(std::cos(phi)) * box_height;
}

bool TRamka_DXF::Prepare() {
    const TGlobal& g = model_;
    if (g.div_x < 1 || g.div_y < 1 || g.mass_points.size() != std::size_t(g.div_y)) {
        throw Skorva_Error(Err::grid_mismatch);
    }
    for (const auto& row : g.mass_points) {
        if (row.size() != std::size_t(g.div_x)) throw Skorva_Error(Err::grid_mismatch);
    }
    if (g.bar_count < 0 || g.bars.size() != std::size_t(g.bar_count)) {
        throw Skorva_Error(Err::bars_mismatch);
    }
    // The concrete is integrated from the packed inside cells (rotated as
    // they are used), not from a rotated copy of the whole grid.
    if (!cells_) cells_ = std::make_shared<const TInsideCells>(Pack_Inside_Cells(g));
    bars_rot.assign(std::size_t(g.bar_count), TPoint2D{});
    Rotate_Bars();
    prepared_ = true;
    return true;
}

void TRamka_DXF::Use_Inside_Cells(std::shared_ptr<const TInsideCells> cells) {
    cells_ = std::move(cells);
}

void TRamka_DXF::Rotate_Bars() {
    const double phi = angles::Radians(angle);
    const double s = std::sin(phi), c = std::cos(phi);
    for (int i = 0; i < model_.bar_count; ++i) {
        const double x = model_.bars[std::size_t(i)].x, y = model_.bars[std::size_t(i)].y;
        bars_rot[std::size_t(i)].x = x * c + y * s;
        bars_rot[std::size_t(i)].y = -x * s + y * c;
    }
}

bool TRamka_DXF::Compute_Curve() {
    if (model_.xi_table.size() != std::size_t(curve_points)) {
        throw Skorva_Error(Err::xi_table_empty);
    }
    if (!prepared_ || !cells_ || bars_rot.size() != std::size_t(model_.bar_count)) {
        throw Skorva_Error(Err::frame_not_prepared);
    }
    curve.assign(curve_points, TCurvePoint{});
    // Concrete first (its sums are scaled by the cell area), then the bars,
    // then the moments are referred to the centroid using the final N.
    Add_Concrete();
    Add_Steel();
    Shift_To_Centroid();
    Find_N_Bottom();
    Find_N_Top();
    cells_.reset(); // nothing reads the cells or the scratch after the curve
    scratch_ = nullptr;
    return true;
}

void TRamka_DXF::Add_Concrete() {
    // Every inside cell at every strain plane, summed by buckets of v (see
    // frame_fast.h): the same sums as the cell-by-cell loop to about 1e-13.
    // The sums of stress, stress·x and stress·y become forces and moments
    // through the cell area once per point.
    const double phi = angles::Radians(angle);
    const double cell_area = (box_width / model_.div_x) * (box_height / model_.div_y);
    if (scratch_) {
        Add_Concrete_Fast(model_, *cells_, std::sin(phi), std::cos(phi), depth, cell_area, curve,
                          *scratch_);
    } else {
        const TConcreteScratchPtr scratch = New_Concrete_Scratch();
        Add_Concrete_Fast(model_, *cells_, std::sin(phi), std::cos(phi), depth, cell_area, curve,
                          *scratch);
    }
}

void TRamka_DXF::Add_Steel() {
    const TGlobal& g = model_;
    const TConcreteLaw law = Concrete_Law(g.fck);
    const double fyd = g.fyd, eps_yd = g.eps_yd;
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(g.xi_table[std::size_t(k)], depth, law);
        TCurvePoint& cp = curve[std::size_t(k)];
        for (int i = 0; i < g.bar_count; ++i) {
            const TBarRec& bar = g.bars[std::size_t(i)];
            const double eps = plane.Strain(bars_rot[std::size_t(i)].y);
            // Elastic - perfectly plastic, the same in tension and compression,
            // no strain limit; kPa.
            double sigma;
            if (eps >= 0) {
                sigma = eps >= eps_yd ? 1000 * fyd : 1000 * eps * fyd / eps_yd;
            } else {
                sigma = std::fabs(eps) >= eps_yd ? -1000 * fyd : 1000 * eps * fyd / eps_yd;
            }
            const double F = sigma * bar.area; // kN
            cp.N += F;
            cp.Mx += F * bar.x;
            cp.My += F * bar.y;
        }
    }
}

void TRamka_DXF::Shift_To_Centroid() {
    // The sums used coordinates about the centre of the box; the moments of
    // the results are referred to the centroid of the concrete.
    for (TCurvePoint& cp : curve) {
        cp.Mx = cp.Mx - model_.x_sc * cp.N;
        cp.My = cp.My - model_.y_sc * cp.N;
    }
}

// Point 500 (the neutral axis far outside the section) is left out of both
// extremes: the surface's cap is the frames' point 499.
void TRamka_DXF::Find_N_Bottom() {
    N_bottom = curve[0].N;
    for (int k = 1; k <= 499; ++k)
        if (N_bottom > curve[std::size_t(k)].N) N_bottom = curve[std::size_t(k)].N;
}

void TRamka_DXF::Find_N_Top() {
    N_top = curve[0].N;
    for (int k = 1; k <= 499; ++k)
        if (N_top < curve[std::size_t(k)].N) N_top = curve[std::size_t(k)].N;
}

TCurveCut TRamka_DXF::Cut_At_N(double N) const {
    if (curve.size() != std::size_t(curve_points)) {
        throw Skorva_Error(Err::frame_curve_missing, {std::to_string(angle)});
    }
    return Cut_Curve_At(curve, N);
}

int Cut_Segment_Index(const TCurvePoint* curve, double N) {
    int lo = 0, hi = curve_points - 1, mid = 0;
    while (hi >= lo) {
        mid = (lo + hi) / 2;
        const double n = curve[mid].N;
        if (n == N) return mid; // an exact hit is not clamped
        if (N > n) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    const int i = N > curve[mid].N ? mid : mid - 1;
    return std::clamp(i, 0, cut_last_segment);
}

TCurveCut Cut_Curve_At(const std::vector<TCurvePoint>& curve, double N) {
    if (curve.size() != std::size_t(curve_points))
        throw Skorva_Error(Err::curve_not_computed, {std::to_string(curve_points)});
    const int i = Cut_Segment_Index(curve.data(), N);
    return TCurveCut{i, Cut_Segment_At(curve.data(), i, N)};
}

TLevelWalk::TLevelWalk(const TRamka_DXF& frame) : c_(frame.curve.data()) {
    if (frame.curve.size() != std::size_t(curve_points))
        throw std::invalid_argument("TLevelWalk: curve not computed");
    ascending_ = true;
    for (int k = 1; ascending_ && k < curve_points; ++k)
        ascending_ = c_[k - 1].N < c_[k].N;
}

// The concrete kernel's dispatch: which strategy sums a frame (the slabs of
// the grid's runs, the kept cells of the boundary buckets, the buckets of the
// sorted cells, the Taylor groups, or cell by cell), and the home of the
// scratch memory. Each strategy has its own source (frame_fast_steps.h).
#include "model/frame_fast_steps.h"

#include <cmath>

void TConcreteScratchDelete::operator()(TConcreteScratch* scratch) const noexcept {
    delete scratch;
}

TConcreteScratchPtr New_Concrete_Scratch() {
    return TConcreteScratchPtr(new TConcreteScratch);
}

void Add_Concrete_Fast(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                       double cos_phi, double depth, double cell_area,
                       std::vector<TCurvePoint>& curve, TConcreteScratch& scratch) {
    const std::size_t n = cells.size();
    const TStressLaw stress = TStressLaw::Of(model);
    if (n >= min_cells_for_slabs &&
        Add_Concrete_By_Runs(model, cells, sin_phi, cos_phi, depth, cell_area, curve, scratch))
        return;
    // fck <= 50 on a fine grid: the zones first, then one pass over the
    // cells for the sums and the cells the planes take one by one.
    const bool only_needed_cells = stress.low_strength && n >= min_cells_for_needed_only;
    const TConcreteLaw law = Concrete_Law(model.fck);
    // fck > 50: the buckets and the tree of the Taylor groups from one pass.
    const auto bucket = [&](int count) {
        if (only_needed_cells) return Bucket_Edges(cells, sin_phi, cos_phi, count, scratch);
        if (stress.low_strength) return Bucket_Cells(cells, sin_phi, cos_phi, count, scratch);
        return Bucket_Cells_Taylor(cells, sin_phi, cos_phi, count, law.n, scratch);
    };
    if (n < min_cells_for_buckets || !(depth > 0) || !std::isfinite(depth) ||
        !bucket(Bucket_Count(n))) {
        Add_Concrete_Cells(model, cells, sin_phi, cos_phi, depth, cell_area, curve);
        return;
    }
    const TBuckets& b = scratch.buckets;
    const double eps_top = stress.Top();
    if (only_needed_cells) {
        Zones_And_Cells_Needed(model, law, depth, eps_top, scratch);
        Bucket_Sums_And_Kept_Cells(cells, scratch);
    }
    const bool taylor = !stress.low_strength && scratch.tree.usable;
    const long double f = 1000 * (long double)model.fcd;

    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const TZones zn =
            only_needed_cells ? scratch.zones[std::size_t(k)] : Find_Zones(b, plane, eps_top);
        TStressSums sums = Constant_Zone_Sums(b, zn.h, f);
        if (stress.low_strength && Parabola_Usable(b, zn, plane)) {
            // The two buckets that hold the zone boundaries cell by cell.
            sums += Cell_Sums(b, zn.z, zn.z + 1, stress, plane);
            sums += Cell_Sums(b, zn.h - 1, zn.h, stress, plane);
            sums += Parabola_Sums(b, zn.z + 1, zn.h - 1, plane, f);
        } else if (taylor) {
            sums += Taylor_Sums(scratch.tree, b, zn.z, zn.h, stress, plane, f);
        } else if (zn.z < zn.h) {
            sums += Cell_Sums(b, zn.z, zn.h, stress, plane);
        }
        TCurvePoint& cp = curve[std::size_t(k)];
        cp.N += sums.N;
        cp.Mx += sums.Mx;
        cp.My += sums.My;
        cp.N *= cell_area;
        cp.Mx *= cell_area;
        cp.My *= cell_area;
    }
}

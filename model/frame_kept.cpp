// Fine grids at fck <= 50 without their grid's runs: the zones of every
// plane first, then one pass over the cells for each bucket's sums, keeping
// only the cells of the buckets that hold a zone boundary.
#include "model/frame_fast_steps.h"

#include <algorithm>
#include <cstring>

bool Bucket_Edges(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                  TConcreteScratch& scratch) {
    TBuckets& b = scratch.buckets;
    if (!Set_Range(cells, sin_phi, cos_phi, count, b)) return false;
    // Bucket j holds the v with lmin[j] <= v < lmin[j + 1]; the first starts
    // at vlo and the last ends at vhi, which bound every v (V is monotone in
    // x and in y, so the corners of the cells' box bound it).
    const std::size_t B = std::size_t(count);
    b.compact_of.resize(B + 1);
    b.bucket_id.resize(B);
    b.lmin.resize(B);
    b.lmax.resize(B);
    for (std::size_t id = 0; id < B; ++id) {
        b.compact_of[id] = std::int32_t(id);
        b.bucket_id[id] = std::int32_t(id);
        b.lmin[id] = b.vlo + double(id) * b.width;
    }
    for (std::size_t id = 0; id + 1 < B; ++id)
        b.lmax[id] = b.lmin[id + 1];
    b.lmax[B - 1] = std::max(b.vhi, b.lmin[B - 1]);
    b.compact_of[B] = std::int32_t(B);
    b.start.clear(); // no sorted copy of all cells
    return true;
}

void Bucket_Sums_And_Kept_Cells(const TInsideCells& cells, TConcreteScratch& scratch) {
    TBuckets& b = scratch.buckets;
    const std::size_t n = cells.size();
    const double* const cx = cells.x.data();
    const double* const cy = cells.y.data();
    const char* const keep = scratch.keep.data();
    const double* const edge = b.lmin.data();
    const std::int32_t last = b.count - 1;
    // Each bucket's sums about its centre, as five pairs updated together
    // (each lane rounded as the scalar operation would be): (count, Σu),
    // x·(1, u), y·(1, u), (Σu², x·u²), (y·u², 0).
    typedef double Duo __attribute__((vector_size(16)));
    scratch.sums.assign(std::size_t(b.count), TBucketSums{});
    double* const mom = scratch.sums.data()->m;
    std::vector<TKeptCell>& kept = scratch.kept;
    kept.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = cx[i], y = cy[i];
        const double v = b.V(x, y);
        // The bucket by its edges (the quotient may round across one).
        std::int32_t id = Bucket_Of(b, v);
        while (id > 0 && v < edge[id])
            --id;
        while (id < last && v >= edge[id + 1])
            ++id;
        const double u = v - Centre_Of(b, id);
        const double uu = u * u;
        double* const a = mom + std::size_t(id) * TBucketSums::values;
        Duo p0, p1, p2, p3, p4;
        std::memcpy(&p0, a, 16);
        std::memcpy(&p1, a + 2, 16);
        std::memcpy(&p2, a + 4, 16);
        std::memcpy(&p3, a + 6, 16);
        std::memcpy(&p4, a + 8, 16);
        const Duo one_u = {1.0, u};
        p0 += one_u;
        p1 += Duo{x, x} * one_u;
        p2 += Duo{y, y} * one_u;
        p3 += Duo{uu, x * uu};
        p4 += Duo{y * uu, 0.0};
        std::memcpy(a, &p0, 16);
        std::memcpy(a + 2, &p1, 16);
        std::memcpy(a + 4, &p2, 16);
        std::memcpy(a + 6, &p3, 16);
        std::memcpy(a + 8, &p4, 16);
        if (keep[id]) kept.push_back(TKeptCell{x, y, id});
    }
    // The kept cells sorted by bucket (a counting sort, stable): the kept
    // buckets one after another, those left out taking no room.
    const std::size_t B = std::size_t(b.count);
    b.first_cell.resize(B + 1);
    scratch.fill.resize(B);
    std::int64_t* const fill = scratch.fill.data();
    std::int64_t at = 0;
    for (std::size_t id = 0; id < B; ++id) {
        b.first_cell[id] = at;
        fill[id] = at;
        if (keep[id]) at += std::int64_t(scratch.sums[id].Count());
    }
    b.first_cell[B] = at;
    b.sx.resize(std::size_t(at));
    b.sy.resize(std::size_t(at));
    for (const TKeptCell& k : kept) {
        const std::size_t to = std::size_t(fill[k.bucket]++);
        b.sx[to] = k.x;
        b.sy[to] = k.y;
    }
    // The running sums over every bucket (an empty one adds nothing).
    Fill_Prefix(
        B,
        [&](std::size_t id) {
            const TBucketSums& a = scratch.sums[id];
            return TBucketAbout{
                Centre_Of(b, std::int32_t(id)),
                {{a.Count(), a.S1(), a.S2()}, {a.X0(), a.X1(), a.X2()}, {a.Y0(), a.Y1(), a.Y2()}}};
        },
        b);
}

// fck <= 50: the zones of every plane, and which buckets' cells the sums of
// Add_Concrete_Fast take one by one (those that hold a zone boundary).
void Zones_And_Cells_Needed(const TGlobal& model, const TConcreteLaw& law, double depth,
                            double eps_top, TConcreteScratch& scratch) {
    const TBuckets& b = scratch.buckets;
    scratch.zones.resize(std::size_t(curve_points));
    scratch.keep.assign(std::size_t(b.Nonempty()), 0);
    char* const keep = scratch.keep.data();
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const TZones zn = Find_Zones(b, plane, eps_top);
        scratch.zones[std::size_t(k)] = zn;
        if (Parabola_Usable(b, zn, plane)) {
            keep[zn.z] = 1;
            keep[zn.h - 1] = 1;
        } else {
            std::fill(keep + zn.z, keep + std::max(zn.z, zn.h), 1);
        }
    }
}

#include "model/frame_fast_steps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

void TConcreteScratchDelete::operator()(TConcreteScratch* scratch) const noexcept {
    delete scratch;
}

TConcreteScratchPtr New_Concrete_Scratch() {
    return TConcreteScratchPtr(new TConcreteScratch);
}

TInsideCells Pack_Inside_Cells(const TGlobal& model) {
    TInsideCells cells;
    const long long count = model.Inside_Count();
    cells.x.reserve(std::size_t(count));
    cells.y.reserve(std::size_t(count));
    for (const auto& row : model.mass_points) {
        for (const TMassPoint& p : row) {
            if (!p.inside) continue;
            cells.x.push_back(p.x);
            cells.y.push_back(p.y);
            cells.xmin = std::min(cells.xmin, p.x);
            cells.xmax = std::max(cells.xmax, p.x);
            cells.ymin = std::min(cells.ymin, p.y);
            cells.ymax = std::max(cells.ymax, p.y);
        }
    }
    return cells;
}

void Add_Concrete_Cells(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                        double cos_phi, double depth, double cell_area,
                        std::vector<TCurvePoint>& curve) {
    const TConcreteLaw law = Concrete_Law(model.fck);
    const TStressLaw stress = TStressLaw::Of(model);
    const std::size_t n = cells.size();
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = -cells.x[i] * sin_phi + cells.y[i] * cos_phi;
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        double sum_N = 0.0, sum_Mx = 0.0, sum_My = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double sigma = stress(plane.Strain(v[i]));
            sum_N += sigma;
            sum_Mx += sigma * cells.x[i];
            sum_My += sigma * cells.y[i];
        }
        TCurvePoint& cp = curve[std::size_t(k)];
        cp.N += sum_N;
        cp.Mx += sum_Mx;
        cp.My += sum_My;
        cp.N *= cell_area;
        cp.Mx *= cell_area;
        cp.My *= cell_area;
    }
}

// ---- bucketing and running sums -------------------------------------------

int Bucket_Count(std::size_t cells) {
    // The buckets cost a fixed time each per frame and the cells of the
    // boundary buckets cost time per plane: about sqrt(32 n) buckets balance
    // the two. At most 2^14 buckets: the running sums then lose at most
    // (buckets)² · 2^-64 to cancellation, far below 1e-9.
    int B = 64;
    while (B < 16384 && double(B) * B < 32.0 * double(cells))
        B *= 2;
    return B;
}

namespace {

// The range of v of the buckets: from the corners of the cells' bounding
// box; a cell that rounds outside it is clamped into the end bucket. False
// when the cells have no extent in v.
bool Set_Range(const TInsideCells& cells, double sin_phi, double cos_phi, int count, TBuckets& b) {
    b.sin_phi = sin_phi;
    b.cos_phi = cos_phi;
    const double xlo = cells.xmin, xhi = cells.xmax, ylo = cells.ymin, yhi = cells.ymax;
    const double corner_v[4] = {b.V(xlo, ylo), b.V(xlo, yhi), b.V(xhi, ylo), b.V(xhi, yhi)};
    const double vlo = *std::min_element(corner_v, corner_v + 4);
    const double vhi = *std::max_element(corner_v, corner_v + 4);
    if (cells.size() == 0 || count < 1 || !(vhi > vlo) || !std::isfinite(vhi - vlo)) return false;
    b.count = count;
    b.vlo = vlo;
    b.vhi = vhi;
    b.width = (vhi - vlo) / count;
    b.inv_width = count / (vhi - vlo);
    return true;
}

// The bucket of v: monotone in v, so every cell of a bucket has a v no
// greater than any cell of a later bucket.
std::int32_t Bucket_Of(const TBuckets& b, double v) {
    double t = (v - b.vlo) * b.inv_width;
    const double top_bucket = b.count - 1;
    t = t >= 0 ? (t < top_bucket ? t : top_bucket) : 0.0;
    return std::int32_t(t);
}

double Centre_Of(const TBuckets& b, std::int32_t id) {
    return b.vlo + (id + 0.5) * b.width;
}

// One bucket's centre c and its sums about the centre (u = v - c): of
// u^0, u^1, u^2 for the weights 1 (the count first), x and y.
struct TBucketAbout {
    double centre;
    double w[3][3]; // [weight][power]
};

// The running sums of m buckets, about(j) giving bucket j: its moments about
// v = 0, shifted from those about its centre (which carry no cancellation)
// in extended precision. One weight at a time, so that its three sums stay
// in registers.
template <class About> void Fill_Prefix(std::size_t m, const About& about, TBuckets& b) {
    b.prefix.resize(m + 1);
    b.prefix[0] = TPrefix{};
    TPrefix* const P = b.prefix.data();
    long double(TPrefix::*const out[3])[3] = {&TPrefix::p, &TPrefix::q, &TPrefix::r};
    for (int weight = 0; weight < 3; ++weight) {
        long double a0 = 0, a1 = 0, a2 = 0;
        for (std::size_t j = 0; j < m; ++j) {
            const TBucketAbout k = about(j);
            const long double c = k.centre;
            const double* const w = k.w[weight];
            a0 += w[0];
            a1 += w[1] + c * w[0];
            a2 += w[2] + 2 * c * w[1] + c * c * w[0];
            long double* const to = P[j + 1].*out[weight];
            to[0] = a0;
            to[1] = a1;
            to[2] = a2;
        }
    }
}

// From b.start (cells per bucket, accumulated) and each bucket's moments
// about its centre: the non-empty buckets in order, their extremes of v, and
// the running sums of their moments about v = 0. The moments about the
// centre carry no cancellation; they are shifted here.
void Running_Sums(const std::vector<TBucketMoments>& moments, TBuckets& b) {
    const int B = b.count;
    const std::int64_t* const start = b.start.data();
    b.compact_of.resize(std::size_t(B) + 1);
    b.bucket_id.clear();
    b.lmin.clear();
    b.lmax.clear();
    for (int id = 0; id < B; ++id) {
        b.compact_of[std::size_t(id)] = std::int32_t(b.bucket_id.size());
        if (start[id] == start[id + 1]) continue;
        b.bucket_id.push_back(id);
        b.lmin.push_back(moments[std::size_t(id)].Vmin());
        b.lmax.push_back(moments[std::size_t(id)].Vmax());
    }
    b.compact_of[std::size_t(B)] = b.Nonempty();
    Fill_Prefix(
        b.bucket_id.size(),
        [&](std::size_t j) {
            const std::int32_t id = b.bucket_id[j];
            const TBucketMoments& a = moments[std::size_t(id)];
            return TBucketAbout{Centre_Of(b, id),
                                {{double(start[id + 1] - start[id]), a.S1(), a.S2()},
                                 {a.X0(), a.X1(), a.X2()},
                                 {a.Y0(), a.Y1(), a.Y2()}}};
        },
        b);
}

} // namespace

bool Sort_Cells(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                TConcreteScratch& scratch) {
    TBuckets& b = scratch.buckets;
    if (!Set_Range(cells, sin_phi, cos_phi, count, b)) return false;
    const std::size_t n = cells.size();
    const double* const cx = cells.x.data();
    const double* const cy = cells.y.data();
    const int B = count;
    b.start.assign(std::size_t(B) + 1, 0);
    std::int64_t* const start = b.start.data();
    for (std::size_t i = 0; i < n; ++i)
        ++start[Bucket_Of(b, b.V(cx[i], cy[i])) + 1];
    for (int id = 0; id < B; ++id)
        start[id + 1] += start[id];
    // The cells sorted by bucket (a counting sort, stable). The bucket of a
    // cell is found again rather than stored: the same bits, and less memory
    // to pass through than a stored bucket on a fine grid.
    b.sx.resize(n);
    b.sy.resize(n);
    scratch.fill.assign(start, start + B);
    std::int64_t* const fill = scratch.fill.data();
    double* const sx = b.sx.data();
    double* const sy = b.sy.data();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = cx[i], y = cy[i];
        const std::size_t at = std::size_t(fill[Bucket_Of(b, b.V(x, y))]++);
        sx[at] = x;
        sy[at] = y;
    }
    return true;
}

void Finish_Buckets(TConcreteScratch& scratch) {
    TBuckets& b = scratch.buckets;
    Running_Sums(scratch.moments, b);
    b.first_cell.clear();
    for (const std::int32_t id : b.bucket_id)
        b.first_cell.push_back(b.start[std::size_t(id)]);
    b.first_cell.push_back(b.start[std::size_t(b.count)]);
}

bool Bucket_Cells(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                  TConcreteScratch& scratch) {
    if (!Sort_Cells(cells, sin_phi, cos_phi, count, scratch)) return false;
    TBuckets& b = scratch.buckets;
    const std::int64_t* const start = b.start.data();
    // Each bucket's moments about its centre, over its sorted cells.
    scratch.moments.resize(std::size_t(count));
    for (int id = 0; id < count; ++id) {
        const std::int64_t b0 = start[id], b1 = start[id + 1];
        if (b0 == b1) continue;
        const double centre = Centre_Of(b, id);
        double s1 = 0, s2 = 0, x0 = 0, x1 = 0, x2 = 0, y0 = 0, y1 = 0, y2 = 0;
        double vmin = HUGE_VAL, vmax = -HUGE_VAL;
        for (std::int64_t i = b0; i < b1; ++i) {
            const double x = b.sx[std::size_t(i)], y = b.sy[std::size_t(i)];
            const double v = b.V(x, y);
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
            const double u = v - centre;
            const double uu = u * u;
            s1 += u;
            s2 += uu;
            x0 += x;
            x1 += x * u;
            x2 += x * uu;
            y0 += y;
            y1 += y * u;
            y2 += y * uu;
        }
        scratch.moments[std::size_t(id)] =
            TBucketMoments{{s1, s2, x0, x1, x2, y0, y1, y2, vmin, -vmax}};
    }
    Finish_Buckets(scratch);
    return true;
}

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

// ---- zones, whole buckets, cells -------------------------------------------

TZones Find_Zones(const TBuckets& b, const TStrainPlane& plane, double eps_top) {
    const std::int32_t m = b.Nonempty();
    const double* const lmin = b.lmin.data();
    const double* const lmax = b.lmax.data();
    TZones zn;
    std::int32_t z = b.First_From(plane.a);
    while (z > 0 && plane.Strain(lmax[z - 1]) >= 0)
        --z;
    while (z < m && plane.Strain(lmax[z]) < 0)
        ++z;
    const double v_top = double(plane.a + (long double)eps_top / plane.Slope());
    std::int32_t h = std::max(z, b.First_From(v_top));
    while (h > z && plane.Strain(lmin[h - 1]) > eps_top)
        --h;
    while (h < m && !(plane.Strain(lmin[h]) > eps_top))
        ++h;
    zn.z = z;
    zn.h = h;
    return zn;
}

TStressSums Constant_Zone_Sums(const TBuckets& b, std::int32_t h, long double f) {
    const TPrefix& hi = b.prefix[std::size_t(b.Nonempty())];
    const TPrefix& lo = b.prefix[std::size_t(h)];
    TStressSums s;
    s.N = double((hi.p[0] - lo.p[0]) * f);
    s.Mx = double((hi.q[0] - lo.q[0]) * f);
    s.My = double((hi.r[0] - lo.r[0]) * f);
    return s;
}

bool Parabola_Usable(const TBuckets& b, const TZones& zones, const TStrainPlane& plane) {
    return zones.h - zones.z > 2 && plane.Slope() * b.width <= 0.5L;
}

TStressSums Parabola_Sums(const TBuckets& b, std::int32_t from, std::int32_t to,
                          const TStrainPlane& plane, long double f) {
    // Parabola of the strain e = e0 + beta·v (e0 the strain at v = 0):
    // stress / (1000 fcd) = e - e²/4 = C0 + C1 v + C2 v².
    const long double beta = plane.Slope();
    const long double e0 = -beta * plane.a;
    const long double C0 = e0 - e0 * e0 / 4;
    const long double C1 = beta * (1 - e0 / 2);
    const long double C2 = -beta * beta / 4;
    const TPrefix& lo = b.prefix[std::size_t(from)];
    const TPrefix& hi = b.prefix[std::size_t(to)];
    TStressSums s;
    s.N = double(f *
                 (C0 * (hi.p[0] - lo.p[0]) + C1 * (hi.p[1] - lo.p[1]) + C2 * (hi.p[2] - lo.p[2])));
    s.Mx = double(f *
                  (C0 * (hi.q[0] - lo.q[0]) + C1 * (hi.q[1] - lo.q[1]) + C2 * (hi.q[2] - lo.q[2])));
    s.My = double(f *
                  (C0 * (hi.r[0] - lo.r[0]) + C1 * (hi.r[1] - lo.r[1]) + C2 * (hi.r[2] - lo.r[2])));
    return s;
}

TStressSums Sorted_Cell_Sums(const TBuckets& b, std::int64_t i0, std::int64_t i1,
                             const TStressLaw& stress, const TStrainPlane& plane) {
    double sN = 0, sMx = 0, sMy = 0;
    for (std::int64_t i = i0; i < i1; ++i) {
        const double x = b.sx[std::size_t(i)], y = b.sy[std::size_t(i)];
        const double sigma = stress(plane.Strain(b.V(x, y)));
        sN += sigma;
        sMx += sigma * x;
        sMy += sigma * y;
    }
    TStressSums s;
    s.N = sN;
    s.Mx = sMx;
    s.My = sMy;
    return s;
}

TStressSums Cell_Sums(const TBuckets& b, std::int32_t from, std::int32_t to,
                      const TStressLaw& stress, const TStrainPlane& plane) {
    if (from >= to) return TStressSums{};
    return Sorted_Cell_Sums(b, b.first_cell[std::size_t(from)], b.first_cell[std::size_t(to)],
                            stress, plane);
}

// ---- one frame -----------------------------------------------------------------

namespace {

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

} // namespace

void Add_Concrete_Fast(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                       double cos_phi, double depth, double cell_area,
                       std::vector<TCurvePoint>& curve, TConcreteScratch& scratch) {
    const std::size_t n = cells.size();
    const TStressLaw stress = TStressLaw::Of(model);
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

// Fine grids at fck <= 50 with their grid's runs: slabs of v between the
// zone boundaries of every plane, filled from the runs of the grid's rows or
// columns in closed form; nothing is visited cell by cell.
#include "model/frame_fast_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Doubles as unsigned integers in the order of their values (-0 just below
// +0), so that a search can step over every double between two.
std::uint64_t Order_Key(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
}
double From_Order_Key(std::uint64_t key) {
    const std::uint64_t bits = key >> 63 ? key & ~(std::uint64_t(1) << 63) : ~key;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The smallest double v in (lo, hi] at which `at` holds, where it does not
// hold at lo, holds at hi, and once it holds it holds for every larger v.
// Searched outwards from the estimate first (usually the answer or a
// neighbour of it), then by halving.
template <class At> double First_Where(const At& at, double lo, double hi, double estimate) {
    std::uint64_t klo = Order_Key(lo), khi = Order_Key(hi);
    if (estimate > lo && estimate < hi) {
        const std::uint64_t ke = Order_Key(estimate);
        std::uint64_t step = 1;
        if (at(estimate)) {
            khi = ke;
            while (khi - klo > step && at(From_Order_Key(khi - step))) {
                khi -= step;
                step *= 2;
            }
            if (khi - klo > step) klo = khi - step;
        } else {
            klo = ke;
            while (khi - klo > step && !at(From_Order_Key(klo + step))) {
                klo += step;
                step *= 2;
            }
            if (khi - klo > step) khi = klo + step;
        }
    }
    while (khi - klo > 1) {
        const std::uint64_t mid = klo + (khi - klo) / 2;
        if (at(From_Order_Key(mid))) {
            khi = mid;
        } else {
            klo = mid;
        }
    }
    return From_Order_Key(khi);
}

// The first v from which `at` holds among the cells' v in [vmin, vmax]:
// -inf when it holds at vmin (every cell), +inf when not at vmax (none).
// An estimate inside the range that is the answer needs no more.
template <class At> double Threshold(const At& at, double vmin, double vmax, double estimate) {
    if (estimate > vmin && estimate <= vmax && at(estimate) &&
        !at(From_Order_Key(Order_Key(estimate) - 1)))
        return estimate;
    if (at(vmin)) return -HUGE_VAL;
    if (!at(vmax)) return HUGE_VAL;
    return First_Where(at, vmin, vmax, estimate);
}

// The first slab of the cells at or above threshold t.
std::int32_t Slab_From(const std::vector<double>& edges, double t) {
    if (t == -HUGE_VAL) return 0;
    if (t == HUGE_VAL) return std::int32_t(edges.size()) + 1;
    return std::int32_t(std::lower_bound(edges.begin(), edges.end(), t) - edges.begin()) + 1;
}

// The slab of a cell at v.
std::int32_t Slab_Of(const std::vector<double>& edges, double v) {
    return std::int32_t(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin());
}

// Adds to a slab's sums k cells of one line: `fixed` the line's coordinate,
// gm and um the middle of the cells' coordinate along the line and of
// u = v - the slab's centre, dg and dv their steps from cell to cell. Along
// the line g and v are linear, so with t the offset from the middle
// (t = -(k-1)/2 .. (k-1)/2) the sums of t and t³ vanish and that of t² is
// k (k² - 1) / 12.
template <bool along_x>
void Add_Sub_Run(double* slab, double fixed, double gm, double um, double dg, double dv,
                 std::int32_t k) {
    const double n = k;
    const double t2 = n * (n * n - 1) / 12;
    const double su = n * um, suu = n * um * um + dv * dv * t2;
    const double sg = n * gm, sgu = sg * um + dg * dv * t2;
    const double sguu = sg * um * um + gm * dv * dv * t2 + 2 * dg * dv * um * t2;
    slab[0] += n;
    slab[1] += su;
    slab[2] += suu;
    // x is g along a row and fixed along a column; y the other way round.
    slab[along_x ? 3 : 6] += sg;
    slab[along_x ? 4 : 7] += sgu;
    slab[along_x ? 5 : 8] += sguu;
    slab[along_x ? 6 : 3] += fixed * n;
    slab[along_x ? 7 : 4] += fixed * su;
    slab[along_x ? 8 : 5] += fixed * suu;
}

// Every run of one direction into the slabs. along_x: the runs of the rows
// (y fixed, x = col_x of the column); else those of the columns.
template <bool along_x>
void Runs_Into_Slabs(const TGridRuns& runs, double s, double c, TSlabs& slabs) {
    const std::vector<TGridRuns::TRun>& list = along_x ? runs.along_rows : runs.along_cols;
    const double* const along = along_x ? runs.col_x.data() : runs.row_y.data();
    const double* const across = along_x ? runs.row_y.data() : runs.col_x.data();
    const std::vector<double>& edges = slabs.edges;
    const double* const centre = slabs.centre.data();
    double* const sums = slabs.sums.data();
    for (const TGridRuns::TRun& run : list) {
        const double fixed = across[run.line];
        // v of the cell at q along the line, by the cell-by-cell loop's
        // expression -x sin + y cos.
        const auto V = [&](std::int32_t q) {
            return along_x ? -along[q] * s + fixed * c : -fixed * s + along[q] * c;
        };
        const std::int32_t K = run.end - run.first;
        const double va = V(run.first), vb = V(run.end - 1);
        // k counts the cells in order of rising v (v is monotone along the
        // line: each operation rounds monotonically).
        const bool up = va <= vb;
        const auto Q = [&](std::int32_t k) { return up ? run.first + k : run.end - 1 - k; };
        const double vlo = up ? va : vb, vhi = up ? vb : va;
        const double dv = K > 1 ? (vhi - vlo) / (K - 1) : 0.0;
        const double dg = K > 1 ? (along[Q(K - 1)] - along[Q(0)]) / (K - 1) : 0.0;
        std::int32_t m = Slab_Of(edges, vlo);
        const std::int32_t m_hi = Slab_Of(edges, vhi);
        const double k_per_v = m < m_hi ? (K - 1) / (vhi - vlo) : 0.0;
        std::int32_t k = 0;
        double vk = vlo;
        while (true) {
            // The cells k .. k_end - 1 lie in slab m.
            std::int32_t k_end = K;
            if (m < m_hi) {
                const double e = edges[std::size_t(m)];
                // Estimated from the line's slope, then the first cell at or
                // above the edge by the cells' own v.
                double t = (e - vlo) * k_per_v;
                t = t >= double(k) ? (t < double(K - 1) ? std::ceil(t) : double(K - 1)) : double(k);
                k_end = std::int32_t(t);
                while (k_end > k && V(Q(k_end - 1)) >= e)
                    --k_end;
                while (V(Q(k_end)) < e)
                    ++k_end;
            }
            if (k_end > k) {
                const std::int32_t q0 = Q(k), q1 = Q(k_end - 1);
                const double v1 = k_end - 1 == k ? vk : V(q1);
                Add_Sub_Run<along_x>(sums + std::size_t(m) * TSlabs::values, fixed,
                                     0.5 * (along[q0] + along[q1]), 0.5 * (vk + v1) - centre[m], dg,
                                     dv, k_end - k);
            }
            if (m >= m_hi) break;
            k = k_end;
            vk = V(Q(k));
            ++m;
        }
    }
}

// fck <= 50: the parabolic zone's sums over slabs [from, to) one slab at a
// time, each about its centre: with e = beta (v - a) = e_c + beta u,
// e - e²/4 = (e_c - e_c²/4) + beta (1 - e_c / 2) u - beta² u² / 4.
TStressSums Slab_Parabola_Sums(const TSlabs& slabs, std::int32_t from, std::int32_t to,
                               const TStrainPlane& plane, long double f) {
    const long double beta = plane.Slope();
    const long double p2 = -beta * beta / 4;
    long double N = 0, Mx = 0, My = 0;
    for (std::int32_t m = from; m < to; ++m) {
        const double* a = &slabs.sums[std::size_t(m) * TSlabs::values];
        const long double ec = beta * ((long double)slabs.centre[std::size_t(m)] - plane.a);
        const long double p0 = ec - ec * ec / 4, p1 = beta * (1 - ec / 2);
        N += p0 * a[0] + p1 * a[1] + p2 * a[2];
        Mx += p0 * a[3] + p1 * a[4] + p2 * a[5];
        My += p0 * a[6] + p1 * a[7] + p2 * a[8];
    }
    TStressSums s;
    s.N = double(f * N);
    s.Mx = double(f * Mx);
    s.My = double(f * My);
    return s;
}

} // namespace

bool Add_Concrete_By_Runs(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                          double cos_phi, double depth, double cell_area,
                          std::vector<TCurvePoint>& curve, TConcreteScratch& scratch) {
    const TStressLaw stress = TStressLaw::Of(model);
    const TGridRuns& runs = cells.runs;
    if (!stress.low_strength || runs.empty() || cells.size() == 0 || !(depth > 0) ||
        !std::isfinite(depth) || !std::isfinite(sin_phi) || !std::isfinite(cos_phi))
        return false;
    TBuckets& b = scratch.buckets;
    b.sin_phi = sin_phi;
    b.cos_phi = cos_phi;
    // The cells' v lie within those of the corners of their box (v is
    // monotone in x and in y).
    const double xlo = cells.xmin, xhi = cells.xmax, ylo = cells.ymin, yhi = cells.ymax;
    const double corner_v[4] = {b.V(xlo, ylo), b.V(xlo, yhi), b.V(xhi, ylo), b.V(xhi, yhi)};
    const double vmin = *std::min_element(corner_v, corner_v + 4);
    const double vmax = *std::max_element(corner_v, corner_v + 4);
    if (!std::isfinite(vmin) || !std::isfinite(vmax)) return false;

    // Each plane's two thresholds, and the slabs they make.
    const TConcreteLaw law = Concrete_Law(model.fck);
    const double eps_top = stress.Top();
    TSlabs& slabs = scratch.slabs;
    slabs.from_tension.resize(std::size_t(curve_points));
    slabs.from_top.resize(std::size_t(curve_points));
    slabs.edges.clear();
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const double t0 =
            Threshold([&](double v) { return plane.Strain(v) >= 0; }, vmin, vmax, plane.a);
        const double v_top = double(plane.a + (long double)eps_top / plane.Slope());
        const double t2 =
            Threshold([&](double v) { return plane.Strain(v) > eps_top; }, vmin, vmax, v_top);
        slabs.from_tension[std::size_t(k)] = t0;
        slabs.from_top[std::size_t(k)] = t2;
        if (std::isfinite(t0)) slabs.edges.push_back(t0);
        if (std::isfinite(t2)) slabs.edges.push_back(t2);
    }
    std::vector<double>& edges = slabs.edges;
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const std::size_t S = edges.size() + 1;
    slabs.centre.resize(S);
    for (std::size_t m = 0; m < S; ++m) {
        const double lo = m == 0 ? vmin : edges[m - 1], hi = m + 1 == S ? vmax : edges[m];
        slabs.centre[m] = 0.5 * (lo + hi);
    }
    slabs.sums.assign(S * TSlabs::values, 0.0);

    // The runs of the direction whose lines cross fewer slab edges: a line
    // of a row spans |sin| times the cells' width in v, one of a column
    // |cos| times their height.
    const double row_cost =
        double(runs.along_rows.size()) * (1 + double(S) * std::fabs(sin_phi) * (xhi - xlo) / depth);
    const double col_cost =
        double(runs.along_cols.size()) * (1 + double(S) * std::fabs(cos_phi) * (yhi - ylo) / depth);
    if (row_cost <= col_cost) {
        Runs_Into_Slabs<true>(runs, sin_phi, cos_phi, slabs);
    } else {
        Runs_Into_Slabs<false>(runs, sin_phi, cos_phi, slabs);
    }

    // The running sums over the slabs, as over buckets.
    Fill_Prefix(
        S,
        [&](std::size_t m) {
            const double* a = &slabs.sums[m * TSlabs::values];
            return TBucketAbout{slabs.centre[m],
                                {{a[0], a[1], a[2]}, {a[3], a[4], a[5]}, {a[6], a[7], a[8]}}};
        },
        b);
    b.bucket_id.resize(S); // Constant_Zone_Sums runs to the last slab

    const long double f = 1000 * (long double)model.fcd;
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const std::int32_t z = Slab_From(edges, slabs.from_tension[std::size_t(k)]);
        const std::int32_t h = Slab_From(edges, slabs.from_top[std::size_t(k)]);
        TStressSums sums = Constant_Zone_Sums(b, h, f);
        // A zone of many slabs from the running sums, unless it is so narrow
        // (a steep plane) that they would cancel too many digits; then slab
        // by slab.
        if (h - z > 8 && plane.Slope() * depth <= 2048) {
            sums += Parabola_Sums(b, z, h, plane, f);
        } else {
            sums += Slab_Parabola_Sums(slabs, z, h, plane, f);
        }
        TCurvePoint& cp = curve[std::size_t(k)];
        cp.N += sums.N;
        cp.Mx += sums.Mx;
        cp.My += sums.My;
        cp.N *= cell_area;
        cp.Mx *= cell_area;
        cp.My *= cell_area;
    }
    return true;
}

#pragma once
// The steps of the bucketed concrete sums of frame_fast.h, for the kernel's
// own sources (model/frame_*.cpp) and its tests; the rest of the program
// calls only frame_fast.h. Each strategy has its own source, so that one
// that stops paying goes with its file:
//
//   frame_fast.cpp       the dispatch (Add_Concrete_Fast), the scratch memory
//   frame_cells.cpp      the inside cells packed with their grid's runs, and
//                        the cell-by-cell sums (Add_Concrete_Cells)
//   frame_sort.cpp       Bucket_Cells: Sort_Cells, the buckets' moments,
//                        Finish_Buckets
//   frame_grid_sort.cpp  Sort_Grid_Cells (fine grids, fck > 50)
//   frame_kept.cpp       Bucket_Edges, Zones_And_Cells_Needed,
//                        Bucket_Sums_And_Kept_Cells (fine grids, fck <= 50)
//   frame_slabs.cpp      Add_Concrete_By_Runs (fine grids, fck <= 50)
//   frame_zones.cpp      Find_Zones, Constant_Zone_Sums, Parabola_Sums,
//                        Cell_Sums
//   frame_taylor.cpp     Taylor_Bounds, Bucket_Cells_Taylor, Taylor_Sums
//
// Along one frame the strain of a strain plane is linear in the rotated
// coordinate v, so a plane splits the cells into a tension zone (no stress), a
// parabolic zone and a constant zone (fcd), each an interval of v. The steps,
// each usable on its own:
//
//   Bucket_Cells       the inside cells sorted into buckets of equal width in
//                      v once per frame, with the running sums of their
//                      moments 1, v, v² for the weights 1, x, y; on fine
//                      grids with fck <= 50 instead Add_Concrete_By_Runs
//                      (slabs between the zone boundaries of all planes,
//                      filled from the runs of the grid's rows or columns),
//                      or for cells without their grid's runs Bucket_Edges,
//                      the zones of every plane, then
//                      Bucket_Sums_And_Kept_Cells, which keeps only the cells
//                      of the buckets that hold a zone boundary;
//   Find_Zones         for one plane, the buckets wholly in tension, the
//                      buckets wholly beyond the top of the parabola, and
//                      between them those that hold the parabolic zone;
//   Constant_Zone_Sums the buckets beyond the top from the running sums;
//   Parabola_Sums      fck <= 50: the stress of the parabolic zone is a
//                      quadratic in v, so its whole buckets come from the
//                      running sums as well;
//   Taylor_Sums        fck > 50: the exponent is not an integer; groups of
//                      1, 2, 4, ... whole buckets (a tree that
//                      Bucket_Cells_Taylor builds with the buckets, on fine
//                      grids sorting the cells from the grid's runs as
//                      their column and row) are
//                      summed from a Taylor expansion of the power about their
//                      centre where its proven bound holds, the cells nearer
//                      the top of the parabola and those of the buckets that
//                      hold a zone boundary one by one;
//   Cell_Sums          the cells of the buckets that hold a zone boundary, one
//                      by one with the stress law as it stands.
//
// Which zone a cell falls in is decided exactly as the cell-by-cell loop
// decides it: the strain of a cell is computed by the same expression, which
// is monotone in v, and a whole bucket is taken as one zone only when the
// strains of its smallest and its largest v (or of its edges) fall in that
// zone. The results
// differ from the cell-by-cell sums only in the order and the form of the
// summation, and above fck 50 in a power within 1e-15 of std::pow's
// (relative differences around 1e-13 on the default grid, 1e-10 at worst on
// fine grids: well inside 1e-9).
//
// The memory of these steps (TConcreteScratch) belongs to the caller, who
// reuses it from frame to frame; a worker keeps one for all its frames.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/concrete_law.h"
#include "model/frame_fast.h"
#include "model/unt_struktury.h"

// The stress law of the concrete (kPa), written as the cell-by-cell loop
// writes it so that a cell evaluated alone gives the same bits.
struct TStressLaw {
    bool low_strength; // fck <= 50: exponent 2, eps_c2 = 2
    double eps_c2, n, fcd;

    static TStressLaw Of(const TGlobal& model) {
        const TConcreteLaw law = Concrete_Law(model.fck);
        return TStressLaw{model.fck <= 50, law.eps_c2, law.n, model.fcd};
    }
    double operator()(double eps) const {
        if (eps < 0) return 0.0;
        if (low_strength) {
            if (eps > 2) return 1000 * fcd;
            const double t = 1 - eps / 2;
            return (1 - t * t) * 1000 * fcd;
        }
        if (eps > eps_c2) return 1000 * fcd;
        return (1 - std::pow(1 - eps / eps_c2, n)) * 1000 * fcd;
    }
    // Upper strain of the parabolic zone.
    double Top() const { return low_strength ? 2.0 : eps_c2; }
};

// Sums over a set of cells of the stress (kPa), stress·x and stress·y. In
// double, as the cell-by-cell loop sums them: the steps that cancel digits
// (the running sums) work in extended precision and round their result once.
struct TStressSums {
    double N = 0, Mx = 0, My = 0;
    TStressSums& operator+=(const TStressSums& o) {
        N += o.N;
        Mx += o.Mx;
        My += o.My;
        return *this;
    }
};

// Running sums over the non-empty buckets, in extended precision, of the
// moments about v = 0: [0] = 1, [1] = v, [2] = v², for the weights 1, x, y.
struct TPrefix {
    long double p[3], q[3], r[3];
};

// One frame's inside cells in buckets of equal width along v.
struct TBuckets {
    double sin_phi = 0, cos_phi = 1;                   // the frame's rotation
    int count = 0;                                     // buckets
    double vlo = 0, vhi = 0, width = 0, inv_width = 0; // vhi: the largest v of any cell
    std::vector<std::int64_t> start; // first sorted cell of each bucket (count + 1 entries)
    std::vector<double> sx, sy;      // the cells sorted by bucket, in row order within one
    // Fine grids with their grid's runs (fck > 50, Sort_Grid_Cells): instead
    // the sorted cells' column and row (column | row << 16), a quarter of the
    // memory to write and read, x and y from the grid's col_x and row_y.
    bool by_grid = false;
    std::vector<std::uint32_t> sorted_cr;
    const double *col_x = nullptr, *row_y = nullptr;
    double X(std::int64_t i) const {
        return by_grid ? col_x[sorted_cr[std::size_t(i)] & 0xffff] : sx[std::size_t(i)];
    }
    double Y(std::int64_t i) const {
        return by_grid ? row_y[sorted_cr[std::size_t(i)] >> 16] : sy[std::size_t(i)];
    }
    // The non-empty buckets, in order of v (m of them):
    std::vector<std::int32_t> compact_of; // bucket -> its index among them, or the next one's
    std::vector<std::int64_t> first_cell; // index -> first sorted cell (m + 1 entries)
    std::vector<std::int32_t> bucket_id;  // index -> bucket
    std::vector<double> lmin, lmax;       // smallest and largest v of each
    std::vector<TPrefix> prefix;          // running sums before each (m + 1 entries)

    std::int32_t Nonempty() const { return std::int32_t(bucket_id.size()); }
    // v of a cell, by the cell-by-cell loop's expression.
    double V(double x, double y) const { return -x * sin_phi + y * cos_phi; }
    // The first non-empty bucket whose index is that of v or later.
    std::int32_t First_From(double v) const {
        double t = (v - vlo) * inv_width;
        t = t >= 0 ? (t < count ? t : count) : 0.0;
        return compact_of[std::size_t(t)];
    }
};

// x^n for one exponent n, within a few units in the last place (as
// std::pow) at a fraction of its cost: x = 2^k·m with 1 <= m < 2, m is
// m_j·(1 + t) with m_j the middle of m's 256th of [1, 2) and |t| <= 2^-9,
// and x^n = (2^k)^n · m_j^n · (1 + t)^n, the first two from tables built
// with std::pow (each within an ulp), the third from its binomial series to
// t^5 (the terms left out add less than 2^-58, checked when the tables are
// built: so for every n from 0 to about 5, every exponent of the concrete
// law; otherwise, and for 0, subnormal, negative or non-finite x, std::pow
// itself). About five roundings of an ulp: within 1e-15 of x^n.
struct TPower {
    static constexpr int table_bits = 8;
    static constexpr int degree = 5;
    double n = -1;
    bool tabulated = false;
    double coef[degree + 1];     // C(n, e)
    std::vector<double> of_two;  // (2^k)^n at index k + 1023, for normal 2^k
    std::vector<double> inv_mid; // 1 / m_j
    std::vector<double> of_mid;  // m_j^n
    void Set(double exponent);
    double operator()(double x) const {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        const std::uint64_t biased = bits >> 52; // the sign bit makes a negative x >= 2048
        if (!tabulated || biased - 1 >= 2046) return std::pow(x, n);
        constexpr int low_bits = 52 - table_bits;
        const std::uint64_t m_bits =
            (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1023) << 52);
        const std::uint64_t mid_bits =
            (m_bits & ~((std::uint64_t(1) << low_bits) - 1)) | (std::uint64_t(1) << (low_bits - 1));
        double m, mid;
        std::memcpy(&m, &m_bits, sizeof m);
        std::memcpy(&mid, &mid_bits, sizeof mid);
        const std::size_t j = std::size_t(bits >> low_bits) & ((std::size_t(1) << table_bits) - 1);
        const double t = (m - mid) * inv_mid[j]; // m - mid is exact
        // 1 + c1 t + ... + c5 t^5 in two halves (a shorter chain than Horner's)
        static_assert(degree == 5);
        const double t2 = t * t;
        const double p = (coef[1] + coef[2] * t) + ((coef[3] + coef[4] * t) + coef[5] * t2) * t2;
        return of_two[std::size_t(biased)] * (of_mid[j] * (1 + t * p));
    }
};

// fck > 50: the moments of groups of whole buckets about their centres. A
// node spanning 2^l buckets has the centre c and the half-width h of its
// range of v; with z = (v - c) / h (|z| <= 1 up to rounding) it holds
//   [0, 15)  Z_e = sum of z^e, e = 0 .. 14 (|z| <= extent in every node)
//   [15]     sum of x
//   [16, 30) Q_e = sum of w·z^e, e = 0 .. 13, w = x cos + y sin (the
//            coordinate across v: x = -v sin + w cos, y = v cos + w sin)
//   [30]     sum of y
// so that the weights x and y need one series more instead of two. Level 0
// holds the buckets, level l + 1 pairs of nodes of level l: pairs rather
// than larger groups, because the groups must shrink in step with their
// distance from the top of the parabola.
struct TTaylorTree {
    static constexpr int taylor_terms = 14; // even: the terms are taken in pairs
    static constexpr int node_values = 32;
    static constexpr int at_x = 15, at_w = 16, at_y = 30;
    // The largest ratio half-width / distance to the top of the parabola at
    // which a group is summed from its series.
    static constexpr double group_ratio = 0.22;
    double n = -1;                // the exponent the bounds below were found for
    bool usable = false;          // the bound holds for this exponent
    double binom_n[taylor_terms]; // C(n, e)
    TPower power;                 // x^n
    double extent = 1;            // the largest |z| of a cell in its leaf (1 up to rounding)
    // The leaves summed four lanes at a time where the processor has AVX2
    // (the same bits as two at a time; false: two at a time everywhere).
    bool leaf_quads = true;
    std::vector<int> level_size; // nodes of each level
    std::vector<std::vector<double>> nodes;
};

// Non-empty buckets [0, z) lie wholly in tension, [h, m) wholly beyond the
// top of the parabola (strain > eps_top); z is the first whose largest v is
// not in tension, h the first whose smallest v is beyond the top.
struct TZones {
    std::int32_t z = 0, h = 0;
};

// One bucket's moments about its centre c (u = v - c): sums of u, u², x,
// x·u, x·u², y, y·u, y·u², and its extremes of v.
struct TBucketMoments {
    static constexpr int values = 10;
    // s1, s2, x0, x1, x2, y0, y1, y2, vmin, -vmax: five pairs.
    double m[values] = {0, 0, 0, 0, 0, 0, 0, 0, HUGE_VAL, HUGE_VAL};
    double S1() const { return m[0]; }
    double S2() const { return m[1]; }
    double X0() const { return m[2]; }
    double X1() const { return m[3]; }
    double X2() const { return m[4]; }
    double Y0() const { return m[5]; }
    double Y1() const { return m[6]; }
    double Y2() const { return m[7]; }
    double Vmin() const { return m[8]; }
    double Vmax() const { return -m[9]; }
};

// One bucket's count and sums about its centre c (u = v - c), as five pairs:
// (count, Σu), (Σx, Σx·u), (Σy, Σy·u), (Σu², Σx·u²), (Σy·u², 0).
struct alignas(16) TBucketSums {
    static constexpr int values = 10;
    double m[values] = {};
    double Count() const { return m[0]; }
    double S1() const { return m[1]; }
    double X0() const { return m[2]; }
    double X1() const { return m[3]; }
    double Y0() const { return m[4]; }
    double Y1() const { return m[5]; }
    double S2() const { return m[6]; }
    double X2() const { return m[7]; }
    double Y2() const { return m[8]; }
};

// A cell of a kept bucket.
struct TKeptCell {
    double x, y;
    std::int32_t bucket;
};

// Fine grids, fck <= 50: the cells split into slabs of v at the zone
// boundaries of every plane (see Add_Concrete_By_Runs).
struct TSlabs {
    static constexpr int values = 9; // per slab: count, Σu, Σu², Σx, Σx·u, Σx·u², Σy, Σy·u, Σy·u²
    std::vector<double> from_tension,
        from_top;               // each plane's first v out of tension, beyond the top
    std::vector<double> edges;  // the slabs' lower edges but the first's, ascending
    std::vector<double> centre; // of each slab (u = v - centre)
    std::vector<double> sums;   // of each slab's cells
};

// Everything the steps keep between frames.
struct TConcreteScratch {
    TSlabs slabs;
    TBuckets buckets;
    TTaylorTree tree;
    std::vector<std::int64_t> fill;         // counting sort
    std::vector<std::uint16_t> cell_bucket; // Sort_Grid_Cells: each cell's bucket
    std::vector<TBucketMoments> moments;    // of each bucket
    std::vector<TBucketSums> sums;          // of each bucket, fine grids
    std::vector<TKeptCell> kept;            // cells of the kept buckets, in cell order
    std::vector<char> keep;                 // non-empty buckets whose cells are kept
    std::vector<TZones> zones;              // of each plane
};

// ---- shared by the kernel's sources ------------------------------------------

// The range of v of the buckets: from the corners of the cells' bounding
// box; a cell that rounds outside it is clamped into the end bucket. False
// when the cells have no extent in v.
bool Set_Range(const TInsideCells& cells, double sin_phi, double cos_phi, int count, TBuckets& b);

// The bucket of v: monotone in v, so every cell of a bucket has a v no
// greater than any cell of a later bucket.
inline std::int32_t Bucket_Of(const TBuckets& b, double v) {
    double t = (v - b.vlo) * b.inv_width;
    const double top_bucket = b.count - 1;
    t = t >= 0 ? (t < top_bucket ? t : top_bucket) : 0.0;
    return std::int32_t(t);
}

inline double Centre_Of(const TBuckets& b, std::int32_t id) {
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

// Buckets for n inside cells: fewer inside cells than this are evaluated one
// by one, bucketing cannot pay for itself.
constexpr std::size_t min_cells_for_buckets = 64;
int Bucket_Count(std::size_t cells);
// fck <= 50 from this many inside cells on: Bucket_Edges, the zones of
// every plane, then Bucket_Sums_And_Kept_Cells, one pass over the cells that
// keeps only the cells of the buckets holding a zone boundary. With fewer
// cells the sorted copy of all cells stays in the cache and Bucket_Cells is
// as fast.
constexpr std::size_t min_cells_for_needed_only = std::size_t(1) << 19;

// fck <= 50 from this many inside cells on: Add_Concrete_By_Runs, when the
// cells come with their grid's runs (measured: on the default 50 x 100 grid
// it is as fast as the buckets, from 100 x 200 on faster, 2.4 times at
// 200 x 400).
constexpr std::size_t min_cells_for_slabs = std::size_t(1) << 14;

// Sorts the cells into `count` buckets of v for the rotation (sin_phi,
// cos_phi) and builds the running sums. False when the cells have no extent
// in v (nothing to bucket).
bool Bucket_Cells(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                  TConcreteScratch& scratch);
// Bucket_Cells is Sort_Cells, each bucket's moments over its sorted cells
// (scratch.moments), then Finish_Buckets. Sort_Cells: the range, the bucket
// of each cell, b.start and the cells sorted by bucket (stable).
bool Sort_Cells(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                TConcreteScratch& scratch);
// Sort_Cells from the grid's runs: the same buckets with the same cells,
// kept as their column and row (b.by_grid), and within a bucket in the order
// of tiles of 64 x 64 cells, then of rows and columns within a tile (one
// tile: Sort_Cells' order). The sums over a bucket then differ from those
// of Sort_Cells only by rounding; the order depends on nothing but the grid
// and the frame, so the results are the same for any thread count. False
// also when the cells have no runs or the grid or the bucket count is too
// large for 16 bits.
bool Sort_Grid_Cells(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                     TConcreteScratch& scratch);
// fck > 50 from this many inside cells on, with the grid's runs: the sorted
// cells no longer stay in the cache, and the sort and the leaves' passes
// over them are bound by the memory they pass through.
constexpr std::size_t min_cells_for_grid_sort = std::size_t(1) << 17;
// From the sorted cells and scratch.moments: the non-empty buckets, their
// extremes, the running sums and b.first_cell.
void Finish_Buckets(TConcreteScratch& scratch);
// Fine grids, in two steps around the zone search. Bucket_Edges lists every
// bucket, empty or not, with its edges as the bounds of its v (the cells'
// own extremes are not known before the pass over them); false as for
// Bucket_Cells. Bucket_Sums_And_Kept_Cells then takes, in one pass over the
// cells, each bucket's sums and the running sums, and the cells of the
// buckets j with scratch.keep[j] sorted by bucket (stable): b.sx, b.sy hold
// the kept buckets one after another, b.first_cell[j] is where bucket j's
// cells start (a bucket left out takes no room). Cell_Sums over [from, to)
// needs every bucket of the range kept.
bool Bucket_Edges(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                  TConcreteScratch& scratch);
void Bucket_Sums_And_Kept_Cells(const TInsideCells& cells, TConcreteScratch& scratch);
// fck <= 50 on fine grids, after Bucket_Edges: the zones of every plane
// (scratch.zones), and which buckets' cells the sums of Add_Concrete_Fast
// take one by one (scratch.keep: those that hold a zone boundary).
void Zones_And_Cells_Needed(const TGlobal& model, const TConcreteLaw& law, double depth,
                            double eps_top, TConcreteScratch& scratch);

TZones Find_Zones(const TBuckets& b, const TStrainPlane& plane, double eps_top);

// Non-empty buckets [h, m) at fcd: f = 1000 fcd (kPa).
TStressSums Constant_Zone_Sums(const TBuckets& b, std::int32_t h, long double f);

// fck <= 50: non-empty buckets [from, to), every cell in the parabolic zone,
// from the running sums. Usable when the zone spans at least four bucket
// widths (Parabola_Usable): a narrower zone would need the running sums to
// cancel too many digits.
bool Parabola_Usable(const TBuckets& b, const TZones& zones, const TStrainPlane& plane);
TStressSums Parabola_Sums(const TBuckets& b, std::int32_t from, std::int32_t to,
                          const TStrainPlane& plane, long double f);

// Sorted cells [i0, i1) one at a time, with the stress law, summed in double.
TStressSums Sorted_Cell_Sums(const TBuckets& b, std::int64_t i0, std::int64_t i1,
                             const TStressLaw& stress, const TStrainPlane& plane);
// Non-empty buckets [from, to) one cell at a time, with the stress law.
TStressSums Cell_Sums(const TBuckets& b, std::int32_t from, std::int32_t to,
                      const TStressLaw& stress, const TStrainPlane& plane);

// fck > 50: the bounds of the series and the power for the exponent n
// (kept while n stays the same). tree.usable tells whether the truncation
// bound holds for n (then every n from fck 50 to well beyond 90); otherwise
// the cells are summed one by one.
void Taylor_Bounds(double n, TTaylorTree& tree);
// fck > 50: what Bucket_Cells gives, and the tree of moments for the
// exponent n when tree.usable: the cells sorted by Sort_Cells, then one pass
// over them sums both each bucket's moments and its tree leaf (so the
// moments about the centres come out within rounding of Bucket_Cells', not
// the same bits), then Finish_Buckets and the tree's upper levels.
bool Bucket_Cells_Taylor(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                         double n, TConcreteScratch& scratch);
// fck > 50: non-empty buckets [from, to): groups from the tree where the
// series converges fast enough, the cells nearer the top of the parabola and
// those of the buckets that hold a zone boundary one by one, with the stress
// law and the tree's power.
TStressSums Taylor_Sums(const TTaylorTree& tree, const TBuckets& b, std::int32_t from,
                        std::int32_t to, const TStressLaw& stress, const TStrainPlane& plane,
                        long double f);

// Fine grids, fck <= 50, cells with their grid's runs: a plane's zones are
// the cells of v at or above the first v out of tension and the first v
// beyond the top of the parabola, two thresholds found among the doubles by
// the plane's own strain (so each cell falls in the zone the cell-by-cell
// loop puts it in). The thresholds of all planes split v into slabs, so
// that each plane's zones are whole slabs; a run of a line holds the cells
// of a slab as sub-runs found at the thresholds, and a sub-run's moments
// come in closed form from its ends (the sum of t² over a symmetric range).
// Nothing is visited cell by cell. What Add_Concrete_Fast adds, the same
// within rounding; false (nothing added) when it does not apply.
bool Add_Concrete_By_Runs(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                          double cos_phi, double depth, double cell_area,
                          std::vector<TCurvePoint>& curve, TConcreteScratch& scratch);

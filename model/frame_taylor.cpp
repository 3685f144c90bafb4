// fck > 50: the parabolic zone's sums from groups of whole buckets, each
// summed from a Taylor expansion of the power about its centre.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/frame_fast_steps.h"

// Over the parabolic zone the stress is 1000 fcd (1 - T^n) with
// T = 1 - eps / eps_c2, linear in v. About the centre c of a group of cells
// of half-width h, T = Tc (1 - (h / d) z) with z = (v - c) / h, d the
// distance from c up to the top of the parabola (T = 0) and Tc = T(c), so
//   sum of T^n = Tc^n · sum over e of C(n, e) (-h / d)^e · sum of z^e.
// The cells of a group lie within its range of v up to rounding: |z| <= Z,
// the tree's extent, the largest |z| of a cell in its leaf, measured when
// the leaves are summed (a parent's z is (z_child -/+ 1) / 2, no larger).
// With r = Z · h / d < 1 the terms from e = m on add at most
//   Tc^n · count · tail(m, r),  tail(m, r) = sum over e >= m of |C(n, e)| r^e,
// to the group's sum of T^n, at most Z times that to its sum of z·T^n and
// Tc^n · tail(m, r) · the sum of |w| to its sum of w·T^n; so the sums of
// x·T^n and y·T^n, taken from v·T^n = c·T^n + h·z·T^n and w·T^n, are off by
// at most Tc^n · tail(m, r) · the sum of |c| + Z h + |w| over the cells.
// |C(n, e + 1)| <= |C(n, e)| once e >= (n - 1) / 2, so from E = max(m, 6) on
// (n < 12) the tail is at most a geometric series:
//   tail(m, r) <= sum over m <= e < E of |C(n, e)| r^e + |C(n, E)| r^E / (1 - r).
// A group is summed from its series when r <= group_ratio, where the bound
// for all 14 terms is at most taylor_tolerance for every exponent of fck 50
// to well beyond 90 (Taylor_Bounds checks it for the exponent at hand);
// every cell of a group has T >= Tc (1 - r), so that is at most
// taylor_tolerance · (1 - r)^-n of the group's own sum of T^n. Groups nearer the top of the
// parabola (d -> 0) are split, and in the end the cells are taken one by one.

namespace {

constexpr int taylor_terms = TTaylorTree::taylor_terms;
constexpr int node_values = TTaylorTree::node_values;
constexpr int at_x = TTaylorTree::at_x, at_w = TTaylorTree::at_w, at_y = TTaylorTree::at_y;
constexpr long double taylor_rho = TTaylorTree::group_ratio;
constexpr long double taylor_tolerance = 1e-12L;
// The power's series: |t| <= 2^-(table_bits + 1); what it leaves out must
// stay below this.
constexpr long double power_tolerance = 0x1p-58L;

// Two doubles side by side: each lane is rounded as the scalar operation would
// be, so a pair of sums is the two sums bit for bit.
typedef double Pair __attribute__((vector_size(16)));
constexpr int pairs = taylor_terms / 2;

Pair Load(const double* p) {
    Pair r;
    std::memcpy(&r, p, sizeof r);
    return r;
}
void Store(double* p, Pair v) {
    std::memcpy(p, &v, sizeof v);
}
Pair Both(double a) {
    return Pair{a, a};
}

// The bound above for m terms at ratio r; |C(n, e)| for e = 0 .. m_max in abs_binom.
long double Taylor_Tail(const long double* abs_binom, int m, long double r) {
    const int E = std::max(m, 6);
    long double tail = 0, re = 1;
    for (int e = 0; e < m; ++e)
        re *= r;
    for (int e = m; e < E; ++e) {
        tail += abs_binom[e] * re;
        re *= r;
    }
    return tail + abs_binom[E] * re / (1 - r);
}

// x^0 .. x^15 as eight pairs, each power a product of at most four factors.
void Powers(double x, Pair* P) {
    const double x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
    P[0] = Pair{1.0, x};
    P[1] = P[0] * Both(x2);
    P[2] = P[0] * Both(x4);
    P[3] = P[1] * Both(x4);
    P[4] = P[0] * Both(x8);
    P[5] = P[1] * Both(x8);
    P[6] = P[2] * Both(x8);
    P[7] = P[3] * Both(x8);
}

// The moments of a parent from those of a child: with the child's centre at
// the parent's -h_c (lower) or +h_c (upper) and the parent's half-width
// 2 h_c, z_parent = (z_child -/+ 1) / 2, so
//   sum of z_parent^e = 2^-e · sum over i of C(e, i) (-/+1)^(e - i) · sum of z_child^i,
// the same for the weight w; every coefficient is exact in double. Held by
// i, then e in pairs (zero for e < i and beyond the last term).
struct TShift {
    double k[2][taylor_terms + 1][taylor_terms + 2] = {};
    TShift() {
        double binom[taylor_terms + 1][taylor_terms + 1] = {};
        for (int e = 0; e <= taylor_terms; ++e) {
            binom[e][0] = 1;
            for (int i = 1; i <= e; ++i)
                binom[e][i] = binom[e - 1][i - 1] + (i < e ? binom[e - 1][i] : 0);
        }
        for (int side = 0; side < 2; ++side)
            for (int e = 0; e <= taylor_terms; ++e)
                for (int i = 0; i <= e; ++i) {
                    const double sign = side == 0 && (e - i) % 2 ? -1.0 : 1.0;
                    k[side][i][e] = std::ldexp(sign * binom[e][i], -e);
                }
    }
};
const TShift shift;

// The sorted cells kept as coordinates (b.sx, b.sy).
struct TSortedXY {
    const double *sx, *sy;
    explicit TSortedXY(const TBuckets& b) : sx(b.sx.data()), sy(b.sy.data()) {}
    double X(std::int64_t i) const { return sx[i]; }
    double Y(std::int64_t i) const { return sy[i]; }
};
// The sorted cells kept as their column and row in the grid (b.by_grid).
struct TSortedGrid {
    const std::uint32_t* cr;
    const double *col_x, *row_y;
    explicit TSortedGrid(const TBuckets& b)
        : cr(b.sorted_cr.data()), col_x(b.col_x), row_y(b.row_y) {}
    double X(std::int64_t i) const { return col_x[cr[i] & 0xffff]; }
    double Y(std::int64_t i) const { return row_y[cr[i] >> 16]; }
};

// The sums of one leaf as they are taken cell after cell: z^1 .. z^14 in
// pairs, the sums of x and y, min v and -max v, w·z^0 .. w·z^13 in pairs.
struct TLeafSums {
    Pair z[pairs], xy, ext, q[pairs];
};

// The leaf sums of the sorted cells [i0, i1) in two passes over them (then
// in the cache), the sums of z^e, then those of w·z^e, so that each pass
// keeps its running sums in registers.
template <class Sorted>
void Leaf_Sums_In_Pairs(const TBuckets& b, const Sorted& sorted, std::int64_t i0, std::int64_t i1,
                        double centre, double inv_half, TLeafSums& out) {
    const double s = b.sin_phi, c = b.cos_phi;
    Pair z1 = {0, 0}, z3 = z1, z5 = z1, z7 = z1, z9 = z1, z11 = z1, z13 = z1, xy = z1;
    Pair ext = {HUGE_VAL, HUGE_VAL};
    for (std::int64_t i = i0; i < i1; ++i) {
        const double x = sorted.X(i), y = sorted.Y(i);
        const double v = b.V(x, y);
        const double z = (v - centre) * inv_half;
        const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
        const Pair p1 = {z, z2};
        const Pair p3 = p1 * Both(z2);
        const Pair p5 = p1 * Both(z4);
        const Pair p7 = p3 * Both(z4);
        z1 += p1;
        z3 += p3;
        z5 += p5;
        z7 += p7;
        z9 += p1 * Both(z8);
        z11 += p3 * Both(z8);
        z13 += p5 * Both(z8);
        xy += Pair{x, y};
        const Pair e = {v, -v};
        ext = e < ext ? e : ext;
    }
    Pair q0 = {0, 0}, q2 = q0, q4 = q0, q6 = q0, q8 = q0, q10 = q0, q12 = q0;
    for (std::int64_t i = i0; i < i1; ++i) {
        const double x = sorted.X(i), y = sorted.Y(i);
        const double v = b.V(x, y), w = x * c + y * s;
        const double z = (v - centre) * inv_half;
        const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
        const Pair p0 = {w, w * z};
        const Pair p2 = p0 * Both(z2);
        const Pair p4 = p0 * Both(z4);
        q0 += p0;
        q2 += p2;
        q4 += p4;
        q6 += p2 * Both(z4);
        q8 += p0 * Both(z8);
        q10 += p2 * Both(z8);
        q12 += p4 * Both(z8);
    }
    out = TLeafSums{{z1, z3, z5, z7, z9, z11, z13}, xy, ext, {q0, q2, q4, q6, q8, q10, q12}};
}

// The same sums in one pass, four lanes side by side on a processor with
// AVX2. Each lane's product is formed as Leaf_Sums_In_Pairs forms it (z^3
// as z·z², z^7 as (z·z²)·z^4, w·z^6 as (w·z²)·z^4, ...) and each sum is
// taken in the same order, so the sums are the same bits.
template <class Sorted>
__attribute__((target("avx2"))) void
Leaf_Sums_In_Quads(const TBuckets& b, const Sorted& sorted, std::int64_t i0, std::int64_t i1,
                   double centre, double inv_half, TLeafSums& out) {
    typedef double Quad __attribute__((vector_size(32)));
    const double s = b.sin_phi, c = b.cos_phi;
    // z^1..4, z^5..8, z^9..12, z^13..14; w·z^0..3, ..., w·z^12..13.
    Quad A0 = {0, 0, 0, 0}, A4 = A0, A8 = A0, A12 = A0, B0 = A0, B4 = A0, B8 = A0, B12 = A0;
    Pair xy = {0, 0}, ext = {HUGE_VAL, HUGE_VAL};
    for (std::int64_t i = i0; i < i1; ++i) {
        const double x = sorted.X(i), y = sorted.Y(i);
        const double v = b.V(x, y), w = x * c + y * s;
        const double z = (v - centre) * inv_half;
        const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
        const double wz = w * z;
        const Quad P0 = {z, z2, z * z2, z4};
        const Quad P4 = P0 * Quad{z4, z4, z4, z4};
        const Quad W0 = {w, wz, w * z2, wz * z2};
        const Quad W4 = W0 * Quad{z4, z4, z4, z4};
        const Quad Z8 = {z8, z8, z8, z8};
        A0 += P0;
        A4 += P4;
        A8 += P0 * Z8;
        A12 += P4 * Z8;
        B0 += W0;
        B4 += W4;
        B8 += W0 * Z8;
        B12 += W4 * Z8;
        xy += Pair{x, y};
        const Pair e = {v, -v};
        ext = e < ext ? e : ext;
    }
    out.z[0] = Pair{A0[0], A0[1]};
    out.z[1] = Pair{A0[2], A0[3]};
    out.z[2] = Pair{A4[0], A4[1]};
    out.z[3] = Pair{A4[2], A4[3]};
    out.z[4] = Pair{A8[0], A8[1]};
    out.z[5] = Pair{A8[2], A8[3]};
    out.z[6] = Pair{A12[0], A12[1]};
    out.q[0] = Pair{B0[0], B0[1]};
    out.q[1] = Pair{B0[2], B0[3]};
    out.q[2] = Pair{B4[0], B4[1]};
    out.q[3] = Pair{B4[2], B4[3]};
    out.q[4] = Pair{B8[0], B8[1]};
    out.q[5] = Pair{B8[2], B8[3]};
    out.q[6] = Pair{B12[0], B12[1]};
    out.xy = xy;
    out.ext = ext;
}

// One bucket's leaf (see TTaylorTree) and its TBucketMoments, each sum taken
// cell after cell in their order; in four lanes where the processor has
// them and `quads` allows.
template <class Sorted>
void Leaf_Moments(const TBuckets& b, const Sorted& sorted, int id, bool quads, double* M,
                  TBucketMoments& bm, double& extent) {
    const std::int64_t i0 = b.start[std::size_t(id)], i1 = b.start[std::size_t(id) + 1];
    const double centre = b.vlo + (id + 0.5) * b.width;
    const double half = 0.5 * b.width, inv_half = 2 / b.width;
    const double s = b.sin_phi, c = b.cos_phi;
    TLeafSums a;
    if (quads) {
        Leaf_Sums_In_Quads(b, sorted, i0, i1, centre, inv_half, a);
    } else {
        Leaf_Sums_In_Pairs(b, sorted, i0, i1, centre, inv_half, a);
    }
    M[0] = double(i1 - i0);
    for (int k = 0; k < pairs; ++k) {
        Store(M + 1 + 2 * k, a.z[k]);
        Store(M + at_w + 2 * k, a.q[k]);
    }
    M[at_x] = a.xy[0];
    M[at_y] = a.xy[1];
    M[at_y + 1] = 0;
    // sum of u^e = half^e Z_e, of w·u^e = half^e Q_e (u = v - centre), and
    // sum of v·u^e = centre·sum of u^e + sum of u^(e + 1); x = -v s + w c,
    // y = v c + w s.
    const double h2 = half * half;
    const double u1 = half * M[1], u2 = h2 * M[2], u3 = h2 * half * M[3];
    const double w1 = half * M[at_w + 1], w2 = h2 * M[at_w + 2];
    const double v1 = centre * u1 + u2, v2 = centre * u2 + u3;
    bm = TBucketMoments{{u1, u2, a.xy[0], -s * v1 + c * w1, -s * v2 + c * w2, a.xy[1],
                         c * v1 + s * w1, c * v2 + s * w2, a.ext[0], a.ext[1]}};
    // z is monotone in v (each step rounds monotonically), so the extremes
    // of v give those of z.
    if (i1 > i0)
        extent = std::max({extent, std::fabs((a.ext[0] - centre) * inv_half),
                           std::fabs((-a.ext[1] - centre) * inv_half)});
}

// The running sums of one weight's series in a parent: P[k] += K[i][2k..]
// times the child's C[i] for each child term i (terms e of P below i have a
// zero coefficient, so start at pair i / 2). Unrolled, so that P stays in
// registers.
template <int terms, int acc_pairs>
void Shift_Add(Pair* P, const double* C, const double (*K)[taylor_terms + 2]) {
#pragma GCC unroll 16
    for (int i = 0; i < terms; ++i) {
        const Pair ci = Both(C[i]);
#pragma GCC unroll 8
        for (int k = i / 2; k < acc_pairs; ++k)
            P[k] += Load(K[i] + 2 * k) * ci;
    }
}

// Level l from level l - 1 (TShift).
void Upper_Level(const std::vector<double>& children, int child_count, std::vector<double>& level,
                 int count) {
    level.resize(std::size_t(count) * node_values);
    for (int node = 0; node < count; ++node) {
        Pair Z[pairs + 1] = {}, Q[pairs] = {};
        double X = 0, Y = 0;
        for (int side = 0; side < 2; ++side) {
            const int child = 2 * node + side;
            if (child >= child_count) break;
            const double* C = &children[std::size_t(child) * node_values];
            if (C[0] == 0) continue; // no cells
            // Z_0 .. Z_14 into pairs (0, 1) .. (14, 15): the coefficients of
            // slot 15 are zero, it receives the sum of x below.
            Shift_Add<taylor_terms + 1, pairs + 1>(Z, C, shift.k[side]);
            Shift_Add<taylor_terms, pairs>(Q, C + at_w, shift.k[side]);
            X += C[at_x];
            Y += C[at_y];
        }
        double* P = &level[std::size_t(node) * node_values];
        for (int k = 0; k <= pairs; ++k)
            Store(P + 2 * k, Z[k]);
        for (int k = 0; k < pairs; ++k)
            Store(P + at_w + 2 * k, Q[k]);
        P[at_x] = X;
        P[at_y] = Y;
        P[at_y + 1] = 0;
    }
}

// The cells i0 .. i1 - 1 of the sorted cells, with the stress law written as
// TStressLaw writes it (the zone of a cell decided by the same strain) but
// the power from `power` and T = 1 - eps / eps_c2 with a multiplication by
// 1 / eps_c2 (an ulp apart, one division less); added to s[0..2] (the sums
// of the stress, stress·x, stress·y).
template <class Sorted>
void Power_Cell_Sums(const TBuckets& b, const Sorted& sorted, std::int64_t i0, std::int64_t i1,
                     const TStressLaw& stress, const TPower& power, const TStrainPlane& plane,
                     double* s) {
    const double eps_c2 = stress.eps_c2, inv_eps_c2 = 1 / eps_c2, fcd = stress.fcd;
    double sN = s[0], sMx = s[1], sMy = s[2];
    for (std::int64_t i = i0; i < i1; ++i) {
        const double x = sorted.X(i), y = sorted.Y(i);
        const double eps = plane.Strain(b.V(x, y));
        const double sigma = eps < 0        ? 0.0
                             : eps > eps_c2 ? 1000 * fcd
                                            : (1 - power(1 - eps * inv_eps_c2)) * 1000 * fcd;
        sN += sigma;
        sMx += sigma * x;
        sMy += sigma * y;
    }
    s[0] = sN;
    s[1] = sMx;
    s[2] = sMy;
}

} // namespace

void TPower::Set(double exponent) {
    if (n == exponent && !of_two.empty()) return;
    n = exponent;
    coef[0] = 1;
    for (int e = 1; e <= degree; ++e)
        coef[e] = coef[e - 1] * (n - (e - 1)) / e;
    // The series' remainder for |t| <= 2^-(table_bits + 1): from e >= n on
    // |C(n, e + 1)| t^(e + 1) <= |C(n, e)| t^e · |t|, so the terms past the
    // first 64 are bounded by a geometric series.
    const long double t = std::ldexp(1.0L, -(table_bits + 1));
    long double term = 1, tail = 0;
    for (int e = 1; e <= 64; ++e) {
        term *= std::fabs((n - (e - 1)) / e) * t;
        if (e > degree) tail += term;
    }
    tail += term * t / (1 - t);
    tabulated = n > 0 && n < 64 && tail <= power_tolerance;
    of_two.assign(2047, 0.0);
    for (int k = 1; k <= 2046; ++k)
        of_two[std::size_t(k)] = std::pow(std::ldexp(1.0, k - 1023), n);
    const int J = 1 << table_bits;
    inv_mid.resize(std::size_t(J));
    of_mid.resize(std::size_t(J));
    for (int j = 0; j < J; ++j) {
        const double mid = 1 + (j + 0.5) / J;
        inv_mid[std::size_t(j)] = 1 / mid;
        of_mid[std::size_t(j)] = std::pow(mid, n);
    }
}

void Taylor_Bounds(double n, TTaylorTree& tree) {
    tree.power.Set(n);
    if (tree.n == n) return;
    tree.n = n;
    tree.binom_n[0] = 1;
    for (int e = 1; e < taylor_terms; ++e)
        tree.binom_n[e] = tree.binom_n[e - 1] * (n - (e - 1)) / e;
    long double abs_binom[taylor_terms + 1];
    abs_binom[0] = 1;
    for (int e = 1; e <= taylor_terms; ++e)
        abs_binom[e] = abs_binom[e - 1] * std::fabs((n - (e - 1)) / e);
    // The series is used only where its truncation bound holds for this
    // exponent; otherwise, as for an fck so large that n grows past a few
    // units, the cells are summed.
    tree.usable = n < 12 && Taylor_Tail(abs_binom, taylor_terms, taylor_rho) <= taylor_tolerance;
}

bool Bucket_Cells_Taylor(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                         double n, TConcreteScratch& scratch) {
    TTaylorTree& tree = scratch.tree;
    Taylor_Bounds(n, tree);
    if (!tree.usable) return Bucket_Cells(cells, sin_phi, cos_phi, count, scratch);
    const bool by_grid = cells.size() >= min_cells_for_grid_sort &&
                         Sort_Grid_Cells(cells, sin_phi, cos_phi, count, scratch);
    if (!by_grid && !Sort_Cells(cells, sin_phi, cos_phi, count, scratch)) return false;
    const TBuckets& b = scratch.buckets;
    tree.level_size.assign(1, count);
    while (tree.level_size.back() > 1)
        tree.level_size.push_back((tree.level_size.back() + 1) / 2);
    tree.nodes.resize(tree.level_size.size());
    tree.nodes[0].resize(std::size_t(count) * node_values);
    scratch.moments.resize(std::size_t(count));
    tree.extent = 1;
    const bool quads = tree.leaf_quads && __builtin_cpu_supports("avx2");
    const auto leaves = [&](const auto& sorted) {
        for (int id = 0; id < count; ++id)
            Leaf_Moments(b, sorted, id, quads, &tree.nodes[0][std::size_t(id) * node_values],
                         scratch.moments[std::size_t(id)], tree.extent);
    };
    if (by_grid) {
        leaves(TSortedGrid(b));
    } else {
        leaves(TSortedXY(b));
    }
    Finish_Buckets(scratch);
    for (std::size_t l = 1; l < tree.level_size.size(); ++l)
        Upper_Level(tree.nodes[l - 1], tree.level_size[l - 1], tree.nodes[l], tree.level_size[l]);
    return true;
}

namespace {

template <class Sorted>
TStressSums Taylor_Sums_Of(const Sorted& sorted, const TTaylorTree& tree, const TBuckets& b,
                           std::int32_t from, std::int32_t to, const TStressLaw& stress,
                           const TStrainPlane& plane, long double f) {
    const double eps_top = stress.Top();
    const double* const lmin = b.lmin.data();
    const double* const lmax = b.lmax.data();
    const std::int64_t* const first_cell = b.first_cell.data();
    const TPower& power = tree.power;
    // [from, zp) and [hp, to): buckets that cross a zone boundary, cell by
    // cell; [zp, hp): wholly parabolic, from the tree.
    std::int32_t zp = from, hp = std::max(from, to);
    while (zp < to && plane.Strain(lmin[zp]) < 0)
        ++zp;
    while (hp > zp && plane.Strain(lmax[hp - 1]) > eps_top)
        --hp;
    double cells[3] = {0, 0, 0}; // stress sums of the cells taken one by one
    Power_Cell_Sums(b, sorted, first_cell[from], first_cell[zp], stress, power, plane, cells);
    Power_Cell_Sums(b, sorted, first_cell[hp], first_cell[std::max(from, to)], stress, power, plane,
                    cells);
    // Sums of 1 - T^n, x (1 - T^n), y (1 - T^n) over the groups: each group
    // adds a sum of its cells, a few dozen groups in all, so double holds
    // them to about 1e-15.
    double sN = 0, sMx = 0, sMy = 0;
    if (zp < hp) {
        const int b_lo = b.bucket_id[std::size_t(zp)];
        const int b_hi = b.bucket_id[std::size_t(hp) - 1] + 1;
        const long double beta = plane.Slope();
        const long double g = beta / stress.eps_c2;
        // v of the top of the parabola (T = 0); a group at distance d below
        // it has Tc = g·d. v_top as a sum of two doubles, so that its
        // distance from a group's centre comes out to about 1e-16 of itself
        // in double arithmetic.
        const long double v_top = plane.a + (long double)stress.eps_c2 / beta;
        const double v_top_hi = double(v_top), v_top_lo = double(v_top - v_top_hi);
        const double g_d = double(g);
        const double s = b.sin_phi, c = b.cos_phi;
        const int levels = int(tree.level_size.size());
        const double extent = tree.extent;
        // The groups taken are the largest nodes wholly inside [b_lo, b_hi)
        // whose ratio is at most group_ratio; they are found going down from
        // b_hi: at p the node of level l ending at p fits only when that of
        // level l - 1 does (half the half-width, a greater distance), so
        // the level is kept from one group to the next and only adjusted.
        struct TGroup {
            int first;
            double centre, half, d;
        };
        int p = b_hi, l = 0;
        const auto fits = [&](int level, TGroup& gr) {
            const int span = 1 << level;
            gr.first = ((p - 1) >> level) << level;
            if (gr.first < b_lo || std::min(gr.first + span, b.count) != p) return false;
            gr.centre = b.vlo + (gr.first + span * 0.5) * b.width;
            gr.half = 0.5 * span * b.width;
            gr.d = (v_top_hi - gr.centre) + v_top_lo;
            return gr.d > 0 && gr.half * extent <= double(taylor_rho) * gr.d;
        };
        while (p > b_lo) {
            TGroup gr{}, up{};
            while (l >= 0 && !fits(l, gr))
                --l;
            if (l < 0) {
                // Too near the top for any group: the bucket's cells.
                Power_Cell_Sums(b, sorted, b.start[std::size_t(p) - 1], b.start[std::size_t(p)],
                                stress, power, plane, cells);
                --p;
                l = 0;
                continue;
            }
            while (l + 1 < levels && fits(l + 1, up)) {
                ++l;
                gr = up;
            }
            p = gr.first;
            const double* M = &tree.nodes[std::size_t(l)][std::size_t(gr.first >> l) * node_values];
            if (M[0] == 0) continue; // no cells
            // C(n, e) (-h / d)^e, then the three series as pairs of terms,
            // all of them: fewer would do for the groups far from the top
            // (the bound falls with the ratio), but a fixed length runs
            // faster than choosing it (measured: a sixth of the processor
            // time of the default section at fck 70).
            const double Tn = power(g_d * gr.d); // first: the longest chain
            const double q = -gr.half / gr.d;
            Pair a[pairs + 1];
            Powers(q, a);
            Pair A = {0, 0}, Bz = {0, 0}, W = {0, 0};
#pragma GCC unroll 8
            for (int k = 0; k < pairs; ++k) {
                const Pair ak = a[k] * Load(tree.binom_n + 2 * k);
                A += ak * Load(M + 2 * k);
                Bz += ak * Load(M + 2 * k + 1);
                W += ak * Load(M + at_w + 2 * k);
            }
            const double tN = Tn * (A[0] + A[1]);   // sum of T^n
            const double tZ = Tn * (Bz[0] + Bz[1]); // sum of z·T^n
            const double tW = Tn * (W[0] + W[1]);   // sum of w·T^n
            const double tV = gr.centre * tN + gr.half * tZ;
            sN += M[0] - tN;
            sMx += M[at_x] - (-s * tV + c * tW);
            sMy += M[at_y] - (c * tV + s * tW);
        }
    }
    TStressSums sums;
    sums.N = f * sN + cells[0];
    sums.Mx = f * sMx + cells[1];
    sums.My = f * sMy + cells[2];
    return sums;
}

} // namespace

TStressSums Taylor_Sums(const TTaylorTree& tree, const TBuckets& b, std::int32_t from,
                        std::int32_t to, const TStressLaw& stress, const TStrainPlane& plane,
                        long double f) {
    if (b.by_grid) return Taylor_Sums_Of(TSortedGrid(b), tree, b, from, to, stress, plane, f);
    return Taylor_Sums_Of(TSortedXY(b), tree, b, from, to, stress, plane, f);
}

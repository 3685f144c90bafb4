// fck > 50: the parabolic zone's sums from groups of whole buckets, each
// summed from a Taylor expansion of the power about its centre.
#include <algorithm>
#include <cmath>

#include "model/frame_fast.h"

// Over the parabolic zone the stress is 1000 fcd (1 - T^n) with
// T = 1 - eps / eps_c2, linear in v. About the centre c of a group of cells,
// T = Tc - g·u (u = v - c, g = d(eps)/dv / eps_c2), and
//   sum of T^n = Tc^n · sum over e of C(n, e) (-g / Tc)^e · sum of u^e.
// With |u| <= half (half the group's extent in v) and r = g·half / Tc < 1,
// the terms from e = m on add at most
//   Tc^n · count · tail(m, r),  tail(m, r) = sum over e >= m of |C(n, e)| r^e,
// to the group's sum, and |C(n, e + 1)| <= |C(n, e)| once e >= (n - 1) / 2,
// so from E = max(m, 6) on (n < 12) the tail is at most a geometric series:
//   tail(m, r) <= sum over m <= e < E of |C(n, e)| r^e + |C(n, E)| r^E / (1 - r).
// A group is summed from m terms when this bound is at most 1e-12 (of the
// group's own sum of T^n); r never exceeds 0.2, where 13 terms are enough for
// every exponent of fck 50 to well beyond 90. Groups nearer the top of the
// parabola (Tc -> 0) are split, and in the end the cells are taken one by one.

namespace {

constexpr int taylor_terms = TTaylorTree::taylor_terms;
constexpr int node_values = TTaylorTree::node_values;
constexpr int tree_fan = TTaylorTree::tree_fan;
constexpr long double taylor_rho = 0.2L;
constexpr long double taylor_tolerance = 1e-12L;

// The bound above for m terms at ratio r; |C(n, e)| for e = 0 .. 13 in abs_binom.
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

// The terms' coefficients and the ratio each number of terms allows; they
// depend on the exponent alone.
void Taylor_Bounds(double n, TTaylorTree& tree) {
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
    tree.r_max[0] = 0;
    for (int m = 1; m <= taylor_terms; ++m) {
        // Bisection: the tail grows with r.
        long double lo = 0, hi = taylor_rho;
        if (Taylor_Tail(abs_binom, m, hi) <= taylor_tolerance) {
            lo = hi;
        } else {
            for (int it = 0; it < 60; ++it) {
                const long double mid = (lo + hi) / 2;
                (Taylor_Tail(abs_binom, m, mid) <= taylor_tolerance ? lo : hi) = mid;
            }
        }
        tree.r_max[m] = tree.usable ? double(lo) : 0.0;
    }
}

// Two doubles side by side: each lane is rounded as the scalar operation would
// be, so a pair of sums is the two sums bit for bit.
typedef double Pair __attribute__((vector_size(16)));
constexpr int pairs = (taylor_terms + 1) / 2;

// The sums of u^e, x·u^e, y·u^e (u = v - the bucket's centre) over the cells of
// bucket id, each sum taken cell after cell in their order; the powers are
// the running products 1, u, u·u, ... The sums are kept in pairs of terms
// (e, e + 1), so that the 39 running sums stay in registers instead of being
// loaded and stored for every cell.
void Leaf_Moments(const TBuckets& b, int id, double* M) {
    Pair s0[pairs] = {}, sx[pairs] = {}, sy[pairs] = {};
    const double centre = b.vlo + (id + 0.5) * b.width;
    for (std::int64_t i = b.start[std::size_t(id)]; i < b.start[std::size_t(id) + 1]; ++i) {
        const double x = b.sx[std::size_t(i)], y = b.sy[std::size_t(i)];
        const double u = b.V(x, y) - centre;
        const Pair xx = {x, x}, yy = {y, y};
        double p = 1.0;
        for (int k = 0; k < pairs; ++k) {
            const double q = p * u;
            const Pair P = {p, q};
            s0[k] += P;
            sx[k] += xx * P;
            sy[k] += yy * P;
            p = q * u;
        }
    }
    for (int e = 0; e < taylor_terms; ++e) {
        M[e] = s0[e / 2][e % 2];
        M[taylor_terms + e] = sx[e / 2][e % 2];
        M[2 * taylor_terms + e] = sy[e / 2][e % 2];
    }
}

} // namespace

void Build_Taylor_Tree(const TBuckets& b, double n, TTaylorTree& tree) {
    Taylor_Bounds(n, tree);
    if (!tree.usable) return;
    const int B = b.count;
    tree.level_size.assign(1, B);
    tree.span.assign(1, 1);
    while (tree.level_size.back() > 1) {
        tree.level_size.push_back((tree.level_size.back() + tree_fan - 1) / tree_fan);
        tree.span.push_back(tree.span.back() * tree_fan);
    }
    tree.nodes.resize(tree.level_size.size());
    tree.nodes[0].resize(std::size_t(B) * node_values);
    for (int id = 0; id < B; ++id)
        Leaf_Moments(b, id, &tree.nodes[0][std::size_t(id) * node_values]);
    double binom[taylor_terms][taylor_terms] = {};
    for (int e = 0; e < taylor_terms; ++e) {
        binom[e][0] = 1;
        for (int i = 1; i <= e; ++i)
            binom[e][i] = binom[e - 1][i - 1] + (i < e ? binom[e - 1][i] : 0);
    }
    for (std::size_t l = 1; l < tree.level_size.size(); ++l) {
        // Child c of every node of this level lies (c + 1/2 - fan/2) child
        // spans from its parent's centre: sum (u + d)^e = sum over i of
        // C(e, i) d^(e - i) sum u^i, with the same coefficients for all nodes.
        const int child_span = tree.span[l - 1];
        double coef[tree_fan][taylor_terms][taylor_terms] = {};
        for (int c = 0; c < tree_fan; ++c) {
            const double d = (c + 0.5 - tree_fan / 2.0) * child_span * b.width;
            double dp[taylor_terms];
            dp[0] = 1;
            for (int e = 1; e < taylor_terms; ++e)
                dp[e] = dp[e - 1] * d;
            for (int e = 0; e < taylor_terms; ++e)
                for (int i = 0; i <= e; ++i)
                    coef[c][e][i] = binom[e][i] * dp[e - i];
        }
        tree.nodes[l].assign(std::size_t(tree.level_size[l]) * node_values, 0.0);
        for (int node = 0; node < tree.level_size[l]; ++node) {
            double* M = &tree.nodes[l][std::size_t(node) * node_values];
            for (int c = 0; c < tree_fan; ++c) {
                const int child = node * tree_fan + c;
                if (child >= tree.level_size[l - 1]) break;
                const double* C = &tree.nodes[l - 1][std::size_t(child) * node_values];
                if (C[0] == 0) continue; // no cells
                for (int w3 = 0; w3 < 3; ++w3) {
                    for (int e = 0; e < taylor_terms; ++e) {
                        double sum = 0;
                        for (int i = 0; i <= e; ++i)
                            sum += coef[c][e][i] * C[w3 * taylor_terms + i];
                        M[w3 * taylor_terms + e] += sum;
                    }
                }
            }
        }
    }
    // Every node's moments times C(n, e), the form the planes use.
    for (auto& level : tree.nodes)
        for (std::size_t i = 0; i < level.size(); ++i)
            level[i] *= tree.binom_n[i % taylor_terms];
}

TStressSums Taylor_Sums(const TTaylorTree& tree, const TBuckets& b, std::int32_t from,
                        std::int32_t to, const TStressLaw& stress, const TStrainPlane& plane,
                        long double f) {
    const double eps_top = stress.Top();
    const double* const lmin = b.lmin.data();
    const double* const lmax = b.lmax.data();
    // [from, zp) and [hp, to): buckets that cross a zone boundary, cell by
    // cell; [zp, hp): wholly parabolic, from the tree.
    std::int32_t zp = from, hp = to;
    while (zp < to && plane.Strain(lmin[zp]) < 0)
        ++zp;
    while (hp > zp && plane.Strain(lmax[hp - 1]) > eps_top)
        --hp;
    TStressSums sums = Cell_Sums(b, from, zp, stress, plane);
    sums += Cell_Sums(b, hp, to, stress, plane);
    if (zp >= hp) return sums;

    const int b_lo = b.bucket_id[std::size_t(zp)], b_hi = b.bucket_id[std::size_t(hp) - 1] + 1;
    const long double beta = plane.Slope();
    const long double g = beta / stress.eps_c2;
    // v of the top of the parabola (T = 0); a group at distance d below it
    // has Tc = g·d, and its ratio is r = half / d.
    const long double v_top = plane.a + (long double)stress.eps_c2 / beta;
    // v_top as a sum of two doubles, so that its distance from a group's
    // centre comes out to about 1e-16 of itself in double arithmetic.
    const double v_top_hi = double(v_top), v_top_lo = double(v_top - v_top_hi);
    const double g_d = double(g);
    long double sN = 0, sMx = 0, sMy = 0; // sums of 1 - T^n, x (1 - T^n), y (1 - T^n), groups
    TStressSums cells;                    // stress sums of the cells taken one by one
    struct TNode {
        int level, index;
    };
    TNode stack[64 * tree_fan];
    int top = 0;
    stack[top++] = TNode{int(tree.level_size.size()) - 1, 0};
    while (top > 0) {
        const TNode nd = stack[--top];
        const int span = tree.span[std::size_t(nd.level)];
        const int first = nd.index * span, last = std::min(first + span, b.count);
        if (first >= b_lo && last <= b_hi) {
            const double* M =
                &tree.nodes[std::size_t(nd.level)][std::size_t(nd.index) * node_values];
            if (M[0] == 0) continue;
            const double centre = b.vlo + (first + span * 0.5) * b.width;
            // Half the group's extent, with a margin for the rounding of the
            // cells' v and of the centre.
            const double half = 0.5 * span * b.width * 1.01;
            const double d = (v_top_hi - centre) + v_top_lo;
            if (d > 0 && half <= double(taylor_rho) * d) {
                // The fewest terms whose bound holds at this group's ratio.
                const double r = half / d;
                int m = 1;
                while (m < taylor_terms && r > tree.r_max[m])
                    ++m;
                const double Tc = g_d * d;
                const double ratio = -1 / d; // -g / Tc
                double tN = M[m - 1], tX = M[taylor_terms + m - 1],
                       tY = M[2 * taylor_terms + m - 1];
                for (int e = m - 2; e >= 0; --e) {
                    tN = tN * ratio + M[e];
                    tX = tX * ratio + M[taylor_terms + e];
                    tY = tY * ratio + M[2 * taylor_terms + e];
                }
                const double Tn = std::pow(Tc, stress.n);
                // 1 - T^n over the group
                sN += M[0] - Tn * tN;
                sMx += M[taylor_terms] - Tn * tX;
                sMy += M[2 * taylor_terms] - Tn * tY;
                continue;
            }
            if (nd.level == 0) {
                cells += Sorted_Cell_Sums(b, b.start[std::size_t(first)],
                                          b.start[std::size_t(first) + 1], stress, plane);
                continue;
            }
        }
        // Only the children that reach into the range.
        const int child_span = tree.span[std::size_t(nd.level) - 1];
        const int c_lo = std::max(nd.index * tree_fan, b_lo / child_span);
        const int c_hi = std::min({nd.index * tree_fan + tree_fan - 1, (b_hi - 1) / child_span,
                                   tree.level_size[std::size_t(nd.level) - 1] - 1});
        for (int c = c_hi; c >= c_lo; --c)
            stack[top++] = TNode{nd.level - 1, c};
    }
    sums.N += f * sN + cells.N;
    sums.Mx += f * sMx + cells.Mx;
    sums.My += f * sMy + cells.My;
    return sums;
}

#include "model/frame_fast.h"

#include "model/concrete_law.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// The stress law of the concrete (kPa), written as the cell-by-cell loop
// writes it so that a cell evaluated alone gives the same bits.
struct TStressLaw {
    bool low_strength; // fck <= 50: exponent 2, eps_c2 = 2
    double eps_c2, n, fcd;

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

// Running sums over the non-empty buckets, in extended precision, of the
// moments about v = 0: [0] = 1, [1] = v, [2] = v², for the weights 1, x, y.
struct TPrefix {
    long double p[3], q[3], r[3];
};

// Fewer inside cells than this are evaluated cell by cell: bucketing cannot
// pay for itself.
constexpr std::size_t min_cells_for_buckets = 64;

struct TScratch {
    std::vector<std::int32_t> cell_bucket;  // bucket of each cell
    std::vector<std::int64_t> bucket_start; // first sorted cell of each bucket (B + 1 entries)
    std::vector<std::int32_t>
        compact_of; // bucket -> index among the non-empty buckets, or the next one
    std::vector<std::int64_t> first_cell;  // non-empty index -> first sorted cell (m + 1 entries)
    std::vector<double> lmin, lmax;        // smallest and largest v of each non-empty bucket
    std::vector<TPrefix> prefix;           // m + 1 entries
    std::vector<double> sx, sy;            // the cells sorted by bucket, in row order within one
    std::vector<std::int32_t> bucket_id;   // non-empty index -> bucket
    std::vector<std::vector<double>> tree; // fck > 50: moments per node and level (see TTaylorTree)
};

TScratch& Scratch() {
    thread_local TScratch scratch;
    return scratch;
}

// fck > 50. Over the parabolic zone the stress is 1000 fcd (1 - T^n) with
// T = 1 - eps / eps_c2, linear in v. About the centre c of a group of cells,
// T = Tc - g·u (u = v - c, g = d(eps)/dv / eps_c2), and
//   sum of T^n = Tc^n · sum over m of C(n, m) (-g / Tc)^m · sum of u^m,
// a series whose terms shrink by rho = g · (half the group's extent in v) / Tc.
// Groups are the buckets and groups of 8, 64, ... buckets (a tree); a group
// is used whole when rho <= 0.2, where the terms beyond the twelfth power add
// less than 0.2^13 · |C(n, 13)| / 0.8 < 1e-12 of its sum (|C(n, 13)| < 1e-3
// for 1.4 <= n <= 2; the bound is checked for the frame's n); nearer the top
// of the parabola (Tc -> 0) smaller groups, and in the end the cells, are
// taken.
constexpr int taylor_degree = 12;
constexpr int taylor_terms = taylor_degree + 1;
constexpr int node_values = 3 * taylor_terms; // sums of u^m, x·u^m, y·u^m
constexpr int tree_fan = 8;
constexpr long double taylor_rho = 0.2L;

} // namespace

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
    const TStressLaw stress{model.fck <= 50, law.eps_c2, law.n, model.fcd};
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

void Add_Concrete_Fast(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                       double cos_phi, double depth, double cell_area,
                       std::vector<TCurvePoint>& curve) {
    const std::size_t n = cells.size();
    if (n < min_cells_for_buckets || !(depth > 0) || !std::isfinite(depth)) {
        Add_Concrete_Cells(model, cells, sin_phi, cos_phi, depth, cell_area, curve);
        return;
    }
    const TConcreteLaw law = Concrete_Law(model.fck);
    const TStressLaw stress{model.fck <= 50, law.eps_c2, law.n, model.fcd};
    const double* const cx = cells.x.data();
    const double* const cy = cells.y.data();

    // Range of v over the cells, from the corners of their bounding box; a
    // cell that rounds outside it is clamped into the end bucket.
    const double xlo = cells.xmin, xhi = cells.xmax, ylo = cells.ymin, yhi = cells.ymax;
    const double corner_v[4] = {-xlo * sin_phi + ylo * cos_phi, -xlo * sin_phi + yhi * cos_phi,
                                -xhi * sin_phi + ylo * cos_phi, -xhi * sin_phi + yhi * cos_phi};
    const double vlo = *std::min_element(corner_v, corner_v + 4);
    const double vhi = *std::max_element(corner_v, corner_v + 4);
    if (!(vhi > vlo) || !std::isfinite(vhi - vlo)) {
        Add_Concrete_Cells(model, cells, sin_phi, cos_phi, depth, cell_area, curve);
        return;
    }

    // The buckets cost a fixed time each per frame and the cells of the
    // boundary buckets cost time per plane: about sqrt(32 n) buckets balance
    // the two. At most 2^14 buckets: the running sums then lose at most
    // (buckets)² · 2^-64 to cancellation, far below 1e-9.
    int B = 64;
    while (B < 16384 && double(B) * B < 32.0 * double(n))
        B *= 2;
    const double width = (vhi - vlo) / B;
    const double inv_width = B / (vhi - vlo);

    TScratch& sc = Scratch();
    sc.cell_bucket.resize(n);
    sc.bucket_start.assign(std::size_t(B) + 1, 0);
    std::int32_t* const cell_bucket = sc.cell_bucket.data();
    std::int64_t* const start = sc.bucket_start.data();
    const double top_bucket = B - 1;

    // Bucket of every cell. The bucket index is monotone in v, so every cell
    // of a bucket has a v no greater than any cell of a later bucket.
    for (std::size_t i = 0; i < n; ++i) {
        const double v = -cx[i] * sin_phi + cy[i] * cos_phi;
        double t = (v - vlo) * inv_width;
        t = t >= 0 ? (t < top_bucket ? t : top_bucket) : 0.0;
        const std::int32_t id = std::int32_t(t);
        cell_bucket[i] = id;
        ++start[id + 1];
    }
    for (int id = 0; id < B; ++id)
        start[id + 1] += start[id];
    // The cells sorted by bucket (a counting sort, stable).
    sc.sx.resize(n);
    sc.sy.resize(n);
    {
        std::vector<std::int64_t> fill(start, start + B);
        double* const sx = sc.sx.data();
        double* const sy = sc.sy.data();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = std::size_t(fill[std::size_t(cell_bucket[i])]++);
            sx[at] = cx[i];
            sy[at] = cy[i];
        }
    }

    // The non-empty buckets in order: their extremes of v, and running sums
    // of their moments about v = 0. Each bucket's moments are first taken
    // about its centre, so they carry no cancellation, then shifted.
    sc.compact_of.resize(std::size_t(B) + 1);
    sc.first_cell.clear();
    sc.bucket_id.clear();
    sc.lmin.clear();
    sc.lmax.clear();
    sc.prefix.resize(1);
    sc.prefix[0] = TPrefix{};
    for (int id = 0; id < B; ++id) {
        sc.compact_of[std::size_t(id)] = std::int32_t(sc.first_cell.size());
        const std::int64_t b0 = start[id], b1 = start[id + 1];
        if (b0 == b1) continue;
        const double centre = vlo + (id + 0.5) * width;
        double s1 = 0, s2 = 0, x0 = 0, x1 = 0, x2 = 0, y0 = 0, y1 = 0, y2 = 0;
        double vmin = HUGE_VAL, vmax = -HUGE_VAL;
        for (std::int64_t i = b0; i < b1; ++i) {
            const double x = sc.sx[std::size_t(i)], y = sc.sy[std::size_t(i)];
            const double v = -x * sin_phi + y * cos_phi;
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
        sc.first_cell.push_back(b0);
        sc.bucket_id.push_back(id);
        sc.lmin.push_back(vmin);
        sc.lmax.push_back(vmax);
        const long double cnt = (long double)(b1 - b0);
        const long double c = centre;
        TPrefix P = sc.prefix.back();
        P.p[0] += cnt;
        P.p[1] += s1 + c * cnt;
        P.p[2] += s2 + 2 * c * s1 + c * c * cnt;
        P.q[0] += x0;
        P.q[1] += x1 + c * x0;
        P.q[2] += x2 + 2 * c * x1 + c * c * x0;
        P.r[0] += y0;
        P.r[1] += y1 + c * y0;
        P.r[2] += y2 + 2 * c * y1 + c * c * y0;
        sc.prefix.push_back(P);
    }
    const std::int32_t m = std::int32_t(sc.first_cell.size());
    sc.compact_of[std::size_t(B)] = m;
    sc.first_cell.push_back(std::int64_t(n));

    // fck > 50: the tree of moments about the groups' centres. Level 0 holds
    // the buckets, level l + 1 groups of tree_fan nodes of level l.
    std::vector<int> level_size;
    // The series is used only where its truncation bound holds for this
    // exponent (every fck from 50 to well beyond 90); otherwise, as for an
    // fck so large that n grows past a few units, the cells are summed.
    bool taylor_ok = false;
    double binom_n[taylor_terms]; // C(n, e)
    binom_n[0] = 1;
    for (int e = 1; e < taylor_terms; ++e)
        binom_n[e] = binom_n[e - 1] * (law.n - (e - 1)) / e;
    if (!stress.low_strength) {
        long double binom_next = 1; // |C(n, taylor_terms)|
        for (int e = 0; e < taylor_terms; ++e)
            binom_next *= std::fabs((law.n - e) / (e + 1));
        taylor_ok = law.n < taylor_degree &&
                    binom_next * std::pow(taylor_rho, taylor_terms) / (1 - taylor_rho) <= 1e-12L;
    }
    if (taylor_ok) {
        level_size.push_back(B);
        while (level_size.back() > 1)
            level_size.push_back((level_size.back() + tree_fan - 1) / tree_fan);
        sc.tree.resize(level_size.size());
        sc.tree[0].assign(std::size_t(B) * node_values, 0.0);
        for (int id = 0; id < B; ++id) {
            double* M = &sc.tree[0][std::size_t(id) * node_values];
            const double centre = vlo + (id + 0.5) * width;
            for (std::int64_t i = start[id]; i < start[id + 1]; ++i) {
                const double x = sc.sx[std::size_t(i)], y = sc.sy[std::size_t(i)];
                const double u = (-x * sin_phi + y * cos_phi) - centre;
                double p = 1.0;
                for (int e = 0; e < taylor_terms; ++e) {
                    M[e] += p;
                    M[taylor_terms + e] += x * p;
                    M[2 * taylor_terms + e] += y * p;
                    p *= u;
                }
            }
        }
        double binom[taylor_terms][taylor_terms] = {};
        for (int e = 0; e < taylor_terms; ++e) {
            binom[e][0] = 1;
            for (int i = 1; i <= e; ++i)
                binom[e][i] = binom[e - 1][i - 1] + (i < e ? binom[e - 1][i] : 0);
        }
        for (std::size_t l = 1; l < level_size.size(); ++l) {
            const int span = int(std::pow(tree_fan, l)); // buckets per node of this level
            const int child_span = span / tree_fan;
            sc.tree[l].assign(std::size_t(level_size[l]) * node_values, 0.0);
            for (int node = 0; node < level_size[l]; ++node) {
                double* M = &sc.tree[l][std::size_t(node) * node_values];
                const long double centre = vlo + (node * double(span) + span / 2.0) * width;
                double acc[node_values] = {};
                for (int c = 0; c < tree_fan; ++c) {
                    const int child = node * tree_fan + c;
                    if (child >= level_size[l - 1]) break;
                    const double* C = &sc.tree[l - 1][std::size_t(child) * node_values];
                    const long double child_centre =
                        vlo + (child * double(child_span) + child_span / 2.0) * width;
                    const double d = double(child_centre - centre);
                    // sum (u + d)^e = sum over i of C(e, i) d^(e - i) sum u^i
                    double dp[taylor_terms];
                    dp[0] = 1;
                    for (int e = 1; e < taylor_terms; ++e)
                        dp[e] = dp[e - 1] * d;
                    for (int w3 = 0; w3 < 3; ++w3) {
                        for (int e = 0; e < taylor_terms; ++e) {
                            double sum = 0;
                            for (int i = 0; i <= e; ++i)
                                sum += binom[e][i] * dp[e - i] * C[w3 * taylor_terms + i];
                            acc[w3 * taylor_terms + e] += sum;
                        }
                    }
                }
                for (int e = 0; e < node_values; ++e)
                    M[e] = double(acc[e]);
            }
        }
    }
    const double* const lmin = sc.lmin.data();
    const double* const lmax = sc.lmax.data();
    const double eps_top = stress.Top();
    auto bucket_at =
        [&](double v) -> std::int32_t { // first non-empty bucket whose index is that of v or later
        double t = (v - vlo) * inv_width;
        t = t >= 0 ? (t < B ? t : B) : 0.0;
        return sc.compact_of[std::size_t(t)];
    };

    // Each plane: the zones, then the sums.
    const long double f = 1000 * (long double)model.fcd;
    const TPrefix* const P = sc.prefix.data();
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const long double beta = plane.Slope();
        // Buckets [0, z) lie wholly in tension, [h, m) wholly beyond the top
        // of the parabola; z is the first whose largest v is not in tension,
        // h the first whose smallest v is beyond the top.
        std::int32_t z = bucket_at(plane.a);
        while (z > 0 && plane.Strain(lmax[z - 1]) >= 0)
            --z;
        while (z < m && plane.Strain(lmax[z]) < 0)
            ++z;
        const double v_top = double(plane.a + (long double)eps_top / beta);
        std::int32_t h = std::max(z, bucket_at(v_top));
        while (h > z && plane.Strain(lmin[h - 1]) > eps_top)
            --h;
        while (h < m && !(plane.Strain(lmin[h]) > eps_top))
            ++h;
        // Whole buckets are summed from the polynomial only when the
        // parabolic zone spans at least four bucket widths: a narrower zone
        // would need the running sums to cancel too many digits.
        const bool polynomial = stress.low_strength && h - z > 2 && beta * width <= 0.5L;
        long double N = 0, Mx = 0, My = 0;
        // Constant zone: fcd on every cell.
        N += (P[m].p[0] - P[h].p[0]) * f;
        Mx += (P[m].q[0] - P[h].q[0]) * f;
        My += (P[m].r[0] - P[h].r[0]) * f;
        auto cells_of = [&](std::int32_t from,
                            std::int32_t to) { // buckets [from, to) one cell at a time
            if (from >= to) return;
            double sN = 0, sMx = 0, sMy = 0;
            const std::int64_t e = sc.first_cell[std::size_t(to)];
            for (std::int64_t i = sc.first_cell[std::size_t(from)]; i < e; ++i) {
                const double x = sc.sx[std::size_t(i)], y = sc.sy[std::size_t(i)];
                const double sigma = stress(plane.Strain(-x * sin_phi + y * cos_phi));
                sN += sigma;
                sMx += sigma * x;
                sMy += sigma * y;
            }
            N += sN;
            Mx += sMx;
            My += sMy;
        };
        if (polynomial) {
            cells_of(z, z + 1);
            cells_of(h - 1, h);
            // Parabola of the strain e = e0 + beta·v (e0 the strain at v = 0):
            // stress / (1000 fcd) = e - e²/4 = C0 + C1 v + C2 v².
            const long double e0 = -beta * plane.a;
            const long double C0 = e0 - e0 * e0 / 4;
            const long double C1 = beta * (1 - e0 / 2);
            const long double C2 = -beta * beta / 4;
            const TPrefix& lo = P[z + 1];
            const TPrefix& hi = P[h - 1];
            N += f *
                 (C0 * (hi.p[0] - lo.p[0]) + C1 * (hi.p[1] - lo.p[1]) + C2 * (hi.p[2] - lo.p[2]));
            Mx += f *
                  (C0 * (hi.q[0] - lo.q[0]) + C1 * (hi.q[1] - lo.q[1]) + C2 * (hi.q[2] - lo.q[2]));
            My += f *
                  (C0 * (hi.r[0] - lo.r[0]) + C1 * (hi.r[1] - lo.r[1]) + C2 * (hi.r[2] - lo.r[2]));
        } else if (stress.low_strength || h - z <= 2 || !taylor_ok) {
            cells_of(z, h);
        } else {
            // [z, zp) and [hp, h): buckets that cross a zone boundary, cell by
            // cell; [zp, hp): wholly parabolic, from the tree.
            std::int32_t zp = z, hp = h;
            while (zp < h && plane.Strain(lmin[zp]) < 0)
                ++zp;
            while (hp > zp && plane.Strain(lmax[hp - 1]) > eps_top)
                --hp;
            cells_of(z, zp);
            cells_of(hp, h);
            if (zp < hp) {
                const int b_lo = sc.bucket_id[std::size_t(zp)],
                          b_hi = sc.bucket_id[std::size_t(hp) - 1] + 1;
                const long double g = beta / law.eps_c2;
                long double sN = 0, sMx = 0,
                            sMy = 0; // sums of T^n, x·T^n, y·T^n over the Taylor groups
                double cN = 0, cMx = 0, cMy = 0; // stress sums of the cells taken one by one
                struct TNode {
                    int level, index;
                };
                TNode stack[64 * tree_fan];
                int top = 0;
                const int root_level = int(level_size.size()) - 1;
                stack[top++] = TNode{root_level, 0};
                while (top > 0) {
                    const TNode nd = stack[--top];
                    const int span = int(std::pow(tree_fan, nd.level));
                    const int first = nd.index * span, last = std::min(first + span, B);
                    if (last <= b_lo || first >= b_hi) continue;
                    const bool whole = first >= b_lo && last <= b_hi;
                    if (whole) {
                        const double* M =
                            &sc.tree[std::size_t(nd.level)][std::size_t(nd.index) * node_values];
                        if (M[0] == 0) continue;
                        const long double centre = vlo + (first + span / 2.0L) * width;
                        const long double Tc = 1 - beta * (centre - plane.a) / law.eps_c2;
                        const long double half = 0.5L * span * width * 1.01L;
                        if (Tc > 0 && g * half <= taylor_rho * Tc) {
                            const double r = double(-g / Tc);
                            double a = std::pow(double(Tc), law.n); // Tc^n r^e
                            double tN = 0, tX = 0, tY = 0;
                            for (int e = 0; e < taylor_terms; ++e) {
                                const double ae = a * binom_n[e];
                                tN += ae * M[e];
                                tX += ae * M[taylor_terms + e];
                                tY += ae * M[2 * taylor_terms + e];
                                a *= r;
                            }
                            // 1 - T^n over the group
                            sN += M[0] - tN;
                            sMx += M[taylor_terms] - tX;
                            sMy += M[2 * taylor_terms] - tY;
                            continue;
                        }
                        if (nd.level == 0) {
                            for (std::int64_t i = start[first]; i < start[first + 1]; ++i) {
                                const double x = sc.sx[std::size_t(i)], y = sc.sy[std::size_t(i)];
                                const double sigma =
                                    stress(plane.Strain(-x * sin_phi + y * cos_phi));
                                cN += sigma;
                                cMx += sigma * x;
                                cMy += sigma * y;
                            }
                            continue;
                        }
                    }
                    for (int c = tree_fan - 1; c >= 0; --c) {
                        const int child = nd.index * tree_fan + c;
                        if (child < level_size[std::size_t(nd.level) - 1])
                            stack[top++] = TNode{nd.level - 1, child};
                    }
                }
                N += f * sN + cN;
                Mx += f * sMx + cMx;
                My += f * sMy + cMy;
            }
        }
        TCurvePoint& cp = curve[std::size_t(k)];
        cp.N += double(N);
        cp.Mx += double(Mx);
        cp.My += double(My);
        cp.N *= cell_area;
        cp.Mx *= cell_area;
        cp.My *= cell_area;
    }
}

TLevelWalk::TLevelWalk(const TRamka_DXF& frame) : c_(frame.curve.data()) {
    if (frame.curve.size() != std::size_t(curve_points))
        throw std::invalid_argument("TLevelWalk: curve not computed");
    ascending_ = true;
    for (int k = 1; ascending_ && k < curve_points; ++k)
        ascending_ = c_[k - 1].N < c_[k].N;
}

// Cut_At_N on a curve without touching the frame (several walks may read
// one frame at once): the binary search over N, an exact hit not clamped,
// otherwise the last probe's segment clamped to 0..498, then the
// interpolation.
static TPoint2D Cut_Searched(const TCurvePoint* c, double N) {
    int lo = 0, hi = curve_points - 1, mid = 0, i = -1;
    while (hi >= lo) {
        mid = (lo + hi) / 2;
        if (c[mid].N == N) {
            i = mid;
            break;
        }
        if (N > c[mid].N) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (i < 0) i = std::min(std::max(N > c[mid].N ? mid : mid - 1, 0), 498);
    const TCurvePoint& p = c[i];
    const double d = N - p.N;
    if (d < 0.00001 || i + 1 >= curve_points) return TPoint2D{p.Mx, p.My};
    const TCurvePoint& q = c[i + 1];
    double t = d / (q.N - p.N + 0.00001);
    if (t < 0 || t > 1) t = 0.001;
    return TPoint2D{p.Mx + t * (q.Mx - p.Mx), p.My + t * (q.My - p.My)};
}

TPoint2D TLevelWalk::Cut(double N) {
    if (!ascending_) return Cut_Searched(c_, N);
    // On a strictly ascending curve the binary search finds a point equal to
    // N when there is one (that index, not clamped); otherwise it ends on the
    // last point below N, clamped to 0..498.
    while (below_ < curve_points && c_[below_].N < N)
        ++below_;
    int i;
    if (below_ < curve_points && c_[below_].N == N) {
        i = below_;
    } else {
        i = std::min(std::max(below_ - 1, 0), 498);
    }
    const TCurvePoint& p = c_[i];
    const double d = N - p.N;
    if (d < 0.00001 || i + 1 >= curve_points) return TPoint2D{p.Mx, p.My};
    const TCurvePoint& q = c_[i + 1];
    double t = d / (q.N - p.N + 0.00001);
    if (t < 0 || t > 1) t = 0.001;
    return TPoint2D{p.Mx + t * (q.Mx - p.Mx), p.My + t * (q.My - p.My)};
}

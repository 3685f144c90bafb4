/*
 * Computes, with plain scalar loops, one capacity curve per direction of a reinforced section and
 * stacks the curves into levels of axial force. Each TPlainFrame keeps a reference to the model
 * and must run Prepare, which stores the rotated grid and bars, before Compute_Curve, which sums
 * concrete and steel over every strain plane of xi_table and records the extremes of N. Cut_At_N
 * then reads moments off that curve. Compute_All builds and computes the frames on several
 * threads, and Assemble cuts every frame at each level between the overall extremes of N.
 */
#include "bench/baseline.h"

#include <cmath>
#include <stdexcept>
#include <thread>

namespace plain {

namespace {

constexpr double two_pi = 6.283185307179586477;

// The defaults are the parameters Law keeps for fck up to 50. c matches the formula Law applies
// above 50: 1 - 2.0 / 3.5 = 0.428571.
struct TLaw {
    double eps_c2 = 2.0, eps_cu2 = 3.5, n = 2.0, c = 0.428571428571428571;
};

// Above fck 50 the exponent and both strain limits fall with strength. For example, fck 70 gives
// base 0.2 and q 0.0016, so n = 1.437, eps_c2 = 2 + 0.085 * 20^0.53 ≈ 2.416, eps_cu2 = 2.656 and c
// ≈ 0.090.
TLaw Law(double fck) {
    TLaw law;
    if (fck > 50) {
        const double base = (90 - fck) * 0.01;
        const double q = base * base * base * base;
        law.n = 1.4 + 23.4 * q;
        law.eps_c2 = 2.0 + 0.085 * std::pow(fck - 50, 0.53);
        law.eps_cu2 = 2.6 + 35 * q;
        law.c = 1 - law.eps_c2 / law.eps_cu2;
    }
    return law;
}

} // namespace

// depth is the extent of the bounding box measured across the rotated direction. At angle 0 it is
// box_height, at 90 it is box_width, and at 45 it is (w + h) / √2.
TPlainFrame::TPlainFrame(const TGlobal& model, int angle_) : angle(angle_), model_(model) {
    box_width = model.Xmax - model.Xmin;
    box_height = model.Ymax - model.Ymin;
    const double phi = angle * two_pi / 360;
    depth = std::fabs(std::sin(phi)) * box_width + std::fabs(std::cos(phi)) * box_height;
}

// Rotates by angle degrees. y of each rotated point, -x sin + y cos, is the coordinate v across
// the depth that the strain planes use. Must run before Compute_Curve, which reads mass_rot and
// bars_rot.
void TPlainFrame::Prepare() {
    const TGlobal& g = model_;
    mass_rot.assign(std::size_t(g.div_y), TTabPunkt(std::size_t(g.div_x)));
    bars_rot.assign(std::size_t(g.bar_count), TPoint2D{});
    const double phi = angle * two_pi / 360;
    const double s = std::sin(phi), c = std::cos(phi);
    for (int i = 0; i < g.div_y; ++i) {
        for (int j = 0; j < g.div_x; ++j) {
            const double x = g.mass_points[std::size_t(i)][std::size_t(j)].x;
            const double y = g.mass_points[std::size_t(i)][std::size_t(j)].y;
            mass_rot[std::size_t(i)][std::size_t(j)].x = x * c + y * s;
            mass_rot[std::size_t(i)][std::size_t(j)].y = -x * s + y * c;
        }
    }
    for (int i = 0; i < g.bar_count; ++i) {
        const double x = g.bars[std::size_t(i)].x, y = g.bars[std::size_t(i)].y;
        bars_rot[std::size_t(i)].x = x * c + y * s;
        bars_rot[std::size_t(i)].y = -x * s + y * c;
    }
}

// Concrete and steel both add into freshly zeroed points, so the order between them does not
// matter. The moment shift and the scan for N_bottom and N_top need both done first.
void TPlainFrame::Compute_Curve() {
    curve.assign(curve_points, TCurvePoint{});
    Add_Concrete();
    Add_Steel();
    for (TCurvePoint& p : curve) {
        // Moments were summed about the model's origin; subtracting the offset times N moves them
        // to the point (x_sc, y_sc).
        p.Mx = p.Mx - model_.x_sc * p.N;
        p.My = p.My - model_.y_sc * p.N;
    }
    N_bottom = curve[0].N;
    for (int k = 1; k <= 499; ++k)
        if (N_bottom > curve[std::size_t(k)].N) N_bottom = curve[std::size_t(k)].N;
    N_top = curve[0].N;
    for (int k = 1; k <= 499; ++k)
        if (N_top < curve[std::size_t(k)].N) N_top = curve[std::size_t(k)].N;
}

void TPlainFrame::Add_Concrete() {
    const TGlobal& g = model_;
    const TLaw law = Law(g.fck);
    // Every cell has the same area, so stresses are summed per plane and multiplied by A once at
    // the end.
    const double A = (box_width / g.div_x) * (box_height / g.div_y);
    for (int k = 0; k < curve_points; ++k) {
        // xn is the compressed depth. The strain is zero at v = a, and the fibre at v = depth/2 is
        // the one the strain formulas tie to the limit strains.
        const double xn = g.xi_table[std::size_t(k)] * depth;
        const double a = depth / 2 - xn;
        const double b = xn - law.c * depth;
        TCurvePoint& p = curve[std::size_t(k)];
        for (int i = 0; i < g.div_y; ++i) {
            for (int j = 0; j < g.div_x; ++j) {
                const TMassPoint& m = g.mass_points[std::size_t(i)][std::size_t(j)];
                // Grid cells outside the concrete contribute nothing.
                if (!m.inside) continue;
                const double v = mass_rot[std::size_t(i)][std::size_t(j)].y;
                double eps;
                // Whole section compressed: strain is eps_c2 at v = a + b = depth/2 - c * depth,
                // the pivot, and grows linearly above it.
                if (xn > depth) {
                    eps = (v - a) * law.eps_c2 / b;
                } else {
                    // Equals (v - a) * eps_cu2 / xn: zero at v = a and eps_cu2 at v = depth/2.
                    eps = (a - v) * (-law.eps_cu2) / xn;
                }
                double sigma;
                // Negative strain is tension, which the concrete does not carry.
                if (eps < 0) {
                    sigma = 0.0;
                } else if (g.fck <= 50) {
                    // The n = 2 curve written directly, since eps_c2 is 2 at these strengths. For
                    // example, eps 1 gives t 0.5 and 0.75 of the design stress.
                    if (eps > 2) {
                        sigma = 1000 * g.fcd;
                    } else {
                        const double t = 1 - eps / 2;
                        sigma = (1 - t * t) * 1000 * g.fcd;
                    }
                } else if (eps > law.eps_c2) {
                    sigma = 1000 * g.fcd;
                } else {
                    // Rises as 1 - (1 - eps/eps_c2)^n up to eps_c2, then stays constant. For
                    // example, at fck 70 with eps = eps_c2 / 2 the factor is 1 - 0.5^1.437 ≈ 0.63.
                    sigma = (1 - std::pow(1 - eps / law.eps_c2, law.n)) * 1000 * g.fcd;
                }
                p.N += sigma;
                p.Mx += sigma * m.x;
                p.My += sigma * m.y;
            }
        }
        p.N *= A;
        p.Mx *= A;
        p.My *= A;
    }
}

// Uses the same strain planes as the concrete, rebuilt from the same law and depth, and adds each
// bar's force to the totals the concrete loop left.
void TPlainFrame::Add_Steel() {
    const TGlobal& g = model_;
    const TLaw law = Law(g.fck);
    for (int k = 0; k < curve_points; ++k) {
        const double xn = g.xi_table[std::size_t(k)] * depth;
        const double a = depth / 2 - xn;
        const double b = xn - law.c * depth;
        TCurvePoint& p = curve[std::size_t(k)];
        for (int i = 0; i < g.bar_count; ++i) {
            const double v = bars_rot[std::size_t(i)].y;
            const double eps =
                xn > depth ? (v - a) * law.eps_c2 / b : (a - v) * (-law.eps_cu2) / xn;
            double sigma;
            // Linear up to eps_yd, then held at ±fyd. For example, eps = eps_yd / 2 gives half of
            // fyd, times 1000 as for the concrete.
            if (eps >= 0) {
                sigma = eps >= g.eps_yd ? 1000 * g.fyd : 1000 * eps * g.fyd / g.eps_yd;
            } else {
                sigma = std::fabs(eps) >= g.eps_yd ? -1000 * g.fyd : 1000 * eps * g.fyd / g.eps_yd;
            }
            const TBarRec& bar = g.bars[std::size_t(i)];
            const double F = sigma * bar.area;
            p.N += F;
            p.Mx += F * bar.x;
            p.My += F * bar.y;
        }
    }
}

// Binary search over N along the curve, which it takes as ascending with the index. When there is
// no exact hit it returns the last point below sought_N. The result is clamped to 0..498 so that
// index + 1 exists for interpolation.
void TPlainFrame::Find_Cut_Index() {
    int lo = 0, hi = 500, mid = 0;
    while (hi >= lo) {
        mid = (lo + hi) / 2;
        if (curve[std::size_t(mid)].N == sought_N) {
            cut_index = mid;
            return;
        }
        if (sought_N > curve[std::size_t(mid)].N) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    cut_index = sought_N > curve[std::size_t(mid)].N ? mid : mid - 1;
    if (cut_index < 0) cut_index = 0;
    if (cut_index > 498) cut_index = 498;
}

// Linear interpolation between the found point and the next one. For example, N at the point 100,
// at the next point 200 and sought 150 gives t ≈ 0.5. A gap under 0.00001 takes the point itself.
void TPlainFrame::Cut_At_N(double N) {
    sought_N = N;
    Find_Cut_Index();
    const int i = cut_index;
    const double d = N - curve[std::size_t(i)].N;
    if (d < 0.00001 || i == 500) {
        cut_Mx = curve[std::size_t(i)].Mx;
        cut_My = curve[std::size_t(i)].My;
        return;
    }
    double t = d / (curve[std::size_t(i + 1)].N - curve[std::size_t(i)].N + 0.00001);
    if (t < 0 || t > 1) t = 0.001;
    cut_Mx =
        curve[std::size_t(i)].Mx + t * (curve[std::size_t(i + 1)].Mx - curve[std::size_t(i)].Mx);
    cut_My =
        curve[std::size_t(i)].My + t * (curve[std::size_t(i + 1)].My - curve[std::size_t(i)].My);
}

// Each worker takes a contiguous block of frame_count / thread_count angles, and the remainder
// goes one apiece to the lowest-numbered workers. For example, 360 frames on 7 threads gives 51
// each (0..356), and workers 0, 1 and 2 also take 357, 358 and 359.
TPlainFrames Compute_All(const TGlobal& model, int thread_count) {
    if (thread_count < 1) thread_count = 1;
    TPlainFrames frames(frame_count);
    const int per_thread = frame_count / thread_count;
    const int leftover_start = per_thread * thread_count;
    auto work = [&](int t) {
        auto one = [&](int k) {
            // frames is sized before the threads start, and each index belongs to one worker only,
            // so the slots are written without sharing. The frame's angle is its index in degrees.
            frames[std::size_t(k)] = std::make_unique<TPlainFrame>(model, k);
            frames[std::size_t(k)]->Prepare();
            frames[std::size_t(k)]->Compute_Curve();
        };
        for (int i = 0; i < per_thread; ++i)
            one(per_thread * t + i);
        if (leftover_start + t < frame_count) one(leftover_start + t);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < thread_count; ++t)
        threads.emplace_back(work, t);
    // The calling thread does block 0 itself before joining the others.
    work(0);
    for (auto& th : threads)
        th.join();
    return frames;
}

// frames must be non-empty, since the first frame seeds the extremes. Cutting changes each frame's
// cut fields, hence the non-const reference.
TPlainSurface Assemble(TPlainFrames& frames) {
    TPlainSurface s;
    s.Nmin = frames[0]->N_bottom;
    s.Nmax = frames[0]->N_top;
    for (const auto& f : frames) {
        if (f->N_bottom < s.Nmin) s.Nmin = f->N_bottom;
        if (f->N_top > s.Nmax) s.Nmax = f->N_top;
    }
    // Written as !(Nmax > Nmin) so that a NaN range also throws.
    if (!(s.Nmax > s.Nmin)) throw std::runtime_error("degenerate surface");
    const double step = (s.Nmax - s.Nmin) * 0.0001;
    // With the step a ten-thousandth of the range this is about 10000 levels, each cutting every
    // frame.
    const int L = int(std::floor((s.Nmax - s.Nmin) / step));
    s.level_count = L;
    s.level_N.assign(std::size_t(L + 1), 0.0);
    s.level_M.assign(std::size_t(L + 1), std::vector<TPoint2D>(frames.size()));
    for (int j = 0; j < L; ++j) {
        s.level_N[std::size_t(j)] = s.Nmin + j * step;
        for (std::size_t k = 0; k < frames.size(); ++k) {
            frames[k]->Cut_At_N(s.level_N[std::size_t(j)]);
            s.level_M[std::size_t(j)][k] = TPoint2D{frames[k]->cut_Mx, frames[k]->cut_My};
        }
    }
    // The top row cuts each frame at its own N_top rather than at Nmax, which lies above the
    // curves of most frames.
    s.level_N[std::size_t(L)] = s.Nmax;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        frames[k]->Cut_At_N(frames[k]->N_top);
        s.level_M[std::size_t(L)][k] = TPoint2D{frames[k]->cut_Mx, frames[k]->cut_My};
    }
    return s;
}

} // namespace plain

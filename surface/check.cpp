#include "surface/check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/angles.h"
#include "surface/cut_horizontal.h"
#include "surface/cut_vertical.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

// Numbers in the reasons are written as the program writes them, with the
// decimal comma.
std::string Fixed(double value, int decimals) {
    return num_text::Format_Fixed(value, 0, decimals);
}

// Even-odd test of the origin against the closed polygon (half-open rule on
// the edges' y, so a vertex on the test line is counted once).
bool Encloses_Origin(const TTabPunkt& polygon) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPoint2D& p = polygon[i];
        const TPoint2D& q = polygon[j];
        if ((p.y > 0.0) != (q.y > 0.0)) {
            const double x = p.x + (0.0 - p.y) * (q.x - p.x) / (q.y - p.y);
            if (x > 0.0) inside = !inside;
        }
    }
    return inside;
}

} // namespace

double Direction_Degrees(double Mx, double My) {
    if (My == 0.0) return Mx >= 0.0 ? 0.0 : 180.0;
    if (Mx == 0.0) return My > 0.0 ? 90.0 : 270.0;
    double d = angles::Degrees(std::atan2(My, Mx));
    if (d < 0.0) d += 360.0;
    return d;
}

TLoadChecker::TLoadChecker(const TSurface& surface, const TTabRamka& frames)
    : surface_(surface), frames_(frames) {
    const std::size_t levels = surface.level_N.size();
    if (surface.level_count < 1 || levels != std::size_t(surface.level_count) + 1 ||
        surface.level_M.size() != levels)
        throw Skorva_Error(Err::surface_not_assembled);
    N_top_.reserve(frames.size());
    for (const auto& frame : frames) {
        if (!frame) throw Skorva_Error(Err::cut_frame_missing);
        N_top_.push_back(frame->N_top);
    }
    for (const auto& row : surface.level_M)
        if (row.size() != frames.size()) throw Skorva_Error(Err::surface_mismatch);
}

double TLoadChecker::Outer_Radius(double degrees, int k) const {
    const TCrossingRay ray = TCrossingRay::At_Degrees(degrees);
    TRadii radii;
    ray.Level(surface_.level_M[std::size_t(k)].data(), N_top_.data(), int(N_top_.size()),
              surface_.level_N[std::size_t(k)], &radii);
    return radii.outer;
}

std::optional<double> TLoadChecker::Eta_M(const TLoad& load,
                                          std::optional<Skorva_Error>* reason) const {
    const double Nmin = surface_.Nmin, Nmax = surface_.Nmax;
    if (!Cut_Force_Admissible(load.N, Nmin, Nmax)) {
        reason->emplace(
            Err::check_n_outside_range,
            std::vector<std::string>{Fixed(Nmin + cut_N_margin, 2), Fixed(Nmax - cut_N_margin, 2)});
        return std::nullopt;
    }
    const double M = std::hypot(load.MEdx, load.MEdy);
    if (M == 0.0) return 0.0;
    const THorizontalCut cut = Cut_Horizontal(frames_, Nmin, Nmax, load.N);
    if (!Encloses_Origin(cut.points)) {
        reason->emplace(Err::check_cut_misses_origin);
        return std::nullopt;
    }
    // After the repair every frame's point belongs to the contour: no skip.
    const std::vector<double> no_skip(cut.points.size(), std::numeric_limits<double>::infinity());
    TRadii radii;
    try {
        TCrossingRay::At_Degrees(Direction_Degrees(load.MEdx, load.MEdy))
            .Level(cut.points.data(), no_skip.data(), int(cut.points.size()), load.N, &radii);
    } catch (const Skorva_Error& e) {
        *reason = e;
        return std::nullopt;
    }
    if (!(radii.outer > 0.0)) {
        reason->emplace(Err::check_cut_no_capacity);
        return std::nullopt;
    }
    return M / radii.outer;
}

std::optional<double> TLoadChecker::Eta_NM(const TLoad& load,
                                           std::optional<Skorva_Error>* reason) const {
    const double Nmin = surface_.Nmin, Nmax = surface_.Nmax;
    const std::vector<double>& level_N = surface_.level_N;
    const int L = surface_.level_count;
    const double m = std::hypot(load.MEdx, load.MEdy), n = load.N;
    if (n > 0.0 && !(Nmax > 0.0)) {
        reason->emplace(Err::check_no_compression);
        return std::nullopt;
    }
    if (n < 0.0 && !(Nmin < 0.0)) {
        reason->emplace(Err::check_no_tension);
        return std::nullopt;
    }
    if (m == 0.0) {
        if (n > 0.0) return n / Nmax;
        if (n < 0.0) return n / Nmin;
        return 0.0;
    }
    if (!(Nmin <= 0.0 && Nmax >= 0.0)) {
        reason->emplace(Err::check_no_zero_level);
        return std::nullopt;
    }
    const double degrees = Direction_Degrees(load.MEdx, load.MEdy);

    // In the half-plane (M >= 0, N) of the load's direction the load is the
    // point (m, n) and its ray from the origin leaves the surface once. Walk
    // from the level at N = 0 towards the load's side (up for n >= 0, down
    // for n < 0); a level's boundary point C_k = (r_k, N_k) lies beyond the
    // ray when m N_k - n r_k has the walk's sign. That sign changes once along
    // the boundary of a surface around the origin, so the levels are
    // bisected, at one ray-contour test (one row of segments) per probe.
    const int step = n >= 0.0 ? 1 : -1;
    // The walk starts at the last level with N <= 0 (going up) or the first
    // with N >= 0 (going down); both exist as Nmin <= 0 <= Nmax.
    int k0;
    if (step > 0)
        k0 = int(std::upper_bound(level_N.begin(), level_N.end(), 0.0) - level_N.begin()) - 1;
    else
        k0 = int(std::lower_bound(level_N.begin(), level_N.end(), 0.0) - level_N.begin());
    k0 = std::clamp(k0, 0, L);
    auto r_at = [&](int k) { return Outer_Radius(degrees, k); };
    try {
        // A section without tension capacity has its lowest level at N = 0,
        // where the contour shrinks to the origin: the walk starts there.
        const double r0 = r_at(k0);
        if (r0 < 0.0 && level_N[std::size_t(k0)] != 0.0) {
            reason->emplace(Err::check_contour_misses_origin,
                            std::vector<std::string>{Fixed(level_N[std::size_t(k0)], 2)});
            return std::nullopt;
        }
        auto side = [&](int k) {
            return step * (m * level_N[std::size_t(k)] - n * std::max(r_at(k), 0.0));
        };
        const int end = step > 0 ? L : 0;
        const int count = (end - k0) * step;
        double s;
        if (count == 0 || side(end) < 0.0) {
            // Still inside at the last level: the ray leaves through the end cap.
            s = level_N[std::size_t(end)] / n;
        } else {
            int lo = 0, hi = count;
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                if (side(k0 + step * mid) >= 0.0)
                    hi = mid;
                else
                    lo = mid;
            }
            const int a = k0 + step * lo, b = k0 + step * hi;
            const double ax = std::max(r_at(a), 0.0), ay = level_N[std::size_t(a)];
            const double bx = std::max(r_at(b), 0.0), by = level_N[std::size_t(b)];
            const double ex = bx - ax, ey = by - ay;
            const double denominator = m * ey - n * ex;
            if (denominator == 0.0)
                s = std::hypot(ax, ay) / std::hypot(m, n);
            else
                s = (ax * ey - ay * ex) / denominator;
        }
        if (!(s > 0.0) || !std::isfinite(s)) {
            reason->emplace(Err::check_no_capacity);
            return std::nullopt;
        }
        return 1.0 / s;
    } catch (const Skorva_Error& e) {
        *reason = e;
        return std::nullopt;
    }
}

TLoadCheck TLoadChecker::Check(const TLoad& load) const {
    TLoadCheck result;
    result.eta_M = Eta_M(load, &result.reason_M);
    result.eta_NM = Eta_NM(load, &result.reason_NM);
    const bool any = result.eta_M || result.eta_NM;
    const bool within =
        (!result.eta_M || *result.eta_M <= 1.0) && (!result.eta_NM || *result.eta_NM <= 1.0);
    result.ok = any && within;
    return result;
}

TTabPunkt TLoadChecker::Outer_MN_Curve(double degrees, int max_points) const {
    const int L = surface_.level_count;
    TTabPunkt branch;
    int first = -1, last = -1;
    for (int k = 0; k <= L; ++k) {
        if (Outer_Radius(degrees, k) < 0.0) continue;
        if (first < 0) first = k;
        last = k;
    }
    if (first < 0) return branch;
    const int span = last - first;
    const int step = std::max(1, span / std::max(1, max_points - 1));
    branch.push_back({0.0, surface_.level_N[std::size_t(first)]});
    for (int k = first;; k += step) {
        if (k > last) k = last;
        const double r = Outer_Radius(degrees, k);
        if (r >= 0.0) branch.push_back({r, surface_.level_N[std::size_t(k)]});
        if (k == last) break;
    }
    branch.push_back({0.0, surface_.level_N[std::size_t(last)]});
    return branch;
}

#include "surface/cut_vertical.h"

#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "model/angles.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

std::string Angle_Text(double degrees) {
    // Whole angles as typed ("5°"), real ones with their decimals.
    if (degrees == std::floor(degrees) && std::fabs(degrees) < 1e9)
        return std::to_string(long(degrees)) + "°";
    return num_text::Format_General(degrees) + "°";
}

// The crossing table of one ray at one level: fixed slots, cleared (not
// allocated) before every level. Negative slots are empty.
class TCrossingTable {
public:
    void Clear() {
        slots_[0] = -1.0;
        slots_[1] = -1.0;
        for (int i = 2; i < crossing_capacity; ++i)
            slots_[i] = -2.0;
        used_ = 0;
    }
    // false when the table is full: the caller refuses the cut.
    bool Add(double radius) {
        if (used_ == crossing_capacity) return false;
        slots_[used_++] = radius;
        return true;
    }
    // Store_Crossings: outer = the largest radius, inner = the smallest when
    // there are two or more crossings; -1 where there is no such crossing.
    void Store(TRadii& out) const {
        out.outer = -1.0;
        out.inner = -1.0;
        if (used_ == 0) return;
        double largest = slots_[0], smallest = slots_[0];
        for (int i = 1; i < used_; ++i) {
            if (slots_[i] > largest) largest = slots_[i];
            if (slots_[i] < smallest) smallest = slots_[i];
        }
        out.outer = largest;
        if (used_ >= 2) out.inner = smallest;
    }

private:
    double slots_[crossing_capacity];
    int used_ = 0;
};

} // namespace

int Normalise_Angle(int angle) {
    if (angle <= 0) return 0;
    return angle % 360;
}

int Read_Cut_Angle(std::string_view text, int def) {
    return Normalise_Angle(num_text::Str_To_Int_Def(text, def));
}

// ---------------------------------------------------------------------------
// Crossings of one ray with the levels' contours.

TCrossingRay::TCrossingRay(int alfa) {
    if (alfa < 0 || alfa >= 360) throw Skorva_Error(Err::cut_angle_outside, {std::to_string(alfa)});
    Set_Up(alfa);
}

TCrossingRay TCrossingRay::At_Degrees(double degrees) {
    if (!std::isfinite(degrees)) throw Skorva_Error(Err::cut_ray_not_number);
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0) a += 360.0;
    if (a >= 360.0) a = 0.0; // -1e-20 + 360 rounds to 360
    TCrossingRay ray;
    ray.Set_Up(a);
    return ray;
}

void TCrossingRay::Set_Up(double degrees) {
    degrees_ = degrees;
    if (degrees == 90.0) {
        kind_ = up;
    } else if (degrees == 270.0) {
        kind_ = down;
    } else {
        kind_ = quadrant;
        // At 180° the ray is the negative Mx axis: tan(pi) would give a slope
        // of -1.2e-16 instead of 0 and tilt the ray's line into the second
        // quadrant for x < 0, where the admission of the third quadrant drops
        // the crossings that lie just above the axis.
        t_ = degrees == 180.0 ? 0.0 : std::tan(angles::Radians(degrees));
        if (degrees < 90.0) {
            sx_ = 1.0, sy_ = 1.0;
        } else if (degrees < 180.0) {
            sx_ = -1.0, sy_ = 1.0;
        } else if (degrees < 270.0) {
            sx_ = -1.0, sy_ = -1.0;
        } else {
            sx_ = 1.0, sy_ = -1.0;
        }
    }
}

double TCrossingRay::Segment(TPoint2D P, TPoint2D Q) const {
    if (kind_ == quadrant) {
        // Closed quadrants: a point on an axis lies in both quadrants that
        // meet there. A segment is admitted when one end lies in the ray's
        // quadrant and the other is not strictly inside the opposite one,
        // i.e. lies in the ray's quadrant or a neighbouring one.
        const double px = sx_ * P.x, py = sy_ * P.y, qx = sx_ * Q.x, qy = sy_ * Q.y;
        const bool in_P = px >= 0.0 && py >= 0.0;
        const bool in_Q = qx >= 0.0 && qy >= 0.0;
        const bool opposite_P = px < 0.0 && py < 0.0;
        const bool opposite_Q = qx < 0.0 && qy < 0.0;
        if (!((in_P && !opposite_Q) || (in_Q && !opposite_P))) return -1.0;
        // The ends lie on opposite sides of the ray's line. An end exactly on
        // the line counts as lying below it, so a contour that passes through
        // the ray at a vertex is crossed by exactly one of the vertex's two
        // segments (neither would lose the crossing, both would double it).
        const double fP = P.y - t_ * P.x, fQ = Q.y - t_ * Q.x;
        if ((fP > 0.0) == (fQ > 0.0)) return -1.0;
        double x;
        if (P.x == Q.x) {
            x = Q.x;
        } else {
            const double m = (Q.y - P.y) / (Q.x - P.x);
            x = (P.y - m * P.x) / (t_ - m);
        }
        // An end on the line behind the origin (a vertex on the other half
        // of the axis, in a neighbouring closed quadrant) is not on the ray.
        if (sx_ * x < 0.0) return -1.0;
        const double y = t_ * x;
        const double r = std::sqrt(x * x + y * y);
        // A segment parallel to the ray up to rounding has no usable crossing.
        return std::isfinite(r) ? r : -1.0;
    }
    // The My axis: ends on both sides of it (an end on the axis counts as
    // lying left of it, as above), both on the ray's side.
    if ((P.x > 0.0) == (Q.x > 0.0)) return -1.0;
    if (kind_ == up ? !(P.y >= 0.0 && Q.y >= 0.0) : !(P.y <= 0.0 && Q.y <= 0.0)) return -1.0;
    const double m = (Q.y - P.y) / (Q.x - P.x);
    const double r = std::fabs(P.y - m * P.x);
    return std::isfinite(r) ? r : -1.0;
}

void TCrossingRay::Level(const TPoint2D* row, const double* N_top, int n, double level_N,
                         TRadii* out) const {
    TCrossingTable table;
    table.Clear();
    auto add = [&](double r) {
        if (r < 0.0) return;
        if (!table.Add(r)) {
            Skorva_Error e(Err::cut_too_many_crossings, {num_text::Format_Fixed(level_N, 1, 2),
                                                         std::to_string(crossing_capacity)});
            e.Add_Context(Err::ctx_vertical_cut, {Angle_Text(degrees_)});
            throw e;
        }
    };
    if (n <= 0) {
        table.Store(*out);
        return;
    }
    // Only a segment whose ends lie on opposite sides of the ray's line can
    // cross the ray: the side of each point is computed once (by the same
    // expression Segment uses), and Segment runs for the few segments left.
    auto side = [this](const TPoint2D& p) {
        return kind_ == quadrant ? p.y - t_ * p.x > 0.0 : p.x > 0.0;
    };
    const bool first_side = side(row[0]);
    bool previous = first_side;
    for (int i = 0; i + 1 < n; ++i) {
        const bool next = side(row[i + 1]);
        // Above the top of the segment's first frame the level holds no point
        // of that frame's curve.
        if (next != previous && !(level_N > N_top[i])) add(Segment(row[i], row[i + 1]));
        previous = next;
    }
    if (previous != first_side) add(Segment(row[n - 1], row[0]));
    table.Store(*out);
}

void Crossing_Pass(const TSurface& surface, std::span<const double> N_top, int alfa,
                   std::vector<TRadii>& radii) {
    const std::size_t levels = surface.level_N.size();
    if (levels == 0 || surface.level_M.size() != levels)
        throw Skorva_Error(Err::surface_not_assembled);
    const TCrossingRay ray(alfa);
    const int n = int(N_top.size());
    radii.assign(levels, TRadii{});
    for (std::size_t k = 0; k < levels; ++k) {
        const std::span<const TPoint2D> row = surface.level_M[k];
        if (row.size() != N_top.size()) throw Skorva_Error(Err::cut_level_points_mismatch);
        ray.Level(row.data(), N_top.data(), n, surface.level_N[k], &radii[k]);
    }
}

// ---------------------------------------------------------------------------
// Branch runs and M-N curves.

namespace {

// First level from `from` to L - 1 whose radius is >= 0, or L.
template <class Get> int First_Present(int from, int L, Get get) {
    for (int k = from; k < L; ++k)
        if (get(k) >= 0.0) return k;
    return L;
}

// Last level of the run starting at `first`: one below the first level above
// it without a crossing, or L - 1.
template <class Get> int Run_Last(int first, int L, Get get) {
    for (int k = first + 1; k < L; ++k)
        if (get(k) < 0.0) return k - 1;
    return L - 1;
}

} // namespace

TBranchRuns Find_Branch_Runs(const std::vector<TRadii>& radii) {
    if (radii.size() < 2) throw Skorva_Error(Err::cut_too_few_levels);
    const int L = int(radii.size()) - 1;
    auto outer = [&](int k) { return radii[std::size_t(k)].outer; };
    auto inner = [&](int k) { return radii[std::size_t(k)].inner; };

    TBranchRuns runs;
    runs.outer_first = First_Present(0, L, outer);
    runs.outer_last = Run_Last(runs.outer_first, L, outer);
    runs.inner_first = First_Present(0, L, inner);
    runs.inner_last = Run_Last(runs.inner_first, L, inner);

    // A second inner run replaces the first when it is strictly longer; runs
    // after the second are not examined.
    const int g = First_Present(runs.inner_last + 1, L, inner);
    const int f = Run_Last(g, L, inner);
    if (f - g > runs.inner_last - runs.inner_first) {
        runs.inner_first = g;
        runs.inner_last = f;
    }

    // The inner branch belongs to the curve only when one of its ends meets an
    // end of the outer branch. The run bounds stay within 0..L here (an empty
    // run is L, L - 1), so every level read exists.
    if (std::fabs(outer(runs.outer_last) - inner(runs.inner_first)) > branch_connection_limit &&
        std::fabs(outer(runs.outer_first) - inner(runs.inner_last)) > branch_connection_limit) {
        runs.inner_first = L;
        runs.inner_last = L - 1;
    }
    return runs;
}

namespace {

struct TCurveBuilder {
    const std::vector<TRadii>& radii;
    const std::vector<double>& level_N;
    int L;

    double Radius(bool inner, int level) const {
        const TRadii& r = radii[std::size_t(level)];
        return inner ? r.inner : r.outer;
    }

    // Where the straight line through the branch's end level a and its
    // neighbour b meets the N axis; half a level step beyond the end when the
    // two radii are (nearly) equal.
    TPoint2D Axis_Point(bool inner, int a, int b) const {
        if (a < 0 || a > L || b < 0 || b > L)
            throw Skorva_Error(inner ? Err::cut_inner_branch_not_closed
                                     : Err::cut_outer_branch_not_closed,
                               {std::to_string(a), std::to_string(L)});
        const double r_a = Radius(inner, a), r_b = Radius(inner, b);
        const double N_a = level_N[std::size_t(a)], N_b = level_N[std::size_t(b)];
        double N0;
        if (std::fabs(r_a - r_b) < 0.001)
            N0 = N_a + (N_a - N_b) / 2.0;
        else
            N0 = N_a - r_a * (N_a - N_b) / (r_a - r_b);
        return {0.0, N0};
    }
};

} // namespace

TTabPunkt Build_MN_Curve(const std::vector<TRadii>& radii, const TBranchRuns& runs,
                         const std::vector<double>& level_N) {
    if (radii.size() < 2 || level_N.size() != radii.size())
        throw Skorva_Error(Err::cut_crossings_mismatch);
    const int L = int(radii.size()) - 1;
    const int of = runs.outer_first, ol = runs.outer_last, inf = runs.inner_first,
              inl = runs.inner_last;
    auto bad_bound = [L](int first, int last) {
        return first < 0 || first > L || last < -1 || last > L - 1 ||
               (last < first && !(first == L && last == L - 1));
    };
    if (bad_bound(of, ol) || bad_bound(inf, inl)) throw Skorva_Error(Err::cut_branch_runs_invalid);
    if (of > ol) throw Skorva_Error(Err::cut_ray_misses_surface);

    const TCurveBuilder b{radii, level_N, L};
    const int n_out = ol - of + 1;
    const int n_in = inl >= inf ? inl - inf + 1 : 0;
    TTabPunkt curve;
    curve.reserve(std::size_t(n_out + n_in + 2));

    const bool inner_ascending = level_N[std::size_t(inf)] >= level_N[std::size_t(inl)];
    auto add_outer = [&] {
        for (int k = of; k <= ol; ++k)
            curve.push_back({radii[std::size_t(k)].outer, level_N[std::size_t(k)]});
    };
    auto add_inner = [&] {
        if (n_in == 0) return;
        if (inner_ascending)
            for (int k = inf; k <= inl; ++k)
                curve.push_back({radii[std::size_t(k)].inner, level_N[std::size_t(k)]});
        else
            for (int k = inl; k >= inf; --k)
                curve.push_back({radii[std::size_t(k)].inner, level_N[std::size_t(k)]});
    };

    if (level_N[std::size_t(inf)] > 0.0 && level_N[std::size_t(inl)] > 0.0) {
        // The inner run lies on the compression side (or there is none):
        // up the outer branch, down the inner one.
        curve.push_back(b.Axis_Point(false, of, of + 1));
        add_outer();
        add_inner();
        curve.push_back(inf >= inl ? b.Axis_Point(false, ol, ol - 1)
                                   : b.Axis_Point(true, inf, inf + 1));
    } else {
        // The inner run reaches zero or tension: the inner branch first.
        if (inf >= inl)
            curve.push_back(b.Axis_Point(false, of, of + 1));
        else if (inner_ascending)
            curve.push_back(b.Axis_Point(true, inf, inf + 1));
        else
            curve.push_back(b.Axis_Point(true, inl, inl - 1));
        add_inner();
        add_outer();
        curve.push_back(b.Axis_Point(false, ol, ol - 1));
    }

    const std::size_t last = curve.size() - 1;
    if (std::fabs(curve[0].x - curve[1].x) < 0.001) curve[0].y = curve[1].y;
    if (std::fabs(curve[last].x - curve[last - 1].x) < 0.001) curve[last].y = curve[last - 1].y;
    return curve;
}

void Join_MN_Curves(TTabPunkt& curve_MN1, TTabPunkt& curve_MN2) {
    if (curve_MN1.empty() || curve_MN2.empty()) throw Skorva_Error(Err::cut_curve_empty);
    const double first = (curve_MN1.front().y + curve_MN2.front().y) / 2.0;
    curve_MN1.front().y = first;
    curve_MN2.front().y = first;
    const double last = (curve_MN1.back().y + curve_MN2.back().y) / 2.0;
    curve_MN1.back().y = last;
    curve_MN2.back().y = last;
}

// ---------------------------------------------------------------------------
// The sector between the two cut planes.

// Directions are ordered by quadrant (0: x > 0, y > 0; 1: x < 0, y > 0;
// 2: x < 0, y < 0; 3: x > 0, y < 0) and, within a quadrant, by y / x, which
// grows with the angle in every quadrant. A whole angle on an axis (0, 90,
// 180, 270) opens its quadrant: every point of that quadrant lies after it.
TSectorTest::TSectorTest(int alfa1, int alfa2) {
    if (alfa1 < 0 || alfa1 >= 360 || alfa2 < 0 || alfa2 >= 360)
        throw Skorva_Error(Err::cut_angles_outside);
    q1_ = alfa1 / 90;
    q2_ = alfa2 / 90;
    axis1_ = alfa1 % 90 == 0;
    axis2_ = alfa2 % 90 == 0;
    tan1_ = axis1_ ? 0.0 : std::tan(angles::Radians(alfa1));
    tan2_ = axis2_ ? 0.0 : std::tan(angles::Radians(alfa2));
    wraps_ = alfa1 > alfa2;
}

bool TSectorTest::At_Or_After(int q, double ratio, int alfa_q, bool alfa_on_axis,
                              double alfa_tan) const {
    return q > alfa_q || (q == alfa_q && (alfa_on_axis || ratio >= alfa_tan));
}

bool TSectorTest::At_Or_Before(int q, double ratio, int alfa_q, bool alfa_on_axis,
                               double alfa_tan) const {
    return q < alfa_q || (q == alfa_q && !alfa_on_axis && ratio <= alfa_tan);
}

bool TSectorTest::Outside(double x, double y) const {
    int q;
    if (x > 0.0 && y > 0.0)
        q = 0;
    else if (x < 0.0 && y > 0.0)
        q = 1;
    else if (x < 0.0 && y < 0.0)
        q = 2;
    else if (x > 0.0 && y < 0.0)
        q = 3;
    else
        return true; // on an axis, the origin (or not a number)
    const double ratio = y / x;
    const bool after1 = At_Or_After(q, ratio, q1_, axis1_, tan1_);
    const bool before2 = At_Or_Before(q, ratio, q2_, axis2_, tan2_);
    const bool inside = wraps_ ? (after1 || before2) : (after1 && before2);
    return !inside;
}

std::array<double, 3> Cut_Plane_Normal(const TTabPunkt& curve_MN, int alfa) {
    if (curve_MN.size() < 3) throw Skorva_Error(Err::cut_curve_too_short);
    const std::size_t k = curve_MN.size() / 3;
    const double a = angles::Radians(alfa);
    const double c = std::cos(a), s = std::sin(a);
    const TPoint2D p = curve_MN[k], q = curve_MN[2 * k];
    const double P1x = p.x * c, P1y = p.x * s, P1z = p.y;
    const double P2x = q.x * c, P2y = q.x * s, P2z = q.y;
    return {P1y * P2z - P2y * P1z, P2x * P1z - P1x * P2z, P1x * P2y - P1y * P2x};
}

void Mark_Cut_Sector(const TTabRamka& frames, TVerticalCut& cut) {
    const TSectorTest sector(cut.alfa1, cut.alfa2);
    TSectorMask mask(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i] || frames[i]->curve.size() != std::size_t(curve_points))
            throw Skorva_Error(Err::cut_frame_missing);
        const std::vector<TCurvePoint>& curve = frames[i]->curve;
        for (int j = 0; j < curve_points; ++j)
            mask[i][std::size_t(j)] =
                sector.Outside(curve[std::size_t(j)].Mx, curve[std::size_t(j)].My);
    }
    cut.normal_alfa1 = Cut_Plane_Normal(cut.curve_MN1, cut.alfa1);
    cut.normal_alfa2 = Cut_Plane_Normal(cut.curve_MN2, cut.alfa2);
    cut.sector_mask = std::move(mask);
}

// ---------------------------------------------------------------------------

TVerticalCut Cut_Vertical(TSurface& surface, const TTabRamka& frames, int alfa1, int alfa2) {
    const std::size_t levels = surface.level_N.size();
    if (surface.level_count < 1 || levels != std::size_t(surface.level_count) + 1 ||
        surface.level_M.size() != levels)
        throw Skorva_Error(Err::surface_not_assembled);
    std::vector<double> N_top(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i]) throw Skorva_Error(Err::cut_frame_missing);
        N_top[i] = frames[i]->N_top;
    }

    TVerticalCut cut;
    cut.alfa1 = alfa1;
    cut.alfa2 = alfa2;
    std::vector<TRadii> radii1, radii2;
    Crossing_Pass(surface, N_top, alfa1, radii1);
    Crossing_Pass(surface, N_top, alfa2, radii2);

    cut.runs1 = Find_Branch_Runs(radii1);
    cut.runs2 = Find_Branch_Runs(radii2);
    auto build = [&](const std::vector<TRadii>& radii, const TBranchRuns& runs, int alfa) {
        try {
            return Build_MN_Curve(radii, runs, surface.level_N);
        } catch (Skorva_Error& e) {
            e.Add_Context(Err::ctx_vertical_cut, {Angle_Text(alfa)});
            throw;
        }
    };
    cut.curve_MN1 = build(radii1, cut.runs1, alfa1);
    cut.curve_MN2 = build(radii2, cut.runs2, alfa2);
    Join_MN_Curves(cut.curve_MN1, cut.curve_MN2);
    Mark_Cut_Sector(frames, cut);

    surface.radii_alfa1.swap(radii1);
    surface.radii_alfa2.swap(radii2);
    return cut;
}

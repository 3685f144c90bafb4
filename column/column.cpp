/*
 * Builds the design moments of slender columns. Column_Section derives Ac, the radii of gyration,
 * the depths and omega from the model's inside cells, bars and contour, and Check_Column_Input
 * tests the engineer's values against them. Column_N_Bal gives n_bal for each direction and sense,
 * either the fixed number or one read from the checker's M-N curves. Column_Load splits a
 * compressive load into sub-cases, one per direction and sense of the imperfection, and builds
 * each direction's moment with Direction. Separate_Eccentricities tests 5.38b for one sub-case;
 * nothing here checks a moment against the surface.
 */
#include "column/column.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/num_text.h"

namespace {

// Used to make n = N / (Ac fcd) dimensionless: MPa times m² is 1e6 N.
constexpr double kN_per_MPa_m2 = 1000.0; // 1 MPa over 1 m² is 1000 kN

[[noreturn]] void Input_Error(TColumn_Field field, Err code, std::vector<std::string> values) {
    throw Column_Input_Error(field, code, std::move(values));
}

std::string Text(double value) {
    return num_text::Format_General(value);
}

int Case_Index(TColumn_Case which) {
    // Relies on x_plus through y_minus being consecutive in the enum, which maps them onto the
    // TN_Bal order.
    return int(which) - int(TColumn_Case::x_plus); // x+ 0, x- 1, y+ 2, y- 3
}

TColumn_Case Case_Of(int direction, double sense) {
    // A zero sense counts as positive.
    if (direction == 0) return sense >= 0.0 ? TColumn_Case::x_plus : TColumn_Case::x_minus;
    return sense >= 0.0 ? TColumn_Case::y_plus : TColumn_Case::y_minus;
}

// Everything of one direction that does not depend on the sub-case.
struct TDirection_Input {
    double M01 = 0.0, M02 = 0.0; // signed
    double l0 = 0.0, lambda = 0.0, h = 0.0, d = 0.0;
};

TDirection_Input Direction_Input(const TEnd_Moments& ends, int k, const TColumn& column,
                                 const TColumn_Section& s) {
    TDirection_Input in;
    in.M02 = Larger_End_Moment(ends);
    in.M01 = Smaller_End_Moment(ends);
    in.l0 = column.l0[std::size_t(k)];
    in.lambda = Column_Slenderness(column, s, k);
    in.h = s.h[std::size_t(k)];
    in.d = s.d[std::size_t(k)];
    return in;
}

// One direction of a sub-case for N_Ed > 0. `sense` is the sub-case's sense,
// used when M02 = 0; `carries` puts e_i and e_0 on this direction.
TColumn_Direction Direction(const TDirection_Input& in, double N, double n, double sense,
                            bool carries, double n_bal, const TColumn& column,
                            const TColumn_Section& s) {
    TColumn_Direction r;
    r.imperfection = carries;
    r.M01 = in.M01;
    r.M02 = in.M02;
    // The sign follows M02, or the sub-case's sense when M02 is 0. m02 is the magnitude, and m01
    // is turned into the same sense.
    const double sign = in.M02 != 0.0 ? (in.M02 > 0.0 ? 1.0 : -1.0) : (sense >= 0.0 ? 1.0 : -1.0);
    const double m02 = std::fabs(in.M02), m01 = sign * in.M01; // m01 < 0: double curvature

    // Slenderness and its limit (5.8.3.1, 5.13N).
    r.lambda = in.lambda;
    // Example: phi_ef = 2 gives A ≈ 0.714; omega = 0.5 gives B ≈ 1.414; braced with r_m = 1 gives
    // C = 0.7; then n = 0.5 gives lambda_lim ≈ 20.0.
    const double A = 1.0 / (1.0 + 0.2 * column.phi_ef);
    const double B = std::sqrt(1.0 + 2.0 * s.omega);
    // Without a first-order moment r_m is 1, so a braced column gets C = 0.7.
    r.r_m = m02 == 0.0 ? 1.0 : m01 / m02;
    r.C = column.sway ? 0.7 : 1.7 - r.r_m;
    r.lambda_lim = 20.0 * A * B * r.C / std::sqrt(n);
    r.slender = r.lambda > *r.lambda_lim;

    // Imperfection (5.2(7)): theta_i = theta_0 alpha_h alpha_m, theta_0 = 1/200,
    // alpha_m = 1 (one member), alpha_h = 2 / sqrt(l) within [2/3, 1].
    const double alpha_h =
        column.length ? std::clamp(2.0 / std::sqrt(*column.length), 2.0 / 3.0, 1.0) : 1.0;
    // Computed whether or not this direction carries it, for the report; N_ei below is 0 unless
    // carried. Example: l0 = 6 m with alpha_h = 1 gives 0.015 m.
    r.e_i = alpha_h / 200.0 * in.l0 / 2.0;
    // Minimum eccentricity (6.1(4)).
    r.e_0 = std::max(in.h / 30.0, 0.020);

    // Nominal curvature (5.8.8.3): 1/r = K_r K_phi eps_yd / (0.45 d).
    const double n_u = 1.0 + s.omega;
    r.n_bal = n_bal;
    // The denominator stays positive because n_bal < n_u is enforced by Check_Column_Input for a
    // numeric value and by Column_N_Bal for one taken from the surface. n at or above n_u gives 0;
    // n at or below n_bal gives 1.
    r.K_r = std::clamp((n_u - n) / (n_u - n_bal), 0.0, 1.0);
    const double beta = 0.35 + s.fck / 200.0 - r.lambda / 150.0;
    // K_phi is never below 1, even when beta is negative.
    r.K_phi = std::max(1.0, 1.0 + beta * column.phi_ef);
    if (r.slender) {
        r.curvature = r.K_r * r.K_phi * s.eps_yd / (0.45 * in.d);
        r.e2 = r.curvature * in.l0 * in.l0 / column.c;
    }

    // The design moment (5.8.8.2, 5.32), as magnitudes in the sense of M02.
    r.N_ei = carries ? N * r.e_i : 0.0;
    const double m02p = m02 + r.N_ei, m01p = m01 + r.N_ei;
    // M0e follows 5.32, applied to end moments already shifted by N e_i.
    r.M0e = std::max(0.6 * m02p + 0.4 * m01p, 0.4 * m02p);
    // A direction without imperfection and without first-order moment is not
    // bent: it takes no second-order moment.
    const bool bent = carries || m02 != 0.0;
    r.M2 = r.slender && bent ? N * r.e2 : 0.0;
    double m_Ed = m02p;
    if (r.slender && bent)
        m_Ed = column.sway ? m02p + r.M2 : std::max({m02p, r.M0e + r.M2, m01p + 0.5 * r.M2});
    r.N_e0 = carries ? N * r.e_0 : 0.0;
    // The minimum-eccentricity floor acts only on the carrying direction, since N_e0 is 0
    // otherwise.
    m_Ed = std::max(m_Ed, r.N_e0);
    r.M_Ed = sign * m_Ed;
    return r;
}

} // namespace

TColumn_Section Column_Section(const TGlobal& model) {
    TColumn_Section s;
    // Example: a 0.4 x 0.4 m grid with 100 x 100 divisions gives cells of 1.6e-5 m².
    const double cell =
        (model.Xmax - model.Xmin) / model.div_x * (model.Ymax - model.Ymin) / model.div_y; // m²
    long long count = 0;
    double sxx = 0.0, syy = 0.0;
    for (const auto& row : model.mass_points)
        for (const TMassPoint& p : row) {
            // Each inside cell counts as a point at its centre. Ac is count times cell, and i is
            // the root of the mean squared distance from x_sc, y_sc.
            if (!p.inside) continue;
            ++count;
            sxx += (p.x - model.x_sc) * (p.x - model.x_sc);
            syy += (p.y - model.y_sc) * (p.y - model.y_sc);
        }
    // Thrown before Ac = 0 would divide below.
    if (count == 0) throw Skorva_Error(Err::no_inside_cell);
    s.Ac = double(count) * cell;
    s.i = {std::sqrt(sxx * cell / s.Ac), std::sqrt(syy * cell / s.Ac)};

    double bxx = 0.0, byy = 0.0;
    for (const TBarRec& b : model.bars) {
        s.As += b.area;
        bxx += b.area * (b.x - model.x_sc) * (b.x - model.x_sc);
        byy += b.area * (b.y - model.y_sc) * (b.y - model.y_sc);
    }
    // Without bars, i_s stays 0 and d is h / 2.
    if (s.As > 0.0) s.i_s = {std::sqrt(bxx / s.As), std::sqrt(byy / s.As)};

    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const TLineRec& l : model.contour_lines) {
        x0 = std::min({x0, l.x_pocz, l.x_kon});
        x1 = std::max({x1, l.x_pocz, l.x_kon});
        y0 = std::min({y0, l.y_pocz, l.y_kon});
        y1 = std::max({y1, l.y_pocz, l.y_kon});
    }
    // Checked after the loop; an empty contour would leave infinite extents.
    if (model.contour_lines.empty()) throw Skorva_Error(Err::no_contour);
    s.h = {x1 - x0, y1 - y0};
    s.d = {s.h[0] / 2.0 + s.i_s[0], s.h[1] / 2.0 + s.i_s[1]};

    s.fck = model.fck;
    s.fcd = model.fcd;
    s.fyd = model.fyd;
    // Example: 2.175 per mille becomes 0.002175.
    s.eps_yd = model.eps_yd / 1000.0; // the model holds it in per mille
    s.omega = s.As * s.fyd / (s.Ac * s.fcd);
    return s;
}

double Column_Slenderness(const TColumn& column, const TColumn_Section& section, int k) {
    return column.l0[std::size_t(k)] / section.i[std::size_t(k)];
}

void Check_Column_Input(const TColumn& column, const TColumn_Section& section) {
    for (int k = 0; k < 2; ++k)
        if (const double l0 = column.l0[std::size_t(k)]; !(l0 > 0.0) || !std::isfinite(l0))
            throw Column_Input_Error(TColumn_Field::l0, Err::column_l0_invalid,
                                     {k == 0 ? "l0x" : "l0y", Text(l0)}, k);
    if (!(column.phi_ef >= 0.0) || !std::isfinite(column.phi_ef))
        Input_Error(TColumn_Field::phi_ef, Err::column_phi_ef_negative, {Text(column.phi_ef)});
    if (!(column.c > 0.0) || !std::isfinite(column.c))
        Input_Error(TColumn_Field::c, Err::column_c_invalid, {Text(column.c)});
    if (column.length && (!(*column.length > 0.0) || !std::isfinite(*column.length)))
        Input_Error(TColumn_Field::length, Err::column_length_invalid, {Text(*column.length)});
    const double n_u = 1.0 + section.omega;
    // A numeric n_bal must lie strictly inside (0, n_u); a surface n_bal is tested later, by
    // Column_N_Bal.
    if (!column.n_bal_surface && !(column.n_bal > 0.0 && column.n_bal < n_u))
        Input_Error(TColumn_Field::n_bal, Err::column_n_bal_outside,
                    {Text(column.n_bal), num_text::Format_Fixed(n_u, 0, 4)});
}

const char* Column_Case_Name(TColumn_Case which) {
    switch (which) {
    case TColumn_Case::none:
        return "none";
    case TColumn_Case::x_plus:
        return "x+";
    case TColumn_Case::x_minus:
        return "x-";
    case TColumn_Case::y_plus:
        return "y+";
    case TColumn_Case::y_minus:
        return "y-";
    }
    return "none";
}

TN_Bal Column_N_Bal(const TColumn& column, const TColumn_Section& section,
                    const TLoadChecker& checker) {
    TN_Bal n_bal;
    // All four senses get the numeric value, which is returned unchanged unless n_bal comes from
    // the surface.
    n_bal.fill(column.n_bal);
    if (!column.n_bal_surface) return n_bal;
    // The order matches Case_Index: x+, x-, y+, y-.
    const double degrees[4] = {0.0, 180.0, 90.0, 270.0}; // Mx > 0, Mx < 0, My > 0, My < 0
    const double n_u = 1.0 + section.omega;
    for (int k = 0; k < 4; ++k) {
        const TColumn_Case which = TColumn_Case(int(TColumn_Case::x_plus) + k);
        // Every level of the curve, none thinned out.
        const TTabPunkt curve = checker.Outer_MN_Curve(degrees[k], std::numeric_limits<int>::max());
        // The point of largest moment (x) is found, and its axial force (y, kN) becomes n. An
        // empty curve or a peak moment that is not positive raises an error naming the case.
        const auto peak =
            std::max_element(curve.begin(), curve.end(),
                             [](const TPoint2D& a, const TPoint2D& b) { return a.x < b.x; });
        if (peak == curve.end() || !(peak->x > 0.0))
            Input_Error(TColumn_Field::n_bal, Err::column_n_bal_no_curve,
                        {Column_Case_Name(which)});
        n_bal[std::size_t(k)] = peak->y / (section.Ac * section.fcd * kN_per_MPa_m2);
        // Keeps n_bal below n_u so that the K_r denominator in Direction stays positive.
        if (!(n_bal[std::size_t(k)] < n_u))
            Input_Error(TColumn_Field::n_bal, Err::column_n_bal_outside,
                        {Text(n_bal[std::size_t(k)]), num_text::Format_Fixed(n_u, 0, 4)});
    }
    return n_bal;
}

TColumn_Load Column_Load(const TLoad& load, const TColumn& column, const TColumn_Section& s,
                         const TN_Bal& n_bal) {
    TColumn_Load out;
    const std::array<TDirection_Input, 2> in = {Direction_Input(load.Ends_X(), 0, column, s),
                                                Direction_Input(load.Ends_Y(), 1, column, s)};
    const double N = load.N;
    // Zero, tension and NaN give a single "none" sub-case with M_Ed = M02. lambda_lim stays empty,
    // n stays 0 and both 5.8.9(3) flags stay empty.
    if (!(N > 0.0)) {
        // Tension or no axial force: the first-order moments as they are.
        TColumn_Sub_Case none;
        for (int k = 0; k < 2; ++k) {
            TColumn_Direction& r = none.dir[std::size_t(k)];
            r.M01 = in[std::size_t(k)].M01;
            r.M02 = in[std::size_t(k)].M02;
            r.lambda = in[std::size_t(k)].lambda;
            r.M_Ed = r.M02;
        }
        out.cases.push_back(none);
        return out;
    }
    out.n = N / (s.Ac * s.fcd * kN_per_MPa_m2);
    for (int k = 0; k < 2; ++k) {
        const double M02 = in[std::size_t(k)].M02;
        std::vector<double> senses;
        // A nonzero M02 gives one sub-case in its sense; a zero M02 gives both senses. A load
        // therefore has two to four sub-cases, x before y.
        if (M02 != 0.0)
            senses = {M02 > 0.0 ? 1.0 : -1.0};
        else
            senses = {1.0, -1.0};
        for (double sense : senses) {
            TColumn_Sub_Case sub;
            sub.which = Case_Of(k, sense);
            for (int j = 0; j < 2; ++j) {
                const bool carries = j == k;
                // A direction that does not carry, and whose M02 is 0, is taken in the positive
                // sense.
                const double dir_sense = carries ? sense : 1.0;
                const double sign = in[std::size_t(j)].M02 != 0.0
                                        ? (in[std::size_t(j)].M02 > 0.0 ? 1.0 : -1.0)
                                        : dir_sense;
                // n_bal is picked for the direction and sense this direction bends in. Example: k
                // = 0, sense -1 and M02 = 0 give x_minus, so n_bal[1].
                const TColumn_Case bent = Case_Of(j, sign);
                sub.dir[std::size_t(j)] =
                    Direction(in[std::size_t(j)], N, out.n, dir_sense, carries,
                              n_bal[std::size_t(Case_Index(bent))], column, s);
            }
            out.cases.push_back(sub);
        }
    }
    // lambda is the same in every sub-case, so the first sub-case's values serve. Both the ratio
    // and its inverse must be at most 2.
    const double ratio = out.cases.front().dir[0].lambda / out.cases.front().dir[1].lambda;
    out.separate_lambda = ratio <= 2.0 && 1.0 / ratio <= 2.0;
    return out;
}

bool Separate_Eccentricities(const TColumn_Sub_Case& sub_case, double N,
                             const TColumn_Section& section) {
    // e_k = |M_Ed,k| / N over the equivalent depth h_eq,k = i_k sqrt(12).
    double relative[2];
    for (int k = 0; k < 2; ++k)
        relative[k] = std::fabs(sub_case.dir[std::size_t(k)].M_Ed) / N /
                      (section.i[std::size_t(k)] * std::sqrt(12.0));
    // True when the smaller relative eccentricity is at most 0.2 times the larger, including when
    // both are 0.
    return std::min(relative[0], relative[1]) <= 0.2 * std::max(relative[0], relative[1]);
}

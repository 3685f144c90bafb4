#pragma once
// Slender columns: the imperfection (EN 1992-1-1 5.2(7)), the minimum
// eccentricity (6.1(4)), the slenderness limit (5.8.3.1) and the second-order
// moment by nominal curvature (5.8.8), per load and direction, with the
// imperfection in one direction at a time (5.8.9(2)). The design moments are
// checked on the computed surface by the load check (column/load_checks.h):
// this part only builds them up, as values.
//
// Axes and signs: direction x goes with Mx (lever arm x: fibres at large or
// small x compressed, deflection along x, buckling length l0 along x),
// direction y with My. Index 0 is x, 1 is y. Units: kN, kNm, m, MPa;
// compression positive.
#include <array>
#include <optional>
#include <vector>

#include "column/creep.h"
#include "column/effective_length.h"
#include "model/load.h"
#include "model/unt_struktury.h"
#include "surface/check.h"
#include "text/skorva_error.h"

// What the engineer gives for the column.
struct TColumn {
    std::array<double, 2> l0{};   // m, effective lengths for deflection along x and y
    double phi_ef = 0.0;          // effective creep ratio, >= 0
    bool sway = false;            // braced unless sway
    std::optional<double> length; // m, the member's length (for alpha_h)
    double c = 10.0;              // curvature distribution factor (5.8.8.2(4))
    // n_bal of K_r (5.8.8.3(3)): a number, or (nbal_surface) n at the largest
    // moment of the section's own M-N curve in the direction and sense bent.
    double n_bal = 0.4;
    bool n_bal_surface = false;
    // How l0 and phi_ef were found when they come from their inputs (the end
    // restraints, the creep inputs), for the report; l0 and phi_ef hold the
    // results.
    std::optional<std::array<TEffectiveLength, 2>> l0_from;
    std::optional<TColumnCreep> creep;
};

// The section's quantities the column rules use, from the model: the same
// inside cells the surface is built from, the bars, the materials.
struct TColumn_Section {
    double Ac = 0.0;                        // m², the grid's concrete
    double As = 0.0;                        // m², the bars
    double fck = 0.0, fcd = 0.0, fyd = 0.0; // MPa
    double eps_yd = 0.0;                    // fyd / Es, as a strain (0.002175, not per mille)
    double omega = 0.0;                     // As fyd / (Ac fcd)
    std::array<double, 2> h{};              // m, the contour's extent along x and y
    std::array<double, 2> i{};              // m, radius of gyration of the concrete, sqrt(I / Ac)
    std::array<double, 2> i_s{};            // m, radius of gyration of the bars (0 without bars)
    std::array<double, 2> d{};              // m, h / 2 + i_s (5.35)
};
TColumn_Section Column_Section(const TGlobal& model);

// lambda = l0 / i of direction k (0 x, 1 y).
double Column_Slenderness(const TColumn& column, const TColumn_Section& section, int k);

// A bad column value, with the field it is in (so the command line can name
// its option and a window its edit).
enum class TColumn_Field { l0, phi_ef, length, c, n_bal };
class Column_Input_Error : public Skorva_Error {
public:
    Column_Input_Error(TColumn_Field field, Err code, std::vector<std::string> values,
                       int direction = -1)
        : Skorva_Error(code, std::move(values)), field_(field), direction_(direction) {}
    TColumn_Field Field() const { return field_; }
    // The direction of an l0 (0 x, 1 y); -1 for the other fields.
    int Direction() const { return direction_; }

private:
    TColumn_Field field_;
    int direction_;
};
// Raises Column_Input_Error for l0 <= 0 or not finite, phi_ef < 0, c <= 0, a
// length <= 0, a numeric n_bal outside (0, 1 + omega); nothing else.
void Check_Column_Input(const TColumn& column, const TColumn_Section& section);

// The sub-cases of a load: where the imperfection acts and in which sense;
// none for N_Ed <= 0 (no imperfection, no second order).
enum class TColumn_Case { none, x_plus, x_minus, y_plus, y_minus };
const char* Column_Case_Name(TColumn_Case which); // "none", "x+", "x-", "y+", "y-"

// n_bal for each direction and sense: [x+, x-, y+, y-].
using TN_Bal = std::array<double, 4>;
// A numeric n_bal in every direction; for n_bal_surface, n = N / (Ac fcd) at
// the largest outer radius of each of the four M-N curves (Mx > 0, Mx < 0,
// My > 0, My < 0) of the checker's surface. Column_Input_Error when such a
// curve is missing.
TN_Bal Column_N_Bal(const TColumn& column, const TColumn_Section& section,
                    const TLoadChecker& checker);

// One direction of one sub-case: its first-order moments and the build-up of
// its design moment. Moments kNm, eccentricities m.
struct TColumn_Direction {
    bool imperfection = false;        // this direction carries e_i and e_0 in the sub-case
    double M01 = 0.0, M02 = 0.0;      // signed first-order end moments, |M02| >= |M01|
    double lambda = 0.0;              // l0 / i
    std::optional<double> lambda_lim; // 20 A B C / sqrt(n); empty for N_Ed <= 0
    bool slender = false;             // lambda > lambda_lim
    double r_m = 0.0, C = 0.0;        // r_m = m01 / m02 (braced)
    double e_i = 0.0;                 // theta_i l0 / 2 (0 for N_Ed <= 0), carried or not
    double e_0 = 0.0;                 // max(h / 30, 20 mm) (0 for N_Ed <= 0)
    double n_bal = 0.0, K_r = 0.0, K_phi = 0.0;
    double curvature = 0.0; // 1/r, 1/m (0 when not slender)
    double e2 = 0.0;        // (1/r) l0² / c (0 when not slender)
    // Magnitudes in the sense of M02 (s = sign of M02, or the sub-case's sense
    // when M02 = 0): N e_i (0 unless carried), M0e (5.32), M2 = N e2 (0 when
    // not slender or when nothing bends the column this way), N e_0 (0 unless
    // carried).
    double N_ei = 0.0, M0e = 0.0, M2 = 0.0, N_e0 = 0.0;
    double M_Ed = 0.0; // the design moment, signed: s m_Ed
};

struct TColumn_Sub_Case {
    TColumn_Case which = TColumn_Case::none;
    std::array<TColumn_Direction, 2> dir;
    TLoadCheck check; // of (N_Ed, dir[0].M_Ed, dir[1].M_Ed); set by Check_Loads
};

struct TColumn_Load {
    double n = 0.0;                      // N_Ed / (Ac fcd)
    std::vector<TColumn_Sub_Case> cases; // none alone, or in the order x+, x-, y+, y-
    int governing = 0;                   // index into cases (set by Check_Loads)
    // Information (5.8.9(3)): lambda_x / lambda_y and its inverse <= 2
    // (5.38a); the relative eccentricities (M_Ed,k / N) / (i_k sqrt 12) of
    // the governing sub-case, the smaller <= 0.2 times the larger (5.38b).
    // Empty for N_Ed <= 0.
    std::optional<bool> separate_lambda, separate_eccentricity;

    const TColumn_Sub_Case& Governing() const { return cases[std::size_t(governing)]; }
};

// The sub-cases of one load with their design moments (no check yet; the
// governing sub-case and 5.38b are set by Check_Loads).
TColumn_Load Column_Load(const TLoad& load, const TColumn& column, const TColumn_Section& section,
                         const TN_Bal& n_bal);
// 5.38b for the moments of one sub-case.
bool Separate_Eccentricities(const TColumn_Sub_Case& sub_case, double N,
                             const TColumn_Section& section);

// Slender columns: the section's quantities, the build-up of the design
// moments by nominal curvature (hand calculations), the sub-cases checked on
// the computed surface, n_bal from the surface, and the refused inputs.
//
// Rules (EN 1992-1-1), with n = N / (Ac fcd), omega = As fyd / (Ac fcd):
//   lambda = l0 / i, lambda_lim = 20 A B C / sqrt(n), A = 1 / (1 + 0.2 phi_ef),
//   B = sqrt(1 + 2 omega), C = 1.7 - r_m (braced) or 0.7 (sway);
//   e_i = (alpha_h / 200) l0 / 2, alpha_h = 2 / sqrt(l) in [2/3, 1] (1 without l);
//   e_0 = max(h / 30, 20 mm);
//   1/r = K_r K_phi eps_yd / (0.45 d), K_r = min(1, (1 + omega - n) / (1 + omega - n_bal)),
//   K_phi = max(1, 1 + (0.35 + fck / 200 - lambda / 150) phi_ef), e2 = (1/r) l0² / c;
//   M0e = max(0.6 M02' + 0.4 M01', 0.4 M02'), braced M_Ed = max(M02', M0e + M2,
//   M01' + M2 / 2), sway M_Ed = M02' + M2, and M_Ed >= N e_0 where e_i acts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "column/column.h"
#include "column/load_checks.h"
#include "compute/unt_watek_oblicz.h"
#include "tests/common/model_fixtures.h"
#include "text/skorva_error.h"

namespace {

// Relative comparison: |a - b| <= tol |b|.
#define EXPECT_REL(a, b, tol) EXPECT_NEAR((a), (b), (tol)*std::fabs(double(b)))

// A section with its frames and surface.
struct Computed {
    TGlobal model;
    TTabRamka frames = TTabRamka(frame_count);
    TSurface surface;
    explicit Computed(TGlobal m) : model(std::move(m)) {
        if (!Compute_All_Frames(model, frames, 2).ok())
            throw Skorva_Error(Err::computation_stopped);
        surface.Assemble_Surface(frames);
    }
};

// The 0.4 x 0.4 m column of the examples: C30, gamma_c 1.4 (fcd = 21.4286
// MPa), fyd 435 MPa, Es 200 GPa, four bars of 4.91 cm² at (±0.15, ±0.15),
// with the exact (not gridded) radii of gyration h / sqrt(12):
//   Ac = 0.16 m², As = 19.64 cm², Ac fcd = 3428.571 kN,
//   omega = 0.001964 * 435 / (0.16 * 21.4286) = 0.249182, B = 1.224077,
//   i = 0.115470 m, d = 0.2 + 0.15 = 0.35 m, eps_yd = 435 / 200000 = 0.002175.
TColumn_Section Square_Section() {
    TColumn_Section s;
    s.Ac = 0.16;
    s.As = 4 * 4.91e-4;
    s.fck = 30.0;
    s.fcd = 30.0 / 1.4;
    s.fyd = 435.0;
    s.eps_yd = 435.0 / 200000.0;
    s.omega = s.As * s.fyd / (s.Ac * s.fcd);
    s.h = {0.4, 0.4};
    s.i = {0.4 / std::sqrt(12.0), 0.4 / std::sqrt(12.0)};
    s.i_s = {0.15, 0.15};
    s.d = {0.35, 0.35};
    return s;
}

TColumn Column(double l0x, double l0y, double phi_ef) {
    TColumn c;
    c.l0 = {l0x, l0y};
    c.phi_ef = phi_ef;
    return c;
}

TLoad Ends(const std::string& name, double N, TEnd_Moments x, TEnd_Moments y) {
    return TLoad(name, N, x, y);
}

const TColumn_Sub_Case* Find(const TColumn_Load& c, TColumn_Case which) {
    for (const TColumn_Sub_Case& s : c.cases)
        if (s.which == which) return &s;
    return nullptr;
}

// An L of legs 0.6 x 0.2 m (along x) and 0.2 x 0.4 m (along y), its outer
// corner at (-0.3, -0.3), symmetric about the line x = y; C30 and bars of
// 3.14 cm² at (-0.25, -0.25), (0.25, -0.25), (-0.25, 0.25); grid n x n.
TGlobal L_Model(int n) {
    TContour contour;
    contour.contour_lines = Polygon_Lines(
        {{-0.3, -0.3}, {-0.3, 0.3}, {-0.1, 0.3}, {-0.1, -0.1}, {0.3, -0.1}, {0.3, -0.3}});
    contour.region_lines = {6};
    TDataTexts texts;
    texts.fck = "30";
    texts.podzX = texts.podzY = std::to_string(n);
    texts.box_Xmin = texts.box_Ymin = -0.3;
    texts.box_Xmax = texts.box_Ymax = 0.3;
    texts.licz_pret = "3";
    texts.bars = {{"-0,25", "-0,25", "3,14"}, {"0,25", "-0,25", "3,14"}, {"-0,25", "0,25", "3,14"}};
    TGlobal g;
    Fill_Model(g, texts, contour);
    return g;
}

TN_Bal N_Bal(double v) {
    return {v, v, v, v};
}

// ---------------------------------------------------------------------------
// The section's quantities from the model's grid.

// A grid of cells of width a along k misses each cell's own inertia: on the
// grid I_k = I_k,exact - Ac a² / 12 (exact for a section whose edges lie on
// cell edges), so i_k² = I_k / Ac = i_exact² - a² / 12. Tolerance 1e-9
// relative (sums of a few thousand cells).
TEST(ColumnSection, RectangleAndLShapeFromTheGrid) {
    // The default 0.4 x 0.6 m rectangle, grid 50 x 100 (a = 0.008, 0.006 m),
    // four bars of 4.02 cm² at (±0.15, ±0.25): Ac = 0.24 m²,
    // i_x² = 0.4² / 12 - 0.008² / 12, i_y² = 0.6² / 12 - 0.006² / 12,
    // i_s = (0.15, 0.25), d = (0.2 + 0.15, 0.3 + 0.25) = (0.35, 0.55),
    // omega = 16.08e-4 * 435 / (0.24 * 50 / 1.4) = 0.081606.
    const TColumn_Section r = Column_Section(Default_Model(50, 100, Four_Bars()));
    EXPECT_REL(r.Ac, 0.24, 1e-9);
    EXPECT_REL(r.As, 16.08e-4, 1e-9);
    EXPECT_REL(r.i[0], std::sqrt((0.16 - 0.008 * 0.008) / 12.0), 1e-9);
    EXPECT_REL(r.i[1], std::sqrt((0.36 - 0.006 * 0.006) / 12.0), 1e-9);
    EXPECT_REL(r.h[0], 0.4, 1e-12);
    EXPECT_REL(r.h[1], 0.6, 1e-12);
    EXPECT_REL(r.i_s[0], 0.15, 1e-9);
    EXPECT_REL(r.i_s[1], 0.25, 1e-9);
    EXPECT_REL(r.d[0], 0.35, 1e-9);
    EXPECT_REL(r.d[1], 0.55, 1e-9);
    EXPECT_REL(r.omega, 0.081606, 1e-6);
    EXPECT_REL(r.eps_yd, 0.002175, 1e-12);

    // An L: legs 0.6 x 0.2 (along x) and 0.2 x 0.4 (along y), outer corner at
    // (-0.3, -0.3), grid 30 x 30 (a = 0.02 m), bars of 3.14 cm² at
    // (-0.25, -0.25), (0.25, -0.25), (-0.25, 0.25).
    //   Ac = 0.12 + 0.08 = 0.20 m²; x_sc = (0.12 * 0.0 + 0.08 * -0.2) / 0.2 = -0.08 m
    //   I_x = 0.2 * 0.6³ / 12 + 0.12 * 0.08² + 0.4 * 0.2³ / 12 + 0.08 * 0.12²
    //       = 0.0036 + 0.000768 + 0.00026667 + 0.001152 = 0.00578667 m⁴
    //   i_x² = 0.00578667 / 0.2 - 0.02² / 12 = 0.0289333 - 0.0000333 = 0.0289 (i = 0.17)
    //   i_s,x² = (2 * (-0.25 + 0.08)² + (0.25 + 0.08)²) / 3 = 0.0555667, i_s = 0.235726
    //   the same along y by symmetry about x = y; h = 0.6, d = 0.3 + 0.235726.
    const TColumn_Section l = Column_Section(L_Model(30));
    EXPECT_REL(l.Ac, 0.20, 1e-9);
    for (int k = 0; k < 2; ++k) {
        EXPECT_REL(l.i[std::size_t(k)], 0.17, 1e-9);
        EXPECT_REL(l.i_s[std::size_t(k)], std::sqrt(0.0555667), 1e-6);
        EXPECT_REL(l.h[std::size_t(k)], 0.6, 1e-12);
        EXPECT_REL(l.d[std::size_t(k)], 0.3 + std::sqrt(0.0555667), 1e-6);
    }
}

// ---------------------------------------------------------------------------
// The build-up of the design moments, by hand.

// A hand check after EN 1992-1-1 (slenderness 5.8.3.2, its limit 5.8.3.1 and
// (5.13N), the imperfection 5.2(7), the nominal curvature 5.8.8.3, the design
// moment 5.8.8.2 and (5.32), the minimum eccentricity 6.1(4)): the default
// rectangle with four bars of 4.02 cm² at y = ±0.25 m, N_Ed = 1200 kN without
// first-order moment, l0 = 9 m, phi_ef = 0, no l, braced, c = 10,
// n_bal = 0.4; direction y:
//   i = 0.6 / sqrt(12) = 0.173205 m (grid: sqrt((0.36 - 0.006²) / 12) = 0.173196),
//   lambda = l0 / i = 9 / 0.173196 = 51.964
//   n = N_Ed / (Ac fcd) = 1200 / (0.24 * 35714.3) = 0.14000,
//   omega = As fyd / (Ac fcd) = 0.081606, B = sqrt(1 + 2 omega) = sqrt(1.163212) = 1.078523
//   C = 1.7 - r_m = 0.7 (no moment: r_m = 1), A = 1 / (1 + 0.2 phi_ef) = 1,
//   lambda_lim = 20 A B C / sqrt(n) = 20 * 1.078523 * 0.7 / sqrt(0.14) = 40.355: slender
//   d = h / 2 + i_s = 0.3 + 0.25 = 0.55 m (5.35),
//   K_r = min(1, (n_u - n) / (n_u - n_bal)) = min(1, 0.941606 / 0.681606) = 1 (5.36),
//   K_phi = max(1, 1 + beta phi_ef) = 1 (5.37)
//   1/r = K_r K_phi eps_yd / (0.45 d) = 0.002175 / (0.45 * 0.55) = 0.0087879 1/m (5.34),
//   e2 = (1/r) l0² / c = 0.0087879 * 81 / 10 = 0.071182 m (5.33)
//   e_i = theta_0 alpha_h alpha_m l0 / 2 = l0 / 400 = 0.0225 m, N e_i = 27.0 kNm,
//   M0e = 0.6 M02 + 0.4 M01 = 27.0 (5.32), M2 = N e2 = 1200 * 0.071182 = 85.418
//   M_Ed = max(M02, M0e + M2, M01 + M2 / 2) = max(27.0, 27.0 + 85.418, 27.0 + 42.709)
//        = 112.418 kNm (>= N e_0 = 1200 * max(h / 30, 0.020) = 24.0).
// Direction x then carries nothing (no moment, no imperfection): M_Ed,x = 0.
// Tolerance 1e-4 relative (the grid's i differs from h / sqrt(12) by 5e-5).
TEST(ColumnRules, HandCheckOfTheDefaultRectangle) {
    const TColumn_Section s = Column_Section(Default_Model(50, 100, Four_Bars()));
    const TColumn_Load c =
        Column_Load(TLoad("axial", 1200.0, 0.0, 0.0), Column(9.0, 9.0, 0.0), s, N_Bal(0.4));
    EXPECT_REL(c.n, 0.14, 1e-9);
    ASSERT_EQ(c.cases.size(), 4u); // no moment either way: both senses of both directions
    const TColumn_Sub_Case* y = Find(c, TColumn_Case::y_plus);
    ASSERT_TRUE(y);
    const TColumn_Direction& d = y->dir[1];
    EXPECT_TRUE(d.imperfection);
    EXPECT_REL(d.lambda, 51.96, 1e-3);
    ASSERT_TRUE(d.lambda_lim);
    EXPECT_REL(*d.lambda_lim, 40.355, 1e-4);
    EXPECT_TRUE(d.slender);
    EXPECT_EQ(d.K_r, 1.0);
    EXPECT_EQ(d.K_phi, 1.0);
    EXPECT_REL(d.e_i, 0.0225, 1e-12);
    EXPECT_REL(d.e2, 0.071182, 1e-4);
    EXPECT_REL(d.N_ei, 27.0, 1e-12);
    EXPECT_REL(d.M0e, 27.0, 1e-12);
    EXPECT_REL(d.M2, 85.418, 1e-4);
    EXPECT_REL(d.N_e0, 24.0, 1e-12);
    EXPECT_REL(d.M_Ed, 112.418, 1e-4);
    EXPECT_EQ(y->dir[0].M_Ed, 0.0);
    EXPECT_EQ(y->dir[0].M2, 0.0);
    // The opposite sense mirrors it.
    const TColumn_Sub_Case* y_minus = Find(c, TColumn_Case::y_minus);
    ASSERT_TRUE(y_minus);
    EXPECT_EQ(y_minus->dir[1].M_Ed, -d.M_Ed);
}

// Two of our own on the square column (Square_Section), braced, n_bal = 0.4.
// (1) Single curvature with creep and a member length: N = 1000 kN,
// Mx: top 60, bottom 30 kNm, My = 0, l0 = 6 m, phi_ef = 2, l = 6 m:
//   n = 1000 / 3428.571 = 0.291667, A = 1 / 1.4 = 0.714286
//   lambda = 6 / 0.115470 = 51.962, r_m = 30 / 60 = 0.5, C = 1.2
//   lambda_lim = 20 * 0.714286 * 1.224077 * 1.2 / sqrt(0.291667) = 38.855: slender
//   alpha_h = 2 / sqrt(6) = 0.816497, e_i = 0.816497 / 200 * 3 = 0.0122474 m, N e_i = 12.2474
//   K_r = min(1, 0.957516 / 0.849182) = 1, beta = 0.35 + 0.15 - 0.346410 = 0.153590,
//   K_phi = 1 + 0.153590 * 2 = 1.307180
//   1/r = 1.307180 * 0.002175 / (0.45 * 0.35) = 0.0180515, e2 = 0.0180515 * 36 / 10 = 0.0649855 m
//   M2 = 64.9855; x+: M02' = 72.2474, M01' = 42.2474, M0e = 0.6 * 72.2474 + 0.4 * 42.2474 = 60.2474
//   M_Ed,x = max(72.2474, 60.2474 + 64.9855, 42.2474 + 32.4927) = 125.2329 kNm
//   y+ (imperfection along y, which has no moment, C = 0.7, slender, same e2):
//   M_Ed,y = max(12.2474, 12.2474 + 64.9855, 12.2474 + 32.4927) = 77.2329;
//   x there without e_i: M0e = 0.6 * 60 + 0.4 * 30 = 48, M_Ed,x = 48 + 64.9855 = 112.9855.
// (2) Sway, double curvature: N = 1500 kN, Mx: top 40, bottom -40 (equal
// magnitudes: M02 = top), My = 0, l0 = 6 m, phi_ef = 0, no l:
//   n = 0.4375, C = 0.7, lambda_lim = 20 * 1.224077 * 0.7 / 0.661438 = 25.909: slender
//   e_i = 6 / 400 = 0.015 m, N e_i = 22.5; K_r = (1.249182 - 0.4375) / 0.849182 = 0.955840
//   1/r = 0.955840 * 0.002175 / 0.1575 = 0.0131997, e2 = 0.0475189 m, M2 = 71.2783
//   x+: M_Ed,x = 40 + 22.5 + 71.2783 = 133.7783 kNm (>= N e_0 = 30).
// Tolerance 1e-5 relative (the figures above are rounded to 6 digits).
TEST(ColumnRules, OwnHandChecksBracedSingleCurvatureAndSway) {
    const TColumn_Section s = Square_Section();
    TColumn braced = Column(6.0, 6.0, 2.0);
    braced.length = 6.0;
    const TColumn_Load c =
        Column_Load(Ends("single", 1000.0, {60.0, 30.0}, {0.0, 0.0}), braced, s, N_Bal(0.4));
    ASSERT_EQ(c.cases.size(), 3u); // x+ (the sense of M02), y+ and y- (no moment on y)
    const TColumn_Sub_Case* x = Find(c, TColumn_Case::x_plus);
    ASSERT_TRUE(x);
    const TColumn_Direction& dx = x->dir[0];
    EXPECT_REL(dx.r_m, 0.5, 1e-12);
    EXPECT_REL(dx.C, 1.2, 1e-12);
    EXPECT_REL(*dx.lambda_lim, 38.855, 1e-5);
    EXPECT_TRUE(dx.slender);
    EXPECT_REL(dx.e_i, 0.0122474, 1e-5);
    EXPECT_REL(dx.K_phi, 1.307180, 1e-5);
    EXPECT_REL(dx.e2, 0.0649855, 1e-5);
    EXPECT_REL(dx.M0e, 60.2474, 1e-5);
    EXPECT_REL(dx.M2, 64.9855, 1e-5);
    EXPECT_REL(dx.M_Ed, 125.2329, 1e-5);
    EXPECT_EQ(x->dir[1].M_Ed, 0.0);
    const TColumn_Sub_Case* y = Find(c, TColumn_Case::y_plus);
    ASSERT_TRUE(y);
    EXPECT_REL(y->dir[1].M_Ed, 77.2329, 1e-5);
    EXPECT_FALSE(y->dir[0].imperfection);
    EXPECT_REL(y->dir[0].M0e, 48.0, 1e-12);
    EXPECT_REL(y->dir[0].M_Ed, 112.9855, 1e-5);
    EXPECT_REL(Find(c, TColumn_Case::y_minus)->dir[1].M_Ed, -77.2329, 1e-5);

    TColumn sway = Column(6.0, 6.0, 0.0);
    sway.sway = true;
    const TColumn_Load w =
        Column_Load(Ends("sway", 1500.0, {40.0, -40.0}, {0.0, 0.0}), sway, s, N_Bal(0.4));
    const TColumn_Direction& wx = Find(w, TColumn_Case::x_plus)->dir[0];
    EXPECT_EQ(wx.M02, 40.0);
    EXPECT_EQ(wx.M01, -40.0);
    EXPECT_REL(wx.C, 0.7, 1e-12);
    EXPECT_REL(*wx.lambda_lim, 25.909, 1e-5);
    EXPECT_REL(wx.K_r, 0.955840, 1e-5);
    EXPECT_REL(wx.e2, 0.0475189, 1e-5);
    EXPECT_REL(wx.M_Ed, 133.7783, 1e-5);
    // Braced, the same load is not slender: r_m = -1, C = 2.7,
    // lambda_lim = 25.909 * 2.7 / 0.7 = 99.934 > 51.96, M_Ed = 40 + 22.5.
    const TColumn_Load b = Column_Load(Ends("braced", 1500.0, {40.0, -40.0}, {0.0, 0.0}),
                                       Column(6.0, 6.0, 0.0), s, N_Bal(0.4));
    const TColumn_Direction& bx = Find(b, TColumn_Case::x_plus)->dir[0];
    EXPECT_REL(*bx.lambda_lim, 99.934, 1e-5);
    EXPECT_FALSE(bx.slender);
    EXPECT_REL(bx.M_Ed, 62.5, 1e-12);
}

// Braced: the moment's shape changes C and so the limit (Square_Section,
// N = 1000 kN, l0 = 6 m, phi_ef = 2, l = 6 m, lambda = 51.962; lambda_lim =
// 32.379 C from case (1) above):
//   constant   r_m = 1    C = 0.7  lambda_lim = 22.6655 slender, M_Ed = 72.2474 + 64.9855 =
//   137.2329 single     r_m = 0.5  C = 1.2  lambda_lim = 38.855  slender, M_Ed = 125.2329 double
//   r_m = -0.5 C = 2.2  lambda_lim = 71.234  not slender, M_Ed = 60 + 12.2474
// A top moment smaller than the bottom one turns the ends (M02 = bottom) and
// its sign the sense. Tolerance 1e-5 relative.
TEST(ColumnRules, BracedMomentShapeSetsTheLimit) {
    TColumn column = Column(6.0, 6.0, 2.0);
    column.length = 6.0;
    const struct {
        TEnd_Moments x;
        double r_m, C, lambda_lim;
        bool slender;
        double M_Ed;
        TColumn_Case which;
    } cases[] = {
        {{60.0, 60.0}, 1.0, 0.7, 22.6655, true, 137.2329, TColumn_Case::x_plus},
        {{60.0, 30.0}, 0.5, 1.2, 38.855, true, 125.2329, TColumn_Case::x_plus},
        {{60.0, -30.0}, -0.5, 2.2, 71.234, false, 72.2474, TColumn_Case::x_plus},
        {{30.0, -60.0}, -0.5, 2.2, 71.234, false, -72.2474, TColumn_Case::x_minus},
        {{-30.0, -60.0}, 0.5, 1.2, 38.855, true, -125.2329, TColumn_Case::x_minus},
    };
    for (const auto& k : cases) {
        const TColumn_Load c =
            Column_Load(Ends("m", 1000.0, k.x, {0.0, 0.0}), column, Square_Section(), N_Bal(0.4));
        const TColumn_Sub_Case* sub = Find(c, k.which);
        ASSERT_TRUE(sub) << k.x.top << " " << k.x.bottom;
        const TColumn_Direction& d = sub->dir[0];
        EXPECT_REL(d.r_m, k.r_m, 1e-12) << k.x.top << " " << k.x.bottom;
        EXPECT_REL(d.C, k.C, 1e-12);
        EXPECT_REL(*d.lambda_lim, k.lambda_lim, 1e-5);
        EXPECT_EQ(d.slender, k.slender);
        EXPECT_REL(d.M_Ed, k.M_Ed, 1e-5) << k.x.top << " " << k.x.bottom;
        EXPECT_TRUE(d.C <= 1.7 || k.r_m < 0.0);
    }
}

// Tension and N = 0: one sub-case "none", the end moment of larger magnitude
// as it is, no limit, no imperfection, no second order.
// A stocky column: N = 2000 kN, Mx = 5 kNm constant, l0 = 2 m (lambda = 17.3,
// not slender): x+ has M02' = 5 + 2000 * 0.005 = 15 < N e_0 = 2000 * 0.02 = 40,
// so M_Ed,x = 40 kNm; y+ has M_Ed,y = 40 and M_Ed,x = 5. Exact.
TEST(ColumnRules, TensionZeroAxialAndMinimumEccentricity) {
    for (double N : {-300.0, 0.0}) {
        const TColumn_Load c = Column_Load(Ends("t", N, {20.0, -50.0}, {7.0, 3.0}),
                                           Column(6.0, 6.0, 2.0), Square_Section(), N_Bal(0.4));
        ASSERT_EQ(c.cases.size(), 1u);
        const TColumn_Sub_Case& none = c.cases[0];
        EXPECT_EQ(none.which, TColumn_Case::none);
        EXPECT_STREQ(Column_Case_Name(none.which), "none");
        for (const TColumn_Direction& d : none.dir) {
            EXPECT_FALSE(d.lambda_lim);
            EXPECT_FALSE(d.slender);
            EXPECT_EQ(d.e_i, 0.0);
            EXPECT_EQ(d.e2, 0.0);
            EXPECT_EQ(d.M2, 0.0);
        }
        EXPECT_EQ(none.dir[0].M_Ed, -50.0);
        EXPECT_EQ(none.dir[1].M_Ed, 7.0);
        EXPECT_FALSE(c.separate_lambda);
    }
    const TColumn_Load stocky = Column_Load(TLoad("stocky", 2000.0, 5.0, 0.0),
                                            Column(2.0, 2.0, 0.0), Square_Section(), N_Bal(0.4));
    const TColumn_Sub_Case* x = Find(stocky, TColumn_Case::x_plus);
    ASSERT_TRUE(x);
    EXPECT_FALSE(x->dir[0].slender);
    EXPECT_DOUBLE_EQ(x->dir[0].N_ei, 10.0);
    EXPECT_DOUBLE_EQ(x->dir[0].N_e0, 40.0);
    EXPECT_DOUBLE_EQ(x->dir[0].M_Ed, 40.0);
    EXPECT_EQ(x->dir[1].M_Ed, 0.0);
    const TColumn_Sub_Case* y = Find(stocky, TColumn_Case::y_minus);
    ASSERT_TRUE(y);
    EXPECT_DOUBLE_EQ(y->dir[1].M_Ed, -40.0);
    EXPECT_DOUBLE_EQ(y->dir[0].M_Ed, 5.0); // no e_0 where e_i does not act
}

// ---------------------------------------------------------------------------
// Sub-cases checked on the computed surface.

// Pure axial load on the 0.4 x 0.6 rectangle: four sub-cases; the weaker
// direction x (i = 0.115 m, lambda = 77.9 against 52.0) carries the larger
// design moment and governs, in either sense (the surface of the symmetric
// section is symmetric to its levels' rounding). The checked moments are
// those of the governing sub-case.
TEST(ColumnCheck, PureAxialTriesBothSensesAndTheWeakerDirectionGoverns) {
    const Computed c(Default_Model(16, 24, Four_Bars()));
    const std::vector<TLoad_Result> r = Check_Loads(
        {TLoad("axial", 1200.0, 0.0, 0.0)}, Column(9.0, 9.0, 0.0), c.model, c.surface, c.frames);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_TRUE(r[0].column);
    const TColumn_Load& col = *r[0].column;
    ASSERT_EQ(col.cases.size(), 4u);
    const TColumn_Sub_Case& x_plus = *Find(col, TColumn_Case::x_plus);
    const TColumn_Sub_Case& y_plus = *Find(col, TColumn_Case::y_plus);
    EXPECT_GT(x_plus.dir[0].M_Ed, y_plus.dir[1].M_Ed);
    ASSERT_TRUE(x_plus.check.eta_NM && y_plus.check.eta_NM);
    EXPECT_GT(*x_plus.check.eta_NM, *y_plus.check.eta_NM);
    const TColumn_Sub_Case& g = col.Governing();
    EXPECT_TRUE(g.which == TColumn_Case::x_plus || g.which == TColumn_Case::x_minus);
    EXPECT_EQ(std::fabs(r[0].checked.MEdx), x_plus.dir[0].M_Ed);
    EXPECT_EQ(r[0].checked.MEdx, g.dir[0].M_Ed);
    EXPECT_EQ(r[0].checked.MEdy, 0.0);
    EXPECT_EQ(r[0].checked.N, 1200.0);
    EXPECT_EQ(r[0].check.eta_NM, g.check.eta_NM);
    // 5.38a: 77.9 / 52.0 = 1.5 <= 2; 5.38b: one eccentricity is zero.
    EXPECT_EQ(col.separate_lambda, std::optional<bool>(true));
    EXPECT_EQ(col.separate_eccentricity, std::optional<bool>(true));
}

// The governing sub-case: a failing one above a passing one, a sub-case
// without any ratio above every ratio, else the largest ratio; the first on
// a tie.
TEST(ColumnCheck, GoverningSubCaseRule) {
    auto sub = [](std::optional<double> m, std::optional<double> nm) {
        TColumn_Sub_Case s;
        s.check.eta_M = m;
        s.check.eta_NM = nm;
        s.check.ok = (m || nm) && (!m || *m <= 1.0) && (!nm || *nm <= 1.0);
        return s;
    };
    EXPECT_EQ(Governing_Sub_Case({sub(0.5, 0.6), sub(0.7, 0.4), sub(0.2, 0.3)}), 1);
    EXPECT_EQ(Governing_Sub_Case({sub(0.5, 0.6), sub(0.5, 0.6)}), 0);
    EXPECT_EQ(Governing_Sub_Case({sub(0.9, 0.9), sub(std::nullopt, 1.2), sub(1.1, 0.9)}), 1);
    EXPECT_EQ(Governing_Sub_Case({sub(1.5, 1.5), sub(std::nullopt, std::nullopt)}), 1);
}

// Without a column the loads are checked as they are (end moments: the ends
// of larger magnitude); tension through Check_Loads has the sub-case "none".
TEST(ColumnCheck, WithoutColumnTheLoadsAsGiven) {
    const Computed c(Default_Model(12, 16, Four_Bars()));
    const TLoadChecker checker(c.surface, c.frames);
    const std::vector<TLoad> loads = {TLoad("a", 800.0, 60.0, -20.0),
                                      Ends("b", -200.0, {10.0, -30.0}, {5.0, 5.0})};
    const std::vector<TLoad_Result> plain =
        Check_Loads(loads, std::nullopt, c.model, c.surface, c.frames);
    ASSERT_EQ(plain.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(plain[i].column);
        const TLoadCheck direct = checker.Check(loads[i]);
        EXPECT_EQ(plain[i].check.eta_M, direct.eta_M);
        EXPECT_EQ(plain[i].check.eta_NM, direct.eta_NM);
    }
    EXPECT_EQ(plain[1].checked.MEdx, -30.0);
    const std::vector<TLoad_Result> col =
        Check_Loads(loads, Column(4.0, 4.0, 1.0), c.model, c.surface, c.frames);
    EXPECT_EQ(col[1].column->Governing().which, TColumn_Case::none);
    EXPECT_EQ(col[1].checked.MEdx, -30.0);
    EXPECT_EQ(col[1].check.eta_NM, plain[1].check.eta_NM);
}

// An L-shaped section is not symmetric: the two senses of a pure axial load
// give different ratios and the weaker sense governs; n_bal from the surface
// differs between the senses too, and each sub-case uses its own.
TEST(ColumnCheck, LShapeSignsMatter) {
    const Computed c(L_Model(24));
    TColumn column = Column(5.0, 5.0, 1.0);
    column.n_bal_surface = true;
    const std::vector<TLoad_Result> r =
        Check_Loads({TLoad("axial", 1500.0, 0.0, 0.0)}, column, c.model, c.surface, c.frames);
    const TColumn_Load& col = *r[0].column;
    ASSERT_EQ(col.cases.size(), 4u);
    const TColumn_Sub_Case& x_plus = *Find(col, TColumn_Case::x_plus);
    const TColumn_Sub_Case& x_minus = *Find(col, TColumn_Case::x_minus);
    EXPECT_GT(x_plus.dir[0].M_Ed, 0.0);
    EXPECT_LT(x_minus.dir[0].M_Ed, 0.0);
    EXPECT_NE(x_plus.dir[0].n_bal, x_minus.dir[0].n_bal);
    ASSERT_TRUE(x_plus.check.eta_NM && x_minus.check.eta_NM);
    EXPECT_GT(std::fabs(*x_plus.check.eta_NM - *x_minus.check.eta_NM), 0.01);
    double worst = 0.0;
    for (const TColumn_Sub_Case& s : col.cases)
        worst =
            std::max(worst, std::max(s.check.eta_M.value_or(0.0), s.check.eta_NM.value_or(0.0)));
    const TLoadCheck& g = col.Governing().check;
    EXPECT_EQ(std::max(g.eta_M.value_or(0.0), g.eta_NM.value_or(0.0)), worst);
    // The section is symmetric about x = y: x+ and y+ agree.
    const TColumn_Sub_Case& y_plus = *Find(col, TColumn_Case::y_plus);
    EXPECT_NEAR(*x_plus.check.eta_NM, *y_plus.check.eta_NM, 1e-6);
}

// n_bal = surface: n at the largest moment of the section's own M-N curve.
// The reference is read from the frames themselves: over the capacity curves'
// points with My = 0 (the doubly symmetric rectangle has whole frames of
// them) the one of largest Mx > 0, its N / (Ac fcd). The surface's levels lie
// (Nmax - Nmin) / L apart, so the tolerance is one level spacing in n.
TEST(ColumnCheck, NBalFromTheSurfaceIsTheMNCurvesPeak) {
    const Computed c(Default_Model(16, 24, Four_Bars()));
    const TColumn_Section s = Column_Section(c.model);
    double peak_M = -1.0, peak_N = 0.0;
    for (const auto& frame : c.frames)
        for (const TCurvePoint& p : frame->curve)
            if (std::fabs(p.My) < 1e-9 * std::fabs(p.Mx) && p.Mx > peak_M) {
                peak_M = p.Mx;
                peak_N = p.N;
            }
    ASSERT_GT(peak_M, 0.0);
    const double reference = peak_N / (s.Ac * s.fcd * 1000.0);
    const double tolerance =
        (c.surface.Nmax - c.surface.Nmin) / c.surface.level_count / (s.Ac * s.fcd * 1000.0);
    TColumn column = Column(6.0, 6.0, 0.0);
    column.n_bal_surface = true;
    const TN_Bal n_bal = Column_N_Bal(column, s, TLoadChecker(c.surface, c.frames));
    EXPECT_NEAR(n_bal[0], reference, tolerance);
    EXPECT_NEAR(n_bal[1], reference, tolerance); // the section is symmetric
    EXPECT_GT(reference, 0.2);
    EXPECT_LT(reference, 0.7);
    // A numeric n_bal is taken as given in every direction.
    column.n_bal_surface = false;
    column.n_bal = 0.55;
    EXPECT_EQ(Column_N_Bal(column, s, TLoadChecker(c.surface, c.frames)), N_Bal(0.55));
}

// ---------------------------------------------------------------------------
// Refused inputs: each names its field.

TEST(ColumnInput, BadValuesNameTheirField) {
    const TColumn_Section s = Square_Section(); // 1 + omega = 1.249182
    const struct {
        void (*set)(TColumn&);
        TColumn_Field field;
    } cases[] = {
        {[](TColumn& c) { c.l0[0] = 0.0; }, TColumn_Field::l0},
        {[](TColumn& c) { c.l0[1] = -4.0; }, TColumn_Field::l0},
        {[](TColumn& c) { c.l0[0] = std::numeric_limits<double>::infinity(); }, TColumn_Field::l0},
        {[](TColumn& c) { c.l0[1] = std::numeric_limits<double>::quiet_NaN(); }, TColumn_Field::l0},
        {[](TColumn& c) { c.phi_ef = -0.1; }, TColumn_Field::phi_ef},
        {[](TColumn& c) { c.c = 0.0; }, TColumn_Field::c},
        {[](TColumn& c) { c.c = -8.0; }, TColumn_Field::c},
        {[](TColumn& c) { c.length = 0.0; }, TColumn_Field::length},
        {[](TColumn& c) { c.length = -3.0; }, TColumn_Field::length},
        {[](TColumn& c) { c.n_bal = 0.0; }, TColumn_Field::n_bal},
        {[](TColumn& c) { c.n_bal = 1.25; }, TColumn_Field::n_bal},
    };
    for (const auto& k : cases) {
        TColumn column = Column(4.0, 4.0, 2.0);
        k.set(column);
        try {
            Check_Column_Input(column, s);
            ADD_FAILURE() << "accepted a case of field " << int(k.field);
        } catch (const Column_Input_Error& e) {
            EXPECT_EQ(e.Field(), k.field) << e.what();
        }
    }
    // At the edges of what is allowed: accepted.
    TColumn edge = Column(0.001, 30.0, 0.0);
    edge.length = 0.5;
    edge.c = 8.0;
    edge.n_bal = 1.249;
    EXPECT_NO_THROW(Check_Column_Input(edge, s));
    edge.n_bal_surface = true;
    edge.n_bal = 7.0; // not used when taken from the surface
    EXPECT_NO_THROW(Check_Column_Input(edge, s));
}

} // namespace

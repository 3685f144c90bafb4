// The angle frame: hand-checkable points of the capacity curve, the extremes
// of N, the cut at a given N and the symmetry of opposite frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/unt_struktury.h"
#include "tests/common/model_fixtures.h"
#include "text/skorva_error.h"

namespace {

std::unique_ptr<TRamka_DXF> Computed_Frame(const TGlobal& g, int angle) {
    auto f = std::make_unique<TRamka_DXF>(g, angle);
    f->Prepare();
    f->Compute_Curve();
    return f;
}

TEST(Frame, DepthIsTheBoxSeenAlongV) {
    const TGlobal g = Default_Model(10, 10);
    struct Case {
        int angle;
        double depth;
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {{0, 0.6},
                          {90, 0.4},
                          {180, 0.6},
                          {270, 0.4},
                          {45, r * 0.4 + r * 0.6},
                          {135, r * 0.4 + r * 0.6},
                          {315, r * 0.4 + r * 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        TRamka_DXF f(g, c.angle);
        EXPECT_NEAR(f.depth, c.depth, 1e-15);
        EXPECT_EQ(f.box_width, 0.4);
        EXPECT_EQ(f.box_height, 0.6);
    }
    EXPECT_EQ(TRamka_DXF(g, 360).depth, 0.0); // outside 0..359: left at zero
    EXPECT_EQ(TRamka_DXF(g, -1).depth, 0.0);
}

// Default section, frame 0 (compressed edge at the top), no bars.
// fcd = 50 / 1.4; the whole section at fcd carries 1000 * fcd * 0.24 kN.
TEST(Frame, DefaultSectionHandChecks) {
    const TGlobal g = Default_Model();
    const auto f = Computed_Frame(g, 0);
    ASSERT_EQ(f->curve.size(), 501u);
    const double squash = 1000 * g.fcd * 0.24;

    // Point 0: no cell centre within 0.0001 * depth of the compressed edge, and
    // concrete carries no tension.
    EXPECT_EQ(f->curve[0].N, 0.0);
    EXPECT_EQ(f->curve[0].My, 0.0);

    // Point 100, xi = 1: eps_cu2 at the top, zero at the bottom. The
    // parabola-rectangle block gives N = 17/21 * fcd * b * h, acting at
    // 99/238 * h below the top: My = N * (0.3 - 99/238 * 0.6) = 349.8 kNm.
    // The 100-row midpoint grid is within 0.05 % of the continuous block.
    EXPECT_NEAR(f->curve[100].N, 17.0 / 21.0 * squash, 17.0 / 21.0 * squash * 5e-4);
    EXPECT_NEAR(f->curve[100].My, 17.0 / 21.0 * squash * (0.3 - 99.0 / 238.0 * 0.6), 0.5);
    EXPECT_NEAR(f->curve[100].My, 350.0, 1.0);
    EXPECT_NEAR(f->curve[100].Mx, 0.0, 1e-9);

    // Point 500, xi = 5000: the whole section at fcd, no moments. The plane
    // turns about the eps_c2 point, so cells below it sit a few ten-thousandths
    // of a per mille under 2: the parabola there is within 2e-8 of fcd.
    EXPECT_NEAR(f->curve[500].N, squash, squash * 1e-8);
    EXPECT_NEAR(f->curve[500].Mx, 0.0, 1e-9);
    EXPECT_NEAR(f->curve[500].My, 0.0, 1e-4);

    // N grows along the curve; the extremes leave point 500 out.
    for (int k = 1; k <= 500; ++k)
        EXPECT_GE(f->curve[std::size_t(k)].N, f->curve[std::size_t(k - 1)].N) << k;
    EXPECT_EQ(f->N_bottom, f->curve[0].N);
    EXPECT_EQ(f->N_top, f->curve[499].N);
    EXPECT_LT(f->N_top, f->curve[500].N);
}

// Four bars of 4,02 cm² at (±0,15, ±0,25), fyd 435, Es 200: eps_yd = 2.175.
TEST(Frame, FourBarsAtTensionAndCompressionEnds) {
    const TGlobal g = Default_Model(50, 100, Four_Bars());
    const auto f = Computed_Frame(g, 0);
    const double As = 4 * 4.02e-4;
    // Point 0: every bar far beyond yield in tension; concrete carries nothing.
    EXPECT_NEAR(f->curve[0].N, -1000 * 435 * As, 1e-9);
    // Bars symmetric: their moments cancel at point 0.
    EXPECT_NEAR(f->curve[0].Mx, 0.0, 1e-9);
    EXPECT_NEAR(f->curve[0].My, 0.0, 1e-9);
    // Point 500: bars strained by about 2 per mille stay elastic:
    // 1000 * 2 * Es * area each (the strain is 2 within 2e-4 per mille).
    const double concrete = 1000 * g.fcd * 0.24;
    const double steel = 1000 * 2 * 200 * As;
    EXPECT_NEAR(f->curve[500].N - concrete, steel, steel * 2e-4);
    EXPECT_LT(f->curve[500].N - concrete, 1000 * 435 * As); // below yield
}

// One cell at the centre of the box, frame 0, point 100 (xi = 1): the cell
// sits half way down the compressed depth, so its strain is eps_cu2 / 2.
TEST(Frame, ConcreteLawChangesAboveFck50) {
    struct Case {
        const char* fck_text;
        double fck;
    };
    const Case cases[] = {{"50", 50.0}, {"50,5", 50.5}, {"70", 70.0}, {"90", 90.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fck_text);
        const TGlobal g = Default_Model(1, 1, {}, c.fck_text);
        const auto f = Computed_Frame(g, 0);
        double expected_factor;
        if (c.fck <= 50) {
            // eps = 1.75: 1 - (1 - 1.75/2)^2 = 0.984375
            expected_factor = 0.984375;
        } else {
            // EN 1992-1-1 table 3.1
            const double q = std::pow((90 - c.fck) / 100, 4);
            const double n = 1.4 + 23.4 * q;
            const double eps_c2 = 2.0 + 0.085 * std::pow(c.fck - 50, 0.53);
            const double eps_cu2 = 2.6 + 35 * q;
            const double eps = eps_cu2 / 2;
            expected_factor = eps > eps_c2 ? 1.0 : 1 - std::pow(1 - eps / eps_c2, n);
        }
        EXPECT_NEAR(f->curve[100].N, expected_factor * 1000 * g.fcd * 0.24,
                    1e-9 * 1000 * g.fcd * 0.24);
    }
    // fck 50 on the continuous side of the law would give 0.9838: the constant
    // limits 2 and 3.5 must be used for fck exactly 50.
    const TGlobal g50 = Default_Model(1, 1, {}, "50");
    EXPECT_NEAR(Computed_Frame(g50, 0)->curve[100].N / (1000 * g50.fcd * 0.24), 0.984375, 1e-14);
}

TEST(Frame, OppositeFramesOfSymmetricSection) {
    const TGlobal g = Default_Model(20, 20, Four_Bars());
    for (int angle : {0, 30, 90, 137}) {
        SCOPED_TRACE(angle);
        const auto a = Computed_Frame(g, angle);
        const auto b = Computed_Frame(g, angle + 180);
        for (int k = 0; k <= 500; k += 5) {
            const auto& p = a->curve[std::size_t(k)];
            const auto& q = b->curve[std::size_t(k)];
            const double tol = 1e-9 * (1 + std::fabs(p.N));
            EXPECT_NEAR(p.N, q.N, tol) << k;
            EXPECT_NEAR(p.Mx, -q.Mx, tol) << k;
            EXPECT_NEAR(p.My, -q.My, tol) << k;
        }
    }
    // Frames 0 and 180 of a section symmetric about the x axis: equal N and Mx,
    // opposite My.
    const auto f0 = Computed_Frame(g, 0);
    const auto f180 = Computed_Frame(g, 180);
    EXPECT_NEAR(f0->curve[100].My, -f180->curve[100].My, 1e-9);
    EXPECT_NEAR(f0->curve[100].Mx, f180->curve[100].Mx, 1e-9);
    EXPECT_GT(f0->curve[100].My, 100.0);
    // Frame 90 compresses the left edge: Mx negative.
    EXPECT_LT(Computed_Frame(g, 90)->curve[100].Mx, -50.0);
}

TEST(Frame, MomentsReferToTheCentroid) {
    // An opening in the right half moves the centroid left; under (almost)
    // uniform compression the moment about the centroid vanishes, while about
    // the box centre it would be N * x_sc.
    const TGlobal g = Model_With_Opening();
    ASSERT_NEAR(g.x_sc, -0.02, 1e-12);
    const auto f = Computed_Frame(g, 0);
    EXPECT_NEAR(f->curve[500].N, 1000 * g.fcd * 0.20, 1e-4);
    EXPECT_NEAR(f->curve[500].Mx, 0.0, 1e-6); // about the box centre: N * 0.02 = 143 kNm
    EXPECT_NEAR(f->curve[500].My, 0.0, 1e-4);
}

TEST(Frame, CutAtN) {
    const TGlobal g = Default_Model(20, 20, Four_Bars());
    const auto f = Computed_Frame(g, 30);
    const auto& c = f->curve;

    // Exactly at the N of a curve point: that point's moments, found by the search.
    for (int k : {0, 137, 250, 499}) {
        SCOPED_TRACE(k);
        const TCurveCut cut = f->Cut_At_N(c[std::size_t(k)].N);
        EXPECT_EQ(cut.M.x, c[std::size_t(k)].Mx);
        EXPECT_EQ(cut.M.y, c[std::size_t(k)].My);
    }

    // Below point 0: point 0.
    TCurveCut cut = f->Cut_At_N(c[0].N - 1000);
    EXPECT_EQ(cut.index, 0);
    EXPECT_EQ(cut.M.x, c[0].Mx);
    EXPECT_EQ(cut.M.y, c[0].My);

    // Above point 499 (even above 500): a thousandth of the way from 498 to 499.
    for (double n : {c[499].N + 1.0, c[500].N + 1000}) {
        cut = f->Cut_At_N(n);
        EXPECT_EQ(cut.index, 498);
        EXPECT_DOUBLE_EQ(cut.M.x, c[498].Mx + 0.001 * (c[499].Mx - c[498].Mx));
        EXPECT_DOUBLE_EQ(cut.M.y, c[498].My + 0.001 * (c[499].My - c[498].My));
    }

    // Half way between two points: linear interpolation in N.
    const double mid = (c[200].N + c[201].N) / 2;
    cut = f->Cut_At_N(mid);
    EXPECT_EQ(cut.index, 200);
    const double t = (mid - c[200].N) / (c[201].N - c[200].N + 0.00001);
    EXPECT_DOUBLE_EQ(cut.M.x, c[200].Mx + t * (c[201].Mx - c[200].Mx));
    EXPECT_NEAR(cut.M.y, (c[200].My + c[201].My) / 2, 1e-5);

    // Within 0.00001 kN above a point: that point, no interpolation.
    cut = f->Cut_At_N(c[300].N + 0.000005);
    EXPECT_EQ(cut.M.y, c[300].My);
}

TEST(Frame, ModelThatDoesNotMatchItsGridIsRefused) {
    TGlobal g = Default_Model(10, 10);
    g.div_x = 20; // grid not rebuilt
    TRamka_DXF f(g, 0);
    EXPECT_THROW(f.Prepare(), Skorva_Error);
    TGlobal h = Default_Model(10, 10);
    TRamka_DXF unprepared(h, 0);
    EXPECT_THROW(unprepared.Compute_Curve(), Skorva_Error);
    EXPECT_THROW(unprepared.Cut_At_N(0.0), Skorva_Error);
}

} // namespace

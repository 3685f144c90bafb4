// Vertical cut: angle reading, ray crossings per level, branch runs, M-N
// curves with their axis points, the join, the sector mask and the planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "surface/cut_vertical.h"
#include "text/skorva_error.h"

namespace {

constexpr double pi = 3.14159265358979323846;

double Rad(double degrees) {
    return degrees * pi / 180.0;
}

TEST(CutVerticalAngles, EditsReadAsTheWindowReadsThem) {
    struct Case {
        const char* text;
        int def;
        int alfa;
    };
    const Case cases[] =
        {
            {"abc", 0, 0},     {"abc", 180, 180}, {"-30", 0, 0},
            {"-30", 180, 0}, // negatives are not wrapped
            {"725", 0, 5},     {"5,5", 0, 0},     {"5,5", 180, 180},
            {"5.5", 180, 180}, {"360", 0, 0},     {"400", 180, 40},
            {"90", 0, 90},     {"359", 0, 359},   {"", 180, 180},
        };
    for (const Case& c : cases)
        EXPECT_EQ(Read_Cut_Angle(c.text, c.def), c.alfa) << c.text << " / " << c.def;
    EXPECT_EQ(Normalise_Angle(-90), 0);
    EXPECT_EQ(Normalise_Angle(720), 0);
    EXPECT_EQ(Normalise_Angle(185), 185);
}

// A regular polygon of n vertices at radius R around (cx, cy), vertex i at
// angle (i + 0.5) * 360 / n degrees, so that no vertex lies on a ray at a
// whole degree when n = 360.
std::vector<TPoint2D> Polygon(int n, double R, double cx = 0.0, double cy = 0.0) {
    std::vector<TPoint2D> row;
    for (int i = 0; i < n; ++i) {
        const double a = Rad((i + 0.5) * 360.0 / n);
        row.push_back({cx + R * std::cos(a), cy + R * std::sin(a)});
    }
    return row;
}

TRadii Level(int alfa, const std::vector<TPoint2D>& row, double level_N = 0.0,
             std::vector<double> N_top = {}) {
    if (N_top.empty()) N_top.assign(row.size(), 1e9);
    TRadii out;
    TCrossingRay(alfa).Level(row.data(), N_top.data(), int(row.size()), level_N, &out);
    return out;
}

TEST(CutVerticalCrossings, ConvexContourAroundOriginGivesOuterOnly) {
    // The ray meets the 360-gon in the middle of a chord: r = R cos(0.5°).
    const std::vector<TPoint2D> circle = Polygon(360, 200.0);
    const double r = 200.0 * std::cos(Rad(0.5));
    for (int alfa : {0, 5, 45, 89, 90, 91, 135, 180, 185, 225, 269, 270, 271, 315, 359}) {
        const TRadii radii = Level(alfa, circle);
        EXPECT_NEAR(radii.outer, r, 1e-9) << alfa;
        EXPECT_EQ(radii.inner, -1.0) << alfa;
    }
}

TEST(CutVerticalCrossings, ContourBesideTheOriginIsMetTwiceOrNotAtAll) {
    // Circle of radius 10 about (100, 100): the 45° ray passes through its
    // centre; the 225° ray's line does too, but behind the origin.
    const std::vector<TPoint2D> off = Polygon(360, 10.0, 100.0, 100.0);
    const double d = 100.0 * std::sqrt(2.0), chord = 10.0 * std::cos(Rad(0.5));
    const TRadii ahead = Level(45, off);
    EXPECT_NEAR(ahead.outer, d + chord, 1e-6);
    EXPECT_NEAR(ahead.inner, d - chord, 1e-6);
    // The contour lies entirely in the quadrant opposite to the 225° ray.
    const TRadii behind = Level(225, off);
    EXPECT_EQ(behind.outer, -1.0);
    EXPECT_EQ(behind.inner, -1.0);
    // On the My axis cases: a circle about (0, 100) is met twice by the up ray,
    // not at all by the down ray.
    const std::vector<TPoint2D> above = Polygon(360, 10.0, 0.0, 100.0);
    EXPECT_NEAR(Level(90, above).outer, 100.0 + chord, 1e-6);
    EXPECT_NEAR(Level(90, above).inner, 100.0 - chord, 1e-6);
    EXPECT_EQ(Level(270, above).outer, -1.0);
}

TEST(CutVerticalCrossings, VertexOnTheRayIsCountedOnce) {
    // The diamond's vertex (10, 0) lies on the 0° ray and (-10, 0) on its
    // line behind the origin: one crossing at the first, none at the second.
    const std::vector<TPoint2D> diamond = {{10.0, 0.0}, {0.0, 10.0}, {-10.0, 0.0}, {0.0, -10.0}};
    EXPECT_NEAR(Level(0, diamond).outer, 10.0, 1e-12);
    EXPECT_EQ(Level(0, diamond).inner, -1.0);
    // The same behind the origin for the 180° ray, and on the My axis.
    EXPECT_NEAR(Level(180, diamond).outer, 10.0, 1e-12);
    EXPECT_EQ(Level(180, diamond).inner, -1.0);
    for (int alfa : {90, 270}) {
        EXPECT_NEAR(Level(alfa, diamond).outer, 10.0, 1e-12) << alfa;
        EXPECT_EQ(Level(alfa, diamond).inner, -1.0) << alfa;
    }
    // Lifted off the line by a hair, the vertex is crossed once as well.
    std::vector<TPoint2D> lifted = diamond;
    lifted[0].y = 1e-9;
    EXPECT_NEAR(Level(0, lifted).outer, 10.0, 1e-6);
    EXPECT_EQ(Level(0, lifted).inner, -1.0);
}

TEST(CutVerticalCrossings, ContourWithAVertexOnEveryWholeDegreeIsMetOnce) {
    // Vertices at whole degrees put a vertex on (or within rounding of) every
    // cut ray, as the frames of a symmetric section do on its symmetry axes.
    // At 180° the ray is the negative Mx axis; a slope of tan(pi) = -1.2e-16
    // would tilt its line into the second quadrant there and lose the crossing.
    std::vector<TPoint2D> polygon;
    for (int i = 0; i < 360; ++i)
        polygon.push_back({150.0 * std::cos(Rad(i)), 150.0 * std::sin(Rad(i))});
    for (int alfa = 0; alfa < 360; ++alfa) {
        const TRadii radii = Level(alfa, polygon);
        EXPECT_NEAR(radii.outer, 150.0, 1e-9) << alfa;
        EXPECT_EQ(radii.inner, -1.0) << alfa;
    }
}

TEST(CutVerticalCrossings, SegmentsAboveTheirFrameTopAreSkippedButNotTheClosingOne) {
    // Square of four frames; the 0° ray meets the closing segment (3 -> 0),
    // the 180° ray the segment (1 -> 2).
    const std::vector<TPoint2D> square = {
        {10.0, 10.0}, {-10.0, 10.0}, {-10.0, -10.0}, {10.0, -10.0}};
    const std::vector<double> low = {100.0, 100.0, 100.0, 100.0};
    EXPECT_NEAR(Level(0, square, 500.0, low).outer, 10.0, 1e-12);
    EXPECT_EQ(Level(180, square, 500.0, low).outer, -1.0);
    EXPECT_NEAR(Level(180, square, 500.0, {100.0, 500.0, 100.0, 100.0}).outer, 10.0, 1e-9);
    EXPECT_EQ(Level(180, square, 500.1, {100.0, 500.0, 100.0, 100.0}).outer, -1.0);
}

// A zigzag across the 0° ray with the given number of crossings, closed by a
// return path that stays above the ray.
std::vector<TPoint2D> Zigzag(int crossings) {
    std::vector<TPoint2D> row;
    for (int i = 0; i <= crossings; ++i)
        row.push_back({10.0 + i, (i % 2 == 0) ? 1.0 : -1.0});
    if (row.back().y < 0.0) row.push_back({11.0 + crossings, 1.0});
    row.push_back({11.0 + crossings, 5.0});
    row.push_back({10.0, 5.0});
    return row;
}

TEST(CutVerticalCrossings, MoreThanFiftyCrossingsAreRefused) {
    const TRadii fifty = Level(0, Zigzag(50));
    EXPECT_NEAR(fifty.outer, 59.5, 1e-9);
    EXPECT_NEAR(fifty.inner, 10.5, 1e-9);
    try {
        Level(0, Zigzag(51));
        FAIL() << "51 crossings accepted";
    } catch (const Skorva_Error& e) {
        EXPECT_NE(std::string(e.what()).find("more than 50"), std::string::npos) << e.what();
    }
}

TEST(CutVerticalCrossings, PassCoversEveryLevel) {
    TSurface s;
    s.level_count = 3;
    s.level_N = {-100.0, 0.0, 100.0, 200.0};
    for (double R : {50.0, 100.0, 80.0, 0.0})
        s.level_M.push_back(Polygon(360, R));
    // The top level shrinks to the origin: no crossing there.
    const std::vector<double> N_top(360, 200.0);
    std::vector<TRadii> radii;
    Crossing_Pass(s, N_top, 30, radii);
    ASSERT_EQ(radii.size(), 4u);
    EXPECT_NEAR(radii[1].outer, 100.0 * std::cos(Rad(0.5)), 1e-9);
    EXPECT_EQ(radii[3].outer, -1.0);
    // Levels that are not one point per frame are refused.
    const std::vector<double> N_top_short(359, 200.0);
    EXPECT_THROW(Crossing_Pass(s, N_top_short, 30, radii), Skorva_Error);
}

// Radii of L + 1 levels from strings: per level outer and inner, -1 absent.
std::vector<TRadii> Radii(std::vector<double> outer, std::vector<double> inner) {
    std::vector<TRadii> radii(outer.size());
    for (std::size_t k = 0; k < outer.size(); ++k)
        radii[k] = {outer[k], k < inner.size() ? inner[k] : -1.0};
    return radii;
}

TEST(CutVerticalRuns, OuterAndInnerRuns) {
    struct Case {
        const char* name;
        std::vector<double> outer, inner;
        TBranchRuns want;
    };
    const double A = -1.0;
    const Case cases[] = {
        // L = 5: level 5 is never part of a run.
        {"outer everywhere", {10, 20, 30, 20, 10, 5}, {}, {0, 4, 5, 4}},
        {"gap ends the outer run", {A, 20, 30, A, 10, 5}, {}, {1, 2, 5, 4}},
        {"nothing below the top", {A, A, A, A, A, 5}, {}, {5, 4, 5, 4}},
        // Inner runs of 3 and 3 levels: the first stays (ends meet the outer
        // ends within 5 kNm).
        {"inner 3 and 3",
         {10, 20, 30, 40, 50, 60, 70, 80, 5},
         {A, 9, 9, 9, A, 11, 11, 11, A},
         {0, 7, 1, 3}},
        // 3 and 4: the longer second run replaces it.
        {"inner 3 and 4",
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 5},
         {A, 9, 9, 9, A, 11, 11, 11, 11, A},
         {0, 8, 5, 8}},
        // An inner run farther than 5 kNm from the outer ends is dropped.
        {"inner not connected", {10, 20, 30, 40, 5}, {A, 1, 1, A, A}, {0, 3, 4, 3}},
        // Connected through the outer run's top: |outer(last) - inner(first)| <= 5.
        {"inner connected at the top", {10, 20, 30, 40, 5}, {A, 36, 38, A, A}, {0, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<double> inner = c.inner;
        inner.resize(c.outer.size(), -1.0);
        const TBranchRuns runs = Find_Branch_Runs(Radii(c.outer, inner));
        EXPECT_EQ(runs.outer_first, c.want.outer_first) << c.name;
        EXPECT_EQ(runs.outer_last, c.want.outer_last) << c.name;
        EXPECT_EQ(runs.inner_first, c.want.inner_first) << c.name;
        EXPECT_EQ(runs.inner_last, c.want.inner_last) << c.name;
    }
}

std::vector<double> Levels(double from, double step, int count) {
    std::vector<double> N;
    for (int k = 0; k < count; ++k)
        N.push_back(from + step * k);
    return N;
}

TEST(CutVerticalCurve, CommonCaseAxisBranchAxis) {
    // L = 4; outer radii grow then shrink.
    const std::vector<double> N = Levels(-200.0, 100.0, 5); // -200 .. 200
    const std::vector<TRadii> radii = Radii({10, 30, 40, 20, 7}, {});
    const TBranchRuns runs = Find_Branch_Runs(radii);
    const TTabPunkt c = Build_MN_Curve(radii, runs, N);
    ASSERT_EQ(c.size(), 6u); // 4 outer levels + 2 axis points
    // Lower axis point: line through (10, -200) and (30, -100) at M = 0.
    EXPECT_EQ(c[0].x, 0.0);
    EXPECT_DOUBLE_EQ(c[0].y, -200.0 - 10.0 * (-200.0 - -100.0) / (10.0 - 30.0));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c[std::size_t(k) + 1].x, radii[std::size_t(k)].outer);
        EXPECT_EQ(c[std::size_t(k) + 1].y, N[std::size_t(k)]);
    }
    // Upper axis point: line through (20, 100) and (40, 0).
    EXPECT_DOUBLE_EQ(c[5].y, 100.0 - 20.0 * (100.0 - 0.0) / (20.0 - 40.0));
}

TEST(CutVerticalCurve, EqualEndRadiiPutTheAxisPointHalfAStepBeyond) {
    const std::vector<double> N = Levels(-200.0, 100.0, 5);
    const std::vector<TRadii> radii = Radii({10, 10.0005, 20, 20.0004, 5}, {});
    const TTabPunkt c = Build_MN_Curve(radii, Find_Branch_Runs(radii), N);
    EXPECT_DOUBLE_EQ(c[0].y, -250.0);
    EXPECT_DOUBLE_EQ(c.back().y, 150.0);
}

TEST(CutVerticalCurve, OneLevelRunUsesItsNeighbourOutsideTheRun) {
    // Only level 2 is crossed; its neighbours 1 and 3 have no crossing
    // (radius -1) but lie inside 0..L.
    const std::vector<double> N = Levels(0.0, 10.0, 6);
    const std::vector<TRadii> radii = Radii({-1, -1, 30, -1, -1, -1}, {});
    const TBranchRuns runs = Find_Branch_Runs(radii);
    ASSERT_EQ(runs.outer_first, 2);
    ASSERT_EQ(runs.outer_last, 2);
    const TTabPunkt c = Build_MN_Curve(radii, runs, N);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_DOUBLE_EQ(c[0].y, 20.0 - 30.0 * (20.0 - 30.0) / (30.0 - -1.0));
    EXPECT_EQ(c[1].x, 30.0);
    EXPECT_DOUBLE_EQ(c[2].y, 20.0 - 30.0 * (20.0 - 10.0) / (30.0 - -1.0));
}

TEST(CutVerticalCurve, DegenerateRunsAreRefused) {
    const std::vector<double> N = Levels(0.0, 10.0, 4);
    // No crossing at levels 0..L-1 (level L does not count).
    const std::vector<TRadii> none = Radii({-1, -1, -1, 30}, {});
    EXPECT_THROW(Build_MN_Curve(none, Find_Branch_Runs(none), N), Skorva_Error);
    // A run of level 0 alone: its upper end would need level -1.
    const std::vector<TRadii> bottom = Radii({30, -1, -1, -1}, {});
    try {
        Build_MN_Curve(bottom, Find_Branch_Runs(bottom), N);
        FAIL() << "a run at level 0 alone was accepted";
    } catch (const Skorva_Error& e) {
        EXPECT_NE(std::string(e.what()).find("outside"), std::string::npos) << e.what();
    }
}

TEST(CutVerticalCurve, InnerRunOnTheCompressionSideRunsUpOuterDownInner) {
    // Case P: the contours near the top lie beside the origin, the ray meets
    // them twice at levels 3..5.
    const std::vector<double> N = Levels(-100.0, 100.0, 8); // -100 .. 600
    const double A = -1.0;
    const std::vector<TRadii> radii =
        Radii({10, 30, 40, 42, 40, 34, A, A}, {A, A, A, 38, 20, 31, A, A});
    const TBranchRuns runs = Find_Branch_Runs(radii);
    ASSERT_EQ(runs.inner_first, 3);
    ASSERT_EQ(runs.inner_last, 5);
    const TTabPunkt c = Build_MN_Curve(radii, runs, N);
    ASSERT_EQ(c.size(), 6u + 3u + 2u);
    EXPECT_EQ(c[1].y, -100.0); // outer upward from level 0
    EXPECT_EQ(c[6].x, 34.0);   // outer top, level 5
    EXPECT_EQ(c[7].x, 31.0);   // inner listed downward from level 5
    EXPECT_EQ(c[9].x, 38.0);   // ... to level 3
    // Last point: the axis point of the inner branch's lower end (3, 4).
    EXPECT_DOUBLE_EQ(c[10].y, 200.0 - 38.0 * (200.0 - 300.0) / (38.0 - 20.0));
}

TEST(CutVerticalCurve, InnerRunInTensionComesFirst) {
    // Case A: the inner run lies at negative N (levels 0..1).
    const std::vector<double> N = Levels(-300.0, 100.0, 6); // -300 .. 200
    const double A = -1.0;
    const std::vector<TRadii> radii = Radii({12, 30, 40, 35, 20, A}, {8, 16, A, A, A, A});
    const TBranchRuns runs = Find_Branch_Runs(radii);
    ASSERT_EQ(runs.inner_first, 0);
    ASSERT_EQ(runs.inner_last, 1);
    const TTabPunkt c = Build_MN_Curve(radii, runs, N);
    ASSERT_EQ(c.size(), 5u + 2u + 2u);
    // Point 0: the inner branch's upper end (1, 0), as the run is listed
    // downward; then inner 16, 8, then outer upward.
    EXPECT_DOUBLE_EQ(c[0].y, -200.0 - 16.0 * (-200.0 - -300.0) / (16.0 - 8.0));
    EXPECT_EQ(c[1].x, 16.0);
    EXPECT_EQ(c[2].x, 8.0);
    EXPECT_EQ(c[3].x, 12.0);
    EXPECT_EQ(c[7].x, 20.0);
    EXPECT_DOUBLE_EQ(c[8].y, 100.0 - 20.0 * (100.0 - 0.0) / (20.0 - 35.0));
}

TEST(CutVerticalCurve, AxisPointNextToAZeroRadiusTakesItsN) {
    const std::vector<double> N = Levels(-200.0, 100.0, 5);
    const std::vector<TRadii> radii = Radii({0.0005, 30, 40, 0.0002, 5}, {});
    const TTabPunkt c = Build_MN_Curve(radii, Find_Branch_Runs(radii), N);
    EXPECT_EQ(c[0].y, -200.0);
    EXPECT_EQ(c.back().y, 100.0);
}

TEST(CutVerticalCurve, JoinMakesBothCurvesMeetOnTheAxis) {
    TTabPunkt c1 = {{0, -100}, {10, 0}, {0, 300}};
    TTabPunkt c2 = {{0, -140}, {10, 0}, {12, 100}, {0, 340}};
    Join_MN_Curves(c1, c2);
    EXPECT_EQ(c1.front().y, -120.0);
    EXPECT_EQ(c2.front().y, -120.0);
    EXPECT_EQ(c1.back().y, 320.0);
    EXPECT_EQ(c2.back().y, 320.0);
    EXPECT_EQ(c2[2].y, 100.0);
}

TEST(CutVerticalSector, MaskBetweenTheTwoPlanes) {
    struct Case {
        double theta; // degrees; NaN-free points at radius 10
        bool outside_5_185;
    };
    const Case cases[] = {
        {3.0, true},    {5.5, false},  {45.0, false}, {95.0, false}, {179.0, false},
        {184.5, false}, {185.5, true}, {200.0, true}, {300.0, true}, {359.0, true},
    };
    const TSectorTest forward(5, 185), backward(185, 5);
    for (const Case& c : cases) {
        const double x = 10.0 * std::cos(Rad(c.theta)), y = 10.0 * std::sin(Rad(c.theta));
        EXPECT_EQ(forward.Outside(x, y), c.outside_5_185) << c.theta;
        EXPECT_EQ(backward.Outside(x, y), !c.outside_5_185) << c.theta;
    }
    // Points on the axes and the origin are outside for every pair of angles.
    for (const TSectorTest& s : {forward, backward, TSectorTest(0, 359), TSectorTest(90, 270)}) {
        for (const TPoint2D p :
             {TPoint2D{1, 0}, TPoint2D{0, 1}, TPoint2D{-1, 0}, TPoint2D{0, -1}, TPoint2D{0, 0}})
            EXPECT_TRUE(s.Outside(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST(CutVerticalSector, BoundariesOnTheAxesAndEqualAngles) {
    // 90..270: the left half plane.
    const TSectorTest left(90, 270);
    EXPECT_FALSE(left.Outside(-1.0, 5.0));
    EXPECT_FALSE(left.Outside(-1.0, -5.0));
    EXPECT_TRUE(left.Outside(1.0, 5.0));
    // 270..90 wraps through 0: the right half plane.
    const TSectorTest right(270, 90);
    EXPECT_FALSE(right.Outside(1.0, -5.0));
    EXPECT_TRUE(right.Outside(-1.0, 5.0));
    // 0..0: only the boundary ray, which lies on the axis.
    const TSectorTest none(0, 0);
    EXPECT_TRUE(none.Outside(1.0, 0.001));
    EXPECT_TRUE(none.Outside(-1.0, -0.001));
    // 45..45: points off the ray are outside.
    const TSectorTest ray(45, 45);
    EXPECT_TRUE(ray.Outside(1.0, 0.9));
    EXPECT_TRUE(ray.Outside(1.0, 1.1));
}

TEST(CutVerticalSector, PlaneNormalIsPerpendicularToThePlane) {
    const TTabPunkt curve = {{0, -300}, {40, -200}, {80, 0}, {90, 300}, {50, 900}, {0, 1100}};
    for (int alfa : {0, 5, 90, 185, 300}) {
        const std::array<double, 3> n = Cut_Plane_Normal(curve, alfa);
        const double a = Rad(alfa);
        // In-plane directions: the ray's direction and the N axis.
        EXPECT_NEAR(n[0] * std::cos(a) + n[1] * std::sin(a), 0.0, 1e-9) << alfa;
        EXPECT_NEAR(n[2], 0.0, 1e-9) << alfa;
        EXPECT_GT(std::hypot(n[0], n[1]), 1.0) << alfa;
    }
}

} // namespace

namespace {

// A dome-shaped surface built by hand: at N the contour is a circle of radius
// M(N) = 300 sin(pi (N + 1000) / 4000) (zero at both ends), frame k's point at
// (k + 0.5)°, so no point lies on a ray at a whole degree. L = 100 levels
// from -1000 to 3000 kN; the frames' curves follow the same dome.
struct DomeFixture {
    TGlobal model;
    TTabRamka frames;
    TSurface surface;

    static double M(double N) { return 300.0 * std::sin(pi * (N + 1000.0) / 4000.0); }

    DomeFixture() {
        for (int k = 0; k < 360; ++k) {
            auto frame = std::make_unique<TRamka_DXF>(model, k);
            const double a = Rad(k + 0.5);
            frame->curve.resize(501);
            for (int j = 0; j <= 500; ++j) {
                const double N = -1000.0 + 8.0 * j;
                frame->curve[std::size_t(j)] = {M(N) * std::cos(a), M(N) * std::sin(a), N};
            }
            frame->N_bottom = -1000.0;
            frame->N_top = 3000.0;
            frames.push_back(std::move(frame));
        }
        surface.Nmin = -1000.0;
        surface.Nmax = 3000.0;
        surface.level_count = 100;
        for (int j = 0; j <= 100; ++j) {
            const double N = -1000.0 + 40.0 * j;
            surface.level_N.push_back(N);
            std::vector<TPoint2D> row;
            for (int k = 0; k < 360; ++k)
                row.push_back({M(N) * std::cos(Rad(k + 0.5)), M(N) * std::sin(Rad(k + 0.5))});
            surface.level_M.push_back(row);
        }
        surface.radii_alfa1.resize(101);
        surface.radii_alfa2.resize(101);
    }
};

TEST(CutVerticalSurface, DomeGivesTwoMeetingCurvesAndTheSectorMask) {
    DomeFixture d;
    const TVerticalCut cut = Cut_Vertical(d.surface, d.frames, 5, 185);
    EXPECT_EQ(cut.alfa1, 5);
    EXPECT_EQ(cut.alfa2, 185);
    // Levels 0 and 100 shrink to the origin: the outer run is 1..99.
    EXPECT_EQ(cut.runs1.outer_first, 1);
    EXPECT_EQ(cut.runs1.outer_last, 99);
    EXPECT_EQ(cut.runs1.inner_first, 100);
    ASSERT_EQ(cut.curve_MN1.size(), 101u);
    ASSERT_EQ(cut.curve_MN2.size(), 101u);
    for (std::size_t i = 1; i + 1 < cut.curve_MN1.size(); ++i) {
        const double N = -1000.0 + 40.0 * double(i);
        EXPECT_NEAR(cut.curve_MN1[i].x, DomeFixture::M(N) * std::cos(Rad(0.5)), 1e-6) << i;
        EXPECT_EQ(cut.curve_MN1[i].y, N);
        EXPECT_NEAR(cut.curve_MN2[i].x, cut.curve_MN1[i].x, 1e-6) << i;
    }
    // Joined: both curves leave and reach the N axis at the same N, near the
    // dome's ends.
    EXPECT_EQ(cut.curve_MN1.front().y, cut.curve_MN2.front().y);
    EXPECT_EQ(cut.curve_MN1.back().y, cut.curve_MN2.back().y);
    EXPECT_EQ(cut.curve_MN1.front().x, 0.0);
    EXPECT_NEAR(cut.curve_MN1.front().y, -1000.0, 1.0);
    EXPECT_NEAR(cut.curve_MN1.back().y, 3000.0, 1.0);
    // The radii of the cut replace the surface's.
    ASSERT_EQ(d.surface.radii_alfa1.size(), 101u);
    EXPECT_NEAR(d.surface.radii_alfa1[50].outer, 300.0 * std::cos(Rad(0.5)), 1e-6);

    // Mask: frames 5..184 (points at 5.5°..184.5°) lie in the sector; the
    // curves' first points sit at the origin (M = 0) and are always outside.
    ASSERT_EQ(cut.sector_mask.size(), 360u);
    for (int k = 0; k < 360; ++k) {
        const bool in_sector = k >= 5 && k <= 184;
        EXPECT_EQ(cut.sector_mask[std::size_t(k)][250], !in_sector) << k;
        EXPECT_TRUE(cut.sector_mask[std::size_t(k)][0]) << k;
    }
    // The two planes of 5° and 185° are one plane: parallel normals.
    const auto& n1 = cut.normal_alfa1;
    const auto& n2 = cut.normal_alfa2;
    EXPECT_NEAR(n1[0] * n2[1] - n1[1] * n2[0], 0.0,
                1e-6 * std::hypot(n1[0], n1[1]) * std::hypot(n2[0], n2[1]));
}

TEST(CutVerticalSurface, EqualAnglesGiveEqualRadii) {
    DomeFixture d;
    const TVerticalCut cut = Cut_Vertical(d.surface, d.frames, 30, 30);
    ASSERT_EQ(d.surface.radii_alfa1.size(), d.surface.radii_alfa2.size());
    for (std::size_t k = 0; k < d.surface.radii_alfa1.size(); ++k) {
        EXPECT_EQ(d.surface.radii_alfa1[k].outer, d.surface.radii_alfa2[k].outer);
        EXPECT_EQ(d.surface.radii_alfa1[k].inner, d.surface.radii_alfa2[k].inner);
    }
    ASSERT_EQ(cut.curve_MN1.size(), cut.curve_MN2.size());
    for (std::size_t i = 0; i < cut.curve_MN1.size(); ++i) {
        EXPECT_EQ(cut.curve_MN1[i].x, cut.curve_MN2[i].x);
        EXPECT_EQ(cut.curve_MN1[i].y, cut.curve_MN2[i].y);
    }
}

TEST(CutVerticalSurface, RefusedCutLeavesThePreviousRadii) {
    DomeFixture d;
    Cut_Vertical(d.surface, d.frames, 0, 180);
    const std::vector<TRadii> before = d.surface.radii_alfa1;

    // Level 50 becomes a zigzag across the 0° ray with 60 crossings, padded
    // with a return path above the ray to one point per frame.
    std::vector<TPoint2D> row;
    for (int i = 0; i <= 60; ++i)
        row.push_back({10.0 + i, (i % 2 == 0) ? 1.0 : -1.0});
    while (row.size() < 360)
        row.push_back({70.0 - 60.0 * double(row.size() - 61) / 299.0, 5.0});
    std::copy(row.begin(), row.end(), d.surface.level_M[50].begin());
    try {
        Cut_Vertical(d.surface, d.frames, 0, 180);
        FAIL() << "60 crossings accepted";
    } catch (const Skorva_Error& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("0°"), std::string::npos) << m;
        EXPECT_NE(m.find("more than 50"), std::string::npos) << m;
    }
    ASSERT_EQ(d.surface.radii_alfa1.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(d.surface.radii_alfa1[k].outer, before[k].outer);

    // An angle whose ray meets no contour: every level beside the origin in
    // the first quadrant, cut at 225°.
    DomeFixture shifted;
    for (const std::span<TPoint2D> level : shifted.surface.level_M)
        for (TPoint2D& p : level)
            p = {p.x / 10.0 + 100.0, p.y / 10.0 + 100.0};
    try {
        Cut_Vertical(shifted.surface, shifted.frames, 45, 225);
        FAIL() << "a ray without crossings was accepted";
    } catch (const Skorva_Error& e) {
        EXPECT_NE(std::string(e.what()).find("225°"), std::string::npos) << e.what();
    }
}

} // namespace

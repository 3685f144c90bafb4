// Standard sections (shape, sizes, bar layout) against closed-form
// properties and bar positions worked by hand; the creep coefficient of
// EN 1992-1-1 Annex B against a published worked value and two cases by hand;
// the effective length of 5.8.3.2 for the textbook end conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "column/bar_design.h"
#include "column/creep.h"
#include "column/effective_length.h"
#include "column/standard_section.h"
#include "compute/unt_watek_oblicz.h"
#include "files/unt_pliki.h"
#include "text/skorva_error.h"

namespace {

using std::numbers::pi;

// Area, centroid and second moments about the centroid of a contour, from
// its polygons (Green's theorem over each region; openings subtract).
//   A = 1/2 sum (x_i y_j - x_j y_i)
//   Sx = 1/6 sum (x_i y_j - x_j y_i)(x_i + x_j)  (first moment, integral of x)
//   Ixx = 1/12 sum (x_i y_j - x_j y_i)(x_i² + x_i x_j + x_j²)  (integral of x²)
struct Properties {
    double A = 0, xc = 0, yc = 0;
    double Ixx = 0, Iyy = 0; // integrals of (x - xc)² and (y - yc)² over the concrete
};

Properties Polygon_Properties(const TContour& contour) {
    double A = 0, Sx = 0, Sy = 0, Ixx = 0, Iyy = 0;
    std::size_t first = 0;
    for (std::size_t r = 0; r < contour.region_lines.size(); ++r) {
        double a = 0, sx = 0, sy = 0, ixx = 0, iyy = 0;
        for (int k = 0; k < contour.region_lines[r]; ++k) {
            const TLineRec& l = contour.contour_lines[first + std::size_t(k)];
            const double xi = l.x_pocz, yi = l.y_pocz, xj = l.x_kon, yj = l.y_kon;
            const double cross = xi * yj - xj * yi;
            a += cross / 2;
            sx += cross * (xi + xj) / 6;
            sy += cross * (yi + yj) / 6;
            ixx += cross * (xi * xi + xi * xj + xj * xj) / 12;
            iyy += cross * (yi * yi + yi * yj + yj * yj) / 12;
        }
        // Region 0 adds, openings subtract, whatever their sense of travel.
        const double sign = (r == 0 ? 1.0 : -1.0) * (a < 0 ? -1.0 : 1.0);
        A += sign * a, Sx += sign * sx, Sy += sign * sy, Ixx += sign * ixx, Iyy += sign * iyy;
        first += std::size_t(contour.region_lines[r]);
    }
    Properties p;
    p.A = A, p.xc = Sx / A, p.yc = Sy / A;
    p.Ixx = Ixx - A * p.xc * p.xc;
    p.Iyy = Iyy - A * p.yc * p.yc;
    return p;
}

// Closed form of a union of rectangles (sign -1 for a hole): each part's
// w h, its centre, and w³ h / 12, w h³ / 12 moved by the parallel-axis rule.
struct Part {
    double cx, cy, w, h, sign = 1.0;
};
Properties Parts_Properties(const std::vector<Part>& parts) {
    double A = 0, Sx = 0, Sy = 0, Ixx = 0, Iyy = 0;
    for (const Part& p : parts) {
        const double a = p.sign * p.w * p.h;
        A += a, Sx += a * p.cx, Sy += a * p.cy;
        Ixx += p.sign * p.w * p.w * p.w * p.h / 12 + a * p.cx * p.cx;
        Iyy += p.sign * p.w * p.h * p.h * p.h / 12 + a * p.cy * p.cy;
    }
    Properties r;
    r.A = A, r.xc = Sx / A, r.yc = Sy / A;
    r.Ixx = Ixx - A * r.xc * r.xc;
    r.Iyy = Iyy - A * r.yc * r.yc;
    return r;
}

// A ring (D outer, d inner; d = 0 a disc): pi (D² - d²) / 4, pi (D⁴ - d⁴) / 64.
Properties Ring_Properties(double D, double d) {
    Properties r;
    r.A = pi * (D * D - d * d) / 4;
    r.Ixx = r.Iyy = pi * (D * D * D * D - d * d * d * d) / 64;
    return r;
}

TStandardSection Shape(TShape shape) {
    TStandardSection s;
    s.shape = shape;
    s.with_bars = false;
    return s;
}

TEST(StandardSection, EachShapeHasTheAreaCentroidAndSecondMomentsOfItsClosedForm) {
    struct Case {
        const char* name;
        TStandardSection section;
        Properties expected;
        double tol; // relative; a circle is a polygon of 96 sides (I 0.143 % low)
    };
    TStandardSection rect = Shape(TShape::rectangle);
    rect.b = 0.4, rect.h = 0.6;
    TStandardSection circle = Shape(TShape::circle);
    circle.D = 0.5;
    TStandardSection box = Shape(TShape::hollow_rectangle);
    box.b = 0.4, box.h = 0.6, box.tx = 0.1, box.ty = 0.08;
    TStandardSection ring = Shape(TShape::hollow_circle);
    ring.D = 0.6, ring.t = 0.1;
    TStandardSection tee = Shape(TShape::tee);
    tee.b = 0.6, tee.hf = 0.15, tee.bw = 0.25, tee.h = 0.6;
    TStandardSection ell = Shape(TShape::ell);
    ell.b = 0.5, ell.h = 0.7, ell.tx = 0.2, ell.ty = 0.25;
    const Case cases[] = {
        {"rectangle", rect, Parts_Properties({{0, 0, 0.4, 0.6}}), 1e-12},
        {"circle", circle, Ring_Properties(0.5, 0.0), 2e-3},
        {"hollow rectangle", box, Parts_Properties({{0, 0, 0.4, 0.6}, {0, 0, 0.2, 0.44, -1}}),
         1e-12},
        {"hollow circle", ring, Ring_Properties(0.6, 0.4), 2e-3},
        // flange 0.6 x 0.15 on top (centre y = 0.225), web 0.25 x 0.45 (y = -0.075)
        {"T", tee, Parts_Properties({{0, 0.225, 0.6, 0.15}, {0, -0.075, 0.25, 0.45}}), 1e-12},
        // upright leg 0.2 x 0.7 at x = -0.25..-0.05, lower leg 0.3 x 0.25 at
        // x = -0.05..0.25, y = -0.35..-0.10
        {"L", ell, Parts_Properties({{-0.15, 0, 0.2, 0.7}, {0.1, -0.225, 0.3, 0.25}}), 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Properties got = Polygon_Properties(Build_Standard_Section(c.section).contour);
        EXPECT_NEAR(got.A, c.expected.A, c.tol * c.expected.A);
        EXPECT_NEAR(got.xc, c.expected.xc, 1e-12);
        EXPECT_NEAR(got.yc, c.expected.yc, 1e-12);
        EXPECT_NEAR(got.Ixx, c.expected.Ixx, c.tol * c.expected.Ixx);
        EXPECT_NEAR(got.Iyy, c.expected.Iyy, c.tol * c.expected.Iyy);
    }
    // The circle's area within 0.1 % of the circle's: 96 sides give
    // sin(2 pi / 96) / (2 pi / 96) = 0.99929.
    const Properties disc = Polygon_Properties(Build_Standard_Section(circle).contour);
    EXPECT_LT(std::abs(disc.A / Ring_Properties(0.5, 0).A - 1.0), 1e-3);
}

struct Expected_Bar {
    double x, y, phi;
};

void Expect_Bars(const std::vector<TStandardBar>& got, const std::vector<Expected_Bar>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i + 1));
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12);
        EXPECT_EQ(got[i].phi, want[i].phi);
    }
}

TEST(StandardSection, BarsOfARectangleThreeByFourLieWhereTheHandPutsThem) {
    // 0.4 x 0.6 m, c_nom 35 mm to an 8 mm stirrup, corners phi 25, middle 20:
    // corner centres at 35 + 8 + 12.5 = 55.5 mm from both faces, (±0.1445,
    // ±0.2445); middle bars at 35 + 8 + 10 = 53 mm from their face. nx = 3:
    // one middle bar at x = 0 on the top and bottom faces; ny = 4: two on
    // each side at y = 0.2445 - 0.489 j / 3 = ±0.0815, x = ±0.147.
    TStandardSection s;
    s.b = 0.4, s.h = 0.6, s.cover = 35, s.stirrup = 8, s.phi = 20, s.phi_corner = 25;
    s.nx = 3, s.ny = 4;
    EXPECT_EQ(Standard_Bar_Count(s), 10);
    Expect_Bars(Build_Standard_Section(s).bars, {{-0.1445, 0.2445, 25},
                                                 {0, 0.247, 20},
                                                 {0.1445, 0.2445, 25},
                                                 {0.147, 0.0815, 20},
                                                 {0.147, -0.0815, 20},
                                                 {0.1445, -0.2445, 25},
                                                 {0, -0.247, 20},
                                                 {-0.1445, -0.2445, 25},
                                                 {-0.147, -0.0815, 20},
                                                 {-0.147, 0.0815, 20}});
}

TEST(StandardSection, EightBarsInACircleLieEveryFortyFiveDegrees) {
    // D = 0.5 m, c_nom 40 + stirrup 10 + phi 20 / 2: r = 0.25 - 0.06 = 0.19 m,
    // the first bar on +x, counter-clockwise; 0.19 / sqrt 2 = 0.134350.
    TStandardSection s;
    s.shape = TShape::circle;
    s.D = 0.5, s.cover = 40, s.stirrup = 10, s.phi = 20, s.n = 8;
    const double d = 0.19 / std::sqrt(2.0);
    Expect_Bars(Build_Standard_Section(s).bars, {{0.19, 0, 20},
                                                 {d, d, 20},
                                                 {0, 0.19, 20},
                                                 {-d, d, 20},
                                                 {-0.19, 0, 20},
                                                 {-d, -d, 20},
                                                 {0, -0.19, 20},
                                                 {d, -d, 20}});
}

TEST(StandardSection, CornerBarsOfAnLSitInItsElbowAtTheCoverFromBothFaces) {
    // L 0.5 x 0.7, legs 0.2 and 0.25 thick; a = 30 + 10 + 8 = 48 mm. The
    // re-entrant corner (-0.05, -0.10) takes its bar at (-0.098, -0.148).
    TStandardSection s;
    s.shape = TShape::ell;
    s.b = 0.5, s.h = 0.7, s.tx = 0.2, s.ty = 0.25;
    s.cover = 30, s.stirrup = 10, s.phi = s.phi_corner = 16;
    Expect_Bars(Build_Standard_Section(s).bars, {{-0.202, 0.302, 16},
                                                 {-0.098, 0.302, 16},
                                                 {-0.098, -0.148, 16},
                                                 {0.202, -0.148, 16},
                                                 {0.202, -0.302, 16},
                                                 {-0.202, -0.302, 16}});
}

TGlobal Model_Of(TDataFile data, int nx, int ny) {
    data.texts.podzX = std::to_string(nx);
    data.texts.podzY = std::to_string(ny);
    return Section_Model(std::move(data));
}

TEST(StandardSection, TheDefaultRectangleFromItsSizesIsTheStoredExample) {
    std::ifstream in(std::string(SKORVA_SOURCE_DIR) + "/examples/default.txt", std::ios::binary);
    ASSERT_TRUE(in);
    const TDataFile stored = Read_Data_Text(in);
    TStandardSection s;
    s.b = 0.4, s.h = 0.6, s.with_bars = false;
    const TDataFile built = Standard_Section_Data(s);
    EXPECT_EQ(built.texts, stored.texts);
    EXPECT_EQ(built.contour, stored.contour);
    // The same section computes the same surface: every frame's curve.
    const TGlobal a = Model_Of(built, 20, 20), b = Model_Of(stored, 20, 20);
    ASSERT_EQ(a, b);
    TTabRamka fa(frame_count), fb(frame_count);
    ASSERT_TRUE(Compute_All_Frames(a, fa, 2).ok());
    ASSERT_TRUE(Compute_All_Frames(b, fb, 2).ok());
    for (int k = 0; k < frame_count; k += 45)
        EXPECT_EQ(fa[std::size_t(k)]->curve, fb[std::size_t(k)]->curve) << "frame " << k;
}

TEST(StandardSection, TheDataFileCarriesTheBarsAsTexts) {
    TStandardSection s;
    s.shape = TShape::circle;
    s.D = 0.5, s.cover = 40, s.stirrup = 10, s.phi = 20, s.n = 8;
    const TDataFile d = Standard_Section_Data(s);
    EXPECT_EQ(d.texts.licz_pret, "8");
    ASSERT_EQ(d.texts.bars.size(), 8u);
    EXPECT_EQ(d.texts.bars[0][0], "0,19");
    EXPECT_EQ(d.texts.bars[2][0], "0"); // not 1,16E-17: the bar lies on the axis
    EXPECT_EQ(d.texts.bars[0][2], Bar_Area_Text(20));
    EXPECT_EQ(d.texts.box_Xmax, 0.25);
    // It fills a model as a data file does.
    const TGlobal model = Model_Of(d, 20, 20);
    EXPECT_EQ(model.bar_count, 8);
}

TEST(StandardSection, ALayoutThatDoesNotFitIsRefusedWithItsRule) {
    auto refused = [](const TStandardSection& s) {
        try {
            Build_Standard_Section(s);
        } catch (const Skorva_Error& e) {
            return std::pair{e.Code(), std::string(e.what())};
        }
        return std::pair{Err::unknown_error, std::string("not refused")};
    };
    TStandardSection base;
    base.b = 0.4, base.h = 0.6, base.cover = 35, base.stirrup = 8, base.phi = base.phi_corner = 20;
    struct Case {
        const char* name;
        TStandardSection s;
        Err code;
        const char* words;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, auto change, Err code, const char* words) {
        TStandardSection s = base;
        change(s);
        cases.push_back({name, s, code, words});
    };
    // 0.4 - 2 x 0.053 = 0.294 m between the corner centres; 9 bars on a face
    // are 36.75 mm apart, 16.75 mm clear, below max(20, 16 + 5, 20) = 21 mm.
    add(
        "nine bars on 0.4 m", [](auto& s) { s.nx = 9; }, Err::standard_bars_too_close,
        "bars 1 and 2: the clear spacing 16,");
    // Eight bars: 42 mm apart, 22 mm clear, fits; with d_g 20 the least is 25 mm.
    add(
        "eight bars, d_g 20", [](auto& s) { s.nx = 8, s.aggregate = 20; },
        Err::standard_bars_too_close, "= 25,0 mm");
    // 2 (35 + 8) + 20 = 106 mm.
    add(
        "thin wall", [](auto& s) { s.shape = TShape::hollow_rectangle, s.tx = 0.1, s.ty = 0.1; },
        Err::standard_too_thin, "tx = 100 mm is less than 2 (c_nom + stirrup) + phi = 106 mm");
    add(
        "narrow column", [](auto& s) { s.b = 0.1; }, Err::standard_too_thin, "b = 100 mm");
    add(
        "wall closes the opening", [](auto& s) { s.shape = TShape::hollow_circle, s.t = 0.3; },
        Err::standard_part_exceeds, "2 t = 0,6 m is not less than D = 0,5 m");
    add(
        "web as wide as the flange", [](auto& s) { s.shape = TShape::tee, s.b = 0.25; },
        Err::standard_part_exceeds, "bw = 0,25 m is not less than b = 0,25 m");
    add(
        "52 bars", [](auto& s) { s.nx = 14, s.ny = 14; }, Err::too_many_bars,
        "at most 50 bars are allowed (got 52)");
    add(
        "zero width", [](auto& s) { s.b = 0; }, Err::standard_size_invalid, "b = 0:");
    add(
        "negative diameter", [](auto& s) { s.phi = -20; }, Err::standard_size_invalid,
        "phi = -20:");
    add(
        "not a number", [](auto& s) { s.h = std::nan(""); }, Err::standard_size_invalid, "h = ");
    add(
        "one bar a side", [](auto& s) { s.ny = 1; }, Err::standard_bar_count_invalid,
        "ny = 1: at least 2");
    add(
        "negative cover", [](auto& s) { s.cover = -5; }, Err::standard_cover_invalid,
        "c_nom = -5 mm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [code, text] = refused(c.s);
        EXPECT_EQ(Err_Name(code), Err_Name(c.code)) << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
    }
    // The least clear spacing itself passes: 8 bars, 22 mm clear against 21.
    TStandardSection eight = base;
    eight.nx = 8;
    EXPECT_EQ(Build_Standard_Section(eight).bars.size(), 2u * (8 + 2) - 4);
}

TEST(StandardSection, TheXmlDataFileKeepsTheInputsAndOlderFilesReadAsBefore) {
    TStandardSection s;
    s.shape = TShape::tee;
    s.b = 0.8, s.hf = 0.2, s.bw = 0.3, s.h = 0.75, s.cover = 30, s.stirrup = 10, s.phi = 16,
    s.phi_corner = 20, s.middle = 1, s.aggregate = 12.5;
    const TDataFile d = Standard_Section_Data(s);
    std::stringstream xml;
    Write_Data_Xml(xml, d);
    EXPECT_NE(xml.str().find("<przekroj_typowy ksztalt=\"T\" b=\"0,8\""), std::string::npos)
        << xml.str();
    std::istringstream again(xml.str());
    const TDataFile read = Read_Data_Xml(again);
    ASSERT_TRUE(read.standard);
    EXPECT_EQ(*read.standard, s);
    EXPECT_EQ(read.texts, d.texts);
    EXPECT_EQ(read.contour, d.contour);

    // Without the element (an older file, or a section not made from its
    // sizes) the file reads as before and writes no element.
    TDataFile plain = d;
    plain.standard.reset();
    std::stringstream old;
    Write_Data_Xml(old, plain);
    EXPECT_EQ(old.str().find("przekroj_typowy"), std::string::npos);
    std::istringstream old_in(old.str());
    EXPECT_FALSE(Read_Data_Xml(old_in).standard);
    // The text format has no place for it: unchanged.
    std::stringstream text_with, text_without;
    Write_Data_Text(text_with, d);
    Write_Data_Text(text_without, plain);
    EXPECT_EQ(text_with.str(), text_without.str());

    // A bad element names its attribute.
    const std::pair<std::string, std::string> bad[] = {
        {"ksztalt=\"T\"", "ksztalt=\"Y\""}, {"nx=\"2\"", "nx=\"2,5\""}, {"phi=\"16\"", "phi=\"x\""},
        {"prety=\"1\"", "prety=\"2\""},     {" d_g=\"12,5\"", ""},
    };
    const char* named[] = {"attribute ksztalt", "attribute nx", "attribute phi", "attribute prety",
                           "has no attribute d_g"};
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        std::string text = xml.str();
        const std::size_t at = text.find(bad[i].first);
        ASSERT_NE(at, std::string::npos) << bad[i].first;
        text.replace(at, bad[i].first.size(), bad[i].second);
        std::istringstream in(text);
        try {
            Read_Data_Xml(in);
            ADD_FAILURE() << bad[i].second << ": read";
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(named[i]), std::string::npos) << e.what();
        }
    }
}

// ---------------------------------------------------------------- creep

TEST(Creep, ThePublishedWorkedValue) {
    // C35/45: fcm = 35 + 8 = 43 MPa; h0 = 2 x 17.43 m² / 28.64 m = 1217.18 mm;
    // RH 70 %, t0 = 28 days, class N: phi(inf, t0) = 1.493.
    TCreepInput in;
    in.fcm = Mean_Strength(35.0);
    in.h0 = 2 * 17.43 / 28.64 * 1000.0;
    in.RH = 70, in.t0 = 28, in.cement = TCement::N;
    const TCreep c = Creep_Coefficient(in);
    EXPECT_NEAR(c.input.h0, 1217.18, 0.005);
    EXPECT_NEAR(c.phi_inf, 1.493, 0.0005);
}

TEST(Creep, TwoCasesWorkedByHand) {
    // 1. C25/30 (fcm = 33 <= 35, no alpha), the 0.4 x 0.6 m rectangle:
    //    h0 = 2 x 0.24 / 2.0 = 0.24 m = 240 mm; RH 50 %, t0 28 days, class N.
    //    phi_RH = 1 + 0.5 / (0.1 x 240^(1/3)) = 1 + 0.5 / 0.621447 = 1.804574
    //    beta(fcm) = 16.8 / sqrt(33) = 2.924505
    //    beta(t0) = 1 / (0.1 + 28^0.2) = 1 / 2.047294 = 0.488450
    //    phi = 1.804574 x 2.924505 x 0.488450 = 2.577786
    //    (with fck = 25 in place of fcm, beta(fcm) = 3.36 and phi = 2.9617)
    TStandardSection rect;
    rect.with_bars = false;
    TCreepInput a;
    a.fcm = Mean_Strength(25.0);
    a.h0 = Notional_Size(Build_Standard_Section(rect).contour);
    a.RH = 50, a.t0 = 28, a.cement = TCement::N;
    EXPECT_NEAR(a.h0, 240.0, 1e-9);
    const TCreep ca = Creep_Coefficient(a);
    EXPECT_NEAR(ca.phi_RH, 1.804574, 1e-6);
    EXPECT_NEAR(ca.beta_fcm, 2.924505, 1e-6);
    EXPECT_NEAR(ca.phi_inf, 2.577786, 1e-6);
    EXPECT_NEAR(Effective_Creep_Ratio(ca, 0.7), 0.7 * 2.577786, 1e-6);

    // 2. C40/50 (fcm = 48 > 35), h0 500 mm, RH 80 %, t0 = 7 days, class R:
    //    alpha_1 = (35/48)^0.7 = 0.801, alpha_2 = (35/48)^0.2 = 0.938830
    //    phi_RH = [1 + 0.2 / (0.1 x 7.937005) x 0.801] x 0.938830 = 1.128418
    //    beta(fcm) = 16.8 / sqrt(48) = 2.424871
    //    t0 = 7 (9 / (2 + 7^1.2) + 1)^1 = 7 x 1.729903 = 12.109318 days
    //    beta(t0) = 1 / (0.1 + 12.109318^0.2) = 0.572496
    //    phi = 1.128418 x 2.424871 x 0.572496 = 1.566504
    TCreepInput b;
    b.fcm = 48, b.h0 = 500, b.RH = 80, b.t0 = 7, b.cement = TCement::R;
    const TCreep cb = Creep_Coefficient(b);
    EXPECT_NEAR(cb.phi_RH, 1.128418, 1e-6);
    EXPECT_NEAR(cb.t0_adjusted, 12.109318, 1e-6);
    EXPECT_NEAR(cb.beta_t0, 0.572496, 1e-6);
    EXPECT_NEAR(cb.phi_inf, 1.566504, 1e-6);

    // Class S at 1 day: 1 x (9 / 3 + 1)^-1 = 0.25, raised to the least 0.5 day.
    TCreepInput s = b;
    s.cement = TCement::S, s.t0 = 1;
    EXPECT_EQ(Creep_Coefficient(s).t0_adjusted, 0.5);
}

TEST(Creep, InputsOutsideTheirRangeAreRefused) {
    TCreepInput ok;
    ok.fcm = 38, ok.h0 = 300;
    const std::vector<std::pair<TCreepInput, const char*>> bad = {
        {[&] {
             auto i = ok;
             i.RH = 0;
             return i;
         }(),
         "RH = 0 lies outside (0; 100] %"},
        {[&] {
             auto i = ok;
             i.RH = 101;
             return i;
         }(),
         "RH = 101"},
        {[&] {
             auto i = ok;
             i.t0 = 0;
             return i;
         }(),
         "t0 = 0"},
        {[&] {
             auto i = ok;
             i.h0 = -1;
             return i;
         }(),
         "h0 = -1"},
        {[&] {
             auto i = ok;
             i.fcm = std::nan("");
             return i;
         }(),
         "fcm = "},
    };
    for (const auto& [input, words] : bad) {
        try {
            Creep_Coefficient(input);
            ADD_FAILURE() << words << ": not refused";
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Cement_From_Text("X"), Skorva_Error);
    EXPECT_EQ(Cement_From_Text("r"), TCement::R);
    EXPECT_THROW(Effective_Creep_Ratio(Creep_Coefficient(ok), -0.1), Skorva_Error);
}

// ---------------------------------------------------------------- effective length

TEST(EffectiveLength, TheTextbookEndConditions) {
    const double l = 4.0;
    // Pinned-pinned, braced: k / (0.45 + k) = 1 at both ends, 0.5 l sqrt(2 x 2) = l.
    EXPECT_DOUBLE_EQ(Braced_Length(l, pinned, pinned), l);
    EXPECT_DOUBLE_EQ(Effective_Length(l, pinned, pinned, false).l0, l);
    // Fixed-fixed, braced: the formula gives 0.5 l sqrt(1 x 1) = 2 m.
    EXPECT_DOUBLE_EQ(Braced_Length(l, 0, 0), 0.5 * l);
    // With k = 0.1, the code's least: 0.5 l (1 + 0.1 / 0.55) = 0.590909 l;
    // a k of 0 is taken as 0.1.
    EXPECT_NEAR(Effective_Length(l, 0.1, 0.1, false).l0, 0.590909 * l, 1e-6 * l);
    const TEffectiveLength fixed = Effective_Length(l, 0, 0, false);
    EXPECT_NEAR(fixed.l0, 0.590909 * l, 1e-6 * l);
    EXPECT_EQ(fixed.k1, 0.0);
    EXPECT_EQ(fixed.k1_used, 0.1);
    // Sway cantilever, fixed foot and free top: max(sqrt(1 + 10 x 0), (1 + 0)
    // (1 + 1)) = 2 l; with the foot's k taken as 0.1: max(sqrt 2,
    // (1 + 0.1 / 1.1) x 2) = 2.181818 l.
    EXPECT_DOUBLE_EQ(Sway_Length(l, 0, pinned), 2 * l);
    EXPECT_NEAR(Effective_Length(l, 0, pinned, true).l0, 2.181818 * l, 1e-6 * l);
    // Sway, both ends k = 1: max(sqrt(1 + 10 x 0.5), 1.5 x 1.5) = sqrt 6 = 2.449490 l.
    EXPECT_NEAR(Sway_Length(l, 1, 1), 2.449490 * l, 1e-6 * l);
    // Directions are independent.
    const auto both = Effective_Lengths(l, {pinned, pinned}, {0.1, 0.1}, false);
    EXPECT_DOUBLE_EQ(both[0].l0, l);
    EXPECT_NEAR(both[1].l0, 0.590909 * l, 1e-6 * l);
}

TEST(EffectiveLength, BadInputsAreRefused) {
    EXPECT_THROW(Effective_Length(0, 1, 1, false), Skorva_Error);
    EXPECT_THROW(Effective_Length(4, -0.1, 1, false), Skorva_Error);
    EXPECT_THROW(Effective_Length(4, 1, std::nan(""), false), Skorva_Error);
    try {
        Effective_Length(4, pinned, pinned, true);
        ADD_FAILURE() << "a sway member pinned at both ends accepted";
    } catch (const Skorva_Error& e) {
        EXPECT_EQ(e.Code(), Err::l0_sway_mechanism);
    }
}

} // namespace

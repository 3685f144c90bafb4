// The section model: the concrete grid, the inside test, the centroid and the
// filling of the model from the data window's texts as one transaction.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "model/unt_struktury.h"
#include "tests/common/model_fixtures.h"
#include "text/skorva_error.h"

namespace {

TEST(Model, DefaultRectangleAllCellsInsideCentroidZero) {
    const TGlobal g = Default_Model();
    EXPECT_EQ(g.div_x, 50);
    EXPECT_EQ(g.div_y, 100);
    ASSERT_EQ(g.mass_points.size(), 100u);
    ASSERT_EQ(g.mass_points[0].size(), 50u);
    EXPECT_EQ(g.Inside_Count(), 5000);
    EXPECT_NEAR(g.x_sc, 0.0, 1e-15);
    EXPECT_NEAR(g.y_sc, 0.0, 1e-15);
    // Row 0 is the top row; cells are centred in their 8 mm x 6 mm boxes.
    EXPECT_DOUBLE_EQ(g.mass_points[0][0].x, -0.2 + 0.004);
    EXPECT_DOUBLE_EQ(g.mass_points[0][0].y, 0.3 - 0.003);
    EXPECT_DOUBLE_EQ(g.mass_points[99][49].x, 0.2 - 0.004);
    EXPECT_DOUBLE_EQ(g.mass_points[99][49].y, -0.3 + 0.003);
    EXPECT_EQ(g.Xmin, -0.2);
    EXPECT_EQ(g.Ymax, 0.3);
    EXPECT_EQ(g.cut_N, 1000.0);
    EXPECT_EQ(g.line_count, 4);
    EXPECT_EQ(g.opening_count, 0);
}

TEST(Model, XiTableEntriesComputedFromIndex) {
    TGlobal g;
    g.Fill_Xi_Table();
    ASSERT_EQ(g.xi_table.size(), 501u);
    EXPECT_EQ(g.xi_table[0], 0.0001);
    EXPECT_EQ(g.xi_table[500], 5000.0);
    // i * 0.01 each time: a running sum of 0.01 drifts away from these.
    double running = 0.0;
    bool drift_seen = false;
    for (int i = 1; i <= 499; ++i) {
        running += 0.01;
        EXPECT_EQ(g.xi_table[std::size_t(i)], i * 0.01) << i;
        if (running != i * 0.01) drift_seen = true;
    }
    EXPECT_TRUE(drift_seen); // the check above can tell the two apart
    EXPECT_EQ(g.xi_table[100], 1.0);
    EXPECT_EQ(g.xi_table[499], 499 * 0.01);
}

TEST(Model, PointInSectionWithOpening) {
    // Outer 1 x 1 square; an opening 0.4 x 0.4 that sticks out of it on the right.
    TGlobal g;
    g.contour_lines = Rectangle_Lines(-0.5, -0.5, 0.5, 0.5);
    const auto hole = Rectangle_Lines(0.3, -0.2, 0.7, 0.2);
    g.contour_lines.insert(g.contour_lines.end(), hole.begin(), hole.end());
    g.region_lines = {4, 4};
    g.line_count = 8;
    g.opening_count = 1;
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {0.0, 0.0, true},    // concrete
        {0.4, 0.0, false},   // in the opening
        {0.6, 0.0, false},   // in the opening, outside the outer contour
        {0.6, 0.4, false},   // outside everything
        {-0.49, 0.49, true}, // near a corner
        {0.0, 0.6, false},   // above
        {0.4, 0.3, true},    // above the opening, in the concrete
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        EXPECT_EQ(g.Point_In_Section(c.x, c.y), c.inside);
    }
}

TEST(Model, PointOnVerticalEdgeDependsOnOtherEdges) {
    TGlobal g;
    g.contour_lines = Rectangle_Lines(-0.2, -0.3, 0.2, 0.3);
    g.region_lines = {4};
    g.line_count = 4;
    // A vertical edge is never crossed. On the right edge x = 0.2 lies in the
    // half-open interval (-0.2, 0.2] of the top edge, which passes above: inside.
    EXPECT_TRUE(g.Point_In_Section(0.2, 0.0));
    // On the left edge x = -0.2 is outside (-0.2, 0.2]: nothing is crossed.
    EXPECT_FALSE(g.Point_In_Section(-0.2, 0.0));
    // A point on the top edge itself: the line does not pass strictly above it.
    EXPECT_FALSE(g.Point_In_Section(0.0, 0.3));
}

// The grid's inside flags (swept column by column) against the cell-by-cell
// test, on random polygons with openings: openings that overlap each other or
// stick out of the outer contour, vertices on a lattice that puts edges and
// vertices exactly through cell centres, vertical edges, and region counts
// that run past the lines or leave lines over.
TEST(Model, GridInsideFlagsMatchTheCellByCellTest) {
    std::mt19937 rng(2812);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto polygon = [&](double cx, double cy, double r, bool lattice) {
        const int n = 3 + int(unit(rng) * 12);
        std::vector<TPoint2D> v;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * (k + 0.8 * unit(rng)) / n;
            const double rr = r * (0.3 + 0.7 * unit(rng));
            double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
            if (lattice) { // the grid's cell centres lie on odd multiples of 0.05
                x = std::round(x * 20) / 20;
                y = std::round(y * 20) / 20;
            }
            v.push_back({x, y});
        }
        if (lattice && n > 3) v[1].x = v[0].x; // a vertical edge
        return Polygon_Lines(v);
    };
    long long inside_seen = 0, outside_seen = 0;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        const bool lattice = trial % 2 == 0;
        TGlobal g;
        g.contour_lines = polygon(0, 0, 1.0, lattice);
        g.region_lines = {int(g.contour_lines.size())};
        const int openings = int(unit(rng) * 4);
        for (int o = 0; o < openings; ++o) {
            const auto hole = polygon(unit(rng) - 0.5, unit(rng) - 0.5, 0.5, lattice);
            g.contour_lines.insert(g.contour_lines.end(), hole.begin(), hole.end());
            g.region_lines.push_back(int(hole.size()));
        }
        if (trial % 7 == 3) g.region_lines.back() += 5;    // counts past the lines
        if (trial % 11 == 5) g.region_lines.push_back(-2); // a negative count
        if (trial % 13 == 6 && g.region_lines.size() > 1) g.region_lines.back() -= 1; // a line over
        g.Xmin = g.Ymin = -1.0;
        g.Xmax = g.Ymax = 1.0;
        g.div_x = g.div_y = 20 + trial % 3; // 20: cell centres on odd multiples of 0.05
        g.Build_Mass_Points();
        for (const auto& row : g.mass_points)
            for (const TMassPoint& p : row) {
                ASSERT_EQ(p.inside, g.Point_In_Section(p.x, p.y)) << p.x << " " << p.y;
                ++(p.inside ? inside_seen : outside_seen);
            }
    }
    EXPECT_GT(inside_seen, 10000); // the cases hold both kinds in plenty
    EXPECT_GT(outside_seen, 10000);
}

TEST(Model, OpeningRemovesCellsAndShiftsCentroid) {
    // 0.4 x 0.6 rectangle with a 0.2 x 0.2 opening in its right half.
    const TGlobal g = Model_With_Opening();
    // Cells are 0.02 x 0.02: the opening removes 10 x 10 of the 600 cells.
    EXPECT_EQ(g.Inside_Count(), 500);
    EXPECT_EQ(g.opening_count, 1);
    // Centroid of 0.24 m² at 0 minus 0.04 m² at x = 0.1: -0.004/0.20 = -0.02 m.
    EXPECT_NEAR(g.x_sc, -0.02, 1e-12);
    EXPECT_NEAR(g.y_sc, 0.0, 1e-12);
}

TEST(Model, BuildMassPointsWithoutContourKeepsGrid) {
    TGlobal g = Default_Model(10, 10);
    const auto before = g.mass_points;
    g.region_lines.clear();
    g.div_x = 20;
    g.Build_Mass_Points();
    ASSERT_EQ(g.mass_points.size(), before.size());
    EXPECT_EQ(g.mass_points[0].size(), 10u);
}

TEST(Model, CentreSectionMovesContourAndBoxToOrigin) {
    TContour contour;
    contour.region_lines = {4};
    contour.contour_lines = Rectangle_Lines(1.0, 2.0, 3.0, 6.0);
    TDataTexts texts;
    texts.box_Xmin = 1.0;
    texts.box_Ymin = 2.0;
    texts.box_Xmax = 3.0;
    texts.box_Ymax = 6.0;
    Centre_Section(contour, texts);
    EXPECT_EQ(texts.box_Xmin, -1.0);
    EXPECT_EQ(texts.box_Xmax, 1.0);
    EXPECT_EQ(texts.box_Ymin, -2.0);
    EXPECT_EQ(texts.box_Ymax, 2.0);
    EXPECT_EQ(contour.contour_lines[0].x_pocz, -1.0);
    EXPECT_EQ(contour.contour_lines[0].y_pocz, 2.0);
    TGlobal g;
    texts.podzX = "10";
    texts.podzY = "10";
    Fill_Model(g, texts, contour);
    EXPECT_EQ(g.Xmin, -g.Xmax);
    EXPECT_EQ(g.Ymin, -g.Ymax);
    EXPECT_EQ(g.Inside_Count(), 100);
}

TEST(Model, CentreLinesUsesModelBox) {
    TGlobal g;
    g.contour_lines = Rectangle_Lines(1.0, 2.0, 3.0, 6.0);
    g.region_lines = {4};
    g.line_count = 4;
    g.Xmin = 1.0, g.Xmax = 3.0, g.Ymin = 2.0, g.Ymax = 6.0;
    g.Centre_Lines();
    EXPECT_EQ(g.contour_lines[1].x_pocz, 1.0);
    EXPECT_EQ(g.contour_lines[1].y_pocz, 2.0);
    EXPECT_EQ(g.Xmin, 1.0); // the box itself is left to the caller
}

TEST(Model, LenientFieldsFallBack) {
    struct Case {
        const char* field;
        const char* text;
    };
    TContour contour;
    TDataTexts base;
    Default_Section(contour, base);
    base.podzX = "10";
    base.podzY = "20";
    {
        TDataTexts t = base;
        t.fck = "30,5";
        t.wsp = "1,5";
        t.fyd = "500";
        t.Es = "210";
        TGlobal g;
        Fill_Model(g, t, contour);
        EXPECT_EQ(g.fck, 30.5);
        EXPECT_EQ(g.partial_factor, 1.5);
        EXPECT_EQ(g.fcd, 30.5 / 1.5);
        EXPECT_EQ(g.fyd, 500.0);
        EXPECT_EQ(g.Es, 210.0);
        EXPECT_EQ(g.eps_yd, 500.0 / 210.0);
    }
    {
        // Points where the comma belongs, words and blanks: every field takes its default.
        TDataTexts t = base;
        t.fck = "30.5";
        t.wsp = "abc";
        t.fyd = "";
        t.Es = "2e";
        t.podzX = "20.0";
        t.podzY = "x";
        t.licz_pret = "four";
        t.bars = Four_Bars();
        TGlobal g;
        Fill_Model(g, t, contour);
        EXPECT_EQ(g.fck, 50.0);
        EXPECT_EQ(g.partial_factor, 1.4);
        EXPECT_EQ(g.fcd, 50.0 / 1.4);
        EXPECT_EQ(g.fyd, 435.0);
        EXPECT_EQ(g.Es, 200.0);
        EXPECT_EQ(g.eps_yd, 435.0 / 200.0);
        EXPECT_EQ(g.div_x, 50);
        EXPECT_EQ(g.div_y, 100);
        EXPECT_EQ(g.bar_count, 4);
        ASSERT_EQ(g.bars.size(), 4u);
        EXPECT_EQ(g.bars[2].x, 0.15);
        EXPECT_EQ(g.bars[2].y, -0.25);
        EXPECT_EQ(g.bars[2].area, 4.02 / 10000);
    }
    {
        TDataTexts t = base;
        t.licz_pret = "-3"; // below 0 it is 0
        TGlobal g;
        Fill_Model(g, t, contour);
        EXPECT_EQ(g.bar_count, 0);
        EXPECT_TRUE(g.bars.empty());
    }
}

TEST(Model, FillModelKeepsRunSettings) {
    TGlobal g = Default_Model(10, 10);
    g.dxf_scale = 0.001;
    TContour contour;
    TDataTexts texts;
    Default_Section(contour, texts);
    texts.podzX = "12";
    Fill_Model(g, texts); // contour kept from the model
    EXPECT_EQ(g.dxf_scale, 0.001);
    EXPECT_EQ(g.div_x, 12);
    EXPECT_EQ(g.line_count, 4);
}

// Every failing input raises and leaves the model exactly as it was.
TEST(Model, FailedFillLeavesModelUnchanged) {
    struct Case {
        const char* name;
        void (*spoil)(TDataTexts&, TContour&);
        bool conversion; // Convert_Error rather than a plain Skorva_Error
        const char* in_message;
    };
    const Case cases[] = {
        {"bar Y with a point", [](TDataTexts& t, TContour&) { t.bars[1][1] = "0.25"; }, true,
         "bar 2, Y [m]"},
        {"bar area empty", [](TDataTexts& t, TContour&) { t.bars[3][2] = ""; }, true,
         "bar 4, area [cm2]"},
        {"bar X a word", [](TDataTexts& t, TContour&) { t.bars[0][0] = "abc"; }, true,
         "bar 1, X [m]"},
        {"bar X nan", [](TDataTexts& t, TContour&) { t.bars[0][0] = "nan"; }, true, "bar 1, X [m]"},
        {"partial factor 0", [](TDataTexts& t, TContour&) { t.wsp = "0"; }, false,
         "partial factor"},
        {"Es 0", [](TDataTexts& t, TContour&) { t.Es = "0,0"; }, false, "Es"},
        {"51 bars",
         [](TDataTexts& t, TContour&) {
             t.licz_pret = "51";
             t.bars.resize(51, {"0", "0", "1"});
         },
         false, "50"},
        {"count above rows", [](TDataTexts& t, TContour&) { t.licz_pret = "5"; }, false,
         "bar count"},
        {"no inside cell",
         [](TDataTexts&, TContour& c) {
             c.contour_lines = Rectangle_Lines(5.0, 5.0, 6.0, 6.0); // far outside the box
         },
         false, "inside"},
        {"no contour", [](TDataTexts&, TContour& c) { c = TContour{}; }, false, "contour"},
        {"regions exceed lines",
         [](TDataTexts&, TContour& c) {
             c.region_lines = {4, 3};
         },
         false, "lines"},
        {"zero divisions", [](TDataTexts& t, TContour&) { t.podzX = "0"; }, false, "division"},
        {"grid too large",
         [](TDataTexts& t, TContour&) {
             t.podzX = "100000";
             t.podzY = "100000";
         },
         false, "too many cells"},
        {"negative divisions", [](TDataTexts& t, TContour&) { t.podzY = "-10"; }, false,
         "division"},
        // Sections too large for the numbers: the cell area, the frame's sums
        // or the steel's force would overflow. The message names the size.
        {"coordinates of 1E300 m",
         [](TDataTexts& t, TContour& c) {
             c.contour_lines = Rectangle_Lines(-1e300, -1e300, 1e300, 1e300);
             t.box_Xmin = t.box_Ymin = -1e300;
             t.box_Xmax = t.box_Ymax = 1e300;
         },
         false, "at a size of 1E300 m"},
        {"the concrete's moments overflow",
         [](TDataTexts& t, TContour& c) {
             c.contour_lines = Rectangle_Lines(-1e120, -1e120, 1e120, 1e120);
             t.box_Xmin = t.box_Ymin = -1e120;
             t.box_Xmax = t.box_Ymax = 1e120;
         },
         false, "at a size of 1E120 m"},
        {"a bar 1E200 m away", [](TDataTexts& t, TContour&) { t.bars[2][0] = "1E200"; }, false,
         "at a size of 1E200 m"},
        // The side of a square of that area.
        {"a bar area of 1E308 cm2", [](TDataTexts& t, TContour&) { t.bars[0][2] = "1E308"; }, false,
         "at a size of 1E152 m"},
        // An ordinary section whose concrete would carry 1E300 MPa: the
        // materials are named, not the size.
        {"fck of 1E300 MPa", [](TDataTexts& t, TContour&) { t.fck = "1E300"; }, false,
         "the material values are out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGlobal g = Default_Model(10, 20, Four_Bars());
        const TGlobal before = g;
        TContour contour;
        TDataTexts texts;
        Default_Section(contour, texts);
        texts.podzX = "30";
        texts.podzY = "40";
        texts.fck = "35";
        texts.licz_pret = "4";
        texts.bars = Four_Bars();
        c.spoil(texts, contour);
        try {
            Fill_Model(g, texts, contour);
            ADD_FAILURE() << "no error";
        } catch (const Convert_Error& e) {
            EXPECT_TRUE(c.conversion) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.in_message), std::string::npos) << e.what();
        } catch (const Skorva_Error& e) {
            EXPECT_FALSE(c.conversion) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.in_message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(g == before) << "the model changed";
    }
}

// A change of divisions: the same grid and centroid as a model filled with
// those divisions, every other field left as it was.
TEST(Model, RegridBuildsTheGridOfFillModel) {
    TGlobal g = Default_Model(10, 10, Four_Bars());
    g.dxf_scale = 0.01;
    Regrid_Model(g, 20, 30);
    TGlobal filled = Default_Model(20, 30, Four_Bars());
    filled.dxf_scale = 0.01;
    EXPECT_TRUE(g == filled);

    TGlobal h = Model_With_Opening(); // 20 x 30
    Regrid_Model(h, 40, 60);
    EXPECT_EQ(h.Inside_Count(), 2000); // the opening takes 20 x 20 of the 2400 cells
    EXPECT_NEAR(h.x_sc, -0.02, 1e-12);
}

// A grid that cannot be built raises and leaves the model exactly as it was.
TEST(Model, FailedRegridLeavesModelUnchanged) {
    struct Case {
        const char* name;
        int nx, ny;
        bool contour_outside_box;
        bool huge_section; // 1E96 m: 2 x 2 cells stay in range, a million do not
        const char* in_message;
    };
    const Case cases[] = {
        {"no division along x", 0, 10, false, false, "division"},
        {"negative divisions along y", 10, -3, false, false, "division"},
        {"too many cells", 100000, 100000, false, false, "too many cells"},
        {"no cell inside the concrete", 12, 12, true, false, "inside"},
        {"too many cells for the size", 1000, 1000, false, true, "at a size of 1E96 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGlobal g = Default_Model(10, 20, Four_Bars());
        if (c.contour_outside_box) g.contour_lines = Rectangle_Lines(5.0, 5.0, 6.0, 6.0);
        if (c.huge_section) {
            TContour big{{4}, Rectangle_Lines(-1e96, -1e96, 1e96, 1e96)};
            TDataTexts texts;
            texts.box_Xmin = texts.box_Ymin = -1e96;
            texts.box_Xmax = texts.box_Ymax = 1e96;
            texts.podzX = texts.podzY = "2";
            Fill_Model(g, texts, big);
        }
        const TGlobal before = g;
        try {
            Regrid_Model(g, c.nx, c.ny);
            ADD_FAILURE() << "no error";
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.in_message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(g == before) << "the model changed";
    }
}

TEST(Model, ClearModelEmptiesArrays) {
    TGlobal g = Default_Model(10, 10, Four_Bars());
    g.Clear_Model();
    EXPECT_TRUE(g.mass_points.empty());
    EXPECT_TRUE(g.xi_table.empty());
    EXPECT_TRUE(g.bars.empty());
    EXPECT_TRUE(g.region_lines.empty());
    EXPECT_TRUE(g.contour_lines.empty());
}

} // namespace

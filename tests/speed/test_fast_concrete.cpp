// The bucketed concrete sums against the same sums taken cell by cell at
// every strain plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/sections.h"
#include "model/frame_fast_steps.h"

namespace {

constexpr double two_pi = 6.283185307179586477;

struct TConcreteCase {
    TBenchSection section;
    int div_x, div_y;
    const char* fck;
};

// Relative 1e-9, or 1e-6 absolute near zero (kN, kNm).
void Expect_Agree(double fast, double ref, const char* what, int k) {
    const double tol = std::max(1e-6, 1e-9 * std::fabs(ref));
    EXPECT_NEAR(fast, ref, tol) << what << " of point " << k;
}

// The concrete of the frame at `angle` (degrees), bucketed with `scratch`
// (by Add_Concrete_Fast, or by the slabs when by_runs) and cell by cell,
// agrees at every point.
void Expect_Frame_Agrees(const TGlobal& g, const TInsideCells& cells, int angle,
                         TConcreteScratch& scratch, bool by_runs = false) {
    const double A = ((g.Xmax - g.Xmin) / g.div_x) * ((g.Ymax - g.Ymin) / g.div_y);
    const double phi = angle * two_pi / 360;
    const double s = std::sin(phi), co = std::cos(phi);
    const double depth = std::fabs(s) * (g.Xmax - g.Xmin) + std::fabs(co) * (g.Ymax - g.Ymin);
    std::vector<TCurvePoint> fast(curve_points), ref(curve_points);
    if (by_runs) {
        ASSERT_TRUE(Add_Concrete_By_Runs(g, cells, s, co, depth, A, fast, scratch));
    } else {
        Add_Concrete_Fast(g, cells, s, co, depth, A, fast, scratch);
    }
    Add_Concrete_Cells(g, cells, s, co, depth, A, ref);
    for (int k = 0; k < curve_points; ++k) {
        Expect_Agree(fast[k].N, ref[k].N, "N", k);
        Expect_Agree(fast[k].Mx, ref[k].Mx, "Mx", k);
        Expect_Agree(fast[k].My, ref[k].My, "My", k);
    }
}

TEST(FastConcrete, AgreesWithTheCellByCellSums) {
    const TConcreteCase cases[] = {
        {TBenchSection::Default_No_Bars, 20, 20, "50"},
        {TBenchSection::Default_No_Bars, 50, 100, "30"},
        {TBenchSection::Hollow_Box, 20, 20, "50"},
        {TBenchSection::Hollow_Box, 40, 60, "45"},
        {TBenchSection::T_Beam, 20, 20, "50"},
        {TBenchSection::T_Beam, 60, 50, "50"},
        {TBenchSection::Default_No_Bars, 20, 20, "70"},
        {TBenchSection::Hollow_Box, 20, 20, "50,5"},
        {TBenchSection::T_Beam, 40, 30, "90"},
        // One row of cells: at 0 degrees every cell has the same v.
        {TBenchSection::Default_No_Bars, 100, 1, "50"},
        {TBenchSection::Default_No_Bars, 100, 1, "70"},
        // fck far beyond the table: exponents 2.9 and 36.
        {TBenchSection::Hollow_Box, 20, 20, "140"},
        {TBenchSection::T_Beam, 20, 20, "200"},
    };
    for (const auto& c : cases) {
        const TGlobal g = Bench_Model(c.section, c.div_x, c.div_y, c.fck);
        const TInsideCells cells = Pack_Inside_Cells(g);
        TConcreteScratch scratch; // reused by every angle, as a worker does
        for (int angle : {0, 1, 37, 90, 135, 180, 211, 270, 359}) {
            SCOPED_TRACE(std::string(Section_Name(c.section)) + " " + std::to_string(c.div_x) +
                         "x" + std::to_string(c.div_y) + " fck " + c.fck + " angle " +
                         std::to_string(angle));
            Expect_Frame_Agrees(g, cells, angle, scratch);
        }
    }
}

// fck <= 50, the slabs at the planes' zone boundaries filled from the runs
// of the grid's lines: rows and columns (the frames at 0 and 90 degrees have
// lines of one v), runs broken by holes and a flange, and a frame where one
// and the same v holds every plane's top of the parabola.
TEST(FastConcrete, SlabsFromTheGridsRunsAgree) {
    const TConcreteCase cases[] = {
        {TBenchSection::Default_No_Bars, 40, 60, "50"},
        {TBenchSection::Hollow_Box, 90, 70, "30"},
        {TBenchSection::T_Beam, 70, 90, "45"},
        {TBenchSection::Default_No_Bars, 100, 1, "50"},
        {TBenchSection::Default_No_Bars, 1, 100, "50"},
    };
    for (const auto& c : cases) {
        const TGlobal g = Bench_Model(c.section, c.div_x, c.div_y, c.fck);
        const TInsideCells cells = Pack_Inside_Cells(g);
        TConcreteScratch scratch;
        for (int angle : {0, 1, 37, 90, 135, 180, 211, 270, 359}) {
            SCOPED_TRACE(std::string(Section_Name(c.section)) + " " + std::to_string(c.div_x) +
                         "x" + std::to_string(c.div_y) + " fck " + c.fck + " angle " +
                         std::to_string(angle));
            Expect_Frame_Agrees(g, cells, angle, scratch, true);
        }
    }
    // Above fck 50 the stress is no polynomial of v: not for the slabs.
    const TGlobal g = Bench_Model(TBenchSection::Default_No_Bars, 20, 20, "70");
    TConcreteScratch scratch;
    std::vector<TCurvePoint> curve(curve_points);
    EXPECT_FALSE(
        Add_Concrete_By_Runs(g, Pack_Inside_Cells(g), 0.6, 0.8, 0.6, 1e-4, curve, scratch));
}

// A grid fine enough that Add_Concrete_Fast takes the slabs.
TEST(FastConcrete, FineGridBySlabsAgrees) {
    const TGlobal g = Bench_Model(TBenchSection::Hollow_Box, 250, 200, "40");
    const TInsideCells cells = Pack_Inside_Cells(g);
    ASSERT_GE(cells.size(), min_cells_for_slabs);
    TConcreteScratch scratch;
    Expect_Frame_Agrees(g, cells, 23, scratch);
    EXPECT_GT(scratch.slabs.edges.size(), 100u);
}

// fck > 50 on a grid fine enough that the cells are sorted from the grid's
// runs: the sums of the sort of the packed cells (these with their leaves
// summed two lanes at a time, so that the grid's leaves in four lanes are
// checked as well where the processor has them). The grid's sort writes the
// same cells into each bucket in another order (tile by tile), so the sums
// differ only by rounding: within 1e-12 of the curve's largest value, where
// a cell left out or taken twice would be off by about one part in the cells
// inside (a few hundred thousand of the 600 x 600).
TEST(FastConcrete, FineGridSortedFromItsRunsAgreesWithThePackedSort) {
    const TGlobal g = Bench_Model(TBenchSection::T_Beam, 600, 600, "70");
    const TInsideCells cells = Pack_Inside_Cells(g);
    ASSERT_GE(cells.size(), min_cells_for_grid_sort);
    TInsideCells packed = cells;
    packed.runs = TGridRuns{};
    const double A = ((g.Xmax - g.Xmin) / g.div_x) * ((g.Ymax - g.Ymin) / g.div_y);
    TConcreteScratch scratch, two_lanes;
    two_lanes.tree.leaf_quads = false;
    for (int angle : {0, 37, 90, 301}) {
        SCOPED_TRACE(angle);
        const double phi = angle * two_pi / 360;
        const double s = std::sin(phi), co = std::cos(phi);
        const double depth = std::fabs(s) * (g.Xmax - g.Xmin) + std::fabs(co) * (g.Ymax - g.Ymin);
        std::vector<TCurvePoint> by_grid(curve_points), by_cells(curve_points);
        Add_Concrete_Fast(g, cells, s, co, depth, A, by_grid, scratch);
        ASSERT_TRUE(scratch.buckets.by_grid);
        Add_Concrete_Fast(g, packed, s, co, depth, A, by_cells, two_lanes);
        ASSERT_FALSE(two_lanes.buckets.by_grid);
        double scale = 0;
        for (const TCurvePoint& p : by_cells)
            scale = std::max({scale, std::fabs(p.N), std::fabs(p.Mx), std::fabs(p.My)});
        ASSERT_GT(scale, 0);
        const double tolerance = 1e-12 * scale;
        for (int k = 0; k < curve_points; ++k) {
            ASSERT_NEAR(by_grid[std::size_t(k)].N, by_cells[std::size_t(k)].N, tolerance) << k;
            ASSERT_NEAR(by_grid[std::size_t(k)].Mx, by_cells[std::size_t(k)].Mx, tolerance) << k;
            ASSERT_NEAR(by_grid[std::size_t(k)].My, by_cells[std::size_t(k)].My, tolerance) << k;
        }
    }
}

// fck <= 50 on a grid fine enough that only the cells of the buckets that
// hold a zone boundary are kept (cells without the grid's runs).
TEST(FastConcrete, FineGridWithOnlyTheNeededCellsAgrees) {
    const TGlobal g = Bench_Model(TBenchSection::Default_No_Bars, 800, 700, "40");
    TInsideCells cells = Pack_Inside_Cells(g);
    cells.runs = TGridRuns{};
    ASSERT_GE(cells.size(), min_cells_for_needed_only);
    TConcreteScratch scratch;
    Expect_Frame_Agrees(g, cells, 37, scratch);
    // Fewer cells kept than there are.
    EXPECT_LT(scratch.buckets.sx.size(), cells.size() / 2);
}

// fck > 50 on a grid where the Taylor groups reach eleven levels and the
// cells near the top of the parabola are many.
TEST(FastConcrete, FineGridAboveFck50Agrees) {
    const TGlobal g = Bench_Model(TBenchSection::Hollow_Box, 400, 300, "70");
    const TInsideCells cells = Pack_Inside_Cells(g);
    TConcreteScratch scratch;
    for (int angle : {0, 37}) {
        SCOPED_TRACE(angle);
        Expect_Frame_Agrees(g, cells, angle, scratch);
        ASSERT_TRUE(scratch.tree.usable);
        ASSERT_GE(scratch.tree.level_size.size(), 11u);
    }
}

} // namespace

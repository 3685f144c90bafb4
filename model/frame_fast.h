#pragma once
// The concrete part of a frame's capacity curve: what the frames and the
// workers call. The sums are taken by buckets of the rotated coordinate v
// instead of evaluating the stress law for every inside cell at every one of
// the 501 strain planes; they agree with the cell-by-cell loop to about 1e-13
// relative. How the steps do it, and the steps themselves, are in
// frame_fast_steps.h (for the kernel's own sources and its tests).
//
// The memory of the steps (TConcreteScratch) belongs to the caller, who
// reuses it from frame to frame; a worker keeps one for all its frames.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/unt_struktury.h"

// The inside cells as runs along the lines of the model's grid: the cells of
// a grid row share one y and those of a column one x, and x (y) is linear in
// the column (row), so along a run of consecutive inside cells of a row or a
// column v is an arithmetic sequence (up to rounding). Empty when the cells
// do not come from a regular grid.
struct TGridRuns {
    struct TRun {
        std::int32_t line;       // the row (or column)
        std::int32_t first, end; // the columns (or rows) [first, end) along it
    };
    std::vector<double> col_x, row_y; // m: the x of each column, the y of each row
    std::vector<TRun> along_rows, along_cols;
    bool empty() const { return along_rows.empty(); }
};

// The centres of the inside cells of the model's grid, row after row, each
// row from left to right (the order of the cell-by-cell loop).
struct TInsideCells {
    std::vector<double> x, y; // m
    double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL,
           ymax = -HUGE_VAL; // their bounding box
    TGridRuns runs;          // the same cells as runs of the grid's lines
    std::size_t size() const { return x.size(); }
};

TInsideCells Pack_Inside_Cells(const TGlobal& model);

// The memory of the steps, reused from frame to frame. Its contents are the
// steps' own (frame_fast_steps.h); a caller holds it through this pointer.
struct TConcreteScratch;
struct TConcreteScratchDelete {
    void operator()(TConcreteScratch* scratch) const noexcept;
};
using TConcreteScratchPtr = std::unique_ptr<TConcreteScratch, TConcreteScratchDelete>;
TConcreteScratchPtr New_Concrete_Scratch();

// Adds the concrete's resultants for all 501 curve points of the frame whose
// rotation is (sin_phi, cos_phi) and whose depth is `depth`: for point k the
// sums of the stress (kPa), stress·x and stress·y over the inside cells are
// added to curve[k].N, .Mx, .My, which are then multiplied by cell_area (m²),
// as the cell-by-cell loop does. `curve` holds 501 points. The cell
// coordinates are taken from `cells`; the materials and xi_table from the
// model; the memory of the steps from `scratch`.
void Add_Concrete_Fast(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                       double cos_phi, double depth, double cell_area,
                       std::vector<TCurvePoint>& curve, TConcreteScratch& scratch);

// The same sums, cell by cell at every plane, in the cell-by-cell loop's
// order: the fallback for tiny grids and the reference of the tests.
void Add_Concrete_Cells(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                        double cos_phi, double depth, double cell_area,
                        std::vector<TCurvePoint>& curve);

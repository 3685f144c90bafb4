// The inside cells packed for the kernel, with the runs of the grid's lines,
// and the cell-by-cell sums: the fallback for tiny grids and the reference
// the strategies are tested against.
#include "model/frame_fast_steps.h"

#include <algorithm>
#include <cstdint>

namespace {

// The runs of inside cells along the rows and the columns of the model's
// grid; none when a cell is not where its row and column put it.
void Find_Grid_Runs(const TGlobal& model, TGridRuns& runs) {
    // Clearing first means every early return below leaves no runs, and an empty `along_rows` is
    // what callers take as "no regular grid".
    runs = TGridRuns{};
    const auto& rows = model.mass_points;
    // Rows, columns and run ends are stored as int32, so a grid with more rows or columns than
    // INT32_MAX gets no runs.
    if (rows.empty() || rows[0].empty() || rows.size() > std::size_t(INT32_MAX) ||
        rows[0].size() > std::size_t(INT32_MAX))
        return;
    const std::size_t ny = rows.size(), nx = rows[0].size();
    // The x of each column comes from row 0 and the y of each row from its first cell; every cell
    // must equal both exactly, or all runs are dropped.
    for (const TMassPoint& p : rows[0])
        runs.col_x.push_back(p.x);
    for (const auto& row : rows)
        runs.row_y.push_back(row.empty() ? 0.0 : row[0].y);
    std::vector<std::int32_t> open(nx, -1); // the row where each column's current run began
    for (std::size_t i = 0; i < ny; ++i) {
        const auto& row = rows[i];
        if (row.size() != nx) {
            runs = TGridRuns{};
            return;
        }
        std::int32_t begin = -1;
        // j goes one past the last column, so a row run that reaches the edge still closes. For
        // example, inside columns 2..4 of 5 open at j = 2 and are pushed as {i, 2, 5} when j = 5.
        for (std::size_t j = 0; j <= nx; ++j) {
            const bool in = j < nx && row[j].inside;
            if (j < nx && (row[j].x != runs.col_x[j] || row[j].y != runs.row_y[i])) {
                runs = TGridRuns{};
                return;
            }
            if (in && begin < 0) begin = std::int32_t(j);
            if (!in && begin >= 0) {
                runs.along_rows.push_back({std::int32_t(i), begin, std::int32_t(j)});
                begin = -1;
            }
            // The extra column j == nx has no column run, so the loop stops before `open[nx]`
            // would be read.
            if (j == nx) break;
            if (in && open[j] < 0) open[j] = std::int32_t(i);
            if (!in && open[j] >= 0) {
                runs.along_cols.push_back({std::int32_t(j), open[j], std::int32_t(i)});
                open[j] = -1;
            }
        }
    }
    // Column runs still open after the last row end at row ny.
    for (std::size_t j = 0; j < nx; ++j)
        if (open[j] >= 0) runs.along_cols.push_back({std::int32_t(j), open[j], std::int32_t(ny)});
}

} // namespace

TInsideCells Pack_Inside_Cells(const TGlobal& model) {
    TInsideCells cells;
    // Sized by `Inside_Count`, so the pushes below do not reallocate while they match that count.
    const long long count = model.Inside_Count();
    cells.x.reserve(std::size_t(count));
    cells.y.reserve(std::size_t(count));
    for (const auto& row : model.mass_points) {
        for (const TMassPoint& p : row) {
            if (!p.inside) continue;
            cells.x.push_back(p.x);
            cells.y.push_back(p.y);
            cells.xmin = std::min(cells.xmin, p.x);
            cells.xmax = std::max(cells.xmax, p.x);
            cells.ymin = std::min(cells.ymin, p.y);
            cells.ymax = std::max(cells.ymax, p.y);
        }
    }
    Find_Grid_Runs(model, cells.runs);
    return cells;
}

void Add_Concrete_Cells(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                        double cos_phi, double depth, double cell_area,
                        std::vector<TCurvePoint>& curve) {
    const TConcreteLaw law = Concrete_Law(model.fck);
    const TStressLaw stress = TStressLaw::Of(model);
    const std::size_t n = cells.size();
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = -cells.x[i] * sin_phi + cells.y[i] * cos_phi;
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        double sum_N = 0.0, sum_Mx = 0.0, sum_My = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double sigma = stress(plane.Strain(v[i]));
            sum_N += sigma;
            sum_Mx += sigma * cells.x[i];
            sum_My += sigma * cells.y[i];
        }
        // The sums are added to what curve[k] already holds, and then the whole point is scaled by
        // `cell_area`, as the bucketed paths do.
        TCurvePoint& cp = curve[std::size_t(k)];
        cp.N += sum_N;
        cp.Mx += sum_Mx;
        cp.My += sum_My;
        cp.N *= cell_area;
        cp.Mx *= cell_area;
        cp.My *= cell_area;
    }
}

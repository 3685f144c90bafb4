#include "model/frame_fast_steps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

void TConcreteScratchDelete::operator()(TConcreteScratch* scratch) const noexcept {
    delete scratch;
}

TConcreteScratchPtr New_Concrete_Scratch() {
    return TConcreteScratchPtr(new TConcreteScratch);
}

namespace {

// The runs of inside cells along the rows and the columns of the model's
// grid; none when a cell is not where its row and column put it.
void Find_Grid_Runs(const TGlobal& model, TGridRuns& runs) {
    runs = TGridRuns{};
    const auto& rows = model.mass_points;
    if (rows.empty() || rows[0].empty() || rows.size() > std::size_t(INT32_MAX) ||
        rows[0].size() > std::size_t(INT32_MAX))
        return;
    const std::size_t ny = rows.size(), nx = rows[0].size();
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
            if (j == nx) break;
            if (in && open[j] < 0) open[j] = std::int32_t(i);
            if (!in && open[j] >= 0) {
                runs.along_cols.push_back({std::int32_t(j), open[j], std::int32_t(i)});
                open[j] = -1;
            }
        }
    }
    for (std::size_t j = 0; j < nx; ++j)
        if (open[j] >= 0) runs.along_cols.push_back({std::int32_t(j), open[j], std::int32_t(ny)});
}

} // namespace

TInsideCells Pack_Inside_Cells(const TGlobal& model) {
    TInsideCells cells;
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
        TCurvePoint& cp = curve[std::size_t(k)];
        cp.N += sum_N;
        cp.Mx += sum_Mx;
        cp.My += sum_My;
        cp.N *= cell_area;
        cp.Mx *= cell_area;
        cp.My *= cell_area;
    }
}

// ---- bucketing and running sums -------------------------------------------

int Bucket_Count(std::size_t cells) {
    // The buckets cost a fixed time each per frame and the cells of the
    // boundary buckets cost time per plane: about sqrt(32 n) buckets balance
    // the two. At most 2^13 buckets: beyond about two million cells a frame's
    // time is the passes over every cell, which run faster into fewer places
    // (measured: 1500 x 1500 cells at fck 70, 9 % less time with 2^13 buckets
    // than with 2^14, the same with 2^12); and the running sums then lose at
    // most (buckets)² · 2^-64 to cancellation, far below 1e-9.
    int B = 64;
    while (B < 8192 && double(B) * B < 32.0 * double(cells))
        B *= 2;
    return B;
}

namespace {

// The range of v of the buckets: from the corners of the cells' bounding
// box; a cell that rounds outside it is clamped into the end bucket. False
// when the cells have no extent in v.
bool Set_Range(const TInsideCells& cells, double sin_phi, double cos_phi, int count, TBuckets& b) {
    b.sin_phi = sin_phi;
    b.cos_phi = cos_phi;
    const double xlo = cells.xmin, xhi = cells.xmax, ylo = cells.ymin, yhi = cells.ymax;
    const double corner_v[4] = {b.V(xlo, ylo), b.V(xlo, yhi), b.V(xhi, ylo), b.V(xhi, yhi)};
    const double vlo = *std::min_element(corner_v, corner_v + 4);
    const double vhi = *std::max_element(corner_v, corner_v + 4);
    if (cells.size() == 0 || count < 1 || !(vhi > vlo) || !std::isfinite(vhi - vlo)) return false;
    b.count = count;
    b.vlo = vlo;
    b.vhi = vhi;
    b.width = (vhi - vlo) / count;
    b.inv_width = count / (vhi - vlo);
    return true;
}

// The bucket of v: monotone in v, so every cell of a bucket has a v no
// greater than any cell of a later bucket.
std::int32_t Bucket_Of(const TBuckets& b, double v) {
    double t = (v - b.vlo) * b.inv_width;
    const double top_bucket = b.count - 1;
    t = t >= 0 ? (t < top_bucket ? t : top_bucket) : 0.0;
    return std::int32_t(t);
}

double Centre_Of(const TBuckets& b, std::int32_t id) {
    return b.vlo + (id + 0.5) * b.width;
}

// One bucket's centre c and its sums about the centre (u = v - c): of
// u^0, u^1, u^2 for the weights 1 (the count first), x and y.
struct TBucketAbout {
    double centre;
    double w[3][3]; // [weight][power]
};

// The running sums of m buckets, about(j) giving bucket j: its moments about
// v = 0, shifted from those about its centre (which carry no cancellation)
// in extended precision. One weight at a time, so that its three sums stay
// in registers.
template <class About> void Fill_Prefix(std::size_t m, const About& about, TBuckets& b) {
    b.prefix.resize(m + 1);
    b.prefix[0] = TPrefix{};
    TPrefix* const P = b.prefix.data();
    long double(TPrefix::*const out[3])[3] = {&TPrefix::p, &TPrefix::q, &TPrefix::r};
    for (int weight = 0; weight < 3; ++weight) {
        long double a0 = 0, a1 = 0, a2 = 0;
        for (std::size_t j = 0; j < m; ++j) {
            const TBucketAbout k = about(j);
            const long double c = k.centre;
            const double* const w = k.w[weight];
            a0 += w[0];
            a1 += w[1] + c * w[0];
            a2 += w[2] + 2 * c * w[1] + c * c * w[0];
            long double* const to = P[j + 1].*out[weight];
            to[0] = a0;
            to[1] = a1;
            to[2] = a2;
        }
    }
}

// From b.start (cells per bucket, accumulated) and each bucket's moments
// about its centre: the non-empty buckets in order, their extremes of v, and
// the running sums of their moments about v = 0. The moments about the
// centre carry no cancellation; they are shifted here.
void Running_Sums(const std::vector<TBucketMoments>& moments, TBuckets& b) {
    const int B = b.count;
    const std::int64_t* const start = b.start.data();
    b.compact_of.resize(std::size_t(B) + 1);
    b.bucket_id.clear();
    b.lmin.clear();
    b.lmax.clear();
    for (int id = 0; id < B; ++id) {
        b.compact_of[std::size_t(id)] = std::int32_t(b.bucket_id.size());
        if (start[id] == start[id + 1]) continue;
        b.bucket_id.push_back(id);
        b.lmin.push_back(moments[std::size_t(id)].Vmin());
        b.lmax.push_back(moments[std::size_t(id)].Vmax());
    }
    b.compact_of[std::size_t(B)] = b.Nonempty();
    Fill_Prefix(
        b.bucket_id.size(),
        [&](std::size_t j) {
            const std::int32_t id = b.bucket_id[j];
            const TBucketMoments& a = moments[std::size_t(id)];
            return TBucketAbout{Centre_Of(b, id),
                                {{double(start[id + 1] - start[id]), a.S1(), a.S2()},
                                 {a.X0(), a.X1(), a.X2()},
                                 {a.Y0(), a.Y1(), a.Y2()}}};
        },
        b);
}

} // namespace

namespace {

// The buckets of the cells at (x[i], y[i]), i < n, as Bucket_Of finds them.
void Cell_Buckets(const TBuckets& b, const double* x, const double* y, std::size_t n,
                  std::uint16_t* out) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::uint16_t(Bucket_Of(b, b.V(x[i], y[i])));
}

// The same four cells at a time on a processor with AVX2: each lane is
// rounded as the scalar operation is, so the same buckets.
__attribute__((target("avx2"))) void Cell_Buckets_In_Quads(const TBuckets& b, const double* x,
                                                           const double* y, std::size_t n,
                                                           std::uint16_t* out) {
    typedef double Quad __attribute__((vector_size(32)));
    typedef std::int32_t Int4 __attribute__((vector_size(16)));
    const double top_bucket = b.count - 1;
    const Quad S = {b.sin_phi, b.sin_phi, b.sin_phi, b.sin_phi},
               C = {b.cos_phi, b.cos_phi, b.cos_phi, b.cos_phi}, lo = {b.vlo, b.vlo, b.vlo, b.vlo},
               inv = {b.inv_width, b.inv_width, b.inv_width, b.inv_width},
               top = {top_bucket, top_bucket, top_bucket, top_bucket}, zero = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad X, Y;
        std::memcpy(&X, x + i, sizeof X);
        std::memcpy(&Y, y + i, sizeof Y);
        const Quad v = -X * S + Y * C; // -x sin + y cos
        const Quad t = (v - lo) * inv;
        const Quad below_top = t < top ? t : top;
        const Int4 id = __builtin_convertvector(t >= zero ? below_top : zero, Int4);
        for (int l = 0; l < 4; ++l)
            out[i + std::size_t(l)] = std::uint16_t(id[l]);
    }
    Cell_Buckets(b, x + i, y + i, n - i, out + i);
}

} // namespace

bool Sort_Cells(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                TConcreteScratch& scratch) {
    TBuckets& b = scratch.buckets;
    b.by_grid = false;
    if (!Set_Range(cells, sin_phi, cos_phi, count, b)) return false;
    const std::size_t n = cells.size();
    const double* const cx = cells.x.data();
    const double* const cy = cells.y.data();
    const int B = count;
    b.start.assign(std::size_t(B) + 1, 0);
    std::int64_t* const start = b.start.data();
    // The cells sorted by bucket (a counting sort, stable). Below the fine
    // grids' sizes each cell's bucket is found once, four cells at a time
    // where the processor can, and kept (in the cache); on a fine grid it is
    // found again rather than stored: less memory to pass through.
    const bool keep_buckets = n < min_cells_for_grid_sort && count <= 0x10000;
    std::uint16_t* bucket = nullptr;
    if (keep_buckets) {
        scratch.cell_bucket.resize(n);
        bucket = scratch.cell_bucket.data();
        if (__builtin_cpu_supports("avx2")) {
            Cell_Buckets_In_Quads(b, cx, cy, n, bucket);
        } else {
            Cell_Buckets(b, cx, cy, n, bucket);
        }
        for (std::size_t i = 0; i < n; ++i)
            ++start[bucket[i] + 1];
    } else {
        for (std::size_t i = 0; i < n; ++i)
            ++start[Bucket_Of(b, b.V(cx[i], cy[i])) + 1];
    }
    for (int id = 0; id < B; ++id)
        start[id + 1] += start[id];
    b.sx.resize(n);
    b.sy.resize(n);
    scratch.fill.assign(start, start + B);
    std::int64_t* const fill = scratch.fill.data();
    double* const sx = b.sx.data();
    double* const sy = b.sy.data();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = cx[i], y = cy[i];
        const std::size_t at =
            std::size_t(fill[keep_buckets ? bucket[i] : Bucket_Of(b, b.V(x, y))]++);
        sx[at] = x;
        sy[at] = y;
    }
    return true;
}

namespace {

// The buckets of the k cells of one row at x[0 .. k - 1], y, as Bucket_Of
// finds them.
void Row_Buckets(const TBuckets& b, const double* x, std::int32_t k, double y, std::uint16_t* out) {
    for (std::int32_t q = 0; q < k; ++q)
        out[q] = std::uint16_t(Bucket_Of(b, b.V(x[q], y)));
}

// The same four cells at a time on a processor with AVX2: each lane is
// rounded as the scalar operation is, so the same buckets.
__attribute__((target("avx2"))) void Row_Buckets_In_Quads(const TBuckets& b, const double* x,
                                                          std::int32_t k, double y,
                                                          std::uint16_t* out) {
    typedef double Quad __attribute__((vector_size(32)));
    typedef std::int32_t Int4 __attribute__((vector_size(16)));
    const double yc = y * b.cos_phi, top_bucket = b.count - 1;
    const Quad S = {b.sin_phi, b.sin_phi, b.sin_phi, b.sin_phi}, YC = {yc, yc, yc, yc},
               lo = {b.vlo, b.vlo, b.vlo, b.vlo},
               inv = {b.inv_width, b.inv_width, b.inv_width, b.inv_width},
               top = {top_bucket, top_bucket, top_bucket, top_bucket}, zero = {0, 0, 0, 0};
    std::int32_t q = 0;
    for (; q + 4 <= k; q += 4) {
        Quad X;
        std::memcpy(&X, x + q, sizeof X);
        const Quad v = -X * S + YC; // -x sin + y cos
        const Quad t = (v - lo) * inv;
        const Quad below_top = t < top ? t : top;
        const Int4 id = __builtin_convertvector(t >= zero ? below_top : zero, Int4);
        for (int i = 0; i < 4; ++i)
            out[q + i] = std::uint16_t(id[i]);
    }
    Row_Buckets(b, x + q, k - q, y, out + q);
}

} // namespace

bool Sort_Grid_Cells(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                     TConcreteScratch& scratch) {
    const TGridRuns& runs = cells.runs;
    TBuckets& b = scratch.buckets;
    b.by_grid = false;
    if (runs.empty() || runs.col_x.size() > 0x10000 || runs.row_y.size() > 0x10000 ||
        count > 0x10000)
        return false;
    if (!Set_Range(cells, sin_phi, cos_phi, count, b)) return false;
    const double* const col_x = runs.col_x.data();
    const double* const row_y = runs.row_y.data();
    const int B = count;
    b.start.assign(std::size_t(B) + 1, 0);
    std::int64_t* const start = b.start.data();
    // The bucket of every cell, once: the runs of the rows in order are the
    // packed cells in order.
    scratch.cell_bucket.resize(cells.size());
    std::uint16_t* const bucket = scratch.cell_bucket.data();
    const bool quads = __builtin_cpu_supports("avx2");
    std::size_t i = 0;
    for (const TGridRuns::TRun& run : runs.along_rows) {
        const std::int32_t k = run.end - run.first;
        if (quads) {
            Row_Buckets_In_Quads(b, col_x + run.first, k, row_y[run.line], bucket + i);
        } else {
            Row_Buckets(b, col_x + run.first, k, row_y[run.line], bucket + i);
        }
        for (std::int32_t j = 0; j < k; ++j)
            ++start[bucket[i + std::size_t(j)] + 1];
        i += std::size_t(k);
    }
    for (int id = 0; id < B; ++id)
        start[id + 1] += start[id];
    b.sorted_cr.resize(cells.size());
    scratch.fill.assign(start, start + B);
    std::int64_t* const fill = scratch.fill.data();
    std::uint32_t* const cr = b.sorted_cr.data();
    // The cells are written tile by tile (tiles of tile x tile cells, row
    // after row within one): a tile's cells fall into a few hundred buckets,
    // whose places stay in the cache while the tile is written, where a
    // whole row reaches every bucket of the frame. Within a bucket the cells
    // are in the order of the tiles, then of their rows and columns.
    constexpr std::int32_t tile = 64;
    const std::size_t run_count = runs.along_rows.size();
    std::size_t band_begin = 0, band_first_cell = 0;
    while (band_begin < run_count) {
        const std::int32_t band_row = runs.along_rows[band_begin].line / tile;
        std::size_t band_end = band_begin;
        std::int32_t q_end = 0;
        while (band_end < run_count && runs.along_rows[band_end].line / tile == band_row)
            q_end = std::max(q_end, runs.along_rows[band_end++].end);
        for (std::int32_t q0 = 0; q0 < q_end; q0 += tile) {
            std::size_t first_cell = band_first_cell;
            for (std::size_t r = band_begin; r < band_end; ++r) {
                const TGridRuns::TRun& run = runs.along_rows[r];
                const std::uint32_t row = std::uint32_t(run.line) << 16;
                const std::int32_t from = std::max(run.first, q0);
                const std::int32_t to = std::min(run.end, q0 + tile);
                for (std::int32_t q = from; q < to; ++q)
                    cr[fill[bucket[first_cell + std::size_t(q - run.first)]]++] =
                        row | std::uint32_t(q);
                first_cell += std::size_t(run.end - run.first);
            }
        }
        for (std::size_t r = band_begin; r < band_end; ++r)
            band_first_cell += std::size_t(runs.along_rows[r].end - runs.along_rows[r].first);
        band_begin = band_end;
    }
    b.col_x = col_x;
    b.row_y = row_y;
    b.by_grid = true;
    return true;
}

void Finish_Buckets(TConcreteScratch& scratch) {
    TBuckets& b = scratch.buckets;
    Running_Sums(scratch.moments, b);
    b.first_cell.clear();
    for (const std::int32_t id : b.bucket_id)
        b.first_cell.push_back(b.start[std::size_t(id)]);
    b.first_cell.push_back(b.start[std::size_t(b.count)]);
}

bool Bucket_Cells(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                  TConcreteScratch& scratch) {
    if (!Sort_Cells(cells, sin_phi, cos_phi, count, scratch)) return false;
    TBuckets& b = scratch.buckets;
    const std::int64_t* const start = b.start.data();
    // Each bucket's moments about its centre, over its sorted cells.
    scratch.moments.resize(std::size_t(count));
    for (int id = 0; id < count; ++id) {
        const std::int64_t b0 = start[id], b1 = start[id + 1];
        if (b0 == b1) continue;
        const double centre = Centre_Of(b, id);
        double s1 = 0, s2 = 0, x0 = 0, x1 = 0, x2 = 0, y0 = 0, y1 = 0, y2 = 0;
        double vmin = HUGE_VAL, vmax = -HUGE_VAL;
        for (std::int64_t i = b0; i < b1; ++i) {
            const double x = b.sx[std::size_t(i)], y = b.sy[std::size_t(i)];
            const double v = b.V(x, y);
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
            const double u = v - centre;
            const double uu = u * u;
            s1 += u;
            s2 += uu;
            x0 += x;
            x1 += x * u;
            x2 += x * uu;
            y0 += y;
            y1 += y * u;
            y2 += y * uu;
        }
        scratch.moments[std::size_t(id)] =
            TBucketMoments{{s1, s2, x0, x1, x2, y0, y1, y2, vmin, -vmax}};
    }
    Finish_Buckets(scratch);
    return true;
}

bool Bucket_Edges(const TInsideCells& cells, double sin_phi, double cos_phi, int count,
                  TConcreteScratch& scratch) {
    TBuckets& b = scratch.buckets;
    if (!Set_Range(cells, sin_phi, cos_phi, count, b)) return false;
    // Bucket j holds the v with lmin[j] <= v < lmin[j + 1]; the first starts
    // at vlo and the last ends at vhi, which bound every v (V is monotone in
    // x and in y, so the corners of the cells' box bound it).
    const std::size_t B = std::size_t(count);
    b.compact_of.resize(B + 1);
    b.bucket_id.resize(B);
    b.lmin.resize(B);
    b.lmax.resize(B);
    for (std::size_t id = 0; id < B; ++id) {
        b.compact_of[id] = std::int32_t(id);
        b.bucket_id[id] = std::int32_t(id);
        b.lmin[id] = b.vlo + double(id) * b.width;
    }
    for (std::size_t id = 0; id + 1 < B; ++id)
        b.lmax[id] = b.lmin[id + 1];
    b.lmax[B - 1] = std::max(b.vhi, b.lmin[B - 1]);
    b.compact_of[B] = std::int32_t(B);
    b.start.clear(); // no sorted copy of all cells
    return true;
}

void Bucket_Sums_And_Kept_Cells(const TInsideCells& cells, TConcreteScratch& scratch) {
    TBuckets& b = scratch.buckets;
    const std::size_t n = cells.size();
    const double* const cx = cells.x.data();
    const double* const cy = cells.y.data();
    const char* const keep = scratch.keep.data();
    const double* const edge = b.lmin.data();
    const std::int32_t last = b.count - 1;
    // Each bucket's sums about its centre, as five pairs updated together
    // (each lane rounded as the scalar operation would be): (count, Σu),
    // x·(1, u), y·(1, u), (Σu², x·u²), (y·u², 0).
    typedef double Duo __attribute__((vector_size(16)));
    scratch.sums.assign(std::size_t(b.count), TBucketSums{});
    double* const mom = scratch.sums.data()->m;
    std::vector<TKeptCell>& kept = scratch.kept;
    kept.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = cx[i], y = cy[i];
        const double v = b.V(x, y);
        // The bucket by its edges (the quotient may round across one).
        std::int32_t id = Bucket_Of(b, v);
        while (id > 0 && v < edge[id])
            --id;
        while (id < last && v >= edge[id + 1])
            ++id;
        const double u = v - Centre_Of(b, id);
        const double uu = u * u;
        double* const a = mom + std::size_t(id) * TBucketSums::values;
        Duo p0, p1, p2, p3, p4;
        std::memcpy(&p0, a, 16);
        std::memcpy(&p1, a + 2, 16);
        std::memcpy(&p2, a + 4, 16);
        std::memcpy(&p3, a + 6, 16);
        std::memcpy(&p4, a + 8, 16);
        const Duo one_u = {1.0, u};
        p0 += one_u;
        p1 += Duo{x, x} * one_u;
        p2 += Duo{y, y} * one_u;
        p3 += Duo{uu, x * uu};
        p4 += Duo{y * uu, 0.0};
        std::memcpy(a, &p0, 16);
        std::memcpy(a + 2, &p1, 16);
        std::memcpy(a + 4, &p2, 16);
        std::memcpy(a + 6, &p3, 16);
        std::memcpy(a + 8, &p4, 16);
        if (keep[id]) kept.push_back(TKeptCell{x, y, id});
    }
    // The kept cells sorted by bucket (a counting sort, stable): the kept
    // buckets one after another, those left out taking no room.
    const std::size_t B = std::size_t(b.count);
    b.first_cell.resize(B + 1);
    scratch.fill.resize(B);
    std::int64_t* const fill = scratch.fill.data();
    std::int64_t at = 0;
    for (std::size_t id = 0; id < B; ++id) {
        b.first_cell[id] = at;
        fill[id] = at;
        if (keep[id]) at += std::int64_t(scratch.sums[id].Count());
    }
    b.first_cell[B] = at;
    b.sx.resize(std::size_t(at));
    b.sy.resize(std::size_t(at));
    for (const TKeptCell& k : kept) {
        const std::size_t to = std::size_t(fill[k.bucket]++);
        b.sx[to] = k.x;
        b.sy[to] = k.y;
    }
    // The running sums over every bucket (an empty one adds nothing).
    Fill_Prefix(
        B,
        [&](std::size_t id) {
            const TBucketSums& a = scratch.sums[id];
            return TBucketAbout{
                Centre_Of(b, std::int32_t(id)),
                {{a.Count(), a.S1(), a.S2()}, {a.X0(), a.X1(), a.X2()}, {a.Y0(), a.Y1(), a.Y2()}}};
        },
        b);
}

// ---- zones, whole buckets, cells -------------------------------------------

TZones Find_Zones(const TBuckets& b, const TStrainPlane& plane, double eps_top) {
    const std::int32_t m = b.Nonempty();
    const double* const lmin = b.lmin.data();
    const double* const lmax = b.lmax.data();
    TZones zn;
    std::int32_t z = b.First_From(plane.a);
    while (z > 0 && plane.Strain(lmax[z - 1]) >= 0)
        --z;
    while (z < m && plane.Strain(lmax[z]) < 0)
        ++z;
    const double v_top = double(plane.a + (long double)eps_top / plane.Slope());
    std::int32_t h = std::max(z, b.First_From(v_top));
    while (h > z && plane.Strain(lmin[h - 1]) > eps_top)
        --h;
    while (h < m && !(plane.Strain(lmin[h]) > eps_top))
        ++h;
    zn.z = z;
    zn.h = h;
    return zn;
}

TStressSums Constant_Zone_Sums(const TBuckets& b, std::int32_t h, long double f) {
    const TPrefix& hi = b.prefix[std::size_t(b.Nonempty())];
    const TPrefix& lo = b.prefix[std::size_t(h)];
    TStressSums s;
    s.N = double((hi.p[0] - lo.p[0]) * f);
    s.Mx = double((hi.q[0] - lo.q[0]) * f);
    s.My = double((hi.r[0] - lo.r[0]) * f);
    return s;
}

bool Parabola_Usable(const TBuckets& b, const TZones& zones, const TStrainPlane& plane) {
    return zones.h - zones.z > 2 && plane.Slope() * b.width <= 0.5L;
}

TStressSums Parabola_Sums(const TBuckets& b, std::int32_t from, std::int32_t to,
                          const TStrainPlane& plane, long double f) {
    // Parabola of the strain e = e0 + beta·v (e0 the strain at v = 0):
    // stress / (1000 fcd) = e - e²/4 = C0 + C1 v + C2 v².
    const long double beta = plane.Slope();
    const long double e0 = -beta * plane.a;
    const long double C0 = e0 - e0 * e0 / 4;
    const long double C1 = beta * (1 - e0 / 2);
    const long double C2 = -beta * beta / 4;
    const TPrefix& lo = b.prefix[std::size_t(from)];
    const TPrefix& hi = b.prefix[std::size_t(to)];
    TStressSums s;
    s.N = double(f *
                 (C0 * (hi.p[0] - lo.p[0]) + C1 * (hi.p[1] - lo.p[1]) + C2 * (hi.p[2] - lo.p[2])));
    s.Mx = double(f *
                  (C0 * (hi.q[0] - lo.q[0]) + C1 * (hi.q[1] - lo.q[1]) + C2 * (hi.q[2] - lo.q[2])));
    s.My = double(f *
                  (C0 * (hi.r[0] - lo.r[0]) + C1 * (hi.r[1] - lo.r[1]) + C2 * (hi.r[2] - lo.r[2])));
    return s;
}

namespace {

// fck <= 50: the sorted cells from i0 on, four at a time on a processor
// with AVX2, as many fours as [i0, i1) holds; returns where they end (the
// rest is Sorted_Cell_Sums' loop). Each cell's strain and stress are formed
// as TStrainPlane::Strain and TStressLaw form them, lane by lane with the
// same roundings (eps / 2 as eps · 0.5, the same value), and the sums are
// taken cell after cell in order: the same bits as that loop, with four
// divisions in one instruction.
__attribute__((target("avx2"))) std::int64_t
Low_Strength_Cell_Sums_In_Quads(const TBuckets& b, std::int64_t i0, std::int64_t i1,
                                const TStressLaw& stress, const TStrainPlane& plane, double* sums) {
    typedef double Quad __attribute__((vector_size(32)));
    // pivot_c2: (v - a) · eps_c2 / b; otherwise (a - v) · (-eps_cu2) / xn
    const bool pivot = plane.pivot_c2;
    const double e = pivot ? plane.eps_c2 : -plane.eps_cu2, d = pivot ? plane.b : plane.xn;
    const double f = stress.fcd, f_top = 1000 * stress.fcd;
    Quad S, C, A, E, D, fcd, top, zero, one, two, half, thousand;
    for (int l = 0; l < 4; ++l) {
        S[l] = b.sin_phi;
        C[l] = b.cos_phi;
        A[l] = plane.a;
        E[l] = e;
        D[l] = d;
        fcd[l] = f;
        top[l] = f_top;
        zero[l] = 0.0;
        one[l] = 1.0;
        two[l] = 2.0;
        half[l] = 0.5;
        thousand[l] = 1000.0;
    }
    double sN = sums[0], sMx = sums[1], sMy = sums[2];
    const double* const sx = b.sx.data();
    const double* const sy = b.sy.data();
    std::int64_t i = i0;
    for (; i + 4 <= i1; i += 4) {
        Quad X, Y;
        std::memcpy(&X, sx + i, sizeof X);
        std::memcpy(&Y, sy + i, sizeof Y);
        const Quad V = -X * S + Y * C;
        const Quad eps = (pivot ? V - A : A - V) * E / D;
        const Quad t = one - eps * half;
        const Quad parabola = (one - t * t) * thousand * fcd;
        const Quad sigma = eps < zero ? zero : (eps > two ? top : parabola);
        const Quad sx_ = sigma * X, sy_ = sigma * Y;
        for (int l = 0; l < 4; ++l) {
            sN += sigma[l];
            sMx += sx_[l];
            sMy += sy_[l];
        }
    }
    sums[0] = sN;
    sums[1] = sMx;
    sums[2] = sMy;
    return i;
}

} // namespace

TStressSums Sorted_Cell_Sums(const TBuckets& b, std::int64_t i0, std::int64_t i1,
                             const TStressLaw& stress, const TStrainPlane& plane) {
    double sums[3] = {0, 0, 0};
    std::int64_t i = i0;
    if (stress.low_strength && !b.by_grid && __builtin_cpu_supports("avx2"))
        i = Low_Strength_Cell_Sums_In_Quads(b, i0, i1, stress, plane, sums);
    for (; i < i1; ++i) {
        const double x = b.X(i), y = b.Y(i);
        const double sigma = stress(plane.Strain(b.V(x, y)));
        sums[0] += sigma;
        sums[1] += sigma * x;
        sums[2] += sigma * y;
    }
    TStressSums s;
    s.N = sums[0];
    s.Mx = sums[1];
    s.My = sums[2];
    return s;
}

TStressSums Cell_Sums(const TBuckets& b, std::int32_t from, std::int32_t to,
                      const TStressLaw& stress, const TStrainPlane& plane) {
    if (from >= to) return TStressSums{};
    return Sorted_Cell_Sums(b, b.first_cell[std::size_t(from)], b.first_cell[std::size_t(to)],
                            stress, plane);
}

// ---- fine grids: slabs at the zone boundaries, runs of the grid's lines ----------

namespace {

// Doubles as unsigned integers in the order of their values (-0 just below
// +0), so that a search can step over every double between two.
std::uint64_t Order_Key(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
}
double From_Order_Key(std::uint64_t key) {
    const std::uint64_t bits = key >> 63 ? key & ~(std::uint64_t(1) << 63) : ~key;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The smallest double v in (lo, hi] at which `at` holds, where it does not
// hold at lo, holds at hi, and once it holds it holds for every larger v.
// Searched outwards from the estimate first (usually the answer or a
// neighbour of it), then by halving.
template <class At> double First_Where(const At& at, double lo, double hi, double estimate) {
    std::uint64_t klo = Order_Key(lo), khi = Order_Key(hi);
    if (estimate > lo && estimate < hi) {
        const std::uint64_t ke = Order_Key(estimate);
        std::uint64_t step = 1;
        if (at(estimate)) {
            khi = ke;
            while (khi - klo > step && at(From_Order_Key(khi - step))) {
                khi -= step;
                step *= 2;
            }
            if (khi - klo > step) klo = khi - step;
        } else {
            klo = ke;
            while (khi - klo > step && !at(From_Order_Key(klo + step))) {
                klo += step;
                step *= 2;
            }
            if (khi - klo > step) khi = klo + step;
        }
    }
    while (khi - klo > 1) {
        const std::uint64_t mid = klo + (khi - klo) / 2;
        if (at(From_Order_Key(mid))) {
            khi = mid;
        } else {
            klo = mid;
        }
    }
    return From_Order_Key(khi);
}

// The first v from which `at` holds among the cells' v in [vmin, vmax]:
// -inf when it holds at vmin (every cell), +inf when not at vmax (none).
// An estimate inside the range that is the answer needs no more.
template <class At> double Threshold(const At& at, double vmin, double vmax, double estimate) {
    if (estimate > vmin && estimate <= vmax && at(estimate) &&
        !at(From_Order_Key(Order_Key(estimate) - 1)))
        return estimate;
    if (at(vmin)) return -HUGE_VAL;
    if (!at(vmax)) return HUGE_VAL;
    return First_Where(at, vmin, vmax, estimate);
}

// The first slab of the cells at or above threshold t.
std::int32_t Slab_From(const std::vector<double>& edges, double t) {
    if (t == -HUGE_VAL) return 0;
    if (t == HUGE_VAL) return std::int32_t(edges.size()) + 1;
    return std::int32_t(std::lower_bound(edges.begin(), edges.end(), t) - edges.begin()) + 1;
}

// The slab of a cell at v.
std::int32_t Slab_Of(const std::vector<double>& edges, double v) {
    return std::int32_t(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin());
}

// Adds to a slab's sums k cells of one line: `fixed` the line's coordinate,
// gm and um the middle of the cells' coordinate along the line and of
// u = v - the slab's centre, dg and dv their steps from cell to cell. Along
// the line g and v are linear, so with t the offset from the middle
// (t = -(k-1)/2 .. (k-1)/2) the sums of t and t³ vanish and that of t² is
// k (k² - 1) / 12.
template <bool along_x>
void Add_Sub_Run(double* slab, double fixed, double gm, double um, double dg, double dv,
                 std::int32_t k) {
    const double n = k;
    const double t2 = n * (n * n - 1) / 12;
    const double su = n * um, suu = n * um * um + dv * dv * t2;
    const double sg = n * gm, sgu = sg * um + dg * dv * t2;
    const double sguu = sg * um * um + gm * dv * dv * t2 + 2 * dg * dv * um * t2;
    slab[0] += n;
    slab[1] += su;
    slab[2] += suu;
    // x is g along a row and fixed along a column; y the other way round.
    slab[along_x ? 3 : 6] += sg;
    slab[along_x ? 4 : 7] += sgu;
    slab[along_x ? 5 : 8] += sguu;
    slab[along_x ? 6 : 3] += fixed * n;
    slab[along_x ? 7 : 4] += fixed * su;
    slab[along_x ? 8 : 5] += fixed * suu;
}

// Every run of one direction into the slabs. along_x: the runs of the rows
// (y fixed, x = col_x of the column); else those of the columns.
template <bool along_x>
void Runs_Into_Slabs(const TGridRuns& runs, double s, double c, TSlabs& slabs) {
    const std::vector<TGridRuns::TRun>& list = along_x ? runs.along_rows : runs.along_cols;
    const double* const along = along_x ? runs.col_x.data() : runs.row_y.data();
    const double* const across = along_x ? runs.row_y.data() : runs.col_x.data();
    const std::vector<double>& edges = slabs.edges;
    const double* const centre = slabs.centre.data();
    double* const sums = slabs.sums.data();
    for (const TGridRuns::TRun& run : list) {
        const double fixed = across[run.line];
        // v of the cell at q along the line, by the cell-by-cell loop's
        // expression -x sin + y cos.
        const auto V = [&](std::int32_t q) {
            return along_x ? -along[q] * s + fixed * c : -fixed * s + along[q] * c;
        };
        const std::int32_t K = run.end - run.first;
        const double va = V(run.first), vb = V(run.end - 1);
        // k counts the cells in order of rising v (v is monotone along the
        // line: each operation rounds monotonically).
        const bool up = va <= vb;
        const auto Q = [&](std::int32_t k) { return up ? run.first + k : run.end - 1 - k; };
        const double vlo = up ? va : vb, vhi = up ? vb : va;
        const double dv = K > 1 ? (vhi - vlo) / (K - 1) : 0.0;
        const double dg = K > 1 ? (along[Q(K - 1)] - along[Q(0)]) / (K - 1) : 0.0;
        std::int32_t m = Slab_Of(edges, vlo);
        const std::int32_t m_hi = Slab_Of(edges, vhi);
        const double k_per_v = m < m_hi ? (K - 1) / (vhi - vlo) : 0.0;
        std::int32_t k = 0;
        double vk = vlo;
        while (true) {
            // The cells k .. k_end - 1 lie in slab m.
            std::int32_t k_end = K;
            if (m < m_hi) {
                const double e = edges[std::size_t(m)];
                // Estimated from the line's slope, then the first cell at or
                // above the edge by the cells' own v.
                double t = (e - vlo) * k_per_v;
                t = t >= double(k) ? (t < double(K - 1) ? std::ceil(t) : double(K - 1)) : double(k);
                k_end = std::int32_t(t);
                while (k_end > k && V(Q(k_end - 1)) >= e)
                    --k_end;
                while (V(Q(k_end)) < e)
                    ++k_end;
            }
            if (k_end > k) {
                const std::int32_t q0 = Q(k), q1 = Q(k_end - 1);
                const double v1 = k_end - 1 == k ? vk : V(q1);
                Add_Sub_Run<along_x>(sums + std::size_t(m) * TSlabs::values, fixed,
                                     0.5 * (along[q0] + along[q1]), 0.5 * (vk + v1) - centre[m], dg,
                                     dv, k_end - k);
            }
            if (m >= m_hi) break;
            k = k_end;
            vk = V(Q(k));
            ++m;
        }
    }
}

// fck <= 50: the parabolic zone's sums over slabs [from, to) one slab at a
// time, each about its centre: with e = beta (v - a) = e_c + beta u,
// e - e²/4 = (e_c - e_c²/4) + beta (1 - e_c / 2) u - beta² u² / 4.
TStressSums Slab_Parabola_Sums(const TSlabs& slabs, std::int32_t from, std::int32_t to,
                               const TStrainPlane& plane, long double f) {
    const long double beta = plane.Slope();
    const long double p2 = -beta * beta / 4;
    long double N = 0, Mx = 0, My = 0;
    for (std::int32_t m = from; m < to; ++m) {
        const double* a = &slabs.sums[std::size_t(m) * TSlabs::values];
        const long double ec = beta * ((long double)slabs.centre[std::size_t(m)] - plane.a);
        const long double p0 = ec - ec * ec / 4, p1 = beta * (1 - ec / 2);
        N += p0 * a[0] + p1 * a[1] + p2 * a[2];
        Mx += p0 * a[3] + p1 * a[4] + p2 * a[5];
        My += p0 * a[6] + p1 * a[7] + p2 * a[8];
    }
    TStressSums s;
    s.N = double(f * N);
    s.Mx = double(f * Mx);
    s.My = double(f * My);
    return s;
}

} // namespace

bool Add_Concrete_By_Runs(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                          double cos_phi, double depth, double cell_area,
                          std::vector<TCurvePoint>& curve, TConcreteScratch& scratch) {
    const TStressLaw stress = TStressLaw::Of(model);
    const TGridRuns& runs = cells.runs;
    if (!stress.low_strength || runs.empty() || cells.size() == 0 || !(depth > 0) ||
        !std::isfinite(depth) || !std::isfinite(sin_phi) || !std::isfinite(cos_phi))
        return false;
    TBuckets& b = scratch.buckets;
    b.sin_phi = sin_phi;
    b.cos_phi = cos_phi;
    // The cells' v lie within those of the corners of their box (v is
    // monotone in x and in y).
    const double xlo = cells.xmin, xhi = cells.xmax, ylo = cells.ymin, yhi = cells.ymax;
    const double corner_v[4] = {b.V(xlo, ylo), b.V(xlo, yhi), b.V(xhi, ylo), b.V(xhi, yhi)};
    const double vmin = *std::min_element(corner_v, corner_v + 4);
    const double vmax = *std::max_element(corner_v, corner_v + 4);
    if (!std::isfinite(vmin) || !std::isfinite(vmax)) return false;

    // Each plane's two thresholds, and the slabs they make.
    const TConcreteLaw law = Concrete_Law(model.fck);
    const double eps_top = stress.Top();
    TSlabs& slabs = scratch.slabs;
    slabs.from_tension.resize(std::size_t(curve_points));
    slabs.from_top.resize(std::size_t(curve_points));
    slabs.edges.clear();
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const double t0 =
            Threshold([&](double v) { return plane.Strain(v) >= 0; }, vmin, vmax, plane.a);
        const double v_top = double(plane.a + (long double)eps_top / plane.Slope());
        const double t2 =
            Threshold([&](double v) { return plane.Strain(v) > eps_top; }, vmin, vmax, v_top);
        slabs.from_tension[std::size_t(k)] = t0;
        slabs.from_top[std::size_t(k)] = t2;
        if (std::isfinite(t0)) slabs.edges.push_back(t0);
        if (std::isfinite(t2)) slabs.edges.push_back(t2);
    }
    std::vector<double>& edges = slabs.edges;
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const std::size_t S = edges.size() + 1;
    slabs.centre.resize(S);
    for (std::size_t m = 0; m < S; ++m) {
        const double lo = m == 0 ? vmin : edges[m - 1], hi = m + 1 == S ? vmax : edges[m];
        slabs.centre[m] = 0.5 * (lo + hi);
    }
    slabs.sums.assign(S * TSlabs::values, 0.0);

    // The runs of the direction whose lines cross fewer slab edges: a line
    // of a row spans |sin| times the cells' width in v, one of a column
    // |cos| times their height.
    const double row_cost =
        double(runs.along_rows.size()) * (1 + double(S) * std::fabs(sin_phi) * (xhi - xlo) / depth);
    const double col_cost =
        double(runs.along_cols.size()) * (1 + double(S) * std::fabs(cos_phi) * (yhi - ylo) / depth);
    if (row_cost <= col_cost) {
        Runs_Into_Slabs<true>(runs, sin_phi, cos_phi, slabs);
    } else {
        Runs_Into_Slabs<false>(runs, sin_phi, cos_phi, slabs);
    }

    // The running sums over the slabs, as over buckets.
    Fill_Prefix(
        S,
        [&](std::size_t m) {
            const double* a = &slabs.sums[m * TSlabs::values];
            return TBucketAbout{slabs.centre[m],
                                {{a[0], a[1], a[2]}, {a[3], a[4], a[5]}, {a[6], a[7], a[8]}}};
        },
        b);
    b.bucket_id.resize(S); // Constant_Zone_Sums runs to the last slab

    const long double f = 1000 * (long double)model.fcd;
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const std::int32_t z = Slab_From(edges, slabs.from_tension[std::size_t(k)]);
        const std::int32_t h = Slab_From(edges, slabs.from_top[std::size_t(k)]);
        TStressSums sums = Constant_Zone_Sums(b, h, f);
        // A zone of many slabs from the running sums, unless it is so narrow
        // (a steep plane) that they would cancel too many digits; then slab
        // by slab.
        if (h - z > 8 && plane.Slope() * depth <= 2048) {
            sums += Parabola_Sums(b, z, h, plane, f);
        } else {
            sums += Slab_Parabola_Sums(slabs, z, h, plane, f);
        }
        TCurvePoint& cp = curve[std::size_t(k)];
        cp.N += sums.N;
        cp.Mx += sums.Mx;
        cp.My += sums.My;
        cp.N *= cell_area;
        cp.Mx *= cell_area;
        cp.My *= cell_area;
    }
    return true;
}

// ---- one frame -----------------------------------------------------------------

namespace {

// fck <= 50: the zones of every plane, and which buckets' cells the sums of
// Add_Concrete_Fast take one by one (those that hold a zone boundary).
void Zones_And_Cells_Needed(const TGlobal& model, const TConcreteLaw& law, double depth,
                            double eps_top, TConcreteScratch& scratch) {
    const TBuckets& b = scratch.buckets;
    scratch.zones.resize(std::size_t(curve_points));
    scratch.keep.assign(std::size_t(b.Nonempty()), 0);
    char* const keep = scratch.keep.data();
    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const TZones zn = Find_Zones(b, plane, eps_top);
        scratch.zones[std::size_t(k)] = zn;
        if (Parabola_Usable(b, zn, plane)) {
            keep[zn.z] = 1;
            keep[zn.h - 1] = 1;
        } else {
            std::fill(keep + zn.z, keep + std::max(zn.z, zn.h), 1);
        }
    }
}

} // namespace

void Add_Concrete_Fast(const TGlobal& model, const TInsideCells& cells, double sin_phi,
                       double cos_phi, double depth, double cell_area,
                       std::vector<TCurvePoint>& curve, TConcreteScratch& scratch) {
    const std::size_t n = cells.size();
    const TStressLaw stress = TStressLaw::Of(model);
    if (n >= min_cells_for_slabs &&
        Add_Concrete_By_Runs(model, cells, sin_phi, cos_phi, depth, cell_area, curve, scratch))
        return;
    // fck <= 50 on a fine grid: the zones first, then one pass over the
    // cells for the sums and the cells the planes take one by one.
    const bool only_needed_cells = stress.low_strength && n >= min_cells_for_needed_only;
    const TConcreteLaw law = Concrete_Law(model.fck);
    // fck > 50: the buckets and the tree of the Taylor groups from one pass.
    const auto bucket = [&](int count) {
        if (only_needed_cells) return Bucket_Edges(cells, sin_phi, cos_phi, count, scratch);
        if (stress.low_strength) return Bucket_Cells(cells, sin_phi, cos_phi, count, scratch);
        return Bucket_Cells_Taylor(cells, sin_phi, cos_phi, count, law.n, scratch);
    };
    if (n < min_cells_for_buckets || !(depth > 0) || !std::isfinite(depth) ||
        !bucket(Bucket_Count(n))) {
        Add_Concrete_Cells(model, cells, sin_phi, cos_phi, depth, cell_area, curve);
        return;
    }
    const TBuckets& b = scratch.buckets;
    const double eps_top = stress.Top();
    if (only_needed_cells) {
        Zones_And_Cells_Needed(model, law, depth, eps_top, scratch);
        Bucket_Sums_And_Kept_Cells(cells, scratch);
    }
    const bool taylor = !stress.low_strength && scratch.tree.usable;
    const long double f = 1000 * (long double)model.fcd;

    for (int k = 0; k < curve_points; ++k) {
        const TStrainPlane plane(model.xi_table[std::size_t(k)], depth, law);
        const TZones zn =
            only_needed_cells ? scratch.zones[std::size_t(k)] : Find_Zones(b, plane, eps_top);
        TStressSums sums = Constant_Zone_Sums(b, zn.h, f);
        if (stress.low_strength && Parabola_Usable(b, zn, plane)) {
            // The two buckets that hold the zone boundaries cell by cell.
            sums += Cell_Sums(b, zn.z, zn.z + 1, stress, plane);
            sums += Cell_Sums(b, zn.h - 1, zn.h, stress, plane);
            sums += Parabola_Sums(b, zn.z + 1, zn.h - 1, plane, f);
        } else if (taylor) {
            sums += Taylor_Sums(scratch.tree, b, zn.z, zn.h, stress, plane, f);
        } else if (zn.z < zn.h) {
            sums += Cell_Sums(b, zn.z, zn.h, stress, plane);
        }
        TCurvePoint& cp = curve[std::size_t(k)];
        cp.N += sums.N;
        cp.Mx += sums.Mx;
        cp.My += sums.My;
        cp.N *= cell_area;
        cp.Mx *= cell_area;
        cp.My *= cell_area;
    }
}

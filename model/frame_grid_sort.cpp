// Fine grids above fck 50: the cells sorted into their buckets from the
// grid's runs, kept as their column and row, written tile by tile.
#include "model/frame_fast_steps.h"

#include <algorithm>
#include <cstring>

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

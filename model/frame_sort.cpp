// The buckets of the sorted cells: each inside cell's bucket of v, the cells
// sorted by bucket (a counting sort), each bucket's moments and the running
// sums over the buckets.
#include "model/frame_fast_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace {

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

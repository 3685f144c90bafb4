#include "surface/surface.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "text/skorva_error.h"

namespace {

// The N of level j: from j, not accumulated (the top level is Nmax itself).
double Level_At(double n_min, double step, int j) {
    return n_min + j * step;
}

// Levels 0 .. L - 1 of level_N and all L + 1 rows of level_M; the radii sized.
void Fill_Level_Rows(TSurface& s, const TTabRamka& frames, int thread_count, int L, double n_min,
                     double step) {
    // Everything that may fail (memory, a frame's curve) comes before the
    // first level is written, so a failure leaves the previous levels in
    // place; the rows' block is reused when it is large enough.
    const int blocks =
        std::clamp(thread_count > 0 ? thread_count : int(std::thread::hardware_concurrency()), 1,
                   std::min(L, 64));
    std::vector<std::vector<TLevelWalk>> walks(static_cast<std::size_t>(blocks));
    for (auto& w : walks) {
        w.reserve(std::size_t(frame_count));
        for (int k = 0; k < frame_count; ++k)
            w.emplace_back(*frames[std::size_t(k)]);
    }
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(blocks));
    s.level_N.reserve(std::size_t(L) + 1);
    s.radii_alfa1.reserve(std::size_t(L) + 1);
    s.radii_alfa2.reserve(std::size_t(L) + 1);
    s.level_M.Resize(std::size_t(L) + 1, std::size_t(frame_count));
    s.level_N.resize(std::size_t(L) + 1);
    s.radii_alfa1.assign(std::size_t(L) + 1, TRadii{});
    s.radii_alfa2.assign(std::size_t(L) + 1, TRadii{});

    // The levels rise with j, so each frame's curve is walked upwards rather
    // than searched at every level; the walk gives exactly Cut_At_N's values.
    // The rows are shared out in contiguous blocks, one per thread. Within a
    // block, a few rows at a time are filled frame after frame: the rows
    // being written stay in the cache, and so does each frame's curve while
    // it is walked through them.
    constexpr int rows_at_a_time = 32;
    auto build_rows = [&](int b) noexcept {
        const int j0 = int((long long)L * b / blocks), j1 = int((long long)L * (b + 1) / blocks);
        std::vector<TLevelWalk>& walk = walks[std::size_t(b)];
        for (int ja = j0; ja < j1; ja += rows_at_a_time) {
            const int jb = std::min(ja + rows_at_a_time, j1);
            for (int j = ja; j < jb; ++j)
                s.level_N[std::size_t(j)] = Level_At(n_min, step, j);
            for (int k = 0; k < frame_count; ++k) {
                TLevelWalk& w = walk[std::size_t(k)];
                for (int j = ja; j < jb; ++j)
                    s.level_M[std::size_t(j)][std::size_t(k)] = w.Cut(s.level_N[std::size_t(j)]);
            }
        }
    };
    for (int b = 1; b < blocks; ++b) {
        try {
            helpers.emplace_back(build_rows, b);
        } catch (const std::exception&) {
            build_rows(b); // no thread to spare: this block here
        }
    }
    build_rows(0);
    for (std::thread& t : helpers)
        t.join();
    // The top row holds each frame's own uppermost point (its N_top), not
    // the cut at Nmax, since the frames' N_top values differ.
    const std::span<TPoint2D> top = s.level_M[std::size_t(L)];
    for (int k = 0; k < frame_count; ++k) {
        TRamka_DXF& f = *frames[std::size_t(k)];
        top[std::size_t(k)] = f.Cut_At_N(f.N_top).M;
    }
}

} // namespace

bool TSurface::Assemble_Surface(const TTabRamka& frames, int thread_count, TLevelRowsFill rows) {
    if (frames.size() != std::size_t(frame_count)) {
        throw Skorva_Error(Err::surface_needs_all_frames, {std::to_string(frame_count)});
    }
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (!frames[k] || frames[k]->curve.size() != std::size_t(curve_points)) {
            throw Skorva_Error(Err::frame_not_computed, {std::to_string(k)});
        }
    }

    double n_min = frames[0]->N_bottom;
    double n_max = frames[0]->N_top;
    for (const auto& f : frames) {
        if (f->N_bottom < n_min) n_min = f->N_bottom;
        if (f->N_top > n_max) n_max = f->N_top;
    }
    // A surface without height has no levels; dividing 0 by 0 would give none.
    if (!(n_max > n_min)) {
        throw Skorva_Error(Err::surface_degenerate);
    }
    const double step = (n_max - n_min) * 0.0001;
    // Exactly 10000 in exact arithmetic; rounding may give 9999 or 10000.
    const double steps = std::floor((n_max - n_min) / step);
    if (!std::isfinite(steps) || steps < 1 || steps > 1e6) {
        throw Skorva_Error(Err::surface_levels_undividable);
    }
    const int L = int(steps);
    if (rows == TLevelRowsFill::fill) {
        Fill_Level_Rows(*this, frames, thread_count, L, n_min, step);
    } else {
        // Built aside, then taken in: a failure leaves the previous levels.
        std::vector<double> levels(std::size_t(L) + 1);
        for (int j = 0; j < L; ++j)
            levels[std::size_t(j)] = Level_At(n_min, step, j);
        std::vector<TRadii> radii1(std::size_t(L) + 1), radii2(std::size_t(L) + 1);
        level_N.swap(levels);
        radii_alfa1.swap(radii1);
        radii_alfa2.swap(radii2);
        level_M.Release();
    }
    level_N[std::size_t(L)] = n_max;

    Nmin = n_min;
    Nmax = n_max;
    level_count = L;
    return true;
}

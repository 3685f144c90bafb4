#include "surface/surface.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "model/frame_fast.h"
#include "text/skorva_error.h"

bool TSurface::Assemble_Surface(TTabRamka& frames) {
    if (frames.size() != std::size_t(frame_count)) {
        throw Skorva_Error("the surface needs all " + std::to_string(frame_count) + " frames");
    }
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (!frames[k] || frames[k]->curve.size() != std::size_t(curve_points)) {
            throw Skorva_Error("frame " + std::to_string(k) +
                               " has not been computed: no surface can be assembled");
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
        throw Skorva_Error(
            "the surface is degenerate: its smallest and largest axial force are equal");
    }
    const double step = (n_max - n_min) * 0.0001;
    // Exactly 10000 in exact arithmetic; rounding may give 9999 or 10000.
    const double steps = std::floor((n_max - n_min) / step);
    if (!std::isfinite(steps) || steps < 1 || steps > 1e6) {
        throw Skorva_Error("the range of the axial force cannot be divided into levels");
    }
    const int L = int(steps);

    // Built aside and swapped in at the end, so a failure (memory) leaves the
    // previous levels in place.
    std::vector<double> new_level_N(std::size_t(L) + 1);
    std::vector<std::vector<TPoint2D>> new_level_M(std::size_t(L) + 1);
    std::vector<TRadii> new_radii_1(std::size_t(L) + 1), new_radii_2(std::size_t(L) + 1);

    // The levels rise with j, so each frame's curve is walked upwards rather
    // than searched at every level; the walk gives exactly Cut_At_N's values.
    // The rows are shared out in blocks among the processors: each block's
    // rows are sized first, then filled (most of the time goes to the 58 MB
    // of rows themselves).
    auto build_rows = [&](int j0, int j1) {
        for (int j = j0; j < j1; ++j)
            new_level_M[std::size_t(j)].resize(std::size_t(frame_count));
        std::vector<TLevelWalk> walks;
        walks.reserve(std::size_t(frame_count));
        for (int k = 0; k < frame_count; ++k)
            walks.emplace_back(*frames[std::size_t(k)]);
        for (int j = j0; j < j1; ++j) {
            const double n = n_min + j * step; // from j, not accumulated
            new_level_N[std::size_t(j)] = n;
            auto& row = new_level_M[std::size_t(j)];
            for (int k = 0; k < frame_count; ++k)
                row[std::size_t(k)] = walks[std::size_t(k)].Cut(n);
        }
    };
    const int blocks = std::max(1, std::min(int(std::thread::hardware_concurrency()), 16));
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(blocks));
    std::vector<std::thread> helpers;
    auto run_block = [&](int b) {
        try {
            build_rows(int((long long)L * b / blocks), int((long long)L * (b + 1) / blocks));
        } catch (...) {
            failures[std::size_t(b)] = std::current_exception();
        }
    };
    for (int b = 1; b < blocks; ++b) {
        try {
            helpers.emplace_back(run_block, b);
        } catch (const std::system_error&) {
            run_block(b); // no thread to spare: this block here
        }
    }
    run_block(0);
    for (std::thread& t : helpers)
        t.join();
    for (const std::exception_ptr& e : failures)
        if (e) std::rethrow_exception(e);
    new_level_M[std::size_t(L)].resize(std::size_t(frame_count));
    // The top row holds each frame's own uppermost point (its N_top), not
    // the cut at Nmax, since the frames' N_top values differ.
    new_level_N[std::size_t(L)] = n_max;
    auto& top = new_level_M[std::size_t(L)];
    for (int k = 0; k < frame_count; ++k) {
        TRamka_DXF& f = *frames[std::size_t(k)];
        f.Cut_At_N(f.N_top);
        top[std::size_t(k)] = TPoint2D{f.cut_Mx, f.cut_My};
    }

    Nmin = n_min;
    Nmax = n_max;
    level_count = L;
    level_N = std::move(new_level_N);
    level_M = std::move(new_level_M);
    radii_alfa1 = std::move(new_radii_1);
    radii_alfa2 = std::move(new_radii_2);
    return true;
}

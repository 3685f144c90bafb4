// The default grid in this process: the program's 360 frames and assembly
// against the plain loops', and the cuts and the redraw of its surface.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/bench_draw.h"
#include "bench/bench_tables.h"
#include "bench/sections.h"
#include "surface/cut_horizontal.h"
#include "surface/cut_vertical.h"

// Runs the default four-bar section at grid 50 x 100 and fck 50. It leaves the program's last run
// in frames and surface, which Cuts uses afterwards.
TDefaultRun Default_Grid(int threads, TTabRamka& frames, TSurface& surface) {
    const TGlobal g = Bench_Model(TBenchSection::Default_Four_Bars, 50, 100, "50");
    TDefaultRun r;
    std::printf("\n== %s, grid 50 x 100, fck 50, %d threads: 360 frames + assembly ==\n",
                Section_Name(TBenchSection::Default_Four_Bars), threads);
    plain::TPlainFrames pf;
    // The plain side twice and the program's five times, interleaved, best of each.
    r.plain_frames = r.plain_assembly = r.fast_frames = r.fast_assembly = HUGE_VAL;
    r.plain_frames_cpu = r.plain_assembly_cpu = r.fast_frames_cpu = r.fast_assembly_cpu = HUGE_VAL;
    for (int round = 0; round < 2; ++round) {
        TTimer t;
        pf = plain::Compute_All(g, threads);
        t.Stop_Into(r.plain_frames, r.plain_frames_cpu);
        t = TTimer{};
        plain::Assemble(pf);
        t.Stop_Into(r.plain_assembly, r.plain_assembly_cpu);
        for (int rep = 0; rep < 3; ++rep) {
            // frames and surface are emptied before each run, so every timed run builds them anew
            // rather than adding to the previous run's.
            frames.clear();
            t = TTimer{};
            Compute(g, frames, threads);
            t.Stop_Into(r.fast_frames, r.fast_frames_cpu);
            surface = TSurface{};
            t = TTimer{};
            surface.Assemble_Surface(frames, threads);
            t.Stop_Into(r.fast_assembly, r.fast_assembly_cpu);
        }
    }
    // The rates divide by the best wall-clock seconds: frames computed in 0.5 s would give 360 /
    // 0.5 = 720 frames/s.
    const double ev = Evaluations(g);
    std::printf("  %-28s %10s %10s %8s   %10s %10s %8s\n", "", "plain [s]", "program", "ratio",
                "plain cpu", "program", "ratio");
    auto line = [](const char* what, double pw, double fw, double pc, double fc) {
        std::printf("  %-28s %10.4f %10.4f %7.1fx   %10.4f %10.4f %7.1fx\n", what, pw, fw, pw / fw,
                    pc, fc, pc / fc);
    };
    line("frames (360)", r.plain_frames, r.fast_frames, r.plain_frames_cpu, r.fast_frames_cpu);
    line("assembly (levels x frames)", r.plain_assembly, r.fast_assembly, r.plain_assembly_cpu,
         r.fast_assembly_cpu);
    line("total", r.plain_frames + r.plain_assembly, r.fast_frames + r.fast_assembly,
         r.plain_frames_cpu + r.plain_assembly_cpu, r.fast_frames_cpu + r.fast_assembly_cpu);
    std::printf(
        "  (wall-clock and processor seconds, best of 2 plain and 6 program runs, interleaved)\n");
    std::printf("  frames/s: plain %.0f, program %.0f; cell evaluations/s: plain %.3g, program "
                "%.3g (equivalent)\n",
                frame_count / r.plain_frames, frame_count / r.fast_frames, ev / r.plain_frames,
                ev / r.fast_frames);
    // pf holds the last plain frames and frames holds the program's last frames; both came from
    // the same g.
    const TAgreement a = Compare_Curves(frames, pf);
    std::printf("  agreement of the curves: worst relative %.2g (|value| >= 1000), worst absolute "
                "%.2g (below)\n",
                a.worst_rel, a.worst_abs);
    return r;
}

// Needs frames and surface filled, as Default_Grid leaves them. The header prints level_count + 1
// as the number of levels.
void Cuts(TTabRamka& frames, TSurface& surface) {
    std::printf("\n== cuts of the default surface (%d levels x 360 frames) ==\n",
                surface.level_count + 1);
    // The horizontal cut is taken halfway along the surface's N range: Nmin = -2000 and Nmax =
    // 6000 give N = 2000 kN.
    const double N = (surface.Nmin + surface.Nmax) / 2;
    const double th = Best_Of(5, [&] { Cut_Horizontal(frames, surface.Nmin, surface.Nmax, N); });
    std::printf("  horizontal cut at N = %.0f kN: %.2f ms\n", N, th * 1e3);
    const double tv = Best_Of(5, [&] { Cut_Vertical(surface, frames, 30, 120); });
    std::printf("  vertical cut at 30 and 120 degrees: %.2f ms\n", tv * 1e3);
    // A negative time from Bench_Redraw means the redraw was not measured.
    const double td = Bench_Redraw(frames);
    if (td >= 0) {
        std::printf("  3-D redraw of the surface (800 x 600): %.2f ms\n", td * 1e3);
    } else {
        std::printf("  3-D redraw: not measured (built without the windows)\n");
    }
}

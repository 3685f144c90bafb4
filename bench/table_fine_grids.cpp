// Fine grids: each in a child process (this program run with --child), so
// that each one's peak memory is its own, and the 1500 x 1500 rectangle as a
// whole `skorva-cli compute`.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_process.h"
#include "bench/bench_tables.h"
#include "bench/sections.h"

// The process environment, handed unchanged to each child that posix_spawn starts.
extern char** environ;

namespace {

// Holds the six numbers a child prints, in Child_Main's order: the wall-clock seconds of frames
// and assembly, their processor seconds, the grid cells inside the concrete, and the peak MB. ok
// is set only when the child exits with 0 and all six numbers are read.
struct TChildResult {
    bool ok = false;
    double frames = 0, assembly = 0, frames_cpu = 0, assembly_cpu = 0, inside = 0, peak_mb = 0;
};

// Starts this same executable with --child, the section number, the grid, fck and the thread
// count, reads its whole standard output through a pipe, and waits for it. Any failure along the
// way returns ok false: pipe, spawn, an abnormal or nonzero exit, or fewer than six numbers.
TChildResult Run_Child(const char* self, TBenchSection s, int nx, int ny, const char* fck,
                       int threads) {
    int fd[2];
    TChildResult r;
    if (pipe(fd) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, fd[0]);
    const std::string a_s = std::to_string(int(s)), a_x = std::to_string(nx),
                      a_y = std::to_string(ny), a_t = std::to_string(threads);
    std::vector<char*> argv{const_cast<char*>(self),        const_cast<char*>("--child"),
                            const_cast<char*>(a_s.c_str()), const_cast<char*>(a_x.c_str()),
                            const_cast<char*>(a_y.c_str()), const_cast<char*>(fck),
                            const_cast<char*>(a_t.c_str()), nullptr};
    pid_t pid;
    // "/proc/self/exe" names the binary now running, whatever path started it; self is passed only
    // as argv[0].
    const int err = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end before reading. Otherwise a write end would stay open after
    // the child exits, and the read loop below would never see end of file.
    close(fd[1]);
    if (err != 0) {
        close(fd[0]);
        return r;
    }
    std::string out;
    char buf[256];
    ssize_t got;
    while ((got = read(fd[0], buf, sizeof buf)) > 0)
        out.append(buf, std::size_t(got));
    close(fd[0]);
    int status = 0;
    // Reaping the child here also makes a crashed or failing child count as a failure, even if it
    // printed six numbers.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    r.ok = std::sscanf(out.c_str(), "%lf %lf %lf %lf %lf %lf", &r.frames, &r.assembly,
                       &r.frames_cpu, &r.assembly_cpu, &r.inside, &r.peak_mb) == 6;
    return r;
}

} // namespace

// argv holds the arguments that Run_Child passes after --child: argv[0] is the section, [1] and
// [2] the grid, [3] the fck text and [4] the threads. Each stage runs once, with its seconds kept
// by Stop_Into from HUGE_VAL, and the six numbers go to standard output in the order Run_Child
// scans them.
int Child_Main(char** argv) {
    const TBenchSection s = TBenchSection(std::atoi(argv[0]));
    const TGlobal g = Bench_Model(s, std::atoi(argv[1]), std::atoi(argv[2]), argv[3]);
    const int threads = std::atoi(argv[4]);
    TTabRamka frames;
    double tf = HUGE_VAL, cf = HUGE_VAL, ta = HUGE_VAL, ca = HUGE_VAL;
    TTimer t;
    Compute(g, frames, threads);
    t.Stop_Into(tf, cf);
    TSurface surface;
    t = TTimer{};
    surface.Assemble_Surface(frames, threads);
    t.Stop_Into(ta, ca);
    // The peak of this process alone (the high-water mark of its own memory).
    std::printf("%.6f %.6f %.6f %.6f %lld %.1f\n", tf, ta, cf, ca, g.Inside_Count(),
                Peak_Memory_MB());
    return 0;
}

// Each of the eight grids runs in its own child, so the peak MB it reports belongs to that grid
// alone. A failed child prints "(failed)" and the table goes on.
void Fine_Grids(const char* self, int threads, const TScaledPlain& base) {
    std::printf(
        "\n== fine grids: each in its own process (this program), frames and assembly ==\n");
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
    std::printf(
        "  scaled baseline = the plain loops' 360 frames of the default grid at the same fck "
        "(medians;\n"
        "  fck 50: %.3f s wall, %.3f s processor; fck 70: %.3f s, %.3f s) times the grid's cells "
        "inside\n"
        "  the concrete / %.0f (the default grid's); the ratios divide it by the program's total "
        "of\n"
        "  frames and assembly\n",
        base.plain50.wall, base.plain50.cpu, base.plain70.wall, base.plain70.cpu,
        base.default_inside);
    std::printf("  %-10s %-11s %4s %8s %9s %9s %9s %8s %9s %8s %8s %11s\n", "section", "grid",
                "fck", "inside", "frames[s]", "assembly", "total[s]", "ratio", "cpu[s]", "ratio",
                "peak MB", "cell ev./s");
    struct TGrid {
        TBenchSection section;
        const char* name;
        int nx, ny;
        const char* fck;
    };
    const TBenchSection box = TBenchSection::Hollow_Box, full = TBenchSection::Default_Four_Bars;
    const TGrid grids[] = {
        {box, "hollow box", 200, 400, "50"},   {box, "hollow box", 500, 1000, "50"},
        {box, "hollow box", 1500, 1500, "50"}, {full, "rectangle", 1500, 1500, "50"},
        {box, "hollow box", 200, 400, "70"},   {box, "hollow box", 500, 1000, "70"},
        {box, "hollow box", 1500, 1500, "70"}, {full, "rectangle", 1500, 1500, "70"}};
    for (const TGrid& gr : grids) {
        const TChildResult r = Run_Child(self, gr.section, gr.nx, gr.ny, gr.fck, threads);
        const std::string grid = std::to_string(gr.nx) + " x " + std::to_string(gr.ny);
        if (!r.ok) {
            std::printf("  %-10s %-11s %4s   (failed)\n", gr.name, grid.c_str(), gr.fck);
            continue;
        }
        // Scales the default grid's plain time at the same fck by this grid's cells inside the
        // concrete. Both ratios divide that scaled time by the child's total of frames and
        // assembly.
        const double scale = base.Scale(r.inside);
        const TPlainTime& plain = base.At(gr.fck);
        const double total = r.frames + r.assembly, total_cpu = r.frames_cpu + r.assembly_cpu;
        // Evaluations are counted as frame_count × curve_points × inside cells and divided by the
        // frames' wall-clock seconds only, without the assembly.
        const double ev = double(frame_count) * curve_points * r.inside;
        std::printf("  %-10s %-11s %4s %8.0f %9.3f %9.3f %9.3f %7.0fx %9.3f %7.0fx %8.0f %11.3g\n",
                    gr.name, grid.c_str(), gr.fck, r.inside, r.frames, r.assembly, total,
                    plain.wall * scale / total, total_cpu, plain.cpu * scale / total_cpu, r.peak_mb,
                    ev / r.frames);
        std::fflush(stdout);
    }
    std::printf("  (sections: %s; %s, every cell inside; one run each)\n", Section_Name(box),
                Section_Name(full));
}

// The full rectangle at 1500 x 1500 as a whole `skorva-cli compute`, the
// run a user waits for, against the same scaled baseline.
void Fine_Grid_Process(int threads, const TScaledPlain& base) {
    std::printf("\n== whole process: skorva-cli compute --grid 1500 1500 of %s, %d threads ==\n",
                Section_Name(TBenchSection::Default_Four_Bars), threads);
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
#else
    Spread_Head();
    const std::string t = std::to_string(threads);
    for (const char* fck : {"50", "70"}) {
        // The data file carries the 50 x 100 grid, while the command line asks for 1500 x 1500.
        // Without a temporary file the function returns at once, and the load average after is not
        // printed.
        const TTempData data(TBenchSection::Default_Four_Bars, 50, 100, fck);
        if (data.path.empty()) {
            std::printf("  (not measured: no temporary file)\n");
            return;
        }
        const std::vector<std::string> args{"compute", data.path,   "--grid", "1500",
                                            "1500",    "--threads", t};
        // The inside count used for scaling comes from a model built here at the same 1500 x 1500
        // grid and fck.
        const double inside =
            double(Bench_Model(TBenchSection::Default_Four_Bars, 1500, 1500, fck).Inside_Count());
        TSpread wall, cpu;
        bool failed = false;
        // A single failed run out of the process_runs runs drops this fck's rows.
        for (int round = 0; round < process_runs; ++round) {
            const TProcessRun r = Run_Cli(args);
            if (!r.ok) failed = true;
            wall.Add(r.wall), cpu.Add(r.cpu);
        }
        if (failed) {
            std::printf("  %-4s   (skorva-cli compute failed)\n", fck);
            continue;
        }
        const TPlainTime& plain = base.At(fck);
        Spread_Row(fck, "skorva-cli compute, wall", wall, plain.wall * base.Scale(inside));
        Spread_Row("", "skorva-cli compute, processor", cpu, plain.cpu * base.Scale(inside));
        // Peak memory comes from one run apart from the timed ones, given a path ending in .peak.
        // It is printed only if that run succeeded and reported more than 0 MB.
        const TProcessRun peak = Run_Cli(args, data.path + ".peak");
        if (peak.ok && peak.peak_mb > 0)
            std::printf("  %-4s %-34s %5d %9.0f\n", "", "skorva-cli compute, peak MB", 1,
                        peak.peak_mb);
        std::fflush(stdout);
    }
    std::printf("  load average after: %s\n", Load_Average().c_str());
    std::printf("  (seconds; ratio: the scaled baseline of the fine grids, wall or processor, "
                "divided by the\n   row's median)\n");
#endif
}

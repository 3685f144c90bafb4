// skorva-bench: the program's computation timed against the plain loops of
// baseline.cpp in the same run, on the same cores, built with the same flags.
// Prints ratios, never pass/fail: the machine is shared, so absolute times
// vary from run to run while the ratios measured side by side hold.
//
//   skorva-bench            everything (a few minutes)
//   skorva-bench --quick    the default grid and the cuts only
// The fine grids run in child processes (the program re-run with --child) so
// each one's peak memory is its own. The whole-process table runs
// `skorva-cli compute` itself, as a user waits for it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/baseline.h"
#include "bench/bench_draw.h"
#include "bench/sections.h"
#include "compute/unt_watek_oblicz.h"
#include "files/unt_pliki.h"
#include "surface/cut_horizontal.h"
#include "surface/cut_vertical.h"
#include "surface/surface.h"

extern char** environ;

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Processor time of the whole process (all its threads), in seconds: on a
// shared machine it varies less than the wall-clock time.
double Cpu_Now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Peak resident memory of this process (VmHWM), MB.
double Peak_Memory_MB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1.0;
}

// Shortest of `repeats` runs of f, in seconds.
double Best_Of(int repeats, const std::function<void()>& f) {
    double best = HUGE_VAL;
    for (int r = 0; r < repeats; ++r) {
        const double t0 = Now();
        f();
        best = std::min(best, Now() - t0);
    }
    return best;
}

double Evaluations(const TGlobal& g) {
    return double(frame_count) * curve_points * double(g.Inside_Count());
}

// Relative difference where |ref| is at least 1000 (kN, kNm), absolute below;
// the tolerances are 1e-9 relative and 1e-6 absolute.
struct TAgreement {
    double worst_rel = 0.0, worst_abs = 0.0;
    void Add(double a, double b) {
        const double d = std::fabs(a - b);
        if (std::fabs(b) >= 1000) {
            worst_rel = std::max(worst_rel, d / std::fabs(b));
        } else {
            worst_abs = std::max(worst_abs, d);
        }
    }
    bool Within() const { return worst_rel <= 1e-9 && worst_abs <= 1e-6; }
};

// The results file's fields that differ, and of those the ones not within
// rounding of a half (|x·100 - round(x·100) ± 0.5| > 1e-6 for either side).
struct TResultsDiff {
    long fields = 0, differ = 0, differ_not_half = 0;
};

std::vector<double> Printed_Numbers(const std::string& text) {
    std::vector<double> v;
    std::string s = text;
    for (char& c : s)
        if (c == ',') c = '.';
    for (char& c : s)
        if (c == '[' || c == ']' || c == ';') c = ' ';
    std::istringstream in(s);
    std::string word;
    while (in >> word) { // the header's words are skipped
        char* end = nullptr;
        const double x = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == '\0') v.push_back(x);
    }
    return v;
}

TResultsDiff Compare_Results(const TTabRamka& frames, plain::TPlainFrames& pf) {
    std::ostringstream a, b;
    Write_MN_Results(a, frames);
    std::vector<const std::vector<TCurvePoint>*> curves;
    for (const auto& f : pf)
        curves.push_back(&f->curve);
    Write_MN_Curves(b, curves);
    TResultsDiff r;
    if (a.str() == b.str()) {
        r.fields = long(Printed_Numbers(a.str()).size());
        return r;
    }
    const std::vector<double> va = Printed_Numbers(a.str()), vb = Printed_Numbers(b.str());
    r.fields = long(va.size());
    if (va.size() != vb.size() || va.size() != std::size_t(frame_count) * curve_points * 3) {
        r.differ = r.differ_not_half = r.fields;
        return r;
    }
    std::size_t fi = 0;
    for (const auto& f : pf) {
        for (const TCurvePoint& p : f->curve) {
            const double exact[3] = {p.Mx, p.My, p.N};
            for (double x : exact) {
                if (va[fi] != vb[fi]) {
                    ++r.differ;
                    const double h = std::fabs(x * 100 - std::floor(x * 100)) - 0.5;
                    if (std::fabs(h) > 1e-6) ++r.differ_not_half;
                }
                ++fi;
            }
        }
    }
    return r;
}

TAgreement Compare_Curves(const TTabRamka& frames, const plain::TPlainFrames& pf) {
    TAgreement a;
    for (int k = 0; k < frame_count; ++k) {
        for (int i = 0; i < curve_points; ++i) {
            const TCurvePoint& f = frames[std::size_t(k)]->curve[std::size_t(i)];
            const TCurvePoint& p = pf[std::size_t(k)]->curve[std::size_t(i)];
            a.Add(f.N, p.N);
            a.Add(f.Mx, p.Mx);
            a.Add(f.My, p.My);
        }
    }
    return a;
}

void Compute(const TGlobal& g, TTabRamka& frames, int threads) {
    const TComputeResult r = Compute_All_Frames(g, frames, threads);
    if (!r.ok()) {
        std::fprintf(stderr, "computation failed: %s\n", r.first_error.c_str());
        std::exit(1);
    }
}

// ---- the default grid against the plain loops ----------------------------

struct TDefaultRun {
    double plain_frames = 0, plain_assembly = 0, fast_frames = 0, fast_assembly = 0; // wall
    double plain_frames_cpu = 0, plain_assembly_cpu = 0, fast_frames_cpu = 0,
           fast_assembly_cpu = 0; // processor
};

struct TTimer {
    double wall0 = Now(), cpu0 = Cpu_Now();
    void Stop_Into(double& wall, double& cpu) const {
        wall = std::min(wall, Now() - wall0);
        cpu = std::min(cpu, Cpu_Now() - cpu0);
    }
};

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
    const TAgreement a = Compare_Curves(frames, pf);
    std::printf("  agreement of the curves: worst relative %.2g (|value| >= 1000), worst absolute "
                "%.2g (below)\n",
                a.worst_rel, a.worst_abs);
    return r;
}

// ---- agreement on the example sections --------------------------------------

void Examples_Agreement(int threads) {
    std::printf("\n== agreement with the plain loops, examples/ at grid 50 x 100 ==\n");
    std::printf("  %-18s %4s %10s %10s %8s %7s %7s %8s %8s %7s\n", "section", "fck", "worst rel",
                "worst abs", "fields", "differ", "no half", "plain", "program", "ratio");
    const char* names[] = {"default.txt", "column_4_bars.txt", "t_beam.txt", "hollow_box.txt"};
    for (const char* name : names) {
        const std::string path = std::string(SKORVA_SOURCE_DIR) + "/examples/" + name;
        TDataFile data;
        try {
            data = Load_Data_File(path, false);
        } catch (const std::exception& e) {
            std::printf("  %-24s (not read: %s)\n", name, e.what());
            continue;
        }
        for (const char* fck : {"", "70"}) {
            TDataTexts texts = data.texts;
            if (*fck) texts.fck = fck;
            TGlobal g;
            Fill_Model(g, texts, data.contour);
            TTabRamka frames;
            double fw = HUGE_VAL, fc = HUGE_VAL, pw = HUGE_VAL, pc = HUGE_VAL;
            TTimer t;
            Compute(g, frames, threads);
            t.Stop_Into(fw, fc);
            t = TTimer{};
            plain::TPlainFrames pf = plain::Compute_All(g, threads);
            t.Stop_Into(pw, pc);
            const TAgreement a = Compare_Curves(frames, pf);
            const TResultsDiff d = Compare_Results(frames, pf);
            std::printf("  %-18s %4s %10.2g %10.2g %8ld %7ld %7ld %8.3f %8.3f %6.0fx%s\n", name,
                        texts.fck.c_str(), a.worst_rel, a.worst_abs, d.fields, d.differ,
                        d.differ_not_half, pc, fc, pc / fc,
                        a.Within() ? "" : "   OUTSIDE TOLERANCE");
            std::fflush(stdout);
        }
    }
    std::printf(
        "  (results file: fields printed differently, and of those the ones whose exact "
        "value is not\n"
        "   within 1e-6 of a half at the printed two decimals; plain and program: processor seconds"
        "\n   of the 360 frames)\n");
}

// ---- the whole process, as the user waits for it ----------------------------------

// Plain frames of one section and fck, wall-clock and processor seconds.
struct TPlainTime {
    double wall = HUGE_VAL, cpu = HUGE_VAL;
};

struct TProcessRun {
    bool ok = false;
    double wall = 0, cpu = 0, peak_mb = 0;
};

// One run of `skorva-cli compute DATA --threads T` with its output thrown
// away: wall-clock from the start to the end of the process, and its
// processor time and peak memory as the system counts them.
// The peak memory the system reports for a child started from this process
// is not the child's own: a child spawned from a large process keeps that
// process's high-water mark across exec. With peak_file the program is run by
// `/usr/bin/time -f %M -o peak_file`, which starts it from its own small
// process and writes its own peak (KB) to the file.
TProcessRun Run_Cli(const std::string& data, int threads, const std::string& peak_file = "") {
    TProcessRun r;
#ifdef SKORVA_CLI
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string t = std::to_string(threads);
    std::vector<char*> argv{const_cast<char*>(SKORVA_CLI),   const_cast<char*>("compute"),
                            const_cast<char*>(data.c_str()), const_cast<char*>("--threads"),
                            const_cast<char*>(t.c_str()),    nullptr};
    if (!peak_file.empty()) {
        argv.insert(argv.begin(), {const_cast<char*>("/usr/bin/time"), const_cast<char*>("-f"),
                                   const_cast<char*>("%M"), const_cast<char*>("-o"),
                                   const_cast<char*>(peak_file.c_str())});
    }
    pid_t pid;
    const double t0 = Now();
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return r;
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid) return r;
    r.wall = Now() - t0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    r.peak_mb = -1; // unknown without peak_file
    if (!peak_file.empty()) {
        std::ifstream in(peak_file);
        double kb = -1;
        if (in >> kb && kb > 0) r.peak_mb = kb / 1024.0;
    }
#else
    (void)data;
    (void)threads;
    (void)peak_file;
#endif
    return r;
}

// The default section with four bars at fck 50 and 70: the plain loops' 360
// frames and the program's frames and assembly in this process, beside the
// whole `skorva-cli compute` of the same section as a data file. Returns the
// plain frames' times (the baseline of the fine grids).
std::vector<TPlainTime> Whole_Process(int threads, const std::vector<std::string>& fcks) {
    std::printf("\n== whole process: skorva-cli compute of %s, grid 50 x 100, %d threads ==\n",
                Section_Name(TBenchSection::Default_Four_Bars), threads);
    std::vector<TPlainTime> plain_times;
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
    for (std::size_t i = 0; i < fcks.size(); ++i) {
        const TGlobal g = Bench_Model(TBenchSection::Default_Four_Bars, 50, 100, fcks[i]);
        TTimer t;
        plain::Compute_All(g, threads);
        plain_times.emplace_back();
        t.Stop_Into(plain_times.back().wall, plain_times.back().cpu);
    }
    return plain_times;
#else
    std::printf("  %-4s %9s %9s %7s %9s %7s   %9s %9s %7s %8s\n", "fck", "plain[s]", "in-proc",
                "ratio", "process", "ratio", "plain cpu", "process", "ratio", "peak MB");
    char name[] = "/tmp/skorva-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        std::printf("  (not measured: no temporary file)\n");
        return plain_times;
    }
    close(fd);
    const std::string path = name;
    for (const std::string& fck : fcks) {
        Save_Data_File(path, Bench_Data(TBenchSection::Default_Four_Bars, 50, 100, fck), false);
        const TGlobal g = Bench_Model(TBenchSection::Default_Four_Bars, 50, 100, fck);
        TPlainTime plain;
        double in_wall = HUGE_VAL, in_cpu = HUGE_VAL;
        TProcessRun best;
        best.wall = best.cpu = HUGE_VAL;
        bool failed = false;
        // The plain loops twice, the program in this process twice and as a
        // process six times, interleaved; best of each.
        for (int round = 0; round < 2; ++round) {
            TTimer t;
            plain::Compute_All(g, threads);
            t.Stop_Into(plain.wall, plain.cpu);
            TTabRamka frames;
            TSurface surface;
            t = TTimer{};
            Compute(g, frames, threads);
            surface.Assemble_Surface(frames, threads);
            t.Stop_Into(in_wall, in_cpu);
            for (int rep = 0; rep < 3; ++rep) {
                const TProcessRun r = Run_Cli(path, threads);
                if (!r.ok) failed = true;
                best.wall = std::min(best.wall, r.wall);
                best.cpu = std::min(best.cpu, r.cpu);
            }
        }
        const TProcessRun peak = Run_Cli(path, threads, path + ".peak");
        std::remove((path + ".peak").c_str());
        best.peak_mb = peak.ok ? peak.peak_mb : -1; // -1: not measured (no /usr/bin/time)
        plain_times.push_back(plain);
        if (failed) {
            std::printf("  %-4s   (skorva-cli compute failed)\n", fck.c_str());
            continue;
        }
        std::printf("  %-4s %9.4f %9.4f %6.1fx %9.4f %6.1fx   %9.4f %9.4f %6.1fx %8.0f\n",
                    fck.c_str(), plain.wall, in_wall, plain.wall / in_wall, best.wall,
                    plain.wall / best.wall, plain.cpu, best.cpu, plain.cpu / best.cpu,
                    best.peak_mb);
        std::fflush(stdout);
    }
    std::remove(path.c_str());
    std::printf(
        "  (plain: the cell-by-cell loops' 360 frames in this process; in-proc: the program's "
        "frames and\n"
        "   assembly in this process; process: start to exit of `skorva-cli compute DATA "
        "--threads %d`;\n"
        "   seconds, best of 2 plain, 2 in-process and 6 process runs, interleaved; ratios "
        "divide the plain time;\n"
        "   peak MB: the process's own peak resident memory, from one more run)\n",
        threads);
    return plain_times;
#endif
}

// ---- fine grids in child processes ---------------------------------------------

struct TChildResult {
    bool ok = false;
    double frames = 0, assembly = 0, frames_cpu = 0, assembly_cpu = 0, inside = 0, peak_mb = 0;
};

TChildResult Run_Child(const char* self, TBenchSection s, int nx, int ny, const char* fck,
                       int threads) {
    int fd[2];
    TChildResult r;
    if (pipe(fd) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, fd[0]);
    const std::string a_s = std::to_string(int(s)), a_x = std::to_string(nx),
                      a_y = std::to_string(ny), a_t = std::to_string(threads);
    std::vector<char*> argv{const_cast<char*>(self),        const_cast<char*>("--child"),
                            const_cast<char*>(a_s.c_str()), const_cast<char*>(a_x.c_str()),
                            const_cast<char*>(a_y.c_str()), const_cast<char*>(fck),
                            const_cast<char*>(a_t.c_str()), nullptr};
    pid_t pid;
    const int err = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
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
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    r.ok = std::sscanf(out.c_str(), "%lf %lf %lf %lf %lf %lf", &r.frames, &r.assembly,
                       &r.frames_cpu, &r.assembly_cpu, &r.inside, &r.peak_mb) == 6;
    return r;
}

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

void Fine_Grids(const char* self, int threads, const TPlainTime& plain50,
                const TPlainTime& plain70) {
    std::printf("\n== fine grids: %s; each in its own process ==\n",
                Section_Name(TBenchSection::Hollow_Box));
    std::printf(
        "  scaled baseline = the plain loops' 360 frames of the default grid at the same fck "
        "(fck 50:\n"
        "  %.3f s wall, %.3f s processor; fck 70: %.3f s, %.3f s) times the grid's cells / "
        "5000;\n"
        "  the ratios divide it by the program's total of frames and assembly\n",
        plain50.wall, plain50.cpu, plain70.wall, plain70.cpu);
    std::printf("  %-11s %4s %8s %9s %9s %9s %8s %9s %8s %8s %11s\n", "grid", "fck", "inside",
                "frames[s]", "assembly", "total[s]", "ratio", "cpu[s]", "ratio", "peak MB",
                "cell ev./s");
    struct TGrid {
        int nx, ny;
        const char* fck;
    };
    const TGrid grids[] = {{200, 400, "50"}, {500, 1000, "50"}, {1500, 1500, "50"},
                           {200, 400, "70"}, {500, 1000, "70"}, {1500, 1500, "70"}};
    for (const TGrid& gr : grids) {
        const TChildResult r =
            Run_Child(self, TBenchSection::Hollow_Box, gr.nx, gr.ny, gr.fck, threads);
        const std::string grid = std::to_string(gr.nx) + " x " + std::to_string(gr.ny);
        if (!r.ok) {
            std::printf("  %-11s %4s   (failed)\n", grid.c_str(), gr.fck);
            continue;
        }
        const double scale = double(gr.nx) * gr.ny / 5000.0;
        const TPlainTime& plain = std::strcmp(gr.fck, "70") == 0 ? plain70 : plain50;
        const double base_wall = plain.wall, base_cpu = plain.cpu;
        const double total = r.frames + r.assembly, total_cpu = r.frames_cpu + r.assembly_cpu;
        const double ev = double(frame_count) * curve_points * r.inside;
        std::printf("  %-11s %4s %8.0f %9.3f %9.3f %9.3f %7.0fx %9.3f %7.0fx %8.0f %11.3g\n",
                    grid.c_str(), gr.fck, r.inside, r.frames, r.assembly, total,
                    base_wall * scale / total, total_cpu, base_cpu * scale / total_cpu, r.peak_mb,
                    ev / r.frames);
        std::fflush(stdout);
    }
}

// ---- cuts and redraw on the default surface --------------------------------

void Cuts(TTabRamka& frames, TSurface& surface) {
    std::printf("\n== cuts of the default surface (%d levels x 360 frames) ==\n",
                surface.level_count + 1);
    const double N = (surface.Nmin + surface.Nmax) / 2;
    const double th = Best_Of(5, [&] { Cut_Horizontal(frames, surface.Nmin, surface.Nmax, N); });
    std::printf("  horizontal cut at N = %.0f kN: %.2f ms\n", N, th * 1e3);
    const double tv = Best_Of(5, [&] { Cut_Vertical(surface, frames, 30, 120); });
    std::printf("  vertical cut at 30 and 120 degrees: %.2f ms\n", tv * 1e3);
    const double td = Bench_Redraw(frames);
    if (td >= 0) {
        std::printf("  3-D redraw of the surface (800 x 600): %.2f ms\n", td * 1e3);
    } else {
        std::printf("  3-D redraw: not measured (built without the windows)\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 7 && std::strcmp(argv[1], "--child") == 0) return Child_Main(argv + 2);
    const bool quick = argc >= 2 && std::strcmp(argv[1], "--quick") == 0;
    const int threads = Processor_Count();
    std::printf("skorva-bench: %d threads (one per core); plain = the cell-by-cell loops "
                "(bench/baseline.cpp)\n",
                threads);
    std::fflush(stdout);
    TTabRamka frames;
    TSurface surface;
    Default_Grid(threads, frames, surface);
    std::fflush(stdout);
    Cuts(frames, surface);
    std::fflush(stdout);
    if (quick) return 0;
    const std::vector<TPlainTime> plain = Whole_Process(threads, {"50", "70"});
    std::fflush(stdout);
    Examples_Agreement(threads);
    std::fflush(stdout);
    if (plain.size() == 2) Fine_Grids(argv[0], threads, plain[0], plain[1]);
    return 0;
}

// skorva-bench: the program's computation timed against the plain loops of
// baseline.cpp in the same run, on the same cores, built with the same flags.
// Prints ratios, never pass/fail: the machine is shared, so absolute times
// vary from run to run while the ratios measured side by side hold.
//
//   skorva-bench            everything (a few minutes)
//   skorva-bench --quick    the default grid and the cuts only
// The fine grids run in child processes (the program re-run with --child) so
// each one's peak memory is its own.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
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

double Evaluations(const TGlobal& g) { return double(frame_count) * curve_points * double(g.Inside_Count()); }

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
    while (in >> word) {  // the header's words are skipped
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
    for (const auto& f : pf) curves.push_back(&f->curve);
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
    double plain_frames = 0, plain_assembly = 0, fast_frames = 0, fast_assembly = 0;
};

TDefaultRun Default_Grid(int threads, TTabRamka& frames, TSurface& surface) {
    const TGlobal g = Bench_Model(TBenchSection::Default_Four_Bars, 50, 100, "50");
    TDefaultRun r;
    std::printf("\n== %s, grid 50 x 100, fck 50, %d threads: 360 frames + assembly ==\n",
                Section_Name(TBenchSection::Default_Four_Bars), threads);
    plain::TPlainFrames pf;
    // The plain side twice and the program's five times, interleaved, best of each.
    r.plain_frames = HUGE_VAL;
    r.plain_assembly = HUGE_VAL;
    r.fast_frames = HUGE_VAL;
    r.fast_assembly = HUGE_VAL;
    for (int round = 0; round < 2; ++round) {
        double t0 = Now();
        pf = plain::Compute_All(g, threads);
        r.plain_frames = std::min(r.plain_frames, Now() - t0);
        t0 = Now();
        plain::Assemble(pf);
        r.plain_assembly = std::min(r.plain_assembly, Now() - t0);
        for (int rep = 0; rep < 3; ++rep) {
            frames.clear();
            t0 = Now();
            Compute(g, frames, threads);
            r.fast_frames = std::min(r.fast_frames, Now() - t0);
            surface = TSurface{};
            t0 = Now();
            surface.Assemble_Surface(frames);
            r.fast_assembly = std::min(r.fast_assembly, Now() - t0);
        }
    }
    const double ev = Evaluations(g);
    std::printf("  %-28s %10s %10s %8s\n", "", "plain [s]", "program [s]", "ratio");
    std::printf("  %-28s %10.4f %10.4f %7.1fx\n", "frames (360)", r.plain_frames, r.fast_frames,
                r.plain_frames / r.fast_frames);
    std::printf("  %-28s %10.4f %10.4f %7.1fx\n", "assembly (levels x frames)", r.plain_assembly, r.fast_assembly,
                r.plain_assembly / r.fast_assembly);
    const double pt = r.plain_frames + r.plain_assembly, ft = r.fast_frames + r.fast_assembly;
    std::printf("  %-28s %10.4f %10.4f %7.1fx\n", "total", pt, ft, pt / ft);
    std::printf("  frames/s: plain %.0f, program %.0f; cell evaluations/s: plain %.3g, program %.3g (equivalent)\n",
                frame_count / r.plain_frames, frame_count / r.fast_frames, ev / r.plain_frames, ev / r.fast_frames);
    const TAgreement a = Compare_Curves(frames, pf);
    std::printf("  agreement of the curves: worst relative %.2g (|value| >= 1000), worst absolute %.2g (below)\n",
                a.worst_rel, a.worst_abs);
    return r;
}

// ---- agreement on the example sections --------------------------------------

void Examples_Agreement(int threads) {
    std::printf("\n== agreement with the plain loops, examples/ at grid 50 x 100 ==\n");
    std::printf("  %-24s %5s %12s %12s %10s %10s %10s\n", "section", "fck", "worst rel", "worst abs", "fields",
                "differ", "not a half");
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
            Compute(g, frames, threads);
            plain::TPlainFrames pf = plain::Compute_All(g, threads);
            const TAgreement a = Compare_Curves(frames, pf);
            const TResultsDiff d = Compare_Results(frames, pf);
            std::printf("  %-24s %5s %12.2g %12.2g %10ld %10ld %10ld%s\n", name, texts.fck.c_str(), a.worst_rel,
                        a.worst_abs, d.fields, d.differ, d.differ_not_half, a.Within() ? "" : "   OUTSIDE TOLERANCE");
        }
    }
    std::printf("  (results file: fields printed differently, and of those the ones whose exact value is not\n"
                "   within 1e-6 of a half at the printed two decimals)\n");
}

// ---- fine grids in child processes ---------------------------------------------

struct TChildResult {
    bool ok = false;
    double frames = 0, assembly = 0, inside = 0, peak_mb = 0;
};

TChildResult Run_Child(const char* self, TBenchSection s, int nx, int ny, const char* fck, int threads) {
    int fd[2];
    TChildResult r;
    if (pipe(fd) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, fd[0]);
    const std::string a_s = std::to_string(int(s)), a_x = std::to_string(nx), a_y = std::to_string(ny),
                      a_t = std::to_string(threads);
    std::vector<char*> argv{const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(a_s.c_str()),
                            const_cast<char*>(a_x.c_str()), const_cast<char*>(a_y.c_str()),
                            const_cast<char*>(fck), const_cast<char*>(a_t.c_str()), nullptr};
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
    while ((got = read(fd[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(got));
    close(fd[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    r.peak_mb = double(usage.ru_maxrss) / 1024.0;  // kB -> MB
    r.ok = std::sscanf(out.c_str(), "%lf %lf %lf", &r.frames, &r.assembly, &r.inside) == 3;
    return r;
}

int Child_Main(char** argv) {
    const TBenchSection s = TBenchSection(std::atoi(argv[0]));
    const TGlobal g = Bench_Model(s, std::atoi(argv[1]), std::atoi(argv[2]), argv[3]);
    const int threads = std::atoi(argv[4]);
    TTabRamka frames;
    double t0 = Now();
    Compute(g, frames, threads);
    const double tf = Now() - t0;
    TSurface surface;
    t0 = Now();
    surface.Assemble_Surface(frames);
    const double ta = Now() - t0;
    std::printf("%.6f %.6f %lld\n", tf, ta, g.Inside_Count());
    return 0;
}

void Fine_Grids(const char* self, int threads, const TDefaultRun& base) {
    const double base_total = base.plain_frames + base.plain_assembly;
    std::printf("\n== fine grids: %s; each in its own process ==\n", Section_Name(TBenchSection::Hollow_Box));
    std::printf("  scaled baseline = the plain default-grid time (%.3f s) times the grid's cells / 5000\n",
                base_total);
    std::printf("  %-12s %5s %10s %10s %10s %10s %12s %9s %9s %12s\n", "grid", "fck", "inside", "frames[s]",
                "assembly", "total[s]", "scaled[s]", "ratio", "peak MB", "cell ev./s");
    struct TGrid {
        int nx, ny;
        const char* fck;
    };
    const TGrid grids[] = {{200, 400, "50"}, {500, 1000, "50"}, {1500, 1500, "50"},
                           {200, 400, "70"}, {500, 1000, "70"}, {1500, 1500, "70"}};
    for (const TGrid& gr : grids) {
        const TChildResult r = Run_Child(self, TBenchSection::Hollow_Box, gr.nx, gr.ny, gr.fck, threads);
        const std::string grid = std::to_string(gr.nx) + " x " + std::to_string(gr.ny);
        if (!r.ok) {
            std::printf("  %-12s %5s   (failed)\n", grid.c_str(), gr.fck);
            continue;
        }
        const double total = r.frames + r.assembly;
        const double scaled = base_total * double(gr.nx) * gr.ny / 5000.0;
        const double ev = double(frame_count) * curve_points * r.inside;
        std::printf("  %-12s %5s %10.0f %10.3f %10.3f %10.3f %12.1f %8.0fx %9.0f %12.3g\n", grid.c_str(), gr.fck,
                    r.inside, r.frames, r.assembly, total, scaled, scaled / total, r.peak_mb, ev / r.frames);
        std::fflush(stdout);
    }
}

// ---- cuts and redraw on the default surface --------------------------------

void Cuts(TTabRamka& frames, TSurface& surface) {
    std::printf("\n== cuts of the default surface (%d levels x 360 frames) ==\n", surface.level_count + 1);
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
    std::printf("skorva-bench: %d threads (one per core); plain = the specified loops (bench/baseline.cpp)\n",
                threads);
    std::fflush(stdout);
    TTabRamka frames;
    TSurface surface;
    const TDefaultRun base = Default_Grid(threads, frames, surface);
    std::fflush(stdout);
    Cuts(frames, surface);
    std::fflush(stdout);
    if (quick) return 0;
    Examples_Agreement(threads);
    std::fflush(stdout);
    Fine_Grids(argv[0], threads, base);
    return 0;
}

// skorva-bench: the program's computation timed against the plain loops of
// baseline.cpp in the same run, on the same cores, built with the same flags.
// Prints ratios, never pass/fail: the machine is shared, so absolute times
// vary from run to run while the ratios measured side by side hold.
//
//   skorva-bench            everything (a few minutes)
//   skorva-bench --quick    the default grid and the cuts only
//   skorva-bench --design   the bar design's whole process only
//   skorva-bench --process  the whole-process tables of compute only (the
//                           default section and the 1500 x 1500 rectangle)
//   skorva-bench --drawings the drawings' whole process only
//   skorva-bench --refusals refused inputs and check of many loads only
// The fine grids run in child processes (the program re-run with --child) so
// each one's peak memory is its own. The whole-process tables run
// `skorva-cli` itself, as a user waits for it, at least ten times each, and
// quote the median with the smallest and the largest run: on a shared machine
// one run says little. The machine's load average is printed with each table.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/baseline.h"
#include "bench/bench_draw.h"
#include "bench/sections.h"
#include "column/bar_design.h"
#include "compute/unt_watek_oblicz.h"
#include "files/unt_pliki.h"
#include "surface/cut_horizontal.h"
#include "surface/cut_vertical.h"
#include "surface/surface.h"
#include "text/num_text.h"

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

// The machine's load average over 1, 5 and 15 minutes, as text.
std::string Load_Average() {
    double load[3];
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// Runs of one measurement: its median, smallest and largest.
struct TSpread {
    std::vector<double> runs;
    void Add(double t) { runs.push_back(t); }
    double Median() const {
        if (runs.empty()) return NAN;
        std::vector<double> v = runs;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double Min() const { return runs.empty() ? NAN : *std::min_element(runs.begin(), runs.end()); }
    double Max() const { return runs.empty() ? NAN : *std::max_element(runs.begin(), runs.end()); }
};

// Runs of each whole-process measurement.
constexpr int process_runs = 10;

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
        std::fprintf(stderr, "computation failed: %s\n", r.First_Error().c_str());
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

// Plain frames of one section and fck: medians of wall-clock and processor
// seconds.
struct TPlainTime {
    double wall = HUGE_VAL, cpu = HUGE_VAL;
};

struct TProcessRun {
    bool ok = false;
    int code = -1; // the exit code; -1 when it did not exit
    double wall = 0, cpu = 0, peak_mb = 0;
};

// One run of `skorva-cli ARGS...` with its output thrown away: wall-clock
// from the start to the end of the process, and its processor time and peak
// memory as the system counts them.
// The peak memory the system reports for a child started from this process
// is not the child's own: a child spawned from a large process keeps that
// process's high-water mark across exec. With peak_file the program is run by
// `/usr/bin/time -f %M -o peak_file`, which starts it from its own small
// process and writes its own peak (KB) to the file.
TProcessRun Run_Cli(const std::vector<std::string>& args, const std::string& peak_file = "") {
    TProcessRun r;
#ifdef SKORVA_CLI
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words;
    if (!peak_file.empty()) words = {"/usr/bin/time", "-f", "%M", "-o", peak_file};
    words.push_back(SKORVA_CLI);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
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
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    r.peak_mb = -1; // unknown without peak_file
    if (!peak_file.empty()) {
        // The last word: /usr/bin/time puts "Command exited with non-zero
        // status N" before it when the program fails.
        std::ifstream in(peak_file);
        std::string word;
        double kb = -1;
        while (in >> word)
            kb = num_text::Parse_Float_Point(word).value_or(kb);
        if (kb > 0) r.peak_mb = kb / 1024.0;
        std::remove(peak_file.c_str());
    }
#else
    (void)args;
    (void)peak_file;
#endif
    return r;
}

// A data file of the section in a temporary file, removed with this object.
struct TTempData {
    std::string path;
    TTempData(TBenchSection s, int nx, int ny, const std::string& fck) {
        char name[] = "/tmp/skorva-bench-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        close(fd);
        path = name;
        Save_Data_File(path, Bench_Data(s, nx, ny, fck), false);
    }
    ~TTempData() {
        if (!path.empty()) std::remove(path.c_str());
    }
    TTempData(const TTempData&) = delete;
    TTempData& operator=(const TTempData&) = delete;
};

// The column heads of the whole-process tables.
void Spread_Head() {
    std::printf("  %-4s %-34s %5s %9s %9s %9s %8s\n", "fck", "measured", "runs", "median", "min",
                "max", "ratio");
}

// One row: a measurement's median, smallest and largest run, and the ratio
// `reference` / median when a reference is given.
void Spread_Row(const char* fck, const char* what, const TSpread& t, double reference = 0) {
    std::printf("  %-4s %-34s %5zu %9.4f %9.4f %9.4f", fck, what, t.runs.size(), t.Median(),
                t.Min(), t.Max());
    if (reference > 0) std::printf(" %7.1fx", reference / t.Median());
    std::printf("\n");
}

// The default section with four bars at fck 50 and 70: the plain loops' 360
// frames and the program's frames and assembly in this process, beside the
// whole `skorva-cli compute` of the same section as a data file; and the
// start and exit of skorva-cli alone. Returns the plain frames' medians (the
// baseline of the fine grids).
std::vector<TPlainTime> Whole_Process(int threads, const std::vector<std::string>& fcks) {
    std::printf("\n== whole process: skorva-cli compute of %s, grid 50 x 100, %d threads ==\n",
                Section_Name(TBenchSection::Default_Four_Bars), threads);
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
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
    Spread_Head();
    const std::string t = std::to_string(threads);
    for (const std::string& fck : fcks) {
        const TTempData data(TBenchSection::Default_Four_Bars, 50, 100, fck);
        if (data.path.empty()) {
            std::printf("  (not measured: no temporary file)\n");
            return plain_times;
        }
        const TGlobal g = Bench_Model(TBenchSection::Default_Four_Bars, 50, 100, fck);
        TSpread plain_wall, plain_cpu, in_wall, in_cpu, proc_wall, proc_cpu;
        bool failed = false;
        // The plain loops, the program in this process and the program as a
        // process, one after another in each round.
        for (int round = 0; round < process_runs; ++round) {
            double w = HUGE_VAL, c = HUGE_VAL;
            TTimer timer;
            plain::Compute_All(g, threads);
            timer.Stop_Into(w, c);
            plain_wall.Add(w), plain_cpu.Add(c);
            w = c = HUGE_VAL;
            TTabRamka frames;
            TSurface surface;
            timer = TTimer{};
            Compute(g, frames, threads);
            surface.Assemble_Surface(frames, threads);
            timer.Stop_Into(w, c);
            in_wall.Add(w), in_cpu.Add(c);
            const TProcessRun r = Run_Cli({"compute", data.path, "--threads", t});
            if (!r.ok) failed = true;
            proc_wall.Add(r.wall), proc_cpu.Add(r.cpu);
        }
        const TProcessRun peak =
            Run_Cli({"compute", data.path, "--threads", t}, data.path + ".peak");
        plain_times.push_back({plain_wall.Median(), plain_cpu.Median()});
        const char* f = fck.c_str();
        Spread_Row(f, "plain loops' 360 frames, wall", plain_wall);
        Spread_Row("", "plain loops' 360 frames, processor", plain_cpu);
        Spread_Row("", "program in this process, wall", in_wall, plain_wall.Median());
        Spread_Row("", "program in this process, processor", in_cpu, plain_cpu.Median());
        if (failed) {
            std::printf("  %-4s %-34s (skorva-cli compute failed)\n", "", "process");
        } else {
            Spread_Row("", "skorva-cli compute, wall", proc_wall, plain_wall.Median());
            Spread_Row("", "skorva-cli compute, processor", proc_cpu, plain_cpu.Median());
        }
        if (peak.ok && peak.peak_mb > 0)
            std::printf("  %-4s %-34s %5d %9.0f\n", "", "skorva-cli compute, peak MB", 1,
                        peak.peak_mb);
        else
            std::printf("  %-4s %-34s   (not measured: no /usr/bin/time)\n", "",
                        "skorva-cli compute, peak MB");
        std::fflush(stdout);
    }
    // Starting and ending the program alone: it loads no Qt library unless a
    // picture is asked for.
    TSpread start_wall;
    bool start_ok = true;
    for (int round = 0; round < process_runs; ++round) {
        const TProcessRun r = Run_Cli({"--version"});
        start_ok = start_ok && r.ok;
        start_wall.Add(r.wall);
    }
    if (start_ok) Spread_Row("", "skorva-cli --version, wall", start_wall);
    std::printf("  load average after: %s\n", Load_Average().c_str());
    std::printf(
        "  (seconds; plain: the cell-by-cell loops' 360 frames in this process; program in this\n"
        "   process: its frames and assembly with the levels' rows, as the window does it;\n"
        "   skorva-cli compute: start to exit of `skorva-cli compute DATA --threads %d`, which\n"
        "   takes the levels without their rows (it reads none); %d rounds, each running the\n"
        "   three once;\n"
        "   ratio: the plain loops' median (wall or processor) divided by the row's median;\n"
        "   peak MB: the process's own peak resident memory, from one more run)\n",
        threads, process_runs);
    return plain_times;
#endif
}

// ---- the bar design as a whole process ------------------------------------------

// `skorva-cli design` of the column example with ten candidates, every one of
// them computed (0.4 x 0.4 m, four bars at +-0.15 m; at these loads As,min =
// 0.10 * 1500 / 435 = 3.45 cm² < 4 phi 12, As,max = 64 cm² > 4 phi 40; the
// tension of "uplift" needs more than 4 phi 32 = 32.2 cm² * 435 MPa = 1400 kN,
// so the design stops at the last), against the plain loops' 360 frames of
// the same ten sections.
void Design_Process(int threads) {
    std::printf("\n== whole process: skorva-cli design of examples/column_4_bars.txt, ten "
                "candidates, grid 50 x 100, %d threads ==\n",
                threads);
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
    (void)threads;
#else
    const std::string example = std::string(SKORVA_SOURCE_DIR) + "/examples/column_4_bars.txt";
    const std::vector<double> diameters{12, 14, 16, 18, 20, 22, 25, 28, 32, 40};
    std::string list;
    for (double d : diameters)
        list += (list.empty() ? "" : ",") + std::to_string(int(d));
    char name[] = "/tmp/skorva-bench-loads-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        std::printf("  (not measured: no temporary file)\n");
        return;
    }
    close(fd);
    const std::string loads = name;
    std::ofstream(loads, std::ios::binary) << "name,N,MEdx,MEdy\n"
                                              "G+Q+Wx,1500,180,40\n"
                                              "E+x,900,260,60\n"
                                              "uplift,-2000,10,5\n";
    std::vector<TGlobal> models;
    try {
        TDataFile data = Load_Data_File(example, false);
        data.texts.podzX = "50";
        data.texts.podzY = "100";
        for (double phi : diameters)
            models.push_back(Section_Model(With_Bar_Diameter(data, phi)));
    } catch (const std::exception& e) {
        std::printf("  (not read: %s)\n", e.what());
        std::remove(loads.c_str());
        return;
    }
    const std::string t = std::to_string(threads);
    TSpread plain_wall, plain_cpu, proc_wall, proc_cpu;
    bool failed = false;
    for (int round = 0; round < process_runs; ++round) {
        // The plain loops' ten surfaces' frames every other round: they take
        // ten times the program's time.
        if (round % 2 == 0) {
            double w = HUGE_VAL, c = HUGE_VAL;
            TTimer timer;
            for (const TGlobal& g : models)
                plain::Compute_All(g, threads);
            timer.Stop_Into(w, c);
            plain_wall.Add(w), plain_cpu.Add(c);
        }
        const TProcessRun r =
            Run_Cli({"design", example, "--loads", loads, "--diameters", list, "--threads", t});
        if (!r.ok) failed = true;
        proc_wall.Add(r.wall), proc_cpu.Add(r.cpu);
        std::fflush(stdout);
    }
    std::remove(loads.c_str());
    Spread_Head();
    Spread_Row("", "plain loops, ten sections, wall", plain_wall);
    Spread_Row("", "plain loops, ten sections, processor", plain_cpu);
    if (failed) {
        std::printf("  %-4s %-34s (skorva-cli design failed or chose no diameter)\n", "",
                    "process");
    } else {
        Spread_Row("", "skorva-cli design, wall", proc_wall, plain_wall.Median());
        Spread_Row("", "skorva-cli design, processor", proc_cpu, plain_cpu.Median());
        std::printf("  the design's median wall time is %s one second\n",
                    proc_wall.Median() < 1.0 ? "within" : "OVER");
    }
    std::printf("  load average after: %s\n", Load_Average().c_str());
    std::printf("  (seconds; plain: the cell-by-cell loops' 360 frames of the ten candidates' "
                "sections in\n"
                "   this process; skorva-cli design: start to exit, reading the files, computing "
                "and\n"
                "   checking the ten candidates and printing the table; %d process runs, the "
                "plain\n"
                "   loops every other round; ratio: the plain median divided by the row's "
                "median)\n",
                process_runs);
#endif
}

// ---- drawings ----------------------------------------------------------------------

// A drawing written to a temporary file, removed with this object.
struct TTempDrawing {
    std::string path;
    explicit TTempDrawing(const std::function<void(std::ostream&)>& write) {
        char name[] = "/tmp/skorva-bench-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        close(fd);
        path = name;
        std::ofstream out(path, std::ios::binary);
        write(out);
        if (!out) {
            std::remove(path.c_str());
            path.clear();
        }
    }
    ~TTempDrawing() {
        if (!path.empty()) std::remove(path.c_str());
    }
    TTempDrawing(const TTempDrawing&) = delete;
    TTempDrawing& operator=(const TTempDrawing&) = delete;
};

void Dxf_Line(std::ostream& out, long x1, long y1, long x2, long y2) {
    out << "0\nLINE\n8\n0\n10\n"
        << x1 << "\n20\n"
        << y1 << "\n11\n"
        << x2 << "\n21\n"
        << y2 << "\n";
}

// n separate segments (mm) that never join, the leftmost written last.
void Separate_Segments(std::ostream& out, long n) {
    out << "0\nSECTION\n2\nENTITIES\n";
    for (long k = n - 1; k >= 0; --k)
        Dxf_Line(out, 2 * k, 0, 2 * k + 1, 1);
    out << "0\nENDSEC\n0\nEOF\n";
}

// An outer square of side 4 side_count mm with side_count^2 square openings of
// 1 mm, 4 mm apart.
void Square_With_Openings(std::ostream& out, long side_count) {
    const long side = 4 * side_count;
    out << "0\nSECTION\n2\nENTITIES\n";
    Dxf_Line(out, 0, 0, side, 0);
    Dxf_Line(out, side, 0, side, side);
    Dxf_Line(out, side, side, 0, side);
    Dxf_Line(out, 0, side, 0, 0);
    for (long i = 0; i < side_count; ++i) {
        for (long j = 0; j < side_count; ++j) {
            const long x = 4 * i + 2, y = 4 * j + 2;
            Dxf_Line(out, x, y, x + 1, y);
            Dxf_Line(out, x + 1, y, x + 1, y + 1);
            Dxf_Line(out, x + 1, y + 1, x, y + 1);
            Dxf_Line(out, x, y + 1, x, y);
        }
    }
    out << "0\nENDSEC\n0\nEOF\n";
}

// side_count^2 inserts of a block of one 1 mm square, 2 mm apart: separate
// squares, each a closed contour, and no grid cell of the drawing's box
// inside them.
void Inserted_Squares(std::ostream& out, long side_count) {
    out << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nSQ\n10\n0\n20\n0\n";
    Dxf_Line(out, 0, 0, 1, 0);
    Dxf_Line(out, 1, 0, 1, 1);
    Dxf_Line(out, 1, 1, 0, 1);
    Dxf_Line(out, 0, 1, 0, 0);
    out << "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (long k = 0; k < side_count * side_count; ++k)
        out << "0\nINSERT\n8\n0\n2\nSQ\n10\n"
            << (k % side_count) * 2 << "\n20\n"
            << (k / side_count) * 2 << "\n";
    out << "0\nENDSEC\n0\nEOF\n";
}

// `skorva-cli dxf` of generated drawings as a user waits for it: the largest
// drawings the reader accepts, or refuses only after assembling them, with
// their peak memory; and the chaining of large line lists in this process.
void Drawings_Process() {
    std::printf("\n== drawings: skorva-cli dxf of generated drawings (mm) ==\n");
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
#else
    struct TDrawingCase {
        const char* what;
        std::function<void(std::ostream&)> write;
        int code; // the expected exit code
        int runs;
    };
    const TDrawingCase cases[] = {
        {"200 000 segments, never closed", [](std::ostream& o) { Separate_Segments(o, 200000); }, 1,
         process_runs},
        {"square, 99 856 openings (399 428 l.)",
         [](std::ostream& o) { Square_With_Openings(o, 316); }, 0, process_runs},
        {"10^6 inserted squares (4 M lines)", [](std::ostream& o) { Inserted_Squares(o, 1000); }, 1,
         5},
    };
    std::printf("  %-36s %5s %9s %9s %9s %8s\n", "drawing, measured", "runs", "median", "min",
                "max", "peak MB");
    for (const TDrawingCase& c : cases) {
        const TTempDrawing drawing(c.write);
        if (drawing.path.empty()) {
            std::printf("  %-36s (not measured: no temporary file)\n", c.what);
            continue;
        }
        const std::string out = drawing.path + ".txt";
        const std::vector<std::string> args{"dxf", drawing.path, "--unit", "mm", "--out", out};
        TSpread wall, cpu;
        bool as_expected = true;
        for (int round = 0; round < c.runs; ++round) {
            const TProcessRun r = Run_Cli(args);
            as_expected = as_expected && r.code == c.code;
            wall.Add(r.wall), cpu.Add(r.cpu);
        }
        const TProcessRun peak = Run_Cli(args, drawing.path + ".peak");
        std::remove(out.c_str());
        std::printf("  %s\n", c.what);
        if (!as_expected) {
            std::printf("  %-36s (skorva-cli dxf did not exit with %d)\n", "", c.code);
            continue;
        }
        std::printf("  %-36s %5zu %9.3f %9.3f %9.3f", "  skorva-cli dxf, wall", wall.runs.size(),
                    wall.Median(), wall.Min(), wall.Max());
        if (peak.peak_mb > 0)
            std::printf(" %8.0f\n", peak.peak_mb);
        else
            std::printf(" %8s\n", "-");
        std::printf("  %-36s %5zu %9.3f %9.3f %9.3f\n", "  skorva-cli dxf, processor",
                    cpu.runs.size(), cpu.Median(), cpu.Min(), cpu.Max());
        std::fflush(stdout);
    }
    std::printf("  load average after: %s\n", Load_Average().c_str());
    std::printf("  (seconds, start to exit of `skorva-cli dxf DRAWING --unit mm --out DATA`;\n"
                "   peak MB: the process's own peak resident memory, from one more run)\n");
#endif
    // The chaining alone, in this process: lines appended to the entity list
    // and assembled into contours.
    struct TChainCase {
        const char* what;
        std::function<void(TLista_Obiekt_LCA&)> fill;
    };
    const TChainCase chains[] = {
        {"zig-zag, 200 000 lines in reverse",
         [](TLista_Obiekt_LCA& l) {
             for (int k = 200000; k-- > 0;) {
                 TLineRec r;
                 r.x_pocz = k, r.y_pocz = k % 2, r.x_kon = k + 1, r.y_kon = (k + 1) % 2;
                 l.Append(r);
             }
         }},
        {"200 000 triangles",
         [](TLista_Obiekt_LCA& l) {
             for (int k = 0; k < 200000; ++k) {
                 const double x = k * 3.0;
                 const double p[3][4] = {{x, 0, x + 1, 0}, {x, 1, x, 0}, {x + 1, 0, x, 1}};
                 for (const auto& q : p) {
                     TLineRec r;
                     r.x_pocz = q[0], r.y_pocz = q[1], r.x_kon = q[2], r.y_kon = q[3];
                     l.Append(r);
                 }
             }
         }},
    };
    std::printf("  %-36s %5s %9s %9s %9s\n", "chaining in this process", "runs", "median", "min",
                "max");
    for (const TChainCase& c : chains) {
        TSpread t;
        for (int round = 0; round < 5; ++round) {
            TLista_Obiekt_LCA list;
            c.fill(list);
            TContour contour;
            const double t0 = Now();
            list.Assemble_Contours(contour);
            t.Add(Now() - t0);
        }
        std::printf("  %-36s %5zu %9.4f %9.4f %9.4f\n", c.what, t.runs.size(), t.Median(), t.Min(),
                    t.Max());
    }
    std::printf("  (seconds of Assemble_Contours on a filled list, wall)\n");
}

// ---- refusals and large loads files as whole processes ---------------------------

// A loads file of `count` loads, each line `name_size` characters of name
// and its values, in a temporary file removed with this object.
struct TTempLoads {
    std::string path;
    TTempLoads(std::size_t count, std::size_t name_size) {
        char name[] = "/tmp/skorva-bench-loads-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        close(fd);
        path = name;
        std::ofstream out(path, std::ios::binary);
        out << "name,N,MEdx,MEdy\n";
        std::string line;
        for (std::size_t i = 0; i < count; ++i) {
            line = std::to_string(i);
            line.insert(0, name_size > line.size() ? name_size - line.size() : 0, 'L');
            // The first load crushes the section, so check exits 3 as the
            // table expects.
            line += ',' + std::to_string(i == 0 ? 1000000 : 500 + int(i % 2000)) + ',' +
                    std::to_string(int(i % 150)) + ',' + std::to_string(int(i % 97)) + '\n';
            out << line;
        }
    }
    ~TTempLoads() {
        if (!path.empty()) std::remove(path.c_str());
    }
    TTempLoads(const TTempLoads&) = delete;
    TTempLoads& operator=(const TTempLoads&) = delete;
};

// A named pipe that serves the loads header and then `line` for ever to
// whoever reads it, for one run: the writer stops when the reader has gone.
struct TEndlessPipe {
    std::string path;
    std::thread writer;
    explicit TEndlessPipe(const std::string& line) {
        char dir[] = "/tmp/skorva-bench-fifo-XXXXXX";
        if (!mkdtemp(dir)) return;
        path = std::string(dir) + "/loads.csv";
        if (mkfifo(path.c_str(), 0600) != 0) {
            rmdir(dir);
            path.clear();
            return;
        }
        writer = std::thread([p = path, line] {
            const int fd = open(p.c_str(), O_WRONLY);
            if (fd < 0) return;
            std::string block = "name,N,MEdx,MEdy\n";
            const std::string period = [&] {
                std::string b;
                while (b.size() < (1u << 16))
                    b += line;
                return b;
            }();
            while (write(fd, block.data(), block.size()) >= 0)
                block = period;
            close(fd);
        });
    }
    // After the run: a writer still waiting for its reader is let go.
    ~TEndlessPipe() {
        if (path.empty()) return;
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        if (writer.joinable()) writer.join();
        std::remove(path.c_str());
        rmdir(path.substr(0, path.rfind('/')).c_str());
    }
    TEndlessPipe(const TEndlessPipe&) = delete;
    TEndlessPipe& operator=(const TEndlessPipe&) = delete;
};

void Refusals_Row(const char* what, const TSpread& wall, const TSpread& cpu, double peak_mb) {
    std::printf("  %-44s %5zu %8.3f %8.3f %8.3f %8.3f", what, wall.runs.size(), wall.Median(),
                wall.Min(), wall.Max(), cpu.Median());
    if (peak_mb > 0)
        std::printf(" %8.0f\n", peak_mb);
    else
        std::printf(" %8s\n", "-");
    std::fflush(stdout);
}

// `runs` runs of the command and one more for its peak memory; the row says
// when a run did not exit with `code`.
void Refusals_Measure(const char* what, const std::function<std::vector<std::string>()>& args,
                      int code, int runs, const std::string& peak_file) {
    TSpread wall, cpu;
    bool as_expected = true;
    for (int round = 0; round < runs; ++round) {
        const TProcessRun r = Run_Cli(args());
        as_expected = as_expected && r.code == code;
        wall.Add(r.wall), cpu.Add(r.cpu);
    }
    const TProcessRun peak = Run_Cli(args(), peak_file);
    as_expected = as_expected && peak.code == code;
    if (!as_expected) {
        std::printf("  %-44s (did not exit with %d)\n", what, code);
        return;
    }
    Refusals_Row(what, wall, cpu, peak.peak_mb);
}

// What a refusal costs: the report's load count refused before any
// candidate is computed, endless and oversized loads files refused while
// they are read (peak memory within twice the 64 MiB byte limit), and check
// of many loads, whose results are written as they are made.
void Refusals_Process() {
    std::printf("\n== refusals and large loads files: skorva-cli as a whole process ==\n");
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
#else
    std::signal(SIGPIPE, SIG_IGN); // the pipes' writers outlive their readers
    const std::string example = std::string(SKORVA_SOURCE_DIR) + "/examples/column_4_bars.txt";
    const std::string peak = "/tmp/skorva-bench-refusal.peak";
    std::printf("  %-44s %5s %8s %8s %8s %8s %8s\n", "command, measured", "runs", "median", "min",
                "max", "cpu", "peak MB");
    Refusals_Measure(
        "--version (start and exit, for scale)",
        [] { return std::vector<std::string>{"--version"}; }, 0, process_runs, peak);
    {
        const TTempLoads loads(201, 4);
        const std::string out = loads.path + ".out";
        Refusals_Measure(
            "design, 201 loads, --report: refused",
            [&] {
                return std::vector<std::string>{"design",   example,      "--loads", loads.path,
                                                "--csv",    out + ".csv", "--out",   out + ".txt",
                                                "--report", out + ".pdf"};
            },
            1, process_runs, peak);
        std::remove((out + ".pdf").c_str());
    }
    {
        // Lines of 8 bytes: the count limit (a million loads) comes first.
        std::unique_ptr<TEndlessPipe> pipe;
        Refusals_Measure(
            "check, endless pipe of 8-byte loads: refused",
            [&] {
                pipe.reset();
                pipe = std::make_unique<TEndlessPipe>("L,1,2,3\n");
                return std::vector<std::string>{"check", example, "--loads", pipe->path};
            },
            1, 3, peak);
        // Lines of 80 bytes: the byte limit (64 MiB) comes first.
        Refusals_Measure(
            "check, endless pipe of 80-byte loads: refused",
            [&] {
                pipe.reset();
                pipe = std::make_unique<TEndlessPipe>(std::string(72, 'L') + ",1,2,3\n");
                return std::vector<std::string>{"check", example, "--loads", pipe->path};
            },
            1, 3, peak);
        pipe.reset();
    }
    {
        const TTempLoads just_over((64u << 20) / 80 + 1, 70); // 80-byte lines, past 64 MiB
        Refusals_Measure(
            "check, a file just over 64 MiB: refused",
            [&] {
                return std::vector<std::string>{"check", example, "--loads", just_over.path};
            },
            1, 3, peak);
    }
    // Half a million and a million loads: the time should double, the memory
    // stay far below what the results of every load would take.
    for (const std::size_t count : {std::size_t(500000), std::size_t(1000000)}) {
        const TTempLoads loads(count, 8);
        const std::string csv = loads.path + ".csv";
        const std::string what = "check, " + std::to_string(count) + " loads, table";
        Refusals_Measure(
            what.c_str(),
            [&] {
                return std::vector<std::string>{"check", example, "--loads", loads.path};
            },
            3, 1, peak);
        const std::string what_csv = "check, " + std::to_string(count) + " loads, --csv";
        Refusals_Measure(
            what_csv.c_str(),
            [&] {
                return std::vector<std::string>{"check",    example, "--loads",
                                                loads.path, "--csv", csv};
            },
            3, 1, peak);
        std::remove(csv.c_str());
    }
    std::printf("  load average after: %s\n", Load_Average().c_str());
    std::printf("  (seconds, start to exit, of examples/column_4_bars.txt at its own grid; cpu: "
                "the median\n"
                "   processor seconds; peak MB: the process's own peak resident memory, from one "
                "more run;\n"
                "   check exits 3 when a load fails, as some of these do)\n");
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

// The plain loops' time for a grid: their 360 frames of the default grid at
// the same fck, times the grid's inside cells over the default grid's (the
// plain loops' time grows with the cells inside the concrete).
struct TScaledPlain {
    const TPlainTime& plain50;
    const TPlainTime& plain70;
    double default_inside;
    const TPlainTime& At(const char* fck) const {
        return std::strcmp(fck, "70") == 0 ? plain70 : plain50;
    }
    double Scale(double inside) const { return inside / default_inside; }
};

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
        const double scale = base.Scale(r.inside);
        const TPlainTime& plain = base.At(gr.fck);
        const double total = r.frames + r.assembly, total_cpu = r.frames_cpu + r.assembly_cpu;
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
        const TTempData data(TBenchSection::Default_Four_Bars, 50, 100, fck);
        if (data.path.empty()) {
            std::printf("  (not measured: no temporary file)\n");
            return;
        }
        const std::vector<std::string> args{"compute", data.path,   "--grid", "1500",
                                            "1500",    "--threads", t};
        const double inside =
            double(Bench_Model(TBenchSection::Default_Four_Bars, 1500, 1500, fck).Inside_Count());
        TSpread wall, cpu;
        bool failed = false;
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
    const bool design_only = argc >= 2 && std::strcmp(argv[1], "--design") == 0;
    const bool process_only = argc >= 2 && std::strcmp(argv[1], "--process") == 0;
    const bool drawings_only = argc >= 2 && std::strcmp(argv[1], "--drawings") == 0;
    const bool refusals_only = argc >= 2 && std::strcmp(argv[1], "--refusals") == 0;
    const int threads = Processor_Count();
    std::printf("skorva-bench: %d threads (one per core); plain = the cell-by-cell loops "
                "(bench/baseline.cpp)\n",
                threads);
    std::printf("load average (1, 5, 15 min): %s (the machine may be shared: the tables below "
                "quote it again)\n",
                Load_Average().c_str());
    std::fflush(stdout);
    if (design_only) {
        Design_Process(threads);
        return 0;
    }
    if (process_only) {
        const std::vector<TPlainTime> plain = Whole_Process(threads, {"50", "70"});
        std::fflush(stdout);
        if (plain.size() == 2)
            Fine_Grid_Process(
                threads,
                TScaledPlain{
                    plain[0], plain[1],
                    double(Bench_Model(TBenchSection::Default_Four_Bars, 50, 100).Inside_Count())});
        return 0;
    }
    if (drawings_only) {
        Drawings_Process();
        return 0;
    }
    if (refusals_only) {
        Refusals_Process();
        return 0;
    }
    TTabRamka frames;
    TSurface surface;
    Default_Grid(threads, frames, surface);
    std::fflush(stdout);
    Cuts(frames, surface);
    std::fflush(stdout);
    if (quick) return 0;
    const std::vector<TPlainTime> plain = Whole_Process(threads, {"50", "70"});
    std::fflush(stdout);
    Design_Process(threads);
    std::fflush(stdout);
    Drawings_Process();
    std::fflush(stdout);
    Refusals_Process();
    std::fflush(stdout);
    Examples_Agreement(threads);
    std::fflush(stdout);
    if (plain.size() == 2) {
        const TScaledPlain base{
            plain[0], plain[1],
            double(Bench_Model(TBenchSection::Default_Four_Bars, 50, 100).Inside_Count())};
        Fine_Grids(argv[0], threads, base);
        std::fflush(stdout);
        Fine_Grid_Process(threads, base);
    }
    return 0;
}

// The default section as a whole process: `skorva-cli compute` as a user
// waits for it, beside the plain loops and the program in this process.
#include <cstdio>

#include "bench/bench_process.h"
#include "bench/bench_tables.h"

// Measures the default section at a 50 x 100 grid for each fck in turn and returns the plain
// loops' times, one entry per fck in the order given. Built without skorva-cli, it times only the
// plain loops, once each. Built with it, it runs process_runs rounds that compare the plain loops,
// the program in this process and skorva-cli as a process, plus one further run for peak memory.
std::vector<TPlainTime> Whole_Process(int threads, const std::vector<std::string>& fcks) {
    std::printf("\n== whole process: skorva-cli compute of %s, grid 50 x 100, %d threads ==\n",
                Section_Name(TBenchSection::Default_Four_Bars), threads);
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
    std::vector<TPlainTime> plain_times;
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
    // Each fck is timed once, so the vector returned has the same length and order as fcks.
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
        // Returning here leaves the vector holding only the fcks measured before this one, so it
        // can be shorter than fcks.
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
            // A fresh timer, started after frames and surface exist, so only Compute and
            // Assemble_Surface are timed.
            timer = TTimer{};
            Compute(g, frames, threads);
            surface.Assemble_Surface(frames, threads);
            timer.Stop_Into(w, c);
            in_wall.Add(w), in_cpu.Add(c);
            // The process reads the same temporary data file as the model in this process. Its
            // times are added even when it fails; a failure only replaces its two rows with a
            // note.
            const TProcessRun r = Run_Cli({"compute", data.path, "--threads", t});
            if (!r.ok) failed = true;
            proc_wall.Add(r.wall), proc_cpu.Add(r.cpu);
        }
        // One run beyond the rounds, given a peak file beside the data, supplies only the peak MB
        // row.
        const TProcessRun peak =
            Run_Cli({"compute", data.path, "--threads", t}, data.path + ".peak");
        // The value returned for this fck is the median of the plain loops, wall and processor.
        plain_times.push_back({plain_wall.Median(), plain_cpu.Median()});
        const char* f = fck.c_str();
        Spread_Row(f, "plain loops' 360 frames, wall", plain_wall);
        Spread_Row("", "plain loops' 360 frames, processor", plain_cpu);
        // The last argument is the plain loops' median, which gives the ratio column: a plain
        // median of 2.0 s against a row median of 1.0 s gives 2.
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
        // Flushed so each fck's rows show before the next fck's long measure begins.
        std::fflush(stdout);
    }
    // Starting and ending the program alone: it loads no Qt library unless a
    // picture is asked for.
    TSpread start_wall;
    bool start_ok = true;
    // skorva-cli --version, timed alone for scale: the cost of starting and ending the program.
    for (int round = 0; round < process_runs; ++round) {
        const TProcessRun r = Run_Cli({"--version"});
        start_ok = start_ok && r.ok;
        start_wall.Add(r.wall);
    }
    // The row is printed only when every run succeeded.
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

/*
 * Timing, peak-memory and load-average helpers shared by the benchmark tables, and a wrapper that
 * computes all frames or ends the process.
 */
#include "bench/bench_tools.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "compute/unt_watek_oblicz.h"

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Processor time of the whole process, summed over all its threads.
double Cpu_Now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double Peak_Memory_MB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // VmHWM is given in kB, so dividing by 1024 gives MB; -1 when the line is absent.
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1.0;
}

std::string Load_Average() {
    double load[3];
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// Keeps the fastest run. With repeats of 0 or less it returns HUGE_VAL.
double Best_Of(int repeats, const std::function<void()>& f) {
    double best = HUGE_VAL;
    for (int r = 0; r < repeats; ++r) {
        const double t0 = Now();
        f();
        best = std::min(best, Now() - t0);
    }
    return best;
}

// Cell stress evaluations of one full computation: every frame times every curve point times every
// inside cell.
double Evaluations(const TGlobal& g) {
    return double(frame_count) * curve_points * double(g.Inside_Count());
}

void Compute(const TGlobal& g, TTabRamka& frames, int threads) {
    const TComputeResult r = Compute_All_Frames(g, frames, threads);
    if (!r.ok()) {
        // Ends the whole benchmark with exit code 1, since later tables need the frames.
        std::fprintf(stderr, "computation failed: %s\n", r.First_Error().c_str());
        std::exit(1);
    }
}

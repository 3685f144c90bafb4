#pragma once
// What the tables of skorva-bench measure with: the clocks, the peak memory,
// the load average, the spread of repeated runs, and the program's frames.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/unt_struktury.h"

double Now();

// Processor time of the whole process (all its threads), in seconds: on a
// shared machine it varies less than the wall-clock time.
double Cpu_Now();

// Peak resident memory of this process (VmHWM), MB.
double Peak_Memory_MB();

// The machine's load average over 1, 5 and 15 minutes, as text.
std::string Load_Average();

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
double Best_Of(int repeats, const std::function<void()>& f);

double Evaluations(const TGlobal& g);

// The program's frames of g; a failure ends the bench (exit 1).
void Compute(const TGlobal& g, TTabRamka& frames, int threads);

struct TTimer {
    double wall0 = Now(), cpu0 = Cpu_Now();
    void Stop_Into(double& wall, double& cpu) const {
        wall = std::min(wall, Now() - wall0);
        cpu = std::min(cpu, Cpu_Now() - cpu0);
    }
};

// Plain frames of one section and fck: medians of wall-clock and processor
// seconds.
struct TPlainTime {
    double wall = HUGE_VAL, cpu = HUGE_VAL;
};

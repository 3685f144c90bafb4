#pragma once
// skorva-cli run as a user runs it, for the whole-process tables, and the
// rows of those tables.
#include <string>
#include <vector>

#include "bench/bench_tools.h"
#include "bench/sections.h"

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
TProcessRun Run_Cli(const std::vector<std::string>& args, const std::string& peak_file = "");

// A data file of the section in a temporary file, removed with this object.
struct TTempData {
    std::string path;
    TTempData(TBenchSection s, int nx, int ny, const std::string& fck);
    ~TTempData();
    TTempData(const TTempData&) = delete;
    TTempData& operator=(const TTempData&) = delete;
};

// The column heads of the whole-process tables.
void Spread_Head();

// One row: a measurement's median, smallest and largest run, and the ratio
// `reference` / median when a reference is given.
void Spread_Row(const char* fck, const char* what, const TSpread& t, double reference = 0);

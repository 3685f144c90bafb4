/*
 * Times a whole `skorva-cli design` of the column example against the plain loops computing the
 * 360 frames of each of ten candidate sections, and prints medians, spreads and their ratio. A
 * temporary loads file feeds the process. The plain side builds its models from the same data file
 * with only the bar diameter changed. Both sides run in one interleaved loop, so a change in
 * machine load falls on both.
 */
#include "bench/bench_design.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/baseline.h"
#include "column/bar_design.h"
#include "files/unt_pliki.h"

extern char** environ;

namespace {

// Seconds on the steady clock; only differences between two calls mean anything.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct TSpread {
    double median = 0, min = 0, max = 0;
};

// Sorts a copy. With an even count the median averages the middle two, e.g. {1, 2, 3, 4} gives
// 2.5. The vector must not be empty, since front and back are read.
TSpread Spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

// Ten diameters that the rules let through on the column example (0.4 x 0.4
// m, four bars at +-0.15 m: As,min 3.45 cm² at the loads below, As,max 64
// cm²), so every one of them is computed.
const char* const diameters = "12,14,16,18,20,22,25,28,32,40";
// A tension that only the largest bars carry: 4 phi 40 = 50.3 cm², 2187 kN
// at 435 MPa; with the bending loads every smaller candidate fails.
const char* const loads_text = "name,N,MEdx,MEdy\n"
                               "G+Q+Wx,1500,180,40\n"
                               "E+x,900,260,60\n"
                               "uplift,-2000,10,5\n";

} // namespace

void Design_Process(int threads) {
    std::printf("\n== whole process: skorva-cli design of examples/column_4_bars.txt, ten "
                "candidates, grid 50 x 100, %d threads ==\n",
                threads);
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
    (void)threads;
#else
    const std::string example = std::string(SKORVA_SOURCE_DIR) + "/examples/column_4_bars.txt";
    // mkstemp replaces the X's and creates the file; it is closed at once and written again by
    // name below.
    char name[] = "/tmp/skorva-bench-loads-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        std::printf("  (not measured: no temporary file)\n");
        return;
    }
    close(fd);
    const std::string loads = name;
    std::ofstream(loads, std::ios::binary) << loads_text;
    TDataFile data;
    try {
        data = Load_Data_File(example, false);
    } catch (const std::exception& e) {
        std::printf("  (not read: %s)\n", e.what());
        std::remove(loads.c_str());
        return;
    }
    // These grid texts reach only the models built here for the plain side; the process reads the
    // example file as it stands.
    data.texts.podzX = "50";
    data.texts.podzY = "100";

    const std::string t = std::to_string(threads);
    std::vector<char*> argv{const_cast<char*>(SKORVA_CLI),      const_cast<char*>("design"),
                            const_cast<char*>(example.c_str()), const_cast<char*>("--loads"),
                            const_cast<char*>(loads.c_str()),   const_cast<char*>("--diameters"),
                            const_cast<char*>(diameters),       const_cast<char*>("--threads"),
                            const_cast<char*>(t.c_str()),       nullptr};
    // Start to exit of the process, its output thrown away; -1 when it did
    // not end with 0 (a diameter) or 3 (none).
    auto run_process = [&]() {
        // The process's stdout and stderr go to /dev/null, so printing its table does not land in
        // this output.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        // The clock starts before the spawn, so process creation and start-up are counted.
        const double t0 = Now();
        // posix_spawn does no PATH search: argv[0] must be the path of skorva-cli.
        const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // A failed spawn or wait gives -1, which marks the round as failed below.
        if (err != 0 || waitpid(pid, &status, 0) != pid) return -1.0;
        const double wall = Now() - t0;
        const bool ok = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
        return ok ? wall : -1.0;
    };
    // The plain loops' 360 frames of each of the ten candidates' sections.
    std::vector<TGlobal> models;
    // The same ten diameters as the --diameters list, so both sides compute the same sections.
    for (double phi : {12.0, 14.0, 16.0, 18.0, 20.0, 22.0, 25.0, 28.0, 32.0, 40.0})
        models.push_back(Section_Model(With_Bar_Diameter(data, phi)));
    auto run_plain = [&]() {
        const double t0 = Now();
        for (const TGlobal& g : models)
            plain::Compute_All(g, threads);
        return Now() - t0;
    };

    // Interleaved: the plain side three times, the process five times.
    std::vector<double> plain, process;
    bool failed = false;
    // Rounds 0 to 2 time both sides, and rounds 3 and 4 only the process: 3 plain and 5 process
    // samples.
    for (int round = 0; round < 5; ++round) {
        if (round < 3) plain.push_back(run_plain());
        const double w = run_process();
        if (w < 0) failed = true;
        process.push_back(w);
        std::fflush(stdout);
    }
    std::remove(loads.c_str());
    // One failed process run discards the whole table. The loads file is already removed at this
    // point.
    if (failed) {
        std::printf("  (skorva-cli design failed)\n");
        return;
    }
    const TSpread p = Spread(plain), d = Spread(process);
    std::printf("  %-38s %8s %8s %8s\n", "", "median", "min", "max");
    std::printf("  %-38s %8.3f %8.3f %8.3f\n", "plain frames of the ten surfaces [s]", p.median,
                p.min, p.max);
    std::printf("  %-38s %8.3f %8.3f %8.3f\n", "skorva-cli design, whole process [s]", d.median,
                d.min, d.max);
    std::printf("  ratio of the medians: %.1fx (plain / process); the process %s one second\n",
                p.median / d.median, d.median < 1.0 ? "within" : "OVER");
    std::printf("  (wall-clock seconds; 3 plain and 5 process runs, interleaved; the process "
                "reads the files,\n"
                "   refuses nothing, computes and checks all ten candidates and prints its "
                "table)\n");
#endif
}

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
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_tables.h"
#include "bench/sections.h"
#include "compute/unt_watek_oblicz.h"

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

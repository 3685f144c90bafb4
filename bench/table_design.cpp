// The bar design as a whole process: `skorva-cli design` of the column
// example with ten candidates, against the plain loops of the ten sections.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/bench_process.h"
#include "bench/bench_tables.h"
#include "column/bar_design.h"
#include "files/unt_pliki.h"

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

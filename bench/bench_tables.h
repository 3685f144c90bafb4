#pragma once
// The tables of skorva-bench, one source each; bench_main.cpp runs them.
#include <string>
#include <vector>

#include <cstring>

#include "bench/baseline.h"
#include "bench/bench_tools.h"
#include "surface/surface.h"

// table_default.cpp: the default grid against the plain loops in this
// process, and the cuts and the redraw of its surface.
struct TDefaultRun {
    double plain_frames = 0, plain_assembly = 0, fast_frames = 0, fast_assembly = 0; // wall
    double plain_frames_cpu = 0, plain_assembly_cpu = 0, fast_frames_cpu = 0,
           fast_assembly_cpu = 0; // processor
};
TDefaultRun Default_Grid(int threads, TTabRamka& frames, TSurface& surface);
void Cuts(TTabRamka& frames, TSurface& surface);

// table_agreement.cpp: the program's curves against the plain loops'.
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
TAgreement Compare_Curves(const TTabRamka& frames, const plain::TPlainFrames& pf);
// The example sections at fck as written and at 70: curves and results file.
void Examples_Agreement(int threads);

// table_process.cpp: the default section as a whole `skorva-cli compute`.
// The default section with four bars at fck 50 and 70: the plain loops' 360
// frames and the program's frames and assembly in this process, beside the
// whole `skorva-cli compute` of the same section as a data file; and the
// start and exit of skorva-cli alone. Returns the plain frames' medians (the
// baseline of the fine grids).
std::vector<TPlainTime> Whole_Process(int threads, const std::vector<std::string>& fcks);

// table_design.cpp: the bar design as a whole process.
void Design_Process(int threads);

// table_drawings.cpp: `skorva-cli dxf` of generated drawings, and the
// chaining of large line lists.
void Drawings_Process();

// table_refusals.cpp: refused inputs and large loads files as whole
// processes.
void Refusals_Process();

// table_fine_grids.cpp: fine grids, each in a child process, and the
// 1500 x 1500 rectangle as a whole `skorva-cli compute`.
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
// The child's side (skorva-bench --child SECTION NX NY FCK THREADS).
int Child_Main(char** argv);
void Fine_Grids(const char* self, int threads, const TScaledPlain& base);
void Fine_Grid_Process(int threads, const TScaledPlain& base);

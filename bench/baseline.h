#pragma once
// The reference computation, kept beside the benchmarks: the capacity curve of
// one direction and the surface assembly written as plain scalar loops, in the
// order the curve is defined (every inside cell at every strain plane, the
// grid rotated and kept per frame, a binary search for every cut). The
// benchmarks time the program against it and the agreement tests compare the
// program's curves and levels with it. It shares nothing with the program's
// own frame but the model.
#include <memory>
#include <vector>

#include "model/unt_struktury.h"

namespace plain {

class TPlainFrame {
public:
    TPlainFrame(const TGlobal& model, int angle);

    void Prepare();       // rotates every grid point and every bar, kept in the frame
    void Compute_Curve(); // concrete, steel, centroid shift, extremes of N
    void Cut_At_N(double N);

    int angle = 0;
    double depth = 0.0, box_height = 0.0, box_width = 0.0;
    int cut_index = 0;
    double sought_N = 0.0, N_bottom = 0.0, N_top = 0.0;
    double cut_Mx = 0.0, cut_My = 0.0;
    TTabPunkt bars_rot;
    std::vector<TTabPunkt> mass_rot;
    std::vector<TCurvePoint> curve;

private:
    void Add_Concrete();
    void Add_Steel();
    void Find_Cut_Index();

    const TGlobal& model_;
};

using TPlainFrames = std::vector<std::unique_ptr<TPlainFrame>>;

// All 360 frames, thread_count workers each computing a contiguous block of
// angles (the leftovers of 360 / thread_count go one each to the first
// workers).
TPlainFrames Compute_All(const TGlobal& model, int thread_count);

struct TPlainSurface {
    double Nmin = 0.0, Nmax = 0.0;
    int level_count = 0;
    std::vector<double> level_N;
    std::vector<std::vector<TPoint2D>> level_M;
};

// Levels from Nmin to Nmax in steps of a ten-thousandth, each frame cut by
// binary search at every level, the top row at each frame's own N_top.
TPlainSurface Assemble(TPlainFrames& frames);

} // namespace plain

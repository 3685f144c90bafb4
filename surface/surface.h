#pragma once
// The assembled interaction surface: the 360 capacity curves cut into about
// ten thousand horizontal levels of N. Plain data, computed once per
// computation on the main thread after every frame is complete.
#include <vector>

#include "model/unt_struktury.h"
#include "surface/level_rows.h"

// Outer and inner crossing radius of a vertical-cut ray at one level, kNm;
// -1 means no such crossing.
struct TRadii {
    double outer = -1.0;
    double inner = -1.0;
};

// What an assembly fills. Every reader of the rows (the vertical cuts, the
// load check, the window) needs them all; a caller that reads none of them
// (the command line's compute and horizontal cut) takes the levels alone and
// neither computes nor faults in the rows' 58 MB, which on a fresh process
// cost more than the frames of a small section.
enum class TLevelRowsFill { fill, skip };

struct TSurface {
    double Nmin = 0.0, Nmax = 0.0; // kN
    int level_count = 0;           // L: levels 0..L
    std::vector<double> level_N;   // L + 1 entries, ascending
    // level_M[j][k] = (Mx, My) of frame k at level j (x holds Mx, y holds My).
    TLevelRows level_M;
    std::vector<TRadii> radii_alfa1, radii_alfa2; // L + 1 entries each

    // Requires all 360 frames computed. Raises Skorva_Error for a degenerate
    // surface (Nmax = Nmin) and leaves the previous levels in place, as it
    // does when memory runs out. The rows are shared out among thread_count
    // threads (0: one per processor); the levels are the same for any count.
    // The memory of the previous levels is reused when it is large enough.
    // With TLevelRowsFill::skip the levels (Nmin, Nmax, level_count, level_N
    // and the radii sized to them) are the same and level_M is left empty,
    // so that every reader of the rows refuses it as not assembled.
    bool Assemble_Surface(const TTabRamka& frames, int thread_count = 0,
                          TLevelRowsFill rows = TLevelRowsFill::fill);
};

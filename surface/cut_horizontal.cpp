#include "surface/cut_horizontal.h"

#include <cstddef>

#include "text/num_text.h"

double Read_Cut_Force(std::string_view text) {
    return num_text::Str_To_Float_Def(text, default_cut_N);
}

bool Cut_Force_Admissible(double N, double Nmin, double Nmax) {
    // Lower bound exclusive, upper bound inclusive; written so that NaN fails.
    return Nmin + cut_N_margin < N && N <= Nmax - cut_N_margin;
}

Cut_Range_Error::Cut_Range_Error(double Nmin, double Nmax)
    : Skorva_Error(Err::cut_force_out_of_range,
                   {num_text::Format_Fixed(Nmin + cut_N_margin, 8, 2),
                    num_text::Format_Fixed(Nmax - cut_N_margin, 8, 2)}) {}

int Repair_Cut_Points(const std::vector<double>& N_top, double N, TTabPunkt& points) {
    const std::size_t n = N_top.size();
    if (points.size() != n) throw Skorva_Error(Err::cut_point_count_mismatch);
    int e = -1;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double a = N_top[i], b = N_top[i + 1];
        if ((a < N && b > N) || (a > N && b < N)) e = int(i) + 1;
    }
    if (e < 0) return -1;
    // Frame e may itself lie below N (a run of short frames that ends at the
    // last frame); its point is taken as cut, before it is overwritten.
    const TPoint2D source = points[std::size_t(e)];
    for (std::size_t i = 0; i < n; ++i)
        if (N_top[i] < N) points[i] = source;
    return e;
}

THorizontalCut Cut_Horizontal(const TTabRamka& frames, double Nmin, double Nmax, double N) {
    if (!Cut_Force_Admissible(N, Nmin, Nmax)) throw Cut_Range_Error(Nmin, Nmax);
    for (const auto& frame : frames)
        if (!frame) throw Skorva_Error(Err::cut_frame_missing);

    THorizontalCut cut;
    cut.cut_N = N;
    const std::size_t n = frames.size();
    cut.points.resize(n);
    cut.cut_index.resize(n);
    std::vector<double> N_top(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TRamka_DXF& frame = *frames[i];
        const TCurveCut at = frame.Cut_At_N(N);
        cut.points[i] = at.M;
        cut.cut_index[i] = at.index;
        N_top[i] = frame.N_top;
    }
    cut.repair_frame = Repair_Cut_Points(N_top, N, cut.points);
    return cut;
}

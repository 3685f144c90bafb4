// skorva-cli hcut: the horizontal cut of the surface at one axial force, the
// contour the window draws (every frame's point after the repair).
#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/cli_common.h"
#include "surface/cut_horizontal.h"
#include "text/num_text.h"

namespace {

// frame,Mx,My with the decimal point and full precision.
void Write_Cut_Csv(std::ostream& out, const THorizontalCut& cut) {
    out << "frame,Mx,My\n";
    for (std::size_t k = 0; k < cut.points.size(); ++k)
        out << k << ',' << num_text::Format_Csv(cut.points[k].x) << ','
            << num_text::Format_Csv(cut.points[k].y) << '\n';
}

} // namespace

int Cmd_Hcut(const Cli_Args& raw) {
    const Parsed_Args args =
        Parse_Args(raw, With_Data_Options({{"--n", 1}, {"--threads", 1}, {"--csv", 1}}));
    if (!args.Has("--n")) throw Usage_Error{"hcut needs --n N (kN, compression positive)"};
    const double N = Option_Double(args, "--n");
    const int threads = Threads_From_Args(args);
    const TGlobal model = Load_Model_From_Args(args);

    TTabRamka frames;
    const TSurface surface = Compute_Surface_From_Model(model, frames, threads);
    // A force outside the admissible range raises the window's message.
    const THorizontalCut cut = Cut_Horizontal(frames, surface.Nmin, surface.Nmax, N);

    if (args.Has("--csv"))
        Write_Output_File(args.Value("--csv"), [&](std::ostream& out) { Write_Cut_Csv(out, cut); });

    using num_text::Format_Fixed;
    std::printf("horizontal cut at N = %s kN (admissible %s < N <= %s kN)\n",
                Format_Fixed(cut.cut_N, 0, 2).c_str(),
                Format_Fixed(surface.Nmin + cut_N_margin, 0, 2).c_str(),
                Format_Fixed(surface.Nmax - cut_N_margin, 0, 2).c_str());
    const auto repaired =
        std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return f->N_top < N; });
    if (cut.repair_frame < 0)
        std::printf("repaired frames: none\n");
    else
        std::printf("repaired frames: %d (point of frame %d)\n", int(repaired), cut.repair_frame);
    double x_lo = cut.points[0].x, x_hi = x_lo, y_lo = cut.points[0].y, y_hi = y_lo;
    for (const TPoint2D& p : cut.points) {
        x_lo = std::min(x_lo, p.x), x_hi = std::max(x_hi, p.x);
        y_lo = std::min(y_lo, p.y), y_hi = std::max(y_hi, p.y);
    }
    std::printf("contour: %d points, Mx %s .. %s kNm, My %s .. %s kNm\n", int(cut.points.size()),
                Format_Fixed(x_lo, 0, 2).c_str(), Format_Fixed(x_hi, 0, 2).c_str(),
                Format_Fixed(y_lo, 0, 2).c_str(), Format_Fixed(y_hi, 0, 2).c_str());
    for (int k : {0, 90, 180, 270})
        std::printf("frame %3d: Mx = %s kNm, My = %s kNm\n", k,
                    Format_Fixed(cut.points[std::size_t(k)].x, 9, 2).c_str(),
                    Format_Fixed(cut.points[std::size_t(k)].y, 9, 2).c_str());
    if (args.Has("--csv")) std::printf("csv: %s\n", args.Value("--csv").c_str());
    return 0;
}

// skorva-cli hcut: the horizontal cut of the surface at one axial force, the
// contour the window draws (every frame's point after the repair).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/cli_common.h"
#include "cli/plot.h"
#include "surface/cut_horizontal.h"
#include "text/num_text.h"

namespace {

// frame,Mx,My with the decimal point and full precision.
void Write_Cut_Csv(std::ostream& out, const THorizontalCut& cut) {
    // Each row is numbered k from 0 in the order of cut.points. The surface coordinates go out
    // unchanged.
    out << "frame,Mx,My\n";
    for (std::size_t k = 0; k < cut.points.size(); ++k)
        out << k << ',' << num_text::Format_Csv(cut.points[k].x) << ','
            << num_text::Format_Csv(cut.points[k].y) << '\n';
}

// --mark MEdx MEdy (kNm, decimal point), repeatable: loads shown on the plot,
// each named by its moments.
std::vector<TCli_Mark> Marks_From_Args(const Parsed_Args& args) {
    std::vector<TCli_Mark> marks;
    if (!args.Has("--mark")) return marks;
    const std::size_t values = args.options.at("--mark").size();
    // Values are read in consecutive pairs. With four values, i takes 0 and 2, and two marks come
    // out: one from values 0 and 1, one from values 2 and 3.
    for (std::size_t i = 0; i + 1 < values; i += 2) {
        TCli_Mark m;
        m.x = Option_Double(args, "--mark", i);
        m.y = Option_Double(args, "--mark", i + 1);
        // Infinities and NaN are refused here, so only finite points reach the plot.
        if (!std::isfinite(m.x) || !std::isfinite(m.y))
            throw Usage_Error{"--mark: the moments must be finite numbers"};
        // The label is the two moments with the decimal point, in parentheses and separated by a
        // semicolon.
        m.label = "(" + num_text::With_Decimal_Point(num_text::Format_General(m.x)) + "; " +
                  num_text::With_Decimal_Point(num_text::Format_General(m.y)) + ")";
        marks.push_back(m);
    }
    return marks;
}

} // namespace

int Cmd_Hcut(const Cli_Args& raw) {
    const Parsed_Args args =
        Parse_Args(raw, With_Plot_Options(With_Data_Options(
                            {{"--n", 1}, {"--threads", 1}, {"--csv", 1}, {"--mark", -2}})));
    // The axial force has no default. It is demanded before the output files are checked or any
    // data is read.
    if (!args.Has("--n")) throw Usage_Error{"hcut needs --n N (kN, compression positive)"};
    Check_Output_Files(args, {"DATA"}, {"--csv", "--plot"});
    const double N = Option_Double(args, "--n");
    const int threads = Threads_From_Args(args);
    const std::optional<TPlot_Request> plot = Plot_Request_From_Args(args);
    const std::vector<TCli_Mark> marks = Marks_From_Args(args);
    // Marks are drawn only on the plot, so they are refused without --plot. This check comes
    // before the model is loaded and the surface computed.
    if (!marks.empty() && !plot) throw Usage_Error{"--mark needs --plot FILE"};
    const TGlobal model = Load_Model_From_Args(args);

    TTabRamka frames;
    // Compute_Surface_From_Model fills frames. Both Cut_Horizontal and the repaired-frame count
    // below read it afterwards.
    const TSurface surface =
        Compute_Surface_From_Model(model, frames, threads, TLevelRowsFill::skip);
    // A force outside the admissible range raises the window's message.
    const THorizontalCut cut = Cut_Horizontal(frames, surface.Nmin, surface.Nmax, N);

    if (args.Has("--csv"))
        Write_Output_File(args.Value("--csv"), [&](std::ostream& out) { Write_Cut_Csv(out, cut); });
    if (plot) {
        const std::string title =
            Plot_Data_Name(args) + ": horizontal cut at N = " + Point_Fixed(cut.cut_N) + " kN";
        Cli_Pictures().horizontal_cut(*plot, title, cut.points, marks);
    }

    using num_text::Format_Fixed;
    // The printed range is the surface's Nmin and Nmax, each moved inward by cut_N_margin. The
    // force shown is the cut's own cut_N, not the raw --n value.
    std::printf("horizontal cut at N = %s kN (admissible %s < N <= %s kN)\n",
                Format_Fixed(cut.cut_N, 0, 2).c_str(),
                Format_Fixed(surface.Nmin + cut_N_margin, 0, 2).c_str(),
                Format_Fixed(surface.Nmax - cut_N_margin, 0, 2).c_str());
    // Frames whose N_top lies below the requested N are counted as repaired. The count is printed
    // only when the cut reports a repair frame.
    const auto repaired =
        std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return f->N_top < N; });
    // A negative repair_frame marks a cut that needed no repair.
    if (cut.repair_frame < 0)
        std::printf("repaired frames: none\n");
    else
        std::printf("repaired frames: %d (point of frame %d)\n", int(repaired), cut.repair_frame);
    // The bounds start from the first point, so the cut must hold at least one point. The loop
    // then widens them over every point.
    double x_lo = cut.points[0].x, x_hi = x_lo, y_lo = cut.points[0].y, y_hi = y_lo;
    for (const TPoint2D& p : cut.points) {
        x_lo = std::min(x_lo, p.x), x_hi = std::max(x_hi, p.x);
        y_lo = std::min(y_lo, p.y), y_hi = std::max(y_hi, p.y);
    }
    std::printf("contour: %d points, Mx %s .. %s kNm, My %s .. %s kNm\n", int(cut.points.size()),
                Format_Fixed(x_lo, 0, 2).c_str(), Format_Fixed(x_hi, 0, 2).c_str(),
                Format_Fixed(y_lo, 0, 2).c_str(), Format_Fixed(y_hi, 0, 2).c_str());
    // Contour points 0, 90, 180 and 270 are listed, which relies on the cut holding more than 270
    // points.
    for (int k : {0, 90, 180, 270})
        std::printf("frame %3d: Mx = %s kNm, My = %s kNm\n", k,
                    Format_Fixed(cut.points[std::size_t(k)].x, 9, 2).c_str(),
                    Format_Fixed(cut.points[std::size_t(k)].y, 9, 2).c_str());
    // The written files are echoed last, after the summary lines.
    if (args.Has("--csv")) std::printf("csv: %s\n", args.Value("--csv").c_str());
    if (plot) std::printf("plot: %s\n", plot->path.c_str());
    return 0;
}

// skorva-cli compute: all 360 frames and the assembled surface; optionally
// the M-N results file and the curves as CSV.
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>

#include "cli/cli_common.h"
#include "cli/plot.h"
#include "files/unt_pliki.h"
#include "text/num_text.h"

namespace {

// frame,point,Mx,My,N with the decimal point and full precision.
void Write_Curves_Csv(std::ostream& out, const TTabRamka& frames) {
    // One row per curve point: k is the frame index and p the point's index within that frame's
    // curve.
    out << "frame,point,Mx,My,N\n";
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const auto& curve = frames[k]->curve;
        for (std::size_t p = 0; p < curve.size(); ++p) {
            out << k << ',' << p << ',' << num_text::Format_Csv(curve[p].Mx) << ','
                << num_text::Format_Csv(curve[p].My) << ',' << num_text::Format_Csv(curve[p].N)
                << '\n';
        }
    }
}

} // namespace

int Cmd_Compute(const Cli_Args& raw) {
    const Parsed_Args args = Parse_Args(
        raw,
        With_Plot_Options(With_Data_Options({{"--threads", 1}, {"--results", 1}, {"--csv", 1}})));
    Check_Output_Files(args, {"DATA"}, {"--results", "--csv", "--plot"});
    const int threads = Threads_From_Args(args);
    const std::optional<TPlot_Request> plot = Plot_Request_From_Args(args);
    const TGlobal model = Load_Model_From_Args(args);

    const auto start = std::chrono::steady_clock::now();
    TTabRamka frames;
    // The rows are skipped because compute reads none; the outputs use only the frames and the
    // surface's Nmin, Nmax and level count.
    const TSurface surface =
        Compute_Surface_From_Model(model, frames, threads, TLevelRowsFill::skip);
    // The time covers the frames and the surface, not the reading of DATA or the writing of
    // outputs.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Each output is written to a temporary file here; main puts the files in place together after
    // the command returns.
    if (args.Has("--results"))
        Write_Output_File(args.Value("--results"),
                          [&](std::ostream& out) { Write_MN_Results(out, frames); });
    if (args.Has("--csv")) {
        Write_Output_File(args.Value("--csv"),
                          [&](std::ostream& out) { Write_Curves_Csv(out, frames); });
    }
    // The title puts the surface's axial-force range after the data file's name.
    if (plot) {
        const std::string title = Plot_Data_Name(args) +
                                  ": interaction surface, Nmin = " + Point_Fixed(surface.Nmin) +
                                  " kN, Nmax = " + Point_Fixed(surface.Nmax) + " kN";
        Cli_Pictures().surface(*plot, title, frames);
    }

    using num_text::Format_Fixed;
    std::printf(
        "frames: %d computed with %d thread%s in %s s (grid %d x %d, %lld inside cells, %d bars)\n",
        int(frames.size()), threads, threads == 1 ? "" : "s", Format_Fixed(seconds, 0, 2).c_str(),
        model.div_x, model.div_y, model.Inside_Count(), model.bar_count);
    std::printf("Nmin = %s kN, Nmax = %s kN, levels: %d\n",
                Format_Fixed(surface.Nmin, 0, 2).c_str(), Format_Fixed(surface.Nmax, 0, 2).c_str(),
                surface.level_count);
    // The point at index 100 of frame 0 is printed as a fixed sample of the computed curves.
    const TCurvePoint& p100 = frames[0]->curve[100];
    std::printf("frame 0, point 100: Mx = %s kNm, My = %s kNm, N = %s kN\n",
                Format_Fixed(p100.Mx, 0, 2).c_str(), Format_Fixed(p100.My, 0, 2).c_str(),
                Format_Fixed(p100.N, 0, 2).c_str());
    if (args.Has("--results")) std::printf("results: %s\n", args.Value("--results").c_str());
    if (args.Has("--csv")) std::printf("csv: %s\n", args.Value("--csv").c_str());
    if (plot) std::printf("plot: %s\n", plot->path.c_str());
    // Exit 0 is returned only after every requested output has been written without an error.
    return 0;
}

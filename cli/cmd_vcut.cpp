// skorva-cli vcut: the two vertical cuts at Alfa 1 and Alfa 2, the M-N curves
// the window draws (after the join of their ends).
#include <cstdio>
#include <optional>
#include <ostream>

#include "cli/cli_common.h"
#include "cli/plot.h"
#include "surface/cut_vertical.h"
#include "text/num_text.h"

namespace {

// curve,index,M,N with the decimal point and full precision; curve 1 is the
// cut at Alfa 1, curve 2 the cut at Alfa 2 (M never negative, not mirrored).
void Write_Curves_Csv(std::ostream& out, const TVerticalCut& cut) {
    out << "curve,index,M,N\n";
    // Pointers to the two curves let one loop write both. c + 1 numbers them 1 and 2 in the first
    // column.
    const TTabPunkt* curves[2] = {&cut.curve_MN1, &cut.curve_MN2};
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < curves[c]->size(); ++i)
            out << c + 1 << ',' << i << ',' << num_text::Format_Csv((*curves[c])[i].x) << ','
                << num_text::Format_Csv((*curves[c])[i].y) << '\n';
}

void Print_Curve(int number, int alfa, const TTabPunkt& curve) {
    using num_text::Format_Fixed;
    std::size_t widest = 0;
    // The index of the largest M (the x coordinate) is kept. The strict comparison keeps the first
    // index on ties, and the search starts from index 0.
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (curve[i].x > curve[widest].x) widest = i;
    // Alfa appears twice: as the curve's number and as its normalised angle in degrees.
    std::printf("curve %d (Alfa %d = %d°): %d points, largest M = %s kNm at N = %s kN\n", number,
                number, alfa, int(curve.size()), Format_Fixed(curve[widest].x, 0, 2).c_str(),
                Format_Fixed(curve[widest].y, 0, 2).c_str());
}

} // namespace

int Cmd_Vcut(const Cli_Args& raw) {
    const Parsed_Args args =
        Parse_Args(raw, With_Plot_Options(With_Data_Options(
                            {{"--alfa1", 1}, {"--alfa2", 1}, {"--threads", 1}, {"--csv", 1}})));
    // Both angles are required; neither has a default.
    if (!args.Has("--alfa1") || !args.Has("--alfa2"))
        throw Usage_Error{"vcut needs --alfa1 A and --alfa2 B (whole degrees)"};
    Check_Output_Files(args, {"DATA"}, {"--csv", "--plot"});
    // Whole numbers, then the window's rule: 0 or below -> 0, modulo 360.
    const int alfa1 = Normalise_Angle(Option_Int(args, "--alfa1"));
    const int alfa2 = Normalise_Angle(Option_Int(args, "--alfa2"));
    const int threads = Threads_From_Args(args);
    const std::optional<TPlot_Request> plot = Plot_Request_From_Args(args);
    const TGlobal model = Load_Model_From_Args(args);

    TTabRamka frames;
    TSurface surface = Compute_Surface_From_Model(model, frames, threads);
    // From here on the angles shown come from cut.alfa1 and cut.alfa2, the values the cut itself
    // reports.
    const TVerticalCut cut = Cut_Vertical(surface, frames, alfa1, alfa2);

    if (args.Has("--csv"))
        Write_Output_File(args.Value("--csv"),
                          [&](std::ostream& out) { Write_Curves_Csv(out, cut); });
    if (plot) {
        // The angle texts are made once and reused in the title and in both legend labels.
        const std::string a1 = std::to_string(cut.alfa1), a2 = std::to_string(cut.alfa2);
        const std::string title =
            Plot_Data_Name(args) + ": vertical cut, Alfa 1 = " + a1 + "°, Alfa 2 = " + a2 + "°";
        Cli_Pictures().mn_curves(*plot, title, cut.curve_MN1, cut.curve_MN2, "Alfa 1 = " + a1 + "°",
                                 "Alfa 2 = " + a2 + "°");
    }

    using num_text::Format_Fixed;
    // The level count comes from the computed surface, not from the options.
    std::printf("vertical cut at Alfa 1 = %d°, Alfa 2 = %d° (levels: %d)\n", cut.alfa1, cut.alfa2,
                surface.level_count);
    Print_Curve(1, cut.alfa1, cut.curve_MN1);
    Print_Curve(2, cut.alfa2, cut.curve_MN2);
    // Both N-axis meeting points are taken from curve 1's first and last points. After the join of
    // the ends, curve 2 meets the N axis at the same forces.
    std::printf("both curves meet the N axis at N = %s kN and N = %s kN\n",
                Format_Fixed(cut.curve_MN1.front().y, 0, 2).c_str(),
                Format_Fixed(cut.curve_MN1.back().y, 0, 2).c_str());
    // The written files are echoed after the summary.
    if (args.Has("--csv")) std::printf("csv: %s\n", args.Value("--csv").c_str());
    if (plot) std::printf("plot: %s\n", plot->path.c_str());
    return 0;
}

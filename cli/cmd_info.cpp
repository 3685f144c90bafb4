// skorva-cli info: fills the model and prints the box, the grid, the inside
// cells, the centroid and frame 0's extremes of N, so it exercises the
// reader, the model and one frame.
#include <cstdio>

#include "cli/cli_common.h"
#include "text/num_text.h"

int Cmd_Info(const Cli_Args& raw) {
    // --default takes no value. All other options come from the data options table.
    const Parsed_Args args = Parse_Args(raw, With_Data_Options({{"--default", 0}}));
    TGlobal model;
    if (args.Has("--default")) {
        // The built-in data file stands in for both the DATA argument and its format, so giving
        // either with --default is a usage error.
        if (!args.positional.empty() || args.Has("--format")) {
            throw Usage_Error{"--default takes no DATA file and no --format"};
        }
        // Model_From_Data still receives args, so the remaining data options apply to the built-in
        // file too.
        model = Model_From_Data(Default_Data_File(), args);
    } else {
        model = Load_Model_From_Args(args);
    }
    // Only frame 0 is built. Prepare and then Compute_Curve run before its N_bottom and N_top are
    // read at the end.
    TRamka_DXF frame(model, 0);
    frame.Prepare();
    frame.Compute_Curve();

    using num_text::Format_Fixed;
    std::printf("box: X %s .. %s m, Y %s .. %s m\n", Format_Fixed(model.Xmin, 0, 4).c_str(),
                Format_Fixed(model.Xmax, 0, 4).c_str(), Format_Fixed(model.Ymin, 0, 4).c_str(),
                Format_Fixed(model.Ymax, 0, 4).c_str());
    std::printf("contour: %d lines, %d openings\n", model.line_count, model.opening_count);
    std::printf("grid: %d x %d, inside cells: %lld\n", model.div_x, model.div_y,
                model.Inside_Count());
    std::printf("x_sc = %s m\n", Format_Fixed(model.x_sc, 6, 4).c_str());
    std::printf("y_sc = %s m\n", Format_Fixed(model.y_sc, 6, 4).c_str());
    std::printf("fck = %s MPa, fcd = %s MPa, fyd = %s MPa, Es = %s GPa, bars: %d\n",
                num_text::Format_General(model.fck).c_str(), Format_Fixed(model.fcd, 0, 3).c_str(),
                num_text::Format_General(model.fyd).c_str(),
                num_text::Format_General(model.Es).c_str(), model.bar_count);
    std::printf("frame 0: N_bottom = %s kN, N_top = %s kN\n",
                Format_Fixed(frame.N_bottom, 0, 2).c_str(),
                Format_Fixed(frame.N_top, 0, 2).c_str());
    return 0;
}

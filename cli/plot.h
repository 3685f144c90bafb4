#pragma once
// --plot FILE [--size WxH]: a command's picture written to a file in its
// paper look. The format comes from the file's extension: .png, .svg or .pdf
// (anything else is a usage error, exit 2). The size is in pixels (PNG),
// SVG user units or PDF points; 1000x750 by default.
//
// Only pictures start Qt: the module skorva-cli-pictures.so is loaded on the
// first picture (it creates an offscreen QGuiApplication), so the computing
// commands never load the Qt libraries nor need a display.
#include <optional>
#include <string>

#include "cli/cli_common.h"
#include "cli/pictures.h"

// The largest picture: a side of at most plot_max_side and, since a picture
// of W x H pixels holds 4 W H bytes while painted, at most plot_max_pixels
// in all (100 MB; 5000 x 5000, or 20000 x 1250).
constexpr int plot_max_side = 20000;
constexpr long long plot_max_pixels = 25'000'000;

// --plot and --size added to a command's options.
Option_Table With_Plot_Options(Option_Table extra);
// The request, checked before any computation; nullopt without --plot.
// Usage_Error for an unknown extension, a malformed or non-positive size,
// or --size without --plot; Skorva_Error when the pictures module cannot be
// loaded.
std::optional<TPlot_Request> Plot_Request_From_Args(const Parsed_Args& args);

// The pictures module, loaded on the first call: beside the program (the build
// tree) or in the installation's library folder. Skorva_Error when it cannot
// be loaded.
const TCli_Pictures& Cli_Pictures();

// The report's loads counted before any computation: more than a report takes
// raise Skorva_Error naming the loads file.
void Check_Report_Loads(const Parsed_Args& args, std::size_t count);

// The file name of DATA without its folders, for the title line.
std::string Plot_Data_Name(const Parsed_Args& args);
// A number with two decimals and the decimal point, for the title lines.
std::string Point_Fixed(double value);

#pragma once
// --plot FILE [--size WxH]: a command's picture written to a file in its
// paper look. The format comes from the file's extension: .png, .svg or .pdf
// (anything else is a usage error, exit 2). The size is in pixels (PNG),
// SVG user units or PDF points; 1000x750 by default.
//
// Only plotting starts Qt: an offscreen QGuiApplication is created on the
// first picture, so the computing commands never need a display.
#include <functional>
#include <optional>
#include <string>

#include <QPainter>
#include <QRect>

#include "cli/cli_common.h"
#include "draw/paper_plots.h"

struct TPlot_Request {
    enum Kind { png, svg, pdf };
    std::string path;
    Kind kind = png;
    int width = 1000, height = 750;
};

// --plot and --size added to a command's options.
Option_Table With_Plot_Options(Option_Table extra);
// The request, checked before any computation; nullopt without --plot.
// Usage_Error for an unknown extension, a malformed or non-positive size,
// or --size without --plot.
std::optional<TPlot_Request> Plot_Request_From_Args(const Parsed_Args& args);

// Starts the offscreen Qt application once (pictures need fonts and a
// paint engine); later calls do nothing.
void Ensure_Gui_Application();

// Paints the picture over the whole device (QImage, QSvgGenerator or
// QPdfWriter as the request says) and writes it through a temporary file, so
// an earlier file of that name survives a failure. Skorva_Error when the
// picture cannot be made or written.
void Write_Plot(const TPlot_Request& request, const std::string& title,
                const std::function<void(QPainter& painter, QRect area)>& paint);

// The file name of DATA without its folders, for the title line.
std::string Plot_Data_Name(const Parsed_Args& args);
// The paper look of the command line's pictures: its title, English numbers
// (decimal point), pens and texts scaled to the picture.
TPaper Plot_Paper(const std::string& title, QRect area);
// A number with two decimals and the decimal point, for the title lines.
std::string Point_Fixed(double value);

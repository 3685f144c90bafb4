#pragma once
// The pictures and the report of the command line, painted by the module
// skorva-cli-pictures.so (Qt). The program itself needs no Qt library: the
// module is loaded on the first picture, so the computing commands start
// without loading and relocating the Qt libraries.
//
// This header is the one the two sides share; it names no Qt type.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/unt_struktury.h"
#include "report/report.h"
#include "surface/check.h"
#include "surface/surface.h"

struct TPlot_Request {
    enum Kind { png, svg, pdf };
    std::string path;
    Kind kind = png;
    int width = 1000, height = 750;
};

// A load marked on a picture at (x, y) with its caption.
struct TCli_Mark {
    double x = 0.0, y = 0.0;
    std::string label;
};

// What the module offers. Each picture is written through a temporary file
// (an earlier file of that name survives a failure); Skorva_Error when it
// cannot be made or written.
struct TCli_Pictures {
    std::size_t size = sizeof(TCli_Pictures); // a module of another build is refused
    // The 3-D surface of the frames.
    void (*surface)(const TPlot_Request& request, const std::string& title,
                    const TTabRamka& frames);
    // The horizontal cut's contour with the marked loads.
    void (*horizontal_cut)(const TPlot_Request& request, const std::string& title,
                           const TTabPunkt& points, const std::vector<TCli_Mark>& marks);
    // Two M-N curves in one vertical plane (`right` right of the N axis).
    void (*mn_curves)(const TPlot_Request& request, const std::string& title,
                      const TTabPunkt& right, const TTabPunkt& left,
                      const std::string& right_caption, const std::string& left_caption);
    // The PDF calculation report (report/report.h: Write_Report), dated today.
    std::vector<TLoadCheck> (*report)(const std::string& path, TReport_Input input,
                                      const TGlobal& model, const TTabRamka& frames,
                                      const TSurface& surface, const TReport_Progress& progress);
};

// The module's entry point: extern "C" const TCli_Pictures* skorva_cli_pictures().
#define SKORVA_CLI_PICTURES_ENTRY "skorva_cli_pictures"

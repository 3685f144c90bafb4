// skorva-cli dxf DRAWING [--unit m|cm|mm] [--bars-layer NAME] --out DATA: a
// section from a drawing, written as a data file with the data window's
// default materials, and bars from the circles of the named layer (none
// without it). Without --unit the drawing's $INSUNITS decides (millimetres,
// centimetres, metres), else metres (named on stderr when the drawing gives
// another unit). Nothing is written when the drawing cannot be read, holds no
// line, polyline, circle or arc, a contour does not close, or
// the bars layer holds no circle or more than the bars a section takes.
#include <cstdio>
#include <fstream>
#include <optional>

#include "cli/cli_common.h"
#include "files/bounded_read.h"
#include "files/drawing_section.h"
#include "files/drawing_units.h"
#include "files/unt_dxf.h"
#include "files/unt_pliki.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

int Cmd_Dxf(const Cli_Args& args) {
    const Parsed_Args a = Parse_Args(args, {{"--unit", 1}, {"--bars-layer", 1}, {"--out", 1}});
    if (a.positional.size() != 1) throw Usage_Error{"dxf needs exactly one DRAWING"};
    if (!a.Has("--out")) throw Usage_Error{"dxf needs --out DATA"};
    Check_Output_Files(a, {"DRAWING"}, {"--out"});
    std::optional<double> unit;
    if (a.Has("--unit")) {
        const std::string& u = a.Value("--unit");
        const auto metres = Drawing_Unit_Scale(u);
        if (!metres) throw Usage_Error{"--unit takes m, cm or mm, not '" + u + "'"};
        unit = *metres;
    }
    TDxfOptions options;
    if (a.Has("--bars-layer")) {
        options.bars_layer = a.Value("--bars-layer");
        if (options.bars_layer.empty()) throw Usage_Error{"--bars-layer needs a layer name"};
    }
    const std::string& drawing = a.positional[0];
    const std::string& out = a.Value("--out");

    std::ifstream file = Open_Input_File(drawing);
    // Default materials; bars only from the bars layer.
    TDrawing_Section read;
    try {
        if (!file) throw Skorva_Error(Err::dxf_cannot_open);
        const std::string text = Read_Drawing_Text(file);
        // Without --unit the drawing's own unit decides, else metres; a unit
        // the program does not take is named with the one assumed.
        if (!unit) {
            const int insunits = Dxf_Header_Insunits(text);
            unit = Dxf_Unit_Scale(insunits);
            if (!unit && insunits != 0)
                std::fprintf(stderr,
                             "note: %s: the drawing's unit ($INSUNITS %d, %s) is not m, cm or "
                             "mm; read as metres (--unit chooses another)\n",
                             drawing.c_str(), insunits, Insunits_Name(insunits).c_str());
            unit = unit.value_or(1.0);
        }
        options.scale = *unit;
        read = Drawing_To_Section(text, options, TDataTexts{});
        if (const auto broken = Dxf_Assembly_Error(read.result)) {
            using num_text::Format_Fixed;
            Skorva_Error e(*broken);
            e.Add_About(Err::about_chain_stop,
                        {Format_Fixed(read.open_x, 0, 6), Format_Fixed(read.open_y, 0, 6)});
            if (!read.unread.empty()) {
                e.Add_About(Err::sep_semicolon);
                e.Add_About(Err::dxf_unread, {Dxf_Unread_List(read.unread)});
            }
            throw e;
        }
    } catch (Skorva_Error& e) {
        e.Add_Context(Err::ctx_file, {drawing});
        throw;
    }

    const TDataFile& d = read.section;
    // The section must fill a model (at least one grid cell in the concrete)
    // before it is worth a file; the model goes before the file is written.
    {
        TGlobal model;
        Fill_Model(model, d.texts, d.contour);
    }
    Save_Data_As_Named(out, d);

    using num_text::Format_Fixed;
    std::printf("%s: %zu lines, %d openings, %zu bars; box %s x %s m; written to %s\n",
                drawing.c_str(), d.contour.contour_lines.size(), d.contour.opening_count(),
                d.texts.bars.size(),
                Format_Fixed(d.texts.box_Xmax - d.texts.box_Xmin, 0, 4).c_str(),
                Format_Fixed(d.texts.box_Ymax - d.texts.box_Ymin, 0, 4).c_str(), out.c_str());
    return 0;
}

/*
 * Entry points over Dxf_Reader. Read checks the scale and then runs one reading. Read_Dxf keeps
 * the lines, Survey_Dxf keeps only the content in drawing units, and Import_Dxf reads, breaks
 * circles and arcs into chords and assembles the contours. The string overloads read from memory
 * through Text_Buf without copying the text. Dxf_Header_Insunits scans only the header. The
 * remaining helpers build messages and unit scales, and turn imported bars into section texts.
 */
#include "files/unt_dxf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "files/bounded_read.h"
#include "files/drawing_units.h"
#include "lang/unt_messages.h"
#include "model/angles.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

#include "files/dxf_reader.h"

using dxf_read::Dxf_Reader;
using dxf_read::Pair_Reader;

namespace {

TDxfContent Read(std::istream& in, const TDxfOptions& options, std::vector<TLineRec>* lines,
                 TDxfBox& box) {
    // The scale is checked before anything is read. isfinite refuses infinity and NaN, and !(scale
    // > 0) refuses zero and negative values.
    if (!std::isfinite(options.scale) || !(options.scale > 0.0))
        throw Skorva_Error(Err::dxf_unit_not_positive);
    return Dxf_Reader(in, options, lines, box).Run();
}

} // namespace

TDxfContent Read_Dxf(std::istream& in, const TDxfOptions& options, std::vector<TLineRec>& lines,
                     TDxfBox& box) {
    return Read(in, options, &lines, box);
}

TDxfContent Read_Dxf(std::istream& in, const TDxfOptions& options, TLista_Obiekt_LCA& list,
                     TDxfBox& box) {
    // The lines are gathered in a vector first, so a reading that raises leaves the list
    // untouched.
    std::vector<TLineRec> lines;
    TDxfContent content = Read(in, options, &lines, box);
    for (const TLineRec& r : lines)
        list.Append(r);
    return content;
}

TDxfContent Survey_Dxf(std::istream& in) {
    TDxfBox box = TDxfBox::Empty();
    // With no vector of lines, nothing is kept. The default options give scale 1, so the box stays
    // in drawing units, and it is copied only when an entity was read.
    TDxfContent content = Read(in, TDxfOptions{}, nullptr, box);
    if (content.entity_count > 0) content.box = box;
    return content;
}

TDxfImport Import_Dxf(std::istream& in, const TDxfOptions& options) {
    TDxfImport out;
    out.box = TDxfBox::Empty();
    std::vector<TLineRec> lines;
    TDxfContent content = Read_Dxf(in, options, lines, out.box);
    out.bars = std::move(content.bars);
    out.unread = std::move(content.unread);
    // The types that were not read are added to the error so the message can say what to explode
    // or redraw.
    if (content.entity_count == 0) {
        Skorva_Error e(Err::dxf_nothing_to_import);
        if (!out.unread.empty()) {
            e.Add_About(Err::sep_semicolon);
            e.Add_About(Err::dxf_unread, {Dxf_Unread_List(out.unread)});
        }
        throw e;
    }
    // An axis no value ever reached (lines without that coordinate) holds 0
    // only: the lines' missing coordinates are zero.
    if (!(out.box.Xmin <= out.box.Xmax)) out.box.Xmin = out.box.Xmax = 0.0;
    if (!(out.box.Ymin <= out.box.Ymax)) out.box.Ymin = out.box.Ymax = 0.0;
    // Circles and arcs become chords before assembly. Assemble_Contours takes the lines and
    // reports where an open chain stopped.
    Circles_To_Lines(lines);
    Arcs_To_Lines(lines);
    out.result = Assemble_Contours(std::move(lines), out.contour, &out.open_x, &out.open_y);
    return out;
}

namespace {

// Reads a string in place, without a copy.
class Text_Buf : public std::streambuf {
public:
    explicit Text_Buf(const std::string& text) {
        // Only a get area is set, so the stream can read the string but never write to it. The
        // string must outlive the stream, as each caller's parameter does.
        char* p = const_cast<char*>(text.data()); // only ever read
        setg(p, p, p + text.size());
    }
};

} // namespace

TDxfContent Survey_Dxf(const std::string& text) {
    Text_Buf buf(text);
    std::istream in(&buf);
    return Survey_Dxf(in);
}

int Dxf_Header_Insunits(const std::string& text) {
    Text_Buf buf(text);
    std::istream in(&buf);
    Pair_Reader pairs(in);
    std::string code, value;
    bool header = false;
    // Reading stops at EOF, at the end of the header section, or at the first $INSUNITS. A value
    // after $INSUNITS that has code other than 70, or that is not an integer, gives 0.
    while (pairs.Read(code, value) && value != "EOF") {
        if (code == "0" && value == "SECTION") {
            // SECTION as the last pair ends the scan. Only a section named HEADER turns the flag
            // on, and any other section turns it off.
            if (!pairs.Read(code, value)) break;
            header = code == "2" && value == "HEADER";
        } else if (header && code == "0" && value == "ENDSEC") {
            break;
        } else if (header && code == "9" && value == "$INSUNITS") {
            if (pairs.Read(code, value) && code == "70")
                return num_text::Parse_Int(value).value_or(0);
            break;
        }
    }
    return 0;
}

TDxfImport Import_Dxf(const std::string& text, const TDxfOptions& options) {
    Text_Buf buf(text);
    std::istream in(&buf);
    return Import_Dxf(in, options);
}

std::string Read_Drawing_Text(std::istream& in) {
    return Read_Bounded(in, dxf_max_bytes, dxf_max_line);
}

// Any result other than the two open cases, contours_closed among them, gives nothing.
std::optional<Err> Dxf_Assembly_Error(int result) {
    switch (result) {
    case outer_not_closed:
        return Err::dxf_outer_not_closed;
    case opening_not_closed:
        return Err::dxf_inner_not_closed;
    default:
        return std::nullopt;
    }
}

std::string Dxf_Unread_List(const std::map<std::string, int>& unread) {
    std::string s;
    // The map keeps its types in sorted order. For example, {HATCH: 1, SPLINE: 2} gives "1 HATCH,
    // 2 SPLINE".
    for (const auto& [type, count] : unread) {
        if (!s.empty()) s += ", ";
        s += std::to_string(count) + " " + type;
    }
    return s;
}

std::string Dxf_Unread_Note(const std::map<std::string, int>& unread, int language) {
    if (unread.empty()) return "";
    return Word_Error_Part({Err::dxf_unread, {Dxf_Unread_List(unread)}}, language);
}

// The first entry of drawing_units with this $INSUNITS value wins.
std::optional<double> Dxf_Unit_Scale(int insunits) {
    for (const TDrawingUnit& u : drawing_units)
        if (u.insunits == insunits) return u.metres;
    return std::nullopt;
}

void Put_Dxf_Bars(const TDxfImport& drawing, TDataTexts& texts) {
    // the same shift as the centring of the contour on its box
    const double cx = (drawing.box.Xmax + drawing.box.Xmin) / 2;
    const double cy = (drawing.box.Ymax + drawing.box.Ymin) / 2;
    texts.bars.clear();
    for (const TDxfBar& b : drawing.bars) {
        // The radius is in metres, and 1e4 converts m² to cm². For example, r = 0.008 gives pi *
        // 6.4e-5 * 1e4, about 2.01 cm².
        const double area_cm2 = angles::pi * b.radius * b.radius * 1e4;
        texts.bars.push_back({num_text::Format_General(Centred(b.x, cx)),
                              num_text::Format_General(Centred(b.y, cy)),
                              num_text::Format_General(area_cm2)});
    }
    // The count follows the bars list, which was cleared above, so texts.bars and licz_pret always
    // agree.
    texts.licz_pret = std::to_string(drawing.bars.size());
}

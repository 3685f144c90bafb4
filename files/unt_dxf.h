#pragma once
// Sections from DXF drawings: the lines, arcs and circles of a drawing's model
// space, scaled to metres, broken into chords and chained into the outer
// contour and the openings; optionally the circles of one layer as the bars.
//
// A drawing is read as pairs of lines (group code, value), each trimmed of
// blanks and control characters; codes and values are compared exactly.
// Numbers use the decimal point. Reading ends at a value "EOF" or at the end of
// the file.
//
// What is read, in drawing order:
//   LINE, CIRCLE, ARC   each reader takes pairs up to its last group code
//                       (LINE 21, CIRCLE 40, ARC 51); other codes, z (30, 31)
//                       included, are ignored.
//   LWPOLYLINE, 2-D POLYLINE (VERTEX ... SEQEND)
//                       read as the LINE and ARC entities they are made of, in
//                       vertex order, with the closing segment when flagged
//                       closed. A bulge b between vertices P and Q is the
//                       counter-clockwise arc the bulge describes (for b < 0
//                       from Q to P), or a straight segment when that arc
//                       strays less than shallow_bulge from the chord; a
//                       repeated vertex gives no segment.
//   INSERT              the block's entities moved, rotated and scaled as the
//                       insert says (arrays of MINSERT too), nested up to
//                       dxf_max_nesting levels. Entities of the block on layer
//                       "0" take the insert's layer, colour 0 the insert's colour.
// What is not read: entities of paper space (group 67 = 1, or the paper-space
// layouts' blocks), block definitions by themselves (they are read through
// their inserts only; dimensions' blocks are never inserted), entities on a
// layer that is switched off (negative colour) or frozen (flag 1) in the layer
// table, an insert on a frozen layer, 3-D polylines and meshes, and every
// other entity type. Other types that could carry a section's outline are
// counted by name, so a message can tell the user what to explode or redraw;
// annotation (text, dimensions, points, viewports...) is not counted.
#include <istream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/unt_struktury.h"
#include "text/skorva_error.h"

// Extent of the drawing in metres: line end points, whole circles for CIRCLE
// and ARC entities, and for the arcs of polyline bulges their true extent
// (end points and the circle's points at 0, 90, 180 and 270 degrees within the
// sweep). An edge moves only for a value strictly beyond it.
struct TDxfBox {
    double Xmin, Ymin, Xmax, Ymax;
    // No extent yet: the first value taken in sets each edge.
    static constexpr TDxfBox Empty() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return {inf, inf, -inf, -inf};
    }
};

// A circle taken as a bar: centre and radius in metres, where the drawing has it.
struct TDxfBar {
    double x = 0.0, y = 0.0, radius = 0.0;
};

constexpr std::size_t dxf_max_bytes = 256u << 20; // bytes of a drawing file (256 MiB)
constexpr std::size_t dxf_max_line = 65536;       // characters per line of a drawing
constexpr long long dxf_max_lines = 5'000'000;    // contour lines after chords
constexpr int dxf_max_nesting = 16;               // inserts within inserts
// entities once inserts are expanded, and entities read (model space and
// blocks, a polyline by its segments, an insert as one)
constexpr long long dxf_max_entities = 5'000'000;

struct TDxfOptions {
    double scale = 1.0; // metres per drawing unit
    // Circles on this layer (letter case aside) are the bars: they are neither
    // section lines nor part of the box. Empty: no bars, every circle is read.
    std::string bars_layer;
    // Entities read beyond this many are refused as they arrive (tests lower it).
    long long max_entities_read = dxf_max_entities;
};

// What a reading finds besides the section lines.
struct TDxfContent {
    int insunits = 0;                       // the header's $INSUNITS, 0 when absent
    std::vector<std::string> circle_layers; // layers with a circle that is read, as
                                            // first written, sorted regardless of case
    std::map<std::string, int> unread;      // entity types not read, with their counts
    std::vector<TDxfBar> bars;              // the circles of the bars layer, in drawing order
    int entity_count = 0;                   // lines, circles and arcs put into the list
    // Survey_Dxf only: the drawing's extent in drawing units (as TDxfImport's
    // box); no entity read leaves it empty (Xmin > Xmax).
    TDxfBox box = TDxfBox::Empty();
};

// Appends the lines, circles and arcs of the drawing to `lines` or `list`
// (coordinates and radii times the scale, angles in degrees) and grows `box`;
// an empty `lines` gets room for the lines the entities become once broken
// into chords. A value that does not convert, an entity or polyline cut off by the end of the file,
// a vertex count the polyline does not hold, an insert of a missing block or of a block that
// inserts itself, a non-uniform scale of circles or arcs, a bars layer without a circle or with
// more than max_bars: Skorva_Error, naming the line.
TDxfContent Read_Dxf(std::istream& in, const TDxfOptions& options, std::vector<TLineRec>& lines,
                     TDxfBox& box);
TDxfContent Read_Dxf(std::istream& in, const TDxfOptions& options, TLista_Obiekt_LCA& list,
                     TDxfBox& box);

// A first look at a drawing before its unit and bars layer are chosen: its
// $INSUNITS, its layers with circles and what it holds that is not read. The
// same reading as Read_Dxf (so it raises for the same faults), in drawing units.
TDxfContent Survey_Dxf(std::istream& in);

struct TDxfImport {
    TContour contour;                  // assembled, not centred; lines keep their colours
    TDxfBox box{};                     // the drawing's extent
    int result = 0;                    // contours_closed, outer_not_closed or opening_not_closed
    double open_x = 0.0, open_y = 0.0; // where the chain stopped when result != 0
    std::vector<TDxfBar> bars;         // the circles of the bars layer
    std::map<std::string, int> unread; // entity types not read, with their counts
};

// The whole import: read, chords, assembly. All or nothing: a drawing that
// cannot be read, or that holds no line, polyline, circle or arc, raises
// Skorva_Error.
// A contour that does not close is returned chained as far as it goes, with
// result 1 (outer) or 2 (an opening).
TDxfImport Import_Dxf(std::istream& in, const TDxfOptions& options);
inline TDxfImport Import_Dxf(std::istream& in, double dxf_scale) {
    return Import_Dxf(in, TDxfOptions{dxf_scale, {}});
}

// The same on a drawing held in memory (a drawing read twice, survey then
// import, is read from the one copy).
TDxfContent Survey_Dxf(const std::string& text);
TDxfImport Import_Dxf(const std::string& text, const TDxfOptions& options);
// The $INSUNITS of a drawing's header, 0 when it has none: the pairs are
// read up to the end of the header only, nothing is kept or expanded.
int Dxf_Header_Insunits(const std::string& text);

// A whole drawing file as text, for a survey and an import from the one copy.
// More than dxf_max_bytes bytes, or a line longer than dxf_max_line
// characters, is refused as soon as the reading gets there.
std::string Read_Drawing_Text(std::istream& in);

// The mistake to report for an assembly result other than 0 ("zewnętrzny
// przekrój nie jest domknięty" and its kin); none for a closed contour.
std::optional<Err> Dxf_Assembly_Error(int result);

// The entity types that were not read, with their counts ("1 HATCH, 2 SPLINE").
std::string Dxf_Unread_List(const std::map<std::string, int>& unread);
// The same as a sentence in `language` (0 Polish, 1 English): "not read: 1
// HATCH, 2 SPLINE (explode or redraw them ...)"; empty when none.
std::string Dxf_Unread_Note(const std::map<std::string, int>& unread, int language = 1);

// Metres per drawing unit of a $INSUNITS value: 4 millimetres, 5 centimetres,
// 6 metres; nullopt for any other value.
std::optional<double> Dxf_Unit_Scale(int insunits);

// The bars of an import as the bar texts of a section: X and Y in metres moved
// with the contour by the centring on the import's box, the area pi r^2 in
// cm^2, in the general number format. Sets the bar count to match.
void Put_Dxf_Bars(const TDxfImport& drawing, TDataTexts& texts);

// A polyline segment whose bulge's arc lies closer than this to its chord
// (metres, the drawing's unit applied) is read as a straight line.
constexpr double shallow_bulge = 1e-9;

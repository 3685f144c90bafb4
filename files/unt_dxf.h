#pragma once
// Sections from DXF drawings: the LINE, CIRCLE and ARC entities of a drawing,
// scaled to metres, broken into chords and chained into the outer contour and
// the openings.
//
// A drawing is read as pairs of lines (group code, value), each trimmed of
// blanks and control characters; codes and values are compared exactly.
// Numbers use the decimal point. An entity reader takes pairs up to its last
// group code (LINE 21, CIRCLE 40, ARC 51); other codes, including z (30, 31),
// are ignored, and entities inside block definitions are read like any other.
// Reading ends at a value "EOF" or at the end of the file.
#include <istream>
#include <string>

#include "model/unt_struktury.h"

// Extent of the drawing in metres: line end points, and whole circles for
// circles and arcs. An edge moves only for a value strictly beyond it.
struct TDxfBox {
    double Xmin, Ymin, Xmax, Ymax;
};

// Appends every LINE, CIRCLE and ARC of the drawing to `list` (coordinates and
// radii times dxf_scale, angles in degrees as written) and grows `box`.
// Returns the number of entities read. A value that does not convert, or an
// entity cut off by the end of the file, raises Skorva_Error naming the line.
int Read_Dxf_Entities(std::istream& in, double dxf_scale, TLista_Obiekt_LCA& list, TDxfBox& box);

struct TDxfImport {
    TContour contour;                  // assembled, not centred; lines keep their colours
    TDxfBox box{};                     // the drawing's extent
    int result = 0;                    // contours_closed, outer_not_closed or opening_not_closed
    double open_x = 0.0, open_y = 0.0; // where the chain stopped when result != 0
};

// The whole import: read, chords, assembly. All or nothing: a drawing that
// cannot be read, or that holds no line, circle or arc, raises Skorva_Error.
// A contour that does not close is returned chained as far as it goes, with
// result 1 (outer) or 2 (an opening).
TDxfImport Import_Dxf(std::istream& in, double dxf_scale);

// The message shown for an assembly result other than 0.
std::string Dxf_Assembly_Message(int result);

constexpr std::size_t dxf_max_line = 65536;    // characters per line of a drawing
constexpr long long dxf_max_lines = 5'000'000; // contour lines after chords

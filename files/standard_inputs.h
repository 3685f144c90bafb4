#pragma once
// The inputs of a standard section (a column made from its dimensions, see
// column/standard_section.h): its shape, sizes and bar layout. The XML data
// file keeps them in an optional element, so the dialog that made the section
// reopens with them; the section itself is always the file's contour and bars.
#include <optional>
#include <string_view>

enum class TShape { rectangle, circle, hollow_rectangle, hollow_circle, tee, ell };
constexpr TShape all_shapes[] = {TShape::rectangle,     TShape::circle, TShape::hollow_rectangle,
                                 TShape::hollow_circle, TShape::tee,    TShape::ell};

// The shape's name on the command line and in the data file: "rect",
// "circle", "hollow-rect", "hollow-circle", "T", "L".
const char* Shape_Name(TShape shape);
std::optional<TShape> Shape_From_Name(std::string_view name);
// Rectangle-like shapes take nx x ny bars, circles a count, T and L corner
// and middle bars.
bool Shape_Is_Round(TShape shape);
bool Shape_Is_Rectangular(TShape shape);

constexpr int circle_sides = 96;

struct TStandardSection {
    TShape shape = TShape::rectangle;
    // m. rectangle: b, h; circle: D; hollow rectangle: b, h and its walls tx
    // (the walls at x = +-b/2, thickness along x) and ty; hollow circle: D, t;
    // T: the flange b wide and hf thick on top of a web bw wide, h overall;
    // L: b overall along x, h along y, the upright leg tx thick (along x) at
    // x = -b/2, the lower leg ty thick (along y) at y = -h/2.
    double b = 0.4, h = 0.6, D = 0.5;
    double tx = 0.1, ty = 0.1, t = 0.1;
    double hf = 0.15, bw = 0.25;

    bool with_bars = true;
    double cover = 35.0;      // mm, c_nom to the stirrup
    double stirrup = 8.0;     // mm
    double phi = 16.0;        // mm, middle bars (every bar of a circle)
    double phi_corner = 16.0; // mm, corner bars
    int nx = 2, ny = 2;       // rectangle-like: bars per face, corners included
    int n = 8;                // circles: bars around
    int middle = 0;           // T, L: middle bars per face
    double aggregate = 16.0;  // mm, d_g of the spacing rule

    bool operator==(const TStandardSection&) const = default;
};

/*
 * Turns the inputs of a standard section into a contour and bar positions, checking the inputs
 * before building anything. Build_Standard_Section checks the sizes, then the bar inputs and
 * covers. It then lays out the outline clockwise about the origin, adding an inner region for
 * hollow shapes, and places the bars by the shape's rule. Under full checks it also tests the
 * clear spacing of every pair of bars. Standard_Section_Data writes that layout as data-file
 * texts, and Contour_Measures reads any contour back as an area and an outer perimeter.
 */
#include "column/standard_section.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "column/bar_design.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

using std::numbers::pi;

// Bars drawn exactly at the least spacing are not refused by rounding (the
// bar design's own slack, m).
constexpr double spacing_slack = 1e-9;
// cos(pi / 2) and its kin leave 6e-17 m where a bar lies on an axis: written
// as 0 instead of "6,12323399573677E-17".
constexpr double axis_noise = 1e-12; // m

std::string Text(double value) {
    return num_text::Format_General(value);
}

void Check_Size(const char* name, double value) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with zero and negatives; isfinite refuses infinity.
    if (!(value > 0.0) || !std::isfinite(value))
        throw Skorva_Error(Err::standard_size_invalid, {name, Text(value)});
}

void Check_Part(const char* part, double part_value, const char* whole, double whole_value) {
    // Negated so a NaN part is refused; an equal part is refused too, e.g. 2 tx = b leaves no
    // opening.
    if (!(part_value < whole_value))
        throw Skorva_Error(Err::standard_part_exceeds,
                           {part, Text(part_value), whole, Text(whole_value)});
}

void Check_Count(const char* name, int value, int least) {
    if (value < least)
        throw Skorva_Error(Err::standard_bar_count_invalid,
                           {name, std::to_string(value), std::to_string(least)});
}

// The sizes of the shape, and each part smaller than its whole.
void Check_Sizes(const TStandardSection& s) {
    // Within each case the sizes are checked before the parts, so a part message only ever names
    // positive finite values.
    switch (s.shape) {
    case TShape::rectangle:
        Check_Size("b", s.b), Check_Size("h", s.h);
        break;
    case TShape::circle:
        Check_Size("D", s.D);
        break;
    case TShape::hollow_rectangle:
        Check_Size("b", s.b), Check_Size("h", s.h), Check_Size("tx", s.tx), Check_Size("ty", s.ty);
        // The two walls on opposite sides must together leave an opening: 2 tx < b and 2 ty < h.
        Check_Part("2 tx", 2 * s.tx, "b", s.b), Check_Part("2 ty", 2 * s.ty, "h", s.h);
        break;
    case TShape::hollow_circle:
        Check_Size("D", s.D), Check_Size("t", s.t);
        Check_Part("2 t", 2 * s.t, "D", s.D);
        break;
    case TShape::tee:
        Check_Size("b", s.b), Check_Size("h", s.h), Check_Size("hf", s.hf), Check_Size("bw", s.bw);
        // A T's web must be narrower than its flange, and the flange thinner than the whole
        // height; an L needs each leg thinner than the size it stands in.
        Check_Part("bw", s.bw, "b", s.b), Check_Part("hf", s.hf, "h", s.h);
        break;
    case TShape::ell:
        Check_Size("b", s.b), Check_Size("h", s.h), Check_Size("tx", s.tx), Check_Size("ty", s.ty);
        Check_Part("tx", s.tx, "b", s.b), Check_Part("ty", s.ty, "h", s.h);
        break;
    }
}

void Check_Bar_Inputs(const TStandardSection& s) {
    // Cover, stirrup and aggregate may be zero, but not negative, NaN or infinite.
    for (auto [name, value] : {std::pair{"c_nom", s.cover}, std::pair{"stirrup", s.stirrup},
                               std::pair{"d_g", s.aggregate}})
        if (!(value >= 0.0) || !std::isfinite(value))
            throw Skorva_Error(Err::standard_cover_invalid, {name, Text(value)});
    Check_Size("phi", s.phi);
    // Round shapes use only phi, so their corner diameter is not checked.
    if (!Shape_Is_Round(s.shape)) Check_Size("corner phi", s.phi_corner);
    // Rectangles need at least the two corner bars per side and circles at least three bars; T and
    // L corners carry their own bars, so middle may be zero.
    if (Shape_Is_Rectangular(s.shape)) {
        Check_Count("nx", s.nx, 2);
        Check_Count("ny", s.ny, 2);
    } else if (Shape_Is_Round(s.shape)) {
        Check_Count("n", s.n, 3);
    } else {
        Check_Count("middle", s.middle, 0);
    }
    const long long count = Standard_Bar_Count(s);
    if (count > max_bars)
        throw Skorva_Error(Err::too_many_bars, {std::to_string(max_bars), std::to_string(count)});
}

// Every size across which bars stand with a cover on both faces holds
// 2 (c_nom + stirrup) + phi, phi the largest diameter.
void Check_Thickness(const TStandardSection& s) {
    // Round shapes have no corner bars, so only phi sets the need.
    const double phi_max = Shape_Is_Round(s.shape) ? s.phi : std::max(s.phi, s.phi_corner);
    // Example: c_nom 30, stirrup 8, phi 16 and phi_corner 20 give 2 (30 + 8) + 20 = 96 mm, so b =
    // 0.096 m passes and 0.095 m is refused.
    const double need = 2 * (s.cover + s.stirrup) + phi_max; // mm
    auto check = [need](const char* name, double size_m) {
        // The comparison is in mm, with the slack scaled from m, so a size exactly equal to the
        // need is not refused because of rounding in size_m * 1000.
        if (size_m * 1000.0 < need - spacing_slack * 1000.0)
            throw Skorva_Error(Err::standard_too_thin, {name, Text(size_m * 1000.0), Text(need)});
    };
    switch (s.shape) {
    case TShape::rectangle:
        check("b", s.b), check("h", s.h);
        break;
    case TShape::circle:
        check("D", s.D);
        break;
    case TShape::hollow_rectangle:
        // Walls, flanges and webs are held to the same need as the outer sizes.
        check("b", s.b), check("h", s.h), check("tx", s.tx), check("ty", s.ty);
        break;
    case TShape::hollow_circle:
        check("D", s.D), check("t", s.t);
        break;
    case TShape::tee:
        check("b", s.b), check("h", s.h), check("hf", s.hf), check("bw", s.bw);
        break;
    case TShape::ell:
        check("b", s.b), check("h", s.h), check("tx", s.tx), check("ty", s.ty);
        break;
    }
}

using TVertices = std::vector<TPoint2D>;

TVertices Rectangle_Vertices(double half_x, double half_y) {
    // Top left first, then clockwise: top right, bottom right, bottom left.
    return {{-half_x, half_y}, {half_x, half_y}, {half_x, -half_y}, {-half_x, -half_y}};
}

// Clockwise from the top.
TVertices Circle_Vertices(double radius) {
    TVertices v;
    for (int k = 0; k < circle_sides; ++k) {
        // Starts at the top (pi / 2) with a decreasing angle, so the vertices run clockwise like
        // the other outlines; the first vertex is (0, radius).
        const double angle = pi / 2 - 2 * pi * k / circle_sides;
        double x = radius * std::cos(angle), y = radius * std::sin(angle);
        if (std::abs(x) < axis_noise) x = 0.0;
        if (std::abs(y) < axis_noise) y = 0.0;
        v.push_back({x, y});
    }
    return v;
}

TVertices Tee_Vertices(const TStandardSection& s) {
    // under is the flange's lower face, hf below the top.
    const double bx = s.b / 2, wx = s.bw / 2, top = s.h / 2, under = s.h / 2 - s.hf;
    // Clockwise from the flange's top left: along the flange top, down its right end, in to the
    // web, down the web, across its foot and back up to the flange's left underside. Two of the
    // eight corners are re-entrant.
    return {{-bx, top}, {bx, top},   {bx, under},  {wx, under},
            {wx, -top}, {-wx, -top}, {-wx, under}, {-bx, under}};
}

TVertices Ell_Vertices(const TStandardSection& s) {
    const double x0 = -s.b / 2, y0 = -s.h / 2;
    // x0 and y0 are the left and bottom faces. The outline runs from the top left across the
    // vertical leg of width tx, down to the bottom leg of height ty, out to the right face, and
    // back along the bottom.
    return {{x0, -y0},        {x0 + s.tx, -y0}, {x0 + s.tx, y0 + s.ty},
            {-x0, y0 + s.ty}, {-x0, y0},        {x0, y0}};
}

void Add_Region(TContour& contour, const TVertices& v) {
    for (std::size_t k = 0; k < v.size(); ++k) {
        // The modulo closes the polygon: the last line runs from the last vertex back to the
        // first.
        const TPoint2D &a = v[k], &b = v[(k + 1) % v.size()];
        TLineRec l;
        l.x_pocz = a.x, l.y_pocz = a.y, l.x_kon = b.x, l.y_kon = b.y;
        contour.contour_lines.push_back(l);
    }
    // Records how many lines the region has; Contour_Measures reads the regions back by these
    // counts in order, taking the first as the outer one.
    contour.region_lines.push_back(int(v.size()));
}

// Bars along a clockwise polygon of right-angled corners: one of phi_corner
// at each corner, at a_c from both faces that meet there (the concrete lies
// on the right of each edge), then middle[k] bars of phi on edge k, equally
// spaced between its two corner bars at a_m from the face.
std::vector<TStandardBar> Polygon_Bars(const TVertices& v, const std::vector<int>& middle,
                                       const TStandardSection& s) {
    // Corner bars and middle bars may differ in diameter, so each kind has its own centre offset
    // from the face, converted from mm to m.
    const double a_c = (s.cover + s.stirrup + s.phi_corner / 2) / 1000.0; // m
    const double a_m = (s.cover + s.stirrup + s.phi / 2) / 1000.0;        // m
    const std::size_t m = v.size();
    // k is taken modulo m, so direction(k + m - 1) gives the previous edge without unsigned
    // underflow at k = 0.
    auto direction = [&](std::size_t k) {
        const TPoint2D &a = v[k % m], &b = v[(k + 1) % m];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        return TPoint2D{dx / length, dy / length};
    };
    // Turns a unit direction a right angle clockwise; for a clockwise outline this points into the
    // concrete. Example: the top edge runs along +x, u = (1, 0), giving (0, -1), downward.
    auto inward = [](TPoint2D u) { return TPoint2D{u.y, -u.x}; };
    std::vector<TStandardBar> corner(m);
    for (std::size_t k = 0; k < m; ++k) {
        // Stepping a_c along both faces' inward normals puts the bar a_c from each face, which
        // holds because the faces meet at right angles. At a re-entrant corner the sum points into
        // the elbow. Example: a rectangle's top left bar lands at (-bx + a_c, by - a_c).
        const TPoint2D n_in = inward(direction(k + m - 1)), n_out = inward(direction(k));
        corner[k] = {v[k].x + a_c * (n_in.x + n_out.x), v[k].y + a_c * (n_in.y + n_out.y),
                     s.phi_corner};
    }
    std::vector<TStandardBar> bars;
    for (std::size_t k = 0; k < m; ++k) {
        // Bars come in order around the outline: each corner bar followed by the middle bars of
        // the edge that leaves it.
        bars.push_back(corner[k]);
        const TPoint2D u = direction(k), n = inward(u);
        const TStandardBar &from = corner[k], &to = corner[(k + 1) % m];
        // s0 and s1 are the corner bars' positions measured along edge k from its start vertex, so
        // the middle bars span exactly between them. Example: a rectangle's top edge of length b
        // gives s0 = a_c and s1 = b - a_c.
        const double s0 = (from.x - v[k].x) * u.x + (from.y - v[k].y) * u.y;
        const double s1 = (to.x - v[k].x) * u.x + (to.y - v[k].y) * u.y;
        const int count = middle[k];
        for (int j = 1; j <= count; ++j) {
            // Divides the span into count + 1 equal gaps; with nx = 4 the two middle bars sit at
            // one third and two thirds of it.
            const double along = s0 + (s1 - s0) * j / (count + 1);
            // Middle bars sit a_m in from the face, which differs from the corner bars' a_c when
            // phi differs from phi_corner.
            bars.push_back(
                {v[k].x + u.x * along + n.x * a_m, v[k].y + u.y * along + n.y * a_m, s.phi});
        }
    }
    return bars;
}

std::vector<TStandardBar> Circle_Bars(const TStandardSection& s) {
    // r is the radius of the bar centres: D / 2 less c_nom + stirrup + phi / 2, converted to m.
    const double r = s.D / 2 - (s.cover + s.stirrup + s.phi / 2) / 1000.0;
    std::vector<TStandardBar> bars;
    for (int i = 0; i < s.n; ++i) {
        // Starts on the +x axis and runs counter-clockwise, unlike the clockwise outline.
        const double angle = 2 * pi * i / s.n;
        double x = r * std::cos(angle), y = r * std::sin(angle);
        if (std::abs(x) < axis_noise) x = 0.0;
        if (std::abs(y) < axis_noise) y = 0.0;
        bars.push_back({x, y, s.phi});
    }
    return bars;
}

// 8.2(2): max(phi, d_g + 5 mm, 20 mm) clear between any two bars, phi the
// larger of the two.
void Check_Spacing(const std::vector<TStandardBar>& bars, double aggregate_mm) {
    // Every pair is compared, so the work grows with the square of the bar count.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        for (std::size_t j = i + 1; j < bars.size(); ++j) {
            const TStandardBar &a = bars[i], &b = bars[j];
            // The clear distance between bar surfaces in m: the centre distance less the two
            // radii, with phi in mm, hence / 2000.
            const double clear = std::hypot(a.x - b.x, a.y - b.y) - (a.phi + b.phi) / 2000.0;
            // Example: two bars of 16 mm with d_g = 16 mm need max(16, 16, 21, 20) = 21 mm clear.
            const double least = std::max({a.phi, b.phi, aggregate_mm + 5.0, 20.0}) / 1000.0;
            // Bars are named by their 1-based position in layout order.
            if (clear < least - spacing_slack)
                throw Skorva_Error(Err::standard_bars_too_close,
                                   {std::to_string(i + 1), std::to_string(j + 1),
                                    num_text::Format_Fixed(clear * 1000.0, 0, 1),
                                    num_text::Format_Fixed(least * 1000.0, 0, 1)});
        }
    }
}

} // namespace

int Standard_Bar_Count(const TStandardSection& s) {
    // A section without bars has none, whatever its counts.
    if (!s.with_bars) return 0;
    // Counts are formed in long long and clamped into int, so huge inputs give a large count
    // instead of overflowing, and negative results stop at -1.
    auto clamp = [](long long v) { return int(std::clamp<long long>(v, -1, 1'000'000)); };
    switch (s.shape) {
    case TShape::rectangle:
    case TShape::hollow_rectangle:
        // Corners shared by two sides are counted once: nx = 4 and ny = 3 give 2 (4 + 3) - 4 = 10.
        return clamp(2 * (static_cast<long long>(s.nx) + s.ny) - 4);
    case TShape::circle:
    case TShape::hollow_circle:
        return s.n;
    case TShape::tee:
        // Each corner carries its bar plus the middle bars of the edge after it: a T with middle =
        // 2 gives 8 × 3 = 24, and an L has six corners.
        return clamp(8 * (1 + static_cast<long long>(s.middle)));
    case TShape::ell:
        return clamp(6 * (1 + static_cast<long long>(s.middle)));
    }
    return 0;
}

TStandardLayout Build_Standard_Section(const TStandardSection& s, TLayoutChecks checks) {
    // Sizes are checked even without bars. Bar inputs are checked only with bars, and the
    // thickness and spacing checks only under full.
    Check_Sizes(s);
    if (s.with_bars) {
        Check_Bar_Inputs(s);
        if (checks == TLayoutChecks::full) Check_Thickness(s);
    }
    TStandardLayout layout;
    TVertices outline;
    std::vector<int> middle;
    switch (s.shape) {
    case TShape::rectangle:
    case TShape::hollow_rectangle:
        outline = Rectangle_Vertices(s.b / 2, s.h / 2);
        // One entry per edge in outline order: top and bottom get nx - 2 and the sides ny - 2,
        // since nx and ny include the corner bars.
        middle = {s.nx - 2, s.ny - 2, s.nx - 2, s.ny - 2};
        layout.half_x = s.b / 2, layout.half_y = s.h / 2;
        break;
    case TShape::circle:
    case TShape::hollow_circle:
        outline = Circle_Vertices(s.D / 2);
        layout.half_x = layout.half_y = s.D / 2;
        break;
    case TShape::tee:
        outline = Tee_Vertices(s);
        layout.half_x = s.b / 2, layout.half_y = s.h / 2;
        break;
    case TShape::ell:
        outline = Ell_Vertices(s);
        layout.half_x = s.b / 2, layout.half_y = s.h / 2;
        break;
    }
    Add_Region(layout.contour, outline);
    // An opening is a second region inside the outer one: the walls tx and ty shrink each half
    // size, and the wall t shrinks the radius.
    if (s.shape == TShape::hollow_rectangle)
        Add_Region(layout.contour, Rectangle_Vertices(s.b / 2 - s.tx, s.h / 2 - s.ty));
    if (s.shape == TShape::hollow_circle)
        Add_Region(layout.contour, Circle_Vertices(s.D / 2 - s.t));
    // Without bars only the contour is returned, and no spacing check runs.
    if (!s.with_bars) return layout;
    // A T or L has no per-edge list, so every edge gets s.middle; rectangles use their own list.
    if (Shape_Is_Round(s.shape))
        layout.bars = Circle_Bars(s);
    else
        layout.bars = Polygon_Bars(
            outline, middle.empty() ? std::vector<int>(outline.size(), s.middle) : middle, s);
    // Spacing is checked on the finished positions, so it also catches crowding the thickness
    // check cannot see, such as many middle bars on a short edge.
    if (checks == TLayoutChecks::full) Check_Spacing(layout.bars, s.aggregate);
    return layout;
}

TDataFile Standard_Section_Data(const TStandardSection& section, const TDataTexts& base,
                                TLayoutChecks checks) {
    const TStandardLayout layout = Build_Standard_Section(section, checks);
    TDataFile data;
    data.texts = base;
    // The bars in base are dropped, and only the layout's bars are written.
    data.texts.bars.clear();
    for (const TStandardBar& bar : layout.bars)
        data.texts.bars.push_back({Text(bar.x), Text(bar.y), Bar_Area_Text(bar.phi)});
    data.texts.licz_pret = std::to_string(layout.bars.size());
    // The box is centred on the origin and built from the layout's half sizes.
    data.texts.box_Xmin = -layout.half_x, data.texts.box_Xmax = layout.half_x;
    data.texts.box_Ymin = -layout.half_y, data.texts.box_Ymax = layout.half_y;
    data.contour = layout.contour;
    data.standard = section;
    return data;
}

TContourMeasures Contour_Measures(const TContour& contour) {
    TContourMeasures m;
    std::size_t first = 0;
    for (std::size_t r = 0; r < contour.region_lines.size(); ++r) {
        // A negative count is read as zero, and the inner loop stops at the last stored line, so
        // counts that disagree with the lines cannot read past them.
        const std::size_t count = std::size_t(std::max(contour.region_lines[r], 0));
        double twice = 0.0; // shoelace, either sense of travel
        for (std::size_t k = first; k < first + count && k < contour.contour_lines.size(); ++k) {
            const TLineRec& l = contour.contour_lines[k];
            // Example: a 0.4 by 0.6 rectangle gives |twice| = 0.48 and an area of 0.24.
            twice += l.x_pocz * l.y_kon - l.x_kon * l.y_pocz;
            // The perimeter is summed only for the first region, so openings do not add to it.
            if (r == 0) m.outer_perimeter += std::hypot(l.x_kon - l.x_pocz, l.y_kon - l.y_pocz);
        }
        // The first region is the outer one and adds; every later region is an opening and
        // subtracts.
        m.area += (r == 0 ? 0.5 : -0.5) * std::abs(twice);
        first += count;
    }
    return m;
}

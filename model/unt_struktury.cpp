#include "model/unt_struktury.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "text/num_text.h"
#include "text/skorva_error.h"

void TGlobal::Fill_Xi_Table() {
    xi_table.assign(curve_points, 0.0);
    xi_table[0] = 0.0001;
    // Each depth is i * 0.01 computed afresh, so no rounding piles up.
    for (int i = 1; i < curve_points - 1; ++i)
        xi_table[std::size_t(i)] = i * 0.01;
    xi_table[curve_points - 1] = 5000.0;
}

void TGlobal::Build_Mass_Points() {
    if (region_lines.empty()) return; // no contour: the previous grid stays
    if (div_x < 1 || div_y < 1)
        throw Skorva_Error(Err::grid_divisions_below_one,
                           {std::to_string(div_x), std::to_string(div_y)});
    mass_points.clear();
    mass_points.assign(std::size_t(div_y), std::vector<TMassPoint>(std::size_t(div_x)));
    const double dx = (Xmax - Xmin) / div_x;
    const double dy = (Ymax - Ymin) / div_y;
    std::vector<double> xs(static_cast<std::size_t>(div_x)), ys(static_cast<std::size_t>(div_y));
    for (int j = 0; j < div_x; ++j)
        xs[std::size_t(j)] = Xmin + (j + 0.5) * dx;
    for (int i = 0; i < div_y; ++i)
        ys[std::size_t(i)] = Ymax - (i + 0.5) * dy;
    for (int i = 0; i < div_y; ++i) {
        auto& row = mass_points[std::size_t(i)];
        for (int j = 0; j < div_x; ++j) {
            TMassPoint& p = row[std::size_t(j)];
            p.x = xs[std::size_t(j)];
            p.y = ys[std::size_t(i)];
        }
    }
    if (!Mark_Inside_By_Columns(xs, ys)) {
        for (auto& row : mass_points)
            for (TMassPoint& p : row)
                p.inside = Point_In_Section(p.x, p.y);
    }
}

void TGlobal::Compute_Centroid() {
    long long count = 0;
    double sum_x = 0.0, sum_y = 0.0;
    for (const auto& row : mass_points) {
        for (const TMassPoint& p : row) {
            if (!p.inside) continue;
            ++count;
            sum_x += p.x;
            sum_y += p.y;
        }
    }
    if (count == 0) {
        throw Skorva_Error(Err::no_inside_cell);
    }
    x_sc = sum_x / double(count);
    y_sc = sum_y / double(count);
}

void TGlobal::Centre_Lines() {
    const double cx = (Xmax + Xmin) / 2;
    const double cy = (Ymax + Ymin) / 2;
    const std::size_t n =
        std::min(std::size_t(line_count < 0 ? 0 : line_count), contour_lines.size());
    for (std::size_t k = 0; k < n; ++k) {
        TLineRec& l = contour_lines[k];
        l.x_pocz -= cx;
        l.x_kon -= cx;
        l.y_pocz -= cy;
        l.y_kon -= cy;
    }
}

namespace {

// The ray from (x, y) towards increasing y crosses the line. The half-open
// interval in x means a vertical line is never crossed and a vertex shared by
// two lines is counted once.
bool Ray_Crosses(const TLineRec& l, double x, double y) {
    const double x1 = l.x_pocz, y1 = l.y_pocz, x2 = l.x_kon, y2 = l.y_kon;
    const double lo = x1 < x2 ? x1 : x2;
    const double hi = x1 < x2 ? x2 : x1;
    if (!(lo < x && x <= hi)) return false;
    double xL, yL, xR, yR;
    if (x2 > x1) {
        xL = x1, yL = y1, xR = x2, yR = y2;
    } else {
        xL = x2, yL = y2, xR = x1, yR = y1;
    }
    return (yR - yL) * (x - xL) > (y - yL) * (xR - xL);
}

} // namespace

bool TGlobal::Point_In_Section(double x, double y) const {
    if (region_lines.empty()) return false;
    const std::size_t total = contour_lines.size();
    std::size_t first = 0;
    bool outer = false;
    bool in_opening = false;
    // Counts that run past the end of the line list are cut short rather
    // than read outside it.
    for (std::size_t r = 0; r < region_lines.size(); ++r) {
        const int count = region_lines[r] < 0 ? 0 : region_lines[r];
        const std::size_t last = std::min(total, first + std::size_t(count));
        bool flag = false;
        for (std::size_t k = first; k < last; ++k)
            if (Ray_Crosses(contour_lines[k], x, y)) flag = !flag;
        if (r == 0) {
            outer = flag;
        } else if (flag) {
            in_opening = true;
        }
        first = last;
    }
    return outer && !in_opening;
}

// The inside flags of the whole grid, the same as Point_In_Section cell by
// cell, in time proportional to the cells plus the crossings of the lines with
// the grid's columns. The ray of Point_In_Section runs up a column, so per
// column only the lines spanning its x matter, and each such line crosses the
// rays of the column's cells below one row and misses those above: the test
// (yR - yL)(x - xL) > (y - yL)(xR - xL), evaluated exactly as there, is
// monotone in y (rounding is monotone, xR - xL > 0), so a binary search over
// the rows finds that row. A sweep down the column then flips the parity of
// each line's region from its row on. False (nothing marked) when the grid is
// not ordered or a value is so large that a product could be NaN: the caller
// then tests cell by cell.
bool TGlobal::Mark_Inside_By_Columns(const std::vector<double>& xs, const std::vector<double>& ys) {
    // |v| <= 1e300: differences stay finite, so products never give NaN
    const auto tame = [](double v) { return std::fabs(v) <= 1e300; };
    for (std::size_t j = 0; j < xs.size(); ++j)
        if (!tame(xs[j]) || (j > 0 && !(xs[j - 1] <= xs[j]))) return false;
    for (std::size_t i = 0; i < ys.size(); ++i)
        if (!tame(ys[i]) || (i > 0 && !(ys[i - 1] >= ys[i]))) return false;

    // The region of each line, cut short as Point_In_Section cuts the counts.
    struct TSpan {
        std::size_t line;
        int region;
        std::size_t first_column, end_column; // columns with lo < x <= hi
    };
    std::vector<TSpan> spans;
    const std::size_t total = contour_lines.size();
    std::size_t first = 0;
    for (std::size_t r = 0; r < region_lines.size(); ++r) {
        const int count = region_lines[r] < 0 ? 0 : region_lines[r];
        const std::size_t last = std::min(total, first + std::size_t(count));
        for (std::size_t k = first; k < last; ++k) {
            const TLineRec& l = contour_lines[k];
            if (!tame(l.x_pocz) || !tame(l.y_pocz) || !tame(l.x_kon) || !tame(l.y_kon))
                return false;
            const double lo = std::min(l.x_pocz, l.x_kon), hi = std::max(l.x_pocz, l.x_kon);
            const auto at_or_below = [](double bound) {
                return [bound](double x) { return x <= bound; };
            };
            const std::size_t a = std::size_t(
                std::partition_point(xs.begin(), xs.end(), at_or_below(lo)) - xs.begin());
            const std::size_t b = std::size_t(
                std::partition_point(xs.begin(), xs.end(), at_or_below(hi)) - xs.begin());
            if (a < b) spans.push_back({k, int(r), a, b});
        }
        first = last;
    }
    // lines by their first column, in list order within a column
    std::stable_sort(spans.begin(), spans.end(), [](const TSpan& p, const TSpan& q) {
        return p.first_column < q.first_column;
    });

    const std::size_t rows = ys.size();
    std::vector<const TSpan*> active;
    std::vector<std::pair<std::size_t, int>> crossings; // (first row below the line, region)
    std::vector<char> odd(region_lines.size(), 0);
    std::size_t next = 0;
    for (std::size_t j = 0; j < xs.size(); ++j) {
        const double x = xs[j];
        std::erase_if(active, [j](const TSpan* s) { return s->end_column <= j; });
        for (; next < spans.size() && spans[next].first_column == j; ++next)
            active.push_back(&spans[next]);
        crossings.clear();
        for (const TSpan* s : active) {
            const TLineRec& l = contour_lines[s->line];
            double xL, yL, xR, yR;
            if (l.x_kon > l.x_pocz) {
                xL = l.x_pocz, yL = l.y_pocz, xR = l.x_kon, yR = l.y_kon;
            } else {
                xL = l.x_kon, yL = l.y_kon, xR = l.x_pocz, yR = l.y_pocz;
            }
            const double above = (yR - yL) * (x - xL);
            const auto misses = [&](double y) { return !(above > (y - yL) * (xR - xL)); };
            const std::size_t row =
                std::size_t(std::partition_point(ys.begin(), ys.end(), misses) - ys.begin());
            if (row < rows) crossings.emplace_back(row, s->region);
        }
        std::sort(crossings.begin(), crossings.end());
        bool outer = false;
        long long odd_openings = 0;
        std::size_t c = 0;
        for (std::size_t i = 0; i < rows; ++i) {
            for (; c < crossings.size() && crossings[c].first == i; ++c) {
                const int r = crossings[c].second;
                char& flag = odd[std::size_t(r)];
                flag = char(!flag);
                if (r == 0)
                    outer = flag;
                else
                    odd_openings += flag ? 1 : -1;
            }
            mass_points[i][j].inside = outer && odd_openings == 0;
        }
        for (const auto& [row, r] : crossings)
            odd[std::size_t(r)] = 0;
    }
    return true;
}

void TGlobal::Clear_Model() {
    mass_points.clear();
    xi_table.clear();
    bars.clear();
    region_lines.clear();
    contour_lines.clear();
}

long long TGlobal::Inside_Count() const {
    long long count = 0;
    for (const auto& row : mass_points)
        for (const TMassPoint& p : row)
            if (p.inside) ++count;
    return count;
}

double Read_Bar_Value(const std::string& text, int bar, int field) {
    if (auto v = num_text::Parse_Float(text)) return *v;
    static const Err places[3] = {Err::ctx_bar_x, Err::ctx_bar_y, Err::ctx_bar_area};
    Convert_Error e(Err::not_a_float, {text});
    e.Add_Context(places[field >= 0 && field < 3 ? field : 0], {std::to_string(bar)});
    throw e;
}

namespace {

// A grid beyond this would need gigabytes before the first frame; it is
// refused with a message rather than left to exhaust the memory.
void Check_Cell_Count(int nx, int ny) {
    constexpr long long max_cells = 25'000'000;
    if ((long long)nx * ny > max_cells) {
        throw Skorva_Error(Err::grid_too_many_cells,
                           {std::to_string(nx), std::to_string(ny), std::to_string(max_cells)});
    }
}

// What overflows first in a section too large for the numbers: the cell
// area, the centroid, the resultant forces and moments of a frame, and the
// frame's running sums of the concrete (moments up to v² weighted by x or y,
// summed over the cells before the cell area multiplies them). Each is
// bounded here from the model alone; a bound above `limit` (room left for
// the rounding of the sums and for the surface built from them) refuses the
// section. The message names its size: its largest length in metres.
constexpr double section_limit = 1e300;

double Section_Size(const TGlobal& n) {
    double size =
        std::max({std::fabs(n.Xmin), std::fabs(n.Xmax), std::fabs(n.Ymin), std::fabs(n.Ymax)});
    for (const TBarRec& b : n.bars)
        size = std::max({size, std::fabs(b.x), std::fabs(b.y), std::sqrt(std::fabs(b.area))});
    return size;
}

[[noreturn]] void Section_Too_Large(const TGlobal& n) {
    throw Skorva_Error(Err::section_too_large, {num_text::Format_General(Section_Size(n))});
}

bool Within_Limit(double v) {
    return std::isfinite(v) && std::fabs(v) <= section_limit;
}

double Cell_Area(const TGlobal& n) {
    return ((n.Xmax - n.Xmin) / n.div_x) * ((n.Ymax - n.Ymin) / n.div_y);
}

// Before the grid is built: its cells must have an area.
void Check_Cell_Area(const TGlobal& n) {
    if (!Within_Limit(Cell_Area(n)) || !Within_Limit(n.Xmax - n.Xmin) ||
        !Within_Limit(n.Ymax - n.Ymin))
        Section_Too_Large(n);
}

// After the centroid: what a frame will sum from this grid and these bars.
void Check_Resultants(const TGlobal& n) {
    if (!Within_Limit(n.x_sc) || !Within_Limit(n.y_sc)) Section_Too_Large(n);
    const double cells = double(n.Inside_Count());
    double steel_area = 0.0; // m²
    for (const TBarRec& b : n.bars)
        steel_area += std::fabs(b.area);
    // A lever about the centroid, after any rotation of the axes.
    const double arm = 2 * Section_Size(n) + std::fabs(n.x_sc) + std::fabs(n.y_sc) + 1.0;
    // The bounds at a stress of `stress` kPa.
    auto in_range = [&](double stress) {
        const double force = stress * (cells * Cell_Area(n) + steel_area); // kN
        const double moment = force * arm;                                 // kNm
        const double sums = stress * cells * arm * arm * arm;
        return Within_Limit(force) && Within_Limit(moment) && Within_Limit(sums);
    };
    // The size is to blame when even a stress of 1000 MPa (more than any
    // concrete or reinforcing steel carries) overflows; otherwise the
    // materials are, whose stresses reach 1000 fcd and 1000 fyd kPa.
    constexpr double strong_material = 1000.0 * 1000.0; // kPa
    if (!in_range(strong_material)) Section_Too_Large(n);
    if (!in_range(1000 * std::max(std::fabs(n.fcd), std::fabs(n.fyd))))
        throw Skorva_Error(Err::materials_out_of_range);
}

void Check_Contour(const std::vector<int>& region_lines, const TTab_Obiekt_LCA& contour_lines) {
    if (region_lines.empty() || contour_lines.empty()) {
        throw Skorva_Error(Err::no_contour);
    }
    long long sum = 0;
    for (int n : region_lines) {
        if (n < 0) throw Skorva_Error(Err::region_count_negative);
        sum += n;
    }
    if (sum > (long long)contour_lines.size()) {
        throw Skorva_Error(Err::regions_exceed_lines);
    }
}

// Writes every field of the new model except the contour, which the caller
// has already placed in it. Raises before anything reaches the caller's model.
void Fill_Into(TGlobal& n, const TDataTexts& texts) {
    using namespace num_text;
    Check_Contour(n.region_lines, n.contour_lines);
    n.line_count = int(n.contour_lines.size());
    n.opening_count = int(n.region_lines.size()) - 1;

    n.Xmin = texts.box_Xmin;
    n.Ymin = texts.box_Ymin;
    n.Xmax = texts.box_Xmax;
    n.Ymax = texts.box_Ymax;
    n.x_sc = 0.0;
    n.y_sc = 0.0;

    n.div_x = Str_To_Int_Def(texts.podzX, 50);
    n.div_y = Str_To_Int_Def(texts.podzY, 100);
    if (n.div_x < 1 || n.div_y < 1) {
        throw Skorva_Error(Err::grid_divisions_below_one,
                           {std::to_string(n.div_x), std::to_string(n.div_y)});
    }
    Check_Cell_Count(n.div_x, n.div_y);
    int bar_count = Str_To_Int_Def(texts.licz_pret, 4);
    if (bar_count < 0) bar_count = 0;
    if (bar_count > max_bars) {
        throw Skorva_Error(Err::too_many_bars,
                           {std::to_string(max_bars), std::to_string(bar_count)});
    }
    if (std::size_t(bar_count) > texts.bars.size()) {
        throw Skorva_Error(Err::bar_count_exceeds_rows,
                           {std::to_string(bar_count), std::to_string(texts.bars.size())});
    }
    n.bar_count = bar_count;
    n.cut_N = 1000.0;

    n.fck = Str_To_Float_Def(texts.fck, 50.0);
    n.partial_factor = Str_To_Float_Def(texts.wsp, 1.4);
    if (n.partial_factor == 0.0) throw Skorva_Error(Err::partial_factor_zero);
    n.fcd = n.fck / n.partial_factor;
    n.fyd = Str_To_Float_Def(texts.fyd, 435.0);
    n.Es = Str_To_Float_Def(texts.Es, 200.0);
    if (n.Es == 0.0) throw Skorva_Error(Err::modulus_zero);
    n.eps_yd = n.fyd / n.Es;
    if (!std::isfinite(n.fcd) || !std::isfinite(n.eps_yd)) {
        throw Skorva_Error(Err::materials_out_of_range);
    }

    n.bars.assign(std::size_t(bar_count), TBarRec{});
    for (int i = 0; i < bar_count; ++i) {
        double v[3];
        for (int f = 0; f < 3; ++f) {
            v[f] = Read_Bar_Value(texts.bars[std::size_t(i)][std::size_t(f)], i + 1, f);
        }
        n.bars[std::size_t(i)] = TBarRec{v[0], v[1], v[2] / 10000};
    }

    n.Fill_Xi_Table();
    Check_Cell_Area(n);
    n.Build_Mass_Points();
    n.Compute_Centroid(); // raises when no cell lies inside
    Check_Resultants(n);
}

TGlobal New_Model_Base(const TGlobal& g) {
    // The unit of the last drawing does not come from the texts: it carries over.
    TGlobal n;
    n.dxf_scale = g.dxf_scale;
    return n;
}

} // namespace

bool Fill_Model(TGlobal& g, const TDataTexts& texts) {
    return Fill_Model(g, texts, TContour{g.region_lines, g.contour_lines});
}

bool Fill_Model(TGlobal& g, const TDataTexts& texts, const TContour& contour) {
    TGlobal n = New_Model_Base(g);
    n.region_lines = contour.region_lines;
    n.contour_lines = contour.contour_lines;
    Fill_Into(n, texts);
    g = std::move(n);
    return true;
}

void Regrid_Model(TGlobal& g, int nx, int ny) {
    if (nx >= 1 && ny >= 1) Check_Cell_Count(nx, ny); // fewer: Build_Mass_Points says so
    TGlobal grid;
    grid.Xmin = g.Xmin;
    grid.Ymin = g.Ymin;
    grid.Xmax = g.Xmax;
    grid.Ymax = g.Ymax;
    grid.line_count = g.line_count;
    grid.opening_count = g.opening_count;
    grid.region_lines = g.region_lines;
    grid.contour_lines = g.contour_lines;
    grid.div_x = nx;
    grid.div_y = ny;
    grid.fcd = g.fcd;
    grid.fyd = g.fyd;
    grid.bars = g.bars;
    if (nx >= 1 && ny >= 1) Check_Cell_Area(grid);
    grid.Build_Mass_Points();
    grid.Compute_Centroid();
    Check_Resultants(grid);
    g.div_x = nx;
    g.div_y = ny;
    g.mass_points.swap(grid.mass_points);
    g.x_sc = grid.x_sc;
    g.y_sc = grid.y_sc;
}

double Centred(double value, double centre) {
    const double v = value - centre;
    return std::abs(v) < centring_noise ? 0.0 : v;
}

void Centre_Section(TContour& contour, TDataTexts& texts) {
    const double cx = (texts.box_Xmax + texts.box_Xmin) / 2;
    const double cy = (texts.box_Ymax + texts.box_Ymin) / 2;
    for (TLineRec& l : contour.contour_lines) {
        l.x_pocz = Centred(l.x_pocz, cx);
        l.x_kon = Centred(l.x_kon, cx);
        l.y_pocz = Centred(l.y_pocz, cy);
        l.y_kon = Centred(l.y_kon, cy);
    }
    texts.box_Xmin = Centred(texts.box_Xmin, cx);
    texts.box_Xmax = Centred(texts.box_Xmax, cx);
    texts.box_Ymin = Centred(texts.box_Ymin, cy);
    texts.box_Ymax = Centred(texts.box_Ymax, cy);
}

namespace {

// Half the width and half the height of the built-in section, m.
constexpr double default_half_x = 0.2, default_half_y = 0.3;

} // namespace

TContour Default_Contour() {
    constexpr double a = default_half_x, b = default_half_y;
    TContour contour;
    contour.region_lines = {4};
    const double pts[5][2] = {{-a, b}, {a, b}, {a, -b}, {-a, -b}, {-a, b}};
    for (int k = 0; k < 4; ++k) {
        TLineRec l;
        l.x_pocz = pts[k][0];
        l.y_pocz = pts[k][1];
        l.x_kon = pts[k + 1][0];
        l.y_kon = pts[k + 1][1];
        contour.contour_lines.push_back(l);
    }
    return contour;
}

void Default_Box(TDataTexts& texts) {
    texts.box_Xmin = -default_half_x;
    texts.box_Ymin = -default_half_y;
    texts.box_Xmax = default_half_x;
    texts.box_Ymax = default_half_y;
}

void Default_Section(TContour& contour, TDataTexts& texts) {
    texts = TDataTexts{};
    Default_Box(texts);
    contour = Default_Contour();
    Centre_Section(contour, texts);
}

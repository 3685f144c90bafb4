/*
 * Builds small test sections in code. Polygons become closed loops of line records. Whole models
 * are filled from the default section's texts with a chosen grid, bar rows and concrete text, or
 * with a rectangular hole added to the contour.
 */
#include "tests/common/model_fixtures.h"

std::vector<TLineRec> Polygon_Lines(const std::vector<TPoint2D>& v) {
    std::vector<TLineRec> lines;
    for (std::size_t k = 0; k < v.size(); ++k) {
        const TPoint2D& a = v[k];
        // The modulo joins the last vertex back to the first, so n vertices give n lines; an empty
        // list gives no lines.
        const TPoint2D& b = v[(k + 1) % v.size()];
        TLineRec l;
        l.x_pocz = a.x;
        l.y_pocz = a.y;
        l.x_kon = b.x;
        l.y_kon = b.y;
        lines.push_back(l);
    }
    return lines;
}

std::vector<TLineRec> Rectangle_Lines(double x0, double y0, double x1, double y1) {
    // The corners run top-left, top-right, bottom-right, bottom-left, which is clockwise when x0 <
    // x1 and y0 < y1.
    return Polygon_Lines({{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
}

TGlobal Default_Model(int nx, int ny, const std::vector<std::array<std::string, 3>>& bars,
                      const std::string& fck) {
    TContour contour;
    TDataTexts texts;
    Default_Section(contour, texts);
    texts.podzX = std::to_string(nx);
    texts.podzY = std::to_string(ny);
    texts.licz_pret = std::to_string(bars.size());
    texts.bars = bars;
    texts.fck = fck;
    TGlobal g;
    Fill_Model(g, texts, contour);
    return g;
}

std::vector<std::array<std::string, 3>> Four_Bars() {
    return {{"-0,15", "0,25", "4,02"},
            {"0,15", "0,25", "4,02"},
            {"0,15", "-0,25", "4,02"},
            {"-0,15", "-0,25", "4,02"}};
}

TGlobal Model_With_Opening() {
    TContour contour;
    TDataTexts texts;
    Default_Section(contour, texts);
    const auto hole = Rectangle_Lines(0.0, -0.1, 0.2, 0.1);
    contour.contour_lines.insert(contour.contour_lines.end(), hole.begin(), hole.end());
    // This splits contour_lines into two runs of four lines; the second run is the hole appended
    // just above.
    contour.region_lines = {4, 4};
    texts.podzX = "20";
    texts.podzY = "30";
    TGlobal g;
    Fill_Model(g, texts, contour);
    return g;
}

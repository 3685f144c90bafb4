/*
 * Builds the benchmark sections in memory as the texts and contour that a data file would hold, so
 * no file is read. Bench_Data fills a TDataFile for one section. Each outline polygon becomes
 * closed line records, with its edge count in region_lines. The bounding box and the bar texts use
 * decimal commas, and the grid, bar count and fck become text fields. Bench_Model passes those
 * texts and that contour to Fill_Model to get a TGlobal, and Section_Name gives the label the
 * tables print.
 */
#include "bench/sections.h"

#include <array>
#include <vector>

namespace {

// Appends one closed loop: edge k runs from vertex k to vertex k+1, and the modulo makes the last
// edge return to vertex 0, so four corners give four lines. The count pushed to region_lines is
// the number of lines this loop added. An empty list adds no lines and a count of 0, and the
// modulo is never reached.
void Add_Polygon(TContour& contour, const std::vector<TPoint2D>& v) {
    for (std::size_t k = 0; k < v.size(); ++k) {
        TLineRec l;
        l.x_pocz = v[k].x;
        l.y_pocz = v[k].y;
        l.x_kon = v[(k + 1) % v.size()].x;
        l.y_kon = v[(k + 1) % v.size()].y;
        contour.contour_lines.push_back(l);
    }
    contour.region_lines.push_back(int(v.size()));
}

void Set_Box(TDataTexts& t, double x0, double y0, double x1, double y1) {
    t.box_Xmin = x0;
    t.box_Ymin = y0;
    t.box_Xmax = x1;
    t.box_Ymax = y1;
}

} // namespace

const char* Section_Name(TBenchSection s) {
    switch (s) {
    case TBenchSection::Default_Four_Bars:
        return "default 0.4 x 0.6 m, four bars";
    case TBenchSection::Default_No_Bars:
        return "default 0.4 x 0.6 m, no bars";
    case TBenchSection::Hollow_Box:
        return "hollow box 0.8 x 1.2 m, walls 0.15 m, 16 bars";
    case TBenchSection::T_Beam:
        return "T-beam 1.0 x 0.8 m, 7 bars";
    }
    return "?";
}

TDataFile Bench_Data(TBenchSection s, int div_x, int div_y, const std::string& fck) {
    TDataFile data;
    TContour& contour = data.contour;
    TDataTexts& texts = data.texts;
    switch (s) {
    case TBenchSection::Default_Four_Bars:
    case TBenchSection::Default_No_Bars:
        Add_Polygon(contour, {{-0.2, 0.3}, {0.2, 0.3}, {0.2, -0.3}, {-0.2, -0.3}});
        Set_Box(texts, -0.2, -0.3, 0.2, 0.3);
        if (s == TBenchSection::Default_Four_Bars) {
            texts.bars = {{"-0,15", "0,25", "4,02"},
                          {"0,15", "0,25", "4,02"},
                          {"0,15", "-0,25", "4,02"},
                          {"-0,15", "-0,25", "4,02"}};
        }
        break;
    case TBenchSection::Hollow_Box: {
        // Two loops, outer 0.8 x 1.2 first and then the 0.5 x 0.9 opening, each adding four lines
        // and its own region_lines entry.
        Add_Polygon(contour, {{-0.4, 0.6}, {0.4, 0.6}, {0.4, -0.6}, {-0.4, -0.6}});
        Add_Polygon(contour, {{-0.25, 0.45}, {0.25, 0.45}, {0.25, -0.45}, {-0.25, -0.45}});
        Set_Box(texts, -0.4, -0.6, 0.4, 0.6);
        // Five bars along the top and bottom rows and three on each side give 5·2 + 3·2 = 16 bars.
        // The side bars use y = -0.27, 0 and 0.27, so none of them lands on a top or bottom bar.
        const char* xs[] = {"-0,34", "-0,17", "0", "0,17", "0,34"};
        for (const char* x : xs) {
            texts.bars.push_back({x, "0,54", "3,14"});
            texts.bars.push_back({x, "-0,54", "3,14"});
        }
        for (const char* y : {"-0,27", "0", "0,27"}) {
            texts.bars.push_back({"-0,34", y, "3,14"});
            texts.bars.push_back({"0,34", y, "3,14"});
        }
        break;
    }
    case TBenchSection::T_Beam:
        // Flange 1.0 x 0.15 on a web 0.3 wide, 0.8 high overall, centred box.
        Add_Polygon(contour, {{-0.5, 0.4},
                              {0.5, 0.4},
                              {0.5, 0.25},
                              {0.15, 0.25},
                              {0.15, -0.4},
                              {-0.15, -0.4},
                              {-0.15, 0.25},
                              {-0.5, 0.25}});
        Set_Box(texts, -0.5, -0.4, 0.5, 0.4);
        texts.bars = {{"-0,1", "-0,35", "4,91"}, {"0", "-0,35", "4,91"},
                      {"0,1", "-0,35", "4,91"},  {"-0,1", "-0,29", "4,91"},
                      {"0,1", "-0,29", "4,91"},  {"-0,45", "0,35", "1,13"},
                      {"0,45", "0,35", "1,13"}};
        break;
    }
    texts.podzX = std::to_string(div_x);
    texts.podzY = std::to_string(div_y);
    // Counted after the switch, so it always matches the bar list each case left: 4, 16 or 7 for
    // the sections with bars.
    texts.licz_pret = std::to_string(texts.bars.size());
    texts.fck = fck;
    return data;
}

TGlobal Bench_Model(TBenchSection s, int div_x, int div_y, const std::string& fck) {
    const TDataFile data = Bench_Data(s, div_x, div_y, fck);
    TGlobal g;
    Fill_Model(g, data.texts, data.contour);
    return g;
}

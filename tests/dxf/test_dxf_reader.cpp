// The DXF reader on small inline drawings and on drawings written by ezdxf
// (tests/data, made by make_dxf_fixtures.py) in several DXF versions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "files/unt_dxf.h"
#include "text/skorva_error.h"

namespace {

const std::string data_dir = std::string(SKORVA_SOURCE_DIR) + "/tests/data/";

// Joins pairs into DXF text, one item a line.
std::string Dxf(std::initializer_list<const char*> items, const char* eol = "\n") {
    std::string s;
    for (const char* i : items)
        s += std::string(i) + eol;
    return s;
}

TDxfImport Import(const std::string& text, double scale = 1.0) {
    std::istringstream in(text);
    return Import_Dxf(in, scale);
}

TDxfImport Import_File(const std::string& name, double scale) {
    std::ifstream in(data_dir + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return Import_Dxf(in, scale);
}

std::string Error_Of(const std::string& text) {
    try {
        Import(text);
    } catch (const Skorva_Error& e) {
        return e.what();
    }
    return "(accepted)";
}

// A closed triangle as three LINE entities, with extra groups around.
const char* const triangle_mm[] = {
    "0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",  "8",  "0",      "62", "3",    "10", "0.0",
    "20", "0.0",     "30", "12.5",     "11", "400.0", "21", "0.0",    "31", "12.5", "0",  "LINE",
    "10", "400",     "20", "0",        "11", "0",     "21", "300",    "0",  "LINE", "10", "0",
    "20", "0",       "11", "0",        "21", "300",   "0",  "ENDSEC", "0",  "EOF"};

std::string Triangle(const char* eol = "\n") {
    std::string s;
    for (const char* i : triangle_mm)
        s += std::string(i) + eol;
    return s;
}

} // namespace

TEST(DxfReader, MillimetreLinesScaledToMetres) {
    const TDxfImport d = Import(Triangle(), 0.001);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({3}));
    const TLineRec& first = d.contour.contour_lines[0];
    EXPECT_DOUBLE_EQ(first.x_kon, 0.4); // 400 mm
    EXPECT_EQ(first.colour, 3);
    EXPECT_EQ(d.contour.contour_lines[1].colour, 0);
    EXPECT_DOUBLE_EQ(d.box.Xmin, 0.0);
    EXPECT_DOUBLE_EQ(d.box.Xmax, 0.4);
    EXPECT_DOUBLE_EQ(d.box.Ymax, 0.3);
    // CR LF, blanks around codes and values, no final EOF: the same drawing
    std::string crlf = Triangle("  \r\n");
    crlf.resize(crlf.find("0  \r\nENDSEC"));
    const TDxfImport e = Import("  " + crlf, 0.001);
    EXPECT_EQ(e.contour.region_lines, d.contour.region_lines);
    EXPECT_EQ(e.contour.contour_lines[2].y_pocz, d.contour.contour_lines[2].y_pocz);
}

TEST(DxfReader, GroupRules) {
    // colour after the last code of a LINE stays black; the late pair is skipped
    TDxfImport d = Import(
        Dxf({"0", "LINE", "10", "1", "20", "1", "11", "1", "21", "1", "62", "5", "0", "EOF"}));
    EXPECT_EQ(d.contour.contour_lines[0].colour, 0);
    // codes and names are case-sensitive: "line" is not an entity
    EXPECT_NE(Error_Of(Dxf({"0", "line", "10", "1", "20", "1", "11", "2", "21", "2"}))
                  .find("no line, polyline, circle or arc"),
              std::string::npos);
    // anything after "EOF" is not read
    d = Import(Dxf({"0", "LINE", "10", "0", "20", "0", "11", "0", "21", "0", "0", "EOF", "0",
                    "LINE", "10", "x"}));
    EXPECT_EQ(d.contour.contour_lines.size(), 1u);
    // an arc's angles are not scaled, its radius is; the box takes the whole circle
    d = Import(Dxf({"0", "ARC", "10", "1000", "20", "0", "40", "500", "50", "0", "51", "90"}),
               0.001);
    ASSERT_EQ(d.contour.contour_lines.size(), 18u);
    // the leftmost chord is the last one, ending at 90 degrees: angles are not scaled
    EXPECT_NEAR(d.contour.contour_lines[0].x_kon, 1.0, 1e-12);
    EXPECT_NEAR(d.contour.contour_lines[0].y_kon, 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(d.box.Xmin, 0.5);
    EXPECT_DOUBLE_EQ(d.box.Ymin, -0.5);
    EXPECT_DOUBLE_EQ(d.box.Xmax, 1.5);
    EXPECT_EQ(d.result, 1); // a quarter circle alone is open
    // far from the origin the box is still the drawing's own
    d = Import(
        Dxf({"0", "LINE", "10", "3000000", "20", "2000000", "11", "3000001", "21", "2000000"}));
    EXPECT_EQ(d.box.Xmin, 3000000.0);
    EXPECT_EQ(d.box.Ymin, 2000000.0);
}

TEST(DxfReader, BadDrawingsAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "holds no line, polyline, circle or arc"},
        {"only other entities", Dxf({"0", "LWPOLYLINE", "10", "0", "20", "0", "0", "EOF"}),
         "holds no line, polyline, circle or arc"},
        {"comma decimal", Dxf({"0", "LINE", "10", "0,5", "20", "0", "11", "1", "21", "1"}),
         "line 4 of the drawing: '0,5'"},
        {"nan", Dxf({"0", "CIRCLE", "10", "nan", "20", "0", "40", "1"}),
         "'nan' is not a valid floating point"},
        {"inf radius", Dxf({"0", "CIRCLE", "10", "0", "20", "0", "40", "inf"}), "'inf'"},
        {"colour not an integer", Dxf({"0", "LINE", "62", "red", "10", "0"}),
         "'red' is not a valid integer"},
        {"angle not a number",
         Dxf({"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "x", "51", "2"}), "(an angle"},
        {"cut off by the end", Dxf({"0", "LINE", "10", "0", "20", "0", "11", "1"}),
         "ends inside the LINE entity"},
        {"entity name last",
         Dxf({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1", "0", "CIRCLE"}),
         "ends inside the CIRCLE"},
        {"last code missing",
         Dxf({"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "0", "0", "EOF"}),
         "ends inside the ARC"},
        {"huge circle", Dxf({"0", "CIRCLE", "10", "1e308", "20", "0", "40", "1e308"}),
         "beyond the range"},
        {"arc of several turns",
         Dxf({"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "0", "51", "1e300"}),
         "more than one full turn"},
        {"a long line", "0\nLINE\n10\n" + std::string(100000, '1') + "\n", "longer than 65536"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Error_Of(c.text).find(c.message), std::string::npos) << Error_Of(c.text);
    }
    // a 1e300 coordinate is a number; the section is absurd but the reader is not the judge
    EXPECT_EQ(Import(Dxf({"0", "LINE", "10", "1e300", "20", "0", "11", "1e300", "21", "0"})).result,
              0);
    std::istringstream in("0\nLINE\n");
    EXPECT_THROW(Import_Dxf(in, 0.0), Skorva_Error);
}

TEST(DxfReader, DrawingsWrittenByEzdxf) {
    for (const char* version : {"r12", "r2000", "r2018"}) {
        SCOPED_TRACE(version);
        const std::string v = version;

        TDxfImport d = Import_File("rect_circle_" + v + ".dxf", 1.0);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4, 72}));
        EXPECT_EQ(d.contour.contour_lines[0].colour, 1);
        EXPECT_EQ(d.contour.contour_lines[4].colour, 5);
        EXPECT_DOUBLE_EQ(d.box.Xmin, -0.2);
        EXPECT_DOUBLE_EQ(d.box.Ymax, 0.3);

        d = Import_File("d_shape_" + v + ".dxf", 1.0);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({37}));

        d = Import_File("rect_mm_any_order_" + v + ".dxf", 0.001);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4}));
        EXPECT_DOUBLE_EQ(d.box.Xmin, 1.0);
        EXPECT_DOUBLE_EQ(d.box.Xmax, 1.4);
        EXPECT_DOUBLE_EQ(d.box.Ymin, 2.0);
        EXPECT_DOUBLE_EQ(d.box.Ymax, 2.6);

        d = Import_File("hollow_mm_" + v + ".dxf", 0.001);
        EXPECT_EQ(d.result, 0);
        // the opening comes from an insert; the frame on a switched-off layer is not read
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4, 4}));
        EXPECT_DOUBLE_EQ(d.box.Xmin, 5.0);
        EXPECT_DOUBLE_EQ(d.box.Xmax, 5.6);
        EXPECT_DOUBLE_EQ(d.box.Ymin, 3.0);
        EXPECT_DOUBLE_EQ(d.box.Ymax, 3.6);
        EXPECT_EQ(d.contour.contour_lines[4].colour, 1);
    }
    const TDxfImport open = Import_File("open_contour_r2000.dxf", 1.0);
    EXPECT_EQ(open.result, 1);
    EXPECT_EQ(Dxf_Assembly_Error(open.result), Err::dxf_outer_not_closed);
    EXPECT_EQ(Dxf_Assembly_Error(2), Err::dxf_inner_not_closed);
    EXPECT_EQ(Dxf_Assembly_Error(0), std::nullopt);
    // a closed polyline is the rectangle it draws
    const TDxfImport poly = Import_File("polyline_only_r2000.dxf", 1.0);
    EXPECT_EQ(poly.result, 0);
    EXPECT_EQ(poly.contour.region_lines, std::vector<int>({4}));
    EXPECT_DOUBLE_EQ(poly.box.Xmax, 0.4);
}

// 200 000 separate segments (millimetres): the leftmost one is chained and
// nothing joins it, so the outer contour stops at its end; every other
// segment stays unchained. (Its time is measured by skorva-bench.)
TEST(DxfReader, LargeDrawingThatNeverClosesIsRefused) {
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (int k = 199999; k >= 0; --k) {
        const int x = k * 2; // separate segments, the leftmost written last
        s += "0\nLINE\n8\n0\n10\n" + std::to_string(x) + "\n20\n0\n11\n" + std::to_string(x + 1) +
             "\n21\n1\n";
    }
    s += "0\nENDSEC\n0\nEOF\n";
    const TDxfImport d = Import(s, 0.001);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(Dxf_Assembly_Error(d.result), Err::dxf_outer_not_closed);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({1}));
    ASSERT_EQ(d.contour.contour_lines.size(), 200000u);
    EXPECT_EQ(d.contour.contour_lines[0].x_pocz, 0.0);
    EXPECT_EQ(d.contour.contour_lines[0].x_kon, 0.001);
    EXPECT_EQ(d.contour.contour_lines[1], TLineRec{}); // the rest are zero lines
    EXPECT_EQ(d.contour.contour_lines.back(), TLineRec{});
    EXPECT_EQ(d.open_x, 0.001);
    EXPECT_EQ(d.open_y, 0.001);
    EXPECT_DOUBLE_EQ(d.box.Xmax, 399.999);
}

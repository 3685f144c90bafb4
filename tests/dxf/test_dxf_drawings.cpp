// Drawings as CAD users make them: polylines with bulges, blocks inserted
// moved, rotated and scaled, dimensions, texts, hatches, layers that are off
// or frozen, paper space, bars drawn as circles, the unit in the header.
// The drawings of tests/data are written by ezdxf (make_dxf_fixtures.py); the
// twins "*_exploded_*" are the same drawings exploded by ezdxf itself into
// plain LINE, CIRCLE and ARC entities.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "files/unt_dxf.h"
#include "tests/common/test_system.h"
#include "text/skorva_error.h"

namespace {

const std::string data_dir = std::string(SKORVA_SOURCE_DIR) + "/tests/data/";
const char* const versions[] = {"r12", "r2000", "r2018"};

std::string Text_Of(const std::string& name) {
    std::ifstream in(data_dir + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TDxfImport Import_File(const std::string& name, double scale, const std::string& bars = {}) {
    std::istringstream in(Text_Of(name));
    return Import_Dxf(in, TDxfOptions{scale, bars});
}

TDxfImport Import_Text(const std::string& text, const std::string& bars = {}) {
    std::istringstream in(text);
    return Import_Dxf(in, TDxfOptions{1.0, bars});
}

std::string Error_Of(const std::string& text, const std::string& bars = {}) {
    try {
        Import_Text(text, bars);
    } catch (const Skorva_Error& e) {
        return e.what();
    }
    return "(accepted)";
}

// Joins items into DXF text, one a line.
std::string Dxf(std::initializer_list<std::string> items) {
    std::string s;
    for (const std::string& i : items)
        s += i + "\n";
    return s;
}

// Pieces of inline drawings.
std::string Line(double x1, double y1, double x2, double y2, const std::string& layer = "0") {
    return Dxf({"0", "LINE", "8", layer, "10", std::to_string(x1), "20", std::to_string(y1), "11",
                std::to_string(x2), "21", std::to_string(y2)});
}
std::string Square(double x, double y, double side, const std::string& layer = "0") {
    return Line(x, y, x + side, y, layer) + Line(x + side, y, x + side, y + side, layer) +
           Line(x + side, y + side, x, y + side, layer) + Line(x, y + side, x, y, layer);
}
std::string Circle(double x, double y, double r, const std::string& layer = "0") {
    return Dxf({"0", "CIRCLE", "8", layer, "10", std::to_string(x), "20", std::to_string(y), "40",
                std::to_string(r)});
}
std::string Arc(double x, double y, double r, double a, double b) {
    return Dxf({"0", "ARC", "10", std::to_string(x), "20", std::to_string(y), "40",
                std::to_string(r), "50", std::to_string(a), "51", std::to_string(b)});
}
std::string Block(const std::string& name, const std::string& content, double bx = 0,
                  double by = 0) {
    return Dxf({"0", "BLOCK", "2", name, "70", "0", "10", std::to_string(bx), "20",
                std::to_string(by)}) +
           content + Dxf({"0", "ENDBLK"});
}
std::string Insert(const std::string& name, double x, double y, double sx = 1, double sy = 1,
                   double rotation = 0, const std::string& layer = "0") {
    return Dxf({"0", "INSERT", "8", layer, "2", name, "10", std::to_string(x), "20",
                std::to_string(y), "41", std::to_string(sx), "42", std::to_string(sy), "50",
                std::to_string(rotation)});
}
std::string Section(const std::string& name, const std::string& content) {
    return Dxf({"0", "SECTION", "2", name}) + content + Dxf({"0", "ENDSEC"});
}
std::string Layer(const std::string& name, int colour, int flags) {
    return Dxf(
        {"0", "LAYER", "2", name, "70", std::to_string(flags), "62", std::to_string(colour)});
}
std::string Tables(const std::string& layers) {
    return Section("TABLES", Dxf({"0", "TABLE", "2", "LAYER"}) + layers + Dxf({"0", "ENDTAB"}));
}
std::string Lwpolyline(std::initializer_list<std::array<double, 3>> vertices, bool closed,
                       const std::string& count = "") {
    std::string s = Dxf({"0", "LWPOLYLINE", "8", "0", "70", closed ? "1" : "0"});
    if (!count.empty()) s += Dxf({"90", count});
    for (const auto& v : vertices)
        s += Dxf(
            {"10", std::to_string(v[0]), "20", std::to_string(v[1]), "42", std::to_string(v[2])});
    return s;
}
const std::string dxf_eof = Dxf({"0", "EOF"});

// Two sections are the same when they have the same regions and the same
// lines in the same order and colours, and (unless told otherwise) boxes, to
// rounding.
void Expect_Same_Section(const TDxfImport& a, const TDxfImport& b, double tolerance,
                         bool same_box = true) {
    EXPECT_EQ(a.result, b.result);
    ASSERT_EQ(a.contour.region_lines, b.contour.region_lines);
    ASSERT_EQ(a.contour.contour_lines.size(), b.contour.contour_lines.size());
    for (std::size_t k = 0; k < a.contour.contour_lines.size(); ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        const TLineRec& p = a.contour.contour_lines[k];
        const TLineRec& q = b.contour.contour_lines[k];
        EXPECT_NEAR(p.x_pocz, q.x_pocz, tolerance);
        EXPECT_NEAR(p.y_pocz, q.y_pocz, tolerance);
        EXPECT_NEAR(p.x_kon, q.x_kon, tolerance);
        EXPECT_NEAR(p.y_kon, q.y_kon, tolerance);
        EXPECT_EQ(p.colour, q.colour);
    }
    if (!same_box) return;
    EXPECT_NEAR(a.box.Xmin, b.box.Xmin, tolerance);
    EXPECT_NEAR(a.box.Xmax, b.box.Xmax, tolerance);
    EXPECT_NEAR(a.box.Ymin, b.box.Ymin, tolerance);
    EXPECT_NEAR(a.box.Ymax, b.box.Ymax, tolerance);
}

} // namespace

// The strongest check: each drawing with polylines (bulges both ways, a
// repeated vertex, closed by flag or by its last vertex) or with inserts
// (moved, rotated, scaled, nested, a block of lines scaled unevenly) gives
// the section of its twin that ezdxf exploded into plain entities.
TEST(DxfDrawings, SameSectionAsTheDrawingExplodedByEzdxf) {
    for (const char* version : versions) {
        for (const char* drawing : {"eq_polylines", "eq_inserts"}) {
            SCOPED_TRACE(std::string(drawing) + " " + version);
            const std::string v = version;
            const TDxfImport read = Import_File(std::string(drawing) + "_" + v + ".dxf", 0.001);
            const TDxfImport twin =
                Import_File(std::string(drawing) + "_exploded_" + v + ".dxf", 0.001);
            EXPECT_EQ(read.result, 0);
            // The polylines' bulges grow the box by their arcs' true extent,
            // the twin's ARC entities by their whole circles: the outline of
            // eq_polylines, 400 x 600 mm with rounded corners, is its box.
            const bool polylines = std::string(drawing) == "eq_polylines";
            Expect_Same_Section(read, twin, 1e-9, !polylines);
            if (polylines) {
                EXPECT_NEAR(read.box.Xmin, 0.0, 1e-9);
                EXPECT_NEAR(read.box.Ymin, 0.0, 1e-9);
                EXPECT_NEAR(read.box.Xmax, 0.4, 1e-9);
                EXPECT_NEAR(read.box.Ymax, 0.6, 1e-9);
                EXPECT_GT(twin.box.Xmax, 0.4); // the twin's circles reach beyond
            }
        }
    }
    // What the two drawings hold, so the equivalence is not between two empties.
    const TDxfImport poly = Import_File("eq_polylines_r2000.dxf", 0.001);
    // rounded rectangle: 4 sides + 4 quarter circles of 18 chords; slot: 2 sides
    // + 2 half circles; a shape of 2 lines and 2 arcs; a D of an arc and a line
    EXPECT_EQ(poly.contour.region_lines.size(), 4u);
    EXPECT_EQ(poly.contour.region_lines[0], 4 + 4 * 18);
    EXPECT_EQ(poly.contour.region_lines[1], 2 + 2 * 36);
    const TDxfImport ins = Import_File("eq_inserts_r2000.dxf", 0.001);
    EXPECT_EQ(ins.contour.region_lines.size(), 9u); // outline + 3 x (D + circle) + square + rounded
    EXPECT_EQ(ins.contour.region_lines[0], 4);
    EXPECT_NEAR(ins.box.Xmax - ins.box.Xmin, 3.0, 1e-12);
}

TEST(DxfDrawings, TheRectangleOfOnePolylineWithAnOpeningAndBars) {
    for (const char* version : versions) {
        SCOPED_TRACE(version);
        const std::string name = std::string("why_") + version + ".dxf";
        // Without a bars layer every circle is a contour, as before.
        TDxfImport d = Import_File(name, 0.001);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4, 72, 72, 72, 72, 72}));
        EXPECT_TRUE(d.bars.empty());
        // The bars layer named in another letter case.
        d = Import_File(name, 0.001, "PRETY");
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4, 72}));
        EXPECT_TRUE(d.unread.empty()); // the dimension and the text are not worth a word
        // The bars do not grow the box: the rectangle alone.
        EXPECT_DOUBLE_EQ(d.box.Xmin, 1.0);
        EXPECT_DOUBLE_EQ(d.box.Xmax, 1.4);
        EXPECT_DOUBLE_EQ(d.box.Ymin, 2.0);
        EXPECT_DOUBLE_EQ(d.box.Ymax, 2.6);
        ASSERT_EQ(d.bars.size(), 4u);
        TDataTexts texts;
        Put_Dxf_Bars(d, texts);
        EXPECT_EQ(texts.licz_pret, "4");
        const std::vector<std::array<std::string, 3>> bars = {
            {"-0,15", "-0,25", "3,14159265358979"},
            {"-0,15", "0,25", "3,14159265358979"},
            {"0,15", "-0,25", "3,14159265358979"},
            {"0,15", "0,25", "3,14159265358979"}};
        EXPECT_EQ(texts.bars, bars);
    }
    // A first look finds the unit and the layers that hold circles.
    std::istringstream in(Text_Of("why_r2000.dxf"));
    const TDxfContent c = Survey_Dxf(in);
    EXPECT_EQ(c.insunits, 4);
    EXPECT_EQ(c.circle_layers, std::vector<std::string>({"BETON", "Prety"}));
    std::istringstream r12(Text_Of("why_r12.dxf"));
    EXPECT_EQ(Survey_Dxf(r12).insunits, 0); // R12 has no unit in its header
}

TEST(DxfDrawings, OnlyTheModelSpaceSectionIsRead) {
    for (const char* version : versions) {
        SCOPED_TRACE(version);
        const std::string v = version;
        // Four lines and a dimension: the dimension's block is not read.
        TDxfImport d = Import_File("why_lines_dimension_" + v + ".dxf", 1.0);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4}));
        // Dimensions, a text, a hatch, a frozen and a switched-off layer and a
        // paper-space frame around the rectangle with its opening.
        d = Import_File("annotated_" + v + ".dxf", 1.0);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4, 72}));
        EXPECT_DOUBLE_EQ(d.box.Xmin, 0.0);
        EXPECT_DOUBLE_EQ(d.box.Xmax, 0.4);
        EXPECT_DOUBLE_EQ(d.box.Ymin, 0.0);
        EXPECT_DOUBLE_EQ(d.box.Ymax, 0.6);
        EXPECT_EQ(d.contour.contour_lines[0].colour, 1);
        const std::map<std::string, int> hatch = {{"HATCH", 1}};
        const std::map<std::string, int> none;
        EXPECT_EQ(d.unread, v == "r12" ? none : hatch);
    }
    // Inline: each thing that must not be read would break the square if it were.
    const std::string square = Square(0, 0, 1);
    const std::string stray = Line(5, 5, 6, 7);
    struct Case {
        const char* name;
        std::string drawing;
    };
    const Case cases[] = {
        {"paper space",
         square + Dxf({"0", "LINE", "67", "1", "10", "5", "20", "5", "11", "6", "21", "7"})},
        {"a block never inserted",
         Section("BLOCKS", Block("WOLNY", stray)) + Section("ENTITIES", square)},
        {"a paper-space layout's block inserted",
         Section("BLOCKS", Block("*Paper_Space0", stray)) +
             Section("ENTITIES", square + Insert("*Paper_Space0", 0, 0))},
        {"switched-off layer, other letter case",
         Tables(Layer("Pomocnicza", -7, 0)) +
             Section("ENTITIES", square + Line(5, 5, 6, 7, "POMOCNICZA"))},
        {"frozen layer",
         Tables(Layer("ZAMR", 7, 1)) + Section("ENTITIES", square + Line(5, 5, 6, 7, "zamr"))},
        {"insert on a frozen layer",
         Tables(Layer("ZAMR", 7, 1)) + Section("BLOCKS", Block("B", stray, 0, 0)) +
             Section("ENTITIES", square + Insert("B", 0, 0, 1, 1, 0, "ZAMR"))},
        {"layer-0 entities of an insert on a switched-off layer",
         Tables(Layer("OFF", -1, 0)) + Section("BLOCKS", Block("B", stray, 0, 0)) +
             Section("ENTITIES", square + Insert("B", 0, 0, 1, 1, 0, "OFF"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDxfImport d = Import_Text(c.drawing + dxf_eof);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4}));
        EXPECT_DOUBLE_EQ(d.box.Xmax, 1.0);
    }
}

TEST(DxfDrawings, PolylineSegments) {
    const double pi = std::numbers::pi;
    // A half circle of bulge 1 from (0,0) to (2,0) runs counter-clockwise
    // below the chord (from 180 to 360 degrees about (1,0)); bulge -1 above.
    TDxfImport d = Import_Text(Lwpolyline({{0, 0, 1}, {2, 0, 0}}, true) + dxf_eof);
    ASSERT_EQ(d.contour.region_lines, std::vector<int>({37}));
    double lowest = 0, highest = 0;
    for (const TLineRec& l : d.contour.contour_lines) {
        lowest = std::min(lowest, l.y_pocz);
        highest = std::max(highest, l.y_pocz);
    }
    EXPECT_NEAR(lowest, -1.0, 1e-12);
    EXPECT_NEAR(highest, 0.0, 1e-12);
    // the box of a bulge's arc: its true extent, not its whole circle
    EXPECT_DOUBLE_EQ(d.box.Ymin, -1.0);
    EXPECT_DOUBLE_EQ(d.box.Ymax, 0.0);
    EXPECT_DOUBLE_EQ(d.box.Xmin, 0.0);
    EXPECT_DOUBLE_EQ(d.box.Xmax, 2.0);
    d = Import_Text(Lwpolyline({{0, 0, -1}, {2, 0, 0}}, true) + dxf_eof);
    highest = 0;
    for (const TLineRec& l : d.contour.contour_lines)
        highest = std::max(highest, l.y_pocz);
    EXPECT_NEAR(highest, 1.0, 1e-12);
    // Repeated vertices give no segment; the closing segment only when flagged.
    d = Import_Text(
        Lwpolyline({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}}, true) +
        dxf_eof);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({4}));
    d = Import_Text(Lwpolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false) + dxf_eof);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({3}));
    // A quarter bulge makes 18 chords, whatever the rounding of its angles.
    d = Import_Text(Lwpolyline({{0, 0, std::tan(pi / 8)}, {1, 1, 0}, {0, 1, 0}}, true) + dxf_eof);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({18 + 2}));
    // The older POLYLINE: vertices up to SEQEND; a 3-D one is not read but named.
    const std::string polyline =
        Dxf({"0",  "POLYLINE", "66", "1",      "70", "1", "10", "0",      "20", "0",
             "0",  "VERTEX",   "10", "0",      "20", "0", "0",  "VERTEX", "10", "1",
             "20", "0",        "0",  "VERTEX", "10", "1", "20", "1",      "0",  "SEQEND"});
    d = Import_Text(polyline + dxf_eof);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({3}));
    std::string three_d = polyline;
    three_d.replace(three_d.find("70\n1\n"), 5, "70\n9\n");
    d = Import_Text(Square(0, 0, 1) + three_d + dxf_eof);
    EXPECT_EQ(d.unread, (std::map<std::string, int>{{"POLYLINE (3-D)", 1}}));
}

TEST(DxfDrawings, InsertsMoveRotateScaleAndMirror) {
    // A block of a half circle (arc from 270 to 90 about the base point (1, 1)
    // and its diameter), inserted at (10, 0) turned by 90 degrees and scaled 2:
    // a half circle of radius 2 about (10, 0) from 0 to 180 degrees.
    const std::string block =
        Section("BLOCKS", Block("D", Arc(1, 1, 1, 270, 90) + Line(1, 2, 1, 0), 1, 1));
    TDxfImport d = Import_Text(block + Section("ENTITIES", Insert("D", 10, 0, 2, 2, 90)) + dxf_eof);
    ASSERT_EQ(d.contour.region_lines, std::vector<int>({37}));
    EXPECT_NEAR(d.box.Xmin, 8.0, 1e-12);
    EXPECT_NEAR(d.box.Xmax, 12.0, 1e-12);
    for (const TLineRec& l : d.contour.contour_lines)
        EXPECT_GT(l.y_pocz, -1e-12); // above the diameter
    // Mirrored in x at the origin: the half circle from 90 to 270 degrees
    // about (0, 0), to the left of its diameter.
    d = Import_Text(block + Section("ENTITIES", Insert("D", 0, 0, -1, 1, 0)) + dxf_eof);
    ASSERT_EQ(d.contour.region_lines, std::vector<int>({37}));
    for (const TLineRec& l : d.contour.contour_lines)
        EXPECT_LT(l.x_pocz, 1e-12);
    EXPECT_NEAR(d.box.Xmin, -1.0, 1e-12);
    // A block of lines may be scaled unevenly; one with an arc may not.
    d = Import_Text(Section("BLOCKS", Block("S", Square(0, 0, 1))) +
                    Section("ENTITIES", Insert("S", 0, 0, 3, 0.5)) + dxf_eof);
    EXPECT_DOUBLE_EQ(d.box.Xmax, 3.0);
    EXPECT_DOUBLE_EQ(d.box.Ymax, 0.5);
    EXPECT_NE(Error_Of(block + Section("ENTITIES", Insert("D", 0, 0, 2, 1)) + dxf_eof)
                  .find("different x and y scales"),
              std::string::npos);
    // Blocks within blocks: the outer insert's move applies to the inner one.
    d = Import_Text(Section("BLOCKS", Block("S", Square(0, 0, 1)) + Block("T", Insert("S", 1, 0))) +
                    Section("ENTITIES", Insert("T", 10, 10)) + dxf_eof);
    EXPECT_DOUBLE_EQ(d.box.Xmin, 11.0);
    EXPECT_DOUBLE_EQ(d.box.Ymin, 10.0);
}

TEST(DxfDrawings, BarsFromTheNamedLayer) {
    const std::string square = Square(0, 0, 1);
    std::string bars;
    for (int k = 0; k < 3; ++k)
        bars += Circle(0.2 + 0.3 * k, 0.2, 0.01, "Prety");
    TDxfImport d = Import_Text(square + bars + Circle(5, 5, 0.01, "inne") + dxf_eof, "prety");
    // the circle on another layer stays a contour (an opening that closes)
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({4, 72}));
    EXPECT_DOUBLE_EQ(d.box.Xmax, 5.01);
    ASSERT_EQ(d.bars.size(), 3u);
    EXPECT_DOUBLE_EQ(d.bars[2].x, 0.8);
    EXPECT_DOUBLE_EQ(d.bars[2].radius, 0.01);
    // Bars inside an insert are moved with it; layer-0 circles take the insert's layer.
    d = Import_Text(Section("BLOCKS", Block("P", Circle(0, 0, 0.01))) +
                        Section("ENTITIES", square + Insert("P", 0.5, 0.25, 1, 1, 0, "PRETY")) +
                        dxf_eof,
                    "Prety");
    ASSERT_EQ(d.bars.size(), 1u);
    EXPECT_DOUBLE_EQ(d.bars[0].x, 0.5);
    EXPECT_DOUBLE_EQ(d.bars[0].y, 0.25);
    // No circle on the layer, or more than a section takes: refused.
    EXPECT_NE(Error_Of(square + dxf_eof, "PRETY").find("holds no circle"), std::string::npos);
    std::string many;
    for (int k = 0; k <= max_bars; ++k)
        many += Circle(0.01 * k, 0.5, 0.001, "PRETY");
    EXPECT_NE(Error_Of(square + many + dxf_eof, "PRETY").find("holds more than 50 circles"),
              std::string::npos);
}

TEST(DxfDrawings, WhatIsNotReadIsNamed) {
    // Nothing to import: the message names what the drawing holds instead.
    const std::string e = Error_Of(Text_Of("not_read_r2000.dxf"));
    EXPECT_NE(e.find("holds no line, polyline, circle or arc"), std::string::npos) << e;
    EXPECT_NE(e.find("not read: 1 ELLIPSE, 1 HATCH, 1 POLYLINE (3-D), 1 SPLINE"), std::string::npos)
        << e;
    EXPECT_EQ(e.find("TEXT"), std::string::npos) << e;
    // A contour that does not close: the import says which entities it left out.
    const TDxfImport d = Import_File("open_with_spline_r2000.dxf", 1.0);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(Dxf_Unread_Note(d.unread),
              "not read: 1 SPLINE (explode or redraw them as lines, arcs, circles or polylines)");
    EXPECT_EQ(Dxf_Unread_Note({}), "");
}

TEST(DxfDrawings, UnitsFromTheHeader) {
    struct Case {
        int insunits;
        std::optional<double> scale;
    };
    for (const Case& c : {Case{4, 0.001}, Case{5, 0.01}, Case{6, 1.0}, Case{0, std::nullopt},
                          Case{1, std::nullopt}, Case{-4, std::nullopt}}) {
        EXPECT_EQ(Dxf_Unit_Scale(c.insunits), c.scale) << c.insunits;
    }
    std::istringstream in(
        Section("HEADER", Dxf({"9", "$ACADVER", "1", "AC1015", "9", "$INSUNITS", "70", "5"})) +
        dxf_eof);
    EXPECT_EQ(Survey_Dxf(in).insunits, 5);
}

TEST(DxfDrawings, BadInputChangesNothing) {
    const std::string square = Square(0, 0, 1);
    const std::string lw = Lwpolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    const std::string self = Section(
        "BLOCKS", Block("A", Insert("B", 0, 0)) + Block("B", Line(0, 0, 1, 1) + Insert("A", 1, 1)));
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"bulge not a number",
         Dxf({"0", "LWPOLYLINE", "90", "2", "10", "0", "20", "0", "42", "nan", "10", "1", "20",
              "0"}) +
             dxf_eof,
         "'nan' is not a valid floating point value (a bulge"},
        {"bulge infinite", Dxf({"0", "LWPOLYLINE", "10", "0", "20", "0", "42", "inf"}) + dxf_eof,
         "(a bulge"},
        {"bulge beyond the range of numbers",
         Dxf({"0", "LWPOLYLINE", "70", "1", "10", "0", "20", "0", "42", "1e300", "10", "1", "20",
              "0"}) +
             dxf_eof,
         "gives no arc within the range of numbers"},
        {"vertex count the polyline does not hold",
         Lwpolyline({{0, 0, 0}, {1, 0, 0}}, true, "2147483647") + dxf_eof,
         "announces 2147483647 vertices but holds 2"},
        {"negative vertex count", Lwpolyline({{0, 0, 0}}, true, "-1") + dxf_eof,
         "negative vertex count"},
        {"lightweight polyline cut off",
         Dxf({"0", "LWPOLYLINE", "90", "3", "10", "0", "20", "0", "10", "1"}),
         "LWPOLYLINE that starts at line 1 of the drawing: is cut off by the end"},
        {"polyline cut off",
         Dxf({"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10",
              "1"}),
         "is cut off by the end of the drawing (no SEQEND)"},
        {"polyline cut off by EOF",
         Dxf({"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "0", "20", "0"}) + dxf_eof,
         "no SEQEND"},
        {"insert of a missing block", square + Insert("NIEMA", 0, 0) + dxf_eof,
         "names the block 'NIEMA', which the drawing does not define"},
        {"block inserting itself", self + Section("ENTITIES", square + Insert("a", 0, 0)) + dxf_eof,
         "inserts itself"},
        {"scale of zero", square + Insert("X", 0, 0, 0, 1) + dxf_eof, "has a scale of 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLista_Obiekt_LCA list;
        TDxfBox box{1, 2, 3, 4};
        std::istringstream in(c.text);
        std::string message = "(accepted)";
        try {
            Read_Dxf(in, TDxfOptions{}, list, box);
        } catch (const Skorva_Error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // all or nothing: the list and the box are as they were
        EXPECT_EQ(list.entity_count, 0);
        EXPECT_EQ(box.Xmin, 1);
        EXPECT_EQ(box.Ymax, 4);
    }
}

// A 400 x 600 mm rectangle (in metres) whose bottom edge, from (0,0) to
// (0.4,0), carries a bulge b: the arc bulges below the chord by its sagitta
// b * 0.2 m. Tiny bulges from rounding (1e-12: 2e-13 m off the chord) are a
// straight edge; larger ones an arc whose box is its true extent, never its
// circle (for b = 0.01 a circle of radius 10 m). Each section fills a grid
// as drawn: its cells are those of the rectangle and the segment.
TEST(DxfDrawings, BulgesGrowTheBoxByTheirArcsAsDrawn) {
    const auto rectangle = [](double bulge) {
        std::ostringstream s;
        s.precision(17);
        s << "0\nLWPOLYLINE\n8\n0\n70\n1\n90\n4\n";
        s << "10\n0\n20\n0\n42\n" << bulge << "\n";
        s << "10\n0.4\n20\n0\n10\n0.4\n20\n0.6\n10\n0\n20\n0.6\n0\nEOF\n";
        return s.str();
    };
    struct Case {
        double bulge;
        int lines;    // lines of the contour: 3 straight edges and the bottom's chords
        double y_min; // the box's bottom: minus the sagitta
    };
    const Case cases[] = {
        {1e-12, 4, 0.0},     // straight
        {1e-6, 4, -2e-7},    // an arc of 0.00023 degrees: one chord
        {0.01, 4, -0.002},   // 2.3 degrees: one chord
        {0.5, 3 + 21, -0.1}, // 106.26 degrees: 20 chords of 5 degrees and a longer last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulge);
        const TDxfImport d = Import_Text(rectangle(c.bulge));
        ASSERT_EQ(d.result, 0);
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({c.lines}));
        EXPECT_NEAR(d.box.Xmin, 0.0, 1e-12);
        EXPECT_NEAR(d.box.Xmax, 0.4, 1e-12);
        // the arc's lowest point is its centre less its radius (1e5 m for
        // b = 1e-6), good to the radius times the rounding
        EXPECT_NEAR(d.box.Ymin, c.y_min, 1e-10);
        EXPECT_NEAR(d.box.Ymax, 0.6, 1e-12);
        TDataTexts texts;
        texts.box_Xmin = d.box.Xmin, texts.box_Ymin = d.box.Ymin;
        texts.box_Xmax = d.box.Xmax, texts.box_Ymax = d.box.Ymax;
        texts.podzX = "40", texts.podzY = "60";
        TContour contour = d.contour;
        Centre_Section(contour, texts);
        TGlobal g;
        ASSERT_NO_THROW(Fill_Model(g, texts, contour));
        // the cells of the box inside, all but a few along the arc
        EXPECT_GT(g.Inside_Count(), 40 * 60 * 80 / 100);
    }
    // ARC entities keep the whole circle as their box.
    const TDxfImport arc = Import_Text(Line(0, 0, 2, 0) + Arc(1, 0, 1, 180, 360) + dxf_eof);
    EXPECT_DOUBLE_EQ(arc.box.Ymax, 1.0);
}

// Layer names match whatever the letter case, for Polish and other Latin
// letters written in UTF-8 too.
TEST(DxfDrawings, LayerNamesMatchInAnyCaseOfLatinLetters) {
    struct Case {
        const char* drawn;
        const char* given;
        bool found;
    };
    const Case cases[] = {
        {"Pręty główne", "PRĘTY GŁÓWNE", true},
        {"ŻÓŁĆ źdźbło", "żółć ŹDŹBŁO", true},
        {"àéîõüýþ", "ÀÉÎÕÜÝÞ", true}, // Latin-1
        {"ÿ ŀ ő ſ", "Ÿ Ŀ Ő S", true}, // Latin Extended-A, the long s as S
        {"bars", "BARS", true},
        {"ß", "SS", false}, // no one-letter capital: left as it is
        {"ı", "I", false},  // the dotless i is not an I
        {"Pręty", "PRETY", false},
    };
    const std::string square = Square(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawn) + " / " + c.given);
        const std::string drawing = square + Circle(0.5, 0.5, 0.01, c.drawn) + dxf_eof;
        if (c.found)
            EXPECT_EQ(Import_Text(drawing, c.given).bars.size(), 1u);
        else
            EXPECT_NE(Error_Of(drawing, c.given).find("holds no circle"), std::string::npos);
    }
}

// Entities are counted as they are read, wherever they stand (model space, a
// block never inserted, a polyline by its segments, an insert as one), so a
// large drawing of plain lines is refused before it is held; the count is the
// only limit that differs from an expanded drawing's, here lowered to 8.
TEST(DxfDrawings, EntitiesAreCountedAsTheyAreRead) {
    const std::string eight_lines = Square(0, 0, 1) + Square(2, 0, 1);
    const std::string nine_segments = Lwpolyline({{0, 0, 0},
                                                  {1, 0, 0},
                                                  {2, 0, 0},
                                                  {3, 0, 0},
                                                  {4, 0, 0},
                                                  {5, 0, 0},
                                                  {6, 0, 0},
                                                  {7, 0, 0},
                                                  {8, 0, 0},
                                                  {9, 0, 0}},
                                                 false);
    struct Case {
        const char* name;
        std::string drawing;
        bool refused;
    };
    const Case cases[] = {
        {"eight lines", Section("ENTITIES", eight_lines) + dxf_eof, false},
        {"nine lines", Section("ENTITIES", eight_lines + Line(5, 5, 6, 6)) + dxf_eof, true},
        {"a polyline of nine segments", Section("ENTITIES", nine_segments) + dxf_eof, true},
        {"a block never inserted",
         Section("BLOCKS", Block("B", Square(0, 0, 1) + Line(5, 5, 6, 6))) +
             Section("ENTITIES", Square(2, 0, 1)) + dxf_eof,
         true},
        {"two inserts of a square: six read, eight expanded",
         Section("BLOCKS", Block("B", Square(0, 0, 1))) +
             Section("ENTITIES", Insert("B", 0, 0) + Insert("B", 2, 0)) + dxf_eof,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.drawing);
        TDxfOptions options;
        options.max_entities_read = 8;
        std::vector<TLineRec> lines;
        TDxfBox box = TDxfBox::Empty();
        try {
            Read_Dxf(in, options, lines, box);
            EXPECT_FALSE(c.refused);
        } catch (const Skorva_Error& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_NE(std::string(e.what()).find("the drawing holds more than 8 entities (a "
                                                 "polyline counts by its segments)"),
                      std::string::npos)
                << e.what();
            EXPECT_TRUE(lines.empty());
        }
    }
}

// Expanding inserts stops at its limits before memory grows: a MINSERT of a
// million circles on the bars layer at the 51st circle, of nine million
// hatches at the entity limit. The peak memory of the whole test stays small.
TEST(DxfDrawings, ExpandedInsertsStopAtTheirLimits) {
    const std::string square = Square(0, 0, 1);
    const auto minsert = [](const std::string& block, int n) {
        return Dxf({"0", "INSERT", "8", "0", "2", block, "10", "0", "20", "0", "70",
                    std::to_string(n), "71", std::to_string(n), "44", "0.001", "45", "0.001"});
    };
    const std::string bars = Section("BLOCKS", Block("P", Circle(0, 0, 0.001, "PRETY"))) +
                             Section("ENTITIES", square + minsert("P", 1000)) + dxf_eof;
    EXPECT_NE(Error_Of(bars, "PRETY").find("holds more than 50 circles"), std::string::npos);
    const std::string hatches = Section("BLOCKS", Block("H", Dxf({"0", "HATCH", "8", "0"}))) +
                                Section("ENTITIES", square + minsert("H", 3000)) + dxf_eof;
    EXPECT_NE(Error_Of(hatches).find("more than 5000000 entities once its block inserts"),
              std::string::npos)
        << Error_Of(hatches);
    // A bar whose area overflows is named by its radius.
    EXPECT_NE(Error_Of(square + Circle(0.5, 0.5, 1e200, "PRETY") + dxf_eof, "PRETY")
                  .find("a bar radius of 1E200 m is too large"),
              std::string::npos)
        << Error_Of(square + Circle(0.5, 0.5, 1e200, "PRETY") + dxf_eof, "PRETY");
    const long peak = Peak_Memory_Kilobytes();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 300 * 1024); // kB
}

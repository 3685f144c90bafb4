// A drawing turned into a section record: the step the command line and the
// data window share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "files/drawing_section.h"
#include "text/skorva_error.h"

namespace {

std::string Line(double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
}

std::string Circle(const char* layer, double x, double y, double r) {
    return std::string("0\nCIRCLE\n8\n") + layer + "\n10\n" + std::to_string(x) + "\n20\n" +
           std::to_string(y) + "\n40\n" + std::to_string(r) + "\n";
}

// A square from (lo, lo) to (hi, hi) in drawing units, with `extra` entities,
// open at its last side when `closed` is false.
std::string Square(double lo, double hi, const std::string& extra = "", bool closed = true) {
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    s += Line(lo, lo, hi, lo) + Line(hi, lo, hi, hi) + Line(hi, hi, lo, hi);
    if (closed) s += Line(lo, hi, lo, lo);
    return s + extra + "0\nENDSEC\n0\nEOF\n";
}

} // namespace

TEST(DrawingSection, ContourBoxAndBarsAreCentredTogether) {
    // 200 x 200 cm square from (100, 100); a bar of 2 cm radius 20 cm from its
    // lower left corner, on the bars layer; another circle elsewhere is a line.
    TDataTexts texts;
    texts.fck = "30";
    texts.bars = {{"9", "9", "9"}};
    texts.licz_pret = "1";
    const TDrawing_Section d =
        Drawing_To_Section(Square(100, 300, Circle("Prety", 120, 120, 2)), {0.01, "PRETY"}, texts);
    EXPECT_EQ(d.result, 0);
    const TDataTexts& t = d.section.texts;
    EXPECT_EQ(t.fck, "30"); // the given texts stay
    EXPECT_DOUBLE_EQ(t.box_Xmin, -1.0);
    EXPECT_DOUBLE_EQ(t.box_Ymax, 1.0);
    ASSERT_EQ(d.section.contour.contour_lines.size(), 4u);
    EXPECT_DOUBLE_EQ(d.section.contour.contour_lines[0].x_pocz, -1.0);
    EXPECT_DOUBLE_EQ(d.section.contour.contour_lines[0].y_pocz, -1.0);
    EXPECT_EQ(t.licz_pret, "1");
    ASSERT_EQ(t.bars.size(), 1u);
    EXPECT_EQ(t.bars[0][0], "-0,8");
    EXPECT_EQ(t.bars[0][1], "-0,8");
    EXPECT_EQ(t.bars[0][2], "12,5663706143592"); // pi (2 cm)^2
    // Without a bars layer the given bars stay as they were.
    const TDrawing_Section no_bars = Drawing_To_Section(Square(100, 300), {0.01, ""}, texts);
    EXPECT_EQ(no_bars.section.texts.bars, texts.bars);
    EXPECT_EQ(no_bars.section.texts.licz_pret, "1");
}

TEST(DrawingSection, OpenContourIsReturnedForTheCallerToJudge) {
    const TDrawing_Section d = Drawing_To_Section(Square(1, 2, "", false), {1.0, ""}, {});
    EXPECT_NE(d.result, 0);
    // Where the chain stopped, in the drawing's place (not centred).
    EXPECT_DOUBLE_EQ(d.open_x, 1.0);
    EXPECT_DOUBLE_EQ(d.open_y, 2.0);
    EXPECT_THROW(Drawing_To_Section("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", {1.0, ""}, {}),
                 Skorva_Error);
}

TEST(DrawingSection, CentringLeavesNoNoiseAtTheCentre) {
    // A 210 cm square from (7, 7) cm, its lower side broken at the middle
    // (112 cm) and a bar drawn at the centre: 1,12 - (2,17 + 0,07) / 2 is
    // 2,2E-16 m in doubles, which is zero to the user.
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    s += Line(7, 7, 112, 7) + Line(112, 7, 217, 7) + Line(217, 7, 217, 217) +
         Line(217, 217, 7, 217) + Line(7, 217, 7, 7) + Circle("B", 112, 112, 1);
    s += "0\nENDSEC\n0\nEOF\n";
    ASSERT_NE(1.12 - (2.17 + 0.07) / 2, 0.0); // the noise this guards against
    const TDrawing_Section d = Drawing_To_Section(s, {0.01, "B"}, {});
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.section.texts.bars.size(), 1u);
    EXPECT_EQ(d.section.texts.bars[0][0], "0");
    EXPECT_EQ(d.section.texts.bars[0][1], "0");
    bool met = false; // the break of the lower side, wherever the chain starts
    for (const TLineRec& l : d.section.contour.contour_lines)
        if (std::abs(l.x_pocz) < 0.5) {
            EXPECT_EQ(l.x_pocz, 0.0);
            met = true;
        }
    EXPECT_TRUE(met);
}

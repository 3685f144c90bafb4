// skorva-cli dxf as a user runs it: the data file it writes, and the drawings
// for which it writes nothing.
#include <gtest/gtest.h>

#include "tests/common/run_cli.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/unt_dxf.h"
#include "files/unt_pliki.h"

namespace {

const std::string cli = SKORVA_CLI;
const std::string src = SKORVA_SOURCE_DIR;
const std::string out_dir = SKORVA_TEST_OUT_DIR;

Cli_Run Run_Cli_Dxf(const std::string& arguments) {
    return Run_Cli_In(cli, out_dir, arguments);
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(CliDxf, HollowSectionInMillimetres) {
    for (const char* name : {"hollow.txt", "hollow.xml"}) {
        SCOPED_TRACE(name);
        const std::string out = out_dir + "/" + name;
        std::filesystem::remove(out);
        const Cli_Run r = Run_Cli_Dxf("dxf '" + src +
                                      "/examples/hollow_box_mm.dxf' --unit mm --out '" + out + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        const bool xml = std::string(name).ends_with(".xml");
        const TDataFile d = Load_Data_File(out, xml);
        if (xml) {
            EXPECT_EQ(Read(out).rfind("<?xml", 0), 0u);
        }
        EXPECT_EQ(d.texts.fck, "50");
        EXPECT_EQ(d.texts.wsp, "1,4");
        EXPECT_EQ(d.texts.fyd, "435");
        EXPECT_EQ(d.texts.Es, "200");
        EXPECT_EQ(d.texts.licz_pret, "0");
        EXPECT_EQ(d.contour.region_lines, std::vector<int>({4, 4}));
        // centred on the box: 600 mm x 600 mm around the origin, the opening 400 mm
        EXPECT_NEAR(d.texts.box_Xmin, -0.3, 1e-12);
        EXPECT_NEAR(d.texts.box_Xmax, 0.3, 1e-12);
        EXPECT_NEAR(d.texts.box_Ymin, -0.3, 1e-12);
        EXPECT_NEAR(d.texts.box_Ymax, 0.3, 1e-12);
        for (std::size_t k = 4; k < 8; ++k) {
            EXPECT_NEAR(std::fabs(d.contour.contour_lines[k].x_pocz), 0.2, 1e-12);
            EXPECT_NEAR(std::fabs(d.contour.contour_lines[k].y_pocz), 0.2, 1e-12);
        }
    }
    // The drawing says millimetres in its header: no --unit needed, and the
    // summary gives the size read.
    const Cli_Run own_unit = Run_Cli_Dxf("dxf '" + src + "/examples/hollow_box_mm.dxf' --out '" +
                                         out_dir + "/hollow_own_unit.txt'");
    ASSERT_EQ(own_unit.code, 0) << own_unit.err;
    EXPECT_NE(own_unit.out.find("box 0,6000 x 0,6000 m"), std::string::npos) << own_unit.out;
    // metres are the default unit: a drawing in metres needs no --unit
    const std::string out = out_dir + "/rounded.txt";
    const Cli_Run r =
        Run_Cli_Dxf("dxf '" + src + "/examples/rounded_column_m.dxf' --out '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    const TDataFile d = Load_Data_File(out, false);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({2 + 36 + 36}));
    EXPECT_NEAR(d.texts.box_Xmax, 0.4, 1e-12);
}

TEST(CliDxf, WritesNothingWhenTheDrawingIsNoSection) {
    struct Case {
        const char* name;
        std::string drawing;
        const char* arguments;
        int code;
        const char* message;
    };
    const std::string bad_value = out_dir + "/bad_value.dxf";
    std::ofstream(bad_value) << "0\nLINE\n10\n0,5\n20\n0\n11\n1\n21\n1\n0\nEOF\n";
    const std::string many_bars = out_dir + "/many_bars.dxf";
    {
        std::ofstream m(many_bars);
        m << "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n";
        for (int k = 0; k < 51; ++k)
            m << "0\nCIRCLE\n8\nP\n10\n0." << 10 + k << "\n20\n0.5\n40\n0.001\n";
        m << "0\nEOF\n";
    }
    // 200 000 separate segments in millimetres: the chain of the leftmost one
    // (written last) stops at its end
    const std::string never_closes = out_dir + "/never_closes.dxf";
    {
        std::ofstream m(never_closes);
        m << "0\nSECTION\n2\nENTITIES\n";
        for (int k = 199999; k >= 0; --k)
            m << "0\nLINE\n8\n0\n10\n" << 2 * k << "\n20\n0\n11\n" << 2 * k + 1 << "\n21\n1\n";
        m << "0\nENDSEC\n0\nEOF\n";
    }
    const Case cases[] = {
        {"open contour", src + "/tests/data/open_contour_r2000.dxf", "", 1,
         "the outer contour is not closed (the chain stops at"},
        {"200 000 segments that never close", never_closes, "--unit mm", 1,
         "the outer contour is not closed (the chain stops at (0,001000; 0,001000) m)"},
        {"only entities that are not read", src + "/tests/data/not_read_r2000.dxf", "", 1,
         "holds no line, polyline, circle or arc; not read: 1 ELLIPSE, 1 HATCH, 1 POLYLINE (3-D), "
         "1 SPLINE"},
        {"open contour beside a spline", src + "/tests/data/open_with_spline_r2000.dxf", "", 1,
         "is not closed (the chain stops at (0,000000; 0,000000) m); not read: 1 SPLINE"},
        {"bars layer without a circle", src + "/tests/data/why_r2000.dxf", "--bars-layer BETONY", 1,
         "the layer 'BETONY' of the drawing holds no circle"},
        {"more bars than a section takes", many_bars, "--bars-layer P", 1,
         "holds more than 50 circles; a section takes at most 50 bars"},
        {"bars layer without a name", src + "/tests/data/why_r2000.dxf", "--bars-layer ''", 2,
         "--bars-layer needs a layer name"},
        {"value with a comma", bad_value, "", 1, "'0,5' is not a valid floating point value"},
        {"no such drawing", out_dir + "/none.dxf", "", 1, "none.dxf: the drawing cannot be opened"},
        {"unknown unit", src + "/examples/hollow_box_mm.dxf", "--unit inch", 2,
         "--unit takes m, cm or mm"},
    };
    const std::string out = out_dir + "/kept.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(out, std::ios::binary) << "previous";
        const Cli_Run r =
            Run_Cli_Dxf("dxf '" + c.drawing + "' " + c.arguments + " --out '" + out + "'");
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Read(out), "previous");
    }
    EXPECT_EQ(Run_Cli_Dxf("dxf '" + src + "/examples/hollow_box_mm.dxf'").code, 2); // no --out
}

// The drawing a CAD user makes: a rectangle of one closed polyline in
// millimetres (the unit in the header), a circular opening, four bar circles
// on their own layer, a dimension and a text. Imported with its bars, it
// computes.
TEST(CliDxf, BarsFromALayerAndTheUnitFromTheHeader) {
    const std::string out = out_dir + "/why.txt";
    std::filesystem::remove(out);
    Cli_Run r = Run_Cli_Dxf("dxf '" + src +
                            "/tests/data/why_r2018.dxf' --bars-layer prety --out '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("4 bars"), std::string::npos) << r.out;
    const TDataFile d = Load_Data_File(out, false);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({4, 72}));
    EXPECT_NEAR(d.texts.box_Xmax, 0.2, 1e-12); // millimetres, from the header
    EXPECT_NEAR(d.texts.box_Ymax, 0.3, 1e-12);
    EXPECT_EQ(d.texts.licz_pret, "4");
    const std::vector<std::array<std::string, 3>> bars = {{"-0,15", "-0,25", "3,14159265358979"},
                                                          {"-0,15", "0,25", "3,14159265358979"},
                                                          {"0,15", "-0,25", "3,14159265358979"},
                                                          {"0,15", "0,25", "3,14159265358979"}};
    EXPECT_EQ(d.texts.bars, bars);
    r = Run_Cli_Dxf("compute '" + out + "' --grid 10 10 --threads 1");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("4 bars"), std::string::npos) << r.out;

    // --unit is stronger than the header; without --bars-layer the bars are contours.
    r = Run_Cli_Dxf("dxf '" + src + "/tests/data/why_r2018.dxf' --unit cm --out '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    const TDataFile cm = Load_Data_File(out, false);
    EXPECT_NEAR(cm.texts.box_Xmax, 2.0, 1e-12);
    EXPECT_EQ(cm.contour.region_lines, std::vector<int>({4, 72, 72, 72, 72, 72}));
    EXPECT_EQ(cm.texts.licz_pret, "0");
}

// Hostile and unlucky inputs: each refused with a message that says what is
// wrong, nothing written; an unknown unit is named with the unit assumed.
TEST(CliDxf, HostileInputsAreRefusedWithAClearMessage) {
    // (not "nul.dxf": on Windows a name nul.* is the null device)
    const std::string nul = out_dir + "/nul_byte.dxf";
    std::ofstream(nul, std::ios::binary) << std::string("0\nLINE\n10\n1\0002\n", 14) << "0\nEOF\n";
    const std::string inches = out_dir + "/inches.dxf";
    std::ofstream(inches) << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n"
                          << "0\nSECTION\n2\nENTITIES\n"
                          << "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"
                          << "0\nENDSEC\n0\nEOF\n";
    // a million circles on the bars layer from one array insert, the unit
    // from the header: the bars' limit speaks, not the contour's
    const std::string bars = out_dir + "/million_bars.dxf";
    std::ofstream(bars) << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n6\n0\nENDSEC\n"
                        << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nP\n10\n0\n20\n0\n"
                        << "0\nCIRCLE\n8\nPRETY\n10\n0\n20\n0\n40\n0.001\n0\nENDBLK\n0\nENDSEC\n"
                        << "0\nSECTION\n2\nENTITIES\n"
                        << "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"
                        << "0\nINSERT\n2\nP\n10\n0\n20\n0\n70\n1000\n71\n1000\n44\n0.0001\n"
                        << "45\n0.0001\n0\nENDSEC\n0\nEOF\n";
    struct Case {
        const char* name;
        std::string drawing;
        const char* options;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"an endless input", "/dev/zero", "", 1, "line 1 is longer than 65536 characters"},
        {"a folder", out_dir, "", 1, "it is a folder, not a file"},
        {"a NUL byte in a value", nul, "", 1, "'1\\02' is not a valid floating point value"},
        {"an inch drawing", inches, "", 0,
         "the drawing's unit ($INSUNITS 1, inches) is not m, cm or mm; read as metres"},
        {"a million bars", bars, " --bars-layer Prety", 1,
         "the layer 'Prety' of the drawing holds more than 50 circles"},
    };
    const std::string out = out_dir + "/hostile.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(out, std::ios::binary) << "previous";
        const Cli_Run r =
            Run_Cli_Dxf("dxf '" + c.drawing + "'" + c.options + " --out '" + out + "'");
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.code != 0) {
            EXPECT_EQ(Read(out), "previous");
        }
    }
}

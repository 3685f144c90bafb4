// skorva-cli dxf as a user runs it: the data file it writes, and the drawings
// for which it writes nothing.
#include <gtest/gtest.h>

#include "tests/common/run_cli.h"
#include <sys/wait.h>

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

Cli_Run Run_Cli_Dxf(const std::string& arguments) { return Run_Cli_In(cli, out_dir, arguments); }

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
        const Cli_Run r = Run_Cli_Dxf(
            "dxf '" + src + "/examples/hollow_box_mm.dxf' --unit mm --out '" + out + "'");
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
    const Case cases[] = {
        {"open contour", src + "/tests/data/open_contour_r2000.dxf", "", 1,
         "zewnętrzny przekrój nie jest domknięty"},
        {"polyline only", src + "/tests/data/polyline_only_r2000.dxf", "", 1,
         "holds no line, circle or arc"},
        {"value with a comma", bad_value, "", 1, "'0,5' is not a valid floating point value"},
        {"no such drawing", out_dir + "/none.dxf", "", 1, "cannot open the drawing"},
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

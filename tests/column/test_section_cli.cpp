// skorva-cli section (a standard section from its dimensions) and the column
// options that give l0 and phi_ef from their inputs (--l0-from, --creep).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "column/creep.h"
#include "column/effective_length.h"
#include "column/standard_section.h"
#include "files/unt_pliki.h"
#include "tests/report/report_test_helpers.h"
#include "text/num_text.h"

namespace {

// Root of the source tree, used to find the stored example that the default rectangle must match
// byte for byte.
const std::string src = SKORVA_SOURCE_DIR;

// True when the path opens for reading; the refusal cases use it to show that no output file was
// left behind.
bool Exists(const std::string& path) {
    return std::ifstream(path).good();
}

TEST(SectionCli, TheRectangleOfTheExampleIsWrittenWithItsInputs) {
    const std::string out = Out_Path("col.xml");
    // Removing any stale file first means Load_Data_File reads what this run wrote, not a leftover
    // from an earlier run.
    std::remove(out.c_str());
    // A 3x4 layout puts 3 bars along each x face and 4 along each y face, sharing corners: 2 x (3
    // + 4) - 4 = 10 bars. The 4 corners take phi 25 and the other 6 take phi 20.
    const Cli_Run r = Run_Cli("section rect --b 0.4 --h 0.6 --cover 35 --stirrup 8 --bars 3x4 "
                              "--phi 20 --corner-phi 25 --out '" +
                              out + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    // 4 phi 25 + 6 phi 20: 4 x 4.9087 + 6 x 3.1416 = 38.48 cm², rho = 38.48 / 2400.
    EXPECT_NE(r.out.find("rect: A = 2400,0 cm2, 10 bars, As = 38,48 cm2, rho = 1,60 %"),
              std::string::npos)
        << r.out;
    // Reading the file back checks that every option reached the stored inputs. The texts and
    // contour must then equal what Standard_Section_Data builds from those same inputs.
    const TDataFile d = Load_Data_File(out, true);
    ASSERT_TRUE(d.standard);
    TStandardSection s;
    // Each comma-separated assignment sets one field, matching the options passed above; --bars
    // 3x4 becomes nx = 3, ny = 4.
    s.b = 0.4, s.h = 0.6, s.cover = 35, s.stirrup = 8, s.nx = 3, s.ny = 4, s.phi = 20,
    s.phi_corner = 25;
    EXPECT_EQ(*d.standard, s);
    const TDataFile same = Standard_Section_Data(s);
    EXPECT_EQ(d.texts, same.texts);
    EXPECT_EQ(d.contour, same.contour);
}

TEST(SectionCli, TheDefaultRectangleIsTheStoredExampleByteForByte) {
    const std::string out = Out_Path("default_rect.txt");
    // Only b and h are given, so every other field takes its default. The byte comparison catches
    // any drift in number formatting or field order.
    const Cli_Run r = Run_Cli("section rect --b 0.4 --h 0.6 --out '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read_File(out), Read_File(src + "/examples/default.txt"));
}

TEST(SectionCli, RefusedInputsWriteNothing) {
    const std::string out = Out_Path("refused.xml");
    struct Case {
        const char* arguments;
        int code;
        const char* words;
    };
    // Exit code 1 marks inputs that parse but break a size or layout rule. Exit code 2 marks a
    // shape or option that is unknown, missing, malformed or misplaced.
    const Case cases[] = {
        {"rect --b 0.4 --h 0.6 --cover 35 --stirrup 8 --bars 9x2 --phi 20", 1,
         "bars 1 and 2: the clear spacing"},
        {"hollow-rect --b 0.4 --h 0.6 --t 0.1 --cover 35 --stirrup 8 --bars 2x2 --phi 20", 1,
         "tx = 100 mm is less than 2 (c_nom + stirrup) + phi = 106 mm"},
        {"circle --D 0.5 --cover 35 --stirrup 8 --bars 51 --phi 12", 1, "at most 50 bars"},
        {"circle --D -0.5", 1, "D = -0,5: a size must be a positive"},
        {"square --b 0.4", 2, "'square' is not a shape"},
        {"rect --b 0.4", 2, "rect needs --h"},
        {"rect --b 0.4 --h 0.6 --D 0.5", 2, "--D is not a size of rect"},
        {"rect --b 0.4 --h 0.6 --bars 3x3 --phi 20", 2, "--cover C (mm, to the stirrup)"},
        {"rect --b 0.4 --h 0.6 --cover 35 --stirrup 8 --bars 3 --phi 20", 2, "is not NXxNY"},
        {"circle --D 0.5 --cover 35 --stirrup 8 --bars 8 --phi 20 --corner-phi 25", 2,
         "round section's bars all have --phi"},
        {"rect --b 0.4 --h 0.6 --phi 20", 2, "--phi describes bars"},
        {"rect --b 0.4 --h 0.6 --fck -30", 2, "--fck must be positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Removed before each case so that the Exists check reflects only this case's run.
        std::remove(out.c_str());
        const Cli_Run r = Run_Cli(std::string("section ") + c.arguments + " --out '" + out + "'");
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        EXPECT_FALSE(Exists(out));
    }
}

TEST(SectionCli, EveryShapeWritesASectionThatFillsAModel) {
    const char* shapes[] = {
        "rect --b 0.3 --h 0.5 --bars 2x3",
        "circle --D 0.6 --bars 8",
        "hollow-rect --b 0.8 --h 1.2 --t 0.2 --bars 4x5",
        "hollow-rect --b 0.8 --h 1.2 --tx 0.2 --ty 0.25 --bars 3x3",
        "hollow-circle --D 1.0 --t 0.2 --bars 16",
        "T --bf 0.8 --hf 0.2 --bw 0.3 --h 0.7 --bars 1",
        "L --b 0.6 --h 0.6 --tx 0.2 --ty 0.2 --bars 0",
    };
    // One output path is reused, and each run overwrites it. The info command then builds a model
    // from that file on a 20 x 20 grid, so a section that writes but cannot fill a model fails
    // here.
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        const std::string out = Out_Path("shape.txt");
        const Cli_Run r = Run_Cli(std::string("section ") + shape +
                                  " --cover 30 --stirrup 8 --phi 16 --fck 30 --out '" + out + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        const Cli_Run info = Run_Cli("info '" + out + "' --grid 20 20");
        EXPECT_EQ(info.code, 0) << info.err;
    }
}

TEST(SectionCli, HelpListsEveryShapeAndOption) {
    const Cli_Run r = Run_Cli("help section");
    ASSERT_EQ(r.code, 0);
    // The trailing spaces, and the two leading spaces on T and L, stop a search from matching
    // inside a longer word or option.
    for (const char* word :
         {"rect ",  "circle ",       "hollow-rect ",  "hollow-circle ", "  T ",       "  L ",
          "--b ",   "--h ",          "--D ",          "--t ",           "--tx ",      "--ty ",
          "--bf ",  "--hf ",         "--bw ",         "--bars ",        "--cover ",   "--stirrup ",
          "--phi ", "--corner-phi ", "--dg ",         "--fck ",         "--gamma-c ", "--fyd ",
          "--es ",  "--out ",        "to the stirrup"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    // The top-level help must also point to the section command.
    EXPECT_NE(Run_Cli("--help").out.find("skorva-cli section SHAPE"), std::string::npos);
}

// --l0-from and --creep give the very numbers --l0 and --phi-ef would: the
// same table, the summary adding how they were found.
TEST(SectionCli, ColumnFromEndRestraintsAndCreepChecksAsItsNumbers) {
    const std::string common =
        "check '" + example + "' --loads '" + example_loads + "' --grid 12 12 --threads 2";
    // The example: 0.4 x 0.4 m, fck 30: h0 = 2 x 0.16 / 1.6 = 200 mm, fcm 38.
    TContour contour;
    {
        std::ifstream in(example, std::ios::binary);
        contour = Read_Data_Text(in).contour;
    }
    // Creep is worked directly through the library with the inputs that --creep 50 28 N
    // --creep-ratio 0.7 gives. It uses fck 30 on the example's contour.
    const TColumnCreep creep = [&] {
        TColumnCreep c;
        c.RH = 50, c.t0 = 28, c.cement = TCement::N, c.ratio = 0.7;
        return Column_Creep(c, contour, 30.0);
    }();
    EXPECT_NEAR(creep.creep.input.h0, 200.0, 1e-9);
    // These are the lengths --l0-from 5 0.4 1 0.2 inf should produce for a braced column: x with
    // k1 0.4 and k2 1, y with k1 0.2 and k2 pinned.
    const double l0x = Effective_Length(5.0, 0.4, 1.0, false).l0;
    const double l0y = Effective_Length(5.0, 0.2, pinned, false).l0;
    // %.17g prints enough digits for a double to round-trip, so the plain run receives exactly the
    // values the other run computes.
    auto g = [](double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    const Cli_Run plain =
        Run_Cli(common + " --l0 " + g(l0x) + " " + g(l0y) + " --phi-ef " + g(creep.phi_ef));
    const Cli_Run from = Run_Cli(common + " --l0-from 5 0.4 1 0.2 inf --creep 50 28 N "
                                          "--creep-ratio 0.7");
    // Both runs must end with the same exit code before their tables are compared.
    ASSERT_EQ(plain.code, from.code) << from.err;
    // The table after the summary lines, up to its time.
    auto table = [](const std::string& out) {
        const std::size_t start = out.find("name");
        return out.substr(start, out.find("checked in") - start);
    };
    EXPECT_EQ(table(from.out), table(plain.out));
    EXPECT_NE(from.out.find("l0 from l = 5 m, braced: x k1 = 0,4, k2 = 1; y k1 = 0,2, k2 = inf"),
              std::string::npos)
        << from.out;
    // The expected phi(inf, t0) uses the same three-decimal comma format as the CLI, so the
    // library value must match the printed one.
    EXPECT_NE(from.out.find("class N, h0 = 200 mm, fcm = 38 MPa: phi(inf, t0) = " +
                            num_text::Format_Fixed(creep.creep.phi_inf, 0, 3)),
              std::string::npos)
        << from.out;

    // A k below 0.1 is taken as 0.1, said on stderr.
    const Cli_Run fixed = Run_Cli(common + " --l0-from 5 0 0 --phi-ef 1");
    // k1 = 0 lies below the 0.1 floor, so the run carries on with 0.1 and says so on stderr. Only
    // the message is checked here.
    EXPECT_NE(fixed.err.find("k1 = 0 (x) taken as 0,1"), std::string::npos) << fixed.err;

    struct Case {
        const char* options;
        const char* words;
    };
    // Each case must exit with code 2 and name its problem. Setting --l0 with --l0-from, or
    // --phi-ef with --creep, clashes, and --creep needs --creep-ratio. The cement letter and RH
    // are checked, and a negative k is refused. k = inf at both ends under --sway is a mechanism,
    // and creep given without a length is refused.
    const Case bad[] = {
        {"--l0 4 4 --l0-from 4 1 1 --phi-ef 1", "one or the other"},
        {"--l0 4 4 --phi-ef 1 --creep 50 28 N --creep-ratio 1", "one or the other"},
        {"--l0 4 4 --creep 50 28 N", "come together"},
        {"--l0 4 4 --creep 50 28 X --creep-ratio 1", "'X': the cement class is S, N or R"},
        {"--l0 4 4 --creep 120 28 N --creep-ratio 1", "RH = 120 lies outside"},
        {"--l0-from 4 -1 1 --phi-ef 1", "--l0-from: k1 = -1"},
        {"--l0-from 4 inf inf --sway --phi-ef 1", "a mechanism"},
        {"--creep 50 28 N --creep-ratio 1", "needs --l0 LX LY or --l0-from"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.options);
        const Cli_Run r = Run_Cli(common + " " + c.options);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    }
}

} // namespace

// Every command's outputs checked before any work: an output that is an input
// (by its path, another spelling, a symbolic or a hard link) or another output
// is refused naming both options, a missing or read-only folder is refused,
// and the inputs stay byte for byte as they were. A command with several
// outputs puts them in place together or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_cli.h"

namespace fs = std::filesystem;

namespace {

const std::string src = SKORVA_SOURCE_DIR;

std::string Read_All(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A folder of its own per test: the data file, the loads and a drawing.
class CliOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(SKORVA_TEST_OUT_DIR) /
              ("outputs-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        fs::copy_file(src + "/examples/column_4_bars.txt", dir / "data.txt");
        fs::copy_file(src + "/examples/column_4_bars-loads.csv", dir / "loads.csv");
        fs::copy_file(src + "/examples/hollow_box_mm.dxf", dir / "drawing.dxf");
        data = Read_All(dir / "data.txt");
        loads = Read_All(dir / "loads.csv");
        drawing = Read_All(dir / "drawing.dxf");
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    Cli_Run Run(const std::string& arguments) const {
        return Run_Cli_In(SKORVA_CLI, SKORVA_TEST_OUT_DIR, arguments);
    }
    void Expect_Inputs_Unchanged() const {
        EXPECT_EQ(Read_All(dir / "data.txt"), data);
        EXPECT_EQ(Read_All(dir / "loads.csv"), loads);
        EXPECT_EQ(Read_All(dir / "drawing.dxf"), drawing);
    }
    // The folder's files besides the inputs and `known` (left-overs).
    std::vector<std::string> Others(const std::vector<std::string>& known = {}) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n == "data.txt" || n == "loads.csv" || n == "drawing.dxf" || n == "sub") continue;
            if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
        }
        return out;
    }
    fs::path dir;
    std::string data, loads, drawing;
};

// A command line before its output option, and the input the output is
// pointed at ("DATA", "--loads" or "DRAWING").
struct TOutputCase {
    const char* command; // DATA, LOADS and DRAWING replaced by the files
    const char* output;  // the option
    const char* ext;     // the extension the option wants
};

const TOutputCase output_cases[] = {
    {"compute DATA --grid 10 10", "--results", ".txt"},
    {"compute DATA --grid 10 10", "--csv", ".csv"},
    {"compute DATA --grid 10 10", "--plot", ".png"},
    {"hcut DATA --grid 10 10 --n 100", "--csv", ".csv"},
    {"hcut DATA --grid 10 10 --n 100", "--plot", ".svg"},
    {"vcut DATA --grid 10 10 --alfa1 0 --alfa2 90", "--csv", ".csv"},
    {"vcut DATA --grid 10 10 --alfa1 0 --alfa2 90", "--plot", ".pdf"},
    {"check DATA --grid 10 10 --loads LOADS", "--csv", ".csv"},
    {"report DATA --grid 10 10 --loads LOADS", "--out", ".pdf"},
    {"design DATA --grid 10 10 --loads LOADS --diameters 16", "--out", ".txt"},
    {"design DATA --grid 10 10 --loads LOADS --diameters 16", "--csv", ".csv"},
    {"design DATA --grid 10 10 --loads LOADS --diameters 16", "--report", ".pdf"},
    {"dxf DRAWING", "--out", ".txt"},
};

std::string With_Files(std::string command, const fs::path& dir) {
    const std::pair<const char*, const char*> files[] = {
        {"DATA", "data.txt"}, {"LOADS", "loads.csv"}, {"DRAWING", "drawing.dxf"}};
    for (const auto& [name, file] : files)
        for (std::size_t p; (p = command.find(name)) != std::string::npos;)
            command.replace(p, std::string(name).size(), Quoted(dir / file));
    return command;
}

// Each output option pointed at each input of its command under four names
// of the same file: refused with exit 2 naming both, nothing computed (no
// line on stdout), the inputs unchanged.
TEST_F(CliOutputs, AnOutputThatIsAnInputIsRefusedBeforeAnyWork) {
    for (const TOutputCase& c : output_cases) {
        const std::string command = c.command;
        std::vector<std::pair<std::string, std::string>> inputs; // option, file
        if (command.rfind("dxf", 0) == 0)
            inputs = {{"DRAWING", "drawing.dxf"}};
        else
            inputs = {{"DATA", "data.txt"}};
        if (Contains(command, "LOADS")) inputs.push_back({"--loads", "loads.csv"});
        for (const auto& [input, file] : inputs) {
            const fs::path link = dir / (std::string("link") + c.ext);
            const fs::path hard = dir / (std::string("hard") + c.ext);
            fs::remove(link);
            fs::remove(hard);
            fs::create_symlink(file, link);
            fs::create_hard_link(dir / file, hard);
            const fs::path names[] = {dir / file, dir / "." / file, dir / "sub" / ".." / file, link,
                                      hard};
            for (const fs::path& name : names) {
                const std::string args =
                    With_Files(command, dir) + " " + c.output + " " + Quoted(name);
                SCOPED_TRACE(args);
                const Cli_Run r = Run(args);
                EXPECT_EQ(r.code, 2) << r.err;
                EXPECT_TRUE(Contains(r.err, std::string(c.output) + " '" + name.string() +
                                                "' is the same file as " + input))
                    << r.err;
                EXPECT_TRUE(r.out.empty()) << r.out;
                Expect_Inputs_Unchanged();
                EXPECT_TRUE(fs::is_symlink(link));
            }
            fs::remove(link);
            fs::remove(hard);
        }
    }
    EXPECT_TRUE(Others().empty());
}

// Two outputs of one command naming one file (one of them through another
// spelling) are refused naming both options; nothing is written.
TEST_F(CliOutputs, TwoOutputsOfOneFileAreRefused) {
    const std::string o = (dir / "o.png").string(), o2 = (dir / "sub" / ".." / "o.png").string();
    const std::string cases[] = {
        "compute DATA --grid 10 10 --results '" + o + "' --csv '" + o2 + "'",
        "compute DATA --grid 10 10 --csv '" + o + "' --plot '" + o2 + "'",
        "hcut DATA --grid 10 10 --n 100 --csv '" + o + "' --plot '" + o2 + "'",
        "vcut DATA --grid 10 10 --alfa1 0 --alfa2 90 --csv '" + o + "' --plot '" + o2 + "'",
        "design DATA --grid 10 10 --loads LOADS --diameters 16 --out '" + o + "' --csv '" + o2 +
            "'",
        "design DATA --grid 10 10 --loads LOADS --diameters 16 --csv '" + o + "' --report '" + o2 +
            "'",
    };
    for (const std::string& c : cases) {
        const std::string args = With_Files(c, dir);
        SCOPED_TRACE(args);
        const Cli_Run r = Run(args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, "' is the same file as --")) << r.err;
        EXPECT_TRUE(Contains(r.err, "another output")) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        Expect_Inputs_Unchanged();
    }
    EXPECT_TRUE(Others().empty());
}

// An output in a folder that does not exist, or (not as root, who writes
// anywhere) a folder that takes no new file, is refused before the work with
// the writer's own words.
TEST_F(CliOutputs, AnOutputWithoutAWritableFolderIsRefusedBeforeAnyWork) {
    fs::create_directories(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;
    for (const TOutputCase& c : output_cases) {
        struct {
            fs::path path;
            const char* words;
        } places[] = {{dir / "missing" / (std::string("x") + c.ext), "the folder does not exist"},
                      {dir / "locked" / (std::string("x") + c.ext), "permission denied"}};
        for (const auto& place : places) {
            if (root && Contains(place.words, "permission")) continue;
            const std::string args =
                With_Files(c.command, dir) + " " + c.output + " " + Quoted(place.path);
            SCOPED_TRACE(args);
            const Cli_Run r = Run(args);
            EXPECT_EQ(r.code, 1) << r.err;
            EXPECT_TRUE(Contains(r.err, place.words)) << r.err;
            EXPECT_TRUE(Contains(r.err, place.path.string())) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
            Expect_Inputs_Unchanged();
        }
    }
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// design's three outputs: the report's failure, after the table and the data
// file were written aside, leaves both targets as they were and no temporary
// file. /dev/full fails every write as a full disk does, even for root.
TEST_F(CliOutputs, AFailureAfterTheFirstOutputsLeavesEveryTargetUnchanged) {
    std::ofstream(dir / "small.csv") << "name,N,MEdx,MEdy\nA,1000,50,30\n"; // 16 mm passes
    std::ofstream(dir / "table.csv") << "old table";
    std::ofstream(dir / "out.txt") << "old data";
    const std::string design = "design DATA --grid 10 10 --loads " + Quoted(dir / "small.csv") +
                               " --diameters 16 --csv " + Quoted(dir / "table.csv") + " --out " +
                               Quoted(dir / "out.txt") + " --report ";
    const Cli_Run r = Run(With_Files(design + "/dev/full", dir));
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "no space left on the disk")) << r.err;
    EXPECT_EQ(Read_All(dir / "table.csv"), "old table");
    EXPECT_EQ(Read_All(dir / "out.txt"), "old data");
    EXPECT_TRUE(Others({"small.csv", "table.csv", "out.txt"}).empty());
    Expect_Inputs_Unchanged();

    // The same outputs on a writable place are all written.
    const Cli_Run ok = Run(With_Files(design + Quoted(dir / "r.pdf"), dir));
    ASSERT_EQ(ok.code, 0) << ok.err;
    EXPECT_TRUE(Contains(Read_All(dir / "table.csv"), "phi_mm,")) << Read_All(dir / "table.csv");
    EXPECT_NE(Read_All(dir / "out.txt"), "old data");
    EXPECT_EQ(Read_All(dir / "r.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(Others({"small.csv", "table.csv", "out.txt", "r.pdf"}).empty());
}

// design with more loads than a report takes is refused before the first
// candidate is computed, and nothing is written.
TEST_F(CliOutputs, TooManyLoadsForTheReportAreRefusedBeforeComputing) {
    {
        std::ofstream out(dir / "many.csv");
        out << "name,N,MEdx,MEdy\n";
        for (int i = 0; i < 201; ++i)
            out << "L" << i << ",1000,10,10\n";
    }
    const Cli_Run r =
        Run(With_Files("design DATA --grid 10 10 --loads " + Quoted(dir / "many.csv") +
                           " --diameters 16 --csv " + Quoted(dir / "t.csv") + " --out " +
                           Quoted(dir / "o.txt") + " --report " + Quoted(dir / "r.pdf"),
                       dir));
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "201")) << r.err;
    EXPECT_TRUE(Contains(r.err, "200")) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_TRUE(Others({"many.csv"}).empty());
}

} // namespace

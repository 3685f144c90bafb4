// The loads file: its form, the errors that name the line, and the file on
// disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "files/loads.h"
#include "text/skorva_error.h"

namespace {

const std::string out_dir = SKORVA_TEST_OUT_DIR;

std::vector<TLoad> Parse(const std::string& text) {
    std::istringstream in(text);
    return Read_Loads(in);
}

TEST(LoadsFile, ReadsLoadsSkippingHeaderAndBlankLines) {
    const std::vector<TLoad> loads = Parse(
        "\xEF\xBB\xBFname,N,MEdx,MEdy\r\n ULS 1 , 1200 ,50.5,-60\r\n\r\n   \nULS2,-3.5e2,0,1E1\n");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].name, "ULS 1");
    EXPECT_EQ(loads[0].N, 1200.0);
    EXPECT_EQ(loads[0].MEdx, 50.5);
    EXPECT_EQ(loads[0].MEdy, -60.0);
    EXPECT_EQ(loads[1].name, "ULS2");
    EXPECT_EQ(loads[1].N, -350.0);
    EXPECT_EQ(loads[1].MEdy, 10.0);
}

TEST(LoadsFile, MalformedFilesNameTheLine) {
    struct Case {
        const char* text;
        const char* message_part;
    };
    const Case cases[] = {
        {"name,N,MEdx,MEdy\nA,1200,50\n", "line 2: 3 field(s)"},
        {"name,N,MEdx,MEdy\nA,1200,50,60,70\n", "line 2: more than 4 fields"},
        {"h\nA,1,2,3\n\nB,1200,50,6o\n", "line 4: MEdy '6o' is not a number"},
        {"h\nA,1200,50,60\nB,1,5,2,3\n",
         "line 3: more than 4 fields"}, // a decimal comma splits a field
        {"h\n,1200,50,60\n", "line 2: the load has no name"},
        {"h\nA,nan,50,60\n", "line 2: N 'nan' is not a number"},
        {"h\nA,,50,60\n", "line 2: N '' is not a number"},
        {"name,N,MEdx,MEdy\n", "holds no load"},
        {"", "holds no load"},
        {"name,N,MEdx,MEdy\n\n  \n", "holds no load"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
        }
    }
}

// A loads file on disk: its errors name the file, a missing one among them.
TEST(LoadsFile, FileErrorsNameTheFile) {
    const std::string missing = out_dir + "/no_such_loads.csv";
    std::remove(missing.c_str());
    const std::string bad = out_dir + "/bad_loads.csv";
    std::ofstream(bad, std::ios::binary) << "name,N,MEdx,MEdy\nA,1200,50\n";
    const std::pair<std::string, std::string> cases[] = {
        {missing, missing + ": the loads file cannot be opened"},
        {bad, bad + ": loads file, line 2: 3 field(s)"},
    };
    for (const auto& [path, message] : cases) {
        try {
            Read_Loads_File(path);
            ADD_FAILURE() << "accepted: " << path;
        } catch (const Skorva_Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
    const std::string good = out_dir + "/good_loads.csv";
    std::ofstream(good, std::ios::binary) << "name,N,MEdx,MEdy\nA,1200,50,60\n";
    const std::vector<TLoad> loads = Read_Loads_File(good);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].MEdy, 60.0);
}

// An endless input: `period` repeated for ever, counting what was taken.
class TEndless_Buffer : public std::streambuf {
public:
    explicit TEndless_Buffer(std::string period) : period_(std::move(period)) {
        setg(period_.data(), period_.data(), period_.data() + period_.size());
    }
    std::size_t served = 0;

protected:
    int_type underflow() override {
        served += period_.size();
        setg(period_.data(), period_.data(), period_.data() + period_.size());
        return traits_type::to_int_type(period_[0]);
    }

private:
    std::string period_;
};

// The reader stops at its stated limits while reading: a line longer than
// loads_file_max_line characters, or more than loads_file_max_bytes in all,
// is refused with the limit named, after reading little beyond the limit.
TEST(LoadsFile, RefusesInputBeyondItsLimitsWhileReading) {
    const std::string max_line = std::to_string(loads_file_max_line);
    const std::string long_name(loads_file_max_line - 6, 'a'); // "name,1,2,3" at the limit
    // At the limit, with or without CR: read.
    EXPECT_EQ(Parse("h\n" + long_name + ",1,2,3\r\n").size(), 1u);
    EXPECT_EQ(Parse("h\n" + long_name + ",1,2,3").size(), 1u);
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"h\n" + long_name + ",1,2,30\n", "line 2 is longer than " + max_line + " characters"},
        {"h\n" + long_name + ",1,2,30", "line 2 is longer than " + max_line + " characters"},
        {std::string("h\nA,1,2,3\nB,1\0,2,3\n", 17), "line 3 holds a NUL character"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 40);
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    // Endless zeros: refused at the first line's limit, not after memory grew.
    {
        TEndless_Buffer zeros(std::string(4096, '\0'));
        std::istream in(&zeros);
        try {
            Read_Loads(in);
            ADD_FAILURE() << "endless zeros accepted";
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find("line 1 is longer than " + max_line),
                      std::string::npos)
                << e.what();
        }
        EXPECT_LE(zeros.served, 2 * loads_file_max_line + 4096);
    }
    // Endless blank lines within the line limit: refused at the byte limit.
    {
        TEndless_Buffer blanks(std::string(4000, ' ') + "\n");
        std::istream in(&blanks);
        try {
            Read_Loads(in);
            ADD_FAILURE() << "endless blank lines accepted";
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(
                          "larger than " + std::to_string(loads_file_max_bytes >> 20) + " MiB"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_LE(blanks.served, loads_file_max_bytes + 2 * 4001);
    }
}

} // namespace

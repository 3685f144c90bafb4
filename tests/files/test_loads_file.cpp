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
        {"name,N,MEdx,MEdy\nA,1,2,3\n\nB,1200,50,6o\n", "line 4: MEdy '6o' is not a number"},
        {"name,N,MEdx,MEdy\nA,1200,50,60\nB,1,5,2,3\n",
         "line 3: more than 4 fields"}, // a decimal comma splits a field
        {"name,N,MEdx,MEdy\n,1200,50,60\n", "line 2: the load has no name"},
        {"name,N,MEdx,MEdy\nA,nan,50,60\n", "line 2: N 'nan' is not a number"},
        {"name,N,MEdx,MEdy\nA,,50,60\n", "line 2: N '' is not a number"},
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

// The header decides the form. End moments: MEdx and MEdy are the ends of
// larger magnitude (the top one when equal), kept signed; the constant form
// has both ends equal.
TEST(LoadsFile, EndMomentsHeaderReadsSignedEnds) {
    const std::vector<TLoad> loads = Parse(" NAME , n ,mx_top,Mx_Bot,My_top,My_bot\n"
                                           "double,1200,40,-60,-25,25\n"
                                           "single,800,0,0,-30,10\n");
    ASSERT_EQ(loads.size(), 2u);
    ASSERT_TRUE(loads[0].ends_x && loads[0].ends_y);
    EXPECT_EQ(*loads[0].ends_x, (TEnd_Moments{40.0, -60.0}));
    EXPECT_EQ(*loads[0].ends_y, (TEnd_Moments{-25.0, 25.0}));
    EXPECT_EQ(loads[0].MEdx, -60.0); // |bottom| > |top|
    EXPECT_EQ(loads[0].MEdy, -25.0); // equal magnitudes: the top
    EXPECT_EQ(loads[1].MEdx, 0.0);
    EXPECT_EQ(loads[1].MEdy, -30.0);

    const std::vector<TLoad> constant = Parse("name,N,MEdx,MEdy\nA,1200,50,-60\n");
    EXPECT_FALSE(constant[0].ends_x || constant[0].ends_y);
    EXPECT_EQ(constant[0].Ends_X(), (TEnd_Moments{50.0, 50.0}));
    EXPECT_EQ(constant[0].Ends_Y(), (TEnd_Moments{-60.0, -60.0}));
}

// Any other header, a mixed one, and end-moment lines that lack or spoil a
// value: refused naming the line and the column.
TEST(LoadsFile, BadHeadersAndEndMomentLinesNameLineAndColumn) {
    const std::string ends = "name,N,Mx_top,Mx_bot,My_top,My_bot\n";
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"h\nA,1,2,3\n", "line 1: column 1 of the header is 'h'; expected the header "
                         "name,N,MEdx,MEdy or name,N,Mx_top,Mx_bot,My_top,My_bot"},
        {"A,1200,50,60\n", "line 1: column 1 of the header is 'A'"},
        {"name,N,Mx,My\nA,1,2,3\n", "line 1: column 3 of the header is 'Mx'"},
        {"name,N,MEdx,MEdy,note\n", "line 1: column 5 of the header is 'note'"},
        {"name,N,Mx_top,Mx_bot,My_top\n", "line 1: column 6 of the header is ''"},
        {"name,N,MEdx,Mx_bot,My_top,My_bot\n",
         "line 1: column 4 of the header, 'Mx_bot', belongs to the other form"},
        {"name,N,Mx_top,Mx_bot,MEdy\n",
         "line 1: column 5 of the header, 'MEdy', belongs to the other form"},
        {ends + "A,1200,40,-60,10\n", "line 2: 5 field(s); expected name,N,Mx_top,Mx_bot,"},
        {ends + "A,1200,40,-60,10,5,7\n", "line 2: more than 6 fields"},
        {ends + "A,1200,40,,10,5\n", "line 2: Mx_bot '' is not a number"},
        {ends + "\nA,1200,40,-60,10,5\nB,1200,40,-60,x,5\n", "line 4: My_top 'x' is not a number"},
        {ends + "A,1200,40,-60,10,5o\n", "line 2: My_bot '5o' is not a number"},
        {ends, "holds no load"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << "\n"
                                                                                << e.what();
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

// An endless input: `first`, then `period` repeated for ever, counting what
// was taken.
class TEndless_Buffer : public std::streambuf {
public:
    explicit TEndless_Buffer(std::string period, std::string first = {})
        : period_(std::move(period)), first_(std::move(first)) {
        if (first_.empty())
            setg(period_.data(), period_.data(), period_.data() + period_.size());
        else
            setg(first_.data(), first_.data(), first_.data() + first_.size());
    }
    std::size_t served = 0;

protected:
    int_type underflow() override {
        served += period_.size();
        setg(period_.data(), period_.data(), period_.data() + period_.size());
        return traits_type::to_int_type(period_[0]);
    }

private:
    std::string period_, first_;
};

// The reader stops at its stated limits while reading: a line longer than
// loads_file_max_line characters, or more than loads_file_max_bytes in all,
// is refused with the limit named, after reading little beyond the limit.
TEST(LoadsFile, RefusesInputBeyondItsLimitsWhileReading) {
    const std::string max_line = std::to_string(loads_file_max_line);
    const std::string long_name(loads_file_max_line - 6, 'a'); // "name,1,2,3" at the limit
    // At the limit, with or without CR: read.
    EXPECT_EQ(Parse("name,N,MEdx,MEdy\n" + long_name + ",1,2,3\r\n").size(), 1u);
    EXPECT_EQ(Parse("name,N,MEdx,MEdy\n" + long_name + ",1,2,3").size(), 1u);
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"name,N,MEdx,MEdy\n" + long_name + ",1,2,30\n",
         "line 2 is longer than " + max_line + " characters"},
        {"name,N,MEdx,MEdy\n" + long_name + ",1,2,30",
         "line 2 is longer than " + max_line + " characters"},
        {std::string("name,N,MEdx,MEdy\nA,1,2,3\nB,1\0,2,3\n", 34), "line 3 holds a NUL character"},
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
        TEndless_Buffer blanks(std::string(4000, ' ') + "\n", "name,N,MEdx,MEdy\n");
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
    // Endless short loads: refused at the count limit, the line after the
    // last load a file holds; a file of exactly that many is read, the loads
    // in their order with their values.
    {
        TEndless_Buffer short_loads("L,1,2,3\n", "name,N,MEdx,MEdy\n");
        std::istream in(&short_loads);
        try {
            Read_Loads(in);
            ADD_FAILURE() << "endless loads accepted";
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find("at most " + std::to_string(loads_file_max_loads) +
                                                 " loads"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_LE(short_loads.served, 8 * (loads_file_max_loads + 1));
    }
    {
        std::string text = "name,N,Mx_top,Mx_bot,My_top,My_bot\n";
        for (std::size_t i = 0; i < loads_file_max_loads; ++i)
            text += i + 1 == loads_file_max_loads ? "last,5,6,-7,8,9\n" : "a,1,2,3,4,5\n";
        const std::vector<TLoad> loads = Parse(text);
        ASSERT_EQ(loads.size(), loads_file_max_loads);
        EXPECT_EQ(loads.front().name, "a");
        EXPECT_EQ(loads.back().name, "last");
        EXPECT_EQ(loads.back().N, 5.0);
        EXPECT_EQ(loads.back().MEdx, -7.0); // the end of larger magnitude
        EXPECT_EQ(loads.back().ends_y->top, 8.0);
    }
}

} // namespace

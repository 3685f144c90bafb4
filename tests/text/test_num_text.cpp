// Number <-> text with the decimal comma: the rules every reader, writer and
// label of the program relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/num_text.h"
#include "text/skorva_error.h"

using namespace num_text;

namespace {

struct Float_Case {
    const char* text;
    bool ok;
    double value;
};

// Each text goes through three readers that must agree: Parse_Float gives an empty optional on
// refusal, Str_To_Float throws Convert_Error, and Str_To_Float_Def hands back the default. The
// default 99.0 is no parsed value here, so a fallback to zero or to a partial parse would show.
TEST(NumText, CommaRealsParseOrRefuse) {
    const Float_Case cases[] = {
        {"1,5", true, 1.5},       {"-0,2", true, -0.2},
        {"  435 ", true, 435.0},  {"+2", true, 2.0},
        {",5", true, 0.5},        {"5,", true, 5.0},
        {"1,5E-6", true, 1.5e-6}, {"2e3", true, 2000.0},
        {"1E-400", true, 0.0}, // below the double range: zero, still a number
        {"1.5", false, 0},     // a point where the comma belongs
        {"1,5,0", false, 0},      {"", false, 0},
        {"   ", false, 0},        {"-", false, 0},
        {",", false, 0},          {"1E", false, 0},
        {"1E+", false, 0},        {"abc", false, 0},
        {"12a", false, 0},        {"nan", false, 0},
        {"NAN", false, 0},        {"inf", false, 0},
        {"-INF", false, 0},       {"infinity", false, 0},
        {"0x10", false, 0},       {"1E400", false, 0}, // too large for a double
        {"1 000", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = Parse_Float(c.text);
        // ASSERT rather than EXPECT stops the case before *v is read from an empty optional.
        ASSERT_EQ(v.has_value(), c.ok);
        if (c.ok) {
            // Exact equality, no tolerance: "1,5E-6" must give the same double as the literal
            // 1.5e-6.
            EXPECT_EQ(*v, c.value);
            EXPECT_EQ(Str_To_Float(c.text), c.value);
            EXPECT_EQ(Str_To_Float_Def(c.text, 99.0), c.value);
        } else {
            EXPECT_THROW(Str_To_Float(c.text), Convert_Error);
            EXPECT_EQ(Str_To_Float_Def(c.text, 99.0), 99.0);
        }
    }
}

// The refused text must appear in the message between single quotes, so the user sees which field
// failed.
TEST(NumText, StrictErrorNamesTheText) {
    try {
        Str_To_Float("0.15");
        FAIL() << "no error";
    } catch (const Convert_Error& e) {
        EXPECT_NE(std::string(e.what()).find("'0.15'"), std::string::npos) << e.what();
    }
}

// The point readers for drawings take the point and refuse the comma, and refuse "nan" just as the
// comma readers do.
TEST(NumText, PointRealsForDrawings) {
    EXPECT_EQ(Str_To_Float_Point("12.5"), 12.5);
    EXPECT_EQ(Str_To_Float_Point("-1.25e+02"), -125.0);
    EXPECT_THROW(Str_To_Float_Point("12,5"), Convert_Error);
    EXPECT_THROW(Str_To_Float_Point("nan"), Convert_Error);
    EXPECT_FALSE(Parse_Float_Point("1.2.3").has_value());
}

// A text refused as a number is told apart when it names a value beyond the
// finite ones (the command line says "not finite" for these).
TEST(NumText, NonFiniteTextsAreToldApart) {
    // Each text is refused as a number yet named non-finite, including "1e999" and "-2.5e400",
    // which overflow the double range rather than spell out inf or nan.
    for (const char* t : {"inf", "-INF", " +Infinity ", "nan", "NaN", "1e999", "-2.5e400"}) {
        EXPECT_FALSE(Parse_Float_Point(t).has_value()) << t;
        EXPECT_TRUE(Names_Non_Finite_Point(t)) << t;
    }
    for (const char* t : {"", "abc", "1,5", "1e", "infinite", "1e-999", "12"})
        EXPECT_FALSE(Names_Non_Finite_Point(t)) << t;
}

TEST(NumText, Integers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Both ends of the 32-bit int range and one past them. -2147483647 - 1 is written so that the
    // minimum stays an int expression. Only plain integers pass: no comma, point, exponent or
    // inner space.
    const Case cases[] = {
        {"50", true, 50},
        {" -3 ", true, -3},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"1,0", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1 500", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Accepted texts check Parse_Int only; Str_To_Int and Str_To_Int_Def are checked on the
        // refused ones.
        const auto v = Parse_Int(c.text);
        ASSERT_EQ(v.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*v, c.value);
        } else {
            EXPECT_THROW(Str_To_Int(c.text), Convert_Error);
            EXPECT_EQ(Str_To_Int_Def(c.text, 50), 50);
        }
    }
}

TEST(NumText, FixedFieldsWithComma) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    // The field is right-aligned with spaces and never cut when the number is wider. A value that
    // rounds to zero loses its minus sign, while -0.005, stored slightly below -0.005, rounds away
    // to -0,01. 0.125 and 0.375 are exact in binary, so their ties go to the even digit: 0,12 and
    // 0,38.
    const Case cases[] = {
        {1.5, 8, 2, "    1,50"},
        {-1234.567, 10, 2, "  -1234,57"},
        {0.0, 6, 4, "0,0000"},
        {-8.8e-18, 6, 4, "0,0000"}, // a centroid that is zero to the user
        {-0.004, 8, 2, "    0,00"}, // rounds to zero: no minus sign
        {-0.005, 8, 2, "   -0,01"}, // -0.005 is slightly below -0.005 in binary
        {-0.0, 4, 1, " 0,0"},
        {0.125, 0, 2, "0,12"}, // exact half: to even
        {0.375, 0, 2, "0,38"},
        {12345678.9, 5, 1, "12345678,9"}, // wider than the field
        {1.0, 3, 0, "  1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Format_Fixed(c.value, c.width, c.decimals), c.text);
    }
}

TEST(NumText, FixedFieldsHugeAndNonFinite) {
    // 1e308 has 309 integer digits; the comma and two decimals make 312, far past the width of 10.
    const std::string big = Format_Fixed(1e308, 10, 2);
    EXPECT_EQ(big.size(), 309u + 3u);
    EXPECT_EQ(big.substr(0, 2), "10");
    EXPECT_EQ(big.substr(big.size() - 3), ",00");
    // A minus sign and 309 digits with no decimals give 310 characters.
    EXPECT_EQ(Format_Fixed(-std::numeric_limits<double>::max(), 0, 0).size(), 310u);
    // NaN and infinity are written as NAN and INF, padded to the width like any number.
    EXPECT_EQ(Format_Fixed(std::numeric_limits<double>::quiet_NaN(), 5, 2), "  NAN");
    EXPECT_EQ(Format_Fixed(-std::numeric_limits<double>::infinity(), 0, 2), "-INF");
}

// Tables and sentences keep the fixed form up to 1e15 and switch to the
// exponent beyond, where the fixed form would run to hundreds of digits.
TEST(NumText, FixedOrGeneralForNumbersPeopleRead) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    // The switch happens at 1e15 exactly: 999999999999999 keeps the fixed form, 1e15 becomes
    // "1E15". The general form gives 15 significant digits, so -DBL_MAX reads
    // -1,79769313486232E308.
    const Case cases[] = {
        {1500.0, 10, 2, "   1500,00"},
        {999999999999999.0, 0, 2, "999999999999999,00"},
        {1e15, 10, 2, "      1E15"},
        {1.797e308, 10, 2, " 1,797E308"},
        {-std::numeric_limits<double>::max(), 0, 2, "-1,79769313486232E308"},
        {-0.004, 8, 2, "    0,00"},
        {std::numeric_limits<double>::infinity(), 5, 2, "  INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Format_Fixed_Or_General(c.value, c.width, c.decimals), c.text);
    }
}

TEST(NumText, GeneralFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Up to 15 significant digits with trailing zeros dropped and the comma as separator. -0.0 is
    // written as "0", and 1e-5 stays fixed while 1.5e-6 takes the exponent.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {-0.2, "-0,2"},
        {0.3, "0,3"},
        {200.0, "200"},
        {-100.0, "-100"},
        {0.1 + 0.2, "0,3"}, // 15 digits hide the binary tail
        {1.5e-6, "1,5E-6"},
        {-2.5e-7, "-2,5E-7"},
        {1e-5, "0,00001"},
        {1.25e-5, "0,0000125"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {2.0 / 3.0, "0,666666666666667"},
        {1234.5678, "1234,5678"},
        {1e-300, "1E-300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Format_General(c.value), c.text);
        // What is written reads back to the same 15 digits.
        if (c.value != 0.0) {
            EXPECT_EQ(Format_General(Str_To_Float(c.text)), c.text);
        }
    }
}

// The CSV form uses the point and enough digits for a double to read back unchanged, so 0.1 and
// 0.3 show their binary tails. The stod check on 1234/7 confirms the round trip.
TEST(NumText, CsvFullPrecisionWithPoint) {
    EXPECT_EQ(Format_Csv(0.1), "0.10000000000000001");
    EXPECT_EQ(Format_Csv(-350.0), "-350");
    EXPECT_EQ(Format_Csv(1.5e-6), "1.5e-06");
    EXPECT_EQ(Format_Csv(0.3), "0.29999999999999999");
    const double x = 1234.0 / 7.0;
    EXPECT_EQ(std::stod(Format_Csv(x)), x);
}

// Ties go to the even integer on both sides of zero, and results lie in the int range. 1e9 fits,
// but 3e9, NaN and infinities throw Skorva_Error instead of giving a value.
TEST(NumText, RoundHalfToEven) {
    struct Case {
        double value;
        int result;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0},  {-1.5, -2},
                          {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.2, -7}, {1e9, 1000000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Round_Half_Even(c.value), c.result);
    }
    EXPECT_THROW(Round_Half_Even(3e9), Skorva_Error);
    EXPECT_THROW(Round_Half_Even(std::numeric_limits<double>::quiet_NaN()), Skorva_Error);
    EXPECT_THROW(Round_Half_Even(-std::numeric_limits<double>::infinity()), Skorva_Error);
}

} // namespace

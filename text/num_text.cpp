/*
 * Converts between numbers and text using the decimal comma, or the point for the `_Point`
 * readers, without consulting the locale. Parsing trims blanks, checks the number's shape by hand
 * in Parse_Real, builds a point-decimal copy and hands it to from_chars. Formatting takes digits
 * from to_chars, swaps in the comma, and for the general form rebuilds the number from its digits
 * and exponent. The strict wrappers throw Convert_Error carrying the original text, while the
 * `_Def` wrappers return the caller's default.
 */
#include "text/num_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <system_error>

#include "text/skorva_error.h"

namespace num_text {
namespace {

// Only these four ASCII blanks are trimmed; any other character at either end makes the text fail
// to parse.
bool Is_Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && Is_Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Is_Blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Checks the shape of a real number with the given decimal separator and
// hands a clean copy (with the point) to from_chars, which never looks at
// the locale. The shape is checked here, not by from_chars, so that "nan",
// "inf", hexadecimal forms and the wrong separator are all refused.
// `too_large` (when given) tells a real too large for a double from a text
// that is not a number at all.
std::optional<double> Parse_Real(std::string_view text, char separator, bool* too_large = nullptr) {
    text = Trim(text);
    std::string clean;
    clean.reserve(text.size());
    std::size_t p = 0;
    bool negative = false;
    // Only a minus is copied into the clean text, because from_chars refuses a leading plus.
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        if (negative) clean.push_back('-');
        ++p;
    }
    int digits = 0;
    // Decimal position of the first non-zero digit relative to the separator,
    // used to tell an underflow (a tiny number, read as zero) from an overflow.
    long first_nonzero_pos = LONG_MIN;
    long int_digits = 0;
    bool seen_separator = false;
    long frac_index = 0;
    for (; p < text.size(); ++p) {
        const char c = text[p];
        if (Is_Digit(c)) {
            ++digits;
            if (!seen_separator) {
                ++int_digits;
                // For now this holds the 1-based position counting from the left; the out-of-range
                // branch turns it into a power of ten.
                if (c != '0' && first_nonzero_pos == LONG_MIN)
                    first_nonzero_pos = int_digits; // fixed up below
            } else {
                ++frac_index;
                if (c != '0' && first_nonzero_pos == LONG_MIN) first_nonzero_pos = -frac_index;
            }
            clean.push_back(c);
        } else if (c == separator && !seen_separator) {
            seen_separator = true;
            clean.push_back('.');
        } else {
            break;
        }
    }
    // A lone sign or a lone separator has no digits and is refused, while ",5" and "5," are
    // accepted.
    if (digits == 0) return std::nullopt;
    long exponent = 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        clean.push_back('e');
        ++p;
        bool exp_negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
            exp_negative = text[p] == '-';
            clean.push_back(text[p]);
            ++p;
        }
        int exp_digits = 0;
        for (; p < text.size() && Is_Digit(text[p]); ++p) {
            ++exp_digits;
            clean.push_back(text[p]);
            // Growth stops once the exponent reaches 100000, so a long run of exponent digits
            // cannot overflow the long; the value stays large enough to decide over- or underflow.
            if (exponent < 100000) exponent = exponent * 10 + (text[p] - '0');
        }
        if (exp_digits == 0) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }
    // Trailing text such as a unit ("1,5m") makes the whole text not a number.
    if (p != text.size()) return std::nullopt;

    double value = 0.0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ptr != clean.data() + clean.size()) return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        // Leading integer digit k (1-based) stands for 10^(int_digits - k);
        // fraction digit k stands for 10^-k.
        long magnitude = 0;
        // With no non-zero digit the magnitude is set far negative, so an out-of-range result
        // counts as zero.
        if (first_nonzero_pos == LONG_MIN) {
            magnitude = LONG_MIN / 2;
        } else if (first_nonzero_pos > 0) {
            // "123e400": first non-zero digit at position 1 of 3, so 3 - 1 + 400 = 402, which
            // means too large.
            magnitude = int_digits - first_nonzero_pos + exponent;
        } else {
            // "0,00012e-400": the first non-zero digit is fraction digit 4, so -4 - 400 = -404,
            // which means too small and reads as zero.
            magnitude = first_nonzero_pos + exponent;
        }
        // A negative underflow keeps its sign as -0.0.
        if (magnitude < 0) return negative ? -0.0 : 0.0; // too small to hold: zero
        if (too_large) *too_large = true;
        return std::nullopt; // too large for a double
    }
    if (result.ec != std::errc()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Non_Finite_Text(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// to_chars into a buffer that grows until the text fits (fixed notation of
// 1e308 needs more than 300 characters).
template <typename... Args> std::string To_Chars(double value, Args... args) {
    // The buffer doubles after each failed attempt until to_chars succeeds.
    std::string buffer(64, '\0');
    for (;;) {
        const auto result =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, args...);
        if (result.ec == std::errc()) {
            buffer.resize(std::size_t(result.ptr - buffer.data()));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::optional<double> Parse_Float(std::string_view text) {
    return Parse_Real(text, ',');
}

std::optional<double> Parse_Float_Point(std::string_view text) {
    return Parse_Real(text, '.');
}

bool Names_Non_Finite_Point(std::string_view text) {
    text = Trim(text);
    // The sign is dropped only for the name test; the magnitude alone decides overflow below.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (lower == "inf" || lower == "infinity" || lower == "nan") return true;
    bool too_large = false;
    // "1e999" sets too_large and yields true; "1e-999" parses to zero, and "abc" fails without
    // too_large, so both yield false.
    return !Parse_Real(text, '.', &too_large) && too_large;
}

std::optional<int> Parse_Int(std::string_view text) {
    text = Trim(text);
    std::size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    // An empty text or a lone sign is refused.
    if (p == text.size()) return std::nullopt;
    long long value = 0;
    for (; p < text.size(); ++p) {
        if (!Is_Digit(text[p])) return std::nullopt;
        value = value * 10 + (text[p] - '0');
        // The bound INT_MAX + 1 still admits the magnitude of INT_MIN ("-2147483648"), and
        // stopping early keeps the long long from overflowing on long digit strings.
        if (value > 1LL + INT_MAX) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return int(value);
}

double Str_To_Float(std::string_view text) {
    if (auto v = Parse_Float(text)) return *v;
    throw Convert_Error(Err::not_a_float, {std::string(text)});
}

int Str_To_Int(std::string_view text) {
    if (auto v = Parse_Int(text)) return *v;
    throw Convert_Error(Err::not_an_int, {std::string(text)});
}

double Str_To_Float_Point(std::string_view text) {
    if (auto v = Parse_Float_Point(text)) return *v;
    throw Convert_Error(Err::not_a_float, {std::string(text)});
}

double Str_To_Float_Def(std::string_view text, double def) {
    return Parse_Float(text).value_or(def);
}

int Str_To_Int_Def(std::string_view text, int def) {
    return Parse_Int(text).value_or(def);
}

std::string Format_Fixed(double value, int width, int decimals) {
    // Decimals are clamped to 0..100.
    if (decimals < 0) decimals = 0;
    if (decimals > 100) decimals = 100;
    std::string s;
    if (!std::isfinite(value)) {
        s = Non_Finite_Text(value);
    } else {
        s = To_Chars(value, std::chars_format::fixed, decimals);
        // This runs before the point becomes a comma: -0.001 with 2 decimals gives "-0.00", which
        // has no non-zero digit and loses its minus.
        if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos) {
            s.erase(0, 1); // -0.00 is zero to the user
        }
        for (char& c : s)
            if (c == '.') c = ',';
    }
    // Padding only adds spaces on the left; a longer text is never cut to the width.
    if (width > 0 && int(s.size()) < width) s.insert(0, std::size_t(width) - s.size(), ' ');
    return s;
}

std::string Format_Fixed_Or_General(double value, int width, int decimals) {
    // The negated test also sends NaN to Format_Fixed, and the isfinite test sends infinities
    // there too, so both print as "NAN" or "INF".
    if (!(std::fabs(value) >= 1e15) || !std::isfinite(value))
        return Format_Fixed(value, width, decimals);
    std::string s = Format_General(value);
    if (width > 0 && int(s.size()) < width) s.insert(0, std::size_t(width) - s.size(), ' ');
    return s;
}

std::string Format_General(double value) {
    if (!std::isfinite(value)) return Non_Finite_Text(value);
    if (value == 0.0) return "0";
    // 15 significant digits: d.dddddddddddddde±XX
    const std::string sci = To_Chars(value, std::chars_format::scientific, 14);
    const bool negative = sci[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (std::size_t i = start; i < e_pos; ++i)
        if (Is_Digit(sci[i])) digits.push_back(sci[i]);
    const int exp10 = std::stoi(sci.substr(e_pos + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // 1.5e-6 gives digits "15" and exponent -6, printed as "1,5E-6"; 1e15 gives "1E15".
    if (exp10 < -5 || exp10 >= 15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += ',';
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        out += std::to_string(exp10);
        return out;
    }
    // 0.00012 has exponent -4, so the result is "0," plus three zeros plus "12", which is
    // "0,00012".
    if (exp10 < 0) {
        out += "0,";
        out.append(std::size_t(-exp10 - 1), '0');
        out += digits;
        return out;
    }
    // 123.45 gives digits "12345" with int_len 3, printed as "123,45"; 1200 gives digits "12" with
    // int_len 4, padded to "1200".
    const std::size_t int_len = std::size_t(exp10) + 1;
    if (digits.size() <= int_len) {
        out += digits;
        out.append(int_len - digits.size(), '0');
    } else {
        out.append(digits, 0, int_len);
        out += ',';
        out.append(digits, int_len, std::string::npos);
    }
    return out;
}

std::string With_Decimal_Point(std::string formatted) {
    // Every comma is replaced, so the input should hold a single formatted number.
    std::replace(formatted.begin(), formatted.end(), ',', '.');
    return formatted;
}

std::string Format_Csv(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // Seventeen significant digits in general notation, with the point from to_chars, let the text
    // read back as the same double.
    return To_Chars(value, std::chars_format::general, 17);
}

int Round_Half_Even(double value) {
    if (!std::isfinite(value)) throw Skorva_Error(Err::coordinate_not_finite);
    // nearbyint rounds halves to even in the default rounding mode; the
    // explicit form below does not depend on the floating-point environment.
    double r = std::floor(value);
    const double diff = value - r;
    // For 2.5, floor is 2 and diff is 0.5, and 2 is even, so the result stays 2; 3.5 goes to 4;
    // for -2.5, floor is -3, which is odd, so the result is -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // The range is checked after rounding, so 2147483647.4 still passes.
    if (r < double(INT_MIN) || r > double(INT_MAX))
        throw Skorva_Error(Err::coordinate_out_of_range);
    return int(r);
}

} // namespace num_text

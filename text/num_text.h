#pragma once
// Numbers as text. The program shows and reads numbers with the decimal comma
// and never touches the process locale; every conversion goes through here.
//   strict  : raise Convert_Error naming the offending text
//   lenient : fall back to the field's default, no message
// A point where the comma belongs makes a text "not a number"; nan and inf
// are never numbers. DXF drawings are the one input read with the point.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace num_text {

// Comma-decimal real: optional blanks around, optional sign, digits with at
// most one comma, optional exponent (E or e). Empty, a point, nan, inf or a
// value out of the double range give nullopt.
std::optional<double> Parse_Float(std::string_view text);
// Decimal integer with optional sign and blanks around; nullopt when it is
// not one or does not fit an int.
std::optional<int> Parse_Int(std::string_view text);
// Point-decimal real, as written in DXF drawings (same rules otherwise).
std::optional<double> Parse_Float_Point(std::string_view text);
// Whether a text Parse_Float_Point refuses names a value beyond the finite
// ones: inf, infinity or nan (any case, a sign and blanks allowed) or a real
// too large for a double (1e999); such a text is "not finite", not "not a
// number".
bool Names_Non_Finite_Point(std::string_view text);

double Str_To_Float(std::string_view text);                 // strict, comma
int Str_To_Int(std::string_view text);                      // strict
double Str_To_Float_Point(std::string_view text);           // strict, point (DXF)
double Str_To_Float_Def(std::string_view text, double def); // lenient
int Str_To_Int_Def(std::string_view text, int def);         // lenient

// printf-style "%<width>.<decimals>f" with the comma; a value that rounds to
// zero at this precision is printed without a minus sign.
std::string Format_Fixed(double value, int width, int decimals);
// The same for a number a person reads in a table or a sentence: from 1e15 in
// size on, where the fixed form runs into hundreds of digits past those a
// double holds (and a narrow column shows only their tail), the general form
// below with its exponent (1,797E308), padded to `width`.
std::string Format_Fixed_Or_General(double value, int width, int decimals);
// The data files' general form: up to 15 significant digits, no trailing
// zeros, the comma; magnitudes below 1e-5 (not zero) as 1,5E-6 (capital E,
// sign of the exponent only when negative). -0.2 -> "-0,2", 0 -> "0".
std::string Format_General(double value);
// A number formatted above as the English texts write it: the decimal comma
// becomes a point (the command line's titles and marks, the English report
// and its pictures).
std::string With_Decimal_Point(std::string formatted);
// "%.17g" with the point, for machine-readable CSV.
std::string Format_Csv(double value);

// Round to the nearest integer, halves to even (pixel coordinates). A value
// outside the 32-bit range or not finite raises Skorva_Error.
int Round_Half_Even(double value);

} // namespace num_text

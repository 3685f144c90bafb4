#pragma once
// The lengths one unit of a drawing may stand for: the unit dialog offers
// them in this order, the command line takes their names, a drawing names
// its own by the header's $INSUNITS code.
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

struct TDrawingUnit {
    std::string_view name; // as the command line takes it
    double metres;         // metres per drawing unit
    int insunits;          // the code of the unit in a drawing's header
};

inline constexpr std::array<TDrawingUnit, 3> drawing_units{{
    {"m", 1.0, 6},
    {"cm", 0.01, 5},
    {"mm", 0.001, 4},
}};

// Metres per unit of the named unit; empty for a name not in the table.
inline std::optional<double> Drawing_Unit_Scale(std::string_view name) {
    for (const TDrawingUnit& u : drawing_units)
        if (u.name == name) return u.metres;
    return std::nullopt;
}

// The name of a drawing's $INSUNITS code, for a message about a unit the
// program does not take ("inches"); "unit code N" for a code no unit has.
inline std::string Insunits_Name(int code) {
    static constexpr std::string_view names[] = {"no unit",
                                                 "inches",
                                                 "feet",
                                                 "miles",
                                                 "millimetres",
                                                 "centimetres",
                                                 "metres",
                                                 "kilometres",
                                                 "microinches",
                                                 "mils",
                                                 "yards",
                                                 "angstroms",
                                                 "nanometres",
                                                 "microns",
                                                 "decimetres",
                                                 "decametres",
                                                 "hectometres",
                                                 "gigametres",
                                                 "astronomical units",
                                                 "light years",
                                                 "parsecs",
                                                 "US survey feet",
                                                 "US survey inches",
                                                 "US survey yards",
                                                 "US survey miles"};
    if (code >= 0 && code < int(std::size(names))) return std::string(names[code]);
    return "unit code " + std::to_string(code);
}

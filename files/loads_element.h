#pragma once
// The design loads and the column of a section, as the loads window holds
// them and the XML data file may keep them in an element of its own:
//
//   <obciazenia forma="MEd">                     (or forma="konce": end moments)
//     <slup l0x="4,2" l0y="4,2" phi_ef="2" l="" przesuwny="0"/>
//     <obciazenie nazwa="G+Q" N="1200" MEdx="50" MEdy="60"/>
//     ...
//   </obciazenia>
//
// The values are texts with the decimal comma, as the window shows them (the
// decimal point, as the window takes it from a paste, is read too); the
// numbers of a load must convert, the column's may be empty (all of l0x, l0y
// and phi_ef empty: the section is checked alone). Units: kN, kNm, m;
// compression positive.
#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/skorva_error.h"

struct TLoads_Element {
    // false: name, N, MEdx, MEdy; true: name, N, Mx_top, Mx_bot, My_top, My_bot.
    bool end_moments = false;
    std::vector<std::vector<std::string>> rows; // one per load, Load_Cell_Count cells
    std::string l0x, l0y, phi_ef, length;       // m, -, m; empty when not given
    bool sway = false;                          // braced unless sway
    bool operator==(const TLoads_Element&) const = default;
};

// Cells of a load in either form, and their names: the loads CSV header's
// names and the element's attributes (the first, the name, is "nazwa" there).
inline int Load_Cell_Count(bool end_moments) {
    return end_moments ? 6 : 4;
}
inline const char* Load_Cell_Name(bool end_moments, int cell) {
    static constexpr std::array<const char*, 4> moments{"name", "N", "MEdx", "MEdy"};
    static constexpr std::array<const char*, 6> ends{"name",   "N",      "Mx_top",
                                                     "Mx_bot", "My_top", "My_bot"};
    return end_moments ? ends.at(std::size_t(cell)) : moments.at(std::size_t(cell));
}

// The largest plausible magnitude of a load's N or moment (kN, kNm) and of
// a column's length (m): beyond them a value is a typing slip, refused
// before its hundreds of digits reach a table or a report.
constexpr double load_value_limit = 1e7;
constexpr double column_length_limit = 1000.0;

// A number of the loads window and its element: the decimal comma, or the
// decimal point as a spreadsheet pastes it; nothing for any other text.
std::optional<double> Window_Number(std::string_view text);

// The one rule of a load's cell, for the reader and the window: a name is
// not empty and holds no comma (the CSV file could not hold it), a number
// is a Window_Number within load_value_limit. The fault without its place,
// or nothing.
std::optional<Skorva_Error> Load_Cell_Fault(int cell, const std::string& text);
// A number cell's value (the cell has passed Load_Cell_Fault).
double Load_Cell_Value(const std::string& text);

// Every row checked: raises naming (row, column) of the first bad cell (rows
// counted from 1, columns by their names) or a row of the wrong length.
void Check_Load_Rows(const TLoads_Element& loads);
// The column's texts checked: l0x, l0y and phi_ef all empty (no column) or
// all numbers, the length empty or a number; lengths within
// column_length_limit. Raises naming the field.
void Check_Column_Texts(const TLoads_Element& loads);

// The loads as the command line reads them: the header of the form
// (name,N,MEdx,MEdy or name,N,Mx_top,Mx_bot,My_top,My_bot), then a line per
// load with the decimal point, LF line ends. The rows must have passed
// Check_Load_Rows.
void Write_Loads_Csv(std::ostream& out, const TLoads_Element& loads);

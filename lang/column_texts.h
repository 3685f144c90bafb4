#pragma once
// The texts of the report's column page (slenderness and second order), in
// the layout of the other tables: one pair per text, Polish first, English
// second, UTF-8, numbered by Col_Txt.
#include "lang/unt_messages.h"

enum class Col_Txt : int {
    title,  // the page's heading
    inputs, // the caption of the column's data
    l0_x,   // effective length along x
    l0_y,   // effective length along y
    phi_ef, // effective creep ratio
    kind,   // braced or sway
    braced,
    sway,
    length,              // the member's length
    length_none,         // no length given: e_i = l0 / 400
    c_factor,            // curvature distribution factor
    n_bal,               // n_bal of K_r
    n_bal_surface,       // n_bal from the surface (its values on rows of their own)
    section,             // the caption of the section's quantities
    direction,           // column header: the direction
    dir_x,               // direction x (with Mx)
    dir_y,               // direction y (with My)
    areas,               // Ac, As, omega line
    loads,               // the caption of the build-up per load
    load,                // column header: the load
    sub_case,            // column header: the governing sub-case
    separate,            // the caption of 5.38a/b
    holds,               // yes
    does_not_hold,       // no
    not_applicable,      // N <= 0: no imperfection, no second order
    legend,              // what the columns of the build-up are
    method_title,        // heading of the method
    method_limit,        // 5.8.3.1
    method_imperfection, // 5.2(7), 6.1(4)
    method_curvature,    // 5.8.8
    method_biaxial,      // 5.8.9
    count_
};
constexpr int col_txt_count = int(Col_Txt::count_);

struct TColumn_Text {
    Col_Txt id;
    TText_Pair text;
};
extern const TColumn_Text column_texts[col_txt_count];

const char* Column_Text(Col_Txt id, int language);

#pragma once
// The second text table, beside the table of pairs (unt_language.h): texts
// that came after it. Same layout of a pair, Polish first, English second,
// UTF-8.
//   - error_texts: the wording of every error code (text/error_codes.h), one
//     pair per code in the order of the codes, the values written {0}, {1}, ...
//   - window_texts: further texts of the windows (messages, questions),
//     numbered by Txt.
// Plain C++: the windows, the command line (English) and the tests share it.
#include <exception>
#include <string>

#include "text/skorva_error.h"

constexpr int lang_polish = 0, lang_english = 1;

struct TText_Pair {
    const char* pl;
    const char* en;
};

struct TError_Text {
    Err code;
    TText_Pair text;
};
extern const TError_Text error_texts[err_count];

// Further window texts.
enum class Txt : int {
    memory_warning,      // OK with a grid of 2000 divisions or more
    no_printer_question, // printing without a printer: offer a PDF file
    all_files_filter,    // "all files" of the report's loads dialog
    bars_layer,          // the drawing-unit dialog: the caption of the bar layer list
    bars_layer_none,     // ... and its first entry, no layer
    report_menu_item,    // the section plot's pop-up menu: the calculation report
    report_loads_title,  // the report's loads file dialog
    report_pdf_title,    // the report's save dialog
    report_not_computed, // the report asked for before a computation
    report_written,      // the memo's line after the report, followed by its path
    // the drawing-unit dialog
    unit_title,
    unit_caption,
    unit_metre,
    unit_centimetre,
    unit_millimetre,
    unit_confirm,
    unit_drawing_size, // above the drawing's size in the unit chosen
    // the data window's contour table and file dialogs
    table_region,
    table_x,
    table_y,
    data_save_title,
    data_open_title,
    data_default_name,
    filter_text_files,
    filter_xml_files,
    filter_all_files,
    drawing_open_title,
    drawing_default_name,
    filter_drawings,
    // the main window's save dialogs
    save_to_file_title,
    results_default_name,
    filter_text_file,
    picture_bmp,
    picture_jpeg,
    picture_png,
    picture_all,
    // the configuration window
    config_caption,
    config_chart_scale,
    config_force_scale,
    config_axes_scale,
    // the verdict of loads checked: "{0}: {1} OK, {2} nie spełnia" (Verdict_Text)
    report_verdict,
    report_fail, // the verdict of a load that fails
    // the loads window
    loads_caption,         // its caption
    loads_button,          // the main window's button that opens it (and the pop-up menu item)
    loads_add,             // buttons
    loads_delete,          //
    loads_paste,           //
    loads_import,          //
    loads_export,          //
    loads_end_moments,     // the check box: the table holds end moments
    loads_column,          // the column's group box
    loads_braced,          // its two radio buttons
    loads_sway,            //
    loads_length,          // the member length's caption
    loads_check,           // the check button
    loads_name,            // column titles that change with the language
    loads_case,            //
    loads_case_none,       // the case of a load without imperfection (tension)
    loads_verdict,         //
    loads_no_surface,      // check without a surface: offer to compute
    loads_section_changed, // check after the section changed: offer to compute
    loads_confirm_data,    // nothing to compute before the data window is confirmed
    loads_computing,       // a report or design asked for while the surface is computed
    loads_summary,         // the status line after a check (%1 loads, %2 OK, %3 FAIL)
    loads_pasted,          // the status line after a paste (%1 rows)
    loads_csv_title,       // the CSV file dialogs
    loads_results_dropped, // the status line when the section changed after a check
    loads_column_changed,  // the status line when the column changed after a check
    loads_load_changed,    // the status line when a load was typed over after a check
    // the bar design of the loads window
    design_button,    // the loads window's button
    design_caption,   // the candidates' dialog caption
    design_progress,  // the progress before the first candidate is computed
    design_candidate, // the progress after a candidate (%1 phi mm, %2 OK or FAIL)
    design_limits,    // %1 Ac, %2 N_Ed,max, %3 As,min, %4 As,max (cm², kN), %5 d_g + 5 mm
    design_list,      // %1 the diameters tried, %2 the least diameter, %3 d_g (mm)
    design_list_sep,  // between the diameters of the list
    design_rule,      // column titles
    design_governing, //
    design_spacing,   // the rules a candidate breaks, in words
    design_outside,   //
    design_refused,   // the verdict of a candidate refused before any computation
    design_chosen,    // %1 phi mm, %2 a bar's area cm², %3 As cm², %4 rho %
    design_none,      // no diameter of the list passes
    design_apply,     // the dialog's buttons
    design_cancel,    //
    design_close,     // (nothing to apply)
    design_busy,      // the section cannot change now
    design_applied,   // the status line after Apply (%1 phi mm)
    count_
};
constexpr int txt_count = int(Txt::count_);
struct TWindow_Text {
    Txt id;
    TText_Pair text;
};
extern const TWindow_Text window_texts[txt_count];

// The wording of one code with its values in `language` (0 Polish, 1 English).
// A value the text names but the error does not carry reads as "?".
std::string Word_Error_Part(const TErrorPart& part, int language);
// The whole message: places, the mistake, what the value was meant to be.
std::string Error_Text(const Skorva_Error& e, int language);
// Any exception as the user reads it: a Skorva_Error worded, a lack of memory
// named as such, anything else as an internal error with its own text.
std::string Error_Text(const std::exception& e, int language);

const char* Window_Text(Txt id, int language);

// "1 obciążenie", "2 obciążenia", "5 obciążeń" / "1 load", "2 loads".
std::string Loads_Count_Text(long long count, int language);
// The verdict of loads checked as one line: "5 obciążeń: 4 OK, 1 nie spełnia",
// "5 loads: 4 OK, 1 FAIL".
std::string Verdict_Text(long long loads, long long failed, int language);

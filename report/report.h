#pragma once
// The calculation report: an A4 PDF of a section, its surface and its design
// loads, in Polish (decimal comma) or English (decimal point).
//
//   page 1      the section: name, date, materials, grid, the drawing to scale
//               with the bars numbered, the bars' table, areas and centroid;
//   page 2      the surface: Nmin, Nmax, the 3-D picture and the M-N curves in
//               the two principal planes;
//   with a column, the column's slenderness: its data, the section's h, i, d
//               and lambda per direction, per load the build-up of the design
//               moments of the governing case, (5.38a/b), the method;
//   then        one page per axial force (loads with the same N share it): the
//               horizontal cut at N_Ed with the loads and their rays, and for
//               each load its M-N curve in its own direction with eta_M and
//               eta_NM (further pages when they do not fit);
//   last        the table of all loads with the verdicts and a short account
//               of the method.
//
// The ratios are those of skorva-cli check (column/load_checks.h) printed to three
// decimals. Units: kN, kNm, m, MPa; compression positive.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "column/bar_design.h"
#include "column/column.h"
#include "model/unt_struktury.h"
#include "surface/check.h"
#include "surface/surface.h"
#include "text/skorva_error.h"

struct TReport_Input {
    std::string section_name; // the data file's name, as shown on page 1
    // The data window holds changes not confirmed since the computation: the
    // header says the report describes the section that was computed.
    bool unconfirmed_changes = false;
    std::string date; // as shown, e.g. 2026-12-13
    int language = 0; // 0 Polish, 1 English
    std::vector<TLoad> loads;
    // A slender column: a page on its slenderness after the surface, and the
    // load pages check and draw the design moments of the governing cases.
    std::optional<TColumn> column;
    // The design of the bars that chose the section's bars: adds the page
    // "Dobór zbrojenia" / "Bar design" after the section's page.
    const TBar_Design* design = nullptr;
};

// The most loads a report takes: a page or two each, so at most a few hundred
// pages. More are refused before anything is computed (check takes any number).
constexpr int report_max_loads = 200;
// Refuses loads beyond report_max_loads (Skorva_Error naming both counts).
// Inline: the command line checks before it loads the report's module.
inline void Check_Report_Load_Count(std::size_t loads) {
    if (loads > std::size_t(report_max_loads))
        throw Skorva_Error(Err::report_too_many_loads,
                           {std::to_string(loads), std::to_string(report_max_loads)});
}

// Progress of the report: called with (done, total) steps.
using TReport_Progress = std::function<void(int done, int total)>;

// Checks every load against the computed surface (surface and frames are only
// read), paints the report and writes it to `path` through a temporary file:
// an earlier file of that name survives any failure. Needs a QGuiApplication
// (fonts). Returns the loads' results in their order. Skorva_Error when the
// report cannot be made or written, with nothing written.
// `save` writes the finished PDF (by default Write_File_Atomically; the
// command line's writer of its outputs, which puts them in place together).
using TReport_Save =
    std::function<void(const std::string& path, const std::function<void(std::ostream&)>& write)>;
std::vector<TLoadCheck> Write_Report(const std::string& path, const TReport_Input& input,
                                     const TGlobal& model, const TTabRamka& frames,
                                     const TSurface& surface, const TReport_Progress& progress = {},
                                     const TReport_Save& save = {});

// Today's date as the report shows it (YYYY-MM-DD).
std::string Report_Date_Today();

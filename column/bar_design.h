#pragma once
// The design of the bars: the smallest common bar diameter with which every
// design load passes, within the reinforcement limits of EN 1992-1-1 9.5.2
// and the bar spacing of 8.2.
//
// Every bar keeps its place and gets the same diameter phi from a list; its
// area is pi phi^2 / 4, written into the bar's area text as the data files
// hold it (cm², 15 significant digits), so a candidate's section is exactly
// the section of the data file `--out` writes for it.
//
// A candidate is refused before any computation by the first of these rules
// it breaks, in this order:
//   As_min   As < As,min = max(0.10 N_Ed,max / fyd, 0.002 Ac)        9.5.2(2)
//            (N_Ed,max the largest compressive load; 0.002 Ac when none
//            compresses)
//   As_max   As > As,max = 0.04 Ac                                     9.5.2(3)
//   spacing  two bars closer than max(phi, d_g + 5 mm, 20 mm) clear   8.2(2)
//   outside  a bar's circle not wholly inside the concrete (an opening
//            counts as outside)
// Ac is the concrete of the grid the surface is built from (the inside
// cells' area, Column_Section), As the sum of the bars' areas. The remaining candidates are
// computed smallest first, each checked with every load; the first with which
// every load passes is the answer. The search does not bisect: the
// utilisation is not proven to fall as the diameter grows.
//
// Units: diameters in mm, areas in m², forces kN, moments kNm, compression
// positive.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "column/column.h"
#include "column/load_checks.h"
#include "files/unt_pliki.h"
#include "model/unt_struktury.h"
#include "surface/check.h"
#include "surface/surface.h"

// The diameters tried when no list is given, mm.
const std::vector<double>& Default_Bar_Diameters();
constexpr double default_min_bar_diameter = 8.0; // mm, 9.5.2(1)
constexpr double default_aggregate_size = 16.0;  // mm, d_g

struct TDesign_Options {
    std::vector<double> diameters = Default_Bar_Diameters(); // mm, any order
    double min_diameter = default_min_bar_diameter;          // mm
    double aggregate = default_aggregate_size;               // mm, d_g
};

// Why a candidate is refused (ok: it is computed), in the order of the rules.
enum class TBar_Rule { ok, As_min, As_max, spacing, outside };
// "ok", "As_min", "As_max", "spacing", "outside".
const char* Bar_Rule_Name(TBar_Rule rule);

// The limits that do not depend on the diameter.
struct TBar_Limits {
    double Ac = 0.0;        // m², the grid's concrete
    double fyd = 0.0;       // MPa
    double N_Ed_max = 0.0;  // kN, the largest compressive load, 0 when none compresses
    double As_min = 0.0;    // m²
    double As_max = 0.0;    // m²
    double aggregate = 0.0; // mm, d_g of the spacing rule
};

struct TBar_Candidate {
    double phi = 0.0; // mm
    double As = 0.0;  // m², all bars
    double rho = 0.0; // As / Ac
    TBar_Rule rule = TBar_Rule::ok;
    // What broke the rule: spacing, the two bars (counted from 0), their
    // clear distance and the least allowed (m); outside, the bar in bar_a.
    int bar_a = -1, bar_b = -1;
    double clear = 0.0, clear_min = 0.0;

    // Computed candidates only (rule ok): every load's result in the order of
    // the loads (with a column, the design moments checked and their
    // build-up, recomputed for this candidate's bars), the largest ratios,
    // the governing load and the verdict.
    bool computed = false;
    std::vector<TLoad_Result> loads;
    std::optional<double> max_eta_M, max_eta_NM;
    int governing = -1; // the load with the largest ratio; a load without any ratio governs
    bool ok = false;
};

struct TBar_Design {
    TBar_Limits limits;
    // Ascending, those of the list at or above the least diameter, up to the
    // chosen one (all of them when none passes).
    std::vector<TBar_Candidate> candidates;
    int chosen = -1; // index in candidates, -1 when no diameter passes
    // The chosen candidate's section, frames and surface (empty when none
    // passes), for the report and the pictures. The frames refer to the
    // model, which therefore keeps its place.
    std::unique_ptr<TGlobal> model;
    TTabRamka frames;
    TSurface surface;

    const TBar_Candidate* Chosen() const;
    // The candidate just below the chosen one (why it was not enough: its
    // rule, or its governing load), null when the chosen one is the first.
    const TBar_Candidate* Next_Smaller() const;
};

// The list to try: sorted, repeated values dropped, those below the least
// diameter left out.
std::vector<double> Candidate_Diameters(const TDesign_Options& options);

// A diameter as the tables show it, mm with the comma: whole millimetres
// without decimals ("16"), others with one ("12,5"); right-aligned in `width`.
std::string Diameter_Text(double phi_mm, int width = 0);

// The bar area of a diameter as a bar's area text holds it, cm² in the data
// files' general form ("2,01061929829747" for 16 mm).
std::string Bar_Area_Text(double phi_mm);
// The data file with every bar's area set to that of the diameter; nothing
// else changes.
TDataFile With_Bar_Diameter(const TDataFile& data, double phi_mm);

// The section of a data file as the program computes it: centred as the data
// window centres it, then filled into a new model.
TGlobal Section_Model(TDataFile data);

// Ac, As,min and As,max of a filled model and its loads.
TBar_Limits Bar_Limits(const TGlobal& model, const std::vector<TLoad>& loads);
// The first rule the model's bars (all of diameter phi_mm) break, with what
// broke it written into *candidate (its As and rho as well).
TBar_Rule Refuse_Candidate(const TGlobal& model, double phi_mm, double aggregate_mm,
                           const TBar_Limits& limits, TBar_Candidate* candidate);

// A computed candidate's largest ratios, governing load and verdict, from its
// loads' results.
void Summarise_Candidate(TBar_Candidate& candidate);

// Computes a model's frames and assembles its surface (the caller decides the
// threads and shows progress); raises Skorva_Error when it fails.
using TDesign_Compute =
    std::function<void(const TGlobal& model, TTabRamka& frames, TSurface& surface)>;
// Frames and surface with `threads` workers, no progress.
TDesign_Compute Plain_Design_Compute(int threads);

// Checks every load on a computed candidate, in the loads' order.
using TDesign_Check = std::function<std::vector<TLoad_Result>(
    const TGlobal& model, const TTabRamka& frames, const TSurface& surface)>;
// Check_Loads of every load with or without a column (column/load_checks.h):
// a slender column's second order follows the candidate's bars (omega, B
// and K_r change with As).
TDesign_Check Loads_Design_Check(const std::vector<TLoad>& loads,
                                 const std::optional<TColumn>& column);

// Called after each computed candidate.
using TDesign_Progress = std::function<void(const TBar_Candidate& candidate)>;

// The design of the data file's bars. `data` is the section as read, with
// any grid texts set; Skorva_Error when it has no bars or when a computation
// fails.
TBar_Design Design_Bars(const TDataFile& data, const std::vector<TLoad>& loads,
                        const TDesign_Options& options, const TDesign_Compute& compute,
                        const TDesign_Check& check, const TDesign_Progress& progress = {});

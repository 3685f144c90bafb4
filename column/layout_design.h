#pragma once
// The design of a standard section's bar layout: bar counts and diameters
// tried together, the least reinforcement with which every design load
// passes.
//
// Candidates (the section's shape, sizes, cover and stirrup kept):
//   rectangle, hollow rectangle: nx in 2..nx_max along b, ny in 2..ny_max
//     along h, every bar of one diameter d, or the corners of d and the
//     middle bars of the next smaller diameter of the list (no middle bars:
//     one diameter only);
//   circle, hollow circle: n in 6..n_max bars of one diameter;
//   T, L: 0..3 middle bars per face, one diameter or corners one size up.
// nx_max (ny_max, n_max) is the most bars of the least diameter that the
// face (the circle) could hold at the least clear spacing, and no candidate
// has more than max_bars bars.
//
// They are taken in the order of As, then of fewer bars, then of the more
// even spacing (the pitches along b and along h nearer alike). Every rule of the
// bar design (column/bar_design.h: As_min, As_max, spacing, outside) refuses
// a candidate before any computation, the spacing with the larger diameter;
// for a standard section the cover to the main bars is c_nom + the stirrup,
// and no bar may lie nearer a face than that (the cover rule). The first
// candidate with which every load passes is the answer; the one before it
// in the order (the next smaller As) is shown with its rule or its failing
// load. The search does not skip: the utilisation is not proven to fall as
// As grows.
//
// One screen more, before computing, of what would fail for certain: a load
// whose N lies beyond the axial force that any section of the candidate's As
// could carry, in tension As fyd (the concrete carries none) or in
// compression Ac fcd + As fyd (no stress above fcd or fyd), lies outside its
// surface. Such a candidate names the load (axial_load) and is not computed.
#include <memory>
#include <string>
#include <vector>

#include "column/bar_design.h"
#include "column/standard_section.h"

struct TLayout_Candidate {
    TStandardSection section; // the layout: counts and diameters
    int bars = 0;
    TBar_Candidate result; // phi is the largest diameter; As, rho, rule, the loads
    // A load whose N no section of this As can carry (the axial screen), or -1.
    int axial_load = -1;
    bool Computed() const { return result.computed; }
};

// "3x4: 4 phi 25 + 6 phi 20", "8 phi 16", "T +1: 8 phi 20 + 8 phi 16".
std::string Layout_Text(const TLayout_Candidate& candidate);

struct TLayout_Design {
    TBar_Limits limits;
    // In the order tried, up to the chosen one (all when none passes).
    std::vector<TLayout_Candidate> candidates;
    int chosen = -1;
    int computed = 0;
    // The chosen candidate's section, frames and surface (empty when none
    // passes); the frames refer to the model, which keeps its place.
    std::unique_ptr<TGlobal> model;
    TTabRamka frames;
    TSurface surface;

    const TLayout_Candidate* Chosen() const;
    const TLayout_Candidate* Next_Smaller() const;
    // The data file of a candidate (materials and grid of the design's data).
    TDataFile Candidate_Data(const TLayout_Candidate& candidate) const;

    TDataTexts base_texts;
};

// Every candidate of the base section's shape, in the order tried.
std::vector<TLayout_Candidate> Layout_Candidates(const TStandardSection& base,
                                                 const TDesign_Options& options);

// The design of the data file's standard section (data.standard): Skorva_Error
// when it has none, or when its contour is not the one its inputs make (the
// file changed by hand), or when a computation fails.
TLayout_Design Design_Layouts(const TDataFile& data, const std::vector<TLoad>& loads,
                              const TDesign_Options& options, const TDesign_Compute& compute,
                              const TDesign_Check& check,
                              const std::function<void(const TLayout_Candidate&)>& progress = {});

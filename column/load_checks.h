#pragma once
// The one check of a list of loads on a computed surface, with or without a
// slender column: the command line's check and report, and whatever shows
// loads with their design moments, call this.
#include <functional>
#include <optional>
#include <vector>

#include "column/column.h"
#include "model/load.h"
#include "model/unt_struktury.h"
#include "surface/check.h"
#include "surface/surface.h"

struct TLoad_Result {
    // N and the moments checked: without a column the load's own MEdx, MEdy
    // (for end moments, the ends of larger magnitude); with a column the
    // design moments of the governing sub-case. The name is the load's.
    TLoad checked;
    TLoadCheck check;                   // of `checked`
    std::optional<TColumn_Load> column; // the build-up, with a column
};

// A sub-case governs when it fails and the others pass, else when its larger
// defined ratio is the largest (a sub-case without any ratio fails and ranks
// above every ratio); the first in the order x+, x-, y+, y- on a tie.
int Governing_Sub_Case(const std::vector<TColumn_Sub_Case>& cases);

// Checks every load in order. With a column: the section's quantities from
// `model` (the model the frames were computed from), Check_Column_Input
// (Column_Input_Error), n_bal (from the surface when asked), then each load's
// sub-cases checked and the governing one chosen. Frames and surface are only
// read.
std::vector<TLoad_Result> Check_Loads(const std::vector<TLoad>& loads,
                                      const std::optional<TColumn>& column, const TGlobal& model,
                                      const TSurface& surface, const TTabRamka& frames);
// The same check, each load's result handed to `use` as soon as it is made
// and none kept: a million loads take the memory of one result.
void For_Each_Load_Check(const std::vector<TLoad>& loads, const std::optional<TColumn>& column,
                         const TGlobal& model, const TSurface& surface, const TTabRamka& frames,
                         const std::function<void(TLoad_Result&&)>& use);

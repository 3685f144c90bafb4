#pragma once
// design --layouts: the design of a standard section's bar layout.
#include <optional>
#include <vector>

#include "cli/cli_column.h"
#include "cli/cli_common.h"
#include "column/layout_design.h"

// The line of the limits every candidate meets, before the table of either
// design: Ac, N_Ed,max, As,min, As,max and the clear spacing's d_g + 5 mm.
void Print_Design_Limits(const TBar_Limits& limits, const TDesign_Options& options);

// Prints the computed candidates, the chosen layout and the next smaller
// one; writes --out (the chosen section with its inputs) and --csv. The
// data file is the section as read with the grid of --grid. Returns the exit
// code: 0, or 3 when no layout passes.
int Run_Layout_Design(const Parsed_Args& args, const TDesign_Options& options,
                      const TDataFile& data, const std::vector<TLoad>& loads,
                      const std::optional<TColumn>& column, int threads);

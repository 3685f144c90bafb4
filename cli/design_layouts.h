#pragma once
// design --layouts: the design of a standard section's bar layout.
#include <optional>
#include <vector>

#include "cli/cli_column.h"
#include "cli/cli_common.h"
#include "column/layout_design.h"

// Prints the computed candidates, the chosen layout and the next smaller
// one; writes --out (the chosen section with its inputs) and --csv. The
// data file is the section as read with the grid of --grid. Returns the exit
// code: 0, or 3 when no layout passes.
int Run_Layout_Design(const Parsed_Args& args, const TDesign_Options& options,
                      const TDataFile& data, const std::vector<TLoad>& loads,
                      const std::optional<TColumn>& column, int threads);

#pragma once
// The column options of check, report and design:
//   (--l0 LX LY | --l0-from L K1 K2 [K1Y K2Y])
//   (--phi-ef F | --creep RH T0 CLASS --creep-ratio R)
//   [--sway] [--length L] [--c C] [--nbal V|surface]
// The effective lengths and the creep ratio come together, each in one of its
// two forms (both forms of one is a usage error); any column option without
// them is a usage error naming what is missing. A bad value is a usage error
// (exit 2) naming its option. --l0-from gives l0 from the member's length and
// the relative flexibilities of its ends (column/effective_length.h), for
// both directions or, with K1Y K2Y, y its own; --creep gives phi_ef from the
// creep coefficient of the section (column/creep.h), found once the section
// is read (Check_Column_Options).
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "column/column.h"
#include "column/load_checks.h"

Option_Table With_Column_Options(Option_Table extra);
// The optional values of the column options, for Parse_Args (K1Y K2Y).
Option_Table Column_Optional_Values();
// The column the options give, or none when no column option is given.
std::optional<TColumn> Column_From_Args(const Parsed_Args& args);
// A bad column value as a usage error naming its option ("--l0: ...").
Usage_Error Column_Usage(const Column_Input_Error& e);
// One line on the column, for the command's output:
// "column: l0 = 4.2 / 4.2 m, phi_ef = 2, braced, c = 10, n_bal = 0.4"; with
// --l0-from and --creep a line more on each ("l0 = 0.7 x 6 m from k1 = ...").
std::string Column_Summary(const TColumn& column);

// phi_ef from the creep inputs and the section (when --creep is given), then
// the column's values checked against the section before the long
// computation (Usage_Error naming the option).
void Check_Column_Options(TColumn& column, const TGlobal& model);
// Check_Loads, a bad column value (n_bal from the surface) as a usage error.
std::vector<TLoad_Result> Check_Column_Loads(const std::vector<TLoad>& loads,
                                             const std::optional<TColumn>& column,
                                             const TGlobal& model, const TSurface& surface,
                                             const TTabRamka& frames);

// For_Each_Load_Check, a bad column value as a usage error.
void For_Each_Column_Load(const std::vector<TLoad>& loads, const std::optional<TColumn>& column,
                          const TGlobal& model, const TSurface& surface, const TTabRamka& frames,
                          const std::function<void(TLoad_Result&&)>& use);

// Loads with end moments but no column: says once on stderr that each
// direction's end moment of larger magnitude is checked.
void Note_End_Moments_Without_Column(const std::optional<TColumn>& column,
                                     const std::vector<TLoad>& loads);

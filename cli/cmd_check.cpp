// skorva-cli check: the utilisation of many design loads against the surface,
// computed once, with the design moments of a slender column when the column
// options are given. Exit 0 when every load passes, 3 when any load fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_column.h"
#include "cli/cli_common.h"
#include "column/load_checks.h"
#include "files/loads.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

// An undefined ratio becomes an empty field, so the row keeps its column count.
std::string Csv_Ratio(const std::optional<double>& eta) {
    return eta ? num_text::Format_Csv(*eta) : std::string();
}

// An undefined ratio is seven spaces and "-", eight characters in all: the same width the header
// gives the eta columns (%8s) and the width passed for a defined ratio, so the columns stay
// aligned.
std::string Table_Ratio(const std::optional<double>& eta) {
    return eta ? num_text::Format_Fixed_Or_General(*eta, 8, 3) : std::string(7, ' ') + "-";
}

const char* Verdict(const TLoadCheck& c) {
    return c.ok ? "OK" : "FAIL";
}

// name,N,MEdx,MEdy,eta_M,eta_NM,verdict; an undefined ratio is an empty field.
// With a column the moments are the design moments, followed by
// case,lambda_x,lambda_lim_x,ei_x,e2_x,lambda_y,lambda_lim_y,ei_y,e2_y of the
// governing sub-case (lambda_lim empty where not defined, lengths in m).
void Write_Csv_Header(std::ostream& out, bool column) {
    // The order of these columns must match the fields Write_Csv_Row writes.
    out << "name,N,MEdx,MEdy,eta_M,eta_NM,verdict";
    if (column) out << ",case,lambda_x,lambda_lim_x,ei_x,e2_x,lambda_y,lambda_lim_y,ei_y,e2_y";
    out << '\n';
}

void Write_Csv_Row(std::ostream& out, const TLoad_Result& r) {
    using num_text::Format_Csv;
    const TLoad& l = r.checked;
    out << l.name << ',' << Format_Csv(l.N) << ',' << Format_Csv(l.MEdx) << ','
        << Format_Csv(l.MEdy) << ',' << Csv_Ratio(r.check.eta_M) << ',' << Csv_Ratio(r.check.eta_NM)
        << ',' << Verdict(r.check);
    if (r.column) {
        // The governing sub-case gives the case name, then one group of four fields for each
        // direction in g.dir, which the header names x first and then y.
        const TColumn_Sub_Case& g = r.column->Governing();
        out << ',' << Column_Case_Name(g.which);
        for (const TColumn_Direction& d : g.dir)
            out << ',' << Format_Csv(d.lambda) << ',' << Csv_Ratio(d.lambda_lim) << ','
                << Format_Csv(d.e_i) << ',' << Format_Csv(d.e2);
    }
    out << '\n';
}

// The table's name column is as wide as the longest name.
int Name_Width(const std::vector<TLoad>& loads) {
    // The starting width of 4 is the length of the heading "name", so the column is never narrower
    // than its heading.
    std::size_t width = 4;
    for (const TLoad& l : loads)
        width = std::max(width, l.name.size());
    return int(width);
}

void Print_Table_Header(int width, bool column) {
    // These widths (10 for N and the moments, 8 for the ratios) are the widths Print_Table_Row
    // passes to the number formatting, so headings sit over their values.
    std::printf("%-*s %10s %10s %10s %8s %8s  %s%s\n", width, "name", "N [kN]", "MEdx", "MEdy",
                "eta_M", "eta_NM", "verdict", column ? "  case" : "");
}

void Print_Table_Row(int width, const TLoad_Result& r) {
    using num_text::Format_Fixed_Or_General;
    const TLoad& l = r.checked;
    std::printf("%-*s %s %s %s %s %s  %s", width, l.name.c_str(),
                Format_Fixed_Or_General(l.N, 10, 2).c_str(),
                Format_Fixed_Or_General(l.MEdx, 10, 2).c_str(),
                Format_Fixed_Or_General(l.MEdy, 10, 2).c_str(), Table_Ratio(r.check.eta_M).c_str(),
                Table_Ratio(r.check.eta_NM).c_str(), Verdict(r.check));
    // The padding makes the case name start at the same column whatever the verdict: "OK" plus 7
    // spaces and "FAIL" plus 5 are both 9 characters, the length of "verdict" plus the two spaces
    // before "case" in the header.
    if (r.column)
        std::printf("%*s%s", r.check.ok ? 7 : 5, "", Column_Case_Name(r.column->Governing().which));
    std::printf("\n");
}

// An undefined ratio's reason, on stderr.
void Print_Reasons(const TLoad_Result& r) {
    // The reason is read only when its ratio is absent, and it goes to stderr so the table or CSV
    // on stdout is not broken up.
    if (!r.check.eta_M)
        std::fprintf(stderr, "load %s: eta_M not defined: %s\n", r.checked.name.c_str(),
                     r.check.reason_M->what());
    if (!r.check.eta_NM)
        std::fprintf(stderr, "load %s: eta_NM not defined: %s\n", r.checked.name.c_str(),
                     r.check.reason_NM->what());
}

} // namespace

int Cmd_Check(const Cli_Args& raw) {
    const Parsed_Args args = Parse_Args(
        raw,
        With_Column_Options(With_Data_Options({{"--loads", 1}, {"--threads", 1}, {"--csv", 1}})),
        Column_Optional_Values());
    // --loads is declared optional in the option table, so its absence is refused here.
    if (!args.Has("--loads")) throw Usage_Error{"check needs --loads LOADS.csv"};
    // The outputs are checked before any work, so a --csv that names DATA or the loads file stops
    // the command at once.
    Check_Output_Files(args, {"DATA", "--loads"}, {"--csv"});
    const int threads = Threads_From_Args(args);
    // The column options are read before the model so that a bad value fails before the long
    // computation.
    std::optional<TColumn> column = Column_From_Args(args);
    // The loads are read (and refused) before the long computation.
    const std::vector<TLoad> loads = Read_Loads_File(args.Value("--loads"));
    const TGlobal model = Load_Model_From_Args(args);
    // Only the first load is looked at to decide whether end moments were given; without column
    // data the note says how they are reduced.
    if (column)
        Check_Column_Options(*column, model);
    else if (loads.front().ends_x)
        std::fprintf(stderr, "end moments without column data: each direction's end "
                             "moment of larger magnitude is checked\n");

    TTabRamka frames;
    // The default row filling is kept, because the load checks read the levels' rows.
    const TSurface surface = Compute_Surface_From_Model(model, frames, threads);
    if (column) std::printf("%s\n", Column_Summary(*column).c_str());

    // Each load's row is written as it is checked; no result is kept.
    int failed = 0;
    const auto start = std::chrono::steady_clock::now();
    // Both output modes share this wrapper, so each result has its reasons printed and its failure
    // counted exactly once before its row is written.
    const auto check_each = [&](const std::function<void(const TLoad_Result&)>& row) {
        For_Each_Column_Load(loads, column, model, surface, frames, [&](TLoad_Result&& r) {
            Print_Reasons(r);
            failed += r.check.ok ? 0 : 1;
            row(r);
        });
    };
    if (args.Has("--csv")) {
        // In CSV mode the rows go only to the temporary file, which main puts in place after the
        // command returns; no table is printed.
        Write_Output_File(args.Value("--csv"), [&](std::ostream& out) {
            Write_Csv_Header(out, column.has_value());
            check_each([&out](const TLoad_Result& r) { Write_Csv_Row(out, r); });
        });
    } else {
        const int width = Name_Width(loads);
        Print_Table_Header(width, column.has_value());
        check_each([width](const TLoad_Result& r) { Print_Table_Row(width, r); });
    }
    // The time covers only the checking of the loads, not the surface computed before it.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    using num_text::Format_Fixed;
    std::printf("%d load%s: %d OK, %d FAIL (surface Nmin = %s kN, Nmax = %s kN; checked in %s s)\n",
                int(loads.size()), loads.size() == 1 ? "" : "s", int(loads.size()) - failed, failed,
                Format_Fixed(surface.Nmin, 0, 2).c_str(), Format_Fixed(surface.Nmax, 0, 2).c_str(),
                Format_Fixed(seconds, 0, 3).c_str());
    if (args.Has("--csv")) std::printf("csv: %s\n", args.Value("--csv").c_str());
    // Exit 3 when at least one load fails, else 0.
    return failed > 0 ? 3 : 0;
}

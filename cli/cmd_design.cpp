// skorva-cli design: the smallest common bar diameter with which every design
// load passes (column/bar_design.h). Exit 0 with a diameter, 3 when none of
// the list passes (the table is printed and no file written), 1 on an error,
// 2 on bad usage.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_column.h"
#include "cli/cli_common.h"
#include "cli/design_layouts.h"
#include "cli/plot.h"
#include "column/bar_design.h"
#include "files/loads.h"
#include "platform/process.h"
#include "report/report.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

// A positive diameter in mm (decimal point); Usage_Error naming the option.
double Diameter_Value(const std::string& option, const std::string& text) {
    // Option_Number already refuses text that is not a finite number; this also refuses zero and
    // negative values.
    const double v = Option_Number(option, text);
    if (!(v > 0.0)) throw Usage_Error{option + ": '" + text + "' is not a positive diameter"};
    return v;
}

// --diameters 12,16,20: comma-separated mm in any order. An empty list is
// returned as such (Check_Candidates refuses it); an empty item between
// commas is not a number.
std::vector<double> Diameter_List(const std::string& text) {
    std::vector<double> list;
    // A list of only blanks gives an empty list rather than an error here, so Check_Candidates can
    // report it with its own message.
    if (text.find_first_not_of(" \t") == std::string::npos) return list;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // With no further comma, substr takes the rest of the text; otherwise it takes the item up
        // to the comma. For example, "12, 16" gives "12" and then " 16", trimmed to "16".
        std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
        const std::size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
        // An item of only blanks, as in "12,,16", becomes empty, and Diameter_Value refuses it as
        // not a number.
        item = a == std::string::npos ? std::string() : item.substr(a, b - a + 1);
        list.push_back(Diameter_Value("--diameters", item));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return list;
}

// The list after --min-diameter: a list without a diameter, or one that
// --min-diameter (or its default) leaves empty, is a usage error naming it.
void Check_Candidates(const Parsed_Args& args, const TDesign_Options& options) {
    if (options.diameters.empty())
        throw Usage_Error{"--diameters: the list is empty (give diameters in mm, as 12,16,20)"};
    // Candidate_Diameters keeps the diameters that --min-diameter (or its default) allows; if any
    // remain there is nothing to refuse.
    if (!Candidate_Diameters(options).empty()) return;
    // The list is known to be non-empty here, so max_element points at an element.
    const double largest = *std::max_element(options.diameters.begin(), options.diameters.end());
    const std::string least = Diameter_Text(options.min_diameter) + " mm";
    // The message names --min-diameter only when it was given; otherwise it names the default
    // least diameter.
    throw Usage_Error{
        "--diameters: every diameter of the list is below " +
        (args.Has("--min-diameter") ? "--min-diameter " + least : "the least diameter, " + least) +
        " (the largest listed is " + Diameter_Text(largest) + " mm)"};
}

std::string Csv_Value(const std::optional<double>& v) {
    return v ? num_text::Format_Csv(*v) : std::string();
}

std::string Table_Value(const std::optional<double>& v) {
    return v ? num_text::Format_Fixed(*v, 10, 3) : std::string(9, ' ') + "-";
}

// phi_mm,As_cm2,rho_pct,rule,max_eta_M,max_eta_NM,governing,verdict; the
// ratios, governing load and verdict are empty for a refused candidate.
void Write_Design_Csv(std::ostream& out, const TBar_Design& design,
                      const std::vector<TLoad>& loads) {
    out << "phi_mm,As_cm2,rho_pct,rule,max_eta_M,max_eta_NM,governing,verdict\n";
    for (const TBar_Candidate& c : design.candidates) {
        // As is multiplied by 1e4 to give cm2 and rho by 100 to give a percentage; a negative
        // governing index, or a candidate that was not computed, leaves its field empty.
        out << num_text::Format_Csv(c.phi) << ',' << num_text::Format_Csv(c.As * 1e4) << ','
            << num_text::Format_Csv(c.rho * 100.0) << ',' << Bar_Rule_Name(c.rule) << ','
            << Csv_Value(c.max_eta_M) << ',' << Csv_Value(c.max_eta_NM) << ','
            << (c.governing >= 0 ? loads[std::size_t(c.governing)].name : std::string()) << ','
            << (c.computed ? (c.ok ? "OK" : "FAIL") : "") << '\n';
    }
}

void Print_Design(const TBar_Design& design, const std::vector<TLoad>& loads,
                  const TDesign_Options& options) {
    using num_text::Format_Fixed;
    const TBar_Limits& l = design.limits;
    Print_Design_Limits(l, options);
    // The starting width of 9 is the length of the heading "governing".
    std::size_t width = 9;
    for (const TLoad& load : loads)
        width = std::max(width, load.name.size());
    // These widths match the row format below, so the headings sit over their values.
    std::printf("%8s %9s %7s  %-8s %10s %10s  %-*s  %s\n", "phi [mm]", "As [cm2]", "rho [%]",
                "rule", "max eta_M", "max eta_NM", int(width), "governing", "verdict");
    for (const TBar_Candidate& c : design.candidates) {
        // A candidate with no governing load shows "-" in the table where the CSV leaves the field
        // empty.
        const std::string governing =
            c.governing >= 0 ? loads[std::size_t(c.governing)].name : std::string("-");
        std::printf("%s %s %s  %-8s %s %s  %-*s  %s\n", Diameter_Text(c.phi, 8).c_str(),
                    Format_Fixed(c.As * 1e4, 9, 2).c_str(), Format_Fixed(c.rho * 100, 7, 2).c_str(),
                    Bar_Rule_Name(c.rule), Table_Value(c.max_eta_M).c_str(),
                    Table_Value(c.max_eta_NM).c_str(), int(width), governing.c_str(),
                    c.computed ? (c.ok ? "OK" : "FAIL") : "-");
    }
}

} // namespace

int Cmd_Design(const Cli_Args& raw) {
    const Parsed_Args args = Parse_Args(raw,
                                        With_Column_Options(With_Data_Options({
                                            {"--loads", 1},
                                            {"--threads", 1},
                                            {"--diameters", 1},
                                            {"--min-diameter", 1},
                                            {"--dg", 1},
                                            {"--out", 1},
                                            {"--csv", 1},
                                            {"--report", 1},
                                            {"--lang", 1},
                                            {"--layouts", 0},
                                        })),
                                        Column_Optional_Values());
    // --loads is declared optional in the option table, so its absence is refused here.
    if (!args.Has("--loads")) throw Usage_Error{"design needs --loads LOADS.csv"};
    // The outputs are checked before any work, so --out, --csv or --report cannot overwrite DATA,
    // the loads file or each other.
    Check_Output_Files(args, {"DATA", "--loads"}, {"--out", "--csv", "--report"});
    TDesign_Options options;
    if (args.Has("--diameters")) options.diameters = Diameter_List(args.Value("--diameters"));
    if (args.Has("--min-diameter"))
        options.min_diameter = Diameter_Value("--min-diameter", args.Value("--min-diameter"));
    if (args.Has("--dg")) options.aggregate = Diameter_Value("--dg", args.Value("--dg"));
    // The candidates are checked only after --min-diameter and --dg are read, so the message can
    // name the limit actually in force.
    Check_Candidates(args, options);
    // --lang only sets the report's language, so it is refused without --report.
    if (args.Has("--lang") && !args.Has("--report")) throw Usage_Error{"--lang goes with --report"};
    TReport_Input report;
    report.language = Report_Language_From_Args(args);
    const int threads = Threads_From_Args(args);
    std::optional<TColumn> column = Column_From_Args(args);
    // The pictures' module and the loads before the long computation.
    const TCli_Pictures* pictures = args.Has("--report") ? &Cli_Pictures() : nullptr;
    const std::vector<TLoad> loads = Read_Loads_File(args.Value("--loads"));
    // The number of loads is checked against the report only when a report is wanted.
    if (pictures) Check_Report_Loads(args, loads.size());
    const TDataFile data = Load_Data_From_Args(args);
    // The computation uses the data with the --grid divisions, while the untouched data is kept
    // for --out, so the written file does not take on --grid.
    const TDataFile grid_data = Data_With_Grid(data, args);
    if (column) {
        // The column's values against the section before the long computation
        // (n_bal against the smallest candidate's omega).
        const std::vector<double> list = Candidate_Diameters(options);
        if (!list.empty())
            Check_Column_Options(*column, Section_Model(With_Bar_Diameter(grid_data, list[0])));
        std::printf("%s\n", Column_Summary(*column).c_str());
    }
    Note_End_Moments_Without_Column(column, loads);
    // The layout design returns its own exit code; the single-diameter path below is then skipped.
    if (args.Has("--layouts")) {
        if (pictures) throw Usage_Error{"--report does not go with --layouts"};
        return Run_Layout_Design(args, options, grid_data, loads, column, threads);
    }

    // Progress per candidate is shown only when stderr is a terminal.
    const bool terminal = platform::Is_Terminal(stderr);
    TBar_Design design = Design_Bars(
        grid_data, loads, options,
        [threads](const TGlobal& model, TTabRamka& frames, TSurface& surface) {
            // The rows are filled, because the load checks of each candidate read them.
            surface = Compute_Surface_From_Model(model, frames, threads);
        },
        // Each candidate's loads with its own second order; a bad column value
        // (n_bal from the surface) is a usage error naming its option.
        [&](const TGlobal& model, const TTabRamka& frames, const TSurface& surface) {
            return Check_Column_Loads(loads, column, model, surface, frames);
        },
        [terminal](const TBar_Candidate& c) {
            if (terminal)
                std::fprintf(stderr, "phi %s mm: %s\n", Diameter_Text(c.phi).c_str(),
                             c.ok ? "OK" : "FAIL");
        });
    Print_Design(design, loads, options);
    // A null result means no candidate passes; the table is already printed, and the command
    // returns before any output file is written.
    const TBar_Candidate* chosen = design.Chosen();
    if (!chosen) {
        std::printf("no diameter of the list passes: nothing written\n");
        return 3;
    }
    std::printf("chosen: phi %s mm in every bar (%s cm2 each, As = %s cm2, rho = %s %%)\n",
                Diameter_Text(chosen->phi).c_str(), Bar_Area_Text(chosen->phi).c_str(),
                num_text::Format_Fixed(chosen->As * 1e4, 0, 2).c_str(),
                num_text::Format_Fixed(chosen->rho * 100, 0, 2).c_str());
    if (args.Has("--csv"))
        Write_Output_File(args.Value("--csv"),
                          [&](std::ostream& out) { Write_Design_Csv(out, design, loads); });
    if (args.Has("--out")) {
        // The chosen diameter is set in the data as read, without the --grid divisions, and the
        // file is written in the format its name gives.
        Save_Data_As_Named(args.Value("--out"), With_Bar_Diameter(data, chosen->phi));
        std::printf("data: %s\n", args.Value("--out").c_str());
    }
    if (pictures) {
        report.loads = loads;
        report.section_name = Plot_Data_Name(args);
        report.design = &design;
        report.column = column;
        // The report is drawn from the model, frames and surface that the design result holds.
        pictures->report(args.Value("--report"), report, *design.model, design.frames,
                         design.surface, {});
        std::printf("report: %s\n", args.Value("--report").c_str());
    }
    if (args.Has("--csv")) std::printf("csv: %s\n", args.Value("--csv").c_str());
    // Exit 0 means a diameter was chosen and every requested output was written.
    return 0;
}

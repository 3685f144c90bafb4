// skorva-cli design DATA --layouts: the design of a standard section's bar
// layout (column/layout_design.h), counts and diameters together. Exit 0 with
// a layout, 3 when none passes (the table is printed, nothing written).
#include "cli/design_layouts.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "text/num_text.h"

void Print_Design_Limits(const TBar_Limits& l, const TDesign_Options& options) {
    using num_text::Format_Fixed;
    // Areas are converted from m² to cm² by 1e4. The spacing term is the aggregate size plus 5 mm:
    // with 16 mm aggregate the least clear spacing reads max(phi, 21 mm, 20 mm).
    std::printf("Ac = %s cm2, N_Ed,max = %s kN: As,min = %s cm2, As,max = %s cm2; least clear "
                "spacing max(phi, %s mm, 20 mm)\n",
                Format_Fixed(l.Ac * 1e4, 0, 1).c_str(), Format_Fixed(l.N_Ed_max, 0, 2).c_str(),
                Format_Fixed(l.As_min * 1e4, 0, 2).c_str(),
                Format_Fixed(l.As_max * 1e4, 0, 2).c_str(),
                Format_Fixed(options.aggregate + 5.0, 0, 0).c_str());
}

namespace {

std::string Ratio(const std::optional<double>& v, int width) {
    // A present value prints with three decimals in the given width. An absent one becomes a dash
    // right-aligned in that width: width 10 gives nine spaces and "-", width 0 gives just "-".
    if (v) return num_text::Format_Fixed(*v, width, 3);
    return std::string(std::size_t(std::max(width - 1, 0)), ' ') + "-";
}

std::string Csv_Value(const std::optional<double>& v) {
    // An absent value becomes an empty CSV field.
    return v ? num_text::Format_Csv(*v) : std::string();
}

std::string Governing(const TLayout_Candidate& c, const std::vector<TLoad>& loads) {
    // A negative governing index means no governing load, shown as "-".
    return c.result.governing >= 0 ? loads[std::size_t(c.result.governing)].name : "-";
}

// Why a candidate was not the answer: its rule, or the load that fails.
std::string Why_Not(const TLayout_Candidate& c, const std::vector<TLoad>& loads) {
    // The reasons are tried in order: the axial screen first, then the rule that refused the
    // candidate before computing, then the governing load that failed with its two ratios.
    if (c.axial_load >= 0)
        return "load " + loads[std::size_t(c.axial_load)].name +
               ": its N lies beyond what any section of this As carries (axial screen)";
    if (!c.result.computed) return std::string("refused by ") + Bar_Rule_Name(c.result.rule);
    const TLoadCheck& g = c.result.loads[std::size_t(c.result.governing)].check;
    return "load " + Governing(c, loads) + " fails (eta_M " + Ratio(g.eta_M, 0) + ", eta_NM " +
           Ratio(g.eta_NM, 0) + ")";
}

void Print_Layouts(const TLayout_Design& design, const std::vector<TLoad>& loads,
                   const TDesign_Options& options) {
    using num_text::Format_Fixed;
    const TBar_Limits& l = design.limits;
    Print_Design_Limits(l, options);
    // Refused candidates are counted by their rule's value as an index. Slots 1 to 4 are printed
    // in the summary line.
    std::array<int, 5> refused{};
    int axial = 0;
    for (const TLayout_Candidate& c : design.candidates) {
        // Candidates stopped by the axial screen are counted apart and never added to the rule
        // counts.
        if (c.axial_load >= 0)
            ++axial;
        else if (!c.result.computed)
            ++refused[std::size_t(c.result.rule)];
    }
    std::printf("layouts tried in the order of As: %zu; refused before computing: As_min %d, "
                "As_max %d, spacing %d, outside %d, axial screen %d; computed %d\n",
                design.candidates.size(), refused[1], refused[2], refused[3], refused[4], axial,
                design.computed);
    // The column is at least 9 wide, the length of "governing", and widens to the longest load
    // name. The %-*s fields then use it.
    std::size_t width = 9;
    for (const TLoad& load : loads)
        width = std::max(width, load.name.size());
    std::printf("%-28s %4s %9s %7s %10s %10s  %-*s  %s\n", "layout", "bars", "As [cm2]", "rho [%]",
                "max eta_M", "max eta_NM", int(width), "governing", "verdict");
    for (const TLayout_Candidate& c : design.candidates) {
        // Only computed candidates appear in the table. The refused ones show up only in the
        // counts above.
        if (!c.result.computed) continue;
        std::printf("%-28s %4d %s %s %s %s  %-*s  %s\n", Layout_Text(c).c_str(), c.bars,
                    Format_Fixed(c.result.As * 1e4, 9, 2).c_str(),
                    Format_Fixed(c.result.rho * 100, 7, 2).c_str(),
                    Ratio(c.result.max_eta_M, 10).c_str(), Ratio(c.result.max_eta_NM, 10).c_str(),
                    int(width), Governing(c, loads).c_str(), c.result.ok ? "OK" : "FAIL");
    }
}

// layout,bars,phi_corner_mm,phi_mm,As_cm2,rho_pct,max_eta_M,max_eta_NM,governing,verdict: the
// computed candidates.
void Write_Layouts_Csv(std::ostream& out, const TLayout_Design& design,
                       const std::vector<TLoad>& loads) {
    out << "layout,bars,phi_corner_mm,phi_mm,As_cm2,rho_pct,max_eta_M,max_eta_NM,governing,"
           "verdict\n";
    for (const TLayout_Candidate& c : design.candidates) {
        if (!c.result.computed) continue;
        out << Layout_Text(c) << ',' << c.bars << ',' << num_text::Format_Csv(c.section.phi_corner)
            << ',' << num_text::Format_Csv(c.section.phi) << ','
            << num_text::Format_Csv(c.result.As * 1e4) << ','
            << num_text::Format_Csv(c.result.rho * 100.0) << ',' << Csv_Value(c.result.max_eta_M)
            << ',' << Csv_Value(c.result.max_eta_NM) << ',' << Governing(c, loads) << ','
            << (c.result.ok ? "OK" : "FAIL") << '\n';
    }
}

} // namespace

int Run_Layout_Design(const Parsed_Args& args, const TDesign_Options& options,
                      const TDataFile& data, const std::vector<TLoad>& loads,
                      const std::optional<TColumn>& column, int threads) {
    if (args.Has("--diameters") && options.diameters.empty())
        throw Usage_Error{"--layouts needs at least one diameter"};
    // Per-candidate progress goes to stderr only when it is a terminal.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    // Design_Layouts is given three callbacks. The first computes a candidate's surface, the
    // second checks the loads against it, and the third reports each finished candidate.
    TLayout_Design design = Design_Layouts(
        data, loads, options,
        [threads](const TGlobal& model, TTabRamka& frames, TSurface& surface) {
            // The surface and frames are written through the references Design_Layouts passes in.
            surface = Compute_Surface_From_Model(model, frames, threads);
        },
        [&](const TGlobal& model, const TTabRamka& frames, const TSurface& surface) {
            return Check_Column_Loads(loads, column, model, surface, frames);
        },
        [terminal](const TLayout_Candidate& c) {
            if (terminal)
                std::fprintf(stderr, "%s: %s\n", Layout_Text(c).c_str(),
                             c.result.ok ? "OK" : "FAIL");
        });
    // The table and the CSV are produced before the verdict, so they appear even when no layout
    // passes.
    Print_Layouts(design, loads, options);
    if (args.Has("--csv"))
        Write_Output_File(args.Value("--csv"),
                          [&](std::ostream& out) { Write_Layouts_Csv(out, design, loads); });
    const TLayout_Candidate* chosen = design.Chosen();
    // With no passing layout the exit code is 3 and --out is never written.
    if (!chosen) {
        std::printf("no layout passes: no data file written\n");
        return 3;
    }
    using num_text::Format_Fixed;
    std::printf("chosen: %s (%d bars, As = %s cm2, rho = %s %%)\n", Layout_Text(*chosen).c_str(),
                chosen->bars, Format_Fixed(chosen->result.As * 1e4, 0, 2).c_str(),
                Format_Fixed(chosen->result.rho * 100, 0, 2).c_str());
    // The next smaller layout is printed only when the design has one, together with the reason it
    // was not chosen.
    if (const TLayout_Candidate* before = design.Next_Smaller())
        std::printf("next smaller: %s (As = %s cm2): %s\n", Layout_Text(*before).c_str(),
                    Format_Fixed(before->result.As * 1e4, 0, 2).c_str(),
                    Why_Not(*before, loads).c_str());
    if (args.Has("--out")) {
        TDataFile out = design.Candidate_Data(*chosen);
        // The chosen candidate's data takes the loads of the input data file, so the written file
        // carries them too.
        out.loads = data.loads;
        Save_Data_As_Named(args.Value("--out"), out);
        std::printf("data: %s\n", args.Value("--out").c_str());
    }
    // The CSV path is echoed last, after the chosen layout and any data file.
    if (args.Has("--csv")) std::printf("csv: %s\n", args.Value("--csv").c_str());
    return 0;
}

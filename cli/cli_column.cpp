/*
 * Turns the column options of the command line into a TColumn, validates it and reports it.
 * Column_From_Args checks which options pair with which, takes l0 either directly or from
 * Effective_Lengths, and leaves the creep inputs pending. Check_Column_Options must then run once
 * the model is read: it finds phi_ef from the creep inputs and the section, and checks the column
 * against the section. The load-check wrappers and Check_Column_Options turn a Column_Input_Error
 * into a Usage_Error that names the option.
 */
#include "cli/cli_column.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "text/num_text.h"

namespace {

// Infinity prints as "inf", the same word Flexibility_Value accepts back.
std::string Short(double value) {
    return std::isinf(value) ? std::string("inf") : num_text::Format_General(value);
}

} // namespace

// Each count is the number of values the option takes; --sway takes none and is a flag.
Option_Table With_Column_Options(Option_Table extra) {
    extra.emplace("--l0", 2);
    extra.emplace("--l0-from", 3);
    extra.emplace("--phi-ef", 1);
    extra.emplace("--creep", 3);
    extra.emplace("--creep-ratio", 1);
    extra.emplace("--sway", 0);
    extra.emplace("--length", 1);
    extra.emplace("--c", 1);
    extra.emplace("--nbal", 1);
    return extra;
}

// --l0-from takes its two extra values only when both follow and both look like values (see
// Parse_Args), giving 5 values in all instead of 3.
Option_Table Column_Optional_Values() {
    return {{"--l0-from", 2}};
}

namespace {

// A relative flexibility: a number from 0 up, or "inf" / "pinned".
double Flexibility_Value(const Parsed_Args& args, std::size_t i) {
    // Both words give the pinned constant; any other text must be a finite number.
    const std::string& text = args.Value("--l0-from", i);
    if (text == "inf" || text == "pinned") return pinned;
    return Option_Double(args, "--l0-from", i);
}

// l0 of both directions from --l0-from L K1 K2 [K1Y K2Y].
std::array<TEffectiveLength, 2> L0_From_Args(const Parsed_Args& args, bool sway) {
    const double l = Option_Double(args, "--l0-from", 0);
    const std::array<double, 2> kx{Flexibility_Value(args, 1), Flexibility_Value(args, 2)};
    // Five values mean K1Y K2Y were given; with three, y uses x's flexibilities.
    const bool own_y = args.options.at("--l0-from").size() == 5;
    const std::array<double, 2> ky =
        own_y ? std::array<double, 2>{Flexibility_Value(args, 3), Flexibility_Value(args, 4)} : kx;
    try {
        const auto both = Effective_Lengths(l, kx, ky, sway);
        for (int k = 0; k < 2; ++k) {
            const TEffectiveLength& e = both[std::size_t(k)];
            // A flexibility that Effective_Lengths adjusted gets one note on stderr per direction
            // and end, showing the given and the used value.
            for (auto [given, used, name] :
                 {std::tuple{e.k1, e.k1_used, "k1"}, std::tuple{e.k2, e.k2_used, "k2"}})
                if (given != used)
                    std::fprintf(stderr,
                                 "note: --l0-from: %s = %s (%s) taken as %s, the least a real "
                                 "restraint is given\n",
                                 name, Short(given).c_str(), k == 0 ? "x" : "y",
                                 Short(used).c_str());
        }
        return both;
    } catch (const Skorva_Error& e) {
        // Effective_Lengths' errors become usage errors prefixed with the option's name.
        throw Usage_Error{std::string("--l0-from: ") + e.what()};
    }
}

// Reads RH, t0 and the cement class, plus the ratio from --creep-ratio. phi_ef is not found here:
// it needs the section, so Check_Column_Options finds it.
TColumnCreep Creep_From_Args(const Parsed_Args& args) {
    TColumnCreep c;
    c.RH = Option_Double(args, "--creep", 0);
    c.t0 = Option_Double(args, "--creep", 1);
    try {
        c.cement = Cement_From_Text(args.Value("--creep", 2));
    } catch (const Skorva_Error& e) {
        throw Usage_Error{std::string("--creep: ") + e.what()};
    }
    c.ratio = Option_Double(args, "--creep-ratio");
    return c;
}

} // namespace

// The checks run in order: conflicting forms first, then the creep pairing, then whether any
// column is asked for. For example, --sway alone fails with "--sway is a column option", and
// --phi-ef alone fails because it needs an l0.
std::optional<TColumn> Column_From_Args(const Parsed_Args& args) {
    if (args.Has("--l0") && args.Has("--l0-from"))
        throw Usage_Error{"--l0 and --l0-from give the same lengths: one or the other"};
    if (args.Has("--phi-ef") && args.Has("--creep"))
        throw Usage_Error{"--phi-ef and --creep give the same ratio: one or the other"};
    // Unequal means exactly one of the pair was given.
    if (args.Has("--creep") != args.Has("--creep-ratio"))
        throw Usage_Error{"--creep RH T0 CLASS and --creep-ratio R (M0Eqp / M0Ed) come together"};
    const bool l0 = args.Has("--l0") || args.Has("--l0-from");
    const bool phi = args.Has("--phi-ef") || args.Has("--creep");
    if (!l0 && !phi) {
        for (const char* option : {"--sway", "--length", "--c", "--nbal"})
            if (args.Has(option))
                throw Usage_Error{std::string(option) +
                                  " is a column option: it needs --l0 LX LY and --phi-ef F"};
        return std::nullopt;
    }
    if (!l0)
        throw Usage_Error{"--phi-ef needs --l0 LX LY or --l0-from L K1 K2 (the column's effective "
                          "lengths)"};
    if (!phi)
        throw Usage_Error{"--l0 needs --phi-ef F or --creep RH T0 CLASS --creep-ratio R (the "
                          "effective creep ratio)"};
    TColumn column;
    column.sway = args.Has("--sway");
    if (args.Has("--l0")) {
        column.l0 = {Option_Double(args, "--l0", 0), Option_Double(args, "--l0", 1)};
    } else {
        column.l0_from = L0_From_Args(args, column.sway);
        // l0 is copied from the computed lengths; l0_from is kept so the summary can show the k
        // values used.
        column.l0 = {(*column.l0_from)[0].l0, (*column.l0_from)[1].l0};
    }
    if (args.Has("--phi-ef"))
        column.phi_ef = Option_Double(args, "--phi-ef");
    else
        column.creep = Creep_From_Args(args); // phi_ef once the section is read
    if (args.Has("--length")) column.length = Option_Double(args, "--length");
    if (args.Has("--c")) column.c = Option_Double(args, "--c");
    // "surface" sets the flag and leaves n_bal at its default; any other text must be a number.
    if (args.Has("--nbal")) {
        if (args.Value("--nbal") == "surface")
            column.n_bal_surface = true;
        else
            column.n_bal = Option_Double(args, "--nbal");
    }
    return column;
}

Usage_Error Column_Usage(const Column_Input_Error& e) {
    // Starts as "--l0" so a field outside the cases below still names an option.
    const char* option = "--l0";
    switch (e.Field()) {
    case TColumn_Field::l0:
        option = "--l0";
        break;
    case TColumn_Field::phi_ef:
        option = "--phi-ef";
        break;
    case TColumn_Field::length:
        option = "--length";
        break;
    case TColumn_Field::c:
        option = "--c";
        break;
    case TColumn_Field::n_bal:
        option = "--nbal";
        break;
    }
    return Usage_Error{std::string(option) + ": " + e.what()};
}

// Lines are added only for what was given: the length when set, and one more line each for
// --l0-from and --creep.
std::string Column_Summary(const TColumn& column) {
    std::string s = "column: l0 = " + Short(column.l0[0]) + " / " + Short(column.l0[1]) +
                    " m, phi_ef = " + Short(column.phi_ef) + ", " +
                    (column.sway ? "sway" : "braced");
    if (column.length) s += ", l = " + Short(*column.length) + " m";
    s += ", c = " + Short(column.c) +
         ", n_bal = " + (column.n_bal_surface ? std::string("surface") : Short(column.n_bal));
    if (column.l0_from) {
        const auto& e = *column.l0_from;
        s += "\n  l0 from l = " + Short(e[0].l) + " m, " + (column.sway ? "sway" : "braced") +
             ": x k1 = " + Short(e[0].k1_used) + ", k2 = " + Short(e[0].k2_used) +
             "; y k1 = " + Short(e[1].k1_used) + ", k2 = " + Short(e[1].k2_used);
    }
    if (column.creep) {
        const TColumnCreep& c = *column.creep;
        s += "\n  phi_ef from RH = " + Short(c.RH) + " %, t0 = " + Short(c.t0) + " days, class " +
             Cement_Name(c.cement) + ", h0 = " + num_text::Format_Fixed(c.creep.input.h0, 0, 0) +
             " mm, fcm = " + Short(c.creep.input.fcm) +
             " MPa: phi(inf, t0) = " + num_text::Format_Fixed(c.creep.phi_inf, 0, 3) +
             ", x M0Eqp / M0Ed = " + Short(c.ratio);
    }
    return s;
}

// Must follow loading of the model and precede the load checks. With --creep, the pending inputs
// are replaced by Column_Creep's result, and phi_ef is taken from it before the column is checked
// against its section.
void Check_Column_Options(TColumn& column, const TGlobal& model) {
    if (column.creep) {
        try {
            column.creep = Column_Creep(
                *column.creep, TContour{model.region_lines, model.contour_lines}, model.fck);
        } catch (const Skorva_Error& e) {
            throw Usage_Error{std::string("--creep: ") + e.what()};
        }
        column.phi_ef = column.creep->phi_ef;
    }
    try {
        Check_Column_Input(column, Column_Section(model));
    } catch (const Column_Input_Error& e) {
        throw Column_Usage(e);
    }
}

// Check_Loads, with a bad column value (such as n_bal found from the surface) rethrown as a usage
// error.
std::vector<TLoad_Result> Check_Column_Loads(const std::vector<TLoad>& loads,
                                             const std::optional<TColumn>& column,
                                             const TGlobal& model, const TSurface& surface,
                                             const TTabRamka& frames) {
    try {
        return Check_Loads(loads, column, model, surface, frames);
    } catch (const Column_Input_Error& e) {
        throw Column_Usage(e);
    }
}

// The same conversion for the streaming form, where each result goes to use as it is made.
void For_Each_Column_Load(const std::vector<TLoad>& loads, const std::optional<TColumn>& column,
                          const TGlobal& model, const TSurface& surface, const TTabRamka& frames,
                          const std::function<void(TLoad_Result&&)>& use) {
    try {
        For_Each_Load_Check(loads, column, model, surface, frames, use);
    } catch (const Column_Input_Error& e) {
        throw Column_Usage(e);
    }
}

void Note_End_Moments_Without_Column(const std::optional<TColumn>& column,
                                     const std::vector<TLoad>& loads) {
    // Only the first load's ends_x is looked at. Nothing is printed when a column is given or
    // there are no loads.
    if (column || loads.empty() || !loads.front().ends_x) return;
    std::fprintf(stderr, "loads with end moments and no column data: each direction's end "
                         "moment of larger magnitude is checked\n");
}

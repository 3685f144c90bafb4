#include "cli/cli_column.h"

#include <cstdio>

#include "text/num_text.h"

namespace {

std::string Short(double value) {
    return num_text::Format_General(value);
}

} // namespace

Option_Table With_Column_Options(Option_Table extra) {
    extra.emplace("--l0", 2);
    extra.emplace("--phi-ef", 1);
    extra.emplace("--sway", 0);
    extra.emplace("--length", 1);
    extra.emplace("--c", 1);
    extra.emplace("--nbal", 1);
    return extra;
}

std::optional<TColumn> Column_From_Args(const Parsed_Args& args) {
    const bool l0 = args.Has("--l0"), phi = args.Has("--phi-ef");
    if (!l0 && !phi) {
        for (const char* option : {"--sway", "--length", "--c", "--nbal"})
            if (args.Has(option))
                throw Usage_Error{std::string(option) +
                                  " is a column option: it needs --l0 LX LY and --phi-ef F"};
        return std::nullopt;
    }
    if (!l0) throw Usage_Error{"--phi-ef needs --l0 LX LY (the column's effective lengths)"};
    if (!phi) throw Usage_Error{"--l0 needs --phi-ef F (the effective creep ratio)"};
    TColumn column;
    column.l0 = {Option_Double(args, "--l0", 0), Option_Double(args, "--l0", 1)};
    column.phi_ef = Option_Double(args, "--phi-ef");
    column.sway = args.Has("--sway");
    if (args.Has("--length")) column.length = Option_Double(args, "--length");
    if (args.Has("--c")) column.c = Option_Double(args, "--c");
    if (args.Has("--nbal")) {
        if (args.Value("--nbal") == "surface")
            column.n_bal_surface = true;
        else
            column.n_bal = Option_Double(args, "--nbal");
    }
    return column;
}

Usage_Error Column_Usage(const Column_Input_Error& e) {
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

std::string Column_Summary(const TColumn& column) {
    std::string s = "column: l0 = " + Short(column.l0[0]) + " / " + Short(column.l0[1]) +
                    " m, phi_ef = " + Short(column.phi_ef) + ", " +
                    (column.sway ? "sway" : "braced");
    if (column.length) s += ", l = " + Short(*column.length) + " m";
    s += ", c = " + Short(column.c) +
         ", n_bal = " + (column.n_bal_surface ? std::string("surface") : Short(column.n_bal));
    return s;
}

void Check_Column_Options(const TColumn& column, const TGlobal& model) {
    try {
        Check_Column_Input(column, Column_Section(model));
    } catch (const Column_Input_Error& e) {
        throw Column_Usage(e);
    }
}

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
    if (column || loads.empty() || !loads.front().ends_x) return;
    std::fprintf(stderr, "loads with end moments and no column data: each direction's end "
                         "moment of larger magnitude is checked\n");
}

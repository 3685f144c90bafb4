// skorva-cli section SHAPE [sizes] [bars] [materials] --out DATA: a standard
// section made from its dimensions (column/standard_section.h), written as a
// data file. Nothing is written when a size or the layout is refused (exit 1)
// or the command line is malformed (exit 2).
#include <cstdio>
#include <string>

#include "cli/cli_common.h"
#include "column/bar_design.h"
#include "column/standard_section.h"
#include "text/num_text.h"

namespace {

// The size options each shape takes, and the member each fills.
struct TSize_Option {
    const char* option;
    // A pointer to a double member of TStandardSection lets one loop fill whichever size an option
    // names.
    double TStandardSection::*value;
};

std::vector<TSize_Option> Size_Options(TShape shape) {
    using S = TStandardSection;
    switch (shape) {
    case TShape::rectangle:
        return {{"--b", &S::b}, {"--h", &S::h}};
    case TShape::circle:
        return {{"--D", &S::D}};
    case TShape::hollow_rectangle:
        return {{"--b", &S::b}, {"--h", &S::h}, {"--tx", &S::tx}, {"--ty", &S::ty}};
    case TShape::hollow_circle:
        return {{"--D", &S::D}, {"--t", &S::t}};
    case TShape::tee:
        // A tee takes --bf into member b and --hf into hf, so option and member names differ here.
        return {{"--bf", &S::b}, {"--hf", &S::hf}, {"--bw", &S::bw}, {"--h", &S::h}};
    case TShape::ell:
        return {{"--b", &S::b}, {"--h", &S::h}, {"--tx", &S::tx}, {"--ty", &S::ty}};
    }
    // Reached only for a shape value outside the listed cases; it yields no size options.
    return {};
}

// This is the union of every shape's size options. Cmd_Section registers each as a one-value
// option, and Read_Sizes rejects those the chosen shape does not take.
constexpr const char* all_size_options[] = {"--b",  "--h",  "--D",  "--t", "--tx",
                                            "--ty", "--bf", "--hf", "--bw"};

void Read_Sizes(const Parsed_Args& args, TStandardSection& s) {
    const std::vector<TSize_Option> sizes = Size_Options(s.shape);
    auto takes = [&](const std::string& option) {
        for (const TSize_Option& o : sizes)
            if (option == o.option) return true;
        return false;
    };
    // A hollow rectangle's --t is both walls.
    const bool both_walls = s.shape == TShape::hollow_rectangle && args.Has("--t");
    if (both_walls) {
        if (args.Has("--tx") || args.Has("--ty"))
            throw Usage_Error{"--t gives both walls: not with --tx or --ty"};
        // Both walls get the same value. The size loop then skips --tx and --ty, so they are
        // neither demanded nor read again.
        s.tx = s.ty = Option_Double(args, "--t");
    }
    // Any given size the shape does not take is an error. The exemption lets --t through for a
    // hollow rectangle in both-walls mode.
    for (const char* option : all_size_options)
        if (args.Has(option) && !takes(option) && !(both_walls && std::string(option) == "--t"))
            throw Usage_Error{std::string(option) + " is not a size of " + Shape_Name(s.shape)};
    for (const TSize_Option& o : sizes) {
        if (both_walls && (std::string(o.option) == "--tx" || std::string(o.option) == "--ty"))
            continue;
        // Every size the shape lists, apart from walls already set by --t, is required.
        if (!args.Has(o.option))
            throw Usage_Error{std::string(Shape_Name(s.shape)) + " needs " + o.option + " (m)"};
        // This writes the option's value into the member its entry points to.
        s.*o.value = Option_Double(args, o.option);
    }
}

// --bars NXxNY (rectangles), N (circles), K (T, L: middle bars per face).
void Read_Bars(const Parsed_Args& args, TStandardSection& s) {
    s.with_bars = args.Has("--bars");
    // These options only describe bars, so each is refused without --bars.
    for (const char* option : {"--cover", "--stirrup", "--phi", "--corner-phi", "--dg"})
        if (!s.with_bars && args.Has(option))
            throw Usage_Error{std::string(option) + " describes bars: it needs --bars"};
    if (!s.with_bars) return;
    // The cover is to the stirrup, and both are asked for: a cover to the
    // bar given as c_nom would put every bar a stirrup deeper.
    if (!args.Has("--cover") || !args.Has("--stirrup") || !args.Has("--phi"))
        throw Usage_Error{"--bars needs --cover C (mm, to the stirrup), --stirrup S (mm) and "
                          "--phi P (mm)"};
    s.cover = Option_Double(args, "--cover");
    s.stirrup = Option_Double(args, "--stirrup");
    s.phi = Option_Double(args, "--phi");
    // The corner diameter defaults to --phi when --corner-phi is absent.
    s.phi_corner = args.Has("--corner-phi") ? Option_Double(args, "--corner-phi") : s.phi;
    // Without --dg, s.aggregate keeps whatever value the section already has.
    if (args.Has("--dg")) s.aggregate = Option_Double(args, "--dg");
    const std::string& text = args.Value("--bars");
    if (Shape_Is_Rectangular(s.shape)) {
        // "3x4" splits at the x into nx 3 and ny 4. A text with no x, such as "3", leaves ny empty
        // and is refused, since substr(0, npos) takes the whole text for nx.
        const std::size_t x = text.find('x');
        const auto nx = num_text::Parse_Int(text.substr(0, x));
        const auto ny =
            x == std::string::npos ? std::nullopt : num_text::Parse_Int(text.substr(x + 1));
        if (!nx || !ny)
            throw Usage_Error{"--bars: '" + text + "' is not NXxNY (bars along b and along h, " +
                              "corners included, e.g. 3x4)"};
        s.nx = *nx, s.ny = *ny;
        return;
    }
    // Rectangular shapes have already returned above. The check therefore reaches only round
    // shapes, and T and L shapes may still take --corner-phi.
    if (args.Has("--corner-phi") && Shape_Is_Round(s.shape))
        throw Usage_Error{"--corner-phi: a round section's bars all have --phi"};
    // The single count fills n for a round shape and middle for a T or L shape.
    const auto n = num_text::Parse_Int(text);
    if (!n)
        throw Usage_Error{"--bars: '" + text + "' is not a whole number (" +
                          (Shape_Is_Round(s.shape) ? "bars around" : "middle bars on each face") +
                          ")"};
    (Shape_Is_Round(s.shape) ? s.n : s.middle) = *n;
}

// The materials as the data file holds them (decimal comma), from options
// with the decimal point.
void Read_Materials(const Parsed_Args& args, TDataTexts& texts) {
    // Each option maps to the TDataTexts string it fills. --gamma-c goes into wsp.
    const std::pair<const char*, std::string TDataTexts::*> materials[] = {
        {"--fck", &TDataTexts::fck},
        {"--gamma-c", &TDataTexts::wsp},
        {"--fyd", &TDataTexts::fyd},
        {"--es", &TDataTexts::Es}};
    for (const auto& [option, text] : materials) {
        // Materials not given keep the base texts' default-constructed values.
        if (!args.Has(option)) continue;
        const double v = Option_Double(args, option);
        // The negated comparison also rejects NaN, along with zero and negative values.
        if (!(v > 0.0)) throw Usage_Error{std::string(option) + " must be positive"};
        texts.*text = num_text::Format_General(v);
    }
}

} // namespace

int Cmd_Section(const Cli_Args& raw) {
    Option_Table table{{"--out", 1},     {"--bars", 1},       {"--cover", 1}, {"--stirrup", 1},
                       {"--phi", 1},     {"--corner-phi", 1}, {"--dg", 1},    {"--fck", 1},
                       {"--gamma-c", 1}, {"--fyd", 1},        {"--es", 1}};
    // Every size option is accepted by the parser whatever the shape. Read_Sizes decides
    // afterwards which ones the shape allows.
    for (const char* option : all_size_options)
        table.emplace(option, 1);
    const Parsed_Args args = Parse_Args(raw, table);
    Check_Output_Files(args, {}, {"--out"});
    // The shape is the only positional argument. Zero or several are a usage error.
    if (args.positional.size() != 1)
        throw Usage_Error{"section needs exactly one SHAPE: rect, circle, hollow-rect, "
                          "hollow-circle, T or L"};
    const auto shape = Shape_From_Name(args.positional[0]);
    if (!shape)
        throw Usage_Error{"'" + args.positional[0] +
                          "' is not a shape: rect, circle, hollow-rect, hollow-circle, T or L"};
    if (!args.Has("--out")) throw Usage_Error{"section needs --out DATA"};
    TStandardSection s;
    s.shape = *shape;
    Read_Sizes(args, s);
    Read_Bars(args, s);
    TDataTexts base;
    Read_Materials(args, base);

    const TDataFile data = Standard_Section_Data(s, base);
    // The section must fill a model before it is worth a file.
    const TGlobal model = Section_Model(data);
    const std::string& out = args.Value("--out");
    // Saving comes only after Section_Model has succeeded, so a refused section leaves no file
    // behind.
    Save_Data_As_Named(out, data);

    using num_text::Format_Fixed;
    // The contour is measured in m² and shown in cm². For example, a 0.3 × 0.5 m rectangle gives
    // 0.15 m², printed as 1500.0 cm².
    const double area = Contour_Measures(data.contour).area;
    double As = 0.0;
    // As is the sum of the model's bar areas. Eight bars of 3.14e-4 m² give 25.13 cm², and rho =
    // 25.13 / 1500 × 100 = 1.68 %.
    for (const TBarRec& bar : model.bars)
        As += bar.area;
    std::printf("%s: A = %s cm2, %zu bars, As = %s cm2, rho = %s %%; written to %s\n",
                Shape_Name(s.shape), Format_Fixed(area * 1e4, 0, 1).c_str(), model.bars.size(),
                Format_Fixed(As * 1e4, 0, 2).c_str(), Format_Fixed(As / area * 100, 0, 2).c_str(),
                out.c_str());
    return 0;
}

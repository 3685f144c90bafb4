#include "column/layout_design.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

constexpr int least_round_bars = 6; // 9.5.2(4): a round section holds at least six
constexpr int most_middle_bars = 3; // T, L: middle bars per face tried

double Bar_Area(double phi_mm) {
    return std::numbers::pi * phi_mm * phi_mm / 4.0 * 1e-6; // mm² -> m²
}

// The most bars of diameter phi a length between the outer bars' centres
// holds at the least clear spacing (8.2(2)), m and mm.
int Most_Bars_On(double length_m, double phi_mm, double aggregate_mm) {
    const double pitch = (phi_mm + std::max({phi_mm, aggregate_mm + 5.0, 20.0})) / 1000.0;
    if (!(length_m > 0.0)) return 1;
    return int(std::floor(length_m / pitch + 1e-9)) + 1;
}

// The diameters a layout may take: one for all, or the corners one step up
// the list from the middle bars.
struct TDiameters {
    double corner, middle;
};
std::vector<TDiameters> Diameter_Choices(const std::vector<double>& list, bool middle_bars) {
    std::vector<TDiameters> choices;
    for (std::size_t i = 0; i < list.size(); ++i) {
        choices.push_back({list[i], list[i]});
        if (middle_bars && i + 1 < list.size()) choices.push_back({list[i + 1], list[i]});
    }
    return choices;
}

void Add(std::vector<TLayout_Candidate>& out, TStandardSection s, TDiameters d) {
    s.with_bars = true;
    s.phi_corner = d.corner;
    s.phi = d.middle;
    TLayout_Candidate c;
    c.section = s;
    c.bars = Standard_Bar_Count(s);
    if (c.bars < 1 || c.bars > max_bars) return;
    out.push_back(std::move(c));
}

// The sum of the squared diameters of the layout's bars (mm²), As in units of
// pi / 4 mm²: exact for diameters in whole or half millimetres, so layouts of
// the same bars in another order tie exactly and the later keys decide.
double Layout_Phi_Squares(const TStandardSection& s) {
    double sum = 0.0;
    for (const TStandardBar& b : Build_Standard_Section(s, TLayoutChecks::sizes).bars)
        sum += b.phi * b.phi;
    return sum;
}

// The first load outside every section of As (m²) whose concrete alone
// carries `squash` kN, or -1: N < -As fyd, or N > squash + As fyd, with a
// relative margin so that rounding never screens a load the surface holds.
int Axial_Screen(const std::vector<TLoad>& loads, double As, double fyd, double squash) {
    constexpr double margin = 1e-6;
    const double steel = As * fyd * 1e3; // kN, m² x MPa
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const double N = loads[i].N;
        if (N < -steel * (1 + margin) || N > (squash + steel) * (1 + margin)) return int(i);
    }
    return -1;
}

} // namespace

std::string Layout_Text(const TLayout_Candidate& c) {
    const TStandardSection& s = c.section;
    auto group = [](int count, double phi) {
        return std::to_string(count) + " phi " + Diameter_Text(phi);
    };
    std::string counts;
    int corners = 4;
    if (Shape_Is_Rectangular(s.shape)) {
        counts = std::to_string(s.nx) + "x" + std::to_string(s.ny);
    } else if (Shape_Is_Round(s.shape)) {
        return group(c.bars, s.phi);
    } else {
        corners = s.shape == TShape::tee ? 8 : 6;
        counts = "+" + std::to_string(s.middle);
    }
    if (s.phi_corner == s.phi || c.bars == corners)
        return counts + ": " + group(c.bars, s.phi_corner);
    return counts + ": " + group(corners, s.phi_corner) + " + " + group(c.bars - corners, s.phi);
}

std::vector<TLayout_Candidate> Layout_Candidates(const TStandardSection& base,
                                                 const TDesign_Options& options) {
    const std::vector<double> list = Candidate_Diameters(options);
    std::vector<TLayout_Candidate> out;
    if (list.empty()) return out;
    const double least = list.front();
    const double inset = 2 * (base.cover + base.stirrup + least / 2) / 1000.0; // m
    if (Shape_Is_Rectangular(base.shape)) {
        const int nx_max =
            std::min(Most_Bars_On(base.b - inset, least, options.aggregate), max_bars);
        const int ny_max =
            std::min(Most_Bars_On(base.h - inset, least, options.aggregate), max_bars);
        for (int nx = 2; nx <= nx_max; ++nx) {
            for (int ny = 2; ny <= ny_max; ++ny) {
                TStandardSection s = base;
                s.nx = nx, s.ny = ny;
                for (const TDiameters& d : Diameter_Choices(list, nx > 2 || ny > 2))
                    Add(out, s, d);
            }
        }
    } else if (Shape_Is_Round(base.shape)) {
        const double circle = std::numbers::pi * (base.D - inset);
        const int n_max = std::min(Most_Bars_On(circle, least, options.aggregate) - 1, max_bars);
        for (int n = least_round_bars; n <= n_max; ++n) {
            TStandardSection s = base;
            s.n = n;
            for (double d : list)
                Add(out, s, {d, d});
        }
    } else {
        for (int middle = 0; middle <= most_middle_bars; ++middle) {
            TStandardSection s = base;
            s.middle = middle;
            for (const TDiameters& d : Diameter_Choices(list, middle > 0))
                Add(out, s, d);
        }
    }
    std::vector<double> As(out.size()), uneven(out.size(), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        As[i] = Layout_Phi_Squares(out[i].section);
        const TStandardSection& s = out[i].section;
        if (Shape_Is_Rectangular(s.shape)) // |log(pitch along b / pitch along h)|
            uneven[i] =
                std::abs(std::log((s.b - inset) / (s.nx - 1) / ((s.h - inset) / (s.ny - 1))));
    }
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (As[a] != As[b]) return As[a] < As[b];
        if (out[a].bars != out[b].bars) return out[a].bars < out[b].bars;
        return uneven[a] < uneven[b];
    });
    std::vector<TLayout_Candidate> sorted;
    sorted.reserve(out.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(out[i]));
    return sorted;
}

const TLayout_Candidate* TLayout_Design::Chosen() const {
    return chosen >= 0 ? &candidates[std::size_t(chosen)] : nullptr;
}

const TLayout_Candidate* TLayout_Design::Next_Smaller() const {
    return chosen > 0 ? &candidates[std::size_t(chosen) - 1] : nullptr;
}

TDataFile TLayout_Design::Candidate_Data(const TLayout_Candidate& c) const {
    return Standard_Section_Data(c.section, base_texts, TLayoutChecks::sizes);
}

TLayout_Design Design_Layouts(const TDataFile& data, const std::vector<TLoad>& loads,
                              const TDesign_Options& options, const TDesign_Compute& compute,
                              const TDesign_Check& check,
                              const std::function<void(const TLayout_Candidate&)>& progress) {
    if (!data.standard) throw Skorva_Error(Err::layout_no_standard);
    if (loads.empty()) throw Skorva_Error(Err::loads_empty);
    TStandardSection base = *data.standard;
    base.aggregate = options.aggregate;
    {
        // The file's section must be the one its inputs make.
        TDataFile made = Standard_Section_Data(*data.standard, data.texts, TLayoutChecks::sizes);
        TDataFile file = data;
        Centre_Section(made.contour, made.texts);
        Centre_Section(file.contour, file.texts);
        if (!(made.contour == file.contour) || made.texts.bars != file.texts.bars)
            throw Skorva_Error(Err::layout_standard_stale);
    }
    TLayout_Design design;
    design.base_texts = data.texts;
    // The grid, and so Ac, does not depend on the bars; one model holds the
    // concrete for the rules, each candidate's bars put in turn.
    TDataFile bare = data;
    bare.texts.bars.clear();
    bare.texts.licz_pret = "0";
    TGlobal geometry = Section_Model(bare);
    design.limits = Bar_Limits(geometry, loads);
    design.limits.aggregate = options.aggregate;
    const double squash = design.limits.Ac * geometry.fcd * 1e3; // kN, m² x MPa

    for (TLayout_Candidate& c : Layout_Candidates(base, options)) {
        const TStandardLayout layout = Build_Standard_Section(c.section, TLayoutChecks::sizes);
        geometry.bars.clear();
        double phi_max = 0.0;
        for (const TStandardBar& b : layout.bars) {
            geometry.bars.push_back({b.x, b.y, Bar_Area(b.phi)});
            phi_max = std::max(phi_max, b.phi);
        }
        geometry.bar_count = int(geometry.bars.size());
        Refuse_Candidate(geometry, phi_max, options.aggregate, design.limits, &c.result);
        if (c.result.rule == TBar_Rule::ok)
            c.axial_load = Axial_Screen(loads, c.result.As, design.limits.fyd, squash);
        TTabRamka frames;
        TSurface surface;
        std::unique_ptr<TGlobal> model;
        if (c.result.rule == TBar_Rule::ok && c.axial_load < 0) {
            model = std::make_unique<TGlobal>(Section_Model(design.Candidate_Data(c)));
            compute(*model, frames, surface);
            c.result.loads = check(*model, frames, surface);
            c.result.computed = true;
            ++design.computed;
            Summarise_Candidate(c.result);
            if (progress) progress(c);
        }
        design.candidates.push_back(std::move(c));
        if (design.candidates.back().result.ok) {
            design.chosen = int(design.candidates.size()) - 1;
            design.model = std::move(model);
            design.frames = std::move(frames);
            design.surface = std::move(surface);
            break;
        }
    }
    return design;
}

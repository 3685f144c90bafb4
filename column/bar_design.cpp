/*
 * Searches the diameter list, smallest first, for the first diameter with which every load passes.
 * For each diameter, Design_Bars writes that diameter's area into every bar's text, builds a fresh
 * centred model and screens it with Refuse_Candidate against the diameter-independent limits from
 * Bar_Limits. Only a candidate that no rule refuses goes through the compute and check callbacks
 * and Summarise_Candidate. The first passing candidate hands its model, frames and surface to the
 * design and the loop stops; every earlier candidate stays in the list without them.
 */
#include "column/bar_design.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compute/unt_watek_oblicz.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

constexpr double pi = 3.14159265358979323846;
// Geometry compared with a nanometre to spare: a bar drawn exactly at the
// least spacing or touching the face is not refused by rounding.
constexpr double geometry_slack = 1e-9; // m

// The projection parameter t is clamped to [0, 1], so a point beyond an end measures to that end.
// Example: segment (0,0)-(2,0) and point (3,1) give t = 3/2, clamped to 1, and a distance of
// hypot(1, 1) ≈ 1.414. A zero-length segment keeps t at 0 and measures to its start.
double Distance_To_Segment(double x, double y, const TLineRec& l) {
    const double dx = l.x_kon - l.x_pocz, dy = l.y_kon - l.y_pocz;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0)
        t = std::clamp(((x - l.x_pocz) * dx + (y - l.y_pocz) * dy) / length2, 0.0, 1.0);
    return std::hypot(x - (l.x_pocz + t * dx), y - (l.y_pocz + t * dy));
}

// The bar's circle lies wholly in the concrete: its centre inside the section
// (outside every opening) and no contour line nearer than its radius.
bool Circle_Inside(const TGlobal& model, const TBarRec& bar, double radius) {
    if (!model.Point_In_Section(bar.x, bar.y)) return false;
    // Only the first line_count contour lines are tested; a negative count tests none, and a count
    // above the vector's size is cut to it.
    const std::size_t n =
        std::min(std::size_t(std::max(model.line_count, 0)), model.contour_lines.size());
    for (std::size_t k = 0; k < n; ++k)
        if (Distance_To_Segment(bar.x, bar.y, model.contour_lines[k]) < radius - geometry_slack)
            return false;
    return true;
}

// The governing load's weight: its larger ratio, or above every ratio when
// it has none (it fails without one).
double Load_Weight(const TLoadCheck& r) {
    // A missing ratio counts as -1 so that the present one wins the max.
    if (!r.eta_M && !r.eta_NM) return std::numeric_limits<double>::infinity();
    return std::max(r.eta_M.value_or(-1.0), r.eta_NM.value_or(-1.0));
}

} // namespace

void Summarise_Candidate(TBar_Candidate& c) {
    // A candidate without load results is never ok; otherwise it is ok only when every load
    // passed.
    c.ok = !c.loads.empty();
    // The comparison is strict, so of two loads with equal weight the earlier governs.
    double worst = -1.0;
    for (std::size_t i = 0; i < c.loads.size(); ++i) {
        const TLoadCheck& r = c.loads[i].check;
        // value_or seeds the maximum with the first ratio present.
        if (r.eta_M) c.max_eta_M = std::max(c.max_eta_M.value_or(*r.eta_M), *r.eta_M);
        if (r.eta_NM) c.max_eta_NM = std::max(c.max_eta_NM.value_or(*r.eta_NM), *r.eta_NM);
        const double w = Load_Weight(r);
        if (w > worst) {
            worst = w;
            c.governing = int(i);
        }
        c.ok = c.ok && r.ok;
    }
}

const std::vector<double>& Default_Bar_Diameters() {
    static const std::vector<double> list{8, 10, 12, 14, 16, 20, 25, 28, 32, 40};
    return list;
}

const char* Bar_Rule_Name(TBar_Rule rule) {
    switch (rule) {
    case TBar_Rule::ok:
        return "ok";
    case TBar_Rule::As_min:
        return "As_min";
    case TBar_Rule::As_max:
        return "As_max";
    case TBar_Rule::spacing:
        return "spacing";
    case TBar_Rule::outside:
        return "outside";
    }
    return "?";
}

const TBar_Candidate* TBar_Design::Chosen() const {
    return chosen >= 0 ? &candidates[std::size_t(chosen)] : nullptr;
}

const TBar_Candidate* TBar_Design::Next_Smaller() const {
    // Also null when chosen is 0, since no candidate lies below the first.
    return chosen > 0 ? &candidates[std::size_t(chosen) - 1] : nullptr;
}

std::vector<double> Candidate_Diameters(const TDesign_Options& options) {
    std::vector<double> list;
    // Example: {16, 12, 16, 6} with a least diameter of 8 gives {12, 16}; unique drops only
    // exactly equal values, which sorting has made adjacent.
    for (double d : options.diameters)
        if (d >= options.min_diameter) list.push_back(d);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

std::string Diameter_Text(double phi_mm, int width) {
    return num_text::Format_Fixed(phi_mm, width, phi_mm == std::round(phi_mm) ? 0 : 1);
}

std::string Bar_Area_Text(double phi_mm) {
    // Example: 16 mm gives pi·256/4 = 201.06 mm², which is 2.0106 cm².
    const double area_cm2 = pi * phi_mm * phi_mm / 4.0 / 100.0; // mm² -> cm²
    return num_text::Format_General(area_cm2);
}

TDataFile With_Bar_Diameter(const TDataFile& data, double phi_mm) {
    TDataFile d = data;
    const std::string area = Bar_Area_Text(phi_mm);
    // Column 2 of each bar's text row holds its area; every row gets the same text.
    for (auto& row : d.texts.bars)
        row[2] = area;
    return d;
}

// data is taken by value, so centring changes only this copy, and it must precede Fill_Model.
TGlobal Section_Model(TDataFile data) {
    Centre_Section(data.contour, data.texts);
    TGlobal model;
    Fill_Model(model, data.texts, data.contour);
    return model;
}

TBar_Limits Bar_Limits(const TGlobal& model, const std::vector<TLoad>& loads) {
    TBar_Limits l;
    l.Ac = Column_Section(model).Ac;
    l.fyd = model.fyd;
    for (const TLoad& load : loads)
        l.N_Ed_max = std::max(l.N_Ed_max, load.N);
    // 0.10 N_Ed / fyd: kN / MPa = 1e-3 m².
    l.As_min = std::max(0.10 * l.N_Ed_max / l.fyd * 1e-3, 0.002 * l.Ac);
    l.As_max = 0.04 * l.Ac;
    return l;
}

TBar_Rule Refuse_Candidate(const TGlobal& model, double phi_mm, double aggregate_mm,
                           const TBar_Limits& limits, TBar_Candidate* c) {
    c->phi = phi_mm;
    c->As = 0.0;
    // As comes from the filled model's bar areas, that is from the area texts, not from phi
    // directly.
    for (const TBarRec& b : model.bars)
        c->As += b.area;
    c->rho = limits.Ac > 0.0 ? c->As / limits.Ac : 0.0;
    c->rule = TBar_Rule::ok;
    // Each return stores the rule and returns it. The first broken rule wins, so for an area rule
    // clear_min, bar_a and bar_b keep their defaults.
    if (c->As < limits.As_min) return c->rule = TBar_Rule::As_min;
    if (c->As > limits.As_max) return c->rule = TBar_Rule::As_max;

    const double phi = phi_mm / 1000.0; // m
    // Example: phi = 16 mm and d_g = 16 mm give max(0.016, 0.021, 0.020) = 0.021 m.
    c->clear_min = std::max({phi, (aggregate_mm + 5.0) / 1000.0, 0.020});
    const std::size_t n = model.bars.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const TBarRec &a = model.bars[i], &b = model.bars[j];
            // The centre distance less one diameter (two radii) is the gap between the bars; only
            // the first offending pair in (i, j) order is recorded.
            const double clear = std::hypot(a.x - b.x, a.y - b.y) - phi;
            if (clear < c->clear_min - geometry_slack) {
                c->bar_a = int(i), c->bar_b = int(j), c->clear = clear;
                return c->rule = TBar_Rule::spacing;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!Circle_Inside(model, model.bars[i], phi / 2)) {
            c->bar_a = int(i);
            return c->rule = TBar_Rule::outside;
        }
    }
    return c->rule;
}

TDesign_Compute Plain_Design_Compute(int threads) {
    return [threads](const TGlobal& model, TTabRamka& frames, TSurface& surface) {
        const TComputeResult r = Compute_All_Frames(model, frames, threads);
        if (!r.ok()) {
            // Without a recorded failure, unknown_error is raised; either way, the context adds
            // the count of failed workers.
            Skorva_Error e = r.first_failure ? *r.first_failure : Skorva_Error(Err::unknown_error);
            e.Add_Context(Err::ctx_computation_failed, {std::to_string(r.failed_workers)});
            throw e;
        }
        // The surface is reset, so nothing from an earlier candidate remains before assembly.
        surface = TSurface{};
        surface.Assemble_Surface(frames, threads);
    };
}

TDesign_Check Loads_Design_Check(const std::vector<TLoad>& loads,
                                 const std::optional<TColumn>& column) {
    // loads and column are copied into the closure, so it does not depend on the caller's objects.
    return [loads, column](const TGlobal& model, const TTabRamka& frames, const TSurface& surface) {
        return Check_Loads(loads, column, model, surface, frames);
    };
}

TBar_Design Design_Bars(const TDataFile& data, const std::vector<TLoad>& loads,
                        const TDesign_Options& options, const TDesign_Compute& compute,
                        const TDesign_Check& check, const TDesign_Progress& progress) {
    // Str_To_Int_Def returns 0 for a bar count text that does not parse, so such text is refused
    // along with counts below 1.
    if (data.texts.bars.empty() || num_text::Str_To_Int_Def(data.texts.licz_pret, 0) < 1)
        throw Skorva_Error(Err::design_no_bars);
    if (loads.empty()) throw Skorva_Error(Err::loads_empty);
    const std::vector<double> diameters = Candidate_Diameters(options);
    TBar_Design design;
    // The grid, and so Ac, is the same whatever the bars' diameter.
    design.limits = Bar_Limits(Section_Model(With_Bar_Diameter(data, 10.0)), loads);
    design.limits.aggregate = options.aggregate;
    for (double phi : diameters) {
        // The model lives on the heap so its address stays fixed when ownership moves to
        // design.model; the frames refer to it.
        auto model = std::make_unique<TGlobal>(Section_Model(With_Bar_Diameter(data, phi)));
        TBar_Candidate c;
        Refuse_Candidate(*model, phi, options.aggregate, design.limits, &c);
        TTabRamka frames;
        TSurface surface;
        // Refused candidates are never computed, and progress reports only computed ones.
        if (c.rule == TBar_Rule::ok) {
            compute(*model, frames, surface);
            c.loads = check(*model, frames, surface);
            c.computed = true;
            Summarise_Candidate(c);
            if (progress) progress(c);
        }
        design.candidates.push_back(std::move(c));
        // c has been moved from, so the verdict is read from the stored copy.
        if (design.candidates.back().ok) {
            design.chosen = int(design.candidates.size()) - 1;
            design.model = std::move(model);
            design.frames = std::move(frames);
            design.surface = std::move(surface);
            // Larger diameters are never tried once one passes; when none passes, chosen stays -1
            // and model stays null.
            break;
        }
    }
    return design;
}

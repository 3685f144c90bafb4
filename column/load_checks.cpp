/*
 * Checks each load against a computed surface, either directly or, with a column, through its
 * sub-cases. For_Each_Load_Check builds the checker and the column's section quantities once,
 * checks every sub-case and picks the governing one. Check_Loads only collects the results it
 * hands out.
 */
#include "column/load_checks.h"

#include <algorithm>
#include <limits>

int Governing_Sub_Case(const std::vector<TColumn_Sub_Case>& cases) {
    auto rank = [](const TLoadCheck& c) {
        double worst = -std::numeric_limits<double>::infinity();
        if (c.eta_M) worst = std::max(worst, *c.eta_M);
        if (c.eta_NM) worst = std::max(worst, *c.eta_NM);
        if (!c.eta_M && !c.eta_NM) worst = std::numeric_limits<double>::infinity();
        // The pairs compare failure first, then the larger ratio. For example, x+ passing at 0.9
        // loses to y- failing at 0.7, since (1, 0.7) > (0, 0.9).
        return std::pair<int, double>(c.ok ? 0 : 1, worst);
    };
    int best = 0;
    // The strict > keeps the earlier sub-case on a tie; an empty or one-element list returns 0.
    for (int i = 1; i < int(cases.size()); ++i)
        if (rank(cases[std::size_t(i)].check) > rank(cases[std::size_t(best)].check)) best = i;
    return best;
}

std::vector<TLoad_Result> Check_Loads(const std::vector<TLoad>& loads,
                                      const std::optional<TColumn>& column, const TGlobal& model,
                                      const TSurface& surface, const TTabRamka& frames) {
    std::vector<TLoad_Result> results;
    results.reserve(loads.size());
    For_Each_Load_Check(loads, column, model, surface, frames,
                        [&results](TLoad_Result&& r) { results.push_back(std::move(r)); });
    return results;
}

void For_Each_Load_Check(const std::vector<TLoad>& loads, const std::optional<TColumn>& column,
                         const TGlobal& model, const TSurface& surface, const TTabRamka& frames,
                         const std::function<void(TLoad_Result&&)>& use) {
    const TLoadChecker checker(surface, frames);
    if (!column) {
        for (const TLoad& load : loads)
            use({load, checker.Check(load), std::nullopt});
        return;
    }
    const TColumn_Section section = Column_Section(model);
    Check_Column_Input(*column, section);
    // The section, the input check and n_bal are all done once before the loop, so an input error
    // throws before any load reaches use.
    const TN_Bal n_bal = Column_N_Bal(*column, section, checker);
    for (const TLoad& load : loads) {
        TColumn_Load c = Column_Load(load, *column, section, n_bal);
        for (TColumn_Sub_Case& sub : c.cases)
            sub.check = checker.Check(TLoad{load.name, load.N, sub.dir[0].M_Ed, sub.dir[1].M_Ed});
        c.governing = Governing_Sub_Case(c.cases);
        const TColumn_Sub_Case& g = c.Governing();
        if (load.N > 0.0) c.separate_eccentricity = Separate_Eccentricities(g, load.N, section);
        TLoad_Result r;
        r.checked = TLoad{load.name, load.N, g.dir[0].M_Ed, g.dir[1].M_Ed};
        r.check = g.check;
        r.column = std::move(c);
        use(std::move(r));
    }
}

// skorva-cli check: the utilisation of many design loads against the surface,
// computed once. Exit 0 when every load passes, 3 when any load fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "files/loads.h"
#include "surface/check.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

std::string Csv_Ratio(const std::optional<double>& eta) {
    return eta ? num_text::Format_Csv(*eta) : std::string();
}

std::string Table_Ratio(const std::optional<double>& eta) {
    return eta ? num_text::Format_Fixed(*eta, 8, 3) : std::string(7, ' ') + "-";
}

// name,N,MEdx,MEdy,eta_M,eta_NM,verdict; an undefined ratio is an empty field.
void Write_Check_Csv(std::ostream& out, const std::vector<TLoad>& loads,
                     const std::vector<TLoadCheck>& results) {
    out << "name,N,MEdx,MEdy,eta_M,eta_NM,verdict\n";
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const TLoad& l = loads[i];
        const TLoadCheck& r = results[i];
        out << l.name << ',' << num_text::Format_Csv(l.N) << ',' << num_text::Format_Csv(l.MEdx)
            << ',' << num_text::Format_Csv(l.MEdy) << ',' << Csv_Ratio(r.eta_M) << ','
            << Csv_Ratio(r.eta_NM) << ',' << (r.ok ? "OK" : "FAIL") << '\n';
    }
}

} // namespace

int Cmd_Check(const Cli_Args& raw) {
    const Parsed_Args args =
        Parse_Args(raw, With_Data_Options({{"--loads", 1}, {"--threads", 1}, {"--csv", 1}}));
    if (!args.Has("--loads")) throw Usage_Error{"check needs --loads LOADS.csv"};
    const int threads = Threads_From_Args(args);
    // The loads are read (and refused) before the long computation.
    const std::vector<TLoad> loads = Read_Loads_File(args.Value("--loads"));
    const TGlobal model = Load_Model_From_Args(args);

    TTabRamka frames;
    const TSurface surface = Compute_Surface_From_Model(model, frames, threads);
    const auto start = std::chrono::steady_clock::now();
    TLoadChecker checker(surface, frames);
    std::vector<TLoadCheck> results;
    results.reserve(loads.size());
    for (const TLoad& load : loads)
        results.push_back(checker.Check(load));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (std::size_t i = 0; i < loads.size(); ++i) {
        const TLoadCheck& r = results[i];
        if (!r.eta_M)
            std::fprintf(stderr, "load %s: eta_M not defined: %s\n", loads[i].name.c_str(),
                         r.reason_M->what());
        if (!r.eta_NM)
            std::fprintf(stderr, "load %s: eta_NM not defined: %s\n", loads[i].name.c_str(),
                         r.reason_NM->what());
    }
    if (args.Has("--csv"))
        Write_Output_File(args.Value("--csv"),
                          [&](std::ostream& out) { Write_Check_Csv(out, loads, results); });

    using num_text::Format_Fixed;
    const int failed = int(
        std::count_if(results.begin(), results.end(), [](const TLoadCheck& r) { return !r.ok; }));
    if (!args.Has("--csv")) {
        std::size_t width = 4;
        for (const TLoad& l : loads)
            width = std::max(width, l.name.size());
        std::printf("%-*s %10s %10s %10s %8s %8s  %s\n", int(width), "name", "N [kN]", "MEdx",
                    "MEdy", "eta_M", "eta_NM", "verdict");
        for (std::size_t i = 0; i < loads.size(); ++i) {
            const TLoad& l = loads[i];
            std::printf("%-*s %s %s %s %s %s  %s\n", int(width), l.name.c_str(),
                        Format_Fixed(l.N, 10, 2).c_str(), Format_Fixed(l.MEdx, 10, 2).c_str(),
                        Format_Fixed(l.MEdy, 10, 2).c_str(), Table_Ratio(results[i].eta_M).c_str(),
                        Table_Ratio(results[i].eta_NM).c_str(), results[i].ok ? "OK" : "FAIL");
        }
    }
    std::printf("%d load%s: %d OK, %d FAIL (surface Nmin = %s kN, Nmax = %s kN; checked in %s s)\n",
                int(loads.size()), loads.size() == 1 ? "" : "s", int(loads.size()) - failed, failed,
                Format_Fixed(surface.Nmin, 0, 2).c_str(), Format_Fixed(surface.Nmax, 0, 2).c_str(),
                Format_Fixed(seconds, 0, 3).c_str());
    if (args.Has("--csv")) std::printf("csv: %s\n", args.Value("--csv").c_str());
    return failed > 0 ? 3 : 0;
}

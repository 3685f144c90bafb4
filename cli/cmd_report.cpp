// skorva-cli report: the PDF calculation report of a section and its design
// loads. Exit codes as check: 0 every load passes, 3 at least one fails (the
// report is written either way), 1 an error with nothing written.

#include <cstdio>
#include <string>

#include "cli/cli_column.h"
#include "cli/cli_common.h"
#include "cli/plot.h"
#include "files/loads.h"
#include "platform/process.h"
#include "report/report.h"
#include "text/skorva_error.h"

int Cmd_Report(const Cli_Args& raw) {
    const Parsed_Args args =
        Parse_Args(raw,
                   With_Column_Options(With_Data_Options(
                       {{"--loads", 1}, {"--out", 1}, {"--lang", 1}, {"--threads", 1}})),
                   Column_Optional_Values());
    if (!args.Has("--loads")) throw Usage_Error{"report needs --loads LOADS.csv"};
    if (!args.Has("--out")) throw Usage_Error{"report needs --out REPORT.pdf"};
    Check_Output_Files(args, {"DATA", "--loads"}, {"--out"});
    TReport_Input input;
    input.language = Report_Language_From_Args(args);
    const int threads = Threads_From_Args(args);
    input.column = Column_From_Args(args);
    const TCli_Pictures& pictures = Cli_Pictures(); // before the long computation
    // The loads are read (and refused) before the long computation.
    input.loads = Read_Loads_File(args.Value("--loads"));
    Check_Report_Loads(args, input.loads.size());
    const TGlobal model = Load_Model_From_Args(args);
    if (input.column) Check_Column_Options(*input.column, model);
    Note_End_Moments_Without_Column(input.column, input.loads);
    input.section_name = Plot_Data_Name(args);

    TTabRamka frames;
    const TSurface surface = Compute_Surface_From_Model(model, frames, threads);
    const bool terminal = platform::Is_Terminal(stderr);
    const std::vector<TLoadCheck> results = pictures.report(
        args.Value("--out"), input, model, frames, surface, [&](int done, int total) {
            if (terminal) std::fprintf(stderr, "\rreport: %d/%d", done, total);
            if (terminal && done == total) std::fputc('\n', stderr);
        });
    int failed = 0;
    for (const TLoadCheck& r : results)
        failed += r.ok ? 0 : 1;
    std::printf("report: %s (%d load%s: %d OK, %d FAIL)\n", args.Value("--out").c_str(),
                int(results.size()), results.size() == 1 ? "" : "s", int(results.size()) - failed,
                failed);
    return failed > 0 ? 3 : 0;
}

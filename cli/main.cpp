// skorva-cli: the computations of the program without windows.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/heap_pages.h"
#include "cli/help.h"
#include "platform/process.h"
#include "text/skorva_error.h"

namespace {

// One row of the dispatch table: the word that selects the command and the function that runs it
// with the arguments after that word.
struct Command {
    const char* name;
    int (*run)(const Cli_Args&);
};

// Its order only sets the order of the name comparisons, since the names are all distinct. "help"
// is handled before this table is searched, and a command missing here falls through to the
// unknown-command message.
const Command commands[] = {
    {"info", Cmd_Info},     {"compute", Cmd_Compute}, {"hcut", Cmd_Hcut},
    {"vcut", Cmd_Vcut},     {"dxf", Cmd_Dxf},         {"check", Cmd_Check},
    {"report", Cmd_Report}, {"design", Cmd_Design},   {"section", Cmd_Section},
};

} // namespace

int main(int argc, char** argv) {
    // Runs before anything else in main, ahead of every other call and any thread.
    Heap_In_Huge_Pages();
    platform::Set_Up_Standard_Streams();
    // The pointer stays valid for the whole of main because Usage_Text returns a reference to a
    // static string that is never modified.
    const char* const usage_text = Usage_Text().c_str();
    const std::vector<std::string> all_args = platform::Utf8_Arguments(argc, argv);
    if (all_args.empty()) {
        std::fputs(usage_text, stderr);
        return 2;
    }
    const std::string name = all_args[0];
    if (name == "--help" || name == "-h") {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (name == "--version" || name == "-V") {
        std::printf("%s\n", Version_Text().c_str());
        return 0;
    }
    // The command's own arguments, without the command word, which every Cmd_ function receives.
    Cli_Args args(all_args.begin() + 1, all_args.end());
    if (name == "help") return Cmd_Help(args);
    for (const Command& c : commands) {
        if (name != c.name) continue;
        try {
            const int code = c.run(args);
            // Runs only when run returns, whatever code it returns, including 3. When run throws,
            // a catch clause returns first and it is skipped.
            Commit_Output_Files();
            return code;
        } catch (const Usage_Error& e) {
            std::fprintf(stderr, "skorva-cli %s: %s\n%s", c.name, e.message.c_str(), usage_text);
            return 2;
        } catch (const Skorva_Error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "not enough memory for this computation\n");
            return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "skorva-cli: unknown command '%s'\n%s", name.c_str(), usage_text);
    return 2;
}

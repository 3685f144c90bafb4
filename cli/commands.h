#pragma once
// The commands of skorva-cli. Each takes the arguments after its name and
// returns the exit code: 0 success, 1 user error (message on stderr), 2 bad
// usage, 3 (check, report) at least one load fails, (design) no diameter passes.
#include <string>
#include <vector>

using Cli_Args = std::vector<std::string>;

int Cmd_Info(const Cli_Args& args);
int Cmd_Compute(const Cli_Args& args);
int Cmd_Hcut(const Cli_Args& args);
int Cmd_Vcut(const Cli_Args& args);
int Cmd_Dxf(const Cli_Args& args);
int Cmd_Check(const Cli_Args& args);
int Cmd_Report(const Cli_Args& args);
int Cmd_Design(const Cli_Args& args);
int Cmd_Section(const Cli_Args& args);

// Raised for a malformed command line; main prints it with the usage, exit 2.
struct Usage_Error {
    std::string message;
};

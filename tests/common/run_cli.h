#pragma once
// Runs skorva-cli as a user would and captures its exit code, stdout and
// stderr. The arguments are one text in the shell's words (spaces separate,
// '...' and "..." quote), so a test reads like the command a user types; on
// Windows the words are handed over as the system's command line. One source
// per system: run_cli_posix.cpp, run_cli_windows.cpp.
#include <string>

struct Cli_Run {
    int code;
    std::string out;
    std::string err;
};

Cli_Run Run_Cli_In(const std::string& cli, const std::string& out_dir,
                   const std::string& arguments);

// Commands whose implementation has not landed yet. Each command moves out of
// this file into its own source when it is written; the file then goes away.
#include "cli/commands.h"
#include "text/skorva_error.h"

int Cmd_Check(const Cli_Args&) { throw Skorva_Error("check: not available in this build"); }

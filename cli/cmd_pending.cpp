// Commands whose implementation has not landed yet. Each command moves out of
// this file into its own source when it is written; the file then goes away.
#include "cli/commands.h"
#include "text/skorva_error.h"

int Cmd_Hcut(const Cli_Args&) { throw Skorva_Error("hcut: not available in this build"); }
int Cmd_Vcut(const Cli_Args&) { throw Skorva_Error("vcut: not available in this build"); }
int Cmd_Check(const Cli_Args&) { throw Skorva_Error("check: not available in this build"); }

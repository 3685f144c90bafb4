#pragma once
// What skorva-cli says about itself: the usage (every command's synopsis),
// the help of one command and the version line. The manual page
// (packaging/skorva-cli.1) describes the same commands and options.
#include <string>

#include "cli/commands.h"

// "usage:" followed by the synopsis of every command and of the help options.
const std::string& Usage_Text();

// The program name and the version of the build, e.g. "skorva-cli (Skorva N-M) 1.0".
std::string Version_Text();

// skorva-cli help [COMMAND]: the usage, or the synopsis and the options of one
// command, on stdout (exit 0). An unknown COMMAND is a usage error: the message
// and the usage on stderr, exit 2.
int Cmd_Help(const Cli_Args& args);

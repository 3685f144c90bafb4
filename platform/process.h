#pragma once
// What the command line needs of the system: its arguments as UTF-8, whether
// a stream is a terminal, the program's own folder, and loading a module at
// run time. One source per system: process_posix.cpp, process_windows.cpp.
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The program's arguments after its name, as UTF-8 (Windows hands them over
// as wide characters; argv holds them in the code page, which cannot hold
// every letter).
std::vector<std::string> Utf8_Arguments(int argc, char** argv);

// The standard streams as on Linux: the console shows the UTF-8 the program
// prints, and a line ends with "\n" alone (Windows' C library would write
// "\r\n" into a redirected output).
void Set_Up_Standard_Streams();

bool Is_Terminal(std::FILE* stream);

// The folder of the running program, with its separator at the end.
std::string Program_Folder();

// Loads a module and finds a function in it; null with the reason in `why`
// when either fails (the module is then let go again).
void* Load_Module_Function(const std::string& path, const char* name, std::string& why);

} // namespace platform

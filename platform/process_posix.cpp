/*
 * Provides the process helpers on POSIX systems: arguments pass through as given, the standard
 * streams need no setup, the program's folder is read from /proc/self/exe, and modules are loaded
 * with dlopen.
 */
#include <dlfcn.h>
#include <unistd.h>

#include "platform/process.h"

namespace platform {

std::vector<std::string> Utf8_Arguments(int argc, char** argv) {
    // Skips the program's name; with argc of 0 the range is empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void Set_Up_Standard_Streams() {}

bool Is_Terminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

std::string Program_Folder() {
    char path[4096];
    // readlink writes no terminating zero, so one byte is kept back and the returned length builds
    // the string; a failed or empty read gives an empty folder.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    const std::string text(path, std::size_t(n));
    return text.substr(0, text.find_last_of('/') + 1);
}

void* Load_Module_Function(const std::string& path, const char* name, std::string& why) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // When dlerror has no text, `why` keeps whatever it held.
        if (const char* e = dlerror()) why = e;
        return nullptr;
    }
    void* function = dlsym(module, name);
    if (!function) {
        why = path + ": no " + name;
        dlclose(module);
    }
    return function;
}

} // namespace platform

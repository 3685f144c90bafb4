/*
 * Provides the process helpers on Windows, where names and arguments come as wide characters and
 * are turned into UTF-8 through std::filesystem::path. The command line is split again from
 * GetCommandLineW so that letters outside the code page survive.
 */
#include <windows.h>
// (after windows.h)
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "platform/process.h"
#include "platform/utf8_path.h"

namespace platform {

namespace {

std::string Utf8(const wchar_t* wide) {
    return Path_Utf8(std::filesystem::path(wide));
}

} // namespace

std::vector<std::string> Utf8_Arguments(int argc, char** argv) {
    int count = 0;
    // CommandLineToArgvW returns one array that must be freed with LocalFree; on failure the
    // narrow argv is used as on POSIX.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name, as argv does.
    for (int i = 1; i < count; ++i)
        args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return args;
}

void Set_Up_Standard_Streams() {
    SetConsoleOutputCP(CP_UTF8);
    // Binary mode keeps "\n" from becoming "\r\n" in redirected output.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool Is_Terminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

std::string Program_Folder() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    // n equal to the buffer size means the name was cut short, so it is treated like a failure and
    // gives an empty folder.
    if (n == 0 || n >= path.size()) return std::string();
    path.resize(n);
    const std::string text = Utf8(path.c_str());
    // Either separator counts, since a path may hold both.
    return text.substr(0, text.find_last_of("\\/") + 1);
}

void* Load_Module_Function(const std::string& path, const char* name, std::string& why) {
    const HMODULE module = LoadLibraryW(Utf8_Path(path).c_str());
    if (!module) {
        why = path + ": cannot be loaded (Windows error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    void* function = reinterpret_cast<void*>(GetProcAddress(module, name));
    if (!function) {
        why = path + ": no " + name;
        FreeLibrary(module);
    }
    return function;
}

} // namespace platform

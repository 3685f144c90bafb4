/*
 * Runs the CLI on Windows. It splits the argument text into shell-style words, quotes each one for
 * the Windows command line, and starts the program with stdout and stderr sent to two inheritable
 * files. The files are named after the process id and a per-process call count under out_dir. They
 * are read back after the child exits and then deleted. The exit code stays -1 when a file cannot
 * be opened, the process does not start, or its exit code cannot be read.
 */
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/utf8_path.h"
#include "tests/common/run_cli.h"

namespace {

// The words of a shell command: blanks separate them, '...' keeps everything
// as it is, "..." keeps all but \" and \\, a backslash outside quotes keeps the
// next character.
std::vector<std::string> Shell_Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        // in_word is set before any quote is read, so an empty quoted pair such as '' still yields
        // one empty word.
        in_word = true;
        if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            word += text.substr(i + 1, end - i - 1);
            // An unclosed single quote takes the rest of the text: end is npos, substr clamps to
            // the end, and i jumps past the last character.
            i = end == std::string::npos ? text.size() : end;
        } else if (c == '"') {
            // The loop stops on the closing double quote, which the outer ++i then skips; an
            // unclosed double quote runs to the end of the text.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == '\\'))
                    ++i;
                word += text[i];
            }
        } else if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
        } else {
            word += c;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// One word of a Windows command line, quoted as CommandLineToArgvW reads it
// back: backslashes doubled only before a quote.
std::wstring Quoted(const std::wstring& word) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        // Backslashes are counted and held back until the next character shows how many to write.
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote the held backslashes are doubled, and one more escapes the quote itself;
        // one backslash then a quote becomes three backslashes and the quote.
        if (c == L'"')
            out.append(2 * backslashes + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

HANDLE Output_File(const std::filesystem::path& path) {
    // bInheritHandle TRUE lets the child take these handles, since CreateProcessW is called with
    // inheritance on.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // CREATE_ALWAYS truncates a leftover file of the same name.
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string Take_File(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    std::error_code ec;
    // Errors are held in ec, so a file that was never created reads as empty and throws nothing.
    std::filesystem::remove(path, ec);
    return ss.str();
}

} // namespace

// Both streams go to files of their own (ctest runs cases in parallel).
Cli_Run Run_Cli_In(const std::string& cli, const std::string& out_dir,
                   const std::string& arguments) {
    static int call = 0;
    const std::string stem =
        out_dir + "/cli_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++call);
    const std::filesystem::path out_path = platform::Utf8_Path(stem + "_out.txt");
    const std::filesystem::path err_path = platform::Utf8_Path(stem + "_err.txt");

    // No application name is passed, so the first quoted word of the command line names the
    // program.
    std::wstring command = Quoted(platform::Utf8_Path(cli).wstring());
    for (const std::string& word : Shell_Words(arguments))
        command += L" " + Quoted(platform::Utf8_Path(word).wstring());

    Cli_Run r{-1, "", ""};
    const HANDLE out = Output_File(out_path);
    const HANDLE err = Output_File(err_path);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION process{};
    // The && stops before CreateProcessW when either file failed to open; command.data() gives the
    // writable buffer the call needs.
    const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &process);
    // The parent closes its copies at once; the child's inherited handles close when it exits,
    // which releases the files for reading.
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    if (started) {
        // There is no timeout: a child that hangs blocks the test.
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) r.code = int(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    r.out = Take_File(out_path);
    r.err = Take_File(err_path);
    return r;
}

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/file_replace.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::wstring Wide(const std::string& utf8) {
    return Utf8_Path(utf8).wstring();
}

// The system's wording of an error, as UTF-8.
std::string System_Text(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = n && text ? std::wstring(text, n) : std::wstring();
    if (text) LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
        wide.pop_back();
    return Path_Utf8(fs::path(wide));
}

TFileFault Fault_Of(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return {};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return {File_Fault::no_permission, long(error), {}};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return {File_Fault::disk_full, long(error), {}};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return {File_Fault::no_folder, long(error), {}};
    case ERROR_WRITE_PROTECT:
        return {File_Fault::read_only, long(error), {}};
    case ERROR_DIRECTORY:
        return {File_Fault::is_folder, long(error), {}};
    case ERROR_CANT_RESOLVE_FILENAME:
        return {File_Fault::link_loop, long(error), {}};
    default:
        return {File_Fault::other, long(error), System_Text(error)};
    }
}

TFileFault Last_Fault() {
    return Fault_Of(GetLastError());
}

std::atomic<unsigned> temp_counter{0};

} // namespace

// Symbolic links are rare on Windows and need a privilege to make; the system
// follows them when the file is opened, so the name is taken as it is.
TFileFault Find_Target(const std::string& path, TFileTarget& target) {
    target = TFileTarget{};
    target.path = path;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        target.exists = true;
        target.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        target.regular = !target.folder && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
        target.character = (attributes & FILE_ATTRIBUTE_DEVICE) != 0;
    }
    return {};
}

namespace {

// The volume and index of an existing file; false when it cannot be opened.
bool File_Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE h =
        CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
}

} // namespace

bool Same_Existing_File(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    if (!File_Identity(a, ia) || !File_Identity(b, ib)) return false;
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// A read-only file refuses writing; a folder's rights are found only by
// writing into it, which the writer does and reports.
TFileFault Check_Writable(const std::string& path, bool folder) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Last_Fault();
    if (!folder && (attributes & FILE_ATTRIBUTE_READONLY)) return Fault_Of(ERROR_ACCESS_DENIED);
    return {};
}

TFileWriter::~TFileWriter() {
    Discard();
}

void TFileWriter::Discard() noexcept {
    if (handle_ != -1) CloseHandle(Handle(handle_));
    handle_ = -1;
    if (!temp_.empty()) DeleteFileW(Wide(temp_).c_str());
    temp_.clear();
}

// The temporary file is named after the target, the process and a counter, and
// created only where no file of that name exists.
TFileFault TFileWriter::Open_Beside(const TFileTarget& target, bool& made) {
    target_ = target.path;
    made = false;
    const fs::path target_path = Utf8_Path(target.path);
    fs::path dir = target_path.parent_path();
    if (dir.empty()) dir = ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring suffix = L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(temp_counter++);
        const fs::path temp = dir / (L"." + target_path.filename().wstring() + suffix);
        const HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(h);
            temp_ = Path_Utf8(temp);
            made = true;
            return {};
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return Last_Fault();
    }
    return Fault_Of(ERROR_FILE_EXISTS);
}

TFileFault TFileWriter::Open_In_Place(const TFileTarget& target) {
    target_ = target.path;
    const HANDLE h = CreateFileW(Wide(target.path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Last_Fault();
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return {};
}

TFileFault TFileWriter::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = size > (DWORD(1) << 30) ? (DWORD(1) << 30) : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(Handle(handle_), data, chunk, &written, nullptr)) return Last_Fault();
        data += written;
        size -= written;
    }
    return {};
}

TFileFault TFileWriter::Finish() {
    TFileFault fault;
    // A device (NUL, a console) cannot be flushed; that is no failure.
    if (!FlushFileBuffers(Handle(handle_)) && GetLastError() != ERROR_INVALID_HANDLE &&
        GetLastError() != ERROR_INVALID_FUNCTION)
        fault = Last_Fault();
    if (!CloseHandle(Handle(handle_)) && !fault) fault = Last_Fault();
    handle_ = -1;
    return fault;
}

// An existing target is replaced with ReplaceFileW, which keeps its access
// rights; a new one is moved into place. Both write through, so the move is
// on the disk when the call returns. A read-only target is refused, and the
// target's attributes are given to the new file first, whatever the system
// underneath does with them (wine keeps neither).
TFileFault TFileWriter::Replace_Target() {
    const std::wstring target = Wide(target_);
    const std::wstring temp = Wide(temp_);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    bool done = false;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_READONLY) return Fault_Of(ERROR_ACCESS_DENIED);
        SetFileAttributesW(
            temp.c_str(),
            attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
        done = ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                            REPLACEFILE_WRITE_THROUGH | REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr) != 0;
    }
    // Where ReplaceFileW failed after taking the target away
    // (ERROR_UNABLE_TO_MOVE_REPLACEMENT), or could not start, the move puts
    // the new file in place, or fails leaving the old one.
    if (!done && !MoveFileExW(temp.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Last_Fault();
    temp_.clear();
    return {};
}

} // namespace platform

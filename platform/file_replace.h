#pragma once
// The system's side of writing a file without losing the previous one: a
// temporary file beside the target, flushed to the disk, then moved over the
// target in one step. One source per system: file_replace_posix.cpp (mkstemp,
// fsync, rename; the target's permissions kept, symbolic links followed) and
// file_replace_windows.cpp (CreateFileW, FlushFileBuffers, ReplaceFileW or
// MoveFileExW with write-through). Names are UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Why a call of the system failed, in the terms of the program's messages.
enum class File_Fault {
    none,
    no_permission,
    disk_full,
    no_folder,
    read_only,
    is_folder,
    link_loop,
    other
};

struct TFileFault {
    File_Fault kind = File_Fault::none;
    long code = 0;    // the system's number (for `other`)
    std::string text; // the system's own wording (for `other`)
    explicit operator bool() const { return kind != File_Fault::none; }
};

// What a name finally names.
struct TFileTarget {
    std::string
        path; // after symbolic links are followed (a dangling link: the file it would create)
    bool exists = false;
    bool folder = false;
    bool regular = false;   // a plain file (not a device or pipe, which are written as they are)
    bool character = false; // a character device (a terminal, the null device)
};

// Follows the symbolic links of `path` into `target`; link_loop when they never end.
TFileFault Find_Target(const std::string& path, TFileTarget& target);

// Whether two names of existing files name one file (the same device and
// inode; on Windows the same volume and file index). False when either is
// not there.
bool Same_Existing_File(const std::string& a, const std::string& b);

// Whether an existing file may be written, or a folder take new files.
TFileFault Check_Writable(const std::string& path, bool folder);

// One file being written: the temporary file beside its target or, where none
// can be made, the target itself. A temporary file that was not moved over the
// target is removed when the writer goes.
class TFileWriter {
public:
    TFileWriter() = default;
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;
    ~TFileWriter();

    // A new temporary file beside the target, with the target's permissions
    // (or a new file's). `made` is false when none can be made there, the
    // fault then saying why; with `made` true a fault is one of the file made
    // (which is removed again).
    TFileFault Open_Beside(const TFileTarget& target, bool& made);
    // The target itself, emptied (or created).
    TFileFault Open_In_Place(const TFileTarget& target);
    // Writes all `size` bytes.
    TFileFault Write(const char* data, std::size_t size);
    // Flushes the file to the disk and closes it.
    TFileFault Finish();
    // Moves the finished temporary file over the target in one step.
    TFileFault Replace_Target();

private:
    void Discard() noexcept;

    std::intptr_t handle_ = -1; // the system's handle of the open file
    std::string temp_;          // the temporary file, while it exists
    std::string target_;
};

} // namespace platform

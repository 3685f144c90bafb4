#pragma once
// Writing a file without losing the previous one: the content goes to a
// temporary file beside the target, which replaces the target only once it is
// complete and flushed. The target's permissions are kept; a symbolic link is
// followed and its target replaced. Where no temporary file can be made beside
// the target (a folder the user may not write to), the file is written in
// place. Every failure raises Skorva_Error naming the path and the reason, and
// leaves no temporary file behind.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

void Write_File_Atomically(const std::string& path,
                           const std::function<void(std::ostream&)>& write);

// Several outputs that replace their targets together. Write puts each
// output's content into a temporary file beside its target; Commit renames
// them all once every one was written. A set destroyed without Commit removes
// its temporary files, so after any failure every target is as it was. A
// target that cannot get a temporary file beside it (a device, a pipe, the
// seam below) is held in memory and written in place by Commit before any
// rename, so its failure too leaves the other targets unchanged.
class TOutputSet {
public:
    TOutputSet();
    TOutputSet(const TOutputSet&) = delete;
    TOutputSet& operator=(const TOutputSet&) = delete;
    ~TOutputSet();

    void Write(const std::string& path, const std::function<void(std::ostream&)>& write);
    void Commit();

private:
    struct TStaged; // the target, its temporary file or (in place) its content
    void Discard();
    std::vector<std::unique_ptr<TStaged>> staged_;
};

// Whether two paths name the same file: device and inode where both exist,
// else the paths with their symbolic links followed and their "." and ".."
// resolved. A character device (the terminal, /dev/null) is never the same
// file as another path: writing it replaces nothing that was read.
bool Same_File(const std::string& a, const std::string& b);

// Checks, before any work, that `path` can be written: it names no folder and
// its folder exists and takes new files. A device or a pipe is written as it
// is and passes. Skorva_Error as a failed write would raise it.
void Check_Output_Path(const std::string& path);

// Seams for tests: failures that cannot be produced on demand otherwise
// (a full disk; a folder that refuses new files even to root).
namespace atomic_write_test {
// After `bytes` bytes of a file have been written the next write fails as a
// full disk would (ENOSPC). A negative value turns the failure off.
void Set_Failure_After_Bytes(long long bytes);
// While set, the temporary file cannot be created (as in a folder the user may
// not write to), so the writer falls back to writing in place, and
// Check_Output_Path refuses a new output as a read-only folder would.
void Set_No_Temp_File(bool on);
} // namespace atomic_write_test

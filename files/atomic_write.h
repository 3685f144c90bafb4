#pragma once
// Writing a file without losing the previous one: the content goes to a
// temporary file beside the target, which replaces the target only once it is
// complete and flushed. The target's permissions are kept; a symbolic link is
// followed and its target replaced. Where no temporary file can be made beside
// the target (a folder the user may not write to), the file is written in
// place. Every failure raises Skorva_Error naming the path and the reason, and
// leaves no temporary file behind.
#include <functional>
#include <ostream>
#include <string>

void Write_File_Atomically(const std::string& path,
                           const std::function<void(std::ostream&)>& write);

// Seams for tests: failures that cannot be produced on demand otherwise
// (a full disk; a folder that refuses new files even to root).
namespace atomic_write_test {
// After `bytes` bytes of a file have been written the next write fails as a
// full disk would (ENOSPC). A negative value turns the failure off.
void Set_Failure_After_Bytes(long long bytes);
// While set, the temporary file cannot be created (as in a folder the user may
// not write to), so the writer falls back to writing in place.
void Set_No_Temp_File(bool on);
} // namespace atomic_write_test

#pragma once
// What a test asks of the system it runs on. One source per system:
// test_system_posix.cpp, test_system_windows.cpp.

// The largest memory the process has held so far, in kB (resident set on
// Linux, working set on Windows).
long Peak_Memory_Kilobytes();

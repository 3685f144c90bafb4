/*
 * Reports the peak working set from the process-status API in kB, or -1 when the query fails.
 */
#include <windows.h>
// (after windows.h)
#include <psapi.h>

#include "tests/common/test_system.h"

long Peak_Memory_Kilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return long(counters.PeakWorkingSetSize / 1024);
}

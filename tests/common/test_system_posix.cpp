/*
 * Reads the process's peak resident set size through getrusage.
 */
#include <sys/resource.h>

#include "tests/common/test_system.h"

long Peak_Memory_Kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kB on Linux
}

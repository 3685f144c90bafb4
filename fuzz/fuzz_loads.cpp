// Fuzz target for the loads file reader; the property is in fuzz_checks.h.
#include <cstdlib>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz_checks::Loads(data, size)) std::abort();
    return 0;
}

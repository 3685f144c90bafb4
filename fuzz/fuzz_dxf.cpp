// Fuzz target for the DXF import (reader and contour assembly); the property is in fuzz_checks.h.
#include <cstdlib>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz_checks::Dxf(data, size)) std::abort();
    return 0;
}

// Number <-> text conversions on any bytes: parsing never crashes, and every
// number parsed formats and parses back to itself within 15 digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/num_text.h"
#include "text/skorva_error.h"

// The bounds on the round trip scale with |v|: for v = 1000 the value may drift by at most 1e-11,
// and for v = 0 by nothing, so zero must come back exactly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each parser runs on the same bytes; a refusal, an empty optional, moves on to the next
    // parser, so the checks below apply only to a number a parser accepted.
    for (auto parse : {num_text::Parse_Float, num_text::Parse_Float_Point}) {
        const auto v = parse(text);
        if (!v) continue;
        if (!std::isfinite(*v)) std::abort();
        const std::string g = num_text::Format_General(*v);
        const auto back = num_text::Parse_Float(g);
        if (!back) std::abort();
        if (std::fabs(*back - *v) > std::fabs(*v) * 1e-14) std::abort();
        (void)num_text::Format_Fixed(*v, 10, 2);
        (void)num_text::Format_Csv(*v);
        try {
            (void)num_text::Round_Half_Even(*v);
        } catch (const Skorva_Error&) {
        }
    }
    // Parse_Int is checked on its own: an integer it accepts must print through std::to_string and
    // parse back equal.
    if (const auto i = num_text::Parse_Int(text)) {
        if (num_text::Parse_Int(std::to_string(*i)) != i) std::abort();
    }
    return 0;
}

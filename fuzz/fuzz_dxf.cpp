// The DXF reader and the contour assembly on any bytes. The first byte picks
// the drawing unit. A refusal is Skorva_Error; an import keeps its counts
// consistent.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/unt_dxf.h"
#include "text/skorva_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const double scales[] = {1.0, 0.01, 0.001};
    const double scale = scales[data[0] % 3];
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        const TDxfImport d = Import_Dxf(in, scale);
        long long sum = 0;
        for (int n : d.contour.region_lines) {
            if (n < 1) std::abort();
            sum += n;
        }
        if (sum > static_cast<long long>(d.contour.contour_lines.size())) std::abort();
        if (d.result == 0 && sum != static_cast<long long>(d.contour.contour_lines.size())) std::abort();
        if (!(d.box.Xmin <= d.box.Xmax) || !(d.box.Ymin <= d.box.Ymax)) std::abort();
    } catch (const Skorva_Error&) {
    }
    return 0;
}

#pragma once
// The properties the fuzz targets check, shared with the regression tests that
// replay the inputs the fuzzers found (tests/data/fuzz/). Each returns false
// when the property fails; a refusal with Skorva_Error is a pass.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "files/loads.h"
#include "files/unt_dxf.h"
#include "files/unt_pliki.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace fuzz_checks {

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline std::string Text_Of(const TDataFile& d) {
    std::ostringstream s;
    Write_Data_Text(s, d);
    return s.str();
}

inline std::string Xml_Of(const TDataFile& d) {
    std::ostringstream s;
    Write_Data_Xml(s, d);
    return s.str();
}

// A text data file: refused, or read into a record that writes and reads back
// to the same text and the same XML.
inline bool Data_Text(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(Bytes(data, size));
    TDataFile d;
    try {
        d = Read_Data_Text(in);
    } catch (const Skorva_Error&) {
        return true;
    }
    // A text with a line break cannot be one line of the file; the window's
    // edits never hold one.
    for (const std::string* s : {&d.texts.fck, &d.texts.wsp, &d.texts.fyd, &d.texts.Es})
        if (s->find_first_of("\r\n") != std::string::npos) return true;
    for (const auto& row : d.texts.bars)
        for (const std::string& s : row)
            if (s.find_first_of("\r\n") != std::string::npos) return true;
    try {
        const std::string text = Text_Of(d), xml = Xml_Of(d);
        std::istringstream a(text), b(xml);
        return Text_Of(Read_Data_Text(a)) == text && Xml_Of(Read_Data_Xml(b)) == xml;
    } catch (const Skorva_Error&) {
        return false; // what was read must write and read again
    }
}

// An XML data file: refused, or read into a record whose XML reads back the same.
inline bool Data_Xml(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(Bytes(data, size));
    TDataFile d;
    try {
        d = Read_Data_Xml(in);
    } catch (const Skorva_Error&) {
        return true;
    }
    try {
        const std::string xml = Xml_Of(d);
        std::istringstream again(xml);
        return Xml_Of(Read_Data_Xml(again)) == xml;
    } catch (const Skorva_Error&) {
        return false;
    }
}

// An import's contour and box are consistent: region counts that fit the
// lines, a finite box with its edges in order.
inline bool Import_Consistent(const TDxfImport& d) {
    long long sum = 0;
    for (int n : d.contour.region_lines) {
        if (n < 1) return false;
        sum += n;
    }
    const auto lines = static_cast<long long>(d.contour.contour_lines.size());
    if (sum > lines || (d.result == 0 && sum != lines)) return false;
    if (!(d.box.Xmin <= d.box.Xmax) || !(d.box.Ymin <= d.box.Ymax)) return false;
    if (!std::isfinite(d.box.Xmin) || !std::isfinite(d.box.Ymax)) return false;
    return true;
}

// A drawing (the first byte picks the unit): refused, or imported with
// consistent region counts and a finite box.
inline bool Dxf(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    const double scales[] = {1.0, 0.01, 0.001};
    std::istringstream in(Bytes(data + 1, size - 1));
    try {
        return Import_Consistent(Import_Dxf(in, scales[data[0] % 3]));
    } catch (const Skorva_Error&) {
    }
    return true;
}

// A drawing with a bars layer (the first byte picks the unit and the layer):
// refused, or imported as above with 1 to max_bars bars whose texts (X, Y and
// the area) are all numbers.
inline bool Dxf_Bars(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    const double scales[] = {1.0, 0.01, 0.001};
    const char* const layers[] = {"PRETY", "Pr\xc4\x99ty g\xc5\x82\xc3\xb3wne", "0"};
    std::istringstream in(Bytes(data + 1, size - 1));
    TDxfImport d;
    try {
        d = Import_Dxf(in, TDxfOptions{scales[data[0] % 3], layers[(data[0] / 3) % 3]});
    } catch (const Skorva_Error&) {
        return true;
    }
    if (!Import_Consistent(d)) return false;
    if (d.bars.empty() || d.bars.size() > std::size_t(max_bars)) return false;
    TDataTexts texts;
    Put_Dxf_Bars(d, texts);
    if (texts.bars.size() != d.bars.size()) return false;
    for (const auto& row : texts.bars)
        for (const std::string& s : row)
            if (!num_text::Parse_Float(s)) return false;
    return texts.licz_pret == std::to_string(d.bars.size());
}

// A loads file: refused, or read into at least one load, each with a name
// (no comma, no line break) and finite values, no more loads than lines.
inline bool Loads(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = Bytes(data, size);
    std::istringstream in(bytes);
    std::vector<TLoad> loads;
    try {
        loads = Read_Loads(in);
    } catch (const Skorva_Error&) {
        return true;
    }
    if (loads.empty()) return false;
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n') + 1;
    if (static_cast<long long>(loads.size()) > lines) return false;
    for (const TLoad& l : loads) {
        if (l.name.empty() || l.name.find_first_of(",\n") != std::string::npos) return false;
        if (!std::isfinite(l.N) || !std::isfinite(l.MEdx) || !std::isfinite(l.MEdy)) return false;
    }
    return true;
}

// Number texts: a parsed number is finite and formats and parses back within
// 15 significant digits; an integer prints and parses back exactly.
inline bool Numbers(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto parse : {num_text::Parse_Float, num_text::Parse_Float_Point}) {
        const auto v = parse(text);
        if (!v) continue;
        if (!std::isfinite(*v)) return false;
        const auto back = num_text::Parse_Float(num_text::Format_General(*v));
        if (!back || std::fabs(*back - *v) > std::fabs(*v) * 1e-14) return false;
        (void)num_text::Format_Fixed(*v, 10, 2);
        (void)num_text::Format_Csv(*v);
        try {
            (void)num_text::Round_Half_Even(*v);
        } catch (const Skorva_Error&) {
        }
    }
    if (const auto i = num_text::Parse_Int(text))
        if (num_text::Parse_Int(std::to_string(*i)) != i) return false;
    return true;
}

} // namespace fuzz_checks

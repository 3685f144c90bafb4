/*
 * Writes and reads a standard section's inputs as the attributes of a single element. Two tables
 * map attribute names to members of TStandardSection, one for real values and one for counts. The
 * writer and the reader walk them in the same order, with the shape first and the bar flag between
 * the reals and the counts. The reader requires every attribute, even one the chosen shape does
 * not use, and raises on the first fault it meets.
 */
#include "files/standard_inputs_xml.h"

#include <string>

#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

constexpr const char* element_name = "przekroj_typowy";

struct TReal_Field {
    const char* attribute;
    double TStandardSection::*value;
};
constexpr TReal_Field real_fields[] = {
    {"b", &TStandardSection::b},           {"h", &TStandardSection::h},
    {"D", &TStandardSection::D},           {"tx", &TStandardSection::tx},
    {"ty", &TStandardSection::ty},         {"t", &TStandardSection::t},
    {"hf", &TStandardSection::hf},         {"bw", &TStandardSection::bw},
    {"c_nom", &TStandardSection::cover},   {"strzemie", &TStandardSection::stirrup},
    {"phi", &TStandardSection::phi},       {"phi_naroza", &TStandardSection::phi_corner},
    {"d_g", &TStandardSection::aggregate},
};

struct TCount_Field {
    const char* attribute;
    int TStandardSection::*value;
};
constexpr TCount_Field count_fields[] = {
    {"nx", &TStandardSection::nx},
    {"ny", &TStandardSection::ny},
    {"n", &TStandardSection::n},
    {"srodkowe", &TStandardSection::middle},
};

} // namespace

void Write_Standard_Element(pugi::xml_node root, const TStandardSection& s) {
    pugi::xml_node n = root.append_child(element_name);
    n.append_attribute("ksztalt").set_value(Shape_Name(s.shape));
    for (const TReal_Field& f : real_fields)
        n.append_attribute(f.attribute).set_value(num_text::Format_General(s.*f.value).c_str());
    n.append_attribute("prety").set_value(s.with_bars ? "1" : "0");
    for (const TCount_Field& f : count_fields)
        n.append_attribute(f.attribute).set_value(std::to_string(s.*f.value).c_str());
}

std::optional<TStandardSection>
Read_Standard_Element(pugi::xml_node root,
                      const std::function<std::size_t(std::ptrdiff_t)>& line_of) {
    const pugi::xml_node n = root.child(element_name);
    if (!n) return std::nullopt;
    // Only the element carries an offset, so every fault reports the element's line, whatever
    // attribute caused it. The lambda always throws.
    auto raise = [&](Skorva_Error e, const char* attribute) {
        e.Add_Context(Err::ctx_attribute, {element_name, attribute});
        e.Add_Context(Err::ctx_line, {std::to_string(line_of(n.offset_debug()))});
        throw e;
    };
    // A missing attribute raises before its value is looked at, so a missing value and a bad value
    // give different errors.
    auto text = [&](const char* attribute) {
        const pugi::xml_attribute a = n.attribute(attribute);
        if (!a)
            raise(Skorva_Error(Err::xml_attribute_missing, {element_name, attribute}), attribute);
        return std::string(a.value());
    };
    TStandardSection s;
    const std::string shape = text("ksztalt");
    if (const auto known = Shape_From_Name(shape))
        s.shape = *known;
    else
        raise(Skorva_Error(Err::xml_standard_shape, {shape}), "ksztalt");
    // Sizes are taken as num_text::Parse_Float returns them. This function checks no range or
    // sign.
    for (const TReal_Field& f : real_fields) {
        const std::string v = text(f.attribute);
        const auto r = num_text::Parse_Float(v);
        if (!r) raise(Convert_Error(Err::not_a_float, {v}), f.attribute);
        s.*f.value = *r;
    }
    const std::string bars = text("prety");
    // Only "0" or "1" is accepted, unlike the loads element's przesuwny, which also allows an
    // empty value.
    if (bars != "0" && bars != "1") raise(Convert_Error(Err::not_an_int, {bars}), "prety");
    s.with_bars = bars == "1";
    for (const TCount_Field& f : count_fields) {
        const std::string v = text(f.attribute);
        const auto r = num_text::Parse_Int(v);
        if (!r) raise(Convert_Error(Err::not_an_int, {v}), f.attribute);
        s.*f.value = *r;
    }
    return s;
}

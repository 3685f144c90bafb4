/*
 * Checks, writes and reads the loads window's data: the load rows, kept as texts, and the column's
 * four texts. Load_Cell_Fault and Column_Fault hold the rules and return a fault without its
 * place. Check_Load_Rows and Check_Column_Texts add the row and cell, or the field, for the
 * window, while Read_Loads_Element adds the element, the attribute and the line through Raise_At.
 * The column_fields table ties each column member to its attribute, so the XML reader, the writer
 * and the fault reports share one order. Number texts go through Window_Number, which tries
 * num_text::Parse_Float and then Parse_Float_Point.
 */
#include "files/loads_element.h"

#include "files/loads_element_xml.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "text/num_text.h"

namespace {

constexpr const char* element_name = "obciazenia";
constexpr const char* column_name = "slup";
constexpr const char* load_name = "obciazenie";
constexpr const char* form_moments = "MEd";
constexpr const char* form_ends = "konce";

// The attribute of a load's cell: the name is "nazwa", the numbers keep their
// CSV names.
const char* Attribute_Name(bool end_moments, int cell) {
    // Cell 0 is the only one renamed in the element; every number cell keeps the name
    // Load_Cell_Name gives the CSV header.
    return cell == 0 ? "nazwa" : Load_Cell_Name(end_moments, cell);
}

// A column attribute paired with the member that holds its text. The table's order (l0x, l0y,
// phi_ef, l) is the field index Column_Fault returns and Check_Column_Texts uses to name the
// field.
struct TColumn_Field {
    const char* attribute;
    std::string TLoads_Element::*text;
};
constexpr TColumn_Field column_fields[] = {{"l0x", &TLoads_Element::l0x},
                                           {"l0y", &TLoads_Element::l0y},
                                           {"phi_ef", &TLoads_Element::phi_ef},
                                           {"l", &TLoads_Element::length}};

// The column's fault without its place: the field index and the error.
std::optional<std::pair<int, Skorva_Error>> Column_Fault(const TLoads_Element& loads) {
    // The bound 4 is the length of column_fields. An empty field is allowed here; only the
    // all-or-none rule below looks at which fields are empty.
    for (int f = 0; f < 4; ++f) {
        const std::string& text = loads.*column_fields[f].text;
        if (text.empty()) continue;
        const std::optional<double> value = Window_Number(text);
        if (!value) return std::pair<int, Skorva_Error>{f, Convert_Error(Err::not_a_float, {text})};
        // Every field except phi_ef is a length and is bounded. For example, l0x "1500" fails
        // against the limit of 1000, and phi_ef "1500" passes.
        const bool length = column_fields[f].text != &TLoads_Element::phi_ef;
        if (length && std::abs(*value) > column_length_limit)
            return std::pair<int, Skorva_Error>{
                f, Skorva_Error(Err::column_value_implausible,
                                {text, num_text::Format_General(column_length_limit)})};
    }
    // The length field is left out of the count, so it may be given alone. With l0x and l0y given
    // and phi_ef empty, given is 2 and the fault names field 2, the first empty field in table
    // order.
    const int given =
        int(!loads.l0x.empty()) + int(!loads.l0y.empty()) + int(!loads.phi_ef.empty());
    if (given != 0 && given != 3)
        return std::pair<int, Skorva_Error>{loads.l0x.empty()   ? 0
                                            : loads.l0y.empty() ? 1
                                                                : 2,
                                            Skorva_Error(Err::loads_column_incomplete)};
    return std::nullopt;
}

// Never returns. A fault tied to an attribute names the element and the attribute, otherwise the
// element alone, and the line is always added last.
[[noreturn]] void Raise_At(Skorva_Error e, std::size_t line, const char* element,
                           const char* attribute) {
    if (attribute)
        e.Add_Context(Err::ctx_attribute, {element, attribute});
    else
        e.Add_Context(Err::ctx_element, {element});
    e.Add_Context(Err::ctx_line, {std::to_string(line)});
    throw e;
}

} // namespace

// Cell 0 is the load's name and every other cell is a number. A name needs no conversion, and a
// comma in it is refused because the CSV writer copies the name unchanged.
std::optional<Skorva_Error> Load_Cell_Fault(int cell, const std::string& text) {
    if (cell == 0) {
        if (text.empty()) return Skorva_Error(Err::load_no_name);
        if (text.find(',') != std::string::npos) return Skorva_Error(Err::load_name_comma, {text});
        return std::nullopt;
    }
    if (text.empty()) return Skorva_Error(Err::load_cell_empty);
    const std::optional<double> value = Window_Number(text);
    if (!value) return Convert_Error(Err::not_a_float, {text});
    if (std::abs(*value) > load_value_limit)
        return Skorva_Error(Err::load_value_implausible,
                            {text, num_text::Format_General(load_value_limit)});
    return std::nullopt;
}

// This relies on the cell having passed Load_Cell_Fault. The fallback runs only for a text that
// neither parser accepted, and it is expected to raise.
double Load_Cell_Value(const std::string& text) {
    if (const std::optional<double> value = Window_Number(text)) return *value;
    return num_text::Str_To_Float(text); // raises naming the text
}

std::optional<double> Window_Number(std::string_view text) {
    if (auto v = num_text::Parse_Float(text)) return v;
    return num_text::Parse_Float_Point(text);
}

void Check_Load_Rows(const TLoads_Element& loads) {
    const int cells = Load_Cell_Count(loads.end_moments);
    // Rows are reported from 1. A row of the wrong length is refused before any of its cells is
    // checked, so the loop over cells never indexes past the row.
    for (std::size_t r = 0; r < loads.rows.size(); ++r) {
        const auto& row = loads.rows[r];
        if (int(row.size()) != cells) {
            Skorva_Error e(Err::loads_cell_count,
                           {std::to_string(row.size()), std::to_string(cells)});
            e.Add_Context(Err::ctx_line, {std::to_string(r + 1)});
            throw e;
        }
        // Cells are checked from left to right, and only the first fault is thrown, with the row
        // and the cell's CSV name.
        for (int c = 0; c < cells; ++c)
            if (auto fault = Load_Cell_Fault(c, row[std::size_t(c)])) {
                fault->Add_Context(Err::ctx_load_cell,
                                   {std::to_string(r + 1), Load_Cell_Name(loads.end_moments, c)});
                throw *fault;
            }
    }
}

void Check_Column_Texts(const TLoads_Element& loads) {
    if (auto fault = Column_Fault(loads)) {
        fault->second.Add_Context(Err::ctx_column_field, {column_fields[fault->first].attribute});
        throw fault->second;
    }
}

// The name is written unchanged. Each number is parsed again and reformatted, so a cell typed with
// a decimal comma comes out with the point. row.at throws for a row shorter than the header.
void Write_Loads_Csv(std::ostream& out, const TLoads_Element& loads) {
    const int cells = Load_Cell_Count(loads.end_moments);
    for (int c = 0; c < cells; ++c)
        out << (c ? "," : "") << Load_Cell_Name(loads.end_moments, c);
    out << '\n';
    for (const auto& row : loads.rows) {
        out << row.at(0);
        for (int c = 1; c < cells; ++c)
            out << ','
                << num_text::With_Decimal_Point(
                       num_text::Format_General(Load_Cell_Value(row.at(std::size_t(c)))));
        out << '\n';
    }
}

void Write_Loads_Element(pugi::xml_node root, const TLoads_Element& loads) {
    pugi::xml_node element = root.append_child(element_name);
    element.append_attribute("forma").set_value(loads.end_moments ? form_ends : form_moments);
    pugi::xml_node column = element.append_child(column_name);
    for (const TColumn_Field& f : column_fields)
        column.append_attribute(f.attribute).set_value((loads.*f.text).c_str());
    // The sway flag is stored as "1" or "0". The reader also accepts an empty or missing attribute
    // and reads it as braced.
    column.append_attribute("przesuwny").set_value(loads.sway ? "1" : "0");
    const int cells = Load_Cell_Count(loads.end_moments);
    for (const auto& row : loads.rows) {
        pugi::xml_node n = element.append_child(load_name);
        // Only the cells the row actually holds are written. A short row therefore comes back as a
        // missing attribute when the file is read.
        for (int c = 0; c < cells && c < int(row.size()); ++c)
            n.append_attribute(Attribute_Name(loads.end_moments, c))
                .set_value(row[std::size_t(c)].c_str());
    }
}

std::optional<TLoads_Element>
Read_Loads_Element(pugi::xml_node root, const std::function<std::size_t(std::ptrdiff_t)>& line_of) {
    const pugi::xml_node element = root.child(element_name);
    if (!element) return std::nullopt;
    auto line = [&](pugi::xml_node n) { return line_of(n.offset_debug()); };

    TLoads_Element loads;
    // A missing forma reads as an empty value, which matches neither form and is refused, so the
    // attribute is required.
    const std::string form = element.attribute("forma").value();
    if (form == form_ends)
        loads.end_moments = true;
    else if (form != form_moments)
        Raise_At(Skorva_Error(Err::xml_loads_form, {form}), line(element), element_name, "forma");
    const int cells = Load_Cell_Count(loads.end_moments);

    bool column_seen = false;
    // Child nodes that are not elements, such as comments and whitespace text, are skipped.
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        // Only the first slup is taken. A second one fails both comparisons and is refused as an
        // unknown child.
        if (std::strcmp(n.name(), column_name) == 0 && !column_seen) {
            column_seen = true;
            for (const TColumn_Field& f : column_fields)
                loads.*f.text = n.attribute(f.attribute).value();
            // An empty or missing przesuwny is allowed and reads as braced.
            const std::string sway = n.attribute("przesuwny").value();
            if (sway != "0" && sway != "1" && !sway.empty())
                Raise_At(Convert_Error(Err::not_an_int, {sway}), line(n), column_name, "przesuwny");
            loads.sway = sway == "1";
            // The check runs only after all four texts are set, because the all-or-none rule
            // compares them with one another.
            if (auto fault = Column_Fault(loads))
                Raise_At(fault->second, line(n), column_name,
                         column_fields[fault->first].attribute);
        } else if (std::strcmp(n.name(), load_name) == 0) {
            std::vector<std::string> row;
            row.reserve(std::size_t(cells));
            // Every cell's attribute is required and checked before the row is stored, so each
            // stored row holds exactly Load_Cell_Count cells.
            for (int c = 0; c < cells; ++c) {
                const char* attribute = Attribute_Name(loads.end_moments, c);
                const pugi::xml_attribute a = n.attribute(attribute);
                if (!a)
                    Raise_At(Skorva_Error(Err::xml_attribute_missing, {load_name, attribute}),
                             line(n), load_name, nullptr);
                if (auto fault = Load_Cell_Fault(c, a.value()))
                    Raise_At(*fault, line(n), load_name, attribute);
                row.emplace_back(a.value());
            }
            loads.rows.push_back(std::move(row));
        } else {
            Raise_At(Skorva_Error(Err::xml_loads_unknown, {n.name()}), line(n), element_name,
                     nullptr);
        }
    }
    // An element with no slup leaves the column texts empty, and one with no loads returns an
    // empty row list. Neither case is refused here.
    return loads;
}

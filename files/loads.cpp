#include "files/loads.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "files/bounded_read.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void Line_Error(int line, Err code, std::vector<std::string> values = {}) {
    Skorva_Error e(code, std::move(values));
    e.Add_Context(Err::ctx_loads_line, {std::to_string(line)});
    throw e;
}

// Reads the next line (without its LF and a CR before it) into `line`, at
// most loads_file_max_line characters and loads_file_max_bytes in all
// (`total` counts what was read so far), so an endless input is refused
// after a few kilobytes. False at the end of the input.
bool Next_Line(std::istream& in, std::string& line, int line_no, std::size_t& total) {
    // Room for the longest line, a CR and getline's terminating NUL.
    char buffer[loads_file_max_line + 2];
    in.getline(buffer, sizeof buffer);
    const std::size_t n = std::size_t(in.gcount());
    if (n == 0 && !in.good()) return false;
    total += n;
    if (total > loads_file_max_bytes)
        throw Skorva_Error(Err::file_too_large, {std::to_string(loads_file_max_bytes >> 20)});
    const bool delimited = in.good(); // the LF was taken (and counted in n)
    if (in.fail() && !in.eof())       // the buffer filled before the line ended
        throw Skorva_Error(Err::file_line_too_long,
                           {std::to_string(line_no), std::to_string(loads_file_max_line)});
    line.assign(buffer, n - (delimited ? 1 : 0));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > loads_file_max_line)
        throw Skorva_Error(Err::file_line_too_long,
                           {std::to_string(line_no), std::to_string(loads_file_max_line)});
    if (line.find('\0') != std::string::npos)
        throw Skorva_Error(Err::file_line_nul, {std::to_string(line_no)});
    return true;
}

enum class TLoads_Form { constant, end_moments };

const std::vector<std::string_view>& Form_Names(TLoads_Form form) {
    static const std::vector<std::string_view> constant{"name", "N", "MEdx", "MEdy"};
    static const std::vector<std::string_view> ends{"name",   "N",      "Mx_top",
                                                    "Mx_bot", "My_top", "My_bot"};
    return form == TLoads_Form::constant ? constant : ends;
}

bool Same_Name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The form a column name belongs to, if it names a moment of only one form.
std::optional<TLoads_Form> Moment_Form(std::string_view name) {
    for (TLoads_Form form : {TLoads_Form::constant, TLoads_Form::end_moments}) {
        const auto& names = Form_Names(form);
        for (std::size_t i = 2; i < names.size(); ++i)
            if (Same_Name(name, names[i])) return form;
    }
    return std::nullopt;
}

[[noreturn]] void Header_Error(Err code, std::size_t column, std::string_view text) {
    Line_Error(1, code, {std::to_string(column + 1), std::string(text)});
}

// The form the header names. A header that names moments of both forms is
// "mixed" (the first column of the other form named); any other header is
// refused at its first column that differs from the form it comes nearest.
TLoads_Form Header_Form(std::string_view line) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (line.substr(0, bom.size()) == bom) line.remove_prefix(bom.size());
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t comma = line.find(',');
        fields.push_back(Trim(line.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    for (TLoads_Form form : {TLoads_Form::constant, TLoads_Form::end_moments}) {
        const auto& names = Form_Names(form);
        if (fields.size() == names.size() &&
            std::equal(fields.begin(), fields.end(), names.begin(), Same_Name))
            return form;
    }
    std::optional<TLoads_Form> first_moment;
    for (std::size_t c = 0; c < fields.size(); ++c) {
        const auto form = Moment_Form(fields[c]);
        if (!form) continue;
        if (!first_moment)
            first_moment = form;
        else if (*form != *first_moment)
            Header_Error(Err::loads_header_mixed, c, fields[c]);
    }
    const TLoads_Form nearest =
        first_moment ? *first_moment
                     : (fields.size() == 6 ? TLoads_Form::end_moments : TLoads_Form::constant);
    const auto& names = Form_Names(nearest);
    std::size_t c = 0;
    while (c < fields.size() && c < names.size() && Same_Name(fields[c], names[c]))
        ++c;
    Header_Error(Err::loads_header_unknown, c, c < fields.size() ? fields[c] : std::string_view());
}

// The loads as read, in little memory until the input is accepted whole: the
// values of each line and its name's length, the names one after another.
// Deques grow without copying what they hold.
class TRead_Loads {
public:
    explicit TRead_Loads(TLoads_Form form) : form_(form) {}
    std::size_t size() const { return records_.size(); }
    void Add(std::string_view name, const double (&values)[6]) {
        if (records_.size() == loads_file_max_loads)
            throw Skorva_Error(Err::loads_too_many, {std::to_string(loads_file_max_loads)});
        TRecord r;
        std::copy(values + 1, values + 6, r.values);
        r.name_size = std::uint32_t(name.size());
        names_.insert(names_.end(), name.begin(), name.end());
        records_.push_back(r);
    }
    // The loads, each record let go as its load is made.
    std::vector<TLoad> Take() {
        std::vector<TLoad> loads;
        loads.reserve(records_.size());
        while (!records_.empty()) {
            const TRecord& r = records_.front();
            const auto name_end = names_.begin() + std::ptrdiff_t(r.name_size);
            std::string name(names_.begin(), name_end);
            names_.erase(names_.begin(), name_end);
            const double* v = r.values;
            if (form_ == TLoads_Form::end_moments)
                loads.emplace_back(std::move(name), v[0], TEnd_Moments{v[1], v[2]},
                                   TEnd_Moments{v[3], v[4]});
            else
                loads.emplace_back(std::move(name), v[0], v[1], v[2]);
            records_.pop_front();
        }
        return loads;
    }

private:
    struct TRecord {
        double values[5]; // N and the moments in the file's order
        std::uint32_t name_size;
    };
    TLoads_Form form_;
    std::deque<TRecord> records_;
    std::deque<char> names_;
};

} // namespace

std::vector<TLoad> Read_Loads(std::istream& in) {
    std::string line;
    int line_no = 0;
    std::size_t total = 0;
    TLoads_Form form = TLoads_Form::constant;
    std::optional<TRead_Loads> read;
    std::vector<std::string_view> fields;
    while (Next_Line(in, line, line_no + 1, total)) {
        ++line_no;
        if (line_no == 1) {
            form = Header_Form(line);
            read.emplace(form);
            continue;
        }
        if (Trim(line).empty()) continue;
        const bool ends = form == TLoads_Form::end_moments;
        const std::size_t expected = ends ? 6 : 4;
        fields.clear();
        std::string_view rest = line;
        while (true) {
            const std::size_t comma = rest.find(',');
            if (fields.size() == expected)
                Line_Error(line_no,
                           ends ? Err::loads_ends_too_many_fields : Err::loads_too_many_fields);
            fields.push_back(Trim(rest.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (fields.size() != expected)
            Line_Error(line_no, ends ? Err::loads_ends_field_count : Err::loads_field_count,
                       {std::to_string(fields.size())});
        const std::string_view name = fields[0];
        if (name.empty()) Line_Error(line_no, Err::load_no_name);
        const auto& names = Form_Names(form);
        double values[6] = {};
        for (std::size_t f = 1; f < expected; ++f) {
            const auto value = num_text::Parse_Float_Point(fields[f]);
            if (!value)
                Line_Error(line_no, Err::loads_value_not_number,
                           {std::string(names[f]), std::string(fields[f])});
            values[f] = *value;
        }
        read->Add(name, values);
    }
    if (in.bad()) throw Skorva_Error(Err::loads_unreadable);
    if (!read || read->size() == 0) throw Skorva_Error(Err::loads_empty);
    return read->Take();
}

std::vector<TLoad> Read_Loads_File(const std::string& path) {
    std::ifstream in = Open_Input_File(path);
    try {
        if (!in) throw Skorva_Error(Err::loads_cannot_open);
        return Read_Loads(in);
    } catch (Skorva_Error& e) {
        e.Add_Context(Err::ctx_file, {path});
        throw;
    }
}

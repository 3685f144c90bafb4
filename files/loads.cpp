#include "files/loads.h"

#include <fstream>
#include <string_view>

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

} // namespace

std::vector<TLoad> Read_Loads(std::istream& in) {
    std::vector<TLoad> loads;
    std::string line;
    int line_no = 0;
    std::size_t total = 0;
    while (Next_Line(in, line, line_no + 1, total)) {
        ++line_no;
        if (line_no == 1) continue; // the header (with any byte-order mark)
        if (Trim(line).empty()) continue;
        std::string_view fields[4];
        std::string_view rest = line;
        int count = 0;
        while (true) {
            const std::size_t comma = rest.find(',');
            if (count == 4) Line_Error(line_no, Err::loads_too_many_fields);
            fields[count++] = Trim(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (count != 4) Line_Error(line_no, Err::loads_field_count, {std::to_string(count)});
        TLoad load;
        load.name = std::string(fields[0]);
        if (load.name.empty()) Line_Error(line_no, Err::load_no_name);
        const char* const names[3] = {"N", "MEdx", "MEdy"};
        double* const targets[3] = {&load.N, &load.MEdx, &load.MEdy};
        for (int f = 0; f < 3; ++f) {
            const auto value = num_text::Parse_Float_Point(fields[f + 1]);
            if (!value)
                Line_Error(line_no, Err::loads_value_not_number,
                           {names[f], std::string(fields[f + 1])});
            *targets[f] = *value;
        }
        loads.push_back(std::move(load));
    }
    if (in.bad()) throw Skorva_Error(Err::loads_unreadable);
    if (loads.empty()) throw Skorva_Error(Err::loads_empty);
    return loads;
}

std::vector<TLoad> Read_Loads_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    try {
        if (!in) throw Skorva_Error(Err::loads_cannot_open);
        return Read_Loads(in);
    } catch (Skorva_Error& e) {
        e.Add_Context(Err::ctx_file, {path});
        throw;
    }
}

#include "files/unt_dxf.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

class Pair_Reader {
public:
    explicit Pair_Reader(std::istream& in) : buf_(in.rdbuf()) {}

    // One pair; false at the end of the file (also after a lone code line).
    bool Read(std::string& code, std::string& value) {
        if (!Read_Line(code)) return false;
        code_line_ = line_;
        return Read_Line(value);
    }
    std::size_t Value_Line() const { return line_; }
    std::size_t Code_Line() const { return code_line_; }

private:
    bool Read_Line(std::string& out) {
        out.clear();
        if (!buf_) return false;
        using traits = std::char_traits<char>;
        int c = buf_->sbumpc();
        if (traits::eq_int_type(c, traits::eof())) return false;
        ++line_;
        while (!traits::eq_int_type(c, traits::eof()) && c != '\n') {
            if (out.size() >= dxf_max_line)
                throw Skorva_Error("line " + std::to_string(line_) +
                                   " of the drawing is longer than " +
                                   std::to_string(dxf_max_line) + " characters");
            out.push_back(static_cast<char>(c));
            c = buf_->sbumpc();
        }
        // blanks and control characters around the text
        std::size_t a = 0, b = out.size();
        while (a < b && static_cast<unsigned char>(out[a]) <= ' ')
            ++a;
        while (b > a && static_cast<unsigned char>(out[b - 1]) <= ' ')
            --b;
        out = out.substr(a, b - a);
        return true;
    }

    std::streambuf* buf_;
    std::size_t line_ = 0;
    std::size_t code_line_ = 0;
};

class Dxf_Reader {
public:
    Dxf_Reader(std::istream& in, double scale, TLista_Obiekt_LCA& list, TDxfBox& box)
        : pairs_(in), scale_(scale), list_(list), box_(box) {}

    int Run() {
        code_ = "0";
        value_ = "0";
        for (;;) {
            if (code_ == "0") {
                if (value_ == "LINE")
                    Read_Entity(0, "21");
                else if (value_ == "CIRCLE")
                    Read_Entity(1, "40");
                else if (value_ == "ARC")
                    Read_Entity(2, "51");
            }
            if (!pairs_.Read(code_, value_)) break;
            if (value_ == "EOF") break;
        }
        return count_;
    }

private:
    void Read_Entity(int kind, const char* last_code) {
        static const char* const names[] = {"LINE", "CIRCLE", "ARC"};
        TLineRec r; // every field zero
        r.kind = static_cast<std::uint8_t>(kind);
        const std::size_t start = pairs_.Value_Line();
        for (;;) {
            if (!pairs_.Read(code_, value_))
                throw Skorva_Error("the drawing ends inside the " + std::string(names[kind]) +
                                   " entity that starts at line " +
                                   std::to_string(start > 0 ? start - 1 : 0));
            const std::string& c = code_;
            if (c == "62") {
                const auto v = num_text::Parse_Int(value_);
                if (!v) Bad_Value("a colour number", true);
                r.colour = *v;
            } else if (kind == 0 && (c == "10" || c == "20" || c == "11" || c == "21")) {
                const double v = Length();
                if (c == "10") r.x_pocz = v, Grow_X(v);
                if (c == "20") r.y_pocz = v, Grow_Y(v);
                if (c == "11") r.x_kon = v, Grow_X(v);
                if (c == "21") r.y_kon = v, Grow_Y(v);
            } else if (kind != 0 && (c == "10" || c == "20" || c == "40")) {
                const double v = Length();
                if (c == "10") r.centre_x = v;
                if (c == "20") r.centre_y = v;
                if (c == "40") {
                    r.radius = v;
                    // the whole circle, for an arc too
                    const double x1 = r.centre_x - v, x2 = r.centre_x + v;
                    const double y1 = r.centre_y - v, y2 = r.centre_y + v;
                    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) ||
                        !std::isfinite(y2))
                        throw Skorva_Error(
                            "line " + std::to_string(pairs_.Value_Line()) +
                            " of the drawing: the circle reaches beyond the range of numbers");
                    Grow_X(x1), Grow_X(x2), Grow_Y(y1), Grow_Y(y2);
                }
            } else if (kind == 2 && (c == "50" || c == "51")) {
                const auto v = num_text::Parse_Float_Point(value_);
                if (!v) Bad_Value("an angle", false);
                (c == "50" ? r.angle_start : r.angle_end) = *v;
            }
            if (c == last_code) break;
        }
        list_.Append(r);
        ++count_;
        chords_ += kind == 0 ? 1 : 73; // an arc gets at most 72 chords (73 with a short last one)
        if (chords_ > dxf_max_lines)
            throw Skorva_Error("the drawing holds more than " + std::to_string(dxf_max_lines) +
                               " lines once circles and arcs are broken into chords");
    }

    double Length() {
        const auto v = num_text::Parse_Float_Point(value_);
        if (!v) Bad_Value("a coordinate", false);
        const double scaled = *v * scale_;
        if (!std::isfinite(scaled)) Bad_Value("a coordinate", false);
        return scaled;
    }

    [[noreturn]] void Bad_Value(const char* what, bool integer) {
        throw Convert_Error("line " + std::to_string(pairs_.Value_Line()) + " of the drawing: '" +
                            value_ + "' is not " +
                            (integer ? "a valid integer value" : "a valid floating point value") +
                            " (" + what + ", group code " + code_ + ")");
    }

    void Grow_X(double v) {
        if (v < box_.Xmin) box_.Xmin = v;
        if (v > box_.Xmax) box_.Xmax = v;
    }
    void Grow_Y(double v) {
        if (v < box_.Ymin) box_.Ymin = v;
        if (v > box_.Ymax) box_.Ymax = v;
    }

    Pair_Reader pairs_;
    double scale_;
    TLista_Obiekt_LCA& list_;
    TDxfBox& box_;
    std::string code_, value_;
    int count_ = 0;
    long long chords_ = 0;
};

} // namespace

int Read_Dxf_Entities(std::istream& in, double dxf_scale, TLista_Obiekt_LCA& list, TDxfBox& box) {
    if (!std::isfinite(dxf_scale) || !(dxf_scale > 0.0))
        throw Skorva_Error("the drawing unit factor must be positive");
    return Dxf_Reader(in, dxf_scale, list, box).Run();
}

TDxfImport Import_Dxf(std::istream& in, double dxf_scale) {
    TDxfImport out;
    // The box starts empty: the first value read sets each edge.
    const double inf = std::numeric_limits<double>::infinity();
    out.box = {inf, inf, -inf, -inf};
    TLista_Obiekt_LCA list;
    const int n = Read_Dxf_Entities(in, dxf_scale, list, out.box);
    if (n == 0) throw Skorva_Error("the drawing holds no line, circle or arc");
    // An axis no value ever reached (lines without that coordinate) holds 0
    // only: the lines' missing coordinates are zero.
    if (!(out.box.Xmin <= out.box.Xmax)) out.box.Xmin = out.box.Xmax = 0.0;
    if (!(out.box.Ymin <= out.box.Ymax)) out.box.Ymin = out.box.Ymax = 0.0;
    list.Circles_To_Lines();
    list.Arcs_To_Lines();
    out.result = list.Assemble_Contours(out.contour, &out.open_x, &out.open_y);
    return out;
}

std::string Dxf_Assembly_Message(int result) {
    switch (result) {
    case outer_not_closed:
        return "zewnętrzny przekrój nie jest domknięty";
    case opening_not_closed:
        return "wewnętrzny przekrój nie jest domknięty";
    default:
        return "";
    }
}

#include "files/unt_dxf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "files/bounded_read.h"
#include "files/drawing_units.h"
#include "lang/unt_messages.h"
#include "model/angles.h"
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
            if (out.size() >= dxf_max_line) {
                Skorva_Error e(Err::dxf_line_too_long, {std::to_string(dxf_max_line)});
                e.Add_Context(Err::ctx_drawing_line, {std::to_string(line_)});
                throw e;
            }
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

// Layer and block names compare without regard to letter case: the Latin
// letters of ASCII, Latin-1 and Latin Extended-A (every Polish letter among
// them) in UTF-8 are taken as their capitals. Letters without a one-letter
// capital of their own (ß, ĸ, ŉ, the dotless ı) and bytes that are not UTF-8
// stay as they are.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
            continue;
        }
        if (c < 0xC3 || c > 0xC5 || i + 1 >= out.size()) continue;
        const auto c2 = static_cast<unsigned char>(out[i + 1]);
        if ((c2 & 0xC0) != 0x80) continue;
        unsigned u = ((c & 0x1Fu) << 6) | (c2 & 0x3Fu); // U+00C0 .. U+017F
        if (u >= 0xE0 && u <= 0xFE && u != 0xF7) {
            u -= 0x20; // à .. þ, not ÷
        } else if (u == 0xFF) {
            u = 0x178; // ÿ
        } else if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177)) {
            if (u & 1u && u != 0x131) --u; // pairs capital, small (not ı)
        } else if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) {
            if (!(u & 1u)) --u; // pairs small after capital
        } else if (u == 0x17F) {
            out.replace(i, 2, "S"); // long s
            continue;
        }
        out[i] = static_cast<char>(0xC0u | (u >> 6));
        out[i + 1] = static_cast<char>(0x80u | (u & 0x3Fu));
        ++i;
    }
    return out;
}

// Entity types that never outline a section and are not worth a mention.
bool Is_Annotation(const std::string& type) {
    static const std::set<std::string> names = {
        "TEXT",     "MTEXT",       "DIMENSION",   "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION",
        "LEADER",   "MULTILEADER", "MLEADER",     "TOLERANCE",     "ATTDEF",
        "ATTRIB",   "POINT",       "VIEWPORT",    "IMAGE",         "WIPEOUT",
        "OLEFRAME", "OLE2FRAME",   "ACAD_TABLE",  "SHAPE",         "VERTEX",
        "SEQEND",   "PDFUNDERLAY", "DWFUNDERLAY", "DGNUNDERLAY",   "LIGHT",
        "SUN",      "XLINE",       "RAY",         "ENDBLK",        "ENDSEC"};
    return names.count(type) != 0;
}

// Where block coordinates go: p' = M p + t, with M a 2 x 2 matrix. `uniform`
// is false once an insert on the way scaled x and y differently (`odd_block`
// names it): circles and arcs cannot pass through such a transform.
struct TTransform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    bool uniform = true;
    std::string odd_block;

    void Apply(double& x, double& y) const {
        const double x2 = a * x + b * y + e;
        const double y2 = c * x + d * y + f;
        x = x2;
        y = y2;
    }
    bool Identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    // this after inner: p -> this(inner(p))
    TTransform After(const TTransform& in) const {
        TTransform r;
        r.a = a * in.a + b * in.c;
        r.b = a * in.b + b * in.d;
        r.c = c * in.a + d * in.c;
        r.d = c * in.b + d * in.d;
        r.e = a * in.e + b * in.f + e;
        r.f = c * in.e + d * in.f + f;
        r.uniform = uniform && in.uniform;
        r.odd_block = !uniform ? odd_block : in.odd_block;
        return r;
    }
};

// One entry of model space or of a block, in drawing order: 128 bytes, so
// the millions a drawing may hold take a bounded share of memory (the layer
// is an index into the reader's names, a bulge's end points stand aside).
struct TItem {
    // shape: a line, circle or arc; `own_box` when the box grew as it was read
    TLineRec rec;
    TDxfBox box{};
    std::uint32_t line = 0;  // where the entity starts, for messages
    std::uint32_t layer = 0; // in the reader's layer names ("0" is 0)
    // insert: its place in the reader's inserts; unread: in its type names;
    // an arc from a polyline's bulge: in the bulges' end points
    std::uint32_t ref = 0;
    enum Kind : std::uint8_t { shape, insert, unread } kind = shape;
    bool paper = false;
    bool own_box = false;
    bool bulge_arc = false;
};

static_assert(sizeof(TItem) <= 128);

// An arc from a polyline's bulge: its end points (the vertices), for its box
// by its true extent.
struct TBulgeEnds {
    double from_x, from_y, to_x, to_y;
};

// What an INSERT says beyond the groups every entity has.
struct TInsert {
    std::string block;
    double x = 0, y = 0, sx = 1, sy = 1, rotation = 0;
    int columns = 1, rows = 1; // an array (MINSERT)
    double column_step = 0, row_step = 0;
};

struct TBlock {
    std::string name; // as written
    double base_x = 0, base_y = 0;
    std::deque<TItem> items; // a deque: no moves of what is read as it grows
};

struct TLayerState {
    bool off = false, frozen = false;
};

struct TVertex {
    double x = 0, y = 0, bulge = 0;
    bool has_y = false;
};

class Dxf_Reader {
public:
    // The entities read are appended to `lines` (a survey keeps none: nullptr).
    Dxf_Reader(std::istream& in, const TDxfOptions& options, std::vector<TLineRec>* lines,
               TDxfBox& box)
        : pairs_(in), scale_(options.scale), bars_layer_(Fold(options.bars_layer)),
          bars_layer_name_(options.bars_layer), max_stored_(options.max_entities_read),
          lines_(lines), box_(box) {}

    TDxfContent Run() {
        bool more = pairs_.Read(code_, value_) && value_ != "EOF";
        while (more) {
            bool positioned = false; // the handler has already read the next pair
            if (code_ == "0")
                positioned = Dispatch();
            else if (code_ == "9" && value_ == "$INSUNITS")
                positioned = Read_Insunits();
            if (positioned)
                more = !at_end_;
            else
                more = pairs_.Read(code_, value_);
            more = more && value_ != "EOF";
        }
        Resolve();
        return std::move(content_);
    }

private:
    // ---- reading -------------------------------------------------------

    // Handles the entity or table entry named by the current "0" pair. Returns
    // true when it read on to the next "0" pair (or the end), false when the
    // main loop is to read the next pair.
    bool Dispatch() {
        const std::string& v = value_;
        if (v == "LINE") return Read_Entity(0, "21"), false;
        if (v == "CIRCLE") return Read_Entity(1, "40"), false;
        if (v == "ARC") return Read_Entity(2, "51"), false;
        if (v == "SECTION") {
            // the section's name is its first pair; its content is read pair by pair
            section_.clear();
            block_.reset();
            if (!pairs_.Read(code_, value_)) {
                at_end_ = true;
                return true;
            }
            if (code_ != "2") return true;
            section_ = value_;
            return false;
        }
        if (v == "ENDSEC") {
            section_.clear();
            block_.reset();
            return Skip_Body();
        }
        if (v == "BLOCK") return Read_Block();
        if (v == "ENDBLK") {
            if (block_) {
                TBlock& b = *block_;
                const std::string key = Fold(b.name);
                if (!blocks_.count(key)) blocks_.emplace(key, std::move(b));
                block_.reset();
            }
            return Skip_Body();
        }
        if (section_ == "TABLES") return v == "LAYER" ? Read_Layer() : false;
        if (!section_.empty() && section_ != "ENTITIES" && section_ != "BLOCKS") return false;
        if (v == "LWPOLYLINE") return Read_Lwpolyline();
        if (v == "POLYLINE") return Read_Polyline();
        if (v == "INSERT") return Read_Insert();
        return Read_Unread(v);
    }

    // Calls f for each pair of the current entity up to the next "0" pair (or
    // a value "EOF"), which becomes the current pair.
    template <class F> bool Read_Body(F&& f) {
        for (;;) {
            if (!pairs_.Read(code_, value_)) {
                at_end_ = true;
                return true;
            }
            if (code_ == "0" || value_ == "EOF") return true;
            f(code_, value_);
        }
    }
    bool Skip_Body() {
        return Read_Body([](const std::string&, const std::string&) {});
    }

    // The index of a layer name, as written (a new name is added).
    std::uint32_t Layer_Id(const std::string& name) {
        const auto [at, added] =
            layer_ids_.try_emplace(name, static_cast<std::uint32_t>(layer_names_.size()));
        if (added) layer_names_.push_back(name);
        return at->second;
    }

    // Keeps an entity of model space or of the block being read. Entities are
    // counted as they arrive (a polyline by its segments, an insert as one), so
    // a drawing of more than dxf_max_entities is refused before it is held.
    void Store(TItem&& it) {
        if (++stored_ > max_stored_) {
            Skorva_Error e(Err::dxf_too_many_entities_read, {std::to_string(max_stored_)});
            e.Add_Context(Err::ctx_drawing_line, {std::to_string(pairs_.Value_Line())});
            throw e;
        }
        (block_ ? block_->items : model_).push_back(std::move(it));
    }

    // Layer, paper space and colour: the groups every entity may carry.
    bool Common_Group(TItem& it, const std::string& c) {
        if (c == "8") {
            it.layer = Layer_Id(value_);
        } else if (c == "67") {
            it.paper = num_text::Parse_Int(value_).value_or(0) == 1;
        } else if (c == "62") {
            it.rec.colour = Integer(Err::about_dxf_colour);
        } else {
            return false;
        }
        return true;
    }

    // LINE, CIRCLE and ARC: pairs up to the entity's last group code.
    void Read_Entity(int kind, const char* last_code) {
        static const char* const names[] = {"LINE", "CIRCLE", "ARC"};
        TItem it;
        it.kind = TItem::shape;
        it.own_box = true;
        it.box = TDxfBox::Empty();
        TLineRec& r = it.rec; // every field zero
        r.kind = static_cast<std::uint8_t>(kind);
        const std::size_t start = pairs_.Value_Line();
        it.line = static_cast<std::uint32_t>(start > 0 ? start - 1 : 0);
        for (;;) {
            if (!pairs_.Read(code_, value_))
                throw Skorva_Error(Err::dxf_ends_inside_entity,
                                   {names[kind], std::to_string(it.line)});
            const std::string& c = code_;
            if (Common_Group(it, c)) {
            } else if (kind == 0 && (c == "10" || c == "20" || c == "11" || c == "21")) {
                const double v = Length();
                if (c == "10") r.x_pocz = v, Grow_X(it.box, v);
                if (c == "20") r.y_pocz = v, Grow_Y(it.box, v);
                if (c == "11") r.x_kon = v, Grow_X(it.box, v);
                if (c == "21") r.y_kon = v, Grow_Y(it.box, v);
            } else if (kind != 0 && (c == "10" || c == "20" || c == "40")) {
                const double v = Length();
                if (c == "10") r.centre_x = v;
                if (c == "20") r.centre_y = v;
                if (c == "40") {
                    r.radius = v;
                    Grow_Circle(it.box, r.centre_x, r.centre_y, v); // for an arc too
                }
            } else if (kind == 2 && (c == "50" || c == "51")) {
                (c == "50" ? r.angle_start : r.angle_end) = Angle();
            }
            if (c == last_code) break;
        }
        Store(std::move(it));
    }

    bool Read_Lwpolyline() {
        TItem head;
        head.line = static_cast<std::uint32_t>(pairs_.Code_Line());
        std::vector<TVertex> vertices;
        long long announced = -1;
        int flags = 0;
        Read_Body([&](const std::string& c, const std::string&) {
            if (Common_Group(head, c)) return;
            if (c == "90") {
                const int n = Integer(Err::about_dxf_vertex_count);
                announced = n;
                if (n < 0) Polyline_Fault(head, "LWPOLYLINE", Err::dxf_vertex_count_negative);
            } else if (c == "70") {
                flags = Integer(Err::about_dxf_polyline_flag);
            } else if (c == "10") {
                if (vertices.size() >= std::size_t(dxf_max_lines))
                    Polyline_Fault(head, "LWPOLYLINE", Err::dxf_too_many_vertices);
                vertices.push_back({Length(), 0.0, 0.0});
            } else if (c == "20" || c == "42") {
                if (vertices.empty()) Polyline_Fault(head, "LWPOLYLINE", Err::dxf_vertex_before_x);
                if (c == "20") {
                    vertices.back().y = Length();
                    vertices.back().has_y = true;
                } else
                    vertices.back().bulge = Bulge();
            }
        });
        // The count is checked against what was found, never used to allocate.
        const bool count_short =
            announced >= 0 && announced != static_cast<long long>(vertices.size());
        const bool y_missing = std::any_of(vertices.begin(), vertices.end(),
                                           [](const TVertex& v) { return !v.has_y; });
        if (at_end_ && (count_short || y_missing))
            Polyline_Fault(head, "LWPOLYLINE", Err::dxf_polyline_cut_off);
        if (y_missing) Polyline_Fault(head, "LWPOLYLINE", Err::dxf_vertex_without_y);
        if (count_short)
            Polyline_Fault(head, "LWPOLYLINE", Err::dxf_vertex_count_short,
                           {std::to_string(announced), std::to_string(vertices.size())});
        Add_Polyline(head, vertices, (flags & 1) != 0);
        return true;
    }

    bool Read_Polyline() {
        TItem head;
        head.line = static_cast<std::uint32_t>(pairs_.Code_Line());
        int flags = 0;
        Read_Body([&](const std::string& c, const std::string&) {
            if (Common_Group(head, c)) return;
            if (c == "70") flags = Integer(Err::about_dxf_polyline_flag);
        });
        std::vector<TVertex> vertices;
        while (!at_end_ && code_ == "0" && value_ == "VERTEX") {
            TVertex v;
            int vflags = 0;
            Read_Body([&](const std::string& c, const std::string&) {
                if (c == "10") v.x = Length();
                if (c == "20") v.y = Length();
                if (c == "42") v.bulge = Bulge();
                if (c == "70") vflags = Integer(Err::about_dxf_vertex_flag);
            });
            // the frame of a spline-fit polyline is not part of its path
            if (vflags & 16) continue;
            if (vertices.size() >= std::size_t(dxf_max_lines))
                Polyline_Fault(head, "POLYLINE", Err::dxf_too_many_vertices);
            vertices.push_back(v);
        }
        if (at_end_ || code_ != "0" || value_ != "SEQEND") {
            if (at_end_ || value_ == "EOF")
                Polyline_Fault(head, "POLYLINE", Err::dxf_polyline_no_seqend);
            Polyline_Fault(head, "POLYLINE", Err::dxf_polyline_not_ended, {value_});
        }
        Skip_Body(); // the SEQEND's own groups
        if (flags & (8 | 16 | 64)) {
            // 3-D polylines and meshes are not read
            TItem u = head;
            u.kind = TItem::unread;
            u.ref = static_cast<std::uint32_t>(unread_types_.size());
            unread_types_.push_back(flags & 8 ? "POLYLINE (3-D)" : "POLYLINE (mesh)");
            Store(std::move(u));
            return true;
        }
        Add_Polyline(head, vertices, (flags & 1) != 0);
        return true;
    }

    // The segments of a 2-D polyline as lines and arcs, in vertex order.
    void Add_Polyline(const TItem& head, const std::vector<TVertex>& v, bool closed) {
        const std::size_t n = v.size();
        if (n < 2) return;
        const std::size_t segments = closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const TVertex& p = v[i];
            const TVertex& q = v[(i + 1) % n];
            if (p.x == q.x && p.y == q.y) continue; // a repeated vertex
            TItem it = head;
            it.kind = TItem::shape;
            it.rec = TLineRec{};
            it.rec.colour = head.rec.colour;
            if (Shallow(p, q)) {
                it.rec.kind = 0;
                it.rec.x_pocz = p.x;
                it.rec.y_pocz = p.y;
                it.rec.x_kon = q.x;
                it.rec.y_kon = q.y;
            } else {
                Bulge_Arc(head, p, q, it.rec);
                it.bulge_arc = true;
                it.ref = static_cast<std::uint32_t>(bulge_ends_.size());
                bulge_ends_.push_back({p.x, p.y, q.x, q.y});
            }
            Store(std::move(it));
        }
    }

    // A segment whose bulge's arc strays less than shallow_bulge metres from
    // its chord (the sagitta, |b| c / 2 for a chord c): a straight line. CAD
    // programs write nearly straight edges with such bulges from rounding,
    // and their circles, kilometres wide, would be arcs no chord can follow.
    static bool Shallow(const TVertex& p, const TVertex& q) {
        if (p.bulge == 0.0) return true;
        const double sagitta = std::fabs(p.bulge) * std::hypot(q.x - p.x, q.y - p.y) / 2;
        return sagitta < shallow_bulge;
    }

    // The arc of bulge b = tan(included angle / 4) from p to q: its centre lies
    // on the chord's perpendicular bisector, (c/2)(1 - b^2)/(2b) to the left of
    // p -> q, and its radius is (c/2)(1 + b^2)/(2|b|), c the chord length. It
    // runs counter-clockwise from p to q, or for b < 0 from q to p.
    void Bulge_Arc(const TItem& head, const TVertex& p, const TVertex& q, TLineRec& r) {
        const double b = p.bulge;
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double chord = std::hypot(dx, dy);
        const double half = chord / 2;
        const double h = half * (1 - b * b) / (2 * b);
        const double radius = half * (1 + b * b) / (2 * std::fabs(b));
        r.kind = 2;
        r.centre_x = (p.x + q.x) / 2 - h * dy / chord;
        r.centre_y = (p.y + q.y) / 2 + h * dx / chord;
        r.radius = radius;
        const double a_p = angles::Degrees(std::atan2(p.y - r.centre_y, p.x - r.centre_x));
        const double a_q = angles::Degrees(std::atan2(q.y - r.centre_y, q.x - r.centre_x));
        r.angle_start = b > 0 ? a_p : a_q;
        r.angle_end = b > 0 ? a_q : a_p;
        for (double value : {r.centre_x, r.centre_y, r.radius, r.angle_start, r.angle_end})
            if (!std::isfinite(value))
                Polyline_Fault(head, "POLYLINE", Err::dxf_bulge_out_of_range,
                               {num_text::Format_Csv(b)});
    }

    bool Read_Insert() {
        TItem it;
        it.kind = TItem::insert;
        TInsert ins;
        it.line = static_cast<std::uint32_t>(pairs_.Code_Line());
        Read_Body([&](const std::string& c, const std::string&) {
            if (Common_Group(it, c)) return;
            if (c == "2") ins.block = value_;
            if (c == "10") ins.x = Length();
            if (c == "20") ins.y = Length();
            if (c == "41") ins.sx = Factor(Err::about_dxf_scale);
            if (c == "42") ins.sy = Factor(Err::about_dxf_scale);
            if (c == "50") ins.rotation = Angle();
            if (c == "70") ins.columns = Integer(Err::about_dxf_column_count);
            if (c == "71") ins.rows = Integer(Err::about_dxf_row_count);
            if (c == "44") ins.column_step = Length();
            if (c == "45") ins.row_step = Length();
        });
        if (ins.sx == 0.0 || ins.sy == 0.0)
            throw Skorva_Error(Err::dxf_insert_zero_scale, {std::to_string(it.line), ins.block});
        it.ref = static_cast<std::uint32_t>(inserts_.size());
        inserts_.push_back(std::move(ins));
        Store(std::move(it));
        return true;
    }

    bool Read_Block() {
        auto b = std::make_unique<TBlock>();
        Read_Body([&](const std::string& c, const std::string&) {
            if (c == "2") b->name = value_;
            if (c == "10") b->base_x = Length();
            if (c == "20") b->base_y = Length();
        });
        block_ = std::move(b);
        return true;
    }

    bool Read_Layer() {
        std::string name;
        TLayerState s;
        Read_Body([&](const std::string& c, const std::string& val) {
            if (c == "2") name = val;
            if (c == "62") s.off = Integer(Err::about_dxf_colour) < 0;
            if (c == "70") s.frozen = (Integer(Err::about_dxf_layer_flag) & 1) != 0;
        });
        layers_[Fold(name)] = s;
        any_hidden_ = any_hidden_ || s.off || s.frozen;
        return true;
    }

    bool Read_Unread(std::string type) { // a copy: value_ moves on
        TItem it;
        it.kind = TItem::unread;
        it.line = static_cast<std::uint32_t>(pairs_.Code_Line());
        Read_Body([&](const std::string& c, const std::string&) {
            if (c == "8") it.layer = Layer_Id(value_);
            if (c == "67") it.paper = num_text::Parse_Int(value_).value_or(0) == 1;
        });
        if (Is_Annotation(type)) return true;
        it.ref = static_cast<std::uint32_t>(unread_types_.size());
        unread_types_.push_back(std::move(type));
        Store(std::move(it));
        return true;
    }

    bool Read_Insunits() {
        if (!pairs_.Read(code_, value_)) {
            at_end_ = true;
            return true;
        }
        if (code_ == "70") {
            content_.insunits = num_text::Parse_Int(value_).value_or(0);
            return false; // this pair is used: the main loop reads on
        }
        return true; // a pair of something else: handle it in the main loop
    }

    // ---- values --------------------------------------------------------

    double Length() {
        const auto v = num_text::Parse_Float_Point(value_);
        if (!v) Bad_Value(Err::about_dxf_coordinate, false);
        const double scaled = *v * scale_;
        if (!std::isfinite(scaled)) Bad_Value(Err::about_dxf_coordinate, false);
        return scaled;
    }
    double Angle() {
        const auto v = num_text::Parse_Float_Point(value_);
        if (!v) Bad_Value(Err::about_dxf_angle, false);
        return *v;
    }
    double Factor(Err what) {
        const auto v = num_text::Parse_Float_Point(value_);
        if (!v) Bad_Value(what, false);
        return *v;
    }
    double Bulge() {
        const auto v = num_text::Parse_Float_Point(value_);
        if (!v) Bad_Value(Err::about_dxf_bulge, false);
        return *v;
    }
    int Integer(Err what) {
        const auto v = num_text::Parse_Int(value_);
        if (!v) Bad_Value(what, true);
        return *v;
    }

    [[noreturn]] void Bad_Value(Err what, bool integer) {
        Convert_Error e(integer ? Err::not_an_int : Err::not_a_float, {value_});
        e.Add_Context(Err::ctx_drawing_line, {std::to_string(pairs_.Value_Line())});
        e.Add_About(what, {code_});
        throw e;
    }
    [[noreturn]] static void Polyline_Fault(const TItem& head, const char* type, Err what,
                                            std::vector<std::string> values = {}) {
        Skorva_Error e(what, std::move(values));
        e.Add_Context(Err::ctx_dxf_entity, {type, std::to_string(head.line)});
        throw e;
    }

    static void Merge(TDxfBox& into, const TDxfBox& b) {
        if (b.Xmin < into.Xmin) into.Xmin = b.Xmin;
        if (b.Xmax > into.Xmax) into.Xmax = b.Xmax;
        if (b.Ymin < into.Ymin) into.Ymin = b.Ymin;
        if (b.Ymax > into.Ymax) into.Ymax = b.Ymax;
    }
    static void Grow_X(TDxfBox& b, double v) {
        if (v < b.Xmin) b.Xmin = v;
        if (v > b.Xmax) b.Xmax = v;
    }
    static void Grow_Y(TDxfBox& b, double v) {
        if (v < b.Ymin) b.Ymin = v;
        if (v > b.Ymax) b.Ymax = v;
    }
    // An arc from a bulge by its true extent: its end points, and the points
    // of its circle at 0, 90, 180 and 270 degrees that its sweep passes (the
    // sweep counter-clockwise from angle_start to angle_end, as the chords run).
    void Grow_Arc(TDxfBox& b, const TLineRec& r, double fx, double fy, double tx, double ty) const {
        Grow_X(b, fx), Grow_X(b, tx), Grow_Y(b, fy), Grow_Y(b, ty);
        const double a = r.angle_start, e = r.angle_end;
        const double span = e > a ? e - a : e + 360.0 - a;
        const double px[] = {r.centre_x + r.radius, r.centre_x, r.centre_x - r.radius, r.centre_x};
        const double py[] = {r.centre_y, r.centre_y + r.radius, r.centre_y, r.centre_y - r.radius};
        for (int k = 0; k < 4; ++k) {
            double d = std::fmod(90.0 * k - a, 360.0);
            if (d < 0) d += 360.0;
            if (!(d <= span)) continue;
            if (!std::isfinite(px[k]) || !std::isfinite(py[k])) Circle_Too_Large();
            Grow_X(b, px[k]), Grow_Y(b, py[k]);
        }
    }
    [[noreturn]] void Circle_Too_Large() const {
        Skorva_Error e(Err::dxf_circle_too_large);
        e.Add_Context(Err::ctx_drawing_line, {std::to_string(pairs_.Value_Line())});
        throw e;
    }
    // the whole circle, for an arc too
    void Grow_Circle(TDxfBox& b, double cx, double cy, double r) const {
        const double x1 = cx - r, x2 = cx + r, y1 = cy - r, y2 = cy + r;
        if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2))
            Circle_Too_Large();
        Grow_X(b, x1), Grow_X(b, x2), Grow_Y(b, y1), Grow_Y(b, y2);
    }

    // ---- what is read: model space and the inserts -----------------------

    bool Hidden(const std::string& layer) const {
        if (!any_hidden_) return false; // the usual drawing: no lookup per entity
        const auto it = layers_.find(Fold(layer));
        return it != layers_.end() && (it->second.off || it->second.frozen);
    }
    bool Frozen(const std::string& layer) const {
        if (!any_hidden_) return false;
        const auto it = layers_.find(Fold(layer));
        return it != layers_.end() && it->second.frozen;
    }

    // Expands model space twice when the entities are kept: once to check it
    // all and count the lines they become, then to keep them in an array of
    // that size (no growth by doubling, no room for chords to find later).
    void Resolve() {
        Expand();
        if (!bars_layer_.empty()) {
            if (content_.bars.empty())
                throw Skorva_Error(Err::dxf_bars_layer_empty, {bars_layer_name_});
        }
        if (lines_) {
            const int insunits = content_.insunits;
            content_ = TDxfContent{};
            content_.insunits = insunits;
            circle_layer_keys_.clear();
            read_box_ = TDxfBox::Empty();
            chords_ = work_ = entities_ = 0;
            keep_ = true;
            read_.reserve(lines_needed_);
            Expand();
        }
        std::sort(content_.circle_layers.begin(), content_.circle_layers.end(),
                  [](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
        // Everything checked: only now do the caller's lines and box change.
        if (lines_) {
            if (lines_->empty())
                lines_->swap(read_);
            else
                lines_->insert(lines_->end(), read_.begin(), read_.end());
        }
        Merge(box_, read_box_);
    }
    void Expand() {
        std::vector<std::string> stack;
        for (const TItem& it : model_) {
            if (it.paper) continue;
            Emit(it, TTransform{}, layer_names_[it.layer], it.rec.colour, stack);
        }
    }

    // One item under transform t; `layer` and `colour` are its effective ones
    // (a block's entities on layer 0 or with colour 0 take the insert's).
    void Emit(const TItem& it, const TTransform& t, const std::string& layer, int colour,
              std::vector<std::string>& stack) {
        if (++work_ > work_limit) Too_Much_Work();
        if (it.kind != TItem::insert && ++entities_ > dxf_max_entities)
            throw Skorva_Error(Err::dxf_too_many_entities, {std::to_string(dxf_max_entities)});
        switch (it.kind) {
        case TItem::unread:
            if (!Hidden(layer)) ++content_.unread[unread_types_[it.ref]];
            return;
        case TItem::shape:
            if (!Hidden(layer)) Emit_Shape(it, t, layer, colour);
            return;
        case TItem::insert:
            if (!Frozen(layer)) Emit_Insert(it, t, layer, colour, stack);
            return;
        }
    }

    void Emit_Shape(const TItem& it, const TTransform& t, const std::string& layer, int colour) {
        TLineRec r = it.rec;
        r.colour = colour;
        TDxfBox box = it.box;
        const bool moved = !t.Identity();
        if (moved) {
            if (r.kind == 0) {
                t.Apply(r.x_pocz, r.y_pocz);
                t.Apply(r.x_kon, r.y_kon);
            } else {
                if (!t.uniform) throw Skorva_Error(Err::dxf_block_odd_scale, {t.odd_block});
                t.Apply(r.centre_x, r.centre_y);
                r.radius *= std::hypot(t.a, t.c);
                // the direction of angle 0 after the transform; a mirror
                // reverses the arc's direction
                const double phi = angles::Degrees(std::atan2(t.c, t.a));
                if (t.a * t.d - t.b * t.c >= 0) {
                    r.angle_start += phi;
                    r.angle_end += phi;
                } else {
                    const double s = r.angle_start;
                    r.angle_start = phi - r.angle_end;
                    r.angle_end = phi - s;
                }
            }
        }
        if (!it.own_box || moved) {
            box = TDxfBox::Empty();
            if (r.kind == 0) {
                Grow_X(box, r.x_pocz), Grow_X(box, r.x_kon);
                Grow_Y(box, r.y_pocz), Grow_Y(box, r.y_kon);
            } else if (it.bulge_arc) {
                const TBulgeEnds& ends = bulge_ends_[it.ref];
                double fx = ends.from_x, fy = ends.from_y, tx = ends.to_x, ty = ends.to_y;
                if (moved) t.Apply(fx, fy), t.Apply(tx, ty);
                Grow_Arc(box, r, fx, fy, tx, ty);
            } else {
                Grow_Circle(box, r.centre_x, r.centre_y, r.radius);
            }
        }
        for (double v : {r.x_pocz, r.y_pocz, r.x_kon, r.y_kon, r.centre_x, r.centre_y, r.radius})
            if (!std::isfinite(v))
                throw Skorva_Error(Err::dxf_entity_out_of_range, {std::to_string(it.line)});
        if (r.kind == 1) {
            const std::string key = Fold(layer);
            if (circle_layer_keys_.insert(key).second) content_.circle_layers.push_back(layer);
            if (!bars_layer_.empty() && key == bars_layer_) {
                if (content_.bars.size() >= std::size_t(max_bars))
                    throw Skorva_Error(Err::dxf_bars_layer_too_many,
                                       {bars_layer_name_, std::to_string(max_bars)});
                // its area, pi r^2 in cm^2, must be a number
                if (!std::isfinite(angles::pi * r.radius * r.radius * 1e4)) {
                    Skorva_Error e(Err::dxf_bar_radius_too_large,
                                   {num_text::Format_General(r.radius)});
                    e.Add_Context(Err::ctx_drawing_line, {std::to_string(it.line)});
                    throw e;
                }
                content_.bars.push_back({r.centre_x, r.centre_y, r.radius});
                return;
            }
        }
        if (keep_)
            read_.push_back(r);
        else
            lines_needed_ += Lines_Of(r);
        ++content_.entity_count;
        chords_ += r.kind == 0 ? 1 : 73; // an arc gets at most 72 chords (73 with a short last one)
        if (chords_ > dxf_max_lines)
            throw Skorva_Error(Err::dxf_too_many_lines, {std::to_string(dxf_max_lines)});
        Merge(read_box_, box);
    }

    void Emit_Insert(const TItem& it, const TTransform& t, const std::string& layer, int colour,
                     std::vector<std::string>& stack) {
        const TInsert& ins = inserts_[it.ref];
        const std::string key = Fold(ins.block);
        if (key.rfind("*PAPER_SPACE", 0) == 0) return; // a paper-space layout
        const auto found = blocks_.find(key);
        if (found == blocks_.end())
            throw Skorva_Error(Err::dxf_block_undefined, {std::to_string(it.line), ins.block});
        if (std::find(stack.begin(), stack.end(), key) != stack.end())
            throw Skorva_Error(Err::dxf_block_inserts_itself, {ins.block});
        if (int(stack.size()) >= dxf_max_nesting)
            throw Skorva_Error(Err::dxf_block_nested_too_deep,
                               {ins.block, std::to_string(dxf_max_nesting)});
        const TBlock& block = found->second;
        for (double v : {ins.sx, ins.sy, ins.rotation})
            if (!std::isfinite(v))
                throw Skorva_Error(Err::dxf_insert_not_number, {std::to_string(it.line)});
        const double cr = std::cos(angles::Radians(ins.rotation)),
                     sr = std::sin(angles::Radians(ins.rotation));
        const int columns = std::max(ins.columns, 1), rows = std::max(ins.rows, 1);
        stack.push_back(key);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                if (++work_ > work_limit) Too_Much_Work();
                // insertion point of this cell (arrays step along the rotated axes)
                const double ox = col * ins.column_step, oy = row * ins.row_step;
                TTransform own;
                own.a = cr * ins.sx;
                own.b = -sr * ins.sy;
                own.c = sr * ins.sx;
                own.d = cr * ins.sy;
                own.e = ins.x + cr * ox - sr * oy - (own.a * block.base_x + own.b * block.base_y);
                own.f = ins.y + sr * ox + cr * oy - (own.c * block.base_x + own.d * block.base_y);
                own.uniform = Same_Size(ins.sx, ins.sy);
                own.odd_block = ins.block;
                const TTransform whole = t.After(own);
                for (const TItem& sub : block.items) {
                    const std::string& sub_layer = sub.layer == 0 ? layer : layer_names_[sub.layer];
                    const int sub_colour = sub.rec.colour == 0 ? colour : sub.rec.colour;
                    Emit(sub, whole, sub_layer, sub_colour, stack);
                }
            }
        }
        stack.pop_back();
    }

    [[noreturn]] static void Too_Much_Work() {
        throw Skorva_Error(Err::dxf_inserts_too_many, {std::to_string(work_limit)});
    }

    // x and y scales of the same size (a mirror keeps circles circles)
    static bool Same_Size(double sx, double sy) {
        return std::fabs(std::fabs(sx) - std::fabs(sy)) <=
               1e-12 * std::max(std::fabs(sx), std::fabs(sy));
    }

    static constexpr long long work_limit = 20'000'000;

    Pair_Reader pairs_;
    double scale_;
    std::string bars_layer_;      // folded
    std::string bars_layer_name_; // as given
    long long max_stored_;
    std::vector<TLineRec>* lines_;
    TDxfBox& box_;
    std::string code_, value_;
    bool at_end_ = false;
    std::string section_;
    std::unique_ptr<TBlock> block_;
    std::deque<TItem> model_;
    std::vector<TInsert> inserts_;
    std::vector<TBulgeEnds> bulge_ends_;
    std::deque<std::string> layer_names_{"0"}; // a deque: names stay where they are
    std::unordered_map<std::string, std::uint32_t> layer_ids_{{"0", 0}};
    std::vector<std::string> unread_types_;
    std::map<std::string, TBlock> blocks_;
    std::map<std::string, TLayerState> layers_;
    bool any_hidden_ = false;
    std::set<std::string> circle_layer_keys_;
    TDxfContent content_;
    long long chords_ = 0;
    long long work_ = 0;
    long long entities_ = 0; // entities met while expanding, hidden ones too
    long long stored_ = 0;   // entities read and kept for expanding
    // what is read, kept aside until the whole drawing is known to be sound
    std::vector<TLineRec> read_;
    bool keep_ = false;            // the second expansion: keep what is read
    std::size_t lines_needed_ = 0; // lines the entities become once in chords
    TDxfBox read_box_ = TDxfBox::Empty();
};

} // namespace

namespace {

TDxfContent Read(std::istream& in, const TDxfOptions& options, std::vector<TLineRec>* lines,
                 TDxfBox& box) {
    if (!std::isfinite(options.scale) || !(options.scale > 0.0))
        throw Skorva_Error(Err::dxf_unit_not_positive);
    return Dxf_Reader(in, options, lines, box).Run();
}

} // namespace

TDxfContent Read_Dxf(std::istream& in, const TDxfOptions& options, std::vector<TLineRec>& lines,
                     TDxfBox& box) {
    return Read(in, options, &lines, box);
}

TDxfContent Read_Dxf(std::istream& in, const TDxfOptions& options, TLista_Obiekt_LCA& list,
                     TDxfBox& box) {
    std::vector<TLineRec> lines;
    TDxfContent content = Read(in, options, &lines, box);
    for (const TLineRec& r : lines)
        list.Append(r);
    return content;
}

TDxfContent Survey_Dxf(std::istream& in) {
    TDxfBox box = TDxfBox::Empty();
    TDxfContent content = Read(in, TDxfOptions{}, nullptr, box);
    if (content.entity_count > 0) content.box = box;
    return content;
}

TDxfImport Import_Dxf(std::istream& in, const TDxfOptions& options) {
    TDxfImport out;
    out.box = TDxfBox::Empty();
    std::vector<TLineRec> lines;
    TDxfContent content = Read_Dxf(in, options, lines, out.box);
    out.bars = std::move(content.bars);
    out.unread = std::move(content.unread);
    if (content.entity_count == 0) {
        Skorva_Error e(Err::dxf_nothing_to_import);
        if (!out.unread.empty()) {
            e.Add_About(Err::sep_semicolon);
            e.Add_About(Err::dxf_unread, {Dxf_Unread_List(out.unread)});
        }
        throw e;
    }
    // An axis no value ever reached (lines without that coordinate) holds 0
    // only: the lines' missing coordinates are zero.
    if (!(out.box.Xmin <= out.box.Xmax)) out.box.Xmin = out.box.Xmax = 0.0;
    if (!(out.box.Ymin <= out.box.Ymax)) out.box.Ymin = out.box.Ymax = 0.0;
    Circles_To_Lines(lines);
    Arcs_To_Lines(lines);
    out.result = Assemble_Contours(std::move(lines), out.contour, &out.open_x, &out.open_y);
    return out;
}

namespace {

// Reads a string in place, without a copy.
class Text_Buf : public std::streambuf {
public:
    explicit Text_Buf(const std::string& text) {
        char* p = const_cast<char*>(text.data()); // only ever read
        setg(p, p, p + text.size());
    }
};

} // namespace

TDxfContent Survey_Dxf(const std::string& text) {
    Text_Buf buf(text);
    std::istream in(&buf);
    return Survey_Dxf(in);
}

int Dxf_Header_Insunits(const std::string& text) {
    Text_Buf buf(text);
    std::istream in(&buf);
    Pair_Reader pairs(in);
    std::string code, value;
    bool header = false;
    while (pairs.Read(code, value) && value != "EOF") {
        if (code == "0" && value == "SECTION") {
            if (!pairs.Read(code, value)) break;
            header = code == "2" && value == "HEADER";
        } else if (header && code == "0" && value == "ENDSEC") {
            break;
        } else if (header && code == "9" && value == "$INSUNITS") {
            if (pairs.Read(code, value) && code == "70")
                return num_text::Parse_Int(value).value_or(0);
            break;
        }
    }
    return 0;
}

TDxfImport Import_Dxf(const std::string& text, const TDxfOptions& options) {
    Text_Buf buf(text);
    std::istream in(&buf);
    return Import_Dxf(in, options);
}

std::string Read_Drawing_Text(std::istream& in) {
    return Read_Bounded(in, dxf_max_bytes, dxf_max_line);
}

std::optional<Err> Dxf_Assembly_Error(int result) {
    switch (result) {
    case outer_not_closed:
        return Err::dxf_outer_not_closed;
    case opening_not_closed:
        return Err::dxf_inner_not_closed;
    default:
        return std::nullopt;
    }
}

std::string Dxf_Unread_List(const std::map<std::string, int>& unread) {
    std::string s;
    for (const auto& [type, count] : unread) {
        if (!s.empty()) s += ", ";
        s += std::to_string(count) + " " + type;
    }
    return s;
}

std::string Dxf_Unread_Note(const std::map<std::string, int>& unread, int language) {
    if (unread.empty()) return "";
    return Word_Error_Part({Err::dxf_unread, {Dxf_Unread_List(unread)}}, language);
}

std::optional<double> Dxf_Unit_Scale(int insunits) {
    for (const TDrawingUnit& u : drawing_units)
        if (u.insunits == insunits) return u.metres;
    return std::nullopt;
}

void Put_Dxf_Bars(const TDxfImport& drawing, TDataTexts& texts) {
    // the same shift as the centring of the contour on its box
    const double cx = (drawing.box.Xmax + drawing.box.Xmin) / 2;
    const double cy = (drawing.box.Ymax + drawing.box.Ymin) / 2;
    texts.bars.clear();
    for (const TDxfBar& b : drawing.bars) {
        const double area_cm2 = angles::pi * b.radius * b.radius * 1e4;
        texts.bars.push_back({num_text::Format_General(Centred(b.x, cx)),
                              num_text::Format_General(Centred(b.y, cy)),
                              num_text::Format_General(area_cm2)});
    }
    texts.licz_pret = std::to_string(drawing.bars.size());
}

#pragma once
// The DXF reader's insides, shared by its stages: the pairs of group code
// and value, what is read of model space and the blocks, and the reader. Its
// stages each have a source: dxf_entities.cpp reads the groups and the
// entities, dxf_polylines.cpp the polylines and their bulges, dxf_blocks.cpp
// expands the blocks' inserts into what the caller gets; unt_dxf.cpp is what
// the rest of the program calls (unt_dxf.h).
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

namespace dxf_read {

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
std::string Fold(std::string_view s);

// Entity types that never outline a section and are not worth a mention.
bool Is_Annotation(const std::string& type);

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

    TDxfContent Run();

private:
    // ---- reading -------------------------------------------------------

    // Handles the entity or table entry named by the current "0" pair. Returns
    // true when it read on to the next "0" pair (or the end), false when the
    // main loop is to read the next pair.
    bool Dispatch();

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
    std::uint32_t Layer_Id(const std::string& name);

    // Keeps an entity of model space or of the block being read. Entities are
    // counted as they arrive (a polyline by its segments, an insert as one), so
    // a drawing of more than dxf_max_entities is refused before it is held.
    void Store(TItem&& it);

    // Layer, paper space and colour: the groups every entity may carry.
    bool Common_Group(TItem& it, const std::string& c);

    // LINE, CIRCLE and ARC: pairs up to the entity's last group code.
    void Read_Entity(int kind, const char* last_code);

    bool Read_Lwpolyline();

    bool Read_Polyline();

    // The segments of a 2-D polyline as lines and arcs, in vertex order.
    void Add_Polyline(const TItem& head, const std::vector<TVertex>& v, bool closed);

    // A segment whose bulge's arc strays less than shallow_bulge metres from
    // its chord (the sagitta, |b| c / 2 for a chord c): a straight line. CAD
    // programs write nearly straight edges with such bulges from rounding,
    // and their circles, kilometres wide, would be arcs no chord can follow.
    static bool Shallow(const TVertex& p, const TVertex& q);

    // The arc of bulge b = tan(included angle / 4) from p to q: its centre lies
    // on the chord's perpendicular bisector, (c/2)(1 - b^2)/(2b) to the left of
    // p -> q, and its radius is (c/2)(1 + b^2)/(2|b|), c the chord length. It
    // runs counter-clockwise from p to q, or for b < 0 from q to p.
    void Bulge_Arc(const TItem& head, const TVertex& p, const TVertex& q, TLineRec& r);

    bool Read_Insert();

    bool Read_Block();

    bool Read_Layer();

    bool Read_Unread(std::string type); // a copy: value_ moves on

    bool Read_Insunits();

    // ---- values --------------------------------------------------------

    double Length();
    double Angle();
    double Factor(Err what);
    double Bulge();
    int Integer(Err what);

    [[noreturn]] void Bad_Value(Err what, bool integer);
    [[noreturn]] static void Polyline_Fault(const TItem& head, const char* type, Err what,
                                            std::vector<std::string> values = {});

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
    void Grow_Arc(TDxfBox& b, const TLineRec& r, double fx, double fy, double tx, double ty) const;
    [[noreturn]] void Circle_Too_Large() const;
    // the whole circle, for an arc too
    void Grow_Circle(TDxfBox& b, double cx, double cy, double r) const;

    // ---- what is read: model space and the inserts -----------------------

    bool Hidden(const std::string& layer) const;
    bool Frozen(const std::string& layer) const;

    // Expands model space twice when the entities are kept: once to check it
    // all and count the lines they become, then to keep them in an array of
    // that size (no growth by doubling, no room for chords to find later).
    void Resolve();
    void Expand();

    // One item under transform t; `layer` and `colour` are its effective ones
    // (a block's entities on layer 0 or with colour 0 take the insert's).
    void Emit(const TItem& it, const TTransform& t, const std::string& layer, int colour,
              std::vector<std::string>& stack);

    void Emit_Shape(const TItem& it, const TTransform& t, const std::string& layer, int colour);

    void Emit_Insert(const TItem& it, const TTransform& t, const std::string& layer, int colour,
                     std::vector<std::string>& stack);

    [[noreturn]] static void Too_Much_Work();

    // x and y scales of the same size (a mirror keeps circles circles)
    static bool Same_Size(double sx, double sy);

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

} // namespace dxf_read

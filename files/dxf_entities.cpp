// The DXF reader's first stage: the pairs of group code and value read into
// the entities of model space and the blocks, the layers' states and the
// drawing's unit; the values of the groups.
#include "files/dxf_reader.h"

namespace dxf_read {

// Layer and block names compare without regard to letter case: the Latin
// letters of ASCII, Latin-1 and Latin Extended-A (every Polish letter among
// them) in UTF-8 are taken as their capitals. Letters without a one-letter
// capital of their own (ß, ĸ, ŉ, the dotless ı) and bytes that are not UTF-8
// stay as they are.
std::string Fold(std::string_view s) {
    // Two-byte UTF-8 with lead bytes C3 to C5 decodes to U+00C0 .. U+017F. For example 'ą'
    // (U+0105, odd) becomes U+0104 'Ą', and 'ł' (U+0142, even after its capital) becomes U+0141
    // 'Ł'.
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
            continue;
        }
        // A lead byte at the end of the string, or one not followed by a continuation byte, is
        // left as it is.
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
            // Two bytes become one, and ++i from the continue then lands on the next character.
            out.replace(i, 2, "S"); // long s
            continue;
        }
        // A code point that none of the branches changed is written back as the same two bytes.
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

TDxfContent Dxf_Reader::Run() {
    // Reading stops at a pair whose value is EOF, even before the end of the input.
    bool more = pairs_.Read(code_, value_) && value_ != "EOF";
    while (more) {
        bool positioned = false; // the handler has already read the next pair
        if (code_ == "0")
            positioned = Dispatch();
        else if (code_ == "9" && value_ == "$INSUNITS")
            positioned = Read_Insunits();
        // Handlers that read past their record have already fetched the next pair, so the loop
        // must not read another; at_end_ records that the input ran out during that read.
        if (positioned)
            more = !at_end_;
        else
            more = pairs_.Read(code_, value_);
        more = more && value_ != "EOF";
    }
    Resolve();
    return std::move(content_);
}

// Returns whether the next pair has already been read. LINE, CIRCLE and ARC are taken before the
// section test, so they are read in any section.
bool Dxf_Reader::Dispatch() {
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
        // A first pair that is not a name (code 2) is left for the main loop to handle.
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
            // The first block of a name wins; a later block with the same folded name is dropped.
            if (!blocks_.count(key)) blocks_.emplace(key, std::move(b));
            block_.reset();
        }
        return Skip_Body();
    }
    if (section_ == "TABLES") return v == "LAYER" ? Read_Layer() : false;
    // Other named sections (the header among them) are passed over. An entity outside any section
    // is still read.
    if (!section_.empty() && section_ != "ENTITIES" && section_ != "BLOCKS") return false;
    if (v == "LWPOLYLINE") return Read_Lwpolyline();
    if (v == "POLYLINE") return Read_Polyline();
    if (v == "INSERT") return Read_Insert();
    return Read_Unread(v);
}

// Gives each distinct layer name, as spelled, an id that indexes layer_names_.
std::uint32_t Dxf_Reader::Layer_Id(const std::string& name) {
    const auto [at, added] =
        layer_ids_.try_emplace(name, static_cast<std::uint32_t>(layer_names_.size()));
    if (added) layer_names_.push_back(name);
    return at->second;
}

void Dxf_Reader::Store(TItem&& it) {
    // The limit counts items across model space and all blocks together. An item goes into the
    // open block, if any, otherwise into model space.
    if (++stored_ > max_stored_) {
        Skorva_Error e(Err::dxf_too_many_entities_read, {std::to_string(max_stored_)});
        e.Add_Context(Err::ctx_drawing_line, {std::to_string(pairs_.Value_Line())});
        throw e;
    }
    (block_ ? block_->items : model_).push_back(std::move(it));
}

bool Dxf_Reader::Common_Group(TItem& it, const std::string& c) {
    if (c == "8") {
        it.layer = Layer_Id(value_);
    } else if (c == "67") {
        // A value that is not a number counts as 0, model space.
        it.paper = num_text::Parse_Int(value_).value_or(0) == 1;
    } else if (c == "62") {
        it.rec.colour = Integer(Err::about_dxf_colour);
    } else {
        return false;
    }
    return true;
}

// Pairs are read until last_code, so that code must close the record: 21 for a line, 40 for a
// circle, 51 for an arc. Anything after it is left for the main loop.
void Dxf_Reader::Read_Entity(int kind, const char* last_code) {
    static const char* const names[] = {"LINE", "CIRCLE", "ARC"};
    TItem it;
    it.kind = TItem::shape;
    it.own_box = true;
    it.box = TDxfBox::Empty();
    TLineRec& r = it.rec; // every field zero
    r.kind = static_cast<std::uint8_t>(kind);
    const std::size_t start = pairs_.Value_Line();
    // The record starts on the line before its first value.
    it.line = static_cast<std::uint32_t>(start > 0 ? start - 1 : 0);
    for (;;) {
        if (!pairs_.Read(code_, value_))
            throw Skorva_Error(Err::dxf_ends_inside_entity, {names[kind], std::to_string(it.line)});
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

bool Dxf_Reader::Read_Insert() {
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
    // A zero scale would collapse the block to a point, so it is refused naming the line and
    // block.
    if (ins.sx == 0.0 || ins.sy == 0.0)
        throw Skorva_Error(Err::dxf_insert_zero_scale, {std::to_string(it.line), ins.block});
    it.ref = static_cast<std::uint32_t>(inserts_.size());
    inserts_.push_back(std::move(ins));
    Store(std::move(it));
    return true;
}

// Opens the block: items stored from now on go into it until ENDBLK files it by folded name.
bool Dxf_Reader::Read_Block() {
    auto b = std::make_unique<TBlock>();
    Read_Body([&](const std::string& c, const std::string&) {
        if (c == "2") b->name = value_;
        if (c == "10") b->base_x = Length();
        if (c == "20") b->base_y = Length();
    });
    block_ = std::move(b);
    return true;
}

bool Dxf_Reader::Read_Layer() {
    std::string name;
    TLayerState s;
    Read_Body([&](const std::string& c, const std::string& val) {
        if (c == "2") name = val;
        // A negative colour marks the layer off; bit 1 of the flags marks it frozen.
        if (c == "62") s.off = Integer(Err::about_dxf_colour) < 0;
        if (c == "70") s.frozen = (Integer(Err::about_dxf_layer_flag) & 1) != 0;
    });
    layers_[Fold(name)] = s;
    // Once any layer is hidden, Hidden and Frozen look up each entity's layer.
    any_hidden_ = any_hidden_ || s.off || s.frozen;
    return true;
}

bool Dxf_Reader::Read_Unread(std::string type) { // a copy: value_ moves on
    TItem it;
    it.kind = TItem::unread;
    it.line = static_cast<std::uint32_t>(pairs_.Code_Line());
    Read_Body([&](const std::string& c, const std::string&) {
        if (c == "8") it.layer = Layer_Id(value_);
        if (c == "67") it.paper = num_text::Parse_Int(value_).value_or(0) == 1;
    });
    // The annotation's pairs are consumed, but it is neither stored nor counted.
    if (Is_Annotation(type)) return true;
    it.ref = static_cast<std::uint32_t>(unread_types_.size());
    unread_types_.push_back(std::move(type));
    Store(std::move(it));
    return true;
}

bool Dxf_Reader::Read_Insunits() {
    if (!pairs_.Read(code_, value_)) {
        at_end_ = true;
        return true;
    }
    if (code_ == "70") {
        content_.insunits = num_text::Parse_Int(value_).value_or(0);
        // Returns false only when group 70 was used; any other pair is left for the main loop.
        return false; // this pair is used: the main loop reads on
    }
    return true; // a pair of something else: handle it in the main loop
}

double Dxf_Reader::Length() {
    const auto v = num_text::Parse_Float_Point(value_);
    if (!v) Bad_Value(Err::about_dxf_coordinate, false);
    // The drawing unit's scale can overflow a large value, for instance 1e308 read in millimetres
    // times 1000; that is refused as a bad coordinate.
    const double scaled = *v * scale_;
    if (!std::isfinite(scaled)) Bad_Value(Err::about_dxf_coordinate, false);
    return scaled;
}

double Dxf_Reader::Angle() {
    const auto v = num_text::Parse_Float_Point(value_);
    if (!v) Bad_Value(Err::about_dxf_angle, false);
    return *v;
}

double Dxf_Reader::Factor(Err what) {
    const auto v = num_text::Parse_Float_Point(value_);
    if (!v) Bad_Value(what, false);
    return *v;
}

double Dxf_Reader::Bulge() {
    const auto v = num_text::Parse_Float_Point(value_);
    if (!v) Bad_Value(Err::about_dxf_bulge, false);
    return *v;
}

int Dxf_Reader::Integer(Err what) {
    const auto v = num_text::Parse_Int(value_);
    if (!v) Bad_Value(what, true);
    return *v;
}

// The error carries the text that failed to parse, the line of the value and the group code, with
// what the value was meant to be.
void Dxf_Reader::Bad_Value(Err what, bool integer) {
    Convert_Error e(integer ? Err::not_an_int : Err::not_a_float, {value_});
    e.Add_Context(Err::ctx_drawing_line, {std::to_string(pairs_.Value_Line())});
    e.Add_About(what, {code_});
    throw e;
}

} // namespace dxf_read

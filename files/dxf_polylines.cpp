// The DXF reader's polylines (LWPOLYLINE, POLYLINE with its VERTEXes): their
// segments as lines, and as arcs where a bulge bends them.
#include "files/dxf_reader.h"

namespace dxf_read {

// Reads one LWPOLYLINE's groups. Each "10" starts a new vertex, and a following "20" or "42" fills
// in the last vertex started. It returns true because Read_Body has already moved on to the next
// "0" pair.
bool Dxf_Reader::Read_Lwpolyline() {
    TItem head;
    head.line = static_cast<std::uint32_t>(pairs_.Code_Line());
    std::vector<TVertex> vertices;
    // A value of -1 means no "90" group was read, so the vertex count is not checked at all.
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
            // The limit is checked before each push, so the list never holds more than
            // dxf_max_lines vertices, and Polyline_Fault throws once it is reached.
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
    const bool count_short = announced >= 0 && announced != static_cast<long long>(vertices.size());
    const bool y_missing =
        std::any_of(vertices.begin(), vertices.end(), [](const TVertex& v) { return !v.has_y; });
    // When the file ended inside the entity, a short count or a missing y is reported as a cut-off
    // polyline. This check must come before the two more specific ones below.
    if (at_end_ && (count_short || y_missing))
        Polyline_Fault(head, "LWPOLYLINE", Err::dxf_polyline_cut_off);
    if (y_missing) Polyline_Fault(head, "LWPOLYLINE", Err::dxf_vertex_without_y);
    if (count_short)
        Polyline_Fault(head, "LWPOLYLINE", Err::dxf_vertex_count_short,
                       {std::to_string(announced), std::to_string(vertices.size())});
    // Bit 1 of group 70 closes the polyline, which adds a segment from the last vertex back to the
    // first.
    Add_Polyline(head, vertices, (flags & 1) != 0);
    return true;
}

// Reads the POLYLINE's own groups, then one VERTEX after another, then the SEQEND that has to
// follow them.
bool Dxf_Reader::Read_Polyline() {
    TItem head;
    head.line = static_cast<std::uint32_t>(pairs_.Code_Line());
    int flags = 0;
    Read_Body([&](const std::string& c, const std::string&) {
        if (Common_Group(head, c)) return;
        if (c == "70") flags = Integer(Err::about_dxf_polyline_flag);
    });
    std::vector<TVertex> vertices;
    // Each Read_Body stops at the next "0" pair, so code_ and value_ then name the entity that
    // comes next.
    while (!at_end_ && code_ == "0" && value_ == "VERTEX") {
        TVertex v;
        int vflags = 0;
        Read_Body([&](const std::string& c, const std::string&) {
            // Unlike LWPOLYLINE, a VERTEX without a 10 or 20 group is not refused: that coordinate
            // stays 0.
            if (c == "10") v.x = Length();
            if (c == "20") v.y = Length();
            if (c == "42") v.bulge = Bulge();
            if (c == "70") vflags = Integer(Err::about_dxf_vertex_flag);
        });
        // the frame of a spline-fit polyline is not part of its path
        if (vflags & 16) continue;
        // Vertices skipped by flag 16 do not count towards this limit.
        if (vertices.size() >= std::size_t(dxf_max_lines))
            Polyline_Fault(head, "POLYLINE", Err::dxf_too_many_vertices);
        vertices.push_back(v);
    }
    if (at_end_ || code_ != "0" || value_ != "SEQEND") {
        // An end of input, or an EOF value, means the SEQEND is missing. Any other entity is named
        // in the not-ended fault.
        if (at_end_ || value_ == "EOF")
            Polyline_Fault(head, "POLYLINE", Err::dxf_polyline_no_seqend);
        Polyline_Fault(head, "POLYLINE", Err::dxf_polyline_not_ended, {value_});
    }
    Skip_Body(); // the SEQEND's own groups
    // When bit 8 is set together with 16 or 64, the item is named "3-D". The stored item keeps the
    // head's line and layer, and ref indexes unread_types_.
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

// Each vertex's bulge shapes the segment from it to the next vertex. Three vertices give segments
// 0-1 and 1-2, plus 2-0 when the polyline is closed, by way of the modulo. A polyline with fewer
// than two vertices adds nothing.
void Dxf_Reader::Add_Polyline(const TItem& head, const std::vector<TVertex>& v, bool closed) {
    const std::size_t n = v.size();
    if (n < 2) return;
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const TVertex& p = v[i];
        const TVertex& q = v[(i + 1) % n];
        // Points are compared exactly, so only zero-length segments are dropped.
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
            // ref is the index of the end points pushed just after it.
            it.ref = static_cast<std::uint32_t>(bulge_ends_.size());
            bulge_ends_.push_back({p.x, p.y, q.x, q.y});
        }
        Store(std::move(it));
    }
}

bool Dxf_Reader::Shallow(const TVertex& p, const TVertex& q) {
    if (p.bulge == 0.0) return true;
    // For example, b = 0.001 on a chord of 2 gives a sagitta of 0.001.
    const double sagitta = std::fabs(p.bulge) * std::hypot(q.x - p.x, q.y - p.y) / 2;
    return sagitta < shallow_bulge;
}

void Dxf_Reader::Bulge_Arc(const TItem& head, const TVertex& p, const TVertex& q, TLineRec& r) {
    const double b = p.bulge;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double chord = std::hypot(dx, dy);
    const double half = chord / 2;
    // Take p = (0,0), q = (2,0) and b = 1. Then half = 1, h = 0 and the radius is 1, so the centre
    // is (1,0). a_p is 180 and a_q is 0, so the arc runs from 180 to 0 through 270.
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
    // A chord so short, or a bulge so large, that the arithmetic overflows or divides by zero
    // leaves a non-finite value, and that is refused here.
    for (double value : {r.centre_x, r.centre_y, r.radius, r.angle_start, r.angle_end})
        if (!std::isfinite(value))
            Polyline_Fault(head, "POLYLINE", Err::dxf_bulge_out_of_range,
                           {num_text::Format_Csv(b)});
}

// Always throws. The context names the entity type and the line where the entity starts.
void Dxf_Reader::Polyline_Fault(const TItem& head, const char* type, Err what,
                                std::vector<std::string> values) {
    Skorva_Error e(what, std::move(values));
    e.Add_Context(Err::ctx_dxf_entity, {type, std::to_string(head.line)});
    throw e;
}

} // namespace dxf_read

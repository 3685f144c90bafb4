// The DXF reader's last stage: model space expanded through the blocks'
// inserts into the lines, arcs and circles the caller gets, each with its box,
// on the layers that are shown, within the limits of work and size.
#include "files/dxf_reader.h"

namespace dxf_read {

// The box takes both ends plus every axis extreme (angle 0, 90, 180 or 270) that lies within the
// arc's counter-clockwise sweep. With start 350 and end 10 the span is 20; for k = 0, d =
// fmod(-350, 360) + 360 = 10 ≤ 20, so the rightmost point centre_x + radius is added. Equal start
// and end give a span of 360, the whole circle.
void Dxf_Reader::Grow_Arc(TDxfBox& b, const TLineRec& r, double fx, double fy, double tx,
                          double ty) const {
    Grow_X(b, fx), Grow_X(b, tx), Grow_Y(b, fy), Grow_Y(b, ty);
    const double a = r.angle_start, e = r.angle_end;
    const double span = e > a ? e - a : e + 360.0 - a;
    const double px[] = {r.centre_x + r.radius, r.centre_x, r.centre_x - r.radius, r.centre_x};
    const double py[] = {r.centre_y, r.centre_y + r.radius, r.centre_y, r.centre_y - r.radius};
    for (int k = 0; k < 4; ++k) {
        double d = std::fmod(90.0 * k - a, 360.0);
        if (d < 0) d += 360.0;
        // Written as !(d <= span), so a NaN angle skips the point as well.
        if (!(d <= span)) continue;
        if (!std::isfinite(px[k]) || !std::isfinite(py[k])) Circle_Too_Large();
        Grow_X(b, px[k]), Grow_Y(b, py[k]);
    }
}

void Dxf_Reader::Circle_Too_Large() const {
    Skorva_Error e(Err::dxf_circle_too_large);
    e.Add_Context(Err::ctx_drawing_line, {std::to_string(pairs_.Value_Line())});
    throw e;
}

void Dxf_Reader::Grow_Circle(TDxfBox& b, double cx, double cy, double r) const {
    const double x1 = cx - r, x2 = cx + r, y1 = cy - r, y2 = cy + r;
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2))
        Circle_Too_Large();
    Grow_X(b, x1), Grow_X(b, x2), Grow_Y(b, y1), Grow_Y(b, y2);
}

// A layer missing from the table counts as shown; off or frozen hides its lines, arcs, circles and
// unread entities.
bool Dxf_Reader::Hidden(const std::string& layer) const {
    if (!any_hidden_) return false; // the usual drawing: no lookup per entity
    const auto it = layers_.find(Fold(layer));
    return it != layers_.end() && (it->second.off || it->second.frozen);
}

// Only a frozen layer stops an insert; the block's own items are then judged by Hidden on their
// own layers.
bool Dxf_Reader::Frozen(const std::string& layer) const {
    if (!any_hidden_) return false;
    const auto it = layers_.find(Fold(layer));
    return it != layers_.end() && it->second.frozen;
}

// Expand runs once to apply every limit and the bars check. When lines are wanted, all counters
// and content are reset and a second pass stores the records, reserving the count the first pass
// summed into lines_needed_. insunits is kept because it comes from the header, not from Expand.
void Dxf_Reader::Resolve() {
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
        // An empty caller vector takes the records by swap, without a copy.
        if (lines_->empty())
            lines_->swap(read_);
        else
            lines_->insert(lines_->end(), read_.begin(), read_.end());
    }
    Merge(box_, read_box_);
}

// Each top-level item starts with the identity transform, its own layer and colour and an empty
// block stack. Items marked paper space (group 67 equal to 1) are skipped.
void Dxf_Reader::Expand() {
    std::vector<std::string> stack;
    for (const TItem& it : model_) {
        if (it.paper) continue;
        Emit(it, TTransform{}, layer_names_[it.layer], it.rec.colour, stack);
    }
}

void Dxf_Reader::Emit(const TItem& it, const TTransform& t, const std::string& layer, int colour,
                      std::vector<std::string>& stack) {
    // work_ counts every item and every array cell of an insert, so even a block inserted by huge
    // arrays or deep chains is stopped. entities_ counts only the items that are not inserts.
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

void Dxf_Reader::Emit_Shape(const TItem& it, const TTransform& t, const std::string& layer,
                            int colour) {
    TLineRec r = it.rec;
    r.colour = colour;
    TDxfBox box = it.box;
    const bool moved = !t.Identity();
    if (moved) {
        // A line moves both ends. An arc or circle needs equal scales: unequal ones would make an
        // ellipse, which is refused naming the block. The radius then scales by hypot(a, c), which
        // is |sx|.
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
            // A negative determinant is a mirror, so the arc's angles swap and reflect. Mirrored
            // by sx = -1: a = -1, c = 0, phi = 180; an arc from 10 to 80 becomes 100 to 170, which
            // is 80 to 10 reflected about the y axis.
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
    // The box read with the entity holds only while the entity has not moved; otherwise it is
    // rebuilt from the transformed record.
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
    // A transform can overflow coordinates that were finite when read, so every value is checked
    // after it.
    for (double v : {r.x_pocz, r.y_pocz, r.x_kon, r.y_kon, r.centre_x, r.centre_y, r.radius})
        if (!std::isfinite(v))
            throw Skorva_Error(Err::dxf_entity_out_of_range, {std::to_string(it.line)});
    if (r.kind == 1) {
        const std::string key = Fold(layer);
        // A layer is listed once by its folded name, in the spelling of the first circle found on
        // it.
        if (circle_layer_keys_.insert(key).second) content_.circle_layers.push_back(layer);
        // Circles on the bars layer become bars, not lines: the return keeps them out of the
        // lines, the counts and the box.
        if (!bars_layer_.empty() && key == bars_layer_) {
            if (content_.bars.size() >= std::size_t(max_bars))
                throw Skorva_Error(Err::dxf_bars_layer_too_many,
                                   {bars_layer_name_, std::to_string(max_bars)});
            // its area, pi r^2 in cm^2, must be a number
            if (!std::isfinite(angles::pi * r.radius * r.radius * 1e4)) {
                Skorva_Error e(Err::dxf_bar_radius_too_large, {num_text::Format_General(r.radius)});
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
    // The limit is checked against the most chords an entity can become, so an arc always counts
    // 73.
    chords_ += r.kind == 0 ? 1 : 73; // an arc gets at most 72 chords (73 with a short last one)
    if (chords_ > dxf_max_lines)
        throw Skorva_Error(Err::dxf_too_many_lines, {std::to_string(dxf_max_lines)});
    Merge(read_box_, box);
}

void Dxf_Reader::Emit_Insert(const TItem& it, const TTransform& t, const std::string& layer,
                             int colour, std::vector<std::string>& stack) {
    const TInsert& ins = inserts_[it.ref];
    const std::string key = Fold(ins.block);
    // Blocks named *PAPER_SPACE... hold a layout, not the model, and are left out.
    if (key.rfind("*PAPER_SPACE", 0) == 0) return; // a paper-space layout
    const auto found = blocks_.find(key);
    if (found == blocks_.end())
        throw Skorva_Error(Err::dxf_block_undefined, {std::to_string(it.line), ins.block});
    // The stack holds the folded names of the blocks being expanded, so a block that inserts
    // itself, directly or through others, is refused instead of recursing without end.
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
            // The offset subtracts the transformed base point, so the block's base lands on the
            // cell's insertion point. Rotation 0, scales 1, base (2, 3), insert at (10, 0), column
            // 1 with step 5: e = 10 + 5 - 2 = 13 and f = -3, which moves (2, 3) to (15, 0).
            own.e = ins.x + cr * ox - sr * oy - (own.a * block.base_x + own.b * block.base_y);
            own.f = ins.y + sr * ox + cr * oy - (own.c * block.base_x + own.d * block.base_y);
            own.uniform = Same_Size(ins.sx, ins.sy);
            own.odd_block = ins.block;
            const TTransform whole = t.After(own);
            for (const TItem& sub : block.items) {
                // An item of layer id 0 takes the insert's layer, and one of colour 0 takes the
                // insert's colour.
                const std::string& sub_layer = sub.layer == 0 ? layer : layer_names_[sub.layer];
                const int sub_colour = sub.rec.colour == 0 ? colour : sub.rec.colour;
                Emit(sub, whole, sub_layer, sub_colour, stack);
            }
        }
    }
    stack.pop_back();
}

void Dxf_Reader::Too_Much_Work() {
    throw Skorva_Error(Err::dxf_inserts_too_many, {std::to_string(work_limit)});
}

// The scales are compared with a relative tolerance and without their signs: sx = 2 with sy = -2
// is uniform, a mirror.
bool Dxf_Reader::Same_Size(double sx, double sy) {
    return std::fabs(std::fabs(sx) - std::fabs(sy)) <=
           1e-12 * std::max(std::fabs(sx), std::fabs(sy));
}

} // namespace dxf_read

/*
 * Reads and writes a section's data file in two formats: CR LF text lines and an XML document
 * under the root element dane_skorva. It also writes the M-N results file. The text reader splits
 * bounded input into lines and walks them with Text_Cursor; the XML reader indexes the root's
 * child elements by name with Xml_Children. Both readers pass every count through the same checks
 * before anything is reserved or resized, and both normalise the bar count. The writers first
 * refuse non-finite numbers and clamp the bar rows; saving by path formats the whole file before
 * Write_File_Atomically is called.
 */
#include "files/unt_pliki.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>

#include "files/loads_element_xml.h"
#include "files/standard_inputs_xml.h"

#include "files/atomic_write.h"
#include "files/bounded_read.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

// Lines of a text file. A line ends at LF; a CR before the LF is dropped,
// so files with either line end read the same.
std::vector<std::string_view> Split_Lines(const std::string& content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        // next is taken before end is replaced, so a final LF ends the last line without adding an
        // empty one: "a\nb\n" gives two lines, while "a\n\nb" gives an empty middle line.
        const std::size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos) end = content.size();
        std::string_view line(content.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // lines.size() + 1 is the 1-based number of the line being checked, since each earlier
        // line has already been pushed.
        if (line.find('\0') != std::string_view::npos)
            throw Skorva_Error(Err::file_line_nul, {std::to_string(lines.size() + 1)});
        // The limit applies after the CR is dropped, so a line ending in CR LF may hold one more
        // byte of input.
        if (line.size() > data_file_max_line)
            throw Skorva_Error(Err::file_line_too_long, {std::to_string(lines.size() + 1),
                                                         std::to_string(data_file_max_line)});
        lines.push_back(line);
        start = next;
    }
    return lines;
}

// Only space and tab separate tokens; any other character, a vertical tab included, is part of a
// count's token.
bool Is_Blank(char c) {
    return c == ' ' || c == '\t';
}

// Hands out the lines in order; pos_ indexes the next unread line. The cursor keeps a reference to
// the vector, whose views point into the caller's content, so both must outlive it.
class Text_Cursor {
public:
    explicit Text_Cursor(const std::vector<std::string_view>& lines) : lines_(lines) {}

    // The 1-based number of the line the next read will take, used to place errors.
    std::size_t Line_Number() const { return pos_ + 1; }
    // The lines not yet consumed, used as the room left for what a count announces.
    std::size_t Remaining() const { return lines_.size() - pos_; }

    // The line is returned exactly as written, blanks included, which is how the window's texts
    // are carried.
    std::string_view Whole(const TErrorPart& what) {
        if (pos_ >= lines_.size()) Ends_Early(what);
        return lines_[pos_++];
    }

    double Real(const TErrorPart& what) {
        // The number is taken before Whole advances, so an error names the line of the value and
        // not the line after it.
        const std::size_t n = Line_Number();
        const std::string_view text = Whole(what);
        if (auto v = num_text::Parse_Float(text)) return *v;
        // Raise never returns, so no value is needed after it.
        Raise(Convert_Error(Err::not_a_float, {std::string(text)}), n, what);
    }

    // A count: blanks and empty lines before it are skipped, it ends at the
    // next blank or the line end, and the rest of its line is ignored.
    int Count(const TErrorPart& what) {
        for (;;) {
            if (pos_ >= lines_.size()) Ends_Early(what);
            const std::string_view line = lines_[pos_];
            std::size_t a = 0;
            while (a < line.size() && Is_Blank(line[a]))
                ++a;
            if (a == line.size()) {
                ++pos_;
                continue;
            }
            std::size_t b = a;
            while (b < line.size() && !Is_Blank(line[b]))
                ++b;
            const std::string_view token = line.substr(a, b - a);
            // Taken before advancing, so a bad token is reported at its own line, not at any blank
            // line skipped before it. For "  12 x" the token runs from 2 to 4, "12", and 12 is
            // returned.
            const std::size_t n = Line_Number();
            ++pos_;
            if (auto v = num_text::Parse_Int(token)) return *v;
            Raise(Convert_Error(Err::not_an_int, {std::string(token)}), n, what);
        }
    }

    // Raises e at line `line`, noting what the value was meant to be.
    template <class E> [[noreturn]] static void Raise(E e, std::size_t line) {
        // The line context is added last, after any note of what the value was.
        e.Add_Context(Err::ctx_line, {std::to_string(line)});
        throw e;
    }
    template <class E>
    [[noreturn]] static void Raise(E e, std::size_t line, const TErrorPart& what) {
        e.Add_About(what.code, what.values);
        Raise(std::move(e), line);
    }

private:
    // The number given is the file's total line count, not the position reached.
    [[noreturn]] void Ends_Early(const TErrorPart& what) const {
        Skorva_Error e(Err::file_ends_early, {std::to_string(lines_.size())});
        e.Add_About(what.code, what.values);
        throw e;
    }
    const std::vector<std::string_view>& lines_;
    std::size_t pos_ = 0;
};

// The bar count as the window's up-down takes it: below 0 it is 0, above the
// 50 bar editors it is an error.
int Checked_Bar_Count(int count, const TErrorPart& where) {
    // A negative count is accepted as none: -3 gives 0 bars.
    if (count < 0) return 0;
    if (count > max_bars) {
        Skorva_Error e(Err::data_too_many_bars, {std::to_string(count), std::to_string(max_bars)});
        // where is the line or element holding the count, so the message points into the file.
        e.Add_Context(where.code, where.values);
        throw e;
    }
    return count;
}

// What is left of a file to describe what a count announces: `left` text
// lines or elements, of which one contour line takes `per_line`.
struct TRoom {
    // For text, the lines still unread after the count; for XML, all element children of the root,
    // which is an upper bound and not an exact match.
    std::size_t left;
    // Text uses 4 (one coordinate per line), XML uses 1 (one linia_nr_ element per contour line).
    std::size_t per_line;
    bool xml;

    // Compared in 64 bits, so m + 1 or 4 * L cannot wrap even at INT_MAX.
    bool Holds(std::uint64_t items_of_lines) const { return items_of_lines <= left; }
    // "{0} openings cannot be held by the {1} lines that follow" and its kin.
    Err Openings_Code() const {
        return xml ? Err::xml_openings_do_not_fit : Err::data_openings_do_not_fit;
    }
    Err Lines_Code() const { return xml ? Err::xml_lines_do_not_fit : Err::data_lines_do_not_fit; }
};

// Raises code at the place `where` (the line or element of the count),
// noting what the count is.
[[noreturn]] void Count_Fault(const TErrorPart& where, Err code, std::vector<std::string> values,
                              const std::optional<TErrorPart>& about = std::nullopt) {
    // The note on what the count is goes on before the place, matching the order
    // Text_Cursor::Raise uses.
    Skorva_Error e(code, std::move(values));
    if (about) e.Add_About(about->code, about->values);
    e.Add_Context(where.code, where.values);
    throw e;
}

// The counts of the contour, checked by both readers in the same words before
// anything is reserved; `where` names the line or element of the count.
void Check_Opening_Count(int m, const TErrorPart& where, const TRoom& room) {
    // A negative count is refused before the m + 1 below, which is then at least 1.
    if (m < 0)
        Count_Fault(where, Err::data_negative_count, {std::to_string(m)},
                    TErrorPart{Err::about_openings, {}});
    // Every region needs at least its line count.
    if (!room.Holds(std::uint64_t(m) + 1))
        Count_Fault(where, room.Openings_Code(), {std::to_string(m), std::to_string(room.left)});
}

void Check_Region_Line_Count(int n, const TErrorPart& where, const TErrorPart& about) {
    if (n < 0) Count_Fault(where, Err::data_negative_count, {std::to_string(n)}, about);
}

// region_sum is 64-bit, so adding up to INT_MAX + 1 region counts cannot overflow.
void Check_Line_Count(int L, std::int64_t region_sum, const TErrorPart& where, const TRoom& room) {
    if (L < 0)
        Count_Fault(where, Err::data_negative_count, {std::to_string(L)},
                    TErrorPart{Err::about_all_lines, {}});
    // L may exceed the sum of the region counts, but not fall below it: regions 3 and 4 with L = 6
    // are refused.
    if (region_sum > L)
        Count_Fault(where, Err::data_regions_exceed_lines,
                    {std::to_string(region_sum), std::to_string(L)});
    // In text each contour line takes four lines, so L = 10 needs at least 40 unread lines. Only
    // then is the resize by L done.
    if (!room.Holds(room.per_line * std::uint64_t(L)))
        Count_Fault(where, room.Lines_Code(), {std::to_string(L), std::to_string(room.left)});
}

// A value that is not a number would make a file that cannot be read back.
void Check_Finite(const TDataFile& d) {
    // Only the box and the line coordinates are numbers here; the strength and bar values are
    // texts written as they stand.
    const TDataTexts& t = d.texts;
    bool ok = std::isfinite(t.box_Xmin) && std::isfinite(t.box_Ymin) && std::isfinite(t.box_Xmax) &&
              std::isfinite(t.box_Ymax);
    for (const TLineRec& r : d.contour.contour_lines)
        ok = ok && std::isfinite(r.x_pocz) && std::isfinite(r.y_pocz) && std::isfinite(r.x_kon) &&
             std::isfinite(r.y_kon);
    // Checked before any output is built, so nothing is written for a record that fails.
    if (!ok) throw Skorva_Error(Err::data_not_finite);
}

// Rows to write for the bar count text of the window.
int Bars_To_Write(const TDataTexts& t) {
    // The count text must be a whole number; outside 0..max_bars it is clamped for the rows, but
    // licz_pret itself is still written unchanged. "-2" writes "-2" and no rows, which the readers
    // take back as 0 bars.
    const auto n = num_text::Parse_Int(t.licz_pret);
    if (!n) throw Skorva_Error(Err::data_bar_count_not_whole, {t.licz_pret});
    return std::clamp(*n, 0, max_bars);
}

// A static object, so the reference Bar_Row returns for a missing row stays valid.
const std::array<std::string, 3> empty_bar{};

const std::array<std::string, 3>& Bar_Row(const TDataTexts& t, int i) {
    // A row past the stored bars is written as three empty texts, so the row count always follows
    // licz_pret.
    return std::size_t(i) < t.bars.size() ? t.bars[std::size_t(i)] : empty_bar;
}

} // namespace

TDataFile Default_Data_File() {
    TDataFile d;
    Default_Section(d.contour, d.texts);
    return d;
}

TDataFile Loaded_Section(const TDataFile& loaded, const std::string& path,
                         const TDataTexts& current, const TTab_Obiekt_LCA& current_lines) {
    const auto count = num_text::Parse_Int(loaded.texts.licz_pret);
    // The bar count must be a whole number within 0..max_bars and equal to the rows present. Both
    // readers make licz_pret agree with bars, so this refuses records built otherwise.
    if (!count || *count < 0 || *count > max_bars ||
        std::size_t(*count) != loaded.texts.bars.size()) {
        Skorva_Error e(Err::data_bar_count_mismatch,
                       {loaded.texts.licz_pret, std::to_string(max_bars)});
        e.Add_Context(Err::ctx_file, {path});
        throw e;
    }
    TDataFile d;
    d.texts = loaded.texts;
    // The subdivisions podzX and podzY are kept from the current window, not taken from the file.
    d.texts.podzX = current.podzX;
    d.texts.podzY = current.podzY;
    d.contour = loaded.contour;
    d.loads = loaded.loads;
    d.standard = loaded.standard;
    // Colours are copied by index for lines present on both sides; extra loaded lines keep the
    // colour they have in loaded.
    const std::size_t kept = std::min(d.contour.contour_lines.size(), current_lines.size());
    for (std::size_t i = 0; i < kept; ++i)
        d.contour.contour_lines[i].colour = current_lines[i].colour;
    return d;
}

// ---------------------------------------------------------------- text format

TDataFile Read_Data_Text(std::istream& in) {
    // Input is refused past data_file_max_bytes or a line longer than data_file_max_line before
    // any parsing.
    const std::string content = Read_Bounded(in, data_file_max_bytes, data_file_max_line);
    const std::vector<std::string_view> lines = Split_Lines(content);
    Text_Cursor c(lines);
    TDataFile d;
    TDataTexts& t = d.texts;
    // The four strength values are whole lines kept as text; they are not checked as numbers here.
    t.fck = c.Whole({Err::about_fck, {}});
    t.wsp = c.Whole({Err::about_wsp, {}});
    t.fyd = c.Whole({Err::about_fyd, {}});
    t.Es = c.Whole({Err::about_Es, {}});
    t.box_Xmin = c.Real({Err::about_box, {"Xmin"}});
    t.box_Ymin = c.Real({Err::about_box, {"Ymin"}});
    t.box_Xmax = c.Real({Err::about_box, {"Xmax"}});
    t.box_Ymax = c.Real({Err::about_box, {"Ymax"}});

    // at is the line where the search for the count starts; Count skips blank lines, so a count
    // after empty lines is reported at the first of them.
    std::size_t at = c.Line_Number();
    const int m = c.Count({Err::about_openings, {}});
    // Remaining is taken after the count's line is consumed, so only the lines that follow are
    // counted as room.
    Check_Opening_Count(m, {Err::ctx_line, {std::to_string(at)}}, TRoom{c.Remaining(), 4, false});
    std::vector<int> regions;
    // Reserved only after the room check, so a huge m is refused before any allocation.
    regions.reserve(std::size_t(m) + 1);
    std::int64_t region_sum = 0;
    // k = 0 reads the outer region's line count and k = 1..m each opening's, giving m + 1 counts
    // in all.
    for (int k = 0; k <= m; ++k) {
        at = c.Line_Number();
        const TErrorPart what = k == 0 ? TErrorPart{Err::about_outer_lines, {}}
                                       : TErrorPart{Err::about_opening_lines, {std::to_string(k)}};
        const int n = c.Count(what);
        Check_Region_Line_Count(n, {Err::ctx_line, {std::to_string(at)}}, what);
        region_sum += n;
        regions.push_back(n);
    }
    at = c.Line_Number();
    const int L = c.Count({Err::about_all_lines, {}});
    // The room is measured again after the region counts, so L is checked against the lines
    // actually left.
    Check_Line_Count(L, region_sum, {Err::ctx_line, {std::to_string(at)}},
                     TRoom{c.Remaining(), 4, false});
    d.contour.region_lines = std::move(regions);
    // The room check above bounds L by the file size, so this resize cannot be driven by the count
    // alone.
    d.contour.contour_lines.resize(std::size_t(L));
    for (int i = 0; i < L; ++i) {
        TLineRec& r = d.contour.contour_lines[std::size_t(i)];
        const std::string n = std::to_string(i + 1);
        // Each contour line is four lines in the order x_pocz, y_pocz, x_kon, y_kon; n is its
        // 1-based number for messages.
        r.x_pocz = c.Real({Err::about_line_coordinate, {"x_pocz", n}});
        r.y_pocz = c.Real({Err::about_line_coordinate, {"y_pocz", n}});
        r.x_kon = c.Real({Err::about_line_coordinate, {"x_kon", n}});
        r.y_kon = c.Real({Err::about_line_coordinate, {"y_kon", n}});
    }

    at = c.Line_Number();
    const TErrorPart bar_count{Err::about_bar_count, {}};
    // Unlike the contour counts, the bar count must fill its whole line: "3 bars" fails here,
    // where Count would take 3.
    const std::string_view count_text = c.Whole(bar_count);
    const auto count = num_text::Parse_Int(count_text);
    if (!count)
        Text_Cursor::Raise(Convert_Error(Err::not_an_int, {std::string(count_text)}), at,
                           bar_count);
    const int B = Checked_Bar_Count(*count, {Err::ctx_line, {std::to_string(at)}});
    // licz_pret is rewritten from B, so a file saying -1 loads with "0" and no rows.
    t.licz_pret = std::to_string(B);
    t.bars.resize(std::size_t(B));
    // Each bar is three lines of text (X, Y, area), kept verbatim; any lines after the last bar
    // are ignored.
    for (int j = 0; j < B; ++j) {
        const std::string n = std::to_string(j + 1);
        t.bars[std::size_t(j)][0] = c.Whole({Err::about_bar_x, {n}});
        t.bars[std::size_t(j)][1] = c.Whole({Err::about_bar_y, {n}});
        t.bars[std::size_t(j)][2] = c.Whole({Err::about_bar_area, {n}});
    }
    return d;
}

namespace {

// The text format of a data file, whole.
std::string Data_Text(const TDataFile& d) {
    // Both checks come before any text is built, so a failing record yields no partial string.
    Check_Finite(d);
    const TDataTexts& t = d.texts;
    const int B = Bars_To_Write(t);
    std::string s;
    // Every value, the last included, ends in CR LF.
    auto line = [&](std::string_view v) {
        s.append(v);
        s.append("\r\n");
    };
    line(t.fck);
    line(t.wsp);
    line(t.fyd);
    line(t.Es);
    line(num_text::Format_General(t.box_Xmin));
    line(num_text::Format_General(t.box_Ymin));
    line(num_text::Format_General(t.box_Xmax));
    line(num_text::Format_General(t.box_Ymax));
    const auto& regions = d.contour.region_lines;
    // The opening count is one less than the regions. An empty list writes 0 openings plus a
    // single outer count of 0, so the reader still finds the m + 1 = 1 count it expects.
    line(std::to_string(regions.empty() ? 0 : regions.size() - 1));
    if (regions.empty()) line("0");
    for (int n : regions)
        line(std::to_string(n));
    // The line count is the stored lines, not the sum of the regions; the reader only needs the
    // sum not to exceed it.
    line(std::to_string(d.contour.contour_lines.size()));
    for (const TLineRec& r : d.contour.contour_lines) {
        line(num_text::Format_General(r.x_pocz));
        line(num_text::Format_General(r.y_pocz));
        line(num_text::Format_General(r.x_kon));
        line(num_text::Format_General(r.y_kon));
    }
    line(t.licz_pret);
    for (int j = 0; j < B; ++j)
        for (const std::string& v : Bar_Row(t, j))
            line(v);
    return s;
}

} // namespace

// The whole text is built before the stream is touched, so a check failure writes nothing to out.
void Write_Data_Text(std::ostream& out, const TDataFile& d) {
    const std::string s = Data_Text(d);
    out.write(s.data(), std::streamsize(s.size()));
}

// ----------------------------------------------------------------- XML format

namespace {

// Looks up the root's direct element children by name; other node kinds are skipped. The keys view
// names owned by the pugixml document, so the index must not outlive it.
class Xml_Children {
public:
    explicit Xml_Children(pugi::xml_node root) {
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            // Every element child is counted, repeated names and unknown elements included; TRoom
            // uses this as an upper bound.
            ++count_;
            by_name_.emplace(n.name(), n); // the first of a name is the one found
        }
    }
    std::size_t Count() const { return count_; }
    pugi::xml_node Get(const std::string& name) const {
        auto it = by_name_.find(name);
        if (it == by_name_.end()) throw Skorva_Error(Err::xml_element_missing, {name});
        return it->second;
    }
    // An element with no text gives an empty string, which then fails as a number or stays empty
    // as a value.
    std::string Text(const std::string& name) const { return Get(name).text().get(); }
    double Real(const std::string& name) const {
        const std::string v = Text(name);
        if (auto r = num_text::Parse_Float(v)) return *r;
        Convert_Error e(Err::not_a_float, {v});
        e.Add_Context(Err::ctx_element, {name});
        throw e;
    }
    // Used for counts; a range check is left to the count checks that follow.
    int Count_Value(const std::string& name) const {
        const std::string v = Text(name);
        if (auto r = num_text::Parse_Int(v)) return *r;
        Convert_Error e(Err::not_an_int, {v});
        e.Add_Context(Err::ctx_element, {name});
        throw e;
    }

private:
    std::unordered_map<std::string_view, pugi::xml_node> by_name_;
    std::size_t count_ = 0;
};

// Raises code at element `element` (a Convert_Error when `conversion`).
[[noreturn]] void Xml_Raise(Err code, std::vector<std::string> values, const std::string& element,
                            bool conversion = false) {
    // The flag keeps the Convert_Error type for conversion failures; both branches attach the
    // element name the same way.
    if (conversion) {
        Convert_Error e(code, std::move(values));
        e.Add_Context(Err::ctx_element, {element});
        throw e;
    }
    Skorva_Error e(code, std::move(values));
    e.Add_Context(Err::ctx_element, {element});
    throw e;
}

// A missing attribute and one that is not a number raise different errors; the second names both
// element and attribute.
double Line_Attribute(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) throw Skorva_Error(Err::xml_attribute_missing, {node.name(), name});
    if (auto r = num_text::Parse_Float(a.value())) return *r;
    Convert_Error e(Err::not_a_float, {a.value()});
    e.Add_Context(Err::ctx_attribute, {node.name(), name});
    throw e;
}

std::size_t Line_Of_Offset(const std::string& content, std::ptrdiff_t offset) {
    // The offset is clamped into the content, so a negative or past-end offset still gives a line.
    const std::size_t end =
        std::min(content.size(), std::size_t(std::max<std::ptrdiff_t>(offset, 0)));
    return std::size_t(std::count(content.begin(), content.begin() + std::ptrdiff_t(end), '\n')) +
           1;
}

// pugixml writes LF; the data files use CR LF throughout.
class Crlf_Writer : public pugi::xml_writer {
public:
    explicit Crlf_Writer(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        const char* p = static_cast<const char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // Each LF written by pugixml gets a CR before it, so the XML file shares the text
            // format's line ends.
            if (p[i] == '\n') out_.push_back('\r');
            out_.push_back(p[i]);
        }
    }

private:
    std::string& out_;
};

} // namespace

TDataFile Read_Data_Xml(std::istream& in) {
    // content outlives the document, and load_buffer copies the buffer, so the node names used as
    // keys stay valid while doc lives.
    const std::string content = Read_Bounded(in, data_file_max_bytes, 0);
    pugi::xml_document doc;
    // A value of blanks only is kept as it stands (the window's texts are
    // copied exactly); the indentation between elements is not a value.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        content.data(), content.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    // The parse offset is turned into a line number, the unit used by the text reader's messages.
    if (!parsed)
        throw Skorva_Error(Err::xml_not_well_formed,
                           {std::to_string(Line_Of_Offset(content, parsed.offset))});
    // A document has one root element; pugixml also reads a second one after
    // it, which no XML reader would, so it is refused here.
    int roots = 0;
    // Only elements count as roots, so comments or a declaration beside the root are allowed.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && ++roots == 2)
            throw Skorva_Error(Err::xml_second_root,
                               {std::to_string(Line_Of_Offset(content, n.offset_debug()))});
    // The root must be named dane_skorva; a different single root element is refused.
    const pugi::xml_node root = doc.child("dane_skorva");
    if (!root) throw Skorva_Error(Err::xml_no_root);
    const Xml_Children x(root);

    TDataFile d;
    TDataTexts& t = d.texts;
    t.fck = x.Text("fck");
    t.wsp = x.Text("wsp");
    t.fyd = x.Text("fyd");
    t.Es = x.Text("Es");
    t.box_Xmin = x.Real("Xmin");
    t.box_Ymin = x.Real("Ymin");
    t.box_Xmax = x.Real("Xmax");
    t.box_Ymax = x.Real("Ymax");

    // For XML the room is every element child of the root, and one element per contour line.
    const TRoom room{x.Count(), 1, true};
    const int m = x.Count_Value("ilosc_obszarow_srodek");
    Check_Opening_Count(m, {Err::ctx_element, {"ilosc_obszarow_srodek"}}, room);
    std::vector<int> regions;
    regions.reserve(std::size_t(m) + 1);
    std::int64_t region_sum = 0;
    // Names run from 1: ilosc_linii_obszaru_1 is the outer region and _k is opening k - 1, so
    // messages number openings as the text reader does.
    for (int k = 1; k <= m + 1; ++k) {
        const std::string name = "ilosc_linii_obszaru_" + std::to_string(k);
        const int n = x.Count_Value(name);
        Check_Region_Line_Count(
            n, {Err::ctx_element, {name}},
            k == 1 ? TErrorPart{Err::about_outer_lines, {}}
                   : TErrorPart{Err::about_opening_lines, {std::to_string(k - 1)}});
        region_sum += n;
        regions.push_back(n);
    }
    const int L = x.Count_Value("ilosc_wszystkich_linii");
    Check_Line_Count(L, region_sum, {Err::ctx_element, {"ilosc_wszystkich_linii"}}, room);
    d.contour.region_lines = std::move(regions);
    d.contour.contour_lines.resize(std::size_t(L));
    for (int i = 0; i < L; ++i) {
        // A missing linia_nr_ element raises xml_element_missing with its name; the room check has
        // only bounded L.
        const pugi::xml_node n = x.Get("linia_nr_" + std::to_string(i + 1));
        TLineRec& r = d.contour.contour_lines[std::size_t(i)];
        r.x_pocz = Line_Attribute(n, "x_pocz");
        r.y_pocz = Line_Attribute(n, "y_pocz");
        r.x_kon = Line_Attribute(n, "x_kon");
        r.y_kon = Line_Attribute(n, "y_kon");
    }

    const std::string count_text = x.Text("liczba_pretow");
    const auto count = num_text::Parse_Int(count_text);
    if (!count) Xml_Raise(Err::not_an_int, {count_text}, "liczba_pretow", true);
    // As in the text reader, a negative bar count becomes 0 and licz_pret holds the normalised
    // value.
    const int B = Checked_Bar_Count(*count, {Err::ctx_element, {"liczba_pretow"}});
    t.licz_pret = std::to_string(B);
    t.bars.resize(std::size_t(B));
    for (int j = 0; j < B; ++j) {
        // A missing bar attribute is an empty text: it fails when the model is filled.
        const pugi::xml_node n = x.Get("pret_nr_" + std::to_string(j + 1));
        // A missing attribute gives pugixml's empty value, which the comment above relies on.
        t.bars[std::size_t(j)] = {n.attribute("X").value(), n.attribute("Y").value(),
                                  n.attribute("pole").value()};
    }
    // The lambda holds content by reference and is used only during the two calls below.
    const auto line_of = [&](std::ptrdiff_t offset) { return Line_Of_Offset(content, offset); };
    d.standard = Read_Standard_Element(root, line_of);
    d.loads = Read_Loads_Element(root, line_of);
    return d;
}

void Write_Data_Xml(std::ostream& out, const TDataFile& d) {
    // As in the text writer, the record is checked and the bar rows are counted before the
    // document is built.
    Check_Finite(d);
    const TDataTexts& t = d.texts;
    const int B = Bars_To_Write(t);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("dane_skorva");
    // Each value is a child element of the root holding its text, in the order the reader expects
    // nothing of: it finds elements by name.
    auto value = [&](const char* name, const std::string& v) {
        root.append_child(name).text().set(v.c_str());
    };
    value("fck", t.fck);
    value("wsp", t.wsp);
    value("fyd", t.fyd);
    value("Es", t.Es);
    value("Xmin", num_text::Format_General(t.box_Xmin));
    value("Ymin", num_text::Format_General(t.box_Ymin));
    value("Xmax", num_text::Format_General(t.box_Xmax));
    value("Ymax", num_text::Format_General(t.box_Ymax));
    const auto& regions = d.contour.region_lines;
    // Same rule as the text writer: the opening count is the regions minus one, and an empty list
    // gets a single region of 0 lines.
    value("ilosc_obszarow_srodek", std::to_string(regions.empty() ? 0 : regions.size() - 1));
    if (regions.empty()) value("ilosc_linii_obszaru_1", "0");
    for (std::size_t k = 0; k < regions.size(); ++k)
        value(("ilosc_linii_obszaru_" + std::to_string(k + 1)).c_str(), std::to_string(regions[k]));
    value("ilosc_wszystkich_linii", std::to_string(d.contour.contour_lines.size()));
    for (std::size_t i = 0; i < d.contour.contour_lines.size(); ++i) {
        const TLineRec& r = d.contour.contour_lines[i];
        pugi::xml_node n = root.append_child(("linia_nr_" + std::to_string(i + 1)).c_str());
        n.append_attribute("x_pocz").set_value(num_text::Format_General(r.x_pocz).c_str());
        n.append_attribute("y_pocz").set_value(num_text::Format_General(r.y_pocz).c_str());
        n.append_attribute("x_kon").set_value(num_text::Format_General(r.x_kon).c_str());
        n.append_attribute("y_kon").set_value(num_text::Format_General(r.y_kon).c_str());
    }
    value("liczba_pretow", t.licz_pret);
    for (int j = 0; j < B; ++j) {
        const auto& row = Bar_Row(t, j);
        pugi::xml_node n = root.append_child(("pret_nr_" + std::to_string(j + 1)).c_str());
        n.append_attribute("X").set_value(row[0].c_str());
        n.append_attribute("Y").set_value(row[1].c_str());
        n.append_attribute("pole").set_value(row[2].c_str());
    }
    // Optional sections are written only when present; the reader fills them from root through
    // their own readers.
    if (d.standard) Write_Standard_Element(root, *d.standard);
    if (d.loads) Write_Loads_Element(root, *d.loads);
    // The declaration is written here with CR LF, and format_no_declaration stops pugixml from
    // writing its own after it.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    Crlf_Writer w(s);
    doc.save(w, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    out.write(s.data(), std::streamsize(s.size()));
}

// ------------------------------------------------------------ files by path

TDataFile Load_Data_File(const std::string& path, bool xml) {
    // The stream's state after Open_Input_File is tested, so a path that will not open gives
    // file_cannot_open and not a parse error.
    std::ifstream in = Open_Input_File(path);
    if (!in) throw Skorva_Error(Err::file_cannot_open, {path});
    try {
        return xml ? Read_Data_Xml(in) : Read_Data_Text(in);
    } catch (Skorva_Error& e) {
        e.Add_Context(Err::ctx_file, {path});
        throw;
    }
}

void Save_Data_File(const std::string& path, const TDataFile& data, bool xml) {
    // Format first, so a record that cannot be written leaves the file alone;
    // the text is held once (a section of millions of lines writes hundreds
    // of megabytes).
    std::string s;
    // Both formats end as one string; the text format calls Data_Text directly to skip a stream
    // copy.
    if (xml) {
        std::ostringstream text;
        Write_Data_Xml(text, data);
        s = std::move(text).str();
    } else {
        s = Data_Text(data);
    }
    Write_File_Atomically(
        path, [&](std::ostream& out) { out.write(s.data(), std::streamsize(s.size())); });
}

// --------------------------------------------------------------- results file

void Write_MN_Curves(std::ostream& out,
                     const std::vector<const std::vector<TCurvePoint>*>& curves) {
    // Every frame is checked before the first byte is written, so a bad frame leaves out
    // untouched.
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (!curves[i] || curves[i]->size() != std::size_t(curve_points))
            throw Skorva_Error(Err::results_frame_missing, {std::to_string(i)});
    }
    // One header line, then one line per frame.
    out << "\r\nzapis momentow i sily dla wszystkich ramek\r\n";
    std::string line;
    for (const auto* curve : curves) {
        // The buffer is reused across frames, and each frame's line is written in a single call.
        line.clear();
        for (const TCurvePoint& p : *curve) {
            line += '[';
            line += num_text::Format_Fixed(p.Mx, 10, 2);
            line += "; ";
            line += num_text::Format_Fixed(p.My, 10, 2);
            line += "; ";
            line += num_text::Format_Fixed(p.N, 10, 2);
            line += "] ";
        }
        // Each frame's line of bracketed Mx; My; N triples is followed by an empty line.
        line += "\r\n\r\n";
        out.write(line.data(), std::streamsize(line.size()));
    }
}

namespace {
std::vector<const std::vector<TCurvePoint>*> Curves_Of(const TTabRamka& frames) {
    // Exactly frame_count frames are needed; a frame that is absent becomes a null pointer, which
    // Write_MN_Curves rejects with its index.
    if (frames.size() != std::size_t(frame_count))
        throw Skorva_Error(Err::results_need_all_frames, {std::to_string(frame_count)});
    std::vector<const std::vector<TCurvePoint>*> curves;
    curves.reserve(frames.size());
    for (const auto& f : frames)
        curves.push_back(f ? &f->curve : nullptr);
    return curves;
}
} // namespace

void Write_MN_Results(std::ostream& out, const TTabRamka& frames) {
    // Curves_Of checks the frame count and Write_MN_Curves checks each curve before writing, so a
    // failure leaves out unwritten.
    Write_MN_Curves(out, Curves_Of(frames));
}

void Save_MN_Results(const std::string& path, const TTabRamka& frames) {
    const auto curves = Curves_Of(frames);
    // The curves are checked before Write_File_Atomically is called, so a bad frame throws before
    // the path is opened for writing.
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (!curves[i] || curves[i]->size() != std::size_t(curve_points))
            throw Skorva_Error(Err::results_frame_missing, {std::to_string(i)});
    Write_File_Atomically(path, [&](std::ostream& out) { Write_MN_Curves(out, curves); });
}

/*
 * Writes the PDF report of a section's capacity check. Write_Report checks every load (against the
 * design moments when column data is given), pairs each load with its check in a TLoad_Entry, then
 * paints the whole report twice through Paint_Report: the first pass into a scratch buffer only
 * counts pages, so that the second pass can print "page n / total" in every footer. TReport_Pages
 * holds the shared layout state, which is the page number, the vertical cursor y_ and the footer's
 * reserved height. Every page function advances that cursor through Text, Heading, Table and Take,
 * in the fixed order section, design, surface, column, load groups, summary.
 */
#include "report/report.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "column/load_checks.h"
#include "draw/paper_plots.h"
#include "files/atomic_write.h"
#include "lang/column_texts.h"
#include "lang/unt_messages.h"
#include "surface/cut_horizontal.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

// Every size on the page is given in points and turned into device pixels through pt; Set_Up must
// give the writer this same resolution.
constexpr int dpi = 300;          // device pixels per inch of the PDF
// At 300 dpi a point is 300 / 72 ≈ 4.167 pixels, so a 9.5 pt font becomes lround(39.58) = 40
// pixels.
constexpr double pt = dpi / 72.0; // device pixels per point
const QColor black(0, 0, 0), red(200, 0, 0), grey(110, 110, 110), rule_grey(170, 170, 170),
    band_grey(235, 235, 235);

// Numbers of the report in its language: decimal comma (Polish) or point.
class TNumbers {
public:
    // Language 0 is Polish, the only one written with the decimal comma.
    explicit TNumbers(int language) : comma_(language == 0) {}
    // The formatter's text already carries the comma, so only the English report converts it to a
    // point.
    QString Fixed(double value, int decimals) const {
        const std::string t = num_text::Format_Fixed_Or_General(value, 0, decimals);
        return QString::fromStdString(comma_ ? t : num_text::With_Decimal_Point(t));
    }
    QString Ratio(const std::optional<double>& eta) const {
        // An empty ratio is shown as a dash rather than a number.
        return eta ? Fixed(*eta, 3) : QStringLiteral("—");
    }
    // A sentence worded elsewhere (a message of the text table, whose numbers
    // carry the comma) in the report's notation: the decimal point in
    // English, "≤" as one sign.
    QString Sentence(const std::string& text) const {
        QString t = QString::fromStdString(text);
        t.replace(QStringLiteral("<="), QStringLiteral("≤"));
        if (!comma_) {
            // A comma counts only between two digits: "0,85" becomes "0.85", while a list comma
            // followed by a space is left alone. The expression is static so it is compiled once.
            static const QRegularExpression decimal_comma(QStringLiteral("(\\d),(\\d)"));
            t.replace(decimal_comma, QStringLiteral("\\1.\\2"));
        }
        return t;
    }

private:
    bool comma_;
};

QFont Report_Font(double points, bool bold = false) {
    QFont f = QGuiApplication::font();
    // Sets a pixel size rather than a point size, so text scales with dpi; the result is never
    // below 1 pixel (7.5 pt gives lround(31.25) = 31).
    f.setPixelSize(std::max(1, int(std::lround(points * pt))));
    f.setBold(bold);
    return f;
}

// A load's verdict in the report's language.
QString Verdict(bool ok, int language) {
    // OK is the same word in both languages; only the failing word comes from the text table.
    return ok ? QStringLiteral("OK") : QString::fromUtf8(Window_Text(Txt::report_fail, language));
}

// One load and what the report says about it.
struct TLoad_Entry {
    // Points into the checked loads built by Write_Report, which must outlive every entry.
    const TLoad* load;
    // The check is held by value, so the summary and the load pages read the same verdict.
    TLoadCheck check;
    // Zero-based position of the load in the input list.
    std::size_t index; // in the loads file
};

// Lays the report out page by page on a painter. Painting the same input
// twice gives the same pages, so a first pass counts them for the footers.
class TReport_Pages {
public:
    // page_total is 0 in the counting pass, and the footer then shows no total.
    TReport_Pages(QPdfWriter& pdf, QPainter& painter, const TReport_Input& input, int page_total)
        : pdf_(pdf), p_(painter), in_(input), num_(input.language), total_(page_total) {
        W_ = pdf.width();
        H_ = pdf.height();
        // Two footer lines of height are kept free at the bottom of every page; Room and Text
        // never write into them.
        footer_h_ = QFontMetrics(Report_Font(7.5)).height() * 2;
    }
    // The number of pages begun so far; once painting ends it is the report's page count.
    int Page() const { return page_; }

    QString T(const char* polish, const char* english) const {
        return QString::fromUtf8(in_.language == 0 ? polish : english);
    }
    const TNumbers& Num() const { return num_; }
    int Width() const { return W_; }
    int Height() const { return H_; }
    // Pixels left between the cursor and the footer band; it becomes negative when content has run
    // past it.
    int Room() const { return H_ - footer_h_ - y_; }

    void New_Page() {
        // The writer opens with a page already begun, so only the second and later calls ask it
        // for a new page.
        if (page_ > 0) pdf_.newPage();
        ++page_;
        y_ = 0;
        // The footer is drawn as soon as a page begins, before any of the page's content.
        Footer();
    }

    // A paragraph wrapped to the page width (or a narrower column).
    void Text(const QString& text, const QFont& font, int left = 0, int width = -1,
              const QColor& colour = black, double space_after = 0.3) {
        if (width < 0) width = W_ - left;
        p_.setFont(font);
        p_.setPen(colour);
        // Measured against a box the full page high so the wrapped height is known before deciding
        // whether the paragraph fits.
        const QRect box = p_.boundingRect(QRect(left, y_, width, H_), Qt::TextWordWrap, text);
        // A paragraph that would reach into the footer band is moved whole to a new page, and y_
        // is then 0.
        if (y_ + box.height() > H_ - footer_h_) New_Page();
        p_.drawText(QRect(left, y_, width, H_ - y_), Qt::TextWordWrap, text);
        // The gap after is a share of the font's line height: the default 0.3 of a 40-pixel line
        // adds 12 pixels.
        y_ += box.height() + int(QFontMetrics(font).height() * space_after);
    }
    void Heading(const QString& text) {
        const QFont f = Report_Font(12, true);
        // Requires six heading lines of room, so a heading is not left at the bottom of a page
        // without anything under it.
        if (Room() < QFontMetrics(f).height() * 6) New_Page();
        y_ += int(QFontMetrics(f).height() * 0.4);
        Text(text, f, 0, -1, black, 0.15);
        // A rule across the page under the heading's text, 0.6 pt thick.
        p_.setPen(QPen(rule_grey, 0.6 * pt));
        p_.drawLine(0, y_, W_, y_);
        y_ += int(QFontMetrics(f).height() * 0.35);
    }
    // A rectangle `h` high across the page for a picture (a new page first
    // when it does not fit).
    QRect Take(int h, int gap_after) {
        // A picture is never split: when its height does not fit, it goes to the top of a new
        // page.
        if (Room() < h) New_Page();
        const QRect r(0, y_, W_, h);
        y_ += h + gap_after;
        return r;
    }
    void Skip(int h) { y_ += h; }
    int Y() const { return y_; }

    // A table with a header row repeated on every page; `fail` marks rows
    // whose last cell is drawn in red and bold. Column widths are shares of
    // the table's width; alignment per column. A cell wider than its column
    // ends in "…": a number or heading is never shown silently cut.
    void Table(const std::vector<QString>& header, const std::vector<std::vector<QString>>& rows,
               const std::vector<double>& shares, const std::vector<Qt::Alignment>& align,
               const std::vector<bool>& fail = {}, int width = -1) {
        // A negative width means the full page width.
        if (width < 0) width = W_;
        const QFont body = Report_Font(8.5), bold = Report_Font(8.5, true);
        const int row_h = int(QFontMetrics(body).height() * 1.35);
        const int pad = int(2 * pt);
        std::vector<int> x{0};
        for (double s : shares)
            x.push_back(x.back() + int(s * width));
        auto draw_row = [&](const std::vector<QString>& cells, bool head, bool failed) {
            if (head) p_.fillRect(QRect(0, y_, x.back(), row_h), band_grey);
            // Cells beyond the number of shares are not drawn; `align` must hold an entry for
            // every cell that is drawn.
            for (std::size_t c = 0; c < cells.size() && c + 1 < x.size(); ++c) {
                // Only the last cell of a failing row is marked, which is the verdict column in
                // each table that passes `fail`.
                const bool mark = failed && c + 1 == cells.size();
                const QFont& font = head || mark ? bold : body;
                const int room = x[c + 1] - x[c] - 2 * pad;
                p_.setFont(font);
                p_.setPen(mark ? red : black);
                // elidedText cuts the text to the cell's inner width and ends it with "…", so a
                // long value never runs into the next column.
                p_.drawText(QRect(x[c] + pad, y_, room, row_h), int(align[c] | Qt::AlignVCenter),
                            QFontMetrics(font).elidedText(cells[c], Qt::ElideRight, room));
            }
            y_ += row_h;
            p_.setPen(QPen(rule_grey, 0.4 * pt));
            p_.drawLine(0, y_, x.back(), y_);
        };
        // A table starts on a new page unless there is room for its header and two rows.
        if (Room() < row_h * 3) New_Page();
        draw_row(header, true, false);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // A row that no longer fits starts a new page, where the header is drawn again before
            // the row.
            if (Room() < row_h) {
                New_Page();
                draw_row(header, true, false);
            }
            // `fail` may be shorter than `rows`; rows past its end are drawn as passing.
            draw_row(rows[r], false, r < fail.size() && fail[r]);
        }
        // Half a row of space follows every table.
        y_ += row_h / 2;
    }

    QPainter& Painter() { return p_; }

private:
    void Footer() {
        const QFont f = Report_Font(7.5);
        p_.setFont(f);
        p_.setPen(grey);
        const QFontMetrics fm(f);
        // The footer text sits on the page's bottom edge, raised by the font's descent.
        const int base = H_ - fm.descent();
        const QString left = QStringLiteral("Skorva N-M · ") +
                             QString::fromStdString(in_.section_name) + QStringLiteral(" · ") +
                             QString::fromStdString(in_.date);
        // The left text is cut in the middle to at most three quarters of the width, so a long
        // section name cannot reach the page number.
        p_.drawText(0, base, fm.elidedText(left, Qt::ElideMiddle, W_ * 3 / 4));
        const QString right =
            T("strona ", "page ") + QString::number(page_) +
            (total_ > 0 ? QStringLiteral(" / ") + QString::number(total_) : QString());
        // The page number is set flush to the right edge by measuring its width.
        p_.drawText(W_ - fm.horizontalAdvance(right), base, right);
        p_.setPen(QPen(rule_grey, 0.4 * pt));
        // The rule lies one line above the text's baseline area, inside the two-line band reserved
        // by footer_h_.
        p_.drawLine(0, H_ - fm.height() - fm.descent(), W_, H_ - fm.height() - fm.descent());
    }

    QPdfWriter& pdf_;
    QPainter& p_;
    // Held by reference: the input must outlive the pages object.
    const TReport_Input& in_;
    TNumbers num_;
    int total_;
    // y_ is the cursor measured from the top of the printable area, reset to 0 on each new page.
    int W_ = 0, H_ = 0, footer_h_ = 0, y_ = 0, page_ = 0;
};

// What the pictures need besides the data.
TPaper Report_Paper(const QString& title, int language) {
    TPaper paper;
    paper.title = title;
    paper.unit = 2.9; // the scales' numbers at about 7.7 pt
    paper.decimal_comma = language == 0;
    return paper;
}

QString Degrees(const TNumbers& num, double degrees) {
    // Whole angles show no decimals and others one: 90 gives "90°", 22.5 gives "22,5°" in Polish.
    return num.Fixed(degrees, std::fabs(degrees - std::round(degrees)) < 1e-9 ? 0 : 1) +
           QStringLiteral("°");
}

// The M-N curves of one vertical plane: the direction `degrees` to the right
// and the opposite one to the left.
void MN_Plane(TReport_Pages& pages, QRect area, const TLoadChecker& checker, double degrees,
              const QString& title, const std::vector<TPlot_Mark>& marks, int language) {
    // The opposite direction wraps into 0…360: 0 gives 180 and 270 gives 90.
    const double opposite = std::fmod(degrees + 180.0, 360.0);
    const TTabPunkt right = checker.Outer_MN_Curve(degrees);
    const TTabPunkt left = checker.Outer_MN_Curve(opposite);
    const TNumbers& num = pages.Num();
    // The direction's curve is drawn on the right half and the opposite direction's on the left,
    // so one picture shows the whole vertical plane.
    Paper_MN_Curves(
        pages.Painter(), area, right, left, QStringLiteral("α = ") + Degrees(num, degrees),
        QStringLiteral("α = ") + Degrees(num, opposite), marks, Report_Paper(title, language));
}

void Section_Page(TReport_Pages& pages, const TReport_Input& in, const TGlobal& model) {
    const TNumbers& num = pages.Num();
    auto T = [&](const char* pl, const char* en) { return pages.T(pl, en); };
    // The section page is the report's first page.
    pages.New_Page();
    pages.Text(T("Nośność przekroju żelbetowego: siła osiowa i zginanie ukośne",
                 "Capacity of a reinforced-concrete section: axial force and biaxial bending"),
               Report_Font(15, true), 0, -1, black, 0.5);
    const QFont body = Report_Font(9.5);
    pages.Text(T("Przekrój: ", "Section: ") + QString::fromStdString(in.section_name), body, 0, -1,
               black, 0.1);
    // Printed in red and bold so a reader sees the report may not match the current data window.
    if (in.unconfirmed_changes)
        pages.Text(T("Okno danych zawiera zmiany niezatwierdzone po obliczeniach: raport opisuje "
                     "przekrój, dla którego obliczono powierzchnię.",
                     "The data window holds changes not confirmed since the computation: this "
                     "report describes the section the surface was computed for."),
                   Report_Font(9.5, true), 0, -1, red, 0.1);
    pages.Text(T("Data: ", "Date: ") + QString::fromStdString(in.date), body, 0, -1, black, 0.1);
    pages.Text(T("Program: Skorva N-M", "Program: Skorva N-M"), body);

    pages.Heading(T("Materiały i podział przekroju", "Materials and grid"));
    // The area of one grid cell: a 0.4 × 0.6 m frame divided 40 × 60 gives 0.01 × 0.01 = 1e-4 m².
    const double cell =
        (model.Xmax - model.Xmin) / model.div_x * (model.Ymax - model.Ymin) / model.div_y; // m²
    const long long inside = model.Inside_Count();
    // The concrete area is counted from the grid cells inside the section, so it follows the
    // grid's resolution rather than the exact contour.
    const double Ac = double(inside) * cell; // m², the grid's concrete
    pages.Table(
        {T("Wielkość", "Quantity"), T("Wartość", "Value")},
        {{T("beton: wytrzymałość charakterystyczna fck", "concrete: characteristic strength fck"),
          num.Fixed(model.fck, 2) + " MPa"},
         {T("beton: współczynnik częściowy γc", "concrete: partial factor γc"),
          num.Fixed(model.partial_factor, 2)},
         {T("beton: wytrzymałość obliczeniowa fcd", "concrete: design strength fcd"),
          num.Fixed(model.fcd, 2) + " MPa"},
         {T("stal: granica plastyczności obliczeniowa fyd", "steel: design yield strength fyd"),
          num.Fixed(model.fyd, 2) + " MPa"},
         {T("stal: moduł sprężystości Es", "steel: modulus of elasticity Es"),
          num.Fixed(model.Es, 1) + " GPa"},
         {T("siatka betonu (x × y)", "concrete grid (x × y)"),
          QString::number(model.div_x) + " × " + QString::number(model.div_y) +
              T(", komórek w betonie: ", ", cells in the concrete: ") + QString::number(inside)}},
        {0.62, 0.38}, {Qt::AlignLeft, Qt::AlignLeft});

    pages.Heading(T("Przekrój i pręty", "Section and bars"));
    // The drawing takes 38% of the page height, but never so much that less than a sixth of a page
    // stays for the tables under it.
    const int drawing_h = std::min(pages.Height() * 38 / 100, pages.Room() - pages.Height() / 6);
    Paper_Section(pages.Painter(), pages.Take(drawing_h, int(4 * pt)), model,
                  Report_Paper(T("Przekrój w skali, pręty numerowane, ⊕ środek ciężkości",
                                 "Section to scale, bars numbered, ⊕ centroid"),
                               in.language));
    double As = 0.0; // m²
    std::vector<std::vector<QString>> rows;
    for (std::size_t i = 0; i < model.bars.size(); ++i) {
        const TBarRec& b = model.bars[i];
        // Areas are summed in m²; the tables multiply by 1e4 to show cm².
        As += b.area;
        // Bars are numbered from 1, as on the section drawing.
        rows.push_back({QString::number(i + 1), num.Fixed(b.x, 4), num.Fixed(b.y, 4),
                        num.Fixed(b.area * 1e4, 2)});
    }
    pages.Text(T("Pręty zbrojenia:", "Reinforcing bars:"), Report_Font(9.5, true));
    pages.Table({T("Nr", "No."), "X [m]", "Y [m]", T("pole A [cm²]", "area A [cm²]")}, rows,
                {0.12, 0.22, 0.22, 0.24},
                {Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight});
    pages.Table(
        {T("Wielkość", "Quantity"), T("Wartość", "Value")},
        {{T("pole betonu Ac (siatka)", "concrete area Ac (grid)"), num.Fixed(Ac * 1e4, 1) + " cm²"},
         {T("pole stali As", "steel area As"), num.Fixed(As * 1e4, 2) + " cm²"},
         {T("stopień zbrojenia ρ = As / Ac", "reinforcement ratio ρ = As / Ac"),
          Ac > 0 ? num.Fixed(100.0 * As / Ac, 2) + " %" : QStringLiteral("—")},
         {T("środek ciężkości (x_sc, y_sc)", "centroid (x_sc, y_sc)"),
          "(" + num.Fixed(model.x_sc, 4) + "; " + num.Fixed(model.y_sc, 4) + ") m"}},
        {0.62, 0.38}, {Qt::AlignLeft, Qt::AlignLeft});
}

// The rule a refused candidate broke, in the report's language.
QString Rule_Text(const TReport_Pages& pages, TBar_Rule rule) {
    // A computed candidate (ok) shows a dash, since it broke no rule.
    switch (rule) {
    case TBar_Rule::ok:
        return QStringLiteral("—");
    case TBar_Rule::As_min:
        return QStringLiteral("As < As,min");
    case TBar_Rule::As_max:
        return QStringLiteral("As > As,max");
    case TBar_Rule::spacing:
        return pages.T("rozstaw", "spacing");
    case TBar_Rule::outside:
        return pages.T("poza betonem", "outside");
    }
    // Reached only for a value outside the enumerators; it gives an empty cell.
    return QString();
}

// Why a candidate was not enough: the rule it broke with its numbers, or its
// governing load.
QString Not_Enough(const TReport_Pages& pages, const TBar_Design& d, const TBar_Candidate& c,
                   const std::vector<TLoad>& loads) {
    const TNumbers& num = pages.Num();
    auto T = [&](const char* pl, const char* en) { return pages.T(pl, en); };
    auto cm2 = [&](double m2) { return num.Fixed(m2 * 1e4, 2) + QStringLiteral(" cm²"); };
    // The rules are tried before the loads: a refused candidate has no load results to report.
    switch (c.rule) {
    case TBar_Rule::As_min:
        return T("odrzucony przed obliczeniem: As = ", "refused before any computation: As = ") +
               cm2(c.As) + QStringLiteral(" < As,min = ") + cm2(d.limits.As_min) + ".";
    case TBar_Rule::As_max:
        return T("odrzucony przed obliczeniem: As = ", "refused before any computation: As = ") +
               cm2(c.As) + QStringLiteral(" > As,max = ") + cm2(d.limits.As_max) + ".";
    case TBar_Rule::spacing:
        return T("odrzucony przed obliczeniem: pręty ", "refused before any computation: bars ") +
               QString::number(c.bar_a + 1) + T(" i ", " and ") + QString::number(c.bar_b + 1) +
               T(" mają odstęp w świetle ", " are ") + num.Fixed(c.clear * 1000, 1) +
               T(" mm < ", " mm apart clear < ") + num.Fixed(c.clear_min * 1000, 1) + " mm.";
    case TBar_Rule::outside:
        return T("odrzucony przed obliczeniem: pręt ", "refused before any computation: bar ") +
               QString::number(c.bar_a + 1) +
               T(" nie mieści się w całości w betonie.", " does not lie wholly in the concrete.");
    case TBar_Rule::ok:
        break;
    }
    // A computed candidate without a governing load gives an empty explanation.
    if (c.governing < 0) return QString();
    const TLoad& l = loads[std::size_t(c.governing)];
    // The candidate's own per-load results are used, so the ratios are those of this diameter and
    // not of the chosen one.
    const TLoadCheck& r = c.loads[std::size_t(c.governing)].check;
    return T("obliczony: obciążenie ", "computed: the load ") + QString::fromStdString(l.name) +
           T(" nie spełnia warunku nośności (η_M = ", " does not pass (η_M = ") +
           num.Ratio(r.eta_M) + QStringLiteral(", η_NM = ") + num.Ratio(r.eta_NM) + ").";
}

void Design_Page(TReport_Pages& pages, const TReport_Input& in, const TBar_Design& d) {
    const TNumbers& num = pages.Num();
    auto T = [&](const char* pl, const char* en) { return pages.T(pl, en); };
    auto cm2 = [&](double m2) { return num.Fixed(m2 * 1e4, 2) + QStringLiteral(" cm²"); };
    const QFont body = Report_Font(9.5);
    const TBar_Limits& l = d.limits;
    pages.New_Page();
    pages.Heading(T("Dobór zbrojenia", "Bar design"));
    pages.Text(
        T("Każdy pręt pozostaje na swoim miejscu i otrzymuje tę samą średnicę φ z listy, pole "
          "π φ² / 4. Kandydat jest odrzucany przed obliczeniem przez pierwszy niespełniony "
          "warunek, w kolejności: As,min, As,max, rozstaw, położenie w betonie. Pozostałe "
          "średnice, od najmniejszej, obliczono i sprawdzono ze wszystkimi obciążeniami; "
          "wybrano pierwszą, przy której każde obciążenie spełnia warunek nośności.",
          "Every bar keeps its place and gets the same diameter φ from a list, area π φ² / 4. "
          "A candidate is refused before any computation by the first rule it breaks, in this "
          "order: As,min, As,max, spacing, place in the concrete. The other diameters were "
          "computed smallest first and checked with every load; the first with which every load "
          "passes was chosen."),
        body, 0, -1, black, 0.6);

    // No diameter of the list may pass; chosen is then null, phi is 0 and the spacing row shows a
    // dash.
    const TBar_Candidate* chosen = d.Chosen();
    const double phi = chosen ? chosen->phi : 0.0;
    // The rules' limits are shown once for the whole design, because they do not depend on the
    // candidate.
    pages.Table({T("Warunek", "Rule"), T("Wartość", "Value")},
                {{T("pole betonu Ac (siatka)", "concrete area Ac (grid)"), cm2(l.Ac)},
                 {T("największa siła ściskająca N_Ed,max", "largest compressive force N_Ed,max"),
                  num.Fixed(l.N_Ed_max, 2) + " kN"},
                 {T("As,min = max(0,10 N_Ed,max / fyd; 0,002 Ac)  (9.5.2(2)), fyd = ",
                    "As,min = max(0.10 N_Ed,max / fyd, 0.002 Ac)  (9.5.2(2)), fyd = ") +
                      num.Fixed(l.fyd, 0) + " MPa",
                  cm2(l.As_min)},
                 {T("As,max = 0,04 Ac  (9.5.2(3))", "As,max = 0.04 Ac  (9.5.2(3))"), cm2(l.As_max)},
                 {T("odstęp w świetle ≥ max(φ; d_g + 5 mm; 20 mm)  (8.2(2)), d_g = ",
                    "clear spacing ≥ max(φ, d_g + 5 mm, 20 mm)  (8.2(2)), d_g = ") +
                      num.Fixed(l.aggregate, 0) + " mm",
                  chosen ? QStringLiteral("φ ") + num.Fixed(phi, 0) + ": " +
                               num.Fixed(std::max({phi, l.aggregate + 5.0, 20.0}), 1) + " mm"
                         : QStringLiteral("—")},
                 {T("pręt w całości w betonie", "bar wholly in the concrete"),
                  T("koło pręta wewnątrz konturu", "the bar's circle inside the contour")}},
                {0.7, 0.3}, {Qt::AlignLeft, Qt::AlignLeft});

    pages.Text(T("Kandydaci:", "Candidates:"), Report_Font(9.5, true));
    std::vector<std::vector<QString>> rows;
    std::vector<bool> fail;
    for (const TBar_Candidate& c : d.candidates) {
        const QString governing =
            c.governing >= 0 ? QString::fromStdString(in.loads[std::size_t(c.governing)].name)
                             : QStringLiteral("—");
        // Diameters are shown whole when they are whole: 12 gives "12", 12.5 gives "12,5".
        rows.push_back({num.Fixed(c.phi, c.phi == std::round(c.phi) ? 0 : 1),
                        num.Fixed(c.As * 1e4, 2), num.Fixed(c.rho * 100, 2),
                        Rule_Text(pages, c.rule),
                        c.computed ? num.Ratio(c.max_eta_M) : QStringLiteral("—"),
                        c.computed ? num.Ratio(c.max_eta_NM) : QStringLiteral("—"), governing,
                        c.computed ? Verdict(c.ok, in.language) : T("odrzucony", "refused")});
        // Only computed candidates that failed are red; refused ones show the word "refused" in
        // black.
        fail.push_back(c.computed && !c.ok);
    }
    pages.Table({QStringLiteral("φ [mm]"), QStringLiteral("As [cm²]"), QStringLiteral("ρ [%]"),
                 T("warunek", "rule"), QStringLiteral("max η_M"), QStringLiteral("max η_NM"),
                 T("obciążenie decydujące", "governing load"), T("wynik", "verdict")},
                rows, {0.08, 0.1, 0.08, 0.14, 0.11, 0.11, 0.24, 0.14},
                {Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight,
                 Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter},
                fail);

    if (chosen) {
        // The moments checked: with a column, the design moments.
        const TLoad& g = chosen->loads[std::size_t(chosen->governing)].checked;
        const TLoadCheck& r = chosen->loads[std::size_t(chosen->governing)].check;
        pages.Text(
            T("Wybrano: φ = ", "Chosen: φ = ") + num.Fixed(phi, phi == std::round(phi) ? 0 : 1) +
                T(" mm w każdym pręcie, As = ", " mm in every bar, As = ") + cm2(chosen->As) +
                QStringLiteral(", ρ = ") + num.Fixed(chosen->rho * 100, 2) + " %.",
            Report_Font(9.5, true), 0, -1, black, 0.3);
        pages.Text(T("Obciążenie decydujące: ", "Governing load: ") +
                       QString::fromStdString(g.name) + QStringLiteral(" (N_Ed = ") +
                       num.Fixed(g.N, 2) + QStringLiteral(" kN, MEdx = ") + num.Fixed(g.MEdx, 2) +
                       QStringLiteral(" kNm, MEdy = ") + num.Fixed(g.MEdy, 2) +
                       QStringLiteral(" kNm): η_M = ") + num.Ratio(r.eta_M) +
                       QStringLiteral(", η_NM = ") + num.Ratio(r.eta_NM) + ".",
                   body, 0, -1, black, 0.3);
        // Explains why the diameter just below the chosen one was not taken; without one, the
        // chosen diameter is the list's smallest.
        if (const TBar_Candidate* prev = d.Next_Smaller()) {
            pages.Text(T("Mniejsza średnica φ = ", "The next smaller diameter φ = ") +
                           num.Fixed(prev->phi, prev->phi == std::round(prev->phi) ? 0 : 1) +
                           T(" mm nie wystarcza: ", " mm is not enough: ") +
                           Not_Enough(pages, d, *prev, in.loads),
                       body, 0, -1, black, 0.3);
        } else {
            pages.Text(T("Wybrana średnica jest najmniejszą na liście.",
                         "The chosen diameter is the smallest of the list."),
                       body, 0, -1, black, 0.3);
        }
    }
}

void Surface_Page(TReport_Pages& pages, const TReport_Input& in, const TTabRamka& frames,
                  const TSurface& surface, const TLoadChecker& checker) {
    const TNumbers& num = pages.Num();
    auto T = [&](const char* pl, const char* en) { return pages.T(pl, en); };
    // The surface page always starts on a new page.
    pages.New_Page();
    pages.Heading(T("Powierzchnia interakcji", "Interaction surface"));
    pages.Text(T("Nmin = ", "Nmin = ") + num.Fixed(surface.Nmin, 2) +
                   T(" kN (rozciąganie),  Nmax = ", " kN (tension),  Nmax = ") +
                   num.Fixed(surface.Nmax, 2) + T(" kN (ściskanie)", " kN (compression)"),
               Report_Font(9.5));
    // The surface picture takes 44% of the page height.
    const int h3 = pages.Height() * 44 / 100;
    Paper_Surface(pages.Painter(), pages.Take(h3, int(6 * pt)), frames,
                  Report_Paper(T("Powierzchnia w widoku początkowym okna",
                                 "The surface in the window's first view"),
                               in.language));
    const int gap = int(8 * pt);
    // Two pictures side by side share the width less one gap between them.
    const int w = (pages.Width() - gap) / 2;
    // The pair is at most 40% of the page high and never taller than the room left, less a small
    // margin.
    const int h = std::min(pages.Room() - int(4 * pt), pages.Height() * 40 / 100);
    const QRect band = pages.Take(h, 0);
    // Direction 0° with its opposite 180° gives the plane of Mx; 90° with 270° gives the plane of
    // My.
    MN_Plane(pages, QRect(band.left(), band.top(), w, h), checker, 0.0,
             T("Krzywe M-N, płaszczyzna Mx", "M-N curves, plane of Mx"), {}, in.language);
    MN_Plane(pages, QRect(band.left() + w + gap, band.top(), w, h), checker, 90.0,
             T("Krzywe M-N, płaszczyzna My", "M-N curves, plane of My"), {}, in.language);
}

// Loads are drawn when their values and their moment's size lie within
// drawable_load of zero (kN, kNm); the pictures scale to hold their marks, so
// a larger load would squeeze the curves to a point or overflow the pixels.
// Such a load keeps its numbers, ratios and verdict; a note replaces its
// picture.
constexpr double drawable_load = 1e9;
bool Drawable(const TLoad& l) {
    // The resultant moment is tested too: components of 8e8 each are within the limit, but their
    // hypot of about 1.13e9 is not.
    for (double v : {l.N, l.MEdx, l.MEdy, std::hypot(l.MEdx, l.MEdy)})
        if (!(std::fabs(v) <= drawable_load)) return false;
    return true;
}

// The loads that share one axial force, in the order of the file.
std::vector<std::vector<const TLoad_Entry*>> Group_By_N(const std::vector<TLoad_Entry>& entries) {
    std::vector<std::vector<const TLoad_Entry*>> groups;
    for (const TLoad_Entry& e : entries) {
        // Loads are grouped by exact equality of N; each entry searches all groups so far, and
        // groups keep the order in which their N first appears.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.front()->load->N == e.load->N; });
        if (it == groups.end())
            groups.push_back({&e});
        else
            it->push_back(&e);
    }
    return groups;
}

// The first heading of a group's pages: its axial force and its loads' names.
void Group_Heading(TReport_Pages& pages, double N, const std::vector<const TLoad_Entry*>& group) {
    QString names;
    for (const TLoad_Entry* e : group)
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) +
                 QString::fromStdString(e->load->name);
    pages.Heading(QStringLiteral("N_Ed = ") + pages.Num().Fixed(N, 2) + QStringLiteral(" kN: ") +
                  names);
}

// The group's loads on the horizontal cut, each with its ray to the capacity
// when it has one; loads too large to draw are left out.
std::vector<TPlot_Mark> Cut_Marks(const std::vector<const TLoad_Entry*>& group) {
    std::vector<TPlot_Mark> marks;
    for (const TLoad_Entry* e : group) {
        // A load too large to draw is left out of the cut, but keeps its row in the tables.
        if (!Drawable(*e->load)) continue;
        TPlot_Mark m;
        m.x = e->load->MEdx, m.y = e->load->MEdy;
        m.label = QString::fromStdString(e->load->name);
        m.fails = !e->check.ok;
        if (e->check.eta_M && *e->check.eta_M > 0.0) {
            m.has_capacity = true;
            // The capacity point lies on the ray through the load, scaled by 1 / η_M: a load at
            // (60, 80) kNm with η_M 0.5 has its capacity at (120, 160).
            m.cap_x = m.x / *e->check.eta_M, m.cap_y = m.y / *e->check.eta_M;
        }
        marks.push_back(m);
    }
    return marks;
}

// The horizontal cut at N with the group's loads, or the reason there is none.
void Group_Cut(TReport_Pages& pages, const TReport_Input& in, const TTabRamka& frames,
               const TSurface& surface, double N, const std::vector<const TLoad_Entry*>& group) {
    const TNumbers& num = pages.Num();
    auto T = [&](const char* pl, const char* en) { return pages.T(pl, en); };
    // A cut is drawn only for an axial force the surface admits; otherwise a sentence states the
    // admissible range, shrunk by cut_N_margin at both ends.
    if (Cut_Force_Admissible(N, surface.Nmin, surface.Nmax)) {
        const THorizontalCut cut = Cut_Horizontal(frames, surface.Nmin, surface.Nmax, N);
        const int h = pages.Height() * 36 / 100;
        // The cut takes 36% of the page height.
        Paper_Horizontal_Cut(
            pages.Painter(), pages.Take(h, int(6 * pt)), cut.points, Cut_Marks(group),
            Report_Paper(T("Przekrój poziomy przy N = ", "Horizontal cut at N = ") +
                             num.Fixed(N, 2) +
                             T(" kN; promień obciążenia do nośności M_Rd (×)",
                               " kN; each load's ray to its capacity M_Rd (×)"),
                         in.language));
    } else {
        pages.Text(T("Przekroju poziomego nie wyznaczono: N_Ed leży poza zakresem ",
                     "No horizontal cut: N_Ed lies outside the admissible range ") +
                       num.Fixed(surface.Nmin + cut_N_margin, 2) + " < N ≤ " +
                       num.Fixed(surface.Nmax - cut_N_margin, 2) + " kN.",
                   Report_Font(9.5), 0, -1, black, 0.6);
    }
}

// A load's numbers, written from (x, y) down in a column `width` wide: the
// load, its resultant moment and direction, both ratios (with the reason
// when one is empty) and the verdict.
void Load_Numbers(TReport_Pages& pages, const TReport_Input& in, const TLoad_Entry& e, double m,
                  double degrees, int x, int y, int width) {
    const TNumbers& num = pages.Num();
    auto T = [&](const char* pl, const char* en) { return pages.T(pl, en); };
    const TLoad& l = *e.load;
    QPainter& p = pages.Painter();
    const QFont f = Report_Font(9), fb = Report_Font(9, true);
    const QFontMetrics fm(f);
    // Why a ratio is empty, in the report's language.
    auto Reason = [&](const std::optional<Skorva_Error>& why) {
        // The error is worded from the text table and then put into the report's number notation.
        return why ? num.Sentence(Error_Text(*why, in.language)) : QString();
    };
    // Draws at a fixed place inside the block reserved by Load_Block; y is a local copy, so the
    // page cursor is not moved. Each line may wrap to at most three lines of height.
    auto line = [&](const QString& text, bool bold = false, const QColor& c = black) {
        p.setFont(bold ? fb : f);
        p.setPen(c);
        p.drawText(QRect(x, y, width, fm.height() * 3), Qt::TextWordWrap, text);
        // The line's measured wrapped height plus a quarter line moves y down.
        y += p.boundingRect(QRect(x, y, width, fm.height() * 3), Qt::TextWordWrap, text).height() +
             fm.height() / 4;
    };
    line(T("Obciążenie ", "Load ") + QString::fromStdString(l.name), true);
    line(QStringLiteral("N_Ed = ") + num.Fixed(l.N, 2) + QStringLiteral(" kN"));
    line(QStringLiteral("MEdx = ") + num.Fixed(l.MEdx, 2) + QStringLiteral(" kNm,  MEdy = ") +
         num.Fixed(l.MEdy, 2) + QStringLiteral(" kNm"));
    line(QStringLiteral("M_Ed = ") + num.Fixed(m, 2) +
         T(" kNm, kierunek α = ", " kNm, direction α = ") + Degrees(num, degrees));
    // Half a line separates the load's values from its ratios and the ratios from the verdict.
    y += fm.height() / 2;
    line(QStringLiteral("η_M = ") + num.Ratio(e.check.eta_M) +
         (e.check.eta_M && *e.check.eta_M > 0
              ? QStringLiteral("  (M_Rd = ") + num.Fixed(m / *e.check.eta_M, 2) +
                    QStringLiteral(" kNm)")
              : QString()));
    // The reason is shown only when the ratio is empty, in grey.
    if (!e.check.eta_M) line(Reason(e.check.reason_M), false, grey);
    line(QStringLiteral("η_NM = ") + num.Ratio(e.check.eta_NM));
    if (!e.check.eta_NM) line(Reason(e.check.reason_NM), false, grey);
    y += fm.height() / 2;
    line(T("Wynik: ", "Verdict: ") + Verdict(e.check.ok, in.language), true,
         e.check.ok ? black : red);
}

// One load of the group at N: its M-N curve in its own direction with the
// load marked, and its numbers beside it (on a new page when the block does
// not fit).
void Load_Block(TReport_Pages& pages, const TReport_Input& in, const TLoadChecker& checker,
                double N, const TLoad_Entry& e) {
    auto T = [&](const char* pl, const char* en) { return pages.T(pl, en); };
    const TLoad& l = *e.load;
    // Each load block is 24% of the page height.
    const int block_h = pages.Height() * 24 / 100;
    // When the block does not fit, the group continues on a new page under a heading that repeats
    // its axial force.
    if (pages.Room() < block_h) {
        pages.New_Page();
        pages.Heading(QStringLiteral("N_Ed = ") + pages.Num().Fixed(N, 2) +
                      T(" kN (ciąg dalszy)", " kN (continued)"));
    }
    const QRect block = pages.Take(block_h, int(5 * pt));
    const double m = std::hypot(l.MEdx, l.MEdy);
    // The direction of the resultant moment picks which vertical plane of the surface is drawn.
    const double degrees = Direction_Degrees(l.MEdx, l.MEdy);
    TPlot_Mark mark;
    // The load is marked in the M-N plane of its own direction, with its resultant moment across
    // and N up.
    mark.x = m, mark.y = l.N;
    mark.label = QString::fromStdString(l.name);
    mark.fails = !e.check.ok;
    if (e.check.eta_NM && *e.check.eta_NM > 0.0) {
        mark.has_capacity = true;
        // The capacity point lies on the ray from the origin through the load, scaled by 1 / η_NM:
        // (150, 1200) with η_NM 0.8 gives (187.5, 1500).
        mark.cap_x = m / *e.check.eta_NM, mark.cap_y = l.N / *e.check.eta_NM;
    }
    // The picture takes 55% of the block's width and the numbers the rest.
    const int w = block.width() * 55 / 100;
    if (Drawable(l)) {
        MN_Plane(pages, QRect(block.left(), block.top(), w, block.height()), checker, degrees,
                 T("Krzywa M-N w kierunku obciążenia ", "M-N curve in the load's direction ") +
                     QString::fromStdString(l.name),
                 {mark}, in.language);
    } else {
        QPainter& p = pages.Painter();
        p.setFont(Report_Font(9));
        p.setPen(grey);
        p.drawText(QRect(block.left(), block.top(), w, block.height()),
                   Qt::AlignCenter | Qt::TextWordWrap,
                   T("Obciążenia ", "The load ") + QString::fromStdString(l.name) +
                       T(" nie narysowano: jego wartości przekraczają ±",
                         " is not drawn: its values exceed ±") +
                       pages.Num().Fixed(drawable_load, 0) + T(" kN, kNm.", " kN, kNm."));
    }
    // The numbers start 8 pt to the right of the picture and two lines down, below the picture's
    // title.
    const int tx = block.left() + w + int(8 * pt);
    Load_Numbers(pages, in, e, m, degrees, tx,
                 block.top() + QFontMetrics(Report_Font(9)).height() * 2, block.right() - tx);
}

// One page or more for each axial force: the group's horizontal cut, then
// each of its loads.
void Load_Pages(TReport_Pages& pages, const TReport_Input& in, const TTabRamka& frames,
                const TSurface& surface, const TLoadChecker& checker,
                const std::vector<TLoad_Entry>& entries) {
    for (const auto& group : Group_By_N(entries)) {
        const double N = group.front()->load->N;
        // Every group of equal axial force starts on a new page.
        pages.New_Page();
        Group_Heading(pages, N, group);
        Group_Cut(pages, in, frames, surface, N, group);
        // Loads follow their group's cut in the order of the file.
        for (const TLoad_Entry* e : group)
            Load_Block(pages, in, checker, N, *e);
    }
}

void Summary_Page(TReport_Pages& pages, const TReport_Input& in,
                  const std::vector<TLoad_Entry>& entries) {
    const TNumbers& num = pages.Num();
    auto T = [&](const char* pl, const char* en) { return pages.T(pl, en); };
    pages.New_Page();
    pages.Heading(T("Zestawienie obciążeń", "Summary of the loads"));
    std::vector<std::vector<QString>> rows;
    std::vector<bool> fail;
    // The count of failing loads feeds the closing sentence under the table.
    int failed = 0;
    for (const TLoad_Entry& e : entries) {
        const TLoad& l = *e.load;
        rows.push_back({QString::fromStdString(l.name), num.Fixed(l.N, 2), num.Fixed(l.MEdx, 2),
                        num.Fixed(l.MEdy, 2), num.Ratio(e.check.eta_M), num.Ratio(e.check.eta_NM),
                        Verdict(e.check.ok, in.language)});
        fail.push_back(!e.check.ok);
        failed += e.check.ok ? 0 : 1;
    }
    // The last cell, the verdict, is red and bold in failing rows.
    pages.Table({T("obciążenie", "load"), "N_Ed [kN]", "MEdx [kNm]", "MEdy [kNm]", "η_M", "η_NM",
                 T("wynik", "verdict")},
                rows, {0.22, 0.14, 0.14, 0.14, 0.11, 0.11, 0.14},
                {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                 Qt::AlignRight, Qt::AlignHCenter},
                fail);
    const QFont body = Report_Font(9.5);
    // The count of loads and failures is worded by the text table, and a full stop is added here.
    pages.Text(QString::fromStdString(Verdict_Text(int(entries.size()), failed, in.language)) + ".",
               Report_Font(9.5, true), 0, -1, black, 0.8);

    pages.Heading(T("Metoda", "Method"));
    // The method's text is fixed in both languages; it is printed as written, not taken from the
    // model's values.
    pages.Text(
        T("Powierzchnię interakcji (N, Mx, My) wyznaczono dla 360 kierunków osi obojętnej, co 1°. "
          "Beton podzielono siatką komórek i opisano prawem parabola-prostokąt o wytrzymałości "
          "obliczeniowej fcd = fck / γc (bez pracy na rozciąganie); stal zbrojeniową opisano "
          "prawem sprężysto-idealnie plastycznym o module Es i granicy fyd. Ściskanie jest "
          "dodatnie; siły w kN, momenty w kNm względem środka ciężkości przekroju.",
          "The interaction surface (N, Mx, My) was computed for 360 directions of the neutral "
          "axis, 1° apart. The concrete is divided into a grid of cells and follows the "
          "parabola-rectangle law with the design strength fcd = fck / γc (no tension); the "
          "reinforcing steel follows the elastic-perfectly plastic law with the modulus Es and "
          "the yield strength fyd. Compression is positive; forces in kN, moments in kNm about "
          "the centroid of the section."),
        body, 0, -1, black, 0.6);
    pages.Text(T("η_M: przy stałej sile N = N_Ed stosunek |M_Ed| / M_Rd, gdzie M_Rd jest "
                 "nośnością na zginanie w kierunku momentu, odczytaną z przekroju poziomego "
                 "powierzchni przy N_Ed.",
                 "η_M: at constant axial force N = N_Ed, the ratio |M_Ed| / M_Rd, where M_Rd is "
                 "the bending capacity in the direction of the moment, read from the horizontal "
                 "cut of the surface at N_Ed."),
               body, 0, -1, black, 0.6);
    pages.Text(T("η_NM: przy stałym mimośrodzie stosunek 1 / t, gdzie t jest największym "
                 "mnożnikiem, przy którym punkt t·(N_Ed, MEdx, MEdy) leży jeszcze na powierzchni "
                 "interakcji (krzywa M-N w kierunku obciążenia).",
                 "η_NM: at constant eccentricity, the ratio 1 / t, where t is the largest factor "
                 "for which the point t·(N_Ed, MEdx, MEdy) still lies on the interaction surface "
                 "(the M-N curve in the load's direction)."),
               body, 0, -1, black, 0.6);
    pages.Text(T("Obciążenie spełnia warunek nośności (OK), gdy wyznaczono co najmniej jeden "
                 "wskaźnik i każdy wyznaczony wskaźnik jest nie większy niż 1; w przeciwnym razie "
                 "wynik to „nie spełnia”. Wskaźnik, którego nie można wyznaczyć, oznaczono „—”.",
                 "A load passes (OK) when at least one ratio is defined and every defined ratio "
                 "is at most 1; otherwise the verdict is FAIL. A ratio that cannot be formed is "
                 "shown as “—”."),
               body, 0, -1, black, 0.6);
}

// ---------------------------------------------------------------------------
// The column's slenderness page (with column data only): the column's data,
// the section's quantities per direction, per load the build-up of the design
// moments of its governing case, (5.38a/b) for information, and the method.

QString Column_Word(const TReport_Input& in, Col_Txt id) {
    return QString::fromUtf8(Column_Text(id, in.language));
}

void Column_Data(TReport_Pages& pages, const TReport_Input& in, const TColumn& c,
                 const TN_Bal& n_bal) {
    const TNumbers& num = pages.Num();
    auto W = [&](Col_Txt id) { return Column_Word(in, id); };
    // The fields l0 and n_bal are two- and four-element arrays: index 0 is x and 1 is y for l0.
    std::vector<std::vector<QString>> rows = {
        {W(Col_Txt::l0_x), num.Fixed(c.l0[0], 3) + " m"},
        {W(Col_Txt::l0_y), num.Fixed(c.l0[1], 3) + " m"},
        {W(Col_Txt::phi_ef), num.Fixed(c.phi_ef, 2)},
        {W(Col_Txt::kind), W(c.sway ? Col_Txt::sway : Col_Txt::braced)},
        {W(Col_Txt::length), c.length ? num.Fixed(*c.length, 3) + " m" : W(Col_Txt::length_none)},
        {W(Col_Txt::c_factor), num.Fixed(c.c, 2)},
        {W(Col_Txt::n_bal), c.n_bal_surface ? W(Col_Txt::n_bal_surface) : num.Fixed(c.n_bal, 3)}};
    // From the surface: a value per direction and sense, a row per direction
    // (the four values and the words do not fit one cell).
    if (c.n_bal_surface)
        for (int k = 0; k < 2; ++k) {
            const char* dir = k == 0 ? "x" : "y";
            // n_bal holds x+, x-, y+, y- in that order, so direction k reads indices 2k and 2k+1.
            rows.push_back({QStringLiteral("n_bal %1+ / %1-").arg(QLatin1String(dir)),
                            num.Fixed(n_bal[std::size_t(2 * k)], 3) + " / " +
                                num.Fixed(n_bal[std::size_t(2 * k + 1)], 3)});
        }
    pages.Text(W(Col_Txt::inputs), Report_Font(9.5, true));
    pages.Table({pages.T("Wielkość", "Quantity"), pages.T("Wartość", "Value")}, rows, {0.5, 0.5},
                {Qt::AlignLeft, Qt::AlignLeft});
}

void Column_Section_Table(TReport_Pages& pages, const TReport_Input& in, const TColumn& c,
                          const TColumn_Section& s) {
    const TNumbers& num = pages.Num();
    auto W = [&](Col_Txt id) { return Column_Word(in, id); };
    pages.Text(W(Col_Txt::section), Report_Font(9.5, true));
    std::vector<std::vector<QString>> rows;
    // One row per direction: k = 0 is x and k = 1 is y.
    for (int k = 0; k < 2; ++k) {
        const std::size_t K = std::size_t(k);
        rows.push_back({W(k == 0 ? Col_Txt::dir_x : Col_Txt::dir_y), num.Fixed(s.h[K], 3),
                        num.Fixed(s.i[K], 4), num.Fixed(s.i_s[K], 4), num.Fixed(s.d[K], 4),
                        num.Fixed(c.l0[K], 3), num.Fixed(Column_Slenderness(c, s, k), 2)});
    }
    pages.Table(
        {W(Col_Txt::direction), "h [m]", "i [m]", "i_s [m]", "d [m]", "l0 [m]", "λ = l0 / i"}, rows,
        {0.16, 0.12, 0.14, 0.14, 0.14, 0.12, 0.18},
        {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
         Qt::AlignRight, Qt::AlignRight});
    QString areas = W(Col_Txt::areas);
    // The text table's sentence carries placeholders {0} to {3}; Ac is shown in cm², As in cm², ω
    // as is and ε_yd in per mille.
    areas.replace("{0}", num.Fixed(s.Ac * 1e4, 1))
        .replace("{1}", num.Fixed(s.As * 1e4, 2))
        .replace("{2}", num.Fixed(s.omega, 4))
        .replace("{3}", num.Fixed(s.eps_yd * 1000.0, 3));
    pages.Text(areas, Report_Font(9), 0, -1, black, 0.6);
}

void Column_Build_Up(TReport_Pages& pages, const TReport_Input& in,
                     const std::vector<TLoad_Result>& results) {
    const TNumbers& num = pages.Num();
    auto W = [&](Col_Txt id) { return Column_Word(in, id); };
    pages.Text(W(Col_Txt::loads), Report_Font(9.5, true));
    std::vector<std::vector<QString>> rows;
    for (const TLoad_Result& r : results) {
        // Each load shows only its governing sub-case, in two rows, one per direction.
        const TColumn_Sub_Case& g = r.column->Governing();
        for (int k = 0; k < 2; ++k) {
            const TColumn_Direction& d = g.dir[std::size_t(k)];
            // The load's name and sub-case appear only in the first of its two rows.
            rows.push_back({k == 0 ? QString::fromStdString(r.checked.name) : QString(),
                            k == 0 ? QString::fromLatin1(Column_Case_Name(g.which)) : QString(),
                            QString(k == 0 ? "x" : "y") + (d.imperfection ? "*" : ""),
                            num.Fixed(d.M01, 2), num.Fixed(d.M02, 2), num.Fixed(d.N_ei, 2),
                            num.Fixed(d.M0e, 2),
                            d.lambda_lim ? num.Fixed(*d.lambda_lim, 1) : QStringLiteral("—"),
                            num.Fixed(d.e2 * 1000.0, 1), num.Fixed(d.M2, 2), num.Fixed(d.N_e0, 2),
                            num.Fixed(d.M_Ed, 2)});
        }
    }
    // The third column has an empty header: it holds the direction letter.
    pages.Table({W(Col_Txt::load), W(Col_Txt::sub_case), "", "M01", "M02", "N e_i", "M0e", "λlim",
                 "e2", "M2", "N e_0", "M_Ed"},
                rows, {0.13, 0.11, 0.04, 0.08, 0.08, 0.08, 0.08, 0.07, 0.07, 0.08, 0.08, 0.10},
                {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                 Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                 Qt::AlignRight, Qt::AlignRight});
    pages.Text(W(Col_Txt::legend), Report_Font(8, false), 0, -1, grey, 0.6);

    pages.Text(W(Col_Txt::separate), Report_Font(9.5, true));
    std::vector<std::vector<QString>> checks;
    auto Holds = [&](const std::optional<bool>& b) {
        // An empty answer, where the check was not made, shows a dash.
        return !b ? QStringLiteral("—") : W(*b ? Col_Txt::holds : Col_Txt::does_not_hold);
    };
    for (const TLoad_Result& r : results) {
        const TColumn_Load& c = *r.column;
        const TColumn_Sub_Case& g = c.Governing();
        // n is not formed for tension or no axial force.
        const QString n = r.checked.N > 0.0 ? num.Fixed(c.n, 3) : QStringLiteral("—");
        checks.push_back({QString::fromStdString(r.checked.name), n,
                          num.Fixed(g.dir[0].lambda / g.dir[1].lambda, 2), Holds(c.separate_lambda),
                          Holds(c.separate_eccentricity)});
    }
    pages.Table(
        {W(Col_Txt::load), "n = N_Ed / (Ac fcd)", "λx / λy", "(5.38a)", "(5.38b)"}, checks,
        {0.24, 0.2, 0.16, 0.2, 0.2},
        {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter});
}

void Column_Method(TReport_Pages& pages, const TReport_Input& in) {
    auto W = [&](Col_Txt id) { return Column_Word(in, id); };
    pages.Heading(W(Col_Txt::method_title));
    // Four method paragraphs from the text table, in this order.
    for (Col_Txt id : {Col_Txt::method_limit, Col_Txt::method_imperfection,
                       Col_Txt::method_curvature, Col_Txt::method_biaxial})
        pages.Text(W(id), Report_Font(9), 0, -1, black, 0.5);
}

void Column_Page(TReport_Pages& pages, const TReport_Input& in, const TGlobal& model,
                 const TLoadChecker& checker, const std::vector<TLoad_Result>& results) {
    const TColumn& column = *in.column;
    // The section's quantities are computed once here and passed to each part of the page.
    const TColumn_Section section = Column_Section(model);
    pages.New_Page();
    pages.Heading(Column_Word(in, Col_Txt::title));
    // The n_bal values from the surface are computed for the table only when needed by it, through
    // the checker.
    Column_Data(pages, in, column, Column_N_Bal(column, section, checker));
    Column_Section_Table(pages, in, column, section);
    Column_Build_Up(pages, in, results);
    Column_Method(pages, in);
}

// Paints the whole report; returns its page count.
int Paint_Report(QPdfWriter& pdf, const TReport_Input& in, const TGlobal& model,
                 const TTabRamka& frames, const TSurface& surface, const TLoadChecker& checker,
                 const std::vector<TLoad_Entry>& entries, const std::vector<TLoad_Result>& results,
                 int page_total) {
    QPainter painter;
    // A painter that cannot start on the writer ends the report with an error before any page is
    // drawn.
    if (!painter.begin(&pdf)) throw Skorva_Error(Err::report_cannot_start);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // page_total is 0 in the counting pass and the real count in the writing pass.
    TReport_Pages pages(pdf, painter, in, page_total);
    Section_Page(pages, in, model);
    // The design page appears only with bar design data, and the column page only with column
    // data; both passes take the same branches, so the page count agrees.
    if (in.design) Design_Page(pages, in, *in.design);
    Surface_Page(pages, in, frames, surface, checker);
    if (in.column) Column_Page(pages, in, model, checker, results);
    Load_Pages(pages, in, frames, surface, checker, entries);
    Summary_Page(pages, in, entries);
    // end() finishes the painting; a failure there is reported as an error rather than as an empty
    // file.
    if (!painter.end()) throw Skorva_Error(Err::report_cannot_finish);
    // Counted after the last page, which the summary always adds.
    return pages.Page();
}

void Set_Up(QPdfWriter& pdf, const TReport_Input& in) {
    // A4 portrait with margins of 20 mm left, 15 mm top, 15 mm right and 12 mm bottom; the
    // writer's width and height, used by the layout, are those of the area inside them.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(20, 15, 15, 12), QPageLayout::Millimeter);
    pdf.setResolution(dpi);
    pdf.setCreator(QStringLiteral("Skorva N-M"));
    pdf.setTitle(
        QString::fromUtf8(in.language == 0 ? "Nośność przekroju: " : "Section capacity: ") +
        QString::fromStdString(in.section_name));
}

} // namespace

std::vector<TLoadCheck> Write_Report(const std::string& path, const TReport_Input& input,
                                     const TGlobal& model, const TTabRamka& frames,
                                     const TSurface& surface, const TReport_Progress& progress,
                                     const TReport_Save& save) {
    // Fonts need a running Qt GUI application; without one no report is made.
    if (!QGuiApplication::instance()) throw Skorva_Error(Err::report_no_fonts);
    // A report with no load is refused before any work.
    if (input.loads.empty()) throw Skorva_Error(Err::report_no_load);
    Check_Report_Load_Count(input.loads.size());
    TLoadChecker checker(surface, frames);
    // With column data the pages check and draw the design moments.
    const std::vector<TLoad_Result> checked =
        Check_Loads(input.loads, input.column, model, surface, frames);
    std::vector<TLoad_Entry> entries;
    // Progress counts one step per load and two more for the two passes: with 3 loads it reports
    // 1, 2, 3 of 5, then 4 after the counting pass and 5 at the end.
    const int total = int(input.loads.size()) + 2;
    for (std::size_t i = 0; i < input.loads.size(); ++i) {
        // Each entry points into `checked`, which lives until the function returns and so outlives
        // both passes.
        entries.push_back({&checked[i].checked, checked[i].check, i});
        if (progress) progress(int(i) + 1, total);
    }
    std::vector<TLoadCheck> results;
    // The checks are returned in the order of the input loads.
    for (const TLoad_Entry& e : entries)
        results.push_back(e.check);

    // First pass: the page count for the footers; second pass: the report.
    int pages = 0;
    {
        // The counting pass draws into a buffer that is thrown away; only its page count is kept.
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&scratch);
        Set_Up(pdf, input);
        pages = Paint_Report(pdf, input, model, frames, surface, checker, entries, checked, 0);
    }
    if (progress) progress(total - 1, total);
    QByteArray bytes;
    {
        // The writer finishes the file when it goes out of scope, so the bytes are complete only
        // after this block closes.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        Set_Up(pdf, input);
        Paint_Report(pdf, input, model, frames, surface, checker, entries, checked, pages);
    }
    // An empty result is an error naming the target file, so nothing empty is saved.
    if (bytes.isEmpty()) {
        Skorva_Error e(Err::report_not_made);
        e.Add_Context(Err::ctx_file, {path});
        throw e;
    }
    const auto write = [&](std::ostream& out) {
        out.write(bytes.constData(), std::streamsize(bytes.size()));
    };
    // A caller's save hook takes the place of the atomic write, receiving the path and a writer of
    // the bytes.
    if (save)
        save(path, write);
    else
        Write_File_Atomically(path, write);
    if (progress) progress(total, total);
    return results;
}

std::string Report_Date_Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The date is the local date, not UTC.
    localtime_r(&now, &local);
    char text[16];
    // Year, month and day as "YYYY-MM-DD": ten characters and the terminator fit the 16-character
    // buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

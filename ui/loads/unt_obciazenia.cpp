/*
 * Keeps a table of loads (a name, N, and either one moment per axis or four end moments) beside
 * the column's buckling data, and offers buttons to add, delete, paste, import, export, check,
 * report and design the bars. The first Load_Cell_Count columns hold the load texts the user
 * edits; the read-only result columns after them are filled by Run_Check and emptied by
 * Clear_Results whenever a load, the column or the section changes. Element reads the widgets into
 * a TLoads_Element, and Table_Loads and Table_Column validate and convert it before any
 * computation. The check, the report, bar design and the vertical cut go through Surface_For,
 * which may ask the host to compute first and lets Surface_Computed rerun a waiting check. The
 * filling_ flag marks the window's own writes to the table, so the itemChanged handler ignores
 * them.
 */
#include "ui/loads/unt_obciazenia.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string_view>

#include "column/bar_design.h"
#include "files/atomic_write.h"
#include "files/loads.h"
#include "report/report.h"
#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/common/caption_edit.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_look.h"
#include "ui/data/unt_dane.h"
#include "ui/loads/unt_dobor.h"

namespace {

// Only the ratio and verdict cells are coloured, through put's coloured flag in Run_Check.
const QColor ok_colour(0, 128, 0), fail_colour(255, 0, 0);

// The file routines take the path as a std::string in the file system's encoding.
std::string Path_Of(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A cell that sorts numbers as numbers (the texts have the decimal comma)
// and everything else as text after them.
class TLoad_Item : public QTableWidgetItem {
public:
    explicit TLoad_Item(const QString& text) : QTableWidgetItem(text) {}
    // Both texts go through Parse_Float. Two numbers compare by value, so "9,5" sorts before "10"
    // even though it comes after it as text. A number sorts before any text, such as a "-" result,
    // and two texts compare in locale order.
    bool operator<(const QTableWidgetItem& other) const override {
        const auto a = num_text::Parse_Float(S(text()));
        const auto b = num_text::Parse_Float(S(other.text()));
        if (a && b) return *a < *b;
        // Here exactly one side is a number; when it is this cell, this cell sorts first.
        if (a != b) return bool(a); // numbers first
        return text().localeAwareCompare(other.text()) < 0;
    }
};

// Carriage returns are stripped as well, because Parse_Block splits lines at LF only and a CR LF
// line would otherwise keep its CR in its last cell.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Holds the rows as cell texts, with numbers already rewritten, and the form they were read in.
struct TPasted {
    bool end_moments = false;
    std::vector<std::vector<std::string>> rows;
};

// A first line is a header only when its cells are one of the two headers
// (name, N, MEdx, MEdy or name, N, Mx_top, Mx_bot, My_top, My_bot), in any
// case, the name also as "nazwa", each cell perhaps with its unit in
// brackets as the table's own titles have it ("N [kN]").
bool Is_Header(const std::vector<std::string>& cells) {
    // Anything from the first '[' on is cut off and trimmed before an ASCII case-blind comparison,
    // so "MEdx [kNm]" matches "medx".
    auto same = [](std::string_view cell, std::string_view word) {
        if (const std::size_t bracket = cell.find('['); bracket != std::string_view::npos)
            cell = Trim(cell.substr(0, bracket));
        return cell.size() == word.size() &&
               std::equal(cell.begin(), cell.end(), word.begin(), [](char a, char b) {
                   return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
               });
    };
    // The constant-moment form is tried first, then the end-moment form. A line whose cell count
    // fits neither form is never a header.
    for (const bool ends : {false, true}) {
        if (int(cells.size()) != Load_Cell_Count(ends)) continue;
        // Cell 0 may be either word. Every later cell must match that form's Load_Cell_Name at the
        // same position.
        bool header = same(cells[0], "name") || same(cells[0], "nazwa");
        for (int c = 1; header && c < Load_Cell_Count(ends); ++c)
            header = same(cells[std::size_t(c)], Load_Cell_Name(ends, c));
        if (header) return true;
    }
    return false;
}

// The separator of a block: tabs (a spreadsheet), else semicolons (a Polish
// spreadsheet's CSV, decimal commas), else commas (a CSV with decimal
// points); raises saying which are taken when the first line has none.
char Block_Separator(std::string_view first_line) {
    // The first of these that occurs wins. A line such as "A<tab>1,5<tab>2" therefore splits at
    // the tabs, and its decimal commas stay inside the cells.
    for (const char c : {'\t', ';', ','})
        if (first_line.find(c) != std::string_view::npos) return c;
    throw Skorva_Error(Err::loads_paste_separators);
}

// Rows of a spreadsheet block: cells separated as Block_Separator finds,
// lines by LF or CR LF, blank lines skipped, empty cells at the ends of a
// line dropped. The first line is a header only when Is_Header says so; any
// other cell that is not a number is an error. The cell count decides the
// form (4: name, N, MEdx, MEdy; 6: name, N and the end moments), which must
// be `form` when one is given. Numbers are written with the decimal comma.
// Raises naming the block's row and the column.
TPasted Parse_Block(const std::string& text, std::optional<bool> form) {
    // Kept in parallel with lines: the block's 1-based number of each kept line, with blank lines
    // counted, so errors name the line the user sees.
    std::vector<std::vector<std::string>> lines;
    std::vector<int> line_numbers;
    std::size_t start = 0;
    int line_no = 0;
    char separator = 0;
    // The `<=` reads a last line that has no LF. With a trailing LF, the empty piece after it is
    // skipped as blank. For "a;1\n", the second pass finds an empty line and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++line_no;
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (Trim(line).empty()) continue;
        // The separator is fixed from the first non-blank line, and every later line is split on
        // that same character.
        if (separator == 0) separator = Block_Separator(line);
        std::vector<std::string> cells;
        std::size_t from = 0;
        while (true) {
            // Despite its name this holds the next separator of any kind. When it is npos, the
            // substr below takes the rest of the line.
            const std::size_t tab = line.find(separator, from);
            cells.emplace_back(Trim(line.substr(from, tab - from)));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        // Padding separators at the end of a line are dropped, so "A;1;2;3;;" gives four cells.
        // Empty cells inside a line stay and fail the cell check.
        while (!cells.empty() && cells.back().empty())
            cells.pop_back();
        lines.push_back(std::move(cells));
        line_numbers.push_back(line_no);
    }
    // The block held nothing but blank lines.
    if (lines.empty()) throw Skorva_Error(Err::loads_paste_empty);

    // The header, if any, is not a load: its count does not decide the form.
    std::size_t first = Is_Header(lines[0]) ? 1 : 0;
    // A block that holds only a header has no load to add.
    if (first == lines.size()) throw Skorva_Error(Err::loads_paste_empty);

    TPasted pasted;
    // The cell count of the first load line, not of the header.
    const std::size_t count = lines[first].size();
    // When a form is given, because the table already has rows, the block must be in that form.
    // Otherwise six cells mean end moments and any other count means the constant form, so a
    // five-cell first line then fails the count check below.
    if (form)
        pasted.end_moments = *form;
    else
        pasted.end_moments = count == std::size_t(Load_Cell_Count(true));
    const int cells = Load_Cell_Count(pasted.end_moments);
    for (std::size_t i = first; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const std::string row_text = std::to_string(line_numbers[i]);
        // Every load line, the first included, must have exactly the form's count. The error gives
        // both counts and the block's line number.
        if (int(line.size()) != cells) {
            Skorva_Error e(Err::loads_cell_count,
                           {std::to_string(line.size()), std::to_string(cells)});
            e.Add_Context(Err::ctx_line, {row_text});
            throw e;
        }
        std::vector<std::string> row;
        for (int c = 0; c < cells; ++c) {
            const std::string& cell = line[std::size_t(c)];
            // A cell that Load_Cell_Fault passes is safe to read with Window_Number, so number
            // cells (c > 0) are rewritten through Format_General. The name cell stays as it was
            // typed.
            std::optional<Skorva_Error> fault = Load_Cell_Fault(c, cell);
            std::string value = cell;
            if (!fault && c > 0) value = num_text::Format_General(*Window_Number(cell));
            if (fault) {
                // The context names the block's line and the form's column title.
                fault->Add_Context(Err::ctx_load_cell,
                                   {row_text, Load_Cell_Name(pasted.end_moments, c)});
                throw *fault;
            }
            row.push_back(std::move(value));
        }
        pasted.rows.push_back(std::move(row));
    }
    return pasted;
}

// The load of a row whose cells convert: a constant moment, or the end
// moments (MEdx, MEdy then the ends of larger magnitude, as the loads file
// gives them).
TLoad Row_To_Load(bool end_moments, const std::vector<std::string>& row) {
    // Constant form: cells 1 to 3 are N, MEdx and MEdy. The caller must already have checked that
    // every cell converts with Load_Cell_Value.
    if (!end_moments)
        return TLoad(row[0], Load_Cell_Value(row[1]), Load_Cell_Value(row[2]),
                     Load_Cell_Value(row[3]));
    // End form: cells 2 and 3 are the x ends and cells 4 and 5 the y ends, each pair wrapped as
    // TEnd_Moments.
    return TLoad(row[0], Load_Cell_Value(row[1]),
                 TEnd_Moments{Load_Cell_Value(row[2]), Load_Cell_Value(row[3])},
                 TEnd_Moments{Load_Cell_Value(row[4]), Load_Cell_Value(row[5])});
}

// The edit of a column field, as the errors name it.
const char* Column_Field_Name(TColumn_Field field) {
    // The name is used in error contexts. "?" is returned only for a value outside these
    // enumerators.
    switch (field) {
    case TColumn_Field::l0:
        return "l0";
    case TColumn_Field::phi_ef:
        return "phi_ef";
    case TColumn_Field::length:
        return "l";
    case TColumn_Field::c:
        return "c";
    case TColumn_Field::n_bal:
        return "n_bal";
    }
    return "?";
}

// Runs `work`; a bad column value it raises names the column's edit.
template <typename F> void Naming_Column_Edit(F&& work) {
    // The context is added to the caught object and `throw;` rethrows that same object, so the
    // caller receives the error with the edit named.
    try {
        work();
    } catch (Column_Input_Error& e) {
        // For l0 with a direction, direction 0 names l0x and a positive one names l0y. A negative
        // direction, and every other field, takes Column_Field_Name.
        const bool l0 = e.Field() == TColumn_Field::l0 && e.Direction() >= 0;
        e.Add_Context(Err::ctx_column_field,
                      {l0 ? (e.Direction() == 0 ? "l0x" : "l0y") : Column_Field_Name(e.Field())});
        throw;
    }
}

// The wait cursor while it lives.
struct TWait_Cursor {
    // The override cursor is set on construction and restored on destruction, so an exception from
    // the work inside still restores it. Copying is deleted so that no copy can restore the cursor
    // a second time.
    TWait_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWait_Cursor() { QApplication::restoreOverrideCursor(); }
    TWait_Cursor(const TWait_Cursor&) = delete;
    TWait_Cursor& operator=(const TWait_Cursor&) = delete;
};

// Every button of the window gets the same 25-pixel minimum height.
QPushButton* New_Button(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setMinimumHeight(25);
    return button;
}

} // namespace

// ---------------------------------------------------------------- creation

Tfrm_Obciazenia::Tfrm_Obciazenia(TLoads_Host host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(std::move(host)) {
    setObjectName(QStringLiteral("frm_Obciazenia"));
    setFont(Window_Font());
    resize(1040, 520); // the table of loads with its results in view
    // Import, export and the report all choose their path through this member. By default it runs
    // the file dialog with this window as parent.
    file_dialog = [this](const TFileDialogSettings& settings) {
        return Run_File_Dialog(this, settings, QString());
    };

    auto* top_row = new QHBoxLayout;
    btn_Dodaj_ = New_Button(this);
    btn_Usun_ = New_Button(this);
    btn_Wklej_ = New_Button(this);
    btn_Wczytaj_CSV_ = New_Button(this);
    btn_Zapisz_CSV_ = New_Button(this);
    cb_Konce_ = new QCheckBox(this);
    for (QWidget* w : std::initializer_list<QWidget*>{btn_Dodaj_, btn_Usun_, btn_Wklej_,
                                                      btn_Wczytaj_CSV_, btn_Zapisz_CSV_, cb_Konce_})
        top_row->addWidget(w);
    top_row->addStretch(1);

    tbl_Obciazenia_ = new QTableWidget(this);
    // Whole rows are selected, so Delete works on rows.
    tbl_Obciazenia_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click shows the load's vertical cut; typing or F2 edits a cell.
    tbl_Obciazenia_->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed |
                                     QAbstractItemView::SelectedClicked);
    tbl_Obciazenia_->verticalHeader()->setDefaultSectionSize(20);
    tbl_Obciazenia_->horizontalHeader()->setSortIndicatorShown(true);
    tbl_Obciazenia_->horizontalHeader()->setSectionsClickable(true);
    // Column -1 means no sort arrow shows: the table is in the order it was filled.
    tbl_Obciazenia_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

    gbx_Slup_ = new QGroupBox(this);
    gbx_Slup_->setFixedWidth(170);
    auto* column = new QVBoxLayout(gbx_Slup_);
    // Each edit and its EditLabel are moved into a holder widget, so the label sits directly above
    // the edit, 1 pixel apart, in the group's column.
    auto edit = [&](const QString& label) {
        auto* e = new TCaption_Edit(gbx_Slup_, label, QString());
        auto* holder = new QWidget(gbx_Slup_);
        auto* lay = new QVBoxLayout(holder);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(1);
        e->EditLabel->setParent(holder);
        e->setParent(holder);
        lay->addWidget(e->EditLabel);
        lay->addWidget(e);
        column->addWidget(holder);
        return e;
    };
    lbe_l0x_ = edit(QStringLiteral("l0x [m]"));
    lbe_l0y_ = edit(QStringLiteral("l0y [m]"));
    lbe_phi_ef_ = edit(QStringLiteral("phi_ef"));
    // The length label depends on the language and is set by Apply_Language.
    lbe_dlugosc_ = edit(QString());
    rb_Nieprzesuwny_ = new QRadioButton(gbx_Slup_);
    rb_Przesuwny_ = new QRadioButton(gbx_Slup_);
    // A new window starts as braced (non-sway).
    rb_Nieprzesuwny_->setChecked(true);
    column->addWidget(rb_Nieprzesuwny_);
    column->addWidget(rb_Przesuwny_);
    column->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(tbl_Obciazenia_, 1);
    middle->addWidget(gbx_Slup_);

    bottom_row = new QHBoxLayout;
    btn_Sprawdz_ = New_Button(this);
    btn_Raport_ = New_Button(this);
    btn_Dobierz_ = New_Button(this);
    lbl_Status_ = new QLabel(this);
    bottom_row->addWidget(btn_Sprawdz_);
    bottom_row->addWidget(btn_Raport_);
    bottom_row->addWidget(btn_Dobierz_);
    bottom_row->addWidget(lbl_Status_, 1);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top_row);
    all->addLayout(middle, 1);
    all->addLayout(bottom_row);

    // The language is applied before the table is filled, because Set_Headers reads its titles in
    // language_. The window then starts in the constant-moment form with no rows.
    Apply_Language(0);
    Fill_Table(false, {});

    // Turns a member function into a slot that runs it inside Run_Guarded. Every button handler,
    // and the paste shortcut, is connected through it.
    auto guarded = [this](auto handler) {
        return [this, handler] { Run_Guarded([&] { (this->*handler)(); }); };
    };
    connect(btn_Dodaj_, &QPushButton::clicked, this, guarded(&Tfrm_Obciazenia::btn_Dodaj_Click));
    connect(btn_Usun_, &QPushButton::clicked, this, guarded(&Tfrm_Obciazenia::btn_Usun_Click));
    connect(btn_Wklej_, &QPushButton::clicked, this, guarded(&Tfrm_Obciazenia::btn_Wklej_Click));
    connect(btn_Wczytaj_CSV_, &QPushButton::clicked, this,
            guarded(&Tfrm_Obciazenia::btn_Wczytaj_CSV_Click));
    connect(btn_Zapisz_CSV_, &QPushButton::clicked, this,
            guarded(&Tfrm_Obciazenia::btn_Zapisz_CSV_Click));
    connect(btn_Sprawdz_, &QPushButton::clicked, this,
            guarded(&Tfrm_Obciazenia::btn_Sprawdz_Click));
    connect(btn_Raport_, &QPushButton::clicked, this, guarded(&Tfrm_Obciazenia::btn_Raport_Click));
    connect(btn_Dobierz_, &QPushButton::clicked, this,
            guarded(&Tfrm_Obciazenia::btn_Dobierz_Click));
    connect(cb_Konce_, &QCheckBox::toggled, this,
            [this](bool on) { Run_Guarded([&] { cb_Konce_Toggled(on); }); });
    // The column changed: every result no longer holds.
    for (TCaption_Edit* e : {lbe_l0x_, lbe_l0y_, lbe_phi_ef_, lbe_dlugosc_})
        connect(e, &QLineEdit::textEdited, this, [this] { Column_Changed(); });
    // Each check or uncheck of the sway button fires toggled. Since the two radio buttons are
    // exclusive, this one connection covers both.
    connect(rb_Przesuwny_, &QRadioButton::toggled, this, [this] { Column_Changed(); });
    auto* paste = new QShortcut(QKeySequence::Paste, tbl_Obciazenia_);
    // The shortcut is live only while the table or one of its children has focus.
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this, guarded(&Tfrm_Obciazenia::btn_Wklej_Click));
    // The table does not sort by itself, so rows stay in place while cells are edited or results
    // written. A header click sorts once, in the order the indicator shows.
    connect(tbl_Obciazenia_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                QHeaderView* header = tbl_Obciazenia_->horizontalHeader();
                tbl_Obciazenia_->sortItems(section, header->sortIndicatorOrder());
            });
    connect(tbl_Obciazenia_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous_row, int) {
                // Only a change of row shows the horizontal cut; moving between the cells of one
                // row does nothing.
                if (row != previous_row) Run_Guarded([&] { Load_Selected(row); });
            });
    // DoubleClicked is not among the edit triggers, so a double click opens the vertical cut
    // rather than an editor.
    connect(tbl_Obciazenia_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Run_Guarded([&] { Load_Double_Clicked(row); }); });
    connect(tbl_Obciazenia_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // A load typed over: its results no longer hold. A number typed with
        // the decimal point is taken as a paste takes it.
        if (filling_ || !item || item->column() >= Load_Cell_Count(End_Moments())) return;
        // Set so that the setText calls below do not re-enter this handler.
        filling_ = true;
        // A cell Parse_Float cannot read but Window_Number can is rewritten in Format_General's
        // form. A cell that neither can read stays as typed, for Check_Load_Rows to judge at the
        // next check.
        if (item->column() > 0 && !num_text::Parse_Float(S(item->text().trimmed())))
            if (const auto v = Window_Number(S(item->text().trimmed())))
                item->setText(Q(num_text::Format_General(*v)));
        // Every result cell of this row, from MEdx,d to the last column, is emptied. The status
        // changes only if one of them had text.
        bool had_results = false;
        for (int c = Result_Column(res_MEdx); c < tbl_Obciazenia_->columnCount(); ++c)
            if (QTableWidgetItem* r = tbl_Obciazenia_->item(item->row(), c)) {
                had_results = had_results || !r->text().isEmpty();
                r->setText(QString());
            }
        filling_ = false;
        // The status is kept as a function, so Apply_Language can render it again in a new
        // language.
        if (had_results) Set_Status([this] { return Text(Txt::loads_load_changed); });
    });
}

// Texts come out in the language last given to Apply_Language.
QString Tfrm_Obciazenia::Text(Txt id) const {
    return Window_Qt_Text(id, language_);
}

// Keeps the generator rather than its text. An empty function clears the label.
void Tfrm_Obciazenia::Set_Status(std::function<QString()> text) {
    status_ = std::move(text);
    lbl_Status_->setText(status_ ? status_() : QString());
}

void Tfrm_Obciazenia::Apply_Language(int language) {
    language_ = language;
    setWindowTitle(Text(Txt::loads_caption));
    btn_Dodaj_->setText(Text(Txt::loads_add));
    btn_Usun_->setText(Text(Txt::loads_delete));
    btn_Wklej_->setText(Text(Txt::loads_paste));
    btn_Wczytaj_CSV_->setText(Text(Txt::loads_import));
    btn_Zapisz_CSV_->setText(Text(Txt::loads_export));
    cb_Konce_->setText(Text(Txt::loads_end_moments));
    gbx_Slup_->setTitle(Text(Txt::loads_column));
    lbe_dlugosc_->Set_Label(Text(Txt::loads_length));
    rb_Nieprzesuwny_->setText(Text(Txt::loads_braced));
    rb_Przesuwny_->setText(Text(Txt::loads_sway));
    btn_Sprawdz_->setText(Text(Txt::loads_check));
    btn_Raport_->setText(Text(Txt::report_menu_item));
    btn_Dobierz_->setText(Text(Txt::design_button));
    Set_Headers();
    if (status_) lbl_Status_->setText(status_()); // the last status, in the new language
}

bool Tfrm_Obciazenia::End_Moments() const {
    return cb_Konce_->isChecked();
}

// The result columns follow the load cells, so this index moves with the checkbox state at the
// time of the call. Fill_Table therefore sets the checkbox before it builds the headers.
int Tfrm_Obciazenia::Result_Column(TResult_Column c) const {
    return Load_Cell_Count(End_Moments()) + int(c);
}

// The titles are the name, N, the form's moment names in kNm, then the six result titles. The
// column count is taken from this list, so switching the form changes it. Copied back in, the
// bracketed units are what Is_Header accepts.
void Tfrm_Obciazenia::Set_Headers() {
    const bool ends = End_Moments();
    QStringList titles{Text(Txt::loads_name), QStringLiteral("N [kN]")};
    for (int c = 2; c < Load_Cell_Count(ends); ++c)
        titles << Q(Load_Cell_Name(ends, c)) + QStringLiteral(" [kNm]");
    titles << QStringLiteral("MEdx,d [kNm]") << QStringLiteral("MEdy,d [kNm]")
           << Text(Txt::loads_case) << QStringLiteral("eta_M") << QStringLiteral("eta_NM")
           << Text(Txt::loads_verdict);
    tbl_Obciazenia_->setColumnCount(int(titles.size()));
    tbl_Obciazenia_->setHorizontalHeaderLabels(titles);
}

// ---------------------------------------------------------------- the table

void Tfrm_Obciazenia::Fill_Table(bool end_moments,
                                 const std::vector<std::vector<std::string>>& rows) {
    // filling_ covers the reset. The checkbox is set under a QSignalBlocker, so cb_Konce_Toggled
    // does not run and convert the rows a second time.
    filling_ = true;
    const QSignalBlocker block(cb_Konce_);
    cb_Konce_->setChecked(end_moments);
    tbl_Obciazenia_->setRowCount(0);
    Set_Headers();
    tbl_Obciazenia_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    filling_ = false;
    // Append_Row sets and clears filling_ itself for each row.
    for (const auto& row : rows)
        Append_Row(row);
    // Narrow enough that the results are in view beside the loads.
    tbl_Obciazenia_->resizeColumnsToContents();
    Set_Status({});
}

// Every column gets an item, including the result columns, because Run_Check writes straight into
// these items. Cells beyond `cells` start empty, and the result cells are made read-only.
void Tfrm_Obciazenia::Append_Row(const std::vector<std::string>& cells) {
    filling_ = true;
    const int row = tbl_Obciazenia_->rowCount();
    tbl_Obciazenia_->insertRow(row);
    for (int c = 0; c < tbl_Obciazenia_->columnCount(); ++c) {
        auto* item = new TLoad_Item(c < int(cells.size()) ? Q(cells[std::size_t(c)]) : QString());
        if (c >= Load_Cell_Count(End_Moments()))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        tbl_Obciazenia_->setItem(row, c, item);
    }
    filling_ = false;
}

// Clears the text and tooltip of every result cell; the tooltips hold the reasons that ratio set.
void Tfrm_Obciazenia::Clear_Results() {
    // The order shown was the results' order: no arrow claims it any more.
    tbl_Obciazenia_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    filling_ = true;
    // The UserRole data that Run_Check stores is left in place. Row_Load ignores it once the MEdx
    // text is empty.
    for (int r = 0; r < tbl_Obciazenia_->rowCount(); ++r)
        for (int c = Result_Column(res_MEdx); c < tbl_Obciazenia_->columnCount(); ++c)
            if (QTableWidgetItem* item = tbl_Obciazenia_->item(r, c)) {
                item->setText(QString());
                item->setToolTip(QString());
            }
    filling_ = false;
}

// Reads only the load columns of the current form, trimmed. A missing item counts as an empty
// string, and the result columns are left out.
TLoads_Element Tfrm_Obciazenia::Element() const {
    TLoads_Element e;
    e.end_moments = End_Moments();
    const int cells = Load_Cell_Count(e.end_moments);
    for (int r = 0; r < tbl_Obciazenia_->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < cells; ++c) {
            const QTableWidgetItem* item = tbl_Obciazenia_->item(r, c);
            row.push_back(item ? S(item->text().trimmed()) : std::string());
        }
        e.rows.push_back(std::move(row));
    }
    e.l0x = S(lbe_l0x_->text().trimmed());
    e.l0y = S(lbe_l0y_->text().trimmed());
    e.phi_ef = S(lbe_phi_ef_->text().trimmed());
    e.length = S(lbe_dlugosc_->text().trimmed());
    e.sway = rb_Przesuwny_->isChecked();
    return e;
}

// The sway choice alone does not count as content.
bool Tfrm_Obciazenia::Holds_Anything() const {
    const TLoads_Element e = Element();
    return !e.rows.empty() || !e.l0x.empty() || !e.l0y.empty() || !e.phi_ef.empty() ||
           !e.length.empty();
}

// The edits' setText does not emit textEdited, so loading an element does not trigger
// Column_Changed. Fill_Table has already cleared the status.
void Tfrm_Obciazenia::Set_Element(const TLoads_Element& loads) {
    Fill_Table(loads.end_moments, loads.rows);
    lbe_l0x_->setText(Q(loads.l0x));
    lbe_l0y_->setText(Q(loads.l0y));
    lbe_phi_ef_->setText(Q(loads.phi_ef));
    lbe_dlugosc_->setText(Q(loads.length));
    (loads.sway ? rb_Przesuwny_ : rb_Nieprzesuwny_)->setChecked(true);
}

// Check_Load_Rows and Check_Column_Texts raise before any conversion, so Row_To_Load only ever
// sees cells that pass.
std::vector<TLoad> Tfrm_Obciazenia::Table_Loads() const {
    const TLoads_Element e = Element();
    if (e.rows.empty()) throw Skorva_Error(Err::loads_table_empty);
    Check_Load_Rows(e);
    Check_Column_Texts(e);
    std::vector<TLoad> loads;
    for (const auto& row : e.rows)
        loads.push_back(Row_To_Load(e.end_moments, row));
    return loads;
}

// The column texts are checked even when l0x is empty. Only with l0x given are the values
// converted into a TColumn.
std::optional<TColumn> Tfrm_Obciazenia::Table_Column() const {
    const TLoads_Element e = Element();
    Check_Column_Texts(e);
    if (e.l0x.empty()) return std::nullopt; // with l0y and phi_ef: the section alone
    TColumn column;
    column.l0 = {Load_Cell_Value(e.l0x), Load_Cell_Value(e.l0y)};
    column.phi_ef = Load_Cell_Value(e.phi_ef);
    column.sway = e.sway;
    // The length is optional; without it, column.length keeps its default.
    if (!e.length.empty()) column.length = Load_Cell_Value(e.length);
    return column;
}

// Returns nullopt, instead of raising, for a row out of range or with any faulty cell, because a
// selection or double click on such a row should simply do nothing.
std::optional<TLoad> Tfrm_Obciazenia::Row_Load(int row) const {
    if (row < 0 || row >= tbl_Obciazenia_->rowCount()) return std::nullopt;
    TLoads_Element e = Element();
    e.rows = {e.rows[std::size_t(row)]};
    for (int c = 0; c < Load_Cell_Count(e.end_moments); ++c)
        if (Load_Cell_Fault(c, e.rows[0][std::size_t(c)])) return std::nullopt;
    TLoad load = Row_To_Load(e.end_moments, e.rows[0]);
    // The design moments of the last check when the row has them.
    const QTableWidgetItem* mx = tbl_Obciazenia_->item(row, Result_Column(res_MEdx));
    const QTableWidgetItem* my = tbl_Obciazenia_->item(row, Result_Column(res_MEdy));
    // UserRole holds the moment at full Format_General precision, while the visible text is the
    // shortened display.
    const auto dx = mx ? num_text::Parse_Float(S(mx->data(Qt::UserRole).toString())) : std::nullopt;
    const auto dy = my ? num_text::Parse_Float(S(my->data(Qt::UserRole).toString())) : std::nullopt;
    // The design moments are used only while the MEdx text shows, because Clear_Results empties
    // the text but not the data. The load returned then has constant moments, with the row's name
    // and N.
    if (dx && dy && !mx->text().isEmpty()) return TLoad(load.name, load.N, *dx, *dy);
    return load;
}

// Pairs each table row number with its load, skipping rows that Row_Load refuses.
std::vector<std::pair<int, TLoad>> Tfrm_Obciazenia::Convertible_Loads() const {
    std::vector<std::pair<int, TLoad>> loads;
    for (int r = 0; r < tbl_Obciazenia_->rowCount(); ++r)
        if (auto load = Row_Load(r)) loads.emplace_back(r, std::move(*load));
    return loads;
}

void Tfrm_Obciazenia::btn_Dodaj_Click() {
    // The new name is the first number, counting up from rowCount + 1, that is not already a name.
    // For rows named 1, 2 and 4, it is 5.
    std::set<QString> names;
    for (int r = 0; r < tbl_Obciazenia_->rowCount(); ++r)
        if (const QTableWidgetItem* item = tbl_Obciazenia_->item(r, 0)) names.insert(item->text());
    int n = tbl_Obciazenia_->rowCount() + 1;
    while (names.count(QString::number(n)))
        ++n;
    std::vector<std::string> cells{std::to_string(n)};
    for (int c = 1; c < Load_Cell_Count(End_Moments()); ++c)
        cells.emplace_back("0");
    Append_Row(cells);
    const int row = tbl_Obciazenia_->rowCount() - 1;
    tbl_Obciazenia_->setCurrentCell(row, 0);
    // The other cells start at 0 and editing opens on the name.
    tbl_Obciazenia_->editItem(tbl_Obciazenia_->item(row, 0));
}

void Tfrm_Obciazenia::btn_Usun_Click() {
    // The set removes duplicate indexes, since a selected row yields one index per cell.
    std::set<int> rows;
    for (const QModelIndex& index : tbl_Obciazenia_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    // With nothing selected, the current row is deleted.
    if (rows.empty() && tbl_Obciazenia_->currentRow() >= 0)
        rows.insert(tbl_Obciazenia_->currentRow());
    // Rows are removed from the highest index down. For rows {1, 3}, removing 1 first would move
    // row 3 to index 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        tbl_Obciazenia_->removeRow(*it);
}

void Tfrm_Obciazenia::btn_Wklej_Click() {
    Paste_Text(QApplication::clipboard()->text());
}

void Tfrm_Obciazenia::Paste_Text(const QString& text) {
    // An empty table takes the block's own form and switches to it. A table that has rows requires
    // the block to be in the checkbox's form.
    const bool empty = tbl_Obciazenia_->rowCount() == 0;
    const TPasted pasted =
        Parse_Block(S(text), empty ? std::nullopt : std::optional(End_Moments()));
    if (empty && pasted.end_moments != End_Moments()) Fill_Table(pasted.end_moments, {});
    for (const auto& row : pasted.rows)
        Append_Row(row);
    // The count is captured by value, so the status can be re-rendered in another language.
    Set_Status([this, n = pasted.rows.size()] { return Text(Txt::loads_pasted).arg(n); });
}

void Tfrm_Obciazenia::cb_Konce_Toggled(bool end_moments) {
    // The rows in the other form: a moment becomes equal end moments; end
    // moments become one moment only when both ends are equal.
    TLoads_Element e = Element();
    // The checkbox already shows the new state, so the rows are checked as the form they are still
    // in.
    e.end_moments = !end_moments;
    std::vector<std::vector<std::string>> rows;
    try {
        Check_Load_Rows(e);
        for (std::size_t r = 0; r < e.rows.size(); ++r) {
            const auto& row = e.rows[r];
            if (end_moments) {
                // Each moment becomes two equal ends: MEdx 12 becomes top 12 and bottom 12.
                rows.push_back({row[0], row[1], row[2], row[2], row[3], row[3]});
            } else {
                // Going back needs equal ends on both axes. Ends of x 10/10 and y 5/3 raise,
                // naming line r + 1.
                if (Load_Cell_Value(row[2]) != Load_Cell_Value(row[3]) ||
                    Load_Cell_Value(row[4]) != Load_Cell_Value(row[5])) {
                    Skorva_Error err(Err::loads_ends_differ);
                    err.Add_Context(Err::ctx_line, {std::to_string(r + 1)});
                    throw err;
                }
                rows.push_back({row[0], row[1], row[2], row[4]});
            }
        }
    } catch (...) {
        const QSignalBlocker block(cb_Konce_);
        cb_Konce_->setChecked(!end_moments); // the table stays as it was
        throw;
    }
    // Fill_Table also drops the results and the status.
    Fill_Table(end_moments, rows);
}

void Tfrm_Obciazenia::btn_Wczytaj_CSV_Click() {
    TFileDialogSettings settings;
    settings.title = Text(Txt::loads_csv_title);
    settings.filters = {QStringLiteral("CSV (*.csv)"),
                        Text(Txt::all_files_filter) + QStringLiteral(" (*)")};
    const auto choice = file_dialog(settings);
    // A cancelled dialog or an empty path leaves the table as it was.
    if (!choice || choice->path.isEmpty()) return;
    const std::vector<TLoad> loads = Read_Loads_File(Path_Of(choice->path));
    // The file's header decides the form; every load of it has the same.
    const bool ends = !loads.empty() && loads.front().ends_x.has_value();
    // The file's numbers are written into the cells in Format_General's form.
    auto text = [](double v) { return num_text::Format_General(v); };
    std::vector<std::vector<std::string>> rows;
    for (const TLoad& l : loads) {
        if (ends)
            rows.push_back({l.name, text(l.N), text(l.Ends_X().top), text(l.Ends_X().bottom),
                            text(l.Ends_Y().top), text(l.Ends_Y().bottom)});
        else
            rows.push_back({l.name, text(l.N), text(l.MEdx), text(l.MEdy)});
    }
    // The file replaces every row of the table.
    Fill_Table(ends, rows);
}

void Tfrm_Obciazenia::btn_Zapisz_CSV_Click() {
    const TLoads_Element e = Element();
    if (e.rows.empty()) throw Skorva_Error(Err::loads_table_empty);
    // Only the load cells are checked here. The column fields are not part of what Write_Loads_Csv
    // is given to check.
    Check_Load_Rows(e); // before the dialog: a bad cell is told at once
    TFileDialogSettings settings;
    settings.title = Text(Txt::loads_csv_title);
    settings.default_suffix = QStringLiteral("csv");
    settings.filters = {QStringLiteral("CSV (*.csv)")};
    settings.save = true;
    const auto choice = file_dialog(settings);
    if (!choice || choice->path.isEmpty()) return;
    // The texts written are Element's, as read before the dialog opened.
    Write_File_Atomically(Path_Of(choice->path),
                          [&](std::ostream& out) { Write_Loads_Csv(out, e); });
}

// ---------------------------------------------------------------- check

bool Tfrm_Obciazenia::Surface_For(bool then_check) {
    // Returns true only when the surface is ready. Otherwise it returns false and the caller
    // stops. A check that must wait is re-run by Surface_Computed; the report, the design and the
    // cut have to be asked for again.
    const TLoads_Host::TState state = host_.state();
    if (state == TLoads_Host::TState::ready) return true;
    // While the host computes, a check is marked to run afterwards; any other action is told to
    // wait.
    if (state == TLoads_Host::TState::computing) {
        if (then_check)
            check_waits_ = true;
        else
            Show_Message(Text(Txt::loads_computing));
        return false;
    }
    const QString question = Text(state == TLoads_Host::TState::stale ? Txt::loads_section_changed
                                                                      : Txt::loads_no_surface);
    // The question depends on the state: stale for a changed section, otherwise no surface yet.
    // Answering no ends the action.
    if (!Ask(question)) return false;
    if (!host_.compute()) {
        Show_Message(Text(Txt::loads_confirm_data));
        return false;
    }
    // Set whether or not a check is waiting, so a report or design request clears any earlier
    // pending check.
    check_waits_ = then_check;
    return false;
}

void Tfrm_Obciazenia::Surface_Computed() {
    // The flag is cleared before the check runs, so a check that again finds the surface not ready
    // can set it anew.
    if (!check_waits_) return;
    check_waits_ = false;
    Run_Guarded([this] { btn_Sprawdz_Click(); });
}

// A row has results exactly when its verdict cell has text.
bool Tfrm_Obciazenia::Has_Results() const {
    for (int r = 0; r < tbl_Obciazenia_->rowCount(); ++r)
        if (const QTableWidgetItem* item = tbl_Obciazenia_->item(r, Result_Column(res_verdict)))
            if (!item->text().isEmpty()) return true;
    return false;
}

void Tfrm_Obciazenia::Section_Changed() {
    // A pending check is dropped, so Surface_Computed does not start it for the changed section.
    check_waits_ = false;
    const bool had_results = Has_Results();
    Clear_Results();
    if (had_results) Set_Status([this] { return Text(Txt::loads_results_dropped); });
}

void Tfrm_Obciazenia::Column_Changed() {
    // With no results shown, the status is left as it is.
    if (!Has_Results()) return;
    Clear_Results();
    Set_Status([this] { return Text(Txt::loads_column_changed); });
}

void Tfrm_Obciazenia::btn_Sprawdz_Click() {
    // Loads and column are read and validated before Surface_For, so a bad cell raises without
    // starting any computation. A check re-run by Surface_Computed reads the table again.
    const std::vector<TLoad> loads = Table_Loads(); // a bad cell: nothing changes
    const std::optional<TColumn> column = Table_Column();
    if (!Surface_For(true)) return;
    Run_Check(loads, column);
}

void Tfrm_Obciazenia::Run_Check(const std::vector<TLoad>& loads,
                                const std::optional<TColumn>& column) {
    std::vector<TLoad_Result> results;
    // The wait cursor covers only Check_Loads. Naming_Column_Edit names the column edit behind a
    // Column_Input_Error.
    Naming_Column_Edit([&] {
        const TWait_Cursor wait;
        results = Check_Loads(loads, column, host_.model(), host_.surface(), host_.frames());
    });

    // New results in the table's row order: the previous sort's arrow goes.
    tbl_Obciazenia_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    filling_ = true;
    int failed = 0;
    // results[r] is written into row r, because the loads were read from the rows in order and the
    // check runs without returning to the event loop.
    for (int r = 0; r < int(loads.size()); ++r) {
        const TLoad& load = results[std::size_t(r)].checked; // the design moments
        const TLoadCheck& result = results[std::size_t(r)].check;
        failed += result.ok ? 0 : 1;
        const QColor colour = result.ok ? ok_colour : fail_colour;
        auto put = [&](TResult_Column c, const QString& text, bool coloured) {
            QTableWidgetItem* item = tbl_Obciazenia_->item(r, Result_Column(c));
            item->setText(text);
            item->setToolTip(QString());
            item->setForeground(coloured ? QBrush(colour) : QBrush());
            return item;
        };
        // The text is the short display. UserRole keeps Format_General's full value for Row_Load
        // to read back.
        put(res_MEdx, Q(num_text::Format_Fixed_Or_General(load.MEdx, 0, 2)), false)
            ->setData(Qt::UserRole, Q(num_text::Format_General(load.MEdx)));
        put(res_MEdy, Q(num_text::Format_Fixed_Or_General(load.MEdy, 0, 2)), false)
            ->setData(Qt::UserRole, Q(num_text::Format_General(load.MEdy)));
        const auto& built = results[std::size_t(r)].column;
        // The case is "-" when no column was built, the none text when no case governs, and
        // otherwise the case's name.
        const auto which = built ? std::optional(built->Governing().which) : std::nullopt;
        put(res_case,
            !which                         ? QStringLiteral("-")
            : *which == TColumn_Case::none ? Text(Txt::loads_case_none)
                                           : Q(Column_Case_Name(*which)),
            false);
        // A missing ratio shows "-". When the check gives a reason, it appears as the cell's
        // tooltip in the window's language.
        auto ratio = [&](TResult_Column c, const std::optional<double>& eta,
                         const std::optional<Skorva_Error>& reason) {
            QTableWidgetItem* item =
                put(c, eta ? Q(num_text::Format_Fixed_Or_General(*eta, 0, 3)) : QStringLiteral("-"),
                    true);
            if (reason) item->setToolTip(Q(Error_Text(*reason, language_)));
        };
        ratio(res_eta_M, result.eta_M, result.reason_M);
        ratio(res_eta_NM, result.eta_NM, result.reason_NM);
        // The verdict is bold and coloured like the ratios.
        QTableWidgetItem* verdict =
            put(res_verdict, result.ok ? QStringLiteral("OK") : QStringLiteral("FAIL"), true);
        QFont bold = verdict->font();
        bold.setBold(true);
        verdict->setFont(bold);
    }
    filling_ = false;
    tbl_Obciazenia_->resizeColumnsToContents();
    const int total = int(loads.size());
    // For 5 loads with 1 failing, the summary reads 5, 4 and 1.
    Set_Status([this, total, failed] {
        return Text(Txt::loads_summary).arg(total).arg(total - failed).arg(failed);
    });
}

// ---------------------------------------------------------------- report

std::optional<Tfrm_Obciazenia::TReport_Loads> Tfrm_Obciazenia::Report_Loads() const {
    // An empty table gives nullopt. Bad cells, column texts, or a load count the report refuses
    // all raise here, before any file dialog.
    if (tbl_Obciazenia_->rowCount() == 0) return std::nullopt;
    TReport_Loads r;
    r.loads = Table_Loads();
    r.column = Table_Column();
    Check_Report_Load_Count(r.loads.size()); // before the file dialog
    return r;
}

void Tfrm_Obciazenia::btn_Raport_Click() {
    std::optional<TReport_Loads> loads = Report_Loads();
    // An empty table is reported with the same error as export.
    if (!loads) throw Skorva_Error(Err::loads_table_empty);
    // false: the report never waits for the surface to be computed.
    if (!Surface_For(false)) return;
    TFileDialogSettings settings;
    settings.title = Text(Txt::report_pdf_title);
    settings.default_suffix = QStringLiteral("pdf");
    settings.filters = {QStringLiteral("PDF (*.pdf)")};
    settings.save = true;
    const auto choice = file_dialog(settings);
    if (!choice || choice->path.isEmpty()) return;
    TReport_Input input;
    input.loads = std::move(loads->loads);
    input.column = std::move(loads->column);
    // The host writes the report; Naming_Column_Edit names a bad column edit in any error.
    Naming_Column_Edit([&] { host_.write_report(Path_Of(choice->path), std::move(input)); });
    Set_Status([this, path = choice->path] { return Text(Txt::report_written) + path; });
}

// ---------------------------------------------------------------- bar design

namespace {

// The progress dialog's Cancel, pressed while the candidates are computed.
struct TDesign_Cancelled {};

} // namespace

void Tfrm_Obciazenia::btn_Dobierz_Click() {
    const std::vector<TLoad> loads = Table_Loads(); // a bad cell: nothing computed
    const std::optional<TColumn> column = Table_Column();
    // The computed section only: a section the data window holds without OK
    // is asked about as the check asks.
    if (!Surface_For(false)) return;
    // nullopt: the host has no section to design with; the user is told it is busy.
    const std::optional<TDataFile> section = host_.section_data();
    if (!section) {
        Show_Message(Text(Txt::design_busy));
        return;
    }
    const TDesign_Options options; // the command line's defaults
    // The diameters tried; the progress dialog has one step per diameter.
    const std::vector<double> list = Candidate_Diameters(options);
    // The column's values against the section before the long computation.
    if (column && !list.empty())
        Naming_Column_Edit([&] {
            // The column is checked against the section built with the first diameter, so a bad l0
            // or phi_ef raises, naming its edit, before any surface is computed.
            Check_Column_Input(*column,
                               Column_Section(Section_Model(With_Bar_Diameter(*section, list[0]))));
        });

    // Up to one surface per diameter, a fraction of a second each: the
    // progress steps per diameter of the list and can cancel between them.
    QProgressDialog progress(Text(Txt::design_progress), Text(Txt::design_cancel), 0,
                             int(list.size()), this);
    progress.setWindowTitle(Text(Txt::design_caption));
    // Application-modal, so the other windows take no input while processEvents runs during the
    // loop.
    progress.setWindowModality(Qt::ApplicationModal);
    // Together with setValue(0), this shows the dialog at once instead of after Qt's delay.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // At least one thread, whatever the host reports.
    const int threads = std::max(1, host_.threads());
    const TDesign_Compute compute = Plain_Design_Compute(threads);
    TBar_Design design;
    try {
        const TWait_Cursor wait;
        Naming_Column_Edit([&] {
            design = Design_Bars(
                *section, loads, options,
                [&](const TGlobal& model, TTabRamka& frames, TSurface& surface) {
                    // Before each surface, pending events are processed so the dialog repaints and
                    // Cancel can be seen. A cancel throws TDesign_Cancelled out of Design_Bars,
                    // and it passes through Naming_Column_Edit, which catches only column errors.
                    QCoreApplication::processEvents();
                    if (progress.wasCanceled()) throw TDesign_Cancelled{};
                    compute(model, frames, surface);
                },
                Loads_Design_Check(loads, column),
                [&](const TBar_Candidate& c) {
                    // Shows each finished candidate's diameter and verdict.
                    progress.setLabelText(
                        Text(Txt::design_candidate)
                            .arg(Q(Diameter_Text(c.phi)),
                                 c.ok ? QStringLiteral("OK") : QStringLiteral("FAIL")));
                    // The step is the candidate's position in the list, plus one, so the third
                    // diameter sets 3.
                    const auto at = std::find(list.begin(), list.end(), c.phi);
                    progress.setValue(int(at - list.begin()) + 1);
                });
        });
    } catch (const TDesign_Cancelled&) {
        // Nothing is applied. The wait cursor is restored by its destructor, and the progress
        // dialog goes out of scope.
        return;
    }
    progress.close();

    // The dialog reads the design while it is built, so the design may be moved afterwards.
    Tfrm_Dobor dialog(design, loads, options, language_, this);
    // Applied only when the dialog is accepted and a diameter was chosen.
    if (dialog.exec() != QDialog::Accepted || !design.Chosen()) return;
    const double phi = design.Chosen()->phi;
    // The host takes the area text of the chosen diameter and the whole design. false means it
    // could not apply them now.
    if (!host_.apply_design(Bar_Area_Text(phi),
                            std::make_shared<const TBar_Design>(std::move(design)))) {
        Show_Message(Text(Txt::design_busy));
        return;
    }
    Set_Status([this, phi] { return Text(Txt::design_applied).arg(Q(Diameter_Text(phi))); });
}

// ---------------------------------------------------------------- the cuts

void Tfrm_Obciazenia::Load_Selected(int row) {
    // A selection never asks about or starts the surface; without a ready surface it does nothing.
    if (host_.state() != TLoads_Host::TState::ready) return;
    const std::optional<TLoad> selected = Row_Load(row);
    if (!selected) return;
    // Every load of the same N, the selected one among them.
    std::vector<TLoad> at_N;
    // The selected load's position among the loads with its N. For rows 0, 2 and 3 at N = 500 with
    // row 2 selected, it is 1.
    std::size_t index = 0;
    for (const auto& [r, load] : Convertible_Loads()) {
        if (load.N != selected->N) continue;
        if (r == row) index = at_N.size();
        at_N.push_back(r == row ? *selected : load);
    }
    try {
        host_.show_horizontal(at_N, index);
    } catch (const std::exception& e) {
        // Shown on the status line: a selection should not open a box.
        Set_Status([text = TExcept::Message_Text(e).replace(QLatin1Char('\n'), QLatin1Char(' '))] {
            return text;
        });
    }
}

void Tfrm_Obciazenia::Load_Double_Clicked(int row) {
    // Unlike a selection, a double click may ask to compute the surface.
    if (!Surface_For(false)) return;
    if (const std::optional<TLoad> load = Row_Load(row)) host_.show_vertical(*load);
}

// ---------------------------------------------------------------- messages

void Tfrm_Obciazenia::Show_Message(const QString& text) {
    // When set, message_sink receives the text instead of a message box.
    if (message_sink) {
        message_sink(text);
        return;
    }
    QMessageBox::information(this, TExcept::Title(), text);
}

bool Tfrm_Obciazenia::Ask(const QString& text) {
    // When set, ask_question answers instead of the box. From the box, only Yes counts as true.
    if (ask_question) return ask_question(text);
    return QMessageBox::question(this, TExcept::Title(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

/*
 * Builds the section data window and keeps its controls, the model and the preview in step. The
 * constructor runs its setup steps in a fixed order: controls, then connections, then the initial
 * state, which needs the unit dialog and the bar editors. Edits, spin steps, the show button,
 * showing and painting all end in Refresh: bar editors, then grid divisions, then the preview. OK,
 * a change of section and the bar-area update refill the model through the free Fill_Model. They
 * share the section box, contour_version, the report-once fault keys and the creating, ok_enabled
 * and computation_running flags.
 */
#include "ui/data/unt_dane.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <fstream>

#include "draw/section_preview.h"
#include "lang/unt_language.h"
#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/common/caption_edit.h"
#include "ui/common/pictures.h"
#include "ui/common/qt_text.h"
#include "ui/data/unt_jednostka.h"

namespace {

// Spin box whose number cannot be typed over: the arrows and the keys step it.
class TReadOnlySpin : public QSpinBox {
public:
    // The read-only line edit means the value changes only through the arrows or the step keys, by
    // the single step set by the caller, and always stays within the spin box's range.
    explicit TReadOnlySpin(QWidget* parent) : QSpinBox(parent) {
        lineEdit()->setReadOnly(true);
        setGroupSeparatorShown(false);
        setAlignment(Qt::AlignCenter);
    }
};

// The object name is set from the Latin-1 name so the panel can be found by objectName; the
// geometry is absolute within the parent.
QFrame* Make_Panel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Raised);
    p->setGeometry(x, y, w, h);
    return p;
}

// A label of its text's size at (x, y).
QLabel* Make_Label(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The bold font is set before adjustSize, so the label is sized for the bold text rather than the
// normal one.
QLabel* Make_Heading(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Every button is made non-auto-default here; only btn_Pokaz_ turns both flags back on, and Enter
// is routed by keyPressEvent anyway.
QPushButton* Make_Button(QWidget* parent, const char* name, const QString& text, int x, int y,
                         int w, int h) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    return b;
}

TCaption_Edit* Make_Edit(QWidget* parent, const char* name, const QString& caption,
                         const QString& text) {
    auto* e = new TCaption_Edit(parent, caption, text);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

// The box has no icon and only OK, and it uses the program title as caption; exec blocks until it
// is closed.
void Show_Plain_Message(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, TExcept::Title(), text, QMessageBox::Ok, owner);
    box.exec();
}

// ---- small composite controls ---------------------------------------------

TLabeledSpin::TLabeledSpin(const QString& caption, int minimum, int maximum, int step, int value,
                           QWidget* parent)
    : QWidget(parent) {
    // The caption takes the top 16 pixels and the spin box sits below it at y 17 with height 21,
    // so the whole control fits the 38-pixel height its callers give it.
    label = new QLabel(caption, this);
    label->setGeometry(0, 0, 200, 16);
    spin = new TReadOnlySpin(this);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    spin->setGeometry(0, 17, 100, 21);
}

// The value as a plain decimal number without grouping, which num_text::Str_To_Int_Def later reads
// back.
QString TLabeledSpin::text() const {
    return QString::number(spin->value());
}

// Mouse tracking reports moves without a pressed button. The opaque-paint attribute skips the
// background erase, so paintEvent must cover every pixel itself.
TPreviewPicture::TPreviewPicture(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The white fill covers any part of the widget that the stored image does not reach, for example
// when the widget has grown since the image was made.
void TPreviewPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, bmp);
}

void TPreviewPicture::mouseMoveEvent(QMouseEvent* e) {
    // The position is truncated to whole pixels; nothing happens when no callback is set.
    if (on_mouse_move) on_mouse_move(int(e->position().x()), int(e->position().y()));
}

// ---- dialogs ---------------------------------------------------------------

static QString W(Txt id, int language) {
    return QString::fromUtf8(Window_Text(id, language));
}

namespace dane_dialogs {

// The filter index stored by the callers counts in this order: 0 text files, 1 XML files, 2 all
// files.
static QStringList Data_Filters(int language) {
    return {W(Txt::filter_text_files, language) + QStringLiteral(" (*.txt)"),
            W(Txt::filter_xml_files, language) + QStringLiteral(" (*.xml)"),
            W(Txt::filter_all_files, language) + QStringLiteral(" (*)")};
}

// Same texts and filters as Open_Data_Settings except the title; the last field is true only here,
// for the save dialog.
TFileDialogSettings Save_Data_Settings(int filter_index, int language) {
    return {W(Txt::data_save_title, language),
            W(Txt::data_default_name, language),
            QStringLiteral("txt"),
            Data_Filters(language),
            filter_index,
            true};
}

TFileDialogSettings Open_Data_Settings(int filter_index, int language) {
    return {W(Txt::data_open_title, language),
            W(Txt::data_default_name, language),
            QStringLiteral("txt"),
            Data_Filters(language),
            filter_index,
            false};
}

// Drawings offer two filters, so here index 0 is DXF and 1 is all files.
TFileDialogSettings Open_Drawing_Settings(int filter_index, int language) {
    return {W(Txt::drawing_open_title, language),
            W(Txt::drawing_default_name, language),
            QStringLiteral("dxf"),
            {W(Txt::filter_drawings, language) + QStringLiteral(" (*.dxf)"),
             W(Txt::filter_all_files, language) + QStringLiteral(" (*)")},
            filter_index,
            false};
}

} // namespace dane_dialogs

// The result is read from the dialog's fields after exec returns, whatever exec returned, so a
// dialog closed by its title bar still answers with the unit and layer it showed.
TDxfUnitChoice Tfrm_Dane::Run_Unit_Dialog(const TDxfContent& drawing) {
    unit_dialog->Offer(drawing);
    // However the dialog is closed, the unit and layer it shows are the answer.
    unit_dialog->exec();
    return {unit_dialog->dxf_scale, unit_dialog->bars_layer};
}

// ---- the window -------------------------------------------------------------

Tfrm_Dane::Tfrm_Dane(TGlobal& model_, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), model(model_) {
    // Connect_Controls must follow every Create_ step because it connects to the controls they
    // make. Initial_State comes last so its first Refresh runs with everything in place while
    // creating is still true.
    Set_Up_Window();
    Create_Material_Controls();
    Create_Bar_Controls();
    Create_Section_Controls();
    Create_Preview();
    Connect_Controls();
    Initial_State();
}

// The window itself: name, caption, fixed size, type and the dialog seams.
void Tfrm_Dane::Set_Up_Window() {
    setObjectName(QStringLiteral("frm_Dane"));
    // The caption starts in language 0; Apply_Language replaces it later.
    setWindowTitle(QString::fromUtf8(Lang_Text(lang_pair::dane_caption, 0)));
    setFixedSize(794, 475);
    // Closing or hiding this window alone never makes the application quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The one font of the windows.
    setFont(Window_Font());

    // Default seams that run the real dialogs; tests may replace either function after
    // construction.
    file_dialog = [this](const TFileDialogSettings& settings) {
        return Run_File_Dialog(this, settings, QString());
    };
    ask_dxf_unit = [this](const TDxfContent& drawing) { return Run_Unit_Dialog(drawing); };
}

// The concrete and the grid-division panels.
void Tfrm_Dane::Create_Material_Controls() {
    pnl_Beton_ = Make_Panel(this, "pnl_Beton_", 5, 5, 125, 108);
    lbl_Beton_ = Make_Heading(pnl_Beton_, "lbl_Beton_", QStringLiteral("Beton"), 43, 4);
    // The default texts use a decimal comma, as the centroid labels do.
    lbe_fck_ = Make_Edit(pnl_Beton_, "lbe_fck_", QStringLiteral("fck [MPa]"), QStringLiteral("50"));
    lbe_fck_->Place_Under_Caption(12, 24, 100, 100);
    lbe_wsp_ =
        Make_Edit(pnl_Beton_, "lbe_wsp_", QStringLiteral("częściowy wsp."), QStringLiteral("1,4"));
    lbe_wsp_->Place_Under_Caption(12, 64, 100, 100);

    // Grid divisions.
    pnl_Podzial_ = Make_Panel(this, "pnl_Podzial_", 135, 5, 145, 108);
    lbl_Podzialy_ =
        Make_Heading(pnl_Podzial_, "lbl_Podzialy_", QStringLiteral("Podziały siatki"), 19, 4);
    // Range 10 to 1500 in steps of 10. The starting values 50 and 100 are the same numbers
    // Apply_Divisions falls back to when the text does not parse.
    lbe_podzX_ = new TLabeledSpin(QStringLiteral("podział X [m]"), 10, 1500, 10, 50, pnl_Podzial_);
    lbe_podzX_->setObjectName(QStringLiteral("lbe_podzX_"));
    lbe_podzX_->setGeometry(20, 24, 100, 38);
    // The upd_ pointers are the spin boxes inside the labelled controls, not separate widgets;
    // signals and enabling go through them.
    upd_podzX_ = lbe_podzX_->spin;
    upd_podzX_->setObjectName(QStringLiteral("upd_podzX_"));
    lbe_podzY_ = new TLabeledSpin(QStringLiteral("podział Y [m]"), 10, 1500, 10, 100, pnl_Podzial_);
    lbe_podzY_->setObjectName(QStringLiteral("lbe_podzY_"));
    lbe_podzY_->setGeometry(20, 64, 100, 38);
    upd_podzY_ = lbe_podzY_->spin;
    upd_podzY_->setObjectName(QStringLiteral("upd_podzY_"));
}

// The steel panel: strength, modulus, bar count, the show button, the bar
// headings and the scrolled area the bar editors go into.
void Tfrm_Dane::Create_Bar_Controls() {
    pnl_Stal_ = Make_Panel(this, "pnl_Stal_", 5, 118, 275, 352);
    lbl_Stal_ = Make_Heading(pnl_Stal_, "lbl_Stal_", QStringLiteral("Stal"), 119, 4);
    lbe_fyd_ = Make_Edit(pnl_Stal_, "lbe_fyd_", QStringLiteral("fyd [MPa]"), QStringLiteral("435"));
    lbe_fyd_->Place_Under_Caption(10, 24, 80, 75);
    lbe_Es_ = Make_Edit(pnl_Stal_, "lbe_Es_", QStringLiteral("Es [GPa]"), QStringLiteral("200"));
    lbe_Es_->Place_Under_Caption(98, 24, 80, 75);
    // The count starts at 0, so no bar editor is visible until the count is stepped up or a
    // section loads bars.
    lbe_licz_pret_ =
        new TLabeledSpin(QStringLiteral("liczba prętów"), 0, max_bars, 1, 0, pnl_Stal_);
    lbe_licz_pret_->setObjectName(QStringLiteral("lbe_licz_pret_"));
    lbe_licz_pret_->setGeometry(186, 24, 84, 38);
    lbe_licz_pret_->spin->setFixedWidth(80);
    upd_licz_pret_ = lbe_licz_pret_->spin;
    upd_licz_pret_->setObjectName(QStringLiteral("upd_licz_pret_"));
    btn_Pokaz_ =
        Make_Button(pnl_Stal_, "btn_Pokaz_", QStringLiteral("Pokaż przekrój"), 10, 68, 255, 25);
    // Enter reaches this button through keyPressEvent whenever the focus is not on another button.
    btn_Pokaz_->setDefault(true); // Enter presses it
    btn_Pokaz_->setAutoDefault(true);
    lbl_num_pret_ = Make_Label(pnl_Stal_, "lbl_num_pret_", QStringLiteral("nr"), 14, 100);
    lbl_wspX_ = Make_Label(pnl_Stal_, "lbl_wspX_", QStringLiteral("X [m]"), 48, 100);
    lbl_wspY_ = Make_Label(pnl_Stal_, "lbl_wspY_", QStringLiteral("Y [m]"), 108, 100);
    lbl_pole_ = Make_Label(pnl_Stal_, "lbl_pole_", QStringLiteral("pole [cm2]"), 160, 100);
    // The inner area starts 8 pixels tall, which is zero bar rows; Update_Bar_Editors later
    // resizes it to 22 pixels per visible row plus 8.
    scb_Prety_ = new QScrollArea(pnl_Stal_);
    scb_Prety_->setObjectName(QStringLiteral("scb_Prety_"));
    scb_Prety_->setGeometry(10, 118, 245, 180);
    scb_Prety_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bar_area = new QWidget;
    bar_area->setObjectName(QStringLiteral("scb_Prety_area"));
    bar_area->resize(220, 8);
    scb_Prety_->setWidget(bar_area);
}

// The contour table, the file and OK/Cancel buttons, the centroid and the logo.
void Tfrm_Dane::Create_Section_Controls() {
    // Three columns hold the region number and the x and y of each line's start. No cell can be
    // typed into; rows are added or removed only through the Down and Delete keys caught by the
    // event filter.
    sgd_Przekroj_ = new QTableWidget(0, 3, this);
    sgd_Przekroj_->setObjectName(QStringLiteral("sgd_Przekroj_"));
    sgd_Przekroj_->setGeometry(289, 5, 200, 105);
    sgd_Przekroj_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgd_Przekroj_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgd_Przekroj_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgd_Przekroj_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgd_Przekroj_->verticalHeader()->setVisible(false);
    sgd_Przekroj_->verticalHeader()->setDefaultSectionSize(20);
    sgd_Przekroj_->horizontalHeader()->setDefaultSectionSize(58);
    sgd_Przekroj_->setTextElideMode(Qt::ElideNone);
    sgd_Przekroj_->setWordWrap(false);
    sgd_Przekroj_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgd_Przekroj_->horizontalHeader()->setFixedHeight(20);
    // The filter lets Down and Delete in the last row reach sgd_Przekroj_KeyDown before the
    // table's own key handling.
    sgd_Przekroj_->installEventFilter(this);

    btn_Otworz_DXF_ =
        Make_Button(this, "btn_Otworz_DXF_", QStringLiteral("Otwórz DXF"), 495, 5, 95, 25);
    btn_Wczytaj_ =
        Make_Button(this, "btn_Wczytaj_", QStringLiteral("Wczytaj dane"), 495, 35, 95, 25);
    btn_Zapisz_ = Make_Button(this, "btn_Zapisz_", QStringLiteral("Zapisz dane"), 495, 65, 95, 25);
    btn_OK_Dane_ = Make_Button(this, "btn_OK_Dane_", QStringLiteral("OK"), 597, 5, 90, 25);
    btn_Anuluj_ = Make_Button(this, "btn_Anuluj_", QStringLiteral("Anuluj"), 597, 35, 90, 25);
    // The same text Set_Default_Section writes; Apply_Divisions replaces it with the model's
    // centroid.
    lbl_x_sc_ = new QLabel(QStringLiteral("x_sc = 0,0000 m"), this);
    lbl_x_sc_->setObjectName(QStringLiteral("lbl_x_sc_"));
    lbl_x_sc_->setGeometry(597, 70, 190, 18);
    lbl_y_sc_ = new QLabel(QStringLiteral("y_sc = 0,0000 m"), this);
    lbl_y_sc_->setObjectName(QStringLiteral("lbl_y_sc_"));
    lbl_y_sc_->setGeometry(597, 90, 190, 18);
    pnl_LogoMVL_ = Make_Panel(this, "pnl_LogoMVL_", 694, 5, 95, 60);
    img_LogoMVL_ = new TClick_Picture(pnl_LogoMVL_);
    img_LogoMVL_->setObjectName(QStringLiteral("img_LogoMVL_"));
    img_LogoMVL_->setGeometry(3, 3, 89, 54);
    img_LogoMVL_->setPixmap(Draw_Logo(QSize(89, 54)));
    img_LogoMVL_->setToolTip(QString::fromUtf8(Lang_Text(lang_pair::logo_hint, 0)));
    // The click runs through Run_Guarded, so an exception from the about box is shown rather than
    // leaving the handler.
    img_LogoMVL_->on_click = [this] { Run_Guarded([this] { img_LogoMVL_Click(); }); };
}

// The preview panel and its picture.
void Tfrm_Dane::Create_Preview() {
    pnl_Przekroj_ = Make_Panel(this, "pnl_Przekroj_", 289, 115, 500, 355);
    pnl_Przekroj_->setFrameShadow(QFrame::Sunken);
    img_Przekroj_ = new TPreviewPicture(pnl_Przekroj_);
    img_Przekroj_->setObjectName(QStringLiteral("img_Przekroj_"));
    img_Przekroj_->setGeometry(1, 1, 498, 353);
    // The first image matches the picture's geometry; Draw_Preview makes a new one whenever the
    // widget's size differs.
    img_Przekroj_->bmp = QImage(498, 353, QImage::Format_RGB32);
    img_Przekroj_->bmp.fill(Qt::white);
    img_Przekroj_->on_mouse_move = [this](int X, int Y) { img_Przekroj_MouseMove(X, Y); };
}

// Every control to its handler.
void Tfrm_Dane::Connect_Controls() {
    // valueChanged fires on every step, so each step rebuilds the grid and redraws.
    connect(upd_podzX_, &QSpinBox::valueChanged, this, [this] { lbe_podz_Change(); });
    connect(upd_podzY_, &QSpinBox::valueChanged, this, [this] { lbe_podz_Change(); });
    connect(upd_licz_pret_, &QSpinBox::valueChanged, this, [this] { lbe_licz_pret_Change(); });
    connect(btn_Pokaz_, &QPushButton::clicked, this, [this] { btn_Pokaz_Click(); });
    connect(btn_OK_Dane_, &QPushButton::clicked, this, [this] { btn_OK_Dane_Click(); });
    connect(btn_Anuluj_, &QPushButton::clicked, this, [this] { btn_Anuluj_Click(); });
    connect(btn_Wczytaj_, &QPushButton::clicked, this, [this] { btn_Wczytaj_Click(); });
    connect(btn_Zapisz_, &QPushButton::clicked, this, [this] { btn_Zapisz_Click(); });
    connect(btn_Otworz_DXF_, &QPushButton::clicked, this, [this] { btn_Otworz_DXF_Click(); });
    // textEdited fires only for typing, not for setText. Loading a section into the edits
    // therefore does not emit Section_Edited.
    for (QLineEdit* e : {static_cast<QLineEdit*>(lbe_fck_), static_cast<QLineEdit*>(lbe_wsp_),
                         static_cast<QLineEdit*>(lbe_fyd_), static_cast<QLineEdit*>(lbe_Es_)})
        connect(e, &QLineEdit::textEdited, this, &Tfrm_Dane::Section_Edited);
    // This second connection to the same signal runs after the Refresh one. Set_Bar_Count blocks
    // the spin box's signals, so a count set by loading emits neither.
    connect(upd_licz_pret_, &QSpinBox::valueChanged, this, &Tfrm_Dane::Section_Edited);
}

// Table headings, unit dialog, default section, bar editors, their
// visibility and the first preview.
void Tfrm_Dane::Initial_State() {
    // Headings in language 0; Apply_Language sets them again in the chosen language.
    sgd_Przekroj_->setHorizontalHeaderLabels(
        {W(Txt::table_region, 0), W(Txt::table_x, 0), W(Txt::table_y, 0)});
    // The unit dialog must exist before Apply_Language or Run_Unit_Dialog use it.
    unit_dialog = new Tfrm_Jednostka(this);
    Set_Default_Section();
    Create_Bar_Editors();
    Refresh();
    // Until this point Apply_Divisions emits no Section_Edited and paintEvent queues no refresh.
    creating = false;
}

Tfrm_Dane::~Tfrm_Dane() = default;

// Makes max_bars rows, each a hidden number label and three hidden edits for X, Y and area, all
// starting at "0". The edits of row i sit at y = 22(i−1)+5 and x = 30, 90 and 150; row 3, for
// example, is at y 49 with its label at y 52. Each edit emits Section_Edited when typed into.
void Tfrm_Dane::Create_Bar_Editors() {
    upd_licz_pret_->setMaximum(max_bars);
    QWidget* area = scb_Prety_->widget();
    for (int i = 1; i <= max_bars; ++i) {
        auto* l = new QLabel(QString::number(i), area);
        l->setObjectName(QStringLiteral("lbl_pret_%1").arg(i));
        l->setGeometry(5, 22 * (i - 1) + 8, 22, 16);
        l->hide();
        lbl_pret[std::size_t(i - 1)] = l;
        for (int j = 1; j <= 3; ++j) {
            auto* e = new QLineEdit(QStringLiteral("0"), area);
            e->setObjectName(QStringLiteral("edt_pret_%1_%2").arg(i).arg(j));
            e->setAlignment(Qt::AlignCenter);
            e->setGeometry(60 * j - 30, 22 * (i - 1) + 5, 50, 21);
            e->hide();
            connect(e, &QLineEdit::textEdited, this, &Tfrm_Dane::Section_Edited);
            edt_pret[std::size_t(i - 1)][std::size_t(j - 1)] = e;
        }
    }
}

// Only the first N rows are taken, N being the bar count, capped at max_bars. The loop also stops
// at the first row whose editors do not exist yet, which is the case when Set_Default_Section runs
// before Create_Bar_Editors. The box comes from the members, not from any control.
TDataTexts Tfrm_Dane::Collect_Texts() const {
    TDataTexts t;
    t.fck = S(lbe_fck_->text());
    t.wsp = S(lbe_wsp_->text());
    t.fyd = S(lbe_fyd_->text());
    t.Es = S(lbe_Es_->text());
    t.podzX = S(lbe_podzX_->text());
    t.podzY = S(lbe_podzY_->text());
    t.licz_pret = S(lbe_licz_pret_->text());
    const int n = upd_licz_pret_->value();
    for (int i = 0; i < n && i < max_bars; ++i) {
        const auto& row = edt_pret[std::size_t(i)];
        if (!row[0]) break;
        t.bars.push_back({S(row[0]->text()), S(row[1]->text()), S(row[2]->text())});
    }
    t.box_Xmin = box_Xmin;
    t.box_Ymin = box_Ymin;
    t.box_Xmax = box_Xmax;
    t.box_Ymax = box_Ymax;
    return t;
}

// Calls the free Fill_Model with the window's current texts.
bool Tfrm_Dane::Fill_Model() {
    return ::Fill_Model(model, Collect_Texts());
}

// The texts come from the window as typed, but the region and contour lines come from the model,
// so the contour is the one last filled in.
TDataFile Tfrm_Dane::Section_File() const {
    TDataFile file;
    file.texts = Collect_Texts();
    file.contour.region_lines = model.region_lines;
    file.contour.contour_lines = model.contour_lines;
    return file;
}

// Nothing changes and false returns while workers run or OK is disabled.
bool Tfrm_Dane::Set_Bar_Areas(const std::string& area) {
    if (computation_running || !ok_enabled) return false;
    // The new area is put into a copy of the texts and the model is filled from that copy first.
    // If that throws, the editors have not been touched yet.
    TDataTexts texts = Collect_Texts();
    for (auto& bar : texts.bars)
        bar[2] = area;
    ::Fill_Model(model, texts); // raises with nothing changed
    // Only the first such change records the file name, so repeated updates keep the name of the
    // file the section came from.
    if (modified_from.isEmpty()) modified_from = data_file_name;
    for (std::size_t i = 0; i < texts.bars.size(); ++i) {
        edt_pret[i][2]->setText(Q(area));
        edt_pret[i][2]->setCursorPosition(0);
    }
    // The rest of OK.
    Update_Bar_Editors();
    Apply_Divisions();
    emit Data_Confirmed();
    return true;
}

// The box is passed inside texts; callers read texts.box_* after this returns to take the centred
// box.
void Tfrm_Dane::Centre_And_Fill(TDataTexts& texts, TContour& contour) {
    ::Centre_Section(contour, texts);
    ::Fill_Model(model, texts, contour);
}

// Must be called only after the model holds the new section. It copies the box and, when asked,
// the material and bar texts.
void Tfrm_Dane::Commit_Section(const TDataTexts& texts, bool load_materials_and_bars) {
    box_Xmin = texts.box_Xmin;
    box_Ymin = texts.box_Ymin;
    box_Xmax = texts.box_Xmax;
    box_Ymax = texts.box_Ymax;
    if (load_materials_and_bars) {
        lbe_fck_->setText(Q(texts.fck));
        lbe_wsp_->setText(Q(texts.wsp));
        lbe_fyd_->setText(Q(texts.fyd));
        lbe_Es_->setText(Q(texts.Es));
        Load_Bar_Texts(texts);
    }
    // A new version makes the report-once keys new, so a fault that repeats under the new section
    // is shown again. The cleared keys do the same for faults of the old one.
    ++contour_version;
    last_grid_fault.clear();
    last_preview_fault.clear();
    Fill_Contour_Table();
    modified_from.clear();
    // The repaint of the window after a change of section.
    Refresh();
}

// At most max_bars rows are filled; rows beyond the file's bars keep their old texts.
void Tfrm_Dane::Load_Bar_Texts(const TDataTexts& texts) {
    for (std::size_t i = 0; i < texts.bars.size() && i < std::size_t(max_bars); ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            edt_pret[i][j]->setText(Q(texts.bars[i][j]));
            edt_pret[i][j]->setCursorPosition(0); // a long number shows its first digits
        }
    // A count that does not parse becomes 0. setValue keeps it within 0..max_bars, and the blocked
    // signals mean the caller's Refresh does the redraw.
    Set_Bar_Count(num_text::Str_To_Int_Def(texts.licz_pret, 0));
}

void Tfrm_Dane::Set_Bar_Count(int count) {
    const QSignalBlocker block(upd_licz_pret_);
    upd_licz_pret_->setValue(count);
}

// Keeps the window's material and bar texts and replaces only the contour and the box by the
// defaults. Box and table change only after Centre_And_Fill has returned, so a throw leaves them
// as they were. There is no Refresh here; Initial_State runs one next.
void Tfrm_Dane::Set_Default_Section() {
    TDataTexts texts = Collect_Texts();
    TContour contour = Default_Contour();
    Default_Box(texts);
    org_x = org_y = 0;
    px_per_m = px_per_m_x = px_per_m_y = 1.0;
    lbl_x_sc_->setText(QStringLiteral("x_sc = 0,0000 m"));
    lbl_y_sc_->setText(QStringLiteral("y_sc = 0,0000 m"));
    Centre_And_Fill(texts, contour);
    box_Xmin = texts.box_Xmin;
    box_Ymin = texts.box_Ymin;
    box_Xmax = texts.box_Xmax;
    box_Ymax = texts.box_Ymax;
    ++contour_version;
    Fill_Contour_Table();
}

// The count is read from the spin text (4 if it does not parse) and clamped to 0..max_bars. Rows
// whose editors do not exist yet are skipped.
void Tfrm_Dane::Update_Bar_Editors() {
    int n = num_text::Str_To_Int_Def(S(lbe_licz_pret_->text()), 4);
    n = std::clamp(n, 0, max_bars);
    for (int i = 0; i < max_bars; ++i) {
        const bool visible = i < n;
        if (!lbl_pret[std::size_t(i)]) continue;
        lbl_pret[std::size_t(i)]->setVisible(visible);
        for (QLineEdit* e : edt_pret[std::size_t(i)])
            e->setVisible(visible);
    }
    // The area's height follows the rows shown: 5 rows give 118 pixels. Up to 7 rows (162 pixels)
    // fit the 180-pixel scroll area; 8 rows (184) scroll.
    scb_Prety_->widget()->resize(220, 22 * n + 8);
}

// Texts that do not parse fall back to 50 and 100.
void Tfrm_Dane::Apply_Divisions() {
    const int nx = num_text::Str_To_Int_Def(S(lbe_podzX_->text()), 50);
    const int ny = num_text::Str_To_Int_Def(S(lbe_podzY_->text()), 100);
    // The grid is rebuilt only when a division differs from the model's and no workers run.
    // Otherwise only the centroid labels are rewritten.
    if ((nx != model.div_x || ny != model.div_y) && !computation_running) {
        // The key joins both divisions and the section version, for example "50x100#3". A grid
        // that failed with that key is not tried again until a division or the section changes.
        const QString key = QStringLiteral("%1x%2#%3").arg(nx).arg(ny).arg(contour_version);
        if (key != last_grid_fault) {
            try {
                Regrid_Model(model, nx, ny);
                last_grid_fault.clear();
                // Success during construction emits nothing; afterwards a new grid counts as an
                // edit of the section.
                if (!creating) emit Section_Edited();
            } catch (const std::exception& e) {
                Report_Once(last_grid_fault, key, TExcept::Message_Text(e));
            }
        }
    }

    // The centroid is taken from the model whether or not a rebuild ran, so after a failed rebuild
    // it still shows the old grid's values.
    lbl_x_sc_->setText(QStringLiteral("x_sc = ") + Q(num_text::Format_Fixed(model.x_sc, 6, 4)) +
                       QStringLiteral(" m"));
    lbl_y_sc_->setText(QStringLiteral("y_sc = ") + Q(num_text::Format_Fixed(model.y_sc, 6, 4)) +
                       QStringLiteral(" m"));
}

// Shared by the step, show-button, show and paint handlers: bar editors first, then divisions,
// then the preview.
void Tfrm_Dane::Refresh() {
    Update_Bar_Editors();
    Apply_Divisions();
    Draw_Preview();
}

// The message is shown only when the key differs from the one last reported; the new key is then
// stored in the caller's field.
void Tfrm_Dane::Report_Once(QString& last_key, const QString& key, const QString& message) {
    if (key == last_key) return;
    last_key = key; // set before the box opens, so a repaint under it stays quiet
    TExcept::Show_Error(message);
}

QColor Tfrm_Dane::Dxf_Colour(int colour) {
    return ::Dxf_Colour(colour);
}

// A new image is made when the picture's size differs from the stored image, so the drawing always
// fills the widget.
void Tfrm_Dane::Draw_Preview() {
    const QSize size = img_Przekroj_->size();
    if (img_Przekroj_->bmp.size() != size) img_Przekroj_->bmp = QImage(size, QImage::Format_RGB32);
    int n = num_text::Str_To_Int_Def(S(lbe_licz_pret_->text()), 4);
    n = std::clamp(n, 0, max_bars);
    std::vector<std::array<std::string, 3>> bars;
    // The key starts with the count and adds each row's three texts on its own line, separated by
    // tabs. Any typed change to a bar therefore gives a new key.
    QString key = QString::number(n);
    for (int i = 0; i < n; ++i) {
        const auto& row = edt_pret[std::size_t(i)];
        if (!row[0]) break;
        bars.push_back({S(row[0]->text()), S(row[1]->text()), S(row[2]->text())});
        key += QLatin1Char('\n') + row[0]->text() + QLatin1Char('\t') + row[1]->text() +
               QLatin1Char('\t') + row[2]->text();
    }
    TPreviewScale scale;
    try {
        Draw_Section_Preview(img_Przekroj_->bmp, box_Xmin, box_Ymin, box_Xmax, box_Ymax,
                             model.contour_lines, bars, scale);
        last_preview_fault.clear();
    } catch (const std::exception& e) {
        // The drawing runs again at every repaint: the same fault is told
        // once, and again only when the bars or the section change.
        key += QStringLiteral("#%1").arg(contour_version);
        Report_Once(last_preview_fault, key, TExcept::Message_Text(e));
    }
    // The scale and origin are copied even when drawing threw; they then hold whatever scale held
    // at that point. The mouse read-out uses them.
    px_per_m = scale.px_per_m;
    px_per_m_x = scale.px_per_m_x;
    px_per_m_y = scale.px_per_m_y;
    org_x = scale.org_x;
    org_y = scale.org_y;
    // Only the picture is repainted here, not the window, so this does not cause another
    // paintEvent of the window.
    img_Przekroj_->update();
}

// With no regions the table is left as it was. region_lines holds the number of lines in each
// region, in contour order.
void Tfrm_Dane::Fill_Contour_Table() {
    if (model.region_lines.empty()) return;
    const int lines = int(model.contour_lines.size());
    sgd_Przekroj_->setRowCount(lines);
    // Region numbers: 1 for the outer contour, m + 1 for opening m.
    int region = 0;
    int left_in_region = model.region_lines[0];
    for (int k = 0; k < lines; ++k) {
        while (left_in_region <= 0 && region + 1 < int(model.region_lines.size()))
            left_in_region = model.region_lines[std::size_t(++region)];
        --left_in_region;
        const TLineRec& l = model.contour_lines[std::size_t(k)];
        // The region column is padded with seven spaces. The coordinates are each line's start
        // point.
        const QString cells[3] = {QStringLiteral("       ") + QString::number(region + 1),
                                  Q(num_text::Format_Fixed(l.x_pocz, 8, 3)),
                                  Q(num_text::Format_Fixed(l.y_pocz, 8, 3))};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            sgd_Przekroj_->setItem(k, c, item);
        }
    }
}

// Acts only when the cursor is in the last row. Rows added or removed here do not change the
// model.
bool Tfrm_Dane::sgd_Przekroj_KeyDown(int key) {
    const int rows = sgd_Przekroj_->rowCount();
    if (rows == 0 || sgd_Przekroj_->currentRow() != rows - 1) return false;
    if (key == Qt::Key_Down) {
        // A new empty row; the grid's own handling then moves the cursor into it.
        sgd_Przekroj_->insertRow(rows);
        for (int c = 0; c < 3; ++c)
            sgd_Przekroj_->setItem(rows, c, new QTableWidgetItem(QString()));
        // Returning false lets the table handle Down itself and move the cursor into the new row.
        return false;
    }
    // The last row is never removed when it is the only one. The cursor moves to the new last row
    // in the same column, or column 0 if there was none, and true consumes the key.
    if (key == Qt::Key_Delete && rows > 1) {
        sgd_Przekroj_->removeRow(rows - 1);
        sgd_Przekroj_->setCurrentCell(rows - 2, std::max(0, sgd_Przekroj_->currentColumn()));
        return true;
    }
    return false;
}

// Only Down and Delete key presses on the table are routed here; every other event goes to the
// default filter.
bool Tfrm_Dane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgd_Przekroj_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Delete) return sgd_Przekroj_KeyDown(key);
    }
    return QWidget::eventFilter(watched, event);
}

// Return and Enter press the focused button, or the show button when no button has focus. The key
// is accepted even when that button is disabled, so it goes no further.
void Tfrm_Dane::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* target = focused ? focused : btn_Pokaz_;
        if (target->isEnabled()) target->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The OK state asked for is remembered separately, so OK comes back as it was once workers stop.
void Tfrm_Dane::Set_OK_Enabled(bool enabled) {
    ok_enabled = enabled;
    Update_Enabled();
}

// Save and the show button stay enabled while workers run; OK needs both the remembered state and
// no running workers.
void Tfrm_Dane::Update_Enabled() {
    btn_OK_Dane_->setEnabled(ok_enabled && !computation_running);
    btn_Wczytaj_->setEnabled(!computation_running);
    btn_Otworz_DXF_->setEnabled(!computation_running);
    upd_podzX_->setEnabled(!computation_running);
    upd_podzY_->setEnabled(!computation_running);
}

void Tfrm_Dane::Set_Computation_Running(bool running) {
    computation_running = running;
    Update_Enabled();
}

// ---- handlers ----------------------------------------------------------------

void Tfrm_Dane::lbe_podz_Change() {
    Run_Guarded([this] { Refresh(); });
}

void Tfrm_Dane::lbe_licz_pret_Change() {
    Run_Guarded([this] { Refresh(); });
}

void Tfrm_Dane::btn_Pokaz_Click() {
    Run_Guarded([this] { Refresh(); });
}

// Ignored while workers run. If Fill_Model throws, Run_Guarded shows the error and filled stays
// false.
void Tfrm_Dane::btn_OK_Dane_Click() {
    if (computation_running) return;
    bool filled = false;
    Run_Guarded([&] { filled = Fill_Model(); });
    if (!filled) return; // the error has been shown; the window stays open
    Update_Bar_Editors();
    Apply_Divisions();
    emit Data_Confirmed();
    // The memory warning opens after Data_Confirmed has been handled and before the window hides;
    // either division at 2000 or more triggers it.
    if (model.div_x >= 2000 || model.div_y >= 2000)
        Show_Plain_Message(this, Window_Qt_Text(Txt::memory_warning, language));
    hide();
}

// The signal is emitted before the window hides.
void Tfrm_Dane::btn_Anuluj_Click() {
    emit Data_Cancelled();
    hide();
}

void Tfrm_Dane::closeEvent(QCloseEvent* event) {
    // The title-bar close only hides the window.
    event->ignore();
    hide();
}

// Each showing brings the editors, grid and preview up to date with what the controls hold.
void Tfrm_Dane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Run_Guarded([this] { Refresh(); });
}

void Tfrm_Dane::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Bar values typed since the last drawing show at the next paint. The
    // preview picture paints itself opaquely, so redrawing it does not paint
    // the window again.
    if (creating || paint_refresh_pending) return;
    // The flag keeps a burst of paints to one queued Refresh. The zero-delay timer runs it once
    // the event loop is back, outside the paint, and the flag is cleared first so a later paint
    // can queue another.
    paint_refresh_pending = true;
    QTimer::singleShot(0, this, [this] {
        paint_refresh_pending = false;
        Run_Guarded([this] { Refresh(); });
    });
}

// The about box uses the window's current language and the program title.
void Tfrm_Dane::img_LogoMVL_Click() {
    Show_About_Box(this, TExcept::Title(), language);
}

// Pixels are turned into metres with the last preview scale. y is flipped because org_y counts
// from the bottom edge. With H 353, org_x 50, org_y 40 and 100 px per metre, pixel (150, 213)
// gives x = (150−50)/100 = 1 and y = (353−213−40)/100 = 1.
void Tfrm_Dane::img_Przekroj_MouseMove(int X, int Y) {
    const int H = img_Przekroj_->height();
    const double x = (X - org_x) / px_per_m;
    const double y = (H - Y - org_y) / px_per_m;
    setWindowTitle(QString::fromUtf8(Lang_Text(lang_pair::dane_caption, language)) +
                   QStringLiteral(" (") + Q(num_text::Format_Fixed(x, 8, 3)) +
                   QStringLiteral("; ") + Q(num_text::Format_Fixed(y, 8, 3)) + QStringLiteral(")"));
}

// Any language other than 1 becomes 0.
void Tfrm_Dane::Apply_Language(int lang) {
    language = lang == 1 ? 1 : 0;
    auto T = [this](int pair) { return QString::fromUtf8(Lang_Text(pair, language)); };
    setWindowTitle(T(lang_pair::dane_caption));
    lbl_Beton_->setText(T(lang_pair::beton));
    lbl_Stal_->setText(T(lang_pair::stal));
    lbl_Podzialy_->setText(T(lang_pair::podzialy));
    lbe_wsp_->Set_Label(T(lang_pair::wsp));
    lbe_podzX_->label->setText(T(lang_pair::podz_x));
    lbe_podzY_->label->setText(T(lang_pair::podz_y));
    lbe_licz_pret_->label->setText(T(lang_pair::licz_pret));
    lbl_pole_->setText(T(lang_pair::pole));
    // The area heading is resized because its text length differs between the languages.
    lbl_pole_->adjustSize();
    btn_Anuluj_->setText(T(lang_pair::anuluj));
    btn_Pokaz_->setText(T(lang_pair::pokaz));
    btn_Wczytaj_->setText(T(lang_pair::wczytaj));
    btn_Zapisz_->setText(T(lang_pair::zapisz));
    btn_Otworz_DXF_->setText(T(lang_pair::otworz_dxf));
    img_LogoMVL_->setToolTip(T(lang_pair::logo_hint));
    sgd_Przekroj_->setHorizontalHeaderLabels(
        {W(Txt::table_region, language), W(Txt::table_x, language), W(Txt::table_y, language)});
    // The unit dialog follows the window's language.
    unit_dialog->Apply_Language(language);
    // The bold headings are placed again by their left edges for the new text.
    const int left_beton = language == 0 ? 43 : 35;
    const int left_podzialy = language == 0 ? 19 : 35;
    const int left_stal = language == 0 ? 119 : 116;
    // Only the x changes; each heading keeps its y, and adjustSize then fits it to the new text.
    lbl_Beton_->move(left_beton, lbl_Beton_->y());
    lbl_Podzialy_->move(left_podzialy, lbl_Podzialy_->y());
    lbl_Stal_->move(left_stal, lbl_Stal_->y());
    for (QLabel* l : {lbl_Beton_, lbl_Stal_, lbl_Podzialy_})
        l->adjustSize();
}

// File and drawing handlers live in unt_dane_files.cpp.

/*
 * Builds the configuration window's controls at fixed pixel positions and keeps the shared view in
 * step with them. Each track bar handler writes its value into view, refreshes its hint and emits
 * View_Changed; each scale edit's Enter reads its factor; the grid edits only emit Grid_Changed
 * for the owner to read Grid_X and Grid_Y. The up-down pairs set the maximum of the scale track
 * bars through their edits' textChanged. Hints depend on language_, so Apply_Hints must run before
 * a language's hints show.
 */
#include "ui/config/unt_konfiguracja.h"

#include <QCloseEvent>
#include <QGroupBox>

#include <utility>

#include "lang/unt_language.h"
#include "text/num_text.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_look.h"

namespace {

double Number_Or(const QLineEdit* edit, double def) {
    // A text that is not a number yields def instead.
    return num_text::Str_To_Float_Def(edit->text().toStdString(), def);
}

QString Number_Text(double value) {
    return QString::fromStdString(num_text::Format_General(value));
}

// `hint` is followed by the position.
QSlider* Track_Bar(QWidget* parent, int x, int y, int w, int min, int max, int position,
                   const QString& hint) {
    // Hint and position are joined without a separator, so each hint passed ends with its own.
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setGeometry(x, y, w, 25);
    bar->setRange(min, max);
    bar->setValue(position);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setToolTip(hint + QString::number(position));
    return bar;
}

QLineEdit* Scale_Edit(QWidget* parent, int x, int y, bool read_only) {
    // Every scale edit starts at 20, matching the up-down position the constructor passes.
    auto* edit = new QLineEdit(QStringLiteral("20"), parent);
    edit->setGeometry(x, y, 25, 21);
    edit->setAlignment(Qt::AlignCenter);
    edit->setReadOnly(read_only);
    return edit;
}

} // namespace

TUpDown::TUpDown(QWidget* parent, QLineEdit* buddy, int min, int max, int position)
    : QWidget(parent), btn_Up_(new QToolButton(this)), btn_Down_(new QToolButton(this)),
      buddy_(buddy), min_(min), max_(max), position_(position) {
    btn_Up_->setArrowType(Qt::UpArrow);
    btn_Down_->setArrowType(Qt::DownArrow);
    // Auto-repeat makes a held button keep emitting clicked, stepping repeatedly.
    btn_Up_->setAutoRepeat(true);
    btn_Down_->setAutoRepeat(true);
    // Steps go through Position(), so a valid number typed into the edit is the base of the next
    // step.
    connect(btn_Up_, &QToolButton::clicked, this, [this] { Set_Position(Position() + 1); });
    connect(btn_Down_, &QToolButton::clicked, this, [this] { Set_Position(Position() - 1); });
    // Written before the window connects textChanged, so this first text sets no track bar
    // maximum.
    buddy_->setText(QString::number(position_));
}

int TUpDown::Position() const {
    const auto typed = num_text::Parse_Int(buddy_->text().toStdString());
    // A text that is not an integer or lies outside min_..max_ is ignored and the last good
    // position returned; with 1..100, "250" leaves the previous position.
    if (typed && *typed >= min_ && *typed <= max_) position_ = *typed;
    return position_;
}

void TUpDown::Set_Position(int position) {
    // Clamped into range: with 1..100, 0 becomes 1 and 101 becomes 100.
    position_ = std::clamp(position, min_, max_);
    const QString text = QString::number(position_);
    // Only a changed text is written, so no textChanged fires when the edit already shows the
    // value.
    if (buddy_->text() != text) buddy_->setText(text);
}

void TUpDown::resizeEvent(QResizeEvent*) {
    // The lower button takes the odd pixel: a height of 21 gives 10 and 11.
    const int half = height() / 2;
    btn_Up_->setGeometry(0, 0, width(), half);
    btn_Down_->setGeometry(0, half, width(), height() - half);
}

Tfrm_Konfiguracja::Tfrm_Konfiguracja(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frm_Konfiguracja"));
    setWindowTitle(QStringLiteral("Konfiguracja wykresów"));
    setFont(Window_Font());
    setFixedSize(244, 338);

    // The controls start at the first view (TView3D's defaults); the hints
    // read as designed until a language is chosen.
    const TView3D first;
    // Scale bars run 1 to 20 and the angle bars 0 to 360, all starting at TView3D's defaults.
    tb_zi_ = Track_Bar(this, 7, 5, 180, 1, 20, first.scale_x, QStringLiteral("skala osi x: "));
    tb_zj_ = Track_Bar(this, 7, 35, 180, 1, 20, first.scale_y, QStringLiteral("skala osi y: "));
    tb_zk_ = Track_Bar(this, 7, 65, 180, 1, 20, first.scale_z, QStringLiteral("skala osi z: "));
    tb_Alfa_ = Track_Bar(this, 7, 100, 230, 0, 360, TView3D::first_alfa,
                         QStringLiteral("obrót w pionie: "));
    tb_Beta_ = Track_Bar(this, 7, 130, 230, 0, 360, TView3D::first_beta,
                         QStringLiteral("obrót w poziomie: "));
    // Only the y scale edit takes typing; the x and z edits change through their up-down buttons
    // alone.
    ed_zi_ = Scale_Edit(this, 190, 5, true);
    ed_zj_ = Scale_Edit(this, 190, 35, false);
    ed_zk_ = Scale_Edit(this, 190, 65, true);
    // The range 1 to 100 caps each scale track bar's maximum.
    ud_zi_ = new TUpDown(this, ed_zi_, 1, 100, 20);
    ud_zj_ = new TUpDown(this, ed_zj_, 1, 100, 20);
    ud_zk_ = new TUpDown(this, ed_zk_, 1, 100, 20);
    ud_zi_->setGeometry(215, 5, 15, 21);
    ud_zj_->setGeometry(215, 35, 15, 21);
    ud_zk_->setGeometry(215, 65, 15, 21);

    gbx_Dzialka_ = new QGroupBox(this);
    gbx_Dzialka_->setGeometry(7, 170, 230, 50);
    lbe_Dzialka_osX_ =
        new TCaption_Edit(gbx_Dzialka_, QStringLiteral("Podział X [kNm]"), QStringLiteral("100"));
    lbe_Dzialka_osX_->Place(20, 24, 80, 21);
    lbe_Dzialka_osY_ =
        new TCaption_Edit(gbx_Dzialka_, QStringLiteral("Podział Y [kNm]"), QStringLiteral("100"));
    lbe_Dzialka_osY_->Place(130, 24, 80, 21);

    gbx_Skala_ = new QGroupBox(this);
    gbx_Skala_->setGeometry(7, 230, 230, 100);
    using Place = TCaption_Edit::Label_Place;
    lbe_Skala_Wykresu_ = new TCaption_Edit(gbx_Skala_, QStringLiteral("współ. skali wykresu"),
                                           Number_Text(first.chart_factor));
    // Captions on the left with 10 pixels of room; Place_Label shrinks a caption that would run
    // past the group's left edge.
    lbe_Skala_Wykresu_->Place(130, 14, 80, 21, Place::Left, 10);
    lbe_Skala_Osi_OZ_ = new TCaption_Edit(gbx_Skala_, QStringLiteral("współ. skali osi siły"),
                                          Number_Text(first.force_factor));
    lbe_Skala_Osi_OZ_->Place(130, 41, 80, 21, Place::Left, 10);
    lbe_Skala_Osi_Ukladu_ = new TCaption_Edit(gbx_Skala_, QStringLiteral("współ. skali osi układu"),
                                              Number_Text(first.axis_factor));
    lbe_Skala_Osi_Ukladu_->Place(130, 68, 80, 21, Place::Left, 10);
    // Run after all three are placed, since each Place may already have shrunk its own caption;
    // the three then share the smallest size.
    TCaption_Edit::Same_Label_Size({lbe_Skala_Wykresu_, lbe_Skala_Osi_OZ_, lbe_Skala_Osi_Ukladu_});

    // Connected only after all values are set, so construction emits neither View_Changed nor
    // Grid_Changed.
    connect(tb_Alfa_, &QSlider::valueChanged, this, &Tfrm_Konfiguracja::tb_Alfa_Change);
    connect(tb_Beta_, &QSlider::valueChanged, this, &Tfrm_Konfiguracja::tb_Beta_Change);
    connect(tb_zi_, &QSlider::valueChanged, this, &Tfrm_Konfiguracja::tb_zi_Change);
    connect(tb_zj_, &QSlider::valueChanged, this, &Tfrm_Konfiguracja::tb_zj_Change);
    connect(tb_zk_, &QSlider::valueChanged, this, &Tfrm_Konfiguracja::tb_zk_Change);
    connect(ed_zi_, &QLineEdit::textChanged, this, &Tfrm_Konfiguracja::ed_zi_Change);
    connect(ed_zj_, &QLineEdit::textChanged, this, &Tfrm_Konfiguracja::ed_zj_Change);
    connect(ed_zk_, &QLineEdit::textChanged, this, &Tfrm_Konfiguracja::ed_zk_Change);
    connect(lbe_Dzialka_osX_, &QLineEdit::returnPressed, this,
            &Tfrm_Konfiguracja::lbe_Dzialka_OsXY_KeyDown);
    connect(lbe_Dzialka_osY_, &QLineEdit::returnPressed, this,
            &Tfrm_Konfiguracja::lbe_Dzialka_OsXY_KeyDown);
    connect(lbe_Skala_Wykresu_, &QLineEdit::returnPressed, this,
            &Tfrm_Konfiguracja::lbe_Skala_Wykresu_KeyDown);
    connect(lbe_Skala_Osi_OZ_, &QLineEdit::returnPressed, this,
            &Tfrm_Konfiguracja::lbe_Skala_Osi_OZ_KeyDown);
    connect(lbe_Skala_Osi_Ukladu_, &QLineEdit::returnPressed, this,
            &Tfrm_Konfiguracja::lbe_Skala_Osi_Ukladu_KeyDown);

    // The view the track bars start with; the factors keep their defaults.
    view.rot_alfa = angles::View_Radians(tb_Alfa_->value());
    view.rot_beta = angles::View_Radians(tb_Beta_->value());
    // Scale values are the bars' positions as they are, with no conversion.
    view.scale_x = tb_zi_->value();
    view.scale_y = tb_zj_->value();
    view.scale_z = tb_zk_->value();
}

namespace {

// Each track bar with the language pair of its hint.
const std::pair<QSlider * Tfrm_Konfiguracja::*, int> hint_pairs[] = {
    {&Tfrm_Konfiguracja::tb_Alfa_, lang_pair::hint_alfa},
    {&Tfrm_Konfiguracja::tb_Beta_, lang_pair::hint_beta},
    {&Tfrm_Konfiguracja::tb_zi_, lang_pair::hint_zi},
    {&Tfrm_Konfiguracja::tb_zj_, lang_pair::hint_zj},
    {&Tfrm_Konfiguracja::tb_zk_, lang_pair::hint_zk},
};

} // namespace

void Tfrm_Konfiguracja::Show_Hint(QSlider* bar) const {
    // A linear search of hint_pairs by member pointer; a slider not in the table keeps its
    // tooltip.
    for (const auto& [member, pair] : hint_pairs)
        if (this->*member == bar)
            bar->setToolTip(QString::fromUtf8(Lang_Text(pair, language_)) +
                            QString::number(bar->value()));
}

double Tfrm_Konfiguracja::Grid_X(double def) const {
    return Number_Or(lbe_Dzialka_osX_, def);
}
double Tfrm_Konfiguracja::Grid_Y(double def) const {
    return Number_Or(lbe_Dzialka_osY_, def);
}

void Tfrm_Konfiguracja::Set_Grid_Labels(const QString& x_label, const QString& y_label) {
    lbe_Dzialka_osX_->Set_Label(x_label);
    lbe_Dzialka_osY_->Set_Label(y_label);
}

void Tfrm_Konfiguracja::Apply_Hints(int language) {
    // Set first: Show_Hint reads language_ for every bar.
    language_ = language;
    for (const auto& hint : hint_pairs)
        Show_Hint(this->*hint.first);
}

void Tfrm_Konfiguracja::Apply_Captions(int language) {
    setWindowTitle(Window_Qt_Text(Txt::config_caption, language));
    lbe_Skala_Wykresu_->Set_Label(Window_Qt_Text(Txt::config_chart_scale, language));
    lbe_Skala_Osi_OZ_->Set_Label(Window_Qt_Text(Txt::config_force_scale, language));
    lbe_Skala_Osi_Ukladu_->Set_Label(Window_Qt_Text(Txt::config_axes_scale, language));
    // New wordings have new widths, so the common size is worked out again; fonts only shrink
    // here, so a short wording after a long one keeps the smaller size.
    TCaption_Edit::Same_Label_Size({lbe_Skala_Wykresu_, lbe_Skala_Osi_OZ_, lbe_Skala_Osi_Ukladu_});
}

void Tfrm_Konfiguracja::tb_Alfa_Change() {
    // Degrees from the bar are turned into radians before the redraw signal.
    view.rot_alfa = angles::View_Radians(tb_Alfa_->value());
    Show_Hint(tb_Alfa_);
    emit View_Changed();
}

void Tfrm_Konfiguracja::tb_Beta_Change() {
    view.rot_beta = angles::View_Radians(tb_Beta_->value());
    Show_Hint(tb_Beta_);
    emit View_Changed();
}

void Tfrm_Konfiguracja::tb_zi_Change() {
    view.scale_x = tb_zi_->value();
    Show_Hint(tb_zi_);
    emit View_Changed();
}

void Tfrm_Konfiguracja::tb_zj_Change() {
    view.scale_y = tb_zj_->value();
    Show_Hint(tb_zj_);
    emit View_Changed();
}

void Tfrm_Konfiguracja::tb_zk_Change() {
    view.scale_z = tb_zk_->value();
    Show_Hint(tb_zk_);
    emit View_Changed();
}

// A new maximum for a scale track bar; the bar keeps its position inside it.
void Tfrm_Konfiguracja::ed_zi_Change() {
    // Lowering the maximum below the bar's value moves the bar down and so fires tb_zi_Change,
    // which updates view and redraws.
    tb_zi_->setMaximum(ud_zi_->Position());
}
void Tfrm_Konfiguracja::ed_zj_Change() {
    tb_zj_->setMaximum(ud_zj_->Position());
}
void Tfrm_Konfiguracja::ed_zk_Change() {
    tb_zk_->setMaximum(ud_zk_->Position());
}

void Tfrm_Konfiguracja::lbe_Dzialka_OsXY_KeyDown() {
    // The spacings are not stored here; the receiver reads them with Grid_X and Grid_Y.
    emit Grid_Changed();
}

void Tfrm_Konfiguracja::lbe_Skala_Wykresu_KeyDown() {
    // A text that is not a number resets the factor to TView3D's default, not to its last value.
    view.chart_factor = Number_Or(lbe_Skala_Wykresu_, TView3D{}.chart_factor);
    emit View_Changed();
}

void Tfrm_Konfiguracja::lbe_Skala_Osi_OZ_KeyDown() {
    view.force_factor = Number_Or(lbe_Skala_Osi_OZ_, TView3D{}.force_factor);
    emit View_Changed();
}

void Tfrm_Konfiguracja::lbe_Skala_Osi_Ukladu_KeyDown() {
    view.axis_factor = Number_Or(lbe_Skala_Osi_Ukladu_, TView3D{}.axis_factor);
    emit View_Changed();
}

void Tfrm_Konfiguracja::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; hiding it is left to the owner.
    event->ignore();
}

#include "ui/config/unt_konfiguracja.h"

#include <QCloseEvent>
#include <QGroupBox>

#include "lang/unt_language.h"
#include "text/num_text.h"
#include "ui/common/window_look.h"

namespace {

double Number_Or(const QLineEdit* edit, double def) {
    return num_text::Str_To_Float_Def(edit->text().toStdString(), def);
}

QSlider* Track_Bar(QWidget* parent, int x, int y, int w, int min, int max, int position,
                   const QString& hint) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setGeometry(x, y, w, 25);
    bar->setRange(min, max);
    bar->setValue(position);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setToolTip(hint);
    return bar;
}

QLineEdit* Scale_Edit(QWidget* parent, int x, int y, bool read_only) {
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
    btn_Up_->setAutoRepeat(true);
    btn_Down_->setAutoRepeat(true);
    connect(btn_Up_, &QToolButton::clicked, this, [this] { Set_Position(Position() + 1); });
    connect(btn_Down_, &QToolButton::clicked, this, [this] { Set_Position(Position() - 1); });
    buddy_->setText(QString::number(position_));
}

int TUpDown::Position() const {
    const auto typed = num_text::Parse_Int(buddy_->text().toStdString());
    if (typed && *typed >= min_ && *typed <= max_) position_ = *typed;
    return position_;
}

void TUpDown::Set_Position(int position) {
    position_ = std::clamp(position, min_, max_);
    const QString text = QString::number(position_);
    if (buddy_->text() != text) buddy_->setText(text);
}

void TUpDown::resizeEvent(QResizeEvent*) {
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

    tb_zi_ = Track_Bar(this, 7, 5, 180, 1, 20, 5, QStringLiteral("skala osi x: 5"));
    tb_zj_ = Track_Bar(this, 7, 35, 180, 1, 20, 5, QStringLiteral("skala osi y: 5"));
    tb_zk_ = Track_Bar(this, 7, 65, 180, 1, 20, 10, QStringLiteral("skala osi z: 10"));
    tb_Alfa_ = Track_Bar(this, 7, 100, 230, 0, 360, 95, QStringLiteral("obrót w pionie: 95"));
    tb_Beta_ = Track_Bar(this, 7, 130, 230, 0, 360, 120, QStringLiteral("obrót w poziomie: 120"));
    ed_zi_ = Scale_Edit(this, 190, 5, true);
    ed_zj_ = Scale_Edit(this, 190, 35, false);
    ed_zk_ = Scale_Edit(this, 190, 65, true);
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
                                           QStringLiteral("0,05"));
    lbe_Skala_Wykresu_->Place(130, 14, 80, 21, Place::Left, 10);
    lbe_Skala_Osi_OZ_ = new TCaption_Edit(gbx_Skala_, QStringLiteral("współ. skali osi siły"),
                                          QStringLiteral("0,1"));
    lbe_Skala_Osi_OZ_->Place(130, 41, 80, 21, Place::Left, 10);
    lbe_Skala_Osi_Ukladu_ = new TCaption_Edit(gbx_Skala_, QStringLiteral("współ. skali osi układu"),
                                              QStringLiteral("50"));
    lbe_Skala_Osi_Ukladu_->Place(130, 68, 80, 21, Place::Left, 10);
    TCaption_Edit::Same_Label_Size({lbe_Skala_Wykresu_, lbe_Skala_Osi_OZ_, lbe_Skala_Osi_Ukladu_});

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
    view.rot_alfa = tb_Alfa_->value() * deg_to_rad;
    view.rot_beta = tb_Beta_->value() * deg_to_rad;
    view.scale_x = tb_zi_->value();
    view.scale_y = tb_zj_->value();
    view.scale_z = tb_zk_->value();
}

QString Tfrm_Konfiguracja::Hint(int pair, const QSlider* bar) const {
    return QString::fromUtf8(Lang_Text(pair, language_)) + QString::number(bar->value());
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
    language_ = language;
    tb_Alfa_->setToolTip(Hint(14, tb_Alfa_));
    tb_Beta_->setToolTip(Hint(15, tb_Beta_));
    tb_zi_->setToolTip(Hint(16, tb_zi_));
    tb_zj_->setToolTip(Hint(17, tb_zj_));
    tb_zk_->setToolTip(Hint(18, tb_zk_));
}

void Tfrm_Konfiguracja::tb_Alfa_Change() {
    view.rot_alfa = tb_Alfa_->value() * deg_to_rad;
    tb_Alfa_->setToolTip(Hint(14, tb_Alfa_));
    emit View_Changed();
}

void Tfrm_Konfiguracja::tb_Beta_Change() {
    view.rot_beta = tb_Beta_->value() * deg_to_rad;
    tb_Beta_->setToolTip(Hint(15, tb_Beta_));
    emit View_Changed();
}

void Tfrm_Konfiguracja::tb_zi_Change() {
    view.scale_x = tb_zi_->value();
    tb_zi_->setToolTip(Hint(16, tb_zi_));
    emit View_Changed();
}

void Tfrm_Konfiguracja::tb_zj_Change() {
    view.scale_y = tb_zj_->value();
    tb_zj_->setToolTip(Hint(17, tb_zj_));
    emit View_Changed();
}

void Tfrm_Konfiguracja::tb_zk_Change() {
    view.scale_z = tb_zk_->value();
    tb_zk_->setToolTip(Hint(18, tb_zk_));
    emit View_Changed();
}

// A new maximum for a scale track bar; the bar keeps its position inside it.
void Tfrm_Konfiguracja::ed_zi_Change() {
    tb_zi_->setMaximum(ud_zi_->Position());
}
void Tfrm_Konfiguracja::ed_zj_Change() {
    tb_zj_->setMaximum(ud_zj_->Position());
}
void Tfrm_Konfiguracja::ed_zk_Change() {
    tb_zk_->setMaximum(ud_zk_->Position());
}

void Tfrm_Konfiguracja::lbe_Dzialka_OsXY_KeyDown() {
    emit Grid_Changed();
}

void Tfrm_Konfiguracja::lbe_Skala_Wykresu_KeyDown() {
    view.chart_factor = Number_Or(lbe_Skala_Wykresu_, 0.05);
    emit View_Changed();
}

void Tfrm_Konfiguracja::lbe_Skala_Osi_OZ_KeyDown() {
    view.force_factor = Number_Or(lbe_Skala_Osi_OZ_, 0.1);
    emit View_Changed();
}

void Tfrm_Konfiguracja::lbe_Skala_Osi_Ukladu_KeyDown() {
    view.axis_factor = Number_Or(lbe_Skala_Osi_Ukladu_, 50.0);
    emit View_Changed();
}

void Tfrm_Konfiguracja::closeEvent(QCloseEvent* event) {
    event->ignore();
}

#include "ui/data/unt_jednostka.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "files/drawing_units.h"
#include "lang/unt_messages.h"
#include "text/num_text.h"
#include "ui/common/qt_text.h"

Tfrm_Jednostka::Tfrm_Jednostka(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frm_Jednostka"));
    setFixedSize(244, 223);
    setModal(true);

    lbl_Jednostka = new QLabel(this);
    lbl_Jednostka->setObjectName(QStringLiteral("lbl_Jednostka"));
    lbl_Jednostka->setGeometry(24, 12, 200, 20);
    rb_Metr = new QRadioButton(this);
    rb_Metr->setObjectName(QStringLiteral("rb_Metr"));
    rb_Metr->setGeometry(40, 36, 96, 22);
    rb_Metr->setChecked(true);
    rb_Centymetr = new QRadioButton(this);
    rb_Centymetr->setObjectName(QStringLiteral("rb_Centymetr"));
    rb_Centymetr->setGeometry(40, 60, 96, 22);
    rb_Milimetr = new QRadioButton(this);
    rb_Milimetr->setObjectName(QStringLiteral("rb_Milimetr"));
    rb_Milimetr->setGeometry(40, 84, 96, 22);
    lbl_Wymiary = new QLabel(this);
    lbl_Wymiary->setObjectName(QStringLiteral("lbl_Wymiary"));
    lbl_Wymiary->setGeometry(136, 36, 100, 70);
    lbl_Wymiary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_Wymiary->setWordWrap(true);
    lbl_Warstwa = new QLabel(this);
    lbl_Warstwa->setObjectName(QStringLiteral("lbl_Warstwa"));
    lbl_Warstwa->setGeometry(24, 114, 200, 20);
    cmb_Warstwa = new QComboBox(this);
    cmb_Warstwa->setObjectName(QStringLiteral("cmb_Warstwa"));
    cmb_Warstwa->setGeometry(24, 136, 196, 24);
    cmb_Warstwa->addItem(QString());
    btn_Zatwierdz = new QPushButton(this);
    btn_Zatwierdz->setObjectName(QStringLiteral("btn_Zatwierdz"));
    btn_Zatwierdz->setGeometry(72, 176, 100, 28);
    btn_Zatwierdz->setDefault(true);
    connect(btn_Zatwierdz, &QPushButton::clicked, this, &Tfrm_Jednostka::btn_ZatwierdzClick);
    for (QRadioButton* b : Unit_Buttons())
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Show_Size();
        });
    Apply_Language(0);
}

std::array<QRadioButton*, drawing_units.size()> Tfrm_Jednostka::Unit_Buttons() const {
    // The buttons stand in the order of the unit table.
    return {rb_Metr, rb_Centymetr, rb_Milimetr};
}

double Tfrm_Jednostka::Selected_Scale() const {
    const auto buttons = Unit_Buttons();
    for (std::size_t i = 0; i < drawing_units.size(); ++i)
        if (buttons[i]->isChecked()) return drawing_units[i].metres;
    return drawing_units[0].metres;
}

std::string Tfrm_Jednostka::Selected_Bars_Layer() const {
    // item 0 is "(brak)"; the others carry the layer name as written in the drawing
    if (cmb_Warstwa->currentIndex() <= 0) return {};
    return cmb_Warstwa->currentData().toString().toStdString();
}

void Tfrm_Jednostka::Offer(const TDxfContent& drawing) {
    // A drawing that names no unit starts from metres, as the command line
    // reads it, not from the unit of the drawing before.
    const double unit = Dxf_Unit_Scale(drawing.insunits).value_or(drawing_units[0].metres);
    const auto buttons = Unit_Buttons();
    for (std::size_t i = 0; i < drawing_units.size(); ++i)
        if (unit == drawing_units[i].metres) buttons[i]->setChecked(true);
    while (cmb_Warstwa->count() > 1)
        cmb_Warstwa->removeItem(cmb_Warstwa->count() - 1);
    for (const std::string& layer : drawing.circle_layers) {
        const QString name = QString::fromStdString(layer);
        cmb_Warstwa->addItem(name, name);
    }
    cmb_Warstwa->setCurrentIndex(0);
    bars_layer.clear(); // a layer of an earlier drawing means nothing here
    extent_ = drawing.box;
    Show_Size();
}

namespace {

// A length in metres with two decimals, or as many more (up to six) as it
// takes to show its first two digits: 0,60; 600,00; 0,00060.
std::string Metres_Text(double metres) {
    int decimals = 2;
    while (decimals < 6 && metres != 0.0 && std::abs(metres) < std::pow(10.0, 1 - decimals))
        ++decimals;
    return num_text::Format_Fixed(metres, 0, decimals);
}

} // namespace

void Tfrm_Jednostka::Show_Size() {
    const TDxfBox& b = extent_;
    if (!(b.Xmin <= b.Xmax && b.Ymin <= b.Ymax)) {
        lbl_Wymiary->clear();
        return;
    }
    const double k = Selected_Scale();
    const std::string size =
        Metres_Text((b.Xmax - b.Xmin) * k) + " x " + Metres_Text((b.Ymax - b.Ymin) * k) + " m";
    lbl_Wymiary->setText(Window_Qt_Text(Txt::unit_drawing_size, language) + QLatin1Char('\n') +
                         QString::fromStdString(size));
}

void Tfrm_Jednostka::Apply_Language(int lang) {
    language = lang == 1 ? 1 : 0;
    setWindowTitle(Window_Qt_Text(Txt::unit_title, language));
    lbl_Jednostka->setText(Window_Qt_Text(Txt::unit_caption, language));
    rb_Metr->setText(Window_Qt_Text(Txt::unit_metre, language));
    rb_Centymetr->setText(Window_Qt_Text(Txt::unit_centimetre, language));
    rb_Milimetr->setText(Window_Qt_Text(Txt::unit_millimetre, language));
    btn_Zatwierdz->setText(Window_Qt_Text(Txt::unit_confirm, language));
    lbl_Warstwa->setText(Window_Qt_Text(Txt::bars_layer, language));
    cmb_Warstwa->setItemText(0, Window_Qt_Text(Txt::bars_layer_none, language));
    Show_Size();
}

void Tfrm_Jednostka::btn_ZatwierdzClick() {
    accept();
}

void Tfrm_Jednostka::done(int result) {
    // Escape and the title bar answer as "Zatwierdź" does: the unit shown is
    // the unit the user saw the drawing's size in.
    dxf_scale = Selected_Scale();
    bars_layer = Selected_Bars_Layer();
    QDialog::done(result);
}

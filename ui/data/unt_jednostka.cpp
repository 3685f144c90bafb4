#include "ui/data/unt_jednostka.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "files/drawing_units.h"
#include "lang/unt_language.h"
#include "lang/unt_messages.h"

Tfrm_Jednostka::Tfrm_Jednostka(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frm_Jednostka"));
    setWindowTitle(QStringLiteral("Wybór jednostki"));
    setFixedSize(244, 223);
    setModal(true);

    lbl_Jednostka = new QLabel(QStringLiteral("Jednostka AutoCAD'a to:"), this);
    lbl_Jednostka->setObjectName(QStringLiteral("lbl_Jednostka"));
    lbl_Jednostka->setGeometry(24, 12, 200, 20);
    rb_Metr = new QRadioButton(QStringLiteral("metr"), this);
    rb_Metr->setObjectName(QStringLiteral("rb_Metr"));
    rb_Metr->setGeometry(40, 36, 160, 22);
    rb_Metr->setChecked(true);
    rb_Centymetr = new QRadioButton(QStringLiteral("centymetr"), this);
    rb_Centymetr->setObjectName(QStringLiteral("rb_Centymetr"));
    rb_Centymetr->setGeometry(40, 60, 160, 22);
    rb_Milimetr = new QRadioButton(QStringLiteral("milimetr"), this);
    rb_Milimetr->setObjectName(QStringLiteral("rb_Milimetr"));
    rb_Milimetr->setGeometry(40, 84, 160, 22);
    lbl_Warstwa = new QLabel(this);
    lbl_Warstwa->setObjectName(QStringLiteral("lbl_Warstwa"));
    lbl_Warstwa->setGeometry(24, 114, 200, 20);
    cmb_Warstwa = new QComboBox(this);
    cmb_Warstwa->setObjectName(QStringLiteral("cmb_Warstwa"));
    cmb_Warstwa->setGeometry(24, 136, 196, 24);
    cmb_Warstwa->addItem(QString());
    btn_Zatwierdz = new QPushButton(QStringLiteral("Zatwierdź"), this);
    btn_Zatwierdz->setObjectName(QStringLiteral("btn_Zatwierdz"));
    btn_Zatwierdz->setGeometry(72, 176, 100, 28);
    btn_Zatwierdz->setDefault(true);
    connect(btn_Zatwierdz, &QPushButton::clicked, this, &Tfrm_Jednostka::btn_ZatwierdzClick);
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

void Tfrm_Jednostka::Offer(std::optional<double> drawing_unit,
                           const std::vector<std::string>& circle_layers) {
    if (drawing_unit) {
        const auto buttons = Unit_Buttons();
        for (std::size_t i = 0; i < drawing_units.size(); ++i)
            if (*drawing_unit == drawing_units[i].metres) buttons[i]->setChecked(true);
    }
    while (cmb_Warstwa->count() > 1)
        cmb_Warstwa->removeItem(cmb_Warstwa->count() - 1);
    for (const std::string& layer : circle_layers) {
        const QString name = QString::fromStdString(layer);
        cmb_Warstwa->addItem(name, name);
    }
    cmb_Warstwa->setCurrentIndex(0);
    bars_layer.clear(); // a layer of an earlier drawing means nothing here
}

void Tfrm_Jednostka::Apply_Language(int lang) {
    language = lang == 1 ? 1 : 0;
    lbl_Warstwa->setText(QString::fromUtf8(Window_Text(Txt::bars_layer, language)));
    cmb_Warstwa->setItemText(0, QString::fromUtf8(Window_Text(Txt::bars_layer_none, language)));
}

void Tfrm_Jednostka::btn_ZatwierdzClick() {
    dxf_scale = Selected_Scale();
    bars_layer = Selected_Bars_Layer();
    accept();
}

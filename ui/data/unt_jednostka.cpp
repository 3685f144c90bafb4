#include "ui/data/unt_jednostka.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

Tfrm_Jednostka::Tfrm_Jednostka(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frm_Jednostka"));
    setWindowTitle(QStringLiteral("Wybór jednostki"));
    setFixedSize(244, 223);
    setModal(true);

    lbl_Jednostka = new QLabel(QStringLiteral("Jednostka AutoCAD'a to:"), this);
    lbl_Jednostka->setObjectName(QStringLiteral("lbl_Jednostka"));
    lbl_Jednostka->setGeometry(24, 16, 200, 20);
    rb_Metr = new QRadioButton(QStringLiteral("metr"), this);
    rb_Metr->setObjectName(QStringLiteral("rb_Metr"));
    rb_Metr->setGeometry(40, 48, 160, 22);
    rb_Metr->setChecked(true);
    rb_Centymetr = new QRadioButton(QStringLiteral("centymetr"), this);
    rb_Centymetr->setObjectName(QStringLiteral("rb_Centymetr"));
    rb_Centymetr->setGeometry(40, 80, 160, 22);
    rb_Milimetr = new QRadioButton(QStringLiteral("milimetr"), this);
    rb_Milimetr->setObjectName(QStringLiteral("rb_Milimetr"));
    rb_Milimetr->setGeometry(40, 112, 160, 22);
    btn_Zatwierdz = new QPushButton(QStringLiteral("Zatwierdź"), this);
    btn_Zatwierdz->setObjectName(QStringLiteral("btn_Zatwierdz"));
    btn_Zatwierdz->setGeometry(72, 160, 100, 28);
    btn_Zatwierdz->setDefault(true);
    connect(btn_Zatwierdz, &QPushButton::clicked, this, &Tfrm_Jednostka::btn_ZatwierdzClick);
}

double Tfrm_Jednostka::Selected_Scale() const {
    if (rb_Centymetr->isChecked()) return 0.01;
    if (rb_Milimetr->isChecked()) return 0.001;
    return 1.0;
}

void Tfrm_Jednostka::btn_ZatwierdzClick() {
    dxf_scale = Selected_Scale();
    accept();
}

#pragma once
// The drawing-unit dialog: which length one unit of a drawing stands for.
// Created once by the data window and kept, so it remembers the last choice.
// Its texts are not translated.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class Tfrm_Jednostka : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Jednostka(QWidget* owner);

    // Metres per drawing unit of the selected button: 1, 0.01 or 0.001.
    double Selected_Scale() const;
    // The value set by the last "Zatwierdź" (1.0 until then).
    double dxf_scale = 1.0;

    void btn_ZatwierdzClick();

    QLabel* lbl_Jednostka;
    QRadioButton* rb_Metr;
    QRadioButton* rb_Centymetr;
    QRadioButton* rb_Milimetr;
    QPushButton* btn_Zatwierdz;
};

#pragma once
// The drawing-unit dialog: which length one unit of a drawing stands for, and
// which layer's circles are the bars. Created once by the data window and
// kept. Each drawing opens it at the drawing's own unit (metres when its
// header names none) and without bars; beside the units it shows the
// drawing's size in the unit chosen, so a wrong unit shows before the import.
// However it is closed, the unit and the layer shown are the answer. Its
// texts follow the window's language.
#include <QDialog>

#include <array>
#include <string>

#include "files/drawing_units.h"
#include "files/unt_dxf.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Tfrm_Jednostka : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Jednostka(QWidget* owner);

    // Metres per drawing unit of the selected button: 1, 0.01 or 0.001.
    double Selected_Scale() const;
    // The bar layer selected in the list; empty for "(brak)".
    std::string Selected_Bars_Layer() const;
    // Prepares the dialog for one drawing (its first reading): the unit its
    // header names, else "metr", selected; the list holds "(brak)", selected,
    // then the layers with circles; the size is the drawing's extent.
    void Offer(const TDxfContent& drawing);
    void Apply_Language(int language);

    // The answer of the last closing, by "Zatwierdź", Escape or the title
    // bar alike (1.0 and no bar layer until then).
    double dxf_scale = 1.0;
    std::string bars_layer;

    void btn_ZatwierdzClick();
    void done(int result) override;

    QLabel* lbl_Jednostka;
    QRadioButton* rb_Metr;
    QRadioButton* rb_Centymetr;
    QRadioButton* rb_Milimetr;
    QLabel* lbl_Wymiary; // the drawing's size in the unit chosen
    QLabel* lbl_Warstwa;
    QComboBox* cmb_Warstwa;
    QPushButton* btn_Zatwierdz;

private:
    // The unit buttons in the order of the unit table.
    std::array<QRadioButton*, drawing_units.size()> Unit_Buttons() const;
    void Show_Size();
    int language = 0;
    TDxfBox extent_ = TDxfBox::Empty(); // drawing units; empty: nothing to show
};

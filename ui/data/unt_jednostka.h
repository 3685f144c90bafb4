#pragma once
// The drawing-unit dialog: which length one unit of a drawing stands for, and
// which layer's circles are the bars. Created once by the data window and
// kept, so it remembers the last unit chosen. Its unit texts are not
// translated; the bar layer list follows the window's language.
#include <QDialog>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/drawing_units.h"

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
    // Prepares the dialog for one drawing: the drawing's own unit (metres per
    // unit, from its header) selects its button, else the last choice stays;
    // the list holds "(brak)", selected, then the layers with circles.
    void Offer(std::optional<double> drawing_unit, const std::vector<std::string>& circle_layers);
    void Apply_Language(int language);

    // The values set by the last "Zatwierdź" (1.0 and no bar layer until then).
    double dxf_scale = 1.0;
    std::string bars_layer;

    void btn_ZatwierdzClick();

    QLabel* lbl_Jednostka;
    QRadioButton* rb_Metr;
    QRadioButton* rb_Centymetr;
    QRadioButton* rb_Milimetr;
    QLabel* lbl_Warstwa;
    QComboBox* cmb_Warstwa;
    QPushButton* btn_Zatwierdz;

private:
    // The unit buttons in the order of the unit table.
    std::array<QRadioButton*, drawing_units.size()> Unit_Buttons() const;
    int language = 0;
};

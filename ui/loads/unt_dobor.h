#pragma once
// The dialog "Dobór zbrojenia" of the loads window: the bar design's
// candidates as a table (per diameter its As, reinforcement ratio, the rule
// that refused it, the largest ratios, the governing load and the verdict),
// the limits, and the chosen diameter. "Zastosuj" closes it accepted; when no
// diameter passes there is nothing to apply and only "Zamknij" is offered.
#include <vector>

#include <QDialog>

#include "column/bar_design.h"

class QLabel;
class QPushButton;
class QTableWidget;

class Tfrm_Dobor : public QDialog {
    Q_OBJECT
public:
    // `design` and `loads` are read while the dialog is built, not kept.
    Tfrm_Dobor(const TBar_Design& design, const std::vector<TLoad>& loads,
               const TDesign_Options& options, int language, QWidget* parent);

    enum TColumn {
        col_phi,
        col_As,
        col_rho,
        col_rule,
        col_eta_M,
        col_eta_NM,
        col_governing,
        col_verdict,
        col_count
    };

    QLabel* lbl_Granice_;  // the limits
    QLabel* lbl_Srednice_; // the diameters tried
    QTableWidget* tbl_Kandydaci_;
    QLabel* lbl_Wybor_; // the chosen diameter, or that none passes
    QPushButton* btn_Zastosuj_;
    QPushButton* btn_Anuluj_;
};

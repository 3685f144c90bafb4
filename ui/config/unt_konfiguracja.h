#pragma once
// The chart configuration window: a small tool window, always on top, that
// turns and scales the 3-D drawing and sets the grid spacings and scale
// factors of the drawings. It owns the view settings of both drawings and
// tells every change by a signal; the main window redraws. The user cannot
// close it; the main window and the data window show and hide it.
#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include "draw/drawing_3d.h"
#include "ui/common/caption_edit.h"

class QGroupBox;

// Up-down buttons tied to an edit that shows their position. The position
// is read back from the edit, so a number typed into it counts.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QWidget* parent, QLineEdit* buddy, int min, int max, int position);
    int Position() const;
    void Set_Position(int position);
    QToolButton* btn_Up_;
    QToolButton* btn_Down_;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QLineEdit* buddy_;
    int min_, max_;
    mutable int position_;
};

class Tfrm_Konfiguracja : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Konfiguracja(QWidget* owner);

    // The view settings of both drawings, as the controls set them.
    TView3D view;

    QSlider* tb_zi_;
    QSlider* tb_zj_;
    QSlider* tb_zk_;
    QSlider* tb_Alfa_;
    QSlider* tb_Beta_;
    QLineEdit* ed_zi_;
    QLineEdit* ed_zj_;
    QLineEdit* ed_zk_;
    TUpDown* ud_zi_;
    TUpDown* ud_zj_;
    TUpDown* ud_zk_;
    QGroupBox* gbx_Dzialka_;
    TCaption_Edit* lbe_Dzialka_osX_;
    TCaption_Edit* lbe_Dzialka_osY_;
    QGroupBox* gbx_Skala_;
    TCaption_Edit* lbe_Skala_Wykresu_;
    TCaption_Edit* lbe_Skala_Osi_OZ_;
    TCaption_Edit* lbe_Skala_Osi_Ukladu_;

    // Grid spacings as typed, with the given default for a text that is not
    // a number.
    double Grid_X(double def) const;
    double Grid_Y(double def) const;
    // Labels of the grid edits and the track bars' hints in a language.
    void Set_Grid_Labels(const QString& x_label, const QString& y_label);
    void Apply_Hints(int language);
    // The caption and the three scale labels in a language (the grid labels
    // follow the cut mode: Set_Grid_Labels).
    void Apply_Captions(int language);

signals:
    // A view setting changed (turn, scale, factors).
    void View_Changed();
    // Enter in a grid edit: the spacings as typed apply.
    void Grid_Changed();

public:
    void tb_Alfa_Change();
    void tb_Beta_Change();
    void tb_zi_Change();
    void tb_zj_Change();
    void tb_zk_Change();
    void ed_zi_Change();
    void ed_zj_Change();
    void ed_zk_Change();
    void lbe_Dzialka_OsXY_KeyDown();
    void lbe_Skala_Wykresu_KeyDown();
    void lbe_Skala_Osi_OZ_KeyDown();
    void lbe_Skala_Osi_Ukladu_KeyDown();

protected:
    void closeEvent(QCloseEvent* event) override; // refused: the window stays open

private:
    // The bar's hint in the chosen language, followed by its position.
    void Show_Hint(QSlider* bar) const;
    int language_ = 0;
};

#pragma once
// What the main-window tests share: a window with a small computed surface
// (modal boxes and error messages are handled by the window test helpers).
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "model/unt_struktury.h"
#include "tests/common/window_test_helpers.h"
#include "ui/main/unt_skorva3D.h"

// The main window's own state, as the window tests read and set it (the
// window's one friend). What is shown is asked as three questions: the
// surface computed (a cut may be on show), the horizontal cut, the vertical one.
struct TSkorva3D_Test_Access {
    explicit TSkorva3D_Test_Access(Tfrm_Skorva3D& w)
        : window(w), language(w.language), show_about_once(w.show_about_once),
          split_ratio(w.split_ratio), bmp_Wykres(w.bmp_Wykres), bmp_Przekroj(w.bmp_Przekroj),
          grid_x(w.grid_x), grid_y(w.grid_y), origin_x(w.origin_x), origin_y(w.origin_y),
          frames(w.frames), thread_count(w.thread_count), surface(w.surface) {}
    bool computed() const { return window.Surface_Ready(); }
    bool horizontal_shown() const { return window.shown == Tfrm_Skorva3D::TShown::horizontal_cut; }
    bool vertical_shown() const { return window.shown == Tfrm_Skorva3D::TShown::vertical_cut; }
    void Redraw_Charts() const { window.Redraw_Charts(); }

    Tfrm_Skorva3D& window;
    int& language;
    bool& show_about_once;
    double& split_ratio;
    QImage& bmp_Wykres;
    QImage& bmp_Przekroj;
    double& grid_x;
    double& grid_y;
    int& origin_x;
    int& origin_y;
    TTabRamka& frames;
    int& thread_count;
    TSurface& surface;
};
inline TSkorva3D_Test_Access State(Tfrm_Skorva3D& w) {
    return TSkorva3D_Test_Access(w);
}

// A main window over its own model, shown, with the about message already
// seen and plain messages collected.
struct TMainFixture {
    explicit TMainFixture(bool show = true);
    ~TMainFixture();
    TGlobal model;
    std::unique_ptr<Tfrm_Skorva3D> window;
    QStringList messages;
    // Opens the data window from "Dane", sets the grid and presses OK.
    void Confirm_Grid(int nx, int ny);
    // "Obliczenia" and wait until the computation has ended.
    bool Compute(int threads = 2);
};

// The column example (examples/column_4_bars.txt) read through the data
// window's "Wczytaj dane" with a 12 x 12 grid and confirmed; computed when
// asked (false when the computation did not end).
bool Example_Section(TMainFixture& f, bool compute);

// The test classes of the other sources, run from main.
int Run_Drawing_Tests(int argc, char** argv);
int Run_Report_Window_Tests(int argc, char** argv);
int Run_Loads_Window_Tests(int argc, char** argv);

// The text of a PDF file as pdftotext -layout gives it (empty when it fails).
QString Pdf_Text(const QString& pdf);

// Number of pixels of exactly this colour.
int Count_Colour(const QImage& image, QColor colour);

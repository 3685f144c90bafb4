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

// The test classes of the other sources, run from main.
int Run_Drawing_Tests(int argc, char** argv);
int Run_Report_Window_Tests(int argc, char** argv);

// Number of pixels of exactly this colour.
int Count_Colour(const QImage& image, QColor colour);

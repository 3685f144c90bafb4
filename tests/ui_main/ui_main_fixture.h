#pragma once
// What the main-window tests share: the answering of modal boxes, the
// collection of error messages, a window with a small computed surface.
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "model/unt_struktury.h"
#include "ui/main/unt_skorva3D.h"

// Answers every modal box that opens while it lives, keeping the texts shown.
class TModalAnswerer {
public:
    TModalAnswerer();
    QStringList texts;
    std::function<void(QWidget*)> on_modal;

private:
    QTimer timer_;
};

// Collects the error handler's messages while it lives.
struct TErrors {
    TErrors();
    ~TErrors();
    QStringList texts;
};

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

// Number of pixels of exactly this colour.
int Count_Colour(const QImage& image, QColor colour);

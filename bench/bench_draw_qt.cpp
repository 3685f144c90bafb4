#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "bench/bench_draw.h"
#include "draw/drawing_3d.h"

double Bench_Redraw(const TTabRamka& frames) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "skorva-bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    QImage image(800, 600, QImage::Format_RGB32);
    const TView3D view;
    double best = HUGE_VAL;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        Draw_Surface(image, view, frames);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

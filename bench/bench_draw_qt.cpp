#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "bench/bench_draw.h"
#include "draw/drawing_3d.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void Zero_Upper_Halves() {
    _mm256_zeroupper();
}
#endif

// Qt's painting leaves the upper halves of the vector registers in use on the
// thread that painted (measured here: the plain loops' frames at fck 70, whose
// SSE code and pow then pay for every instruction, ran 7 to 8 times slower on
// this thread afterwards). The tables after the redraw time the plain loops on
// this thread, so the redraw clears that state before it returns.
void Clear_Vector_State() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx")) Zero_Upper_Halves();
#endif
}

} // namespace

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
    Clear_Vector_State();
    return best;
}

/*
 * Builds a main window over the fixture's own model, collects what it reports through
 * message_sink, and drives it as a user would: Dane, Wczytaj and OK in the data window, then
 * Obliczenia, waited out in a real event loop. Also counts pixels of one colour and reads a PDF's
 * text through pdftotext.
 */
#include "ui_main_fixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "ui/data/unt_dane.h"

// model is declared before window, so it exists when the window is built over it; show_about_once
// is cleared so the about message never pops up during a test.
TMainFixture::TMainFixture(bool show) : window(std::make_unique<Tfrm_Skorva3D>(model)) {
    State(*window).show_about_once = false;
    window->message_sink = [this](const QString& text) { messages << text; };
    if (show) {
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
    }
}

// Resetting in the body destroys the window while messages still exists; left to member
// destruction, messages (declared last) would go first while the window's sink still wrote into
// it.
TMainFixture::~TMainFixture() {
    window->close();
    window.reset();
}

bool Example_Section(TMainFixture& f, bool compute) {
    Tfrm_Skorva3D& w = *f.window;
    QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
    w.data_window->file_dialog = [](const TFileDialogSettings&) {
        return std::optional<TFileChoice>(
            TFileChoice{QStringLiteral(SKORVA_SOURCE_DIR "/examples/column_4_bars.txt"), 0});
    };
    QTest::mouseClick(w.data_window->btn_Wczytaj_, Qt::LeftButton);
    w.data_window->upd_podzX_->setValue(12);
    w.data_window->upd_podzY_->setValue(12);
    QTest::mouseClick(w.data_window->btn_OK_Dane_, Qt::LeftButton);
    // With compute false this returns true without pressing Obliczenia.
    return !compute || f.Compute();
}

void TMainFixture::Confirm_Grid(int nx, int ny) {
    QTest::mouseClick(window->btn_Dane_, Qt::LeftButton);
    window->data_window->upd_podzX_->setValue(nx);
    window->data_window->upd_podzY_->setValue(ny);
    QTest::mouseClick(window->data_window->btn_OK_Dane_, Qt::LeftButton);
}

// True only if the computation stopped within 60 s; the 5 ms tick quits the loop as soon as
// Computation_Running turns false.
bool TMainFixture::Compute(int threads) {
    State(*window).thread_count = threads;
    QTest::mouseClick(window->btn_Oblicz_, Qt::LeftButton);
    // A real event loop: each frame's progress step runs as soon as the
    // worker asks for it (a polling wait would sleep between the steps).
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!window->Computation_Running()) loop.quit();
    });
    tick.start(5);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return !window->Computation_Running();
}

// Alpha is masked off, so 0x80FF0000 and 0xFFFF0000 both count as the same red.
int Count_Colour(const QImage& image, QColor colour) {
    const QRgb want = colour.rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++count;
    return count;
}

// Empty on a 30 s timeout or a non-zero exit; "-" sends the text to standard output.
QString Pdf_Text(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

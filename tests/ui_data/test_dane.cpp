// The data window driven as a user would: edits, up-downs, buttons, keys, the
// file dialogs through their seam, message boxes answered from a timer.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <memory>

#include "draw/section_preview.h"
#include "files/unt_pliki.h"
#include "lang/unt_language.h"
#include "lang/unt_messages.h"
#include "tests/common/window_test_helpers.h"
#include "text/skorva_error.h"
#include "ui/common/caption_edit.h"
#include "ui/data/unt_dane.h"
#include "ui/data/unt_jednostka.h"

namespace {

// Returns the text of a table cell, or an empty string when the cell has never been given an item,
// so rows that the window added without items compare equal to "".
QString Cell(const QTableWidget* t, int row, int col) {
    const QTableWidgetItem* item = t->item(row, col);
    return item ? item->text() : QString();
}

// Fills the three editors of one bar row. The bar number counts from 1, as the row labels do, so
// bar 3 writes `edt_pret[2]`. Columns 0, 1 and 2 take the x coordinate, the y coordinate and the
// area text.
void Set_Bar(Tfrm_Dane& w, int bar, const QString& x, const QString& y, const QString& area) {
    w.edt_pret[std::size_t(bar - 1)][0]->setText(x);
    w.edt_pret[std::size_t(bar - 1)][1]->setText(y);
    w.edt_pret[std::size_t(bar - 1)][2]->setText(area);
}

// The window's visible state that a failed transaction must not touch.
struct TWindowState {
    // Captures the state a failed load or import must leave unchanged: the four material edits,
    // all max_bars × 3 bar texts (hidden rows included), the bar count, every cell of the contour
    // table, the section box, whether OK is enabled, the preview picture and the x_sc label. The
    // defaulted `==` then compares the captures field by field.
    explicit TWindowState(const Tfrm_Dane& w) {
        for (auto* e : {w.lbe_fck_, w.lbe_wsp_, w.lbe_fyd_, w.lbe_Es_})
            edits << e->text();
        for (int i = 0; i < max_bars; ++i)
            for (int j = 0; j < 3; ++j)
                edits << w.edt_pret[std::size_t(i)][std::size_t(j)]->text();
        bar_count = w.upd_licz_pret_->value();
        for (int r = 0; r < w.sgd_Przekroj_->rowCount(); ++r)
            for (int c = 0; c < 3; ++c)
                table << Cell(w.sgd_Przekroj_, r, c);
        box = {w.box_Xmin, w.box_Ymin, w.box_Xmax, w.box_Ymax};
        ok = w.btn_OK_Dane_->isEnabled();
        // The preview is compared as a whole QImage, so any repainted pixel counts as a change,
        // not just a changed size.
        preview = w.img_Przekroj_->bmp;
        x_sc = w.lbl_x_sc_->text();
    }
    // Order of fields does not matter for equality; each member is compared with its own `==`, so
    // two captures match only if every edit text, cell and pixel matches.
    bool operator==(const TWindowState&) const = default;
    QStringList edits, table;
    int bar_count = 0;
    std::array<double, 4> box{};
    bool ok = false;
    QImage preview;
    QString x_sc;
};

// The whole model, every field compared.
struct TModelState {
    // Holds a full copy of the model at one moment, so later comparisons detect any field the
    // window wrote, not only the ones a test happens to check.
    explicit TModelState(const TGlobal& g) : model(g) {}
    bool operator==(const TModelState&) const = default;
    TGlobal model;
};

// Writes the bytes as given in binary mode, so the CR LF line ends in the test strings reach the
// file unchanged.
void Write_File(const QString& path, const std::string& content) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << content;
}

// Reads the whole file in binary mode into one string; a missing file gives an empty string rather
// than an error.
std::string Read_File(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The alpha byte is masked off so a pixel can be compared with the plain RGB constants below,
// whatever alpha the picture's format stores.
QRgb Pixel(const Tfrm_Dane& w, int x, int y) {
    return w.img_Przekroj_->bmp.pixel(x, y) & 0xFFFFFF;
}

// The colour is found at (x, y) or a pixel beside it: rounding of lines that
// come from millimetres may move them by one pixel.
bool Colour_Near(const Tfrm_Dane& w, int x, int y, QRgb rgb) {
    // Scans the 3 × 3 block centred on (x, y) and stops at the first match. For example, an edge
    // computed at 171.5 px may land on column 77 or 78, and both pass a check at 77.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (Pixel(w, x + dx, y + dy) == rgb) return true;
    return false;
}

// Test drawings live in the source tree, so this path is built by joining the SKORVA_SOURCE_DIR
// macro with the literal suffix at compile time.
const QString data_dir = QStringLiteral(SKORVA_SOURCE_DIR "/tests/data/");

// Colours as the preview is expected to paint them, without alpha: outline and cut lines black,
// background white, axes and their letters grey, bars green, lines kept with red drawing colour
// red.
constexpr QRgb black = 0x000000, white = 0xFFFFFF, grey = 0x808080, green = 0x00FF00,
               red = 0xFF0000;

} // namespace

// Each slot below is one test case. Qt runs init before and cleanup after every case, so each
// starts from a fresh model and a freshly shown window.
class TestDane : public QObject {
    Q_OBJECT

private:
    // The model the window writes into. It is declared before `w` so that it is still alive while
    // the window is destroyed.
    TGlobal model;
    std::unique_ptr<Tfrm_Dane> w;
    QTemporaryDir dir;
    // The answer the file-dialog seam gives at its next call. Empty means the user cancelled the
    // dialog.
    std::optional<TFileChoice> next_choice;
    // The settings the window passed at its most recent dialog call, kept so tests can check the
    // title, default name, suffix, filters and preselected type afterwards.
    TFileDialogSettings last_settings;

    QString Path(const QString& name) const { return dir.filePath(name); }
    // Queues one dialog answer: the path and the index of the chosen filter. The tests use 0 for
    // the text format, 1 for XML and 2 for all files.
    void Choose(const QString& path, int filter_index) {
        next_choice = TFileChoice{path, filter_index};
    }

private slots:
    // Runs before every test case. The model is reset first because the window is built on it, and
    // `cleanup` has already destroyed the previous window.
    void init() {
        model = TGlobal{};
        w = std::make_unique<Tfrm_Dane>(model, nullptr);
        next_choice.reset();
        // Replaces the real file dialog with a lambda. It records the settings and returns
        // whatever `Choose` queued last. The answer is not cleared after use, so a second click
        // reuses the same path unless a test changes it.
        w->file_dialog = [this](const TFileDialogSettings& settings) {
            last_settings = settings;
            return next_choice;
        };
        // Tests click and read pixels, so the window must be shown and exposed before any case
        // starts. Otherwise the preview and the visibility checks would not hold.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // Destroys the window after each case so no state or open dialog leaks into the next one.
    void cleanup() { w.reset(); }

    // A fresh window shows the built-in 0.4 × 0.6 m rectangle: one region of four corner rows,
    // coordinates printed with three decimals and a decimal comma, right-aligned to eight
    // characters.
    void default_section_in_a_fresh_window() {
        QCOMPARE(w->windowTitle(), QStringLiteral("Dane;   Przekrój:"));
        const QTableWidget* t = w->sgd_Przekroj_;
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("   numer"));
        QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("  wsp. X"));
        const char* expected[4][2] = {{"  -0,200", "   0,300"},
                                      {"   0,200", "   0,300"},
                                      {"   0,200", "  -0,300"},
                                      {"  -0,200", "  -0,300"}};
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(Cell(t, r, 0), QStringLiteral("       1"));
            QCOMPARE(Cell(t, r, 1), QString::fromLatin1(expected[r][0]));
            QCOMPARE(Cell(t, r, 2), QString::fromLatin1(expected[r][1]));
        }
        // A centroid of about -1e-17 is zero to the user.
        QCOMPARE(w->lbl_x_sc_->text(), QStringLiteral("x_sc = 0,0000 m"));
        QCOMPARE(w->lbl_y_sc_->text(), QStringLiteral("y_sc = 0,0000 m"));
        // The default grid is 50 × 100 cells. Every cell centre lies inside the rectangle, so the
        // count of inside cells is 50 × 100 = 5000.
        QCOMPARE(model.div_x, 50);
        QCOMPARE(model.div_y, 100);
        QCOMPARE(model.Inside_Count(), 5000LL);
        QCOMPARE(model.bar_count, 0);
        QVERIFY(w->btn_OK_Dane_->isEnabled());
        QCOMPARE(w->upd_licz_pret_->maximum(), 50);
        QCOMPARE(w->upd_podzX_->minimum(), 10);
        QCOMPARE(w->upd_podzX_->maximum(), 1500);
        QCOMPARE(w->upd_podzX_->singleStep(), 10);
        // No bar rows shown; the 50 x 3 editors exist with their names and places.
        QVERIFY(!w->edt_pret[0][0]->isVisible());
        // Editor names count from 1, so row 7 column 3 is `edt_pret[6][2]`. Rows are 22 px apart
        // from a 5 px top margin (22 × 6 + 5 = 137), and column 3 starts at x = 150.
        auto* e = w->scb_Prety_->findChild<QLineEdit*>(QStringLiteral("edt_pret_7_3"));
        QVERIFY(e);
        QCOMPARE(e->geometry().topLeft(), QPoint(150, 22 * 6 + 5));
        QCOMPARE(e->text(), QStringLiteral("0"));
        QVERIFY(w->scb_Prety_->findChild<QLabel*>(QStringLiteral("lbl_pret_50")));
    }

    // Checks that the up-down shows 1200 without a group separator, and that the linked edit shows
    // the same text.
    void division_edits_show_plain_integers() {
        w->upd_podzX_->setValue(1200);
        QCOMPARE(w->upd_podzX_->text(), QStringLiteral("1200"));
        QCOMPARE(w->lbe_podzX_->text(), QStringLiteral("1200"));
        // A step of 100 from 1200 would reach 1300 × 10. The spin box clamps it at its maximum of
        // 1500.
        w->upd_podzX_->stepBy(100); // stops at 1500
        QCOMPARE(w->upd_podzX_->text(), QStringLiteral("1500"));
        w->upd_podzX_->setValue(20);
        w->upd_podzY_->setValue(20);
        QCOMPARE(model.div_x, 20);
        QCOMPARE(model.div_y, 20);
        // A 20 × 20 grid over the default rectangle puts all 400 cell centres inside the concrete,
        // so the count follows the new divisions straight away.
        QCOMPARE(model.Inside_Count(), 400LL);
    }

    // Lowering the bar count only hides rows. When the count goes back up, the texts typed earlier
    // reappear intact.
    void bar_rows_follow_the_count_and_keep_their_texts() {
        w->upd_licz_pret_->setValue(3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(w->edt_pret[std::size_t(i)][2]->isVisible());
        QVERIFY(!w->edt_pret[3][0]->isVisible());
        Set_Bar(*w, 3, "0,1", "0,2", "2");
        w->upd_licz_pret_->setValue(1);
        QVERIFY(!w->edt_pret[2][0]->isVisible());
        w->upd_licz_pret_->setValue(3);
        QCOMPARE(w->edt_pret[2][0]->text(), QStringLiteral("0,1"));
    }

    // Typing into a bar editor must not redraw the preview by itself. The new bar only appears
    // when the window is painted again or the preview button is pressed.
    void typed_bar_values_show_at_the_next_paint() {
        w->upd_licz_pret_->setValue(1);
        Set_Bar(*w, 1, "0", "0", "3,14");
        // Pixel (247, 179) sits close to the origin (249, 177). It stays white until a paint
        // happens.
        QCOMPARE(Pixel(*w, 247, 179), white); // typing alone draws nothing
        // A repaint of the window (uncovered, say) draws the bar: a green
        // disc of r = 0,01 m on the origin.
        w->update();
        // A 3.14 cm² bar has a radius of about 1 cm. At 343 / 0.6 ≈ 572 px per metre that is a
        // disc of about 5.7 px radius, which covers (247, 179).
        QTRY_COMPARE(Pixel(*w, 247, 179), green);
        // Redrawing the preview does not paint the window again.
        struct TPaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++paints;
                return false;
            }
        } count;
        w->installEventFilter(&count);
        // 200 ms gives any self-triggered repaint loop time to show up before the count is
        // checked.
        QTest::qWait(200);
        QCOMPARE(count.paints, 0);
        w->removeEventFilter(&count);
    }

    // A valid OK press copies the edits into the model, emits Data_Confirmed once and hides the
    // window.
    void ok_fills_the_model_and_confirms() {
        TErrors errors;
        QSignalSpy confirmed(w.get(), &Tfrm_Dane::Data_Confirmed);
        w->upd_podzX_->setValue(10);
        w->upd_podzY_->setValue(20);
        w->lbe_fck_->setText(QStringLiteral("30"));
        w->upd_licz_pret_->setValue(2);
        Set_Bar(*w, 1, "-0,15", "-0,25", "3,14");
        Set_Bar(*w, 2, "0,15", "-0,25", "2");
        QTest::mouseClick(w->btn_OK_Dane_, Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        QVERIFY(errors.texts.isEmpty());
        QVERIFY(!w->isVisible());
        QCOMPARE(model.fck, 30.0);
        QCOMPARE(model.bar_count, 2);
        QCOMPARE(model.bars[0].x, -0.15);
        // Bar areas are typed in cm² and stored in m²: "2" becomes 2 / 10000 = 0.0002.
        QCOMPARE(model.bars[1].area, 2.0 / 10000);
        QCOMPARE(model.div_x, 10);
        QCOMPARE(model.div_y, 20);
    }

    // The bar texts are parsed with a decimal comma. A value with a point is rejected as a whole:
    // exactly one error, no signal, the window stays open, and the model is unchanged field by
    // field.
    void bad_bar_text_is_one_error_and_changes_nothing() {
        TErrors errors;
        QSignalSpy confirmed(w.get(), &Tfrm_Dane::Data_Confirmed);
        w->upd_licz_pret_->setValue(1);
        // The snapshot is taken after the bar count change, so only what the OK press might write
        // is compared.
        const TModelState before(model);
        Set_Bar(*w, 1, "0.1", "0", "2"); // a point where the comma belongs
        QTest::mouseClick(w->btn_OK_Dane_, Qt::LeftButton);
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY(errors.texts[0].startsWith(
            QStringLiteral("Podczas działania programu wystąpił błąd: \r\n")));
        QVERIFY(errors.texts[0].contains(QStringLiteral("0.1")));
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(w->isVisible());
        // The model snapshot catches even a partial write, such as bar 1's x being stored before
        // the parse failure.
        QVERIFY(TModelState(model) == before);
    }

    // The preview reports a bad bar text once for each distinct faulty input. Repeating the same
    // faulty texts, by more presses or repaints, adds no further error.
    void preview_reports_a_bad_bar_once_per_input() {
        TErrors errors;
        w->upd_licz_pret_->setValue(2);
        Set_Bar(*w, 1, "0", "0", "3,14");
        Set_Bar(*w, 2, "1.5", "0", "2");
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY(errors.texts[0].contains(QStringLiteral("1.5")));
        // The bar before the bad one is drawn.
        QCOMPARE(Pixel(*w, 250, 176), green);
        // Repaints and more presses with the same texts stay quiet.
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        // Hiding and showing the window forces a full repaint with the same bad text. The error
        // count must stay at one.
        w->hide();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(errors.texts.size(), 1);
        // Another bad value is a new fault.
        w->edt_pret[1][0]->setText(QStringLiteral("x"));
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        QCOMPARE(errors.texts.size(), 2);
        // Mended, then broken again the same way: told again.
        w->edt_pret[1][0]->setText(QStringLiteral("0,1"));
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        QCOMPARE(errors.texts.size(), 2);
        w->edt_pret[1][0]->setText(QStringLiteral("x"));
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        QCOMPARE(errors.texts.size(), 3);
    }

    // Worked scale: the picture is 353 px high with a 5 px margin top and bottom, so the 0.6 m box
    // height maps to 343 px. The axis row is 353 − 176 = 177. The left edge falls at 249 − 0.2 ×
    // 571.67 ≈ 134.7, shown at column 135; the top edge at 177 − 171.5 = 5.5, shown at row 5.
    void preview_of_the_default_rectangle() {
        // 498 x 353 picture: px_per_m = 343 / 0.6, the box centred, origin at column 249.
        QCOMPARE(w->img_Przekroj_->bmp.size(), QSize(498, 353));
        QCOMPARE(w->px_per_m, 343 / 0.6);
        QCOMPARE(w->org_x, 249);
        QCOMPARE(w->org_y, 176);
        // org_y counts upwards from the bottom of the picture, so the pixel row of the x axis is
        // the height minus org_y.
        const int axis_row = 353 - 176;
        QCOMPARE(Pixel(*w, 135, 100), black); // left edge
        QCOMPARE(Pixel(*w, 363, 100), black); // right edge
        QCOMPARE(Pixel(*w, 200, 5), black);   // top edge, 5 pixels from the picture's edge
        QCOMPARE(Pixel(*w, 200, 4), white);
        QCOMPARE(Pixel(*w, 200, 348), black); // bottom edge
        QCOMPARE(Pixel(*w, 200, 349), white);
        QCOMPARE(Pixel(*w, 134, 100), white);
        QCOMPARE(Pixel(*w, 364, 100), white);
        QCOMPARE(Pixel(*w, 300, axis_row), grey);  // positive x half-axis
        QCOMPARE(Pixel(*w, 200, axis_row), white); // no negative half
        QCOMPARE(Pixel(*w, 249, 100), grey);       // positive y half-axis
        QCOMPARE(Pixel(*w, 249, 250), white);
        // The letters "x" (right of the x axis, below it) and "y" (right of
        // the y axis, at the top) in the axes' grey, no pixel of them lighter.
        for (const QRect letter : {QRect(488, axis_row + 1, 10, 15), QRect(254, 6, 12, 15)}) {
            // Counts the non-white pixels in each letter's rectangle. Any such pixel must be
            // exactly grey, which rules out anti-aliased shades.
            int pixels = 0;
            for (int x = letter.left(); x <= letter.right(); ++x)
                for (int y = letter.top(); y <= letter.bottom(); ++y) {
                    const QRgb c = Pixel(*w, x, y);
                    if (c == white) continue;
                    QCOMPARE(c, grey);
                    ++pixels;
                }
            // At least four grey pixels are required, so an empty rectangle cannot pass as a drawn
            // letter.
            QVERIFY(pixels >= 4);
        }
        // A bar of 3,14 cm² (r = 1 cm) at the origin: a green disc ~11 px across.
        w->upd_licz_pret_->setValue(1);
        Set_Bar(*w, 1, "0", "0", "3,14");
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        // Points 2 px from the axis row and within about 3 px of column 249 lie inside the 5.7 px
        // disc. (257, axis − 6) is about 10 px from the origin, outside it.
        QCOMPARE(Pixel(*w, 251, axis_row - 2), green);
        QCOMPARE(Pixel(*w, 246, axis_row + 2), green);
        QCOMPARE(Pixel(*w, 257, axis_row - 6), white);
        // Enter in an edit presses "Pokaż przekrój".
        Set_Bar(*w, 1, "0", "0", "0");
        // Return is sent to the focused area editor. The pixel changing both ways proves that
        // Enter triggers the preview redraw.
        w->edt_pret[0][2]->setFocus();
        QTest::keyClick(w->edt_pret[0][2], Qt::Key_Return);
        QCOMPARE(Pixel(*w, 251, axis_row - 2), white);
        w->edt_pret[0][2]->setText(QStringLiteral("3,14"));
        QTest::keyClick(w->edt_pret[0][2], Qt::Key_Return);
        QCOMPARE(Pixel(*w, 251, axis_row - 2), green);
        // Area 0: not drawn.
        Set_Bar(*w, 1, "0", "0", "0");
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        QCOMPARE(Pixel(*w, 251, axis_row - 2), white);
        // The mouse at the origin reads zero in both directions.
        QTest::mouseMove(w->img_Przekroj_, QPoint(249, axis_row));
        QCOMPARE(w->windowTitle(), QStringLiteral("Dane;   Przekrój: (   0,000;    0,000)"));
        // Worked reading: column 135 is (135 − 249) / 571.67 ≈ −0.1994 m, shown as −0,199. Row 6
        // is (177 − 6) / 571.67 ≈ 0.2991 m, shown as 0,299.
        w->img_Przekroj_MouseMove(135, 6);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dane;   Przekrój: (  -0,199;    0,299)"));
    }

    void preview_of_wild_values_stays_bounded() {
        // Lines and bars far outside the picture neither overflow a pixel
        // coordinate nor stall the painter; the section itself still shows.
        TTab_Obiekt_LCA lines(2);
        lines[0].x_pocz = -1e200, lines[0].y_pocz = 0.0, lines[0].x_kon = 1e200,
        lines[0].y_kon = 0.0;
        lines[1].x_pocz = 0.0, lines[1].y_pocz = -0.3, lines[1].x_kon = 0.0, lines[1].y_kon = 0.3;
        const std::vector<std::array<std::string, 3>> bars = {{"1E150", "0", "1"},
                                                              {"0", "0", "1E300"}};
        QImage image(100, 80, QImage::Format_RGB32);
        TPreviewScale scale;
        Draw_Section_Preview(image, -0.2, -0.3, 0.2, 0.3, lines, bars, scale);
        // Pixel (10, axis) lies on the huge horizontal line, which must still be drawn black once
        // cut to the picture. Pixel (org_x, 20) lies on the ordinary vertical line.
        QCOMPARE(image.pixel(10, 80 - scale.org_y) & 0xFFFFFF,
                 0u); // the long line, cut to the picture
        QCOMPARE(image.pixel(scale.org_x, 20) & 0xFFFFFF, 0u);
    }

    // Each pair maps a drawing colour number to the expected RGB. The listed numbers give their
    // own colours; 0, 7, negative numbers and 256 all give black.
    void dxf_colours() {
        const std::pair<int, QRgb> table[] = {{1, 0xFF0000}, {2, 0xFFFF00}, {3, 0x00FF00},
                                              {4, 0x00FFFF}, {5, 0x0000FF}, {6, 0xFF00FF},
                                              {8, 0x414141}, {9, 0x808080}, {0, 0},
                                              {7, 0},        {-3, 0},       {256, 0}};
        for (auto [number, rgb] : table)
            QCOMPARE(Tfrm_Dane::Dxf_Colour(number).rgb() & 0xFFFFFF, rgb);
    }

    // Closing from the title bar only hides the window and emits nothing. The cancel button hides
    // it and emits Data_Cancelled once, never Data_Confirmed.
    void cancel_and_close() {
        QSignalSpy cancelled(w.get(), &Tfrm_Dane::Data_Cancelled);
        QSignalSpy confirmed(w.get(), &Tfrm_Dane::Data_Confirmed);
        w->close(); // title-bar close: hides, tells nobody
        QVERIFY(!w->isVisible());
        QCOMPARE(cancelled.count(), 0);
        w->show();
        QTest::mouseClick(w->btn_Anuluj_, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(confirmed.count(), 0);
    }

    // Table keys: Delete removes only the last row, Down on the last row appends an empty row, and
    // six Deletes from five rows stop at one row. None of this writes to the model.
    void contour_table_keys() {
        const TModelState before(model);
        QTableWidget* t = w->sgd_Przekroj_;
        t->setFocus();
        t->setCurrentCell(1, 0);
        // Row 1 is not the last of the four rows, so Delete is ignored there.
        QTest::keyClick(t, Qt::Key_Delete); // not the last row: nothing
        QCOMPARE(t->rowCount(), 4);
        t->setCurrentCell(3, 0);
        // Down on the last row appends a fifth row with no items and moves the current cell into
        // it.
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->rowCount(), 5);
        QCOMPARE(t->currentRow(), 4);
        QCOMPARE(Cell(t, 4, 1), QString());
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(t, Qt::Key_Delete);
        QCOMPARE(t->rowCount(), 1); // never fewer than one row under the headings
        QVERIFY(TModelState(model) == before);
    }

    // Each bad file must give exactly one error and leave both the whole window state and the
    // model as they were captured after the preview was drawn.
    void load_of_a_bad_file_changes_nothing() {
        TErrors errors;
        w->upd_licz_pret_->setValue(1);
        Set_Bar(*w, 1, "0,05", "0,1", "2");
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        // The preview is drawn before the capture so that the comparison includes a picture
        // holding the bar. An unwanted redraw would then show up as a changed image.
        const TWindowState window_before(*w);
        const TModelState model_before(model);
        struct Case {
            const char* name;
            int filter;
            std::string content;
        };
        // The four cases cover a non-number where a coordinate belongs, a file that stops
        // mid-record, a text file read through the XML filter, and a valid file whose contour
        // encloses no grid cell.
        const Case cases[] = {
            {"fifth line not a number", 0, "30\r\n1,5\r\n400\r\n210\r\nabc\r\n"},
            {"ends early", 0,
             "30\r\n1,5\r\n400\r\n210\r\n-0,2\r\n-0,3\r\n0,2\r\n0,3\r\n0\r\n4\r\n4\r\n-0,2\r\n"},
            {"text read as XML", 1,
             Read_File(QStringLiteral(SKORVA_SOURCE_DIR "/examples/default.txt"))},
            {"no inside cell", 0,
             // A line pair with no area: the grid has no cell in the concrete.
             "30\r\n1,4\r\n435\r\n200\r\n-0,2\r\n-0,3\r\n0,2\r\n0,3\r\n0\r\n2\r\n2\r\n"
             "-0,2\r\n-0,3\r\n0,2\r\n0,3\r\n0,2\r\n0,3\r\n-0,2\r\n-0,3\r\n0\r\n"},
        };
        // All cases reuse one file name. Clearing the errors per case lets each case be checked
        // for exactly one error.
        for (const Case& c : cases) {
            const QString path = Path(QStringLiteral("bad.txt"));
            Write_File(path, c.content);
            Choose(path, c.filter);
            errors.texts.clear();
            QTest::mouseClick(w->btn_Wczytaj_, Qt::LeftButton);
            QVERIFY2(errors.texts.size() == 1, c.name);
            QVERIFY2(TWindowState(*w) == window_before, c.name);
            QVERIFY2(TModelState(model) == model_before, c.name);
        }
        // These settings come from the last case's dialog. Its preselected filter is 1 because the
        // case before it chose the XML type, even though that load failed.
        QCOMPARE(last_settings.title, QStringLiteral("Wczytywanie danych"));
        QCOMPARE(last_settings.default_name, QStringLiteral("dane_skorva"));
        QCOMPARE(last_settings.default_suffix, QStringLiteral("txt"));
        QCOMPARE(last_settings.filters.size(), 3);
        QVERIFY(!last_settings.save);
        // The dialog opens with the type last chosen in it.
        QCOMPARE(last_settings.filter_index, 1);
    }

    // Saves in both formats, checks that the all-files filter refuses to write, then changes the
    // inputs and loads each file back.
    void save_and_load_round_trip() {
        TErrors errors;
        TModalAnswerer boxes;
        w->upd_podzX_->setValue(10);
        w->upd_podzY_->setValue(10);
        w->lbe_fck_->setText(QStringLiteral("30"));
        w->lbe_wsp_->setText(QStringLiteral("1,5"));
        w->lbe_fyd_->setText(QStringLiteral("420"));
        w->lbe_Es_->setText(QStringLiteral("210"));
        w->upd_licz_pret_->setValue(2);
        Set_Bar(*w, 1, "-0,15", "-0,25", "3,14");
        Set_Bar(*w, 2, "0,15", " -0,25", "2,0");
        // Filter 0 writes text to d.txt and filter 1 writes XML to d.xml. Both must exist after
        // the save click.
        for (int filter : {0, 1}) {
            const QString path =
                Path(filter == 0 ? QStringLiteral("d.txt") : QStringLiteral("d.xml"));
            Choose(path, filter);
            QTest::mouseClick(w->btn_Zapisz_, Qt::LeftButton);
            QCOMPARE(last_settings.title, QStringLiteral("Zapisywanie danych"));
            QVERIFY(last_settings.save);
            QVERIFY(QFile::exists(path));
        }
        // "Wszystkie pliki" names no format: the user is told to choose a type
        // (once), and nothing is written.
        Choose(Path(QStringLiteral("none.txt")), 2);
        // Filter 2 names no format, so nothing is written. The user gets one error asking them to
        // choose a type.
        QTest::mouseClick(w->btn_Zapisz_, Qt::LeftButton);
        QVERIFY(!QFile::exists(Path(QStringLiteral("none.txt"))));
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY2(errors.texts[0].contains(QStringLiteral("Wybierz typ pliku")),
                 qPrintable(errors.texts[0]));
        errors.texts.clear();
        // The text file: 4 materials, box, regions, lines, bars, CR LF.
        const std::string text = Read_File(Path(QStringLiteral("d.txt")));
        // `rfind` with position 0 tests for a prefix. The file starts with the four material
        // texts, the box, and then what the default section adds.
        QVERIFY(
            text.rfind("30\r\n1,5\r\n420\r\n210\r\n-0,2\r\n-0,3\r\n0,2\r\n0,3\r\n0\r\n4\r\n4\r\n",
                       0) == 0);
        // The bar block is the count followed by x, y and area per bar. The texts are stored
        // exactly as typed, including the leading space in " -0,25" and the "2,0" spelling.
        QVERIFY(text.find("2\r\n-0,15\r\n-0,25\r\n3,14\r\n0,15\r\n -0,25\r\n2,0\r\n") !=
                std::string::npos);

        // Each pass spoils the material, bar count and bar texts, then loads one format. The typed
        // texts and the model must come back exactly as saved.
        for (int filter : {0, 1}) {
            // Change everything, then load it back.
            w->lbe_fck_->setText(QStringLiteral("12"));
            w->lbe_Es_->setText(QStringLiteral("1"));
            w->upd_licz_pret_->setValue(0);
            Set_Bar(*w, 1, "9", "9", "9");
            Choose(Path(filter == 0 ? QStringLiteral("d.txt") : QStringLiteral("d.xml")), filter);
            QTest::mouseClick(w->btn_Wczytaj_, Qt::LeftButton);
            QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
            QCOMPARE(w->lbe_fck_->text(), QStringLiteral("30"));
            QCOMPARE(w->lbe_wsp_->text(), QStringLiteral("1,5"));
            QCOMPARE(w->lbe_Es_->text(), QStringLiteral("210"));
            QCOMPARE(w->upd_licz_pret_->value(), 2);
            QCOMPARE(w->edt_pret[0][0]->text(), QStringLiteral("-0,15"));
            QCOMPARE(w->edt_pret[1][1]->text(), QStringLiteral(" -0,25"));
            QCOMPARE(w->edt_pret[1][2]->text(), QStringLiteral("2,0"));
            QCOMPARE(model.fck, 30.0);
            QCOMPARE(model.bar_count, 2);
            // The grid divisions are not part of the file, so the earlier value of 10 survives the
            // load.
            QCOMPARE(model.div_x, 10); // divisions are not in the file
            QCOMPARE(w->sgd_Przekroj_->rowCount(), 4);
            QCOMPARE(Cell(w->sgd_Przekroj_, 0, 1), QStringLiteral("  -0,200"));
            QVERIFY(w->btn_OK_Dane_->isEnabled());
        }
        QVERIFY(boxes.texts.isEmpty());
    }

    // The file's box runs from 1 to 1,6 in x and 2 to 2,6 in y. On load it is shifted so the box
    // centre sits at the origin, giving −0,3…0,3, and the opening becomes region 2 in the table.
    void load_of_a_hollow_section_lists_its_regions() {
        TErrors errors;
        // The box drawn away from the origin: the window centres it.
        const std::string shifted =
            "50\r\n1,4\r\n435\r\n200\r\n1\r\n2\r\n1,6\r\n2,6\r\n1\r\n4\r\n4\r\n8\r\n"
            "1\r\n2,6\r\n1,6\r\n2,6\r\n1,6\r\n2,6\r\n1,6\r\n2\r\n1,"
            "6\r\n2\r\n1\r\n2\r\n1\r\n2\r\n1\r\n2,6\r\n"
            "1,1\r\n2,5\r\n1,5\r\n2,5\r\n1,5\r\n2,5\r\n1,5\r\n2,1\r\n1,5\r\n2,1\r\n1,1\r\n2,1\r\n1,"
            "1\r\n2,1\r\n1,1\r\n2,5\r\n"
            "0\r\n";
        // The divisions are set before the load, so the inside count below is computed on a 20 ×
        // 20 grid.
        Write_File(Path(QStringLiteral("hollow.txt")), shifted);
        w->upd_podzX_->setValue(20);
        w->upd_podzY_->setValue(20);
        Choose(Path(QStringLiteral("hollow.txt")), 0);
        QTest::mouseClick(w->btn_Wczytaj_, Qt::LeftButton);
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
        const QTableWidget* t = w->sgd_Przekroj_;
        QCOMPARE(t->rowCount(), 8);
        QCOMPARE(Cell(t, 3, 0), QStringLiteral("       1"));
        QCOMPARE(Cell(t, 4, 0), QStringLiteral("       2"));
        QCOMPARE(Cell(t, 0, 1), QStringLiteral("  -0,300"));
        QCOMPARE(Cell(t, 4, 1), QStringLiteral("  -0,200"));
        QCOMPARE(Cell(t, 4, 2), QStringLiteral("   0,200"));
        QCOMPARE(w->box_Xmin, -0.3);
        // Cells are 0.6 / 20 = 0.03 m. The 0.4 m opening holds about 13 of them per direction, so
        // between 200 and 400 cells stay inside.
        QCOMPARE(model.opening_count, 1);
        // 20 x 20 cells of 3 cm: the 0,4 m opening takes 13 x 13 or so of them.
        QVERIFY(model.Inside_Count() < 400 && model.Inside_Count() > 200);
        QCOMPARE(w->lbl_x_sc_->text(), QStringLiteral("x_sc = 0,0000 m"));
    }

    // Builds a 1 m square tube with walls 0.02 m thick. On a 10 × 10 grid every cell centre (at
    // most ±0.45) lies in the 0.96 m opening, so no cell is inside the concrete.
    void grid_without_inside_cell_is_told_once_per_input() {
        TErrors errors;
        // A thin-walled tube: on a 10-division grid every cell centre falls in the opening.
        TDataFile tube;
        tube.texts.box_Xmin = -0.5;
        tube.texts.box_Ymin = -0.5;
        tube.texts.box_Xmax = 0.5;
        tube.texts.box_Ymax = 0.5;
        tube.contour.region_lines = {4, 4};
        // Appends the four sides of a square of half-width h, clockwise from the top-left corner.
        // The fifth point repeats the first to close the square.
        auto square = [&](double h) {
            const double p[5][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}, {-h, h}};
            for (int k = 0; k < 4; ++k) {
                TLineRec l;
                l.x_pocz = p[k][0], l.y_pocz = p[k][1], l.x_kon = p[k + 1][0],
                l.y_kon = p[k + 1][1];
                tube.contour.contour_lines.push_back(l);
            }
        };
        square(0.5);
        square(0.48);
        // The file is written through the program's own saver; the final false argument is passed
        // as shown.
        Save_Data_File(Path(QStringLiteral("tube.txt")).toStdString(), tube, false);
        Choose(Path(QStringLiteral("tube.txt")), 0);
        // With 50 divisions the outermost cell centres are at ±0.49 m, inside the wall beyond
        // 0.48, so this load succeeds.
        QTest::mouseClick(w->btn_Wczytaj_, Qt::LeftButton); // 50 x 100: cells in the wall
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
        // With 10 divisions in y the outer columns, with x centres at ±0.49, are still in the
        // wall, so no error yet.
        w->upd_podzY_->setValue(10); // 50 x 10: the outer columns lie in the wall
        QCOMPARE(errors.texts.size(), 0);
        const TModelState good(model);
        // With x also at 10 divisions no cell remains. One error is reported and the model keeps
        // the last good grid.
        w->upd_podzX_->setValue(10);
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY(TModelState(model) == good);
        QTest::mouseClick(w->btn_Pokaz_, Qt::LeftButton);
        QCOMPARE(errors.texts.size(), 1);
        // With 20 divisions in y the centres reach only ±0.475, still inside the opening. The
        // fault is the same, but the input has changed, so it is reported a second time.
        w->upd_podzY_->setValue(20); // another input, the same fault
        QCOMPARE(errors.texts.size(), 2);
        QVERIFY(TModelState(model) == good);
        // OK with that grid refuses too, leaving the window open.
        QSignalSpy confirmed(w.get(), &Tfrm_Dane::Data_Confirmed);
        // OK with the faulty grid reports again and does not confirm. With 40 divisions (centres
        // at ±0.4875) a good grid is restored quietly.
        QTest::mouseClick(w->btn_OK_Dane_, Qt::LeftButton);
        QCOMPARE(errors.texts.size(), 3);
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(w->isVisible());
        w->upd_podzX_->setValue(40);
        w->upd_podzY_->setValue(40);
        QCOMPARE(errors.texts.size(), 3);
        QCOMPARE(model.div_x, 40);
    }

    // While a computation runs, controls that would rewrite the model are disabled, and save and
    // cancel stay enabled.
    void computation_running_locks_what_writes_the_model() {
        TErrors errors;
        w->Set_Computation_Running(true);
        for (QWidget* c :
             std::initializer_list<QWidget*>{w->btn_OK_Dane_, w->btn_Wczytaj_, w->btn_Otworz_DXF_,
                                             w->upd_podzX_, w->upd_podzY_})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        QVERIFY(w->btn_Zapisz_->isEnabled());
        QVERIFY(w->btn_Anuluj_->isEnabled());
        const TModelState before(model);
        // The bar count stays usable during a computation, but changing it must leave the model
        // untouched.
        w->upd_licz_pret_->setValue(1); // the bar count only changes the preview
        QVERIFY(TModelState(model) == before);
        w->Set_Computation_Running(false);
        QVERIFY(w->btn_OK_Dane_->isEnabled());
        QVERIFY(w->upd_podzX_->isEnabled());
        QVERIFY(errors.texts.isEmpty());
    }

    // The mouse move first puts coordinates in the title. The title then checked after the switch
    // shows that the switch rebuilds the title without them.
    void language_switch() {
        w->img_Przekroj_MouseMove(10, 10);
        // Language 1 is English. Labels are also moved, since their x positions differ from the
        // Polish layout.
        w->Apply_Language(1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Data;   Section:"));
        QCOMPARE(w->lbl_Beton_->text(), QStringLiteral("Concrete"));
        QCOMPARE(w->lbl_Stal_->text(), QStringLiteral("Steel"));
        QCOMPARE(w->lbl_Podzialy_->text(), QStringLiteral("Grid cuts"));
        QCOMPARE(w->lbe_wsp_->Label(), QStringLiteral("partial coefficient"));
        QCOMPARE(w->lbe_podzX_->label->text(), QStringLiteral("divisions X"));
        QCOMPARE(w->lbe_podzY_->label->text(), QStringLiteral("divisions Y"));
        QCOMPARE(w->lbe_licz_pret_->label->text(), QStringLiteral("number of bars"));
        QCOMPARE(w->lbl_pole_->text(), QStringLiteral("bar area [cm2]"));
        QCOMPARE(w->btn_Anuluj_->text(), QStringLiteral("Cancel"));
        QCOMPARE(w->btn_Pokaz_->text(), QStringLiteral("Draw section"));
        QCOMPARE(w->btn_Wczytaj_->text(), QStringLiteral("Load data"));
        QCOMPARE(w->btn_Zapisz_->text(), QStringLiteral("Save data"));
        QCOMPARE(w->btn_Otworz_DXF_->text(), QStringLiteral("Open DXF"));
        QCOMPARE(w->img_LogoMVL_->toolTip(), QStringLiteral("MVL QRN, click for info"));
        QCOMPARE(w->lbl_Beton_->x(), 35);
        QCOMPARE(w->lbl_Podzialy_->x(), 35);
        QCOMPARE(w->lbl_Stal_->x(), 116);
        // Texts outside the table stay as designed.
        QCOMPARE(w->btn_OK_Dane_->text(), QStringLiteral("OK"));
        QCOMPARE(w->lbe_fck_->Label(), QStringLiteral("fck [MPa]"));
        QCOMPARE(w->lbe_Es_->Label(), QStringLiteral("Es [GPa]"));
        QCOMPARE(w->lbl_x_sc_->text(), QStringLiteral("x_sc = 0,0000 m"));
        // After the switch the mouse readout uses the English title. Row 177 is the axis row, so
        // both coordinates read zero.
        w->img_Przekroj_MouseMove(249, 177);
        QCOMPARE(w->windowTitle(), QStringLiteral("Data;   Section: (   0,000;    0,000)"));
        {
            // Clicking the logo opens one modal whose text is entry 5 of the language table in the
            // current language.
            TModalAnswerer boxes;
            QTest::mouseClick(w->img_LogoMVL_, Qt::LeftButton);
            QCOMPARE(boxes.texts.size(), 1);
            QCOMPARE(boxes.texts[0], QString::fromUtf8(Lang_Text(5, 1)));
        }
        w->Apply_Language(0);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dane;   Przekrój:"));
        QCOMPARE(w->lbl_Beton_->text(), QStringLiteral("Beton"));
        QCOMPARE(w->lbe_wsp_->Label(), QStringLiteral("częściowy wsp."));
        QCOMPARE(w->lbl_Beton_->x(), 43);
        QCOMPARE(w->lbl_Podzialy_->x(), 19);
        QCOMPARE(w->lbl_Stal_->x(), 119);
    }

    // The warning is expected at 2000 divisions and not at 1990. In both cases the warning does
    // not stop the data from being confirmed.
    void memory_warning_from_2000_divisions() {
        TErrors errors;
        // The up-downs stop at 1500; widen one to reach the warning.
        w->upd_podzX_->setMaximum(3000);
        w->upd_podzY_->setValue(10);
        for (int divisions : {1990, 2000}) {
            // Each OK press hides the window, so it is shown again before the next press.
            w->show();
            w->upd_podzX_->setValue(divisions);
            TModalAnswerer boxes;
            QSignalSpy confirmed(w.get(), &Tfrm_Dane::Data_Confirmed);
            QTest::mouseClick(w->btn_OK_Dane_, Qt::LeftButton);
            QCOMPARE(confirmed.count(), 1);
            QVERIFY(!w->isVisible());
            if (divisions < 2000)
                QVERIFY(boxes.texts.isEmpty());
            else
                QCOMPARE(boxes.texts,
                         QStringList{QStringLiteral(
                             "UWAGA! Wybrany podział może wyczerpać zasoby pamięci komputera")});
        }
        // In English the warning is English.
        w->Apply_Language(1);
        w->show();
        {
            TModalAnswerer boxes;
            QTest::mouseClick(w->btn_OK_Dane_, Qt::LeftButton);
            QCOMPARE(boxes.texts,
                     QStringList{QStringLiteral(
                         "WARNING! The chosen division may exhaust the computer's memory")});
        }
        w->Apply_Language(0);
        QVERIFY(errors.texts.isEmpty());
    }

    // Drives the real unit dialog through its modal hook: pick a unit and layer, then close it by
    // button, Escape or the title bar. The returned scale, bar layer and shown size are checked.
    void unit_dialog_choices() {
        Tfrm_Jednostka* d = w->unit_dialog;
        QCOMPARE(d->windowTitle(), QStringLiteral("Wybór jednostki"));
        QCOMPARE(d->size(), QSize(244, 223));
        // Before any drawing is offered, the dialog has the metre button checked.
        QVERIFY(d->rb_Metr->isChecked());
        // A 600 x 400 drawing that says millimetres in its header, with a
        // layer of circles.
        TDxfContent mm;
        mm.insunits = 4;
        mm.box = {100, 0, 700, 400};
        mm.circle_layers = {"Prety"};
        // The three ways the dialog is closed; all of them must return what the dialog shows at
        // that moment.
        enum class Close { button, escape, title_bar };
        struct Case {
            const char* name;
            const TDxfContent* drawing;
            QRadioButton* choose; // the unit the user picks; nullptr: as offered
            int layer;            // the list entry the user picks
            Close close;
            double scale;
            const char* bars_layer;
            const char* size; // what the dialog showed when it closed
        };
        // A drawing with no unit in its header and nothing read. It must reset the dialog to
        // metres with no layer, no matter what the previous case chose.
        const TDxfContent none; // no unit in the header, nothing read
        const Case cases[] = {
            {"confirmed as offered", &mm, nullptr, 1, Close::button, 0.001, "Prety",
             "0,60 x 0,40 m"},
            // Escape and the title bar take what is shown, the preselected
            // unit and the layer included.
            {"Escape with the header's unit", &mm, nullptr, 1, Close::escape, 0.001, "Prety",
             "0,60 x 0,40 m"},
            {"title bar after a change", &mm, d->rb_Centymetr, 0, Close::title_bar, 0.01, "",
             "6,00 x 4,00 m"},
            {"metres", &mm, d->rb_Metr, 0, Close::button, 1.0, "", "600,00 x 400,00 m"},
            {"millimetres picked", &mm, d->rb_Milimetr, 0, Close::button, 0.001, "",
             "0,60 x 0,40 m"},
            // The next drawing names no unit: metres and no layer, not the
            // choice made for the drawing before.
            {"no header after millimetres", &none, nullptr, 0, Close::escape, 1.0, "", ""},
        };
        // Layer index 0 is the "(brak)" entry, and index 1 is the first named layer, here "Prety".
        for (const Case& c : cases) {
            QString shown;
            TModalAnswerer boxes;
            // Runs once the dialog is modal. It changes the unit and layer, records the size
            // label, and closes the dialog in the case's way.
            boxes.on_modal = [&](QWidget* m) {
                auto* u = qobject_cast<Tfrm_Jednostka*>(m);
                QVERIFY(u);
                if (c.choose) c.choose->setChecked(true);
                u->cmb_Warstwa->setCurrentIndex(c.layer);
                shown = u->lbl_Wymiary->text();
                if (c.close == Close::button)
                    QTest::mouseClick(u->btn_Zatwierdz, Qt::LeftButton);
                else if (c.close == Close::escape)
                    QTest::keyClick(u, Qt::Key_Escape);
                else
                    u->close();
            };
            // The default `ask_dxf_unit` of a fresh window is used here, so the real dialog runs
            // and the answerer meets its title.
            const TDxfUnitChoice got = w->ask_dxf_unit(*c.drawing); // the real dialog
            QVERIFY2(boxes.texts == QStringList{QStringLiteral("Wybór jednostki")}, c.name);
            QVERIFY2(got.scale == c.scale, c.name);
            QVERIFY2(got.bars_layer == c.bars_layer, c.name);
            // The size is the label's second line; none for a drawing with nothing read.
            QVERIFY2(shown.section(QLatin1Char('\n'), 1) == QString::fromUtf8(c.size),
                     qPrintable(QString::fromUtf8(c.name) + QStringLiteral(": ") + shown));
        }
        // The size follows the unit while the dialog is open.
        d->Offer(mm);
        // Offering a drawing directly preselects the header's unit and the first layer entry.
        QVERIFY(d->rb_Milimetr->isChecked());
        QCOMPARE(d->cmb_Warstwa->currentIndex(), 0);
        QCOMPARE(d->lbl_Wymiary->text(), QStringLiteral("rysunek ma:\n0,60 x 0,40 m"));
        d->rb_Metr->setChecked(true);
        QCOMPARE(d->lbl_Wymiary->text(), QStringLiteral("rysunek ma:\n600,00 x 400,00 m"));
        // A drawing far too small for the unit still shows its first digits.
        TDxfContent tiny = mm;
        tiny.insunits = 4;
        tiny.box = {0, 0, 0.6, 0.4};
        d->Offer(tiny);
        QCOMPARE(d->lbl_Wymiary->text(), QStringLiteral("rysunek ma:\n0,00060 x 0,00040 m"));
    }

    void import_of_a_hollow_section_in_millimetres() {
        TErrors errors;
        QSignalSpy broken(w.get(), &Tfrm_Dane::Contour_Broken);
        w->upd_podzX_->setValue(20);
        w->upd_podzY_->setValue(20);
        w->upd_licz_pret_->setValue(4);
        Set_Bar(*w, 1, "-0,25", "-0,25", "3,14");
        Set_Bar(*w, 2, "0,25", "-0,25", "3,14");
        Set_Bar(*w, 3, "0,25", "0,25", "3,14");
        Set_Bar(*w, 4, "-0,25", "0,25", "3,14");
        // A 600 mm box with a 400 mm opening drawn far from the origin by
        // independent software; the real unit dialog answered "milimetr".
        Choose(data_dir + QStringLiteral("hollow_mm_r2000.dxf"), 0);
        // The hook checks the unit dialog's millimetre button and confirms it, as a user would, so
        // the scale comes through the real dialog path.
        TModalAnswerer boxes;
        boxes.on_modal = [](QWidget* m) {
            auto* d = qobject_cast<Tfrm_Jednostka*>(m);
            QVERIFY(d);
            d->rb_Milimetr->setChecked(true);
            QTest::mouseClick(d->btn_Zatwierdz, Qt::LeftButton);
        };
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Wybór jednostki")});
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
        QCOMPARE(last_settings.title, QStringLiteral("Wczytywanie przekroju"));
        QCOMPARE(last_settings.default_name, QStringLiteral("rysunek"));
        QCOMPARE(last_settings.default_suffix, QStringLiteral("dxf"));
        QCOMPARE(last_settings.filters.size(), 2);
        QCOMPARE(model.dxf_scale, 0.001);
        QCOMPARE(broken.count(), 0);
        QVERIFY(w->btn_OK_Dane_->isEnabled());

        // Centred on its box, outer contour then the opening.
        QCOMPARE(model.region_lines, (std::vector<int>{4, 4}));
        // The drawing lies far from the origin. After centring on its box, the outer square spans
        // ±0.3 m, checked with a 1e-9 tolerance for floating-point error.
        QVERIFY(std::abs(w->box_Xmin + 0.3) < 1e-9 && std::abs(w->box_Xmax - 0.3) < 1e-9);
        QVERIFY(std::abs(w->box_Ymin + 0.3) < 1e-9 && std::abs(w->box_Ymax - 0.3) < 1e-9);
        for (std::size_t k = 0; k < 8; ++k) {
            const double h = k < 4 ? 0.3 : 0.2;
            const TLineRec& l = model.contour_lines[k];
            for (double v : {l.x_pocz, l.y_pocz, l.x_kon, l.y_kon})
                QVERIFY2(std::abs(std::abs(v) - h) < 1e-9, qPrintable(QString::number(v)));
        }
        const QTableWidget* t = w->sgd_Przekroj_;
        // The first four rows are region 1, the outer contour, and the last four are region 2, the
        // opening.
        QCOMPARE(t->rowCount(), 8);
        QCOMPARE(Cell(t, 0, 0), QStringLiteral("       1"));
        QCOMPARE(Cell(t, 7, 0), QStringLiteral("       2"));
        // 20 x 20 cells of 3 cm: 14 x 14 of them fall in the opening.
        QCOMPARE(model.Inside_Count(), 400LL - 196);
        // Worked count: cell centres on the 0.03 m grid run from −0.285 m. Those inside ±0.2 are
        // indices 3 to 16, which is 14 per direction, so 400 − 14 × 14 = 204 cells are inside.
        QCOMPARE(w->lbl_x_sc_->text(), QStringLiteral("x_sc = 0,0000 m"));
        QCOMPARE(w->lbl_y_sc_->text(), QStringLiteral("y_sc = 0,0000 m"));

        // The preview to scale: 343 px for 0,6 m, outer lines black, the
        // opening in its red, the four bars green in the walls.
        QCOMPARE(w->px_per_m, 343 / 0.6);
        QCOMPARE(w->org_x, 249);
        // At 571.67 px per metre: 0.3 m ≈ 171.5 px → 172, 0.2 m ≈ 114.3 → 114, 0.25 m ≈ 142.9 →
        // 143.
        const int k03 = 172, k02 = 114, k025 = 143; // 0,3 / 0,2 / 0,25 m in pixels
        // org_y counts from the bottom, so the pixel row of the x axis is 353 − org_y.
        const int axis_row = 353 - w->org_y;
        QVERIFY(Colour_Near(*w, 249 - k03, 100, black));
        QVERIFY(Colour_Near(*w, 249 + k03, 100, black));
        QVERIFY(Colour_Near(*w, 249 - k02, 120, red));
        QVERIFY(Colour_Near(*w, 249 + k02, 120, red));
        QVERIFY(Colour_Near(*w, 200, axis_row - k02, red));
        QCOMPARE(Pixel(*w, 249 - k025, axis_row - k025), green);
        QCOMPARE(Pixel(*w, 249 + k025, axis_row + k025), green);
        QCOMPARE(Pixel(*w, 249 + k025, axis_row - k025), green);
        QCOMPARE(Pixel(*w, 249 - 60, axis_row - 60), white); // the opening is empty
    }

    // An open outer contour is loaded and shown as far as it chains, one modal explains why,
    // Contour_Broken is emitted once, and OK is disabled until a closed section is loaded.
    void import_of_an_open_contour_disables_ok() {
        TErrors errors;
        QSignalSpy broken(w.get(), &Tfrm_Dane::Contour_Broken);
        // The unit question is stubbed with a default choice, so the only modal is the message
        // about the open contour.
        w->ask_dxf_unit = [](const TDxfContent&) { return TDxfUnitChoice{}; };
        w->upd_podzX_->setValue(20);
        w->upd_podzY_->setValue(20);
        Choose(data_dir + QStringLiteral("open_contour_r2000.dxf"), 0);
        TModalAnswerer boxes;
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        QCOMPARE(boxes.texts,
                 QStringList{QStringLiteral("zewnętrzny przekrój nie jest domknięty")});
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
        QCOMPARE(broken.count(), 1);
        QVERIFY(!w->btn_OK_Dane_->isEnabled());
        // Shown chained as far as it goes.
        QCOMPARE(w->sgd_Przekroj_->rowCount(), 4);
        QCOMPARE(model.line_count, 4);
        // A computation that starts and ends keeps OK disabled.
        w->Set_Computation_Running(true);
        // Ending a computation must not re-enable OK while the contour is still broken.
        w->Set_Computation_Running(false);
        QVERIFY(!w->btn_OK_Dane_->isEnabled());
        // A closed drawing enables it again.
        Choose(data_dir + QStringLiteral("rect_circle_r2000.dxf"), 0);
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
        QVERIFY(w->btn_OK_Dane_->isEnabled());
        QCOMPARE(model.opening_count, 1);
        QCOMPARE(broken.count(), 1);
        // A data file carries no colours: its lines keep the drawing's (red).
        QCOMPARE(model.contour_lines[0].colour, 1);
        // Loading a data file replaces the section with the default rectangle. Its lines keep
        // colour 1 from the drawing, so the left edge at column 135 is painted red.
        const QString default_txt = QStringLiteral(SKORVA_SOURCE_DIR "/examples/default.txt");
        Choose(default_txt, 0);
        QTest::mouseClick(w->btn_Wczytaj_, Qt::LeftButton);
        QCOMPARE(w->sgd_Przekroj_->rowCount(), 4);
        QVERIFY(Colour_Near(*w, 135, 100, red));
        // After another open contour, loading a data file enables OK.
        Choose(data_dir + QStringLiteral("open_contour_r2000.dxf"), 0);
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        QVERIFY(!w->btn_OK_Dane_->isEnabled());
        Choose(default_txt, 0);
        QTest::mouseClick(w->btn_Wczytaj_, Qt::LeftButton);
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
        QVERIFY(w->btn_OK_Dane_->isEnabled());
        // "Wszystkie pliki" reads nothing but still confirms the section and enables OK.
        Choose(data_dir + QStringLiteral("open_contour_r2000.dxf"), 0);
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        QVERIFY(!w->btn_OK_Dane_->isEnabled());
        const TModelState open_model(model);
        // With filter 2 the load reads nothing and leaves the model as it was, yet it re-enables
        // OK.
        Choose(Path(QStringLiteral("whatever.bin")), 2);
        QTest::mouseClick(w->btn_Wczytaj_, Qt::LeftButton);
        QVERIFY(w->btn_OK_Dane_->isEnabled());
        QVERIFY(TModelState(model) == open_model);
        QVERIFY(errors.texts.isEmpty());
    }

    // With "(brak)" every circle becomes a contour. With the "Prety" layer chosen, its circles
    // replace the bar rows instead.
    void import_with_bars_from_a_layer() {
        TErrors errors;
        w->upd_podzX_->setValue(20);
        w->upd_podzY_->setValue(20);
        w->upd_licz_pret_->setValue(2);
        Set_Bar(*w, 1, "0,1", "0,1", "2");
        Set_Bar(*w, 2, "-0,1", "0,1", "2");
        // A 400 x 600 mm rectangle of one closed polyline with a circular
        // opening, four bar circles on the layer "Prety", a dimension and a
        // text; the header says millimetres.
        Choose(data_dir + QStringLiteral("why_r2000.dxf"), 0);
        bool millimetres = false;
        QStringList offered;
        int selected = -1;
        int layer_to_choose = 0;
        TModalAnswerer boxes;
        // Both the unit dialog and the message box pass through this hook. The unit dialog records
        // the preselected unit, the offered layers and the preselected entry, then chooses
        // `layer_to_choose`; any other dialog is accepted.
        boxes.on_modal = [&](QWidget* m) {
            auto* d = qobject_cast<Tfrm_Jednostka*>(m);
            if (!d) { // a message box
                // The cast is not checked for null, so any modal that is not the unit dialog must
                // be a QDialog.
                qobject_cast<QDialog*>(m)->done(QDialog::Accepted);
                return;
            }
            millimetres = d->rb_Milimetr->isChecked();
            offered.clear();
            for (int i = 0; i < d->cmb_Warstwa->count(); ++i)
                offered << d->cmb_Warstwa->itemText(i);
            selected = d->cmb_Warstwa->currentIndex();
            d->cmb_Warstwa->setCurrentIndex(layer_to_choose);
            QTest::mouseClick(d->btn_Zatwierdz, Qt::LeftButton);
        };
        // "(brak)": every circle is a contour and the bars stay as they were.
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
        QVERIFY(millimetres);
        QCOMPARE(offered, (QStringList{QStringLiteral("(brak)"), QStringLiteral("BETON"),
                                       QStringLiteral("Prety")}));
        QCOMPARE(selected, 0);
        // One closed polyline of 4 lines and five circles of 72 lines each: the opening plus the
        // four bar circles, all read as contours.
        QCOMPARE(model.region_lines, (std::vector<int>{4, 72, 72, 72, 72, 72}));
        QCOMPARE(w->upd_licz_pret_->value(), 2);
        QCOMPARE(w->edt_pret[0][0]->text(), QStringLiteral("0,1"));
        QCOMPARE(model.bar_count, 2);

        // The bar layer: its circles fill the bar count and the editors.
        layer_to_choose = 2;
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(QLatin1Char('\n'))));
        QCOMPARE(selected, 0); // "(brak)" comes first and selected for each drawing
        // With the bar layer chosen, its four circles leave the contours, so only the outline and
        // the opening circle remain.
        QCOMPARE(model.region_lines, (std::vector<int>{4, 72}));
        QCOMPARE(w->upd_licz_pret_->value(), 4);
        QCOMPARE(model.bar_count, 4);
        const char* bars[4][2] = {
            {"-0,15", "-0,25"}, {"-0,15", "0,25"}, {"0,15", "-0,25"}, {"0,15", "0,25"}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(w->edt_pret[std::size_t(i)][0]->text(), QString::fromLatin1(bars[i][0]));
            QCOMPARE(w->edt_pret[std::size_t(i)][1]->text(), QString::fromLatin1(bars[i][1]));
            // Bar area texts are written with 15 significant digits and a decimal comma.
            QCOMPARE(w->edt_pret[std::size_t(i)][2]->text(), QStringLiteral("3,14159265358979"));
            QVERIFY(w->edt_pret[std::size_t(i)][0]->isVisible());
        }
        QVERIFY(std::abs(model.bars[0].x + 0.15) < 1e-12);
        QVERIFY(std::abs(model.bars[0].y + 0.25) < 1e-12);
        QVERIFY(w->btn_OK_Dane_->isEnabled());
        // The preview shows them: green discs at (+-0,15; +-0,25) m, the
        // opening of 60 mm empty around the origin.
        QCOMPARE(w->px_per_m, 343 / 0.6);
        // 0.15 m × 571.67 ≈ 85.75 → 86 px, and 0.25 m ≈ 142.9 → 143 px.
        const int k015 = 86, k025 = 143; // 0,15 / 0,25 m in pixels
        const int axis_row = 353 - w->org_y;
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                QCOMPARE(Pixel(*w, w->org_x + sx * k015, axis_row - sy * k025), green);
        QCOMPARE(Pixel(*w, w->org_x - 20, axis_row - 20), white);
        QVERIFY(Colour_Near(*w, w->org_x - 114, axis_row - 100, black)); // the left edge

        // The list speaks the window's language.
        w->Apply_Language(1);
        QCOMPARE(w->unit_dialog->lbl_Warstwa->text(), QStringLiteral("Bar layer"));
        QCOMPARE(w->unit_dialog->cmb_Warstwa->itemText(0), QStringLiteral("(none)"));
        w->Apply_Language(0);
        QCOMPARE(w->unit_dialog->lbl_Warstwa->text(), QStringLiteral("Warstwa prętów"));
        QCOMPARE(w->unit_dialog->cmb_Warstwa->itemText(0), QStringLiteral("(brak)"));

        // A contour that does not close names what the drawing holds unread.
        layer_to_choose = 0;
        Choose(data_dir + QStringLiteral("open_with_spline_r2000.dxf"), 0);
        boxes.texts.clear();
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        // Two modals are expected: the unit dialog first, then the message. The message names the
        // open contour and lists the unread SPLINE.
        QCOMPARE(boxes.texts.size(), 2); // the unit dialog, then the message
        QCOMPARE(boxes.texts[1],
                 QStringLiteral("zewnętrzny przekrój nie jest domknięty\nnie wczytano: 1 SPLINE "
                                "(rozbij je lub narysuj ponownie jako linie, łuki, okręgi lub "
                                "polilinie)"));
        QVERIFY(!w->btn_OK_Dane_->isEnabled());
        QVERIFY(errors.texts.isEmpty());
    }

    // Every bad drawing must give exactly one error and no modal, and leave the window, the model
    // and the DXF scale unchanged. Contour_Broken must never be emitted.
    void failed_import_changes_nothing() {
        TErrors errors;
        QSignalSpy broken(w.get(), &Tfrm_Dane::Contour_Broken);
        // The stubbed unit question returns a millimetre scale. A failed import must not store it
        // into `model.dxf_scale`.
        w->ask_dxf_unit = [](const TDxfContent&) { return TDxfUnitChoice{0.001, {}}; };
        const TWindowState window_before(*w);
        const TModelState model_before(model);
        const double scale_before = model.dxf_scale;
        struct Case {
            const char* name;
            QString path;
            const char* expect; // what the message must name
        };
        Write_File(Path(QStringLiteral("comma.dxf")), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20"
                                                      "\n0\n11\n400,5\n21\n0\n0\nENDSEC\n0\nEOF\n");
        Write_File(Path(QStringLiteral("nan.dxf")), "0\nCIRCLE\n10\nnan\n20\n0\n40\n100\n0\nEOF\n");
        Write_File(Path(QStringLiteral("cut.dxf")),
                   "0\nLINE\n10\n0\n20\n0\n11\n400\n21\n0\n0\nLINE\n10\n400\n20\n0\n11\n400\n");
        Write_File(Path(QStringLiteral("bulge.dxf")),
                   "0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n42\ninf\n10\n400\n20\n0\n0\nEOF\n");
        Write_File(Path(QStringLiteral("block.dxf")),
                   "0\nLINE\n10\n0\n20\n0\n11\n400\n21\n0\n0\nINSERT\n2\nNIEMA\n10\n0\n20\n0\n"
                   "0\nEOF\n");
        Write_File(Path(QStringLiteral("empty.dxf")),
                   "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
        // Each case names a text its error must contain: the offending value, the entity name, the
        // block name or the file name.
        const Case cases[] = {
            {"decimal comma", Path(QStringLiteral("comma.dxf")), "400,5"},
            {"nan", Path(QStringLiteral("nan.dxf")), "nan"},
            {"entity cut off", Path(QStringLiteral("cut.dxf")), "LINE"},
            {"no line, polyline, circle or arc", Path(QStringLiteral("empty.dxf")),
             "żadnej linii, polilinii, okręgu ani łuku"},
            {"only entities that are not read", data_dir + QStringLiteral("not_read_r2000.dxf"),
             "nie wczytano: 1 ELLIPSE, 1 HATCH, 1 POLYLINE (3-D), 1 SPLINE"},
            {"bulge not a number", Path(QStringLiteral("bulge.dxf")), "(wybrzuszenie"},
            {"insert of a missing block", Path(QStringLiteral("block.dxf")), "'NIEMA'"},
            {"missing file", Path(QStringLiteral("nothing.dxf")), "nothing.dxf"},
        };
        // The answerer is rebuilt per case, so any modal raised by one case is caught and checked
        // in that case.
        for (const Case& c : cases) {
            errors.texts.clear();
            Choose(c.path, 0);
            TModalAnswerer boxes;
            QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
            QVERIFY2(errors.texts.size() == 1, c.name);
            QVERIFY2(errors.texts[0].contains(QString::fromUtf8(c.expect)),
                     qPrintable(errors.texts[0]));
            QVERIFY2(boxes.texts.isEmpty(), c.name);
            QVERIFY2(TWindowState(*w) == window_before, c.name);
            QVERIFY2(TModelState(model) == model_before, c.name);
            QVERIFY2(model.dxf_scale == scale_before, c.name);
        }
        QCOMPARE(broken.count(), 0);
        // Cancelling the file dialog asks nothing more.
        next_choice.reset();
        // With `next_choice` empty the dialog seam reports a cancel. The window must then stop
        // before asking for a unit.
        bool asked = false;
        w->ask_dxf_unit = [&](const TDxfContent&) {
            asked = true;
            return TDxfUnitChoice{};
        };
        QTest::mouseClick(w->btn_Otworz_DXF_, Qt::LeftButton);
        QVERIFY(!asked);
    }

    void language_table() {
        QCOMPARE(QString::fromUtf8(Lang_Text(0, 0)), QStringLiteral("Powierzchnia interakcji N-M"));
        QCOMPARE(QString::fromUtf8(Lang_Text(1, 1)), QStringLiteral("N-M interaction surface"));
        // The two English entries must be the same text, as the test expects.
        QCOMPARE(QString::fromUtf8(Lang_Text(10, 1)), QString::fromUtf8(Lang_Text(33, 1)));
        QCOMPARE(QString::fromUtf8(Lang_Text(39, 0)),
                 QStringLiteral("Nieprawidłowa wartość siły."));
        QCOMPARE(QString::fromUtf8(Lang_Text(45, 1)), QStringLiteral("2T-SEC"));
        for (int language : {0, 1}) {
            const QStringList lines =
                QString::fromUtf8(Lang_Text(5, language)).split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), 5);
            QVERIFY(lines[4].contains(QLatin1Char('@')));
        }
        // The table holds the 46 pairs as designed; the unit dialog's bar
        // layer texts came later and live in the second table.
        QCOMPARE(language_pair_count, 46);
        // The bar-layer texts are read through a second accessor keyed by name rather than by
        // number.
        QCOMPARE(QString::fromUtf8(Window_Text(Txt::bars_layer, 0)),
                 QStringLiteral("Warstwa prętów"));
        QCOMPARE(QString::fromUtf8(Window_Text(Txt::bars_layer_none, 1)), QStringLiteral("(none)"));
        // Index 46 is one past the table's last pair, and language 2 does not exist. Both must
        // throw std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Lang_Text(46, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Lang_Text(0, 2));
    }

    // An exception thrown inside a signal handler run by the event loop must reach the error
    // handler as one text, with the Polish prefix and the message for the error code.
    void error_handler_catches_what_a_handler_throws() {
        TErrors errors;
        QObject target;
        QObject::connect(&target, &QObject::objectNameChanged,
                         [] { throw Skorva_Error(Err::no_contour); });
        // The throwing slot runs from a zero-delay timer, so the exception is raised inside event
        // processing rather than in the test's own call stack.
        QTimer::singleShot(0, &target, [&] { target.setObjectName(QStringLiteral("x")); });
        QTest::qWait(50);
        QCOMPARE(errors.texts,
                 QStringList{QStringLiteral(
                     "Podczas działania programu wystąpił błąd: \r\nprzekrój nie ma konturu")});
    }
};

// `QTEST_MAIN` is not used, because the application must be a TExcept for the last test to see
// thrown exceptions turned into error texts.
int main(int argc, char** argv) {
    TExcept app(argc, argv);
    TestDane test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dane.moc"

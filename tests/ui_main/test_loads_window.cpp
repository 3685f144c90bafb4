// The loads window driven through its controls: the spreadsheet paste in
// both decimal styles, a bad cell named with the table left alone, the check
// against skorva-cli check, the loads on the main window's cuts, the loads
// in the XML data file, the report against the command line's, and the
// language switched while the window is open.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <map>

#include "column/load_checks.h"
#include "draw/section_loads.h"
#include "surface/check.h"
#include "text/num_text.h"
#include "ui/common/caption_edit.h"
#include "ui/common/qt_text.h"
#include "ui/config/unt_konfiguracja.h"
#include "ui/data/unt_dane.h"
#include "ui/loads/unt_obciazenia.h"
#include "ui_main_fixture.h"

namespace {

const QString data_file = QStringLiteral(SKORVA_SOURCE_DIR "/examples/column_4_bars.txt");
const QString loads_file = QStringLiteral(SKORVA_SOURCE_DIR "/examples/column_4_bars-loads.csv");

// The example's ten loads as a spreadsheet copies them: a header, tabs, and
// the decimal comma.
const QString ten_loads = QStringLiteral("name\tN\tMEdx\tMEdy\n"
                                         "G+Q\t2400\t35\t20\n"
                                         "G+Q+Wx\t1500\t180\t40\n"
                                         "G+Q+Wy\t1500\t40\t230\n"
                                         "G+Q+W45\t1200\t190\t170\n"
                                         "E+x\t900\t260\t60\n"
                                         "uplift\t-300\t60\t15\n"
                                         "max-axial\t3900\t20\t10\n"
                                         "overload\t4300\t0\t0\n"
                                         "tension\t-900\t0\t0\n"
                                         "eccentric\t250\t120\t0\n");

using TRows = std::vector<std::vector<std::string>>;

// The loads window opened from the main window's button, its messages and
// questions collected (every question answered `answer`).
Tfrm_Obciazenia& Open_Loads(TMainFixture& f, QStringList* asked = nullptr, bool answer = true) {
    Tfrm_Skorva3D& w = *f.window;
    QTest::mouseClick(w.btn_Obciazenia_, Qt::LeftButton);
    Tfrm_Obciazenia& l = *w.loads_window;
    l.message_sink = [&f](const QString& text) { f.messages << text; };
    l.ask_question = [asked, answer](const QString& text) {
        if (asked) *asked << text;
        return answer;
    };
    return l;
}

void Paste(Tfrm_Obciazenia& l, const QString& block) {
    QApplication::clipboard()->setText(block);
    QTest::mouseClick(l.btn_Wklej_, Qt::LeftButton);
}

QString Cell(const Tfrm_Obciazenia& l, int row, int column) {
    const QTableWidgetItem* item = l.tbl_Obciazenia_->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

int Row_Named(const Tfrm_Obciazenia& l, const QString& name) {
    for (int r = 0; r < l.tbl_Obciazenia_->rowCount(); ++r)
        if (Cell(l, r, 0) == name) return r;
    return -1;
}

// skorva-cli check of the example with these loads (--csv): name -> fields.
std::map<QString, QStringList> Cli_Check(const QString& loads_csv, const QString& out_csv) {
    QProcess cli;
    cli.start(QStringLiteral(SKORVA_CLI),
              {QStringLiteral("check"), data_file, QStringLiteral("--loads"), loads_csv,
               QStringLiteral("--grid"), QStringLiteral("12"), QStringLiteral("12"),
               QStringLiteral("--csv"), out_csv});
    if (!cli.waitForFinished(60000)) return {};
    QFile file(out_csv);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::map<QString, QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(',');
        rows[fields[0]] = fields;
    }
    return rows;
}

// A CLI ratio as the window shows it: three decimals, the comma; "-" when empty.
QString As_Shown(const QString& csv_ratio) {
    if (csv_ratio.isEmpty()) return QStringLiteral("-");
    return Q(num_text::Format_Fixed(csv_ratio.toDouble(), 0, 3));
}

QColor Pixel(const QImage& image, QPoint p) {
    return QColor(image.pixel(p));
}

// Whether the colour is within one pixel of p.
bool Near(const QImage& image, QPoint p, const QColor& colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Pixel(image, p + QPoint(dx, dy)) == colour) return true;
    return false;
}

} // namespace

class TestLoadsWindow : public QObject {
    Q_OBJECT
private slots:
    // The button stands below "Dane", as large as it, over no other control;
    // the pop-up menu item opens the same window.
    void opened_by_its_button_and_the_menu_item() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QCOMPARE(w.btn_Obciazenia_->geometry(), QRect(8, 40, 70, 25));
        QCOMPARE(w.btn_Obciazenia_->size(), w.btn_Dane_->size());
        QCOMPARE(w.btn_Obciazenia_->text(), QStringLiteral("Obciążenia..."));
        for (QWidget* other : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != w.btn_Obciazenia_ && other->isVisible() && !other->isWindow())
                QVERIFY2(!other->geometry().intersects(w.btn_Obciazenia_->geometry()),
                         qPrintable(other->objectName() + " " + other->metaObject()->className()));
        QVERIFY(!w.loads_window->isVisible());
        w.pumi_Obciazenia_->trigger();
        QVERIFY(w.loads_window->isVisible());
        QCOMPARE(w.loads_window->windowTitle(), QStringLiteral("Obciążenia"));
        w.loads_window->hide();
        QTest::mouseClick(w.btn_Obciazenia_, Qt::LeftButton);
        QVERIFY(w.loads_window->isVisible());
    }

    // A spreadsheet block with or without a header, decimal comma or point:
    // the rows appended with the comma; six cells into an empty table give
    // the end-moment form.
    void paste_from_a_spreadsheet() {
        struct TCase {
            const char* what;
            QString block;
            bool end_moments;
            TRows rows;
        };
        const TCase cases[] = {
            {"header, comma",
             QStringLiteral("name\tN\tMEdx\tMEdy\r\nA\t1200,5\t50\t-60,25\r\n"),
             false,
             {{"A", "1200,5", "50", "-60,25"}}},
            {"no header, point",
             QStringLiteral("A\t1200.5\t50\t-6e1\nB\t-300\t0.125\t7\n\n"),
             false,
             {{"A", "1200,5", "50", "-60"}, {"B", "-300", "0,125", "7"}}},
            {"trailing empty cells, blank lines",
             QStringLiteral("\nA\t10\t20\t30\t\t\n\n"),
             false,
             {{"A", "10", "20", "30"}}},
            {"a Polish spreadsheet's CSV: semicolons, decimal commas, Polish header",
             QStringLiteral("NAZWA;N [kN];medx;MEdy\r\nA;1200,5;50;-60,25\r\n"),
             false,
             {{"A", "1200,5", "50", "-60,25"}}},
            {"a CSV with commas and decimal points",
             QStringLiteral("A,1200.5,50,-60.25\n"),
             false,
             {{"A", "1200,5", "50", "-60,25"}}},
            {"end moments with a header",
             QStringLiteral("name\tN\tMx_top\tMx_bot\tMy_top\tMy_bot\nC\t900\t40\t-20,5\t0\t0\n"),
             true,
             {{"C", "900", "40", "-20,5", "0", "0"}}},
        };
        for (const TCase& c : cases) {
            TMainFixture f;
            Tfrm_Obciazenia& l = Open_Loads(f);
            Paste(l, c.block);
            const TLoads_Element e = l.Element();
            QVERIFY2(e.rows == c.rows, c.what);
            QCOMPARE(e.end_moments, c.end_moments);
            QCOMPARE(l.cb_Konce_->isChecked(), c.end_moments);
            QVERIFY(f.messages.isEmpty());
        }
        // A second paste appends, in the table's form.
        TMainFixture f;
        Tfrm_Obciazenia& l = Open_Loads(f);
        Paste(l, ten_loads);
        Paste(l, QStringLiteral("extra\t1\t2\t3"));
        QCOMPARE(l.tbl_Obciazenia_->rowCount(), 11);
        QCOMPARE(Cell(l, 10, 0), QStringLiteral("extra"));
        QCOMPARE(Cell(l, 3, 3), QStringLiteral("170"));
    }

    // A cell that does not convert is named by its row and column, and the
    // table stays exactly as it was; so does a typed cell at the check.
    void bad_cell_named_and_nothing_changed() {
        struct TCase {
            QString block;
            QString message; // the part of the message that names the place
        };
        const TCase cases[] = {
            {QStringLiteral("name\tN\tMEdx\tMEdy\nA\t1\t2\t3\nB\t1\tx2\t3\n"),
             QStringLiteral("wiersz 3, kolumna MEdx: 'x2' nie jest poprawną liczbą")},
            {QStringLiteral("A\t1\t2\t3\nB\tN1\t2\t3\n"),
             QStringLiteral("wiersz 2, kolumna N: 'N1'")},
            {QStringLiteral("A\t1\t2\t3\n\t1\t2\t3\n"),
             QStringLiteral("wiersz 2, kolumna name: obciążenie nie ma nazwy")},
            {QStringLiteral("A,B\t1\t2\t3\n"),
             QStringLiteral("wiersz 1, kolumna name: nazwa 'A,B'")},
            {QStringLiteral("A\t1\t2\t3\nB\t1\t2\n"), QStringLiteral("wiersz 2: 3 komórek")},
            // A first row with a typo is no header: it is named, nothing pasted.
            {QStringLiteral("A\t12O\t50\t60\nB\t1\t2\t3\n"),
             QStringLiteral("wiersz 1, kolumna N: '12O' nie jest poprawną liczbą")},
            {QStringLiteral("name\tN\tMEdx\tMEdz\nA\t1\t2\t3\n"),
             QStringLiteral("wiersz 1, kolumna N: 'N' nie jest")},
            {QStringLiteral("A;1;;3\n"),
             QStringLiteral("wiersz 1, kolumna MEdx: pusta komórka: potrzebna liczba")},
            {QStringLiteral("A\t1e300\t2\t3\n"),
             QStringLiteral("wiersz 1, kolumna N: 1e300: wartość spoza zakresu")},
            {QStringLiteral("A 1 2 3\n"), QStringLiteral("przyjmowane rozdzielacze: tabulator")},
        };
        for (const TCase& c : cases) {
            TMainFixture f;
            TErrors errors;
            Tfrm_Obciazenia& l = Open_Loads(f);
            Paste(l, QStringLiteral("kept\t5\t6\t7"));
            const TLoads_Element before = l.Element();
            Paste(l, c.block);
            QCOMPARE(errors.texts.size(), 1);
            QVERIFY2(errors.texts[0].contains(c.message), qPrintable(errors.texts[0]));
            QVERIFY(l.Element() == before);
        }
        // A typed cell takes the decimal point as a paste does; an empty or
        // implausible one is named by the check, which then shows no result.
        TMainFixture f;
        TErrors errors;
        QVERIFY(Example_Section(f, true));
        Tfrm_Obciazenia& l = Open_Loads(f);
        Paste(l, QStringLiteral("A\t1200\t50\t60\nB\t1500\t40\t30"));
        l.tbl_Obciazenia_->item(1, 1)->setText(QStringLiteral("1500.5"));
        QCOMPARE(Cell(l, 1, 1), QStringLiteral("1500,5"));
        QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
        QVERIFY(errors.texts.isEmpty());
        QCOMPARE(Cell(l, 1, l.Result_Column(Tfrm_Obciazenia::res_verdict)).isEmpty(), false);
        const struct {
            QString text, message;
        } typed[] = {
            {QString(), QStringLiteral("wiersz 2, kolumna MEdy: pusta komórka")},
            {QStringLiteral("-2e7"), QStringLiteral("wiersz 2, kolumna MEdy: -2e7: wartość spoza")},
        };
        for (const auto& t : typed) {
            l.tbl_Obciazenia_->item(1, 3)->setText(t.text);
            QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
            QCOMPARE(errors.texts.size(), 1);
            QVERIFY2(errors.texts[0].contains(t.message), qPrintable(errors.texts[0]));
            errors.texts.clear();
        }
        QCOMPARE(Cell(l, 1, l.Result_Column(Tfrm_Obciazenia::res_verdict)), QString());
    }

    // The ratios and verdicts of the window are those of skorva-cli check for
    // the same section, grid and loads; FAIL red, OK green; the table sorts
    // by a column of numbers as numbers.
    void check_equals_the_command_line() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TMainFixture f;
        QVERIFY(Example_Section(f, true));
        Tfrm_Obciazenia& l = Open_Loads(f);
        Paste(l, ten_loads);
        // Export: the command line's own format, read back by it below.
        const QString csv = dir.filePath(QStringLiteral("loads.csv"));
        l.file_dialog = [&](const TFileDialogSettings&) {
            return std::optional<TFileChoice>(TFileChoice{csv, 0});
        };
        QTest::mouseClick(l.btn_Zapisz_CSV_, Qt::LeftButton);
        QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));

        const auto cli = Cli_Check(csv, dir.filePath(QStringLiteral("out.csv")));
        QCOMPARE(int(cli.size()), 10);
        int fails = 0;
        for (int r = 0; r < l.tbl_Obciazenia_->rowCount(); ++r) {
            const QString name = Cell(l, r, 0);
            QVERIFY(cli.count(name));
            const QStringList& c = cli.at(name); // name,N,MEdx,MEdy,eta_M,eta_NM,verdict
            QCOMPARE(Cell(l, r, l.Result_Column(Tfrm_Obciazenia::res_eta_M)), As_Shown(c[4]));
            QCOMPARE(Cell(l, r, l.Result_Column(Tfrm_Obciazenia::res_eta_NM)), As_Shown(c[5]));
            const QTableWidgetItem* verdict =
                l.tbl_Obciazenia_->item(r, l.Result_Column(Tfrm_Obciazenia::res_verdict));
            QCOMPARE(verdict->text(), c[6]);
            QCOMPARE(verdict->foreground().color(),
                     c[6] == QStringLiteral("OK") ? QColor(0, 128, 0) : QColor(255, 0, 0));
            fails += c[6] == QStringLiteral("FAIL");
        }
        QVERIFY(fails > 0 && fails < 10); // the example holds both
        QCOMPARE(l.lbl_Status_->text(),
                 QStringLiteral("obciążenia: 10, OK: %1, FAIL: %2").arg(10 - fails).arg(fails));

        // Sorting by N: numbers as numbers (-900 before 250 before 1200),
        // the results moving with their loads.
        const int n_column = 1;
        QTest::mouseClick(
            l.tbl_Obciazenia_->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(l.tbl_Obciazenia_->horizontalHeader()->sectionViewportPosition(n_column) + 5,
                   5));
        double previous = -1e300;
        for (int r = 0; r < l.tbl_Obciazenia_->rowCount(); ++r) {
            const double N = num_text::Str_To_Float(S(Cell(l, r, n_column)));
            QVERIFY(N >= previous);
            previous = N;
            const QStringList& c = cli.at(Cell(l, r, 0));
            QCOMPARE(Cell(l, r, l.Result_Column(Tfrm_Obciazenia::res_verdict)), c[6]);
        }
        QCOMPARE(Cell(l, 0, 0), QStringLiteral("tension"));
    }

    // End moments and the column reach the one check of loads: the window's
    // design moments, sub-cases and ratios are those of Check_Loads for the
    // loads and the column typed (l0x with x, l0y with y, sway, length); a
    // bad column value is named by its edit.
    void column_and_end_moments_reach_the_check() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QVERIFY(Example_Section(f, true));
        Tfrm_Obciazenia& l = Open_Loads(f);
        Paste(l, QStringLiteral("name\tN\tMx_top\tMx_bot\tMy_top\tMy_bot\n"
                                "A\t1500\t60\t-30\t0\t0\n"
                                "B\t1200\t0\t0\t40\t40\n"
                                "T\t-300\t20\t10\t5\t-5\n"));
        QVERIFY(l.cb_Konce_->isChecked());
        l.lbe_l0x_->setText(QStringLiteral("6"));
        l.lbe_l0y_->setText(QStringLiteral("4,5"));
        l.lbe_phi_ef_->setText(QStringLiteral("1,5"));
        l.lbe_dlugosc_->setText(QStringLiteral("5"));
        QTest::mouseClick(l.rb_Przesuwny_, Qt::LeftButton);
        QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
        QVERIFY(f.messages.isEmpty());

        std::vector<TLoad> loads{TLoad("A", 1500, 60, 0), TLoad("B", 1200, 0, 40),
                                 TLoad("T", -300, 20, 5)};
        loads[0].ends_x = TEnd_Moments{60, -30};
        loads[0].ends_y = TEnd_Moments{0, 0};
        loads[1].ends_x = TEnd_Moments{0, 0};
        loads[1].ends_y = TEnd_Moments{40, 40};
        loads[2].ends_x = TEnd_Moments{20, 10};
        loads[2].ends_y = TEnd_Moments{5, -5};
        TColumn column;
        column.l0 = {6.0, 4.5};
        column.phi_ef = 1.5;
        column.sway = true;
        column.length = 5.0;
        const std::vector<TLoad_Result> expected =
            Check_Loads(loads, column, f.model, State(w).surface, State(w).frames);
        for (int r = 0; r < 3; ++r) {
            const TLoad_Result& e = expected[std::size_t(r)];
            auto shown = [&](Tfrm_Obciazenia::TResult_Column c) {
                return Cell(l, r, l.Result_Column(c));
            };
            QCOMPARE(Cell(l, r, 0), Q(e.checked.name));
            QCOMPARE(shown(Tfrm_Obciazenia::res_MEdx),
                     Q(num_text::Format_Fixed(e.checked.MEdx, 0, 2)));
            QCOMPARE(shown(Tfrm_Obciazenia::res_MEdy),
                     Q(num_text::Format_Fixed(e.checked.MEdy, 0, 2)));
            const TColumn_Case which = e.column->Governing().which;
            QCOMPARE(shown(Tfrm_Obciazenia::res_case), which == TColumn_Case::none
                                                           ? QStringLiteral("brak")
                                                           : Q(Column_Case_Name(which)));
            QCOMPARE(shown(Tfrm_Obciazenia::res_eta_NM),
                     e.check.eta_NM ? Q(num_text::Format_Fixed(*e.check.eta_NM, 0, 3))
                                    : QStringLiteral("-"));
            QCOMPARE(shown(Tfrm_Obciazenia::res_verdict),
                     e.check.ok ? QStringLiteral("OK") : QStringLiteral("FAIL"));
        }
        // The column adds to the first-order moment of A (sway, slender at 6 m).
        QVERIFY(std::abs(expected[0].checked.MEdx) > 60.0);
        QCOMPARE(Cell(l, 2, l.Result_Column(Tfrm_Obciazenia::res_case)), QStringLiteral("brak"));

        // Bad column values, named by their edit; the results stay.
        struct TBad {
            TCaption_Edit* edit;
            QString text;
            QString message;
        };
        const TBad bad[] = {
            {l.lbe_phi_ef_, QStringLiteral("-1"), QStringLiteral("słup, phi_ef: ")},
            {l.lbe_l0y_, QString(), QStringLiteral("słup, l0y: słup wymaga l0x, l0y i phi_ef")},
            {l.lbe_dlugosc_, QStringLiteral("5x"), QStringLiteral("słup, l: '5x'")},
            {l.lbe_l0x_, QStringLiteral("0"), QStringLiteral("słup, l0x: l0x = 0 m")},
            {l.lbe_l0y_, QStringLiteral("0"), QStringLiteral("słup, l0y: l0y = 0 m")},
            {l.lbe_l0y_, QStringLiteral("1e6"),
             QStringLiteral("słup, l0y: 1e6 m: długość spoza możliwego zakresu (najwyżej 1000 m)")},
        };
        for (const TBad& b : bad) {
            TErrors errors;
            const QString kept = b.edit->text();
            b.edit->setText(b.text);
            QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
            QCOMPARE(errors.texts.size(), 1);
            QVERIFY2(errors.texts[0].contains(b.message), qPrintable(errors.texts[0]));
            b.edit->setText(kept);
        }
        QCOMPARE(Cell(l, 0, l.Result_Column(Tfrm_Obciazenia::res_MEdx)),
                 Q(num_text::Format_Fixed(expected[0].checked.MEdx, 0, 2)));
    }

    // Loads beyond any plausible size (2E15, 1,797E308 kNm) are refused at
    // the paste, naming the cell and the bound, before their digits could
    // reach the table: nothing pasted.
    void huge_values_refused_at_the_paste() {
        TMainFixture f;
        TErrors errors;
        QVERIFY(Example_Section(f, true));
        Tfrm_Obciazenia& l = Open_Loads(f);
        Paste(l, QStringLiteral("A\t1200\t2E15\t60\nB\t1200\t-1,797E308\t60"));
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY2(errors.texts[0].contains(QStringLiteral(
                     "wiersz 1, kolumna MEdx: 2E15: wartość spoza zakresu możliwego obciążenia "
                     "(|N|, |M| ≤ 10000000 kN, kNm)")),
                 qPrintable(errors.texts[0]));
        QCOMPARE(l.tbl_Obciazenia_->rowCount(), 0);
    }

    // No verdict outlives what it judged: an edit of the column (l0, phi_ef,
    // length), braced/sway, or a load typed over drops the results (a load's
    // its own) and the status line says so, in the window's language even
    // after a switch; the sort arrow of earlier results goes with them, and
    // a new check shows no old arrow.
    void stale_results_are_dropped() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QVERIFY(Example_Section(f, true));
        Tfrm_Obciazenia& l = Open_Loads(f);
        Paste(l, ten_loads);
        l.lbe_l0x_->setText(QStringLiteral("4,2"));
        l.lbe_l0y_->setText(QStringLiteral("4,2"));
        l.lbe_phi_ef_->setText(QStringLiteral("1"));
        const int verdict = l.Result_Column(Tfrm_Obciazenia::res_verdict);
        QHeaderView* header = l.tbl_Obciazenia_->horizontalHeader();
        auto checked_and_sorted = [&] {
            header->setSortIndicator(verdict, Qt::AscendingOrder); // an old arrow
            QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
            QCOMPARE(header->sortIndicatorSection(), -1);
            for (int r = 0; r < 10; ++r)
                QVERIFY(!Cell(l, r, verdict).isEmpty());
            l.tbl_Obciazenia_->sortItems(verdict, Qt::AscendingOrder);
            header->setSortIndicator(verdict, Qt::AscendingOrder);
        };
        auto all_dropped = [&](Txt status) {
            for (int r = 0; r < 10; ++r)
                QCOMPARE(Cell(l, r, verdict), QString());
            QCOMPARE(header->sortIndicatorSection(), -1);
            QCOMPARE(l.lbl_Status_->text(), Window_Qt_Text(status, 0));
        };
        checked_and_sorted();
        QTest::keyClicks(l.lbe_l0x_, QStringLiteral("0")); // 4,20 m: the same value, typed
        all_dropped(Txt::loads_column_changed);
        checked_and_sorted();
        QTest::mouseClick(l.rb_Przesuwny_, Qt::LeftButton);
        all_dropped(Txt::loads_column_changed);
        checked_and_sorted();
        QTest::keyClicks(l.lbe_phi_ef_, QStringLiteral(",5"));
        all_dropped(Txt::loads_column_changed);
        checked_and_sorted();

        // A load typed over: its own results go, the others stay.
        l.tbl_Obciazenia_->item(0, 2)->setText(QStringLiteral("36"));
        QCOMPARE(Cell(l, 0, verdict), QString());
        QVERIFY(!Cell(l, 1, verdict).isEmpty());
        QCOMPARE(l.lbl_Status_->text(), Window_Qt_Text(Txt::loads_load_changed, 0));
        w.img_English_->on_click();
        QCOMPARE(l.lbl_Status_->text(), Window_Qt_Text(Txt::loads_load_changed, 1));
        w.img_Polski_->on_click();
    }

    // Without a surface, or after the section changed, the check says so and
    // offers to compute; yes computes and then checks, no leaves all as it was.
    void check_offers_to_compute() {
        TMainFixture f;
        QVERIFY(Example_Section(f, false));
        QStringList asked;
        Tfrm_Obciazenia& l = Open_Loads(f, &asked, false);
        Paste(l, QStringLiteral("A\t1200\t50\t60"));
        const int verdict = l.Result_Column(Tfrm_Obciazenia::res_verdict);
        QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
        QCOMPARE(asked, QStringList{QStringLiteral(
                            "Powierzchnia interakcji nie jest obliczona. Obliczyć ją teraz?")});
        QVERIFY(!f.window->Computation_Running());
        QCOMPARE(Cell(l, 0, verdict), QString());

        l.ask_question = [&asked](const QString& text) {
            asked << text;
            return true;
        };
        QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
        QVERIFY(f.window->Computation_Running());
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->Computation_Running(), 60000);
        QTRY_VERIFY(!Cell(l, 0, verdict).isEmpty()); // checked once computed

        // The section changed: the results go, and the question says why.
        Example_Section(f, false);
        QCOMPARE(Cell(l, 0, verdict), QString());
        QCOMPARE(l.lbl_Status_->text(),
                 QStringLiteral("Przekrój zmienił się: wyniki sprawdzenia usunięto."));
        asked.clear();
        l.ask_question = [&asked](const QString& text) {
            asked << text;
            return false;
        };
        QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
        QCOMPARE(asked, QStringList{QStringLiteral(
                            "Przekrój zmienił się od obliczenia powierzchni. Obliczyć ją teraz?")});
    }

    // Selecting a load fills N, MEdx, MEdy and shows the horizontal cut at its
    // N with the loads of that N (the selected one blue, with its ray);
    // a double click shows the vertical cut along its direction with its point.
    void loads_on_the_cuts() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QVERIFY(Example_Section(f, true));
        Tfrm_Obciazenia& l = Open_Loads(f);
        Paste(l, ten_loads);
        QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);

        const int wy = Row_Named(l, QStringLiteral("G+Q+Wy"));
        l.tbl_Obciazenia_->setCurrentCell(wy, 0);
        QVERIFY(State(w).horizontal_shown());
        QCOMPARE(w.lbe_Sila_->text(), QStringLiteral("1500"));
        QCOMPARE(w.lbe_MomX_->text(), QStringLiteral("40,00"));
        QCOMPARE(w.lbe_MomY_->text(), QStringLiteral("230,00"));
        TSection_View s;
        s.view = w.config_window->view;
        s.origin_x = State(w).origin_x;
        s.origin_y = State(w).origin_y;
        const TPixel_Map pixel = Horizontal_Pixel_Map(s);
        const QImage& plot = State(w).bmp_Przekroj;
        QCOMPARE(Pixel(plot, pixel(40, 230)), selected_load_colour);
        // G+Q+Wx has the same N: drawn, not highlighted (a white inside).
        QCOMPARE(Pixel(plot, pixel(180, 40)), QColor(Qt::white));
        QVERIFY(Near(plot, pixel(180, 40) + QPoint(4, 0), QColor(90, 90, 90)));
        // The ray: blue half way from the origin to the contour (the load
        // scaled by 1 / eta_M).
        const double eta_M =
            num_text::Str_To_Float(S(Cell(l, wy, l.Result_Column(Tfrm_Obciazenia::res_eta_M))));
        QVERIFY(Near(plot, pixel(20 / eta_M, 115 / eta_M), selected_load_colour));
        // A load of another N is not drawn on this cut.
        QCOMPARE(Pixel(plot, pixel(190, 170)), QColor(Qt::white));

        // Another load: the cut follows.
        l.tbl_Obciazenia_->setCurrentCell(Row_Named(l, QStringLiteral("E+x")), 0);
        QCOMPARE(w.lbe_Sila_->text(), QStringLiteral("900"));
        QCOMPARE(Pixel(State(w).bmp_Przekroj, pixel(260, 60)), selected_load_colour);

        // Double click: the vertical cut along the load's direction.
        const QRect cell = l.tbl_Obciazenia_->visualItemRect(l.tbl_Obciazenia_->item(wy, 4));
        TErrors errors;
        // An item view takes a double click after the press that chose the item.
        QTest::mouseClick(l.tbl_Obciazenia_->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(l.tbl_Obciazenia_->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY2(State(w).vertical_shown(), qPrintable(errors.texts.join('\n')));
        const int alfa1 = num_text::Round_Half_Even(Direction_Degrees(40, 230));
        QCOMPARE(w.lbe_Kat1_->text(), QString::number(alfa1));
        QCOMPARE(w.lbe_Kat2_->text(), QString::number(alfa1 + 180));
        TSection_View v = s;
        v.origin_x = State(w).origin_x;
        v.origin_y = State(w).origin_y;
        QCOMPARE(Pixel(State(w).bmp_Przekroj, Vertical_Pixel_Map(v, +1)(std::hypot(40, 230), 1500)),
                 selected_load_colour);

        // The window's own cut command shows the edits' load alone again.
        w.rb_Poziomy_->setChecked(true);
        w.lbe_Sila_->setText(QStringLiteral("1500"));
        QTest::mouseClick(w.btn_Przekroj_, Qt::LeftButton);
        QVERIFY(State(w).horizontal_shown());
        QCOMPARE(Count_Colour(State(w).bmp_Przekroj, selected_load_colour), 0);
    }

    // The loads and the column go into the XML data file and come back; a
    // file without them reads as before, a malformed element is refused
    // naming its line with nothing changed.
    void loads_in_the_xml_data_file() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString xml = dir.filePath(QStringLiteral("with_loads.xml"));
        TLoads_Element saved;
        {
            TMainFixture f;
            Tfrm_Obciazenia& l = Open_Loads(f);
            Paste(l, QStringLiteral("A\t1200\t50,5\t60\nB\t-300\t0\t7"));
            l.lbe_l0x_->setText(QStringLiteral("4,2"));
            l.lbe_l0y_->setText(QStringLiteral("3"));
            l.lbe_phi_ef_->setText(QStringLiteral("2"));
            QTest::mouseClick(l.rb_Przesuwny_, Qt::LeftButton);
            saved = l.Element();
            QTest::mouseClick(f.window->btn_Dane_, Qt::LeftButton);
            f.window->data_window->file_dialog = [&](const TFileDialogSettings&) {
                return std::optional<TFileChoice>(TFileChoice{xml, 1});
            };
            QTest::mouseClick(f.window->data_window->btn_Zapisz_, Qt::LeftButton);
        }
        QVERIFY(saved.sway && saved.rows.size() == 2);
        QFile file(xml);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        QVERIFY(text.contains(
            QStringLiteral("<obciazenie nazwa=\"A\" N=\"1200\" MEdx=\"50,5\" MEdy=\"60\" />")));

        auto load_into = [](TMainFixture& f, const QString& path) {
            QTest::mouseClick(f.window->btn_Dane_, Qt::LeftButton);
            f.window->data_window->file_dialog = [path](const TFileDialogSettings&) {
                return std::optional<TFileChoice>(TFileChoice{path, 1});
            };
            QTest::mouseClick(f.window->data_window->btn_Wczytaj_, Qt::LeftButton);
        };
        TMainFixture f;
        TErrors errors;
        Tfrm_Obciazenia& l = Open_Loads(f);
        load_into(f, xml);
        QVERIFY(errors.texts.isEmpty());
        QVERIFY(l.Element() == saved);
        QVERIFY(l.rb_Przesuwny_->isChecked());

        // An older file (no element): the section is read, the loads stay.
        const QString old_xml = dir.filePath(QStringLiteral("old.xml"));
        QString old_text = text;
        old_text.remove(QRegularExpression(QStringLiteral("\\s*<obciazenia.*</obciazenia>"),
                                           QRegularExpression::DotMatchesEverythingOption));
        QVERIFY(!old_text.contains(QStringLiteral("obciazeni")));
        QFile old_file(old_xml);
        QVERIFY(old_file.open(QIODevice::WriteOnly));
        old_file.write(old_text.toUtf8());
        old_file.close();
        Paste(l, QStringLiteral("C\t1\t2\t3"));
        const TLoads_Element kept = l.Element();
        load_into(f, old_xml);
        QVERIFY(errors.texts.isEmpty());
        QVERIFY(l.Element() == kept);
        QCOMPARE(f.window->data_window->data_file_name, QStringLiteral("old.xml"));

        // A malformed element: refused with its line, nothing changed.
        const QString bad_xml = dir.filePath(QStringLiteral("bad.xml"));
        QString bad_text = text;
        bad_text.replace(QStringLiteral("MEdy=\"7\""), QStringLiteral("MEdy=\"7x\""));
        QFile bad_file(bad_xml);
        QVERIFY(bad_file.open(QIODevice::WriteOnly));
        bad_file.write(bad_text.toUtf8());
        bad_file.close();
        const int bad_line =
            int(bad_text.left(bad_text.indexOf(QStringLiteral("7x"))).count('\n')) + 1;
        const TGlobal model_before = f.model;
        load_into(f, bad_xml);
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY2(
            errors.texts[0].contains(
                QStringLiteral("wiersz %1: element obciazenie, atrybut MEdy: '7x'").arg(bad_line)),
            qPrintable(errors.texts[0]));
        QVERIFY(l.Element() == kept);
        QVERIFY(f.model == model_before);
        QCOMPARE(f.window->data_window->data_file_name, QStringLiteral("old.xml"));
    }

    // The report from the window is the command line's report of the same
    // loads and column, without a CSV file: a section alone, and a slender
    // sway column (its slenderness page and the design moments on the load
    // pages).
    void report_equals_the_command_line() {
        struct TCase {
            const char* what;
            QStringList edits; // l0x, l0y, phi_ef, l; empty: no column
            bool sway;
            QStringList cli_options;
        };
        const TCase cases[] = {
            {"section alone", {}, false, {}},
            {"sway column",
             {QStringLiteral("4,2"), QStringLiteral("3,5"), QStringLiteral("2"),
              QStringLiteral("5")},
             true,
             {QStringLiteral("--l0"), QStringLiteral("4.2"), QStringLiteral("3.5"),
              QStringLiteral("--phi-ef"), QStringLiteral("2"), QStringLiteral("--sway"),
              QStringLiteral("--length"), QStringLiteral("5")}},
        };
        for (const TCase& c : cases) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            TMainFixture f;
            QVERIFY(Example_Section(f, true));
            Tfrm_Obciazenia& l = Open_Loads(f);
            Paste(l, ten_loads);
            if (!c.edits.isEmpty()) {
                l.lbe_l0x_->setText(c.edits[0]);
                l.lbe_l0y_->setText(c.edits[1]);
                l.lbe_phi_ef_->setText(c.edits[2]);
                l.lbe_dlugosc_->setText(c.edits[3]);
                if (c.sway) QTest::mouseClick(l.rb_Przesuwny_, Qt::LeftButton);
            }
            const QString pdf = dir.filePath(QStringLiteral("window.pdf"));
            l.file_dialog = [&](const TFileDialogSettings& settings) {
                return settings.save ? std::optional<TFileChoice>(TFileChoice{pdf, 0})
                                     : std::nullopt;
            };
            QTest::mouseClick(l.btn_Raport_, Qt::LeftButton);
            QVERIFY2(QFileInfo::exists(pdf), qPrintable(f.messages.join('\n')));
            QVERIFY(l.lbl_Status_->text().contains(pdf));

            const QString cli_pdf = dir.filePath(QStringLiteral("cli.pdf"));
            QProcess cli;
            cli.start(QStringLiteral(SKORVA_CLI),
                      QStringList{QStringLiteral("report"), data_file, QStringLiteral("--loads"),
                                  loads_file, QStringLiteral("--grid"), QStringLiteral("12"),
                                  QStringLiteral("12"), QStringLiteral("--out"), cli_pdf} +
                          c.cli_options);
            QVERIFY(cli.waitForFinished(60000));
            const QString from_window = Pdf_Text(pdf);
            QVERIFY2(from_window.contains(QStringLiteral("eccentric")), c.what);
            QCOMPARE(from_window.contains(QStringLiteral("Smukłość słupa")), !c.edits.isEmpty());
            QCOMPARE(from_window, Pdf_Text(cli_pdf));
        }
    }

    // Every text of the window follows the flags while it is open.
    void language_switches_while_open() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        Tfrm_Obciazenia& l = Open_Loads(f);
        Paste(l, QStringLiteral("A\t1\t2\t3"));
        w.img_English_->on_click();
        QCOMPARE(l.windowTitle(), QStringLiteral("Loads"));
        QCOMPARE(w.btn_Obciazenia_->text(), QStringLiteral("Loads..."));
        QCOMPARE(w.pumi_Obciazenia_->text(), QStringLiteral("Loads..."));
        QCOMPARE(l.btn_Sprawdz_->text(), QStringLiteral("Check"));
        QCOMPARE(l.btn_Raport_->text(), QStringLiteral("PDF report..."));
        QCOMPARE(l.btn_Wklej_->text(), QStringLiteral("Paste"));
        QCOMPARE(l.gbx_Slup_->title(), QStringLiteral(" Column "));
        QCOMPARE(l.rb_Przesuwny_->text(), QStringLiteral("sway"));
        QCOMPARE(l.tbl_Obciazenia_->horizontalHeaderItem(0)->text(), QStringLiteral("name"));
        QCOMPARE(
            l.tbl_Obciazenia_->horizontalHeaderItem(l.Result_Column(Tfrm_Obciazenia::res_verdict))
                ->text(),
            QStringLiteral("verdict"));
        QCOMPARE(Cell(l, 0, 0), QStringLiteral("A")); // the loads stay
        w.img_Polski_->on_click();
        QCOMPARE(l.btn_Sprawdz_->text(), QStringLiteral("Sprawdź"));
        QCOMPARE(l.tbl_Obciazenia_->horizontalHeaderItem(0)->text(), QStringLiteral("nazwa"));
    }
};

int Run_Loads_Window_Tests(int argc, char** argv) {
    TestLoadsWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_loads_window.moc"

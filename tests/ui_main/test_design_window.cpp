// The bar design of the loads window driven through its controls: the
// candidates and the diameter chosen are those of skorva-cli design for the
// same section, grid, loads and column; Apply takes the chosen area into
// every bar in one step, the section is then taken in as after OK, computed
// again, and its loads pass; Cancel (of the table or of the progress) and a design where no
// diameter passes leave the section as it was; errors reach the one handler.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "column/bar_design.h"
#include "text/num_text.h"
#include "ui/common/caption_edit.h"
#include "ui/common/qt_text.h"
#include "ui/data/unt_dane.h"
#include "ui/loads/unt_dobor.h"
#include "ui/loads/unt_obciazenia.h"
#include "ui_main_fixture.h"

namespace {

const QString data_file = QStringLiteral(SKORVA_SOURCE_DIR "/examples/column_4_bars.txt");
const QString loads_file = QStringLiteral(SKORVA_SOURCE_DIR "/examples/column_4_bars-loads.csv");
constexpr double pi = 3.14159265358979323846;

// The example's loads file as the window reads it (its "Wczytaj CSV").
void Import_Example_Loads(Tfrm_Obciazenia& l) {
    l.file_dialog = [](const TFileDialogSettings&) {
        return std::optional<TFileChoice>(TFileChoice{loads_file, 0});
    };
    QTest::mouseClick(l.btn_Wczytaj_CSV_, Qt::LeftButton);
}

Tfrm_Obciazenia& Open_Loads(TMainFixture& f) {
    QTest::mouseClick(f.window->btn_Obciazenia_, Qt::LeftButton);
    Tfrm_Obciazenia& l = *f.window->loads_window;
    l.message_sink = [&f](const QString& text) { f.messages << text; };
    l.ask_question = [](const QString&) { return false; };
    return l;
}

// What the candidates' dialog showed, and the button pressed in it.
struct TShown_Design {
    bool shown = false;
    QString title;
    QStringList headers;
    std::vector<QStringList> rows;
    QString choice;
    bool apply_offered = false;
    QString cancel_text;
};

// Presses "Dobierz pręty" and answers the candidates' dialog with Apply
// (apply) or Cancel, keeping what it showed.
TShown_Design Design(Tfrm_Obciazenia& l, bool apply) {
    TShown_Design shown;
    TModalAnswerer answer;
    answer.on_modal = [&](QWidget* w) {
        auto* d = qobject_cast<Tfrm_Dobor*>(w);
        if (!d || shown.shown) return; // the progress runs on its own
        shown.shown = true;
        shown.title = d->windowTitle();
        QTableWidget* t = d->tbl_Kandydaci_;
        for (int c = 0; c < t->columnCount(); ++c)
            shown.headers << t->horizontalHeaderItem(c)->text();
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < t->columnCount(); ++c)
                row << t->item(r, c)->text();
            shown.rows.push_back(row);
        }
        shown.choice = d->lbl_Wybor_->text();
        shown.apply_offered = d->btn_Zastosuj_->isVisible();
        shown.cancel_text = d->btn_Anuluj_->text();
        QTest::mouseClick(apply && shown.apply_offered ? d->btn_Zastosuj_ : d->btn_Anuluj_,
                          Qt::LeftButton);
    };
    QTest::mouseClick(l.btn_Dobierz_, Qt::LeftButton);
    return shown;
}

// skorva-cli design of the example with these options and a 12 x 12 grid:
// the exit code and the rows of its --csv.
struct TCli_Design {
    int exit_code = -1;
    std::vector<QStringList>
        rows; // phi_mm,As_cm2,rho_pct,rule,max_eta_M,max_eta_NM,governing,verdict
};
TCli_Design Cli_Design(const QString& loads_csv, const QStringList& options, const QString& out) {
    TCli_Design d;
    QProcess cli;
    cli.start(QStringLiteral(SKORVA_CLI),
              QStringList{QStringLiteral("design"), data_file, QStringLiteral("--loads"), loads_csv,
                          QStringLiteral("--grid"), QStringLiteral("12"), QStringLiteral("12"),
                          QStringLiteral("--csv"), out} +
                  options);
    if (!cli.waitForFinished(120000)) return d;
    d.exit_code = cli.exitCode();
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) return d;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i)
        d.rows.push_back(lines[i].split(','));
    return d;
}

// A CLI value as the window shows it: the comma, `decimals` places; "-" when empty.
QString As_Shown(const QString& csv, int decimals) {
    if (csv.isEmpty()) return QStringLiteral("-");
    return Q(num_text::Format_Fixed(csv.toDouble(), 0, decimals));
}

QString Rule_Shown(const QString& rule) {
    if (rule == QStringLiteral("As_min")) return QStringLiteral("As < As,min");
    if (rule == QStringLiteral("As_max")) return QStringLiteral("As > As,max");
    if (rule == QStringLiteral("spacing")) return QStringLiteral("rozstaw");
    if (rule == QStringLiteral("outside")) return QStringLiteral("poza betonem");
    return rule;
}

// The bar areas of the data window's editors.
QStringList Area_Texts(Tfrm_Dane& d) {
    QStringList areas;
    for (int i = 0; i < d.upd_licz_pret_->value(); ++i)
        areas << d.edt_pret[std::size_t(i)][2]->text();
    return areas;
}

} // namespace

class TestDesignWindow : public QObject {
    Q_OBJECT
private slots:
    // The candidates and the diameter chosen are those of skorva-cli design
    // (with and without a slender column); Apply puts pi phi² / 4 into every
    // bar in one step, the section is taken in as after OK (the loads'
    // results dropped) and its surface computed again, on which every load
    // passes the window's check.
    void design_equals_the_command_line_and_apply_takes_it_in() {
        struct TCase {
            const char* what;
            QStringList edits; // l0x, l0y, phi_ef; empty: the section alone
            QStringList cli_options;
        };
        const TCase cases[] = {
            {"section alone", {}, {}},
            {"slender column",
             {QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("1")},
             {QStringLiteral("--l0"), QStringLiteral("4"), QStringLiteral("4"),
              QStringLiteral("--phi-ef"), QStringLiteral("1")}},
        };
        QString chosen_alone;
        for (const TCase& c : cases) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            TMainFixture f;
            Tfrm_Skorva3D& w = *f.window;
            TErrors errors;
            QVERIFY(Example_Section(f, true));
            Tfrm_Obciazenia& l = Open_Loads(f);
            Import_Example_Loads(l);
            if (!c.edits.isEmpty()) {
                l.lbe_l0x_->setText(c.edits[0]);
                l.lbe_l0y_->setText(c.edits[1]);
                l.lbe_phi_ef_->setText(c.edits[2]);
            }
            QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
            const TDataFile before = w.data_window->Section_File();
            QSignalSpy confirmed(w.data_window, &Tfrm_Dane::Data_Confirmed);

            const TShown_Design shown = Design(l, true);
            QVERIFY2(shown.shown, qPrintable(errors.texts.join('\n') + f.messages.join('\n')));
            QCOMPARE(shown.title, QStringLiteral("Dobór zbrojenia"));
            QCOMPARE(
                shown.headers,
                (QStringList{QStringLiteral("φ [mm]"), QStringLiteral("As [cm²]"),
                             QStringLiteral("ρ [%]"), QStringLiteral("warunek"),
                             QStringLiteral("max eta_M"), QStringLiteral("max eta_NM"),
                             QStringLiteral("obciążenie decydujące"), QStringLiteral("wynik")}));

            const TCli_Design cli =
                Cli_Design(loads_file, c.cli_options, dir.filePath(QStringLiteral("d.csv")));
            QCOMPARE(cli.exit_code, 0);
            QCOMPARE(shown.rows.size(), cli.rows.size());
            for (std::size_t r = 0; r < cli.rows.size(); ++r) {
                const QStringList& e = cli.rows[r];
                const QStringList expected{As_Shown(e[0], e[0].contains('.') ? 1 : 0),
                                           As_Shown(e[1], 2),
                                           As_Shown(e[2], 2),
                                           Rule_Shown(e[3]),
                                           As_Shown(e[4], 3),
                                           As_Shown(e[5], 3),
                                           e[6].isEmpty() ? QStringLiteral("-") : e[6],
                                           e[7].isEmpty() ? QStringLiteral("odrzucony") : e[7]};
                QCOMPARE(shown.rows[r], expected);
            }
            // The chosen one is the last row, the first that passes.
            const QString phi_text = cli.rows.back()[0];
            QCOMPARE(cli.rows.back()[7], QStringLiteral("OK"));
            const double phi = phi_text.toDouble();
            QVERIFY2(shown.choice.startsWith(
                         QStringLiteral("Wybrano: φ %1 mm w każdym pręcie").arg(phi_text)),
                     qPrintable(shown.choice));
            QVERIFY(shown.apply_offered);
            if (c.edits.isEmpty())
                chosen_alone = phi_text;
            else // the slender column needs more than the section alone
                QVERIFY2(phi > chosen_alone.toDouble(), qPrintable(phi_text));

            // Applied: every bar's area, in one step, the section as after OK.
            QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join('\n')));
            QCOMPARE(confirmed.count(), 1);
            const QString area = Q(Bar_Area_Text(phi));
            QCOMPARE(Area_Texts(*w.data_window), QStringList(4, area));
            QCOMPARE(f.model.bars.size(), std::size_t(4));
            for (const TBarRec& b : f.model.bars)
                QVERIFY(std::abs(b.area - pi * phi * phi / 4 * 1e-6) < 1e-15);
            QVERIFY(f.model == Section_Model(With_Bar_Diameter(before, phi)));
            TDataFile after = w.data_window->Section_File();
            QVERIFY(after.texts == With_Bar_Diameter(before, phi).texts);
            // ... and its surface computed again at once.
            QVERIFY(w.Computation_Running());
            QCOMPARE(l.lbl_Status_->text(),
                     QStringLiteral("pręty: φ %1 mm w każdym (przekrój przyjęty jak po OK w oknie "
                                    "danych)")
                         .arg(phi_text));
            const int verdict = l.Result_Column(Tfrm_Obciazenia::res_verdict);
            QCOMPARE(l.tbl_Obciazenia_->item(0, verdict)->text(), QString());

            // Computed again, every load passes.
            QTRY_VERIFY_WITH_TIMEOUT(!w.Computation_Running(), 60000);
            QVERIFY(State(w).computed());
            QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
            for (int r = 0; r < l.tbl_Obciazenia_->rowCount(); ++r)
                QCOMPARE(l.tbl_Obciazenia_->item(r, verdict)->text(), QStringLiteral("OK"));
            QVERIFY(errors.texts.isEmpty());
        }
    }

    // The design, like the check, works only on the confirmed, computed
    // section. A section read into the data window without OK drops the
    // check's results at once (said on the status line); "Dobierz pręty"
    // then asks as the check does and designs nothing, whatever the answer:
    // never the section the data window holds unconfirmed.
    void design_of_an_unconfirmed_section_asks_first() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        TErrors errors;
        QVERIFY(Example_Section(f, true));
        Tfrm_Obciazenia& l = Open_Loads(f);
        Import_Example_Loads(l);
        QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
        const int verdict = l.Result_Column(Tfrm_Obciazenia::res_verdict);
        QVERIFY(!l.tbl_Obciazenia_->item(0, verdict)->text().isEmpty());

        QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
        w.data_window->file_dialog = [](const TFileDialogSettings&) {
            return std::optional<TFileChoice>(
                TFileChoice{QStringLiteral(SKORVA_SOURCE_DIR "/examples/t_beam.txt"), 0});
        };
        QTest::mouseClick(w.data_window->btn_Wczytaj_, Qt::LeftButton);
        QCOMPARE(l.tbl_Obciazenia_->item(0, verdict)->text(), QString());
        QCOMPARE(l.lbl_Status_->text(), Window_Qt_Text(Txt::loads_results_dropped, 0));
        QTest::mouseClick(w.data_window->btn_Anuluj_, Qt::LeftButton);
        const TGlobal model_before = f.model;
        QSignalSpy confirmed(w.data_window, &Tfrm_Dane::Data_Confirmed);
        for (const bool yes : {false, true}) {
            QStringList asked;
            l.ask_question = [&asked, yes](const QString& q) {
                asked << q;
                return yes;
            };
            const TShown_Design shown = Design(l, true);
            QVERIFY(!shown.shown);
            QCOMPARE(asked, QStringList{Window_Qt_Text(Txt::loads_section_changed, 0)});
            QVERIFY(!w.Computation_Running()); // only OK lets the t-beam be computed
        }
        QCOMPARE(f.messages, QStringList{Window_Qt_Text(Txt::loads_confirm_data, 0)});
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(f.model == model_before);
        QVERIFY(errors.texts.isEmpty());
    }

    // Cancel in the table, or in the progress while the candidates are
    // computed: the section, its editors, its surface and the loads' results
    // stay exactly as they were.
    void cancel_changes_nothing() {
        for (const bool in_progress : {false, true}) {
            TMainFixture f;
            Tfrm_Skorva3D& w = *f.window;
            TErrors errors;
            QVERIFY(Example_Section(f, true));
            Tfrm_Obciazenia& l = Open_Loads(f);
            Import_Example_Loads(l);
            QTest::mouseClick(l.btn_Sprawdz_, Qt::LeftButton);
            const TGlobal model_before = f.model;
            const QStringList areas_before = Area_Texts(*w.data_window);
            const TLoads_Element loads_before = l.Element();
            const int verdict = l.Result_Column(Tfrm_Obciazenia::res_verdict);
            const QString verdict_before = l.tbl_Obciazenia_->item(0, verdict)->text();
            const QString status_before = l.lbl_Status_->text();
            QSignalSpy confirmed(w.data_window, &Tfrm_Dane::Data_Confirmed);

            TShown_Design shown;
            if (in_progress) {
                TModalAnswerer answer;
                answer.on_modal = [&](QWidget* m) {
                    if (auto* p = qobject_cast<QProgressDialog*>(m)) p->cancel();
                    if (qobject_cast<Tfrm_Dobor*>(m)) shown.shown = true;
                };
                QTest::mouseClick(l.btn_Dobierz_, Qt::LeftButton);
            } else {
                shown = Design(l, false);
                QCOMPARE(shown.cancel_text, QStringLiteral("Anuluj"));
            }
            QCOMPARE(shown.shown, !in_progress);
            QVERIFY(errors.texts.isEmpty());
            QCOMPARE(confirmed.count(), 0);
            QVERIFY(f.model == model_before);
            QCOMPARE(Area_Texts(*w.data_window), areas_before);
            QVERIFY(l.Element() == loads_before);
            QVERIFY(State(w).computed());
            QCOMPARE(l.tbl_Obciazenia_->item(0, verdict)->text(), verdict_before);
            QCOMPARE(l.lbl_Status_->text(), status_before);
        }
    }

    // No diameter of the list passes (9000 kN: the small diameters refused
    // by As,min, the others FAIL): every candidate shown, no Apply offered, the section unchanged.
    // In English, every text of the dialog is English.
    void no_diameter_passes_offers_no_apply() {
        for (const int language : {0, 1}) {
            TMainFixture f;
            Tfrm_Skorva3D& w = *f.window;
            TErrors errors;
            QVERIFY(Example_Section(f, true));
            if (language == 1) w.img_English_->on_click();
            Tfrm_Obciazenia& l = Open_Loads(f);
            QApplication::clipboard()->setText(QStringLiteral("huge\t9000\t0\t0\nA\t900\t50\t0"));
            QTest::mouseClick(l.btn_Wklej_, Qt::LeftButton);
            const TGlobal model_before = f.model;
            QSignalSpy confirmed(w.data_window, &Tfrm_Dane::Data_Confirmed);

            const TShown_Design shown = Design(l, true);
            QVERIFY(shown.shown);
            QVERIFY(!shown.apply_offered);
            QCOMPARE(int(shown.rows.size()), int(Default_Bar_Diameters().size()));
            bool computed = false, refused = false;
            for (const QStringList& row : shown.rows) {
                const QString verdict = row[Tfrm_Dobor::col_verdict];
                computed = computed || verdict == QStringLiteral("FAIL");
                refused = refused || verdict != QStringLiteral("FAIL");
                QVERIFY(verdict != QStringLiteral("OK"));
            }
            QVERIFY(computed && refused);
            QCOMPARE(confirmed.count(), 0);
            QVERIFY(f.model == model_before);
            QVERIFY(errors.texts.isEmpty());
            if (language == 0) {
                QCOMPARE(l.btn_Dobierz_->text(), QStringLiteral("Dobierz pręty..."));
                QCOMPARE(shown.choice, QStringLiteral("Żadna średnica z listy nie wystarcza: "
                                                      "przekrój pozostaje bez zmian."));
                QCOMPARE(shown.cancel_text, QStringLiteral("Zamknij"));
                QCOMPARE(shown.rows.front()[Tfrm_Dobor::col_rule], QStringLiteral("As < As,min"));
                QCOMPARE(shown.rows.front()[Tfrm_Dobor::col_verdict], QStringLiteral("odrzucony"));
            } else {
                QCOMPARE(l.btn_Dobierz_->text(), QStringLiteral("Design bars..."));
                QCOMPARE(shown.title, QStringLiteral("Bar design"));
                QCOMPARE(shown.choice,
                         QStringLiteral("No diameter of the list passes: the section stays as "
                                        "it is."));
                QCOMPARE(shown.cancel_text, QStringLiteral("Close"));
                QCOMPARE(shown.headers[Tfrm_Dobor::col_rule], QStringLiteral("rule"));
                QCOMPARE(shown.headers[Tfrm_Dobor::col_governing],
                         QStringLiteral("governing load"));
                QCOMPARE(shown.headers[Tfrm_Dobor::col_verdict], QStringLiteral("verdict"));
                QCOMPARE(shown.rows.front()[Tfrm_Dobor::col_verdict], QStringLiteral("refused"));
                w.img_Polski_->on_click(); // the messages' language is the program's
            }
        }
    }

    // What cannot be designed is told and nothing is computed: a section
    // without bars and a bad column value through the one handler, a
    // computation running as a message.
    void refusals_are_told() {
        struct TCase {
            const char* what;
            bool example;    // the example section, else the built-in one (no bars)
            QString phi_ef;  // the column's phi_ef (with l0 4 / 4); empty: no column
            QString message; // what the error handler shows
        };
        const TCase cases[] = {
            {"no bars", false, QString(), QStringLiteral("przekrój nie ma prętów do doboru")},
            {"bad column", true, QStringLiteral("-1"), QStringLiteral("słup, phi_ef: ")},
        };
        for (const TCase& c : cases) {
            TMainFixture f;
            TErrors errors;
            if (c.example) {
                QVERIFY(Example_Section(f, true));
            } else {
                f.Confirm_Grid(10, 10);
                QVERIFY(f.Compute());
            }
            Tfrm_Obciazenia& l = Open_Loads(f);
            Import_Example_Loads(l);
            if (!c.phi_ef.isEmpty()) {
                l.lbe_l0x_->setText(QStringLiteral("4"));
                l.lbe_l0y_->setText(QStringLiteral("4"));
                l.lbe_phi_ef_->setText(c.phi_ef);
            }
            const TGlobal model_before = f.model;
            const TShown_Design shown = Design(l, true);
            QVERIFY2(!shown.shown, c.what);
            QCOMPARE(errors.texts.size(), 1);
            QVERIFY2(errors.texts[0].contains(c.message), qPrintable(errors.texts[0]));
            QVERIFY(f.model == model_before);
        }
        // While the surface is being computed the section cannot change.
        TMainFixture f;
        TErrors errors;
        QVERIFY(Example_Section(f, false));
        Tfrm_Obciazenia& l = Open_Loads(f);
        Import_Example_Loads(l);
        State(*f.window).thread_count = 1;
        QTest::mouseClick(f.window->btn_Oblicz_, Qt::LeftButton);
        QVERIFY(f.window->Computation_Running());
        const TShown_Design shown = Design(l, true);
        QVERIFY(!shown.shown);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0], Window_Qt_Text(Txt::loads_computing, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->Computation_Running(), 60000);
        QVERIFY(errors.texts.isEmpty());
    }
};

int main(int argc, char** argv) {
    TExcept app(argc, argv);
    TExcept::Set_Title(QStringLiteral("Skorva N-M"));
    TestDesignWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_design_window.moc"

// The report from the section plot's pop-up menu: the same text as the
// command line gives for the same section, grid and loads, and the window's
// own load when the loads dialog is cancelled.
#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "lang/unt_messages.h"
#include "ui/common/caption_edit.h"
#include "ui/common/qt_text.h"
#include "ui/data/unt_dane.h"
#include "ui_main_fixture.h"

namespace {

const QString data_file = QStringLiteral(SKORVA_SOURCE_DIR "/examples/column_4_bars.txt");
const QString loads_file = QStringLiteral(SKORVA_SOURCE_DIR "/examples/column_4_bars-loads.csv");

int Pdf_Pages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000)) return -1;
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Opens the data window, reads a data file there with a 12 x 12 grid and
// leaves the window with `button` (OK or Cancel).
void Load_In_Data_Window(Tfrm_Skorva3D& w, const QString& path, QPushButton* Tfrm_Dane::*button) {
    QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
    w.data_window->file_dialog = [path](const TFileDialogSettings&) {
        return std::optional<TFileChoice>(TFileChoice{path, 0});
    };
    QTest::mouseClick(w.data_window->btn_Wczytaj_, Qt::LeftButton);
    w.data_window->upd_podzX_->setValue(12);
    w.data_window->upd_podzY_->setValue(12);
    QTest::mouseClick(w.data_window->*button, Qt::LeftButton);
}

// Reads the example section through the data window, with a 12 x 12 grid,
// and computes it.
bool Computed_Example(TMainFixture& f) {
    Load_In_Data_Window(*f.window, data_file, &Tfrm_Dane::btn_OK_Dane_);
    return f.Compute();
}

// The main window's file dialogs answered in turn (an empty path cancels).
void Answer_In_Turn(Tfrm_Skorva3D& w, QStringList answers) {
    w.file_dialog = [answers](const TFileDialogSettings&, const QString&) mutable {
        const QString path = answers.isEmpty() ? QString() : answers.takeFirst();
        return path.isEmpty() ? std::nullopt : std::optional<TFileChoice>(TFileChoice{path, 0});
    };
}

} // namespace

class TestReportWindow : public QObject {
    Q_OBJECT
private slots:
    void menu_report_equals_the_command_line_report() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QVERIFY(Computed_Example(f));
        QVERIFY(State(w).computed());
        const QString window_pdf = dir.filePath(QStringLiteral("window.pdf"));
        Answer_In_Turn(w, {loads_file, window_pdf});
        w.pumi_Raport_->trigger();
        QVERIFY2(QFileInfo::exists(window_pdf), qPrintable(f.messages.join('\n')));
        QVERIFY(w.mem_Oblicz_->toPlainText().contains(window_pdf));

        const QString cli_pdf = dir.filePath(QStringLiteral("cli.pdf"));
        QProcess cli;
        cli.start(QStringLiteral(SKORVA_CLI),
                  {QStringLiteral("report"), data_file, QStringLiteral("--loads"), loads_file,
                   QStringLiteral("--grid"), QStringLiteral("12"), QStringLiteral("12"),
                   QStringLiteral("--out"), cli_pdf});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 3); // the example's loads include failing ones
        const QString from_window = Pdf_Text(window_pdf);
        QVERIFY(from_window.contains(QStringLiteral("column_4_bars.txt")));
        QVERIFY(from_window.contains(QStringLiteral("G+Q+W45")));
        QCOMPARE(from_window, Pdf_Text(cli_pdf));
    }

    // The report describes only the confirmed, computed section: with
    // another section in the data window (read without OK) it asks as the
    // loads window's check does, and writes nothing whatever the answer;
    // with the computed section back it gives the command line's report.
    void report_with_unconfirmed_data_asks_and_writes_nothing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QVERIFY(Computed_Example(f));
        Load_In_Data_Window(w, QStringLiteral(SKORVA_SOURCE_DIR "/examples/t_beam.txt"),
                            &Tfrm_Dane::btn_Anuluj_);
        QCOMPARE(w.data_window->data_file_name, QStringLiteral("t_beam.txt"));
        QStringList asked;
        for (const bool yes : {false, true}) {
            w.ask_question = [&asked, yes](const QString& q) {
                asked << q;
                return yes;
            };
            const QString pdf = dir.filePath(QStringLiteral("unconfirmed.pdf"));
            int dialogs = 0;
            w.file_dialog = [&dialogs, pdf](const TFileDialogSettings&, const QString&) {
                ++dialogs;
                return std::optional<TFileChoice>(TFileChoice{pdf, 0});
            };
            w.pumi_Raport_->trigger();
            QCOMPARE(dialogs, 0);
            QVERIFY(!QFileInfo::exists(pdf));
            QVERIFY(!w.Computation_Running()); // Obliczenia waits for OK
        }
        QCOMPARE(asked, QStringList(2, Window_Qt_Text(Txt::loads_section_changed, 0)));
        QCOMPARE(f.messages, QStringList{Window_Qt_Text(Txt::loads_confirm_data, 0)});

        for (int i = 0; i < 40; ++i) // a memo scrolled away from its end
            w.mem_Oblicz_->appendPlainText(QStringLiteral("wiersz"));
        w.mem_Oblicz_->verticalScrollBar()->setValue(0);
        // The computed section back in the data window, without OK.
        Load_In_Data_Window(w, data_file, &Tfrm_Dane::btn_Anuluj_);
        const QString window_pdf = dir.filePath(QStringLiteral("window.pdf"));
        Answer_In_Turn(w, {loads_file, window_pdf});
        w.pumi_Raport_->trigger();
        QVERIFY2(QFileInfo::exists(window_pdf), qPrintable(f.messages.join('\n')));

        const QString cli_pdf = dir.filePath(QStringLiteral("cli.pdf"));
        QProcess cli;
        cli.start(QStringLiteral(SKORVA_CLI),
                  {QStringLiteral("report"), data_file, QStringLiteral("--loads"), loads_file,
                   QStringLiteral("--grid"), QStringLiteral("12"), QStringLiteral("12"),
                   QStringLiteral("--out"), cli_pdf});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(Pdf_Text(window_pdf), Pdf_Text(cli_pdf));

        // The memo gives the verdict the command line gives, in the window's
        // language, then the file, and shows them.
        const QRegularExpressionMatch counts =
            QRegularExpression(QStringLiteral("(\\d+) loads: (\\d+) OK, (\\d+) FAIL"))
                .match(QString::fromUtf8(cli.readAllStandardOutput()));
        QVERIFY(counts.hasMatch());
        const QString verdict = QString::fromStdString(
            Verdict_Text(counts.captured(1).toInt(), counts.captured(3).toInt(), 0));
        QVERIFY(verdict.contains(QStringLiteral("obciąże")));
        const QStringList memo = w.mem_Oblicz_->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(memo.mid(memo.size() - 2),
                 (QStringList{verdict, QStringLiteral("raport zapisany: ") + window_pdf}));
        QScrollBar* bar = w.mem_Oblicz_->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void cancelled_loads_dialog_reports_the_windows_own_load() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QVERIFY(Computed_Example(f));
        w.lbe_Sila_->setText(QStringLiteral("1500"));
        w.lbe_MomX_->setText(QStringLiteral("180,5"));
        w.lbe_MomY_->setText(QStringLiteral("40"));
        const QString pdf = dir.filePath(QStringLiteral("own.pdf"));
        Answer_In_Turn(w, {QString(), pdf});
        w.pumi_Raport_->trigger();
        const QString text = Pdf_Text(pdf);
        QVERIFY2(text.contains(QStringLiteral("N_Ed = 1500,00 kN: MEd")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("MEdx = 180,50 kNm")));
        // Section, surface, the load's page, the summary.
        QCOMPARE(Pdf_Pages(pdf), 4);
    }

    void report_needs_a_computed_surface_and_a_file_name() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        const QString pdf = dir.filePath(QStringLiteral("none.pdf"));
        Answer_In_Turn(w, {loads_file, pdf});
        w.pumi_Raport_->trigger();
        QVERIFY(!QFileInfo::exists(pdf));
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.front(),
                 QStringLiteral("Najpierw trzeba obliczyć powierzchnię interakcji."));

        QVERIFY(Computed_Example(f));
        Answer_In_Turn(w, {loads_file, QString()}); // the PDF dialog cancelled
        const QString before = w.mem_Oblicz_->toPlainText();
        w.pumi_Raport_->trigger();
        QCOMPARE(w.mem_Oblicz_->toPlainText(), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }
};

int Run_Report_Window_Tests(int argc, char** argv) {
    TestReportWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_report_window.moc"

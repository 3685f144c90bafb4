// The main window and the chart configuration window driven as a user would:
// buttons, track bars, edits with Enter, the flags, the pop-up menu actions;
// file dialogs and questions through their seams, boxes answered from a timer.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <cmath>

#include "files/atomic_write.h"
#include "lang/unt_language.h"
#include "text/skorva_error.h"
#include "ui/common/caption_edit.h"
#include "ui/common/window_look.h"
#include "ui/config/unt_konfiguracja.h"
#include "ui/data/unt_dane.h"
#include "ui/data/unt_jednostka.h"
#include "ui/main/start_folder.h"
#include "ui_main_fixture.h"

namespace {

// Returns the whole content of the file, or an empty array when it cannot be opened. A missing
// file then simply compares unequal to the expected bytes instead of stopping the test.
QByteArray Read_All(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Builds a function to assign to a window's file_dialog hook. Each call copies the dialog settings
// and start folder into `seen` and `seen_dir` when they are given. An empty `path` answers as a
// cancelled dialog (nullopt); any other path is the choice, with filter index 0. The pointers are
// captured by value, so the objects they point at must outlive every call.
std::function<std::optional<TFileChoice>(const TFileDialogSettings&, const QString&)>
Answer_With(const QString& path, TFileDialogSettings* seen = nullptr, QString* seen_dir = nullptr) {
    return
        [=](const TFileDialogSettings& settings, const QString& dir) -> std::optional<TFileChoice> {
            if (seen) *seen = settings;
            if (seen_dir) *seen_dir = dir;
            if (path.isEmpty()) return std::nullopt;
            return TFileChoice{path, 0};
        };
}

// A text with a Polish letter or one of the words every Polish screen of
// the program uses.
bool Looks_Polish(const QString& text) {
    // Any single one of these letters, in either case, is enough to mark the text as Polish.
    static const QString letters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    for (QChar c : text)
        if (letters.contains(c)) return true;
    // Matched only as whole lowercase words, never as parts of longer words. "Zapisz plik" matches
    // on "zapisz"; "Data file" gives "data" and "file" and matches nothing.
    static const QStringList words = {
        QStringLiteral("dane"),      QStringLiteral("danych"),       QStringLiteral("zapisz"),
        QStringLiteral("wczytaj"),   QStringLiteral("plik"),         QStringLiteral("pliki"),
        QStringLiteral("wsp"),       QStringLiteral("numer"),        QStringLiteral("metr"),
        QStringLiteral("centymetr"), QStringLiteral("milimetr"),     QStringLiteral("skala"),
        QStringLiteral("skali"),     QStringLiteral("brak"),         QStringLiteral("rysunek"),
        QStringLiteral("wszystkie"), QStringLiteral("konfiguracja"), QStringLiteral("zapis"),
        QStringLiteral("tekstowy"),  QStringLiteral("obraz"),        QStringLiteral("mapy"),
        QStringLiteral("jednostka"), QStringLiteral("warstwa"),      QStringLiteral("brelka"),
        QStringLiteral("liczba"),    QStringLiteral("pole"),         QStringLiteral("beton"),
        QStringLiteral("stal"),      QStringLiteral("kliknij"),      QStringLiteral("raport")};
    // Lowering first, then splitting on every run of characters outside a–z, turns "Skala: 5" into
    // ["skala"]. Letters with diacritics also split words here, but the letter loop above has
    // already caught those.
    const QStringList found =
        text.toLower().split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts);
    for (const QString& w : found)
        if (words.contains(w)) return true;
    return false;
}

// The texts a window shows or would show once opened: its caption, the
// texts, titles, headings, list entries and hints of its visible controls,
// and its menus. `skip`: controls whose texts are left out.
QStringList Visible_Texts(QWidget* window, const QList<QWidget*>& skip = {}) {
    // The caption comes first, so even a window without controls gives one text.
    QStringList texts{window->windowTitle()};
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // isVisibleTo(window) counts controls that would show once the window is shown, even while
        // the window itself is hidden. Child windows are skipped so their texts are not counted
        // for this window; the caller walks them on their own.
        if (!c->isVisibleTo(window) || skip.contains(c) || c->isWindow()) continue;
        // Every visible control's hint is taken; controls without one add an empty string, which
        // is removed at the end.
        texts << c->toolTip();
        if (auto* l = qobject_cast<QLabel*>(c)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(c)) texts << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(c)) texts << g->title();
        // A column may have no header item, so each one is checked before its text is read.
        if (auto* t = qobject_cast<QTableWidget*>(c))
            for (int k = 0; k < t->columnCount(); ++k)
                if (t->horizontalHeaderItem(k)) texts << t->horizontalHeaderItem(k)->text();
        if (auto* b = qobject_cast<QComboBox*>(c))
            for (int k = 0; k < b->count(); ++k)
                texts << b->itemText(k);
    }
    // Actions are taken whatever their visibility, so pop-up menu entries count even while the
    // menu is closed.
    for (QAction* a : window->findChildren<QAction*>())
        texts << a->text();
    // Unset hints and empty captions are dropped so they never reach the language check.
    texts.removeAll(QString());
    return texts;
}

// The edits act on Enter only, so tests that change a scale or grid text must call this before
// checking the effect.
void Press_Enter(QWidget* edit) {
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Each slot builds its own fixture or window, so no state passes between slots except
// application-wide values. Slots that click a flag end with TExcept::Set_Title("Skorva N-M")
// because the language switch replaces the application title, and later slots check boxes against
// that title.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // The application font must resolve to a family that is really installed, not to an empty
    // name.
    void application_font_resolves_to_a_family() {
        QVERIFY(!QFontDatabase::families().isEmpty());
        const QFontInfo info(QApplication::font());
        QVERIFY(!info.family().isEmpty());
        QVERIFY(QFontDatabase::families().contains(info.family()));
    }

    // The windows and the dialogs in one installed font family and size;
    // the configuration window's three scale captions at that size in both
    // languages (none shrunk to fit), 10 pixels left of their edits.
    void one_font_for_the_windows_and_dialogs() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        Tfrm_Konfiguracja& c = *w.config_window;
        const QFont font = Window_Font();
        // Asked for by name and found: no substitute chosen by fontconfig.
        QCOMPARE(QFontInfo(font).family(), font.family());
        QMessageBox box;
        QMenu menu;
        // A fresh QMessageBox and QMenu are included to check the application-wide default, not
        // only the program's own windows.
        for (QWidget* other :
             {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.data_window),
              static_cast<QWidget*>(&c), static_cast<QWidget*>(w.data_window->unit_dialog),
              static_cast<QWidget*>(&box), static_cast<QWidget*>(&menu)}) {
            other->ensurePolished(); // a dialog takes its font when it is first shown
            QCOMPARE(other->font().family(), font.family());
            QCOMPARE(other->font().pointSizeF(), font.pointSizeF());
        }
        // A caption edit's label must resolve to the same installed family as the rest.
        QCOMPARE(QFontInfo(c.lbe_Dzialka_osX_->EditLabel->font()).family(), font.family());
        // Clicking English and then Polish relays out the captions in each language before they
        // are checked.
        for (TClick_Picture* flag : {w.img_English_, w.img_Polski_}) {
            QTest::mouseClick(flag, Qt::LeftButton);
            for (TCaption_Edit* e :
                 {c.lbe_Skala_Wykresu_, c.lbe_Skala_Osi_OZ_, c.lbe_Skala_Osi_Ukladu_}) {
                QCOMPARE(e->EditLabel->font().pointSizeF(), font.pointSizeF());
                // A label's right() is x + width − 1, so adding 1 and the 10-pixel gap must give
                // the edit's x. For example, a label at 0 and 90 wide has right 89, and 89 + 1 +
                // 10 = 100.
                QCOMPARE(e->EditLabel->geometry().right() + 1 + 10, e->x());
                // A longer caption must not be pushed past the window's left edge.
                QVERIFY(e->EditLabel->x() >= 0);
            }
        }
        // Restores the application title that the flag clicks replaced.
        TExcept::Set_Title(QStringLiteral("Skorva N-M"));
    }

    // Both logos open one about box: the same text, title, icon and button,
    // on the left button only.
    void both_logos_open_the_same_about_box() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        // A snapshot of each message box seen; the defaulted == compares all four fields at once.
        struct TBox {
            QString title, text;
            int icon = -1, buttons = -1;
            bool operator==(const TBox&) const = default;
        };
        QList<TBox> boxes;
        TModalAnswerer answers;
        // Only message boxes are recorded, but every dialog is accepted. That ends its modal loop,
        // so the mouse click that opened it returns.
        answers.on_modal = [&](QWidget* box) {
            if (auto* m = qobject_cast<QMessageBox*>(box))
                boxes << TBox{m->windowTitle(), m->text(), int(m->icon()),
                              int(m->standardButtons())};
            if (auto* d = qobject_cast<QDialog*>(box)) d->done(QDialog::Accepted);
        };
        w.data_window->show();
        // Right and middle clicks on either logo must open nothing, so the count stays at zero.
        for (QWidget* logo : {static_cast<QWidget*>(w.img_LogoMVL_),
                              static_cast<QWidget*>(w.data_window->img_LogoMVL_)}) {
            QTest::mouseClick(logo, Qt::RightButton);
            QTest::mouseClick(logo, Qt::MiddleButton);
            QCOMPARE(boxes.size(), 0);
        }
        QTest::mouseClick(w.img_LogoMVL_, Qt::LeftButton);
        QTest::mouseClick(w.data_window->img_LogoMVL_, Qt::LeftButton);
        // One left click on each logo gives exactly two boxes, and they must be identical.
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0] == boxes[1]);
        // Index 0 is language 0, the start-up language.
        QCOMPARE(boxes[0].text, QString::fromUtf8(Lang_Text(lang_pair::about, 0)));
        QCOMPARE(boxes[0].icon, int(QMessageBox::Information));
        QCOMPARE(boxes[0].buttons, int(QMessageBox::Ok));
        // In English both follow the flag.
        QTest::mouseClick(w.img_English_, Qt::LeftButton);
        QTest::mouseClick(w.img_LogoMVL_, Qt::LeftButton);
        QTest::mouseClick(w.data_window->img_LogoMVL_, Qt::LeftButton);
        QCOMPARE(boxes.size(), 4);
        QVERIFY(boxes[2] == boxes[3]);
        // After the English flag the text switches to index 1, the language State reports after
        // that click.
        QCOMPARE(boxes[2].text, QString::fromUtf8(Lang_Text(lang_pair::about, 1)));
        // The data window is hidden and Polish restored so the fixture ends in its start-up state.
        w.data_window->hide();
        QTest::mouseClick(w.img_Polski_, Qt::LeftButton);
        TExcept::Set_Title(QStringLiteral("Skorva N-M"));
    }

    void start_up_state() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Powierzchnia interakcji N-M"));
        // The program starts in language 0.
        QCOMPARE(State(w).language, 0);
        QVERIFY(w.btn_Dane_->isEnabled());
        // Calculation, saving and section drawing stay disabled until data are confirmed and
        // computed.
        QVERIFY(!w.btn_Oblicz_->isEnabled());
        QVERIFY(!w.btn_Zapisz_MN_->isEnabled());
        QVERIFY(!w.btn_Przekroj_->isEnabled());
        QVERIFY(!w.btn_test_katow_->isVisible());
        QCOMPARE(w.btn_Oblicz_->text(), QStringLiteral("Obliczenia"));
        QCOMPARE(w.btn_Zapisz_MN_->text(), QStringLiteral("Zapisz M-N"));
        QCOMPARE(w.gbx_Przekroj_->title(), QStringLiteral(" Przekrój "));
        QCOMPARE(w.pb_Obliczenia_->value(), 0);
        // A finished computation raises the bar to this maximum; see the full computation test.
        QCOMPARE(w.pb_Obliczenia_->maximum(), 360);
        QCOMPARE(w.pb_Obliczenia_->orientation(), Qt::Vertical);
        QVERIFY(w.rb_Poziomy_->isChecked());
        QVERIFY(w.lbe_MomX_->isEnabled() && w.lbe_Sila_->isEnabled());
        QVERIFY(!w.lbe_Kat1_->isEnabled() && !w.lbe_Kat2_->isEnabled());
        QCOMPARE(w.lbe_Sila_->text(), QStringLiteral("1200"));
        QCOMPARE(w.lbe_Kat2_->text(), QStringLiteral("185"));
        QVERIFY(w.mem_Oblicz_->toPlainText().isEmpty());
        // Places and sizes of the designed controls.
        QCOMPARE(w.btn_Oblicz_->geometry(), QRect(87, 10, 70, 25));
        QCOMPARE(w.pb_Obliczenia_->geometry(), QRect(135, 75, 22, 495));
        QCOMPARE(w.gbx_Przekroj_->geometry(), QRect(8, 230, 120, 340));
        QCOMPARE(w.btn_Przekroj_->geometry(), QRect(10, 305, 100, 25));
        QCOMPARE(w.pnl_Wykres_->geometry(), QRect(165, 10, 625, 560));
        QCOMPARE(w.img_Przekroj_->width(), 284);
        // The split ratio starts as the designed section width over the designed panel width, 284
        // / 625 ≈ 0.454.
        QCOMPARE(State(w).split_ratio, 284.0 / 625.0);
        QCOMPARE(State(w).bmp_Przekroj.size(), w.img_Przekroj_->size());
        QCOMPARE(State(w).bmp_Wykres.size(), w.img_Wykres_->size());
        // The horizontal mode's origin lies at the middle of the section picture: 284 / 2 = 142.
        QCOMPARE(State(w).origin_x, w.img_Przekroj_->width() / 2);
        QCOMPARE(w.minimumSize(), QSize(792, 573));
        QVERIFY(!State(w).computed() && !State(w).horizontal_shown() && !State(w).vertical_shown());
        // The view settings come from the configuration window's controls.
        QCOMPARE(w.config_window->view.scale_z, 10);
        // The track bar's start value of 95 degrees, converted to radians by π/180.
        QCOMPARE(w.config_window->view.rot_alfa, 95 * 0.017453292519943295769);
        QCOMPARE(w.config_window->view.chart_factor, 0.05);
        // The X grid spacing starts at 100, the value the mode switch also restores.
        QCOMPARE(State(w).grid_x, 100.0);
        // Nothing drawn yet: both pictures white.
        QCOMPARE(Count_Colour(State(w).bmp_Wykres, Qt::white),
                 State(w).bmp_Wykres.width() * State(w).bmp_Wykres.height());
        // The hidden test command computes a frame of its own and changes
        // nothing of the window.
        w.btn_test_katow_->click();
        QVERIFY(!State(w).computed());
        // Every frame slot must still be empty after the hidden command.
        for (const auto& frame : State(w).frames)
            QVERIFY(!frame);
        QCOMPARE(w.pumi_Drukuj_->text(), QStringLiteral("Drukuj"));
        // "Drukuj", a divider, "Zapisz", then the report and the loads.
        QCOMPARE(w.pum_Przekroj_->actions().size(), 5);
        QVERIFY(w.pum_Przekroj_->actions()[1]->isSeparator());
        QCOMPARE(w.pum_Przekroj_->actions()[2], w.pumi_Zapisz_);
        QCOMPARE(w.pum_Przekroj_->actions()[3], w.pumi_Raport_);
        QCOMPARE(w.pum_Przekroj_->actions()[4], w.pumi_Obciazenia_);
        QCOMPARE(w.pumi_Raport_->text(), QStringLiteral("Raport PDF..."));
    }

    // Builds its own model and window rather than the fixture, so the window's first activation
    // happens inside this test.
    void about_message_once_at_first_activation() {
        TModalAnswerer answers;
        QString box_title;
        answers.on_modal = [&](QWidget* box) {
            box_title = box->windowTitle();
            if (auto* d = qobject_cast<QDialog*>(box)) d->done(QDialog::Accepted);
        };
        TGlobal model;
        Tfrm_Skorva3D w(model);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Waits up to five seconds for the answerer to see the box, since it appears only after
        // the window is exposed.
        QVERIFY(QTest::qWaitFor([&] { return !answers.texts.isEmpty(); }, 5000));
        QCOMPARE(answers.texts.first(), QString::fromUtf8(Lang_Text(lang_pair::about, 0)));
        // The boxes carry the application title set at start.
        QCOMPARE(box_title, QStringLiteral("Skorva N-M"));
        // Hiding, showing and activating again must not bring a second box.
        w.hide();
        w.show();
        w.activateWindow();
        // Gives any pending activation events time to be processed before the count is checked.
        QTest::qWait(100);
        QCOMPARE(answers.texts.size(), 1);
        w.close();
    }

    void data_window_ok_enables_and_cancel_disables_the_calculation() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        // Shown first so the test can see Dane hide the configuration window and Anuluj bring it
        // back.
        w.config_window->show();
        QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
        QVERIFY(w.data_window->isVisible());
        QVERIFY(!w.config_window->isVisible());
        // A line placed in the log to prove that OK clears it.
        w.mem_Oblicz_->appendPlainText(QStringLiteral("old line"));
        QTest::mouseClick(w.data_window->btn_OK_Dane_, Qt::LeftButton);
        QVERIFY(w.btn_Oblicz_->isEnabled());
        // The section button waits for a computation, not only for confirmed data.
        QVERIFY(!w.btn_Przekroj_->isEnabled());
        QVERIFY(w.mem_Oblicz_->toPlainText().isEmpty());
        QVERIFY(!w.data_window->isVisible());

        // Cancel with the confirmed section unchanged never blocks the
        // calculation; after a section read without OK it does (the model
        // holds that section, and only OK lets it be computed).
        QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
        QTest::mouseClick(w.data_window->btn_Anuluj_, Qt::LeftButton);
        QVERIFY(w.btn_Oblicz_->isEnabled());
        QVERIFY(w.config_window->isVisible());
        QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
        // The data window's hook takes only the settings, unlike the main window's hook, which
        // also receives the start folder.
        w.data_window->file_dialog = [](const TFileDialogSettings&) {
            return std::optional<TFileChoice>(
                TFileChoice{QStringLiteral(SKORVA_SOURCE_DIR "/examples/t_beam.txt"), 0});
        };
        // Reading a file puts a new section in the model without OK, so the Cancel that follows
        // must disable the calculation.
        QTest::mouseClick(w.data_window->btn_Wczytaj_, Qt::LeftButton);
        QTest::mouseClick(w.data_window->btn_Anuluj_, Qt::LeftButton);
        QVERIFY(!w.btn_Oblicz_->isEnabled());
    }

    void full_computation_draws_the_surface() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        // Confirms the data with a 10 × 20 grid, which keeps the computation short.
        f.Confirm_Grid(10, 20);
        QVERIFY(w.btn_Oblicz_->isEnabled());
        QVERIFY(f.Compute(2));
        QVERIFY(State(w).computed());
        // At the end of a run the progress bar stands at its maximum of 360.
        QCOMPARE(w.pb_Obliczenia_->value(), 360);
        QCOMPARE(w.mem_Oblicz_->toPlainText(), QStringLiteral("obliczenia zakończone"));
        QVERIFY(w.btn_Dane_->isEnabled());
        QVERIFY(w.btn_Zapisz_MN_->isEnabled());
        QVERIFY(!w.btn_Oblicz_->isEnabled());
        QVERIFY(w.btn_Przekroj_->isEnabled());
        QVERIFY(w.config_window->isVisible());
        QVERIFY(!w.data_window->Computation_Running());
        // The surface holds one more N level than level_count.
        QCOMPARE(int(State(w).surface.level_N.size()), State(w).surface.level_count + 1);
        // The axes meet at the picture origin; 72 blue meridians and the red
        // rings are drawn.
        const QImage& img = State(w).bmp_Wykres;
        // The point at the horizontal middle and three quarters of the way down is where the axes
        // meet, so it must not be white.
        QVERIFY(QColor(img.pixel(img.width() / 2, img.height() * 3 / 4)) != QColor(Qt::white));
        QVERIFY(Count_Colour(img, Qt::black) > 100);
        QVERIFY(Count_Colour(img, QColor(0, 0, 255)) > 500);
        QVERIFY(Count_Colour(img, QColor(255, 0, 0)) > 500);
        // The N axis goes up from the origin: 10 * 50 * sin 95° = 498 px.
        QCOMPARE(Count_Colour(State(w).bmp_Przekroj, Qt::white),
                 State(w).bmp_Przekroj.width() * State(w).bmp_Przekroj.height());
        // Dane -> OK clears the results and enables a new computation.
        QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
        // Confirming the data again must remove every result: no computed state, no save button, a
        // bar at 0 and no blue meridian pixels.
        QTest::mouseClick(w.data_window->btn_OK_Dane_, Qt::LeftButton);
        QVERIFY(!State(w).computed());
        QVERIFY(!w.btn_Zapisz_MN_->isEnabled());
        QCOMPARE(w.pb_Obliczenia_->value(), 0);
        QCOMPARE(Count_Colour(State(w).bmp_Wykres, QColor(0, 0, 255)), 0);
    }

    void results_file_equals_the_command_line_byte_for_byte() {
        QTemporaryDir dir;
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        f.Confirm_Grid(10, 20);
        QVERIFY(f.Compute(2));
        const QString window_file = dir.filePath(QStringLiteral("okno.txt"));
        TFileDialogSettings settings;
        QString start_dir;
        // Cancelling writes nothing and adds no line.
        w.file_dialog = Answer_With(QString(), &settings, &start_dir);
        QTest::mouseClick(w.btn_Zapisz_MN_, Qt::LeftButton);
        QCOMPARE(w.mem_Oblicz_->toPlainText(), QStringLiteral("obliczenia zakończone"));
        QCOMPARE(settings.title, QStringLiteral("Zapis do pliku"));
        QCOMPARE(settings.default_name, QStringLiteral("brelka"));
        QCOMPARE(settings.default_suffix, QStringLiteral("txt"));
        QCOMPARE(settings.filters, (QStringList{QStringLiteral("plik tekstowy (*.txt)"),
                                                QStringLiteral("wszystkie pliki (*)")}));
        QVERIFY(settings.save);
        // By default the program's own folder is offered while it can be written.
        QCOMPARE(start_dir, QCoreApplication::applicationDirPath());
        // An installed program's folder cannot be written: the documents folder.
        w.folder_writable = [](const QString& folder) {
            return folder != QCoreApplication::applicationDirPath();
        };
        w.file_dialog = Answer_With(QString(), nullptr, &start_dir);
        QTest::mouseClick(w.btn_Zapisz_MN_, Qt::LeftButton);
        QCOMPARE(start_dir, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // Clearing the hook gives the default writability check back to the following steps.
        w.folder_writable = nullptr;

        w.file_dialog = Answer_With(window_file);
        QTest::mouseClick(w.btn_Zapisz_MN_, Qt::LeftButton);
        QCOMPARE(w.mem_Oblicz_->toPlainText(),
                 QStringLiteral("obliczenia zakończone\nzapis do pliku zakończony"));

        const QString cli_file = dir.filePath(QStringLiteral("cli.txt"));
        QProcess cli;
        // The command-line program runs on the same example data with the same grid and one
        // thread, so both results can be compared byte for byte.
        cli.start(QStringLiteral(SKORVA_CLI),
                  {QStringLiteral("compute"),
                   QStringLiteral(SKORVA_SOURCE_DIR "/examples/default.txt"),
                   QStringLiteral("--grid"), QStringLiteral("10"), QStringLiteral("20"),
                   QStringLiteral("--threads"), QStringLiteral("1"), QStringLiteral("--results"),
                   cli_file});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray from_window = Read_All(window_file);
        // A size floor ensures the comparison is made on a full results file rather than on two
        // empty or truncated ones.
        QVERIFY(from_window.size() > 100000);
        QVERIFY(from_window == Read_All(cli_file));

        // A write that fails reports the error, adds no line and keeps the
        // earlier file.
        TErrors errors;
        // Arms a failure in the atomic write after 1000 bytes. It is disarmed right after the
        // click, before any check, so a failing check cannot leave later writes failing.
        atomic_write_test::Set_Failure_After_Bytes(1000);
        QTest::mouseClick(w.btn_Zapisz_MN_, Qt::LeftButton);
        atomic_write_test::Set_Failure_After_Bytes(-1);
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY(errors.texts[0].startsWith(
            QStringLiteral("Podczas działania programu wystąpił błąd: \r\n")));
        // Exactly one newline remains: the log still holds only its two lines.
        QCOMPARE(w.mem_Oblicz_->toPlainText().count(QLatin1Char('\n')), 1);
        // The failed write must leave the earlier file's bytes as they were.
        QVERIFY(Read_All(window_file) == from_window);
    }

    void results_dialog_starts_in_a_folder_that_can_be_written() {
        const QString program = QStringLiteral("/usr/bin"), documents = QStringLiteral("/d"),
                      home = QStringLiteral("/h");
        // Each row lists the folders that can be written, the documents path and the expected
        // start folder. The program folder wins when writable; then documents; then home. Home
        // also wins when the documents path is empty.
        const struct {
            QStringList writable;
            QString documents;
            QString expected;
        } cases[] = {
            {{program, documents, home}, documents, program}, // run from the build folder
            {{documents, home}, documents, documents},        // installed
            {{home}, documents, home},                        // no documents folder
            {{home}, QString(), home},                        // the system names none
        };
        for (const auto& c : cases) {
            // Writability for the row comes only from its list, so no real folder is touched.
            const auto can_write = [&](const QString& f) { return c.writable.contains(f); };
            QCOMPARE(Results_Start_Folder(program, c.documents, home, can_write), c.expected);
        }

        // The real check, on the file system: an existing temporary folder can be written; a
        // missing path and a plain file cannot.
        QTemporaryDir dir;
        QVERIFY(Folder_Writable(dir.path()));
        QVERIFY(!Folder_Writable(dir.filePath(QStringLiteral("missing"))));
        QFile file(dir.filePath(QStringLiteral("file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!Folder_Writable(file.fileName()));
    }

    void read_only_folder_is_not_writable() {
        // The root user may write even without the permission bit, so the check could not fail
        // there.
        if (geteuid() == 0) QSKIP("root writes into a read-only folder");
        QTemporaryDir dir;
        // Owner read and search only, with no write bit.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!Folder_Writable(dir.path()));
        // Write permission is given back so QTemporaryDir can remove the folder; the result is not
        // checked.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void failed_worker_assembles_nothing_and_gives_back_the_data_button() {
        TErrors errors;
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        f.Confirm_Grid(10, 20);
        // The probe throws at frame 100 inside the worker. The run still ends, so Compute returns
        // true, and the failure must be reported once as an error.
        w.worker_progress_probe = [](int frame) {
            if (frame == 100) throw std::bad_alloc();
        };
        QVERIFY(f.Compute(2));
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY(errors.texts[0].contains(QStringLiteral("za mało pamięci")));
        QVERIFY(!State(w).computed());
        QVERIFY(w.mem_Oblicz_->toPlainText().isEmpty());
        QVERIFY(w.btn_Dane_->isEnabled());
        QVERIFY(!w.btn_Zapisz_MN_->isEnabled());
        QVERIFY(!w.btn_Przekroj_->isEnabled());
        QVERIFY(!w.data_window->Computation_Running());
        QCOMPARE(Count_Colour(State(w).bmp_Wykres, Qt::white),
                 State(w).bmp_Wykres.width() * State(w).bmp_Wykres.height());
        // Confirming the data again leads to a computation that succeeds.
        w.worker_progress_probe = nullptr;
        QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
        QTest::mouseClick(w.data_window->btn_OK_Dane_, Qt::LeftButton);
        QVERIFY(f.Compute(2));
        QVERIFY(State(w).computed());
        QCOMPARE(w.pb_Obliczenia_->value(), 360);
    }

    void degenerate_surface_keeps_the_enabled_controls() {
        TErrors errors;
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        QTest::mouseClick(w.btn_Dane_, Qt::LeftButton);
        w.data_window->lbe_fck_->setText(QStringLiteral("0"));
        f.Confirm_Grid(10, 20);
        // When the data window refuses a zero strength the calculation stays disabled, and there
        // is nothing to test.
        if (!w.btn_Oblicz_->isEnabled())
            QSKIP("a zero concrete strength is refused by the data window");
        // One error is reported, yet the run is logged as finished and saving stays enabled; only
        // the section button and the computed state stay off.
        QVERIFY(f.Compute(1));
        QCOMPARE(errors.texts.size(), 1);
        QCOMPARE(w.mem_Oblicz_->toPlainText(), QStringLiteral("obliczenia zakończone"));
        QVERIFY(w.btn_Dane_->isEnabled());
        QVERIFY(w.btn_Zapisz_MN_->isEnabled());
        QVERIFY(!w.btn_Przekroj_->isEnabled());
        QVERIFY(!State(w).computed());
    }

    void resize_keeps_the_split_ratio_and_the_splitter_sets_it() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        w.resize(1100, 700);
        // The panel spans from its x of 165 to 2 pixels short of the window's edge, as at
        // start-up: 792 − 165 − 2 = 625. Here 1100 − 167 = 933. QTRY waits for the layout, which
        // follows the resize only after events are processed.
        QTRY_COMPARE(w.pnl_Wykres_->width(), 1100 - 165 - 2);
        const int pw = w.pnl_Wykres_->width();
        // The section picture keeps the ratio. With pw = 933: 933 × 284 / 625 = 423.96, which
        // rounds to 424.
        QCOMPARE(w.img_Przekroj_->width(), qRound(pw * 284.0 / 625.0));
        QCOMPARE(State(w).split_ratio, 284.0 / 625.0);
        QCOMPARE(State(w).bmp_Przekroj.size(), w.img_Przekroj_->size());
        QCOMPARE(State(w).bmp_Wykres.size(), w.img_Wykres_->size());
        // Chart, a 5-pixel splitter, section and a 2-pixel margin fill the panel. With 933 that
        // leaves 933 − 424 − 5 − 2 = 502 for the chart.
        QCOMPARE(w.img_Wykres_->width() + 5 + w.img_Przekroj_->width() + 2, pw);
        // In horizontal mode the origin is at half the section picture's height.
        QCOMPARE(State(w).origin_y, w.img_Przekroj_->height() / 2);
        // Dragging the splitter 100 pixels to the left widens the section
        // picture and sets a new ratio that the next resize keeps.
        const int before = w.img_Przekroj_->width();
        // The press lands 2 pixels into the splitter bar.
        QTest::mousePress(w.spt_Podziel_, Qt::LeftButton, {}, QPoint(2, 50));
        // A move with the left button held, built directly so it can reach −98, which is 100
        // pixels left of the press point and outside the bar. sendEvent delivers it at once.
        QMouseEvent move(QEvent::MouseMove, QPointF(-98, 50),
                         w.spt_Podziel_->mapToGlobal(QPointF(-98, 50)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.spt_Podziel_, &move);
        // The bar has moved with the pointer: the release is over it again.
        QCOMPARE(w.spt_Podziel_->x(), w.pnl_Wykres_->width() - 1 - before - 100 - 5);
        QTest::mouseRelease(w.spt_Podziel_, Qt::LeftButton, {}, QPoint(2, 50));
        QCOMPARE(w.img_Przekroj_->width(), before + 100);
        // The new ratio is the widened section width over the panel width, for example 524 / 933.
        QCOMPARE(State(w).split_ratio, double(before + 100) / pw);
        w.resize(900, 650);
        QTRY_COMPARE(w.pnl_Wykres_->width(), 900 - 165 - 2);
        // The next resize applies the dragged ratio. With 424 before: 733 × 524 / 933 = 411.67,
        // which rounds to 412.
        QCOMPARE(w.img_Przekroj_->width(), qRound(w.pnl_Wykres_->width() * State(w).split_ratio));
    }

    void configuration_window_hints_edits_and_close() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        Tfrm_Konfiguracja& c = *w.config_window;
        QCOMPARE(c.windowTitle(), QStringLiteral("Konfiguracja wykresów"));
        // The configuration window stays above the main window.
        QVERIFY(c.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(c.tb_zi_->toolTip(), QStringLiteral("skala osi x: 5"));
        QCOMPARE(c.tb_Alfa_->toolTip(), QStringLiteral("obrót w pionie: 95"));
        c.tb_Alfa_->setValue(96);
        QCOMPARE(c.tb_Alfa_->toolTip(), QStringLiteral("obrót w pionie: 96"));
        // A track bar change reaches the view settings at once, again in radians.
        QCOMPARE(w.config_window->view.rot_alfa, 96 * 0.017453292519943295769);
        c.tb_zi_->setValue(7);
        QCOMPARE(c.tb_zi_->toolTip(), QStringLiteral("skala x: 7"));
        QCOMPARE(w.config_window->view.scale_x, 7);

        // Up-downs set the track bars' maximum.
        c.ud_zj_->Set_Position(40);
        QCOMPARE(c.tb_zj_->maximum(), 40);
        // A maximum of 3 pulls a larger value down to 3, since QSlider clamps its value to its
        // range.
        c.ud_zk_->Set_Position(3);
        QCOMPARE(c.tb_zk_->maximum(), 3);
        QCOMPARE(c.tb_zk_->value(), 3);
        // One step up gives 21 in the edit, and the track bar's maximum follows.
        QTest::mouseClick(c.ud_zi_->btn_Up_, Qt::LeftButton);
        QCOMPARE(c.ed_zi_->text(), QStringLiteral("21"));
        QCOMPARE(c.tb_zi_->maximum(), 21);

        // Scale edits act on Enter only; a text that is not a number gives
        // the default.
        c.lbe_Skala_Wykresu_->setText(QStringLiteral("0,02"));
        // Without Enter the typed factor has no effect yet.
        QCOMPARE(w.config_window->view.chart_factor, 0.05);
        Press_Enter(c.lbe_Skala_Wykresu_);
        QCOMPARE(w.config_window->view.chart_factor, 0.02);
        c.lbe_Skala_Osi_Ukladu_->setText(QStringLiteral("x"));
        Press_Enter(c.lbe_Skala_Osi_Ukladu_);
        // "x" is no number, so the default of 50 is used.
        QCOMPARE(w.config_window->view.axis_factor, 50.0);
        c.lbe_Skala_Osi_OZ_->setText(QStringLiteral("0,2"));
        Press_Enter(c.lbe_Skala_Osi_OZ_);
        QCOMPARE(w.config_window->view.force_factor, 0.2);
        // A point where the comma belongs is not a number.
        c.lbe_Skala_Osi_OZ_->setText(QStringLiteral("0.3"));
        Press_Enter(c.lbe_Skala_Osi_OZ_);
        // The refused text gives the default of 0.1, not the 0.2 entered before it.
        QCOMPARE(w.config_window->view.force_factor, 0.1);

        // Grid edits: Enter sets both; without Enter the next redraw of a
        // section plot reads them.
        c.lbe_Dzialka_osX_->setText(QStringLiteral("250"));
        c.lbe_Dzialka_osY_->setText(QStringLiteral("abc"));
        Press_Enter(c.lbe_Dzialka_osY_);
        QCOMPARE(State(w).grid_x, 250.0);
        QCOMPARE(State(w).grid_y, 100.0);

        c.show();
        // Closing does not hide the configuration window.
        c.close();
        QVERIFY(c.isVisible());
    }

    void cuts_mode_switch_grid_and_load_circle() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        Tfrm_Konfiguracja& c = *w.config_window;
        // Before a computation the vertical mode still swaps the edits.
        QTest::mouseClick(w.rb_Pionowy_, Qt::LeftButton);
        QVERIFY(!w.btn_Przekroj_->isEnabled());
        QVERIFY(!w.lbe_MomX_->isEnabled() && w.lbe_Kat1_->isEnabled());
        // The vertical mode sets the Y grid to 1000 kN and renames its label.
        QCOMPARE(c.lbe_Dzialka_osY_->text(), QStringLiteral("1000"));
        QCOMPARE(State(w).grid_y, 1000.0);
        QCOMPARE(c.lbe_Dzialka_osY_->Label(), QStringLiteral("Podział Y [kN]"));
        // Back to horizontal before computing, so the cut below is horizontal.
        QTest::mouseClick(w.rb_Poziomy_, Qt::LeftButton);

        f.Confirm_Grid(10, 20);
        QVERIFY(f.Compute(2));
        // A force out of range is refused with the admissible limits.
        w.lbe_Sila_->setText(QStringLiteral("1e9"));
        QTest::mouseClick(w.btn_Przekroj_, Qt::LeftButton);
        // The refusal goes through the fixture's message seam, exactly once, and nothing is drawn.
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].startsWith(QStringLiteral("Nieprawidłowa wartość siły.")));
        QVERIFY(!State(w).horizontal_shown());

        w.lbe_Sila_->setText(QStringLiteral("500"));
        c.lbe_Dzialka_osX_->setText(QStringLiteral("0")); // read at the redraw: no grid lines
        QTest::mouseClick(w.btn_Przekroj_, Qt::LeftButton);
        QVERIFY(State(w).horizontal_shown());
        QCOMPARE(State(w).grid_x, 0.0);
        // The model receives the force as cut_N.
        QCOMPARE(w.model.cut_N, 500.0);
        // The load circle of 10 pixels around (MEdx, MEdy) = (50, 60).
        const QImage& s = State(w).bmp_Przekroj;
        const double k = w.config_window->view.chart_factor;
        // Pixel centre of the load circle. With k = 0.05 it lies 12.5 pixels right of the origin
        // (5 × 50 × 0.05) and 15 pixels above it (5 × 60 × 0.05).
        const int cx = qRound(5 * 50 * k + State(w).origin_x),
                  cy = qRound(State(w).origin_y - 5 * 60 * k);
        // The circle's centre stays white; only its ring is drawn.
        QCOMPARE(QColor(s.pixel(cx, cy)), QColor(Qt::white));
        bool green_ring = false;
        // Looks for the green ring colour a few pixels left of the centre, on the centre's row.
        for (int dx = -6; dx <= -4; ++dx)
            green_ring = green_ring || QColor(s.pixel(cx + dx, cy)) == QColor(0, 128, 0);
        QVERIFY(green_ring);
        QVERIFY(Count_Colour(s, QColor(0, 128, 0)) > 200);
        // The cut contour in 3-D.
        QVERIFY(Count_Colour(State(w).bmp_Wykres, QColor(0, 128, 0)) > 50);

        // Clicking the mode already chosen is no switch: the cut stays on show
        // and the grid spacing typed stays.
        const QImage shown = State(w).bmp_Przekroj;
        QTest::mouseClick(w.rb_Poziomy_, Qt::LeftButton);
        QVERIFY(State(w).horizontal_shown());
        QCOMPARE(c.lbe_Dzialka_osX_->text(), QStringLiteral("0"));
        QCOMPARE(State(w).grid_x, 0.0);
        QCOMPARE(State(w).bmp_Przekroj, shown);

        // The mode switch clears the shown cut at once and sets the grids.
        QTest::mouseClick(w.rb_Pionowy_, Qt::LeftButton);
        QVERIFY(!State(w).horizontal_shown() && !State(w).vertical_shown());
        QVERIFY(w.btn_Przekroj_->isEnabled());
        QCOMPARE(Count_Colour(State(w).bmp_Przekroj, Qt::white), s.width() * s.height());
        QCOMPARE(Count_Colour(State(w).bmp_Wykres, QColor(0, 128, 0)), 0);
        // The switch resets the typed X grid of 0 to 100.
        QCOMPARE(c.lbe_Dzialka_osX_->text(), QStringLiteral("100"));
        QCOMPARE(State(w).grid_x, 100.0);

        // The vertical cut: lime and maroon curves, origin lower down.
        QTest::mouseClick(w.btn_Przekroj_, Qt::LeftButton);
        QVERIFY(State(w).vertical_shown());
        // The vertical cut puts the origin at three quarters of the picture's height instead of
        // half.
        QCOMPARE(State(w).origin_y, w.img_Przekroj_->height() * 3 / 4);
        QVERIFY(Count_Colour(State(w).bmp_Przekroj, QColor(0, 255, 0)) > 50);
        QVERIFY(Count_Colour(State(w).bmp_Przekroj, QColor(128, 0, 0)) > 50);
        QVERIFY(Count_Colour(State(w).bmp_Wykres, QColor(0, 255, 0)) > 50);
        // A resize keeps the vertical plot's origin rule.
        w.resize(900, 700);
        // QTRY waits until the resize has been laid out and the origin moved.
        QTRY_COMPARE(State(w).origin_y, w.img_Przekroj_->height() * 3 / 4);
    }

    void drawing_fault_reported_once() {
        TErrors errors;
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        f.Confirm_Grid(10, 20);
        QVERIFY(f.Compute(2));
        Tfrm_Konfiguracja& c = *w.config_window;
        // An enormous chart factor makes the drawing fail, and that failure is reported once.
        c.lbe_Skala_Wykresu_->setText(QStringLiteral("1E15"));
        Press_Enter(c.lbe_Skala_Wykresu_);
        QCOMPARE(errors.texts.size(), 1);
        // An explicit redraw and a resize with the same settings must not repeat the report.
        State(w).Redraw_Charts();
        w.resize(850, 620);
        // Lets the resize events be processed before the count is checked.
        QTest::qWait(20);
        QCOMPARE(errors.texts.size(), 1);
        c.tb_Beta_->setValue(121); // a view setting changed: said again
        QCOMPARE(errors.texts.size(), 2);
        // A valid factor again draws without any new report.
        c.lbe_Skala_Wykresu_->setText(QStringLiteral("0,05"));
        Press_Enter(c.lbe_Skala_Wykresu_);
        QCOMPARE(errors.texts.size(), 2);
    }

    void closing_during_a_computation_does_not_crash() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        // A 50 × 100 grid on two threads keeps the computation running past the 30 ms wait.
        f.Confirm_Grid(50, 100);
        State(w).thread_count = 2;
        QTest::mouseClick(w.btn_Oblicz_, Qt::LeftButton);
        QVERIFY(w.Computation_Running());
        QVERIFY(w.data_window->Computation_Running());
        QTest::qWait(30);
        // Closing must stop the workers before it returns: afterwards nothing runs, no frame
        // exists and the log stays empty.
        w.close();
        QVERIFY(!w.Computation_Running());
        QVERIFY(!State(w).computed());
        for (const auto& frame : State(w).frames)
            QVERIFY(!frame);
        QVERIFY(w.mem_Oblicz_->toPlainText().isEmpty());
    }

    void saved_picture_is_in_the_format_its_name_names() {
        QTemporaryDir dir;
        TErrors errors;
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        TFileDialogSettings settings;
        struct Case {
            const char* name;
            QByteArray signature;
        };
        // The expected leading bytes of each format. "c.JPEG" checks that the extension is matched
        // regardless of case.
        const Case cases[] = {{"a.bmp", "BM"},
                              {"b.jpg", "\xFF\xD8\xFF"},
                              {"c.JPEG", "\xFF\xD8\xFF"},
                              {"d.png", "\x89PNG\r\n\x1A\n"}};
        for (const Case& c : cases) {
            const QString path = dir.filePath(QString::fromLatin1(c.name));
            // Settings are recorded on every pass; the checks below see those of the last dialog.
            w.file_dialog = Answer_With(path, &settings);
            // Triggering runs the save at once, so the file exists when the next line reads it.
            w.pumi_Zapisz_->trigger();
            QVERIFY2(Read_All(path).startsWith(c.signature), c.name);
            // Loading the file back must give the section picture's size.
            QImage back(path);
            QCOMPARE(back.size(), State(w).bmp_Przekroj.size());
        }
        // The dialog proposes jpg. The PNG entry exists and is not the last filter.
        QCOMPARE(settings.default_suffix, QStringLiteral("jpg"));
        QVERIFY(settings.filters.contains(QStringLiteral("Obraz PNG (*.png)")));
        QVERIFY(settings.filters.indexOf(QStringLiteral("Obraz PNG (*.png)")) <
                settings.filters.size() - 1);
        // It opens where the results dialog opens: the program's folder when
        // it can be written, else the documents folder.
        QString start_dir;
        // The cancelling answer only records the start folder and writes nothing.
        w.file_dialog = Answer_With(QString(), nullptr, &start_dir);
        w.pumi_Zapisz_->trigger();
        QCOMPARE(start_dir, QCoreApplication::applicationDirPath());
        // Same fallback rule as the results dialog: with the program's folder unwritable, the
        // documents folder is offered.
        w.folder_writable = [](const QString& folder) {
            return folder != QCoreApplication::applicationDirPath();
        };
        w.pumi_Zapisz_->trigger();
        QCOMPARE(start_dir, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        w.folder_writable = nullptr;
        // None of the saves or cancels so far reported an error.
        QVERIFY(errors.texts.isEmpty());
        // GIF is refused, never written mislabelled.
        const QString gif = dir.filePath(QStringLiteral("e.gif"));
        w.file_dialog = Answer_With(gif);
        w.pumi_Zapisz_->trigger();
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY(errors.texts[0].contains(QStringLiteral("GIF")));
        QVERIFY(!QFile::exists(gif));
        // GIF is not offered at all.
        for (const QString& filter : settings.filters)
            QVERIFY2(!filter.contains(QStringLiteral("gif"), Qt::CaseInsensitive),
                     qPrintable(filter));
        // A name typed without an extension gets the one of the type chosen,
        // and that type decides the format.
        struct Typed {
            // The filter index the dialog returns, the file that must appear and its expected
            // leading bytes.
            int filter;
            const char* written;
            QByteArray signature;
        };
        const Typed typed[] = {
            {0, "f.bmp", "BM"}, {3, "g.png", "\x89PNG\r\n\x1A\n"}, {4, "h.jpg", "\xFF\xD8\xFF"}};
        for (const Typed& t : typed) {
            const QString written = dir.filePath(QString::fromLatin1(t.written));
            // The answer is the path with its extension cut off, as a user would type it.
            const QString name = written.left(written.lastIndexOf(QLatin1Char('.')));
            w.file_dialog = [name, t](const TFileDialogSettings&, const QString&) {
                return std::optional<TFileChoice>(TFileChoice{name, t.filter});
            };
            w.pumi_Zapisz_->trigger();
            QVERIFY2(Read_All(written).startsWith(t.signature), t.written);
            // The extensionless name itself must not be created.
            QVERIFY(!QFile::exists(name));
        }
        // The only error is still the refused GIF.
        QVERIFY(errors.texts.size() == 1);
        // Cancel writes nothing.
        w.file_dialog = Answer_With(QString());
        w.pumi_Zapisz_->trigger();
        // Seven files: a, b, c and d, then f, g and h. The cancel adds none.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 7);
    }

    void printing_without_a_printer_offers_a_pdf_page() {
        QTemporaryDir dir;
        TErrors errors;
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        const QString pdf = dir.filePath(QStringLiteral("strona.pdf"));
        QStringList questions;
        // No printer, so printing asks whether to write a PDF page instead.
        w.printer_available = [] { return false; };
        w.ask_question = [&](const QString& q) {
            questions << q;
            // Declining must ask exactly once and write nothing.
            return false;
        };
        w.file_dialog = Answer_With(pdf);
        w.pumi_Drukuj_->trigger();
        QCOMPARE(questions.size(), 1);
        QVERIFY(!QFile::exists(pdf));
        w.ask_question = [](const QString&) { return true; };
        w.pumi_Drukuj_->trigger();
        QVERIFY(errors.texts.isEmpty());
        QVERIFY(Read_All(pdf).startsWith("%PDF"));
        // Besides the PDF itself, no file with ".part" added to its name may remain.
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));

        // One page; the picture at its pixel size, magnified by 600 div the
        // screen's dpi.
        QProcess info;
        // pdfimages lists the images in the PDF. Without it the layout checks are skipped.
        info.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        if (!info.waitForFinished(20000) || info.exitCode() != 0)
            QSKIP("pdfimages (poppler-utils) is not available");
        const QStringList lines =
            QString::fromLatin1(info.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The list starts with two header lines, so the first image is on index 2.
        QVERIFY(lines.size() >= 3);
        // simplified() squeezes the padding, so single spaces separate the columns: page at 0,
        // width at 3, height at 4, x-ppi at 12.
        const QStringList cols = lines[2].simplified().split(QLatin1Char(' '));
        QCOMPARE(cols[0], QStringLiteral("1")); // page 1
        QCOMPARE(cols[3].toInt(), State(w).bmp_Przekroj.width());
        QCOMPARE(cols[4].toInt(), State(w).bmp_Przekroj.height());
        // Integer division: at 96 dpi, k = 600 / 96 = 6, and the x-ppi must be 600 / 6 = 100.
        const int k = 600 / w.logicalDpiX();
        QCOMPARE(cols[12].toInt(), qRound(600.0 / k)); // x-ppi
    }

    void english_flag_twice_and_back() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        Tfrm_Konfiguracja& c = *w.config_window;
        // A second click on the English flag keeps language 1, and each click still clears the
        // log.
        for (int i = 0; i < 2; ++i) {
            w.mem_Oblicz_->appendPlainText(QStringLiteral("line"));
            QTest::mouseClick(w.img_English_, Qt::LeftButton);
            QCOMPARE(State(w).language, 1);
            QVERIFY(w.mem_Oblicz_->toPlainText().isEmpty());
        }
        QCOMPARE(w.windowTitle(), QStringLiteral("N-M interaction surface"));
        // The application title follows the language, as the window caption does.
        QCOMPARE(TExcept::Title(), QStringLiteral("N-M interaction surface"));
        // The application title is not Qt's display name: the X11 platform
        // would append that to every caption ("Data;   Section: — N-M
        // interaction surface"). Unset, the display name is the plain
        // application name.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QCOMPARE(w.data_window->windowTitle(), QStringLiteral("Data;   Section:"));
        QCOMPARE(w.btn_Oblicz_->text(), QStringLiteral("Calculate"));
        QCOMPARE(w.btn_Dane_->text(), QStringLiteral("Data"));
        QCOMPARE(w.gbx_Przekroj_->title(), QStringLiteral(" Section "));
        QCOMPARE(w.rb_Pionowy_->text(), QStringLiteral("vertical"));
        QCOMPARE(w.btn_Przekroj_->text(), QStringLiteral("Draw section"));
        QCOMPARE(w.pumi_Zapisz_->text(), QStringLiteral("Save"));
        QCOMPARE(w.pumi_Raport_->text(), QStringLiteral("PDF report..."));
        QCOMPARE(w.img_LogoMVL_->toolTip(), QStringLiteral("MVL QRN, click for info"));
        QCOMPARE(w.data_window->Language(), 1);
        // Qt's own dialogs: their texts and the names of file types in English.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Look in:"));
        QCOMPARE(QLocale().language(), QLocale::English);
        QCOMPARE(c.tb_zi_->toolTip(), QStringLiteral("x scale: 5"));
        // The hint is compared exactly as the program writes it.
        QCOMPARE(c.tb_Beta_->toolTip(), QStringLiteral("horizonatal rotate: 120"));
        c.tb_zi_->setValue(6);
        QCOMPARE(c.tb_zi_->toolTip(), QStringLiteral("x scale: 6"));
        // Texts outside the table stay as designed.
        QCOMPARE(w.lbe_MomX_->Label(), QStringLiteral("MEdx  [kNm]"));
        QCOMPARE(w.img_English_->toolTip(), QStringLiteral("english version"));

        // In vertical mode the language sets the Y grid label to pair 12 and
        // the next mode switch to pair 13 (clicking the mode already chosen is
        // no switch).
        QTest::mouseClick(w.rb_Pionowy_, Qt::LeftButton);
        // In vertical mode the English Y grid label is shown.
        QCOMPARE(c.lbe_Dzialka_osY_->Label(), QStringLiteral("Grid Y [kN]"));
        QTest::mouseClick(w.img_Polski_, Qt::LeftButton);
        QCOMPARE(c.lbe_Dzialka_osY_->Label(), QString::fromUtf8(Lang_Text(12, 0)));
        QTest::mouseClick(w.rb_Pionowy_, Qt::LeftButton);
        // A click on the mode already chosen leaves the label from pair 12. Only leaving and
        // choosing vertical again switches it to pair 13.
        QCOMPARE(c.lbe_Dzialka_osY_->Label(), QString::fromUtf8(Lang_Text(12, 0)));
        QTest::mouseClick(w.rb_Poziomy_, Qt::LeftButton);
        QTest::mouseClick(w.rb_Pionowy_, Qt::LeftButton);
        QCOMPARE(c.lbe_Dzialka_osY_->Label(), QString::fromUtf8(Lang_Text(13, 0)));
        QCOMPARE(w.windowTitle(), QStringLiteral("Powierzchnia interakcji N-M"));
        QCOMPARE(TExcept::Title(), QStringLiteral("Powierzchnia interakcji N-M"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QCOMPARE(c.tb_zi_->toolTip(), QStringLiteral("skala x: 6"));
        QCOMPARE(c.windowTitle(), QStringLiteral("Konfiguracja wykresów"));
        QCOMPARE(c.lbe_Skala_Osi_Ukladu_->Label(), QStringLiteral("współ. skali osi układu"));
        // ... and back in Polish (Qt's translation of its own texts).
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Szukaj w:"));
        QCOMPARE(QLocale().language(), QLocale::Polish);
        // Restores the application title the language switch replaced.
        TExcept::Set_Title(QStringLiteral("Skorva N-M"));
    }

    // English mode: every text a window or dialog shows is English. The
    // walk lists the visible texts of each window, the unit dialog and the
    // file dialogs, and looks for Polish letters and common Polish words.
    void english_mode_shows_no_polish_text() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        // A finished computation enables the save and section controls, so their texts are visible
        // to the walk.
        f.Confirm_Grid(10, 10);
        QVERIFY(f.Compute(1));
        QTest::mouseClick(w.img_English_, Qt::LeftButton);
        QStringList found;
        auto Check = [&found](const QString& where, const QStringList& texts) {
            for (const QString& t : texts)
                if (Looks_Polish(t)) found << where + QStringLiteral(": ") + t;
        };
        // The Polish flag is skipped; its hint names the Polish version.
        Check(QStringLiteral("main window"), Visible_Texts(&w, {w.img_Polski_}));
        Check(QStringLiteral("data window"), Visible_Texts(w.data_window));
        Check(QStringLiteral("configuration window"), Visible_Texts(w.config_window));
        Check(QStringLiteral("unit dialog"), Visible_Texts(w.data_window->unit_dialog));
        // The file dialogs, each cancelled: title, default name, filters.
        std::vector<TFileDialogSettings> dialogs;
        auto Collect = [&dialogs](const TFileDialogSettings& s) {
            dialogs.push_back(s);
            return std::optional<TFileChoice>();
        };
        w.data_window->file_dialog = Collect;
        // Both hooks feed one list. The main window's hook drops the start folder it receives.
        w.file_dialog = [&](const TFileDialogSettings& s, const QString&) { return Collect(s); };
        QTest::mouseClick(w.data_window->btn_Zapisz_, Qt::LeftButton);
        QTest::mouseClick(w.data_window->btn_Wczytaj_, Qt::LeftButton);
        QTest::mouseClick(w.data_window->btn_Otworz_DXF_, Qt::LeftButton);
        QTest::mouseClick(w.btn_Zapisz_MN_, Qt::LeftButton);
        w.pumi_Zapisz_->trigger();
        w.pumi_Raport_->trigger();
        w.printer_available = [] { return false; };
        w.ask_question = [](const QString&) { return true; };
        // With no printer and the question answered yes, printing opens one more file dialog, for
        // the PDF.
        w.pumi_Drukuj_->trigger();
        QCOMPARE(dialogs.size(), std::size_t(8)); // the report asks for loads and a name
        for (const TFileDialogSettings& d : dialogs)
            Check(QStringLiteral("file dialog ") + d.title,
                  QStringList{d.title, d.default_name} + d.filters);
        // Every Polish-looking text found is listed in the failure message, with the window it
        // came from.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // The same walk in Polish finds what it looks for (the walk works).
        QTest::mouseClick(w.img_Polski_, Qt::LeftButton);
        // The same walk in Polish must find at least three Polish texts in the unit dialog.
        const QStringList polish = Visible_Texts(w.data_window->unit_dialog);
        QVERIFY(std::count_if(polish.begin(), polish.end(), Looks_Polish) >= 3);
        TExcept::Set_Title(QStringLiteral("Skorva N-M"));
    }

    void section_picture_cursor_follows_the_button() {
        TMainFixture f;
        Tfrm_Skorva3D& w = *f.window;
        // The section picture shows a cross until pressed, a move cursor while a button is held,
        // and the cross again after release.
        QCOMPARE(w.img_Przekroj_->cursor().shape(), Qt::CrossCursor);
        QTest::mousePress(w.img_Przekroj_, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(w.img_Przekroj_->cursor().shape(), Qt::DragMoveCursor);
        QTest::mouseRelease(w.img_Przekroj_, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(w.img_Przekroj_->cursor().shape(), Qt::CrossCursor);
        // The chart picture shows a cross as well.
        QCOMPARE(w.img_Wykres_->cursor().shape(), Qt::CrossCursor);
    }
};

int main(int argc, char** argv) {
    // TExcept serves as the application object here, and the title is set once before any test
    // slot runs.
    TExcept app(argc, argv);
    TExcept::Set_Title(QStringLiteral("Skorva N-M"));
    TestMainWindow test;
    // Each suite returns its count of failed tests. The sum is the exit code, zero only when every
    // suite passes.
    int failed = QTest::qExec(&test, argc, argv);
    failed += Run_Drawing_Tests(argc, argv);
    failed += Run_Report_Window_Tests(argc, argv);
    failed += Run_Loads_Window_Tests(argc, argv);
    return failed;
}

#include "test_main_window.moc"

#pragma once
// The data window: materials, grid divisions, bars, the contour table, the
// section preview, data files and drawing import; and the one error handler
// of the program (TExcept).
//
// Every change of section (default section, data file, drawing) is one
// transaction: the new contour, box and texts are read, converted, centred
// and put into the model by Fill_Model first; only when all of that worked
// are the window's edits, box, bar count, contour table, OK button and
// preview replaced. A failure leaves all of them, and the model, as they
// were, and is shown once.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "files/loads_element.h"
#include "files/unt_dxf.h"
#include "files/unt_pliki.h"
#include "model/unt_struktury.h"
#include "text/skorva_error.h"
#include "ui/common/file_dialog.h"
#include "ui/common/window_look.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class QFrame;
class TCaption_Edit;
class Tfrm_Jednostka;

// What the unit dialog answers for a drawing: metres per drawing unit, and
// the layer whose circles are the bars (empty: none, the bars stay as they are).
struct TDxfUnitChoice {
    double scale = 1.0;
    std::string bars_layer;
};

// The program's error handler. Qt does not let an exception leave an event
// handler, so whatever a handler threw is caught here (and the window's own
// handlers catch and hand over through Show_Error), shown, and the program
// goes on; the operation that failed is abandoned where it failed.
class TExcept : public QApplication {
public:
    TExcept(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Shows "Podczas działania programu wystąpił błąd: " CR LF + message in a
    // plain message box; the prefix is Polish in both languages.
    static void Show_Error(const QString& message);
    // The same for an exception, worded in the language chosen with the flags.
    static void Show_Error(const std::exception& e);
    // An exception's message in the language chosen with the flags.
    static QString Message_Text(const std::exception& e);
    // The language of the messages: 0 Polish (at start), 1 English; set with
    // the main window's flags through Set_Language.
    static int language;
    // Sets the language of the messages and of Qt's own texts in the standard
    // dialogs ("Look in", "Cancel", "Yes"): Polish from Qt's translation
    // qtbase_pl, English as Qt writes them; Qt's default locale follows, so
    // the file dialogs name the types of files in that language too. False
    // when the Polish translation is not installed (Qt's texts then stay
    // English).
    static bool Set_Language(int language);
    static QString Error_Text(const QString& message);
    // Test seam: when set, Show_Error hands the whole box text (prefix, CR LF
    // and message) to it instead of opening a box.
    static std::function<void(const QString&)> error_sink;
    // The application title, the caption of the program's message boxes
    // ("Skorva N-M" at start, text pair 0 after a language switch). It is not
    // Qt's display name: the X11 platform appends that to every window
    // caption ("Powierzchnia interakcji N-M — Skorva N-M"), and the captions
    // are the windows' own texts.
    static QString Title();
    static void Set_Title(const QString& title);

private:
    static QString title_;
};

// Runs f and hands anything it throws to the error handler.
template <class F> void Run_Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        TExcept::Show_Error(e);
    } catch (...) {
        TExcept::Show_Error(Skorva_Error(Err::unknown_error));
    }
}

// A plain message box with an OK button (information, not an error).
void Show_Plain_Message(QWidget* owner, const QString& text);

// A caption above an integer edit with its up-down arrows. The number cannot
// be typed over (the arrows and keys step it), it is shown without digit
// grouping, and the edit and its up-down are one control.
class TLabeledSpin : public QWidget {
public:
    TLabeledSpin(const QString& caption, int minimum, int maximum, int step, int value,
                 QWidget* parent);
    QLabel* label;
    QSpinBox* spin;
    QString text() const;
};

// The picture of the section preview: paints the stored image and reports
// mouse moves in its pixels.
class TPreviewPicture : public QWidget {
public:
    explicit TPreviewPicture(QWidget* parent);
    QImage bmp;
    std::function<void(int, int)> on_mouse_move;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
};

class Tfrm_Dane : public QWidget {
    Q_OBJECT
public:
    // Sets up the default section and fills the model with it.
    Tfrm_Dane(TGlobal& model, QWidget* owner);
    ~Tfrm_Dane() override;

    // While workers run the model must not change: OK, load, import and the
    // grid divisions are disabled (the OK state the window had is kept and
    // comes back afterwards).
    void Set_Computation_Running(bool running);
    bool Computation_Running() const { return computation_running; }
    void Apply_Language(int language);
    int Language() const { return language; }

    // Operations of the window.
    void Set_Default_Section();
    void Create_Bar_Editors();
    // Shows as many bar editors as the bar count says.
    void Update_Bar_Editors();
    // A change of divisions rebuilds the model's grid and centroid at once
    // (not while workers run); a grid that cannot be built is reported once
    // per input and leaves the model as it was. Shows the centroid.
    void Apply_Divisions();
    // The editors, the divisions and the preview after any change.
    void Refresh();
    void Fill_Contour_Table();
    void Draw_Preview();
    static QColor Dxf_Colour(int colour);
    // The window's texts and box as Fill_Model takes them (bar rows 1..N of
    // the bar count).
    TDataTexts Collect_Texts() const;
    // Fills the model from the window; raises and leaves the model unchanged
    // when a value does not convert or the grid has no inside cell.
    bool Fill_Model();
    bool OK_Allowed() const { return ok_enabled; }
    // The section as a data file: the texts as typed and the model's contour.
    TDataFile Section_File() const;
    // Every bar's area set to `area` (cm², a bar editor's text) and the
    // section taken in as OK takes it: the model refilled in one step (a
    // failure raises with the model and the editors as they were), then
    // Data_Confirmed; the window stays shown or hidden. False, with nothing
    // changed, while the section cannot change (workers running, OK disabled).
    bool Set_Bar_Areas(const std::string& area);

    // Event handlers.
    void btn_OK_Dane_Click();
    void btn_Anuluj_Click();
    void btn_Pokaz_Click();
    void btn_Wczytaj_Click();
    void btn_Zapisz_Click();
    void btn_Otworz_DXF_Click();
    void img_LogoMVL_Click();
    void lbe_podz_Change();
    void lbe_licz_pret_Change();
    void img_Przekroj_MouseMove(int X, int Y);
    // true when the key was handled here (Down or Delete in the last row).
    bool sgd_Przekroj_KeyDown(int key);

    // Seams for the tests: the file dialogs and the drawing-unit question
    // (nullopt = cancelled). By default they run the real dialogs.
    std::function<std::optional<TFileChoice>(const TFileDialogSettings&)> file_dialog;
    // Asks the drawing unit and the bar layer for a drawing (its header's unit,
    // its size and its layers with circles are offered): what the unit dialog
    // shows when it is closed, by its button or otherwise.
    std::function<TDxfUnitChoice(const TDxfContent&)> ask_dxf_unit;
    // The name (without folders) of the data file or drawing last read, for
    // the report's page of the section; empty for the built-in section.
    QString data_file_name;
    // The file of data_file_name once "Zastosuj" of the bar design has
    // replaced its bars: the section is no longer that file's. Empty after a
    // file is read or a drawing imported.
    QString modified_from;
    // The loads window's part of an XML data file: what it holds to save
    // (nothing: no element), and what a file read brings (called only for a
    // file that holds the element, after the section has been taken in).
    std::function<std::optional<TLoads_Element>()> loads_to_save;
    std::function<void(const TLoads_Element&)> loads_loaded;

    // Controls (the window's published controls).
    QFrame* pnl_Beton_;
    QLabel* lbl_Beton_;
    TCaption_Edit* lbe_fck_;
    TCaption_Edit* lbe_wsp_;
    QFrame* pnl_Podzial_;
    QLabel* lbl_Podzialy_;
    TLabeledSpin* lbe_podzX_;
    QSpinBox* upd_podzX_; // the up-down of lbe_podzX_
    TLabeledSpin* lbe_podzY_;
    QSpinBox* upd_podzY_;
    QFrame* pnl_Stal_;
    QLabel* lbl_Stal_;
    TCaption_Edit* lbe_fyd_;
    TCaption_Edit* lbe_Es_;
    TLabeledSpin* lbe_licz_pret_;
    QSpinBox* upd_licz_pret_;
    QPushButton* btn_Pokaz_;
    QLabel* lbl_num_pret_;
    QLabel* lbl_wspX_;
    QLabel* lbl_wspY_;
    QLabel* lbl_pole_;
    QScrollArea* scb_Prety_;
    QTableWidget* sgd_Przekroj_;
    QPushButton* btn_Otworz_DXF_;
    QPushButton* btn_Wczytaj_;
    QPushButton* btn_Zapisz_;
    QPushButton* btn_OK_Dane_;
    QPushButton* btn_Anuluj_;
    QFrame* pnl_LogoMVL_;
    TClick_Picture* img_LogoMVL_;
    QLabel* lbl_x_sc_;
    QLabel* lbl_y_sc_;
    QFrame* pnl_Przekroj_;
    TPreviewPicture* img_Przekroj_;
    Tfrm_Jednostka* unit_dialog;

    std::array<QLabel*, max_bars> lbl_pret{};
    std::array<std::array<QLineEdit*, 3>, max_bars> edt_pret{};

    // The preview's last scale and origin (pixels per metre; org_y counts
    // from the bottom edge).
    int org_x = 0, org_y = 0;
    double box_Xmin = 0.0, box_Ymin = 0.0, box_Xmax = 0.0, box_Ymax = 0.0;
    double px_per_m = 1.0, px_per_m_x = 1.0, px_per_m_y = 1.0;

signals:
    // OK pressed and the model refilled: the main window enables its
    // calculation, clears its results and redraws.
    void Data_Confirmed();
    // Cancel pressed: the main window disables its calculation and shows its
    // configuration window again. The title-bar close only hides the window
    // and emits nothing.
    void Data_Cancelled();
    // A drawing was imported whose contour does not close: the model now
    // holds the broken contour, so the main window disables its calculation
    // (as OK is disabled here).
    void Contour_Broken();
    // The section the window holds changed without OK (a file read, a
    // drawing imported, a material, division, bar count or bar typed):
    // results of the confirmed section may no longer describe what it shows.
    void Section_Edited();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Every paint of the window brings the bar editors and the preview up to
    // date, just after the paint (an error box must not open inside one).
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter presses the focused button, or "Pokaż przekrój" elsewhere.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The steps of the constructor.
    void Set_Up_Window();
    void Create_Material_Controls();
    void Create_Bar_Controls();
    void Create_Section_Controls();
    void Create_Preview();
    void Connect_Controls();
    void Initial_State();

    // Centres the contour and its box on the box centre and puts everything
    // into the model; raises (nothing changed) on failure.
    void Centre_And_Fill(TDataTexts& texts, TContour& contour);
    // Replaces the window's state by a section the model already holds.
    void Commit_Section(const TDataTexts& texts, bool load_materials_and_bars);
    void Set_OK_Enabled(bool enabled);
    void Update_Enabled();
    void Set_Bar_Count(int count);
    TDxfUnitChoice Run_Unit_Dialog(const TDxfContent& drawing);
    // Puts bar texts into the bar editors and the bar count.
    void Load_Bar_Texts(const TDataTexts& texts);
    void Report_Once(QString& last_key, const QString& key, const QString& message);

    TGlobal& model;
    int language = 0;
    bool ok_enabled = true;
    bool computation_running = false;
    bool creating = true;
    bool paint_refresh_pending = false;
    int save_filter_index = 0; // each dialog keeps the type last selected in it
    int open_filter_index = 0;
    int dxf_filter_index = 0;
    long contour_version = 0;   // counts committed sections, for the report-once keys
    QString last_preview_fault; // key of the preview fault last reported
    QString last_grid_fault;    // key of the grid fault last reported
};

// The texts of the window's file dialogs.
namespace dane_dialogs {
TFileDialogSettings Save_Data_Settings(int filter_index, int language);
TFileDialogSettings Open_Data_Settings(int filter_index, int language);
TFileDialogSettings Open_Drawing_Settings(int filter_index, int language);
} // namespace dane_dialogs

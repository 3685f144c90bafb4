#pragma once
// The main window: the data and configuration windows, the computation of
// the 360 frames by the workers, the assembled surface, the cuts, the two
// drawings and the outputs (results file, printed and saved picture).
//
// The window owns everything that lives longer than one operation; the
// section model is owned by the application and passed in by reference.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QLabel>
#include <QWidget>

#include "compute/unt_watek_oblicz.h"
#include "draw/drawing_3d.h"
#include "draw/paper_plots.h"
#include "model/unt_struktury.h"
#include "report/report.h"
#include "surface/check.h"
#include "surface/cut_horizontal.h"
#include "surface/cut_vertical.h"
#include "surface/surface.h"
#include "ui/common/window_look.h"
#include "ui/data/unt_dane.h"

class QAction;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TCaption_Edit;
class Tfrm_Konfiguracja;
class Tfrm_Obciazenia;

// A picture that paints a stored image (never draws by itself) and hands
// its mouse events on.
class TImage_Box : public QWidget {
public:
    TImage_Box(QWidget* parent, const QImage* image);
    std::function<void(QMouseEvent*)> on_mouse_down, on_mouse_up;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage* image_;
};

// The bar between the two drawings; dragging it moves the split.
class TSplitter_Bar : public QWidget {
public:
    explicit TSplitter_Bar(QWidget* parent);
    std::function<void(int dx)> on_drag; // while the button is held
    std::function<void()> on_moved;      // when it is let go

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int press_x_ = 0;
    bool dragging_ = false;
};

class Tfrm_Skorva3D : public QWidget {
    Q_OBJECT
public:
    // Creates the data window (which fills the model with its default
    // section) and the configuration window.
    explicit Tfrm_Skorva3D(TGlobal& model, QWidget* parent = nullptr);
    ~Tfrm_Skorva3D() override;

    TGlobal& model;
    Tfrm_Dane* data_window = nullptr;
    Tfrm_Konfiguracja* config_window = nullptr;
    Tfrm_Obciazenia* loads_window = nullptr; // the design loads, the column and their check

    // Controls.
    QPushButton* btn_Dane_;
    QPushButton* btn_Oblicz_;
    QPushButton* btn_Zapisz_MN_;
    QPushButton* btn_Obciazenia_; // "Obciążenia...": opens the loads window
    QLabel* pnl_LogoMVL_;
    TClick_Picture* img_LogoMVL_;
    QProgressBar* pb_Obliczenia_;
    QLabel* pnl_Polski_;
    TClick_Picture* img_Polski_;
    QLabel* pnl_English_;
    TClick_Picture* img_English_;
    QPlainTextEdit* mem_Oblicz_;
    QGroupBox* gbx_Przekroj_;
    QRadioButton* rb_Poziomy_;
    TCaption_Edit* lbe_MomX_;
    TCaption_Edit* lbe_MomY_;
    TCaption_Edit* lbe_Sila_;
    QLabel* lbl_Kreska_;
    QRadioButton* rb_Pionowy_;
    TCaption_Edit* lbe_Kat1_;
    TCaption_Edit* lbe_Kat2_;
    QPushButton* btn_Przekroj_;
    // "TEST", never shown: computes frame 0 on its own and changes nothing
    // of the window (a developer's check the window has always carried).
    QPushButton* btn_test_katow_;
    QWidget* pnl_Wykres_;
    TImage_Box* img_Wykres_;
    TSplitter_Bar* spt_Podziel_;
    TImage_Box* img_Przekroj_;
    QMenu* pum_Przekroj_;
    QAction* pumi_Drukuj_;
    QAction* pumi_Zapisz_;
    QAction* pumi_Raport_;     // "Raport PDF...": the calculation report of the computed surface
    QAction* pumi_Obciazenia_; // "Obciążenia...": the loads window
    QTimer* tim_Stoper_;

    // Seams for the tests. The file dialogs (nullopt = cancelled; directory
    // is where the dialog starts), the questions (true = yes), the plain
    // messages (when set, they go there instead of a box) and whether a
    // printer exists. By default they use the real dialogs and the system.
    std::function<std::optional<TFileChoice>(const TFileDialogSettings&, const QString& directory)>
        file_dialog;
    std::function<bool(const QString&)> ask_question;
    std::function<void(const QString&)> message_sink;
    std::function<bool()> printer_available;
    // Whether a folder can be written (default Folder_Writable).
    std::function<bool(const QString&)> folder_writable;
    // Called in a worker thread after each frame, before its progress step;
    // whatever it throws fails that worker (as running out of memory would).
    std::function<void(int frame)> worker_progress_probe;

    bool Computation_Running() const { return shown == TShown::computing; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's state is its own; the window tests read and set it
    // through this one friend (tests/ui_main/ui_main_fixture.h).
    friend struct TSkorva3D_Test_Access;

    // What the window shows. The phases follow one another: nothing (no
    // data confirmed, or the last computation failed or was dropped), the
    // computation running (only its progress), the surface, and the surface
    // with one cut, horizontal or vertical, as the chosen mode makes.
    enum class TShown { nothing, computing, surface, horizontal_cut, vertical_cut };
    TShown shown = TShown::nothing;
    // The surface has been computed and assembled (a cut may be on show).
    bool Surface_Ready() const;

    int language = 0; // 0 Polish, 1 English
    bool show_about_once = true;
    double split_ratio = 0.0; // width of img_Przekroj_ / width of pnl_Wykres_
    QImage bmp_Wykres;        // the 3-D drawing, the size of img_Wykres_
    QImage bmp_Przekroj;      // the section drawing, the size of img_Przekroj_

    // The grid spacings of the section plots (kNm, or kN along N); the view
    // settings of both drawings are the configuration window's. A mode starts
    // at grid_moment across and grid_moment (horizontal cut) or grid_force
    // (vertical cut) up; an edit that is not a number counts as the same.
    static constexpr double grid_moment = 100.0, grid_force = 1000.0;
    double grid_x = grid_moment, grid_y = grid_moment;
    int origin_x = 0, origin_y = 0; // origin of the section plot, pixels

    // Computation.
    // The section as it was when the frames were computed: the outputs made
    // from the frames take their section from here, never from the data
    // window, which may have loaded another section since without OK.
    struct TComputed_Section {
        TGlobal model;
        QString name;          // the data file's or drawing's name, empty for the built-in one
        QString modified_from; // the file whose bars "Zastosuj" replaced, else empty
        TDataTexts texts;      // the data window's texts at that moment
        // The bar design applied to this section ("Zastosuj"), for the report.
        std::shared_ptr<const TBar_Design> design;
    };
    TComputed_Section Section_Now() const;
    // The data window or the model differ from `section`.
    bool Differs_From(const TComputed_Section& section) const;
    std::optional<TComputed_Section> computed_section_;
    // The section as the data window's OK (or "Zastosuj") last took it in.
    std::optional<TComputed_Section> confirmed_section_;
    // The bar design last applied, with the section it made; it goes with
    // that section into the computation and the report while they agree.
    std::optional<TComputed_Section> applied_design_;
    // The data window or the model now differ from the computed section.
    bool Section_Changed_Since_Computed() const;
    // The surface of the section the data window holds is computed;
    // otherwise asks, as the loads window's check does, whether to compute
    // it now (yes: the computation starts, or the data must be confirmed
    // first) and answers false.
    bool Current_Surface_Or_Ask();
    // Every bar's area set to `area` (cm²) in the data window, the section
    // taken in as OK takes it, `design` kept with it, and the surface
    // computed again. False when the section cannot change now.
    bool Apply_Design(const std::string& area, std::shared_ptr<const TBar_Design> design);
    // The report of the computed section: its name, the design applied to it,
    // the date and language; the loads and the column from `input`. Adds the
    // verdict and the file to the memo.
    std::vector<TLoadCheck> Write_Section_Report(const std::string& path, TReport_Input input);
    TTabRamka frames;
    int thread_count = 1;
    TSurface surface;
    THorizontalCut horizontal_cut;
    TVerticalCut vertical_cut;

    // Event handlers and operations (the connections of Connect_Controls).
    void FormActivate();
    void FormResize();
    void FormClose();
    void spt_Podziel_Moved();
    void btn_Dane_Click();
    void btn_Oblicz_Click();
    void tim_Stoper_Timer();
    void Worker_Terminated();
    void Step_Progress();
    void rb_Poziomy_Click();
    void rb_Pionowy_Click();
    void btn_Przekroj_Click();
    void btn_test_katow_Click();
    void Cut_Horizontal();
    // The cut made: stored, the plot centred, shown and drawn.
    void Show_Horizontal_Cut(THorizontalCut cut);
    void Cut_Vertical();
    void Redraw_Charts();
    void Clear_Charts();
    void btn_Zapisz_MN_Click();
    void pumi_Drukuj_Click();
    void pumi_Zapisz_Click();
    // Asks for a loads file (cancelled: the window's own design load MEdx,
    // MEdy at N) and a PDF name, and writes the report from the computed
    // surface without computing again.
    void pumi_Raport_Click();
    void img_Przekroj_MouseDown();
    void img_Przekroj_MouseUp();
    void img_Polski_Click();
    void img_English_Click();
    void img_LogoMVL_Click();
    void Apply_Language();
    // A view setting changed: a drawing fault may be reported again; redraw.
    void View_Changed();
    // Enter in a grid edit of the configuration window.
    void Grid_Changed();
    // The data window's outcomes.
    void Data_Window_Confirmed();
    void Data_Window_Cancelled();
    void Data_Window_Contour_Broken();
    // The data window's section edited without OK: results of the computed
    // section no longer describe what it shows.
    void Data_Window_Edited();

    // Draws the section picture, magnified by page dpi div screen dpi, at the
    // top-left of the printer's page.
    void Print_Section_Picture(QPrinter& printer);

    QString Results_Filter() const;
    QStringList Picture_Filters() const;
    // Where the results and picture dialogs start (Results_Start_Folder).
    QString Writable_Start_Folder() const;

    // The steps of the constructor.
    void Create_Left_Column();
    void Create_Cut_Box();
    void Create_Drawing_Panel();
    void Create_Windows();
    void Initial_State();
    void Connect_Controls();

    QString Text(int pair) const;
    void Layout_Panel(int przekroj_width);
    void Show_Message(const QString& text);
    bool Ask(const QString& text);
    std::optional<TFileChoice> Run_File_Dialog(const TFileDialogSettings& settings,
                                               const QString& directory);
    // The grid spacings: grid_moment across, and y up (y_pair: the Y label).
    void Set_Grid(double y, int y_pair);
    // The grid spacings as the configuration window's edits give them, with
    // y_default for a Y that is not a number.
    void Read_Grid(double y_default);
    // A cut mode chosen: its edits enabled, the other mode's greyed, the cut
    // on show dropped and the grid spacings set again.
    void Set_Cut_Mode(bool horizontal);
    void Stop_Workers();
    void Release_All();

    TComputeDriver driver_;
    std::atomic<bool> stop_requested_{false};
    bool closing_ = false; // a stop was asked for: what the workers still report is dropped
    bool drawing_fault_reported_ = false;
    bool config_placed_ = false;
    QString last_results_name_; // the name last chosen; empty: the language's default

    // The loads window's side (unt_skorva3D_loads.cpp).
    // Loads marked on the horizontal cut on show (the selected one with its
    // ray) and the load's point on the vertical cut; both empty for a cut
    // made from the window's own edits.
    std::vector<TPlot_Mark> cut_loads_;
    std::size_t cut_load_selected_ = 0;
    std::optional<TPoint2D> vertical_load_; // (|M| kNm, N kN)
    void Create_Loads_Window();
    void btn_Obciazenia_Click();
    void Show_Loads_Horizontal(const std::vector<TLoad>& loads, std::size_t selected);
    void Show_Load_Vertical(const TLoad& load);
    void Forget_Cut_Loads();
    void Draw_Cut_Loads();
};

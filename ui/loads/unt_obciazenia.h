#pragma once
// The loads window "Obciążenia": the section's design loads in a table (name,
// N and the moments, or the moments at both ends), the column, the check of
// every load on the computed surface, and the calculation report of these
// loads, and the design of the bars for them. Selecting a load shows it on the main window's
// horizontal cut with the loads of the same N; a double click shows the vertical cut along its
// direction.
//
// The table holds texts with the decimal comma, as every edit of the
// program; pasted and imported numbers are written so. Nothing is converted
// until a load is needed, and a cell that does not convert is named by its
// row and column. Units: kN, kNm, m; compression positive.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "column/load_checks.h"
#include "files/loads_element.h"
#include "files/unt_pliki.h"
#include "lang/unt_messages.h"
#include "model/unt_struktury.h"
#include "report/report.h"
#include "surface/check.h"
#include "surface/surface.h"
#include "ui/common/file_dialog.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCaption_Edit;

// What the loads window asks of the main window.
struct TLoads_Host {
    // The surface of the current section: none computed, computed for a
    // section that has changed since, being computed, or ready.
    enum class TState { none, stale, computing, ready };
    std::function<TState()> state;
    // Starts computing the current section; false when it cannot start (the
    // section's data have not been confirmed).
    std::function<bool()> compute;
    // The computed section, read while state() is ready. The report writes
    // the frames' cut points, nothing else.
    std::function<const TGlobal&()> model;
    std::function<TTabRamka&()> frames;
    std::function<const TSurface&()> surface;
    // Writes the report of the computed section (its name, the bar design
    // applied to it, the date) with the loads and the column of `input`; the
    // main window's report goes the same way.
    std::function<std::vector<TLoadCheck>(const std::string& path, TReport_Input input)>
        write_report;
    // Shows the horizontal cut at the N of loads[selected] with all of
    // `loads` (each of that N) marked, the selected one with its ray; raises
    // when the cut cannot be made.
    std::function<void(const std::vector<TLoad>& loads, std::size_t selected)> show_horizontal;
    // Shows the vertical cut along the load's direction with its point.
    std::function<void(const TLoad& load)> show_vertical;
    // The bar design: the computed section as a data file (its texts, with
    // its grid), none while the data window holds another or workers run;
    // the threads of a computation; and every bar's area set to a text (cm²)
    // with the section taken in as the data window's OK takes it, the design
    // kept with it for the report and its surface computed again (raises
    // with nothing changed; false when the section cannot change now).
    std::function<std::optional<TDataFile>()> section_data;
    std::function<int()> threads;
    std::function<bool(const std::string& area, std::shared_ptr<const TBar_Design> design)>
        apply_design;
};

class Tfrm_Obciazenia : public QWidget {
    Q_OBJECT
public:
    Tfrm_Obciazenia(TLoads_Host host, QWidget* parent);

    // Texts of the window in `language` (0 Polish, 1 English).
    void Apply_Language(int language);
    // The section's surface has been computed: a check that waited for it runs.
    void Surface_Computed();
    // The section has changed: the results on show no longer hold.
    void Section_Changed();

    // The loads and the column as the XML data file keeps them (texts as in
    // the table and the edits); whether there is anything to keep.
    TLoads_Element Element() const;
    bool Holds_Anything() const;
    // Replaces the table and the column (a data file read); results dropped.
    void Set_Element(const TLoads_Element& loads);

    // The loads of the table, converted; raises naming the first cell that
    // does not convert (row and column) or an empty table.
    std::vector<TLoad> Table_Loads() const;
    // The column of the edits: none when l0x, l0y and phi_ef are all empty;
    // raises naming the edit that does not convert or is missing.
    std::optional<TColumn> Table_Column() const;
    // What a report takes from the window: none when the table holds no
    // load; else its loads and column, checked as the report checks them
    // (raises naming the cell or the edit).
    struct TReport_Loads {
        std::vector<TLoad> loads;
        std::optional<TColumn> column;
    };
    std::optional<TReport_Loads> Report_Loads() const;

    // Controls.
    QPushButton* btn_Dodaj_;
    QPushButton* btn_Usun_;
    QPushButton* btn_Wklej_;
    QPushButton* btn_Wczytaj_CSV_;
    QPushButton* btn_Zapisz_CSV_;
    QCheckBox* cb_Konce_; // the table holds end moments
    QTableWidget* tbl_Obciazenia_;
    QGroupBox* gbx_Slup_;
    TCaption_Edit* lbe_l0x_;
    TCaption_Edit* lbe_l0y_;
    TCaption_Edit* lbe_phi_ef_;
    TCaption_Edit* lbe_dlugosc_;
    QRadioButton* rb_Nieprzesuwny_;
    QRadioButton* rb_Przesuwny_;
    QPushButton* btn_Sprawdz_;
    QPushButton* btn_Raport_;
    QPushButton* btn_Dobierz_; // the bar design
    QLabel* lbl_Status_;
    // The row of buttons under the table; further actions on the loads take
    // their place here, before the status line.
    QHBoxLayout* bottom_row;

    // Seams for the tests: the file dialogs (nullopt = cancelled), the
    // questions (true = yes) and the plain messages (when set, they go there
    // instead of a box). By default the real dialogs.
    std::function<std::optional<TFileChoice>(const TFileDialogSettings&)> file_dialog;
    std::function<bool(const QString&)> ask_question;
    std::function<void(const QString&)> message_sink;

    // Column indexes of the results, after the form's cells.
    enum TResult_Column { res_MEdx, res_MEdy, res_case, res_eta_M, res_eta_NM, res_verdict };
    int Result_Column(TResult_Column c) const;

private:
    void btn_Dodaj_Click();
    void btn_Usun_Click();
    void btn_Wklej_Click();
    void btn_Wczytaj_CSV_Click();
    void btn_Zapisz_CSV_Click();
    void cb_Konce_Toggled(bool end_moments);
    void btn_Sprawdz_Click();
    void btn_Raport_Click();
    void btn_Dobierz_Click();
    void Load_Selected(int row);
    void Load_Double_Clicked(int row);

    // Pastes the spreadsheet rows in `text` after the last row.
    void Paste_Text(const QString& text);
    // The table rebuilt from the form and rows of `loads` (texts as given).
    void Fill_Table(bool end_moments, const std::vector<std::vector<std::string>>& rows);
    void Append_Row(const std::vector<std::string>& cells);
    void Set_Headers();
    void Clear_Results();
    bool Has_Results() const;
    // A column edit or braced/sway changed: the results dropped, and said.
    void Column_Changed();
    // The status line: its text made in the window's language now and
    // again at each change of language (empty: nothing).
    void Set_Status(std::function<QString()> text);
    std::function<QString()> status_;
    bool End_Moments() const;
    // The surface is there for the current section; otherwise says why and
    // offers to compute (a yes starts the computation; `then_check` runs the
    // check when it ends). While it is being computed, a check waits for it
    // and anything else is told to wait.
    bool Surface_For(bool then_check);
    // Checks every load (with the column when there is one) and shows the results.
    void Run_Check(const std::vector<TLoad>& loads, const std::optional<TColumn>& column);
    // The loads of the rows that convert, with their rows.
    std::vector<std::pair<int, TLoad>> Convertible_Loads() const;
    std::optional<TLoad> Row_Load(int row) const;

    void Show_Message(const QString& text);
    bool Ask(const QString& text);
    QString Text(Txt id) const;

    TLoads_Host host_;
    int language_ = 0;
    bool check_waits_ = false; // a check asked for the computation now running
    bool filling_ = false;     // the table is being filled: edits are not the user's
};

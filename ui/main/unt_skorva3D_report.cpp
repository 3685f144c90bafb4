// The main window's calculation report: the section plot's pop-up menu item
// "Raport PDF...", written from the surface already computed.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

#include "files/loads.h"
#include "lang/unt_messages.h"
#include "report/report.h"
#include "surface/cut_horizontal.h"
#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/common/caption_edit.h"
#include "ui/common/qt_text.h"
#include "ui/data/unt_dane.h"
#include "ui/loads/unt_obciazenia.h"
#include "ui/main/unt_skorva3D.h"

void Tfrm_Skorva3D::pumi_Raport_Click() {
    if (!Surface_Ready() || !computed_section_) {
        Show_Message(Window_Qt_Text(Txt::report_not_computed, language));
        return;
    }
    if (!Current_Surface_Or_Ask()) return;
    TReport_Input input;
    // The loads window's loads and column when its table holds any: the same
    // report as its own button writes.
    if (auto column_loads = loads_window->Report_Loads()) {
        input.loads = std::move(column_loads->loads);
        input.column = std::move(column_loads->column);
    } else {
        TFileDialogSettings loads_settings;
        loads_settings.title = Window_Qt_Text(Txt::report_loads_title, language);
        loads_settings.filters = {QStringLiteral("CSV (*.csv)"),
                                  Window_Qt_Text(Txt::all_files_filter, language) +
                                      QStringLiteral(" (*)")};
        const auto loads_choice = Run_File_Dialog(loads_settings, QString());
        if (loads_choice && !loads_choice->path.isEmpty()) {
            input.loads = Read_Loads_File(QFile::encodeName(loads_choice->path).toStdString());
        } else {
            // The window's own design load, read as the section plot reads it.
            TLoad own;
            own.name = "MEd";
            own.N = Read_Cut_Force(lbe_Sila_->text().toStdString());
            own.MEdx = num_text::Str_To_Float_Def(lbe_MomX_->text().toStdString(), 50.0);
            own.MEdy = num_text::Str_To_Float_Def(lbe_MomY_->text().toStdString(), 60.0);
            input.loads.push_back(own);
        }
    }

    TFileDialogSettings pdf_settings;
    pdf_settings.title = Window_Qt_Text(Txt::report_pdf_title, language);
    pdf_settings.default_suffix = QStringLiteral("pdf");
    pdf_settings.filters = {QStringLiteral("PDF (*.pdf)")};
    pdf_settings.save = true;
    const auto pdf_choice = Run_File_Dialog(pdf_settings, QString());
    if (!pdf_choice || pdf_choice->path.isEmpty()) return;
    Write_Section_Report(QFile::encodeName(pdf_choice->path).toStdString(), std::move(input));
}

std::vector<TLoadCheck> Tfrm_Skorva3D::Write_Section_Report(const std::string& path,
                                                            TReport_Input input) {
    // The section that was computed (the callers have made sure that the
    // data window holds no other).
    const TComputed_Section& computed = *computed_section_;
    input.language = language;
    input.section_name =
        computed.name.isEmpty() ? std::string("—") : computed.name.toUtf8().toStdString();
    input.design = computed.design.get();
    input.date = Report_Date_Today();
    std::vector<TLoadCheck> results;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        results = Write_Report(path, input, computed.model, frames, surface);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    const auto failed =
        std::count_if(results.begin(), results.end(), [](const TLoadCheck& r) { return !r.ok; });
    mem_Oblicz_->appendPlainText(
        QString::fromStdString(Verdict_Text((long long)results.size(), failed, language)));
    mem_Oblicz_->appendPlainText(Window_Qt_Text(Txt::report_written, language) +
                                 QFile::decodeName(path.c_str()));
    // The new lines in view, however far the memo was scrolled: the memo's
    // end, once it has laid out the new lines (a long path wraps).
    mem_Oblicz_->moveCursor(QTextCursor::End);
    QTimer::singleShot(0, mem_Oblicz_, [memo = mem_Oblicz_] {
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    });
    return results;
}

bool Tfrm_Skorva3D::Current_Surface_Or_Ask() {
    if (Surface_Ready() && computed_section_ && !Section_Changed_Since_Computed()) return true;
    const Txt question = computed_section_ ? Txt::loads_section_changed : Txt::loads_no_surface;
    if (!Ask(Window_Qt_Text(question, language))) return false;
    if (Computation_Running()) return false;
    if (!btn_Oblicz_->isEnabled()) {
        Show_Message(Window_Qt_Text(Txt::loads_confirm_data, language));
        return false;
    }
    btn_Oblicz_Click();
    return false;
}

Tfrm_Skorva3D::TComputed_Section Tfrm_Skorva3D::Section_Now() const {
    TComputed_Section now{model, data_window->data_file_name, data_window->modified_from,
                          data_window->Collect_Texts(), nullptr};
    if (applied_design_ && !Differs_From(*applied_design_)) now.design = applied_design_->design;
    return now;
}

bool Tfrm_Skorva3D::Differs_From(const TComputed_Section& section) const {
    const TGlobal& then = section.model;
    // What the data window changes in the model (the frames' own state, the
    // cut's force, is not the section).
    const bool model_changed =
        model.contour_lines != then.contour_lines || model.region_lines != then.region_lines ||
        model.bars != then.bars || model.div_x != then.div_x || model.div_y != then.div_y ||
        model.fck != then.fck || model.partial_factor != then.partial_factor ||
        model.fyd != then.fyd || model.Es != then.Es;
    return model_changed || data_window->Collect_Texts() != section.texts ||
           data_window->data_file_name != section.name ||
           data_window->modified_from != section.modified_from;
}

bool Tfrm_Skorva3D::Section_Changed_Since_Computed() const {
    return computed_section_ && Differs_From(*computed_section_);
}

// The main window's calculation report: the section plot's pop-up menu item
// "Raport PDF...", written from the surface already computed.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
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
#include "ui/main/unt_skorva3D.h"

void Tfrm_Skorva3D::pumi_Raport_Click() {
    if (!Surface_Ready() || !computed_section_) {
        Show_Message(Window_Qt_Text(Txt::report_not_computed, language));
        return;
    }
    TReport_Input input;
    input.language = language;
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

    TFileDialogSettings pdf_settings;
    pdf_settings.title = Window_Qt_Text(Txt::report_pdf_title, language);
    pdf_settings.default_suffix = QStringLiteral("pdf");
    pdf_settings.filters = {QStringLiteral("PDF (*.pdf)")};
    pdf_settings.save = true;
    const auto pdf_choice = Run_File_Dialog(pdf_settings, QString());
    if (!pdf_choice || pdf_choice->path.isEmpty()) return;

    // The section that was computed, whatever the data window holds now.
    const TComputed_Section& computed = *computed_section_;
    input.section_name =
        computed.name.isEmpty() ? std::string("—") : computed.name.toUtf8().toStdString();
    input.unconfirmed_changes = Section_Changed_Since_Computed();
    input.date = Report_Date_Today();
    std::vector<TLoadCheck> results;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        results = Write_Report(QFile::encodeName(pdf_choice->path).toStdString(), input,
                               computed.model, frames, surface);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    const auto failed =
        std::count_if(results.begin(), results.end(), [](const TLoadCheck& r) { return !r.ok; });
    mem_Oblicz_->appendPlainText(
        QString::fromStdString(Verdict_Text((long long)results.size(), failed, language)));
    mem_Oblicz_->appendPlainText(Window_Qt_Text(Txt::report_written, language) + pdf_choice->path);
    // The new lines in view, however far the memo was scrolled: the memo's
    // end, once it has laid out the new lines (a long path wraps).
    mem_Oblicz_->moveCursor(QTextCursor::End);
    QTimer::singleShot(0, mem_Oblicz_, [memo = mem_Oblicz_] {
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    });
}

bool Tfrm_Skorva3D::Section_Changed_Since_Computed() const {
    if (!computed_section_) return false;
    const TGlobal& then = computed_section_->model;
    // What the data window changes in the model (the frames' own state, the
    // cut's force, is not the section).
    const bool model_changed =
        model.contour_lines != then.contour_lines || model.region_lines != then.region_lines ||
        model.bars != then.bars || model.div_x != then.div_x || model.div_y != then.div_y ||
        model.fck != then.fck || model.partial_factor != then.partial_factor ||
        model.fyd != then.fyd || model.Es != then.Es;
    return model_changed || data_window->Collect_Texts() != computed_section_->texts ||
           data_window->data_file_name != computed_section_->name;
}

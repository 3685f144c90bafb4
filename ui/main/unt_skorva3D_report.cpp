// The main window's calculation report: the section plot's pop-up menu item
// "Raport PDF...", written from the surface already computed.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "files/loads.h"
#include "report/report.h"
#include "surface/cut_horizontal.h"
#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/common/caption_edit.h"
#include "ui/common/qt_text.h"
#include "ui/data/unt_dane.h"
#include "ui/main/unt_skorva3D.h"

void Tfrm_Skorva3D::pumi_Raport_Click() {
    if (!Surface_Ready()) {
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

    input.section_name = data_window && !data_window->data_file_name.isEmpty()
                             ? data_window->data_file_name.toUtf8().toStdString()
                             : std::string("—");
    input.date = Report_Date_Today();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Write_Report(QFile::encodeName(pdf_choice->path).toStdString(), input, model, frames,
                     surface);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    mem_Oblicz_->appendPlainText(Window_Qt_Text(Txt::report_written, language) + pdf_choice->path);
}

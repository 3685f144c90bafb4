// The main window's outputs: the M-N results file, the printed and the PDF
// section picture, the saved picture, and the dialogs and messages they use.
#include <filesystem>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "files/unt_pliki.h"
#include "lang/unt_language.h"
#include "lang/unt_messages.h"
#include "text/skorva_error.h"
#include "ui/common/pictures.h"
#include "ui/common/qt_text.h"
#include "ui/main/start_folder.h"
#include "ui/main/unt_skorva3D.h"

// ---------------------------------------------------------------- outputs

QString Tfrm_Skorva3D::Results_Filter() const {
    // "*" matches every name, with or without a dot ("*.*" would not).
    return Window_Qt_Text(Txt::filter_text_file, language) + QStringLiteral(" (*.txt);;") +
           Window_Qt_Text(Txt::all_files_filter, language) + QStringLiteral(" (*)");
}

QStringList Tfrm_Skorva3D::Picture_Filters() const {
    return ::Picture_Filters(language);
}

// Passes the program's folder, the documents folder and the home folder to Results_Start_Folder,
// along with the writability test: folder_writable when it is set, otherwise Folder_Writable.
QString Tfrm_Skorva3D::Writable_Start_Folder() const {
    return Results_Start_Folder(QCoreApplication::applicationDirPath(),
                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                QDir::homePath(),
                                folder_writable ? folder_writable : Folder_Writable);
}

std::optional<TFileChoice> Tfrm_Skorva3D::Run_File_Dialog(const TFileDialogSettings& settings,
                                                          const QString& directory) {
    // A file_dialog set on the window replaces the real dialog entirely, so the caller gets
    // whatever it returns, including no choice.
    if (file_dialog) return file_dialog(settings, directory);
    return ::Run_File_Dialog(this, settings, directory);
}

void Tfrm_Skorva3D::Show_Message(const QString& text) {
    // When message_sink is set, the text goes only to it and no message box opens.
    if (message_sink) {
        message_sink(text);
        return;
    }
    QMessageBox::information(this, TExcept::Title(), text);
}

bool Tfrm_Skorva3D::Ask(const QString& text) {
    // Without ask_question, a Yes/No box is shown and only Yes counts as agreement; closing the
    // box counts as No.
    if (ask_question) return ask_question(text);
    return QMessageBox::question(this, TExcept::Title(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Tfrm_Skorva3D::btn_Zapisz_MN_Click() {
    TFileDialogSettings settings;
    settings.title = Window_Qt_Text(Txt::save_to_file_title, language);
    settings.default_suffix = QStringLiteral("txt");
    // Until the user names a file, the default name of the language.
    settings.default_name = last_results_name_.isEmpty()
                                ? Window_Qt_Text(Txt::results_default_name, language)
                                : last_results_name_;
    // Splitting on ";;" turns the filter string into its two entries, text files and all files.
    settings.filters = Results_Filter().split(QStringLiteral(";;"));
    settings.save = true;
    const auto choice = Run_File_Dialog(settings, Writable_Start_Folder());
    // A cancelled dialog or an empty path saves nothing and keeps the remembered name as it was.
    if (!choice || choice->path.isEmpty()) return;
    // Only the file name is kept, not its folder, so the next dialog still starts in the writable
    // start folder.
    last_results_name_ = QFileInfo(choice->path).fileName();
    Save_MN_Results(QFile::encodeName(choice->path).toStdString(), frames);
    mem_Oblicz_->appendPlainText(Text(lang_pair::save_finished));
}

void Tfrm_Skorva3D::Print_Section_Picture(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) throw Skorva_Error(Err::print_cannot_start);
    // One whole-number factor per axis, from the printer's and the window's logical DPI; the
    // picture is drawn from the page's top-left corner at that multiple of its pixel size.
    const int k_x = Page_Magnification(printer.logicalDpiX(), logicalDpiX());
    const int k_y = Page_Magnification(printer.logicalDpiY(), logicalDpiY());
    painter.drawImage(QRect(0, 0, k_x * bmp_Przekroj.width(), k_y * bmp_Przekroj.height()),
                      bmp_Przekroj);
    // A painter that cannot finish counts as a failed print, so the PDF path below treats it like
    // any other failure.
    if (!painter.end()) throw Skorva_Error(Err::print_failed);
}

void Tfrm_Skorva3D::pumi_Drukuj_Click() {
    // printer_available, when set, replaces the check for a default printer.
    const bool have_printer =
        printer_available ? printer_available() : !QPrinterInfo::defaultPrinter().isNull();
    if (have_printer) {
        QPrinter printer(QPrinter::HighResolution);
        Print_Section_Picture(printer);
        return;
    }
    // No printer on this system: the same page can go to a PDF file.
    const QString question = QString::fromUtf8(Window_Text(Txt::no_printer_question, language));
    if (!Ask(question)) return;
    TFileDialogSettings settings;
    settings.title = Window_Qt_Text(Txt::save_to_file_title, language);
    settings.default_suffix = QStringLiteral("pdf");
    settings.filters = QStringList{QStringLiteral("PDF (*.pdf)")};
    settings.save = true;
    const auto choice = Run_File_Dialog(settings, QDir::homePath());
    if (!choice || choice->path.isEmpty()) return;
    // Written beside the target and renamed over it only when complete.
    const QString temp = choice->path + QStringLiteral(".part");
    {
        // The printer lives only inside this block, so it is gone before the file is renamed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // This resolution is what the printer reports as its logical DPI, and so it sets the
        // magnification factors in Print_Section_Picture.
        printer.setResolution(600);
        printer.setOutputFileName(temp);
        // On any failure the partial ".part" file is deleted and the same exception is passed on,
        // so the chosen path is left as it was.
        try {
            Print_Section_Picture(printer);
        } catch (...) {
            QFile::remove(temp);
            throw;
        }
    }
    std::error_code error;
    // The error_code form does not throw; a failed rename is reported below.
    std::filesystem::rename(QFile::encodeName(temp).toStdString(),
                            QFile::encodeName(choice->path).toStdString(), error);
    if (error) {
        QFile::remove(temp);
        // The system's error number and message become the error's arguments, and the target path
        // is added as its context.
        Skorva_Error e(Err::write_system_error, {std::to_string(error.value()), error.message()});
        e.Add_Context(Err::ctx_write_file, {S(choice->path)});
        throw e;
    }
}

void Tfrm_Skorva3D::pumi_Zapisz_Click() {
    TFileDialogSettings settings;
    settings.title = Window_Qt_Text(Txt::save_to_file_title, language);
    settings.default_suffix = QStringLiteral("jpg");
    settings.filters = Picture_Filters();
    settings.save = true;
    // Where the results dialog starts: the program's folder is no place for
    // pictures once the program is installed.
    const auto choice = Run_File_Dialog(settings, Writable_Start_Folder());
    if (!choice || choice->path.isEmpty()) return;
    // The file is written at the path Picture_Path builds from the chosen name and the index of
    // the filter picked.
    Save_Picture(bmp_Przekroj, Picture_Path(choice->path, choice->filter_index));
}

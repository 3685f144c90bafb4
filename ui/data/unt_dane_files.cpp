// The data window's file handlers: load and save data files, import a drawing.
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fstream>
#include <iterator>

#include "lang/unt_language.h"
#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/data/unt_dane.h"

#include "files/unt_pliki.h"

#include "files/unt_dxf.h"

namespace {

std::string Path_Of(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void Tfrm_Dane::btn_Zapisz_Click() {
    Run_Guarded([this] {
        const auto choice = file_dialog(dane_dialogs::Save_Data_Settings(save_filter_index));
        if (!choice) return;
        save_filter_index = choice->filter_index;
        if (choice->filter_index == 2)
            return; // "Wszystkie pliki" names no format: nothing is written
        TDataFile file_data;
        file_data.texts = Collect_Texts();
        file_data.contour.region_lines = model.region_lines;
        file_data.contour.contour_lines = model.contour_lines;
        Save_Data_File(Path_Of(choice->path), file_data, choice->filter_index == 1);
    });
}

void Tfrm_Dane::btn_Wczytaj_Click() {
    if (computation_running) return;
    Run_Guarded([this] {
        const auto choice = file_dialog(dane_dialogs::Open_Data_Settings(open_filter_index));
        if (!choice) return;
        open_filter_index = choice->filter_index;
        TDataTexts texts = Collect_Texts();
        TContour contour;
        const bool read = choice->filter_index != 2; // "Wszystkie pliki" reads nothing
        if (read) {
            const std::string path = Path_Of(choice->path);
            TDataFile section = Loaded_Section(Load_Data_File(path, choice->filter_index == 1),
                                               path, texts, model.contour_lines);
            texts = std::move(section.texts);
            contour = std::move(section.contour);
        } else {
            contour.region_lines = model.region_lines;
            contour.contour_lines = model.contour_lines;
        }
        Centre_And_Fill(texts, contour); // raises with nothing changed
        Commit_Section(texts, read);
        if (read) data_file_name = QFileInfo(choice->path).fileName();
        Set_OK_Enabled(true);
    });
}

void Tfrm_Dane::btn_Otworz_DXF_Click() {
    if (computation_running) return;
    Run_Guarded([this] {
        const auto choice = file_dialog(dane_dialogs::Open_Drawing_Settings(dxf_filter_index));
        if (!choice) return;
        dxf_filter_index = choice->filter_index;
        std::ifstream file(Path_Of(choice->path), std::ios::binary);
        if (!file) throw Skorva_Error(Path_Of(choice->path) + ": the drawing cannot be opened");
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        // A first reading finds the drawing's unit and its layers with
        // circles for the dialog; a drawing that cannot be read is reported
        // before anything is asked.
        const TDxfUnitChoice unit = ask_dxf_unit(Survey_Dxf(text));
        // Reading, chords and assembly; a value that does not convert, an
        // entity cut off by the end of the file, a drawing without any line,
        // circle or arc, or a bars layer that cannot be bars raises here with
        // nothing changed.
        TDxfImport drawing = Import_Dxf(text, TDxfOptions{unit.scale, unit.bars_layer});
        TDataTexts texts = Collect_Texts();
        texts.box_Xmin = drawing.box.Xmin;
        texts.box_Ymin = drawing.box.Ymin;
        texts.box_Xmax = drawing.box.Xmax;
        texts.box_Ymax = drawing.box.Ymax;
        // The drawing's bars, centred as the contour will be; without a bar
        // layer the bar editors stay as they are.
        const bool bars = !unit.bars_layer.empty();
        if (bars) Put_Dxf_Bars(drawing, texts);
        std::string broken = Dxf_Assembly_Message(drawing.result);
        const std::string note = Dxf_Unread_Note(drawing.unread);
        if (!broken.empty() && !note.empty()) broken += "\n" + note;
        try {
            Centre_And_Fill(texts, drawing.contour);
        } catch (const std::exception& e) {
            // The section cannot go into the model: all stays as it was.
            if (broken.empty()) throw;
            throw Skorva_Error(broken + "\n" + e.what());
        }
        model.dxf_scale = unit.scale;
        if (bars) Load_Bar_Texts(texts);
        Commit_Section(texts, false);
        data_file_name = QFileInfo(choice->path).fileName();
        Set_OK_Enabled(drawing.result == 0);
        if (drawing.result != 0) {
            // The contour is shown chained as far as it goes; the model holds
            // it, so nothing may be computed from it.
            emit Contour_Broken();
            Show_Plain_Message(this, QString::fromStdString(broken));
        }
    });
}

// The data window's file handlers: load and save data files, import a drawing.
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fstream>
#include <iterator>

#include "lang/unt_language.h"
#include "lang/unt_messages.h"
#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/data/unt_dane.h"

#include "files/unt_pliki.h"

#include "files/bounded_read.h"
#include "files/drawing_section.h"

namespace {

std::string Path_Of(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void Tfrm_Dane::btn_Zapisz_Click() {
    Run_Guarded([this] {
        const auto choice =
            file_dialog(dane_dialogs::Save_Data_Settings(save_filter_index, language));
        if (!choice) return;
        save_filter_index = choice->filter_index;
        // "Wszystkie pliki" names no format: the user is told so, and nothing
        // is written (not a silent success).
        if (choice->filter_index == 2) throw Skorva_Error(Err::data_file_type_not_chosen);
        TDataFile file_data = Section_File();
        if (choice->filter_index == 1 && loads_to_save) file_data.loads = loads_to_save();
        Save_Data_File(Path_Of(choice->path), file_data, choice->filter_index == 1);
    });
}

void Tfrm_Dane::btn_Wczytaj_Click() {
    if (computation_running) return;
    Run_Guarded([this] {
        const auto choice =
            file_dialog(dane_dialogs::Open_Data_Settings(open_filter_index, language));
        if (!choice) return;
        open_filter_index = choice->filter_index;
        TDataTexts texts = Collect_Texts();
        TContour contour;
        std::optional<TLoads_Element> loads;
        const bool read = choice->filter_index != 2; // "Wszystkie pliki" reads nothing
        if (read) {
            const std::string path = Path_Of(choice->path);
            TDataFile section = Loaded_Section(Load_Data_File(path, choice->filter_index == 1),
                                               path, texts, model.contour_lines);
            texts = std::move(section.texts);
            contour = std::move(section.contour);
            loads = std::move(section.loads);
        } else {
            contour.region_lines = model.region_lines;
            contour.contour_lines = model.contour_lines;
        }
        Centre_And_Fill(texts, contour); // raises with nothing changed
        Commit_Section(texts, read);
        if (read) data_file_name = QFileInfo(choice->path).fileName();
        emit Section_Edited();
        Set_OK_Enabled(true);
        if (loads && loads_loaded) loads_loaded(*loads);
    });
}

void Tfrm_Dane::btn_Otworz_DXF_Click() {
    if (computation_running) return;
    Run_Guarded([this] {
        const auto choice =
            file_dialog(dane_dialogs::Open_Drawing_Settings(dxf_filter_index, language));
        if (!choice) return;
        dxf_filter_index = choice->filter_index;
        std::ifstream file = Open_Input_File(Path_Of(choice->path));
        if (!file) {
            Skorva_Error e(Err::dxf_cannot_open);
            e.Add_Context(Err::ctx_file, {Path_Of(choice->path)});
            throw e;
        }
        const std::string text = Read_Drawing_Text(file);
        // A first reading finds the drawing's unit and its layers with
        // circles for the dialog; a drawing that cannot be read is reported
        // before anything is asked.
        const TDxfUnitChoice unit = ask_dxf_unit(Survey_Dxf(text));
        // Reading, chords, assembly and centring; a value that does not
        // convert, an entity cut off by the end of the file, a drawing without
        // any line, circle or arc, or a bars layer that cannot be bars raises
        // here with nothing changed. Without a bar layer the bar editors stay
        // as they are.
        TDrawing_Section drawing =
            Drawing_To_Section(text, TDxfOptions{unit.scale, unit.bars_layer}, Collect_Texts());
        TDataTexts& texts = drawing.section.texts;
        const bool bars = !unit.bars_layer.empty();
        // A contour that does not close is told with the entities left out.
        std::optional<Skorva_Error> broken;
        if (const auto code = Dxf_Assembly_Error(drawing.result)) {
            broken.emplace(*code);
            if (!drawing.unread.empty()) {
                broken->Add_About(Err::sep_line_break);
                broken->Add_About(Err::dxf_unread, {Dxf_Unread_List(drawing.unread)});
            }
        }
        try {
            ::Fill_Model(model, texts, drawing.section.contour);
        } catch (...) {
            // The section cannot go into the model: all stays as it was.
            if (!broken) throw;
            Skorva_Error e = Current_Error();
            e.Add_Context(Err::sep_line_break);
            for (auto part = broken->Parts().rbegin(); part != broken->Parts().rend(); ++part)
                e.Add_Context(part->code, part->values);
            throw e;
        }
        model.dxf_scale = unit.scale;
        if (bars) Load_Bar_Texts(texts);
        Commit_Section(texts, false);
        data_file_name = QFileInfo(choice->path).fileName();
        emit Section_Edited();
        Set_OK_Enabled(drawing.result == 0);
        if (drawing.result != 0) {
            // The contour is shown chained as far as it goes; the model holds
            // it, so nothing may be computed from it.
            emit Contour_Broken();
            Show_Plain_Message(this, TExcept::Message_Text(*broken));
        }
    });
}

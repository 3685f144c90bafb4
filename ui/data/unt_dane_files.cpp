// The data window's file handlers: load and save data files, import a drawing.
#include <QFile>

#include <fstream>

#include "lang/unt_language.h"
#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/data/unt_dane.h"

#define SKORVA_HAVE_FILES 0
#if SKORVA_HAVE_FILES
#include "files/unt_dxf.h"
#include "files/unt_pliki.h"
#endif

void Tfrm_Dane::btn_Zapisz_Click()
{
    Run_Guarded([this] {
        const auto choice = file_dialog(dane_dialogs::Save_Data_Spec(save_filter_index));
        if (!choice)
            return;
        save_filter_index = choice->filter_index;
        if (choice->filter_index == 2)
            return;  // "Wszystkie pliki" names no format: nothing is written
#if SKORVA_HAVE_FILES
#else
        throw Skorva_Error("zapis danych nie jest jeszcze dostępny");
#endif
    });
}

void Tfrm_Dane::btn_Wczytaj_Click()
{
    if (computation_running)
        return;
    Run_Guarded([this] {
        const auto choice = file_dialog(dane_dialogs::Open_Data_Spec(open_filter_index));
        if (!choice)
            return;
        open_filter_index = choice->filter_index;
#if SKORVA_HAVE_FILES
#else
        throw Skorva_Error("wczytywanie danych nie jest jeszcze dostępne");
#endif
    });
}

void Tfrm_Dane::btn_Otworz_DXF_Click()
{
    if (computation_running)
        return;
    Run_Guarded([this] {
        const auto choice = file_dialog(dane_dialogs::Open_Drawing_Spec(dxf_filter_index));
        if (!choice)
            return;
        dxf_filter_index = choice->filter_index;
#if SKORVA_HAVE_FILES
#else
        throw Skorva_Error("import rysunku nie jest jeszcze dostępny");
#endif
    });
}

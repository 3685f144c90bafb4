#pragma once
// The file dialogs of the windows: what a dialog is asked to show, the
// user's answer, and the one runner of the real dialog. Each window reaches
// the runner through a seam the tests fill instead.
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// What a file dialog is asked to show; filters are Qt name filters
// ("Pliki tekstowe (*.txt)").
struct TFileDialogSettings {
    QString title;
    QString default_name;
    QString default_suffix;
    QStringList filters;
    int filter_index = 0; // the file type selected when the dialog opens
    bool save = false;    // save dialog (asks before overwriting) or open dialog (file must exist)
};
// The user's answer: the file and the index of the selected file type.
struct TFileChoice {
    QString path;
    int filter_index = 0;
};

// The extension a file dialog gives a name typed without one when `filter`
// ("Pliki tekstowe (*.txt)") is the chosen type: the type's one extension, or
// `fallback` for a type of several extensions or of every name.
QString Filter_Suffix(const QString& filter, const QString& fallback);

// Runs the dialog, starting in `directory` (empty: where the system likes).
// The extension given to a name typed without one follows the selected type
// (Filter_Suffix with the settings' suffix as fallback).
// nullopt when the user cancels.
std::optional<TFileChoice> Run_File_Dialog(QWidget* parent, const TFileDialogSettings& settings,
                                           const QString& directory);

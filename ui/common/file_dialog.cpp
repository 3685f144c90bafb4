/*
 * Builds and runs one Qt file dialog from a TFileDialogSettings, keeping the default suffix in
 * step with whichever name filter is selected, and reports the chosen path with its filter's
 * index.
 */
#include "ui/common/file_dialog.h"

#include <QFileDialog>

#include <algorithm>

QString Filter_Suffix(const QString& filter, const QString& fallback) {
    // Example: for "Pliki tekstowe (*.txt)" the scan starts after "(*.", stops at ")" and yields
    // "txt".
    const int open = filter.indexOf(QStringLiteral("(*."));
    if (open < 0) return fallback;
    int end = open + 3;
    while (end < filter.size() && filter[end] != QLatin1Char(')') &&
           filter[end] != QLatin1Char(' '))
        ++end;
    // One extension only: "(*.jpg *.png)" names several types and decides nothing.
    if (end >= filter.size() || filter[end] != QLatin1Char(')') || end == open + 3) return fallback;
    return filter.mid(open + 3, end - open - 3);
}

std::optional<TFileChoice> Run_File_Dialog(QWidget* parent, const TFileDialogSettings& settings,
                                           const QString& directory) {
    // The platform dialogs' encoding choice is not offered: every file of the
    // program is read and written in one encoding.
    QFileDialog dialog(parent, settings.title, directory);
    dialog.setAcceptMode(settings.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(settings.filters);
    // An out-of-range index leaves the dialog's own first filter selected.
    if (settings.filter_index >= 0 && settings.filter_index < settings.filters.size())
        dialog.selectNameFilter(settings.filters[settings.filter_index]);
    // Set before the filter connection so the suffix also matches the filter selected when the
    // dialog opens, not only later choices.
    dialog.setDefaultSuffix(Filter_Suffix(dialog.selectedNameFilter(), settings.default_suffix));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &settings](const QString& filter) {
                         dialog.setDefaultSuffix(Filter_Suffix(filter, settings.default_suffix));
                     });
    if (!settings.default_name.isEmpty()) dialog.selectFile(settings.default_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // A selected filter not found in the list (indexOf gives -1) is reported as index 0.
    return TFileChoice{dialog.selectedFiles().first(),
                       std::max(0, int(settings.filters.indexOf(dialog.selectedNameFilter())))};
}

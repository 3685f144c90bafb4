#include "ui/common/file_dialog.h"

#include <QFileDialog>

#include <algorithm>

std::optional<TFileChoice> Run_File_Dialog(QWidget* parent, const TFileDialogSettings& settings,
                                           const QString& directory, bool suffix_follows_type) {
    // The platform dialogs' encoding choice is not offered: every file of the
    // program is read and written in one encoding.
    QFileDialog dialog(parent, settings.title, directory);
    dialog.setAcceptMode(settings.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(settings.filters);
    if (settings.filter_index >= 0 && settings.filter_index < settings.filters.size())
        dialog.selectNameFilter(settings.filters[settings.filter_index]);
    dialog.setDefaultSuffix(settings.default_suffix);
    if (suffix_follows_type) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &settings](const QString& filter) {
                             const int open = filter.indexOf(QStringLiteral("(*."));
                             const int close = filter.indexOf(QLatin1Char(')'), open);
                             if (open >= 0 && close > open + 3)
                                 dialog.setDefaultSuffix(filter.mid(open + 3, close - open - 3));
                             else
                                 dialog.setDefaultSuffix(settings.default_suffix);
                         });
    }
    if (!settings.default_name.isEmpty()) dialog.selectFile(settings.default_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return TFileChoice{dialog.selectedFiles().first(),
                       std::max(0, int(settings.filters.indexOf(dialog.selectedNameFilter())))};
}

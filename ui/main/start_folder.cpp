/*
 * Picks the folder where the results dialog opens: the program's folder, then the documents
 * folder, then the home folder, taking the first one that can_write accepts.
 */
#include "ui/main/start_folder.h"

#include <QFileInfo>

QString Results_Start_Folder(const QString& program_folder, const QString& documents_folder,
                             const QString& home_folder,
                             const std::function<bool(const QString&)>& can_write) {
    if (can_write(program_folder)) return program_folder;
    // An empty documents path is skipped without asking can_write; the home folder is returned
    // untested.
    if (!documents_folder.isEmpty() && can_write(documents_folder)) return documents_folder;
    return home_folder;
}

bool Folder_Writable(const QString& folder) {
    const QFileInfo info(folder);
    // A path that does not exist, or that is a file, is not a directory, so it gives false.
    return info.isDir() && info.isWritable();
}

#pragma once
// Where the results dialog ("Zapisz M-N") opens.
#include <QString>

#include <functional>

// The folder of the program's executable, as designed, when it can be
// written. An installed program lives in a folder the user cannot write
// (/usr/bin), where every save would fail: then the user's documents folder,
// and the home folder when there is no writable documents folder.
// `can_write` tells whether the user may create files in a folder.
QString Results_Start_Folder(const QString& program_folder, const QString& documents_folder,
                             const QString& home_folder,
                             const std::function<bool(const QString&)>& can_write);

// Whether the current user may create files in `folder` (an existing folder
// with write permission for this user).
bool Folder_Writable(const QString& folder);

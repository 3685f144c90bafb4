#pragma once
// Texts between the core (std::string, UTF-8) and the windows (QString).
#include <QString>

#include <string>

#include "lang/unt_messages.h"

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}
// A text of the second table (lang/unt_messages.h) in `language`.
inline QString Window_Qt_Text(Txt id, int language) {
    return QString::fromUtf8(Window_Text(id, language));
}

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include "lang/unt_messages.h"
#include "ui/common/window_look.h"
#include "ui/data/unt_dane.h"

std::function<void(const QString&)> TExcept::error_sink;
QString TExcept::title_;
int TExcept::language = lang_polish;

namespace {
QTranslator* qt_polish = nullptr; // Qt's own texts in Polish, loaded once
bool qt_polish_installed = false;
} // namespace

bool TExcept::Set_Language(int lang) {
    language = lang == lang_english ? lang_english : lang_polish;
    // The language Qt's dialogs name things in (the types of files in the
    // file dialogs). No text of the program is formatted through it: numbers
    // go through text/num_text.h.
    QLocale::setDefault(language == lang_polish
                            ? QLocale(QLocale::Polish, QLocale::Poland)
                            : QLocale(QLocale::English, QLocale::UnitedKingdom));
    if (!qt_polish) {
        qt_polish = new QTranslator(qApp);
        if (!qt_polish->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"),
                             QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete qt_polish;
            qt_polish = nullptr;
            return false;
        }
    }
    const bool want = language == lang_polish;
    if (want && !qt_polish_installed)
        qt_polish_installed = QCoreApplication::installTranslator(qt_polish);
    if (!want && qt_polish_installed)
        qt_polish_installed = !QCoreApplication::removeTranslator(qt_polish);
    return true;
}

QString TExcept::Title() {
    return title_;
}

void TExcept::Set_Title(const QString& title) {
    title_ = title;
}

TExcept::TExcept(int& argc, char** argv) : QApplication(argc, argv) {
    // Message boxes, file dialogs, the unit dialog and the pop-up menus in
    // the windows' font and size (Qt would take its own, a size larger).
    // Pictures keep the application's font: they size their texts themselves.
    for (const char* kind : {"QDialog", "QMenu"})
        QApplication::setFont(Window_Font(), kind);
}

bool TExcept::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Show_Error(e);
    } catch (...) {
        Show_Error(Skorva_Error(Err::unknown_error));
    }
    return false;
}

QString TExcept::Error_Text(const QString& message) {
    return QStringLiteral("Podczas działania programu wystąpił błąd: ") + QStringLiteral("\r\n") +
           message;
}

QString TExcept::Message_Text(const std::exception& e) {
    return QString::fromStdString(::Error_Text(e, language));
}

void TExcept::Show_Error(const std::exception& e) {
    Show_Error(Message_Text(e));
}

void TExcept::Show_Error(const QString& message) {
    const QString text = Error_Text(message);
    if (error_sink) {
        error_sink(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, Title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

#include <QMessageBox>

#include "ui/data/unt_dane.h"

std::function<void(const QString&)> TExcept::error_sink;
QString TExcept::title_;

QString TExcept::Title() {
    return title_;
}

void TExcept::Set_Title(const QString& title) {
    title_ = title;
}

TExcept::TExcept(int& argc, char** argv) : QApplication(argc, argv) {}

bool TExcept::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Show_Error(QString::fromUtf8(e.what()));
    } catch (...) {
        Show_Error(QStringLiteral("nieznany błąd"));
    }
    return false;
}

QString TExcept::Error_Text(const QString& message) {
    return QStringLiteral("Podczas działania programu wystąpił błąd: ") + QStringLiteral("\r\n") +
           message;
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

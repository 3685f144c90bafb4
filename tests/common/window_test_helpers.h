#pragma once
// What the window tests share: modal boxes answered from a timer (offscreen
// windows are real, and a modal box would otherwise wait for a click) and the
// error handler's messages collected instead of shown.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "ui/data/unt_dane.h"

// Answers every modal box that opens while it lives, keeping the texts shown.
class TModalAnswerer {
public:
    TModalAnswerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            if (auto* box = qobject_cast<QMessageBox*>(w))
                texts << box->text();
            else
                texts << w->windowTitle();
            if (on_modal)
                on_modal(w);
            else if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Accepted);
        });
        timer_.start();
    }
    QStringList texts;
    std::function<void(QWidget*)> on_modal;

private:
    QTimer timer_;
};

// Collects the error handler's messages while it lives.
struct TErrors {
    TErrors() {
        TExcept::error_sink = [this](const QString& text) { texts << text; };
    }
    ~TErrors() { TExcept::error_sink = nullptr; }
    QStringList texts;
};

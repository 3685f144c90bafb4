#include "ui/common/window_look.h"

#include <QMessageBox>
#include <QMouseEvent>

#include "lang/unt_language.h"

QFont Window_Font() {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

TClick_Picture::TClick_Picture(QWidget* parent) : QLabel(parent) {}

void TClick_Picture::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        on_click)
        on_click();
}

void Show_About_Box(QWidget* owner, const QString& title, int language) {
    QMessageBox box(QMessageBox::Information, title,
                    QString::fromUtf8(Lang_Text(lang_pair::about, language)), QMessageBox::Ok,
                    owner);
    box.exec();
}

#include "ui/common/window_look.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QMouseEvent>

#include "lang/unt_language.h"

QFont Window_Font() {
    // Tahoma 8 pt as designed where it is installed; else DejaVu Sans (the
    // install script's font), whose wider letters at 7.5 pt take the room
    // Tahoma's take at 8 pt, so every caption fits where it was placed. A
    // family fontconfig would pick in Tahoma's place is not asked for: its
    // letters are as wide as DejaVu's at 8 pt and the longest captions shrank.
    static const bool tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
    QFont font(tahoma ? QStringLiteral("Tahoma") : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(tahoma ? 8.0 : 7.5);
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

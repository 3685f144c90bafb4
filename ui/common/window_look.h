#pragma once
// What the three windows share in their look: the font, the small pictures
// that answer a click (logo, flags) and the about box behind the logo.
#include <QFont>
#include <QLabel>
#include <QString>

#include <functional>

class QMouseEvent;

// The windows' font: Tahoma 8 pt, or DejaVu Sans 7.5 pt where Tahoma is not
// installed (the same room per caption). Every window and dialog takes it.
QFont Window_Font();

// A small picture on a window that reacts to a click of the left button
// released over it (logo, flags); other buttons do nothing.
class TClick_Picture : public QLabel {
public:
    explicit TClick_Picture(QWidget* parent);
    std::function<void()> on_click;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The about box of both windows' logos: the information text (pair 5) in
// `language` with the information icon and an OK button, under `title`.
// Returns when the user closes it.
void Show_About_Box(QWidget* owner, const QString& title, int language);

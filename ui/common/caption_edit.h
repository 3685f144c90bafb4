#pragma once
// A line edit with its own caption label, the one captioned edit of every
// window: the caption above the edit or on its left (main and configuration
// windows), or in a row of its own over the edit (data window). The label is
// the edit's sibling and greys out with the edit.
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <initializer_list>

class TCaption_Edit : public QLineEdit {
public:
    enum class Label_Place { Above, Left, Caption_Row };

    TCaption_Edit(QWidget* parent, const QString& label, const QString& text)
        : QLineEdit(text, parent), EditLabel(new QLabel(label, parent)) {
        setAlignment(Qt::AlignCenter);
    }

    // Geometry of the edit; the label goes above it (3 pixels apart) or on
    // its left, `spacing` pixels apart and right-aligned.
    void Place(int x, int y, int w, int h, Label_Place where = Label_Place::Above,
               int spacing = 3) {
        setGeometry(x, y, w, h);
        place_ = where;
        spacing_ = spacing;
        Place_Label();
    }
    // The data window's layout: a caption row `caption_width` wide and 16
    // pixels high at (x, y), and the edit, 21 pixels high, one pixel below it.
    void Place_Under_Caption(int x, int y, int caption_width, int edit_width) {
        setGeometry(x, y + caption_row_height + 1, edit_width, 21);
        place_ = Label_Place::Caption_Row;
        EditLabel->setGeometry(x, y, caption_width, caption_row_height);
    }
    void Set_Label(const QString& text) {
        EditLabel->setText(text);
        Place_Label();
    }
    QString Label() const { return EditLabel->text(); }
    // A caption on the left too long for its room is set in a smaller font;
    // captions that stand together take the smallest size of them all.
    static void Same_Label_Size(std::initializer_list<TCaption_Edit*> edits) {
        double size = 0.0;
        for (TCaption_Edit* e : edits) {
            const double own = e->EditLabel->font().pointSizeF();
            if (size == 0.0 || own < size) size = own;
        }
        for (TCaption_Edit* e : edits) {
            QFont font = e->EditLabel->font();
            font.setPointSizeF(size);
            e->EditLabel->setFont(font);
            e->Place_Label();
        }
    }

    QLabel* const EditLabel;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) EditLabel->setEnabled(isEnabled());
        QLineEdit::changeEvent(event);
    }

private:
    void Place_Label() {
        if (place_ == Label_Place::Caption_Row) return; // the row keeps its size
        EditLabel->adjustSize();
        const QRect g = geometry();
        if (place_ == Label_Place::Above)
            EditLabel->move(g.x(), g.y() - EditLabel->height() - spacing_ + 2);
        else {
            // A caption too long for the room on the left gets a smaller font.
            while (g.x() - spacing_ - EditLabel->width() < 2 &&
                   EditLabel->font().pointSizeF() > 6.0) {
                QFont smaller = EditLabel->font();
                smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
                EditLabel->setFont(smaller);
                EditLabel->adjustSize();
            }
            EditLabel->move(g.x() - spacing_ - EditLabel->width(),
                            g.y() + (g.height() - EditLabel->height()) / 2);
        }
    }
    static constexpr int caption_row_height = 16;
    Label_Place place_ = Label_Place::Above;
    int spacing_ = 3;
};

/*
 * Paints the small window pictures with QPainter at any requested size, maps picture file names to
 * Qt image formats, and saves images. Picture_Path fixes the extension from the dialog's filter,
 * Picture_Format reads it back, and Save_Picture encodes in memory before an atomic write.
 * Picture_Path's indices follow the order of Picture_Filters, so the two lists must change
 * together.
 */
#include "ui/common/pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include "files/atomic_write.h"
#include "text/skorva_error.h"
#include "ui/common/qt_text.h"

QPixmap Draw_Logo(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(0, 51, 102));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A small interaction curve behind the initials.
    QPainterPath curve;
    const double w = size.width(), h = size.height();
    curve.moveTo(w * 0.08, h * 0.85);
    curve.cubicTo(w * 0.20, h * 0.05, w * 0.80, h * 0.05, w * 0.92, h * 0.85);
    p.setPen(QPen(QColor(255, 200, 0), 2));
    p.drawPath(curve);
    QFont font = p.font();
    font.setBold(true);
    // Text height is a third of the picture, never below 8 pixels; a height of 48 gives 16.
    font.setPixelSize(std::max(8, size.height() / 3));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size.width(), size.height()), Qt::AlignCenter,
               QStringLiteral("MVL QRN"));
    return pixmap;
}

QPixmap Draw_Polish_Flag(QSize size) {
    QPixmap pixmap(size);
    // No fill is needed: the two rectangles cover every pixel, the lower one taking the odd row
    // when the height is odd (5 rows give 2 white and 3 red).
    QPainter p(&pixmap);
    p.fillRect(0, 0, size.width(), size.height() / 2, Qt::white);
    p.fillRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2,
               QColor(220, 20, 60));
    return pixmap;
}

QPixmap Draw_English_Flag(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(1, 33, 105));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const QColor red(200, 16, 46);
    // The wide white diagonals are drawn first and the narrower red ones over them; the cross
    // follows in the same white-then-red order.
    p.setPen(QPen(Qt::white, h / 5.0));
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(0, h), QPointF(w, 0));
    p.setPen(QPen(red, h / 15.0));
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(0, h), QPointF(w, 0));
    p.fillRect(QRectF(0, h * 0.35, w, h * 0.3), Qt::white);
    p.fillRect(QRectF(w / 2 - h * 0.15, 0, h * 0.3, h), Qt::white);
    p.fillRect(QRectF(0, h * 0.4, w, h * 0.2), red);
    p.fillRect(QRectF(w / 2 - h * 0.1, 0, h * 0.2, h), red);
    return pixmap;
}

QStringList Picture_Filters(int language) {
    auto T = [language](Txt id) { return Window_Qt_Text(id, language); };
    return {T(Txt::picture_bmp) + QStringLiteral(" (*.bmp)"),
            T(Txt::picture_jpeg) + QStringLiteral(" (*.jpg)"),
            T(Txt::picture_jpeg) + QStringLiteral(" (*.jpeg)"),
            T(Txt::picture_png) + QStringLiteral(" (*.png)"),
            T(Txt::picture_all) + QStringLiteral(" (*.jpg *.jpeg *.bmp *.png)")};
}

QString Picture_Path(const QString& path, int filter_index) {
    // An empty path, or one that already has any extension, is returned as it is, even an
    // extension Save_Picture will refuse.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    static const char* const extensions[] = {"bmp", "jpg", "jpeg", "png"};
    // Indices 0 to 3 are the single-type entries of Picture_Filters; 4 (every type) or any other
    // index gives ".jpg"; "plan" with index 3 becomes "plan.png".
    const bool typed = filter_index >= 0 && filter_index < 4;
    return path + QLatin1Char('.') + QLatin1String(typed ? extensions[filter_index] : "jpg");
}

QString Picture_Format(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp")) return QStringLiteral("BMP");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("JPEG");
    if (ext == QLatin1String("png")) return QStringLiteral("PNG");
    if (ext == QLatin1String("gif")) return QStringLiteral("GIF");
    return {};
}

void Save_Picture(const QImage& picture, const QString& path) {
    const QString format = Picture_Format(path);
    // GIF is checked before the empty format so it gets its own message.
    if (format == QLatin1String("GIF")) throw Skorva_Error(Err::picture_gif_not_written);
    if (format.isEmpty()) throw Skorva_Error(Err::picture_unknown_format, {path.toStdString()});
    // Encoded in memory first, then written through a temporary file beside
    // the target, so a failed save keeps the previous picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt takes -1 as the format's default quality; only JPEG is forced to 100.
    const int quality = format == QLatin1String("JPEG") ? 100 : -1;
    if (!picture.save(&buffer, format.toLatin1().constData(), quality))
        throw Skorva_Error(Err::picture_not_written, {path.toStdString()});
    Write_File_Atomically(path.toStdString(), [&bytes](std::ostream& out) {
        out.write(bytes.constData(), std::streamsize(bytes.size()));
    });
}

int Page_Magnification(int page_dpi, int screen_dpi) {
    // A zero or negative screen resolution gives 1 instead of dividing by zero; 600 over 96 gives
    // 6 by integer division.
    if (screen_dpi <= 0) return 1;
    return std::max(1, page_dpi / screen_dpi);
}

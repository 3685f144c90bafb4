#pragma once
// The small pictures of the windows (logo, flags), drawn by the program, and
// the writing of the section picture to a file or a printed page.
#include <QImage>
#include <QPixmap>
#include <QString>

QPixmap Draw_Logo(QSize size);
QPixmap Draw_Polish_Flag(QSize size);
QPixmap Draw_English_Flag(QSize size);

// The image format a picture file's name asks for: "BMP", "JPEG", "PNG",
// "GIF" (which the program cannot write), or empty for an unknown extension.
QString Picture_Format(const QString& path);
// The picture dialog's file types, in order: BMP, JPEG (*.jpg), JPEG
// (*.jpeg), PNG, then every picture type. GIF is not offered: the program
// cannot write it. The type names in `language` (0 Polish, 1 English).
QStringList Picture_Filters(int language);
// The file to write for a name chosen in the picture dialog with file type
// `filter_index` (of Picture_Filters): a name without an extension gets the
// extension of that type (".jpg" for the entry of every type), so the type
// decides the format; a name with an extension keeps it.
QString Picture_Path(const QString& path, int filter_index);
// Writes the picture in the format its name names (JPEG at full quality)
// through a temporary file that replaces the target only when complete.
// Raises Skorva_Error with a clear message for GIF, an unknown extension or
// a failed write; an earlier file of that name is then left as it was.
void Save_Picture(const QImage& picture, const QString& path);

// Whole-number magnification of a picture on a page: page dots per inch
// div screen dots per inch, at least 1.
int Page_Magnification(int page_dpi, int screen_dpi);

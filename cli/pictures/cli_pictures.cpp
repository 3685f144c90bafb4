// skorva-cli-pictures.so: the Qt side of the command line's pictures and
// report (cli/pictures.h). Loaded by skorva-cli on the first picture; the core
// it uses is the program's own (its symbols are exported to this module).
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QSvgGenerator>

#include "cli/cli_common.h"
#include "cli/pictures.h"
#include "draw/paper_plots.h"
#include "report/report.h"
#include "text/skorva_error.h"

namespace {

// Starts the offscreen Qt application once (pictures need fonts and a paint
// engine); later calls do nothing.
void Ensure_Gui_Application() {
    if (QGuiApplication::instance()) return;
    // Pictures only: no display is used, whatever the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime folder Qt makes its own and says so on stderr; the
    // pictures never use it, so the remark is only noise among the output.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
                    return;
                if (previous) previous(type, context, message);
            });
    }
    static int argc = 1;
    static char name[] = "skorva-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Paints the picture over the whole device (QImage, QSvgGenerator or
// QPdfWriter as the request says) and writes it through a temporary file.
void Write_Plot(const TPlot_Request& request, const std::string& title,
                const std::function<void(QPainter& painter, QRect area)>& paint) {
    Ensure_Gui_Application();
    const QRect area(0, 0, request.width, request.height);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    switch (request.kind) {
    case TPlot_Request::png: {
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paint(painter, area);
        }
        painted = image.save(&buffer, "PNG");
        break;
    }
    case TPlot_Request::svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(area.size());
        svg.setViewBox(area);
        svg.setTitle(QString::fromStdString(title));
        svg.setDescription(QStringLiteral("Skorva N-M"));
        QPainter painter;
        painted = painter.begin(&svg);
        if (painted) {
            paint(painter, area);
            painted = painter.end();
        }
        break;
    }
    case TPlot_Request::pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QSizeF(request.width, request.height), QPageSize::Point,
                                  QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(72); // one device unit is one point
        pdf.setTitle(QString::fromStdString(title));
        pdf.setCreator(QStringLiteral("Skorva N-M"));
        QPainter painter;
        painted = painter.begin(&pdf);
        if (painted) {
            paint(painter, area);
            painted = painter.end();
        }
        break;
    }
    }
    if (!painted || bytes.isEmpty()) {
        Skorva_Error e(Err::plot_not_made);
        e.Add_Context(Err::ctx_file, {request.path});
        throw e;
    }
    Write_Output_File(request.path, [&](std::ostream& out) {
        out.write(bytes.constData(), std::streamsize(bytes.size()));
    });
}

// The paper look of the command line's pictures: its title, English numbers
// (decimal point), pens and texts scaled to the picture.
TPaper Plot_Paper(const std::string& title, QRect area) {
    TPaper paper;
    paper.title = QString::fromStdString(title);
    paper.unit = Paper_Unit(area.size());
    paper.decimal_comma = false;
    return paper;
}

void Surface(const TPlot_Request& request, const std::string& title, const TTabRamka& frames) {
    Write_Plot(request, title, [&](QPainter& painter, QRect area) {
        Paper_Surface(painter, area, frames, Plot_Paper(title, area));
    });
}

void Horizontal_Cut(const TPlot_Request& request, const std::string& title, const TTabPunkt& points,
                    const std::vector<TCli_Mark>& marks) {
    std::vector<TPlot_Mark> plot_marks;
    for (const TCli_Mark& m : marks) {
        TPlot_Mark p;
        p.x = m.x, p.y = m.y;
        p.label = QString::fromStdString(m.label);
        plot_marks.push_back(p);
    }
    Write_Plot(request, title, [&](QPainter& painter, QRect area) {
        Paper_Horizontal_Cut(painter, area, points, plot_marks, Plot_Paper(title, area));
    });
}

void MN_Curves(const TPlot_Request& request, const std::string& title, const TTabPunkt& right,
               const TTabPunkt& left, const std::string& right_caption,
               const std::string& left_caption) {
    Write_Plot(request, title, [&](QPainter& painter, QRect area) {
        Paper_MN_Curves(painter, area, right, left, QString::fromStdString(right_caption),
                        QString::fromStdString(left_caption), {}, Plot_Paper(title, area));
    });
}

std::vector<TLoadCheck> Report(const std::string& path, TReport_Input input, const TGlobal& model,
                               const TTabRamka& frames, const TSurface& surface,
                               const TReport_Progress& progress) {
    Ensure_Gui_Application();
    input.date = Report_Date_Today();
    return Write_Report(path, input, model, frames, surface, progress, Write_Output_File);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const TCli_Pictures* skorva_cli_pictures() {
    static const TCli_Pictures table{sizeof(TCli_Pictures), Surface, Horizontal_Cut, MN_Curves,
                                     Report};
    return &table;
}

#include "cli/plot.h"

#include <memory>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "text/num_text.h"
#include "text/skorva_error.h"

Option_Table With_Plot_Options(Option_Table extra) {
    extra.emplace("--plot", 1);
    extra.emplace("--size", 1);
    return extra;
}

namespace {

bool Ends_With(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = text[text.size() - tail.size() + i];
        if (char(std::tolower(static_cast<unsigned char>(c))) != tail[i]) return false;
    }
    return true;
}

} // namespace

std::optional<TPlot_Request> Plot_Request_From_Args(const Parsed_Args& args) {
    if (!args.Has("--plot")) {
        if (args.Has("--size")) throw Usage_Error{"--size needs --plot FILE"};
        return std::nullopt;
    }
    TPlot_Request r;
    r.path = args.Value("--plot");
    if (Ends_With(r.path, ".png"))
        r.kind = TPlot_Request::png;
    else if (Ends_With(r.path, ".svg"))
        r.kind = TPlot_Request::svg;
    else if (Ends_With(r.path, ".pdf"))
        r.kind = TPlot_Request::pdf;
    else
        throw Usage_Error{"--plot: '" + r.path + "' has no picture extension (.png, .svg or .pdf)"};
    if (args.Has("--size")) {
        const std::string& text = args.Value("--size");
        const std::size_t x = text.find_first_of("xX");
        std::optional<int> w, h;
        if (x != std::string::npos) {
            w = num_text::Parse_Int(text.substr(0, x));
            h = num_text::Parse_Int(text.substr(x + 1));
        }
        // Beyond 20000 pixels a side a picture would take gigabytes.
        if (!w || !h || *w < 50 || *h < 50 || *w > 20000 || *h > 20000)
            throw Usage_Error{"--size: '" + text + "' is not WxH with 50 <= W, H <= 20000"};
        r.width = *w, r.height = *h;
    }
    return r;
}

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

std::string Plot_Data_Name(const Parsed_Args& args) {
    if (args.positional.empty()) return std::string();
    const std::string& path = args.positional[0];
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TPaper Plot_Paper(const std::string& title, QRect area) {
    TPaper paper;
    paper.title = QString::fromStdString(title);
    paper.unit = Paper_Unit(area.size());
    paper.decimal_comma = false;
    return paper;
}

std::string Point_Fixed(double value) {
    std::string text = num_text::Format_Fixed(value, 0, 2);
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

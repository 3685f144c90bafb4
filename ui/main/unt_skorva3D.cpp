/*
 * Builds the main window's controls at fixed pixel positions and routes every handler through
 * Run_Guarded. Dane opens the data window, and its OK enables Obliczenia, which starts the
 * driver's workers on the model and frames. The workers step the progress bar through blocking
 * calls onto this thread; the last worker's end, or the one-second timer, then assembles the
 * surface. The shown state (nothing, computing, surface, horizontal or vertical cut) decides which
 * buttons work and what Redraw_Charts paints into the two images. TImage_Box paints those images,
 * and the splitter divides them. The loads window is told when the section changes and when a
 * surface is ready.
 */
#include "ui/main/unt_skorva3D.h"

#include <filesystem>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include "draw/section_plots.h"
#include "files/unt_pliki.h"
#include "lang/unt_language.h"
#include "lang/unt_messages.h"
#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/common/caption_edit.h"
#include "ui/common/pictures.h"
#include "ui/common/qt_text.h"
#include "ui/config/unt_konfiguracja.h"
#include "ui/loads/unt_obciazenia.h"
#include "ui/main/start_folder.h"

// ---------------------------------------------------------------- helpers

TImage_Box::TImage_Box(QWidget* parent, const QImage* image) : QWidget(parent), image_(image) {
    setCursor(Qt::CrossCursor);
    // An opaque paint event stops Qt from clearing the background first. paintEvent then covers
    // the box with the image, which FormResize recreates at the box's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage_Box::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only a pointer to the window's QImage member is held. Assigning a new image to that member
    // keeps the same address, so the box always paints the current picture.
    painter.drawImage(0, 0, *image_);
}

void TImage_Box::mousePressEvent(QMouseEvent* event) {
    if (on_mouse_down) on_mouse_down(event);
    QWidget::mousePressEvent(event);
}

void TImage_Box::mouseReleaseEvent(QMouseEvent* event) {
    if (on_mouse_up) on_mouse_up(event);
    QWidget::mouseReleaseEvent(event);
}

TSplitter_Bar::TSplitter_Bar(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSplitter_Bar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 0, 128));
}

void TSplitter_Bar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The press position is taken in parent coordinates, and every drag offset is measured from
    // it, because the bar itself moves as the panel is laid out again.
    press_x_ = mapToParent(event->position().toPoint()).x();
    dragging_ = true;
}

void TSplitter_Bar::mouseMoveEvent(QMouseEvent* event) {
    // Panel coordinates: the bar itself moves while it is dragged.
    if (dragging_ && on_drag) on_drag(mapToParent(event->position().toPoint()).x() - press_x_);
}

void TSplitter_Bar::mouseReleaseEvent(QMouseEvent* event) {
    // A release of another button, or one with no press before it, is ignored. Otherwise the last
    // offset is applied and on_moved then records the new share of the panel.
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    if (on_drag) on_drag(mapToParent(event->position().toPoint()).x() - press_x_);
    if (on_moved) on_moved();
}

namespace {

constexpr int panel_border = 1;   // bevel of the drawing panel
constexpr int splitter_width = 5; // also the least width of either drawing

QPushButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, w, h);
    return button;
}

QLabel* Picture_Panel(QWidget* parent, int x, int y, int w, int h) {
    auto* panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(x, y, w, h);
    return panel;
}

// A raised panel (stored in `panel`) holding a clickable picture 3 pixels
// inside its edges: the logo and the flags.
TClick_Picture* Click_Picture(QLabel*& panel, QWidget* parent, const QRect& place,
                              const QPixmap& picture, const QString& hint) {
    panel = Picture_Panel(parent, place.x(), place.y(), place.width(), place.height());
    auto* image = new TClick_Picture(panel);
    // The picture is inset 3 pixels on every side, so the raised bevel of the panel stays visible
    // around it.
    image->setGeometry(3, 3, place.width() - 6, place.height() - 6);
    image->setPixmap(picture);
    image->setToolTip(hint);
    return image;
}

} // namespace

// ---------------------------------------------------------------- creation

Tfrm_Skorva3D::Tfrm_Skorva3D(TGlobal& model_, QWidget* parent) : QWidget(parent), model(model_) {
    // The order matters. Initial_State reads the sizes set by Layout_Panel, the progress bar and
    // the configuration window's grid edits. Connect_Controls must come last because it wires
    // every control and child window created before it.
    Create_Left_Column();
    Create_Cut_Box();
    Create_Drawing_Panel();
    Create_Windows();
    Create_Loads_Window();
    Initial_State();
    Connect_Controls();
}

// The window, its buttons, logo, progress bar, flags and messages on the left.
void Tfrm_Skorva3D::Create_Left_Column() {
    setObjectName(QStringLiteral("frm_Skorva3D"));
    setWindowTitle(QStringLiteral("Powierzchnia interakcji N-M"));
    // The designed client area; 800 x 600 is the window with its borders.
    setMinimumSize(792, 573);
    resize(792, 573);
    move(200, 200);
    setFont(Window_Font());

    btn_Dane_ = Button(this, QStringLiteral("Dane"), 8, 10, 70, 25);
    btn_Oblicz_ = Button(this, QStringLiteral("Obliczenia"), 87, 10, 70, 25);
    // Obliczenia stays off until the data window's OK (Data_Window_Confirmed), and Zapisz M-N
    // until a computation has succeeded (tim_Stoper_Timer).
    btn_Oblicz_->setEnabled(false);
    btn_Zapisz_MN_ = Button(this, QStringLiteral("Zapisz M-N"), 87, 40, 70, 25);
    btn_Zapisz_MN_->setEnabled(false);

    img_LogoMVL_ =
        Click_Picture(pnl_LogoMVL_, this, QRect(8, 75, 116, 56), Draw_Logo(QSize(110, 50)),
                      QStringLiteral("MVL QRN, kliknij po info"));

    pb_Obliczenia_ = new QProgressBar(this);
    pb_Obliczenia_->setOrientation(Qt::Vertical);
    pb_Obliczenia_->setTextVisible(false);
    pb_Obliczenia_->setGeometry(135, 75, 22, 495);

    img_Polski_ = Click_Picture(pnl_Polski_, this, QRect(8, 135, 56, 26),
                                Draw_Polish_Flag(QSize(50, 20)), QStringLiteral("wersja polska"));
    img_English_ =
        Click_Picture(pnl_English_, this, QRect(70, 135, 56, 26), Draw_English_Flag(QSize(50, 20)),
                      QStringLiteral("english version"));

    mem_Oblicz_ = new QPlainTextEdit(this);
    mem_Oblicz_->setReadOnly(true);
    mem_Oblicz_->setGeometry(8, 170, 116, 55);
}

// The cut box: the mode buttons, the design loads, the angles and the show button.
void Tfrm_Skorva3D::Create_Cut_Box() {
    gbx_Przekroj_ = new QGroupBox(QStringLiteral(" Przekrój "), this);
    gbx_Przekroj_->setGeometry(8, 230, 120, 340);
    QFont box_font = gbx_Przekroj_->font();
    box_font.setPointSize(10);
    gbx_Przekroj_->setFont(box_font);
    rb_Poziomy_ = new QRadioButton(QStringLiteral("poziomy"), gbx_Przekroj_);
    rb_Poziomy_->setGeometry(10, 20, 100, 17);
    // The window starts in horizontal mode, so the force and moment edits are enabled and the
    // angle edits below are disabled to match.
    rb_Poziomy_->setChecked(true);
    lbe_MomX_ =
        new TCaption_Edit(gbx_Przekroj_, QStringLiteral("MEdx  [kNm]"), QStringLiteral("50"));
    lbe_MomX_->Place(20, 60, 80, 24);
    lbe_MomY_ =
        new TCaption_Edit(gbx_Przekroj_, QStringLiteral("MEdy  [kNm]"), QStringLiteral("60"));
    lbe_MomY_->Place(20, 105, 80, 24);
    lbe_Sila_ = new TCaption_Edit(gbx_Przekroj_, QStringLiteral("N  [kN]"), QStringLiteral("1200"));
    lbe_Sila_->Place(20, 150, 80, 24);
    lbl_Kreska_ = new QLabel(QStringLiteral("----------------------------"), gbx_Przekroj_);
    lbl_Kreska_->setGeometry(4, 175, 112, 16);
    rb_Pionowy_ = new QRadioButton(QStringLiteral("pionowy"), gbx_Przekroj_);
    rb_Pionowy_->setGeometry(10, 190, 100, 17);
    lbe_Kat1_ =
        new TCaption_Edit(gbx_Przekroj_, QStringLiteral("Alfa 1  [°]"), QStringLiteral("5"));
    lbe_Kat1_->Place(20, 230, 80, 24);
    lbe_Kat1_->setEnabled(false);
    lbe_Kat2_ =
        new TCaption_Edit(gbx_Przekroj_, QStringLiteral("Alfa 2  [°]"), QStringLiteral("185"));
    lbe_Kat2_->Place(20, 275, 80, 24);
    lbe_Kat2_->setEnabled(false);
    btn_Przekroj_ = Button(gbx_Przekroj_, QStringLiteral("Pokaż przekrój"), 10, 305, 100, 25);
    // Pokaż przekrój is enabled only once a surface has been assembled. The TEST button below is
    // created hidden.
    btn_Przekroj_->setEnabled(false);
    btn_test_katow_ = Button(gbx_Przekroj_, QStringLiteral("TEST"), 104, 274, 40, 25);
    btn_test_katow_->setVisible(false);
}

// The drawing panel (3-D drawing, splitter, section drawing), the section
// drawing's menu and the computation's timer.
void Tfrm_Skorva3D::Create_Drawing_Panel() {
    pnl_Wykres_ = new QWidget(this);
    pnl_Wykres_->setAutoFillBackground(true);
    QPalette green_palette = pnl_Wykres_->palette();
    green_palette.setColor(QPalette::Window, QColor(0, 128, 0));
    pnl_Wykres_->setPalette(green_palette);
    pnl_Wykres_->setGeometry(165, 10, 625, 560);
    img_Wykres_ = new TImage_Box(pnl_Wykres_, &bmp_Wykres);
    spt_Podziel_ = new TSplitter_Bar(pnl_Wykres_);
    img_Przekroj_ = new TImage_Box(pnl_Wykres_, &bmp_Przekroj);
    // 284 pixels is the section drawing's starting width; Layout_Panel clamps it to the panel.
    Layout_Panel(284);

    pum_Przekroj_ = new QMenu(this);
    pumi_Drukuj_ = pum_Przekroj_->addAction(QStringLiteral("Drukuj"));
    pum_Przekroj_->addSeparator();
    pumi_Zapisz_ = pum_Przekroj_->addAction(QStringLiteral("Zapisz"));
    pumi_Raport_ = pum_Przekroj_->addAction(Window_Qt_Text(Txt::report_menu_item, 0));
    img_Przekroj_->setContextMenuPolicy(Qt::CustomContextMenu);

    tim_Stoper_ = new QTimer(this);
    tim_Stoper_->setInterval(1000);
}

void Tfrm_Skorva3D::Create_Windows() {
    // Data window first (it fills the model with its default section), then
    // the configuration window.
    data_window = new Tfrm_Dane(model, this);
    config_window = new Tfrm_Konfiguracja(this);
}

// Frames, threads, drawing state and the empty pictures before anything is computed.
void Tfrm_Skorva3D::Initial_State() {
    frames.clear();
    frames.resize(frame_count);
    // Keeps at least one thread even if Processor_Count reports none.
    thread_count = std::max(1, Processor_Count());

    // The grid defaults to the moment spacing because the window starts in horizontal mode.
    Read_Grid(grid_moment);

    // split_ratio is the section drawing's share of the panel width. FormResize and the splitter
    // drag use it to keep that share when the window's size changes.
    split_ratio = double(img_Przekroj_->width()) / pnl_Wykres_->width();
    origin_x = img_Przekroj_->width() / 2;
    origin_y = img_Przekroj_->height() / 2;
    shown = TShown::nothing;
    pb_Obliczenia_->setRange(0, frame_count);
    pb_Obliczenia_->setValue(0);
    bmp_Wykres = QImage(img_Wykres_->size(), QImage::Format_RGB32);
    bmp_Przekroj = QImage(img_Przekroj_->size(), QImage::Format_RGB32);
    bmp_Wykres.fill(Qt::white);
    bmp_Przekroj.fill(Qt::white);
    // Cleared by FormActivate, so the about box opens only on the first activation.
    show_about_once = true;
}

// Every control, timer and child window to its handler (pointer-to-member
// connections; the handlers run guarded, so an error reaches the one handler).
void Tfrm_Skorva3D::Connect_Controls() {
    auto guarded = [this](void (Tfrm_Skorva3D::*handler)()) {
        // The handler pointer is copied into the returned lambda, so each connection keeps its own
        // target, and any exception it raises is taken by Run_Guarded.
        return [this, handler] { Run_Guarded([&] { (this->*handler)(); }); };
    };
    connect(btn_Dane_, &QPushButton::clicked, this, guarded(&Tfrm_Skorva3D::btn_Dane_Click));
    connect(btn_Oblicz_, &QPushButton::clicked, this, guarded(&Tfrm_Skorva3D::btn_Oblicz_Click));
    connect(btn_Zapisz_MN_, &QPushButton::clicked, this,
            guarded(&Tfrm_Skorva3D::btn_Zapisz_MN_Click));
    connect(btn_Przekroj_, &QPushButton::clicked, this,
            guarded(&Tfrm_Skorva3D::btn_Przekroj_Click));
    connect(btn_test_katow_, &QPushButton::clicked, this,
            guarded(&Tfrm_Skorva3D::btn_test_katow_Click));
    // The mode handlers run when the mode changes: clicking the mode already
    // chosen keeps the cut on show and the grid spacings typed.
    auto on_checked = [guarded](void (Tfrm_Skorva3D::*handler)()) {
        // A change of mode emits toggled twice, false for the button leaving and true for the one
        // chosen, so only the newly checked mode's handler runs.
        return [run = guarded(handler)](bool checked) {
            if (checked) run();
        };
    };
    connect(rb_Poziomy_, &QRadioButton::toggled, this,
            on_checked(&Tfrm_Skorva3D::rb_Poziomy_Click));
    connect(rb_Pionowy_, &QRadioButton::toggled, this,
            on_checked(&Tfrm_Skorva3D::rb_Pionowy_Click));
    connect(tim_Stoper_, &QTimer::timeout, this, guarded(&Tfrm_Skorva3D::tim_Stoper_Timer));
    connect(pumi_Drukuj_, &QAction::triggered, this, guarded(&Tfrm_Skorva3D::pumi_Drukuj_Click));
    connect(pumi_Zapisz_, &QAction::triggered, this, guarded(&Tfrm_Skorva3D::pumi_Zapisz_Click));
    connect(pumi_Raport_, &QAction::triggered, this, guarded(&Tfrm_Skorva3D::pumi_Raport_Click));
    // The menu's closing restores the cross cursor, as a mouse release does, since a right press
    // has already set the drag cursor.
    connect(pum_Przekroj_, &QMenu::aboutToHide, this, [this] { img_Przekroj_MouseUp(); });
    connect(img_Przekroj_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pum_Przekroj_->popup(img_Przekroj_->mapToGlobal(pos)); });
    img_Przekroj_->on_mouse_down = [this](QMouseEvent*) { img_Przekroj_MouseDown(); };
    img_Przekroj_->on_mouse_up = [this](QMouseEvent*) { img_Przekroj_MouseUp(); };
    img_LogoMVL_->on_click = guarded(&Tfrm_Skorva3D::img_LogoMVL_Click);
    img_Polski_->on_click = guarded(&Tfrm_Skorva3D::img_Polski_Click);
    img_English_->on_click = guarded(&Tfrm_Skorva3D::img_English_Click);
    spt_Podziel_->on_drag = [this](int dx) {
        // The drag starts from the width the current ratio gives, and moving the bar right by dx
        // narrows the section drawing. For example, a 625-pixel panel at ratio 0.45 gives 281, and
        // a 20-pixel drag to the right gives 261.
        const int start = split_ratio > 0
                              ? num_text::Round_Half_Even(pnl_Wykres_->width() * split_ratio)
                              : img_Przekroj_->width();
        Layout_Panel(start - dx);
    };
    // Only the end of the drag records the new ratio, so the moves before it lay out the panel
    // without changing split_ratio.
    spt_Podziel_->on_moved = guarded(&Tfrm_Skorva3D::spt_Podziel_Moved);
    connect(config_window, &Tfrm_Konfiguracja::View_Changed, this,
            guarded(&Tfrm_Skorva3D::View_Changed));
    connect(config_window, &Tfrm_Konfiguracja::Grid_Changed, this,
            guarded(&Tfrm_Skorva3D::Grid_Changed));
    connect(data_window, &Tfrm_Dane::Data_Confirmed, this,
            guarded(&Tfrm_Skorva3D::Data_Window_Confirmed));
    connect(data_window, &Tfrm_Dane::Data_Cancelled, this,
            guarded(&Tfrm_Skorva3D::Data_Window_Cancelled));
    connect(data_window, &Tfrm_Dane::Contour_Broken, this,
            guarded(&Tfrm_Skorva3D::Data_Window_Contour_Broken));
    connect(data_window, &Tfrm_Dane::Section_Edited, this,
            guarded(&Tfrm_Skorva3D::Data_Window_Edited));
}

Tfrm_Skorva3D::~Tfrm_Skorva3D() {
    // The workers read the model and write the frames: they must have ended
    // before either goes away.
    Stop_Workers();
}

bool Tfrm_Skorva3D::Surface_Ready() const {
    // Computing and nothing mean no usable surface; every drawing state implies one.
    return shown == TShown::surface || shown == TShown::horizontal_cut ||
           shown == TShown::vertical_cut;
}

QString Tfrm_Skorva3D::Text(int pair) const {
    return QString::fromUtf8(Lang_Text(pair, language));
}

// ---------------------------------------------------------------- layout

// img_Przekroj_ on the right with the given width, the splitter on its left
// and img_Wykres_ taking the rest of the panel.
void Tfrm_Skorva3D::Layout_Panel(int przekroj_width) {
    const QRect inner =
        pnl_Wykres_->rect().adjusted(panel_border, panel_border, -panel_border, -panel_border);
    // The upper bound leaves room for the splitter and at least splitter_width of 3-D drawing. The
    // max keeps the clamp range valid in a very small panel: an inner width of 623 allows 5 to
    // 613.
    const int most = std::max(splitter_width, inner.width() - 2 * splitter_width);
    const int w = std::clamp(przekroj_width, splitter_width, most);
    // The section drawing is aligned to the right edge; the 3-D drawing gets whatever lies left of
    // the splitter, never a negative width.
    img_Przekroj_->setGeometry(inner.right() + 1 - w, inner.top(), w, inner.height());
    spt_Podziel_->setGeometry(img_Przekroj_->x() - splitter_width, inner.top(), splitter_width,
                              inner.height());
    img_Wykres_->setGeometry(inner.left(), inner.top(),
                             std::max(0, spt_Podziel_->x() - inner.left()), inner.height());
}

bool Tfrm_Skorva3D::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && show_about_once)
        QTimer::singleShot(0, this, [this] { Run_Guarded([this] { FormActivate(); }); });
    return QWidget::event(e);
}

void Tfrm_Skorva3D::FormActivate() {
    if (!show_about_once) return;
    show_about_once = false; // before the box: activation comes again when it closes
    img_LogoMVL_Click();
}

void Tfrm_Skorva3D::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The drawing panel is anchored to all four sides.
    pnl_Wykres_->setGeometry(165, 10, std::max(0, width() - 165 - 2),
                             std::max(0, height() - 10 - 3));
    Run_Guarded([this] { FormResize(); });
}

void Tfrm_Skorva3D::FormResize() {
    Layout_Panel(num_text::Round_Half_Even(pnl_Wykres_->width() * split_ratio));
    // The images are recreated at the new sizes with undefined contents; Redraw_Charts clears them
    // before drawing.
    bmp_Wykres = QImage(img_Wykres_->size(), QImage::Format_RGB32);
    bmp_Przekroj = QImage(img_Przekroj_->size(), QImage::Format_RGB32);
    origin_x = img_Przekroj_->width() / 2;
    // A vertical cut puts the moment axis three quarters of the way down, leaving most of the
    // height above it; the other modes centre the origin.
    origin_y = shown == TShown::vertical_cut ? img_Przekroj_->height() * 3 / 4
                                             : img_Przekroj_->height() / 2;
    Redraw_Charts();
}

void Tfrm_Skorva3D::spt_Podziel_Moved() {
    // With a zero-width panel the ratio is left unchanged, avoiding a division by zero.
    if (pnl_Wykres_->width() > 0)
        split_ratio = double(img_Przekroj_->width()) / pnl_Wykres_->width();
    FormResize();
}

void Tfrm_Skorva3D::btn_Dane_Click() {
    // The configuration window is hidden while the data window is open; cancelling the data window
    // shows it again.
    config_window->hide();
    data_window->show();
    data_window->raise();
    data_window->activateWindow();
}

// ---------------------------------------------------------------- closing

void Tfrm_Skorva3D::closeEvent(QCloseEvent* e) {
    // The closing steps run guarded, and the child windows are hidden and the close accepted even
    // if those steps raise.
    Run_Guarded([this] { FormClose(); });
    data_window->hide();
    config_window->hide();
    loads_window->hide();
    e->accept();
}

// Ends a running computation: the stop flag makes every worker leave before
// its next frame and skip its next progress call. A worker may already wait
// for its progress step on this thread, so the events are processed while
// waiting; nothing the workers report is acted on any more.
void Tfrm_Skorva3D::Stop_Workers() {
    // Returns at once when no computation is running and no workers remain.
    if (shown != TShown::computing && !driver_.Running()) return;
    // closing_ is set first, so any progress step or end report still queued is ignored by
    // Step_Progress, Worker_Terminated and tim_Stoper_Timer.
    closing_ = true;
    stop_requested_ = true;
    driver_.Request_Stop();
    while (!driver_.All_Finished()) {
        // User input is excluded, so no click can start another action while this waits. The 2 ms
        // sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    driver_.Wait();
    // A surface or cut already on show is kept; only an interrupted computation falls back to
    // nothing.
    if (shown == TShown::computing) shown = TShown::nothing;
    tim_Stoper_->stop();
    data_window->Set_Computation_Running(false);
}

void Tfrm_Skorva3D::Release_All() {
    computed_section_.reset();
    frames.clear();
    // The frames are emptied but kept at frame_count entries, the count the workers and drawings
    // expect.
    frames.resize(frame_count);
    surface = TSurface{};
    horizontal_cut = THorizontalCut{};
    vertical_cut = TVerticalCut{};
    shown = TShown::nothing;
}

void Tfrm_Skorva3D::FormClose() {
    Stop_Workers();
    Release_All();
    // The model is cleared only after Stop_Workers, since the workers read it.
    model.Clear_Model();
    bmp_Wykres = QImage();
    bmp_Przekroj = QImage();
}

// ---------------------------------------------------------------- computation

void Tfrm_Skorva3D::btn_Oblicz_Click() {
    // A second click during a computation does nothing.
    if (shown == TShown::computing) return;
    pb_Obliczenia_->setRange(0, frame_count);
    pb_Obliczenia_->setValue(0);
    // Dane, Obliczenia, saving and cutting stay disabled while the workers run. Dane comes back
    // when the computation ends or fails, and Obliczenia only through the data window's OK.
    btn_Dane_->setEnabled(false);
    btn_Oblicz_->setEnabled(false);
    btn_Zapisz_MN_->setEnabled(false);
    btn_Przekroj_->setEnabled(false);
    shown = TShown::nothing;
    Clear_Charts();
    img_Wykres_->update();
    img_Przekroj_->update();
    thread_count = std::max(1, thread_count);
    if (int(frames.size()) != frame_count) frames.resize(frame_count);

    stop_requested_ = false;
    // Both flags are reset before starting. A closing_ left set by an earlier stop would make
    // Step_Progress ignore every step.
    closing_ = false;
    computed_section_ = Section_Now();
    Forget_Cut_Loads();
    loads_window->Section_Changed(); // the results of the surface that goes
    data_window->Set_Computation_Running(true);
    // shown becomes computing before Start, so the catch below has a state to undo and
    // Stop_Workers recognises a partial start.
    shown = TShown::computing;
    try {
        driver_.Start(
            model, frames, thread_count,
            [this, probe = worker_progress_probe](int frame) {
                if (probe) probe(frame);
                // The worker waits until the main thread has stepped the bar;
                // once a stop is asked for, it no longer calls in.
                if (stop_requested_.load()) return;
                QMetaObject::invokeMethod(
                    this, [this] { Step_Progress(); }, Qt::BlockingQueuedConnection);
            },
            [this] {
                // The end report is queued, not blocking, so a finishing worker never waits for
                // the main thread.
                QMetaObject::invokeMethod(
                    this, [this] { Run_Guarded([this] { Worker_Terminated(); }); },
                    Qt::QueuedConnection);
            });
    } catch (...) {
        // If Start raises, any workers already started are stopped, the state is rolled back, Dane
        // is enabled again and the error is passed on to the guarded handler.
        if (driver_.Running()) Stop_Workers();
        shown = TShown::nothing;
        data_window->Set_Computation_Running(false);
        btn_Dane_->setEnabled(true);
        throw;
    }
    // The timer checks every second whether all workers have finished, in case no end report
    // completes the computation.
    tim_Stoper_->start(1000);
}

void Tfrm_Skorva3D::Step_Progress() {
    if (!closing_) pb_Obliczenia_->setValue(pb_Obliczenia_->value() + 1);
}

void Tfrm_Skorva3D::Worker_Terminated() {
    // A late end report after a stop, or after the computation has been completed, is ignored.
    if (closing_ || shown != TShown::computing) return;
    // The last worker's end completes the computation at once; the timer
    // stays as the fallback.
    if (driver_.All_Finished()) tim_Stoper_Timer();
}

void Tfrm_Skorva3D::tim_Stoper_Timer() {
    if (shown != TShown::computing || closing_ || !driver_.All_Finished()) return;
    tim_Stoper_->stop();
    // shown leaves computing at once, so the completion runs only once even if the timer and the
    // end report both arrive.
    shown = TShown::nothing;
    driver_.Wait();
    data_window->Set_Computation_Running(false);
    const TComputeResult result = driver_.Result();
    if (!result.ok()) {
        // Frames are missing: nothing is assembled or drawn, the results
        // cannot be saved, and the data window leads to a new computation.
        btn_Dane_->setEnabled(true);
        computed_section_.reset();
        // The first worker's failure is rethrown if there is one; otherwise a computation-stopped
        // error is raised.
        throw result.first_failure ? *result.first_failure : Skorva_Error(Err::computation_stopped);
    }
    btn_Dane_->setEnabled(true);
    btn_Zapisz_MN_->setEnabled(true);
    mem_Oblicz_->appendPlainText(Text(lang_pair::calc_finished));
    // A degenerate surface raises; the controls above stay enabled.
    surface.Assemble_Surface(frames, driver_.Thread_Count());
    // Cutting is offered only while one of the two modes is checked.
    if (rb_Poziomy_->isChecked() || rb_Pionowy_->isChecked()) btn_Przekroj_->setEnabled(true);
    shown = TShown::surface;
    // A new surface may report a drawing fault again.
    drawing_fault_reported_ = false;
    if (!config_placed_) {
        // First showing: beside the main window rather than over it.
        config_placed_ = true;
        // The configuration window is moved beside the main window only the first time; later it
        // keeps wherever the user put it.
        config_window->move(frameGeometry().right() + 8, frameGeometry().top());
    }
    config_window->show();
    Redraw_Charts();
    loads_window->Surface_Computed();
}

// ---------------------------------------------------------------- cuts

void Tfrm_Skorva3D::Set_Grid(double y, int y_pair) {
    // The horizontal spacing is always the moment spacing. The vertical one depends on the mode,
    // and both the edits and the fields are set along with the axis labels.
    config_window->lbe_Dzialka_osX_->setText(QString::number(grid_moment));
    grid_x = grid_moment;
    config_window->lbe_Dzialka_osY_->setText(QString::number(y));
    grid_y = y;
    config_window->Set_Grid_Labels(Text(lang_pair::grid_x), Text(y_pair));
}

void Tfrm_Skorva3D::Read_Grid(double y_default) {
    // The default for the horizontal spacing is always grid_moment; only the vertical default is
    // chosen by the caller.
    grid_x = config_window->Grid_X(grid_moment);
    grid_y = config_window->Grid_Y(y_default);
}

void Tfrm_Skorva3D::rb_Poziomy_Click() {
    Set_Cut_Mode(true);
}

void Tfrm_Skorva3D::rb_Pionowy_Click() {
    Set_Cut_Mode(false);
}

void Tfrm_Skorva3D::Set_Cut_Mode(bool horizontal) {
    Forget_Cut_Loads();
    for (TCaption_Edit* e : {lbe_MomX_, lbe_MomY_, lbe_Sila_})
        e->setEnabled(horizontal);
    for (TCaption_Edit* e : {lbe_Kat1_, lbe_Kat2_})
        e->setEnabled(!horizontal);
    // Changing the mode drops the cut on show but keeps the surface, and cutting stays available.
    if (Surface_Ready()) {
        btn_Przekroj_->setEnabled(true);
        shown = TShown::surface; // the cut on show goes with the mode
    }
    // The grid spacings start again from the mode's own.
    if (horizontal)
        Set_Grid(grid_moment, lang_pair::grid_y_moment);
    else
        Set_Grid(grid_force, lang_pair::grid_y_force);
    Redraw_Charts();
}

void Tfrm_Skorva3D::btn_Przekroj_Click() {
    if (!Surface_Ready()) return;
    Forget_Cut_Loads(); // the edits' own load, as typed
    if (rb_Poziomy_->isChecked()) Cut_Horizontal();
    if (rb_Pionowy_->isChecked()) Cut_Vertical();
}

void Tfrm_Skorva3D::btn_test_katow_Click() {
    TRamka_DXF frame(model, 0);
    frame.Prepare();
    frame.Compute_Curve();
}

void Tfrm_Skorva3D::Cut_Horizontal() {
    const double N = Read_Cut_Force(S(lbe_Sila_->text()));
    THorizontalCut cut;
    try {
        // Only a range error is handled here, with a message and no change to the state; any other
        // error from the cut reaches the guarded handler.
        cut = ::Cut_Horizontal(frames, surface.Nmin, surface.Nmax, N);
    } catch (const Cut_Range_Error& e) {
        Show_Message(TExcept::Message_Text(e)); // nothing stored, no flag set, no redraw
        return;
    }
    Show_Horizontal_Cut(std::move(cut));
}

void Tfrm_Skorva3D::Show_Horizontal_Cut(THorizontalCut cut) {
    horizontal_cut = std::move(cut);
    // The model keeps the N actually cut, as returned by the cut.
    model.cut_N = horizontal_cut.cut_N;
    origin_x = img_Przekroj_->width() / 2;
    origin_y = img_Przekroj_->height() / 2;
    shown = TShown::horizontal_cut;
    drawing_fault_reported_ = false;
    Redraw_Charts();
}

void Tfrm_Skorva3D::Cut_Vertical() {
    const int alfa1 = Read_Cut_Angle(S(lbe_Kat1_->text()), 0);
    const int alfa2 = Read_Cut_Angle(S(lbe_Kat2_->text()), 180);
    // A refused cut raises before anything here changes: the previous cut
    // stays shown.
    TVerticalCut cut = ::Cut_Vertical(surface, frames, alfa1, alfa2);
    vertical_cut = std::move(cut);
    origin_x = img_Przekroj_->width() / 2;
    // The vertical cut moves the origin down to three quarters of the height, as FormResize does
    // for this mode.
    origin_y = img_Przekroj_->height() * 3 / 4;
    shown = TShown::vertical_cut;
    drawing_fault_reported_ = false;
    Redraw_Charts();
}

// ---------------------------------------------------------------- drawings

void Tfrm_Skorva3D::Clear_Charts() {
    bmp_Wykres.fill(Qt::white);
    bmp_Przekroj.fill(Qt::white);
}

void Tfrm_Skorva3D::Grid_Changed() {
    // Redraw_Charts reads the grid again with the default of the mode on show, so this first read
    // matters only for the surface view.
    Read_Grid(grid_moment);
    View_Changed();
}

void Tfrm_Skorva3D::View_Changed() {
    drawing_fault_reported_ = false;
    Redraw_Charts();
}

void Tfrm_Skorva3D::Redraw_Charts() {
    // The pictures are cleared first, so a drawing stopped by an exception leaves only what was
    // drawn before it on white.
    Clear_Charts();
    try {
        // The 3-D surface is drawn whenever one is ready; a cut is drawn over it and the plane
        // plot beside it.
        if (Surface_Ready()) Draw_Surface(bmp_Wykres, config_window->view, frames);
        if (shown == TShown::horizontal_cut || shown == TShown::vertical_cut) {
            TSection_View s;
            s.view = config_window->view;
            s.origin_x = origin_x;
            s.origin_y = origin_y;
            // The plots read the grid edits at every drawing, Enter or not.
            Read_Grid(shown == TShown::vertical_cut ? grid_force : grid_moment);
            s.grid_x = grid_x;
            s.grid_y = grid_y;
            if (shown == TShown::horizontal_cut) {
                Draw_Surface_Horizontal_Cut(bmp_Wykres, config_window->view, frames,
                                            horizontal_cut);
                // A moment edit that does not convert draws the default (50 or 60, the edits'
                // starting texts) without any error.
                const double MEdx = num_text::Str_To_Float_Def(S(lbe_MomX_->text()), 50.0);
                const double MEdy = num_text::Str_To_Float_Def(S(lbe_MomY_->text()), 60.0);
                Draw_Horizontal_Section(bmp_Przekroj, s, horizontal_cut.points, MEdx, MEdy);
            }
            if (shown == TShown::vertical_cut) {
                Draw_Surface_Vertical_Cut(bmp_Wykres, config_window->view, frames, vertical_cut);
                Draw_Vertical_Section(bmp_Przekroj, s, vertical_cut.curve_MN1,
                                      vertical_cut.curve_MN2);
            }
            Draw_Cut_Loads();
        }
    } catch (const std::exception& e) {
        // The same fault would come back at every repaint: say it once, and
        // again only after a view setting or the drawn data change.
        if (!drawing_fault_reported_) {
            drawing_fault_reported_ = true;
            // The pictures are refreshed before the error box, so the part drawn so far is on
            // screen behind it.
            img_Wykres_->update();
            img_Przekroj_->update();
            TExcept::Show_Error(e);
        }
    }
    img_Wykres_->update();
    img_Przekroj_->update();
}

void Tfrm_Skorva3D::img_Przekroj_MouseDown() {
    img_Przekroj_->setCursor(Qt::DragMoveCursor);
}
void Tfrm_Skorva3D::img_Przekroj_MouseUp() {
    img_Przekroj_->setCursor(Qt::CrossCursor);
}

// ---------------------------------------------------------------- language

void Tfrm_Skorva3D::img_Polski_Click() {
    mem_Oblicz_->clear();
    // The log is cleared because its lines are in the language being left.
    language = 0;
    TExcept::Set_Language(language);
    Apply_Language();
}

void Tfrm_Skorva3D::img_English_Click() {
    mem_Oblicz_->clear();
    language = 1;
    TExcept::Set_Language(language);
    Apply_Language();
}

void Tfrm_Skorva3D::img_LogoMVL_Click() {
    Show_About_Box(this, TExcept::Title(), language);
}

void Tfrm_Skorva3D::Apply_Language() {
    TExcept::Set_Title(Text(lang_pair::app_title));
    setWindowTitle(Text(lang_pair::main_caption));
    btn_Oblicz_->setText(Text(lang_pair::btn_oblicz));
    btn_Dane_->setText(Text(lang_pair::btn_dane));
    btn_Zapisz_MN_->setText(Text(lang_pair::btn_zapisz_mn));
    gbx_Przekroj_->setTitle(Text(lang_pair::gbx_przekroj));
    rb_Poziomy_->setText(Text(lang_pair::rb_poziomy));
    rb_Pionowy_->setText(Text(lang_pair::rb_pionowy));
    btn_Przekroj_->setText(Text(lang_pair::btn_przekroj));
    config_window->Set_Grid_Labels(Text(lang_pair::grid_x), Text(lang_pair::grid_y_moment));
    img_LogoMVL_->setToolTip(Text(lang_pair::logo_hint));
    config_window->Apply_Hints(language);
    config_window->Apply_Captions(language);
    pumi_Drukuj_->setText(Text(lang_pair::pum_drukuj));
    pumi_Zapisz_->setText(Text(lang_pair::pum_zapisz));
    pumi_Raport_->setText(Window_Qt_Text(Txt::report_menu_item, language));
    btn_Obciazenia_->setText(Window_Qt_Text(Txt::loads_button, language));
    pumi_Obciazenia_->setText(Window_Qt_Text(Txt::loads_button, language));
    loads_window->Apply_Language(language);
    data_window->Apply_Language(language);
}

// ---------------------------------------------------------------- data window

void Tfrm_Skorva3D::Data_Window_Confirmed() {
    // The new section's results do not exist yet, so computing is enabled and cutting and saving
    // are disabled.
    btn_Oblicz_->setEnabled(true);
    btn_Przekroj_->setEnabled(false);
    btn_Zapisz_MN_->setEnabled(false);
    mem_Oblicz_->clear();
    pb_Obliczenia_->setValue(0);
    // A running computation stays so (its OK button is disabled meanwhile).
    if (shown != TShown::computing) shown = TShown::nothing;
    Forget_Cut_Loads();
    // The snapshot lets a later Cancel tell whether the model still holds this confirmed section.
    confirmed_section_ = Section_Now();
    // A bar design applied earlier is kept only while the section still matches it.
    if (applied_design_ && Differs_From(*applied_design_)) applied_design_.reset();
    loads_window->Section_Changed();
    Redraw_Charts();
}

void Tfrm_Skorva3D::Data_Window_Cancelled() {
    // Cancel undoes nothing: a section read or imported since the last OK is
    // in the model, and only OK may let it be computed. The section last
    // confirmed, unchanged, stays as computable as it was.
    if (!confirmed_section_ || Differs_From(*confirmed_section_)) btn_Oblicz_->setEnabled(false);
    config_window->show();
}

void Tfrm_Skorva3D::Data_Window_Edited() {
    // The loads window drops its results only when the edit makes the section differ from the one
    // computed.
    if (Section_Changed_Since_Computed()) loads_window->Section_Changed();
}

void Tfrm_Skorva3D::Data_Window_Contour_Broken() {
    // A broken contour cannot be computed; Obliczenia returns only through the data window's OK.
    btn_Oblicz_->setEnabled(false);
}

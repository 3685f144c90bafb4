// The main window's side of the loads window: its button and menu item, the
// state of the surface it checks on, and the loads shown on the cuts.
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "draw/section_loads.h"
#include "model/angles.h"
#include "text/num_text.h"
#include "ui/common/caption_edit.h"
#include "ui/common/qt_text.h"
#include "ui/config/unt_konfiguracja.h"
#include "ui/loads/unt_obciazenia.h"
#include "ui/main/unt_skorva3D.h"

// The button below "Dane" (the same size as its neighbours) and the section
// plot's menu item; the loads window and the data file's part of it.
void Tfrm_Skorva3D::Create_Loads_Window() {
    btn_Obciazenia_ = new QPushButton(Window_Qt_Text(Txt::loads_button, 0), this);
    btn_Obciazenia_->setGeometry(8, 40, 70, 25);
    pumi_Obciazenia_ = pum_Przekroj_->addAction(Window_Qt_Text(Txt::loads_button, 0));

    TLoads_Host host;
    host.state = [this] {
        using TState = TLoads_Host::TState;
        if (Computation_Running()) return TState::computing;
        if (!computed_section_) return TState::none;
        return Surface_Ready() && !Section_Changed_Since_Computed() ? TState::ready : TState::stale;
    };
    host.compute = [this] {
        if (Computation_Running()) return true;
        if (!btn_Oblicz_->isEnabled()) return false;
        btn_Oblicz_Click();
        return Computation_Running();
    };
    host.model = [this]() -> const TGlobal& { return computed_section_->model; };
    host.frames = [this]() -> TTabRamka& { return frames; };
    host.surface = [this]() -> const TSurface& { return surface; };
    host.write_report = [this](const std::string& path, TReport_Input input) {
        return Write_Section_Report(path, std::move(input));
    };
    host.show_horizontal = [this](const std::vector<TLoad>& loads, std::size_t selected) {
        Show_Loads_Horizontal(loads, selected);
    };
    host.show_vertical = [this](const TLoad& load) { Show_Load_Vertical(load); };
    // The computed section, which the check has found current: never what
    // the data window holds without OK.
    host.section_data = [this]() -> std::optional<TDataFile> {
        if (Computation_Running() || !computed_section_ || Section_Changed_Since_Computed())
            return std::nullopt;
        TDataFile file;
        file.texts = computed_section_->texts;
        file.contour.region_lines = computed_section_->model.region_lines;
        file.contour.contour_lines = computed_section_->model.contour_lines;
        return file;
    };
    host.threads = [this] { return thread_count; };
    host.apply_design = [this](const std::string& area, std::shared_ptr<const TBar_Design> design) {
        return Apply_Design(area, std::move(design));
    };
    loads_window = new Tfrm_Obciazenia(std::move(host), this);

    data_window->loads_to_save = [this]() -> std::optional<TLoads_Element> {
        if (!loads_window->Holds_Anything()) return std::nullopt;
        return loads_window->Element();
    };
    data_window->loads_loaded = [this](const TLoads_Element& loads) {
        loads_window->Set_Element(loads);
    };

    auto guarded = [this] { Run_Guarded([this] { btn_Obciazenia_Click(); }); };
    connect(btn_Obciazenia_, &QPushButton::clicked, this, guarded);
    connect(pumi_Obciazenia_, &QAction::triggered, this, guarded);
}

bool Tfrm_Skorva3D::Apply_Design(const std::string& area,
                                 std::shared_ptr<const TBar_Design> design) {
    if (Computation_Running() || Section_Changed_Since_Computed()) return false;
    if (!data_window->Set_Bar_Areas(area)) return false; // OK's outcome: results dropped
    applied_design_ = Section_Now();
    applied_design_->design = std::move(design);
    confirmed_section_ = applied_design_;
    btn_Oblicz_Click(); // the surface of the new bars
    return true;
}

void Tfrm_Skorva3D::btn_Obciazenia_Click() {
    if (!loads_window->isVisible()) {
        // First showing where it covers least of the section plot, which
        // selecting a load changes: below the main window or in a corner of
        // the screen, whichever hides less of it.
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        const QRect plot(img_Przekroj_->mapToGlobal(QPoint(0, 0)), img_Przekroj_->size());
        const QSize size = loads_window->frameGeometry().size();
        const QPoint places[] = {
            {frameGeometry().left(), frameGeometry().bottom() + 8},
            {screen.right() - size.width(), screen.bottom() - size.height()},
            {screen.left(), screen.bottom() - size.height()},
            {screen.right() - size.width(), screen.top()},
        };
        QPoint best = places[0];
        long long least = -1;
        for (QPoint p : places) {
            if (screen.isValid()) {
                p.setX(std::max(screen.left(), std::min(p.x(), screen.right() - size.width())));
                p.setY(std::max(screen.top(), std::min(p.y(), screen.bottom() - size.height())));
            }
            const QRect covered = QRect(p, size).intersected(plot);
            const long long area =
                covered.isEmpty() ? 0LL : (long long)covered.width() * covered.height();
            if (least < 0 || area < least) {
                least = area;
                best = p;
            }
        }
        loads_window->move(best);
    }
    loads_window->show();
    loads_window->raise();
    loads_window->activateWindow();
}

void Tfrm_Skorva3D::Forget_Cut_Loads() {
    cut_loads_.clear();
    cut_load_selected_ = 0;
    vertical_load_.reset();
}

void Tfrm_Skorva3D::Show_Loads_Horizontal(const std::vector<TLoad>& loads, std::size_t selected) {
    if (!Surface_Ready() || selected >= loads.size()) return;
    const TLoad& load = loads[selected];
    // A refused N raises before anything here changes.
    THorizontalCut cut = ::Cut_Horizontal(frames, surface.Nmin, surface.Nmax, load.N);
    const TLoadChecker checker(surface, frames);
    std::vector<TPlot_Mark> marks;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        TPlot_Mark m;
        m.x = loads[i].MEdx;
        m.y = loads[i].MEdy;
        m.label = Q(loads[i].name);
        if (i == selected) {
            // The ray ends on the contour: the load scaled by 1 / eta_M.
            std::optional<Skorva_Error> reason;
            if (const auto eta = checker.Eta_M(loads[i], &reason); eta && *eta > 0.0) {
                m.has_capacity = true;
                m.cap_x = m.x / *eta;
                m.cap_y = m.y / *eta;
            }
        }
        marks.push_back(std::move(m));
    }

    rb_Poziomy_->setChecked(true); // the mode's change (if any) drops the cut on show
    // N whole, as the cut takes it; the moments to the table's two decimals,
    // which fit the edits (their full digits would show only their tails).
    lbe_Sila_->setText(Q(num_text::Format_General(load.N)));
    lbe_MomX_->setText(Q(num_text::Format_Fixed(load.MEdx, 0, 2)));
    lbe_MomY_->setText(Q(num_text::Format_Fixed(load.MEdy, 0, 2)));
    for (TCaption_Edit* e : {lbe_Sila_, lbe_MomX_, lbe_MomY_})
        e->setCursorPosition(0);
    Forget_Cut_Loads();
    cut_loads_ = std::move(marks);
    cut_load_selected_ = selected;
    Show_Horizontal_Cut(std::move(cut));
}

void Tfrm_Skorva3D::Show_Load_Vertical(const TLoad& load) {
    if (!Surface_Ready()) return;
    // The cut's angles are whole degrees: the load's direction rounded.
    const int alfa1 = num_text::Round_Half_Even(Direction_Degrees(load.MEdx, load.MEdy)) % 360;
    rb_Pionowy_->setChecked(true);
    lbe_Kat1_->setText(QString::number(alfa1));
    lbe_Kat2_->setText(QString::number((alfa1 + 180) % 360));
    Forget_Cut_Loads();
    Cut_Vertical(); // a refused cut raises with the previous one on show
    vertical_load_ = TPoint2D{std::hypot(load.MEdx, load.MEdy), load.N};
    Redraw_Charts();
}

// Over the section plot just drawn: the loads of the horizontal cut, or the
// load's point on the vertical one.
void Tfrm_Skorva3D::Draw_Cut_Loads() {
    const bool horizontal = shown == TShown::horizontal_cut && !cut_loads_.empty();
    const bool vertical = shown == TShown::vertical_cut && vertical_load_;
    if (!horizontal && !vertical) return;
    TSection_View s;
    s.view = config_window->view;
    s.origin_x = origin_x;
    s.origin_y = origin_y;
    QPainter painter(&bmp_Przekroj);
    if (horizontal) ::Draw_Cut_Loads(painter, s, cut_loads_, cut_load_selected_);
    if (vertical) Draw_MN_Load(painter, s, vertical_load_->x, vertical_load_->y);
}

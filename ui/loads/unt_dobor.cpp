/*
 * Builds a dialog that shows the result of a bar-diameter design: the section's limits, the
 * diameters tried, a table with one row per candidate, and the chosen candidate. The constructor
 * does all the work. It reads design.limits, design.candidates and design.chosen, and uses the
 * loads only to name each candidate's governing load. The chosen row is drawn in bold. Apply
 * accepts the dialog and the other button rejects it. When there is no chosen candidate, only a
 * close button is offered. The table is given a minimum size so that it fits without scrolling.
 */
#include "ui/loads/unt_dobor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

#include "text/num_text.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_look.h"

namespace {

// Green marks a passing verdict or ratio and red a failing one. The red also colours the label
// shown when no diameter could be chosen.
const QColor ok_colour(0, 128, 0), fail_colour(255, 0, 0);

QString Fixed(double value, int decimals) {
    return Q(num_text::Format_Fixed(value, 0, decimals));
}

// A ratio that is absent shows "-". A present ratio gets three decimals.
QString Ratio(const std::optional<double>& eta) {
    return eta ? Fixed(*eta, 3) : QStringLiteral("-");
}

// The two As limits are shown as fixed formulas, while spacing and outside come from the language
// texts. An enum value not listed falls through to an empty string.
QString Rule_Text(TBar_Rule rule, int language) {
    switch (rule) {
    case TBar_Rule::ok:
        return QStringLiteral("ok");
    case TBar_Rule::As_min:
        return QStringLiteral("As < As,min");
    case TBar_Rule::As_max:
        return QStringLiteral("As > As,max");
    case TBar_Rule::spacing:
        return Window_Qt_Text(Txt::design_spacing, language);
    case TBar_Rule::outside:
        return Window_Qt_Text(Txt::design_outside, language);
    }
    return QString();
}

} // namespace

Tfrm_Dobor::Tfrm_Dobor(const TBar_Design& design, const std::vector<TLoad>& loads,
                       const TDesign_Options& options, int language, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Dobor"));
    setFont(Window_Font());
    auto text = [language](Txt id) { return Window_Qt_Text(id, language); };
    setWindowTitle(text(Txt::design_caption));

    const TBar_Limits& l = design.limits;
    // Areas are held in m² and multiplied by 1e4 to show cm². For example, an Ac of 0.09 m² is
    // shown as 900 cm².
    lbl_Granice_ =
        new QLabel(text(Txt::design_limits)
                       .arg(Fixed(l.Ac * 1e4, 1), Fixed(l.N_Ed_max, 2), Fixed(l.As_min * 1e4, 2),
                            Fixed(l.As_max * 1e4, 2), Fixed(l.aggregate + 5.0, 0)),
                   this);
    QStringList list;
    for (double phi : Candidate_Diameters(options))
        list << Q(Diameter_Text(phi));
    lbl_Srednice_ = new QLabel(text(Txt::design_list)
                                   .arg(list.join(text(Txt::design_list_sep)),
                                        Q(Diameter_Text(options.min_diameter)),
                                        Q(Diameter_Text(options.aggregate))),
                               this);

    // There is one row per candidate. The header labels must stay in the same order as the TColumn
    // values used in put.
    tbl_Kandydaci_ = new QTableWidget(int(design.candidates.size()), col_count, this);
    tbl_Kandydaci_->setHorizontalHeaderLabels(
        {QStringLiteral("φ [mm]"), QStringLiteral("As [cm²]"), QStringLiteral("ρ [%]"),
         text(Txt::design_rule), QStringLiteral("max eta_M"), QStringLiteral("max eta_NM"),
         text(Txt::design_governing), text(Txt::loads_verdict)});
    tbl_Kandydaci_->verticalHeader()->hide();
    tbl_Kandydaci_->verticalHeader()->setDefaultSectionSize(20);
    tbl_Kandydaci_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbl_Kandydaci_->setSelectionMode(QAbstractItemView::NoSelection);
    tbl_Kandydaci_->setFocusPolicy(Qt::NoFocus);
    for (int r = 0; r < int(design.candidates.size()); ++r) {
        const TBar_Candidate& c = design.candidates[std::size_t(r)];
        // A design.chosen that matches no row index leaves every row in normal weight.
        const bool chosen = r == design.chosen;
        // Creates the cell, vertically centres it, makes it bold on the chosen row, and returns it
        // so that the caller can colour it.
        auto put = [&](TColumn column, const QString& value, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(value);
            item->setTextAlignment(align | Qt::AlignVCenter);
            if (chosen) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            tbl_Kandydaci_->setItem(r, column, item);
            return item;
        };
        const QColor verdict_colour = c.ok ? ok_colour : fail_colour;
        put(col_phi, Q(Diameter_Text(c.phi)), Qt::AlignRight);
        put(col_As, Fixed(c.As * 1e4, 2), Qt::AlignRight);
        put(col_rho, Fixed(c.rho * 100.0, 2), Qt::AlignRight);
        put(col_rule, Rule_Text(c.rule, language), Qt::AlignHCenter);
        // A candidate that was not computed shows "-" without colour, whatever eta holds.
        auto ratio = [&](TColumn column, const std::optional<double>& eta) {
            QTableWidgetItem* item =
                put(column, c.computed ? Ratio(eta) : QStringLiteral("-"), Qt::AlignRight);
            if (c.computed) item->setForeground(verdict_colour);
        };
        ratio(col_eta_M, c.max_eta_M);
        ratio(col_eta_NM, c.max_eta_NM);
        // governing is an index into loads. A negative value means there is no governing load and
        // shows "-".
        put(col_governing,
            c.governing >= 0 ? Q(loads[std::size_t(c.governing)].name) : QStringLiteral("-"),
            Qt::AlignHCenter);
        QTableWidgetItem* verdict =
            put(col_verdict,
                c.computed ? (c.ok ? QStringLiteral("OK") : QStringLiteral("FAIL"))
                           : text(Txt::design_refused),
                Qt::AlignHCenter);
        if (c.computed) {
            verdict->setForeground(verdict_colour);
            QFont bold = verdict->font();
            bold.setBold(true);
            verdict->setFont(bold);
        }
    }
    // Sizing to contents happens before the stretch mode is set. The width sum further down reads
    // these section sizes.
    tbl_Kandydaci_->resizeColumnsToContents();
    // What room the labels leave goes to the governing load's names.
    tbl_Kandydaci_->horizontalHeader()->setSectionResizeMode(col_governing, QHeaderView::Stretch);

    lbl_Wybor_ = new QLabel(this);
    QFont bold = lbl_Wybor_->font();
    bold.setBold(true);
    lbl_Wybor_->setFont(bold);
    btn_Zastosuj_ = new QPushButton(text(Txt::design_apply), this);
    btn_Anuluj_ = new QPushButton(this);
    // The per-bar area is the total As divided by the model's bar count. For example, 0.000804 m²
    // over 4 bars gives 2.01 cm² per bar, next to the 8.04 cm² total.
    if (const TBar_Candidate* c = design.Chosen()) {
        lbl_Wybor_->setText(text(Txt::design_chosen)
                                .arg(Q(Diameter_Text(c->phi)),
                                     Fixed(c->As * 1e4 / double(design.model->bars.size()), 2),
                                     Fixed(c->As * 1e4, 2), Fixed(c->rho * 100.0, 2)));
        btn_Anuluj_->setText(text(Txt::design_cancel));
        btn_Zastosuj_->setDefault(true);
    } else {
        // Nothing to apply: the button is not offered.
        lbl_Wybor_->setText(text(Txt::design_none));
        QPalette red = lbl_Wybor_->palette();
        red.setColor(QPalette::WindowText, fail_colour);
        lbl_Wybor_->setPalette(red);
        btn_Zastosuj_->hide();
        btn_Anuluj_->setText(text(Txt::design_close));
        btn_Anuluj_->setDefault(true);
    }
    // With autoDefault off, only the button made default answers Enter. When Apply is hidden, that
    // is the close button.
    for (QPushButton* b : {btn_Zastosuj_, btn_Anuluj_}) {
        b->setMinimumHeight(25);
        b->setAutoDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_Zastosuj_);
    buttons->addWidget(btn_Anuluj_);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lbl_Granice_);
    all->addWidget(lbl_Srednice_);
    all->addWidget(tbl_Kandydaci_, 1);
    all->addWidget(lbl_Wybor_);
    all->addLayout(buttons);

    // Wide and tall enough for the whole table without scrolling.
    QHeaderView* header = tbl_Kandydaci_->horizontalHeader();
    // The width adds every column plus the frame on both sides. The height adds the header, every
    // row and the frame. Both get 4 extra pixels.
    int width = 2 * tbl_Kandydaci_->frameWidth();
    for (int c = 0; c < col_count; ++c)
        width += header->sectionSize(c);
    int height = 2 * tbl_Kandydaci_->frameWidth() + header->sizeHint().height();
    for (int r = 0; r < tbl_Kandydaci_->rowCount(); ++r)
        height += tbl_Kandydaci_->rowHeight(r);
    tbl_Kandydaci_->setMinimumSize(width + 4, height + 4);

    // The caller learns which button was pressed from the dialog's result: accepted for apply,
    // rejected for cancel or close.
    connect(btn_Zastosuj_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_Anuluj_, &QPushButton::clicked, this, &QDialog::reject);
}

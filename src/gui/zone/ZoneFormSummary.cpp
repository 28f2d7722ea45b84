// The summaries of the zone window's general and comfort pages and the comfort
// charts with their PMV scales.
#include "gui/zone/ZoneForm.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>

#include "core/base/Numbers.h"
#include "core/platform/TreeNode.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneFormRules.h"
#include "core/zone/ZoneHourlyTable.h"
#include "gui/ChartAxes.h"
#include "gui/ChartReduce.h"
#include "gui/FormLook.h"
#include "gui/libraries/EquationForm.h"
#include "gui/results/ResultPage.h"
#include "gui/zone/ZoneFormParts.h"

using kv::ParseReal;

using namespace ZoneParts;

// Widgets are looked up by the object names in the state, and a name that finds nothing is
// skipped, so a state may speak of fields this window has not built. Setting a text or a check
// emits change signals; loading_ is raised meanwhile so that they aren't taken for the user's
// input. The earlier value is put back at the end instead of false, because ShowGeneralSummary
// calls this with the flag already raised.
void TForm_Zone::ApplyState(const ZoneFormState &state) {
    const bool keep = loading_;
    loading_ = true;
    // A form row's label is a widget of its own and would stay behind alone when its field is
    // hidden. A widget without a parent or outside a form layout gives null, and then only the
    // widget itself is switched.
    auto formLabel = [](QWidget *w) -> QWidget * {
        if (w->parentWidget())
            if (auto *form = FormLayoutOf(w))
                return form->labelForField(w);
        return nullptr;
    };
    for (const auto &[name, visible] : state.Visible)
        if (QWidget *w = W<QWidget>(name.c_str())) {
            w->setVisible(visible);
            if (QWidget *l = formLabel(w))
                l->setVisible(visible);
        }
    for (const auto &[name, enabled] : state.Enabled) {
        if (QWidget *w = W<QWidget>(name.c_str()))
            w->setEnabled(enabled);
        else // an item may stand in more than one menu
            for (QAction *a : findChildren<QAction *>(QString::fromStdString(name)))
                a->setEnabled(enabled);
    }
    for (const auto &[name, checked] : state.Checked) {
        if (auto *c = W<QCheckBox>(name.c_str()))
            c->setChecked(checked);
        else if (QAction *a = findChild<QAction *>(QString::fromStdString(name)))
            a->setChecked(checked);
    }
    for (const auto &[name, text] : state.Text) {
        const QString t = Q(text);
        // An axis title belongs to no widget, so it has a name of its own that must be caught
        // before the lookup below, which would find nothing and drop the text.
        if (name == "chart_DIN16798.axis") {
            if (QValueAxis *x = Axis(chart_DIN16798, Qt::AlignBottom))
                x->setTitleText(t);
            continue;
        }
        QWidget *w = W<QWidget>(name.c_str());
        if (!w)
            continue;
        // A tab page has no text itself; its title lies in the tab widget. indexOf gives -1 for
        // whatever is no page, and the casts then pick the setter by widget type. A type outside
        // these branches is left unchanged.
        if (const int tab = PageControl1->indexOf(w); tab >= 0)
            PageControl1->setTabText(tab, t);
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(t);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(t);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->setPlainText(t);
        else if (auto *b = qobject_cast<QPushButton *>(w))
            b->setText(t);
    }
    for (const auto &[name, colour] : state.Colour)
        if (QWidget *w = W<QWidget>(name.c_str())) {
            // The palette is copied from the widget, changed and set back, so colours set earlier
            // stay. A name listed under both Colour and Fill therefore gets both: WindowText and
            // Text here, Window and Base below. Each pair covers labels as well as input fields.
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, kvgui::SettingColour(colour));
            p.setColor(QPalette::Text, kvgui::SettingColour(colour));
            w->setPalette(p);
        }
    for (const auto &[name, height] : state.Height)
        if (QWidget *w = W<QWidget>(name.c_str()))
            w->setFixedHeight(height);
    for (const auto &[name, colour] : state.Fill)
        if (QWidget *w = W<QWidget>(name.c_str())) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, kvgui::SettingColour(colour));
            p.setColor(QPalette::Base, kvgui::SettingColour(colour));
            // A child widget such as a label does not paint its Window colour by default; without
            // this the fill would not be seen.
            w->setAutoFillBackground(true);
            w->setPalette(p);
        }
    loading_ = keep;
}

// Adds the surface table to the general page, then rebuilds the rows of the volume and area fields
// so that each has its evaluated value beside it. Both fields must already stand in a form layout,
// otherwise their part is skipped. Most labels are made here only with a name; their texts come
// later through ApplyState, which finds them by it.
void TForm_Zone::BuildGeneralSummary(QWidget *general) {
    auto *box = new QWidget(general);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = Label(box, "panel_HeaderSummary", "Surfaces of the zone");
    title->setAutoFillBackground(true);
    outer->addWidget(title);
    auto *g = new QGridLayout;
    outer->addLayout(g);
    outer->addStretch(1);
    g->addWidget(new QLabel("Element kind", box), 0, 0);
    g->addWidget(new QLabel("Area", box), 0, 1);
    g->addWidget(new QLabel("Solar distribution", box), 0, 2);
    const char *kinds[] = {"external", "win", "boundary", "internal", "adjacent", "total"};
    const char *captions[] = {"External elements", "Windows (glazing)", "Boundary elements",
                              "Internal elements", "Adjacent elements", "Total"};
    // Row 0 holds the captions, so kind i stands in row i + 1: "win" with i = 1 gives lb_Ages_win
    // and lb_Aai_win in row 2. The total ends in row 6, which is why the fixed rows below begin at
    // 7. A further kind would have to move them all.
    for (int i = 0; i < 6; ++i) {
        g->addWidget(new QLabel(captions[i], box), i + 1, 0);
        const QByteArray a = QByteArray("lb_Ages_") + kinds[i];
        const QByteArray f = QByteArray("lb_Aai_") + kinds[i];
        g->addWidget(Label(box, a.constData()), i + 1, 1);
        g->addWidget(Label(box, f.constData()), i + 1, 2);
    }
    g->addWidget(Label(box, "lb_Sum", "Sum fsi :"), 7, 1);
    g->addWidget(Label(box, "lb_Sum_fsi"), 7, 2);
    auto *warning = Label(box, "lb_Warning_Aai");
    warning->setWordWrap(true);
    g->addWidget(warning, 8, 0, 1, 3);
    auto *auto_ = Label(box, "lb_AutoGeoSurf");
    auto_->setWordWrap(true);
    g->addWidget(auto_, 9, 0, 1, 3);
    auto *hours = new QHBoxLayout;
    hours->addWidget(Label(box, "lb_WorkingTimes1", "Operating hours:"));
    hours->addWidget(Label(box, "lb_TotNutzStd3"));
    hours->addWidget(new QLabel("of", box));
    hours->addWidget(Label(box, "lb_TotStd3"));
    hours->addWidget(Label(box, "lb_WorkingTimes3", "[h]"));
    hours->addStretch(1);
    g->addLayout(hours, 10, 0, 1, 3);
    auto *hint = Label(box, "lb_WorkingTimes2");
    hint->setStyleSheet("color: red;");
    g->addWidget(hint, 11, 0, 1, 3);
    // The cast is unchecked: the page must already have a layout, and it must be a box layout,
    // since the stretch factor 2 is passed to its addWidget.
    static_cast<QBoxLayout *>(general->layout())->addWidget(box, 2);
    // The evaluated volume and area beside their inputs.
    for (const char *pair : {"edit_Vz", "edit_ANz"}) {
        QWidget *edit = W<QWidget>(pair);
        auto *form = edit ? FormLayoutOf(edit) : nullptr;
        if (!form)
            continue;
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(edit, &row, &role);
        auto *line = new QWidget(edit->parentWidget());
        auto *hl = new QHBoxLayout(line);
        hl->setContentsMargins(0, 0, 0, 0);
        // takeRow takes the row out without deleting its widgets and hands both layout items to
        // the caller. The old label is deleted with its item, as insertRow below makes a new one;
        // of the field only the item goes, because the edit itself moves into the new line and
        // keeps its name, text and connections.
        const QFormLayout::TakeRowResult taken = form->takeRow(row);
        if (taken.labelItem) {
            delete taken.labelItem->widget();
            delete taken.labelItem;
        }
        delete taken.fieldItem;
        hl->addWidget(edit, 1);
        hl->addWidget(Label(line, std::strcmp(pair, "edit_Vz") == 0 ? "lb_Vz" : "lb_ANz"));
        // Both fields take expressions: the calculator helps to write them.
        const bool volume = std::strcmp(pair, "edit_Vz") == 0;
        auto *menu = new QMenu(this);
        menu->setObjectName(volume ? "Popup_EQ" : "Popup_EQ_AN");
        QAction *item = menu->addAction("Calculator ...");
        item->setObjectName(volume ? "ItemEQ" : "ItemEQ_AN");
        auto *target = qobject_cast<QLineEdit *>(edit);
        // The calculator's title is put together on each click, so it carries the window title of
        // that moment. OpenFor may give no window, and then nothing is done.
        connect(item, &QAction::triggered, this, [this, target, volume] {
            if (Tform_equation *calc = Tform_equation::OpenFor(Owner(), this, target))
                calc->setWindowTitle(
                    QString(volume ? "Calculator : Volume " : "Calculator : Effective Area ") +
                    windowTitle());
        });
        // With this policy the line edit no longer opens its standard context menu but emits the
        // signal instead. The position arrives in the edit's own coordinates, while popup expects
        // screen coordinates, hence mapToGlobal.
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [edit, menu](const QPoint &p) { menu->popup(edit->mapToGlobal(p)); });
        form->insertRow(row,
                        std::strcmp(pair, "edit_Vz") == 0 ? "Zone volume Vz [m³]"
                                                          : "Effective area AN [m²]",
                        line);
    }
    auto *type = Label(general, "lb_ZoneType");
    if (QWidget *combo = W<QWidget>("combo_ZoneType"))
        if (auto *form = FormLayoutOf(combo))
            form->addRow("", type);
}

// Each chart is a horizontal scale with a single scatter point, which ShowPmvSummary later puts at
// the value. The tick count includes both ends: -3 to 3 with 7 ticks gives steps of 1, and 0 to
// 100 with 5 ticks gives steps of 25, so the "%.0f" labels lose no decimals.
void TForm_Zone::BuildComfortCharts(QWidget *panel, QFormLayout *rows) {
    const struct {
        const char *Name, *Title;
        double Low, High;
        int Ticks;
        QColor Colour;
    } scales[] = {{"chart_PMV", "PMV [-]", -3, 3, 7, QColor(255, 128, 0)},
                  {"chart_PPD", "PPD [%]", 0, 100, 5, QColor(255, 0, 128)}};
    auto *line = new QHBoxLayout;
    for (const auto &scale : scales) {
        QChartView *v = MakeChart(panel, scale.Name, "", "");
        v->setMinimumHeight(0);
        // A scale with its numbers under the ticks; the point marks the value.
        // Qt Charts cut the numbers of a plot lower than about 30 pixels to "...".
        v->setFixedHeight(72);
        v->setMinimumWidth(160);
        v->setToolTip(QString(scale.Title) + ":  " + QString::number(scale.Low) + " ... " +
                      QString::number(scale.High));
        v->chart()->legend()->hide();
        v->chart()->setMinimumSize(QSizeF(1, 1));
        v->chart()->setMargins(QMargins(0, 0, 0, 0));
        QValueAxis *x = Axis(v, Qt::AlignBottom);
        x->setRange(scale.Low, scale.High);
        x->setTickCount(scale.Ticks);
        x->setTitleVisible(false);
        x->setLabelFormat("%.0f");
        x->setProperty("kvOwnTicks", true);
        // The point is drawn at y = 0, so this symmetric range holds it at mid-height of the plot;
        // the axis itself says nothing and is hidden.
        Axis(v, Qt::AlignLeft)->setRange(-1, 1);
        Axis(v, Qt::AlignLeft)->setVisible(false);
        auto *point = AddXY<QScatterSeries>(v, scale.Title, scale.Colour);
        point->setMarkerSize(10);
        line->addWidget(new QLabel(scale.Title, panel));
        line->addWidget(v, 1);
    }
    rows->addRow(line);
}

// The flag needs to hold only during the call: ResultSteps copies it into the refresh's own Kept,
// which the steps read when they run later.
void TForm_Zone::ShowSummaryKeepingResults() {
    keepResults_ = true;
    ShowGeneralSummary();
    keepResults_ = false;
}

// The plain texts, lists and limit lines are shown at once; what depends on the hourly results is
// queued as steps for refresh_. loading_ is raised for the direct part and put back before the
// steps begin, since each of them raises it for itself.
void TForm_Zone::ShowGeneralSummary() {
    // A refresh still in pieces is whole before another begins.
    refresh_.Finish();
    const bool keep = loading_;
    loading_ = true;
    // The results are the tree element's: the working copy may hold inputs not taken over.
    TData_Zone *zone = AsZone(NodeElement(Node()));
    TVariantData *variant = FindVariantData(Node());
    // These are reset before the check for zone and variant, so that figures of an earlier run do
    // not stay when there is nothing to show.
    for (const char *n :
         {"lb_ExceedHour_HP", "lb_UnderHour_HP", "lb_ExceedPercent_HP", "lb_UnderPercent_HP",
          "lb_ExceedHour_CP", "lb_UnderHour_CP", "lb_ExceedPercent_CP", "lb_UnderPercent_CP"})
        if (auto *l = W<QLabel>(n))
            l->setText("---");
    if (!zone || !variant) {
        loading_ = keep;
        return;
    }
    const S_Data_Zone &d = zone->ZoneData;
    const S_Variant_Data &v = variant->VarData;
    const S_ZoneTotals &t = d.ZoneTotals;
    auto *gauge = W<QProgressBar>("gauge_Recalculation");
    W<QWidget>("panel_Recalculation")->show();
    // The gauge's maximum is also the scale by which the walk in ResultSteps turns its progress
    // into a gauge value. The lower bound keeps a negative counter from giving a reversed range.
    gauge->setRange(0, std::max(0, v.HourCounter));
    gauge->setValue(0);
    ZoneSummaryInput summary;
    summary.VZ = d.VZ;
    summary.AN = d.AN;
    // KindArea and KindFsi list the kinds in the same order, so one index means the same kind in
    // both. A change of order must be made in both.
    summary.KindArea = {t.AreaOpak, t.AreaWin, t.AreaErd, t.AreaInnen, t.AreaAdj};
    summary.KindFsi = {t.FsiShareOpak, t.FsiShareWin, t.FsiShareErd, t.FsiShareInnen,
                       t.FsiShareAdj};
    summary.AreaTotal = t.SurfaceAreaTotal;
    summary.FsiTotal = t.FsiSum;
    // The geometry choice and the zone type are read from the window, unlike the results around
    // them, so the summary follows a choice not yet taken over.
    summary.GeoSurf = W<QCheckBox>("chk_GeoSurf")->isChecked();
    summary.OperatingHourCount = d.UsageHourCount;
    summary.HourCount = v.HourCounter;
    summary.ZoneType = W<QComboBox>("combo_ZoneType")->currentIndex();
    ZoneFormState general = GeneralSummary(summary);
    // The hidden volume and area fields carry the zone's stored texts: OK derives them from the
    // typed expressions. What a pass evaluated, a locked zone has not.
    general.Text.erase("edit_VzData");
    general.Text.erase("edit_ANz_Data");
    ApplyState(general);
    // The external file's columns for the choices the zone makes, while the variant holds the
    // file; the lists stay as they are without it, and in a window holding the user's changes.
    if (!variant->NoExtFile && !IsModified()) {
        const struct {
            bool On;
            int Column;
            const char *List;
        } lists[] = {{d.CHK_EXT_H == 1, d.COLFILE_H, "combo_HFile"},
                     {d.CHK_EXT_HP == 1, d.COLFILE_HP, "combo_HPFile"},
                     {d.CHK_EXT_C == 1, d.COLFILE_C, "combo_CFile"}};
        for (const auto &l : lists)
            if (auto *combo = W<QComboBox>(l.List); combo && l.On) {
                // Clearing drops the choice along with the items, so the column is selected only
                // after filling. The loop is bounded by both the file's column count and
                // MaxExtColumns.
                combo->clear();
                for (int i = 0; i < variant->ExtColumnCount && i < MaxExtColumns; ++i)
                    combo->addItem(Q(variant->ExtColumnTitles[static_cast<std::size_t>(i)]));
                combo->setCurrentIndex(l.Column);
            }
    }
    if (W<QWidget>("panel_DINa")->isVisible() || !W<QWidget>("panel_DINa")->isHidden())
        UpdateZoneForm();
    // Raised once more after UpdateZoneForm, so the drawing below runs under the flag whatever
    // that call left in it.
    loading_ = true;
    DrawSetPointCharts();
    DrawLimitLines(*zone);

    std::vector<kvgui::RefreshSteps::Step> steps;
    if (v.ResultsValid != 0) {
        steps = ResultSteps(*zone, v);
    } else {
        // The series the table reads in place may change under it: it goes, the evaluation
        // charts keep what they showed. The next results are new: everything is filled anew.
        results_.reset();
        resultPage->SetTable(nullptr);
        for (int i = 0; i < transGraph->SeriesCount(); ++i)
            transGraph->SetSeries(i, {});
    }
    // This step goes last, as it hides the gauge that the walk moves. It holds plain pointers, so
    // the zone and the variant must outlive the refresh.
    steps.push_back([this, zone, variant] {
        EndGeneralSummary(*zone, variant->VarData);
        return false;
    });
    loading_ = keep;
    refresh_.Begin(std::move(steps));
}

// What the results page fills from new results (or, kept, from those shown): the hour table, then
// one walk of the steps in pieces for the hourly chart, the monthly summary and the overheating
// figures, then what each shows, then the evaluation view shown.
struct TForm_Zone::ResultsRefresh {
    // The steps share one ResultsRefresh through a shared_ptr, and it lives until the last of them
    // is gone. This pointer keeps the table alive for just as long, even if results_ is reset
    // meanwhile.
    std::shared_ptr<const ZoneHourlyTable> Table;
    bool Kept = false, Monthly = false, Figures = false;
    std::pair<int, int> Sides;
    EvaluationInputs Inputs;
    // Empty when neither the monthly summary nor the overheating figures have to be computed
    // again.
    std::optional<ZoneResultsWalk> Walk;
    // The hourly chart's walk of its shown series, and the series it walks by its place.
    kvgui::WholeSeriesWalk *Chart = nullptr;
    std::vector<int> ChartSeries;
};

// A step returns true while it has more to do and false when it is finished. New results give four
// steps: set the table and begin the chart, walk the rows, fill the views, draw the evaluation.
// Kept results drop the first, and the walk too if nothing it feeds has changed. The order
// matters, since the walk uses the chart series that the first step notes and the third reads the
// walk's sums.
std::vector<kvgui::RefreshSteps::Step> TForm_Zone::ResultSteps(const TData_Zone &zone,
                                                               const S_Variant_Data &v) {
    const S_Data_Zone &d = zone.ZoneData;
    auto r = std::make_shared<ResultsRefresh>();
    // The table reads the element's results, which a change of the window's fields leaves as
    // they are: it stays, and so do the hourly chart's choices.
    r->Kept = keepResults_ && results_;
    r->Table = r->Kept ? results_ : std::make_shared<ZoneHourlyTable>(ZoneHourlyInputOf(d, v));
    r->Inputs = EvaluationInputsOf(zone, r->Table->StepsPerHour(), v.StartHour);
    // Over the same results the summary and the evaluation change only with what they read: what
    // was filled from the same is shown again without a walk of every step.
    r->Sides = {d.CHK_HL, d.CHK_CL};
    // With the sides (1, 0) filled before and still set, kept results need no new monthly summary;
    // once CHK_CL becomes 1, the pair (1, 1) differs and the rows are walked again.
    r->Monthly = !r->Kept || monthlyFilled_ != r->Sides;
    r->Figures = !r->Kept || !FiguresFilledFor(r->Inputs.Din);
    if (!r->Kept || r->Monthly || r->Figures) {
        const EvaluationInputs::OverTempPart &o = r->Inputs.Din;
        r->Walk.emplace(
            r->Table->WalkInput(),
            OverTempSettings{o.StepsPerHour, o.OperatingHoursDefined, o.Region, o.Tref, o.LimitKh});
    }
    // Each step shows values without taking them for the user's changes.
    const auto showing = [this](std::function<bool()> step) {
        return [this, step = std::move(step)] {
            // The flag is held for one call of the step, not for the whole refresh. Between two
            // pieces of the walk it has its former value again, so what the user types then still
            // counts as a change.
            const QScopedValueRollback<bool> showing(loading_, true);
            return step();
        };
    };
    std::vector<kvgui::RefreshSteps::Step> steps;
    if (!r->Kept)
        steps.push_back(showing([this, r] {
            results_ = r->Table;
            resultPage->SetStepsPerHour(results_->StepsPerHour());
            resultPage->SetTable(results_);
            r->Chart = &BeginResultsChart();
            // Entry j holds the table's place of the chart's series j, so the walk can ask the
            // table for just these series and add value j to series j.
            for (std::size_t j = 0; j < r->Chart->Count(); ++j)
                r->ChartSeries.push_back(r->Chart->Series(j)->PlaceInRows());
            return false;
        }));
    if (r->Walk)
        steps.push_back(showing([this, r] {
            const ZoneHourlyTable &table = *r->Table;
            std::array<Real, ZoneHourlyTable::SeriesCount> values{};
            const std::size_t shown = std::min(r->ChartSeries.size(), values.size());
            const bool more =
                r->Walk->Walk(kvgui::RefreshPieceRows, [&](std::size_t k, const ZoneWalkRow &row) {
                    // With kept results the first step has not run and ChartSeries is empty: the
                    // walk then only gathers its sums and leaves the chart as it is.
                    if (shown == 0)
                        return;
                    const int dataRow = static_cast<int>(k);
                    table.SeriesPoints(row, dataRow, r->ChartSeries.data(), shown, values.data());
                    const auto x = static_cast<qreal>(table.X(dataRow));
                    for (std::size_t j = 0; j < shown; ++j)
                        r->Chart->Add(j, k, {x, static_cast<qreal>(values[j])});
                });
            // The gauge under the view buttons follows the steps walked.
            if (auto *gauge = W<QProgressBar>("gauge_Recalculation"); gauge && r->Walk->Rows() > 0)
                gauge->setValue(static_cast<int>(static_cast<double>(gauge->maximum()) *
                                                 static_cast<double>(r->Walk->Walked()) /
                                                 static_cast<double>(r->Walk->Rows())));
            return more;
        }));
    steps.push_back(showing([this, r, zone = &zone] {
        if (!r->Kept)
            EndResultsChart();
        // Monthly being set implies that the walk was made, so it can be used here without a test.
        // The figures have no such tie, and a null pointer tells FillEvaluation that none were
        // computed anew.
        if (r->Monthly)
            FillMonthlySummary(*zone, r->Walk->Monthly());
        monthlyFilled_ = r->Sides;
        const ZoneOverTemp figures = r->Walk ? r->Walk->OverTemp() : ZoneOverTemp{};
        FillEvaluation(r->Inputs, r->Kept, r->Figures ? &figures : nullptr);
        return false;
    }));
    steps.push_back(showing([this] {
        DrawShownEvaluation();
        return false;
    }));
    return steps;
}

// Runs as the last step and is not wrapped like those of ResultSteps, so it raises loading_
// itself. The zone is not const because StoreAllowedSolarInput gets its data for writing; d and t
// are references into the same data and show what it stored.
void TForm_Zone::EndGeneralSummary(TData_Zone &zone, const S_Variant_Data &v) {
    const QScopedValueRollback<bool> showing(loading_, true);
    const S_Data_Zone &d = zone.ZoneData;
    const S_ZoneTotals &t = d.ZoneTotals;
    lb_NoValidData->setVisible(v.ResultsValid == 0);
    const SimplifiedProof proof = StoreAllowedSolarInput(zone.ZoneData, v.ClimateRegion);
    SimplifiedProofInput pin;
    pin.AN = d.AN;
    pin.AwTotal = t.AreaWinGross;
    pin.NightVentilation = t.AddNightAirChange == 1;
    pin.Svor = t.SolarInputValue;
    ApplyState(SimplifiedProofTexts(proof, pin, t.MeanGtot, t.AddDayAirChange == 1));
    // Without a proof the model's panel closes and the chart takes its height back.
    PlaceDinChart();
    auto *gauge = W<QProgressBar>("gauge_Recalculation");
    // A refresh without a walk has left the gauge at 0, so it is filled here before its panel is
    // hidden.
    gauge->setValue(gauge->maximum());
    W<QWidget>("panel_Recalculation")->hide();
    if (d.CHK_TC == 1)
        ShowPmvSummary(zone);
    // Axes built or filled anew read in round steps as well.
    kvgui::RoundAllAxes(this);
}

// The temperatures and the third input come from the window's fields, so the operative temperature
// can follow what is typed, while PMV and PPD are the zone's stored results in ComfortConstants 21
// and 22. The same two entries place the points in the charts.
void TForm_Zone::ShowPmvSummary(const TData_Zone &zone) {
    const S_Data_Zone &d = zone.ZoneData;
    // A field that is no number keeps the value the zone holds.
    auto number = [this](const char *name, Real fallback) {
        const auto v = ParseReal(W<QLineEdit>(name)->text().toStdString());
        return v ? *v : fallback;
    };
    const PmvSummary p =
        PmvSummaryOf(number("edit_ZT", d.ZT), number("edit_RT", d.TR), number("edit_a", d.A_VALUE),
                     d.ComfortConstants[21], d.ComfortConstants[22], d.DesignClo);
    W<QLabel>("lb_opTemp")->setText(Q(p.OperativeTemperature));
    W<QLabel>("lb_PMV")->setText(Q(p.Pmv));
    W<QLabel>("lb_PPD")->setText(Q(p.Ppd));
    const std::pair<const char *, Real> points[] = {{"chart_PMV", d.ComfortConstants[21]},
                                                    {"chart_PPD", d.ComfortConstants[22]}};
    for (const auto &[name, value] : points)
        if (auto *v = W<QChartView>(name))
            Series(v, 0)->replace(QList<QPointF>{QPointF(static_cast<qreal>(value), 0)});
}

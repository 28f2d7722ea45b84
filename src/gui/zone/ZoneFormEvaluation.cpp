// The evaluation pass of the zone window's results: monthly summary, the DIN 4108-2
// and DIN EN 15251 evaluations and the temperature frequency distribution.
#include "gui/zone/ZoneForm.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>

#include "core/base/Numbers.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneFormRules.h"
#include "core/zone/ZoneHourlyTable.h"
#include "gui/ChartAxes.h"
#include "gui/ChartReduce.h"
#include "gui/ChartViews.h"
#include "gui/results/ResultPage.h"
#include "gui/zone/ZoneFormParts.h"

using kv::ParseReal;

using namespace ZoneParts;

namespace {

// A line's steps (in rising x), or a scatter's whose x is the time: a step belongs to the hour it
// ends in.
void SetPoints(QXYSeries *s, ChartPoints points, int stepsPerHour = 1) {
    auto held = kvgui::Held(std::move(points));
    if (!qobject_cast<QScatterSeries *>(s)) {
        DrawSteps(s, std::move(held));
        return;
    }
    const kvgui::SeriesPoints *steps = held.get();
    DrawSteps(s, held, stepsPerHour, [steps, stepsPerHour](std::size_t k) {
        return kvgui::HourOfStep((*steps)[k].x(), stepsPerHour);
    });
}

// A series' steps kept, not drawn yet: the chart's axes are fitted to them first (see DrawKept).
// A line lays itself out anew for each axis that takes a new range, a year of steps each time.
void KeepPoints(QXYSeries *s, ChartPoints points, int stepsPerHour = 1) {
    Draw(s, {});
    auto held = kvgui::Held(std::move(points));
    if (!qobject_cast<QScatterSeries *>(s)) {
        KeepSteps(s, std::move(held));
        return;
    }
    const kvgui::SeriesPoints *steps = held.get();
    KeepSteps(s, held, stepsPerHour, [steps, stepsPerHour](std::size_t k) {
        return kvgui::HourOfStep((*steps)[k].x(), stepsPerHour);
    });
}

// A scatter whose x is no time, kept: the hour of each step given.
void KeepPoints(QXYSeries *s, ChartPoints points, int stepsPerHour, std::vector<int> hours) {
    Draw(s, {});
    KeepSteps(s, kvgui::Held(std::move(points)), stepsPerHour,
              [hours = std::move(hours)](std::size_t k) { return hours[k]; });
}

// The kept steps of the given series drawn, once the axes are fitted to them.
void DrawKept(std::initializer_list<QXYSeries *> series) {
    constexpr double all = std::numeric_limits<double>::max();
    for (QXYSeries *s : series)
        if (AllSteps *steps = StepsOf(s))
            Draw(s, steps->Drawn(-all, all, -all, all));
}

// The duration curves by the frequency chart's series: Tz, Top, Te.
const std::vector<Real> &CurveOf(const ZoneDurationCurves &curves, int series) {
    return series == 0 ? curves.Tz : series == 1 ? curves.Top : curves.Te;
}

// A duration curve's line read from the sorted curves where they lie, x in hours.
class CurvePoints : public kvgui::SeriesPoints {
public:
    CurvePoints(std::shared_ptr<const ZoneDurationCurves> curves, int curve, int perHour)
        : curves_(std::move(curves)), values_(&CurveOf(*curves_, curve)), perHour_(perHour) {}
    std::size_t size() const override { return values_->size(); }
    QPointF operator[](std::size_t i) const override {
        return {static_cast<double>(i) / perHour_, static_cast<double>((*values_)[i])};
    }

private:
    std::shared_ptr<const ZoneDurationCurves> curves_;
    const std::vector<Real> *values_;
    int perHour_;
};

} // namespace

void TForm_Zone::PlaceDinChart() {
    QWidget *panel = W<QWidget>("panel_Din_4108a");
    QWidget *proof = W<QWidget>("panel_Din_4108b");
    if (!panel || !proof || !dinSettings_)
        return;
    const bool open = W<QPushButton>("lb_SimplMod")->text().startsWith("<<<");
    const int width = panel->width(), height = panel->height();
    const int chart = std::max(0, height - (open ? proof->height() : 0) - DinSettingsHeight);
    chart_DIN4108->setFixedHeight(chart);
    QWidget *box = chart_DIN4108->parentWidget();
    box->setGeometry(0, 0, width, chart);
    if (box->layout())
        box->layout()->activate();
    proof->setGeometry(0, chart, width, proof->height());
    proof->setVisible(open);
    dinSettings_->setGeometry(0, height - DinSettingsHeight, width, DinSettingsHeight);
}

void TForm_Zone::FitDinPanelWidth() {
    QWidget *panel = W<QWidget>("panel_Din_4108a");
    QWidget *proof = W<QWidget>("panel_Din_4108b");
    if (!panel || !proof || !dinSettings_)
        return;
    const int width =
        std::max(dinSettings_->minimumSizeHint().width(), proof->minimumSizeHint().width());
    if (panel->minimumWidth() != width)
        panel->setMinimumWidth(width);
}

void TForm_Zone::FitMonthTable() {
    // Each column as wide as its own texts; a heading that runs over several columns widens the
    // last of them when they are too narrow together.
    grid_QhQc->ensurePolished();
    QStyleOptionViewItem option;
    option.initFrom(grid_QhQc);
    option.font = grid_QhQc->font();
    // What a cell needs to show its text unshortened, its grid line included.
    auto textWidth = [&](int r, int c) {
        const QModelIndex index = grid_QhQc->model()->index(r, c);
        if (index.data().toString().isEmpty())
            return 0;
        return grid_QhQc->itemDelegateForIndex(index)->sizeHint(option, index).width() + 1;
    };
    for (int c = 0; c < grid_QhQc->columnCount(); ++c) {
        int width = 8;
        for (int r = 0; r < grid_QhQc->rowCount(); ++r)
            if (grid_QhQc->columnSpan(r, c) == 1)
                width = std::max(width, textWidth(r, c));
        grid_QhQc->setColumnWidth(c, width);
    }
    for (int r = 0; r < grid_QhQc->rowCount(); ++r)
        for (int c = 0; c < grid_QhQc->columnCount(); ++c) {
            const int span = grid_QhQc->columnSpan(r, c);
            if (span < 2)
                continue;
            int width = 0;
            for (int k = c; k < c + span; ++k)
                width += grid_QhQc->columnWidth(k);
            const int last = c + span - 1;
            if (textWidth(r, c) > width)
                grid_QhQc->setColumnWidth(last,
                                          grid_QhQc->columnWidth(last) + textWidth(r, c) - width);
        }
    const int frame = 2 * grid_QhQc->frameWidth();
    grid_QhQc->setFixedSize(grid_QhQc->horizontalHeader()->length() + frame,
                            grid_QhQc->verticalHeader()->length() + frame);
}

void TForm_Zone::FillMonthlySummary(const TData_Zone &zone, const ZoneMonthly &monthly) {
    const S_Data_Zone &d = zone.ZoneData;
    const MonthlySummaryGrid cells = MonthlySummaryTexts(monthly, d.CHK_HL == 1, d.CHK_CL == 1);
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 6; ++c)
            grid_QhQc->setItem(
                r, c,
                new QTableWidgetItem(
                    Q(cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    FitMonthTable();
    W<QLabel>("lb_QhYear")->setText(Q(cells[14][4]));
    W<QLabel>("lb_QcYear")->setText(Q(cells[14][5]));
    W<QLabel>("Q_hmax")->setText(Q(kv::FormatFixed(static_cast<double>(monthly.PeakHeat), 1)));
    W<QLabel>("Q_cmax")->setText(Q(kv::FormatFixed(static_cast<double>(monthly.PeakCool), 1)));
    // Bars: heating up, cooling down, one pair per month in calendar order.
    QChart *chart = chart_QhQc->chart();
    ClearChart(chart);
    auto *heat = new QBarSet("Q-heating [kWh]");
    heat->setColor(Qt::red);
    auto *cool = new QBarSet("Q-cooling [kWh]");
    cool->setColor(Qt::blue);
    for (std::size_t m = 0; m < 12; ++m) {
        *heat << static_cast<qreal>(monthly.HeatWh[m] / 1000);
        *cool << static_cast<qreal>(monthly.CoolWh[m] / 1000);
    }
    auto *bars = new QBarSeries;
    bars->append(heat);
    bars->append(cool);
    chart->addSeries(bars);
    auto *x = new QBarCategoryAxis;
    // The axis takes a name once; repeated initials carry zero-width marks, which take no room
    // (a blank would cut the letter to "..." under a narrow bar).
    const QString mark(QChar(0x200B));
    x->append({"J", "F", "M", "A", "M" + mark, "J" + mark, "J" + mark + mark, "A" + mark, "S", "O",
               "N", "D"});
    auto *y = new QValueAxis;
    y->setTitleText("[kWh]");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    qreal top = 0, bottom = 0;
    for (QBarSet *set : {heat, cool})
        for (int m = 0; m < set->count(); ++m) {
            top = std::max(top, set->at(m));
            bottom = std::min(bottom, set->at(m));
        }
    kvgui::SetNiceRange(y, bottom, top > bottom ? top : bottom + 1, 6);
    kvgui::KeepRoundTicks(y);
}

void TForm_Zone::DrawLimitLines(const TData_Zone &zone) {
    const S_Data_Zone &d = zone.ZoneData;
    auto number = [this](const char *name, Real fallback) {
        // A field that is no number keeps the value the zone holds.
        const auto v = ParseReal(W<QLineEdit>(name)->text().toStdString());
        return v ? *v : fallback;
    };
    ComfortFixedLimits limits;
    const Real lowHP[] = {d.Tlow_HP_CatI, d.Tlow_HP_CatII, d.Tlow_HP_CatIII};
    const Real upHP[] = {d.Tup_HP_CatI, d.Tup_HP_CatII, d.Tup_HP_CatIII};
    const Real lowCP[] = {d.Tlow_CP_CatI, d.Tlow_CP_CatII, d.Tlow_CP_CatIII};
    const Real upCP[] = {d.Tup_CP_CatI, d.Tup_CP_CatII, d.Tup_CP_CatIII};
    for (std::size_t c = 0; c < 3; ++c) {
        limits.LowerHP[c] = number(ComfortLimitEditNames[0][c], lowHP[c]);
        limits.UpperHP[c] = number(ComfortLimitEditNames[1][c], upHP[c]);
        limits.LowerCP[c] = number(ComfortLimitEditNames[2][c], lowCP[c]);
        limits.UpperCP[c] = number(ComfortLimitEditNames[3][c], upCP[c]);
    }
    const int mode = W<QComboBox>("combo_DINRLT")->currentIndex();
    ComfortChart chart;
    QChartView *view = nullptr;
    if (mode >= 1) {
        AdaptiveLimitLines(chart, limits, mode, d.TrmMin, d.TrmMax);
        view = chart_DIN16798;
    } else {
        FixedLimitLines(chart, limits, coolingStart_, coolingEnd_);
        view = chart_DIN16798a;
    }
    for (int s = 1; s <= 6; ++s)
        SetPoints(Series(view, s), chart.Series[static_cast<std::size_t>(s)]);
    const bool againstTe = W<QComboBox>("combo_TopTrmTe")->currentIndex() == 1;
    for (int s = 1; s <= 6; ++s)
        Series(chart_DIN16798, s)->setVisible(!againstTe);
}

TForm_Zone::EvaluationInputs TForm_Zone::EvaluationInputsOf(const TData_Zone &zone, int n,
                                                            int startHour) const {
    const S_Data_Zone &d = zone.ZoneData;
    EvaluationInputs in;
    TVariantData *variant = FindVariantData(Node());
    // A field that is no number keeps the value the zone holds.
    auto number = [this](const char *name, Real fallback) {
        const auto v = ParseReal(W<QLineEdit>(name)->text().toStdString());
        return v ? *v : fallback;
    };
    EvaluationInputs::OverTempPart &o = in.Din;
    o.StepsPerHour = n;
    o.StartHour = startHour;
    o.Region = variant ? variant->VarData.ClimateRegion : -1;
    o.OperatingHoursDefined = d.UsageMark == 1;
    // The zone type the run evaluates is the zone's own, not one the window holds unaccepted.
    o.ZoneType = d.ZONE_TYPE;
    o.Tref = OverTempReference(o.Region, number("edit_ClimateRefValue", d.CLIMATE_T));
    o.LimitKh = number("edit_maxOTH", d.MAX_OTH);
    o.AN = d.AN;
    EvaluationInputs::ComfortPart &c = in.Comfort;
    c.StepsPerHour = n;
    c.StartHour = startHour;
    c.TrmMax = d.TrmMax;
    c.Mode = std::max(0, W<QComboBox>("combo_DINRLT")->currentIndex());
    c.CategoryHP = std::max(0, W<QComboBox>("combo_DINCategory_HP")->currentIndex());
    c.CategoryCP = std::max(0, W<QComboBox>("combo_DINCategory_CP")->currentIndex());
    const Real lowHP[] = {d.Tlow_HP_CatI, d.Tlow_HP_CatII, d.Tlow_HP_CatIII};
    const Real upHP[] = {d.Tup_HP_CatI, d.Tup_HP_CatII, d.Tup_HP_CatIII};
    const Real lowCP[] = {d.Tlow_CP_CatI, d.Tlow_CP_CatII, d.Tlow_CP_CatIII};
    const Real upCP[] = {d.Tup_CP_CatI, d.Tup_CP_CatII, d.Tup_CP_CatIII};
    for (std::size_t k = 0; k < 3; ++k) {
        c.Limits.LowerHP[k] = number(ComfortLimitEditNames[0][k], lowHP[k]);
        c.Limits.UpperHP[k] = number(ComfortLimitEditNames[1][k], upHP[k]);
        c.Limits.LowerCP[k] = number(ComfortLimitEditNames[2][k], lowCP[k]);
        c.Limits.UpperCP[k] = number(ComfortLimitEditNames[3][k], upCP[k]);
    }
    c.CoolingStart = coolingStart_;
    c.CoolingEnd = coolingEnd_;
    c.CoolingWork = coolingWork_;
    c.HeatingWork = heatingWork_;
    c.AgainstTe = W<QComboBox>("combo_TopTrmTe")->currentIndex() == 1;
    c.HeatingShown = W<QCheckBox>("chk_HP")->isChecked();
    c.CoolingShown = W<QCheckBox>("chk_CP")->isChecked();
    c.OperatingHours = d.UsageHours;
    c.TeRunningMean = d.TeRunningMean;
    in.Curves.StepsPerHour = n;
    in.Curves.OperatingHoursDefined = o.OperatingHoursDefined;
    return in;
}

// What the drawing of a part of the evaluation left: the figures it set, the ranges its charts'
// axes took and its slider's end.
struct TForm_Zone::PartFilled {
    ZoneFormState Texts;
    std::vector<std::pair<QPointer<QValueAxis>, QPointF>> Axes; // min, max
    int SliderEnd = 0;

    void KeepAxes(std::initializer_list<QChartView *> charts) {
        for (QChartView *v : charts)
            for (QAbstractAxis *a : v->chart()->axes())
                if (auto *axis = qobject_cast<QValueAxis *>(a))
                    Axes.emplace_back(axis, QPointF(axis->min(), axis->max()));
    }
    void RestoreAxes() const {
        for (const auto &[axis, range] : Axes)
            if (axis)
                axis->setRange(range.x(), range.y());
    }
};

// The evaluation over the results shown: what the last refresh asks of each part, the DIN 4108-2
// figures (which the general page shows too) and what each chart was last drawn for. A chart is
// drawn when its view is shown: at 60 steps an hour each is a walk of half a million steps, and
// a hidden chart would lay out its points on every resize.
struct TForm_Zone::EvaluationFilled {
    // A part drawn for some inputs over the results shown.
    template <class Inputs> struct PartDrawn {
        std::optional<Inputs> For;
        PartFilled Left;
    };
    EvaluationInputs Inputs;
    std::optional<EvaluationInputs::OverTempPart> FiguresFor;
    ZoneFormState Figures;
    PartDrawn<EvaluationInputs::OverTempPart> Din;
    PartDrawn<EvaluationInputs::ComfortPart> Comfort;
    PartDrawn<EvaluationInputs::CurvesPart> Curves;
    // The views a refresh has not been shown on yet, by evaluation (0 DIN 4108-2, 1 DIN EN 15251,
    // 2 duration curves).
    std::array<bool, 3> Owed{};
};

bool TForm_Zone::FiguresFilledFor(const EvaluationInputs::OverTempPart &in) const {
    return evaluationFilled_ && evaluationFilled_->FiguresFor == in;
}

void TForm_Zone::FillEvaluation(const EvaluationInputs &in, bool resultsKept,
                                const ZoneOverTemp *walked) {
    if (!resultsKept || !evaluationFilled_) {
        evaluationFilled_ = std::make_shared<EvaluationFilled>();
        durationCurves_ = std::make_shared<const ZoneDurationCurves>();
    }
    EvaluationFilled &e = *evaluationFilled_;
    e.Inputs = in;
    e.Owed = {true, true, true};
    // The cursors go and a zoom ends, whether a part is drawn, shown again or left for its view.
    Series(chart_DIN4108, 5)->clear();
    Series(chartTStd, 3)->clear();
    for (QChartView *v : {chart_DIN4108, chart_DIN16798, chartTStd})
        ForgetZoom(v);
    const EvaluationInputs::OverTempPart &o = in.Din;
    if (e.FiguresFor != o) {
        const ZoneOverTemp result =
            walked     ? *walked
            : results_ ? EvaluateOverTemp(ZoneRows(results_->WalkInput()), o.StepsPerHour,
                                          o.OperatingHoursDefined, o.Region, o.Tref, o.LimitKh)
                       : ZoneOverTemp{};
        e.Figures = OverTempTexts(result, o.StepsPerHour, o.ZoneType, o.OperatingHoursDefined, o.AN,
                                  o.LimitKh);
        e.FiguresFor = o;
    }
    // The overheating cursor runs over every row, its chart drawn or not.
    if (auto *slider = W<QScrollBar>("ScrollBar_DIN4108")) {
        const QSignalBlocker block(slider);
        slider->setRange(0, std::max(0, results_ ? results_->DataRows() - 1 : 0));
    }
    dinReference_ = o.Tref;
    ApplyState(e.Figures);
}

void TForm_Zone::DrawShownEvaluation() {
    if (results_)
        DrawShownEvaluation(ZoneRows(results_->WalkInput()));
}

void TForm_Zone::DrawShownEvaluation(const ZoneRows &rows) {
    if (!evaluationFilled_ || view_ < 5 || W<QWidget>("panel_DINa")->isHidden())
        return;
    EvaluationFilled &e = *evaluationFilled_;
    const int part = std::clamp(evaluation_, 0, 2);
    if (!e.Owed[static_cast<std::size_t>(part)])
        return;
    e.Owed[static_cast<std::size_t>(part)] = false;
    // Over the same results and inputs a part is shown again as its last drawing left it.
    auto show = [](auto &drawn, const auto &inputs, auto draw) {
        if (drawn.For == inputs) {
            drawn.Left.RestoreAxes();
            return;
        }
        drawn.Left = draw(inputs);
        drawn.For = inputs;
    };
    if (part == 0) {
        show(e.Din, e.Inputs.Din, [&](const auto &in) { return DrawDinChart(in, rows); });
        // The cursor stands at its slider's hour from the first look, its PMV on the scales
        // beside; the program's last position is the user's to move.
        if (Series(chart_DIN4108, 5)->count() == 0 && results_ && results_->DataRows() > 0)
            PlaceDinCursor(W<QScrollBar>("ScrollBar_DIN4108")->value());
    } else if (part == 1) {
        show(e.Comfort, e.Inputs.Comfort,
             [&](const auto &in) { return DrawComfortCharts(in, rows); });
        ApplyState(e.Comfort.Left.Texts);
    } else {
        // Sorted when first shown over these results and again whenever what the sort reads
        // changed, not with every change of the window's fields.
        show(e.Curves, e.Inputs.Curves, [&](const auto &in) {
            durationCurves_ = std::make_shared<const ZoneDurationCurves>(
                ZoneDurationCurvesOf(rows, in.OperatingHoursDefined));
            return DrawDurationCurves(in);
        });
        scrollBar_TStd->setRange(0, e.Curves.Left.SliderEnd);
        ShowWhyNoCurves();
    }
}

TForm_Zone::PartFilled TForm_Zone::DrawDinChart(const EvaluationInputs::OverTempPart &o,
                                                const ZoneRows &rows) {
    const int n = o.StepsPerHour;
    OverTempChart oc = OverTempChartOf(rows, n, o.StartHour, o.OperatingHoursDefined, o.ZoneType,
                                       o.Tref, o.LimitKh);
    KeepPoints(Series(chart_DIN4108, 0), std::move(oc.TopOrange), n);
    KeepPoints(Series(chart_DIN4108, 1), std::move(oc.Reference));
    KeepPoints(Series(chart_DIN4108, 2), std::move(oc.AreaGreen));
    KeepPoints(Series(chart_DIN4108, 3), std::move(oc.TopRose), n);
    KeepPoints(Series(chart_DIN4108, 4), std::move(oc.AreaRed));
    FitTimeAxis(chart_DIN4108);
    FitValueAxis(chart_DIN4108, Axis(chart_DIN4108, Qt::AlignLeft));
    FitDegreeHourAxis(chart_DIN4108);
    DrawKept({Series(chart_DIN4108, 0), Series(chart_DIN4108, 1), Series(chart_DIN4108, 2),
              Series(chart_DIN4108, 3), Series(chart_DIN4108, 4)});
    PartFilled drawn;
    drawn.KeepAxes({chart_DIN4108});
    return drawn;
}

TForm_Zone::PartFilled TForm_Zone::DrawComfortCharts(const EvaluationInputs::ComfortPart &c,
                                                     const ZoneRows &rows) {
    PartFilled drawn;
    const int n = c.StepsPerHour;
    ComfortCountInput ci;
    ci.StepsPerHour = n;
    ci.OperatingHours = &c.OperatingHours;
    ci.TeRunningMean = &c.TeRunningMean;
    ci.CoolingStartHour = c.CoolingStart;
    ci.CoolingEndHour = c.CoolingEnd;
    ci.Mode = c.Mode;
    ci.CategoryHP = c.CategoryHP;
    ci.CategoryCP = c.CategoryCP;
    ci.Limits = c.Limits;
    drawn.Texts = ComfortTexts(CountComfort(rows, ci), c.CoolingWork, c.HeatingWork);
    ComfortPointInput pi;
    pi.StepsPerHour = n;
    pi.StartHour = c.StartHour;
    pi.OperatingHours = &c.OperatingHours;
    pi.TeRunningMean = &c.TeRunningMean;
    pi.CoolingStartHour = c.CoolingStart;
    pi.CoolingEndHour = c.CoolingEnd;
    pi.Adaptive = ci.Mode >= 1;
    pi.AgainstTe = c.AgainstTe;
    pi.HeatingShown = c.HeatingShown;
    pi.CoolingShown = c.CoolingShown;
    ComfortChart cc;
    ComfortPoints(cc, rows, pi);
    QChartView *cv = pi.Adaptive ? chart_DIN16798 : chart_DIN16798a;
    QChartView *other = pi.Adaptive ? chart_DIN16798a : chart_DIN16798;
    KeepPoints(Series(cv, 0), std::move(cc.CoolingPeriodPoints), n,
               std::move(cc.CoolingPeriodHours));
    KeepPoints(Series(cv, 7), std::move(cc.HeatingPeriodPoints), n,
               std::move(cc.HeatingPeriodHours));
    KeepPoints(Series(other, 0), {});
    KeepPoints(Series(other, 7), {});
    FitAxes(cv);
    // Against the running mean the time axis ends at its largest value; against Te it follows
    // the points.
    if (pi.Adaptive && !pi.AgainstTe)
        if (QValueAxis *x = Axis(cv, Qt::AlignBottom); x && c.TrmMax > x->min())
            x->setMax(static_cast<qreal>(c.TrmMax));
    DrawKept({Series(cv, 0), Series(cv, 7), Series(other, 0), Series(other, 7)});
    drawn.KeepAxes({chart_DIN16798, chart_DIN16798a});
    return drawn;
}

TForm_Zone::PartFilled TForm_Zone::DrawDurationCurves(const EvaluationInputs::CurvesPart &in) {
    PartFilled drawn;
    // The curves hold a value per step; their axis and slider count hours.
    const int perHour = std::max(1, in.StepsPerHour);
    // The axes are fitted to the curves before the lines take them: a line lays itself out
    // anew for each axis that takes a new range, a year of hours each time.
    AllSteps *curves[3] = {};
    for (int s = 0; s < 3; ++s) {
        Draw(Series(chartTStd, s), {});
        curves[s] = KeepSteps(Series(chartTStd, s),
                              std::make_shared<CurvePoints>(durationCurves_, s, perHour));
    }
    FitAxes(chartTStd);
    constexpr double all = std::numeric_limits<double>::max();
    for (int s = 0; s < 3; ++s)
        Draw(Series(chartTStd, s), curves[s]->Drawn(-all, all, -all, all));
    drawn.SliderEnd = static_cast<int>(durationCurves_->Te.size()) / perHour;
    drawn.KeepAxes({chartTStd});
    return drawn;
}

void TForm_Zone::ShowWhyNoCurves() {
    // The curves count operating hours only: an empty chart says why where its figures stand.
    static const QString noHours[] = {
        "Operating hours must be defined in the form <Internal Gains> !!!",
        "(a gains line whose remark begins with \"*\")"};
    QLabel *notes[] = {W<QLabel>("lb_UeberTop"), W<QLabel>("lb_UeberTStd")};
    for (int i = 0; i < 2; ++i)
        if (durationCurves_->Tz.empty())
            notes[i]->setText(noHours[i]);
        else if (notes[i]->text() == noHours[i])
            notes[i]->setText("use slider  >");
}

void TForm_Zone::OnDinSlider(int r) {
    if (!results_ || results_->DataRows() == 0)
        return;
    PlaceDinCursor(r);
    kv::Shared().lb_Loop = std::to_string(std::clamp(r, 0, results_->DataRows() - 1));
}

void TForm_Zone::PlaceDinCursor(int r) {
    const ZoneHourlyTable &t = *results_;
    r = std::clamp(r, 0, t.DataRows() - 1);
    const int row = r + 2;
    // Half an hour right of the hourly chart's cursor, across the value axis.
    const double x = static_cast<double>(t.X(r)) + 0.5 / 24;
    QValueAxis *y = Axis(chart_DIN4108, Qt::AlignLeft);
    Series(chart_DIN4108, 5)
        ->replace(
            QList<QPointF>{QPointF(x, std::trunc(y->min())), QPointF(x, std::trunc(y->max()))});
    for (QGraphicsSimpleTextItem *text : dinCursorTime_)
        text->setText(Q(t.Cell(row, 1)).trimmed());
    PlaceDinCursorTimes();
    const double top = static_cast<double>(t.Value(r, 4));
    const double ref = static_cast<double>(dinReference_);
    W<QLabel>("lb_TRef")->setText("T-Ref = " + Q(kv::FormatFixed(ref, 1)) + " °C");
    W<QLabel>("lb_Top")->setText("Top = " + Q(kv::FormatFixed(top, 1)) + " °C");
    TData_Zone *zone = AsZone(NodeElement(Node()));
    const bool opDefined = zone && zone->ZoneData.UsageMark == 1;
    W<QLabel>("lb_chart_OTH")
        ->setText(top > ref && opDefined && r >= 2 && t.Row(r).WT == 1
                      ? "OTH = " + Q(kv::FormatFixed(top - ref, 1)) + " Kh"
                      : QString("OTH ---"));
    if (W<QCheckBox>("chk_Comfort")->isChecked()) {
        W<QLabel>("lb_PMV_SWS")->setText("PMV = " + Q(t.Cell(row, 5)));
        W<QLabel>("lb_PPD_SWS")->setText("PPD = " + Q(t.Cell(row, 6)) + " [%]");
        DrawPmv(this, {"chart_PMVcoolSWS", "chart_PMVhotSWS", "lb_PMVcoolSWS", "lb_PMVhotSWS"},
                Q(t.Cell(row, 5)).trimmed().toDouble());
    }
    if (QValueAxis *bottom = Axis(chart_DIN4108, Qt::AlignBottom))
        bottom->setTitleText("TIME   (loop = " +
                             Q(kv::FormatFixed(static_cast<double>(t.SimulationHour(r)), 2)) + ")");
}

void TForm_Zone::PlaceDinCursorTimes() {
    if (!chart_DIN4108 || !dinCursorTime_[0])
        return;
    QChart *chart = chart_DIN4108->chart();
    QXYSeries *cursor = Series(chart_DIN4108, 5);
    const QRectF area = chart->plotArea();
    const QPointF bottom =
        cursor->count() == 2 ? chart->mapToPosition(cursor->at(0), cursor) : QPointF();
    const QPointF top =
        cursor->count() == 2 ? chart->mapToPosition(cursor->at(1), cursor) : QPointF();
    const bool shown = cursor->count() == 2 && cursor->isVisible() && bottom.x() >= area.left() &&
                       bottom.x() <= area.right();
    for (QGraphicsSimpleTextItem *text : dinCursorTime_) {
        text->setVisible(shown);
        text->setBrush(cursor->color());
    }
    if (!shown)
        return;
    // Just right of the line, inside the plot: under its top end and over its bottom end.
    const qreal h = dinCursorTime_[0]->boundingRect().height();
    dinCursorTime_[1]->setPos(top.x() + 3, std::max(top.y(), area.top()) + 2);
    dinCursorTime_[0]->setPos(bottom.x() + 3, std::min(bottom.y(), area.bottom()) - h - 2);
}

void TForm_Zone::OnFrequencySlider(int r) {
    if (!results_)
        return;
    // The slider covers the hours the axis shows.
    if (QValueAxis *x = Axis(chartTStd, Qt::AlignBottom)) {
        const QSignalBlocker block(scrollBar_TStd);
        scrollBar_TStd->setRange(static_cast<int>(std::trunc(x->min())),
                                 static_cast<int>(std::trunc(x->max())));
        r = scrollBar_TStd->value();
    }
    QValueAxis *y = Axis(chartTStd, Qt::AlignLeft);
    QXYSeries *cursor = Series(chartTStd, 3);
    cursor->replace(
        QList<QPointF>{QPointF(r, std::trunc(y->min())), QPointF(r, std::trunc(y->max()))});
    bool ok = false;
    const int w = W<QLabel>("lb_TotNutzStd1")->text().toInt(&ok);
    // The values at the cursor come from the curves, not from what their lines draw: the
    // hour's first step.
    const int perHour = std::max(1, results_->StepsPerHour());
    auto valueAt = [this, perHour](int s, int hour, double &v) {
        const long i = static_cast<long>(hour) * perHour;
        const std::vector<Real> &curve = CurveOf(*durationCurves_, s);
        if (i < 0 || static_cast<std::size_t>(i) >= curve.size())
            return false;
        v = static_cast<double>(curve[static_cast<std::size_t>(i)]);
        return true;
    };
    double tz = 0, top = 0, te = 0;
    if (ok && w > 0 && r < w && valueAt(0, r, tz) && valueAt(1, r, top)) {
        Series(chartTStd, 0)->setName("Tz : " + Q(kv::FormatFixed(tz, 2)) + " °C");
        Series(chartTStd, 1)->setName("Top : " + Q(kv::FormatFixed(top, 2)) + " °C");
        W<QLabel>("lb_UeberTop")->setText("Top = " + Q(kv::FormatFixed(top, 2)) + " °C");
        W<QLabel>("lb_UeberTStd")->setText(QString::number(r) + " [h]");
        W<QLabel>("lb_PercentageTStd")->setText(Q(kv::FormatFixed(r * 100.0 / w, 1)) + " [%]");
    } else {
        Series(chartTStd, 0)->setName("Tz : ???");
        Series(chartTStd, 1)->setName("Top : ??? °C");
        for (const char *n : {"lb_UeberTop", "lb_UeberTStd", "lb_PercentageTStd"})
            W<QLabel>(n)->setText("???");
    }
    if (valueAt(2, r, te))
        Series(chartTStd, 2)->setName("Te : " + Q(kv::FormatFixed(te, 2)) + " °C");
}

/*
 * Plots hourly values as step lines and shows a window of a day, a week, a month or the whole year
 * of them. AddSeries hands out the index by which SetSteps, Clear and PointCount find a series
 * later. SetSpan sets the window's length and the scroll bar's limits; Apply then turns length and
 * bar position into the time axis range and the title, and it also runs whenever the bar moves.
 * SetSpan ends with spanChanged, through which ShareSpans keeps two charts on one length.
 */
#include "gui/schedule/HourlyChart.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <limits>

#include "core/base/Calendar.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"

THourlyChart::THourlyChart(const QString &chartName, const QString &scrollName, TitleFunction title,
                           QWidget *parent, TimeAxis time)
    : QWidget(parent), title_(std::move(title)) {
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    kvgui::PlotFillsView(chart_);
    view_ = new QChartView(chart_, this);
    // Low enough for a page to hold it, high enough for three labels on its value axes.
    view_->setMinimumHeight(kvgui::ReadableChartHeight);
    view_->setObjectName(chartName);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QCategoryAxis *dates = time == TimeAxis::Dates ? new QCategoryAxis : nullptr;
    // A category axis is also a value axis, so the rest of the code sets the range through x_ for
    // either kind.
    x_ = dates ? dates : new QValueAxis;
    x_->setLabelFormat("%d");
    xTop_ = new QValueAxis;
    xTop_->setLabelFormat("%d");
    left_ = new QValueAxis;
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(xTop_, Qt::AlignTop);
    chart_->addAxis(left_, Qt::AlignLeft);
    // Hour 0 is 1 January 00:00, day 2.0 of the date scale. A date stands centred on its tick:
    // the one at the right end keeps room for its second half.
    if (dates) {
        kvgui::KeepTimeTicks(dates, 24, -48);
        QMargins m = chart_->margins();
        m.setRight(m.right() + QFontMetrics(dates->labelsFont()).horizontalAdvance("00/00") / 2);
        chart_->setMargins(m);
    } else {
        kvgui::KeepHourTicks(x_);
    }
    kvgui::KeepRoundTicks(left_);
    // The period in view is the title's number; the period axis above carries no labels of its
    // own, which would only repeat it at both ends.
    xTop_->setLabelsVisible(false);
    xTop_->setLineVisible(false);
    xTop_->setGridLineVisible(false);
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setObjectName(scrollName);
    popup_ = new QMenu(this);
    popup_->setObjectName(chartName + "_Popup");
    auto *group = new QActionGroup(this);
    const char *names[] = {"Daily course", "Weekly course", "Monthly course", "Yearly course"};
    // A week is 7 * 24 = 168 hours, and a month is taken as a twelfth of the year, 8760 / 12 =
    // 730.
    const int hours[] = {24, 168, 730, 8760};
    for (int i = 0; i < 4; ++i) {
        QAction *a = popup_->addAction(names[i]);
        a->setObjectName(chartName + "_Span" + QString::number(hours[i]));
        a->setCheckable(true);
        a->setChecked(hours[i] == 168);
        group->addAction(a);
        // The hours are copied into the lambda, as the array is gone once the constructor returns.
        const int h = hours[i];
        connect(a, &QAction::triggered, this, [this, h] { SetSpan(h); });
        spans_.push_back(a);
    }
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popup_->popup(view_->mapToGlobal(p)); });
    connect(bar_, &QScrollBar::valueChanged, this, [this] { Apply(); });
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_, 1);
    lay->addWidget(bar_);
    // This comes last because SetSpan uses the bar, the axes and the menu items built above.
    SetSpan(168);
}

int THourlyChart::AddSeries(const QString &title, bool area, bool rightAxis) {
    // The line belongs to this widget at first. The chart takes over a plain line when it is
    // added; under an area the line stays with the widget, as an area series does not own its
    // edge.
    auto *line = new QLineSeries(this);
    line->setName(title);
    QAbstractSeries *s = line;
    if (area) {
        auto *a = new QAreaSeries(line);
        a->setName(title);
        a->setOpacity(0.6);
        s = a;
    }
    // The series must be in the chart before its legend markers exist and before axes can be
    // attached to it.
    chart_->addSeries(s);
    // A series without a name draws but takes no place in the legend.
    if (title.isEmpty())
        for (QLegendMarker *m : chart_->legend()->markers(s))
            m->setVisible(false);
    s->attachAxis(x_);
    if (rightAxis) {
        // The right axis is made with the first series that needs it; until then the right range
        // reads as 0 to 0 and SetRightRange does nothing.
        if (!right_) {
            right_ = new QValueAxis;
            chart_->addAxis(right_, Qt::AlignRight);
            kvgui::KeepRoundTicks(right_);
        }
        s->attachAxis(right_);
    } else {
        s->attachAxis(left_);
    }
    // For an area, too, the line is what is kept, so SetSteps and Clear work alike on both kinds.
    // The two lists grow together and share their index.
    lines_.push_back(line);
    onRight_.push_back(rightAxis);
    return static_cast<int>(lines_.size()) - 1;
}

void THourlyChart::Clear(int series) { lines_[static_cast<std::size_t>(series)]->clear(); }

// Two points per hour draw a level step. With hourly values 5, 7 and a `plus` of just 1, the
// points are (0, 6), (1, 6), (1, 7), (2, 7): hours that `plus` lacks get nothing added. Values
// beyond the year are left out, and `series` must be an index AddSeries returned.
void THourlyChart::SetSteps(int series, const std::vector<Real> &hourly,
                            const std::vector<Real> *plus) {
    QList<QPointF> pts;
    const int n = std::min<int>(HoursPerYear, static_cast<int>(hourly.size()));
    pts.reserve(2 * n);
    for (int h = 0; h < n; ++h) {
        qreal v = static_cast<qreal>(hourly[static_cast<std::size_t>(h)]);
        if (plus && static_cast<std::size_t>(h) < plus->size())
            v += static_cast<qreal>((*plus)[static_cast<std::size_t>(h)]);
        pts.append(QPointF(h, v));
        pts.append(QPointF(h + 1, v));
    }
    // A series in a chart lays out its whole line anew on every replace, a year of steps a
    // costly part of a window's refresh: the same steps (the same run shown again) stay.
    QLineSeries *line = lines_[static_cast<std::size_t>(series)];
    if (line->points() != pts)
        line->replace(pts);
}

// The count is of line points, twice the number of hours set.
int THourlyChart::PointCount(int series) const {
    return static_cast<int>(lines_[static_cast<std::size_t>(series)]->count());
}

void THourlyChart::SetLeftRange(Real minimum, Real maximum) {
    left_->setRange(static_cast<qreal>(minimum), static_cast<qreal>(maximum));
}
void THourlyChart::FitLeftRange() {
    // The limits start the wrong way round, so lo stays above hi exactly when no left series has a
    // point; the axis is then fitted to 0 to 1.
    qreal lo = std::numeric_limits<qreal>::max(), hi = std::numeric_limits<qreal>::lowest();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (!onRight_[i])
            for (const QPointF &p : lines_[i]->points()) {
                lo = std::min(lo, p.y());
                hi = std::max(hi, p.y());
            }
    if (lo > hi)
        lo = 0, hi = 1;
    kvgui::SetNiceRange(left_, lo, hi, kvgui::StepsOnChart(left_, 6));
}

void THourlyChart::SetRightRange(Real minimum, Real maximum) {
    if (right_)
        right_->setRange(static_cast<qreal>(minimum), static_cast<qreal>(maximum));
}
Real THourlyChart::LeftMax() const { return left_->max(); }
Real THourlyChart::RightMin() const { return right_ ? right_->min() : 0; }
Real THourlyChart::RightMax() const { return right_ ? right_->max() : 0; }

void THourlyChart::SetSpan(int hours) {
    span_ = hours;
    for (QAction *a : spans_)
        a->setChecked(a->objectName().endsWith("_Span" + QString::number(hours)));
    // A new range can move the bar's value and so call Apply halfway through; with the signals
    // blocked, the window is set once, at the end.
    const QSignalBlocker b(bar_);
    // The upper limit is 8760 less the span (8736, 8592, 8030), so the last window ends with the
    // year. A bar at 8700 in the day view is moved back to 8592 by a change to weeks.
    if (hours == 24)
        bar_->setRange(0, 8736), bar_->setPageStep(24), bar_->setSingleStep(1);
    else if (hours == 168)
        bar_->setRange(0, 8592), bar_->setPageStep(168), bar_->setSingleStep(24);
    else if (hours == 730)
        bar_->setRange(0, 8030), bar_->setPageStep(730), bar_->setSingleStep(168);
    else
        bar_->setValue(0);
    bar_->setVisible(hours != 8760);
    Apply();
    // Sent after Apply, so a receiver already reads the new window.
    emit spanChanged(hours);
}

QAction *THourlyChart::AddCopyItem(const QString &objectName, const QString &caption,
                                   THourlyChart *target) {
    if (!copySeparator_)
        copySeparator_ = popup_->addSeparator();
    QAction *a = popup_->addAction(caption);
    a->setObjectName(objectName);
    // The item stands in this chart's menu but may copy another chart. That chart is the receiver,
    // so the connection ends when it is destroyed.
    THourlyChart *chart = target ? target : this;
    connect(a, &QAction::triggered, chart, &THourlyChart::CopyToClipboard);
    return a;
}

// The picture is taken on white grounds, with the present brushes put back afterwards. The plot
// ground has to be made visible as well, or its white brush would not be drawn.
void THourlyChart::CopyToClipboard() {
    const QBrush back = chart_->backgroundBrush(), plot = chart_->plotAreaBackgroundBrush(),
                 legend = chart_->legend()->brush();
    const bool plotShown = chart_->isPlotAreaBackgroundVisible();
    chart_->setBackgroundBrush(Qt::white);
    chart_->setPlotAreaBackgroundBrush(Qt::white);
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->legend()->setBrush(Qt::white);
    QApplication::clipboard()->setPixmap(view_->grab());
    chart_->setBackgroundBrush(back);
    chart_->setPlotAreaBackgroundBrush(plot);
    chart_->setPlotAreaBackgroundVisible(plotShown);
    chart_->legend()->setBrush(legend);
}

// The comparison ends the exchange: a goes to 24 and tells b, b goes to 24 and tells a, and a
// already has 24. Only the length is shared, not the position, and nothing is matched until the
// next change.
void THourlyChart::ShareSpans(THourlyChart *a, THourlyChart *b) {
    connect(a, &THourlyChart::spanChanged, b, [b](int h) {
        if (b->Span() != h)
            b->SetSpan(h);
    });
    connect(b, &THourlyChart::spanChanged, a, [a](int h) {
        if (a->Span() != h)
            a->SetSpan(h);
    });
}

// The bar holds the hour within its range, so a late hour shows the last full window. In the year
// view the window still starts at 0.
void THourlyChart::SetPosition(int hour) { bar_->setValue(hour); }

Real THourlyChart::WindowFrom() const { return x_->min(); }
Real THourlyChart::WindowTo() const { return x_->max(); }
QString THourlyChart::Title() const { return chart_->title(); }

void THourlyChart::Apply() {
    const int s = span_;
    const int p = s == 8760 ? 0 : bar_->value();
    x_->setRange(p, p + s);
    // The number counts whole spans before the window's first hour: hour 200 in the week view
    // gives 200 / 168 + 1 = 2, week 2, although the window reaches into week 3. The upper axis
    // then runs from 2 to 3.
    const int n = p / s + 1;
    xTop_->setRange(n, (p + s) / s + 1);
    const QString word = s == 24 ? "day" : s == 168 ? "week" : s == 730 ? "month" : "year";
    chart_->setTitle(title_ ? title_(word, n) : QString());
}

#include "gui/ChartAxes.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace kvgui {

double NiceStep(double span, int maxSteps) {
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    maxSteps = std::max(1, maxSteps);
    const double raw = span / maxSteps;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (;;) {
        for (double m : {1.0, 2.0, 2.5, 5.0})
            // The tolerance keeps a span of exactly n steps at n steps despite rounding.
            if (m * power >= raw * (1 - 1e-9))
                return m * power;
        power *= 10;
    }
}

namespace {
// The next round step below `step`: 5 -> 2.5 -> 2 -> 1 -> 0.5 ...
double FinerStep(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / power;
    if (m > 4.999)
        return 2.5 * power;
    if (m > 2.499)
        return 2 * power;
    if (m > 1.999)
        return power;
    return 0.5 * power;
}

// The multiples of `step` within lo .. hi.
double MultiplesWithin(double lo, double hi, double step) {
    return std::floor(hi / step + 1e-9) - std::ceil(lo / step - 1e-9) + 1;
}

// Fewer than three labelled values do not tell an axis' scale: a step too wide for lo .. hi to
// hold three of its multiples gives way to finer round steps.
double StepWithThreeValues(double lo, double hi, double step) {
    if (!(hi > lo) || !std::isfinite(hi - lo))
        return step;
    for (int i = 0; i < 64 && MultiplesWithin(lo, hi, step) < 3; ++i)
        step = FinerStep(step);
    return step;
}
} // namespace

double RoundTickStep(double lo, double hi, int maxSteps) {
    return StepWithThreeValues(lo, hi, NiceStep(std::abs(hi - lo), maxSteps));
}

int StepDecimals(double step) {
    int d = 0;
    for (double scaled = std::abs(step); d < 6; ++d, scaled *= 10)
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            break;
    return d;
}

NiceScale NiceNumbers(double lo, double hi, int maxSteps) {
    if (!std::isfinite(lo) || !std::isfinite(hi))
        lo = 0, hi = 1;
    if (hi < lo)
        std::swap(lo, hi);
    if (hi - lo < 1e-12 * std::max(1.0, std::abs(hi))) {
        // A flat line sits in the middle of one step either side.
        const double s = NiceStep(std::max(std::abs(hi) * 0.1, 1.0), 1);
        lo -= s;
        hi += s;
    }
    NiceScale n;
    // Widening to multiples can add a step at each end: try wider steps until it fits.
    for (int parts = maxSteps; parts >= 1; --parts) {
        n.step = NiceStep(hi - lo, parts);
        n.lo = std::floor(lo / n.step + 1e-9) * n.step;
        n.hi = std::ceil(hi / n.step - 1e-9) * n.step;
        if (std::lround((n.hi - n.lo) / n.step) <= maxSteps)
            break;
    }
    // A single step would label only the ends.
    if (std::lround((n.hi - n.lo) / n.step) < 2) {
        n.step = FinerStep(n.step);
        n.lo = std::floor(lo / n.step + 1e-9) * n.step;
        n.hi = std::ceil(hi / n.step - 1e-9) * n.step;
    }
    // -0 prints as "-0".
    if (n.lo == 0)
        n.lo = 0;
    n.decimals = StepDecimals(n.step);
    return n;
}

namespace {
void SetTicks(QValueAxis *axis, double step) {
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QString("%.%1f").arg(StepDecimals(step)));
}
} // namespace

void SetNiceRange(QValueAxis *axis, double lo, double hi, int maxSteps) {
    const NiceScale n = NiceNumbers(lo, hi, maxSteps);
    // The step first: a wide range drawn with the step of a narrow one takes a tick item for
    // every step.
    SetTicks(axis, n.step);
    axis->setRange(n.lo, n.hi);
}

void SetRangeWithRoundTicks(QValueAxis *axis, double lo, double hi, int maxSteps) {
    SetTicks(axis, RoundTickStep(std::min(lo, hi), std::max(lo, hi), maxSteps));
    axis->setRange(lo, hi);
}

void SetNiceTicks(QValueAxis *axis, int maxSteps) {
    SetTicks(axis, RoundTickStep(axis->min(), axis->max(), maxSteps));
}

double TickStep(const QValueAxis *axis) {
    if (axis->tickType() == QValueAxis::TicksDynamic && axis->tickInterval() > 0)
        return axis->tickInterval();
    return NiceStep(axis->max() - axis->min(), std::max(1, axis->tickCount() - 1));
}

int TicksForLength(double pixels, double labelPixels, int fallback) {
    if (!(pixels > 0) || !(labelPixels > 0))
        return fallback;
    return std::clamp(static_cast<int>(pixels / labelPixels), 2, fallback);
}

namespace {
// The chart that shows the axis (the chart keeps its axes with a helper object of its own).
QChart *ChartOf(const QAbstractAxis *axis) {
    for (QObject *p = axis->parent(); p; p = p->parent())
        if (auto *chart = qobject_cast<QChart *>(p))
            return chart;
    return nullptr;
}
} // namespace

int StepsOnChart(const QValueAxis *axis, int fallback) {
    const QChart *chart = ChartOf(axis);
    if (!chart)
        return fallback;
    const bool across = axis->orientation() == Qt::Horizontal;
    const QRectF plot = chart->plotArea();
    // A vertical label takes a line, a horizontal one a few digits and a gap.
    return TicksForLength(across ? plot.width() : plot.height(), across ? 60 : 32, fallback);
}

double HourStep(double lo, double hi, int maxSteps) {
    // Parts of a day, days, weeks, the months of the schedules (730 h) and their multiples.
    static const double steps[] = {1, 2, 3, 6, 12, 24, 48, 168, 336, 730, 1460, 2190, 4380, 8760};
    const double span = std::abs(hi - lo);
    std::size_t i = 0;
    while (i + 1 < std::size(steps) && span / steps[i] > std::max(1, maxSteps) + 1e-9)
        ++i;
    while (i > 0 && MultiplesWithin(std::min(lo, hi), std::max(lo, hi), steps[i]) < 3)
        --i;
    return steps[i];
}

namespace {
// Ticks that follow every range the axis takes and its length on the chart, once.
void KeepTicks(QValueAxis *axis, const char *mark, std::function<void()> apply) {
    if (axis->property(mark).toBool())
        return;
    axis->setProperty(mark, true);
    // The axis announces each end it moves before the chart lays the new range out: the ticks
    // follow there, so a wide range is never laid out at the step of a narrow one (an axis item
    // for every step, tens of thousands of them).
    QObject::connect(axis, &QValueAxis::minChanged, axis, apply);
    QObject::connect(axis, &QValueAxis::maxChanged, axis, apply);
    // A longer or shorter axis holds more or fewer ticks.
    if (QChart *chart = ChartOf(axis))
        QObject::connect(chart, &QChart::plotAreaChanged, axis, apply);
    apply();
}
} // namespace

void KeepHourTicks(QValueAxis *axis) {
    KeepTicks(axis, "kvHourTicks", [axis] {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(HourStep(axis->min(), axis->max(), StepsOnChart(axis, 12)));
        axis->setLabelFormat("%.0f");
    });
}

void KeepRoundTicks(QValueAxis *axis) {
    KeepTicks(axis, "kvRoundTicks", [axis] { SetNiceTicks(axis, StepsOnChart(axis, 6)); });
}

void RoundAllAxes(QWidget *root) {
    for (QChartView *view : root->findChildren<QChartView *>())
        for (QAbstractAxis *a : view->chart()->axes())
            // An axis without labels is a bare scale whose ticks its owner placed, like one
            // its owner marked.
            if (auto *v = qobject_cast<QValueAxis *>(a);
                v && !qobject_cast<QCategoryAxis *>(a) && v->isVisible() && v->labelsVisible() &&
                !v->property("kvOwnTicks").toBool() && !v->property("kvHourTicks").toBool())
                KeepRoundTicks(v);
}

void KeepTimeTicks(QCategoryAxis *axis, double scale, double offset) {
    auto apply = [axis, scale, offset] {
        // Setting the ticks sets the range again, which must not start another round.
        if (axis->property("kvTicking").toBool())
            return;
        axis->setProperty("kvTicking", true);
        const double lo = axis->min(), hi = axis->max();
        SetTimeTicks(axis, (lo - offset) / scale, (hi - offset) / scale, StepsOnChart(axis, 12),
                     scale, offset);
        axis->setRange(lo, hi);
        axis->setProperty("kvTicking", false);
    };
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, apply);
    if (QChart *chart = ChartOf(axis))
        QObject::connect(chart, &QChart::plotAreaChanged, axis, apply);
    apply();
}

namespace {
const QDate ScaleJan1(2001, 1, 1);

double DayOf(const QDate &d) { return 2.0 + ScaleJan1.daysTo(d); }
QDate DateOf(double days) { return ScaleJan1.addDays(static_cast<qint64>(std::floor(days - 2))); }
QString DayLabel(const QDate &d) { return d.toString("dd/MM"); }
} // namespace

std::vector<TimeTick> TimeTicks(double fromDays, double toDays, int maxTicks) {
    std::vector<TimeTick> ticks;
    if (!(toDays > fromDays) || !std::isfinite(fromDays) || !std::isfinite(toDays))
        return ticks;
    maxTicks = std::max(2, maxTicks);
    const double span = toDays - fromDays;
    constexpr double eps = 1e-7;
    // Two months or more: month starts, 1, 2, 3, 6 or 12 months a tick.
    if (span >= 59)
        for (int months : {1, 2, 3, 6, 12}) {
            // A year holds a little more than twelve mean months.
            if (span / (30.44 * months) > maxTicks + 0.5 && months < 12)
                continue;
            for (QDate d(DateOf(fromDays).year(), 1, 1); DayOf(d) <= toDays + eps;
                 d = d.addMonths(months))
                if (DayOf(d) >= fromDays - eps)
                    ticks.push_back({DayOf(d), QString("01/%1").arg(d.month(), 2, 10, QChar('0'))});
            if (ticks.size() >= 2)
                return ticks;
            ticks.clear();
            break;
        }
    // Two weeks or more: Mondays (1 January of the scale's year is one).
    if (span >= 14) {
        const double step = 7 * std::max(1.0, std::ceil(span / 7 / maxTicks - eps));
        for (double d = 2 + step * std::ceil((fromDays - 2) / step - eps); d <= toDays + eps;
             d += step)
            ticks.push_back({d, DayLabel(DateOf(d + eps))});
        return ticks;
    }
    // The finest of 1, 2, 3, 6, 12 hours, a day or two days that the ticks allow.
    for (double hours : {1.0, 2.0, 3.0, 6.0, 12.0, 24.0, 48.0}) {
        const double step = hours / 24;
        if (span / step > maxTicks && hours < 48)
            continue;
        const double anchor = hours > 24 ? 2 : 0;
        for (double d = anchor + step * std::ceil((fromDays - anchor) / step - eps);
             d <= toDays + eps; d += step) {
            const double frac = d - std::floor(d + eps);
            const bool midnight = std::abs(frac) < eps || std::abs(frac - 1) < eps;
            const int h = static_cast<int>(std::lround(frac * 24)) % 24;
            ticks.push_back({d, midnight ? DayLabel(DateOf(d + eps))
                                         : QString("%1:00").arg(h, 2, 10, QChar('0'))});
        }
        return ticks;
    }
    return ticks;
}

void SetTimeTicks(QCategoryAxis *axis, double fromDays, double toDays, int maxTicks, double scale,
                  double offset) {
    for (const QString &l : axis->categoriesLabels())
        axis->remove(l);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double lo = offset + fromDays * scale, hi = offset + toDays * scale;
    // The start value carries no label: a tick there gets a category of its own just above it.
    axis->setStartValue(lo - std::abs(hi - lo) * 1e-9);
    QStringList used;
    for (const TimeTick &t : TimeTicks(fromDays, toDays, maxTicks)) {
        // Category labels must differ; a repeated hour label takes a trailing blank more.
        QString label = t.label;
        while (used.contains(label))
            label += ' ';
        used << label;
        axis->append(label, std::clamp(offset + t.days * scale, lo, hi));
    }
    axis->setRange(lo, hi);
}

} // namespace kvgui

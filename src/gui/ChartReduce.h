#pragma once
// What a chart draws of a long series: no more points than its width can show apart (or, for
// points that stand alone, than an hourly run has), so that a run of many steps an hour draws as
// fast as an hourly one and looks the same. The values the user reads (cursors, tables, copies)
// come from the data, never from these points.
#include <QList>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace kvgui {

// Series up to this many points are drawn whole.
inline constexpr std::size_t DrawnWhole = 20000;
// The pixel columns of the widest chart a screen holds.
inline constexpr int LineColumns = 4096;

namespace reduce {
inline double X(const QPointF &p) { return p.x(); }
inline double Y(const QPointF &p) { return p.y(); }
inline double X(const std::pair<double, double> &p) { return p.first; }
inline double Y(const std::pair<double, double> &p) { return p.second; }
inline QPointF Point(const QPointF &p) { return p; }
inline QPointF Point(const std::pair<double, double> &p) { return {p.first, p.second}; }
} // namespace reduce

// A line whose x rise (time, hours of a duration curve), points [from, to): in each of `columns`
// equal slices of its x range the first, the lowest, the highest and the last point, in their
// order, so that every peak and every join between slices is drawn where it is.
template <class Points>
QList<QPointF> LineForDrawing(const Points &points, std::size_t from, std::size_t to,
                              int columns = LineColumns) {
    using namespace reduce;
    QList<QPointF> drawn;
    to = std::min<std::size_t>(to, static_cast<std::size_t>(points.size()));
    if (from >= to)
        return drawn;
    if (to - from <= DrawnWhole) {
        drawn.reserve(static_cast<qsizetype>(to - from));
        for (std::size_t k = from; k < to; ++k)
            drawn.append(Point(points[k]));
        return drawn;
    }
    const double x0 = X(points[from]), x1 = X(points[to - 1]);
    const double width = x1 > x0 ? (x1 - x0) / columns : 1;
    drawn.reserve(4 * columns + 4);
    // Each point is read once: a series read in place forms its points as they are asked for.
    std::size_t k = from;
    QPointF p = Point(points[k]);
    while (k < to) {
        // One slice: the points up to the next column's start.
        const double column = std::floor((p.x() - x0) / width);
        const double end = x0 + (column + 1) * width;
        QPointF first = p, lo = p, hi = p, last = p;
        std::size_t iLo = k, iHi = k, iLast = k;
        const std::size_t iFirst = k;
        for (++k; k < to; ++k) {
            p = Point(points[k]);
            if (p.x() >= end)
                break;
            if (p.y() < lo.y())
                lo = p, iLo = k;
            if (p.y() > hi.y())
                hi = p, iHi = k;
            last = p, iLast = k;
        }
        const std::pair<std::size_t, QPointF> keep[] = {
            {iFirst, first},
            iLo < iHi ? std::pair{iLo, lo} : std::pair{iHi, hi},
            iLo < iHi ? std::pair{iHi, hi} : std::pair{iLo, lo},
            {iLast, last}};
        std::size_t previous = to;
        for (const auto &[i, point] : keep)
            if (i != previous) {
                drawn.append(point);
                previous = i;
            }
    }
    return drawn;
}

template <class Points> QList<QPointF> LineForDrawing(const Points &points) {
    return LineForDrawing(points, 0, static_cast<std::size_t>(points.size()));
}

// Points that stand alone (a scatter) of a run of `stepsPerHour` steps an hour, point k a step of
// hour `hourOf(k)`; the steps of an hour follow each other, but a series may hold only some of an
// hour's steps and leave whole hours out. A marker for each hour that has steps, as an hourly run
// draws (each marker costs a chart far more than a point of a line), at the hour's step that lies
// farthest from the mean of its steps, so that a step that leaves its neighbours shows; and the
// steps of the lowest and the highest value of all, so that the axes fitted to the markers are
// those of the data.
template <class Points, class HourOf>
QList<QPointF> ScatterForDrawing(const Points &points, int stepsPerHour, HourOf hourOf) {
    using namespace reduce;
    QList<QPointF> drawn;
    const std::size_t n = static_cast<std::size_t>(points.size());
    if (stepsPerHour <= 1 || n == 0) {
        drawn.reserve(static_cast<qsizetype>(n));
        for (std::size_t k = 0; k < n; ++k)
            drawn.append(Point(points[k]));
        return drawn;
    }
    std::size_t lowest = 0, highest = 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (Y(points[k]) < Y(points[lowest]))
            lowest = k;
        if (Y(points[k]) > Y(points[highest]))
            highest = k;
    }
    drawn.reserve(static_cast<qsizetype>(n / static_cast<std::size_t>(stepsPerHour) + 3));
    for (std::size_t a = 0, b = 0; a < n; a = b) {
        const auto hour = hourOf(a);
        double mean = 0;
        for (b = a; b < n && hourOf(b) == hour; ++b)
            mean += Y(points[b]);
        mean /= static_cast<double>(b - a);
        std::size_t far = a;
        for (std::size_t k = a + 1; k < b; ++k)
            if (std::abs(Y(points[k]) - mean) > std::abs(Y(points[far]) - mean))
                far = k;
        // The extremes of all in their hour's place, before or after its marker.
        std::size_t keep[] = {far, far, far};
        if (lowest >= a && lowest < b)
            keep[1] = lowest;
        if (highest >= a && highest < b)
            keep[2] = highest;
        std::sort(std::begin(keep), std::end(keep));
        for (std::size_t i = 0; i < 3; ++i)
            if (i == 0 || keep[i] != keep[i - 1])
                drawn.append(Point(points[keep[i]]));
    }
    return drawn;
}

// The hour a step at `days` on the results' date scale ends in, at `stepsPerHour` steps an hour.
inline long long HourOfStep(double days, int stepsPerHour) {
    return static_cast<long long>(std::floor(days * 24 - 0.5 / std::max(1, stepsPerHour)));
}

// The points of a series in rising x as a chart reads them where they lie: a run's series is read
// in place, never copied into the chart.
class SeriesPoints {
public:
    virtual ~SeriesPoints() = default;
    virtual std::size_t size() const = 0;
    virtual QPointF operator[](std::size_t i) const = 0;
    // The first point at or after x.
    std::size_t LowerBound(double x) const {
        std::size_t lo = 0, hi = size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if ((*this)[mid].x() < x)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
};

// Points a series keeps as a list of its own (short series, points made for the chart).
template <class List> class HeldPoints : public SeriesPoints {
public:
    explicit HeldPoints(List points) : points_(std::move(points)) {}
    std::size_t size() const override { return static_cast<std::size_t>(points_.size()); }
    QPointF operator[](std::size_t i) const override { return reduce::Point(points_[i]); }

private:
    List points_;
};

template <class List> std::shared_ptr<const SeriesPoints> Held(List points) {
    return std::make_shared<HeldPoints<List>>(std::move(points));
}

// What a line draws of its points over the x range from .. to: the points of the range with the
// one just outside each end, so that the line runs to the plot's edges, reduced to the columns a
// chart shows when they are many. A zoom draws the steps the whole range hid.
inline QList<QPointF> LineInRange(const SeriesPoints &points, double from, double to) {
    const std::size_t a = points.LowerBound(from), b = points.LowerBound(to);
    return LineForDrawing(points, a > 0 ? a - 1 : 0, std::min(points.size(), b + 1));
}

// What a scatter of a run of `stepsPerHour` steps an hour draws of its points within x0 .. x1 and
// y0 .. y1 (its x need not rise): every step when the range holds no more than an hourly year's
// markers, else a marker an hour (ScatterForDrawing) with point k's hour `hourOf(k)`.
template <class HourOf>
QList<QPointF> ScatterInRange(const SeriesPoints &points, int stepsPerHour, HourOf hourOf,
                              double x0, double x1, double y0, double y1) {
    std::vector<std::size_t> inside;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const QPointF p = points[k];
        if (p.x() >= x0 && p.x() <= x1 && p.y() >= y0 && p.y() <= y1)
            inside.push_back(k);
    }
    struct Inside {
        const SeriesPoints &points;
        const std::vector<std::size_t> &k;
        std::size_t size() const { return k.size(); }
        QPointF operator[](std::size_t i) const { return points[k[i]]; }
    } chosen{points, inside};
    constexpr std::size_t hourlyYear = 8760;
    return ScatterForDrawing(chosen, inside.size() <= hourlyYear ? 1 : stepsPerHour,
                             [&](std::size_t i) { return hourOf(inside[i]); });
}

} // namespace kvgui

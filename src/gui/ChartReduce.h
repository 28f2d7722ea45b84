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
    std::size_t k = from;
    while (k < to) {
        // One slice: the points up to the next column's start.
        const double column = std::floor((X(points[k]) - x0) / width);
        const double end = x0 + (column + 1) * width;
        std::size_t first = k, lo = k, hi = k, last = k;
        for (++k; k < to && X(points[k]) < end; ++k) {
            if (Y(points[k]) < Y(points[lo]))
                lo = k;
            if (Y(points[k]) > Y(points[hi]))
                hi = k;
            last = k;
        }
        std::size_t keep[] = {first, std::min(lo, hi), std::max(lo, hi), last};
        std::size_t previous = to;
        for (std::size_t i : keep)
            if (i != previous) {
                drawn.append(Point(points[i]));
                previous = i;
            }
    }
    return drawn;
}

template <class Points> QList<QPointF> LineForDrawing(const Points &points) {
    return LineForDrawing(points, 0, static_cast<std::size_t>(points.size()));
}

// Points that stand alone (a scatter), one step after another at `stepsPerHour` steps an hour:
// of each hour's steps the lowest and the highest, so that a run of many steps an hour draws
// about as many markers as an hourly one (markers cost a chart far more than line points) and
// every extreme of the data is drawn.
template <class Points> QList<QPointF> ScatterForDrawing(const Points &points, int stepsPerHour) {
    using namespace reduce;
    QList<QPointF> drawn;
    const std::size_t n = static_cast<std::size_t>(points.size());
    const std::size_t group = static_cast<std::size_t>(std::max(1, stepsPerHour));
    if (group <= 2) {
        drawn.reserve(static_cast<qsizetype>(n));
        for (const auto &p : points)
            drawn.append(Point(p));
        return drawn;
    }
    drawn.reserve(static_cast<qsizetype>(2 * (n / group + 1)));
    for (std::size_t a = 0; a < n; a += group) {
        const std::size_t b = std::min(n, a + group);
        std::size_t lo = a, hi = a;
        for (std::size_t k = a + 1; k < b; ++k) {
            if (Y(points[k]) < Y(points[lo]))
                lo = k;
            if (Y(points[k]) > Y(points[hi]))
                hi = k;
        }
        drawn.append(Point(points[std::min(lo, hi)]));
        if (lo != hi)
            drawn.append(Point(points[std::max(lo, hi)]));
    }
    return drawn;
}

} // namespace kvgui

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
// a marker for each hour, as an hourly run draws (each marker costs a chart far more than a
// point of a line), at the hour's step that lies farthest from the hour's mean, so that a step
// that leaves its neighbours shows; and the steps of the lowest and the highest value of all,
// so that the axes fitted to the markers are those of the data.
template <class Points> QList<QPointF> ScatterForDrawing(const Points &points, int stepsPerHour) {
    using namespace reduce;
    QList<QPointF> drawn;
    const std::size_t n = static_cast<std::size_t>(points.size());
    const std::size_t group = static_cast<std::size_t>(std::max(1, stepsPerHour));
    if (group == 1 || n == 0) {
        drawn.reserve(static_cast<qsizetype>(n));
        for (const auto &p : points)
            drawn.append(Point(p));
        return drawn;
    }
    std::size_t lowest = 0, highest = 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (Y(points[k]) < Y(points[lowest]))
            lowest = k;
        if (Y(points[k]) > Y(points[highest]))
            highest = k;
    }
    drawn.reserve(static_cast<qsizetype>(n / group + 3));
    for (std::size_t a = 0; a < n; a += group) {
        const std::size_t b = std::min(n, a + group);
        double mean = 0;
        for (std::size_t k = a; k < b; ++k)
            mean += Y(points[k]);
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

} // namespace kvgui

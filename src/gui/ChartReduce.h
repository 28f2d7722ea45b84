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

// The drawing of a line whose x rise, formed as its points come: in each of `columns` equal slices
// of the x range x0 .. x1 the first, the lowest, the highest and the last point, in their order, so
// that every peak and every join between slices is drawn where it is. A point whose y is NaN
// breaks the line: it ends the slice and is kept, once, between the points on either side.
class LineReduction {
public:
    LineReduction(double x0, double x1, int columns, QList<QPointF> &drawn)
        : x0_(x0), width_(x1 > x0 ? (x1 - x0) / columns : 1), drawn_(drawn) {
        drawn_.reserve(4 * columns + 4);
    }
    // Point k, after every point before it.
    void Add(std::size_t k, const QPointF &p) {
        if (std::isnan(p.y())) {
            Finish();
            if (!drawn_.isEmpty() && !std::isnan(drawn_.back().y()))
                drawn_.append(p);
            return;
        }
        if (open_ && p.x() < end_) {
            if (p.y() < lo_.y())
                lo_ = p, iLo_ = k;
            if (p.y() > hi_.y())
                hi_ = p, iHi_ = k;
            last_ = p, iLast_ = k;
            return;
        }
        Finish();
        // A slice: the points up to the next column's start.
        const double column = std::floor((p.x() - x0_) / width_);
        end_ = x0_ + (column + 1) * width_;
        first_ = lo_ = hi_ = last_ = p;
        iFirst_ = iLo_ = iHi_ = iLast_ = k;
        open_ = true;
    }
    // The last slice drawn.
    void Finish() {
        if (!open_)
            return;
        open_ = false;
        AppendSlice(drawn_);
    }
    // The slice still open, as Finish would draw it, into `into`; the slice stays open.
    void AppendOpenSlice(QList<QPointF> &into) const {
        if (open_)
            AppendSlice(into);
    }

private:
    void AppendSlice(QList<QPointF> &into) const {
        const std::pair<std::size_t, QPointF> keep[] = {
            {iFirst_, first_},
            iLo_ < iHi_ ? std::pair{iLo_, lo_} : std::pair{iHi_, hi_},
            iLo_ < iHi_ ? std::pair{iHi_, hi_} : std::pair{iLo_, lo_},
            {iLast_, last_}};
        bool any = false;
        std::size_t previous = 0;
        for (const auto &[i, point] : keep)
            if (!any || i != previous) {
                into.append(point);
                previous = i;
                any = true;
            }
    }

    double x0_, width_, end_ = 0;
    QList<QPointF> &drawn_;
    bool open_ = false;
    QPointF first_, lo_, hi_, last_;
    std::size_t iFirst_ = 0, iLo_ = 0, iHi_ = 0, iLast_ = 0;
};

// A line drawn while its points come (the live chart of a run), over an x range known before
// them: each point is reduced once as it comes, so drawing the line again costs no more than its
// columns however many points came, and the drawing keeps every peak as LineReduction does. A
// chart grown wider than the columns the points were reduced to has them reduced anew, once.
class GrowingLine {
public:
    GrowingLine() = default;
    GrowingLine(const GrowingLine &) = delete;
    GrowingLine &operator=(const GrowingLine &) = delete;
    // No points, over x0 .. x1.
    void Reset(double x0, double x1) {
        x0_ = x0;
        x1_ = x1;
        points_.clear();
        Reduce(0);
    }
    void Add(const QPointF &p) {
        points_.append(p);
        if (reduction_)
            reduction_->Add(static_cast<std::size_t>(points_.size() - 1), p);
    }
    qsizetype Count() const { return points_.size(); }
    // What the line draws of its points so far on a chart `columns` pixels wide: no more than 4
    // points a column (every point while they are fewer).
    QList<QPointF> Drawn(int columns) {
        columns = std::clamp(columns, 1, LineColumns);
        if (!reduction_ && points_.size() <= 4 * static_cast<qsizetype>(columns))
            return points_;
        if (!reduction_ || columns > columns_)
            Reduce(columns);
        QList<QPointF> drawn;
        drawn.reserve(done_.size() + 4);
        drawn.append(done_);
        reduction_->AppendOpenSlice(drawn);
        return drawn;
    }

private:
    // Columns 0: none yet.
    void Reduce(int columns) {
        done_.clear();
        reduction_.reset();
        columns_ = columns;
        if (columns <= 0)
            return;
        reduction_ = std::make_unique<LineReduction>(x0_, x1_, columns, done_);
        for (qsizetype k = 0; k < points_.size(); ++k)
            reduction_->Add(static_cast<std::size_t>(k), points_[k]);
    }
    double x0_ = 0, x1_ = 1;
    int columns_ = 0;
    QList<QPointF> points_, done_;
    std::unique_ptr<LineReduction> reduction_;
};

// A line whose x rise (time, hours of a duration curve), points [from, to): every point when they
// are few, else as LineReduction draws them.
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
    LineReduction line(X(points[from]), X(points[to - 1]), columns, drawn);
    // Each point is read once: a series read in place forms its points as they are asked for.
    for (std::size_t k = from; k < to; ++k)
        line.Add(k, Point(points[k]));
    line.Finish();
    return drawn;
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
class SeriesRows;
class SeriesPoints {
public:
    virtual ~SeriesPoints() = default;
    virtual std::size_t size() const = 0;
    virtual QPointF operator[](std::size_t i) const = 0;
    // The rows the series is read from beside other series, and its place among theirs; none for
    // a series read alone.
    virtual const SeriesRows *Rows() const { return nullptr; }
    virtual int PlaceInRows() const { return -1; }
    // The first point at or after x.
    std::size_t LowerBound(double x) const { return Bound(x, false); }
    // The first point after x.
    std::size_t UpperBound(double x) const { return Bound(x, true); }

private:
    std::size_t Bound(double x, bool after) const {
        std::size_t lo = 0, hi = size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            const double at = (*this)[mid].x();
            if (at < x || (after && at == x))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
};

// Series read from the same rows (the columns of one table), which share their x at every row they
// both hold: a row formed once gives the points of them all.
class SeriesRows {
public:
    virtual ~SeriesRows() = default;
    // The points at row k of the series at `places` among the rows' series, into `points`.
    virtual void PointsAt(std::size_t k, const std::vector<int> &places, QPointF *points) const = 0;
};

// Calls point(i, k, p) with the points k in ranges[i] of each series i, in rising k for each;
// series read from the same rows over the same range are read in one walk of those rows.
template <class F>
void ForEachPoint(const std::vector<const SeriesPoints *> &series,
                  const std::vector<std::pair<std::size_t, std::size_t>> &ranges, F point) {
    std::vector<bool> done(series.size(), false);
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (done[i])
            continue;
        const auto [from, to] = ranges[i];
        const SeriesRows *rows = series[i]->Rows();
        if (!rows) {
            for (std::size_t k = from; k < to; ++k)
                point(i, k, (*series[i])[k]);
            continue;
        }
        std::vector<std::size_t> members;
        std::vector<int> places;
        for (std::size_t j = i; j < series.size(); ++j)
            if (!done[j] && series[j]->Rows() == rows && ranges[j] == ranges[i]) {
                members.push_back(j);
                places.push_back(series[j]->PlaceInRows());
                done[j] = true;
            }
        std::vector<QPointF> at(members.size());
        for (std::size_t k = from; k < to; ++k) {
            rows->PointsAt(k, places, at.data());
            for (std::size_t m = 0; m < members.size(); ++m)
                point(members[m], k, at[m]);
        }
    }
}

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

// The points of the x range from .. to with the one just outside each end, so that a line drawn
// of them runs to the plot's edges.
inline std::pair<std::size_t, std::size_t> RangeWithNeighbours(const SeriesPoints &points,
                                                               double from, double to) {
    const std::size_t first = points.LowerBound(from), last = points.LowerBound(to);
    return {first > 0 ? first - 1 : 0, std::min(points.size(), last + 1)};
}

// What a line draws of its points over the x range from .. to: RangeWithNeighbours, reduced to
// the columns a chart shows when they are many. A zoom draws the steps the whole range hid.
inline QList<QPointF> LineInRange(const SeriesPoints &points, double from, double to) {
    const auto [a, b] = RangeWithNeighbours(points, from, to);
    return LineForDrawing(points, a, b);
}

// The rows [a, b) a line of the series draws over the x range from .. to: a series of no more
// than DrawnWhole points whole, a longer one as RangeWithNeighbours.
inline std::pair<std::size_t, std::size_t> LineRows(const SeriesPoints &points, double from,
                                                    double to) {
    const std::size_t size = points.size();
    const auto [a, b] = size > DrawnWhole ? RangeWithNeighbours(points, from, to)
                                          : std::pair<std::size_t, std::size_t>(0, size);
    return {a, std::max(a, b)};
}

// What a walk reads of one series, and what it finds there.
struct SeriesWalk {
    SeriesWalk(std::size_t a, std::size_t b, bool line) : from(a), to(b), draw(line) {}
    // The rows read, from .. to - 1.
    std::size_t from, to;
    // Whether the walk draws them: a line of no more than DrawnWhole points whole, a longer one
    // reduced as LineReduction draws it, points without a finite value left out.
    bool draw;
    QList<QPointF> drawn;
    // The lowest and the highest y of the rows read that is no NaN (lo above hi: none).
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
};

// Walks under way, fed point by point: each finds its series' extremes and draws its line as the
// points come. The series and the walks must stay where they are until End.
class WalksUnderWay {
public:
    WalksUnderWay(const std::vector<const SeriesPoints *> &series, std::vector<SeriesWalk> &walks)
        : walks_(walks), reduced_(series.size()) {
        for (std::size_t i = 0; i < series.size(); ++i) {
            SeriesWalk &w = walks[i];
            if (!w.draw || w.to <= w.from)
                continue;
            if (w.to - w.from <= DrawnWhole)
                w.drawn.reserve(static_cast<qsizetype>(w.to - w.from));
            else
                reduced_[i] = std::make_unique<LineReduction>(
                    (*series[i])[w.from].x(), (*series[i])[w.to - 1].x(), LineColumns, w.drawn);
        }
    }
    // Point k of walk i, after the points before it.
    void Add(std::size_t i, std::size_t k, const QPointF &p) {
        SeriesWalk &w = walks_[i];
        // A NaN is no extreme: neither comparison takes it.
        w.lo = std::min(w.lo, p.y());
        w.hi = std::max(w.hi, p.y());
        if (!w.draw)
            return;
        // A cell that holds no number breaks no line: it is left out.
        if (!std::isfinite(p.y()))
            return;
        if (reduced_[i])
            reduced_[i]->Add(k, p);
        else
            w.drawn.append(p);
    }
    // The lines' last slices drawn.
    void End() {
        for (const auto &line : reduced_)
            if (line)
                line->Finish();
    }

private:
    std::vector<SeriesWalk> &walks_;
    std::vector<std::unique_ptr<LineReduction>> reduced_;
};

// Reads the rows of each walk once, the series read from the same rows over the same range in
// one walk of them: a fit of the axes and the drawing of the lines that a first show asks for
// cost one pass over a run's steps, not one each.
inline void WalkSeries(const std::vector<const SeriesPoints *> &series,
                       std::vector<SeriesWalk> &walks) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const SeriesWalk &w : walks)
        ranges.emplace_back(w.from, w.to);
    WalksUnderWay underWay(series, walks);
    ForEachPoint(series, ranges, [&underWay](std::size_t i, std::size_t k, const QPointF &p) {
        underWay.Add(i, k, p);
    });
    underWay.End();
}

// The walk of all rows of some series (their extremes and, with `draw`, their lines) in pieces:
// each piece reads the next rows, or the caller hands in the points of rows it forms beside other
// work, and what the pieces find together is what one WalkSeries of all the rows finds.
class WholeSeriesWalk {
public:
    WholeSeriesWalk(std::vector<std::shared_ptr<const SeriesPoints>> series, bool draw)
        : series_(std::move(series)) {
        for (const auto &s : series_) {
            points_.push_back(s.get());
            walks_.emplace_back(0, s->size(), draw);
            rows_ = std::max(rows_, s->size());
        }
        underWay_ = std::make_unique<WalksUnderWay>(points_, walks_);
    }
    WholeSeriesWalk(const WholeSeriesWalk &) = delete;
    WholeSeriesWalk &operator=(const WholeSeriesWalk &) = delete;
    std::size_t Count() const { return series_.size(); }
    const std::shared_ptr<const SeriesPoints> &Series(std::size_t i) const { return series_[i]; }
    // The rows of the longest series.
    std::size_t Rows() const { return rows_; }
    // Reads rows [from, to) of every series as far as it holds them, in order after the rows
    // read before; series read from the same rows in one walk of them.
    void Read(std::size_t from, std::size_t to) {
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        for (const SeriesWalk &w : walks_)
            ranges.emplace_back(std::min(from, w.to), std::min(to, w.to));
        ForEachPoint(points_, ranges, [this](std::size_t i, std::size_t k, const QPointF &p) {
            underWay_->Add(i, k, p);
        });
    }
    // Point k of series i, formed by the caller, after the points before it; none past the
    // series' rows.
    void Add(std::size_t i, std::size_t k, const QPointF &p) {
        if (k < walks_[i].to)
            underWay_->Add(i, k, p);
    }
    // What the walk found of each series, the lines finished: once, after the last row.
    std::vector<SeriesWalk> &End() {
        underWay_->End();
        return walks_;
    }

private:
    std::vector<std::shared_ptr<const SeriesPoints>> series_;
    std::vector<const SeriesPoints *> points_;
    std::vector<SeriesWalk> walks_;
    std::size_t rows_ = 0;
    std::unique_ptr<WalksUnderWay> underWay_;
};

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

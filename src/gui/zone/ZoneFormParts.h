#pragma once
// Small pieces the zone window's result files share: the chart builders, the axis
// strips, the mouse zoom and the chart menu.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "core/base/Numbers.h"
#include "gui/ChartAxes.h"
#include "gui/ChartMarkers.h"
#include "gui/ChartReduce.h"
#include "gui/EditorWidgets.h"
#include "gui/QtText.h"

namespace ZoneParts {

using kvgui::Draw;

// Below the overheating chart: its cursor, read-out and settings.
inline constexpr int DinSettingsHeight = 147;

using kvgui::Label;

// A chart of value axes for the evaluation views (points that stand alone, x other than time).
inline QChartView *MakeChart(QWidget *parent, const char *name, const QString &xTitle,
                             const QString &yTitle) {
    auto *chart = new QChart;
    chart->setBackgroundBrush(Qt::black);
    chart->legend()->setLabelColor(Qt::white);
    chart->legend()->setAlignment(Qt::AlignRight);
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    for (QValueAxis *a : {x, y}) {
        a->setLabelsColor(Qt::lightGray);
        a->setTitleBrush(Qt::lightGray);
        a->setGridLineColor(QColor(0, 64, 0));
    }
    x->setTitleText(xTitle);
    y->setTitleText(yTitle);
    x->setLabelFormat("%.0f");
    y->setLabelFormat("%.1f");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setMinimumHeight(160);
    // A scatter's markers are items of the scene, thousands of them: an index of their places
    // would be rebuilt for each marker styled, the whole chart at once is drawn anyway.
    view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    return view;
}

inline QValueAxis *Axis(QChartView *v, Qt::Alignment where) {
    for (QAbstractAxis *a : v->chart()->axes())
        if (a->alignment() == where)
            return qobject_cast<QValueAxis *>(a);
    return nullptr;
}

template <class S>
inline S *AddXY(QChartView *v, const QString &title, const QColor &colour,
                Qt::Alignment valueAxis = Qt::AlignLeft) {
    auto *s = new S;
    s->setName(title);
    s->setColor(colour);
    if constexpr (std::is_same_v<S, QScatterSeries>) {
        s->setMarkerSize(4);
        s->setBorderColor(colour);
    }
    v->chart()->addSeries(s);
    s->attachAxis(Axis(v, Qt::AlignBottom));
    s->attachAxis(Axis(v, valueAxis));
    return s;
}

inline QXYSeries *Series(QChartView *v, int i) {
    const QList<QAbstractSeries *> all = v->chart()->series();
    return i >= 0 && i < all.size() ? qobject_cast<QXYSeries *>(all[i]) : nullptr;
}

// Every step of an evaluation series, kept beside what the series draws of them: a long run's
// steps are drawn as the chart's columns show them (a line) or a marker an hour (a scatter), for
// the range the chart shows, so that a zoom draws every step of its range as the result page does.
class AllSteps : public QObject {
public:
    AllSteps(QXYSeries *series, std::shared_ptr<const kvgui::SeriesPoints> points, int stepsPerHour,
             std::function<long long(std::size_t)> hourOf)
        : QObject(series), Points(std::move(points)), StepsPerHour(stepsPerHour),
          HourOf(std::move(hourOf)) {
        setObjectName("allSteps");
    }
    // The drawing for the ranges x0 .. x1, y0 .. y1 (a line takes the x range only).
    QList<QPointF> Drawn(double x0, double x1, double y0, double y1) const {
        if (!HourOf)
            return kvgui::LineInRange(*Points, x0, x1);
        return kvgui::ScatterInRange(*Points, StepsPerHour, HourOf, x0, x1, y0, y1);
    }
    std::shared_ptr<const kvgui::SeriesPoints> Points;
    int StepsPerHour;
    // The hour of a step of a scatter; none for a line.
    std::function<long long(std::size_t)> HourOf;
};

inline AllSteps *StepsOf(const QXYSeries *s) {
    return s->findChild<AllSteps *>("allSteps", Qt::FindDirectChildrenOnly);
}

// The series' steps kept beside it, to be drawn anew whenever one of its axes takes a new range
// (once for all the axes that change together); the series draws nothing of them yet.
inline AllSteps *KeepSteps(QXYSeries *s, std::shared_ptr<const kvgui::SeriesPoints> points,
                           int stepsPerHour = 1,
                           std::function<long long(std::size_t)> hourOf = {}) {
    delete StepsOf(s);
    auto *steps = new AllSteps(s, std::move(points), stepsPerHour, std::move(hourOf));
    QChart *chart = s->chart();
    if (!chart || chart->property("kvDrawsRanges").toBool())
        return steps;
    chart->setProperty("kvDrawsRanges", true);
    auto redraw = [chart] {
        if (chart->property("kvRedrawing").toBool())
            return;
        chart->setProperty("kvRedrawing", true);
        QTimer::singleShot(0, chart, [chart] {
            chart->setProperty("kvRedrawing", false);
            for (QAbstractSeries *a : chart->series()) {
                auto *series = qobject_cast<QXYSeries *>(a);
                AllSteps *steps = series ? StepsOf(series) : nullptr;
                if (!steps)
                    continue;
                QValueAxis *x = nullptr, *y = nullptr;
                for (QAbstractAxis *axis : series->attachedAxes())
                    (axis->orientation() == Qt::Horizontal ? x : y) =
                        qobject_cast<QValueAxis *>(axis);
                if (!x || !y)
                    continue;
                // A line lays itself out anew with every replace: the same points stay.
                QList<QPointF> drawn = steps->Drawn(x->min(), x->max(), y->min(), y->max());
                if (kvgui::PaintedOf(series) || series->points() != drawn)
                    Draw(series, std::move(drawn));
            }
        });
    };
    for (QAbstractAxis *axis : chart->axes())
        if (auto *v = qobject_cast<QValueAxis *>(axis))
            QObject::connect(v, &QValueAxis::rangeChanged, chart, redraw);
    return steps;
}

// The series' steps as their chart shows them, drawn anew whenever one of its axes takes a new
// range.
inline void DrawSteps(QXYSeries *s, std::shared_ptr<const kvgui::SeriesPoints> points,
                      int stepsPerHour = 1, std::function<long long(std::size_t)> hourOf = {}) {
    AllSteps *steps = KeepSteps(s, std::move(points), stepsPerHour, std::move(hourOf));
    constexpr double all = std::numeric_limits<double>::max();
    Draw(s, steps->Drawn(-all, all, -all, all));
}

// Calls `point` with every step of the shown series on an axis, or of every shown series without
// one (each series' own steps where it keeps them, else its points).
template <class F> void ForShownSteps(QChartView *v, QAbstractAxis *axis, F point) {
    for (QAbstractSeries *a : v->chart()->series()) {
        auto *s = qobject_cast<QXYSeries *>(a);
        if (!s || !s->isVisible() || (axis && !s->attachedAxes().contains(axis)))
            continue;
        if (const AllSteps *steps = StepsOf(s)) {
            const kvgui::SeriesPoints &points = *steps->Points;
            for (std::size_t k = 0; k < points.size(); ++k)
                point(points[k]);
        } else {
            for (const QPointF &p : s->points())
                point(p);
        }
    }
}

// The least and greatest value of the shown steps of the series on an axis (a line's breaks
// hold none); false when none is shown.
inline bool ShownRange(QChartView *v, QAbstractAxis *axis, qreal &lo, qreal &hi) {
    lo = 1e300;
    hi = -1e300;
    ForShownSteps(v, axis, [&](const QPointF &p) {
        if (std::isnan(p.y()))
            return;
        lo = std::min(lo, p.y());
        hi = std::max(hi, p.y());
    });
    return lo <= hi;
}

// A value axis around the shown points of its series, widened to round ends.
inline void FitValueAxis(QChartView *v, QValueAxis *axis) {
    qreal lo = 0, hi = 0;
    if (!axis || !ShownRange(v, axis, lo, hi))
        return;
    // The range does not depend on the chart's size of the moment; the ticks follow it.
    kvgui::SetNiceRange(axis, lo, hi, 6);
}

// The time axis over the shown points.
inline void FitTimeAxis(QChartView *v) {
    qreal x0 = 1e300, x1 = -1e300;
    ForShownSteps(v, nullptr, [&](const QPointF &p) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
    });
    if (x0 <= x1)
        Axis(v, Qt::AlignBottom)->setRange(x0, x1 > x0 ? x1 : x0 + 1);
}

// Both axes around the shown points (the right axis around its own series).
inline void FitAxes(QChartView *v) {
    FitTimeAxis(v);
    for (QAbstractAxis *a : v->chart()->axes(Qt::Vertical))
        FitValueAxis(v, qobject_cast<QValueAxis *>(a));
}

// Zoom with the mouse: dragging towards the lower right zooms into the dragged rectangle,
// dragging towards the upper left gives back the axes as they stood before the first zoom. A
// click without a drag is left to the chart's other handlers.
class MouseZoom : public QObject {
public:
    MouseZoom(QChartView *view, std::function<void()> zoomed)
        : QObject(view), view_(view), zoomed_(std::move(zoomed)) {
        setObjectName("mouseZoom");
        view->viewport()->installEventFilter(this);
    }
    // The reset buttons and a new fill end the zoom: nothing is left to undo.
    void Forget() { saved_.clear(); }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease)
            return false;
        auto *m = static_cast<QMouseEvent *>(event);
        const QPoint at = m->position().toPoint();
        if (type == QEvent::MouseButtonPress) {
            pressed_ = m->button() == Qt::LeftButton;
            start_ = at;
            return false;
        }
        if (type == QEvent::MouseMove) {
            if (!pressed_ || !(m->buttons() & Qt::LeftButton))
                return false;
            if (!band_ && (at - start_).manhattanLength() < QApplication::startDragDistance())
                return false;
            if (!band_)
                band_ = new QRubberBand(QRubberBand::Rectangle, view_->viewport());
            band_->setGeometry(QRect(start_, at).normalized());
            band_->show();
            return true;
        }
        if (m->button() != Qt::LeftButton || !pressed_)
            return false;
        pressed_ = false;
        const bool dragged = band_ && band_->isVisible();
        if (!dragged)
            return false;
        band_->hide();
        if (at.x() > start_.x() && at.y() > start_.y())
            ZoomTo(QRect(start_, at));
        else
            Undo();
        return true;
    }

private:
    struct Saved {
        QPointer<QValueAxis> Axis;
        qreal Min, Max;
    };
    void ZoomTo(const QRect &area) {
        QChart *chart = view_->chart();
        const QRectF inChart = chart->mapFromScene(view_->mapToScene(area))
                                   .boundingRect()
                                   .intersected(chart->plotArea());
        if (inChart.width() < 1 || inChart.height() < 1)
            return;
        if (saved_.empty())
            for (QAbstractAxis *a : chart->axes())
                if (auto *v = qobject_cast<QValueAxis *>(a))
                    saved_.push_back({v, v->min(), v->max()});
        chart->zoomIn(inChart);
        if (zoomed_)
            zoomed_();
    }
    void Undo() {
        for (const Saved &s : saved_)
            if (s.Axis)
                s.Axis->setRange(s.Min, s.Max);
        saved_.clear();
    }

    QChartView *view_;
    std::function<void()> zoomed_;
    QPointer<QRubberBand> band_;
    QPoint start_;
    bool pressed_ = false;
    std::vector<Saved> saved_;
};

inline void ForgetZoom(QChartView *view) {
    for (QObject *child : view->children())
        if (auto *zoom = dynamic_cast<MouseZoom *>(child))
            zoom->Forget();
}

using kvgui::Q;

// Degree hours never go below 0, and a chart without any shows a readable 0 to 10 instead of a
// flat line at the axis.
inline void FitDegreeHourAxis(QChartView *v) {
    QValueAxis *right = Axis(v, Qt::AlignRight);
    if (!right)
        return;
    qreal lo = 0, hi = 0;
    const qreal top = ShownRange(v, right, lo, hi) ? std::max<qreal>(0, hi) : 0;
    if (top < 1)
        right->setRange(0, 10);
    else
        kvgui::SetNiceRange(right, 0, top, 6);
}

// The PMV of a cursor row on a cool (-3 .. 0) and a warm (0 .. 3) scale, with "<" and ">"
// for values beyond.
struct PmvScaleNames {
    const char *Cool, *Hot, *CoolMark, *HotMark;
};

inline void DrawPmv(QWidget *window, const PmvScaleNames &names, double pmv) {
    auto *cool = window->findChild<QChartView *>(names.Cool);
    auto *hot = window->findChild<QChartView *>(names.Hot);
    if (!cool || !hot)
        return;
    Series(cool, 0)->clear();
    Series(hot, 0)->clear();
    const double drawn = std::clamp(pmv, -3.0, 3.0);
    window->findChild<QLabel *>(names.HotMark)->setVisible(pmv > 3);
    window->findChild<QLabel *>(names.CoolMark)->setVisible(pmv < -3);
    Series(pmv >= 0 ? hot : cool, 0)->replace(QList<QPointF>{QPointF(drawn, 0), QPointF(drawn, 1)});
}

} // namespace ZoneParts

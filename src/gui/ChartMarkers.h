#pragma once
// A series drawn by an item of ours. A scatter of many markers: the chart would make, style and
// place an item of its own for each marker, a cost that grows faster than the markers. A line with
// gaps: the chart joins every point to the next. Here the series keeps its name, colours, marker
// shape, legend entry and visibility, and one item paints all its points in one call.
#include <QChart>
#include <QGraphicsObject>
#include <QLegend>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>
#include <QScatterSeries>
#include <QValueAxis>
#include <QXYSeries>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kvgui {

// The outline of a marker of `size` round its point, in the shapes a scatter offers (a circle is
// drawn as an ellipse, not as an outline).
inline QPolygonF MarkerOutline(QScatterSeries::MarkerShape shape, qreal size) {
    const qreal h = size / 2;
    // A regular figure of `corners` points, the first straight up; a star takes every second
    // point inward.
    auto regular = [h](int corners, bool star) {
        QPolygonF p;
        const int points = star ? 2 * corners : corners;
        for (int i = 0; i < points; ++i) {
            const qreal r = star && i % 2 ? h * 0.4 : h;
            const qreal a = 2 * std::numbers::pi * i / points;
            p << QPointF(r * std::sin(a), -r * std::cos(a));
        }
        return p;
    };
    switch (shape) {
    case QScatterSeries::MarkerShapeRectangle:
        return QPolygonF(QRectF(-h, -h, size, size));
    case QScatterSeries::MarkerShapeRotatedRectangle:
        return QPolygonF(
            QList<QPointF>{QPointF(0, -h), QPointF(h, 0), QPointF(0, h), QPointF(-h, 0)});
    case QScatterSeries::MarkerShapeTriangle:
        return QPolygonF(QList<QPointF>{QPointF(0, -h), QPointF(h, h), QPointF(-h, h)});
    case QScatterSeries::MarkerShapeStar:
        return regular(5, true);
    case QScatterSeries::MarkerShapePentagon:
        return regular(5, false);
    default:
        return {};
    }
}

// The points of a series, in the chart's value coordinates, painted over its plot area: a
// scatter's markers, or a line broken at each point whose y is NaN. The item lives as long as its
// series (a child of it) and no longer than its chart (an item of it); the mouse passes through it
// to the chart.
class PaintedSeries : public QGraphicsObject {
public:
    explicit PaintedSeries(QXYSeries *series) : QGraphicsObject(series->chart()), series_(series) {
        setParent(series);
        setObjectName("paintedSeries");
        setAcceptedMouseButtons(Qt::NoButton);
        QChart *chart = series->chart();
        // With the chart's series, over its grid and axes, under its legend: the points of its
        // first series under the lines that follow, those of a later one over them.
        const qreal seriesZ = chart->legend()->zValue() - 1;
        setZValue(chart->series().value(0) == series ? seriesZ - 0.5 : seriesZ + 0.5);
        setVisible(series->isVisible());
        // The points are painted again only when they, their look or the axes change, not with
        // every repaint of the chart around them (a cursor, a hover, the window above it).
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        connect(series, &QAbstractSeries::visibleChanged, this,
                [this] { setVisible(series_ && series_->isVisible()); });
        // The scene finds an item by the rectangle it last announced: a new one is announced
        // before the item answers with it.
        connect(chart, &QChart::plotAreaChanged, this, &PaintedSeries::Place);
        connect(series, &QXYSeries::colorChanged, this, [this] { update(); });
        connect(series, &QXYSeries::penChanged, this, [this] { update(); });
        if (auto *scatter = qobject_cast<QScatterSeries *>(series)) {
            connect(scatter, &QScatterSeries::markerSizeChanged, this, &PaintedSeries::Place);
            connect(scatter, &QScatterSeries::markerShapeChanged, this, [this] { update(); });
            connect(scatter, &QScatterSeries::colorChanged, this, [this] { update(); });
            connect(scatter, &QScatterSeries::borderColorChanged, this, [this] { update(); });
        }
        for (QAbstractAxis *axis : series->attachedAxes())
            if (auto *v = qobject_cast<QValueAxis *>(axis))
                connect(v, &QValueAxis::rangeChanged, this, [this] { update(); });
        Place();
    }
    void SetPoints(QList<QPointF> points) {
        points_ = std::move(points);
        update();
    }
    const QList<QPointF> &Points() const { return points_; }
    QRectF boundingRect() const override { return rect_; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
        QChart *chart = series_ ? series_->chart() : nullptr;
        if (points_.isEmpty() || !chart)
            return;
        // The axes are linear: two points give the whole mapping.
        const QPointF o = chart->mapToPosition(QPointF(0, 0), series_);
        const QPointF e = chart->mapToPosition(QPointF(1, 1), series_) - o;
        auto at = [o, e](const QPointF &p) {
            return QPointF(o.x() + p.x() * e.x(), o.y() + p.y() * e.y());
        };
        const QRectF area = chart->plotArea();
        painter->save();
        painter->setClipRect(area);
        painter->setPen(series_->pen());
        if (auto *scatter = qobject_cast<QScatterSeries *>(series_.data())) {
            const qreal size = scatter->markerSize();
            const QPolygonF outline = MarkerOutline(scatter->markerShape(), size);
            painter->setBrush(scatter->brush());
            const QRectF shown = area.adjusted(-size, -size, size, size);
            for (const QPointF &p : points_) {
                const QPointF c = at(p);
                if (!shown.contains(c))
                    continue;
                if (outline.isEmpty())
                    painter->drawEllipse(c, size / 2, size / 2);
                else
                    painter->drawPolygon(outline.translated(c));
            }
        } else {
            QPolygonF run;
            auto end = [&] {
                if (run.size() > 1)
                    painter->drawPolyline(run);
                run.clear();
            };
            for (const QPointF &p : points_)
                if (std::isnan(p.y()))
                    end();
                else
                    run << at(p);
            end();
        }
        painter->restore();
    }

private:
    // Takes the rectangle of the plot area and of what reaches over its edges.
    void Place() {
        QChart *chart = series_ ? series_->chart() : nullptr;
        auto *scatter = qobject_cast<QScatterSeries *>(series_.data());
        const qreal m = scatter ? scatter->markerSize() : series_ ? series_->pen().widthF() : 0;
        const QRectF rect = chart ? chart->plotArea().adjusted(-m, -m, m, m) : QRectF();
        if (rect != rect_) {
            prepareGeometryChange();
            rect_ = rect;
        }
        update();
    }

    QPointer<QXYSeries> series_;
    QList<QPointF> points_;
    QRectF rect_;
};

inline PaintedSeries *PaintedOf(const QXYSeries *s) {
    return s ? s->findChild<PaintedSeries *>("paintedSeries", Qt::FindDirectChildrenOnly) : nullptr;
}

// What a series draws: a line's points (a NaN y where it is broken), or a scatter's markers.
inline QList<QPointF> DrawnPoints(const QXYSeries *s) {
    const PaintedSeries *m = PaintedOf(s);
    return m ? m->Points() : s->points();
}

// Gives a series the points it draws: a scatter in a chart keeps them as its markers, a line
// with a break (a NaN y) as the pieces between its breaks.
inline void Draw(QXYSeries *s, QList<QPointF> points) {
    PaintedSeries *m = PaintedOf(s);
    if (!m && s->chart()) {
        const bool broken = std::any_of(points.begin(), points.end(),
                                        [](const QPointF &p) { return std::isnan(p.y()); });
        if (qobject_cast<QScatterSeries *>(s) || broken) {
            m = new PaintedSeries(s);
            s->clear();
        }
    }
    if (m)
        m->SetPoints(std::move(points));
    else
        s->replace(points);
}

} // namespace kvgui

#pragma once
// A scatter of many markers: the chart would make, style and place an item of its own for each
// marker, a cost that grows faster than the markers. Here the series keeps its name, colours,
// legend entry and visibility, and one item paints all its markers in one call.
#include <QChart>
#include <QGraphicsObject>
#include <QLegend>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <QXYSeries>
#include <utility>

namespace kvgui {

// The markers of a scatter, in the chart's value coordinates, drawn over its plot area.
class Markers : public QGraphicsObject {
public:
    explicit Markers(QScatterSeries *series) : QGraphicsObject(series->chart()), series_(series) {
        setObjectName("markers");
        QChart *chart = series->chart();
        // With the chart's series, over its grid and axes, under its legend: the markers of its
        // first series under the lines that follow, those of a later one over them.
        const qreal seriesZ = chart->legend()->zValue() - 1;
        setZValue(chart->series().value(0) == series_ ? seriesZ - 0.5 : seriesZ + 0.5);
        setVisible(series->isVisible());
        // The markers are painted again only when they or the axes change, not with every
        // repaint of the chart around them (a cursor, a hover, the window above it).
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        connect(series, &QAbstractSeries::visibleChanged, this,
                [this] { setVisible(series_->isVisible()); });
        connect(chart, &QChart::plotAreaChanged, this, [this] {
            prepareGeometryChange();
            update();
        });
        for (QAbstractAxis *axis : series->attachedAxes())
            if (auto *v = qobject_cast<QValueAxis *>(axis))
                connect(v, &QValueAxis::rangeChanged, this, [this] { update(); });
    }
    void SetPoints(QList<QPointF> points) {
        points_ = std::move(points);
        update();
    }
    const QList<QPointF> &Points() const { return points_; }
    QRectF boundingRect() const override {
        const qreal m = series_->markerSize();
        return series_->chart()->plotArea().adjusted(-m, -m, m, m);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
        QChart *chart = series_->chart();
        if (points_.isEmpty() || !chart)
            return;
        // The axes are linear: two points give the whole mapping.
        const QPointF o = chart->mapToPosition(QPointF(0, 0), series_);
        const QPointF e = chart->mapToPosition(QPointF(1, 1), series_) - o;
        const qreal size = series_->markerSize();
        const QRectF area = chart->plotArea();
        painter->save();
        painter->setClipRect(area);
        painter->setPen(series_->pen());
        painter->setBrush(series_->brush());
        const QRectF shown = area.adjusted(-size, -size, size, size);
        for (const QPointF &p : points_) {
            const QPointF at(o.x() + p.x() * e.x(), o.y() + p.y() * e.y());
            if (shown.contains(at))
                painter->drawEllipse(QRectF(at.x() - size / 2, at.y() - size / 2, size, size));
        }
        painter->restore();
    }

private:
    QScatterSeries *series_;
    QList<QPointF> points_;
};

inline Markers *MarkersOf(const QXYSeries *s) {
    return s ? dynamic_cast<Markers *>(s->property("kvMarkers").value<QObject *>()) : nullptr;
}

// What a series draws: a line's points, or a scatter's markers.
inline QList<QPointF> DrawnPoints(const QXYSeries *s) {
    const Markers *m = MarkersOf(s);
    return m ? m->Points() : s->points();
}

// Gives a series the points it draws: a scatter in a chart keeps them as its markers.
inline void Draw(QXYSeries *s, QList<QPointF> points) {
    auto *scatter = qobject_cast<QScatterSeries *>(s);
    if (!scatter || !scatter->chart()) {
        s->replace(points);
        return;
    }
    Markers *m = MarkersOf(s);
    if (!m) {
        m = new Markers(scatter);
        s->setProperty("kvMarkers", QVariant::fromValue<QObject *>(m));
        s->clear();
    }
    m->SetPoints(std::move(points));
}

} // namespace kvgui

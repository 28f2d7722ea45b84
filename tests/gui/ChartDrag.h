#pragma once
// A mouse drag and a click over a chart as a user makes them, and a chart's value axis by its
// side.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QMouseEvent>
#include <QValueAxis>

// A left-button drag over a chart's plot, from one fraction of it to another.
inline void DragOver(QChartView *view, QPointF from, QPointF to) {
    const QRectF plot = view->chart()->plotArea();
    auto at = [&plot](QPointF f) {
        return QPointF(plot.left() + f.x() * plot.width(), plot.top() + f.y() * plot.height());
    };
    QWidget *port = view->viewport();
    const QPointF a = at(from), b = at(to), mid = (a + b) / 2;
    QMouseEvent press(QEvent::MouseButtonPress, a, port->mapToGlobal(a), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    for (QPointF p : {mid, b}) {
        QMouseEvent move(QEvent::MouseMove, p, port->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, b, port->mapToGlobal(b), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);
}
// A left-button click on a chart's plot at a fraction of it: a press and a release in one place.
inline void ClickOver(QChartView *view, QPointF f) {
    const QRectF plot = view->chart()->plotArea();
    const QPointF at(plot.left() + f.x() * plot.width(), plot.top() + f.y() * plot.height());
    QWidget *port = view->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(port, &e);
    }
}
inline QValueAxis *AxisOf(QChartView *view, Qt::Alignment side) {
    for (QAbstractAxis *a : view->chart()->axes())
        if (a->alignment() == side)
            return qobject_cast<QValueAxis *>(a);
    return nullptr;
}

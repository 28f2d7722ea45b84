#pragma once
// A mouse drag over a chart as a user makes it, and a chart's value axis by its side.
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
inline QValueAxis *AxisOf(QChartView *view, Qt::Alignment side) {
    for (QAbstractAxis *a : view->chart()->axes())
        if (a->alignment() == side)
            return qobject_cast<QValueAxis *>(a);
    return nullptr;
}

/*
 * Draws the window editor's hand-made pictures and serves its pages with grid cell access, chart
 * copies and chart points. TWindowPicture's setters store their values and ask for a repaint;
 * paintEvent later draws from that stored state and, for needle and slope line, takes the end
 * point from LineEnd. WindowChartSeries puts row readers over a result table and gives each chart
 * series the column it shows.
 */
#include "gui/window/WindowFormParts.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <cmath>

#include "core/window/WindowResultViews.h"
#include "gui/results/ResultPage.h"

namespace WinParts {

void SetCell(QTableWidget *grid, int row, int column, const std::string &text) {
    SetCell(grid, row, column, text.c_str());
}

void SetCell(QTableWidget *grid, int row, int column, const char *text) {
    // A cell outside the grid is skipped without a word, so callers may write by formula. Reading
    // such a cell with Cell gives an empty text, as the grid has no item there.
    if (row < 0 || column < 0 || row >= grid->rowCount() || column >= grid->columnCount())
        return;
    const QString t = QString::fromUtf8(text);
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setText(t);
    else
        grid->setItem(row, column, new QTableWidgetItem(t));
}

std::string Cell(const QTableWidget *grid, int row, int column) {
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

void CopyChartOnWhite(QChartView *view) {
    QChart *chart = view->chart();
    const QBrush ground = chart->backgroundBrush();
    const QBrush legend = chart->legend()->brush();
    chart->setBackgroundBrush(Qt::white);
    chart->legend()->setBrush(Qt::white);
    // The grab renders the view at once, so both white brushes must be set before it and the old
    // ones can go back right after.
    QApplication::clipboard()->setPixmap(view->grab());
    chart->setBackgroundBrush(ground);
    chart->legend()->setBrush(legend);
}

} // namespace WinParts

TWindowPicture::TWindowPicture(Kind kind, QWidget *parent) : QWidget(parent), kind_(kind) {
    if (kind == Kind::Compass)
        setFixedSize(70, 70);
    else if (kind == Kind::Slope)
        setFixedSize(70, 65);
}

void TWindowPicture::SetAngle(int degrees, bool) {
    angle_ = degrees;
    update();
}

void TWindowPicture::SetWindow(const QColor &fill,
                               const std::vector<std::pair<QPolygonF, QColor>> &shadows) {
    fill_ = fill;
    shadows_ = shadows;
    update();
}

QPointF TWindowPicture::LineEnd() const {
    const int cx = width() / 2, cy = height() / 2;
    // The pictures use 3.14159, as their angles are whole degrees anyway.
    const double a = (kind_ == Kind::Compass ? angle_ + 90 : angle_) * 3.14159 / 180;
    double dy = 30 * std::sin(a);
    // This is 30 * cos(a), written as a quotient; a = 0 would give 0 / 0, so a length of 90 stands
    // in and the line runs past the left edge.
    double dx = a != 0 ? dy / std::tan(a) : 90;
    // Pi is rounded, so a compass angle of 0 gives dx = 0.00004 instead of 0. Without the snap, 35
    // - 0.00004 would be cut to 34 and the upright needle would lean by a pixel.
    if (std::fabs(dx) < 0.001)
        dx = 0;
    if (std::fabs(dy) < 0.001)
        dy = 0;
    return QPointF(static_cast<int>(cx - dx), static_cast<int>(cy - dy));
}

void TWindowPicture::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QColor picker(223, 227, 196);
    const int W = width(), H = height(), cx = W / 2, cy = H / 2;
    if (kind_ == Kind::Window) {
        p.fillRect(rect(), fill_);
        p.setPen(Qt::black);
        p.drawRect(0, 0, W - 1, H - 1);
        p.setClipRect(rect());
        for (const auto &[poly, colour] : shadows_) {
            p.setBrush(colour);
            p.setPen(colour);
            p.drawPolygon(poly);
        }
        return;
    }
    p.fillRect(rect(), picker);
    const QPointF end = LineEnd();
    if (kind_ == Kind::Compass) {
        p.setPen(QPen(QColor(96, 96, 96), 1));
        p.setBrush(picker);
        p.drawEllipse(QRect(QPoint(5, 5), QPoint(W - 5, H - 5)));
        p.drawLine(5, cy, cx + 30, cy);
        p.drawLine(cx, 5, cx, cy + 30);
        p.setPen(QPen(QColor(96, 96, 96), 3));
        p.drawLine(QPointF(cx, cy), end);
        return;
    }
    p.setPen(QPen(QColor(96, 96, 96), 3));
    p.drawLine(QPointF(cx, cy), end);
    p.setPen(QPen(QColor(96, 96, 96), 1));
    p.drawLine(end, QPointF(0, end.y()));
    p.drawLine(QPointF(0, end.y()), QPointF(0, cy));
    p.drawLine(0, W / 2, W - 10, H / 2 + 3);
}

std::vector<std::shared_ptr<const kvgui::SeriesPoints>>
WindowChartSeries(const std::shared_ptr<const WindowResultTable> &table) {
    const WindowResultTable *t = table.get();
    // The number of layer columns varies, so the columns behind them are counted back from the
    // table's end.
    const int C = t->Columns();
    // The reader holds a bare pointer and works only while the table lives.
    auto row = [t](int r, std::vector<Real> &v) { t->RowValues(r, v); };
    const auto rows = std::make_shared<const TTableRows>(table, 0, -1, TTableRows::CellValue(), row);
    // The flag has no start state.
    const auto flagRows =
        std::make_shared<const TTableRows>(table, 1, -1, TTableRows::CellValue(), row);
    // Table column of each series; the layer series is drawn on demand.
    const int column[14] = {3, 4, 5, 6, 7, 8, 9, -1, C - 6, C - 5, C - 4, C - 3, C - 1, 2};
    std::vector<std::shared_ptr<const kvgui::SeriesPoints>> series(14);
    for (int s = 0; s < 14; ++s)
        series[static_cast<std::size_t>(s)] = (s == 13 ? flagRows : rows)->Column(column[s]);
    return series;
}

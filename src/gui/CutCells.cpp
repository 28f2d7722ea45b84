/*
 * Sizes table columns to their texts and shows the whole text of a cut cell as its tooltip.
 * CellNeeds gives the measure that the fitting, the growing and the cut test share. The growing
 * column's index is kept as a property of the view, so FitColumns can pass that column over and
 * leave it to Grow. Grow comes last because it shares out what the other columns' final widths
 * leave. Two event filters on the viewport, children of the view, answer tooltip and resize
 * events.
 */
#include "gui/CutCells.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

namespace kvgui {

namespace {

class CutCellTips : public QObject {
public:
    explicit CutCellTips(QAbstractItemView *view) : QObject(view), view_(view) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        // The filter sits on the viewport, so the position is already in the coordinates indexAt
        // expects.
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex at = view_->indexAt(help->pos());
        if (!at.isValid() || !CellIsCut(view_, at))
            return false;
        QToolTip::showText(help->globalPos(), at.data().toString().trimmed(), view_->viewport(),
                           view_->visualRect(at));
        return true;
    }

private:
    QAbstractItemView *view_;
};

constexpr const char *GrowingColumn = "kvGrowingColumn";

// The growing column of `view` as wide as its texts, or as the room its neighbours leave.
void Grow(QTableView *view) {
    const QVariant growing = view->property(GrowingColumn);
    const QAbstractItemModel *m = view->model();
    if (!growing.isValid() || !m)
        return;
    const int column = growing.toInt();
    const int grid = view->showGrid() ? 1 : 0;
    int width = 0;
    // Measures every row, not just the first few as FitColumns does, and does so again at each
    // resize.
    for (int r = 0; r < m->rowCount(); ++r)
        width = std::max(width, CellNeeds(view, m->index(r, column)) + grid);
    int others = 0;
    for (int c = 0; c < m->columnCount(); ++c)
        if (c != column && !view->isColumnHidden(c))
            others += view->columnWidth(c);
    // With a viewport of 500 and others at 320, a text width of 150 gives 180; with others at 400
    // it stays 150 and the columns overrun the viewport.
    view->setColumnWidth(column, std::max(width, view->viewport()->width() - others));
}

class ColumnGrower : public QObject {
public:
    explicit ColumnGrower(QTableView *view) : QObject(view), view_(view) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Resize)
            Grow(view_);
        // The viewport still has to handle its own resize.
        return false;
    }

private:
    QTableView *view_;
};

} // namespace

int CellNeeds(const QAbstractItemView *view, const QModelIndex &index) {
    if (index.data().toString().trimmed().isEmpty())
        return 0;
    return view->sizeHintForIndex(index).width();
}

bool CellIsCut(const QAbstractItemView *view, const QModelIndex &index) {
    const QRect cell = view->visualRect(index);
    const auto *table = qobject_cast<const QTableView *>(view);
    const int grid = table && table->showGrid() ? 1 : 0;
    return CellNeeds(view, index) > cell.width() - grid;
}

void TipCutCells(QAbstractItemView *view) {
    view->viewport()->installEventFilter(new CutCellTips(view));
}

void FitColumns(QTableView *view, int rows) {
    const QAbstractItemModel *m = view->model();
    if (!m)
        return;
    const int grid = view->showGrid() ? 1 : 0;
    const QVariant growing = view->property(GrowingColumn);
    // A model with fewer rows is not indexed past its end.
    rows = std::min(rows, m->rowCount());
    for (int c = 0; c < m->columnCount(); ++c) {
        if (growing.isValid() && growing.toInt() == c)
            continue;
        int width = view->columnWidth(c);
        for (int r = 0; r < rows; ++r)
            width = std::max(width, CellNeeds(view, m->index(r, c)) + grid);
        view->setColumnWidth(c, width);
    }
    Grow(view);
}

void GrowColumn(QTableView *view, int column) {
    // Set before Grow, which does nothing without it.
    view->setProperty(GrowingColumn, column);
    view->viewport()->installEventFilter(new ColumnGrower(view));
    Grow(view);
}

} // namespace kvgui

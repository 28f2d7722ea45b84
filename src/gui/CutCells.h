#pragma once
// Tables sized to what they show: each column as wide as its titles and values where the table
// has room, and where room runs out a cut cell tells its whole text as its tooltip.
class QAbstractItemView;
class QModelIndex;
class QTableView;

namespace kvgui {

// The width the cell's text needs on one line, its margins included.
int CellNeeds(const QAbstractItemView *view, const QModelIndex &index);

// Whether the cell shows less than its whole text (elided, or broken over a row too low).
bool CellIsCut(const QAbstractItemView *view, const QModelIndex &index);

// From now on a cut cell of `view` shows its whole text as its tooltip; a whole cell keeps the
// view's own tooltip.
void TipCutCells(QAbstractItemView *view);

// Widens each column of `view` to the texts of its first `rows` rows (its titles and the values
// a look at it meets); no column gets narrower than it is, but the one growing with the view.
void FitColumns(QTableView *view, int rows);

// From now on `column` of `view` takes the width the other columns leave, and never less than
// its texts need.
void GrowColumn(QTableView *view, int column);

} // namespace kvgui

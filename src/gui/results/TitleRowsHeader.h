#pragma once
// The title rows of a table (titles, units) drawn as the table's header: they stand over their
// columns, follow the columns' widths and the sideways scroll, and stay at the top while the data
// rows scroll below them. The title rows remain rows of the model, so copies and cell reads see
// them as before; the view itself shows only the data rows. In a table that is edited, a title is
// edited where it stands, with the table's own cell editor: a key typed on a title that is the
// table's current cell, or a double click on it.
#include <QHeaderView>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>

class QTableView;

class TTitleRowsHeader : public QHeaderView {
    Q_OBJECT
public:
    // Gives `view` (its model set) this header; `titleRows` tells how many leading rows of the
    // model are titles (asked again whenever the model changes). A view over a result table
    // model needs no count: the table says it.
    static TTitleRowsHeader *Install(QTableView *view, std::function<int()> titleRows = {});
    // The header `view` shows its title rows in, if any.
    static TTitleRowsHeader *Of(const QTableView *view);

    int TitleRows() const;
    // Where title row `row` is drawn across the header, in the header's coordinates.
    QRect RowBand(int row) const;
    // Selects column `column` whole, its title rows included (what a column copy takes), without
    // moving the current row into the data.
    static void SelectWholeColumn(QTableView *view, int column);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TTitleRowsHeader(QTableView *view, std::function<int()> titleRows);
    int RowHeight() const;
    // The view shows the data rows only; the model's title rows are drawn here.
    void HideTitleRows();
    bool Editable(const QModelIndex &index) const;
    // Where the title `index` is drawn, in the coordinates of the header's viewport.
    QRect TitleRect(const QModelIndex &index) const;
    // Opens the table's cell editor over the title `index`, `key` (if any) typed into it.
    void EditTitle(const QModelIndex &index, QEvent *key = nullptr);
    // Closes the title's editor, its text taken into the model or not.
    void CloseTitleEditor(bool commit);
    QTableView *view_;
    std::function<int()> titleRows_;
    int hidden_ = 0;
    QPointer<QWidget> editor_;
    QPersistentModelIndex editing_;
};

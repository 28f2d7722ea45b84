#include "gui/results/TitleRowsHeader.h"

#include <QAbstractItemDelegate>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

#include "gui/results/ResultPage.h"

TTitleRowsHeader::TTitleRowsHeader(QTableView *view, std::function<int()> titleRows)
    : QHeaderView(Qt::Horizontal, view), view_(view), titleRows_(std::move(titleRows)) {
    setObjectName(view->objectName() + "_TitleRows");
    // Presses select whole columns here; the view's own column selection would make the row at
    // the top of the data the current one (and move a result cursor there).
    setSectionsClickable(false);
    setHighlightSections(false);
}

TTitleRowsHeader *TTitleRowsHeader::Install(QTableView *view, std::function<int()> titleRows) {
    if (!titleRows)
        titleRows = [view] {
            const auto *m = qobject_cast<const TResultTableModel *>(view->model());
            return m && m->Table() ? m->Table()->TitleRows() : 0;
        };
    auto *h = new TTitleRowsHeader(view, std::move(titleRows));
    const int width = view->horizontalHeader()->defaultSectionSize();
    view->setHorizontalHeader(h);
    h->setDefaultSectionSize(width);
    h->setHidden(false);
    QAbstractItemModel *m = view->model();
    auto hide = [h] { h->HideTitleRows(); };
    connect(m, &QAbstractItemModel::modelReset, h, hide);
    connect(m, &QAbstractItemModel::layoutChanged, h, hide);
    connect(m, &QAbstractItemModel::rowsInserted, h, hide);
    connect(m, &QAbstractItemModel::rowsRemoved, h, hide);
    connect(m, &QAbstractItemModel::dataChanged, h, [h] { h->viewport()->update(); });
    if (QItemSelectionModel *s = view->selectionModel())
        connect(s, &QItemSelectionModel::selectionChanged, h, [h] { h->viewport()->update(); });
    // A right click on a title opens the table's menu as one on the column's cells does.
    h->setContextMenuPolicy(view->contextMenuPolicy());
    connect(h, &QWidget::customContextMenuRequested, view, [view](const QPoint &at) {
        if (view->contextMenuPolicy() == Qt::CustomContextMenu)
            emit view->customContextMenuRequested(QPoint(at.x(), 0));
    });
    h->HideTitleRows();
    return h;
}

TTitleRowsHeader *TTitleRowsHeader::Of(const QTableView *view) {
    return view ? qobject_cast<TTitleRowsHeader *>(view->horizontalHeader()) : nullptr;
}

int TTitleRowsHeader::TitleRows() const {
    const int rows = view_->model() ? view_->model()->rowCount() : 0;
    return std::clamp(titleRows_ ? titleRows_() : 0, 0, rows);
}

int TTitleRowsHeader::RowHeight() const { return view_->verticalHeader()->defaultSectionSize(); }

QRect TTitleRowsHeader::RowBand(int row) const {
    return QRect(0, row * RowHeight(), viewport()->width(), RowHeight());
}

QSize TTitleRowsHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(TitleRows() * RowHeight());
    return s;
}

void TTitleRowsHeader::HideTitleRows() {
    const int titles = TitleRows();
    const int rows = view_->model() ? view_->model()->rowCount() : 0;
    for (int r = 0; r < std::min(std::max(titles, hidden_), rows); ++r)
        view_->setRowHidden(r, r < titles);
    hidden_ = titles;
    // The header's height follows the number of title rows.
    updateGeometry();
    setHidden(titles == 0);
    viewport()->update();
}

void TTitleRowsHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    const QAbstractItemModel *m = view_->model();
    if (!m || !rect.isValid())
        return;
    const bool grid = view_->showGrid();
    const QColor gridColour = QColor::fromRgba(static_cast<QRgb>(
        view_->style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, view_)));
    const QItemSelectionModel *selection = view_->selectionModel();
    for (int r = 0; r < TitleRows(); ++r) {
        const QRect band(rect.left(), r * RowHeight(), rect.width(), RowHeight());
        const QModelIndex index = m->index(r, logicalIndex);
        // Each title is drawn by the table's own cell painter, so it looks as the cell would.
        QStyleOptionViewItem option;
        option.initFrom(view_);
        option.widget = view_;
        option.font = view_->font();
        option.rect = band.adjusted(0, 0, grid ? -1 : 0, grid ? -1 : 0);
        option.state |= QStyle::State_Enabled;
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
        if (selection && selection->isSelected(index))
            option.state |= QStyle::State_Selected;
        option.showDecorationSelected = true;
        painter->save();
        painter->setClipRect(band);
        view_->itemDelegateForIndex(index)->paint(painter, option, index);
        if (grid) {
            painter->setPen(gridColour);
            painter->drawLine(band.topRight(), band.bottomRight());
            painter->drawLine(band.bottomLeft(), band.bottomRight());
        }
        painter->restore();
    }
}

QSize TTitleRowsHeader::sectionSizeFromContents(int logicalIndex) const {
    // A double click on a column's border widens it to its titles.
    int width = 0;
    if (const QAbstractItemModel *m = view_->model()) {
        QStyleOptionViewItem option;
        option.initFrom(view_);
        option.widget = view_;
        option.font = view_->font();
        for (int r = 0; r < TitleRows(); ++r) {
            const QModelIndex index = m->index(r, logicalIndex);
            width = std::max(width,
                             view_->itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
    }
    return QSize(width + (view_->showGrid() ? 1 : 0), TitleRows() * RowHeight());
}

void TTitleRowsHeader::SelectWholeColumn(QTableView *view, int column) {
    const QAbstractItemModel *m = view->model();
    QItemSelectionModel *s = view->selectionModel();
    if (!m || !s || column < 0 || column >= m->columnCount() || m->rowCount() == 0)
        return;
    s->setCurrentIndex(m->index(0, column), QItemSelectionModel::NoUpdate);
    s->select(QItemSelection(m->index(0, column), m->index(m->rowCount() - 1, column)),
              QItemSelectionModel::ClearAndSelect);
}

void TTitleRowsHeader::mousePressEvent(QMouseEvent *event) {
    // Near a column's border the press resizes the column.
    const int x = event->position().toPoint().x();
    const int column = logicalIndexAt(x);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    bool onBorder = false;
    for (int c : {column, visualIndexAt(x) > 0 ? logicalIndex(visualIndexAt(x) - 1) : -1})
        if (c >= 0 && std::abs(sectionViewportPosition(c) + sectionSize(c) - x) <= margin)
            onBorder = true;
    if (onBorder || column < 0) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    SelectWholeColumn(view_, column);
    event->accept();
}

/*
 * Lets a table's leading model rows stand in its horizontal header while the view hides those same
 * rows. Install puts the header on a view that already has its model and ties it to the model's
 * and the selection's signals, so a change of rows runs HideTitleRows again and a change of data
 * or selection repaints. Painting, measuring and editing go through the view's own item delegates,
 * with row positions computed from one common row height. Keys reach the header through an event
 * filter on the view, which opens an editor over a title; CloseTitleEditor is the single way out
 * of it, with or without writing to the model.
 */
#include "gui/results/TitleRowsHeader.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

#include "gui/results/ResultPage.h"

TTitleRowsHeader::TTitleRowsHeader(QTableView *view, std::function<int()> titleRows)
    : QHeaderView(Qt::Horizontal, view), view_(view), titleRows_(std::move(titleRows)) {
    // The name is taken from the view once, here, so the view has to carry its object name before
    // Install is called.
    setObjectName(view->objectName() + "_TitleRows");
    // Presses select whole columns here; the view's own column selection would make the row at
    // the top of the data the current one (and move a result cursor there).
    setSectionsClickable(false);
    setHighlightSections(false);
}

// The connections below are made to the model and the selection model the view has at this moment,
// so both should be in place before the call.
TTitleRowsHeader *TTitleRowsHeader::Install(QTableView *view, std::function<int()> titleRows) {
    // Without a count from the caller, the table is asked at each call, as the model may be given
    // another table later. A model of another kind, or one without a table, has 0 titles.
    if (!titleRows)
        titleRows = [view] {
            const auto *m = qobject_cast<const TResultTableModel *>(view->model());
            return m && m->Table() ? m->Table()->TitleRows() : 0;
        };
    auto *h = new TTitleRowsHeader(view, std::move(titleRows));
    // The width is read before the exchange, because the view deletes its old header when it is
    // given a new one.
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
    // The view has the title rows hidden and paints nothing for them, so the header must repaint
    // itself when their texts or their selection change.
    connect(m, &QAbstractItemModel::dataChanged, h, [h] { h->viewport()->update(); });
    if (QItemSelectionModel *s = view->selectionModel())
        connect(s, &QItemSelectionModel::selectionChanged, h, [h] { h->viewport()->update(); });
    // A right click on a title opens the table's menu as one on the column's cells does.
    h->setContextMenuPolicy(view->contextMenuPolicy());
    // The x of the header is also the x of the cells below, so the view's menu handler finds the
    // right column; y is set to 0 to stay inside the cell area.
    connect(h, &QWidget::customContextMenuRequested, view, [view](const QPoint &at) {
        if (view->contextMenuPolicy() == Qt::CustomContextMenu)
            emit view->customContextMenuRequested(QPoint(at.x(), 0));
    });
    h->HideTitleRows();
    // A key typed on a title opens its editor here; a sideways scroll or a new width takes
    // what the editor holds.
    view->installEventFilter(h);
    // An open editor keeps the place it was given in EditTitle. It would stand over the wrong
    // column after a scroll or a new width, so it is closed and its text kept.
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, h,
            [h] { h->CloseTitleEditor(true); });
    connect(h, &QHeaderView::sectionResized, h, [h] { h->CloseTitleEditor(true); });
    // A reset makes the edited index invalid, so the text is dropped here, while the old rows
    // still exist.
    connect(m, &QAbstractItemModel::modelAboutToBeReset, h, [h] { h->CloseTitleEditor(false); });
    return h;
}

TTitleRowsHeader *TTitleRowsHeader::Of(const QTableView *view) {
    return view ? qobject_cast<TTitleRowsHeader *>(view->horizontalHeader()) : nullptr;
}

// The count is held between 0 and the model's rows, so loops over the titles never ask for a row
// the model lacks: a count of 3 over a model of 2 rows gives 2.
int TTitleRowsHeader::TitleRows() const {
    const int rows = view_->model() ? view_->model()->rowCount() : 0;
    return std::clamp(titleRows_ ? titleRows_() : 0, 0, rows);
}

// The height comes from the default section size, as a hidden row has a height of 0 in the view.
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
    // The loop also covers the rows hidden last time, so that former titles come back. With 3 rows
    // hidden before and 2 titles now, rows 0 and 1 are hidden and row 2 is shown again.
    for (int r = 0; r < std::min(std::max(titles, hidden_), rows); ++r)
        view_->setRowHidden(r, r < titles);
    hidden_ = titles;
    // The header's height follows the number of title rows.
    updateGeometry();
    // A table without titles shows no header at all, rather than an empty strip.
    setHidden(titles == 0);
    viewport()->update();
}

// Qt calls this once per visible column; one call draws that column's titles from top to bottom.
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
        // With a grid, the last pixel at the right and at the bottom is left free for the lines
        // drawn below.
        option.rect = band.adjusted(0, 0, grid ? -1 : 0, grid ? -1 : 0);
        option.state |= QStyle::State_Enabled;
        // Hover and focus belong to the view as a whole, as initFrom reads them from the widget,
        // and would otherwise mark all the titles alike.
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
        if (selection && selection->isSelected(index))
            option.state |= QStyle::State_Selected;
        option.showDecorationSelected = true;
        painter->save();
        // The clip keeps a delegate from drawing into the next title or column.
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
    // The extra pixel makes up for the one paintSection takes off for the grid line.
    return QSize(width + (view_->showGrid() ? 1 : 0), TitleRows() * RowHeight());
}

void TTitleRowsHeader::SelectWholeColumn(QTableView *view, int column) {
    const QAbstractItemModel *m = view->model();
    QItemSelectionModel *s = view->selectionModel();
    if (!m || !s || column < 0 || column >= m->columnCount() || m->rowCount() == 0)
        return;
    // The current cell goes to row 0 first, with the selection untouched; the select call then
    // replaces the selection in one step. The range is given in model rows, so hidden title rows
    // are part of it.
    s->setCurrentIndex(m->index(0, column), QItemSelectionModel::NoUpdate);
    s->select(QItemSelection(m->index(0, column), m->index(m->rowCount() - 1, column)),
              QItemSelectionModel::ClearAndSelect);
}

// A title can be edited when the view has some edit trigger and the model marks the item editable;
// a read-only table therefore never opens an editor here.
bool TTitleRowsHeader::Editable(const QModelIndex &index) const {
    return index.isValid() && index.row() < TitleRows() &&
           view_->editTriggers() != QAbstractItemView::NoEditTriggers &&
           (index.flags() & Qt::ItemIsEditable);
}

QRect TTitleRowsHeader::TitleRect(const QModelIndex &index) const {
    const bool grid = view_->showGrid();
    return QRect(sectionViewportPosition(index.column()), index.row() * RowHeight(),
                 sectionSize(index.column()), RowHeight())
        .adjusted(0, 0, grid ? -1 : 0, grid ? -1 : 0);
}

void TTitleRowsHeader::EditTitle(const QModelIndex &index, QEvent *key) {
    // There is one editor at a time: a title still being edited is written to the model before the
    // next one opens.
    CloseTitleEditor(true);
    QAbstractItemDelegate *delegate = view_->itemDelegateForIndex(index);
    if (!delegate || !Editable(index))
        return;
    QStyleOptionViewItem option;
    option.initFrom(view_);
    option.widget = view_;
    option.font = view_->font();
    option.rect = TitleRect(index);
    QWidget *editor = delegate->createEditor(viewport(), option, index);
    if (!editor)
        return;
    delegate->setEditorData(editor, index);
    delegate->updateEditorGeometry(editor, option, index);
    // Installed after the delegate's own filter, this one sees the editor's keys first: it
    // closes the editor itself, as the view's closing is for the view's own editors.
    editor->installEventFilter(delegate);
    editor->installEventFilter(this);
    editor_ = editor;
    // The index is kept as a persistent one, so it follows its title when rows or columns are
    // inserted before it.
    editing_ = index;
    editor->show();
    editor->setFocus();
    // What is typed replaces the title, as in the table's own cells.
    QWidget *field = editor;
    while (field->focusProxy())
        field = field->focusProxy();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    // The key is sent after the text was selected, so typing "Q" on "Temp" leaves "Q". F2 and a
    // double click pass no key, and the old text stays, selected.
    if (key)
        QCoreApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, key);
}

void TTitleRowsHeader::CloseTitleEditor(bool commit) {
    QWidget *editor = editor_;
    if (!editor)
        return;
    // The member is cleared before the editor is hidden: hiding it can take its focus away, and a
    // second call from there then returns at once instead of writing the text twice.
    editor_ = nullptr;
    editor->removeEventFilter(this);
    // If the title's row or column was removed meanwhile, the index is invalid and nothing is
    // written.
    if (QAbstractItemDelegate *delegate =
            editing_.isValid() ? view_->itemDelegateForIndex(editing_) : nullptr) {
        // The delegate would tell the view of an editor the view does not know.
        editor->removeEventFilter(delegate);
        if (commit)
            delegate->setModelData(editor, view_->model(), editing_);
    }
    editing_ = QPersistentModelIndex();
    // The focus is read before hiding, which takes it away. It returns to the table only if the
    // editor had it, so a click into another field is not undone.
    const bool focus = editor->hasFocus();
    editor->hide();
    // The deletion is deferred because this call can come from the event filter while the editor's
    // own event is still being handled.
    editor->deleteLater();
    if (focus)
        view_->setFocus();
    viewport()->update();
}

bool TTitleRowsHeader::eventFilter(QObject *watched, QEvent *event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex at = view_->currentIndex();
        const auto triggers = view_->editTriggers();
        // Control and Alt combinations do not count as typing, so Ctrl+C on a title still reaches
        // the table as a shortcut.
        const bool typed = (triggers & QAbstractItemView::AnyKeyPressed) &&
                           !key->text().isEmpty() && key->text().at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool edit =
            (triggers & QAbstractItemView::EditKeyPressed) && key->key() == Qt::Key_F2;
        // When the current cell is a data cell, Editable is false and the key goes on to the view,
        // which opens its own editor as usual.
        if ((typed || edit) && Editable(at)) {
            EditTitle(at, typed ? event : nullptr);
            return true;
        }
    } else if (watched == editor_) {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                CloseTitleEditor(true);
                return true;
            case Qt::Key_Escape:
                CloseTitleEditor(false);
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            CloseTitleEditor(true);
            return true;
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

void TTitleRowsHeader::mouseDoubleClickEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    const int column = logicalIndexAt(at.x());
    // The row follows from the height: y 45 with rows of 20 is row 2. A height of 0 gives -1,
    // which the test below rejects.
    const int row = RowHeight() > 0 ? at.y() / RowHeight() : -1;
    const QAbstractItemModel *m = view_->model();
    if (m && column >= 0 && row >= 0 && Editable(m->index(row, column))) {
        EditTitle(m->index(row, column));
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void TTitleRowsHeader::mousePressEvent(QMouseEvent *event) {
    // Near a column's border the press resizes the column.
    const int x = event->position().toPoint().x();
    const int column = logicalIndexAt(x);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    bool onBorder = false;
    // Both the right edge of the column under the mouse and that of its left neighbour are tested.
    // With a margin of 4 and a border at 100, x 97 and x 103 both count as on it. The neighbour is
    // found by visual index, as the order shown may differ from the model's.
    for (int c : {column, visualIndexAt(x) > 0 ? logicalIndex(visualIndexAt(x) - 1) : -1})
        if (c >= 0 && std::abs(sectionViewportPosition(c) + sectionSize(c) - x) <= margin)
            onBorder = true;
    if (onBorder || column < 0) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    SelectWholeColumn(view_, column);
    // In a table that is edited, the title pressed becomes the current cell: a key typed next
    // goes into it.
    const int row = RowHeight() > 0 ? event->position().toPoint().y() / RowHeight() : -1;
    // NoUpdate keeps the column selection just made. The view takes the focus because its key
    // presses are what the event filter watches.
    if (const QModelIndex title = view_->model()->index(row, column); Editable(title)) {
        view_->selectionModel()->setCurrentIndex(title, QItemSelectionModel::NoUpdate);
        view_->setFocus();
    }
    event->accept();
}

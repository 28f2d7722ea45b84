/*
 * Shows a schedule as an editable table and carries out the line and table commands of its popup.
 * Row 0 is a title row, so schedule line n sits in grid row n + 1, and the cells themselves hold
 * the data: a command reads them back with Lines(), changes that copy and rebuilds the grid with
 * Fill(). While `filling_` is set, cell changes raise no edited() and scrolling is not corrected.
 * `selected_` holds the 0-based line that the next line command works on, or -1. Single lines
 * travel through the shared line buffer, whole tables through ScheduleCopyBuffer and the
 * clipboard. A separate strip of heading panels follows the columns as they are resized or
 * scrolled.
 */
#include "gui/schedule/ScheduleGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "core/base/FieldText.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/platform/UiPort.h"
#include "core/zoneloads/ScheduleEditing.h"
#include "gui/EditorWidgets.h"
#include "gui/FieldTextCells.h"
#include "gui/QtText.h"

namespace {

using kvgui::Q;

// The cell editor of a schedule grid: each key passes the column's filter.
class ScheduleCellDelegate : public QStyledItemDelegate {
public:
    explicit ScheduleCellDelegate(TScheduleGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The event filter later receives only the editor object, so the column travels with
            // it as a property.
            e->setProperty("scheduleColumn", index.column());
            // createEditor is const while an event filter must be a non-const object, hence the
            // cast. Qt keeps one entry per filter object, so a second installation by the view
            // doesn't make a key pass twice.
            e->installEventFilter(const_cast<ScheduleCellDelegate *>(this));
        }
        return w;
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The grid's own painter gets the default painting as a callback and decides whether and
        // when to run it. The title row is left to the default.
        if (grid_->Painter() && index.row() >= 1) {
            grid_->Painter()(p, option, index,
                             [&] { QStyledItemDelegate::paint(p, option, index); });
            return;
        }
        QStyledItemDelegate::paint(p, option, index);
    }
    bool eventFilter(QObject *o, QEvent *ev) override {
        if (auto *e = qobject_cast<QLineEdit *>(o); e && ev->type() == QEvent::KeyPress) {
            const int column = e->property("scheduleColumn").toInt();
            const TScheduleGrid *grid = grid_;
            kvgui::FieldRule rule;
            // FilterKey may rewrite its argument, and `c` is read after the call, so an accepted
            // comma comes back as the replacement character. A refused key becomes a null QChar.
            rule.Convert = [grid, column](QChar c) {
                return TScheduleGrid::FilterKey(column, grid->Settings().Shape,
                                                grid->Settings().Signed, c)
                           ? c
                           : QChar();
            };
            const int limit = grid_->CellLimit(column);
            // A limit of 0 or less sets no Accept rule, which leaves the length of the text free.
            if (limit > 0)
                rule.Accept = [limit](const QString &text) { return text.size() <= limit; };
            if (kvgui::JudgeFieldEvent(e, ev, rule))
                return true;
        }
        return QStyledItemDelegate::eventFilter(o, ev);
    }

private:
    TScheduleGrid *grid_;
};

} // namespace

// `lineBuffer` must not be null, since the commands use it unchecked. Grids that are given the
// same buffer can pass lines to each other.
TScheduleGrid::TScheduleGrid(const QString &objectName, Config config,
                             std::shared_ptr<TScheduleLineBuffer> lineBuffer, QWidget *parent)
    : QTableWidget(parent), config_(std::move(config)), buffer_(std::move(lineBuffer)) {
    setObjectName(objectName);
    // An empty line is turned into cells just to count them, so the column count agrees with what
    // Fill() later indexes for each line.
    const int columns = static_cast<int>(kv::ScheduleLineCells({}, config_.Shape).size());
    setColumnCount(columns);
    setRowCount(2);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    for (int c = 0; c < columns && c < static_cast<int>(config_.Widths.size()); ++c)
        setColumnWidth(c, config_.Widths[static_cast<std::size_t>(c)]);
    horizontalHeader()->setStretchLastSection(true);
    setItemDelegate(new ScheduleCellDelegate(this));
    if (config_.Shape.HasRemark)
        kvgui::KeepFieldTexts(
            this, [this](int row, int column) { return row >= 1 && column == columnCount() - 1; });
    // Fill() sets items too, and without the `filling_` test each rebuild would report itself as a
    // user's edit.
    connect(this, &QTableWidget::cellChanged, this, [this](int row, int) {
        if (!filling_ && row >= 1)
            emit edited();
    });
    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int) { selected_ = row >= 1 && row <= lineCount_ ? row - 1 : -1; });

    // Per-item scrolling makes the scroll bar's value a column index, which TopLeftChanged relies
    // on.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    if (!config_.Headings.empty()) {
        headingStrip_ = new TColumnHeadings(this, config_.Headings, parent);
        headingStrip_->setObjectName(objectName + "_Headings");
        // The panels name the columns; the title row stays as a thin rule below them, also
        // where the header would bring its rows up to their least height (maximised).
        verticalHeader()->setMinimumSectionSize(4);
        setRowHeight(0, 4);
        // A heading's columns are at least as wide as its longest word, which cannot wrap
        // (the last column takes the rest of the grid's width anyway).
        for (const Config::Heading &h : config_.Headings) {
            const QFrame *panel = headingStrip_->Panel(h.Panel);
            const auto *caption = panel ? panel->findChild<QLabel *>() : nullptr;
            // A heading that reaches the last column needs no widening, as that column is
            // stretched or fitted separately.
            if (!caption || h.LastColumn >= columns - 1)
                continue;
            int word = 0;
            for (const QString &w : caption->text().split(' ', Qt::SkipEmptyParts))
                word = std::max(word, caption->fontMetrics().horizontalAdvance(w));
            const QMargins m = panel->layout()->contentsMargins();
            // With a longest word of 40 pixels, margins of 2 and 2 and a frame of 1, the heading
            // needs 40 + 2 + 2 + 2 + 2 = 48. If its columns total 40, the last of them grows by 8.
            const int needed = word + m.left() + m.right() + 2 * panel->frameWidth() + 2;
            int width = 0;
            for (int c = h.FirstColumn; c <= h.LastColumn; ++c)
                width += columnWidth(c);
            if (width < needed)
                setColumnWidth(h.LastColumn, columnWidth(h.LastColumn) + needed - width);
        }
    }
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TScheduleGrid::TopLeftChanged);

    popup_ = new QMenu(this);
    popup_->setObjectName(objectName + "_Popup");
    // Items are stored under their suffix, so Item("DelLine") finds an action whatever object name
    // ItemNames gives it. A null slot leaves the action unconnected here, as for the dialog item.
    auto add = [&](const QString &suffix, const QString &caption, void (TScheduleGrid::*f)()) {
        QAction *a = popup_->addAction(caption);
        a->setObjectName(config_.ItemNames.value(suffix, config_.MenuPrefix + suffix));
        items_.insert(suffix, a);
        if (f)
            connect(a, &QAction::triggered, this, f);
        return a;
    };
    add("AddLine", "Add line", &TScheduleGrid::AddLine);
    add("CopyLine", "Copy line", &TScheduleGrid::CopyLine);
    add("DelLine", "Delete line", &TScheduleGrid::DeleteLine);
    add("InsertLine", "Insert line", &TScheduleGrid::PasteLine);
    tableSeparator_ = popup_->addSeparator();
    add("DelTable", "Delete table", &TScheduleGrid::DeleteTable);
    add("CopyTable", "Copy table", &TScheduleGrid::CopyTable);
    add("InsertTable", "Insert table", &TScheduleGrid::InsertTable);
    popup_->addSeparator();
    dialog_ = add("OpenSchedule", config_.DialogItem, nullptr);
    // Comes last because Fill() needs the column count; it gives the new grid its title items and
    // one blank row.
    Fill({});
}

// Gives null for an unknown suffix. The commands below use the result unchecked, so the suffixes
// they pass must match those registered in the constructor.
QAction *TScheduleGrid::Item(const QString &suffix) const { return items_.value(suffix, nullptr); }

QFrame *TScheduleGrid::HeadingPanel(const QString &name) const {
    return headingStrip_ ? headingStrip_->Panel(name) : nullptr;
}

void TScheduleGrid::PlaceHeadings() {
    if (headingStrip_)
        headingStrip_->Place();
}

// The table must outlive its use here, as the strip keeps a plain pointer to it. Column resizes,
// horizontal scrolling and the table's own resize or show events each lead to Place(), so the
// panels need no calls from outside for these.
TColumnHeadings::TColumnHeadings(QTableView *table, const std::vector<Heading> &headings,
                                 QWidget *parent)
    : QWidget(parent), table_(table) {
    int height = 0;
    for (const Heading &h : headings) {
        auto *panel = new QFrame(this);
        panel->setObjectName(h.Panel);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        auto *lay = new QVBoxLayout(panel);
        lay->setContentsMargins(2, 1, 2, 1);
        lay->setSpacing(0);
        auto *caption = new QLabel(h.Caption, panel);
        caption->setObjectName(h.Label.isEmpty() ? h.Panel + "_Caption" : h.Label);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        lay->addWidget(caption);
        // The strip starts as high as the tallest unwrapped panel; Place() corrects this once the
        // real widths are known.
        height = std::max(height, panel->sizeHint().height());
        headings_.push_back({panel, {h.FirstColumn, h.LastColumn}});
    }
    setMinimumHeight(height);
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, &TColumnHeadings::Place);
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TColumnHeadings::Place);
    table->installEventFilter(this);
}

QFrame *TColumnHeadings::Panel(const QString &name) const {
    for (const auto &h : headings_)
        if (h.first->objectName() == name)
            return h.first;
    return nullptr;
}

// The base class handles the event first, so Place() works with the strip's settled state.
// LayoutRequest is included because a changed caption can alter the height needed.
bool TColumnHeadings::event(QEvent *e) {
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show ||
        e->type() == QEvent::LayoutRequest)
        Place();
    return r;
}

bool TColumnHeadings::eventFilter(QObject *watched, QEvent *e) {
    if (watched == table_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        Place();
    // The event is only observed; returning true would keep the table from handling its own
    // resize.
    return false;
}

// Works in two passes: the first sets each panel over its span of columns, the second measures the
// height the wrapped captions need at those widths. The order matters, since the height depends on
// the widths just set.
void TColumnHeadings::Place() {
    const int columns = table_->model() ? table_->model()->columnCount() : 0;
    // Table and strip lie in one window; the viewport's left edge is the columns' origin.
    const int origin =
        table_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    for (const auto &[panel, span] : headings_) {
        const int x = table_->columnViewportPosition(span.first);
        // A span whose first column is scrolled off to the left or hidden loses its whole panel,
        // even if later columns of the span are still in view.
        if (x < 0 || table_->isColumnHidden(span.first)) {
            panel->hide();
            continue;
        }
        int width = 0;
        for (int c = span.first; c <= span.second && c < columns; ++c)
            width += table_->columnWidth(c);
        if (span.second == columns - 1)
            ++width;
        panel->setGeometry(origin + x, 0, width, height());
        panel->show();
    }
    // The strip is as high as its highest panel needs at the panels' widths (captions wrap).
    int needed = 0;
    for (const auto &[panel, span] : headings_) {
        QLayout *lay = panel->layout();
        // isVisible() is false for a panel while the strip itself is not shown, so the size hint
        // stands in for the wrapped height until then.
        const int w = panel->isVisible() ? panel->width() : 0;
        needed =
            std::max(needed, lay && lay->hasHeightForWidth() && w > 0 ? lay->totalHeightForWidth(w)
                                                                      : panel->sizeHint().height());
    }
    // Changing the minimum height can bring a new layout and another Place(). The comparison ends
    // that cycle once the height fits.
    if (needed > 0 && needed != minimumHeight())
        setMinimumHeight(needed);
}

// Makes sideways scrolling jump between column 0 and the stop instead of halting between them.
// With a stop of 6 and a last stop of 8, first columns 1 to 4 and 6 to 8 go to 6, while 5, one
// step back from the stop, goes to 0; 9 and above stay as they are.
void TScheduleGrid::TopLeftChanged(int firstColumn) {
    const int stop = config_.ScrollStop;
    if (filling_ || stop <= 0)
        return;
    int to = firstColumn;
    if (firstColumn == stop - 1)
        to = 0;
    else if ((firstColumn >= 1 && firstColumn <= stop - 2) ||
             (firstColumn >= stop && firstColumn <= std::max(stop, config_.ScrollStopLast)))
        to = stop;
    if (to != firstColumn) {
        // setValue() emits valueChanged and re-enters this method; the flag makes that inner call
        // return at once.
        filling_ = true;
        horizontalScrollBar()->setValue(to);
        filling_ = false;
    }
    PlaceHeadings();
}

// Sets the last column's width from the grid's width. A RemarkNarrowLimit of 0 or less turns this
// off and leaves the last column stretched.
void TScheduleGrid::FitRemarkColumn() {
    if (config_.RemarkNarrowLimit <= 0 || columnCount() == 0)
        return;
    // A stretched last section would override the width set below.
    horizontalHeader()->setStretchLastSection(false);
    const int w = width();
    // Columns widened for their headings' words take their growth from the remark, and it never
    // reaches under the vertical scroll bar that more lines bring: a wide grid shows all its
    // columns without scrolling sideways.
    int widened = 0, others = 0;
    for (int c = 0; c + 1 < columnCount(); ++c) {
        others += columnWidth(c);
        if (c < static_cast<int>(config_.Widths.size()))
            widened += std::max(0, columnWidth(c) - config_.Widths[static_cast<std::size_t>(c)]);
    }
    const int room = w - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - others;
    // For a wide grid of 600 with RemarkSubtract 350, 20 pixels of widening, other columns of 370,
    // a frame of 1 and a scroll bar of 16, the choices are 600 - 350 - 20 = 230 and 600 - 2 - 16 -
    // 370 = 212. The smaller, 212, is taken, and never less than 30.
    setColumnWidth(columnCount() - 1,
                   w <= config_.RemarkNarrowLimit
                       ? config_.RemarkNarrowWidth
                       : std::max(30, std::min(w - config_.RemarkSubtract - widened, room)));
    PlaceHeadings();
}

// The height that shows the title row and one line. The horizontal scroll bar is counted unless
// its policy rules it out, even when it isn't showing at the moment.
int TScheduleGrid::FirstLineHeight() const {
    int h = 2 * frameWidth() + rowHeight(0) + (rowCount() > 1 ? rowHeight(1) : 0);
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        h += horizontalScrollBar()->sizeHint().height();
    return h;
}

void TScheduleGrid::resizeEvent(QResizeEvent *event) {
    QTableWidget::resizeEvent(event);
    FitRemarkColumn();
    // FitRemarkColumn() can return before placing the headings, so they are placed here in any
    // case.
    PlaceHeadings();
}

// New items go above the table separator, among the line commands. They belong to the popup and
// are not entered in `items_`, so Item() doesn't find them.
QAction *TScheduleGrid::AddMenuItem(const QString &objectName, const QString &caption) {
    auto *a = new QAction(caption, popup_);
    a->setObjectName(objectName);
    popup_->insertAction(tableSeparator_, a);
    return a;
}

// Rebuilds all cells and sets `lineCount_`, but leaves `selected_` alone; callers reset it where
// the old index no longer applies. setItem() takes ownership of each new item and deletes the one
// it replaces.
void TScheduleGrid::Fill(const std::vector<TScheduleLine> &lines) {
    filling_ = true;
    lineCount_ = static_cast<int>(lines.size());
    // An empty schedule still has two rows, the title and a blank one, so the row count alone
    // doesn't tell how many lines there are.
    setRowCount(std::max(2, lineCount_ + 1));
    for (int c = 0; c < columnCount(); ++c) {
        auto *title = new QTableWidgetItem;
        title->setFlags(Qt::ItemIsEnabled);
        setItem(0, c, title);
    }
    for (int r = 0; r < std::max(1, lineCount_); ++r) {
        const std::vector<std::string> cells =
            r < lineCount_
                ? kv::ScheduleLineCells(lines[static_cast<std::size_t>(r)], config_.Shape)
                : std::vector<std::string>(static_cast<std::size_t>(columnCount()));
        for (int c = 0; c < columnCount(); ++c) {
            auto *item = new QTableWidgetItem(Q(cells[static_cast<std::size_t>(c)]));
            // The blank row of an empty schedule can be selected but not edited, as there is no
            // line behind it.
            if (r >= lineCount_)
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r + 1, c, item);
        }
    }
    filling_ = false;
}

void TScheduleGrid::SetLines(const std::vector<TScheduleLine> &lines) {
    Fill(lines);
    selected_ = -1;
}

// Reads back `lineCount_` rows only, so the blank row of an empty schedule never becomes a line. A
// missing item counts as empty text.
std::vector<TScheduleLine> TScheduleGrid::Lines() const {
    std::vector<TScheduleLine> lines;
    for (int r = 1; r <= lineCount_; ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem *i = item(r, c);
            cells.push_back(i ? i->text().toStdString() : std::string());
        }
        lines.push_back(kv::ScheduleLineFromCells(cells, config_.Shape));
    }
    return lines;
}

void TScheduleGrid::InsertLine(const TScheduleLine &line) {
    // The top left cell is noted before Fill() so that the view can return to it. Positions are
    // kept rather than items, because Fill() deletes the old items.
    const int col = columnAt(0), row = rowAt(0);
    std::vector<TScheduleLine> lines = Lines();
    kv::InsertScheduleLine(lines, selected_, 1, line);
    Fill(lines);
    Item("DelTable")->setEnabled(true);
    if (col >= 0 && row >= 0)
        scrollToItem(item(row, col), QAbstractItemView::PositionAtTop);
    emit edited();
}

// Unlike SetLines(), which loads without a signal, this announces the change: tableReplaced()
// first, then edited().
void TScheduleGrid::ReplaceLines(const std::vector<TScheduleLine> &lines) {
    Fill(lines);
    selected_ = -1;
    emit tableReplaced();
    emit edited();
}

void TScheduleGrid::AddLine() { InsertLine(kv::BlankScheduleLine(config_.Shape)); }

void TScheduleGrid::CopyLine() {
    if (selected_ >= 0 && selected_ < lineCount_) {
        buffer_->Line = Lines()[static_cast<std::size_t>(selected_)];
        buffer_->Filled = true;
    }
    // The selection is used up by the copy, so another line command needs a fresh click or popup.
    selected_ = -1;
}

void TScheduleGrid::DeleteLine() {
    if (selected_ < 0 || selected_ >= lineCount_) {
        selected_ = -1;
        return;
    }
    // At least one line must remain, so the request is refused with a message and both the table
    // and the buffer stay unchanged.
    if (lineCount_ <= 1) {
        kv::CurrentUi().MessageBox("ERROR", " Last line can't delete!", kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
        return;
    }
    std::vector<TScheduleLine> lines = Lines();
    // The deleted line goes into the buffer, replacing what was there, so PasteLine() can bring it
    // back over another line.
    buffer_->Line = lines[static_cast<std::size_t>(selected_)];
    buffer_->Filled = true;
    lines.erase(lines.begin() + selected_);
    if (selected_ == 0)
        Item("DelTable")->setEnabled(false);
    Fill(lines);
    selected_ = -1;
    emit edited();
}

void TScheduleGrid::PasteLine() {
    if (selected_ < 0 || selected_ >= lineCount_ || !buffer_->Filled) {
        selected_ = -1;
        return;
    }
    std::vector<TScheduleLine> lines = Lines();
    // Overwrites the selected line and adds none, so the line count stays the same despite the
    // caption "Insert line".
    lines[static_cast<std::size_t>(selected_)] = buffer_->Line;
    Fill(lines);
    selected_ = -1;
    emit edited();
}

// Leaves one blank line rather than an empty schedule. Only the table's last line is kept in the
// line buffer.
void TScheduleGrid::DeleteTable() {
    std::vector<TScheduleLine> lines = Lines();
    if (!lines.empty()) {
        buffer_->Line = lines.back();
        buffer_->Filled = true;
    }
    Fill({kv::BlankScheduleLine(config_.Shape)});
    selected_ = -1;
    Item("DelTable")->setEnabled(false);
    emit tableReplaced();
    emit edited();
}

void TScheduleGrid::CopyTable() {
    std::vector<std::string> headings;
    for (const QString &h : config_.TableHeadings)
        headings.push_back(h.toStdString());
    const std::vector<TScheduleLine> lines = Lines();
    // Every line is checked before anything is written: a line that is no number leaves the
    // clipboard and the buffer as they were.
    const kv::ScheduleCopyResult r =
        kv::CopyScheduleToBuffer(ScheduleCopyBuffer, config_.Kind, lines, config_.Shape);
    if (!r.Error.empty()) {
        kv::CurrentUi().MessageBox("ERROR", r.Error, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    QApplication::clipboard()->setText(Q(kv::ScheduleTableText(headings, lines, config_.Shape)));
    // Lines that did not fit the buffer are reported after the copy; the clipboard text is made
    // from the full set of lines.
    if (r.LeftOut > 0)
        kv::CurrentUi().MessageBox("NOTE", TScheduleCopyBuffer::TruncationNote(lineCount_),
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
}

void TScheduleGrid::InsertTable() {
    const auto lines = kv::ScheduleLinesFromBuffer(ScheduleCopyBuffer, config_.Kind, config_.Shape);
    // Without a stored table for this kind and shape, the user gets the note and the present table
    // stays.
    if (!lines) {
        kv::CurrentUi().MessageBox("NOTE", config_.NothingCopiedNote, kv::MsgIcon::Information,
                                   kv::MsgButtons::Ok);
        return;
    }
    std::vector<TScheduleLine> old = Lines();
    if (!old.empty()) {
        // As in DeleteTable(), the last line of the table being replaced is kept in the line
        // buffer.
        buffer_->Line = old.back();
        buffer_->Filled = true;
    }
    Item("DelLine")->setEnabled(true);
    Item("DelTable")->setEnabled(true);
    ReplaceLines(*lines);
}

// Takes a 0-based line, not a grid row, and also makes it the target of the line commands. An
// index outside the schedule clears the selection and disables the items that need a line.
void TScheduleGrid::UpdateScheduleMenu(int line) {
    selected_ = line >= 0 && line < lineCount_ ? line : -1;
    const bool onLine = selected_ >= 0;
    Item("CopyLine")->setEnabled(onLine);
    Item("DelLine")->setEnabled(onLine);
    Item("InsertLine")->setEnabled(onLine && buffer_->Filled);
}

// Takes a grid row, so the first line is 1; cells outside the schedule's lines are ignored.
// `filling_` is not set here, so a changed text raises edited() as typing does.
void TScheduleGrid::SetCellText(int row, int column, const QString &text) {
    if (row < 1 || row > lineCount_ || column < 0 || column >= columnCount())
        return;
    QString t = text;
    if (config_.Shape.HasRemark && column == columnCount() - 1)
        t = Q(kv::FieldText(text.toStdString()));
    item(row, column)->setText(t);
}

// Columns 0 to 5 take two characters, the values start at column 6 and the remark follows them.
// With two values, 6 and 7 use ValueLimit and 8 uses RemarkLimit.
int TScheduleGrid::CellLimit(int column) const {
    const int remarkColumn = config_.Shape.HasRemark ? 6 + config_.Shape.ValueCount : -1;
    if (column == remarkColumn)
        return config_.RemarkLimit;
    return column < 6 ? 2 : config_.ValueLimit;
}

// Judges a single character, not the whole text, and may replace `key`, so callers must use the
// changed character when it returns true.
bool TScheduleGrid::FilterKey(int column, const TScheduleShape &shape,
                              const std::vector<bool> &signedValues, QChar &key) {
    const int remarkColumn = shape.HasRemark ? 6 + shape.ValueCount : -1;
    if (column == remarkColumn) {
        // A remark is one field of a comma-separated line.
        if (key == ',')
            key = ';';
        return true;
    }
    if (column < 6)
        return key.isDigit();
    if (key == ',')
        key = '.';
    // Signs are allowed per value: column 7 looks up entry 1. A value beyond the end of
    // `signedValues` takes no minus.
    const std::size_t v = static_cast<std::size_t>(column - 6);
    const bool allowMinus = v < signedValues.size() && signedValues[v];
    return key.isDigit() || key == '.' || (allowMinus && key == '-');
}

void TScheduleGrid::contextMenuEvent(QContextMenuEvent *event) {
    // A line row is picked whole; the title row and the space below the rows open nothing.
    const int row = rowAt(event->pos().y());
    if (row >= 1 && row <= lineCount_) {
        selectRow(row);
    } else {
        clearSelection();
        selected_ = -1;
        // In an empty schedule the blank row 1 gets past this test, so the popup still opens there
        // and a first line can be added.
        if (row <= 0)
            return;
    }
    UpdateScheduleMenu(row - 1);
    popup_->popup(event->globalPos());
}

void TScheduleGrid::keyPressEvent(QKeyEvent *event) {
    // Only keys that produce text bring the note; arrows and other keys without text still reach
    // the table.
    if (lineCount_ == 0 && !event->text().isEmpty()) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "NOTICE: \r\nInsert a new schedule-line first (use right "
                                   "mouse-button)",
                                   kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

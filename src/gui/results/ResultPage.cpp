/*
 * Shows a result table and the charts drawn from it on one page, and keeps a row position in step
 * between table, sliders and chart cursors. SetTable hands the table to the model, sizes the
 * columns and ends in onSlider, which writes the row's values and moves the cursors. Charts read
 * their points from the table on demand through TTableRows and ColumnPoints. A page uses either
 * the common slider or one slider per chart, added by AddChartSlider; both can take their range
 * from a chart's time axis, so positions may lie outside the data and are clamped before a row is
 * read.
 */
#include "gui/results/ResultPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/Numbers.h"
#include "core/platform/GridStats.h"
#include "core/platform/UiPort.h"
#include "core/shell/MainShared.h"
#include "gui/ChartAxes.h"
#include "gui/CutCells.h"
#include "gui/results/TitleRowsHeader.h"

namespace {
// What a table cell takes beside its text: the margins its item draws the text within.
constexpr int CellPadding = 8;
} // namespace

// ---- a table's rows as chart series ----

namespace {
// One column of a TTableRows seen as a series. It copies no values: each point is read from the
// table when asked for, and the shared pointer keeps the rows, and through them the table, alive
// as long as a chart holds the series.
class ColumnPoints : public kvgui::SeriesPoints {
public:
    ColumnPoints(std::shared_ptr<const TTableRows> rows, int column)
        : rows_(std::move(rows)), column_(column) {}
    std::size_t size() const override { return rows_->Size(); }
    QPointF operator[](std::size_t k) const override { return rows_->Point(k, column_); }
    const kvgui::SeriesRows *Rows() const override { return rows_.get(); }
    int PlaceInRows() const override { return column_; }

private:
    std::shared_ptr<const TTableRows> rows_;
    int column_;
};
} // namespace

// The rows cover data rows first up to, but not including, end; a negative end means up to the
// last data row. Both are clamped: with 100 data rows, first 90 and end 120 give rows 90 to 99,
// and a first beyond the end gives no rows. Without a table both bounds are 0.
TTableRows::TTableRows(std::shared_ptr<const kv::ResultTable> table, int first, int end,
                       CellValue value, RowValues row)
    : table_(std::move(table)), value_(std::move(value)), row_(std::move(row)) {
    const int rows = table_ ? table_->DataRows() : 0;
    end_ = end < 0 ? rows : std::min(end, rows);
    first_ = std::clamp(first, 0, end_);
    // Without a reader of its own, a cell's value comes straight from the table. The raw pointer
    // holds because table_ lives beside value_ in the same object; capturing the shared pointer
    // would only add a second owner.
    if (!value_ && table_)
        value_ = [t = table_.get()](int r, int c) { return t->Value(r, c); };
}

// The series takes shared ownership of these rows by shared_from_this, so the object must itself
// be held by a shared_ptr. A missing table or a column outside it gives an empty series, so Point
// needs no check of its own.
std::shared_ptr<const kvgui::SeriesPoints> TTableRows::Column(int column) const {
    if (!table_ || column < 0 || column >= table_->Columns())
        return kvgui::Held(QList<QPointF>());
    return std::make_shared<ColumnPoints>(shared_from_this(), column);
}

// k counts from first_, not from the table's first data row: with first_ at 24, k = 2 reads data
// row 26. Nothing is checked here, so k must be below the number of rows covered.
QPointF TTableRows::Point(std::size_t k, int column) const {
    const int r = first_ + static_cast<int>(k);
    return {static_cast<qreal>(table_->X(r)), static_cast<qreal>(value_(r, column))};
}

// Gives the points of several columns at one row, reading the time just once. The caller provides
// room in points for as many entries as places has, and they come out in the order of places.
void TTableRows::PointsAt(std::size_t k, const std::vector<int> &places, QPointF *points) const {
    const int r = first_ + static_cast<int>(k);
    const auto x = static_cast<qreal>(table_->X(r));
    // With a row reader, the whole row is fetched once and the columns are picked from it; for a
    // single column the cell reader is enough. The row reader must fill rowValues_ at least up to
    // the largest place. The buffer is reused from call to call, so two calls on the same object
    // must not run at the same time.
    if (row_ && places.size() > 1) {
        row_(r, rowValues_);
        for (std::size_t i = 0; i < places.size(); ++i)
            points[i] = {x, static_cast<qreal>(rowValues_[static_cast<std::size_t>(places[i])])};
        return;
    }
    for (std::size_t i = 0; i < places.size(); ++i)
        points[i] = {x, static_cast<qreal>(value_(r, places[i]))};
}

// ---- table model ----

void TResultTableModel::SetTable(std::shared_ptr<const kv::ResultTable> table) {
    // The table has to be swapped between the two reset calls: views drop their indexes and ask
    // for the row and column counts afresh, which may be quite different in the new table.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int TResultTableModel::rowCount(const QModelIndex &parent) const {
    // The table is flat, so a valid parent, which is a cell, has no children. The same holds for
    // the columns below.
    return parent.isValid() || !table_ ? 0 : table_->Rows();
}

int TResultTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() || !table_ ? 0 : table_->Columns();
}

// Cells are read from the table at each request; nothing is cached here. Rows count from the first
// title row, so data row 0 is found at row TitleRows().
QVariant TResultTableModel::data(const QModelIndex &index, int role) const {
    if (!table_ || !index.isValid())
        return {};
    const bool fixed = IsFixed(index);
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(table_->Cell(index.row(), index.column()));
    case Qt::BackgroundRole:
        return fixed ? QVariant(fixed_) : QVariant();
    case Qt::TextAlignmentRole:
        return index.row() < table_->TitleRows() ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

// The whole table is announced as changed, for the background role alone, and the view asks data()
// again for the fixed cells. An empty table has no corner cells to name, hence the test.
void TResultTableModel::SetFixedColour(const QColor &colour) {
    fixed_ = colour;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

// Title rows and label columns are the fixed cells. Both the background in data() and the frames
// of TFixedCellFrames depend on this one answer, so the two stay alike.
bool TResultTableModel::IsFixed(const QModelIndex &index) const {
    return table_ && index.isValid() &&
           (index.row() < table_->TitleRows() || index.column() < table_->LabelColumns());
}

void TFixedCellFrames::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    // The cell is painted first, so the frame lies on top of its background and text.
    QStyledItemDelegate::paint(painter, option, index);
    if (!fixed_ || !fixed_(index))
        return;
    painter->save();
    painter->setPen(QColor(192, 192, 192));
    painter->setBrush(Qt::NoBrush);
    // Inside the cell: the view draws its grid lines over the cell's borders afterwards.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// ---- page ----

TResultPage::TResultPage(const QString &tableName, const QString &sliderName, QWidget *parent)
    : QWidget(parent) {
    // The model comes first because the view, its delegate and the menu refer to it, and the three
    // Build steps must be done before the layout, which takes the widgets they make.
    model_ = new TResultTableModel(this);
    BuildTableView(tableName);
    BuildTableMenu(tableName);
    BuildChartsAndSlider(sliderName);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_, 1);
    lay->addWidget(chartBox_, 1);
    lay->addWidget(slider_);
    lay->addWidget(value_);
    // The page starts with the table; ShowCharts swaps the two. Table and charts have equal
    // stretch, so they would share the height if both were shown.
    chartBox_->hide();
}

void TResultPage::BuildTableView(const QString &tableName) {
    view_ = new QTableView(this);
    view_->setObjectName(tableName);
    view_->setModel(model_);
    // The delegate asks the model through the page at each painting, so a new table needs no new
    // delegate. The view owns it.
    view_->setItemDelegate(
        new TFixedCellFrames([this](const QModelIndex &i) { return model_->IsFixed(i); }, view_));
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(17);
    view_->horizontalHeader()->setDefaultSectionSize(70);
    view_->setToolTip(" Use right mouse-click for further options ");
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    TTitleRowsHeader::Install(view_);
    kvgui::TipCutCells(view_);
    // A column scrolled or widened into view is measured over its week then.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { MeasureColumnsInView(); });
    connect(view_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { MeasureColumnsInView(); });
}

void TResultPage::BuildTableMenu(const QString &tableName) {
    tablePopup_ = new QMenu(this);
    tablePopup_->setObjectName(tableName + "_Popup");
    kvgui::AddMenuHeading(tablePopup_, "Numerical Results", tableName + "_Heading");
    BuildTableCopies(tableName);
    tablePopup_->addSeparator();
    QMenu *eval = tablePopup_->addMenu("Evaluation");
    eval->setObjectName(tableName + "_Evaluation");
    ConnectTableMenu(eval, BuildEvaluationItems(eval, tableName));
}

void TResultPage::BuildTableCopies(const QString &tableName) {
    QAction *col = tablePopup_->addAction("Copy column to clipboard");
    col->setObjectName(tableName + "_CopyColumn");
    // The column is read when the item is chosen, not when the menu is built: menuColumn_ is set
    // each time the menu opens.
    connect(col, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(ColumnText(menuColumn_)); });
    means_ = tablePopup_->addAction("Copy column to clipboard (hourly mean values)");
    means_->setObjectName(tableName + "_CopyHourlyMeans");
    connect(means_, &QAction::triggered, this, [this] {
        // An empty text means there are no means for this column, and the clipboard then keeps
        // what it held.
        const QString text = HourlyMeansText(menuColumn_);
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
    });
    QAction *all = tablePopup_->addAction("Copy table to clipboard");
    all->setObjectName(tableName + "_CopyAll");
    connect(all, &QAction::triggered, this, [this] { CopyTable(false); });
    QAction *sel = tablePopup_->addAction("Copy selected cells to clipboard");
    sel->setObjectName(tableName + "_CopySelection");
    connect(sel, &QAction::triggered, this, [this] { CopyTable(true); });
}

// The order of the list matters: ConnectTableMenu picks the items for SUM+ and SUM- by their
// places, 3 and 4, counted from 0. An evaluation inserted before them would move the flag captions
// to the wrong items.
std::vector<QAction *> TResultPage::BuildEvaluationItems(QMenu *eval, const QString &tableName) {
    kvgui::AddMenuHeading(eval, "Evaluate Column", tableName + "_EvaluationHeading");
    std::vector<QAction *> evalItems;
    const std::pair<const char *, const char *> evaluations[] = {
        {"MEAN", "Mean value of all column data"},
        {"MEAN+", "Mean value of all positive column data"},
        {"MEAN-", "Mean value of all negative column data"},
        {"SUM+", "Sum of all positive column data"},
        {"SUM-", "Sum of all negative column data"},
        {"MAX", " Max column value "},
        {"MIN", " Min column value "}};
    for (const auto &evaluation : evaluations) {
        const char *word = evaluation.first;
        QAction *a = eval->addAction(evaluation.second);
        evalItems.push_back(a);
        a->setObjectName(tableName + "_" + word);
        // The lambda may hold the bare pointer because word points to a string literal, which
        // lasts as long as the program.
        connect(a, &QAction::triggered, this, [this, word] {
            // The text has to be fetched before the message box is opened, because EvaluationText
            // also sets evalTitle_, the title used here.
            const QString text = EvaluationText(menuColumn_, word);
            if (!text.isEmpty())
                kv::CurrentUi().MessageBox(evalTitle_, text.toStdString(), kv::MsgIcon::Information,
                                           kv::MsgButtons::Ok);
        });
    }
    return evalItems;
}

// Adapts the menu to the column under the mouse at each opening. It is the place where menuColumn_
// is set, and the copy and evaluation items depend on it.
void TResultPage::ConnectTableMenu(QMenu *eval, const std::vector<QAction *> &evalItems) {
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this, eval, evalItems](const QPoint &p) {
                // The menu acts on the column under the mouse, which becomes the selection.
                const QModelIndex at = view_->indexAt(p);
                // A click beside the cells gives -1, which is below any count of label columns, so
                // the evaluations are disabled and the hourly means hidden.
                menuColumn_ = at.isValid() ? at.column() : -1;
                const int labels = Table() ? Table()->LabelColumns() : 2;
                eval->setEnabled(menuColumn_ >= labels);
                // In a column of flags just the two sums stay enabled, under captions that speak
                // of flags.
                const bool flags = IsFlagColumn(menuColumn_);
                for (std::size_t i = 0; i < evalItems.size(); ++i)
                    evalItems[i]->setEnabled(!flags || i == 3 || i == 4);
                // The sums' own captions come back on any other column, as the owner named them.
                const std::pair<QAction *, const char *> sums[] = {
                    {evalItems[3], "Sum of all heating flags (H)"},
                    {evalItems[4], "Sum of all cooling flags (C)"}};
                for (const auto &[item, flagText] : sums) {
                    // The item's own caption is stored once, at the first opening of the menu,
                    // before a flag caption can replace it. A caption set by the owner up to then
                    // is thus kept; one set later is overwritten at the next opening by the stored
                    // one.
                    if (!item->property("plainText").isValid())
                        item->setProperty("plainText", item->text());
                    item->setText(flags ? QString(flagText)
                                        : item->property("plainText").toString());
                }
                // With one step an hour the values are hourly already, so the item appears from
                // two steps an hour on.
                means_->setVisible(menuColumn_ >= labels && !flags && stepsPerHour_ > 1);
                if (at.isValid())
                    TTitleRowsHeader::SelectWholeColumn(view_, at.column());
                tablePopup_->popup(view_->viewport()->mapToGlobal(p));
            });
}

void TResultPage::BuildChartsAndSlider(const QString &sliderName) {
    chartBox_ = new QWidget(this);
    auto *chartLay = new QVBoxLayout(chartBox_);
    chartLay->setContentsMargins(0, 0, 0, 0);
    slider_ = new QScrollBar(Qt::Horizontal, this);
    slider_->setObjectName(sliderName);
    // Without a table the slider has one position, 0, and cannot be moved.
    slider_->setRange(0, 0);
    connect(slider_, &QScrollBar::valueChanged, this, &TResultPage::onSlider);
    value_ = new QLabel(this);
    value_->setObjectName(sliderName + "_Value");
    // A narrow window shows the values of the row on more lines, not cut at its edge.
    value_->setWordWrap(true);
}

// Puts a new table on the page and takes the sliders back to the first row. With measureInPieces,
// part of the column measuring is left for later, and the caller must call NextMeasurePiece until
// it returns false.
void TResultPage::SetTable(std::shared_ptr<const kv::ResultTable> table, bool measureInPieces) {
    model_->SetTable(std::move(table));
    const int rows = Table() ? Table()->DataRows() : 0;
    // The sliders are silent while range and position change, or each change would run the
    // handlers on a half-prepared page. The onSlider(0) at the end does their work once.
    const QSignalBlocker block(slider_);
    slider_->setRange(0, std::max(0, rows - 1));
    slider_->setValue(0);
    for (const ChartSlot &c : chartSliders_) {
        const QSignalBlocker b(c.slider);
        c.slider->setRange(0, std::max(0, rows - 1));
        c.slider->setValue(0);
    }
    // The columns keep their widths, or widen to show their titles and the values of the first
    // week whole, every weekday's name among them (a year of rows is too long to measure, and
    // its values are of a kind). A table of many zones has thousands of columns: each is measured
    // over its titles and first day now (or in the pieces that follow), over the week when it
    // first comes into view.
    weekMeasured_.assign(static_cast<std::size_t>(model_->columnCount()), false);
    // measureNext_ is the next column waiting to be measured, MeasureInView when the columns in
    // view are due, or -1 when nothing is left.
    measureNext_ = -1;
    // The columns the first look at the table meets are measured at once.
    constexpr int MeasuredAtOnce = 16;
    for (int c = 0; c < model_->columnCount(); ++c) {
        // With 200 columns measured in pieces, columns 0 to 15 are measured here, measureNext_
        // becomes 16, and columns 16 to 199 get their least width for now.
        if (measureInPieces && c >= MeasuredAtOnce) {
            if (measureNext_ < 0)
                measureNext_ = c;
            view_->setColumnWidth(c, LeastWidth(c));
        } else {
            view_->setColumnWidth(c, std::max(LeastWidth(c), MeasuredWidth(c, 24)));
        }
    }
    // In pieces, the columns in view are measured over their week in a piece of their own.
    if (measureNext_ < 0) {
        if (measureInPieces)
            measureNext_ = MeasureInView;
        else
            MeasureColumnsInView();
    }
    // Called directly because the slider was blocked, and since a slider that was at 0 already
    // would send no signal for the new table.
    onSlider(0);
}

// The first two columns have least widths of their own; the others take the header's default, 70
// as BuildTableView sets it. A table with a single column uses the default for that one too.
int TResultPage::LeastWidth(int c) const {
    return c == 0 && model_->columnCount() > 1 ? 83
           : c == 1                            ? 91
                                               : view_->horizontalHeader()->defaultSectionSize();
}

// Does one piece of the measuring left over by SetTable and returns whether there was one to do.
// For 200 columns the pieces are 16 to 111 and 112 to 199, then the columns in view, up to eight
// at a time. The piece that finishes the work still returns true; the call after it returns false.
bool TResultPage::NextMeasurePiece() {
    if (measureNext_ == MeasureInView) {
        // The columns in view over their week, a few a piece.
        constexpr int ColumnsInViewPerPiece = 8;
        // False means that the walk reached the end of the view with no column left over, so the
        // measuring is complete.
        if (!MeasureColumnsInView(ColumnsInViewPerPiece))
            measureNext_ = -1;
        return true;
    }
    if (measureNext_ < 0)
        return false;
    constexpr int ColumnsPerPiece = 96;
    const int columns = model_->columnCount();
    const int end = std::min(columns, measureNext_ + ColumnsPerPiece);
    for (int c = measureNext_; c < end; ++c)
        // A column scrolled into view meanwhile was measured over its week already.
        if (!weekMeasured_[static_cast<std::size_t>(c)])
            view_->setColumnWidth(c, std::max(LeastWidth(c), MeasuredWidth(c, 24)));
    measureNext_ = end < columns ? end : MeasureInView;
    return true;
}

// The width of the widest text among the title rows and the first dataRows data rows, plus the
// cell's padding. With 2 title rows, 24 data rows mean at most 26 cells; a shorter table is
// measured to its end.
int TResultPage::MeasuredWidth(int column, int dataRows) const {
    const QFont font = view_->font();
    const int rows = std::min(model_->rowCount(), (Table() ? Table()->TitleRows() : 0) + dataRows);
    int width = 0;
    for (int r = 0; r < rows; ++r) {
        const QString text = model_->index(r, column).data().toString();
        width = std::max(width, textWidths_.Of(font, text) + CellPadding);
    }
    return width;
}

// Widens the columns in view to their first week, each column once per table. It returns true when
// it stopped at its limit with a column still unmeasured. With most at 8, eight columns are
// measured and the ninth unmeasured one ends the walk; a negative most never meets 0 and so sets
// no limit.
bool TResultPage::MeasureColumnsInView(int most) {
    const int columns = model_->columnCount();
    // A column widened here moves the scroll bar's range, which asks again: one walk answers.
    if (columns == 0 || weekMeasured_.size() != static_cast<std::size_t>(columns) || measuring_)
        return false;
    const QScopedValueRollback<bool> busy(measuring_, true);
    // The view's width, or before the page is laid out a screen's: what a look at it meets.
    const int reach = std::max(view_->viewport()->width(), 1920);
    // columnAt gives -1 when no column lies at the left edge; the walk then starts at column 0.
    const int first = std::max(0, view_->columnAt(0));
    for (int c = first, x = 0; c < columns && x < reach; ++c) {
        if (!weekMeasured_[static_cast<std::size_t>(c)]) {
            if (most-- == 0)
                return true;
            weekMeasured_[static_cast<std::size_t>(c)] = true;
            const int week = MeasuredWidth(c, 7 * 24);
            // Columns only grow here, so a width that is already larger stays.
            if (week > view_->columnWidth(c))
                view_->setColumnWidth(c, week);
        }
        x += view_->columnWidth(c);
    }
    return false;
}

// The chart takes the middle column and the upper row of its cell's grid, with all the stretch.
// AddAxisButtons and AddChartSlider find this grid through the chart's parent, so the chart must
// stay a direct child of its cell.
TResultChart *TResultPage::AddChart(const QString &objectName, const QString &yTitle) {
    // Each chart sits in a cell that can take axis buttons at its left and a slider below.
    auto *cell = new QWidget(chartBox_);
    cell->setObjectName(objectName + "_Cell");
    auto *grid = new QGridLayout(cell);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    auto *c = new TResultChart(objectName, yTitle, cell);
    // A page too low for its charts scrolls rather than squeeze their axes to a label or two.
    c->setMinimumHeight(kvgui::ReadableChartHeight);
    grid->addWidget(c, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    chartBox_->layout()->addWidget(cell);
    charts_.push_back(c);
    return c;
}

QWidget *TResultPage::AddAxisButtons(TResultChart *chart, const QString &upperName,
                                     const QString &resetName, const QString &lowerName,
                                     TResultChart::Side side) {
    QWidget *strip = chart->AxisButtons(upperName, resetName, lowerName, side);
    // Buttons for the left axis go into grid column 0, others into column 2, on either side of the
    // chart.
    if (auto *grid = qobject_cast<QGridLayout *>(chart->parentWidget()->layout()))
        grid->addWidget(strip, 0, side == TResultChart::Side::Left ? 0 : 2);
    return strip;
}

// Gives the chart a slider of its own and hides the common one with its value line. The range
// stays 0 to 0 until SetTable sets it, so the slider should be added before the table, or it
// remains at 0 until it is fitted.
QScrollBar *TResultPage::AddChartSlider(TResultChart *chart, const QString &sliderName) {
    auto *s = new QScrollBar(Qt::Horizontal, chart->parentWidget());
    s->setObjectName(sliderName);
    s->setPageStep(24);
    s->setToolTip(" Press <SHIFT> to syncronize the sliders ");
    s->setRange(0, 0);
    s->installEventFilter(this);
    if (auto *grid = qobject_cast<QGridLayout *>(chart->parentWidget()->layout()))
        grid->addWidget(s, 1, 1);
    chartSliders_.push_back({chart, s});
    connect(s, &QScrollBar::valueChanged, this, [this, chart] { onChartSlider(chart); });
    slider_->hide();
    value_->hide();
    return s;
}

QScrollBar *TResultPage::ChartSlider(const TResultChart *chart) const {
    for (const ChartSlot &c : chartSliders_)
        if (c.chart == chart)
            return c.slider;
    return nullptr;
}

// The data row at the chart's slider. The slider can stand before or after the data, so its
// position is brought to the nearest row; with no slider or no data the answer is 0, which then
// need not be an existing row.
int TResultPage::ChartRow(const TResultChart *chart) const {
    const QScrollBar *s = ChartSlider(chart);
    const int rows = Table() ? Table()->DataRows() : 0;
    if (!s || rows == 0)
        return 0;
    return std::clamp(s->value(), 0, rows - 1);
}

// Turns the chart's visible time span, in days, into slider positions. With one step an hour, a
// first row at X = 2 and an axis from 2 to 9, h0 is 0, lo is 48 - 49 = -1 and hi is 216 - 49 + 2,
// a hair below 169 and cut to 168. Position 168 is the row at X = 9, seven days after the first.
std::pair<int, int> TResultPage::SliderRange(const TResultChart *chart) const {
    const kv::ResultTable *t = Table();
    if (!t || t->DataRows() == 0)
        return {0, 0};
    // Positions count the steps from the first data row's time; 49.000000000000085 hours is
    // the date of 1 January 01:00 as the date scale keeps it (2.04166666666667 days).
    const Real n = stepsPerHour_;
    const Real h0 = 24 * (t->X(0) - 2);
    const Real c = 49.000000000000085L;
    const Real xmin = chart->RangeFrom(), xmax = chart->RangeTo();
    const auto lo = static_cast<long long>(n * 24 * xmin - n * c - n * h0);
    const auto hi = static_cast<long long>(n * 24 * xmax - n * c - n * h0 + n + 1);
    // The upper end never falls below the lower one, so the slider gets a proper range even for an
    // axis of no width.
    return {static_cast<int>(lo), static_cast<int>(std::max(lo, hi))};
}

void TResultPage::onChartSlider(TResultChart *chart) {
    QScrollBar *s = ChartSlider(chart);
    // rangeBusy_ is set while FitSlider changes a range, and a position changed by that must not
    // start this again.
    if (!s || rangeBusy_)
        return;
    // Setting another slider runs this method for that one too, while sync_ is still on. The test
    // for equal positions ends the round: a slider that already agrees is left alone.
    if (*sync_)
        for (const ChartSlot &other : chartSliders_)
            if (other.slider != s && other.slider->value() != s->value()) {
                const int keep = s->value();
                other.slider->setValue(keep);
            }
    // The range follows the chart's time axis as it is now (after a zoom or a reset).
    FitSlider(s, chart);
    const kv::ResultTable *t = Table();
    if (!t || t->DataRows() == 0) {
        // Without data there is no time to mark, and NaN is passed in place of one.
        chart->SetCursor(std::numeric_limits<qreal>::quiet_NaN());
        return;
    }
    const int row = ChartRow(chart);
    chart->SetCursor(static_cast<qreal>(t->X(row)));
    emit chartRowChanged(chart, row);
}

// Lets the given keys, pressed on the common slider, work on the chart. The event filter goes on
// at the first call; a later call replaces chart, condition and keys.
void TResultPage::SendSliderKeysTo(TResultChart *chart, std::function<bool()> results,
                                   const QString &keys) {
    slider_->setToolTip(SliderKeysHint);
    if (!sliderKeysChart_)
        slider_->installEventFilter(this);
    sliderKeysChart_ = chart;
    sliderKeysResults_ = std::move(results);
    sliderKeys_ = keys;
}

// Ties the row position to the shared lb_Loop and to the table. Each move of the slider stores its
// position there, a double click on the chart goes back to the stored position if results() allows
// it, and a cell made current moves the slider to its row. A text that is no number leaves the
// slider where it is.
void TResultPage::ShareCursor(TResultChart *chart, std::function<bool()> results) {
    connect(slider_, &QScrollBar::valueChanged, this,
            [](int position) { kv::Shared().lb_Loop = std::to_string(position); });
    connect(chart, &TResultChart::doubleClicked, this, [this, results = std::move(results)] {
        if (!results())
            return;
        if (const auto loop = kv::ParseInt(kv::Shared().lb_Loop))
            slider_->setValue(static_cast<int>(*loop));
    });
    // The connection is to the selection model the view has now; giving the view another model
    // would replace that and end the connection.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                const kv::ResultTable *t = Table();
                // Title rows have no data row and are passed over. With 2 title rows, table row 5
                // sets position 3.
                if (t && current.isValid() && current.row() >= t->TitleRows())
                    slider_->setValue(current.row() - t->TitleRows());
            });
}

// Handles the keys of the sliders before the sliders see them. Returning true uses up the key, so
// it does not also move the slider; whatever is not handled goes on to the base class.
bool TResultPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == slider_) {
        if (event->type() == QEvent::KeyPress && sliderKeysChart_) {
            const QString t = static_cast<QKeyEvent *>(event)->text();
            // A listed key is used up even when the chart does not get it, because there are no
            // results or the position lies before the data.
            if (t.size() == 1 && sliderKeys_.contains(t)) {
                if (sliderKeysResults_() && slider_->value() >= 0)
                    QApplication::sendEvent(sliderKeysChart_, event);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (auto *slider = qobject_cast<QScrollBar *>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Qt counts the Shift key in the modifiers of its own press, so holding Shift alone is
            // enough to turn synchronizing on. The release of any key turns it off again.
            if (key->modifiers() & Qt::ShiftModifier)
                *sync_ = true;
            // The chart's keys work on its slider as well, from a position in the data on.
            const QString t = key->text();
            if (t.size() == 1 && QString(ChartKeys).contains(t))
                for (const ChartSlot &c : chartSliders_)
                    if (c.slider == slider) {
                        if (slider->value() >= 0)
                            QApplication::sendEvent(c.chart, event);
                        return true;
                    }
        } else if (event->type() == QEvent::KeyRelease) {
            *sync_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The series of one table share a single TTableRows, made anew when the page has another table.
// Series filled earlier keep the rows they were given, and so the old table, until they are filled
// again.
void TResultPage::FillSeriesFromColumn(TResultChart *chart, int series, int column) {
    if (!rows_ || rows_->Table() != Table())
        rows_ = std::make_shared<const TTableRows>(model_->SharedTable());
    chart->SetSeriesPoints(series, rows_->Column(column));
}

QLabel *ResultCaptionStrip(const QString &objectName, const QString &text, QWidget *parent) {
    auto *strip = new QLabel(text, parent);
    strip->setObjectName(objectName);
    strip->setAutoFillBackground(true);
    strip->setContentsMargins(6, 2, 6, 2);
    return strip;
}

// Puts a caption above the table and one above the charts. The cast relies on the vertical layout
// made in the constructor, and each place is looked up just before inserting, since the first
// caption moves the widgets after it.
void TResultPage::AddViewCaptions(const QString &chartName) {
    auto *lay = static_cast<QVBoxLayout *>(layout());
    tableCaption_ = ResultCaptionStrip("Panel28", " Numerical Results ", this);
    lay->insertWidget(lay->indexOf(view_), tableCaption_);
    chartCaption_ = ResultCaptionStrip(chartName, "Graphical Results", this);
    lay->insertWidget(lay->indexOf(chartBox_), chartCaption_);
    // The captions follow whichever view is shown at this moment; from then on ShowTable and
    // ShowCharts switch them.
    tableCaption_->setVisible(!view_->isHidden());
    chartCaption_->setVisible(!chartBox_->isHidden());
}

void TResultPage::ShowTable() {
    chartBox_->hide();
    view_->show();
    // Both captions are made together in AddViewCaptions, so testing one is enough; a page without
    // captions skips this.
    if (tableCaption_) {
        chartCaption_->hide();
        tableCaption_->show();
    }
}

void TResultPage::ShowCharts() {
    view_->hide();
    chartBox_->show();
    if (tableCaption_) {
        tableCaption_->hide();
        chartCaption_->show();
    }
}

// isHidden tells whether the view itself was hidden, so the answer is right even while the page is
// not on the screen, when isVisible would be false.
bool TResultPage::TableShown() const { return !view_->isHidden(); }

// The slider limits the row to its range and, if the position changes, runs onSlider, which
// updates values, cursors and table.
void TResultPage::SetRow(int dataRow) { slider_->setValue(dataRow); }

// The raw position: when the slider follows a chart's axis it may be negative or lie past the last
// row.
int TResultPage::Row() const { return slider_->value(); }

QString TResultPage::ValueText() const { return value_->text(); }

void TResultPage::FitSliderToChart() {
    if (sliderChart_ && !rangeBusy_)
        FitSlider(slider_, sliderChart_);
}

// Gives the slider the range of the chart's time axis without any signal. A position inside the
// new range is kept, and one outside ends at the nearer limit. rangeBusy_ tells onChartSlider and
// FitSliderToChart that a fit is under way.
void TResultPage::FitSlider(QScrollBar *s, const TResultChart *chart) {
    rangeBusy_ = true;
    const QSignalBlocker block(s);
    const auto [lo, hi] = SliderRange(chart);
    const int keep = s->value();
    s->setRange(lo, hi);
    s->setValue(keep);
    rangeBusy_ = false;
}

// Shows one data row everywhere: its values in the line below, its time as the cursor of each
// chart, and the row itself in the table. The range is fitted first, as the chart may have been
// zoomed since the last move.
void TResultPage::onSlider(int row) {
    FitSliderToChart();
    const kv::ResultTable *t = Table();
    if (!t || t->DataRows() == 0) {
        value_->clear();
        for (TResultChart *c : charts_)
            c->SetCursor(std::numeric_limits<qreal>::quiet_NaN());
        return;
    }
    // A following slider reaches past the data at both ends of the time axis.
    row = std::clamp(row, 0, t->DataRows() - 1);
    // The table's rows include the titles, while slider and X() count data rows alone: with 2
    // title rows, data row 0 is table row 2.
    const int tr = t->TitleRows() + row;
    QStringList parts;
    for (int c = 0; c < t->Columns(); ++c) {
        const QString title = QString::fromStdString(t->Cell(0, c));
        // Label columns appear as their bare text; the others as title and value, the title being
        // taken from the first row.
        QString part = c < t->LabelColumns()
                           ? QString::fromStdString(t->Cell(tr, c)).trimmed()
                           : title + " = " + QString::fromStdString(t->Cell(tr, c)).trimmed();
        // A name and its value stay on one line.
        parts << part.replace(' ', QChar::Nbsp);
    }
    // The spaces between the parts are ordinary ones, so these are the places where the line may
    // wrap.
    value_->setText(parts.join("   "));
    const qreal x = static_cast<qreal>(t->X(row));
    for (TResultChart *c : charts_)
        c->SetCursor(x);
    // The first row keeps the title rows in view.
    if (TableShown() && row > 0)
        view_->scrollTo(model_->index(tr, 0));
}

// The cells as text for the clipboard: a tab after each cell, the last one included, and CR LF
// after each row. The owner's extra title lines are put before the whole table, not before a
// selection.
QString TResultPage::TableText(bool selectionOnly) const {
    const kv::ResultTable *t = Table();
    if (!t)
        return {};
    int r0 = 0, r1 = t->Rows() - 1, c0 = 0, c1 = t->Columns() - 1;
    if (selectionOnly) {
        const QModelIndexList sel = view_->selectionModel()->selectedIndexes();
        if (sel.isEmpty())
            return {};
        // The selection is widened to the rectangle around it. Starting from the extremes, the
        // first cell sets all four bounds: cells (2, 1) and (4, 3) alone give rows 2 to 4 and
        // columns 1 to 3, nine cells in all.
        r0 = c0 = std::numeric_limits<int>::max();
        r1 = c1 = -1;
        for (const QModelIndex &i : sel) {
            r0 = std::min(r0, i.row());
            r1 = std::max(r1, i.row());
            c0 = std::min(c0, i.column());
            c1 = std::max(c1, i.column());
        }
    }
    QString out;
    if (!selectionOnly && copyTitles_)
        for (const QString &line : copyTitles_())
            out += line + "\r\n";
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c)
            out += QString::fromStdString(t->Cell(r, c)) + '\t';
        out += "\r\n";
    }
    return out;
}

void TResultPage::CopyTable(bool selectionOnly) {
    QApplication::clipboard()->setText(TableText(selectionOnly));
}

// One column, a cell to a line: the title rows, then all data rows. If columnTitleRows_ names
// rows, those are written as titles in its order, in place of all title rows.
QString TResultPage::ColumnText(int column) const {
    const kv::ResultTable *t = Table();
    if (!t || column < 0 || column >= t->Columns())
        return {};
    QString out;
    if (columnTitleRows_.empty()) {
        for (int r = 0; r < t->TitleRows(); ++r)
            out += QString::fromStdString(t->Cell(r, column)) + "\r\n";
    } else {
        for (int r : columnTitleRows_)
            out += QString::fromStdString(t->Cell(r, column)) + "\r\n";
    }
    for (int r = t->TitleRows(); r < t->Rows(); ++r)
        out += QString::fromStdString(t->Cell(r, column)) + "\r\n";
    return out;
}

// The column's hourly means under its titles, or an empty text when the column holds labels, does
// not exist or gives no means.
QString TResultPage::HourlyMeansText(int column) const {
    const kv::ResultTable *t = Table();
    if (!t || column < t->LabelColumns() || column >= t->Columns())
        return {};
    const std::vector<Real> means = kv::HourlyMeans(*t, column, stepsPerHour_);
    if (means.empty())
        return {};
    const int titles = t->TitleRows();
    QString out;
    // Without named rows the last two title rows head the column, so the table must have at least
    // two of them.
    if (columnTitleRows_.empty())
        out = QString::fromStdString(t->Cell(titles - 2, column)) + "\r\n" +
              QString::fromStdString(t->Cell(titles - 1, column)) + "\r\n";
    else
        for (int r : columnTitleRows_)
            out += QString::fromStdString(t->Cell(r, column)) + "\r\n";
    for (Real m : means)
        out += QString::fromStdString(kv::FixedText(m, 10, 2)) + "\r\n";
    return out;
}

// Evaluates a column as the given word says and returns the text to show. It also stores the
// matching title in evalTitle_, which stays as it was when the result is empty.
QString TResultPage::EvaluationText(int column, const QString &word) const {
    const kv::ResultTable *t = Table();
    if (!t || column < t->LabelColumns() || column >= t->Columns())
        return {};
    const bool extreme = word == "MAX" || word == "MIN";
    // MAX and MIN start one row later than the others: with 3 title rows, at table row 4 instead
    // of 3.
    const int first = t->TitleRows() + (extreme ? 1 : 0);
    // Column 2 holds the flags of every table; a page may name further flag columns (those of
    // a second zone).
    const auto note =
        EvaluateGridColumn([t](int row, int col) { return t->Cell(row, col); }, t->Rows(), column,
                           word.toStdString(), first, column == 2 || IsFlagColumn(column));
    if (!note)
        return {};
    evalTitle_ = note->title;
    return QString::fromStdString(note->text);
}

bool TResultPage::IsFlagColumn(int column) const {
    return column >= 0 &&
           std::find(flagColumns_.begin(), flagColumns_.end(), column) != flagColumns_.end();
}

// Sum, mean and extremes over the data rows, leaving out values that are not finite: 2, NaN and 4
// give count 2, sum 6 and mean 3. The column is not checked, so the caller must pass one the table
// has.
TResultPage::ColumnStats TResultPage::EvaluateColumn(int column) const {
    ColumnStats s;
    const kv::ResultTable *t = Table();
    if (!t)
        return s;
    for (int r = 0; r < t->DataRows(); ++r) {
        const Real v = t->Value(r, column);
        if (!std::isfinite(static_cast<double>(v)))
            continue;
        // The first finite value starts both extremes; starting from 0 would give a wrong maximum
        // for a column of negative values.
        if (s.Count == 0)
            s.Max = s.Min = v;
        s.Sum += v;
        s.Max = std::max(s.Max, v);
        s.Min = std::min(s.Min, v);
        ++s.Count;
    }
    // With no finite value there is nothing to divide by, and Count stays 0, which tells the
    // caller that the other numbers mean nothing.
    if (s.Count)
        s.Mean = s.Sum / s.Count;
    return s;
}

// Renames the menu's objects from the names derived from the table name to a fixed set. It finds
// them by the prefix transGrid, so it works on a page whose table has that name and does nothing
// on others. Names not listed, such as that of the selection copy, stay as they are.
void TResultPage::UseEditorTableNames(const char *hourlyMeansName, bool popupName) {
    const std::pair<const char *, const char *> names[] = {
        {"transGrid_CopyAll", "MenuItem3"},
        {"transGrid_CopyColumn", "MenuItem4"},
        {"transGrid_CopyHourlyMeans", hourlyMeansName},
        {"transGrid_Evaluation", "Evaluation1"},
        {"transGrid_MEAN", "mi_MeanVal"},
        {"transGrid_MEAN+", "mi_MeanPositive"},
        {"transGrid_MEAN-", "mi_MeanNegative"},
        {"transGrid_SUM+", "mi_SumPositive"},
        {"transGrid_SUM-", "mi_SumNegative"},
        {"transGrid_MAX", "mi_Max"},
        {"transGrid_MIN", "mi_Min"}};
    if (popupName)
        if (QObject *o = findChild<QObject *>("transGrid_Popup"))
            o->setObjectName("ZAcopyGrid_TQ");
    for (const auto &name : names)
        for (QObject *o : findChildren<QObject *>(name.first))
            o->setObjectName(name.second);
}

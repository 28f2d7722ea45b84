#pragma once
// The result page every editor with run results shares: a table view over a core result table
// (cells formatted when they are drawn), charts of its columns against time with a time cursor,
// a slider that moves the cursor and shows the values at it, zoom keys and the menus of both.
#include <QAbstractTableModel>
#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/results/ResultTable.h"
#include "gui/ChartReduce.h"

class QCategoryAxis;
class QLabel;
class QLineSeries;
class QAreaSeries;
class QAbstractSeries;
class QMenu;
class QAction;
class QScrollBar;
class QTableView;
class QValueAxis;

// A table model over a core result table; it keeps no texts of its own.
class TResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TResultTableModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void SetTable(std::shared_ptr<const kv::ResultTable> table);
    const kv::ResultTable *Table() const { return table_.get(); }
    const std::shared_ptr<const kv::ResultTable> &SharedTable() const { return table_; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The ground of the title rows and label columns.
    void SetFixedColour(const QColor &colour);
    // A cell of the title rows or label columns.
    bool IsFixed(const QModelIndex &index) const;

private:
    std::shared_ptr<const kv::ResultTable> table_;
    QColor fixed_ = QColor(217, 220, 230);
};

// Draws a silver frame along the borders of the fixed cells of a table (the cells `fixed`
// names) after their ordinary drawing.
class TFixedCellFrames : public QStyledItemDelegate {
public:
    TFixedCellFrames(std::function<bool(const QModelIndex &)> fixed, QObject *parent)
        : QStyledItemDelegate(parent), fixed_(std::move(fixed)) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    std::function<bool(const QModelIndex &)> fixed_;
};

// The data rows of a result table as a chart's series read them, where the table lies: a chart
// keeps no copy of a run's steps. Each series is a column, read over the data rows first .. end;
// the columns of one rows object are read in one walk of its rows. A cell that holds no number is
// not drawn.
class TTableRows : public kvgui::SeriesRows, public std::enable_shared_from_this<TTableRows> {
public:
    // What the chart draws of a cell (the table's Value unless given).
    using CellValue = std::function<Real(int dataRow, int column)>;
    // Every column of a data row at once, for a table that computes a row's cells together: a
    // walk of several columns then forms each row once.
    using RowValues = std::function<void(int dataRow, std::vector<Real> &values)>;
    // `end` below 0: every data row.
    explicit TTableRows(std::shared_ptr<const kv::ResultTable> table, int first = 0, int end = -1,
                        CellValue value = {}, RowValues row = {});
    const kv::ResultTable *Table() const { return table_.get(); }
    // A column's points (none for a column the table lacks).
    std::shared_ptr<const kvgui::SeriesPoints> Column(int column) const;
    void PointsAt(std::size_t k, const std::vector<int> &places, QPointF *points) const override;
    std::size_t Size() const { return static_cast<std::size_t>(end_ - first_); }
    QPointF Point(std::size_t k, int column) const;

private:
    std::shared_ptr<const kv::ResultTable> table_;
    int first_, end_;
    CellValue value_;
    RowValues row_;
    mutable std::vector<Real> rowValues_;
};

// A chart of result series against time: black ground, dark green grid, legend on the right,
// a time axis in days on the results' date scale (2.0 = 1 January 00:00 of a year without leap
// day) ticked at month, week, day or hour boundaries and value axes with round steps, line series
// by index on the left or the right value axis and a cursor series (a vertical line at the slider's
// time, not in the legend). The right axis is shown only while a series uses it.
class TResultChart : public QChartView {
    Q_OBJECT
public:
    enum class Side { Left, Right };

    TResultChart(const QString &objectName, const QString &yTitle, QWidget *parent = nullptr);

    // Adds a line series (or, with `area`, an area under a line) and returns its index.
    int AddSeries(const QString &title, const QColor &colour, bool area = false);
    // The same on a chosen value axis.
    int AddSeries(const QString &title, const QColor &colour, Side side, bool area = false);
    // Moves a series to the other value axis (the right axis appears with its first series).
    void SetSeriesSide(int index, Side side);
    Side SeriesSide(int index) const { return sides_[static_cast<size_t>(index)]; }
    bool RightAxisUsed() const;
    int SeriesCount() const { return static_cast<int>(lines_.size()); }
    // The drawn line of a series, holding the points last set.
    QLineSeries *Line(int index) const;
    // Sets a series' values (days on the date scale as x). The line takes them with one replace
    // when the chart is next drawn or its line is asked for, so that a fill followed by new axis
    // ranges lays every line out once. A long series is drawn for the time range shown, reduced
    // to the first, smallest, largest and last value under each column a chart can show.
    void SetSeries(int index, const QList<QPointF> &daysAndValues);
    // The same read where the points lie (a run's series): the chart keeps no copy of them.
    void SetSeriesPoints(int index, std::shared_ptr<const kvgui::SeriesPoints> daysAndValues);
    // The values last set of a series.
    const kvgui::SeriesPoints &Points(int index) const {
        return *values_[static_cast<size_t>(index)];
    }
    // The series' menu item is ticked exactly when `visible`; the series is drawn while its item
    // is ticked and its value axis is switched on.
    void SetSeriesVisible(int index, bool visible);
    bool SeriesVisible(int index) const;
    // A series that keeps its state when its value axis is switched off (a marker series that
    // only shares the axis' scale).
    void SetSeriesKeptWithAxis(int index, bool kept);
    // Drawn now (ticked and its axis on).
    bool SeriesShown(int index) const;
    void SetSeriesTitle(int index, const QString &title);
    // A fixed caption of a series' menu item, which later titles no longer change.
    void SetSeriesItemText(int index, const QString &text);
    // The value marks of a series: each point's value written beside it.
    void SetSeriesMarksVisible(int index, bool visible);
    bool SeriesMarksVisible(int index) const;
    // Places the cursor at a time (days) across the current value range; hides it for NaN.
    void SetCursor(qreal days);
    // The text the cursor's marks read (the weekday and time of its row).
    void SetCursorLabel(const QString &label);
    qreal Cursor() const { return cursor_; }
    // The time range shown (days), and the full range it returns to.
    void SetTimeRange(qreal fromDays, qreal toDays);
    void SetFullRange(qreal fromDays, qreal toDays);
    // The full range spans the table's data rows and the chart zooms out to it; an empty table
    // leaves the time axis as it is.
    void ShowWholeTable(const kv::ResultTable &table);
    qreal RangeFrom() const { return from_; }
    qreal RangeTo() const { return to_; }
    // Zoom keys: '+' halves, '-' doubles the time range around the cursor; Home shows all.
    void ZoomIn();
    void ZoomOut();
    void ZoomAll();
    // Fits each value axis that is not held by its buttons to its visible series.
    void FitValues();
    QLineSeries *CursorSeries() const { return cursorSeries_; }
    // Digit keys: the time axis shows the cursor's time +/- 2 days 1 hour times the key's factor
    // ("1" 0.5 ... "0" 5); without a cursor, or past the year's end, the chart is reset instead.
    // False for a key that is no digit.
    bool ZoomAroundCursor(QChar digit);
    // Half the time window of digit key 0 .. 9, in days.
    static qreal ZoomHalfWidth(int digit);
    // A digit key of this chart zooms by another factor of the 49 hours (an editor's own table).
    void SetZoomFactor(int digit, qreal factor) { zoomFactor_[digit] = factor; }
    // The axis buttons: an end of a value axis moved by a step, the step between its ticks
    // unless a fixed step is set (the axis then stays where it was put). On an empty or inverted
    // range the upper-end buttons give the time axis and that value axis back to automatic scaling
    // (with SetEmptyRangeKeepsAxis(true) the value axis stays as it is), the lower-end buttons
    // do nothing.
    void MoveAxisEnd(Side side, bool upperEnd, bool up);
    void MoveValueAxisEnd(bool upperEnd, bool up) { MoveAxisEnd(Side::Left, upperEnd, up); }
    void SetAxisStep(Side side, qreal step) { step_[Index(side)] = step; }
    // A value axis set to a range by the owner; it stays there until a reset.
    void SetAxisRange(Side side, qreal lo, qreal hi);
    void SetEmptyRangeKeepsAxis(bool keep) { emptyKeepsAxis_ = keep; }
    // Time axis and both value axes back to automatic scaling, the zoom undone.
    void ResetAxes();
    bool ValueAxisManual() const { return manual_[0]; }
    bool AxisManual(Side side) const { return manual_[Index(side)]; }
    qreal ValueMin() const;
    qreal ValueMax() const;
    qreal AxisMin(Side side) const;
    qreal AxisMax(Side side) const;
    QValueAxis *ValueAxis(Side side) const { return side == Side::Left ? axisY_ : axisR_; }
    void SetAxisTitle(Side side, const QString &title);
    // A strip of the axis buttons for one value axis: upper-end pair, reset and lower-end pair,
    // by the given names (the pairs' arrows are name + "Up" and name + "Down"). The right
    // axis' strip shows only while the right axis is used.
    QWidget *AxisButtons(const QString &upperName, const QString &resetName,
                         const QString &lowerName, Side side = Side::Left);
    // Switching a value axis off hides its series, greys their menu items and hides its grid
    // lines; switching it on again shows the ticked series. The menu items ("SHOW LEFT AXIS",
    // "SHOW RIGHT AXIS") are offered while the right axis is used.
    void SetAxisShown(Side side, bool shown);
    bool AxisShown(Side side) const { return axisShown_[Index(side)]; }
    QAction *AxisAction(Side side) const { return axisAction_[Index(side)]; }
    // Key "y": both axes -> left only -> right only -> both.
    void CycleAxes();
    // Black ground with a lime cursor, or white with a green one.
    void ToggleBackground();
    bool BlackBackground() const { return black_; }
    // The legend, and the chart's right margin (per cent of its width) with and without it.
    void SetLegendVisible(bool visible);
    bool LegendVisible() const;
    void SetLegendMargins(int shownPercent, int hiddenPercent);
    int RightMarginPercent() const;
    // The title of the time axis (the slider writes the cursor's hour into it).
    void SetTimeTitle(const QString &title);
    // Menu items: the background switch (as key "b"), the legend switch (as key "l"; an owner
    // that listens to legendKeyPressed switches the legends of its charts together, otherwise
    // the chart switches its own) and the value display, which shows the value of the line
    // under the mouse in a label beside it (editors name it lb_SeriesValue).
    QAction *BackgroundAction() const { return background_; }
    QAction *LegendAction() const { return legend_; }
    QAction *ValuesAction() const { return valuesAction_; }
    QLabel *ValueLabel() const { return valueLabel_; }
    // How many characters of the series title the value label shows (7 by default).
    void SetValueTitleChars(int chars) { valueTitleChars_ = chars; }
    // The value display at a point of the view: the first shown series (index order) whose line
    // passes within a few pixels, -1 for none; the label's text follows.
    int SeriesAt(const QPoint &viewPos, qreal *value = nullptr) const;
    void ShowValueAt(const QPoint &viewPos);
    // Where a data point of a series is drawn, in view coordinates.
    QPoint ViewPosition(int index, const QPointF &daysAndValue) const;
    QMenu *Popup() const { return popup_; }
    // The chart's menu items that switch a series (index i), and copy.
    QAction *SeriesAction(int index) const { return actions_[static_cast<size_t>(index)]; }
    QAction *CopyAction() const { return copy_; }
    // A picture of the chart: the platform offers no vector picture format for the clipboard.
    void CopyToClipboard();

signals:
    // Key "l": the owner switches the legends (of all its charts alike).
    void legendKeyPressed();
    void doubleClicked();
    // After the background switch (owners recolour their white series and labels).
    void backgroundChanged(bool black);
    // After a value axis was switched on or off.
    void axisShownChanged(TResultChart::Side side, bool shown);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static size_t Index(Side side) { return side == Side::Left ? 0 : 1; }
    // The constructor's pieces, in the order it builds them.
    QChart *BuildBlackChart();
    void BuildAxes(QChart *chart, const QString &yTitle);
    void BuildCursorSeries(QChart *chart);
    void BuildPopup(const QString &objectName);
    void BuildViewSwitches(const QString &objectName);
    void BuildAxisSwitches(const QString &objectName);
    void BuildValueDisplay(const QString &objectName);
    // Hands the shown lines whose values changed their points (and line `asked`, shown or not).
    void ApplyNewValues(int asked = -1) const;
    QAbstractSeries *Shown(int index) const { return shown_[static_cast<size_t>(index)]; }
    void ApplySeries(int index);
    void ApplyRightAxis();
    void ApplyMargins();
    void ApplyGrid();
    // Ticks on the time axis for the present range, as many as its length holds.
    void ApplyTimeTicks();
    // The most steps a value axis of the present height holds.
    int ValueSteps() const;
    void StyleValueLabel(const QColor &text);
    QAction *background_ = nullptr, *legend_ = nullptr, *valuesAction_ = nullptr;
    QAction *axisAction_[2] = {nullptr, nullptr};
    // The separators before the left axis' group, the right axis' group and the closing items;
    // a series' item goes at the end of its axis' group.
    QAction *groupEnd_[3] = {nullptr, nullptr, nullptr};
    QLabel *valueLabel_ = nullptr;
    QString hint_;
    QPoint mouse_;
    bool manual_[2] = {false, false};
    bool axisShown_[2] = {true, true};
    qreal step_[2] = {0, 0};
    bool emptyKeepsAxis_ = false;
    bool black_ = true;
    int legendShownMargin_ = 3, legendHiddenMargin_ = 5;
    int valueTitleChars_ = 7;
    std::vector<QLineSeries *> lines_;
    // The colour each series was given; pure blue draws lighter on the black ground.
    std::vector<QColor> colours_;
    void ColourSeries(std::size_t index);
    std::vector<QAbstractSeries *> shown_;
    std::vector<Side> sides_;
    std::vector<bool> keptWithAxis_;
    std::vector<QAction *> actions_;
    std::vector<bool> itemTextFixed_;
    std::vector<std::shared_ptr<const kvgui::SeriesPoints>> values_;
    // The least and greatest value of each series and its line over its whole range, kept from
    // the first walk of all its rows (a fit or a drawing) for every later one over them.
    mutable std::vector<std::optional<std::pair<qreal, qreal>>> extremes_;
    mutable std::vector<std::optional<QList<QPointF>>> wholeLines_;
    // Walks the series `which` as `walks` ask (kvgui::WalkSeries) and keeps what a walk of all
    // of a series' rows found.
    void Walk(const std::vector<size_t> &which, std::vector<kvgui::SeriesWalk> &walks) const;
    // Series whose values their line does not hold yet.
    mutable std::vector<bool> newValues_;
    QLineSeries *cursorSeries_ = nullptr;
    QCategoryAxis *axisX_ = nullptr;
    QValueAxis *axisY_ = nullptr;
    QValueAxis *axisR_ = nullptr;
    std::vector<QWidget *> rightStrips_;
    QMenu *popup_ = nullptr;
    QAction *copy_ = nullptr;
    qreal cursor_ = 0;
    qreal zoomFactor_[10] = {5, 0.5, 1, 1.5, 2, 3, 3, 3.5, 4, 4.5};
    qreal from_ = 2, to_ = 367, fullFrom_ = 2, fullTo_ = 367;
};

// A title bar over a result view: a label on a ground of its own, which the form's look gives
// the header colour by its name.
QLabel *ResultCaptionStrip(const QString &objectName, const QString &text, QWidget *parent);

// Table, charts, slider and value display over one result table.
class TResultPage : public QWidget {
    Q_OBJECT
public:
    // `tableName` and `sliderName` are the objectNames of the table and the slider.
    TResultPage(const QString &tableName, const QString &sliderName, QWidget *parent = nullptr);

    // Shows a table; the charts are filled by the owner (it knows which columns go where).
    void SetTable(std::shared_ptr<const kv::ResultTable> table);
    const kv::ResultTable *Table() const { return model_->Table(); }
    // The columns of heating and cooling flags ("H", "C", "-"): on them the evaluation offers
    // only the counts of the flags, under their own captions, and no hourly means.
    void SetFlagColumns(std::vector<int> columns) { flagColumns_ = std::move(columns); }
    bool IsFlagColumn(int column) const;
    // A chart below the table, or in place of it (ShowCharts).
    TResultChart *AddChart(const QString &objectName, const QString &yTitle);
    TResultChart *Chart(int i) const { return charts_[static_cast<size_t>(i)]; }
    // A time slider of its own under a chart: its position p selects data row p (positions
    // below 0 the first row, above the last the last row), its range follows the chart's time
    // axis at each move, and while Shift is held on it the other charts' sliders follow it.
    // The page's own slider then hides.
    QScrollBar *AddChartSlider(TResultChart *chart, const QString &sliderName);
    // The chart's axis buttons at its left edge, or for the right axis at its right edge
    // (TResultChart::AxisButtons).
    QWidget *AddAxisButtons(TResultChart *chart, const QString &upperName, const QString &resetName,
                            const QString &lowerName,
                            TResultChart::Side side = TResultChart::Side::Left);
    QScrollBar *ChartSlider(const TResultChart *chart) const;
    // The data row a chart's slider selects.
    int ChartRow(const TResultChart *chart) const;
    // The flag the sliders hold while Shift is pressed on one of them (shared with the owner's
    // other pages when given).
    void SetSyncFlag(bool *flag) { sync_ = flag ? flag : &ownSync_; }
    // The range a chart's slider takes from the chart's present time axis.
    std::pair<int, int> SliderRange(const TResultChart *chart) const;
    // The page's own slider takes its range from this chart's time axis, anew at each move and
    // at FitSliderToChart; positions past the data show the nearest data row.
    void SetSliderFollows(TResultChart *chart) { sliderChart_ = chart; }
    void FitSliderToChart();
    // The chart's keys that also work on a result slider: zoom digits, blank (reset), "b"
    // (background), "l" (legend), "y" (axes); and the slider's hint that names them.
    static constexpr const char *ChartKeys = "0123456789 bly";
    static constexpr const char *SliderKeysHint =
        "  If slider selected: Key [0] - [9] : zoom in  /  Key [space] : reset chart  /  Key [b] "
        ": change background  /  Key [l] : legend on/off  /  Key [y] : show left/right axis   ";
    // The chart's keys `keys` (of the zoom digits, blank, "b", "l", "y") typed on the page's own
    // slider go to `chart` while `results` holds and the slider stands in the data; the slider
    // shows the hint.
    void SendSliderKeysTo(TResultChart *chart, std::function<bool()> results,
                          const QString &keys = ChartKeys);
    // The cursor shared with the other result pages: every move of the page's slider keeps its
    // position as the program's last one, a double click on `chart` returns there while
    // `results` holds, and a data row picked in the table moves the slider to it.
    void ShareCursor(TResultChart *chart, std::function<bool()> results);
    int ChartCount() const { return static_cast<int>(charts_.size()); }
    // The series of a chart from one table column (data rows in order), read where the table lies.
    void FillSeriesFromColumn(TResultChart *chart, int series, int column);
    // Title bars over the charts ("Graphical Results", named `chartName`) and over the table
    // (" Numerical Results ", `Panel28`), each shown with its view.
    void AddViewCaptions(const QString &chartName);
    // View: the table or the charts.
    void ShowTable();
    void ShowCharts();
    bool TableShown() const;

    // Slider position = data row; it moves the cursors and writes the values at the row.
    void SetRow(int dataRow);
    int Row() const;
    QString ValueText() const;

    // The table's copies: every cell followed by a tab, CR LF after each row; the whole table
    // starts with the title lines the owner gives.
    QString TableText(bool selectionOnly) const;
    void SetCopyTitleLines(std::function<QStringList()> lines) { copyTitles_ = std::move(lines); }
    // The title rows a column copy starts with (all title rows by default; the hourly means
    // then take the last two).
    void SetColumnCopyTitleRows(std::vector<int> rows) { columnTitleRows_ = std::move(rows); }
    void CopyTable(bool selectionOnly);
    // Sum, mean, maximum and minimum of the data cells of a column (EvaluateGridColumn).
    struct ColumnStats {
        int Count = 0;
        Real Sum = 0, Mean = 0, Max = 0, Min = 0;
    };
    ColumnStats EvaluateColumn(int column) const;

    // Steps per hour of the table's rows (the hourly means are offered above 1).
    void SetStepsPerHour(int n) { stepsPerHour_ = n; }
    // The ground of the table's title rows and label columns.
    void SetFixedCellColour(const QColor &colour) { model_->SetFixedColour(colour); }
    // The column copies: every row of the column, or its title, unit and hourly means.
    QString ColumnText(int column) const;
    QString HourlyMeansText(int column) const;
    // The evaluation note of a column for one of "MEAN", "MEAN+", "MEAN-", "SUM+", "SUM-", "MAX",
    // "MIN"; the maximum and minimum leave the start state out.
    QString EvaluationText(int column, const QString &word) const;

    QTableView *TableView() const { return view_; }
    QScrollBar *Slider() const { return slider_; }
    QLabel *ValueLabel() const { return value_; }
    TResultTableModel *Model() const { return model_; }
    QMenu *TablePopup() const { return tablePopup_; }
    // Gives the table menu and its items the names the element editors know them by: the menu
    // "ZAcopyGrid_TQ" (when `popupName`), the copies "MenuItem3", "MenuItem4" and
    // `hourlyMeansName`, "Evaluation1" and the evaluation items "mi_MeanVal" ... "mi_Min".
    void UseEditorTableNames(const char *hourlyMeansName, bool popupName = true);

protected:
    // Shift pressed on a chart slider sets the sync flag; any key released clears it. The chart
    // keys on a slider go to its chart.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A chart's own slider selected a data row (the owner writes the values into the titles).
    void chartRowChanged(TResultChart *chart, int dataRow);

private:
    // The constructor's pieces, in the order it builds them.
    void BuildTableView(const QString &tableName);
    void BuildTableMenu(const QString &tableName);
    void BuildTableCopies(const QString &tableName);
    // The evaluation items in the order of their words (the sums fourth and fifth).
    std::vector<QAction *> BuildEvaluationItems(QMenu *eval, const QString &tableName);
    // A right click on the table opens its menu on the column under the mouse.
    void ConnectTableMenu(QMenu *eval, const std::vector<QAction *> &evalItems);
    void BuildChartsAndSlider(const QString &sliderName);
    void onSlider(int row);
    void onChartSlider(TResultChart *chart);
    // A slider's range from the chart's present time axis, its position kept.
    void FitSlider(QScrollBar *s, const TResultChart *chart);
    struct ChartSlot {
        TResultChart *chart;
        QScrollBar *slider;
    };
    std::vector<ChartSlot> chartSliders_;
    bool ownSync_ = false;
    bool *sync_ = &ownSync_;
    bool rangeBusy_ = false;
    TResultChart *sliderChart_ = nullptr;
    TResultChart *sliderKeysChart_ = nullptr;
    std::function<bool()> sliderKeysResults_;
    QString sliderKeys_;
    std::function<QStringList()> copyTitles_;
    std::vector<int> columnTitleRows_;
    TResultTableModel *model_;
    // The shown table's rows as the charts read them.
    std::shared_ptr<const TTableRows> rows_;
    QTableView *view_;
    QWidget *chartBox_;
    QLabel *chartCaption_ = nullptr, *tableCaption_ = nullptr;
    std::vector<TResultChart *> charts_;
    QScrollBar *slider_;
    QLabel *value_;
    QMenu *tablePopup_;
    QAction *means_ = nullptr;
    int stepsPerHour_ = 1;
    int menuColumn_ = -1;
    std::vector<int> flagColumns_;
    mutable std::string evalTitle_ = "NOTE";
};

#pragma once
// The result page every editor with run results shares: a table view over a core result table
// (cells formatted when they are drawn), charts of its columns against time with a time cursor,
// a slider that moves the cursor and shows the values at it, zoom keys and the menus of both.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/results/ResultTable.h"
#include "gui/ChartReduce.h"
#include "gui/TextWidths.h"
#include "gui/results/ResultChart.h"

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QTableView;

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
    // `measureInPieces`: the columns beyond the first few keep their least width until
    // NextMeasurePiece measures them, a few at a call (a table of many zones has thousands).
    void SetTable(std::shared_ptr<const kv::ResultTable> table, bool measureInPieces = false);
    // Measures the next columns a SetTable in pieces left; false when none was left.
    bool NextMeasurePiece();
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
    // The width a column's titles and its first `dataRows` rows need.
    int MeasuredWidth(int column, int dataRows) const;
    // Widens the columns in view to their first week's values, each column once per table, at
    // most `most` of them; true when columns in view were left unmeasured.
    bool MeasureColumnsInView(int most = std::numeric_limits<int>::max());
    mutable TextWidths textWidths_;
    std::vector<bool> weekMeasured_;
    bool measuring_ = false;
    // The first column a SetTable in pieces has left to measure; MeasureInView when only the
    // columns in view are left to be measured over their week; -1 when nothing is left.
    static constexpr int MeasureInView = -2;
    int measureNext_ = -1;
    // The least width of a column, before it is measured.
    int LeastWidth(int column) const;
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

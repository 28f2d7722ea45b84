#pragma once
// The chart every result page shares: result series against time with a time cursor, zoom keys,
// value axes of round steps and its menu.
#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/results/ResultTable.h"
#include "gui/ChartReduce.h"

class QAbstractSeries;
class QAction;
class QAreaSeries;
class QCategoryAxis;
class QLabel;
class QLineSeries;
class QMenu;
class QValueAxis;

namespace kvgui {
// Adds to `menu` a bold heading, which no click picks, and the separator under it: the result
// chart's and the result page's menus open so.
QAction *AddMenuHeading(QMenu *menu, const QString &text, const QString &objectName);
} // namespace kvgui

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
    // A first show in pieces (a window that lets the user's events through while it refreshes):
    // begins the walk of all rows of the shown series whose points are new and not walked yet
    // (their extremes and, while the chart is in view, their lines over the whole range) and
    // hands it to the caller, who reads
    // its rows in pieces or hands in the rows it forms beside other work. Until EndWholeWalk those
    // series are drawn empty; a fit meanwhile walks them on its own.
    kvgui::WholeSeriesWalk &BeginWholeWalk();
    // What the walk found becomes the fit and the line over the whole range of each series that
    // still shows the points walked, as a walk of the chart's own would have; a fit made
    // meanwhile is made again.
    void EndWholeWalk();
    // A fit asked for in a refresh in pieces (kv::PiecedRefresh) leaves the new long series to a
    // walk of the chart's own: the next `rows` rows of it, and the fit when it ends. False when
    // the chart has no such walk under way.
    bool NextWholeWalkPiece(std::size_t rows);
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
    // The walk under way and the series it walks, by index: handed out by BeginWholeWalk, or the
    // chart's own (read by NextWholeWalkPiece from its next row on).
    std::unique_ptr<kvgui::WholeSeriesWalk> wholeWalk_;
    std::vector<size_t> wholeWalked_;
    bool ownWalk_ = false;
    std::size_t wholeWalkNext_ = 0;
    // A fit left series to the walk: it is made again when the walk ends.
    bool fitOwed_ = false;
    // Begins a walk of the shown series with more than `longerThan` points of which nothing is
    // known; false (and none) when there is no such series and `longerThan` is not 0.
    bool StartWholeWalk(std::size_t longerThan);
    bool UnderWholeWalk(size_t i) const;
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

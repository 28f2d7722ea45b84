/*
 * Keeps a time chart's series, two value axes, time cursor, popup menu and mouse readout in step.
 * Points handed in are held and flagged, and a line is filled from them when the chart is next
 * painted or that line is asked for. Ranges are a separate step: new points leave the axes alone
 * until FitValues reads the extremes over the time range shown. Menu, keys and axis buttons end in
 * the same few setters. The per-series vectors share one index, the number AddSeries returns, and
 * what a walk over all rows finds is cached until the series gets new points.
 */
#include "gui/results/ResultChart.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/platform/EditorWindow.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"
#include "gui/results/AxisButtons.h"

namespace kvgui {

// The heading is a disabled action in bold, so it shows in the menu but cannot be chosen. It is
// returned so that the caller can change its text later.
QAction *AddMenuHeading(QMenu *menu, const QString &text, const QString &objectName) {
    QAction *heading = menu->addAction(text);
    heading->setObjectName(objectName);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setEnabled(false);
    menu->addSeparator();
    return heading;
}

} // namespace kvgui

// The order matters: the cursor series attaches to axes that BuildAxes creates, and SetTimeRange
// comes last because it sets ticks on the time axis.
TResultChart::TResultChart(const QString &objectName, const QString &yTitle, QWidget *parent)
    : QChartView(parent) {
    setObjectName(objectName);
    hint_ = " Use right mouse-click for further options ";
    setToolTip(hint_);
    QChart *chart = BuildBlackChart();
    BuildAxes(chart, yTitle);
    BuildCursorSeries(chart);
    BuildPopup(objectName);
    SetTimeRange(from_, to_);
}

QChart *TResultChart::BuildBlackChart() {
    auto *chart = new QChart;
    chart->setBackgroundBrush(Qt::black);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setLabelColor(Qt::gray);
    SetViewChart(this, chart);
    setRenderHint(QPainter::Antialiasing, false);
    // Without a focus policy that takes clicks and tabbing, the key commands in keyPressEvent
    // would not reach the chart.
    setFocusPolicy(Qt::StrongFocus);
    return chart;
}

// Creates the time axis and both value axes and keeps their ticks suited to the plot's size. The
// axes exist before the signal is connected, since adding them to the chart can already change the
// plot area and run the handler.
void TResultChart::BuildAxes(QChart *chart, const QString &yTitle) {
    axisX_ = new QCategoryAxis;
    axisX_->setTitleText("TIME");
    axisY_ = new QValueAxis;
    axisY_->setLabelFormat("%.2f");
    axisY_->setTitleText(yTitle);
    axisR_ = new QValueAxis;
    axisR_->setLabelFormat("%.2f");
    for (QAbstractAxis *a :
         {static_cast<QAbstractAxis *>(axisX_), static_cast<QAbstractAxis *>(axisY_),
          static_cast<QAbstractAxis *>(axisR_)}) {
        a->setLinePenColor(QColor(0, 64, 0));
        a->setGridLineColor(QColor(0, 64, 0));
        a->setLabelsColor(Qt::gray);
        a->setTitleBrush(Qt::gray);
    }
    // The number of ticks follows the axes' lengths, finer again when an axis grows.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        // A value axis gets new ticks only where the round step for the present length differs
        // from the one it has. A resize that changes nothing therefore leaves the ticks as they
        // are.
        ApplyTimeTicks();
        for (QValueAxis *axis : {axisY_, axisR_})
            if (kvgui::RoundTickStep(axis->min(), axis->max(), ValueSteps()) !=
                kvgui::TickStep(axis))
                kvgui::SetNiceTicks(axis, ValueSteps());
    });
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    // The right axis takes no room until a series is put on it.
    chart->addAxis(axisR_, Qt::AlignRight);
    axisR_->setVisible(false);
}

// The cursor is an ordinary two-point line on the time axis and the left value axis, so it has to
// be drawn again whenever the left axis' range changes. Its legend marker is hidden because it is
// no data series.
void TResultChart::BuildCursorSeries(QChart *chart) {
    cursorSeries_ = new QLineSeries;
    cursorSeries_->setName("ScrollBar");
    cursorSeries_->setColor(QColor(0, 255, 0));
    cursorSeries_->setPointLabelsVisible(true);
    cursorSeries_->setPointLabelsColor(QColor(0, 255, 0));
    // Unlabelled until its owner names the row's time: a value there reads as a stray number.
    cursorSeries_->setPointLabelsFormat(QString());
    chart->addSeries(cursorSeries_);
    cursorSeries_->attachAxis(axisX_);
    cursorSeries_->attachAxis(axisY_);
    for (QLegendMarker *m : chart->legend()->markers(cursorSeries_))
        m->setVisible(false);
}

// The order of the calls is the order of the menu. groupEnd_[2] closes the right axis' group and
// must be added straight after the axis switches, as series entries are later inserted before
// these separators.
void TResultChart::BuildPopup(const QString &objectName) {
    popup_ = new QMenu(this);
    popup_->setObjectName(objectName + "_Popup");
    // The menu reads: its heading, the view switches, each axis' switch with its series below
    // it, then the value display and the copy.
    kvgui::AddMenuHeading(popup_, "Chart Data", objectName + "_Heading");
    BuildViewSwitches(objectName);
    BuildAxisSwitches(objectName);
    groupEnd_[2] = popup_->addSeparator();
    BuildValueDisplay(objectName);
    copy_ = new QAction("Copy chart to clipboard", this);
    copy_->setObjectName(objectName + "_Copy");
    connect(copy_, &QAction::triggered, this, &TResultChart::CopyToClipboard);
    popup_->addAction(copy_);
}

void TResultChart::BuildViewSwitches(const QString &objectName) {
    background_ = popup_->addAction("Switch background  <b>");
    background_->setObjectName(objectName + "_Background");
    connect(background_, &QAction::triggered, this, &TResultChart::ToggleBackground);
    legend_ = popup_->addAction("Legend                        <l>");
    legend_->setObjectName(objectName + "_Legend");
    legend_->setCheckable(true);
    legend_->setChecked(true);
    // A checkable action has already flipped its check when it reports the trigger. The flip is
    // taken back first, so the check follows the legend's real state and not the click.
    connect(legend_, &QAction::triggered, this, [this] {
        const QSignalBlocker block(legend_);
        legend_->setChecked(!legend_->isChecked());
        // An owner that listens decides which legends go with this one.
        if (isSignalConnected(QMetaMethod::fromSignal(&TResultChart::legendKeyPressed)))
            emit legendKeyPressed();
        else {
            SetLegendVisible(!LegendVisible());
            legend_->setChecked(LegendVisible());
        }
    });
}

// Each separator stored here stands before its own side's switch and thereby ends the group above
// it. A left series goes in before groupEnd_[1], a right one before groupEnd_[2]. The switches
// stay hidden until ApplyRightAxis finds a series on the right axis.
void TResultChart::BuildAxisSwitches(const QString &objectName) {
    const char *axisTexts[] = {"SHOW LEFT AXIS", "SHOW RIGHT AXIS"};
    const char *axisNames[] = {"_LeftAxis", "_RightAxis"};
    for (Side side : {Side::Left, Side::Right}) {
        groupEnd_[Index(side)] = popup_->addSeparator();
        QAction *a = popup_->addAction(axisTexts[Index(side)]);
        a->setObjectName(objectName + axisNames[Index(side)]);
        a->setCheckable(true);
        a->setChecked(true);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, side](bool on) { SetAxisShown(side, on); });
        axisAction_[Index(side)] = a;
    }
}

// The readout is a label laid over the chart, shown while the menu entry is checked. Its text
// changes with mouse moves, through ShowValueAt.
void TResultChart::BuildValueDisplay(const QString &objectName) {
    valuesAction_ = popup_->addAction("Display values when mouse is over a line");
    valuesAction_->setObjectName(objectName + "_Values");
    valuesAction_->setCheckable(true);
    valueLabel_ = new QLabel(" Move mouse over a line ", this);
    valueLabel_->setObjectName(objectName + "_ValueLabel");
    valueLabel_->setFrameShape(QFrame::Panel);
    valueLabel_->setFrameShadow(QFrame::Sunken);
    StyleValueLabel(QColor(0, 128, 0));
    valueLabel_->hide();
    connect(valuesAction_, &QAction::toggled, this, [this](bool on) {
        valueLabel_->setVisible(on);
        // The label takes the place of the hint while it is shown.
        setToolTip(on ? QString() : hint_);
    });
    // Tracking makes moves arrive with no button pressed; the view's mouse events come through its
    // viewport, so that needs it as well.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

int TResultChart::AddSeries(const QString &title, const QColor &colour, bool area) {
    return AddSeries(title, colour, Side::Left, area);
}

// Adds one entry to each per-series vector and returns their common index. For an area, the line
// holds the points while the area is what the chart shows, so lines_ and shown_ differ for it.
// ApplySeries reads the side and the menu action and must therefore come after those are stored.
int TResultChart::AddSeries(const QString &title, const QColor &colour, Side side, bool area) {
    auto *line = new QLineSeries;
    line->setName(title);
    QAbstractSeries *shown = line;
    if (area) {
        auto *a = new QAreaSeries(line);
        // The area does not own its upper line; as its child the line ends with it.
        line->setParent(a);
        a->setName(title);
        a->setPen(Qt::NoPen);
        shown = a;
    }
    chart()->addSeries(shown);
    shown->attachAxis(axisX_);
    shown->attachAxis(side == Side::Left ? axisY_ : axisR_);
    const int index = static_cast<int>(lines_.size());
    lines_.push_back(line);
    shown_.push_back(shown);
    colours_.push_back(colour);
    ColourSeries(lines_.size() - 1);
    sides_.push_back(side);
    // An empty point set stands in until values arrive, so the code that asks a series for its
    // size needs no null check.
    values_.push_back(kvgui::Held(QList<QPointF>()));
    newValues_.push_back(false);
    extremes_.emplace_back();
    wholeLines_.emplace_back();
    auto *act = new QAction(title, this);
    act->setObjectName(objectName() + "_Series" + QString::number(index));
    act->setCheckable(true);
    act->setChecked(true);
    connect(act, &QAction::toggled, this, [this, index](bool on) { SetSeriesVisible(index, on); });
    // The entry goes before the separator that ends its side's group, which keeps the series in
    // the order they were added.
    popup_->insertAction(groupEnd_[Index(side) + 1], act);
    actions_.push_back(act);
    ApplySeries(index);
    if (side == Side::Right)
        ApplyRightAxis();
    return index;
}

// Moves a series to the other value axis together with its menu entry. Its visibility is worked
// out again because the new side's switch may stand differently, and both axes are refitted since
// one loses the series and the other gains it.
void TResultChart::SetSeriesSide(int index, Side side) {
    const auto i = static_cast<size_t>(index);
    if (sides_[i] == side)
        return;
    QAbstractSeries *s = shown_[i];
    s->detachAxis(sides_[i] == Side::Left ? axisY_ : axisR_);
    s->attachAxis(side == Side::Left ? axisY_ : axisR_);
    sides_[i] = side;
    popup_->removeAction(actions_[i]);
    popup_->insertAction(groupEnd_[Index(side) + 1], actions_[i]);
    ApplySeries(index);
    ApplyRightAxis();
    FitValues();
}

bool TResultChart::RightAxisUsed() const {
    return std::find(sides_.begin(), sides_.end(), Side::Right) != sides_.end();
}

// Brings whatever depends on the right axis being in use into line: the axis itself, both axis
// switches, the right button strips and the grid. With nothing on the right, the left switch is
// hidden too.
void TResultChart::ApplyRightAxis() {
    const bool used = RightAxisUsed();
    axisR_->setVisible(used);
    for (QAction *a : axisAction_)
        a->setVisible(used);
    for (QWidget *strip : rightStrips_)
        strip->setVisible(used);
    ApplyGrid();
}

void TResultChart::SetSeries(int index, const QList<QPointF> &points) {
    SetSeriesPoints(index, kvgui::Held(points));
}

// Takes a shared hold on the points without copying them; null counts as an empty series. The
// cached extremes and whole line belong to the former points and are dropped. The value axes are
// not refitted here, so the caller follows with FitValues once its series are set.
void TResultChart::SetSeriesPoints(int index, std::shared_ptr<const kvgui::SeriesPoints> points) {
    const auto i = static_cast<size_t>(index);
    values_[i] = points ? std::move(points) : kvgui::Held(QList<QPointF>());
    newValues_[i] = true;
    extremes_[i].reset();
    wholeLines_[i].reset();
    // An empty line costs nothing when the axes change before the next drawing.
    if (lines_[i]->count() > 0)
        lines_[i]->clear();
    viewport()->update();
}

// Reads the rows named in `walks`, whose entries must match `which` one for one and in the same
// order. Although const, it fills the caches.
void TResultChart::Walk(const std::vector<size_t> &which,
                        std::vector<kvgui::SeriesWalk> &walks) const {
    std::vector<const kvgui::SeriesPoints *> points;
    for (size_t i : which)
        points.push_back(values_[i].get());
    kvgui::WalkSeries(points, walks);
    for (size_t j = 0; j < which.size(); ++j) {
        const kvgui::SeriesWalk &w = walks[j];
        // Extremes of part of the rows hold for one zoom only, so just a walk over the whole
        // series is remembered.
        if (w.from != 0 || w.to != points[j]->size())
            continue;
        extremes_[which[j]] = std::pair(w.lo, w.hi);
        if (w.draw)
            wholeLines_[which[j]] = w.drawn;
    }
}

// Starts a walk that the caller reads and then finishes with EndWholeWalk. With ownWalk_ off,
// NextWholeWalkPiece leaves it alone. A limit of 0 makes StartWholeWalk create the walk even when
// no series needs one, so the reference returned is valid.
kvgui::WholeSeriesWalk &TResultChart::BeginWholeWalk() {
    StartWholeWalk(0);
    ownWalk_ = false;
    return *wholeWalk_;
}

// Collects the visible series longer than the limit whose extremes are not yet known.
// wholeWalked_[j] is the chart's index of the walk's series j, and the pair must stay in that
// order until the walk ends.
bool TResultChart::StartWholeWalk(std::size_t longerThan) {
    std::vector<std::shared_ptr<const kvgui::SeriesPoints>> series;
    wholeWalked_.clear();
    for (size_t i = 0; i < lines_.size(); ++i)
        if (shown_[i]->isVisible() && !extremes_[i] && values_[i]->size() > longerThan) {
            wholeWalked_.push_back(i);
            series.push_back(values_[i]);
        }
    if (series.empty() && longerThan > 0)
        return false;
    // A chart out of view draws its lines when it is shown (as its own fit would leave them).
    wholeWalk_ = std::make_unique<kvgui::WholeSeriesWalk>(std::move(series), isVisible());
    wholeWalkNext_ = 0;
    return true;
}

// Compares the held points and not just the index: a series given new points during the walk no
// longer counts as walked, and is fitted and drawn in the usual way.
bool TResultChart::UnderWholeWalk(size_t i) const {
    if (!wholeWalk_)
        return false;
    for (size_t j = 0; j < wholeWalked_.size(); ++j)
        if (wholeWalked_[j] == i)
            return values_[i] == wholeWalk_->Series(j);
    return false;
}

// Reads the next `rows` rows of the chart's own walk and returns false when there is none to read.
// The piece that finishes the walk still returns true. `rows` must be above zero, or the walk
// makes no progress.
bool TResultChart::NextWholeWalkPiece(std::size_t rows) {
    if (!wholeWalk_ || !ownWalk_)
        return false;
    const std::size_t all = wholeWalk_->Rows();
    // The rows left are compared instead of the sum, so a huge `rows` cannot overflow. With 8760
    // rows in all, 8000 read and pieces of 1000, the 760 left are not more than 1000 and the piece
    // ends at 8760.
    const std::size_t to = all - wholeWalkNext_ > rows ? wholeWalkNext_ + rows : all;
    wholeWalk_->Read(wholeWalkNext_, to);
    wholeWalkNext_ = to;
    if (to >= all)
        EndWholeWalk();
    return true;
}

// Stores what the walk found and lets it go. The lines themselves are not filled here: newValues_
// is still set for them, and the next painting takes the cached whole line.
void TResultChart::EndWholeWalk() {
    if (!wholeWalk_)
        return;
    std::vector<kvgui::SeriesWalk> &walks = wholeWalk_->End();
    for (size_t j = 0; j < wholeWalked_.size(); ++j) {
        const size_t i = wholeWalked_[j];
        // Points set anew meanwhile are not those walked.
        if (values_[i] != wholeWalk_->Series(j))
            continue;
        extremes_[i] = std::pair(walks[j].lo, walks[j].hi);
        if (walks[j].draw)
            wholeLines_[i] = std::move(walks[j].drawn);
    }
    // `walks` refers into the walk, so the walk may go only after the loop. It must be gone before
    // the owed fit, which would otherwise skip the same series again.
    wholeWalk_.reset();
    wholeWalked_.clear();
    ownWalk_ = false;
    viewport()->update();
    // A fit that left the walked series for the walk is made whole now.
    if (fitOwed_) {
        // Cleared before the call, because FitValues may start a further walk and owe another fit.
        fitOwed_ = false;
        FitValues();
    }
}

// Fills the lines whose points or time range have changed. `asked` names a series wanted at once,
// which is drawn even if it is hidden or under a walk; one that is passed over keeps its flag for
// a later call.
void TResultChart::ApplyNewValues(int asked) const {
    std::vector<size_t> drawn;
    std::vector<kvgui::SeriesWalk> walks;
    for (size_t i = 0; i < newValues_.size(); ++i) {
        // A hidden series is drawn when it is shown (or its line asked for): a run's series are
        // read where they lie, each drawing a walk of all its steps.
        if (!newValues_[i] || (!shown_[i]->isVisible() && static_cast<int>(i) != asked))
            continue;
        // A series under a walk in pieces is drawn when the walk ends, not walked here besides.
        if (static_cast<int>(i) != asked && UnderWholeWalk(i))
            continue;
        newValues_[i] = false;
        const auto [a, b] = kvgui::LineRows(*values_[i], from_, to_);
        // When the range shown takes in every row and the whole line is cached, the cached copy is
        // used and no row is read.
        if (a == 0 && b == values_[i]->size() && wholeLines_[i]) {
            lines_[i]->replace(*wholeLines_[i]);
            continue;
        }
        drawn.push_back(i);
        walks.emplace_back(a, b, true);
    }
    if (drawn.empty())
        return;
    // The series of one table are drawn from one walk of its rows.
    Walk(drawn, walks);
    // Walk has by now copied any whole line into the cache, so the drawn points can be moved out.
    for (size_t j = 0; j < drawn.size(); ++j)
        lines_[drawn[j]]->replace(std::move(walks[j].drawn));
}

// Asking for a line brings it up to date first, so the caller gets current points even for a
// hidden series or before the chart is painted.
QLineSeries *TResultChart::Line(int index) const {
    ApplyNewValues(index);
    return lines_[static_cast<size_t>(index)];
}

void TResultChart::paintEvent(QPaintEvent *event) {
    // The waiting lines are filled before the base class paints, so they appear in this very
    // picture. Several changes between two paintings thus cost one walk.
    ApplyNewValues();
    QChartView::paintEvent(event);
}

// Works from the colour first given and not from the line's present one, so a change made for the
// black ground is undone when the ground turns white.
void TResultChart::ColourSeries(std::size_t index) {
    QColor colour = colours_[index];
    // Pure blue is too dark to read on black: the black ground draws it as a light blue.
    if (black_ && colour == QColor(Qt::blue))
        colour = kvgui::BlueOnBlack;
    lines_[index]->setColor(colour);
    if (auto *a = qobject_cast<QAreaSeries *>(shown_[index])) {
        a->setColor(colour);
        a->setBorderColor(colour);
    }
}

// A series shows when its own entry is checked and its axis is switched on, or it is kept
// regardless of the axis.
void TResultChart::ApplySeries(int index) {
    const auto i = static_cast<size_t>(index);
    // keptWithAxis_ grows only when SetSeriesKeptWithAxis is used, so it can be shorter than the
    // series list; an index past its end means not kept.
    const bool axisOn =
        axisShown_[Index(sides_[i])] || (i < keptWithAxis_.size() && keptWithAxis_[i]);
    const bool visible = actions_[i]->isChecked() && axisOn;
    shown_[i]->setVisible(visible);
    for (QLegendMarker *m : chart()->legend()->markers(shown_[i]))
        m->setVisible(visible);
    // A series that was hidden when its points came has not been drawn yet, and this painting
    // fills its line.
    if (visible && newValues_[i])
        viewport()->update();
}

// Lets a series stay visible while its axis is switched off. An index past the last series is
// ignored.
void TResultChart::SetSeriesKeptWithAxis(int index, bool kept) {
    const auto i = static_cast<size_t>(index);
    if (i >= lines_.size())
        return;
    if (keptWithAxis_.size() < lines_.size())
        keptWithAxis_.resize(lines_.size(), false);
    keptWithAxis_[i] = kept;
    ApplySeries(index);
}

// Serves both callers in code and the menu entry's toggle. The signal is blocked while the check
// is set, as it would lead back here and apply the series twice.
void TResultChart::SetSeriesVisible(int index, bool visible) {
    QAction *act = actions_[static_cast<size_t>(index)];
    if (act->isChecked() != visible) {
        const QSignalBlocker block(act);
        act->setChecked(visible);
    }
    ApplySeries(index);
}

// Tells whether the series' own entry is checked; SeriesShown tells whether it is really on view.
// The two differ while the axis is switched off.
bool TResultChart::SeriesVisible(int index) const {
    return actions_[static_cast<size_t>(index)]->isChecked();
}

bool TResultChart::SeriesShown(int index) const { return Shown(index)->isVisible(); }

// An area carries a name of its own beside its line's, so both are set. The menu text follows the
// title unless SetSeriesItemText has fixed it.
void TResultChart::SetSeriesTitle(int index, const QString &title) {
    const auto i = static_cast<size_t>(index);
    lines_[i]->setName(title);
    if (Shown(index) != lines_[i])
        Shown(index)->setName(title);
    if (i >= itemTextFixed_.size() || !itemTextFixed_[i])
        actions_[i]->setText(title);
}

void TResultChart::SetSeriesItemText(int index, const QString &text) {
    const auto i = static_cast<size_t>(index);
    if (itemTextFixed_.size() < lines_.size())
        itemTextFixed_.resize(lines_.size(), false);
    itemTextFixed_[i] = true;
    actions_[i]->setText(text);
}

// Labels the points with their values, in the colour the line has at the time of the call.
void TResultChart::SetSeriesMarksVisible(int index, bool visible) {
    QLineSeries *line = lines_[static_cast<size_t>(index)];
    line->setPointLabelsFormat("@yPoint");
    line->setPointLabelsColor(line->color());
    line->setPointLabelsClipping(true);
    line->setPointLabelsVisible(visible);
}

bool TResultChart::SeriesMarksVisible(int index) const {
    return lines_[static_cast<size_t>(index)]->pointLabelsVisible();
}

// Sets each value axis not set by hand to a round range around its visible series, over the time
// shown. First it gathers extremes per series, from the cache or a shared walk, and then it joins
// them per side.
void TResultChart::FitValues() {
    // In a refresh in pieces (a window showing a run's results while the run lets the user's
    // events through), new long series are walked whole in pieces (NextWholeWalkPiece), and the
    // fit is made again from what that walk finds.
    if (!wholeWalk_ && kv::RefreshInPieces() && StartWholeWalk(kvgui::DrawnWhole))
        ownWalk_ = true;
    // The extremes of every shown series over the range shown, the series of one table from one
    // walk of its rows; the points lie in time order: only those of the range are looked at.
    std::vector<std::optional<std::pair<qreal, qreal>>> walked(lines_.size());
    std::vector<size_t> walk;
    std::vector<kvgui::SeriesWalk> walks;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (manual_[Index(sides_[i])] || !shown_[i]->isVisible())
            continue;
        // The fit goes on without this series for now; EndWholeWalk makes it again.
        if (UnderWholeWalk(i)) {
            fitOwed_ = true;
            continue;
        }
        const kvgui::SeriesPoints &p = Points(static_cast<int>(i));
        const std::size_t n = p.size();
        if (n == 0)
            continue;
        // With the points in time order, the first and the last tell whether all lie inside the
        // range, in which case the cached extremes apply.
        const bool whole = p[0].x() >= from_ && p[n - 1].x() <= to_;
        if (whole && extremes_[i]) {
            walked[i] = extremes_[i];
            continue;
        }
        walk.push_back(i);
        // A line about to be drawn over all its rows is drawn from this walk as well (its rows
        // are then those of the fit): the chart's next drawing walks them no more.
        const bool draw = whole && newValues_[i] && !wholeLines_[i] && isVisible();
        walks.emplace_back(whole ? 0 : p.LowerBound(from_), whole ? n : p.UpperBound(to_), draw);
    }
    Walk(walk, walks);
    for (size_t j = 0; j < walk.size(); ++j)
        walked[walk[j]] = std::pair(walks[j].lo, walks[j].hi);
    for (Side side : {Side::Left, Side::Right}) {
        const size_t k = Index(side);
        if (manual_[k])
            continue;
        qreal lo = std::numeric_limits<qreal>::max(), hi = std::numeric_limits<qreal>::lowest();
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (sides_[i] != side || !shown_[i]->isVisible() || !walked[i])
                continue;
            lo = std::min(lo, walked[i]->first);
            hi = std::max(hi, walked[i]->second);
        }
        // No series gave a value, so the limits still stand the wrong way round; the axis shows 0
        // to 1.
        if (lo > hi) {
            lo = 0;
            hi = 1;
        }
        // A flat series has no height to scale: a constant 20 gets an axis around 19 to 21.
        if (hi - lo < 1e-9) {
            lo -= 1;
            hi += 1;
        }
        kvgui::SetNiceRange(ValueAxis(side), lo, hi, ValueSteps());
    }
    // The cursor spans the left axis from end to end and has to follow its new range.
    if (std::isfinite(cursor_))
        SetCursor(cursor_);
}

// Remembers the position for later redraws and zooms. A value that is not finite means no cursor
// and empties the line.
void TResultChart::SetCursor(qreal days) {
    cursor_ = days;
    if (!std::isfinite(days)) {
        cursorSeries_->clear();
        return;
    }
    cursorSeries_->replace(QList<QPointF>{{days, axisY_->min()}, {days, axisY_->max()}});
}

void TResultChart::SetCursorLabel(const QString &label) {
    cursorSeries_->setPointLabelsFormat(label);
}

// Before the chart is laid out the plot area is tiny or empty, so up to a height of 20 the
// widget's own height less 60 is used.
int TResultChart::ValueSteps() const {
    const QRectF plot = chart()->plotArea();
    return kvgui::TicksForLength(plot.height() > 20 ? plot.height() : height() - 60, 32, 8);
}

// Uses the plot's width once it is above 20, and until then 70 per cent of the widget's: 280 for a
// chart 400 wide.
void TResultChart::ApplyTimeTicks() {
    const QRectF plot = chart()->plotArea();
    const int ticks =
        kvgui::TicksForLength(plot.width() > 20 ? plot.width() : width() * 0.7, 48, 12);
    kvgui::SetTimeTicks(axisX_, from_, to_, ticks);
}

// Changes the time shown but not the value axes; the zoom methods call FitValues afterwards. Long
// series are flagged for drawing again, while shorter ones keep their lines.
void TResultChart::SetTimeRange(qreal fromDays, qreal toDays) {
    // An empty or inverted range becomes one hour: 10 to 10 turns into 10 to about 10.042 days.
    if (toDays <= fromDays)
        toDays = fromDays + 1.0 / 24;
    from_ = fromDays;
    to_ = toDays;
    ApplyTimeTicks();
    // A long series is drawn for the range shown: a zoom draws the steps the whole year hid.
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i]->size() > kvgui::DrawnWhole) {
            newValues_[i] = true;
            viewport()->update();
        }
}

// Sets the limits that ZoomIn and ZoomOut stay within and ZoomAll returns to, then shows them.
void TResultChart::SetFullRange(qreal fromDays, qreal toDays) {
    fullFrom_ = fromDays;
    fullTo_ = toDays;
    SetTimeRange(fromDays, toDays);
    FitValues();
}

// Takes the time range from the first and last rows. A table without rows leaves the chart as it
// is, and a single row gives the one-hour range of SetTimeRange.
void TResultChart::ShowWholeTable(const kv::ResultTable &table) {
    const int rows = table.DataRows();
    if (rows <= 0)
        return;
    SetFullRange(static_cast<qreal>(table.X(0)), static_cast<qreal>(table.X(rows - 1)));
    ZoomAll();
}

// Halves the range around the cursor, or around the middle when no cursor is in view. From a full
// range of 0 to 8 days this gives 2 to 6; with the cursor at 1, -1 to 3 is cut to 0 to 3.
void TResultChart::ZoomIn() {
    const qreal centre =
        std::isfinite(cursor_) && cursor_ >= from_ && cursor_ <= to_ ? cursor_ : (from_ + to_) / 2;
    // Half an hour on either side is the least, so repeated zooming stops at about one hour.
    const qreal half = std::max((to_ - from_) / 4, 1.0 / 48);
    SetTimeRange(std::max(fullFrom_, centre - half), std::min(fullTo_, centre + half));
    FitValues();
}

// Doubles the range around its middle, the cursor playing no part, and cuts it to the full range:
// 2 to 6 days becomes 0 to 8.
void TResultChart::ZoomOut() {
    const qreal centre = (from_ + to_) / 2;
    const qreal half = to_ - from_;
    SetTimeRange(std::max(fullFrom_, centre - half), std::min(fullTo_, centre + half));
    FitValues();
}

void TResultChart::ZoomAll() {
    SetTimeRange(fullFrom_, fullTo_);
    FitValues();
}

// Takes the widget as it is painted, so the value label is in the picture when it is shown.
void TResultChart::CopyToClipboard() { QApplication::clipboard()->setPixmap(grab()); }

qreal TResultChart::ValueMin() const { return axisY_->min(); }
qreal TResultChart::ValueMax() const { return axisY_->max(); }
qreal TResultChart::AxisMin(Side side) const { return ValueAxis(side)->min(); }
qreal TResultChart::AxisMax(Side side) const { return ValueAxis(side)->max(); }

void TResultChart::SetAxisTitle(Side side, const QString &title) {
    ValueAxis(side)->setTitleText(title);
}

// Days on either side for a number key. The digit is an index into the table and must lie in 0 to
// 9; key 2 gives about 2.04 days, key 9 about 9.19 and key 0 about 10.21.
qreal TResultChart::ZoomHalfWidth(int digit) {
    static const qreal factors[] = {5, 0.5, 1, 1.5, 2, 3, 3, 3.5, 4, 4.5}; // keys 0 .. 9
    return 2.04166666666667 * factors[digit];
}

// Returns whether the character was a number key, even when it led to a reset. The window is
// centred on the cursor and is not cut to the full range.
bool TResultChart::ZoomAroundCursor(QChar digit) {
    // isDigit also accepts digits of other scripts, whose codes lie above '9' and would index past
    // the factors.
    if (!digit.isDigit() || digit.unicode() > '9')
        return false;
    const qreal w = 2.04166666666667 * zoomFactor_[digit.unicode() - '0'];
    // A window that would begin after the year's last day is refused like a chart that would
    // refuse the minimum: the chart is reset instead.
    if (cursorSeries_->count() == 0 || !std::isfinite(cursor_) || cursor_ - w > 365) {
        ResetAxes();
        return true;
    }
    SetTimeRange(cursor_ - w, cursor_ + w);
    FitValues();
    return true;
}

// Moves one end by a step and takes the axis out of automatic fitting. On an axis of 0 to 10 with
// step 2, the upper end goes to 12 or 8 and the lower to 2 or -2.
void TResultChart::MoveAxisEnd(Side side, bool upperEnd, bool up) {
    QValueAxis *axis = ValueAxis(side);
    const size_t k = Index(side);
    const qreal lo = axis->min(), hi = axis->max();
    // A step set for this side comes first; otherwise the distance between ticks is used.
    const qreal a = step_[k] > 0 ? step_[k] : kvgui::TickStep(axis);
    manual_[k] = true;
    // Put as a negated comparison so that a NaN range ends up here too.
    if (!(lo + a < hi)) {
        // An empty or inverted range: the upper buttons give the time axis back, and the
        // value axis unless the owner keeps it.
        if (upperEnd) {
            if (!emptyKeepsAxis_)
                manual_[k] = false;
            ZoomAll();
        }
        return;
    }
    if (upperEnd)
        axis->setMax(up ? hi + a : hi - a);
    else
        axis->setMin(up ? lo + a : lo - a);
    // The ticks keep their step while it still reads; a much wider range takes a wider one, a
    // range too short for three ticks a finer one.
    if (const double steps = (axis->max() - axis->min()) / a; steps > 2 * ValueSteps() || steps < 2)
        kvgui::SetNiceTicks(axis, ValueSteps());
    if (std::isfinite(cursor_))
        SetCursor(cursor_);
}

// The range given holds through later fits and zooms until the axis is handed back to automatic
// fitting, as ResetAxes does.
void TResultChart::SetAxisRange(Side side, qreal lo, qreal hi) {
    manual_[Index(side)] = true;
    kvgui::SetRangeWithRoundTicks(ValueAxis(side), lo, hi, ValueSteps());
    if (std::isfinite(cursor_))
        SetCursor(cursor_);
}

// The hand-set marks must be cleared before ZoomAll, whose fit passes over axes that carry them.
void TResultChart::ResetAxes() {
    manual_[0] = manual_[1] = false;
    ZoomAll();
}

// The strip is made as a child of the chart's parent, beside the chart, and the caller places it.
// Its buttons call this chart through a plain pointer, so the two have to live together.
QWidget *TResultChart::AxisButtons(const QString &upperName, const QString &resetName,
                                   const QString &lowerName, Side side) {
    QWidget *strip = kvgui::AxisButtonStrip(
        parentWidget(), upperName, resetName, lowerName, Qt::Vertical,
        [this, side](bool upperEnd, bool up) { MoveAxisEnd(side, upperEnd, up); },
        [this] { ResetAxes(); });
    strip->setObjectName(objectName() +
                         (side == Side::Left ? "_AxisButtons" : "_RightAxisButtons"));
    if (side == Side::Right) {
        // Right strips are remembered so that ApplyRightAxis can show or hide them as series come
        // to or leave that axis.
        rightStrips_.push_back(strip);
        strip->setVisible(RightAxisUsed());
    }
    return strip;
}

// Switches off a side's series and grid lines; the axis line and its labels stay. The side's menu
// entries are greyed except for series kept regardless, and their checks are untouched, so
// switching on again brings back the same choice.
void TResultChart::SetAxisShown(Side side, bool shown) {
    const size_t k = Index(side);
    axisShown_[k] = shown;
    if (axisAction_[k]->isChecked() != shown) {
        const QSignalBlocker block(axisAction_[k]);
        axisAction_[k]->setChecked(shown);
    }
    for (size_t i = 0; i < lines_.size(); ++i)
        if (sides_[i] == side) {
            actions_[i]->setEnabled(shown || (i < keptWithAxis_.size() && keptWithAxis_[i]));
            ApplySeries(static_cast<int>(i));
        }
    ApplyGrid();
    FitValues();
    emit axisShownChanged(side, shown);
}

// Steps from both axes to left only, right only and back to both; with neither on, both return.
// Going from left to right makes two changes, so listeners hear two signals.
void TResultChart::CycleAxes() {
    const bool left = axisShown_[0], right = axisShown_[1];
    if (left && right) {
        SetAxisShown(Side::Right, false);
    } else if (left) {
        SetAxisShown(Side::Left, false);
        SetAxisShown(Side::Right, true);
    } else if (right) {
        SetAxisShown(Side::Left, true);
    } else {
        SetAxisShown(Side::Left, true);
        SetAxisShown(Side::Right, true);
    }
}

// A side's grid lines follow its switch, and the right ones also need a series there. On white the
// right grid is paler than the left, which tells the two apart.
void TResultChart::ApplyGrid() {
    axisY_->setGridLineVisible(axisShown_[0]);
    axisR_->setGridLineVisible(axisShown_[1] && RightAxisUsed());
    axisX_->setGridLineColor(black_ ? QColor(0, 64, 0) : QColor(128, 128, 128));
    axisY_->setGridLineColor(black_ ? QColor(0, 64, 0) : QColor(128, 128, 128));
    axisR_->setGridLineColor(black_ ? QColor(0, 64, 0) : QColor(192, 192, 192));
}

// The flag is turned first because the grid, series and label helpers read it to choose their
// colours.
void TResultChart::ToggleBackground() {
    black_ = !black_;
    chart()->setBackgroundBrush(black_ ? QBrush(Qt::black) : QBrush(Qt::white));
    ApplyGrid();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        ColourSeries(i);
    const QColor mark = black_ ? QColor(0, 255, 0) : QColor(0, 128, 0);
    cursorSeries_->setColor(mark);
    cursorSeries_->setPointLabelsColor(mark);
    // The value label sits on the chart's ground.
    StyleValueLabel(valueLabel_->palette().color(QPalette::WindowText));
    emit backgroundChanged(black_);
}

// The style sheet colours the label; the same text colour is put in the palette because
// ToggleBackground reads it back from there.
void TResultChart::StyleValueLabel(const QColor &text) {
    valueLabel_->setStyleSheet(
        QString("background: %1; color: %2;").arg(black_ ? "black" : "white", text.name()));
    QPalette pal = valueLabel_->palette();
    pal.setColor(QPalette::WindowText, text);
    valueLabel_->setPalette(pal);
}

void TResultChart::SetTimeTitle(const QString &title) { axisX_->setTitleText(title); }

void TResultChart::SetLegendVisible(bool visible) {
    chart()->legend()->setVisible(visible);
    ApplyMargins();
}

bool TResultChart::LegendVisible() const { return chart()->legend()->isVisible(); }

void TResultChart::SetLegendMargins(int shownPercent, int hiddenPercent) {
    legendShownMargin_ = shownPercent;
    legendHiddenMargin_ = hiddenPercent;
    ApplyMargins();
}

int TResultChart::RightMarginPercent() const {
    return LegendVisible() ? legendShownMargin_ : legendHiddenMargin_;
}

// The right margin is a percentage of the chart's width, with at least 2 pixels: 10 per cent of
// 800 gives 80. It depends on width and legend, so it is worked out again on a resize or a legend
// change.
void TResultChart::ApplyMargins() {
    QMargins m = chart()->margins();
    m.setRight(std::max(2, width() * RightMarginPercent() / 100));
    chart()->setMargins(m);
}

void TResultChart::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    ApplyMargins();
}

// Characters are tried before key codes, and the letters count in lower case only. Those for
// background and legend trigger the menu actions, so a key and a click take the same path.
void TResultChart::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    if (text.size() == 1 && ZoomAroundCursor(text[0]))
        return;
    if (text == " ") {
        ResetAxes();
        return;
    }
    if (text == "b") {
        background_->trigger();
        return;
    }
    if (text == "l") {
        legend_->trigger();
        return;
    }
    // The key is used up even when no series is on the right axis, where it does nothing.
    if (text == "y") {
        if (RightAxisUsed())
            CycleAxes();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Plus:
        ZoomIn();
        return;
    case Qt::Key_Minus:
        ZoomOut();
        return;
    case Qt::Key_Home:
        ZoomAll();
        return;
    default:
        QChartView::keyPressEvent(event);
    }
}

void TResultChart::contextMenuEvent(QContextMenuEvent *event) { popup_->popup(event->globalPos()); }

void TResultChart::mouseDoubleClickEvent(QMouseEvent *event) {
    QChartView::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void TResultChart::mouseMoveEvent(QMouseEvent *event) {
    if (valuesAction_->isChecked())
        ShowValueAt(event->position().toPoint());
    QChartView::mouseMoveEvent(event);
}

// The shown series is passed along so that the value is scaled by the axis it is attached to.
QPoint TResultChart::ViewPosition(int index, const QPointF &daysAndValue) const {
    const QPointF inChart = chart()->mapToPosition(daysAndValue, Shown(index));
    return mapFromScene(chart()->mapToScene(inChart));
}

// Returns the first series, in index order, with a segment near enough to the mouse, or -1; it
// does not look for the nearest of them all. `value` may be null.
int TResultChart::SeriesAt(const QPoint &viewPos, qreal *value) const {
    // A line counts as under the mouse within this many pixels of one of its segments.
    constexpr qreal tolerance = 4;
    const QPointF mouse = viewPos;
    // The axes are linear: two mapped points give where every point of a series lies.
    const QPointF offset = QPointF(mapFromScene(QPointF(0, 0)));
    auto mapped = [&](int i, qreal days, qreal v) {
        return chart()->mapToScene(chart()->mapToPosition(QPointF(days, v), Shown(i))) + offset;
    };
    for (int i = 0; i < SeriesCount(); ++i) {
        if (!SeriesShown(i))
            continue;
        const kvgui::SeriesPoints &v = Points(i);
        if (v.size() == 0)
            continue;
        const QValueAxis *axis = ValueAxis(sides_[static_cast<size_t>(i)]);
        const qreal v0 = axis->min(), v1 = axis->max();
        if (!(to_ > from_) || !(v1 > v0))
            continue;
        const QPointF a = mapped(i, from_, v0), b = mapped(i, to_, v1);
        // Pixels per day and per unit of value. The second is normally negative, as pixels count
        // downwards while values rise.
        const qreal sx = (b.x() - a.x()) / (to_ - from_), sy = (b.y() - a.y()) / (v1 - v0);
        if (sx <= 0)
            continue;
        auto at = [&](const QPointF &p) {
            return QPointF(a.x() + (p.x() - from_) * sx, a.y() + (p.y() - v0) * sy);
        };
        // The points whose time lies within the tolerance of the mouse, and their neighbours.
        const qreal days = from_ + (mouse.x() - a.x()) / sx;
        // The tolerance in days: at 2 pixels per day, 4 pixels reach 2 days either way. This keeps
        // the search to a few rows of a long series.
        const qreal reach = tolerance / sx;
        const auto first = static_cast<qsizetype>(v.LowerBound(days - reach));
        const auto last = static_cast<qsizetype>(v.UpperBound(days + reach));
        const qsizetype lo = std::max<qsizetype>(0, first - 1);
        const qsizetype hi = std::min<qsizetype>(static_cast<qsizetype>(v.size()) - 1, last);
        // The nearest segment within the tolerance; its end nearer the mouse gives the value.
        qreal best = tolerance;
        qsizetype hit = -1;
        for (qsizetype k = lo; k <= hi; ++k) {
            const QPointF p = at(v[static_cast<std::size_t>(k)]);
            // The last point has no successor and counts as a segment of no length, so a series of
            // a single point can still be hit.
            const QPointF q = k < hi ? at(v[static_cast<std::size_t>(k + 1)]) : p;
            const QPointF d = q - p;
            const qreal len2 = QPointF::dotProduct(d, d);
            // The place along the segment nearest the mouse, from 0 at its start to 1 at its end.
            // A segment without length would divide by zero and takes 0.
            const qreal t =
                len2 > 0 ? std::clamp(QPointF::dotProduct(mouse - p, d) / len2, 0.0, 1.0) : 0.0;
            const QPointF off = mouse - (p + t * d);
            const qreal dist = std::hypot(off.x(), off.y());
            if (dist <= best) {
                best = dist;
                // The row reported is one that exists, with no value worked out in between: at 0.3
                // of the way it is the segment's start, at 0.7 its end.
                hit = t <= 0.5 || k == hi ? k : k + 1;
            }
        }
        if (hit >= 0) {
            if (value)
                *value = v[static_cast<std::size_t>(hit)].y();
            return i;
        }
    }
    return -1;
}

// Shows the title, cut to a set length, and the value in the line's own colour, or the hint in
// green when no line is near.
void TResultChart::ShowValueAt(const QPoint &viewPos) {
    mouse_ = viewPos;
    qreal y = 0;
    const int i = SeriesAt(viewPos, &y);
    if (i >= 0) {
        QLineSeries *line = lines_[static_cast<size_t>(i)];
        valueLabel_->setText(" " + line->name().left(valueTitleChars_) + " " +
                             QString::fromStdString(kv::FixedText(y, 15, 1)) + " ");
        StyleValueLabel(line->color());
    } else {
        valueLabel_->setText(" Move mouse over a line ");
        StyleValueLabel(QColor(0, 128, 0));
    }
    // The new text may be longer or shorter than the last, so the label is sized again before it
    // is placed a little below and to the right of the mouse.
    valueLabel_->adjustSize();
    valueLabel_->move(mouse_ + QPoint(10, 20));
}

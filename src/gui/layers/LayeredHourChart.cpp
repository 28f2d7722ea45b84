/*
 * Drives one results chart from an hourly table: a layout describes the series, and each becomes a
 * curve with an action. The constructor adds the series, rebuilds the chart's menu and wires
 * ticks, sublayer selector, background and time slider to the methods here. Show then takes a new
 * table, clears the curves and fills those that are drawn; a hidden curve gets its column only
 * when it is next ticked. filled_ remembers which curves have been read from the present table,
 * and resetting_ holds reading back while Show sets the ticks.
 */
#include "gui/layers/LayeredHourChart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "core/engine/Weekdays.h"
#include "gui/results/ResultPage.h"
#include "gui/QtText.h"

namespace {

using kvgui::Q;

using Side = TResultChart::Side;

} // namespace

TLayeredHourChart::TLayeredHourChart(TResultPage *page, TResultChart *chart, QCheckBox *keepLayers,
                                     Layout layout)
    : QObject(chart), page_(page), chart_(chart), keepLayers_(keepLayers),
      layout_(std::move(layout)) {
    // Series are added in layout order, since the index i later stands for the curve, its action
    // and its place in filled_. If series 2 and 5 both name item 3, series 2 owns the item as
    // MenuItemTQ3, while the action of series 5 becomes MenuItemTQ3_5 and is hidden.
    for (int i = 0; i < layout_.Count; ++i) {
        const kv::LayeredChartSeries &s = layout_.At(i);
        chart_->AddSeries(s.Title, layout_.Colours[i], s.RightAxis ? Side::Right : Side::Left);
        QAction *item = chart_->SeriesAction(i);
        chart_->SetSeriesItemText(i, layout_.Captions[s.MenuItem]);
        QAction *lead = MenuItemTQ(s.MenuItem);
        if (lead == item) {
            item->setObjectName("MenuItemTQ" + QString::number(s.MenuItem));
            continue;
        }
        // A series that shares an earlier one's item is drawn and filled with it.
        item->setObjectName("MenuItemTQ" + QString::number(s.MenuItem) + "_" + QString::number(i));
        item->setVisible(false);
        connect(lead, &QAction::toggled, this, [this, i](bool on) {
            chart_->SetSeriesVisible(i, on);
            if (on)
                FillSeries({i});
        });
    }
    chart_->SetAxisTitle(Side::Left, "T [°C]");
    chart_->SetAxisTitle(Side::Right, "Q [W]");
    chart_->SetValueTitleChars(layout_.ValueTitleChars);
    chart_->AxisAction(Side::Left)->setObjectName("MenuItemTQleftAxis");
    chart_->AxisAction(Side::Right)->setObjectName("MenuItemTQrightAxis");
    chart_->ValuesAction()->setObjectName("MenuItemTQValues");
    chart_->BackgroundAction()->setObjectName("mi_Background");
    chart_->LegendAction()->setObjectName("MenuItemLegend");
    chart_->CopyAction()->setObjectName("CopyClipboard");
    chart_->ValueLabel()->setObjectName("lb_SeriesValue");
    chart_->Popup()->setObjectName("ChartPopup");
    page_->AddAxisButtons(chart_, "UpDownL1", "UpDownL", "UpDownL2");
    page_->AddAxisButtons(chart_, "UpDownR1", "UpDownR", "UpDownR2", Side::Right);

    // The chart menu in its order: the left group under its axis item, then the right group.
    QMenu *menu = chart_->Popup();
    // The list is copied first, because removing actions changes the menu's own list. Removal does
    // not delete them, so they can be added again below in the new order.
    const QList<QAction *> before = menu->actions();
    for (QAction *a : before)
        menu->removeAction(a);
    QAction *heading = menu->addAction("Chart Data");
    heading->setObjectName("ChartSettings1");
    heading->setEnabled(false);
    menu->addSeparator();
    menu->addAction(chart_->BackgroundAction());
    menu->addAction(chart_->LegendAction());
    menu->addSeparator();
    menu->addAction(chart_->AxisAction(Side::Left));
    // Each n listed here and in RightItems must be the MenuItem of some series, because MenuItemTQ
    // returns null for an unknown number.
    for (int n : layout_.LeftItems)
        menu->addAction(MenuItemTQ(n));
    menu->addSeparator();
    menu->addAction(chart_->AxisAction(Side::Right));
    for (int n : layout_.RightItems)
        menu->addAction(MenuItemTQ(n));
    menu->addSeparator();
    menu->addAction(chart_->ValuesAction());
    menu->addAction(chart_->CopyAction());

    combo_TQlayer = new QComboBox(chart_->parentWidget());
    combo_TQlayer->setObjectName("combo_TQlayer");
    combo_TQlayer->setToolTip(layout_.LayerHint);
    combo_TQlayer->setVisible(false);
    if (auto *grid = qobject_cast<QGridLayout *>(chart_->parentWidget()->layout()))
        grid->addWidget(combo_TQlayer, 2, 1, Qt::AlignRight);
    // A new choice changes both the layer curve's points and the column its title reads, so both
    // are renewed.
    connect(combo_TQlayer, &QComboBox::currentIndexChanged, this, [this] {
        FillLayerSeries();
        ShowCursorTitles(page_->Row());
    });
    for (int i = 0; i < layout_.Count; ++i)
        connect(chart_->SeriesAction(i), &QAction::toggled, this, [this, i](bool on) {
            if (on)
                FillSeries({i});
        });
    connect(chart_->SeriesAction(layout_.LayerSeries), &QAction::toggled, this,
            [this] { ApplyChecks(); });
    connect(chart_->LegendAction(), &QAction::triggered, this, [this] { ApplyChecks(); });
    connect(chart_, &TResultChart::axisShownChanged, this, [this] { ApplyChecks(); });
    // The lambda captures only this and is copied into the handler below, so it stays usable after
    // the constructor returns.
    auto comboLook = [this](bool black) {
        combo_TQlayer->setStyleSheet(QString("QComboBox { color: rgb(0, 128, 0); background: %1; }")
                                         .arg(black ? "black" : "white"));
    };
    connect(chart_, &TResultChart::backgroundChanged, this, [this, comboLook](bool black) {
        for (int i : layout_.WhiteSeries)
            chart_->Line(i)->setColor(black ? Qt::white : Qt::black);
        comboLook(black);
    });
    comboLook(true);
    connect(page_->Slider(), &QScrollBar::valueChanged, this,
            [this](int row) { ShowCursorTitles(row); });

    BuildLegend();

    // The table's menu under the editor's names.
    page_->SetFlagColumns({layout_.At(layout_.FlagSeries).Column});
    page_->UseEditorTableNames("MenuItem6");
}

void TLayeredHourChart::BuildLegend() {
    QTableView *view = page_->TableView();
    // The button's text is the legend's state: "?" while closed, "X" while open. Both handlers
    // below read it, so a new caption must be changed in each of them.
    chk_Legende = new QPushButton("?", view);
    chk_Legende->setObjectName("chk_Legende");
    chk_Legende->setToolTip("Show / hide legend");
    chk_Legende->setGeometry(1, 1, 22, 17);
    panel_Legende = new QWidget(view);
    panel_Legende->setObjectName("panel_Legende");
    panel_Legende->setAutoFillBackground(true);
    panel_Legende->setStyleSheet("background: rgb(255, 255, 225);");
    auto *grid = new QGridLayout(panel_Legende);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(1);
    int row = 0;
    for (const auto &entry : layout_.Legend) {
        grid->addWidget(new QLabel(entry.first, panel_Legende), row, 0, Qt::AlignTop);
        // The explanations are stored with runs of blanks where they wrap.
        auto *text = new QLabel(QString(entry.second).simplified(), panel_Legende);
        text->setWordWrap(true);
        text->setMinimumWidth(220);
        grid->addWidget(text, row++, 1);
    }
    // The panel lies in no layout of the table view, so it is sized by hand once its rows are in.
    // The button covers x 1 to 22, and the panel starts just beside it at 24.
    panel_Legende->adjustSize();
    panel_Legende->move(24, 1);
    panel_Legende->hide();
    connect(chk_Legende, &QPushButton::clicked, this, [this] {
        const bool show = chk_Legende->text() == "?";
        chk_Legende->setText(show ? "X" : "?");
        panel_Legende->setVisible(show);
        if (show)
            panel_Legende->raise();
    });
    // Closing goes through the button's own click, so its text and the panel's visibility change
    // together.
    connect(view, &QTableView::clicked, this, [this] {
        if (chk_Legende->text() == "X")
            chk_Legende->click();
    });
}

// The first match wins, which makes the earliest series the owner of a shared item. The
// constructor can call this while still adding series, since the search ends at the latest with
// the one just added.
QAction *TLayeredHourChart::MenuItemTQ(int n) const {
    for (int i = 0; i < layout_.Count; ++i)
        if (layout_.At(i).MenuItem == n)
            return chart_->SeriesAction(i);
    return nullptr;
}

// Before the first Show filled_ is empty, so the size test turns early calls away, as does a
// missing table or a reset in progress.
void TLayeredHourChart::FillSeries(const std::vector<int> &series) {
    const kv::LayeredHourTable *t = table_.get();
    if (!t || resetting_ || filled_.size() != static_cast<std::size_t>(layout_.Count))
        return;
    for (int i : series) {
        if (i < 0 || i >= layout_.Count || filled_[static_cast<std::size_t>(i)])
            continue;
        filled_[static_cast<std::size_t>(i)] = true;
        const int layer = combo_TQlayer->currentIndex();
        // The layer series has no fixed column: with the first layer column at 12 and the third
        // sublayer chosen (index 2), column 14 is read. An empty selector has index -1 and gives
        // column -1.
        const int column = i == layout_.LayerSeries
                               ? (layer < 0 ? -1 : t->FirstLayerColumn() + layer)
                               : layout_.At(i).Column;
        chart_->SetSeriesPoints(i, rows_->Column(column));
    }
}

void TLayeredHourChart::Show(std::shared_ptr<const kv::LayeredHourTable> table,
                             const std::vector<std::string> *weekdays) {
    table_ = std::move(table);
    rows_.reset();
    // The reader captures the bare pointer t, so it is valid only while the table lives; table_
    // and rows_ are therefore replaced together.
    if (const kv::LayeredHourTable *t = table_.get())
        rows_ = std::make_shared<const TTableRows>(
            table_, 0, -1, [t](int r, int c) { return t->ChartValue(r, c); });
    // Only the pointer is kept, so the caller's list must outlive its use by the cursor titles.
    weekdays_ = weekdays;
    // Ticks set below would otherwise start reading columns at once, even for a layer series that
    // ApplyChecks then hides.
    resetting_ = true;
    filled_.assign(static_cast<std::size_t>(layout_.Count), false);
    for (int i = 0; i < layout_.Count; ++i) {
        chart_->SetSeriesTitle(i, layout_.At(i).Title);
        chart_->SetSeries(i, {});
    }
    {
        // Clearing and refilling would emit currentIndexChanged and run its handler on a
        // half-filled list.
        const QSignalBlocker block(combo_TQlayer);
        combo_TQlayer->clear();
        if (table_)
            for (int c = table_->FirstLayerColumn(); c < table_->Columns(); ++c)
                combo_TQlayer->addItem(Q(table_->Cell(0, c)));
        combo_TQlayer->setCurrentIndex(combo_TQlayer->count() > 0 ? 0 : -1);
    }
    // Every refill draws the series and ticks the items as a refresh leaves them.
    chart_->SetAxisShown(Side::Left, true);
    chart_->SetAxisShown(Side::Right, true);
    for (int i = 0; i < layout_.Count; ++i)
        chart_->SetSeriesVisible(i, layout_.At(i).Active);
    chart_->ValuesAction()->setChecked(false);
    chart_->ValueLabel()->hide();
    ApplyChecks();
    // The flag must drop before FillSeries, which returns at once while it is set. Visibility is
    // asked after ApplyChecks, so a layer series just hidden is not read.
    resetting_ = false;
    std::vector<int> drawn;
    for (int i = 0; i < layout_.Count; ++i)
        if (chart_->SeriesVisible(i))
            drawn.push_back(i);
    FillSeries(drawn);
}

// With the left axis hidden, the layer item keeps its tick and enabled state, and only the
// selector disappears. A null keepLayers_ counts as not ticked.
void TLayeredHourChart::ApplyChecks() {
    const bool left = chart_->AxisShown(Side::Left);
    QAction *layer = chart_->SeriesAction(layout_.LayerSeries);
    if (left) {
        const bool kept = keepLayers_ && keepLayers_->isChecked();
        // Testing the tick first ends the recursion, since the item's toggled signal calls this
        // method again.
        if (!kept && layer->isChecked())
            chart_->SetSeriesVisible(layout_.LayerSeries, false);
        layer->setEnabled(kept);
    }
    combo_TQlayer->setVisible(left && layer->isChecked() && chart_->LegendAction()->isChecked());
}

// The layer series from the chosen sublayer's column, again whenever the choice changes.
void TLayeredHourChart::FillLayerSeries() {
    // Only the mark is cleared for a hidden series; its points are read when it is next ticked.
    if (filled_.size() > static_cast<std::size_t>(layout_.LayerSeries))
        filled_[static_cast<std::size_t>(layout_.LayerSeries)] = false;
    if (chart_->SeriesVisible(layout_.LayerSeries))
        FillSeries({layout_.LayerSeries});
}

// The series titles carry the values at the cursor's row, the time axis its hour.
void TLayeredHourChart::ShowCursorTitles(int dataRow) {
    const kv::LayeredHourTable *t = table_.get();
    if (!t || t->DataRows() == 0)
        return;
    // The slider's row may lie outside this table: with 5 data rows, 7 becomes 4. The empty table
    // has to be turned away before, as clamp needs its upper bound not below the lower.
    const int row = std::clamp(dataRow, 0, t->DataRows() - 1);
    const int layerColumn = t->FirstLayerColumn() + std::max(combo_TQlayer->currentIndex(), 0);
    for (int i = 0; i < layout_.Count; ++i) {
        // The layer series is titled only while its selector shows.
        if (i == layout_.LayerSeries && combo_TQlayer->isHidden())
            continue;
        chart_->SetSeriesTitle(i, Q(t->CursorTitle(layout_.At(i), row, layerColumn, layout_.Heating,
                                                   layout_.Cooling)));
    }
    // The cursor's label: the weekday of the row's hour and the row's time.
    static const std::vector<std::string> none;
    const Real h = t->HourOfYear(row);
    // The small addition keeps rounding error from naming the hour before: 23.999999998 gives 24,
    // while 23.5 still gives 23.
    const long long hour = static_cast<long long>(std::floor(static_cast<double>(h) + 5e-9));
    // Data row 0 is cell row 2, hence the offset.
    const std::string label =
        kv::WeekdayTextAt(weekdays_ ? *weekdays_ : none, hour) + " " + t->Cell(row + 2, 1);
    chart_->CursorSeries()->setPointLabelsFormat(Q(label));
    chart_->SetTimeTitle("TIME   (Loop: " + Q(kv::FixedText(h, 8, 2)) + ")");
}

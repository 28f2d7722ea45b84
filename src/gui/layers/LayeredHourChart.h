#pragma once
// The time chart and table menus of the ground and inner editors' results page over their hourly
// table: the chart's series by the table's columns with their titles, colours, value axes and
// menu items MenuItemTQ0.., the menu in its order, the sublayer selector `combo_TQlayer`, the
// time cursor's titles and the table menu's names and captions.
#include <QColor>
#include <QObject>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/results/LayeredHourTable.h"

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;
class TResultChart;
class TResultPage;
class TTableRows;

class TLayeredHourChart : public QObject {
    Q_OBJECT
public:
    struct Layout {
        const kv::LayeredChartSeries &(*At)(int index);
        int Count;                              // series (the layer and the flag series among them)
        int LayerSeries;                        // the sublayer chosen in combo_TQlayer
        int FlagSeries;                         // the zone's heating and cooling flags
        const QColor *Colours;                  // by series
        const char *const *Captions;            // the menu item captions by n of MenuItemTQn
        std::vector<int> LeftItems, RightItems; // n of the items in the menu's order
        const char *Heating, *Cooling;          // the flag series' cursor titles
        const char *LayerHint;                  // combo_TQlayer's hint
        int ValueTitleChars;                    // of the value under the mouse
        // The table's legend: each abbreviation with its explanation.
        std::vector<std::pair<const char *, const char *>> Legend = {};
        // The white curves, black on the white ground.
        std::vector<int> WhiteSeries = {0};
    };

    TLayeredHourChart(TResultPage *page, TResultChart *chart, QCheckBox *keepLayers, Layout layout);

    // Fills the chart from a table and resets its series and items as every refresh does; the
    // cursor names the weekday of its hour from the variant's table.
    void Show(std::shared_ptr<const kv::LayeredHourTable> table,
              const std::vector<std::string> *weekdays = nullptr);
    // The item MenuItemTQn (a series that names the item of an earlier one is drawn with it and
    // has no item of its own in the menu).
    QAction *MenuItemTQ(int n) const;
    // The layer item follows the storing of layer temperatures; the selector shows while its
    // item and the legend are ticked and the left axis is shown.
    void ApplyChecks();
    QComboBox *combo_TQlayer = nullptr;
    // The legend of the table's columns over its corner, and its "?"/"X" switch; a click on the
    // table closes it.
    QPushButton *chk_Legende = nullptr;
    QWidget *panel_Legende = nullptr;

private:
    void BuildLegend();
    void FillLayerSeries();
    void ShowCursorTitles(int dataRow);
    // The series not yet given their columns of the present table, which the chart reads where
    // they lie when it first draws them.
    void FillSeries(const std::vector<int> &series);

    TResultPage *page_;
    TResultChart *chart_;
    QCheckBox *keepLayers_;
    Layout layout_;
    std::shared_ptr<const kv::LayeredHourTable> table_;
    std::shared_ptr<const TTableRows> rows_;
    const std::vector<std::string> *weekdays_ = nullptr;
    std::vector<bool> filled_;
    bool resetting_ = false;
};

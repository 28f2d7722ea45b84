// The variant window's climate page: the climate file, its evaluation and the
// region map.
#include "gui/variant/VariantForm.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <future>
#include <limits>

#include "core/engine/ClimateLoad.h"
#include "core/engine/Weekdays.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/shell/CommandGate.h"
#include "core/shell/MainShared.h"
#include "core/shell/ShellTexts.h"
#include "core/variant/ClimateEvaluation.h"
#include "core/variant/ClimateImport.h"
#include "core/variant/RegionMap.h"
#include "core/variant/VariantClimate.h"
#include "core/variant/VariantWindowState.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/SqueezeLabel.h"
#include "gui/results/ResultPage.h"
#include "gui/variant/VariantFormParts.h"

using namespace VarParts;

namespace {

// The monthly and the yearly table show every row and column whole, the year's line in the
// months' columns.
void FitSummaryTables(QTableWidget *months, QTableWidget *year) {
    // Both tables are measured on their own first, so the loop compares natural widths. Each
    // column then takes the wider of the two plus 8 pixels: 60 in the months and 72 in the year
    // give 80 in both. The loop counts the months' columns and reads the same column of the year,
    // so the two tables need equal column counts.
    months->resizeColumnsToContents();
    year->resizeColumnsToContents();
    for (int c = 0; c < months->columnCount(); ++c) {
        const int width = std::max(months->columnWidth(c), year->columnWidth(c)) + 8;
        months->setColumnWidth(c, width);
        year->setColumnWidth(c, width);
    }
    for (QTableWidget *t : {months, year}) {
        // A hidden header still has its length, the sum of its section sizes, so this works with
        // both headers switched off. The frame counts twice, once for each side. The summary
        // tables have no scroll bars, so a size below this would put cells out of reach.
        const int frame = 2 * t->frameWidth();
        t->setFixedSize(t->horizontalHeader()->length() + frame,
                        t->verticalHeader()->length() + frame);
    }
}

// The summary's two bar charts stand side by side where the panel leaves each of them
// `chartWidth` beside the tables, and one above the other where it does not.
class SummaryChartsFlow : public QObject {
public:
    // The panel becomes the QObject parent and deletes this object with itself, which is why
    // BuildClimateSummaryPanel creates one without keeping the pointer. The filter is installed on
    // the panel alone, and the cast in eventFilter relies on `watched` being that widget.
    SummaryChartsFlow(QWidget *panel, QBoxLayout *charts, QWidget *tables, int chartWidth)
        : QObject(panel), charts_(charts), tables_(tables), chartWidth_(chartWidth) {
        panel->installEventFilter(this);
    }
    // Only resizes are looked at, and the answer is false for every event so that the panel still
    // handles its own.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize) {
            // The tables' width was set by FitSummaryTables and does not follow the panel, so the
            // rest is what the charts can share. With a chart width of 280 the limit is 2 * 280 +
            // 20 = 580 pixels: a panel 1000 wide beside tables of 400 leaves 600 and puts the
            // charts side by side, one 960 wide leaves 560 and stacks them.
            const int room = static_cast<QWidget *>(watched)->width() - tables_->width();
            const auto direction =
                room >= 2 * chartWidth_ + 20 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
            if (charts_->direction() != direction)
                charts_->setDirection(direction);
        }
        return false;
    }

private:
    QBoxLayout *charts_;
    QWidget *tables_;
    int chartWidth_;
};

// The bar charts: one bar per month, January at the top, on a value axis with round ticks.
QChartView *MonthBarChart(QWidget *parent, const char *name, QBarSet *&set, QValueAxis *&axis,
                          const QString &unit, const QColor &colour) {
    // The bar set and the value axis go back through the reference parameters because
    // EndClimateEvaluation refills them after each evaluation. The caller does not own them: the
    // series owns the set, the chart owns series and axes, and the view owns the chart, so the
    // pointers are good for as long as the view lives.
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    set = new QBarSet("");
    set->setColor(colour);
    set->setBorderColor(colour.darker(130));
    auto *bars = new QHorizontalBarSeries;
    bars->append(set);
    bars->setBarWidth(0.7);
    chart->addSeries(bars);
    auto *months = new QBarCategoryAxis;
    // A horizontal bar chart counts its categories from the bottom: December first.
    months->append(
        {"Dec", "Nov", "Oct", "Sep", "Aug", "Jul", "Jun", "May", "Apr", "Mar", "Feb", "Jan"});
    axis = new QValueAxis;
    axis->setTitleText(unit);
    axis->setLabelFormat("%g");
    // Series and axes must both belong to the chart before they are attached to each other.
    // Attached earlier, the bars would not be scaled by these axes.
    chart->addAxis(months, Qt::AlignLeft);
    chart->addAxis(axis, Qt::AlignBottom);
    bars->attachAxis(months);
    bars->attachAxis(axis);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    // Twelve month labels one above the other, none elided.
    view->setMinimumSize(150, 380);
    return view;
}

} // namespace

// The text is put together from the widgets, not from the climate table, so it repeats the figures
// EndClimateEvaluation last wrote into the two grids. Lines end in carriage return and line feed,
// and the row numbers passed for the grids run up to the last row, hence rowCount() - 1.
QString TFormVariant::ClimateSummaryText() const {
    QString out = "CLIMATE  DATA\r\n\r\nClimate data file: " + lb_TRYOrtFile->text() + "\r\n" +
                  "Radiation data for: Slope = " + combo_Neig->currentText() +
                  ", Orientation = " + combo_Ori->currentText() + "\r\n\r\n";
    out += GridRowsText(grid_ClimateSum1, 0, grid_ClimateSum1->rowCount() - 1) + "\r\n";
    out += GridRowsText(grid_ClimateSum2, 0, grid_ClimateSum2->rowCount() - 1) + "\r\n";
    for (const char *line :
         {"Te :\t Ambient temperature", "Idir :\t Beam (direct) radiation",
          "Idif + Ig :\t Diffuse radiation intensity (inluding ground reflection)",
          "Itot :\t Total radiation", "*) Average monthly values"})
        out += QString(line) + "\r\n";
    return out;
}

// The order of the calls counts. ConnectClimateSettings needs the edits, checks and region buttons
// made by the two group builders; the legend button and the gauge join the row that
// BuildClimateViewButtons returns; ConnectClimateViews comes last because it uses the view
// buttons, the three panels, the legend and the modifications group.
QWidget *TFormVariant::BuildClimatePage() {
    auto *page = new QWidget(this);
    // The settings, the note and a view of readable height are taller together than a small
    // window: the page scrolls up and down rather than squeezing charts and tables to slivers.
    QWidget *content = kvgui::ScrolledPage(page, "scroll_Climate", kvgui::Scrolls::Height);
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(4, 4, 4, 4);
    auto *top = new QWidget(content);
    auto *topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(top, 0, 0, 1, 2);
    QGroupBox *file = BuildClimateFileGroup(content);
    topGrid->addWidget(file, 0, 0);
    QGroupBox *mod = BuildClimateModifications(content, topGrid);
    ConnectClimateSettings();
    BuildRegionFileNote(content, grid);
    QHBoxLayout *views = BuildClimateViewButtons(content, grid);
    BuildClimateMapPanel(content);
    BuildClimateDataPanel(content);
    BuildClimateSummaryPanel(content);
    // The three view panels share one grid cell, so no more than one of them may be visible at a
    // time. The page starts with the data panel, and the view buttons keep to the rule afterwards.
    panel_ClimateMap->hide();
    panel_ClimateSum->hide();
    grid->addWidget(panel_ClimateMap, 3, 0, 1, 2);
    grid->addWidget(panel_ClimateData, 3, 0, 1, 2);
    grid->addWidget(panel_ClimateSum, 3, 0, 1, 2);
    grid->setRowStretch(3, 1);
    BuildLegendButton(content, views);
    BuildLoadingGauge(content, views);
    BuildClimateLegend(content, topGrid);
    ConnectClimateViews(mod);
    return page;
}

QGroupBox *TFormVariant::BuildClimateFileGroup(QWidget *content) {
    auto *file = new QGroupBox("Climate file", content);
    auto *fl = new QGridLayout(file);
    // A long file name ends in an ellipsis, whole in its tooltip, rather than widen the page.
    lb_TRYOrtFile = new TShortenedLabel(file);
    lb_TRYOrtFile->setObjectName("lb_TRYOrtFile");
    button_TRY = Button(file, "button_TRY", "...", " Select climate file ");
    chk_UserLocation = Check(file, "chk_UserLocation", "Location by user ");
    edit_Lat = Edit(file, "edit_Lat", 5);
    edit_Long = Edit(file, "edit_Long", 5);
    edit_Lo = Edit(file, "edit_Lo", 4);
    fl->addWidget(lb_TRYOrtFile, 0, 0, 1, 2);
    fl->addWidget(button_TRY, 0, 2);
    fl->addWidget(chk_UserLocation, 1, 0, 1, 3);
    fl->addWidget(new QLabel("Latitude [°]", file), 2, 0);
    fl->addWidget(edit_Lat, 2, 1);
    fl->addWidget(new QLabel("Longitude [°]", file), 3, 0);
    fl->addWidget(edit_Long, 3, 1);
    fl->addWidget(new QLabel("Ref. Meridian [°]", file), 4, 0);
    fl->addWidget(edit_Lo, 4, 1);
    BuildClimateRegionGroup(file, fl);
    BuildDwdNote(file, fl);
    return file;
}

void TFormVariant::BuildClimateRegionGroup(QGroupBox *file, QGridLayout *fl) {
    rb_ClimateRegion = new QGroupBox("Climate region", file);
    rb_ClimateRegion->setObjectName("rb_ClimateRegion");
    regionGroup = new QButtonGroup(rb_ClimateRegion);
    auto *rl = new QGridLayout(rb_ClimateRegion);
    const char *regionNames[] = {"rb_ClimateRegionA", "rb_ClimateRegionB", "rb_ClimateRegionC"};
    const char *regionTexts[] = {"A ", "B ", "C "};
    // Colour key, radio button and caption of each region; keys and captions take clicks.
    const char *keyNames[] = {"StaticText22", "StaticText20", "StaticText34"};
    const QColor keyColours[] = {QColor(0xA7, 0xAD, 0xC9), QColor(0x96, 0xBB, 0x8C),
                                 QColor(0xEC, 0xE7, 0x06)};
    lb_Climate_A = Label(rb_ClimateRegion, "lb_Climate_A", " Summer Cool (TRY 2)");
    lb_Climate_B1 = Label(rb_ClimateRegion, "lb_Climate_B1", " Moderate (TRY 4)");
    lb_Climate_B2 = Label(rb_ClimateRegion, "lb_Climate_B2", " (Standard EnEV 2014)");
    lb_Climate_C = Label(rb_ClimateRegion, "lb_Climate_C", " Summer Hot (TRY 12)");
    QLabel *captions[] = {lb_Climate_A, lb_Climate_B1, lb_Climate_C};
    for (int i = 0; i < 3; ++i) {
        QLabel *key = Label(rb_ClimateRegion, keyNames[i]);
        key->setFixedSize(14, 14);
        key->setStyleSheet("background: " + keyColours[i].name() + ";");
        key->installEventFilter(this);
        regionKeys[i] = key;
        auto *rb = new QRadioButton(regionTexts[i], rb_ClimateRegion);
        rb->setObjectName(regionNames[i]);
        // The button's id is the region's number: 0 for A, 1 for B, 2 for C. button_TRYClick uses
        // it as the index of the region's file and ShowRegionNotes hands it on, so a change of
        // this order has to be made there too.
        regionGroup->addButton(rb, i);
        rl->addWidget(key, i, 0);
        rl->addWidget(rb, i, 1);
        // Region B has two captions; they are placed together in a layout of their own below.
        if (i != 1)
            rl->addWidget(captions[i], i, 2);
    }
    // Region B's second caption under its first keeps the group narrow enough for a small
    // window.
    auto *captionB = new QVBoxLayout;
    captionB->setSpacing(0);
    captionB->addWidget(lb_Climate_B1);
    captionB->addWidget(lb_Climate_B2);
    rl->addLayout(captionB, 1, 2);
    for (QLabel *l : {lb_Climate_A, lb_Climate_B1, lb_Climate_B2, lb_Climate_C})
        l->installEventFilter(this);
    regionGroup->setExclusive(true);
    fl->addWidget(rb_ClimateRegion, 5, 0, 1, 3);
}

// Each of the first three rows reads as a formula, factor times value plus addend: by its labels,
// 1.1 and 2 in the temperature row turn 10 °C into 13 °C. The group is returned because the
// table's legend shares its grid cell and ConnectClimateViews has to hide one when it shows the
// other.
QGroupBox *TFormVariant::BuildClimateModifications(QWidget *content, QGridLayout *topGrid) {
    auto *mod = new QGroupBox("Multiplikation / addition factors", content);
    mod->setObjectName("panel_ModifyClimate");
    auto *ml = new QGridLayout(mod);
    edit_TeMult = Edit(mod, "edit_TeMult", 6);
    edit_TeAdd = Edit(mod, "edit_TeAdd", 6);
    edit_IdirMult = Edit(mod, "edit_IdirMult", 6);
    edit_IdirAdd = Edit(mod, "edit_IdirAdd", 6);
    edit_IdifMult = Edit(mod, "edit_IdifMult", 6);
    edit_IdifAdd = Edit(mod, "edit_IdifAdd", 6);
    ml->addWidget(new QLabel("Te = ", mod), 0, 0);
    ml->addWidget(edit_TeMult, 0, 1);
    ml->addWidget(new QLabel(" x Te + ", mod), 0, 2);
    ml->addWidget(edit_TeAdd, 0, 3);
    ml->addWidget(new QLabel("Idir = ", mod), 1, 0);
    ml->addWidget(edit_IdirMult, 1, 1);
    ml->addWidget(new QLabel(" x Idir + ", mod), 1, 2);
    ml->addWidget(edit_IdirAdd, 1, 3);
    ml->addWidget(new QLabel("Idif = ", mod), 2, 0);
    ml->addWidget(edit_IdifMult, 2, 1);
    ml->addWidget(new QLabel(" x Idif + ", mod), 2, 2);
    ml->addWidget(edit_IdifAdd, 2, 3);
    chk_Fixed_RH = Check(mod, "chk_Fixed_RH", "Constant humidity");
    edit_RH = Edit(mod, "edit_RH", 4);
    chk_Fixed_WG = Check(mod, "chk_Fixed_WG", "Constant wind speed ");
    edit_WG = Edit(mod, "edit_WG", 4);
    edit_GRef = Edit(mod, "edit_GRef", 4);
    ml->addWidget(chk_Fixed_RH, 3, 0, 1, 3);
    ml->addWidget(edit_RH, 3, 3);
    ml->addWidget(chk_Fixed_WG, 4, 0, 1, 3);
    ml->addWidget(edit_WG, 4, 3);
    ml->addWidget(new QLabel("Ground reflectance", mod), 5, 0, 1, 3);
    ml->addWidget(edit_GRef, 5, 3);
    chk_UserTe = Check(mod, "chk_UserTe", "Temperature from external file ");
    chk_UserRad = Check(mod, "chk_UserRad", "Radiation from external file ");
    panel_UserT = new QWidget(mod);
    panel_UserT->setObjectName("panel_UserT");
    auto *ut = new QHBoxLayout(panel_UserT);
    combo_extFileTe = Combo(panel_UserT, "combo_extFileTe", {});
    ut->addWidget(new QLabel("Te: column", panel_UserT));
    ut->addWidget(combo_extFileTe);
    panel_UserRad = new QWidget(mod);
    panel_UserRad->setObjectName("panel_UserRad");
    auto *ur = new QHBoxLayout(panel_UserRad);
    combo_extFileIdir = Combo(panel_UserRad, "combo_extFileIdir", {});
    combo_extFileIdif = Combo(panel_UserRad, "combo_extFileIdif", {});
    ur->addWidget(new QLabel("Idir:", panel_UserRad));
    ur->addWidget(combo_extFileIdir);
    ur->addWidget(new QLabel("Idif:", panel_UserRad));
    ur->addWidget(combo_extFileIdif);
    ml->addWidget(chk_UserTe, 6, 0, 1, 2);
    ml->addWidget(panel_UserT, 6, 2, 1, 2);
    ml->addWidget(chk_UserRad, 7, 0, 1, 2);
    ml->addWidget(panel_UserRad, 7, 2, 1, 2);
    topGrid->addWidget(mod, 0, 1);
    return mod;
}

void TFormVariant::ConnectClimateSettings() {
    // Temperatures and places on the globe can be negative, so these edits accept a sign. The
    // radiation factors and addends, humidity, wind speed and reflectance in the next list go
    // without one.
    for (QLineEdit *e : {edit_TeMult, edit_TeAdd, edit_Lat, edit_Long, edit_Lo})
        e->setProperty("keyFilter", int(KeyFilter::SignedFloat));
    for (QLineEdit *e :
         {edit_IdirMult, edit_IdirAdd, edit_IdifMult, edit_IdifAdd, edit_RH, edit_WG, edit_GRef})
        e->setProperty("keyFilter", int(KeyFilter::Float));
    // All these edits, checks and combos report to the same slot. textChanged is sent for a
    // setText from code as well as for typing, which is why LoadClimateFile raises `filling_`
    // while it writes the location.
    for (QLineEdit *e : {edit_Lat, edit_Long, edit_Lo, edit_TeMult, edit_TeAdd, edit_IdirMult,
                         edit_IdirAdd, edit_IdifMult, edit_IdifAdd, edit_RH, edit_WG, edit_GRef})
        connect(e, &QLineEdit::textChanged, this, &TFormVariant::edit_TeMultChange);
    for (QCheckBox *c : {chk_UserLocation, chk_Fixed_RH, chk_Fixed_WG, chk_UserTe, chk_UserRad})
        connect(c, &QCheckBox::toggled, this, &TFormVariant::edit_TeMultChange);
    for (QComboBox *c : {combo_extFileTe, combo_extFileIdir, combo_extFileIdif})
        connect(c, &QComboBox::currentIndexChanged, this, &TFormVariant::edit_TeMultChange);
    // idClicked comes from a click and not from setChecked, so code that ticks a region loads
    // nothing by itself. The group box is passed as the sender; button_TRYClick takes it to mean
    // that one of the radio buttons was clicked and reads from the group which one.
    connect(regionGroup, &QButtonGroup::idClicked, this,
            [this] { button_TRYClick(rb_ClimateRegion); });
    connect(button_TRY, &QPushButton::clicked, this, [this] { button_TRYClick(button_TRY); });
}

void TFormVariant::BuildDwdNote(QGroupBox *file, QGridLayout *fl) {
    lb_NoteDWD_ClimateData =
        Label(file, "lb_NoteDWD_ClimateData",
              "Note: Because of faulty reference times of the DWD climate data set, the longitude "
              "was corrected and corresponds to the referece meridian of 15.0°");
    lb_NoteDWD_ClimateData->setWordWrap(true);
    // Hidden until ShowRegionNotes finds a region chosen whose file is installed.
    lb_NoteDWD_ClimateData->hide();
    fl->addWidget(lb_NoteDWD_ClimateData, 6, 0, 1, 3);
}

void TFormVariant::BuildRegionFileNote(QWidget *content, QGridLayout *grid) {
    // Across the page: the note is read in full without taking the region group's room.
    lb_NoteRegionFile = Label(content, "lb_NoteRegionFile");
    lb_NoteRegionFile->setWordWrap(true);
    lb_NoteRegionFile->setStyleSheet("color: #a00000;");
    // The counterpart of the DWD note: ShowRegionNotes shows at most one of the two, this one for
    // a chosen region whose file is not there.
    lb_NoteRegionFile->hide();
    grid->addWidget(lb_NoteRegionFile, 1, 0, 1, 2);
}

QHBoxLayout *TFormVariant::BuildClimateViewButtons(QWidget *content, QGridLayout *grid) {
    // Views: region map, charts, hourly table, monthly summary.
    auto *views = new QHBoxLayout;
    btn_ClimateMap = Button(content, "btn_ClimateMap", "Map");
    btn_ClimateChart = Button(content, "btn_ClimateChart", "Charts");
    btn_ClimateGrid = Button(content, "btn_ClimateGrid", "Table");
    btn_ClimateSum = Button(content, "btn_ClimateSum", "Summary");
    // The order of the entries is part of the evaluation's input. BeginClimateEvaluation passes
    // the item numbers as the plane, not the texts, and takes slope item 0 as horizontal, where it
    // disables the orientation.
    combo_Neig = Combo(content, "combo_Neig", {"0° (horiz.)", "30°", "45°", "60°", "90°"});
    combo_Ori = Combo(content, "combo_Ori",
                      {"South", "South - East", "South - West", "East", "West", "North - West",
                       "North - East", "North"});
    btn_ClimateMap->setToolTip(" Map of german climate regions according to DIN 4108-2 ");
    btn_ClimateChart->setToolTip(" Climate chart ");
    btn_ClimateGrid->setToolTip(" Numerical climate data ");
    btn_ClimateSum->setToolTip(" Monthly climate summary ");
    views->addWidget(kvgui::ViewPanel(content, "panel_climate2", btn_ClimateMap));
    views->addWidget(kvgui::ViewPanel(content, "panel_climate3", btn_ClimateChart));
    views->addWidget(kvgui::ViewPanel(content, "panel_climate4", btn_ClimateGrid));
    views->addWidget(kvgui::ViewPanel(content, "panel_climate5", btn_ClimateSum));
    views->addWidget(combo_Neig);
    views->addWidget(combo_Ori);
    // The stretch takes the spare width of the row. BuildLegendButton counts on it being the last
    // item when it inserts its button.
    views->addStretch(1);
    grid->addLayout(views, 2, 0, 1, 2);
    return views;
}

namespace {

struct ClimateMaps {
    QImage regions, summer;
};

// The maps never change: drawn once per program run, off the window thread. The first window
// built starts them; by the time its climate page is first shown they are long done, and a page
// shown sooner waits only for what is left of them.
const std::shared_future<ClimateMaps> &ClimateMapsDrawn() {
    // The function's static is initialised once, even with several callers, and later calls get
    // the same future. launch::async asks for a thread at once; a deferred task would do the
    // drawing inside the first get() on the window thread. The future is shared because a plain
    // one gives up its result on the first get(), while each window built asks for the maps.
    static const std::shared_future<ClimateMaps> maps =
        std::async(std::launch::async, [] {
            const auto picture = [](const std::vector<unsigned> &pixels) {
                // The pictures are made as QImage, which may be filled on another thread; a
                // QPixmap belongs to the window thread and is made from it in DrawClimateMaps.
                QImage m(kv::RegionMapSize, kv::RegionMapSize, QImage::Format_RGB32);
                for (int y = 0; y < kv::RegionMapSize; ++y) {
                    // The pixels lie row after row, so the one at (x, y) has the index y *
                    // RegionMapSize + x. Format_RGB32 wants its top byte set, which the OR does:
                    // 0x0096BB8C is stored as 0xFF96BB8C. The index is widened to size_t before it
                    // is multiplied.
                    auto *line = reinterpret_cast<QRgb *>(m.scanLine(y));
                    for (int x = 0; x < kv::RegionMapSize; ++x)
                        line[x] =
                            0xFF000000u | pixels[static_cast<std::size_t>(y) * kv::RegionMapSize +
                                                 static_cast<std::size_t>(x)];
                }
                return m;
            };
            // The region pixels are computed once and serve both pictures, the summer regions
            // being derived from them. Only the summer map is halved: the region map keeps its
            // scale because the pointer's position is looked up in it.
            const std::vector<unsigned> regions = kv::RegionMapPixels();
            return ClimateMaps{picture(regions),
                               picture(kv::ClimateRegionMapPixels(regions))
                                   .scaled(kv::RegionMapSize / 2, kv::RegionMapSize / 2,
                                           Qt::KeepAspectRatio, Qt::SmoothTransformation)};
        }).share();
    return maps;
}

} // namespace

void TFormVariant::BuildClimateMapPanel(QWidget *content) {
    panel_ClimateMap = new QWidget(content);
    panel_ClimateMap->setObjectName("panel_ClimateMap");
    // The region map: the region under the pointer names its file; a double click offers
    // that file in the open dialog.
    auto *ml = new QHBoxLayout(panel_ClimateMap);
    image_TRYRegions = Label(panel_ClimateMap, "image_TRYRegions");
    image_TRYRegions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The map whole, pixel for pixel: the pointer's place is the map's.
    image_TRYRegions->setFixedSize(kv::RegionMapSize, kv::RegionMapSize);
    // Without mouse tracking the label would get move events only while a button is held, and the
    // region's file name would not follow the pointer.
    image_TRYRegions->setMouseTracking(true);
    image_TRYRegions->installEventFilter(this);
    lb_TRYRegion = Label(panel_ClimateMap, "lb_TRYRegion", "---");
    // The summer climate regions of DIN 4108-2 beside it, in the colours of the region keys.
    QLabel *summerMap = Label(panel_ClimateMap, "image_ClimateRegions");
    summerMap->setFixedSize(kv::RegionMapSize / 2, kv::RegionMapSize / 2);
    // The maps are drawn off the window thread from the first window on, and shown when their
    // page is first shown.
    ClimateMapsDrawn();
    panel_ClimateMap->installEventFilter(this);
    summerMap_ = summerMap;
    auto *side = new QVBoxLayout;
    side->addWidget(lb_TRYRegion);
    side->addWidget(summerMap);
    side->addWidget(Label(panel_ClimateMap, "lb_MapsSchematic", "Maps: schematic"));
    side->addStretch(1);
    ml->addWidget(image_TRYRegions);
    ml->addLayout(side);
    ml->addStretch(1);
}

// The region map's pixmap doubles as the mark that the work is done, so repeated calls cost
// nothing. get() blocks until the drawing thread has finished, and the conversion to pixmaps has
// to happen here on the window thread. Both labels are filled in the same call, so testing one is
// enough.
void TFormVariant::DrawClimateMaps() {
    if (!image_TRYRegions->pixmap().isNull())
        return;
    const ClimateMaps &maps = ClimateMapsDrawn().get();
    image_TRYRegions->setPixmap(QPixmap::fromImage(maps.regions));
    summerMap_->setPixmap(QPixmap::fromImage(maps.summer));
}

// One panel serves two of the views: the result page inside it switches between charts and hourly
// table, and the buttons for both show this same panel. The labels above the page are therefore
// seen in either view.
void TFormVariant::BuildClimateDataPanel(QWidget *content) {
    panel_ClimateData = new QWidget(content);
    panel_ClimateData->setObjectName("panel_ClimateData");
    auto *dl = new QVBoxLayout(panel_ClimateData);
    dl->setContentsMargins(0, 0, 0, 0);
    Label26 = Label(panel_ClimateData, "Label26");
    lb_Error_Idif_az = Label(panel_ClimateData, "lb_Error_Idif_az");
    lb_Error_Idif_az->setStyleSheet("color: red;");
    lb_Error_Idif_az->hide();
    climatePage = new TResultPage("grid_TI", "scrollBar_Climate", panel_ClimateData);
    chart_T = climatePage->AddChart("chart_T", "");
    chart_I = climatePage->AddChart("chart_I", "[W/m²]");
    // Each chart keeps room for its whole axis titles, dated time ticks and three labelled values
    // at least, and the table for some ten hours: a small window scrolls the page instead.
    for (TResultChart *c : {chart_T, chart_I})
        c->setMinimumHeight(200);
    QTableView *hours = climatePage->TableView();
    // Twelve default rows leave room for the header and the frame around about ten hours: with
    // rows of 24 pixels the table is at least 288 high.
    hours->setMinimumHeight(hours->verticalHeader()->defaultSectionSize() * 12);
    scrollBar_Te = climatePage->AddChartSlider(chart_T, "scrollBar_Te");
    scrollBar_I = climatePage->AddChartSlider(chart_I, "scrollBar_I");
    climatePage->SetSyncFlag(&SliderSync);
    climatePage->AddAxisButtons(chart_T, "UpDownCD1a", "UpDownCD1", "UpDownCD1b");
    climatePage->AddAxisButtons(chart_I, "UpDownCD2a", "UpDownCD2", "UpDownCD2b");
    connect(climatePage, &TResultPage::chartRowChanged, this, &TFormVariant::ClimateSliderMoved);
    PairCharts(chart_T, chart_I, scrollBar_Te, scrollBar_I);
    chart_T->BackgroundAction()->setObjectName("mi_Background_Climate1");
    chart_I->BackgroundAction()->setObjectName("mi_Background_Climate2");
    chart_T->LegendAction()->setObjectName("mi_Legend1");
    chart_I->LegendAction()->setObjectName("mi_Legend2");
    chart_T->CopyAction()->setObjectName("Temperatur");
    chart_I->CopyAction()->setObjectName("Strahlung");
    for (TResultChart *c : {chart_T, chart_I}) {
        c->SetLegendMargins(1, 3);
        c->SetEmptyRangeKeepsAxis(true);
    }
    // The order in which the series are added fixes their numbers, from 0 in each chart.
    // NameClimateSeries, the column lists in EndClimateEvaluation and the titles in
    // ClimateSliderMoved all address them by number, so a series added or moved here must be
    // followed there.
    chart_T->AddSeries("Te", Qt::red);
    chart_T->AddSeries("Tsky", Qt::cyan);
    chart_T->AddSeries("RH", Qt::green);
    chart_T->AddSeries("WS", Qt::white);
    chart_I->AddSeries("Idir", Qt::yellow);
    chart_I->AddSeries("Idif", QColor(255, 128, 0));
    chart_I->AddSeries("Ig", Qt::gray);
    chart_I->AddSeries("zz", Qt::cyan);
    chart_I->AddSeries("az", Qt::magenta);
    // Called after the series exist, since it goes through the series of both charts to name their
    // menu items.
    NameClimateSeries();
    dl->addWidget(Label26);
    dl->addWidget(lb_Error_Idif_az);
    dl->addWidget(climatePage, 1);
}

void TFormVariant::NameClimateSeries() {
    // The menus name what each curve is; the legend shows the values at the slider.
    const std::pair<const char *, const char *> items[2][5] = {
        {{"MenuItem_Te", "Te    : ambient temperature"},
         {"MenuItem_Tsky", "Tsky : sky temperature"},
         {"MenuItem_Hum", "RH    : relativ ambient humidty"},
         {"MenuItem_WS", "WS    : wind speed"}},
        {{"MenuItem_Idir", "Idir : direct (beam) solar radiation"},
         {"MenuItem_Idif", "Idif : diffuse solar radiation"},
         {"MenuItem_Ig", "Ig   : ground reflection"},
         {"MenuItem_zz", "zz    : zenith angle"},
         {"MenuItem_az", "az    : azimuth angle"}}};
    for (int c = 0; c < 2; ++c) {
        TResultChart *chart = c == 0 ? chart_T : chart_I;
        // The heading is looked up by name, the chart's object name with "_Heading" behind it. A
        // chart that has no such action is passed over.
        if (auto *heading = chart->findChild<QAction *>(chart->objectName() + "_Heading"))
            heading->setText("Climate Data");
        // The loop goes by the chart's own number of series. The temperature row names four curves
        // and leaves its fifth entry as null pointers, which must not be reached; a fifth series
        // in that chart needs an entry of its own first.
        for (int i = 0; i < chart->SeriesCount(); ++i) {
            chart->SeriesAction(i)->setObjectName(items[c][i].first);
            chart->SetSeriesItemText(i, items[c][i].second);
        }
    }
    // Humidity, wind and the sun's angles start switched off; their menu items show them.
    for (int i : {2, 3})
        chart_T->SetSeriesVisible(i, false);
    // The numbers follow the order of AddSeries: in the radiation chart 3 and 4 are zz and az, as
    // 2 and 3 are RH and WS in the temperature chart.
    for (int i : {3, 4})
        chart_I->SetSeriesVisible(i, false);
}

void TFormVariant::BuildClimateSummaryPanel(QWidget *content) {
    panel_ClimateSum = new QWidget(content);
    panel_ClimateSum->setObjectName("panel_ClimateSum");
    auto *cs = new QHBoxLayout(panel_ClimateSum);
    // Fourteen rows are the titles, the units and twelve months; the five columns are the name and
    // four quantities. Month m, counted from 0, stands in row m + 2, so January is row 2 and
    // December row 13. The yearly table has a row of units and one of values in the same columns.
    grid_ClimateSum1 = new QTableWidget(14, 5, panel_ClimateSum);
    grid_ClimateSum1->setObjectName("grid_ClimateSum1");
    grid_ClimateSum2 = new QTableWidget(2, 5, panel_ClimateSum);
    grid_ClimateSum2->setObjectName("grid_ClimateSum2");
    for (QTableWidget *t : {grid_ClimateSum1, grid_ClimateSum2}) {
        t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    const char *monthNames[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
    grid_ClimateSum1->setItem(0, 0, new QTableWidgetItem("MONTH *)"));
    for (int m = 0; m < 12; ++m)
        grid_ClimateSum1->setItem(m + 2, 0, new QTableWidgetItem(monthNames[m]));
    const char *sumTitles[] = {" Te", " Idir", " Idif + Ig", " Itot"};
    const char *sumUnits[] = {" [°C]", " [W/m²]", " [W/m²]", " [W/m²]"};
    for (int c = 0; c < 4; ++c) {
        grid_ClimateSum1->setItem(0, c + 1, new QTableWidgetItem(sumTitles[c]));
        grid_ClimateSum1->setItem(1, c + 1, new QTableWidgetItem(sumUnits[c]));
    }
    // The yearly line has a unit of its own, since the radiation columns are given per year
    // instead of as monthly averages. The temperature column gets a blank in place of a unit.
    grid_ClimateSum2->setItem(0, 1, new QTableWidgetItem(" "));
    for (int c = 2; c <= 4; ++c)
        grid_ClimateSum2->setItem(0, c, new QTableWidgetItem(" kWh/m²a"));
    grid_ClimateSum2->setItem(1, 0, new QTableWidgetItem("YEAR"));
    // This first fit measures titles and names only. EndClimateEvaluation fits the tables again
    // once the values are in, because a number can be wider than its title.
    FitSummaryTables(grid_ClimateSum1, grid_ClimateSum2);
    auto *tables = new QVBoxLayout;
    tables->addWidget(grid_ClimateSum1);
    tables->addWidget(grid_ClimateSum2);
    tables->addStretch(1);
    cs->addLayout(tables);
    chart_TeSum = MonthBarChart(panel_ClimateSum, "chart_TeSum", teSum_, teSumAxis_, "Te [°C]",
                                QColor(220, 40, 40));
    chart_ItotSum = MonthBarChart(panel_ClimateSum, "chart_ItotSum", itotSum_, itotSumAxis_,
                                  "Itot [W/m²]", QColor(255, 160, 0));
    // Both plots start at the same height: the temperature chart's title line stays empty.
    chart_TeSum->chart()->setTitle("Ambient temperature<br>&nbsp;");
    auto *bars = new QBoxLayout(QBoxLayout::LeftToRight);
    bars->addWidget(chart_TeSum, 1);
    bars->addWidget(chart_ItotSum, 1);
    cs->addLayout(bars, 1);
    new SummaryChartsFlow(panel_ClimateSum, bars, grid_ClimateSum1, 280);
}

void TFormVariant::BuildLegendButton(QWidget *content, QHBoxLayout *views) {
    // The table's legend takes the place of the modifications while it is open; the button's
    // caption keeps the choice for the next visit of the table.
    chk_Legende = Button(content, "chk_Legende", "?", "show / close legend");
    chk_Legende->setFixedWidth(24);
    chk_Legende->hide();
    // The button goes in before the trailing stretch. The row holds four view buttons, two combos
    // and the stretch, seven items, so it lands at index 6, right after the orientation combo.
    views->insertWidget(views->count() - 1, chk_Legende);
}

void TFormVariant::BuildLoadingGauge(QWidget *content, QHBoxLayout *views) {
    // The loading gauge keeps its place in the row while hidden, so that showing it in the
    // middle of a load needs no new layout to be drawn at once.
    panel_gauge = new QWidget(content);
    panel_gauge->setObjectName("panel_gauge");
    auto *gaugeRow = new QHBoxLayout(panel_gauge);
    gaugeRow->setContentsMargins(0, 0, 0, 0);
    gauge_LoadTry = new QProgressBar(panel_gauge);
    gauge_LoadTry->setObjectName("gauge_LoadTry");
    // The gauge counts hours, and 365 days of 24 hours make 8760.
    gauge_LoadTry->setRange(0, 8760);
    gauge_LoadTry->setTextVisible(false);
    gauge_LoadTry->setFixedWidth(140);
    gaugeRow->addWidget(gauge_LoadTry);
    // sizePolicy() returns a copy, so the changed policy has to be set again to take effect.
    QSizePolicy keep = panel_gauge->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    panel_gauge->setSizePolicy(keep);
    panel_gauge->hide();
    views->addWidget(panel_gauge);
}

void TFormVariant::BuildClimateLegend(QWidget *content, QGridLayout *topGrid) {
    panel_ClimateLegend = new QLabel(
        "Legend:\nTe : ambient air temperature\nTsky : fictive sky temperature\nRH : relativ "
        "ambient humidity \nWS : wind speed\nIdir : beam (direct) radiation *)\nIdif : diffuse "
        "radiation *)\nIg : ground-refl. radiation *)\nItot : total radiation *)\nIo : "
        "extraterrestrial radiation\nai : incident angle *)\nzz : zenith angle\naz : azimuth "
        "angle\n*) values for horizontal orientation",
        content);
    panel_ClimateLegend->setObjectName("panel_ClimateLegend");
    panel_ClimateLegend->hide();
    // The legend stands in the same cell as the modifications group. Both visible at once would
    // lie over each other, so whoever shows one hides the other.
    topGrid->addWidget(panel_ClimateLegend, 0, 1);
}

void TFormVariant::ConnectClimateViews(QWidget *mod) {
    connect(chk_Legende, &QPushButton::clicked, this, [this, mod] {
        // isHidden tells whether the legend itself was hidden; isVisible would also be false while
        // the page around it is not on screen. The caption set below is the only record of the
        // choice: "X" for open, "?" for closed.
        const bool open = panel_ClimateLegend->isHidden();
        panel_ClimateLegend->setVisible(open);
        mod->setVisible(!open);
        chk_Legende->setText(open ? "X" : "?");
    });
    // Leaving the table puts the modifications back but does not touch the button's caption, so an
    // "X" is still there when the table is next opened. The lambda is copied into the three
    // handlers that use it, since they outlive this function.
    auto legendOff = [this, mod] {
        chk_Legende->hide();
        panel_ClimateLegend->hide();
        mod->show();
    };
    // The handlers hide the other panels before they show their own, so the shared cell does not
    // have to make room for two of them in between.
    connect(btn_ClimateMap, &QPushButton::clicked, this, [this, legendOff] {
        kvgui::MarkViews(ClimateViewButtons(), btn_ClimateMap);
        legendOff();
        panel_ClimateData->hide();
        panel_ClimateSum->hide();
        panel_ClimateMap->show();
    });
    // The charts are shown as the last evaluation filled them. The table and summary buttons, by
    // contrast, evaluate the year again before their panel appears.
    connect(btn_ClimateChart, &QPushButton::clicked, this, [this, legendOff] {
        kvgui::MarkViews(ClimateViewButtons(), btn_ClimateChart);
        legendOff();
        panel_ClimateMap->hide();
        panel_ClimateSum->hide();
        panel_ClimateData->show();
        climatePage->ShowCharts();
    });
    connect(btn_ClimateGrid, &QPushButton::clicked, this, [this, mod] {
        kvgui::MarkViews(ClimateViewButtons(), btn_ClimateGrid);
        ShowClimateEvaluation();
        chk_Legende->show();
        // The caption decides whether the legend or the modifications appear, which brings back
        // the state the user left the table in.
        const bool open = chk_Legende->text() == "X";
        panel_ClimateLegend->setVisible(open);
        mod->setVisible(!open);
        panel_ClimateMap->hide();
        panel_ClimateSum->hide();
        panel_ClimateData->show();
        climatePage->ShowTable();
    });
    connect(btn_ClimateSum, &QPushButton::clicked, this, [this, legendOff] {
        kvgui::MarkViews(ClimateViewButtons(), btn_ClimateSum);
        ShowClimateEvaluation();
        legendOff();
        panel_ClimateMap->hide();
        panel_ClimateData->hide();
        panel_ClimateSum->show();
    });
    // A change of slope or orientation evaluates the year again at once. Code that sets both
    // combos blocks their signals first; otherwise each change would start an evaluation of its
    // own.
    for (QComboBox *c : {combo_Neig, combo_Ori})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { ShowClimateEvaluation(); });
}

// ---------------------------------------------------------------- climate

bool TFormVariant::LoadClimateFile(const QString &path, bool *refused) {
    TVariantData *v = TreeVariant();
    if (!v)
        return false;
    // The gauge stands while the file is read (not advanced) and the page is evaluated.
    panel_gauge->show();
    gauge_LoadTry->setMaximum(8760);
    gauge_LoadTry->setValue(0);
    // The load runs on this thread and does not return to the event loop, so the gauge is painted
    // now instead of being left to a later paint event.
    panel_gauge->repaint();
    const kv::VariantClimateLoad r =
        kv::LoadVariantClimate(*v, S(path), chk_UserLocation->isChecked());
    if (r.Attempted && r.Result.Ok()) {
        // The element already holds what the edits show; filling them marks nothing changed.
        const bool wasFilling = filling_;
        filling_ = true;
        if (r.LocationRead) {
            edit_Lat->setText(Q(r.LatText));
            edit_Long->setText(Q(r.LongText));
            edit_Lo->setText(Q(r.L0Text));
        }
        lb_TRYOrtFile->setText(Q(r.FileName));
        filling_ = wasFilling;
        // The gauge is still visible here, so BeginClimateEvaluation notes that it is not its own
        // and leaves the hiding to the line below. Hiding it before this call would make the
        // evaluation show and hide it once more.
        ShowClimateEvaluation();
    }
    // The gauge goes away for every outcome, and before a message can wait for an answer.
    panel_gauge->hide();
    if (!r.Attempted)
        return false;
    if (!r.Result.Ok()) {
        kv::CurrentUi().MessageBox(kv::TitleError, r.Result.Message, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
        if (refused)
            *refused = true;
        return false;
    }
    return true;
}

void TFormVariant::ShowClimateEvaluation() {
    // An evaluation in pieces still under way ends first, so that it does not show its plane
    // over this one's.
    climateSteps_.Finish();
    // Runs the whole sequence in one go. The full number of hours is offered to each call, and the
    // empty loop then goes on through the stages that show the result until EndClimateEvaluation
    // answers false. On return the table, charts and summary belong to the plane now chosen.
    if (BeginClimateEvaluation())
        while (EndClimateEvaluation(kv::ClimateYearTable::HoursPerYearRows)) {
        }
}

// Gathers the input and sets up an evaluation without computing the year; EndClimateEvaluation
// does that in pieces. False means that there is no variant and nothing to continue. The input
// points to the variant's hourly climate and sky values instead of holding copies.
bool TFormVariant::BeginClimateEvaluation() {
    TVariantData *v = TreeVariant();
    // A half-done evaluation is dropped even if there turns out to be no variant. The finished
    // `climateTable_` stays until the new one replaces it, so the slider still has values to show
    // meanwhile.
    climateEvaluating_.reset();
    if (!v)
        return false;
    const S_Variant_Data &d = v->VarData;
    kv::ClimateEvaluationInput in;
    in.Climate = &d.Climate.Values();
    in.Latitude = d.Latitude;
    in.Longitude = d.Longitude;
    in.RefMeridian = d.RefMeridian;
    in.GroundReflectance = d.GroundReflectance;
    in.SkyChoice = combo_Tsky->currentIndex();
    in.ExtSkyTemperature = &d.SkyTempHourly.Values();
    in.Plane = {combo_Neig->currentIndex(), combo_Ori->currentIndex()};
    // A horizontal plane faces no direction, so the orientation can be chosen only for slope items
    // above 0.
    combo_Ori->setEnabled(in.Plane.SlopeItem != 0);
    // A load has shown the gauge already and hides it; an evaluation of its own shows it.
    climateOwnGauge_ = panel_gauge->isHidden();
    // The gauge is shown only after its state was read into `climateOwnGauge_`. The other way
    // round it would look as if a load had shown it, and the last stage would leave it standing.
    panel_gauge->show();
    gauge_LoadTry->setMaximum(8760);
    gauge_LoadTry->setValue(0);
    in.Progress = [this](int hours) { gauge_LoadTry->setValue(hours); };
    climateEvaluating_ =
        std::make_shared<kv::ClimateYearTable>(in, kv::ClimateYearTable::InPieces{});
    return true;
}

// Returns true while work is left and false when all is shown or nothing was begun, so the caller
// repeats it until false. A call either evaluates up to `hours` hours or does one stage of the
// showing: table, column widths, charts, sums. `hours` has no effect once the evaluation is
// complete.
bool TFormVariant::EndClimateEvaluation(int hours) {
    TVariantData *v = TreeVariant();
    if (!v)
        return false;
    if (climateEvaluating_) {
        // While hours are left the call ends here. The call that completes the year goes straight
        // on to the table stage below; moving the pointer empties `climateEvaluating_`, so later
        // calls skip this block and continue with the stage reached.
        if (climateEvaluating_->EvaluateHours(hours))
            return true;
        climateTable_ = std::move(climateEvaluating_);
        climateShowing_ = ClimateShowing::Table;
    }
    // The year is shown a part a call: a table measured at once, its charts traced and its
    // sums drawn in one piece were a silence of their own after the evaluation's pieces.
    switch (climateShowing_) {
    case ClimateShowing::None:
        return false;
    case ClimateShowing::Table: {
        const kv::ClimateYearTable &t = *climateTable_;
        // The external data chart is emptied with the climate charts; choosing its column again
        // fills it.
        chart_UserData->SetSeries(0, {});
        chart_UserData->SetCursor(std::numeric_limits<qreal>::quiet_NaN());
        {
            // With its signals blocked, clearing the choice does not run whatever is connected to
            // the column combo.
            const QSignalBlocker block(combo_Column);
            combo_Column->setCurrentIndex(-1);
        }
        // Loop 0 stands for no invalid azimuth. Any other number is recorded in the variant as a
        // flag and brings up the red warning line.
        v->VarData.AzimuthInvalid = t.AzimuthInvalidLoop() != 0;
        lb_Error_Idif_az->setText(Q(t.AzimuthWarningText()));
        lb_Error_Idif_az->setVisible(t.AzimuthInvalidLoop() != 0);
        Label26->setText(Q(t.PlaneLabel()));
        climatePage->SetTable(climateTable_, true);
        climateShowing_ = ClimateShowing::Columns;
        return true;
    }
    // This stage can take many calls: it is left only when NextMeasurePiece reports nothing more
    // to measure. That last call still answers true, because charts and sums are outstanding.
    case ClimateShowing::Columns:
        if (!climatePage->NextMeasurePiece())
            climateShowing_ = ClimateShowing::Charts;
        return true;
    case ClimateShowing::Charts: {
        // The columns are listed in the order in which BuildClimateDataPanel added the series, so
        // position i here is series i of the chart.
        const int tColumns[] = {kv::CcTe, kv::CcTsky, kv::CcRH, kv::CcWS};
        for (int i = 0; i < 4; ++i)
            climatePage->FillSeriesFromColumn(chart_T, i, tColumns[i]);
        const int iColumns[] = {kv::CcIdir, kv::CcIdif, kv::CcIg, kv::CcZz, kv::CcAz};
        for (int i = 0; i < 5; ++i)
            climatePage->FillSeriesFromColumn(chart_I, i, iColumns[i]);
        // The time axis counts in days and the year begins at 2. The first hour ends at 2 + 1/24
        // and the last at 2 + 8760/24 = 367, so the range runs from the first time stamp to the
        // last.
        for (TResultChart *c : {chart_T, chart_I})
            c->SetFullRange(2 + 1.0 / 24, 367);
        climateShowing_ = ClimateShowing::Sums;
        return true;
    }
    case ClimateShowing::Sums:
        break;
    }
    // The last stage runs below the switch. The state goes back to None, so a further call finds
    // nothing to do and answers false. The temperature chart is drawn for every evaluation too,
    // though only the radiation chart's title names the plane.
    climateShowing_ = ClimateShowing::None;
    const kv::ClimateYearTable &t = *climateTable_;
    for (int m = 0; m < 12; ++m)
        for (int c = 1; c <= 4; ++c)
            grid_ClimateSum1->setItem(m + 2, c, new QTableWidgetItem(Q(t.MonthCell(m, c))));
    for (int c = 1; c <= 4; ++c)
        grid_ClimateSum2->setItem(1, c, new QTableWidgetItem(Q(t.YearCell(c))));
    // The new values may be wider or narrower than the old ones, so both tables are measured again
    // and keep their common column widths.
    FitSummaryTables(grid_ClimateSum1, grid_ClimateSum2);
    const kv::ClimateMonthSums &sums = t.Sums();
    for (auto [set, axis, values] :
         {std::tuple{teSum_, teSumAxis_, &sums.Te}, {itotSum_, itotSumAxis_, &sums.Itot}}) {
        QList<qreal> bars;
        qreal lo = 0, hi = 0;
        // The months are read backwards because the chart's categories start with December at the
        // bottom. In calendar order January's value would stand beside the label "Dec".
        for (auto m = values->rbegin(); m != values->rend(); ++m) {
            bars << static_cast<qreal>(*m);
            lo = std::min(lo, bars.back());
            hi = std::max(hi, bars.back());
        }
        // The bar set is emptied and refilled, not replaced, so the pointer kept from
        // MonthBarChart and the set's colours remain in use.
        set->remove(0, set->count());
        set->append(bars);
        // Both limits start at 0, so the axis contains zero even if all months lie on one side of
        // it: 3 to 19 gives 0 to 19, and -4 to 18 stays as it is. If all values are 0 the limits
        // coincide and the range becomes 0 to 1, since an axis needs some extent. applyNiceNumbers
        // then moves the ends to round ticks.
        axis->setRange(lo, hi > lo ? hi : lo + 1);
        axis->applyNiceNumbers();
    }
    chart_ItotSum->chart()->setTitle("Orientation / Slope<br>" + Q(t.PlaneTitle()));
    // Within a load the gauge stays, and LoadClimateFile hides it after this returns.
    if (climateOwnGauge_)
        panel_gauge->hide();
    return false;
}

// One handler serves several senders. The file button opens a dialog for both formats, the region
// map opens one that suggests the file under the pointer, and a region's radio button or caption
// loads the region's file without asking. All of them end in the common part, which refreshes the
// notes and marks the form as modified.
void TFormVariant::button_TRYClick(QObject *sender) {
    // The climate a run reads is replaced here.
    const QPointer<QObject> from(sender);
    // The click can be repeated later through the function given to the gate. The sender is
    // therefore held in a QPointer, which turns null when the object is deleted, and a repeat
    // without its sender does nothing.
    const kv::CommandGate gate(Again([this, from] {
                                   if (from)
                                       button_TRYClick(from);
                               }),
                               kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    // A location by user stays until the user unticks it: a new climate file then brings its
    // weather, not its place.
    const QString folder = QString::fromStdString(kv::ClimateDataFolder(StartFolder).string());
    // The index is the id of the region's radio button.
    static const char *const regionFiles[3] = {
        "Klimaregion_A_DWD_2011.try", "Klimaregion_B_DWD_2011.try", "Klimaregion_C_DWD_2011.try"};
    if (sender == button_TRY) {
        kv::FileChoice choice;
        choice.Title = "Open Climate File";
        choice.Filter = "Climate-Data (Kalvendor-Format) (*.try)|*.TRY|Climate-Data (DWD-Format) "
                        "(*.dat)|*.DAT";
        choice.InitialDir = S(folder);
        choice.FilterIndex = 1;
        if (kv::CurrentUi().ChooseFile(choice)) {
            {
                // A newly chosen file is first shown for the horizontal plane. The combos are set
                // with their signals blocked, so the year is evaluated once, in LoadClimateFile,
                // and not for each combo as well.
                const QSignalBlocker bn(combo_Neig), bo(combo_Ori);
                combo_Neig->setCurrentIndex(0);
                combo_Ori->setCurrentIndex(0);
            }
            QString path = Q(choice.FileName);
            // Filter numbers start at 1, so 2 is the DWD format. The suffix is tested too, in
            // upper or lower case, because a .dat file can be named in the dialog while the other
            // filter is selected.
            if (choice.FilterIndex == 2 ||
                QFileInfo(path).suffix().compare("dat", Qt::CaseInsensitive) == 0) {
                const std::string written =
                    kv::ImportDwdClimate(S(path), kv::ClimateDataFolder(StartFolder));
                // An import given up keeps the climate loaded before and the OK as it was.
                if (written.empty())
                    return;
                path = folder + "/" + Q(written);
            }
            // For an imported file `path` now names the file written into the climate folder, not
            // the one picked in the dialog.
            LoadClimateFile(path);
            const QSignalBlocker block(regionGroup);
            // An exclusive group does not let its checked button be unticked, so exclusiveness is
            // lifted while all regions are cleared and then set again.
            regionGroup->setExclusive(false);
            for (QAbstractButton *b : regionGroup->buttons())
                b->setChecked(false);
            regionGroup->setExclusive(true);
            // The files are compared as QFileInfo, not as text, so a different spelling of the
            // same path still matches. Picking a region's own file by hand thus ticks that region,
            // and the common part below shows its note without loading the file a second time.
            for (int i = 0; i < 3; ++i)
                if (QFileInfo(Q(choice.FileName)) == QFileInfo(folder + "/" + regionFiles[i]))
                    regionGroup->button(i)->setChecked(true);
        }
        AcceptData();
    } else if (sender == image_TRYRegions) {
        kv::FileChoice choice;
        choice.Title = "Open Climate File";
        choice.Filter = "TRY-Data (*.try)|*.TRY|Climate-Data (*.met)|*.MET";
        // The suggested name is the one image_KRMouseMove last wrote for the place under the
        // pointer.
        choice.FileName = S(lb_TRYRegion->text());
        choice.InitialDir = S(folder);
        choice.FilterIndex = 1;
        if (kv::CurrentUi().ChooseFile(choice)) {
            {
                const QSignalBlocker bn(combo_Neig), bo(combo_Ori);
                combo_Neig->setCurrentIndex(0);
                combo_Ori->setCurrentIndex(0);
            }
            LoadClimateFile(Q(choice.FileName));
            // A file opened from the map leaves no region ticked, so checkedId() below gives -1
            // and both notes are hidden.
            const QSignalBlocker block(regionGroup);
            regionGroup->setExclusive(false);
            for (QAbstractButton *b : regionGroup->buttons())
                b->setChecked(false);
            regionGroup->setExclusive(true);
        }
        AcceptData();
    }
    // A region's caption selects and loads it, also when it was selected already; its colour
    // key chooses nothing.
    const int captionRegion = sender == lb_Climate_A                               ? 0
                              : sender == lb_Climate_B1 || sender == lb_Climate_B2 ? 1
                              : sender == lb_Climate_C                             ? 2
                                                                                   : -1;
    if (captionRegion >= 0) {
        // Ticking the button loads nothing; the load follows below because `captionRegion` is set.
        const QSignalBlocker block(regionGroup);
        regionGroup->button(captionRegion)->setChecked(true);
    }
    // The id is -1 when no region is ticked. ShowRegionNotes stands first in the condition because
    // the notes must be brought up to date for every sender, and because it is true only for an id
    // from 0 to 2, which keeps the index into `regionFiles` in range.
    const int region = regionGroup->checkedId();
    // A region whose year is not installed stays chosen (it sets the DIN 4108-2 reference
    // temperature); the variant keeps the climate it has and the note says how to import it.
    if (ShowRegionNotes() && (sender == rb_ClimateRegion || captionRegion >= 0))
        LoadClimateFile(folder + "/" + regionFiles[region]);
    if (!filling_)
        SetModified(true);
}

// Sets both notes and tells whether the chosen region's file can be loaded. No region chosen hides
// both and gives false; an installed file shows the DWD note and gives true; a missing one shows
// the other note, which is also given the name of the climate file on display, and gives false.
bool TFormVariant::ShowRegionNotes() {
    const int region = regionGroup->checkedId();
    const bool chosen = region >= 0 && region < 3;
    const bool installed = chosen && kv::RegionClimateFileInstalled(StartFolder, region);
    lb_NoteDWD_ClimateData->setVisible(installed);
    if (chosen && !installed)
        lb_NoteRegionFile->setText(Q(kv::RegionFileMissingNote(region, S(lb_TRYOrtFile->text()))));
    lb_NoteRegionFile->setVisible(chosen && !installed);
    return installed;
}

// The label has the size of the map and its picture sits at the top left, so x and y can be used
// as map pixels directly. The pixel's colour identifies the region. The text is cleared first, so
// a place whose colour belongs to no region leaves it empty.
void TFormVariant::image_KRMouseMove(int x, int y) {
    lb_TRYRegion->clear();
    if (const auto file = kv::RegionFileOfColour(kv::RegionMapPixel(x, y)))
        lb_TRYRegion->setText(Q(*file));
}

// Writes the values of the hour at the slider into the legend, the marker and the axis title of
// the chart that moved. Before the first evaluation is complete there is no table and nothing
// happens.
void TFormVariant::ClimateSliderMoved(TResultChart *chart, int row) {
    if (!climateTable_)
        return;
    const kv::ClimateYearTable &t = *climateTable_;
    // `row` counts the hours from 0, while the table's rows begin with its titles: with two title
    // rows, hour row 0 would be table row 2. X() below takes `row` without the titles.
    const int r = t.TitleRows() + row;
    auto cell = [&](int column) { return Q(t.Cell(r, column)).trimmed(); };
    if (chart == chart_T) {
        chart->SetSeriesTitle(0, "Te : " + cell(kv::CcTe) + " °C");
        chart->SetSeriesTitle(1, "Tsky : " + cell(kv::CcTsky) + " °C");
        chart->SetSeriesTitle(2, "RH : " + cell(kv::CcRH) + " %");
        chart->SetSeriesTitle(3, "WS : " + cell(kv::CcWS) + " m/s");
    } else {
        chart->SetSeriesTitle(0, "Idir: " + cell(kv::CcIdir) + " W/m²");
        chart->SetSeriesTitle(1, "Idif: " + cell(kv::CcIdif) + " W/m²");
        chart->SetSeriesTitle(2, "Ig: " + cell(kv::CcIg) + " W/m²");
        chart->SetSeriesTitle(3, "zz: " + cell(kv::CcZz) + " °");
        chart->SetSeriesTitle(4, "az: " + cell(kv::CcAz) + " °");
    }
    // Turns the axis position in days, which starts at 2, into the hour of the year: 2 + 1/24
    // gives 1, 2.5 gives 12 and 367 gives 8760.
    const Real loop = 24 * (t.X(row) - 2);
    // The marker names the hour by its weekday and time stamp; its values stand in the legend.
    // The stamp is the hour's end, so the weekday is that of the hour after it.
    static const std::vector<std::string> noWeekdays;
    const TVariantData *v = TreeVariant();
    // A 24th of a day has no exact binary value, so the product can fall just short of a whole
    // number. Cutting it off could then name the hour before; rounding does not.
    const long long stamp = std::llround(static_cast<double>(loop));
    chart->CursorSeries()->setPointLabelsFormat(
        Q(kv::WeekdayTextAt(v ? v->VarData.WeekdayTexts.Values() : noWeekdays, stamp)) + " " +
        cell(kv::CcTime));
    QString axis = "TIME   (loop = " + Q(kv::FixedText(loop, 8, 2)) + ")";
    // Label26 holds the label of the evaluated plane, which is added for the radiation chart only.
    if (chart == chart_I)
        axis += " " + Label26->text();
    chart->SetTimeTitle(axis);
    // The slider's position is left as text in the shared state. A chart without a slider leaves
    // the earlier text as it is.
    if (QScrollBar *s = climatePage->ChartSlider(chart))
        kv::Shared().lb_Loop = std::to_string(s->value());
}

// The air-exchange editor's input pages: the infiltration and ventilation panels, their schedule
// grids with the line buffers every such editor shares, and the file columns.
#include "gui/airexchange/LuftwForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <memory>

#include "core/airexchange/AirExchangeEditing.h"
#include "core/airexchange/AirExchangeResults.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/platform/UiPort.h"
#include "core/variant/ExternalData.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ScheduleEditing.h"
#include "gui/EditorWidgets.h"
#include "gui/QtText.h"
#include "gui/TreeWindow.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/schedule/ScheduleSplitter.h"


namespace {

// One line buffer per schedule for all air-exchange editors.
std::shared_ptr<TScheduleLineBuffer> AirLineBuffer() {
    // The static is built on the first call and each later call hands out the same pointer, so
    // lines put into the buffer from one editor window are there for the next, and outlive the
    // window they came from.
    static auto b = std::make_shared<TScheduleLineBuffer>();
    return b;
}
std::shared_ptr<TScheduleLineBuffer> VentLineBuffer() {
    // Kept apart from the infiltration buffer because the lines differ in shape: a ventilation
    // line has nine columns with two values, an infiltration line eight with one.
    static auto b = std::make_shared<TScheduleLineBuffer>();
    return b;
}

using kvgui::Q;

// The "?" button over a schedule grid and the panel of notes it shows or hides, with the sun
// that tells the schedule follows daylight-saving time.
void AddScheduleHelp(QVBoxLayout *layout, QWidget *parent, const QString &buttonName,
                     const QString &panelName, const QString &sunName) {
    // The three names come in as arguments because both input pages call this helper; with fixed
    // names a look-up by name from the form could not tell the two sets of controls apart.
    auto *button = new QPushButton("?", parent);
    button->setObjectName(buttonName);
    auto *panel = new QLabel("Infiltration values in different lines are added if the times "
                             "overlap.\nAttention: The hours of the day do not correspond to the "
                             "time of the day.",
                             parent);
    panel->setObjectName(panelName);
    // The hidden state has to agree with the "?" the button starts with, since the caption is only
    // set again on a click.
    panel->setVisible(false);
    // The panel is the context object, so the connection ends when the panel is destroyed.
    // isHidden() is used instead of isVisible() because the latter is also false while a parent is
    // hidden. The panel is switched first and the caption then read from its new state: the first
    // click shows the notes and sets "X", the second hides them and restores "?".
    QObject::connect(button, &QPushButton::clicked, panel, [button, panel] {
        panel->setVisible(panel->isHidden());
        button->setText(panel->isHidden() ? "?" : "X");
    });
    // The button row goes into the layout before the notes, so the notes open below the button and
    // push down whatever the caller adds afterwards, here the splitter with grid and chart.
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    auto *sun = new QLabel(parent);
    sun->setObjectName(sunName);
    sun->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Sun")));
    sun->setToolTip(" Automatic adaption to the daylight-saving time ");
    // The sun starts hidden and no pointer to it is kept, so code that wants to show it has to
    // find it by the name given in sunName.
    sun->setVisible(false);
    row->addWidget(sun);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(panel);
}

// The infiltration schedule: its columns, menu items and headings.
TScheduleGrid::Config InfiltrationGridConfig() {
    // Eight columns, counted from 0: hours in 0 and 1, days in 2 and 3, weeks in 4 and 5, the air
    // change in 6 and the remark in 7. The widths, the table headings and the heading panels all
    // follow this order, and the cell painter of the infiltration page tests for column 7, so a
    // new column means changing them together.
    TScheduleGrid::Config air;
    air.Shape = AirLineShape;
    air.Kind = std::string(TScheduleCopyBuffer::KindInfiltration);
    air.TableHeadings = {"Schedule Infiltration:", " ",
                         "from:\t to:\t from:\t to:\t from:\t to:\t Air change:\t Remarks:",
                         "Hour\t Hour\t Day\t Day\t Week\t Week\t [1/h]"};
    air.Widths = {33, 33, 33, 33, 33, 33, 57, 171};
    // One flag for the one value column. The ventilation schedule has two value columns and
    // therefore lists two flags.
    air.Signed = {false};
    air.MenuPrefix = "TTair";
    air.ItemNames = {{"AddLine", "TTMenuNewRight"},
                     {"DelTable", "TTDelTable"},
                     {"InsertTable", "InsertTableInf"},
                     {"CopyTable", "CopyAirTableToClipboard"},
                     {"OpenSchedule", "TTinf_OpenSchedule"}};
    air.DialogItem = "Open schedule infiltration . . .";
    // The two numbers closing each entry are the first and last column the heading spans: the
    // hours heading covers 0 to 1, while the value and the remark cover one column each, 6 to 6
    // and 7 to 7.
    air.Headings = {{"panel_HH", "lb_hours", "Day-Hours [1 ... 24]", 0, 1},
                    {"panel_DD", "lb_day", "     Day       [1 ... 7]", 2, 3},
                    {"panel_WW", "lb_week", "    Week      [1 ... 53)", 4, 5},
                    {"panel_ValueAir", "lb_inf", "Infiltration [1/h]", 6, 6},
                    {"panel_RemAir", "lb_TTRemark", "Remarks", 7, 7}};
    // Both stops are the same here, whereas the ventilation grid, with one more value column, sets
    // them to 6 and 7.
    air.ScrollStop = air.ScrollStopLast = 4;
    air.RemarkNarrowLimit = 350;
    air.RemarkNarrowWidth = 172;
    air.RemarkSubtract = 280;
    air.ValueLimit = 6;
    air.RemarkLimit = 101;
    return air;
}

// The ventilation schedule: its columns, menu items and headings.
TScheduleGrid::Config VentilationGridConfig() {
    // Same build as the infiltration schedule up to column 6; the inlet temperature is added as
    // column 7, which moves the remark to 8. Widths has nine entries to match, and the last
    // heading spans 8 to 8.
    TScheduleGrid::Config vent2;
    vent2.Shape = VentLineShape;
    vent2.Kind = std::string(TScheduleCopyBuffer::KindVentilation);
    vent2.TableHeadings = {
        "Schedule Ventilation:", " ",
        "from:\t to:\t from:\t to:\t from:\t to:\t Ventilation:\t T-inlet:\t Remarks:",
        "Hour\t Hour\t Day\t Day\t Week\t Week\t [1/h]\t [°C]"};
    vent2.Widths = {30, 30, 30, 30, 30, 30, 57, 44, 194};
    vent2.Signed = {true, true};
    vent2.MenuPrefix = "TTvent";
    vent2.ItemNames = {{"AddLine", "TTVentMenuNewRight"},
                       {"DelTable", "TTDelVentTable"},
                       {"InsertTable", "InsertTableVent"},
                       {"CopyTable", "CopyVentTableToClipboard"},
                       {"OpenSchedule", "TTvent_OpenSchedule"}};
    vent2.DialogItem = "Open schedule ventilation . . .";
    // Of these headings only the inlet temperature's label has a name, lb_TinTT: the handler that
    // opens the schedule dialog looks it up to pass on its current text.
    vent2.Headings = {{"panel_HHvent", "", "Day-Hours [1 ... 24]", 0, 1},
                      {"panel_DDvent", "", "     Day      [1 ... 7]", 2, 3},
                      {"panel_WWvent", "", "    Week      [1 ... 53)", 4, 5},
                      {"panel_ValueVent", "", "Ventilation  [1/h]", 6, 6},
                      {"panel_ValueTi", "lb_TinTT", "Tin  [°C]", 7, 7},
                      {"panel_RemVent", "", "Remarks", 8, 8}};
    vent2.ScrollStop = 6;
    vent2.ScrollStopLast = 7;
    vent2.RemarkNarrowLimit = 350;
    vent2.RemarkNarrowWidth = 195;
    vent2.RemarkSubtract = 307;
    vent2.ValueLimit = 6;
    vent2.RemarkLimit = 101;
    return vent2;
}

} // namespace

// A caption in the first column and its field in the second.
QWidget *TForm_Luftw::BuildInfiltrationPage() {
    auto *page = kvgui::Panel(this, "ts_Inf");
    auto *lay = new QVBoxLayout(page);
    // The call order is the order of the panels from top to bottom. The panels for all
    // infiltration types are built here once, side by side with the choice; picking a type is then
    // a matter of showing and hiding, not of building, so typed values stay in their fields.
    BuildInfiltrationTypeChoice(page, lay);
    BuildConstantAndControlledPanel(page, lay);
    BuildIncreasedInfiltrationPanel(page, lay);
    BuildInfiltrationSchedulePanel(page, lay);
    BuildExternalFilePanel(page, lay);
    BuildWindowAiringPanel(page, lay);
    BuildWindowGroupsPanel(page, lay);
    // A stretch of factor 0 yields to the panels added with factor 1. When those are hidden it
    // takes the spare height itself, which keeps the remaining panels at the top instead of
    // spreading them over the page.
    lay->addStretch(0);
    // Owned by the page but added to no layout, and no member points to it, so it can only be
    // reached by its object name.
    auto *memoGrid = new QPlainTextEdit(page);
    memoGrid->setObjectName("memoGrid");
    memoGrid->setVisible(false);
    // In a low window the page scrolls rather than press the table and its chart together.
    kvgui::ScrollWhatItHolds(page, "scroll_Inf");
    return page;
}

void TForm_Luftw::BuildInfiltrationTypeChoice(QWidget *page, QVBoxLayout *lay) {
    auto *panel_1 = new QLabel(" Infiltration Settings ", page);
    panel_1->setObjectName("panel_1");
    lay->addWidget(panel_1);
    combo_Airchange = Combo("combo_Airchange");
    combo_Airchange->setToolTip(" Select infiltration type ");
    // The position in this list is the index the rest of the form works with: the delegate below
    // takes item 5 to be DIN 4108-2. Inserting or reordering entries shifts these indexes.
    combo_Airchange->addItems({" Constant value ", " Controlled infiltration ",
                               " Schedule (optional controlled increased infiltration) ",
                               " Infiltration data from external file ",
                               " Automatic infiltration (large openings) ",
                               " Infiltration according to DIN 4108-2 "});
    // DIN 4108-2 is no choice in a zone without that evaluation: its item is written grey.
    combo_Airchange->setItemDelegate(new TChoiceItemDelegate(combo_Airchange, [this](int item) {
        // The zone is looked up inside the callback, not once at build time, so a changed
        // ZONE_TYPE shows the next time the colour is asked for. Item 5 turns grey if the node has
        // no zone or its ZONE_TYPE is 0; item 4 stays black in either case. This sets the colour
        // only and does not stop the item from being picked.
        TData_Zone *zone = FindZoneOfNode(Node());
        return item == 5 && (!zone || zone->ZONE_TYPE == 0) ? QColor(0x808080) : QColor(Qt::black);
    }));
    lay->addWidget(combo_Airchange);
    auto *notUsed = Check("chk_NotUsed", "not used");
    notUsed->setVisible(false);
    lay->addWidget(notUsed);
}

// The rate for a constant air change and the conditions for a controlled one share this panel. The
// conditions sit in an inner panel, so they can be hidden alone and leave the single rate field;
// hiding the outer panel takes both away. Temperatures use the signed key filter because they may
// lie below zero, rates the plain float filter.
void TForm_Luftw::BuildConstantAndControlledPanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *na = kvgui::Panel(page, "panel_Na");
    auto *gna = new QGridLayout(na);
    kvgui::CaptionRow(gna, 0, this,
                      "Infiltration rate (air change rate)                          n  [1/h]",
                      Edit("edit_n", KeyFilter::Float));
    // Read from top to bottom, the captions form one rule. With Te,min 12, Te,max 26 and Tz,min
    // 22, an ambient temperature of 18 and a zone temperature of 24 meet each condition, and the
    // rate in the last row is the one meant; at 28 outside the Te,max condition fails.
    QWidget *nb = kvgui::Panel(na, "panel_Nb");
    auto *gnb = new QGridLayout(nb);
    kvgui::CaptionRow(gnb, 0, this,
                      "IF ambient temperature Te > Te,min               Te,min   [°C]",
                      Edit("edit_TeMin", KeyFilter::Signed));
    kvgui::CaptionRow(gnb, 1, this, "AND ambient temperature Te < Te,max              Te,max  [°C]",
                      Edit("edit_TeMax", KeyFilter::Signed));
    gnb->addWidget(Check("chk_Te_LT_Tz", "ambient temperature Te < zone temperature Tz "), 2, 0, 1,
                   2);
    kvgui::CaptionRow(gnb, 3, this,
                      "AND zone temperature Tz > Tz,min                    Tz,min   [°C]",
                      Edit("edit_TzMin", KeyFilter::Signed));
    kvgui::CaptionRow(gnb, 4, this,
                      "THEN infiltration rate (air change rate)                          n  [1/h]",
                      Edit("edit_nTeMax", KeyFilter::Float));
    gna->addWidget(nb, 1, 0, 1, 2);
    lay->addWidget(na);
}

// Daytime settings fill the left column and nightly ones the right. Each check box stands outside
// the panel it belongs to, so the panel can be hidden while the box that brings it back stays on
// screen.
void TForm_Luftw::BuildIncreasedInfiltrationPanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *tt1a = kvgui::Panel(page, "panel_TT1a");
    auto *gtt = new QGridLayout(tt1a);
    gtt->addWidget(Check("chk_Tagluft", "Daytime controlled increased infiltration "), 0, 0);
    QWidget *day = kvgui::Panel(tt1a, "panel_TTday");
    auto *gday = new QGridLayout(day);
    kvgui::CaptionRow(gday, 0, this, "Tn [°C]", Edit("edit_Tn", KeyFilter::Float));
    kvgui::CaptionRow(gday, 1, this, "Te,min [°C]", Edit("edit_IncTeMin", KeyFilter::Signed));
    gtt->addWidget(day, 1, 0);
    gtt->addWidget(Check("chk_Nachtluft", "Nightly controlled increased infiltration "), 0, 1);
    QWidget *night = kvgui::Panel(tt1a, "panel_TTnight");
    auto *gnight = new QGridLayout(night);
    kvgui::CaptionRow(gnight, 0, this, " dT1 [°C]", Edit("edit_dT1", KeyFilter::Signed));
    kvgui::CaptionRow(gnight, 1, this, " dT2 [°C]", Edit("edit_dT2", KeyFilter::Signed));
    gtt->addWidget(night, 1, 1);
    auto *gtot = new QLabel("NOTE: In case of increased nightly infiltration, window sun "
                            "protection with gtot <= 0.4 is required.",
                            tt1a);
    gtot->setObjectName("lb_gtot04");
    gtt->addWidget(gtot, 2, 0, 1, 2);
    lay->addWidget(tt1a);
}

void TForm_Luftw::BuildInfiltrationSchedulePanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *tt = kvgui::Panel(page, "panel_TT");
    auto *ltt = new QVBoxLayout(tt);
    // The grid has to exist before the steps below: the menu items, the connections and
    // AddRemarkHint, which fetches a heading panel from it, all go through grid_TT.
    grid_TT = new TScheduleGrid("grid_TT", InfiltrationGridConfig(), AirLineBuffer(), tt);
    QAction *office = grid_TT->AddMenuItem("TTAddOfficeExample", "Example for office-zone");
    QAction *living = grid_TT->AddMenuItem("TTAddLivingExample", "Example for living-zone");
    connect(office, &QAction::triggered, this, &TForm_Luftw::AddOfficeExample);
    connect(living, &QAction::triggered, this, &TForm_Luftw::AddLivingExample);
    // The number says which schedule the dialog is for, 1 for infiltration and 2 for ventilation.
    // The last text is the caption of a second value column, left empty because this schedule has
    // none.
    connect(grid_TT->DialogAction(), &QAction::triggered, this,
            [this] { OpenScheduleDialog(grid_TT, 1, "Infiltration [1/h]", ""); });
    // An edited cell needs only new charts and the notice that data changed. A replaced table,
    // connected below, runs the form's whole refresh instead.
    connect(grid_TT, &TScheduleGrid::edited, this, [this] {
        DrawInputCharts();
        DataChanged();
    });
    connect(grid_TT, &TScheduleGrid::tableReplaced, this, [this] { UpdateLuftwForm(); });
    AddScheduleHelp(ltt, tt, "btn_ScheduleHelp1", "panel_ScheduleHelp1", "img_Sun1");
    AddRemarkHint();
    // The cell is drawn first and the marker afterwards; in the opposite order the cell's own
    // background and text could cover it. Other columns than the remark get the normal drawing
    // alone.
    grid_TT->SetCellPainter([this](QPainter *p, const QStyleOptionViewItem &option,
                                   const QModelIndex &index, const std::function<void()> &draw) {
        draw();
        if (index.column() == 7)
            DrawRemarkMarker(p, option.rect, index.data().toString());
    });
    // The chart asks this function for its title whenever it has a span to name. "year" needs no
    // number, any other span gets one: "month" and 3 give "infiltration [1/h]  (month: 3)".
    chartTT = new THourlyChart("chartTT", "scrollBarTT", [](const QString &span, int n) {
        return span == "year" ? QString("infiltration [1/h]  (year)")
                              : "infiltration [1/h]  (" + span + ": " + QString::number(n) + ")";
    });
    chartTT->AddSeries("basic infiltration", true);
    chartTT->AddSeries("increased infiltration", false);
    chartTT->AddSeries("", true);
    // Factor 1 here and again where the panel joins the page lets the grid and its chart take the
    // height the other panels leave over.
    ltt->addWidget(kvgui::ScheduleSplitter("Splitter1", tt, grid_TT, chartTT), 1);
    lay->addWidget(tt, 1);
}

void TForm_Luftw::AddRemarkHint() {
    // The hint under "Remarks": which first character flags a line.
    QFrame *rem = grid_TT->HeadingPanel("panel_RemAir");
    // The hint is one sentence split over three labels, because only the asterisk is to be bold.
    // Zero spacing makes the parts read as continuous text.
    auto *hint = new QHBoxLayout;
    hint->setSpacing(0);
    const std::pair<const char *, const char *> parts[] = {
        {"lb_TTn1", "(use "},
        {"lb_TTn2", "*"},
        {"lb_TTn3", "or  +  sign as first character for indicating increased infiltration) "}};
    for (auto [name, text] : parts) {
        auto *l = new QLabel(text, rem);
        l->setObjectName(name);
        // Only the long last part may wrap; the first two hold a few characters and stay on one
        // line.
        l->setWordWrap(QString(name) == "lb_TTn3");
        if (QString(name) == "lb_TTn2")
            l->setStyleSheet("font-weight: bold;");
        hint->addWidget(l);
    }
    hint->addStretch(1);
    // The cast is unconditional, so it relies on the grid giving its heading panels a QVBoxLayout.
    // If that layout class changes, this line has to change with it.
    static_cast<QVBoxLayout *>(rem->layout())->addLayout(hint);
}

// The message about the absent file has a row of its own between the column choice and the chart,
// and an object name, so it can be shown or hidden without moving the other controls to different
// rows.
void TForm_Luftw::BuildExternalFilePanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *ext = kvgui::Panel(page, "panel_Extern");
    auto *gext = new QGridLayout(ext);
    kvgui::CaptionRow(gext, 0, this, "Column external file for infiltration rate   [1/h]",
                      Combo("combo_extFile"));
    auto *noExt = new QLabel("ERROR: No external file !!!", ext);
    noExt->setObjectName("lb_NoExtFile");
    gext->addWidget(noExt, 1, 0, 1, 2);
    chartExtFile =
        new THourlyChart("chartExtFile", "scrollBarExtFile", [](const QString &span, int n) {
            return span == "year"
                       ? QString("infiltration [1/h]  (year)")
                       : "infiltration [1/h]  (" + span + ": " + QString::number(n) + ")";
        });
    chartExtFile->AddSeries("infiltration rate", true);
    chartExtFile->AddSeries("", true);
    gext->addWidget(chartExtFile, 2, 0, 1, 2);
    lay->addWidget(ext, 1);
}

// Two values can each come from two sources: the wind speed from a file column or from the typed
// field, and dcp from a calculation or from the typed field. Each check box stands above the
// controls it concerns, and the captions have their own names so that a caption can be hidden
// together with its field.
void TForm_Luftw::BuildWindowAiringPanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *a1 = kvgui::Panel(page, "panel_Auto1");
    auto *ga1 = new QGridLayout(a1);
    kvgui::CaptionRow(ga1, 0, this, "Temperature difference zone - outside                 dT [K]",
                      Edit("edit_dT", KeyFilter::Float));
    ga1->addWidget(Check("chk_FC", "Forced convection (wind-pressure) "), 1, 0);
    ga1->addWidget(Check("chk_WindSpeed", "Wind speed from ext. file         Col. [m/s] "), 2, 0);
    QComboBox *wind = Combo("combo_extFileWind");
    wind->setToolTip(" Select column of external file ");
    ga1->addWidget(wind, 2, 1);
    auto *noWind = new QLabel("ERROR: No external file !!!", a1);
    noWind->setObjectName("lb_NoExtFile_Wind");
    ga1->addWidget(noWind, 3, 1);
    auto *lbv = new QLabel("v [m/s]", a1);
    lbv->setObjectName("lb_vWind");
    ga1->addWidget(lbv, 4, 0);
    ga1->addWidget(Edit("edit_vWind", KeyFilter::Float), 4, 1);
    ga1->addWidget(Check("chk_AutoCP", "Calculate pressure-coefficient dcp  "), 5, 0);
    auto *lbdcp = new QLabel("dcp [-]", a1);
    lbdcp->setObjectName("lb_dcp");
    ga1->addWidget(lbdcp, 6, 0);
    ga1->addWidget(Edit("edit_dcp", KeyFilter::Float), 6, 1);
    // The building's dimensions and the choices of openings and wind direction are grouped in a
    // panel of their own, so that all inputs belonging to the dcp calculation can be shown or
    // hidden at once.
    QWidget *cp = kvgui::Panel(a1, "panel_CP");
    auto *gcp = new QGridLayout(cp);
    kvgui::CaptionRow(gcp, 0, this,
                      "Height of building                                          H   [m]",
                      Edit("edit_H", KeyFilter::Float));
    kvgui::CaptionRow(gcp, 1, this,
                      "Length of building                                          L   [m]",
                      Edit("edit_L", KeyFilter::Float));
    kvgui::CaptionRow(gcp, 2, this,
                      "Width of building                                           W  [m]",
                      Edit("edit_W", KeyFilter::Float));
    gcp->addWidget(Check("chk_OpenAB", "Openings in A - B "), 3, 0);
    gcp->addWidget(Check("chk_OpenCD", "Openings in C - D "), 3, 1);
    gcp->addWidget(Check("chk_WindA", "Wind on facade A "), 4, 0);
    gcp->addWidget(Check("chk_WindC", "Wind on facade C "), 4, 1);
    ga1->addWidget(cp, 7, 0, 1, 2);
    lay->addWidget(a1);
}

// Fills seven rows, from row to row + 6, and the caller must leave them free. The grid must
// already be set on a widget, because the labels take their parent from it.
void TForm_Luftw::BuildWindowGroupRows(QGridLayout *grid, int row, int group) {
    QWidget *parent = grid->parentWidget();
    const QString n = QString::number(group);
    // The controls' names, which the window's pages and tests look them up by.
    const auto name = [&n](const char *prefix, const char *suffix = "") {
        // The group number goes between prefix and suffix: for group 2, "edit_W" with "a" gives
        // "edit_W2a", and "edit_No" without a suffix gives "edit_No2".
        return (prefix + n + suffix).toLatin1();
    };
    // The byte array returned by name() is a temporary that lives to the end of this statement, so
    // constData() is valid during the call. Storing the pointer in a variable first would leave it
    // dangling.
    kvgui::CaptionRow(grid, row, this, "No.", Edit(name("edit_No").constData(), KeyFilter::Integer));
    grid->addWidget(Check(name("chk_extFileW").constData(), "Opening width from ext. file"), row + 1, 0);
    grid->addWidget(Combo(name("combo_extFileW").constData()), row + 1, 1);
    auto *noFile = new QLabel("ERROR: No external file !!!", parent);
    noFile->setObjectName(name("lb_NoExtFile_WG"));
    grid->addWidget(noFile, row + 2, 1);
    // Two widths with similar names: suffix "a" is the window's width, suffix "b" the opening
    // width that stands under the check box for a bottom hung window.
    auto *width = new QLabel("Width               W [m]", parent);
    width->setObjectName(name("lb_W", "a"));
    grid->addWidget(width, row + 3, 0);
    grid->addWidget(Edit(name("edit_W", "a").constData(), KeyFilter::Float), row + 3, 1);
    grid->addWidget(Check(name("chk_InclineWin").constData(), "Bottom hung window "), row + 4, 0);
    auto *opening = new QLabel("Opening width   w [m]", parent);
    opening->setObjectName(name("lb_W", "b"));
    grid->addWidget(opening, row + 5, 0);
    grid->addWidget(Edit(name("edit_W", "b").constData(), KeyFilter::Float), row + 5, 1);
    kvgui::CaptionRow(grid, row + 6, this, "Height               H [m]",
                      Edit(name("edit_H").constData(), KeyFilter::Float));
}

void TForm_Luftw::BuildWindowGroupsPanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *a2 = kvgui::Panel(page, "panel_Auto2");
    auto *ga2 = new QGridLayout(a2);
    ga2->addWidget(new QLabel("Window Group 1", a2), 0, 0);
    // Group 1 starts at row 1, below its title, and so ends at row 7; the check box for group 2
    // takes row 8 and its panel row 9. Group 2 has a grid of its own starting at 0, ends at row 6
    // and leaves row 7 for the level difference.
    BuildWindowGroupRows(ga2, 1, 1);
    ga2->addWidget(Check("chk_WinGroup2", "Window Group 2 "), 8, 0);
    QWidget *g2 = kvgui::Panel(a2, "panel_WinGroup2");
    auto *gg2 = new QGridLayout(g2);
    BuildWindowGroupRows(gg2, 0, 2);
    kvgui::CaptionRow(gg2, 7, this, "Level difference to window group 1                    dH [m]",
                      Edit("edit_dh", KeyFilter::Float));
    ga2->addWidget(g2, 9, 0, 1, 2);
    memo_nResults = new QPlainTextEdit(a2);
    memo_nResults->setObjectName("memo_nResults");
    memo_nResults->setReadOnly(true);
    // The text box stands in a third column and spans ten rows, 0 to 9, the full height of both
    // groups. A row added on the left means raising this span.
    ga2->addWidget(memo_nResults, 0, 2, 10, 1);
    lay->addWidget(a2, 1);
}

QWidget *TForm_Luftw::BuildVentilationPage() {
    auto *page = kvgui::Panel(this, "ts_Vent");
    auto *lay = new QVBoxLayout(page);
    auto *p2 = new QLabel(" Ventilation Settings ", page);
    p2->setObjectName("Panel2");
    lay->addWidget(p2);
    combo_Vent = Combo("combo_Vent");
    combo_Vent->setToolTip(" Select ventilation type ");
    // As with the infiltration types, the position in the list is the choice's index: 0 is off, 1
    // constant, 2 the schedule and 3 the external file.
    combo_Vent->addItems({" VENTILATION OFF ", " Constant value ", " Schedule ",
                          " Ventilation data from external file "});
    lay->addWidget(combo_Vent);
    lay->addWidget(Check("chk_Tin", "Inlet temperature = function of ambient temperature Te  "));
    BuildVentilationRatePanel(page, lay);
    BuildInletTemperaturePanel(page, lay);
    BuildVentilationFilePanel(page, lay);
    BuildVentilationSchedulePanel(page, lay);
    lay->addStretch(0);
    // In a low window the page scrolls rather than press the table and its chart together.
    kvgui::ScrollWhatItHolds(page, "scroll_Vent");
    return page;
}

void TForm_Luftw::BuildVentilationRatePanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *vent = kvgui::Panel(page, "panel_Vent");
    auto *gv = new QGridLayout(vent);
    kvgui::CaptionRow(gv, 0, this,
                      "Ventilation air change rate                          n-vent  [1/h]",
                      Edit("edit_mFlow", KeyFilter::Float));
    kvgui::CaptionRow(gv, 1, this,
                      "Inlet temperature                                        Tin          [°C]",
                      Edit("edit_Tin", KeyFilter::Signed), "lb_Tin");
    kvgui::CaptionRow(gv, 2, this,
                      "Relative humidity                                        Hin          [%]",
                      Edit("edit_Hin", KeyFilter::Float), "lb_Humidity");
    // The humidity row is built but kept hidden, label and field alike. W searches the form by
    // object name and yields null for a name it does not find, so these calls have to come after
    // the row has been created.
    W<QLabel>("lb_Humidity")->setVisible(false);
    W<QLineEdit>("edit_Hin")->setVisible(false);
    lay->addWidget(vent);
}

// Inputs for an inlet temperature that follows the ambient one by the formula in the first row:
// with Fx 0.5, Te 30 and Tx 10 it gives 0.5 * 30 + 10 = 25 °C. Fx is a plain factor, the three
// temperatures accept a sign.
void TForm_Luftw::BuildInletTemperaturePanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *tin = kvgui::Panel(page, "panel_TinVent");
    auto *gt = new QGridLayout(tin);
    gt->addWidget(new QLabel(" Tin =  Fx * Te + Tx ", tin), 0, 0, 1, 2);
    kvgui::CaptionRow(gt, 1, this,
                      "Base temperature                                      Tx          [°C]",
                      Edit("edit_Tx", KeyFilter::Signed));
    kvgui::CaptionRow(gt, 2, this,
                      "Temperature reduction factor                    Fx             [-]",
                      Edit("edit_Fx", KeyFilter::Float), "lb_FxVent");
    kvgui::CaptionRow(gt, 3, this,
                      "Min. inlet temperature                                Tin,min   [°C]",
                      Edit("edit_TinMin", KeyFilter::Signed));
    kvgui::CaptionRow(gt, 4, this,
                      "Max. inlet temperature                               Tin,max  [°C]",
                      Edit("edit_TinMax", KeyFilter::Signed));
    lay->addWidget(tin);
    // The warning belongs to the page and not to the panel above it, so its visibility is set
    // independently of the panel's.
    lb_WarningTin =
        new QLabel("INPUT ERROR :  Tin,min > Tin,max    :    Tin,min will be ignored !", page);
    lb_WarningTin->setObjectName("lb_WarningTin");
    lb_WarningTin->setStyleSheet("color: red;");
    lay->addWidget(lb_WarningTin);
}

void TForm_Luftw::BuildVentilationFilePanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *ef = kvgui::Panel(page, "panel_extFileVent");
    auto *ge = new QGridLayout(ef);
    kvgui::CaptionRow(ge, 0, this, "Column ext. file for ventilation rate      [1/h]",
                      Combo("combo_extFile_mFlow"));
    kvgui::CaptionRow(ge, 1, this, "Column ext. file for inlet temperature     [°C]",
                      Combo("combo_extFile_Tin"), "lb_extFile_Tin");
    kvgui::CaptionRow(ge, 2, this, "Column ext. file for relative humidity  [kg/h]",
                      Combo("combo_extFile_Hin"), "lb_extFile_Humid");
    // Hidden for the same reason as the humidity field of the constant settings, and again only
    // after the row exists under its name.
    W<QLabel>("lb_extFile_Humid")->setVisible(false);
    W<QComboBox>("combo_extFile_Hin")->setVisible(false);
    auto *noExt = new QLabel("ERROR: No external file !!!", ef);
    noExt->setObjectName("lb_NoExtFileVent");
    ge->addWidget(noExt, 3, 0, 1, 2);
    chartExtFileVent = new THourlyChart(
        "chartExtFileVent", "scrollBarExtFileVent", [](const QString &span, int n) {
            if (span == "year")
                return QString(" <<  ventilation [1/h]                  year                  "
                               "temperature [°C]  >>");
            if (span == "month")
                return " <<  ventilation [1/h]            month: " + QString::number(n) +
                       "                tTemperature [°C]  >>";
            return " <<  ventilation [1/h]            " + span + ": " + QString::number(n) +
                   "                temperature [°C]  >>";
        });
    // Tin and Te are temperatures and pass a third argument the rate does not, in line with the
    // title, which puts ventilation on the left and temperature on the right.
    chartExtFileVent->AddSeries("Vent.", true);
    chartExtFileVent->AddSeries("Tin", false, true);
    chartExtFileVent->AddSeries("Te", false, true);
    chartExtFileVent->AddSeries("dummy", true);
    ge->addWidget(chartExtFileVent, 4, 0, 1, 2);
    lay->addWidget(ef, 1);
}

// Must run after the infiltration page is built, since the end of this method links chartTTVent
// with chartTT and offers both for copying.
void TForm_Luftw::BuildVentilationSchedulePanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *tt = kvgui::Panel(page, "panel_TTVent");
    auto *ltt = new QVBoxLayout(tt);
    VentGrid_TT = new TScheduleGrid("VentGrid_TT", VentilationGridConfig(), VentLineBuffer(), tt);
    connect(VentGrid_TT->DialogAction(), &QAction::triggered, this, [this] {
        // The second caption is read from the heading at the moment the dialog is opened, so it
        // matches what the column shows then.
        OpenScheduleDialog(VentGrid_TT, 2, "Ventilation [1/h]", W<QLabel>("lb_TinTT")->text());
    });
    connect(VentGrid_TT, &TScheduleGrid::edited, this, [this] {
        DrawInputCharts();
        DataChanged();
    });
    connect(VentGrid_TT, &TScheduleGrid::tableReplaced, this, [this] { UpdateLuftwForm(); });
    AddScheduleHelp(ltt, tt, "btn_ScheduleHelp2", "panel_ScheduleHelp2", "img_Sun2");
    chartTTVent =
        new THourlyChart("chartTTVent", "scrollBarTTVent", [](const QString &span, int n) {
            if (span == "year")
                return QString(" <<  ventilation [1/h]                year                "
                               "temperature [°C]  >>");
            return " <<  ventilation [1/h]          " + span + ": " + QString::number(n) +
                   "              temperature [°C]  >>";
        });
    chartTTVent->AddSeries("Vent.", true);
    chartTTVent->AddSeries("Tin", false, true);
    chartTTVent->AddSeries("Te", false, true);
    chartTTVent->AddSeries("dummy", true);
    ltt->addWidget(kvgui::ScheduleSplitter("Splitter2", tt, VentGrid_TT, chartTTVent), 1);
    // One popup of both schedule charts: the time scale holds for both, and each copies either.
    THourlyChart::ShareSpans(chartTT, chartTTVent);
    // Each chart's popup gets both copy items, so either picture can be copied from either chart.
    // The suffix keeps the four names distinct: "TTCopyClipboard" on the infiltration chart,
    // "TTCopyClipboard2" on the ventilation chart. The last argument is the chart to copy, not the
    // one clicked on.
    for (THourlyChart *chart : {chartTT, chartTTVent}) {
        const QString suffix = chart == chartTT ? "" : "2";
        chart->AddCopyItem("TTCopyClipboard" + suffix,
                           "Copy schedule-chart <infiltration> to clipboard", chartTT);
        chart->AddCopyItem("TTventCopyClipboard" + suffix,
                           "Copy schedule-chart <ventilation> to clipboard", chartTTVent);
    }
    lay->addWidget(tt, 1);
}


#include "gui/airexchange/LuftwForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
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
    static auto b = std::make_shared<TScheduleLineBuffer>();
    return b;
}
std::shared_ptr<TScheduleLineBuffer> VentLineBuffer() {
    static auto b = std::make_shared<TScheduleLineBuffer>();
    return b;
}

using kvgui::Q;

// Keyword rows of the table by their control (table order).
enum Row {
    rNAME = 0,
    rCHOICE = 2,
    rN,
    rN_TEMAX,
    rTE_MAX,
    rTE_MIN,
    rTZ_MIN,
    rCHK_Te_LT_Tz,
    rCOLFILE,
    rCHK_FC,
    rCHK_WIND,
    rCOLFILE_WIND,
    rV_WIND,
    rCHK_AUTOCP,
    rDCP,
    rH,
    rL,
    rW,
    rCHK_OPEN_AB,
    rCHK_OPEN_CD,
    rCHK_WindA,
    rCHK_WindC,
    rDT,
    rNO1,
    rCHK_EXT_W1A,
    rCOLFILE_W1,
    rW1A,
    rCHK_INCWIN1,
    rW1B,
    rH1,
    rCHK_WINGROUP2,
    rNO2,
    rCHK_EXT_W2A,
    rCOLFILE_W2,
    rW2A,
    rCHK_INCWIN2,
    rW2B,
    rH2,
    rDH,
    rCHOICE_VENT,
    rCHK_TIN,
    rV,
    rTIN,
    rHIN,
    rFX,
    rTX,
    rTIN_MAX,
    rTIN_MIN,
    rCOLFILE_VENT,
    rCOLFILE_TIN,
    rCOLFILE_Hin,
    rCHK_addN,
    rCHK_addNA,
    rTN,
    rTE_MIN_inc,
    rDT1,
    rDT2,
    rCHK_INF_DIN4108
};

// The "?" button over a schedule grid and the panel of notes it shows or hides, with the sun
// that tells the schedule follows daylight-saving time.
void AddScheduleHelp(QVBoxLayout *layout, QWidget *parent, const QString &buttonName,
                     const QString &panelName, const QString &sunName) {
    auto *button = new QPushButton("?", parent);
    button->setObjectName(buttonName);
    auto *panel = new QLabel("Infiltration values in different lines are added if the times "
                             "overlap.\nAttention: The hours of the day do not correspond to the "
                             "time of the day.",
                             parent);
    panel->setObjectName(panelName);
    panel->setVisible(false);
    QObject::connect(button, &QPushButton::clicked, panel, [button, panel] {
        panel->setVisible(panel->isHidden());
        button->setText(panel->isHidden() ? "?" : "X");
    });
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    auto *sun = new QLabel(parent);
    sun->setObjectName(sunName);
    sun->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Sun")));
    sun->setToolTip(" Automatic adaption to the daylight-saving time ");
    sun->setVisible(false);
    row->addWidget(sun);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(panel);
}

// The infiltration schedule: its columns, menu items and headings.
TScheduleGrid::Config InfiltrationGridConfig() {
    TScheduleGrid::Config air;
    air.Shape = AirLineShape;
    air.Kind = std::string(TScheduleCopyBuffer::KindInfiltration);
    air.TableHeadings = {"Schedule Infiltration:", " ",
                         "from:\t to:\t from:\t to:\t from:\t to:\t Air change:\t Remarks:",
                         "Hour\t Hour\t Day\t Day\t Week\t Week\t [1/h]"};
    air.Widths = {33, 33, 33, 33, 33, 33, 57, 171};
    air.Signed = {false};
    air.MenuPrefix = "TTair";
    air.ItemNames = {{"AddLine", "TTMenuNewRight"},
                     {"DelTable", "TTDelTable"},
                     {"InsertTable", "InsertTableInf"},
                     {"CopyTable", "CopyAirTableToClipboard"},
                     {"OpenSchedule", "TTinf_OpenSchedule"}};
    air.DialogItem = "Open schedule infiltration . . .";
    air.Headings = {{"panel_HH", "lb_hours", "Day-Hours [1 ... 24]", 0, 1},
                    {"panel_DD", "lb_day", "     Day       [1 ... 7]", 2, 3},
                    {"panel_WW", "lb_week", "    Week      [1 ... 53)", 4, 5},
                    {"panel_ValueAir", "lb_inf", "Infiltration [1/h]", 6, 6},
                    {"panel_RemAir", "lb_TTRemark", "Remarks", 7, 7}};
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

TForm_Luftw::TForm_Luftw(TFElementeTree *owner, TData_Luftw &element, kv::TreeNode *node,
                         QWidget *parent)
    : TZoneLoadEditorBase(owner, element, node, "TForm_Luftw", parent) {
    setWindowTitle(" Infiltration / Ventilation");
    CloseQuestionLine2 = "Accept new data into project ?\r\n\n";
    Build();
    Bind(rNAME, edit_NodeName);
    ApplyLook(PageControl1,
              {{"panel_1", "Panel12", "Panel2", "Panel6", "Panel7", "Panel15", "Panel28"},
               {"panel_ScheduleHelp1", "panel_ScheduleHelp2"},
               {"grid_TT", "VentGrid_TT"},
               {"transGrid"}});
}

TForm_Luftw::~TForm_Luftw() = default;

TData_Luftw &TForm_Luftw::Work() { return static_cast<TData_Luftw &>(WorkData()); }

QLineEdit *TForm_Luftw::Edit(const char *name, KeyFilter filter) {
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    Filter(e, filter);
    return e;
}

QCheckBox *TForm_Luftw::Check(const char *name, const QString &caption) {
    auto *c = new QCheckBox(caption, this);
    c->setObjectName(name);
    return c;
}

QComboBox *TForm_Luftw::Combo(const char *name) {
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    return c;
}

void TForm_Luftw::Show(const char *name, bool visible) {
    if (QWidget *w = findChild<QWidget *>(name))
        w->setVisible(visible);
}

void TForm_Luftw::Build() {
    BuildPages();
    BuildBottomBar();
    BindTableRows();
    ConnectChoiceHandlers();
}

void TForm_Luftw::BuildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    ts_Inf = BuildInfiltrationPage();
    ts_Vent = BuildVentilationPage();
    ts_Result = BuildResultPage();
    PageControl1->addTab(ts_Inf, " Infiltration ");
    PageControl1->addTab(ts_Vent, " Ventilation = OFF ");
    PageControl1->addTab(ts_Result, " Results ");
}

// The pages above the bar; on it the note that the results are stale, in red, help and the
// resize mark.
void TForm_Luftw::BuildBottomBar() {
    lb_NoValidData = SetPagesOverBottomBar(PageControl1);
    lb_NoValidData->setStyleSheet("color: red;");
}

// The fields bound to the keyword rows of the element's table, in table order.
void TForm_Luftw::BindTableRows() {
    const std::pair<Row, const char *> edits[] = {{rN, "edit_n"},
                                                  {rN_TEMAX, "edit_nTeMax"},
                                                  {rTE_MAX, "edit_TeMax"},
                                                  {rTE_MIN, "edit_TeMin"},
                                                  {rTZ_MIN, "edit_TzMin"},
                                                  {rV_WIND, "edit_vWind"},
                                                  {rDCP, "edit_dcp"},
                                                  {rH, "edit_H"},
                                                  {rL, "edit_L"},
                                                  {rW, "edit_W"},
                                                  {rDT, "edit_dT"},
                                                  {rNO1, "edit_No1"},
                                                  {rW1A, "edit_W1a"},
                                                  {rW1B, "edit_W1b"},
                                                  {rH1, "edit_H1"},
                                                  {rNO2, "edit_No2"},
                                                  {rW2A, "edit_W2a"},
                                                  {rW2B, "edit_W2b"},
                                                  {rH2, "edit_H2"},
                                                  {rDH, "edit_dh"},
                                                  {rV, "edit_mFlow"},
                                                  {rTIN, "edit_Tin"},
                                                  {rHIN, "edit_Hin"},
                                                  {rFX, "edit_Fx"},
                                                  {rTX, "edit_Tx"},
                                                  {rTIN_MAX, "edit_TinMax"},
                                                  {rTIN_MIN, "edit_TinMin"},
                                                  {rTN, "edit_Tn"},
                                                  {rTE_MIN_inc, "edit_IncTeMin"},
                                                  {rDT1, "edit_dT1"},
                                                  {rDT2, "edit_dT2"}};
    for (auto [row, name] : edits)
        Bind(row, W<QLineEdit>(name));
    const std::pair<Row, const char *> checks[] = {
        {rCHK_Te_LT_Tz, "chk_Te_LT_Tz"},   {rCHK_FC, "chk_FC"},
        {rCHK_WIND, "chk_WindSpeed"},      {rCHK_AUTOCP, "chk_AutoCP"},
        {rCHK_OPEN_AB, "chk_OpenAB"},      {rCHK_OPEN_CD, "chk_OpenCD"},
        {rCHK_WindA, "chk_WindA"},         {rCHK_WindC, "chk_WindC"},
        {rCHK_EXT_W1A, "chk_extFileW1"},   {rCHK_INCWIN1, "chk_InclineWin1"},
        {rCHK_WINGROUP2, "chk_WinGroup2"}, {rCHK_EXT_W2A, "chk_extFileW2"},
        {rCHK_INCWIN2, "chk_InclineWin2"}, {rCHK_TIN, "chk_Tin"},
        {rCHK_addN, "chk_Tagluft"},        {rCHK_addNA, "chk_Nachtluft"},
        {rCHK_INF_DIN4108, "chk_NotUsed"}};
    for (auto [row, name] : checks)
        Bind(row, W<QCheckBox>(name));
    const std::pair<Row, const char *> combos[] = {
        {rCHOICE, "combo_Airchange"},           {rCOLFILE, "combo_extFile"},
        {rCOLFILE_WIND, "combo_extFileWind"},   {rCOLFILE_W1, "combo_extFileW1"},
        {rCOLFILE_W2, "combo_extFileW2"},       {rCHOICE_VENT, "combo_Vent"},
        {rCOLFILE_VENT, "combo_extFile_mFlow"}, {rCOLFILE_TIN, "combo_extFile_Tin"},
        {rCOLFILE_Hin, "combo_extFile_Hin"}};
    for (auto [row, name] : combos)
        Bind(row, W<QComboBox>(name));
}

// Each list, check box and choice also has its handler.
void TForm_Luftw::ConnectChoiceHandlers() {
    for (const char *n : {"combo_Airchange", "combo_Vent"}) {
        QComboBox *c = W<QComboBox>(n);
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { rg_AirchangeClick(c); });
    }
    for (const char *n : {"chk_WindSpeed", "chk_extFileW1", "chk_extFileW2"}) {
        QCheckBox *c = W<QCheckBox>(n);
        connect(c, &QCheckBox::clicked, this, [this, c] { rg_AirchangeClick(c); });
    }
    for (const char *n : {"chk_Te_LT_Tz", "chk_Nachtluft", "chk_Tagluft", "chk_InclineWin1",
                          "chk_InclineWin2", "chk_Tin", "chk_NotUsed"})
        connect(W<QCheckBox>(n), &QCheckBox::clicked, this, [this] { chk_TinClick(); });
    for (const char *n : {"chk_FC", "chk_AutoCP", "chk_WindA", "chk_WindC", "chk_OpenAB",
                          "chk_OpenCD", "chk_WinGroup2"}) {
        QCheckBox *c = W<QCheckBox>(n);
        connect(c, &QCheckBox::clicked, this, [this, c] { chk_OpenABClick(c); });
    }
    for (const char *n :
         {"combo_extFile", "combo_extFileWind", "combo_extFileW1", "combo_extFileW2",
          "combo_extFile_mFlow", "combo_extFile_Tin", "combo_extFile_Hin"})
        connect(W<QComboBox>(n), &QComboBox::currentIndexChanged, this, [this] {
            DrawInputCharts();
            DataChanged();
        });
    // The charts follow the fields their hours come from (rates, the inlet's limits).
    for (const char *n :
         {"edit_mFlow", "edit_Tin", "edit_Fx", "edit_Tx", "edit_TinMax", "edit_TinMin", "edit_n"})
        connect(W<QLineEdit>(n), &QLineEdit::textChanged, this, [this] { DrawInputCharts(); });
}

// A caption in the first column and its field in the second.
QWidget *TForm_Luftw::BuildInfiltrationPage() {
    auto *page = kvgui::Panel(this, "ts_Inf");
    auto *lay = new QVBoxLayout(page);
    BuildInfiltrationTypeChoice(page, lay);
    BuildConstantAndControlledPanel(page, lay);
    BuildIncreasedInfiltrationPanel(page, lay);
    BuildInfiltrationSchedulePanel(page, lay);
    BuildExternalFilePanel(page, lay);
    BuildWindowAiringPanel(page, lay);
    BuildWindowGroupsPanel(page, lay);
    lay->addStretch(0);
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
    combo_Airchange->addItems({" Constant value ", " Controlled infiltration ",
                               " Schedule (optional controlled increased infiltration) ",
                               " Infiltration data from external file ",
                               " Automatic infiltration (large openings) ",
                               " Infiltration according to DIN 4108-2 "});
    // DIN 4108-2 is no choice in a zone without that evaluation: its item is written grey.
    combo_Airchange->setItemDelegate(new TChoiceItemDelegate(combo_Airchange, [this](int item) {
        TData_Zone *zone = FindZoneOfNode(Node());
        return item == 5 && (!zone || zone->ZONE_TYPE == 0) ? QColor(0x808080) : QColor(Qt::black);
    }));
    lay->addWidget(combo_Airchange);
    auto *notUsed = Check("chk_NotUsed", "not used");
    notUsed->setVisible(false);
    lay->addWidget(notUsed);
}

void TForm_Luftw::BuildConstantAndControlledPanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *na = kvgui::Panel(page, "panel_Na");
    auto *gna = new QGridLayout(na);
    kvgui::CaptionRow(gna, 0, this,
                      "Infiltration rate (air change rate)                          n  [1/h]",
                      Edit("edit_n", KeyFilter::Float));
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
    grid_TT = new TScheduleGrid("grid_TT", InfiltrationGridConfig(), AirLineBuffer(), tt);
    QAction *office = grid_TT->AddMenuItem("TTAddOfficeExample", "Example for office-zone");
    QAction *living = grid_TT->AddMenuItem("TTAddLivingExample", "Example for living-zone");
    connect(office, &QAction::triggered, this, &TForm_Luftw::AddOfficeExample);
    connect(living, &QAction::triggered, this, &TForm_Luftw::AddLivingExample);
    connect(grid_TT->DialogAction(), &QAction::triggered, this,
            [this] { OpenScheduleDialog(grid_TT, 1, "Infiltration [1/h]", ""); });
    connect(grid_TT, &TScheduleGrid::edited, this, [this] {
        DrawInputCharts();
        DataChanged();
    });
    connect(grid_TT, &TScheduleGrid::tableReplaced, this, [this] { UpdateLuftwForm(); });
    AddScheduleHelp(ltt, tt, "btn_ScheduleHelp1", "panel_ScheduleHelp1", "img_Sun1");
    AddRemarkHint();
    grid_TT->SetCellPainter([this](QPainter *p, const QStyleOptionViewItem &option,
                                   const QModelIndex &index, const std::function<void()> &draw) {
        draw();
        if (index.column() == 7)
            DrawRemarkMarker(p, option.rect, index.data().toString());
    });
    chartTT = new THourlyChart("chartTT", "scrollBarTT", [](const QString &span, int n) {
        return span == "year" ? QString("infiltration [1/h]  (year)")
                              : "infiltration [1/h]  (" + span + ": " + QString::number(n) + ")";
    });
    chartTT->AddSeries("basic infiltration", true);
    chartTT->AddSeries("increased infiltration", false);
    chartTT->AddSeries("", true);
    ltt->addWidget(kvgui::ScheduleSplitter("Splitter1", tt, grid_TT, chartTT), 1);
    lay->addWidget(tt, 1);
}

void TForm_Luftw::AddRemarkHint() {
    // The hint under "Remarks": which first character flags a line.
    QFrame *rem = grid_TT->HeadingPanel("panel_RemAir");
    auto *hint = new QHBoxLayout;
    hint->setSpacing(0);
    const std::pair<const char *, const char *> parts[] = {
        {"lb_TTn1", "(use "},
        {"lb_TTn2", "*"},
        {"lb_TTn3", "or  +  sign as first character for indicating increased infiltration) "}};
    for (auto [name, text] : parts) {
        auto *l = new QLabel(text, rem);
        l->setObjectName(name);
        l->setWordWrap(QString(name) == "lb_TTn3");
        if (QString(name) == "lb_TTn2")
            l->setStyleSheet("font-weight: bold;");
        hint->addWidget(l);
    }
    hint->addStretch(1);
    static_cast<QVBoxLayout *>(rem->layout())->addLayout(hint);
}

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

void TForm_Luftw::BuildWindowGroupsPanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *a2 = kvgui::Panel(page, "panel_Auto2");
    auto *ga2 = new QGridLayout(a2);
    ga2->addWidget(new QLabel("Window Group 1", a2), 0, 0);
    kvgui::CaptionRow(ga2, 1, this, "No.", Edit("edit_No1", KeyFilter::Integer));
    ga2->addWidget(Check("chk_extFileW1", "Opening width from ext. file"), 2, 0);
    ga2->addWidget(Combo("combo_extFileW1"), 2, 1);
    auto *noW1 = new QLabel("ERROR: No external file !!!", a2);
    noW1->setObjectName("lb_NoExtFile_WG1");
    ga2->addWidget(noW1, 3, 1);
    auto *lbw1a = new QLabel("Width               W [m]", a2);
    lbw1a->setObjectName("lb_W1a");
    ga2->addWidget(lbw1a, 4, 0);
    ga2->addWidget(Edit("edit_W1a", KeyFilter::Float), 4, 1);
    ga2->addWidget(Check("chk_InclineWin1", "Bottom hung window "), 5, 0);
    auto *lbw1b = new QLabel("Opening width   w [m]", a2);
    lbw1b->setObjectName("lb_W1b");
    ga2->addWidget(lbw1b, 6, 0);
    ga2->addWidget(Edit("edit_W1b", KeyFilter::Float), 6, 1);
    kvgui::CaptionRow(ga2, 7, this, "Height               H [m]",
                      Edit("edit_H1", KeyFilter::Float));
    ga2->addWidget(Check("chk_WinGroup2", "Window Group 2 "), 8, 0);
    QWidget *g2 = kvgui::Panel(a2, "panel_WinGroup2");
    auto *gg2 = new QGridLayout(g2);
    kvgui::CaptionRow(gg2, 0, this, "No.", Edit("edit_No2", KeyFilter::Integer));
    gg2->addWidget(Check("chk_extFileW2", "Opening width from ext. file"), 1, 0);
    gg2->addWidget(Combo("combo_extFileW2"), 1, 1);
    auto *noW2 = new QLabel("ERROR: No external file !!!", g2);
    noW2->setObjectName("lb_NoExtFile_WG2");
    gg2->addWidget(noW2, 2, 1);
    auto *lbw2a = new QLabel("Width               W [m]", g2);
    lbw2a->setObjectName("lb_W2a");
    gg2->addWidget(lbw2a, 3, 0);
    gg2->addWidget(Edit("edit_W2a", KeyFilter::Float), 3, 1);
    gg2->addWidget(Check("chk_InclineWin2", "Bottom hung window "), 4, 0);
    auto *lbw2b = new QLabel("Opening width   w [m]", g2);
    lbw2b->setObjectName("lb_W2b");
    gg2->addWidget(lbw2b, 5, 0);
    gg2->addWidget(Edit("edit_W2b", KeyFilter::Float), 5, 1);
    kvgui::CaptionRow(gg2, 6, this, "Height               H [m]",
                      Edit("edit_H2", KeyFilter::Float));
    kvgui::CaptionRow(gg2, 7, this, "Level difference to window group 1                    dH [m]",
                      Edit("edit_dh", KeyFilter::Float));
    ga2->addWidget(g2, 9, 0, 1, 2);
    memo_nResults = new QPlainTextEdit(a2);
    memo_nResults->setObjectName("memo_nResults");
    memo_nResults->setReadOnly(true);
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
    W<QLabel>("lb_Humidity")->setVisible(false);
    W<QLineEdit>("edit_Hin")->setVisible(false);
    lay->addWidget(vent);
}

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
    chartExtFileVent->AddSeries("Vent.", true);
    chartExtFileVent->AddSeries("Tin", false, true);
    chartExtFileVent->AddSeries("Te", false, true);
    chartExtFileVent->AddSeries("dummy", true);
    ge->addWidget(chartExtFileVent, 4, 0, 1, 2);
    lay->addWidget(ef, 1);
}

void TForm_Luftw::BuildVentilationSchedulePanel(QWidget *page, QVBoxLayout *lay) {
    QWidget *tt = kvgui::Panel(page, "panel_TTVent");
    auto *ltt = new QVBoxLayout(tt);
    VentGrid_TT = new TScheduleGrid("VentGrid_TT", VentilationGridConfig(), VentLineBuffer(), tt);
    connect(VentGrid_TT->DialogAction(), &QAction::triggered, this, [this] {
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
    for (THourlyChart *chart : {chartTT, chartTTVent}) {
        const QString suffix = chart == chartTT ? "" : "2";
        chart->AddCopyItem("TTCopyClipboard" + suffix,
                           "Copy schedule-chart <infiltration> to clipboard", chartTT);
        chart->AddCopyItem("TTventCopyClipboard" + suffix,
                           "Copy schedule-chart <ventilation> to clipboard", chartTTVent);
    }
    lay->addWidget(tt, 1);
}

QWidget *TForm_Luftw::BuildResultPage() {
    auto *page = kvgui::Panel(this, "ts_Result");
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    views_ = AddResultViewButtons(page, top);
    bt_Result1 = views_.Chart;
    bt_Result2 = views_.Table;
    auto *groups = new QLabel("| ---------------- Infiltration ---------------- | "
                              "----------------- Ventilation -------------- |",
                              page);
    groups->setObjectName("lb_ColumnGroups");
    top->addStretch(1);
    lay->addLayout(top);
    // The column groups and the legend's button have a line of their own over the table, whole
    // in the narrowest window.
    auto *overTable = new QHBoxLayout;
    overTable->addWidget(groups);
    overTable->addStretch(1);
    chk_Legende = new QPushButton("?", page);
    chk_Legende->setObjectName("chk_Legende");
    chk_Legende->setToolTip("Show / hide legend");
    chk_Legende->setFixedWidth(24);
    overTable->addWidget(chk_Legende);
    lay->addLayout(overTable);

    auto *body = new QHBoxLayout;
    resultPage = new TResultPage("transGrid", "scrollBarTime", page);
    resultPage->SetCopyTitleLines([] { return QStringList{"Infiltration Losses:", " "}; });
    transGraph = resultPage->AddChart("transGraph", "T[°C]  /  n [1/h]");
    BuildResultChartSeries();
    ConnectResultChart();
    NameResultSeries();
    body->addWidget(resultPage, 1);
    BuildResultLegend(page, body);
    lay->addLayout(body, 1);

    connect(bt_Result1, &QPushButton::clicked, this, [this] { bt_Result1Click(bt_Result1); });
    connect(bt_Result2, &QPushButton::clicked, this, [this] { bt_Result1Click(bt_Result2); });
    connect(chk_Legende, &QPushButton::clicked, this, [this] { chk_LegendeClick(chk_Legende); });
    connect(resultPage->TableView(), &QAbstractItemView::clicked, this,
            [this] { chk_LegendeClick(resultPage->TableView()); });
    bt_Result1Click(bt_Result1);
    return page;
}

void TForm_Luftw::BuildResultChartSeries() {
    const std::pair<const char *, QColor> series[] = {
        {"Te", Qt::blue},          {"Tz", Qt::red},
        {"Tin", Qt::cyan},         {"n", Qt::white},
        {"n++", QColor(0x5F5F5F)}, {"n-vent", QColor(0x800040)},
        {"Qinf", Qt::magenta},     {"Qvent", QColor(0xFF8080)},
        {"H/C", Qt::yellow}};
    // The heat flows have their own axis on the right.
    for (const auto &[title, colour] : series)
        transGraph->AddSeries(title, colour,
                              QString(title).startsWith('Q') ? TResultChart::Side::Right
                                                             : TResultChart::Side::Left);
    transGraph->SetAxisTitle(TResultChart::Side::Right, "Qinf [W]");
    transGraph->SetTimeTitle("TIME");
    transGraph->SetValueTitleChars(8);
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2",
                               TResultChart::Side::Right);
    transGraph->BackgroundAction()->setObjectName("mi_Background");
    transGraph->LegendAction()->setObjectName("MenuItemLegend");
    transGraph->AxisAction(TResultChart::Side::Left)->setObjectName("MenuItemTQleftAxis");
    transGraph->AxisAction(TResultChart::Side::Right)->setObjectName("MenuItemTQrightAxis");
    transGraph->ValuesAction()->setObjectName("MenuItemTQValues");
    transGraph->ValueLabel()->setObjectName("lb_SeriesValue");
    transGraph->CopyAction()->setObjectName("CopyClipboard");
}

void TForm_Luftw::ConnectResultChart() {
    // The white n line changes with the ground so that it stays visible.
    connect(transGraph, &TResultChart::backgroundChanged, this, [this](bool black) {
        transGraph->Line(3)->setColor(black ? QColor(Qt::white) : QColor(Qt::black));
    });
    // Without ventilation its series stay off whichever axis is switched on.
    connect(transGraph, &TResultChart::axisShownChanged, this, [this] {
        if (combo_Vent->currentIndex() <= 0)
            for (int s : {2, 5, 7})
                transGraph->SeriesAction(s)->setEnabled(false);
    });
    FollowResultCursor(resultPage, transGraph, [this](const CellOfRow &c) {
        const QString hc = c(2);
        const QString titles[9] = {
            "Te :    " + c(3) + " °C",
            "Tz :    " + c(4) + " °C",
            "Tin :   " + c(8) + " °C",
            "n  :    " + c(5),
            combo_Airchange->currentIndex() == 4 ? "v-Wind : " + c(6) + " m/s" : "n++ :   " + c(6),
            "n-vent :" + c(9),
            "Qinf :  " + c(7) + " W",
            "Qvent : " + c(10) + " W",
            hc == "H"   ? "Heating"
            : hc == "C" ? "Cooling"
                        : "-"};
        for (int i = 0; i < 9; ++i) {
            // The menu keeps its own captions.
            const QString item = transGraph->SeriesAction(i)->text();
            transGraph->SetSeriesTitle(i, titles[i]);
            transGraph->SeriesAction(i)->setText(item);
        }
    });
}

void TForm_Luftw::NameResultSeries() {
    const char *items[] = {"    Te          : ambient air temperature",
                           "    Tz          : zone air temperature",
                           "    Tin         : ventilation inlet temperature",
                           "    n            : overall air change rate",
                           "    n++       : increased air change rate (schedule value)",
                           "    n-vent   : ventilation air change rate",
                           "    Qinf       : infiltration heat flow",
                           "    Qvent     : ventilation heat flow",
                           "    H/C       : heating / cooling flags"};
    for (int i = 0; i < 9; ++i) {
        transGraph->SeriesAction(i)->setText(items[i]);
        transGraph->SeriesAction(i)->setObjectName("MenuItemTQ" + QString::number(i));
    }
}

// The legend of the table's columns, beside the table.
void TForm_Luftw::BuildResultLegend(QWidget *page, QHBoxLayout *body) {
    panel_Legende = new QFrame(page);
    panel_Legende->setObjectName("panel_Legende");
    panel_Legende->setFrameShape(QFrame::Box);
    auto *gl = new QGridLayout(panel_Legende);
    const std::tuple<const char *, const char *, const char *, const char *> entries[] = {
        {"INFILTRATION", "", nullptr, nullptr},
        {"Te", ": ambient air temperature", nullptr, nullptr},
        {"Tz", ": zone air temperature", nullptr, nullptr},
        {"n", ": overall air change rate", nullptr, nullptr},
        {"n++", ": increased air change rate   (from schedule, for              information only)",
         "Label2", "Label27"},
        {"Qinf", ": infiltration heat flow (heat    loss when heating is on)", nullptr, nullptr},
        {"H / C", ": heating / cooling flag", nullptr, nullptr},
        {"VENTILATION", "", nullptr, nullptr},
        {"Tin", ": ventilation inlet temperature", nullptr, nullptr},
        {"n-vent", ": ventilation air change rate", nullptr, nullptr},
        {"Qvent", ": ventilation heat flow", nullptr, nullptr}};
    int r = 0;
    for (const auto &[name, text, nameLabel, textLabel] : entries) {
        auto *a = new QLabel(name, panel_Legende);
        auto *b = new QLabel(text, panel_Legende);
        b->setWordWrap(true);
        if (nameLabel) {
            a->setObjectName(nameLabel);
            b->setObjectName(textLabel);
        }
        if (*text == 0)
            a->setStyleSheet("font-weight: bold;");
        gl->addWidget(a, r, 0, Qt::AlignTop);
        gl->addWidget(b, r++, 1, Qt::AlignTop);
    }
    gl->setRowStretch(r, 1);
    panel_Legende->setFixedWidth(230);
    panel_Legende->hide();
    body->addWidget(panel_Legende);
}

void TForm_Luftw::bt_Result1Click(QObject *sender) {
    const bool chart = sender == bt_Result1;
    ShowResultView(views_, resultPage, chart);
    W<QLabel>("lb_ColumnGroups")->setVisible(!chart);
    chk_Legende->setVisible(!chart);
    if (chart)
        panel_Legende->hide();
    else if (chk_Legende->text() == "X")
        panel_Legende->show();
}

void TForm_Luftw::chk_LegendeClick(QObject *sender) {
    const bool open = chk_Legende->text() == "?";
    // A click in the table only closes the legend.
    if (sender != chk_Legende && open)
        return;
    panel_Legende->setVisible(open);
    chk_Legende->setText(open ? "X" : "?");
}

void TForm_Luftw::DrawRemarkMarker(QPainter *p, const QRect &cell, const QString &remark) const {
    QString mark;
    QColor text, ground;
    int size = 0;
    if (remark.startsWith('+') && W<QCheckBox>("chk_Tagluft")->isChecked())
        mark = "+", text = Qt::yellow, ground = Qt::blue, size = 10;
    else if (remark.startsWith('*') && W<QCheckBox>("chk_Nachtluft")->isChecked())
        mark = "*", text = Qt::white, ground = Qt::black, size = 14;
    else
        return;
    p->save();
    QFont f = p->font();
    f.setPointSize(size);
    p->setFont(f);
    const QFontMetrics fm(f);
    const QRect r =
        QRect(cell.topLeft() + QPoint(2, 3), QSize(fm.horizontalAdvance(mark) + 2, fm.height()))
            .intersected(cell);
    p->fillRect(r, ground);
    p->setPen(text);
    p->drawText(r, Qt::AlignLeft | Qt::AlignTop, mark);
    p->restore();
}

// ---------------------------------------------------------------- element <-> grids

void TForm_Luftw::GridsToElement(TZoneLoadElement &element) {
    auto &e = static_cast<TData_Luftw &>(element);
    const auto &held = static_cast<const TData_Luftw &>(Held());
    e.AirLineTexts = Shown.Given(grid_TT, held.AirLineTexts, [this] { return grid_TT->Lines(); });
    e.VentLineTexts =
        Shown.Given(VentGrid_TT, held.VentLineTexts, [this] { return VentGrid_TT->Lines(); });
}

std::vector<QTableWidget *> TForm_Luftw::InputGrids() { return {grid_TT, VentGrid_TT}; }

void TForm_Luftw::ElementToGrids(TZoneLoadElement &element) {
    auto &e = static_cast<TData_Luftw &>(element);
    grid_TT->SetLines(e.AirLineTexts);
    VentGrid_TT->SetLines(e.VentLineTexts);
}

TScheduleGrid *TForm_Luftw::ScheduleGrid(int schedule) {
    return schedule == 2 ? VentGrid_TT : grid_TT;
}

QString TForm_Luftw::HelpPage() const {
    const int i = PageControl1->currentIndex();
    return i == 0 ? "73" : i == 1 ? "77" : "79";
}

// ---------------------------------------------------------------- settings logic

void TForm_Luftw::LookUpDcp() {
    auto number = [this](const char *n) {
        return kv::ParseReal(kv::Trim(W<QLineEdit>(n)->text().toStdString())).value_or(0);
    };
    const Real h = number("edit_H"), l = number("edit_L"), w = number("edit_W");
    std::optional<std::string> dcp;
    if (w != 0)
        dcp = kv::LuftwDcpValue(h / w, l / w, W<QCheckBox>("chk_OpenAB")->isChecked(),
                                W<QCheckBox>("chk_WindA")->isChecked());
    W<QLineEdit>("edit_dcp")->setText(Q(dcp.value_or("0.0")));
    if (!dcp)
        kv::CurrentUi().MessageBox("ERROR", kv::LuftwDcpError, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
}

void TForm_Luftw::ShowDinPresets(int zoneType) {
    TData_Zone *zone = FindZoneOfNode(Node());
    if (!zone)
        return;
    const Real n = DinOfficeAirChange(zone->ZoneData.AN, zone->ZoneData.VZ);
    const std::vector<TDataTTair> lines =
        DinInfiltrationLines(zoneType, n, W<QCheckBox>("chk_Nachtluft")->isChecked(),
                             W<QCheckBox>("chk_Tagluft")->isChecked());
    // Only the grid shows them; the working copy holds the lines the choice prepared.
    const int count = grid_TT->LineCount();
    std::vector<TScheduleLine> shown = grid_TT->Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < shown.size())
            shown[i] = lines[i];
        else
            shown.push_back(lines[i]);
    }
    grid_TT->SetLines(shown);
    (void)count;
}

void TForm_Luftw::UpdateLuftwForm() {
    SetFillLock(true);
    TVariantData *v = FindVariantData(Node());
    TData_Zone *zone = FindZoneOfNode(Node());
    const bool hasExt = v && v->VarData.ExtFileInUse == 1;
    const int zoneType = zone ? zone->ZONE_TYPE : 0;
    const bool daylightSaving = v && v->CHKSZ == 1;
    ResetInfiltrationTexts();
    const int c = RefreshInfiltrationPanels(zoneType);
    const bool infOn =
        kv::InfiltrationOn(c, W<QLineEdit>("edit_n")->text().toStdString(),
                           W<QLineEdit>("edit_nTeMax")->text().toStdString(), hasExt);
    NameIncreasedAirChangeOrWind(c);
    RefreshInfiltrationSchedule(c, daylightSaving);
    if (c == 5)
        RefreshDinPresets(zoneType);
    if (c == 3)
        RefreshExternalFilePanel(hasExt);
    if (c == 4)
        RefreshWindowAiring(hasExt);
    const bool ventOn = RefreshVentilationPage(hasExt, daylightSaving);
    edit_NodeName->setText(Q(kv::LuftwInfoName(infOn, ventOn)));
    PageControl1->setTabVisible(2, infOn || ventOn);
    SetFillLock(false);
    DrawInputCharts();
}

// The titles and hints as they read before a choice changes them.
void TForm_Luftw::ResetInfiltrationTexts() {
    W<QLabel>("panel_1")->setText("Infiltration Settings ");
    PageControl1->setTabText(1, " Ventilation = OFF ");
    for (const char *n :
         {"panel_ScheduleHelp1", "panel_ScheduleHelp2", "img_Sun1", "img_Sun2", "lb_gtot04"})
        Show(n, false);
    W<QLabel>("Label2")->setText("n++");
    W<QLabel>("Label27")->setText(
        ": increased air change rate   (from schedule, for              information only)");
    W<QPushButton>("btn_ScheduleHelp1")->setText("?");
    W<QPushButton>("btn_ScheduleHelp2")->setText("?");
}

// The panels of the chosen kind of infiltration; the kind of the zone may overrule the choice.
int TForm_Luftw::RefreshInfiltrationPanels(int zoneType) {
    QCheckBox *notUsed = W<QCheckBox>("chk_NotUsed");
    if (notUsed->isChecked()) {
        combo_Airchange->setCurrentIndex(5);
        notUsed->setChecked(false);
    }
    combo_Airchange->view()->viewport()->update();
    if (combo_Airchange->currentIndex() == 5 && zoneType == 0)
        combo_Airchange->setCurrentIndex(0);
    const int c = combo_Airchange->currentIndex();
    if (c >= 0) {
        const bool shownFor[6][6] = {
            // panel_Na, panel_Nb, panel_TT1a, panel_TT, panel_Extern, panel_Auto
            {true, false, false, false, false, false}, {true, true, false, false, false, false},
            {false, false, true, true, false, false},  {false, false, false, false, true, false},
            {false, false, false, false, false, true}, {false, false, true, true, false, false}};
        const char *panels[] = {"panel_Na", "panel_Nb", "panel_TT1a", "panel_TT", "panel_Extern"};
        for (int i = 0; i < 5; ++i)
            Show(panels[i], shownFor[c][i]);
        Show("panel_Auto1", shownFor[c][5]);
        Show("panel_Auto2", shownFor[c][5]);
    }
    return c;
}

// Under window airing the results' column, the chart's series and the caption of the increased
// air change name the wind speed.
void TForm_Luftw::NameIncreasedAirChangeOrWind(int c) {
    if (resultPage)
        resultPage->Model()->setHeaderData(6, Qt::Horizontal, c == 4 ? "v-Wind" : "n++");
    transGraph->SetSeriesTitle(4, c == 4 ? "v-Wind : " : "n++ :   ");
    // (after the title, which the item would take over)
    transGraph->SeriesAction(4)->setText(
        c == 4 ? "    v-wind  : wind speed"
               : "    n++       : increased air change rate (schedule value)");
    if (c == 4) {
        W<QLabel>("Label2")->setText("v-Wind");
        W<QLabel>("Label27")->setText(": wind speed");
    }
}

// The schedule grid of the scheduled and the DIN choice; the DIN presets are shown, not typed.
void TForm_Luftw::RefreshInfiltrationSchedule(int c, bool daylightSaving) {
    const bool din = c == 5;
    for (const char *n : {"edit_Tn", "edit_IncTeMin", "edit_dT1", "edit_dT2"})
        W<QLineEdit>(n)->setEnabled(!din);
    grid_TT->setEnabled(!din);
    if (c == 2 || c == 5) {
        const bool day = W<QCheckBox>("chk_Tagluft")->isChecked();
        const bool night = W<QCheckBox>("chk_Nachtluft")->isChecked();
        Show("panel_TTday", day);
        Show("panel_TTnight", night);
        // The hint to flag lines with "*" or "+" while an increased air change is on.
        for (const char *n : {"lb_TTn1", "lb_TTn2", "lb_TTn3"})
            Show(n, day || night);
        Show("img_Sun1", daylightSaving);
        // The presets of the DIN choice are shown, not typed: grid and headings grey.
        const QColor text = din ? QColor(0x606060) : QColor(Qt::black);
        QPalette pal = grid_TT->palette();
        pal.setColor(QPalette::Text, text);
        pal.setColor(QPalette::Base, din ? palette().color(QPalette::Window)
                                         : QApplication::palette().color(QPalette::Base));
        grid_TT->setPalette(pal);
        for (const char *n : {"lb_hours", "lb_day", "lb_week", "lb_inf", "lb_TTRemark"})
            W<QLabel>(n)->setStyleSheet("color: " + text.name() + ";");
        grid_TT->viewport()->update();
    }
}

void TForm_Luftw::RefreshDinPresets(int zoneType) {
    Show("lb_gtot04", true);
    W<QLineEdit>("edit_Tn")->setText("23.0");
    W<QLineEdit>("edit_IncTeMin")->setText("-20.0");
    W<QLineEdit>("edit_dT1")->setText("0.0");
    W<QLineEdit>("edit_dT2")->setText("0.0");
    if (zoneType == 1)
        W<QLabel>("panel_1")->setText("Infiltration settings for zone-type: Apartment");
    else if (zoneType == 2)
        W<QLabel>("panel_1")->setText("Infiltration settings for zone-type: Office");
    ShowDinPresets(zoneType);
}

void TForm_Luftw::RefreshExternalFilePanel(bool hasExt) {
    if (!hasExt)
        W<QComboBox>("combo_extFile")->clear();
}

// The wind, the pressure coefficient and the two window groups of window airing.
void TForm_Luftw::RefreshWindowAiring(bool hasExt) {
    const bool fc = W<QCheckBox>("chk_FC")->isChecked();
    QCheckBox *ws = W<QCheckBox>("chk_WindSpeed");
    if (!fc)
        ws->setChecked(false);
    for (const char *n : {"chk_WindSpeed", "lb_vWind", "chk_AutoCP", "lb_dcp", "edit_dcp"})
        Show(n, fc);
    const bool fromFile = fc && ws->isChecked();
    Show("combo_extFileWind", fromFile);
    Show("lb_NoExtFile_Wind", fromFile && !hasExt);
    if (fromFile && !hasExt)
        W<QComboBox>("combo_extFileWind")->clear();
    ws->setText(fromFile ? "Wind speed from ext. file         Col. [m/s] "
                         : "Wind speed from external file ");
    Show("edit_vWind", fc && !fromFile);
    const bool autoCp = fc && W<QCheckBox>("chk_AutoCP")->isChecked();
    W<QLineEdit>("edit_dcp")->setEnabled(!autoCp);
    Show("panel_CP", autoCp);
    if (autoCp)
        LookUpDcp();
    for (int g = 1; g <= 2; ++g) {
        const QString s = QString::number(g);
        const bool ext = W<QCheckBox>(("chk_extFileW" + s).toLatin1())->isChecked();
        W<QCheckBox>(("chk_extFileW" + s).toLatin1())
            ->setText(ext ? "Opening width from ext. file      Col. [m] "
                          : "Opening width from ext. file ");
        Show(("combo_extFileW" + s).toLatin1(), ext);
        Show(("lb_NoExtFile_WG" + s).toLatin1(), ext && !hasExt);
        Show(("lb_W" + s + "a").toLatin1(), !ext);
        Show(("edit_W" + s + "a").toLatin1(), !ext);
        const bool tilted = W<QCheckBox>(("chk_InclineWin" + s).toLatin1())->isChecked();
        Show(("lb_W" + s + "b").toLatin1(), tilted);
        Show(("edit_W" + s + "b").toLatin1(), tilted);
    }
    Show("panel_WinGroup2", W<QCheckBox>("chk_WinGroup2")->isChecked());
}

// The panels of the chosen ventilation and the page's title; true while ventilation is on.
bool TForm_Luftw::RefreshVentilationPage(bool hasExt, bool daylightSaving) {
    const int vc = combo_Vent->currentIndex();
    for (const char *n : {"TTventCopyClipboard", "TTventCopyClipboard2"})
        W<QAction>(n)->setEnabled(vc == 2);
    Show("img_Sun2", vc == 2 && daylightSaving);
    const bool ventOn =
        kv::VentilationOn(vc, W<QLineEdit>("edit_mFlow")->text().toStdString(), hasExt);
    if (vc < 1) {
        for (const char *n :
             {"chk_Tin", "panel_Vent", "panel_TTVent", "panel_extFileVent", "panel_TinVent"})
            Show(n, false);
    } else {
        Show("chk_Tin", true);
        W<QLineEdit>("edit_Fx")->setEnabled(true);
        Show("panel_Vent", vc == 1);
        Show("panel_TTVent", vc == 2);
        Show("panel_extFileVent", vc == 3);
        if (vc == 3 && !hasExt)
            for (const char *n : {"combo_extFile_mFlow", "combo_extFile_Tin", "combo_extFile_Hin"})
                W<QComboBox>(n)->clear();
        const bool tinFollows = W<QCheckBox>("chk_Tin")->isChecked();
        Show("panel_TinVent", tinFollows);
        Show("lb_Tin", !tinFollows);
        Show("edit_Tin", !tinFollows);
        Show("lb_extFile_Tin", !(tinFollows && vc == 3));
        Show("combo_extFile_Tin", !(tinFollows && vc == 3));
        W<QLabel>("lb_TinTT")->setText(tinFollows ? "   Fx    [-]" : "Tin  [°C]");
        W<QLabel>("lb_FxVent")
            ->setText("Temperature reduction factor                    Fx             [-]");
        if (tinFollows && vc == 2) {
            W<QLineEdit>("edit_Fx")->setEnabled(false);
            W<QLabel>("lb_FxVent")->setText("Temperature reduction factor  (set Fx in schedule)");
        }
    }
    if (ventOn)
        PageControl1->setTabText(1, " Ventilation = ON ");
    return ventOn;
}

void TForm_Luftw::rg_AirchangeClick(QObject *sender) {
    if (FillLock())
        return;
    TData_Zone *zone = FindZoneOfNode(Node());
    const int zoneType = zone ? zone->ZONE_TYPE : 0;
    const int c = combo_Airchange->currentIndex();
    if (sender == combo_Airchange && c == 5) {
        if (zoneType == 0) {
            kv::CurrentUi().MessageBox(
                "NOTE",
                "Selection not possible! \r\nNo evaluation according to DIN 4108-2 defined. "
                "\r\nCheck settings in <ZONE> form.\r\n\r\nSelection will be set to <Constant "
                "value> !!!",
                kv::MsgIcon::Information, kv::MsgButtons::Ok);
        } else if (zoneType == 1 || zoneType == 2) {
            std::vector<TScheduleLine> blank(zoneType == 1 ? 4 : 6,
                                             kv::BlankScheduleLine(AirLineShape));
            grid_TT->SetLines(blank);
            grid_TT->Item("DelTable")->setEnabled(true);
        }
    }
    if (sender == combo_Airchange && c == 3)
        kvgui::FillExtColumns(W<QComboBox>("combo_extFile"), Node());
    if (sender == combo_Airchange && c == 4)
        for (const char *n : {"combo_extFileWind", "combo_extFileW1", "combo_extFileW2"})
            kvgui::FillExtColumns(W<QComboBox>(n), Node());
    if (c == 4) {
        if (sender == W<QCheckBox>("chk_WindSpeed"))
            kvgui::FillExtColumns(W<QComboBox>("combo_extFileWind"), Node());
        if (sender == W<QCheckBox>("chk_extFileW1"))
            kvgui::FillExtColumns(W<QComboBox>("combo_extFileW1"), Node());
        if (sender == W<QCheckBox>("chk_extFileW2"))
            kvgui::FillExtColumns(W<QComboBox>("combo_extFileW2"), Node());
    }
    if (sender == combo_Vent && combo_Vent->currentIndex() == 3)
        for (const char *n : {"combo_extFile_Tin", "combo_extFile_mFlow", "combo_extFile_Hin"})
            kvgui::FillExtColumns(W<QComboBox>(n), Node());
    UpdateLuftwForm();
    DataChanged();
}

void TForm_Luftw::chk_TinClick() {
    if (FillLock())
        return;
    UpdateLuftwForm();
    DataChanged();
}

void TForm_Luftw::chk_OpenABClick(QObject *sender) {
    if (FillLock())
        return;
    const std::pair<const char *, const char *> pairs[] = {{"chk_OpenAB", "chk_OpenCD"},
                                                           {"chk_WindA", "chk_WindC"}};
    for (auto [a, b] : pairs) {
        QCheckBox *ca = W<QCheckBox>(a), *cb = W<QCheckBox>(b);
        if (sender == ca)
            cb->setChecked(!ca->isChecked());
        else if (sender == cb)
            ca->setChecked(!cb->isChecked());
    }
    UpdateLuftwForm();
    DataChanged();
}

// ---------------------------------------------------------------- example lines

void TForm_Luftw::SetInfiltrationExampleLine(int /*offset*/, int kind, int bufferRow) {
    const TScheduleLine line =
        kind == 999 ? kv::LineFromCopyBuffer(ScheduleCopyBuffer, bufferRow,
                                             TScheduleCopyBuffer::KindInfiltration, AirLineShape)
                    : kv::InfiltrationExampleLine(kind);
    grid_TT->InsertLine(line);
}

void TForm_Luftw::SetVentilationExampleLine(int /*offset*/, int kind, int bufferRow) {
    const TScheduleLine line =
        kind == 999 ? kv::LineFromCopyBuffer(ScheduleCopyBuffer, bufferRow,
                                             TScheduleCopyBuffer::KindVentilation, VentLineShape)
                    : kv::BlankScheduleLine(VentLineShape);
    VentGrid_TT->InsertLine(line);
}

void TForm_Luftw::AddOfficeExample() {
    grid_TT->SetLines({});
    for (int k = 1; k <= 6; ++k)
        SetInfiltrationExampleLine(1, k, 0);
}

void TForm_Luftw::AddLivingExample() {
    grid_TT->SetLines({});
    W<QCheckBox>("chk_Tagluft")->setChecked(true);
    W<QLineEdit>("edit_Tn")->setText("23.0");
    W<QCheckBox>("chk_Nachtluft")->setChecked(true);
    W<QLineEdit>("edit_dT1")->setText("0.0");
    W<QLineEdit>("edit_dT2")->setText("0.0");
    for (int k = 11; k <= 14; ++k)
        SetInfiltrationExampleLine(1, k, 0);
    UpdateLuftwForm();
}

// ---------------------------------------------------------------- results

void TForm_Luftw::ShowResults() {
    auto *e = dynamic_cast<TData_Luftw *>(Element());
    if (!e)
        return;
    e->EnsureHourly();
    ShowLuftwResults(e->Data);
}

void TForm_Luftw::ShowLuftwResults(const S_Data_Luftw &given) {
    S_Data_Luftw zeros;
    const S_Data_Luftw &d = HourlyOrZeros(given, zeros);
    TData_Zone *zone = FindZoneOfNode(Node());
    SetFillLock(true);
    findChild<QPlainTextEdit *>("memoGrid")->clear();
    lb_WarningTin->setVisible(d.TIN_MAX < d.TIN_MIN);
    auto fillColumns = [&](QComboBox *combo, int selected) {
        kvgui::FillExtColumns(combo, Node());
        combo->setCurrentIndex(selected >= 0 && selected < combo->count() ? selected : -1);
    };
    if (d.CHOICE == 3)
        fillColumns(W<QComboBox>("combo_extFile"), d.COLFILE);
    if (d.CHOICE == 4) {
        if (d.CHK_WIND)
            fillColumns(W<QComboBox>("combo_extFileWind"), d.COLFILE_WIND);
        if (d.CHK_EXT_W1A)
            fillColumns(W<QComboBox>("combo_extFileW1"), d.COLFILE_W1);
        if (d.CHK_EXT_W2A)
            fillColumns(W<QComboBox>("combo_extFileW2"), d.COLFILE_W2);
        QStringList lines;
        for (const std::string &l : AiringSummaryLines(d, zone ? zone->ZoneData.VZ : 0,
                                                       W<QCheckBox>("chk_WinGroup2")->isChecked()))
            lines << Q(l);
        memo_nResults->setPlainText(lines.join("\n"));
    }
    if (d.CHOICE_VENT == 3) {
        fillColumns(W<QComboBox>("combo_extFile_Tin"), d.COLFILE_TIN);
        fillColumns(W<QComboBox>("combo_extFile_mFlow"), d.COLFILE_VENT);
        fillColumns(W<QComboBox>("combo_extFile_Hin"), d.COLFILE_Hin);
    }
    SetFillLock(false);
    DrawInputCharts();
    ShowResultPage();
}

S_Data_Luftw TForm_Luftw::OnScreen() {
    S_Data_Luftw d = static_cast<TData_Luftw &>(*ShownElement()).Data;
    const TVariantData *v = FindVariantData(Node());
    LuftwPreparationContext c;
    if (const TData_Zone *zone = FindZoneOfNode(Node())) {
        ApplyDinAirChange(d, zone->ZoneData);
        c.ZoneVolume = zone->ZoneData.VZ;
        c.ZoneType = zone->ZoneData.ZONE_TYPE;
    }
    c.DaylightSaving = v && v->VarData.DaylightSaving == 1;
    c.OutdoorTemperature = VariantOutdoorTemperatures(v);
    // The column fault is said beside the chart; OK and the run say it in their box.
    const QuietZoneLoadPreparation quiet;
    CalculateLuftwFrom(d, c, v);
    return d;
}

void TForm_Luftw::DrawInputCharts() {
    // While the window fills its controls from the element, their table is in use.
    if (FillLock())
        return;
    const int c = combo_Airchange->currentIndex(), vc = combo_Vent->currentIndex();
    const bool schedule = c == 2 || c == 5 || vc == 2;
    if (!schedule && c != 3 && vc != 3)
        return;
    const TVariantData *v = FindVariantData(Node());
    const kv::OneExtFileReading reading(v);
    // What the inputs on screen give, as the run's preparation works it out: a schedule line
    // typed or a file column picked shows before OK.
    const S_Data_Luftw d = OnScreen();
    const std::vector<Real> te = VariantOutdoorTemperatures(v);
    const auto peak = [](const std::vector<Real> &hours) {
        Real m = 0;
        for (Real x : hours)
            m = std::max(m, x);
        return m;
    };
    // Ventilation on the left, the inlet and outdoor temperatures on the right.
    const auto drawVentilation = [&](THourlyChart *chart) {
        for (int i = 0; i < 4; ++i)
            chart->Clear(i);
        chart->SetSteps(0, d.HourlyVentRate);
        chart->SetSteps(1, d.HourlyInletTemp);
        chart->SetSteps(2, te);
        Real mt = 0, nt = 0;
        for (std::size_t i = 0; i < HoursPerYear; ++i) {
            const Real out = i < te.size() ? te[i] : 0;
            mt = std::max({mt, d.HourlyInletTemp[i], out});
            nt = std::min({nt, d.HourlyInletTemp[i], out});
        }
        chart->SetLeftRange(0, peak(d.HourlyVentRate) + 1);
        chart->SetRightRange(nt + nt * 0.2L, mt * 0.2L + mt);
    };
    if (schedule) {
        for (int i = 0; i < 3; ++i)
            chartTT->Clear(i);
        chartTT->SetSteps(0, d.HourlyAirChange);
        chartTT->SetSteps(1, d.HourlyAirChange, &d.HourlyExtraAirChange);
        const Real M = std::max(peak(d.HourlyAirChange), peak(d.HourlyExtraAirChange));
        chartTT->SetLeftRange(0, M * 0.5L + M + 1);
        chartTT->SetRightRange(0, M * 0.5L + M + 1);
        drawVentilation(chartTTVent);
    }
    // A file chart without its hours is empty, and the note beside it says why.
    const auto fileNote = [&](const char *note, std::initializer_list<int> columns) {
        const std::string why = kv::ExtColumnsNote(v, columns);
        W<QLabel>(note)->setText(Q(why));
        Show(note, !why.empty());
        return why.empty();
    };
    if (c == 3) {
        chartExtFile->Clear(0);
        chartExtFile->Clear(1);
        if (fileNote("lb_NoExtFile", {W<QComboBox>("combo_extFile")->currentIndex()})) {
            chartExtFile->SetSteps(0, d.HourlyAirChange);
            const Real M = peak(d.HourlyAirChange);
            chartExtFile->SetLeftRange(0, M * 0.5L + M + 1);
        }
    }
    if (vc == 3) {
        // The inlet temperature follows the outdoor air without a column of its own.
        const int tin = d.CHK_TIN ? 0 : W<QComboBox>("combo_extFile_Tin")->currentIndex();
        if (fileNote("lb_NoExtFileVent",
                     {W<QComboBox>("combo_extFile_mFlow")->currentIndex(), tin}))
            drawVentilation(chartExtFileVent);
        else
            for (int i = 0; i < 4; ++i)
                chartExtFileVent->Clear(i);
    }
}

void TForm_Luftw::ShowResultPage() {
    auto *e = dynamic_cast<TData_Luftw *>(Element());
    TVariantData *v = FindVariantData(Node());
    const bool valid = e && v && v->VarData.ResultsValid;
    if (valid) {
        SetFillLock(true);
        FillResults(e->Data);
        SetFillLock(false);
    }
    lb_NoValidData->setVisible(!valid);
}

void TForm_Luftw::FillResults(const S_Data_Luftw &d) {
    // The results are the element's: its own choices decide the columns and series, also while
    // the editor holds other choices not yet taken over.
    const bool windColumn = d.CHOICE == 4;
    results_ = std::make_shared<kv::AirExchangeResultTable>(
        kv::AirExchangeResultInputOf(Node(), d, windColumn));
    TVariantData *v = FindVariantData(Node());
    resultPage->SetStepsPerHour(v && v->VarData.StepsPerHour > 0 ? v->VarData.StepsPerHour : 1);
    resultPage->SetTable(results_);
    const bool ventShown = d.CHOICE_VENT > 0;
    // Series 0 Te, 1 Tz, 2 Tin, 3 n, 4 n++, 5 n-vent, 6 Qinf, 7 Qvent, 8 H/C.
    const int columns[9] = {3, 4, 8, 5, 6, 9, 7, 10, 2};
    const bool active[9] = {true, true, ventShown, true, false, ventShown, true, ventShown, false};
    for (int s = 0; s < 9; ++s) {
        if ((s == 2 || s == 5 || s == 7) && d.CHOICE_VENT == 0)
            transGraph->SetSeries(s, {});
        else
            resultPage->FillSeriesFromColumn(transGraph, s, columns[s]);
        transGraph->SetSeriesVisible(s, active[s]);
        transGraph->SeriesAction(s)->setEnabled(ventShown || !(s == 2 || s == 5 || s == 7));
    }
    transGraph->ShowWholeTable(*results_);
}

// ---------------------------------------------------------------- registration

void RegisterLuftwForm() { kvgui::RegisterEditorForm<TForm_Luftw, TData_Luftw>("TForm_Luftw"); }

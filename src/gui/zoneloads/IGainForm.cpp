/*
 * Builds the editor window for internal heat gains, which come from one of four sources: constant
 * values, a schedule, columns of an external file, or the DIN 4108-2 standard. The constructor
 * builds the pages and binds the controls; after that the index of combo_Qi steers the form. A
 * choice by the user runs rg_QiClick, which prepares the inputs and calls UpdateIGainFormTexts to
 * show the matching panels, and DrawInputCharts then calculates the hourly gains from what is on
 * screen. ShowResults goes the other way and fills labels, column lists and the result page from
 * the element. The fill lock keeps changes made by code from being handled as the user's, and it
 * must be released before a chart can be drawn.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/platform/UiPort.h"
#include "core/variant/ExternalData.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ScheduleEditing.h"
#include "core/zoneloads/ZoneLoadResults.h"
#include "gui/EditorWidgets.h"
#include "gui/TreeWindow.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/schedule/ScheduleSplitter.h"
#include "gui/zoneloads/ZoneLoadForms.h"
#include "gui/QtText.h"

namespace {

// One buffer for the gains grids of the program run, apart from the one the humidity forms use,
// whose lines have a different shape.
std::shared_ptr<TScheduleLineBuffer> GainLineBuffer() {
    static auto b = std::make_shared<TScheduleLineBuffer>();
    return b;
}
using kvgui::Q;

// The lists of the external file's columns: convective, radiative gains, operating hours.
const char *const FileColumnLists[3] = {"combo_extFileCon", "combo_extFileRad", "combo_extFileStd"};

// The gains' schedule: two gains and a remark a line, its headings over the columns.
TScheduleGrid::Config GainGridConfig() {
    TScheduleGrid::Config c;
    // This shape gives nine columns: 0 to 5 are the from and to cells of hour, day and week, 6 the
    // convective gain, 7 the radiative gain, 8 the remark. Other methods of the form use 6, 7 and
    // 8 as bare numbers, so a change of shape reaches them too.
    c.Shape = ScheduleTwoValuesRemark;
    c.Kind = std::string(TScheduleCopyBuffer::KindGains);
    c.TableHeadings = {"Schedule Internal Gains:", " ",
                       "from:\t to:\t from:\t to:\t from:\t to:\t Conv. Gain:\t Rad. Gain:\t "
                       "Remarks:",
                       "Hour\t Hour\t Day\t Day\t Week\t Week\t [W]\t [W]"};
    c.Widths = {30, 30, 30, 30, 30, 30, 55, 55, 180};
    // One flag for each value column; the humidity grid has a single value and therefore a single
    // flag.
    c.Signed = {true, true};
    c.MenuPrefix = "TT";
    // The first name of each pair is the one that code asks for, as rg_QiClick does with
    // "DelTable".
    c.ItemNames = {{"OpenSchedule", "TT_OpenSchedule"},
                   {"DelTable", "CutTable"},
                   {"AddLine", "TTMenuNewRight"},
                   {"DelLine", "TTMenuCut"},
                   {"CopyTable", "CopyGainTableToClipboard"},
                   {"InsertTable", "InsertTable"},
                   {"CopyLine", "TTMenuCopy"},
                   {"InsertLine", "TTMenuInsertCopy"}};
    c.DialogItem = "Open schedule internal gains . . . ";
    // The two numbers at the end of a heading are the first and last column it spans: 0 and 1 for
    // the hours, 8 and 8 for the remarks. BuildGainGrid fetches "panel_Rem" by name to put a note
    // into it.
    c.Headings = {{"panel_HH", "lb_hours", "Day-Hours [1 ... 24]", 0, 1},
                  {"panel_DD", "lb_day", "     Day      [1 ... 7]", 2, 3},
                  {"panel_WW", "lb_week", "    Week     [1 ... 53]", 4, 5},
                  {"panel_CG", "lb_gainC", "Conv. Gain [W]", 6, 6},
                  {"panel_RG", "lb_gainR", "Rad. Gain [W]", 7, 7},
                  {"panel_Rem", "lb_remark1", "Remarks", 8, 8}};
    c.ScrollStop = c.ScrollStopLast = 6;
    c.RemarkNarrowLimit = 350;
    c.RemarkNarrowWidth = 190;
    c.RemarkSubtract = 300;
    c.ValueLimit = 10;
    c.RemarkLimit = 401;
    return c;
}
QString Fixed(Real v, int decimals) { return Q(kv::FixedText(v, 10, decimals)); }

// The standard gains of the buttons 1 to 9: caption, convective and radiative watts; the
// non-domestic set first, then the domestic one.
struct StandardGain {
    const char *Caption;
    double Con, Rad;
};
// Entry i belongs to button i + 1, because button 0 clears the gains. The watts in a caption are
// plain text and are not derived from the two numbers, so change both together: 90 W at 50% each
// stands as 45 and 45, the printer's 50 W as 50 and 0.
const StandardGain OfficeGains[9] = {
    {"+  Person (very light work)                 90 W  (50% conv. 50% rad.)", 45, 45},
    {"+  Person (light work)                       110 W  (50% conv. 50% rad.)", 55, 55},
    {"+  Person (heavy work)                    120 W  (50% conv. 50% rad.)", 60, 60},
    {"+  Printer                                            50 W  (100% conv.)", 50, 0},
    {"+  Terminal                                         80 W  (50% conv. 50% rad.)", 40, 40},
    {"+  PC with monitor                            140 W  (50% conv. 50% rad.)", 70, 70},
    {"+  PC with color monitor                   230 W  (50% conv. 50% rad.)", 115, 115},
    {"+  Lighting (50 - 100 m²)                     35 W  (50% conv. 50% rad.)", 17.5, 17.5},
    {"+  Lighting ( > 100 m² )                       45 W  (50% conv. 50% rad.)", 22.5, 22.5}};
// The first two and last two entries are the non-domestic ones. That is why btn_OfficeGainsClick
// only rewrites the captions of buttons 3 to 7; a difference put into another entry would need
// that loop widened.
const StandardGain DomesticGains[9] = {
    OfficeGains[0],
    OfficeGains[1],
    {"+  Television                                      35 W  (50% conv. 50% rad.)", 17.5, 17.5},
    {"+  Refrigerator                                    40 W  (50% conv. 50% rad.)", 20, 20},
    {"+  Freezer                                           90 W  (50% conv. 50% rad.)", 45, 45},
    {"+  Washing machine                          10 W  (50% conv. 50% rad.)", 5, 5},
    {"+  Dishwasher                                    20 W  (50% conv. 50% rad.)", 10, 10},
    OfficeGains[7],
    OfficeGains[8]};

// Convective and radiative gains as steps, under a band that rises in the hours of operation;
// `setAxis`: the value axis from the lowest gain (0 at most) to a third above the highest.
void DrawGains(THourlyChart *chart, const std::vector<Real> &convective,
               const std::vector<Real> &radiative,
               const std::function<bool(std::size_t)> &operating, bool setAxis) {
    for (int i = 0; i < 3; ++i)
        chart->Clear(i);
    // Series 0 is the band, 1 the convective and 2 the radiative gain, in the order in which the
    // charts add them.
    chart->SetSteps(1, convective);
    chart->SetSteps(2, radiative);
    // Starting at 10 and 0 keeps some height in the chart when there are no gains: the axis then
    // runs from 0 to 13.3.
    Real M = 10, m = 0;
    std::vector<Real> band(HoursPerYear, 0);
    // The shortest of the three lengths limits the loop, so a gain vector with fewer hours is
    // never read past its end; the remaining hours of the band stay 0.
    const std::size_t hours = std::min({band.size(), convective.size(), radiative.size()});
    for (std::size_t i = 0; i < hours; ++i) {
        // Both limits grow as the loop advances, and the band uses their value at its own hour.
        // Gains of 5 W leave M at 10 and the band at 13.3; once an hour reaches 90 W, operating
        // hours from there on are drawn at 120.
        M = std::max({M, convective[i], radiative[i]});
        m = std::min({m, convective[i], radiative[i]});
        band[i] = operating(i) ? M + M / 3 : m;
    }
    chart->SetSteps(0, band);
    if (setAxis)
        chart->SetLeftRange(m, M + M / 3);
}

} // namespace

TForm_IGain::TForm_IGain(TFElementeTree *owner, TData_IGain &element, kv::TreeNode *node,
                         QWidget *parent)
    : TZoneLoadEditorBase(owner, element, node, "TForm_IGain", parent) {
    setWindowTitle(" Internal Heat Gains");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Both pages have to be built before SetPages, since BuildResultPage is what fills views_ and
    // resultPage.
    QWidget *general = BuildGeneralPage();
    QWidget *result = BuildResultPage();
    // The label returned here is the notice that ShowResultPage shows when the results are not
    // valid.
    lb_NoValidData = SetPages(PageControl1, general, result, views_, resultPage);
    ApplyLook(PageControl1, {{"panel_1", "panel_2", "Panel12", "Panel15", "Panel28"},
                             {"panel_ScheduleHelp"},
                             {"grid_TT"},
                             {"transGrid"}});
    // Comes last because it finds several controls by object name, which works only once the pages
    // exist.
    BindControls();
}

QWidget *TForm_IGain::BuildGeneralPage() {
    QWidget *general = kvgui::Panel(this, "ts_General");
    auto *lay = new QVBoxLayout(general);
    BuildGainChoice(general, lay);
    lay->addWidget(BuildFixedGains(general));
    // The file panel and the schedule panel both get stretch 1. They are shown for different
    // choices, so the visible one takes the spare height for its chart.
    lay->addWidget(BuildFileColumns(general), 1);
    lay->addWidget(BuildGainExamples(general));
    lay->addWidget(BuildGainSchedule(general), 1);
    lay->addWidget(kvgui::Label(general, "panel_WorkTime",
                                "For indicating operating hours, use  *  sign as first remark "
                                "character in corresponding schedule-line"));
    lay->addWidget(BuildGainSums(general));
    lay->addWidget(
        kvgui::Label(general, "lb_AutoSetting", "Automatic settings. No input required! "));
    lay->addStretch(0);
    // A low window scrolls the page rather than squeeze the schedule grid to no line.
    kvgui::ScrollWhatItHolds(general, "scroll_General", kvgui::Scrolls::Height);
    return general;
}

void TForm_IGain::BuildGainChoice(QWidget *general, QVBoxLayout *into) {
    auto *header = new QLabel("Internal Heat Gains", general);
    header->setObjectName("panel_1");
    into->addWidget(header);
    combo_Qi = new QComboBox(general);
    combo_Qi->setObjectName("combo_Qi");
    combo_Qi->setToolTip(" Select gain type ");
    // The order of the items is fixed: their indexes 0 to 3 are compared as numbers throughout the
    // form and also select the grey item below.
    combo_Qi->addItems({" Constant value ", " Schedule ", " Internal gains from external file ",
                        " Internal gains according to DIN 4108-2 "});
    // The DIN 4108-2 gains need the zone's DIN evaluation; without it the item is written grey.
    combo_Qi->setItemDelegate(new TChoiceItemDelegate(combo_Qi, [this](int item) {
        // The zone is looked up again whenever an item is drawn, so a changed zone type shows at
        // the next repaint. Grey is a colour only: the item can still be picked, and rg_QiClick
        // and UpdateIGainFormTexts then send the choice back to the constant value.
        TData_Zone *zone = FindZoneOfNode(Node());
        return item == 3 && (!zone || zone->ZoneData.ZONE_TYPE == 0) ? QColor(0x808080)
                                                                     : QColor(Qt::black);
    }));
    into->addWidget(combo_Qi);
    // Stays hidden and serves as bound state: when it is found checked, UpdateIGainFormTexts turns
    // it into choice 3 and clears it.
    auto *notUsed = new QCheckBox("not used", general);
    notUsed->setObjectName("chk_NotUsed");
    notUsed->setVisible(false);
    // A hidden switch that remembers which set of standard gains is active. btn_OfficeGainsClick
    // writes it and btn_Add1Click reads it; it starts checked because the buttons are first
    // captioned from the non-domestic set.
    auto *gainType = new QCheckBox(general);
    gainType->setObjectName("chk_GainType");
    gainType->setChecked(true);
    gainType->setVisible(false);
    auto *an = new QHBoxLayout;
    an->addWidget(
        new QLabel("Effective zone area                                       AN", general));
    an->addWidget(kvgui::Label(general, "lb_An", "---"));
    into->addLayout(an);
}

// The two fields take typed gains for the constant choice. For a DIN apartment
// UpdateIGainFormTexts reuses the panel, disables the fields and writes the calculated value into
// them.
QWidget *TForm_IGain::BuildFixedGains(QWidget *general) {
    QWidget *fix = kvgui::Panel(general, "panel_FixGain");
    auto *gf = new QGridLayout(fix);
    auto *con = new QLineEdit(fix);
    con->setObjectName("edit_IgainCon");
    con->setMaxLength(10);
    auto *rad = new QLineEdit(fix);
    rad->setObjectName("edit_IgainRad");
    rad->setMaxLength(10);
    Filter(con, KeyFilter::Signed);
    Filter(rad, KeyFilter::Signed);
    gf->addWidget(
        new QLabel("Convective heat gains                                  Qic    [W]", fix), 0, 0);
    gf->addWidget(con, 0, 1);
    gf->addWidget(
        new QLabel("Radiative heat gains                                     Qir     [W]", fix), 1,
        0);
    gf->addWidget(rad, 1, 1);
    return fix;
}

QWidget *TForm_IGain::BuildFileColumns(QWidget *general) {
    QWidget *ext = kvgui::Panel(general, "panel_extFile");
    auto *ge = new QGridLayout(ext);
    const char *colLabels[3] = {"Convective gains [W]", "Radiative gains [W]",
                                "Operating hours [h]"};
    // Row i, entry i of FileColumnLists and bound number 5 + i go together: convective, radiative,
    // operating hours. Keep the three in step when the order changes.
    for (int i = 0; i < 3; ++i) {
        auto *c = new QComboBox(ext);
        c->setObjectName(FileColumnLists[i]);
        c->setToolTip(" Select column of external file ");
        ge->addWidget(new QLabel(colLabels[i], ext), i, 0);
        ge->addWidget(c, i, 1);
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            DrawInputCharts();
            DataChanged();
        });
    }
    // The text is a starting value; DrawInputCharts replaces it with the reason why the columns
    // cannot be drawn and hides the label when there is none.
    auto *noExt = kvgui::Label(general, "lb_NoExtFile", "ERROR: No external file !!!");
    noExt->setStyleSheet("color: red;");
    ge->addWidget(noExt, 3, 0, 1, 2);
    ge->addWidget(kvgui::Label(general, "lb_extFile_WTyear", "---"), 4, 0);
    // The title names the span and its number, except for the whole year: "week" and 12 give
    // "internal gains [W]  (week: 12)", while "year" drops the number.
    chartExtFile =
        new THourlyChart("chartExtFile", "scrollBarExtFile", [](const QString &span, int n) {
            return span == "year"
                       ? QString("internal gains [W]  (year)")
                       : "internal gains [W]  (" + span + ": " + QString::number(n) + ")";
        });
    // DrawGains addresses the series by the order of these calls, so the operating hours must stay
    // first.
    chartExtFile->AddSeries("operating hours", true);
    chartExtFile->AddSeries("Qi,conv", true);
    chartExtFile->AddSeries("Qi,rad", false);
    ge->addWidget(chartExtFile, 5, 0, 1, 2);
    return ext;
}

QWidget *TForm_IGain::BuildGainExamples(QWidget *general) {
    QWidget *add = kvgui::Panel(general, "panel_AddGain");
    auto *ga = new QGridLayout(add);
    ga->addWidget(kvgui::Label(general, "panel_2", "Examples of Heat Gains"), 0, 0);
    ga->addWidget(kvgui::Label(general, "lb_SeRow", "1"), 0, 1);
    for (int i = 0; i <= 9; ++i) {
        auto *b = new QPushButton(i == 0 ? "-   Clear gains" : OfficeGains[i - 1].Caption, add);
        b->setObjectName("btn_Add" + QString::number(i));
        b->setToolTip(i == 0 ? "Click to clear gains" : "Click to add gains");
        connect(b, &QPushButton::clicked, this, [this, i] { btn_Add1Click(i); });
        // The formula moves the clear button below the others: button 1 goes to row 1, button 9 to
        // row 9, and button 0 to row 1 + 9 = 10, just above the two set buttons in row 11.
        ga->addWidget(b, 1 + (i + 9) % 10, 0, 1, 2);
    }
    auto *office = new QPushButton("Typical non-domestic gains", add);
    office->setObjectName("btn_OfficeGains");
    auto *domestic = new QPushButton("Typical domestic gains", add);
    domestic->setObjectName("btn_DomesticGains");
    connect(office, &QPushButton::clicked, this, [this] { btn_OfficeGainsClick(true); });
    connect(domestic, &QPushButton::clicked, this, [this] { btn_OfficeGainsClick(false); });
    ga->addWidget(office, 11, 0);
    ga->addWidget(domestic, 11, 1);
    auto *wt = new QPushButton("*   Activate operating hours for this line", add);
    wt->setObjectName("btn_AddWT");
    connect(wt, &QPushButton::clicked, this, &TForm_IGain::MarkWorkingTimesClick);
    ga->addWidget(wt, 12, 0, 1, 2);
    return add;
}

QWidget *TForm_IGain::BuildGainSchedule(QWidget *general) {
    QWidget *tt = kvgui::Panel(general, "panel_TT");
    auto *lt = new QVBoxLayout(tt);
    BuildGainGrid(tt);
    chartTT = new THourlyChart("chartTT", "scrollBarTT", [](const QString &span, int n) {
        return span == "year" ? QString("internal gains [W]  (year)")
                              : "internal gains [W]  (" + span + ": " + QString::number(n) + ")";
    });
    chartTT->AddSeries("operating hours", true);
    chartTT->AddSeries("Qi,conv", true);
    chartTT->AddSeries("Qi,rad", false);
    chartTT->AddCopyItem("TTCopyClipboard", "Copy chart to clipboard");
    // Added ahead of the splitter so that the help row sits above the grid. The splitter needs
    // grid_TT and chartTT, so both must have been created by then.
    BuildScheduleHelp(tt, lt);
    auto *splitter = kvgui::ScheduleSplitter("Splitter1", tt, grid_TT, chartTT);
    lt->addWidget(splitter, 1);
    return tt;
}

void TForm_IGain::BuildGainGrid(QWidget *tt) {
    grid_TT = new TScheduleGrid("grid_TT", GainGridConfig(), GainLineBuffer(), tt);
    QAction *mark =
        grid_TT->AddMenuItem("MarkWorkingTimes", "*  Activate working hours for this line");
    QAction *example =
        grid_TT->AddMenuItem("TTAdd3Lines", "Example for office-zone according to DIN 4108-2");
    {
        // The note goes into the heading panel over the remark column, which exists because
        // GainGridConfig lists it.
        auto *note =
            new QLabel("(use  *  sign as first character for indicating operating hours)  ",
                       grid_TT->HeadingPanel("panel_Rem"));
        note->setObjectName("lb_remark2");
        note->setWordWrap(true);
        grid_TT->HeadingPanel("panel_Rem")->layout()->addWidget(note);
    }
    grid_TT->SetCellPainter(
        [this](QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index,
               const std::function<void()> &draw) { PaintGainCell(p, option, index, draw); });
    connect(mark, &QAction::triggered, this, &TForm_IGain::MarkWorkingTimesClick);
    connect(example, &QAction::triggered, this, &TForm_IGain::AddOfficeExample);
    connect(grid_TT->DialogAction(), &QAction::triggered, this,
            [this] { OpenScheduleDialog(grid_TT, 1, "Conv. Gain [W]", "Rad. Gain [W]"); });
    // A change to single cells needs a new chart and the change report, but leaves the visible
    // panels as they are.
    connect(grid_TT, &TScheduleGrid::edited, this, [this] {
        DrawInputCharts();
        DataChanged();
    });
    // When the whole table is replaced, the form is brought up to date as well; that method ends
    // by drawing the chart.
    connect(grid_TT, &TScheduleGrid::tableReplaced, this, [this] { UpdateIGainFormTexts(); });
    connect(grid_TT, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Qt reports row -1 when there is no current cell. Returning here keeps the last line
        // selected, so the gain buttons still have a line to act on.
        if (row < 0)
            return;
        selectedGainLine_ = row;
        // Schedule lines count from 1. Row 0 is stored as the selection too, but btn_Add1Click and
        // MarkWorkingTimesClick both refuse it.
        if (row > 0 && combo_Qi->currentIndex() == 1) {
            findChild<QLabel *>("lb_SeRow")->setText(QString::number(row));
            // A table cell that was never given an item returns null, which counts as not marked.
            const QTableWidgetItem *it = grid_TT->item(row, 8);
            const bool marked = it && it->text().startsWith('*');
            findChild<QPushButton *>("btn_AddWT")
                ->setText(marked ? "*   Dectivate operating hours for this line"
                                 : "*   Activate operating hours for this line");
        }
    });
}

void TForm_IGain::PaintGainCell(QPainter *p, const QStyleOptionViewItem &option,
                                const QModelIndex &index, const std::function<void()> &draw) {
    // Paints the remark cells that begin with a star itself and leaves the others to the grid
    // through draw. The same leading star is what MarkWorkingTimesClick sets and removes.
    const QString text = index.data().toString();
    if (index.column() != 8 || !text.startsWith('*')) {
        draw();
        return;
    }
    // An operating-hour line: grey cell, the remark after a blue "* ".
    p->save();
    const QRect r = option.rect;
    p->fillRect(r, QColor(225, 225, 225));
    // For the DIN choice the text is grey, in line with the disabled grid.
    p->setPen(combo_Qi->currentIndex() == 3 ? QColor(96, 96, 96) : QColor(Qt::black));
    // The star is cut off here and drawn separately below: "*Office" becomes "Office" shifted 8
    // pixels to the right, with a larger blue star in front of it.
    p->drawText(r.adjusted(8, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text.mid(1));
    p->setPen(Qt::darkGray);
    // With a one-pixel pen Qt draws the right and bottom edges just outside the rectangle, so it
    // is made one pixel smaller to stay within the cell.
    p->drawRect(r.adjusted(0, 0, -1, -1));
    QFont f = p->font();
    f.setPointSize(12);
    p->setFont(f);
    p->setPen(QColor(0, 0, 255));
    p->drawText(r.adjusted(1, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, "* ");
    p->restore();
}

void TForm_IGain::BuildScheduleHelp(QWidget *tt, QVBoxLayout *into) {
    auto *help = new QHBoxLayout;
    auto *helpButton = new QPushButton("?", tt);
    helpButton->setObjectName("btn_ScheduleHelp");
    helpButton->setToolTip("Schedule information");
    helpButton->setFixedWidth(24);
    help->addWidget(helpButton);
    auto *info = new QLabel(
        "SCHEDULE - INFORMATION\n\nExample\nFor internal gains between 07:00 - 18:00 "
        "clock\nuse hours of the day                  8 - 18\n\nGains in different lines "
        "are added if the times overlap.\nThe lower diagram shows the heat-gains, depending "
        "on the time (daily, weekly, monthly or yearly).\nUse  *  - sign as first character "
        "in remark cell for indicating line with operating hours.\n\nEven if \"Daylight "
        "saving time\" is activated, use the regular \"day hours\" for the whole year. In "
        "this case, the schedule is automatically adjusted.",
        tt);
    info->setObjectName("panel_ScheduleHelp");
    info->setWordWrap(true);
    info->setAutoFillBackground(true);
    info->hide();
    connect(helpButton, &QPushButton::clicked, this, [helpButton, info] {
        // isHidden reports the label's own state even while its parent is not on screen. The
        // button's text and tip are set after the switch and so read the new state: "X" while the
        // panel is open. UpdateIGainFormTexts closes the panel and resets both.
        info->setVisible(info->isHidden());
        helpButton->setText(info->isHidden() ? "?" : "X");
        helpButton->setToolTip(info->isHidden() ? "Schedule information"
                                                : "Close information panel");
    });
    auto *sun = new QLabel(tt);
    sun->setObjectName("img_Sun");
    sun->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Sun")));
    sun->setToolTip(" Automatic adaption to the daylight-saving time ");
    help->addWidget(sun);
    help->addStretch(1);
    into->addLayout(help);
    into->addWidget(info);
}

QWidget *TForm_IGain::BuildGainSums(QWidget *general) {
    QWidget *rem = kvgui::Panel(general, "panel_RemGain");
    auto *gr = new QGridLayout(rem);
    // Filled row by row in two columns: i = 0 and 1 give the upper row, and i = 3 lands in row 1,
    // column 1.
    const char *remNames[4] = {"lb_q", "lb_WTday", "lb_qWT", "lb_WTyear"};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel("---", rem);
        l->setObjectName(remNames[i]);
        gr->addWidget(l, i / 2, i % 2);
    }
    return rem;
}

// Fills the members views_, resultPage and transGraph, on which SetPages and ShowResultPage rely.
QWidget *TForm_IGain::BuildResultPage() {
    QWidget *result = kvgui::Panel(this, "ts_Result");
    auto *lr = new QVBoxLayout(result);
    auto *viewRow = new QHBoxLayout;
    views_ = AddResultViewButtons(result, viewRow);
    viewRow->addStretch(1);
    lr->addLayout(viewRow);
    resultPage = new TResultPage("transGrid", "scrollBarTime", result);
    transGraph = resultPage->AddChart("transGraph", "Tz [°C]");
    // The order sets the series numbers used elsewhere. ShowResultPage fills series s from table
    // column s + 2, so Te takes column 2 and WT column 7, and the cursor titles below read the
    // same columns.
    const std::pair<const char *, QColor> series[] = {
        {"Te", Qt::blue},           {"Tz", Qt::red},      {"Qcon", Qt::green},
        {"Qrad", QColor(0xFF8040)}, {"Qtot", Qt::yellow}, {"WT", Qt::gray}};
    // Gains on the right axis, temperatures and operating hours on the left.
    for (const auto &[title, colour] : series)
        transGraph->AddSeries(title, colour,
                              QString(title).startsWith('Q') ? TResultChart::Side::Right
                                                             : TResultChart::Side::Left);
    // The operating hours keep their state when the temperatures' axis is switched off.
    transGraph->SetSeriesKeptWithAxis(5, true);
    transGraph->SetAxisTitle(TResultChart::Side::Right, "Qint [W]");
    transGraph->SetTimeTitle("TIME");
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2",
                               TResultChart::Side::Right);
    transGraph->AxisAction(TResultChart::Side::Left)->setText("Left axis    (T)");
    transGraph->AxisAction(TResultChart::Side::Right)->setText("Right axis  (Q)");
    NameResultChartItems(transGraph);
    // Key "5" widens the window less on this page than on the others.
    transGraph->SetZoomFactor(5, 2.5);
    resultPage->SetCopyTitleLines([] { return QStringList{"Internal Gains:", " "}; });
    // The yellow total changes with the ground so that it stays visible.
    connect(transGraph, &TResultChart::backgroundChanged, this, [this](bool black) {
        // Series 4 is Qtot. Yellow can be seen on black but hardly on a light ground, so it turns
        // black there.
        transGraph->Line(4)->setColor(black ? QColor(Qt::yellow) : QColor(Qt::black));
    });
    // Writes the values of the row under the cursor into the series titles, with c(n) giving the
    // cell text of column n.
    FollowResultCursor(resultPage, transGraph, [this](const CellOfRow &c) {
        const QString titles[6] = {"Te :   " + c(2) + " °C", "Tz :   " + c(3) + " °C",
                                   "Qcon : " + c(4) + " W",  "Qrad : " + c(5) + " W",
                                   "Qtot : " + c(6) + " W",  "WT :   " + c(7)};
        for (int i = 0; i < 6; ++i)
            transGraph->SetSeriesTitle(i, titles[i]);
    });
    lr->addWidget(resultPage, 1);
    return result;
}

// Ties the controls to their numbers and connects the two that change the layout of the form. The
// lookups by name are used without a check, so the object names must match those set while
// building.
void TForm_IGain::BindControls() {
    auto *notUsed = findChild<QCheckBox *>("chk_NotUsed");
    Bind(0, edit_NodeName);
    Bind(2, combo_Qi);
    Bind(3, findChild<QLineEdit *>("edit_IgainCon"));
    Bind(4, findChild<QLineEdit *>("edit_IgainRad"));
    for (int i = 0; i < 3; ++i)
        Bind(5 + i, findChild<QComboBox *>(FileColumnLists[i]));
    Bind(8, notUsed);
    connect(combo_Qi, &QComboBox::currentIndexChanged, this, [this] { rg_QiClick(); });
    // Listens to clicked rather than toggled: setChecked does not send it, so UpdateIGainFormTexts
    // can clear the box without calling itself again.
    connect(notUsed, &QCheckBox::clicked, this, [this] {
        UpdateIGainFormTexts();
        DataChanged();
    });
}

TForm_IGain::~TForm_IGain() = default;

// The settings tab has index 0 and opens page 80, the results tab page 81.
QString TForm_IGain::HelpPage() const { return PageControl1->currentIndex() == 0 ? "80" : "81"; }

// An unknown name is passed over without a message, so a misspelt one shows up merely as a panel
// that does not change.
void TForm_IGain::Show(const char *name, bool visible) {
    if (QWidget *w = findChild<QWidget *>(name))
        w->setVisible(visible);
}

// Offers the held element's lines next to a callback that reads the grid, as the humidity form
// does, and stores whichever lines Given returns.
void TForm_IGain::GridsToElement(TZoneLoadElement &element) {
    static_cast<TData_IGain &>(element).Lines = Shown.Given(
        grid_TT, static_cast<const TData_IGain &>(Held()).Lines, [this] { return grid_TT->Lines(); });
}

std::vector<QTableWidget *> TForm_IGain::InputGrids() { return {grid_TT}; }

// Also shortens the window title that the constructor set.
void TForm_IGain::ElementToGrids(TZoneLoadElement &element) {
    grid_TT->SetLines(static_cast<TData_IGain &>(element).Lines);
    setWindowTitle(" Internal Gains");
}

// Brings the form in line with the current choice: hide the optional parts, correct a choice that
// is not possible, then show and fill what the choice needs. It may change combo_Qi, the gain
// fields and the grid, and does so under the fill lock, so that rg_QiClick does not start again in
// between.
void TForm_IGain::UpdateIGainFormTexts() {
    SetFillLock(true);
    TVariantData *v = FindVariantData(Node());
    TData_Zone *zone = FindZoneOfNode(Node());
    // 0 means no DIN evaluation, which is also assumed when the node has no zone; 1 is an
    // apartment and 2 an office.
    const int zoneType = zone ? zone->ZoneData.ZONE_TYPE : 0;
    const bool hasExt = v && v->VarData.ExtFileInUse == 1;
    findChild<QLabel *>("panel_1")->setText("Internal Heat Gains");
    // Starting with these parts hidden means that a branch below has to name just what it shows,
    // and nothing is left over from the previous choice.
    for (const char *n :
         {"panel_RemGain", "panel_FixGain", "panel_TT", "panel_extFile", "btn_AddWT",
          "panel_AddGain", "panel_WorkTime", "lb_AutoSetting", "img_Sun", "panel_ScheduleHelp"})
        Show(n, false);
    W<QPushButton>("btn_ScheduleHelp")->setText("?");
    W<QPushButton>("btn_ScheduleHelp")->setToolTip("Schedule information");
    const bool daylightSaving = v && v->CHKSZ == 1;
    // The schedule is typed (black on white) or shows the DIN lines (grey on the form's colour).
    auto gridLook = [this](bool typed) {
        const QColor text = typed ? QColor(Qt::black) : QColor(0x606060);
        QPalette pal = grid_TT->palette();
        pal.setColor(QPalette::Text, text);
        pal.setColor(QPalette::Base, typed ? QColor(Qt::white) : palette().color(QPalette::Window));
        grid_TT->setPalette(pal);
        for (const char *n :
             {"lb_hours", "lb_day", "lb_week", "lb_gainC", "lb_gainR", "lb_remark1"})
            W<QLabel>(n)->setStyleSheet("color: " + text.name() + ";");
        grid_TT->viewport()->update();
    };
    QCheckBox *notUsed = W<QCheckBox>("chk_NotUsed");
    // Must run before the zone check below, because the choice 3 set here may itself be impossible
    // and then falls back to 0.
    if (notUsed->isChecked()) {
        combo_Qi->setCurrentIndex(3);
        notUsed->setChecked(false);
    }
    // Repaints the open list so that the grey of the DIN item follows the present zone type.
    combo_Qi->view()->viewport()->update();
    if (combo_Qi->currentIndex() == 3 && zoneType == 0)
        combo_Qi->setCurrentIndex(0);
    QLineEdit *con = W<QLineEdit>("edit_IgainCon"), *rad = W<QLineEdit>("edit_IgainRad");
    // The DIN branches disable these controls, so they are enabled again first; otherwise they
    // would stay locked after a change to another choice.
    con->setEnabled(true);
    rad->setEnabled(true);
    grid_TT->setEnabled(true);
    // Read only now, since the lines above may have changed the index.
    const int c = combo_Qi->currentIndex();
    if (c == 0) {
        Show("panel_FixGain", true);
        Show("panel_AddGain", true);
        W<QLabel>("panel_2")->setText("Examples of Heat Gains");
        Show("lb_SeRow", false);
    } else if (c == 1) {
        Show("panel_TT", true);
        Show("panel_WorkTime", true);
        Show("panel_AddGain", true);
        W<QLabel>("panel_2")->setText("Set Heat Gains for Schedule-Line");
        Show("lb_SeRow", true);
        gridLook(true);
        Show("img_Sun", daylightSaving);
    } else if (c == 2) {
        Show("panel_extFile", true);
        // Without an external file there are no columns to offer, so names from an earlier file
        // are removed.
        if (!hasExt)
            for (const char *n : {"combo_extFileCon", "combo_extFileRad", "combo_extFileStd"})
                W<QComboBox>(n)->clear();
    } else if (c == 3) {
        Show("lb_AutoSetting", true);
        const Real an = zone ? zone->ZoneData.AN : 0;
        W<QLabel>("lb_An")->setText(Fixed(an, 1) + " [m²]");
        if (zoneType == 1) {
            W<QLabel>("panel_1")->setText("Internal heat-gains for zone-type: Apartment");
            Show("panel_FixGain", true);
            con->setEnabled(false);
            rad->setEnabled(false);
            // The factor is 100 / 24: spread evenly over the day it gives 100 Wh per m². An area
            // of 60 m² yields 250.00 W, entirely convective, hence the radiative 0.0.
            con->setText(Fixed(an * 4.166666666666667L, 2));
            rad->setText("0.0");
            Show("panel_RemGain", true);
        } else if (zoneType == 2) {
            W<QLabel>("panel_1")->setText("Internal heat-gains for zone-type: Office");
            Show("panel_RemGain", true);
            Show("panel_TT", true);
            Show("img_Sun", daylightSaving);
            // The DIN lines are for reading only; the grid is disabled and drawn in grey on the
            // form's colour.
            grid_TT->setEnabled(false);
            gridLook(false);
            std::vector<TDataTT> lines = DinOfficeGainLines(an);
            // Replaces the gain of the second line, so DinOfficeGainLines must deliver at least
            // two. The factor is 144 / 11, a daily 144 Wh per m² over 11 hours: 100 m² give 1309.1
            // W.
            lines[1].Value1 = kv::FixedText(an * 13.090909090909092L, 10, 1);
            std::vector<TScheduleLine> shown = grid_TT->Lines();
            // Taking the larger size makes room for the DIN lines without cutting the grid: they
            // overwrite the first lines, and lines beyond them stay.
            shown.resize(std::max(shown.size(), lines.size()));
            for (std::size_t i = 0; i < lines.size(); ++i)
                shown[i] = lines[i];
            grid_TT->SetLines(shown);
        }
    }
    // Done after the branches, because the name is made from the final choice and from the gain
    // texts they may have rewritten.
    edit_NodeName->setText(
        Q(IGainStatusName(c, con->text().toStdString(), rad->text().toStdString(), hasExt)));
    // The lock has to go first: DrawInputCharts returns at once while it is held.
    SetFillLock(false);
    DrawInputCharts();
}

// Handles a new choice by the user: resets the result labels, prepares the inputs that the choice
// needs, then updates the form and reports the change.
void TForm_IGain::rg_QiClick() {
    // Under the lock the index was set by code, by UpdateIGainFormTexts among others, and the
    // caller deals with the consequences itself.
    if (FillLock())
        return;
    TData_Zone *zone = FindZoneOfNode(Node());
    const int zoneType = zone ? zone->ZoneData.ZONE_TYPE : 0;
    // The sums belong to the previous choice; dashes stand until ShowIGainResults writes new
    // figures.
    for (const char *n : {"lb_WTday", "lb_WTyear", "lb_extFile_WTyear", "lb_An", "lb_q", "lb_qWT"})
        W<QLabel>(n)->setText("---");
    const int c = combo_Qi->currentIndex();
    if (c == 1) {
        selectedGainLine_ = 1;
        W<QLabel>("lb_SeRow")->setText("1");
    }
    // This only tells the user. The index is set back to 0 in UpdateIGainFormTexts, called further
    // down.
    if (c == 3 && zoneType == 0)
        kv::CurrentUi().MessageBox(
            "NOTE",
            "Selection not possible! \r\nNo evaluation according to DIN 4108-2 defined. \r\nCheck "
            "settings in <ZONE> form.\r\n\r\nSelection will be set to <Constant value> !!!",
            kv::MsgIcon::Information, kv::MsgButtons::Ok);
    if (c == 3 && zoneType == 2) {
        // Four blank lines take the place of a typed schedule. UpdateIGainFormTexts keeps lines
        // that lie beyond the DIN ones, so without this step old entries could remain below them.
        grid_TT->SetLines(
            std::vector<TScheduleLine>(4, kv::BlankScheduleLine(ScheduleTwoValuesRemark)));
        grid_TT->Item("DelTable")->setEnabled(true);
    }
    // The lists must be filled before the update below, which draws the file chart from the
    // selected columns.
    if (c == 2)
        for (const char *n : {"combo_extFileCon", "combo_extFileRad", "combo_extFileStd"})
            kvgui::FillExtColumns(W<QComboBox>(n), Node());
    UpdateIGainFormTexts();
    DataChanged();
}

// Adds the standard gain of a button to the constant fields or to the selected schedule line,
// depending on the choice; button 0 sets both gains to zero. The sums per area are reset to dashes
// first, as they no longer match the input.
void TForm_IGain::btn_Add1Click(int button) {
    W<QLabel>("lb_q")->setText("---");
    W<QLabel>("lb_qWT")->setText("---");
    const bool office = W<QCheckBox>("chk_GainType")->isChecked();
    // Testing for button 0 first keeps the index button - 1 from becoming -1.
    const double addCon = button == 0 ? 0 : (office ? OfficeGains : DomesticGains)[button - 1].Con;
    const double addRad = button == 0 ? 0 : (office ? OfficeGains : DomesticGains)[button - 1].Rad;
    auto apply = [&](const QString &conText, const QString &radText, QString &conOut,
                     QString &radOut) {
        // Both texts are parsed before anything is written, so an unreadable one leaves both gains
        // as they were. If neither can be read, the message quotes the convective text.
        const auto a = kv::ParseReal(kv::Trim(conText.toStdString()));
        const auto b = kv::ParseReal(kv::Trim(radText.toStdString()));
        if (!a || !b) {
            kv::CurrentUi().MessageBox("ERROR",
                                       "'" + (a ? radText : conText).toStdString() +
                                           "' is not a valid floating point value.",
                                       kv::MsgIcon::Error, kv::MsgButtons::Ok);
            return false;
        }
        // Gains add up with each click: the printer button turns 45.0 and 45.0 into 95.0 and 45.0.
        conOut = Q(kv::FixedText(button == 0 ? 0 : *a + addCon, 8, 1));
        radOut = Q(kv::FixedText(button == 0 ? 0 : *b + addRad, 8, 1));
        return true;
    };
    const int c = combo_Qi->currentIndex();
    QString con, rad;
    if (c == 0) {
        QLineEdit *ec = W<QLineEdit>("edit_IgainCon"), *er = W<QLineEdit>("edit_IgainRad");
        if (!apply(ec->text(), er->text(), con, rad))
            return;
        ec->setText(con);
        er->setText(rad);
    } else if (c == 1 && selectedGainLine_ > 0 && selectedGainLine_ <= grid_TT->LineCount()) {
        const int r = selectedGainLine_;
        if (!apply(grid_TT->item(r, 6)->text(), grid_TT->item(r, 7)->text(), con, rad))
            return;
        grid_TT->SetCellText(r, 6, con);
        grid_TT->SetCellText(r, 7, rad);
    }
    DataChanged();
}

// Switches between the two sets of standard gains. The choice is kept in chk_GainType, the active
// button is blue and the other grey, and gains already entered are not touched.
void TForm_IGain::btn_OfficeGainsClick(bool office) {
    W<QCheckBox>("chk_GainType")->setChecked(office);
    W<QPushButton>("btn_OfficeGains")
        ->setStyleSheet(office ? "color: #3159BF;" : "color: #606060;");
    W<QPushButton>("btn_DomesticGains")
        ->setStyleSheet(office ? "color: #606060;" : "color: #3159BF;");
    // Buttons 1, 2, 8 and 9 have the same entry in both sets, so their captions can stay. Button i
    // shows entry i - 1.
    const StandardGain *set = office ? OfficeGains : DomesticGains;
    for (int i = 3; i <= 7; ++i)
        W<QPushButton>(("btn_Add" + QString::number(i)).toLatin1())->setText(set[i - 1].Caption);
}

// Toggles the star in front of the selected line's remark. The line number is checked against the
// grid first, as lines may have been deleted since it was selected.
void TForm_IGain::MarkWorkingTimesClick() {
    const int r = selectedGainLine_;
    if (r <= 0 || r > grid_TT->LineCount())
        return;
    const std::string remark = grid_TT->item(r, 8)->text().toStdString();
    // This is the state before the click, so both uses below turn it round: a marked line loses
    // its star, and the button then offers to activate it again.
    const bool marked = !remark.empty() && remark[0] == '*';
    grid_TT->SetCellText(r, 8, Q(kv::MarkOperatingRemark(remark, !marked)));
    W<QPushButton>("btn_AddWT")
        ->setText(marked ? "*   Activate operating hours for this line"
                         : "*   Dectivate operating hours for this line");
    DataChanged();
}

void TForm_IGain::AddOfficeExample() {
    TData_Zone *zone = FindZoneOfNode(Node());
    // Emptying the grid first makes the example replace the schedule instead of being added to it.
    // If the node has no zone, the lines are worked out for an area of 0.
    grid_TT->SetLines({});
    for (const TDataTT &line : DinOfficeGainLines(zone ? zone->ZoneData.AN : 0))
        grid_TT->InsertLine(line);
}

void TForm_IGain::ShowResults() {
    if (auto *e = dynamic_cast<TData_IGain *>(Element())) {
        // Runs before the data is displayed, because ShowIGainResults starts by asking for the
        // hourly values.
        e->EnsureHourly();
        ShowIGainResults(e->Data);
    }
}

// Writes the gain figures, the file columns and the result page from the given data. The labels
// combine two sources: area and hours of use come from the zone, the gains from the data.
void TForm_IGain::ShowIGainResults(const S_Data_IGain &given) {
    S_Data_IGain zeros;
    // The result is held by reference and may refer to zeros, so that local must live as long as d
    // does.
    const S_Data_IGain &d = HourlyOrZeros(given, zeros);
    TData_Zone *zone = FindZoneOfNode(Node());
    SetFillLock(true);
    for (const char *n : {"lb_WTday", "lb_WTyear", "lb_extFile_WTyear", "lb_An", "lb_q", "lb_qWT"})
        W<QLabel>(n)->setText("---");
    const Real an = zone ? zone->ZoneData.AN : 0;
    const int zoneType = zone ? zone->ZoneData.ZONE_TYPE : 0;
    const Real hours = zone ? zone->ZoneData.UsageHourCount : 0;
    W<QLabel>("lb_An")->setText(Fixed(an, 1) + " [m²]");
    W<QLabel>("lb_WTyear")->setText(Fixed(hours, 0) + " [h/a]");
    W<QLabel>("lb_extFile_WTyear")->setText(Fixed(hours, 0));
    const int c = combo_Qi->currentIndex();
    // Constant gains and the DIN apartment act round the clock, hence 24 hours a day.
    if (c == 0 || (c == 3 && zoneType == 1)) {
        W<QLabel>("lb_WTday")->setText("24 [h/d]");
        const Real q = d.GainConvective + d.GainRadiative;
        // Dividing by the area needs one that is not 0; otherwise the dashes set above remain.
        // With 250 W on 60 m² the labels read 4.17 W/m² and 250 * 24 / 60 = 100.0 Wh/m² a day.
        if (an != 0) {
            W<QLabel>("lb_q")->setText(Fixed(q / an, 2) + " [W/m²]");
            W<QLabel>("lb_qWT")->setText(Fixed(q * 24 / an, 1) + " [Wh/m² d]");
        }
    } else if (c == 3 && zoneType == 2) {
        // Fixed figures that fit the factor in UpdateIGainFormTexts: 13.09 W/m² over 11 hours make
        // 144.0 Wh/m². Change them together.
        W<QLabel>("lb_WTday")->setText("11 [h/d]");
        W<QLabel>("lb_q")->setText("13.09 [W/m²]");
        W<QLabel>("lb_qWT")->setText("144.0 [Wh/m² d]");
    }
    if (d.CHOICE == 2) {
        const char *cols[3] = {"combo_extFileCon", "combo_extFileRad", "combo_extFileStd"};
        const int sel[3] = {d.ColConvective, d.ColRadiative, d.ColOperating};
        for (int i = 0; i < 3; ++i) {
            // The list is filled before the selection, since the check below depends on its count.
            // A stored column outside the list, such as 5 among four entries, selects nothing
            // instead of a wrong column.
            QComboBox *combo = W<QComboBox>(cols[i]);
            kvgui::FillExtColumns(combo, Node());
            combo->setCurrentIndex(sel[i] >= 0 && sel[i] < combo->count() ? sel[i] : -1);
        }
    }
    ShowResultPage();
    SetFillLock(false);
    DrawInputCharts();
}

// Draws the chart of the present input, the schedule or the file columns, from a fresh calculation
// of the hourly gains. The other choices have no chart and leave early.
void TForm_IGain::DrawInputCharts() {
    // While the window fills its controls from the element, their table is in use.
    if (FillLock())
        return;
    const TData_Zone *zone = FindZoneOfNode(Node());
    const int zoneType = zone ? zone->ZoneData.ZONE_TYPE : 0;
    const int c = combo_Qi->currentIndex();
    // The DIN office choice counts as a schedule because its gains are shown as grid lines.
    const bool schedule = c == 1 || (c == 3 && zoneType == 2);
    if (!schedule && c != 2)
        return;
    const TVariantData *v = FindVariantData(Node());
    // Stays alive until the method returns and so spans both the check of the columns and the
    // calculation.
    const kv::OneExtFileReading reading(v);
    if (c == 2) {
        // A file chart without its hours is empty, and the note beside it says why.
        const auto column = [this](int i) {
            return W<QComboBox>(FileColumnLists[i])->currentIndex();
        };
        const std::string why = kv::ExtColumnsNote(v, {column(0), column(1), column(2)});
        W<QLabel>("lb_NoExtFile")->setText(Q(why));
        Show("lb_NoExtFile", !why.empty());
        // A reason not to draw ends the method before the calculation; the three series are
        // cleared so that no earlier curve stands next to the note.
        if (!why.empty()) {
            for (int i = 0; i < 3; ++i)
                chartExtFile->Clear(i);
            return;
        }
    }
    // From the inputs on screen, as the run's preparation works the gains out: a schedule line
    // typed, the standard gains or a file column picked show before OK.
    const std::unique_ptr<TZoneLoadElement> shown = ShownElement();
    // d refers into the element owned by shown, which is released when the method ends, so neither
    // may be handed on beyond the drawing.
    S_Data_IGain &d = static_cast<TData_IGain &>(*shown).Data;
    // Has to come before the calculation, which takes its gains from d. Without a zone there is
    // nothing to derive standard gains from.
    if (zone)
        ApplyDinStandardGains(d, zone->ZoneData);
    IGainOperation operating;
    {
        // The inner block limits this object to the calculation; it is gone before the drawing
        // starts.
        const QuietZoneLoadPreparation quiet;
        operating = CalculateIGainHours(d, v, zoneType);
    }
    // An hour beyond the end of the operating hours counts as not in operation. The last argument
    // sets the value axis for the schedule chart only; the file chart keeps its own.
    DrawGains(
        schedule ? chartTT : chartExtFile, d.HourlyConvective, d.HourlyRadiative,
        [&](std::size_t h) { return h < operating.Hours.size() && operating.Hours[h] != 0; },
        schedule);
}

// Fills the result table and chart when the variant holds valid results, and otherwise shows the
// notice.
void TForm_IGain::ShowResultPage() {
    TVariantData *v = FindVariantData(Node());
    const bool valid = v && v->VarData.ResultsValid;
    if (valid) {
        results_ = std::make_shared<kv::ZoneLoadResultTable>(
            kv::ZoneLoadResultInputOf(Node(), kv::ZoneLoadResultKind::Gains));
        // A step count of 0 or less is raised to 1, so the page always gets a usable number.
        resultPage->SetStepsPerHour(v->VarData.StepsPerHour > 0 ? v->VarData.StepsPerHour : 1);
        resultPage->SetTable(results_);
        // The first two table columns are not drawn, so series 0 starts at column 2. The table
        // must be set on the page before this loop.
        for (int s = 0; s < 6; ++s)
            resultPage->FillSeriesFromColumn(transGraph, s, s + 2);
        transGraph->ShowWholeTable(*results_);
    }
    // If the results are not valid, the table and the chart are left as they are and the notice
    // appears.
    lb_NoValidData->setVisible(!valid);
}

/*
 * Runs the editor for a zone's infiltration and ventilation: three tabs of named widgets, two
 * schedule grids and the handlers that tie them together. Widgets get their object name when made,
 * and later steps reach them by that name, so the pages must be built before rows are bound and
 * signals connected. A user's choice goes to a click handler, which fills the column lists it
 * needs or flips a partner box, then runs UpdateLuftwForm and reports the change with DataChanged.
 * UpdateLuftwForm derives what is visible from the controls' state, under a fill lock that keeps
 * the click handlers from answering its own changes.
 */
#include "gui/airexchange/LuftwForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <initializer_list>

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

using kvgui::Q;

// Keyword rows of the table by their control (table order).
enum Row {
    rNAME = 0,
    // Row 1 has no control here, so the count jumps to 2 and then runs on by one: rN is 3,
    // rN_TEMAX is 4. An entry added or moved in the middle shifts each later row and binds its
    // field to another keyword.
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

} // namespace

// Build comes first because the steps after it work on widgets that must already exist: ApplyLook
// is given them by object name.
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

// The cast is unchecked; it relies on the constructor taking nothing but a TData_Luftw as the
// element.
TData_Luftw &TForm_Luftw::Work() { return static_cast<TData_Luftw &>(WorkData()); }

// The object name is the key under which binding, connecting and showing find the field again, so
// it must match the names in those lists exactly.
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

// A name that no child bears is passed over in silence, so a misspelt one shows up only as a panel
// that never changes. Hiding a widget leaves its value as it was.
void TForm_Luftw::Show(const char *name, bool visible) {
    if (QWidget *w = findChild<QWidget *>(name))
        w->setVisible(visible);
}

// The pages make the widgets that the last two steps look up by name, and the bottom bar needs the
// finished tab control. Signals are connected last, so nothing set while building sets off a
// handler here.
void TForm_Luftw::Build() {
    BuildPages();
    BuildBottomBar();
    BindTableRows();
    ConnectChoiceHandlers();
}

// The tab order is fixed by use elsewhere: index 1 gets the ON or OFF title, index 2 is hidden
// while there is nothing to show, and HelpPage picks its page by index.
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
    // The box bound to rCHK_INF_DIN4108 acts as a one-time switch: RefreshInfiltrationPanels turns
    // its tick into choice 5 and clears it.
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
        // A list emits this signal for changes made by code as well, which is why
        // rg_AirchangeClick tests the fill lock. The check boxes use clicked, which setChecked
        // does not emit.
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { rg_AirchangeClick(c); });
    }
    // These three go to the same handler as the two choices because ticking them may require a
    // column list to be filled, not just panels to be shown.
    for (const char *n : {"chk_WindSpeed", "chk_extFileW1", "chk_extFileW2"}) {
        QCheckBox *c = W<QCheckBox>(n);
        connect(c, &QCheckBox::clicked, this, [this, c] { rg_AirchangeClick(c); });
    }
    for (const char *n : {"chk_Te_LT_Tz", "chk_Nachtluft", "chk_Tagluft", "chk_InclineWin1",
                          "chk_InclineWin2", "chk_Tin", "chk_NotUsed"})
        connect(W<QCheckBox>(n), &QCheckBox::clicked, this, [this] { chk_TinClick(); });
    // The handler needs to know which box was clicked, since four of these form two either-or
    // pairs. The other three match no pair and only cause a refresh.
    for (const char *n : {"chk_FC", "chk_AutoCP", "chk_WindA", "chk_WindC", "chk_OpenAB",
                          "chk_OpenCD", "chk_WinGroup2"}) {
        QCheckBox *c = W<QCheckBox>(n);
        connect(c, &QCheckBox::clicked, this, [this, c] { chk_OpenABClick(c); });
    }
    for (const char *n :
         {"combo_extFile", "combo_extFileWind", "combo_extFileW1", "combo_extFileW2",
          "combo_extFile_mFlow", "combo_extFile_Tin", "combo_extFile_Hin"})
        connect(W<QComboBox>(n), &QComboBox::currentIndexChanged, this, [this] {
            // Another column changes the hours drawn but not which panels are visible, so no
            // UpdateLuftwForm is needed.
            DrawInputCharts();
            DataChanged();
        });
    // The charts follow the fields their hours come from (rates, the inlet's limits).
    for (const char *n :
         {"edit_mFlow", "edit_Tin", "edit_Fx", "edit_Tx", "edit_TinMax", "edit_TinMin", "edit_n"})
        connect(W<QLineEdit>(n), &QLineEdit::textChanged, this, [this] { DrawInputCharts(); });
}

// Only the first character of the remark counts, and only while its box is ticked: "+ airing" gets
// a yellow plus on blue with chk_Tagluft on, and nothing with it off. The method returns before
// touching the painter when there is no mark.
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
    // The painter is shared with the rest of the cell's drawing, so the font and pen set below
    // must be undone by the restore at the end.
    p->save();
    QFont f = p->font();
    f.setPointSize(size);
    p->setFont(f);
    const QFontMetrics fm(f);
    // The patch is measured with the enlarged font and starts 2 pixels right of and 3 below the
    // cell's corner. Cutting it to the cell keeps the size 14 star from painting over the
    // neighbours in a low row.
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
    // The grid is handed over with the held lines and a function that reads it, so the grid's
    // lines are read only if Given calls that function.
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

// Schedule 2 is the ventilation grid; any other number gives the infiltration grid.
TScheduleGrid *TForm_Luftw::ScheduleGrid(int schedule) {
    return schedule == 2 ? VentGrid_TT : grid_TT;
}

QString TForm_Luftw::HelpPage() const {
    // The last page's help also serves index -1, when no tab is current.
    const int i = PageControl1->currentIndex();
    return i == 0 ? "73" : i == 1 ? "77" : "79";
}

// ---------------------------------------------------------------- settings logic

void TForm_Luftw::LookUpDcp() {
    // Text that does not parse counts as 0, so an empty field never stops the lookup; an empty
    // width ends in the error branch below.
    auto number = [this](const char *n) {
        return kv::ParseReal(kv::Trim(W<QLineEdit>(n)->text().toStdString())).value_or(0);
    };
    const Real h = number("edit_H"), l = number("edit_L"), w = number("edit_W");
    std::optional<std::string> dcp;
    // The table is entered with height and length as multiples of the width: H 3, L 10 and W 5
    // give 0.6 and 2. A width of 0 skips the division and leaves dcp without a value, just like a
    // lookup that finds nothing.
    if (w != 0)
        dcp = kv::LuftwDcpValue(h / w, l / w, W<QCheckBox>("chk_OpenAB")->isChecked(),
                                W<QCheckBox>("chk_WindA")->isChecked());
    // The field is written before the message appears, so a failed lookup leaves "0.0" there and
    // not the value of earlier dimensions.
    W<QLineEdit>("edit_dcp")->setText(Q(dcp.value_or("0.0")));
    if (!dcp)
        kv::CurrentUi().MessageBox("ERROR", kv::LuftwDcpError, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
}

// The presets depend on the zone type, an air change worked out from the zone's AN and VZ, and the
// day and night boxes. Without a zone the grid stays as it is.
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
    // Presets overwrite the grid from the top and extend it if it is too short. Rows beyond them
    // stay: four presets on a grid of six lines leave the fifth and sixth untouched.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < shown.size())
            shown[i] = lines[i];
        else
            shown.push_back(lines[i]);
    }
    grid_TT->SetLines(shown);
    (void)count;
}

// Brings the whole form in line with its controls. The lock must span all the steps, because they
// change lists whose signal would call rg_AirchangeClick and so this method again; a return added
// in between would leave the handlers switched off.
void TForm_Luftw::UpdateLuftwForm() {
    SetFillLock(true);
    TVariantData *v = FindVariantData(Node());
    TData_Zone *zone = FindZoneOfNode(Node());
    // A missing variant counts as no external file, and a missing zone as type 0, which rules out
    // the DIN choice.
    const bool hasExt = v && v->VarData.ExtFileInUse == 1;
    const int zoneType = zone ? zone->ZONE_TYPE : 0;
    const bool daylightSaving = v && v->CHKSZ == 1;
    // The defaults must come first, since later steps overwrite only the titles and hints that
    // differ from them. Moved further down, this call would wipe out the DIN title or the ON
    // caption.
    ResetInfiltrationTexts();
    // Use this return value from here on and not an index read earlier: the call may itself change
    // the choice.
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
    // The results tab stays available as long as one of the two is on, and disappears only when
    // both are off.
    PageControl1->setTabVisible(2, infOn || ventOn);
    SetFillLock(false);
    DrawInputCharts();
}

// The titles and hints as they read before a choice changes them.
void TForm_Luftw::ResetInfiltrationTexts() {
    // Covers what a later step may leave alone, so a text or picture from the previous choice
    // cannot linger.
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
    // The tick is cleared once it has been turned into choice 5; left set, it would force that
    // choice again at each refresh and the user could not leave it.
    if (notUsed->isChecked()) {
        combo_Airchange->setCurrentIndex(5);
        notUsed->setChecked(false);
    }
    combo_Airchange->view()->viewport()->update();
    // A zone of type 0 has no DIN evaluation, so choice 5 falls back to 0. This must follow the
    // tick above: a ticked box in such a zone goes to 5 and then straight to 0.
    if (combo_Airchange->currentIndex() == 5 && zoneType == 0)
        combo_Airchange->setCurrentIndex(0);
    const int c = combo_Airchange->currentIndex();
    // With no entry selected the index is -1; the panels then stay as they are and -1 is returned.
    if (c >= 0) {
        // One row for each entry of the list, in list order. Rows 2 and 5 are equal because the
        // scheduled and the DIN choice share the same grid. A further list entry needs its own
        // row, or the index runs past the table.
        const bool shownFor[6][6] = {
            // panel_Na, panel_Nb, panel_TT1a, panel_TT, panel_Extern, panel_Auto
            {true, false, false, false, false, false}, {true, true, false, false, false, false},
            {false, false, true, true, false, false},  {false, false, false, false, true, false},
            {false, false, false, false, false, true}, {false, false, true, true, false, false}};
        const char *panels[] = {"panel_Na", "panel_Nb", "panel_TT1a", "panel_TT", "panel_Extern"};
        for (int i = 0; i < 5; ++i)
            Show(panels[i], shownFor[c][i]);
        // The sixth column stands for two panels, so it is applied here and not in the loop over
        // the five names.
        Show("panel_Auto1", shownFor[c][5]);
        Show("panel_Auto2", shownFor[c][5]);
    }
    return c;
}

// Under window airing the results' column, the chart's series and the caption of the increased
// air change name the wind speed.
void TForm_Luftw::NameIncreasedAirChangeOrWind(int c) {
    // The results page may not exist, so it is tested first. Column 6 and chart series 4 carry the
    // same quantity and must be renamed together.
    if (resultPage)
        resultPage->Model()->setHeaderData(6, Qt::Horizontal, c == 4 ? "v-Wind" : "n++");
    transGraph->SetSeriesTitle(4, c == 4 ? "v-Wind : " : "n++ :   ");
    // (after the title, which the item would take over)
    transGraph->SeriesAction(4)->setText(
        c == 4 ? "    v-wind  : wind speed"
               : "    n++       : increased air change rate (schedule value)");
    // Only the wind wording is set here; ResetInfiltrationTexts has already put back the "n++"
    // labels for the other choices.
    if (c == 4) {
        W<QLabel>("Label2")->setText("v-Wind");
        W<QLabel>("Label27")->setText(": wind speed");
    }
}

// The schedule grid of the scheduled and the DIN choice; the DIN presets are shown, not typed.
void TForm_Luftw::RefreshInfiltrationSchedule(int c, bool daylightSaving) {
    const bool din = c == 5;
    // This runs for every choice, so that leaving the DIN choice makes the fields and the grid
    // editable again.
    for (const char *n : {"edit_Tn", "edit_IncTeMin", "edit_dT1", "edit_dT2"})
        W<QLineEdit>(n)->setEnabled(!din);
    grid_TT->setEnabled(!din);
    // Only these two choices show the schedule panels, so the rest can be skipped for the others.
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
        // The normal background is taken from the application and not from the grid, whose own
        // palette may still hold the grey of an earlier DIN choice.
        pal.setColor(QPalette::Base, din ? palette().color(QPalette::Window)
                                         : QApplication::palette().color(QPalette::Base));
        grid_TT->setPalette(pal);
        for (const char *n : {"lb_hours", "lb_day", "lb_week", "lb_inf", "lb_TTRemark"})
            W<QLabel>(n)->setStyleSheet("color: " + text.name() + ";");
        grid_TT->viewport()->update();
    }
}

// Reached only with a zone type other than 0, since RefreshInfiltrationPanels has replaced choice
// 5 otherwise. The four values are written anew at each refresh, over whatever was typed under
// another choice.
void TForm_Luftw::RefreshDinPresets(int zoneType) {
    Show("lb_gtot04", true);
    W<QLineEdit>("edit_Tn")->setText("23.0");
    W<QLineEdit>("edit_IncTeMin")->setText("-20.0");
    W<QLineEdit>("edit_dT1")->setText("0.0");
    W<QLineEdit>("edit_dT2")->setText("0.0");
    // Any other type keeps the general title that ResetInfiltrationTexts set.
    if (zoneType == 1)
        W<QLabel>("panel_1")->setText("Infiltration settings for zone-type: Apartment");
    else if (zoneType == 2)
        W<QLabel>("panel_1")->setText("Infiltration settings for zone-type: Office");
    ShowDinPresets(zoneType);
}

// rg_AirchangeClick may just have filled this list; without an external file in use it is emptied
// again, so no column can stay selected.
void TForm_Luftw::RefreshExternalFilePanel(bool hasExt) {
    if (!hasExt)
        W<QComboBox>("combo_extFile")->clear();
}

// The wind, the pressure coefficient and the two window groups of window airing.
void TForm_Luftw::RefreshWindowAiring(bool hasExt) {
    const bool fc = W<QCheckBox>("chk_FC")->isChecked();
    QCheckBox *ws = W<QCheckBox>("chk_WindSpeed");
    // The wind box is hidden without chk_FC, so its tick is removed too, and before it is read
    // below. Otherwise a hidden tick would come back into force as soon as chk_FC is set again.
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
    // The typed wind speed and the file column replace each other: with chk_FC on exactly one of
    // them shows, with it off neither.
    Show("edit_vWind", fc && !fromFile);
    const bool autoCp = fc && W<QCheckBox>("chk_AutoCP")->isChecked();
    // While the value is looked up the field is locked, as LookUpDcp overwrites it at each
    // refresh.
    W<QLineEdit>("edit_dcp")->setEnabled(!autoCp);
    Show("panel_CP", autoCp);
    if (autoCp)
        LookUpDcp();
    // Both window groups follow the same rules, so the widget names are put together from the
    // group number: 2 gives "chk_extFileW2", "edit_W2a" and "edit_W2b". Each temporary byte array
    // lives until its statement ends, so its pointer must not be kept.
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
    // The ventilation counts as on only if VentilationOn agrees, given the choice, the flow text
    // and the external file. A chosen kind can therefore show its panels while the tab still says
    // OFF.
    const int vc = combo_Vent->currentIndex();
    for (const char *n : {"TTventCopyClipboard", "TTventCopyClipboard2"})
        W<QAction>(n)->setEnabled(vc == 2);
    Show("img_Sun2", vc == 2 && daylightSaving);
    const bool ventOn =
        kv::VentilationOn(vc, W<QLineEdit>("edit_mFlow")->text().toStdString(), hasExt);
    // Covers both entry 0 and -1, when nothing is selected.
    if (vc < 1) {
        for (const char *n :
             {"chk_Tin", "panel_Vent", "panel_TTVent", "panel_extFileVent", "panel_TinVent"})
            Show(n, false);
    } else {
        Show("chk_Tin", true);
        // Enabled first for all kinds; the schedule case further down locks it again. Without this
        // line it would stay locked after a switch from the schedule to another kind.
        W<QLineEdit>("edit_Fx")->setEnabled(true);
        Show("panel_Vent", vc == 1);
        Show("panel_TTVent", vc == 2);
        Show("panel_extFileVent", vc == 3);
        if (vc == 3 && !hasExt)
            for (const char *n : {"combo_extFile_mFlow", "combo_extFile_Tin", "combo_extFile_Hin"})
                W<QComboBox>(n)->clear();
        // With chk_Tin ticked the inlet temperature is no longer entered: its field gives way to
        // panel_TinVent, and the schedule's column is headed Fx in place of Tin.
        const bool tinFollows = W<QCheckBox>("chk_Tin")->isChecked();
        Show("panel_TinVent", tinFollows);
        Show("lb_Tin", !tinFollows);
        Show("edit_Tin", !tinFollows);
        // The file column for the temperature is hidden only when both conditions hold: external
        // file as the kind, and chk_Tin ticked.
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
    // Only ON needs writing, because ResetInfiltrationTexts has already set the title to OFF in
    // the same refresh.
    if (ventOn)
        PageControl1->setTabText(1, " Ventilation = ON ");
    return ventOn;
}

// The sender decides which column lists are filled, and this happens before UpdateLuftwForm so
// that the refresh can still empty them if no external file is in use.
void TForm_Luftw::rg_AirchangeClick(QObject *sender) {
    if (FillLock())
        return;
    TData_Zone *zone = FindZoneOfNode(Node());
    const int zoneType = zone ? zone->ZONE_TYPE : 0;
    const int c = combo_Airchange->currentIndex();
    if (sender == combo_Airchange && c == 5) {
        // Only the message is given here; the choice itself is set back to 0 by
        // RefreshInfiltrationPanels during the refresh below.
        if (zoneType == 0) {
            kv::CurrentUi().MessageBox(
                "NOTE",
                "Selection not possible! \r\nNo evaluation according to DIN 4108-2 defined. "
                "\r\nCheck settings in <ZONE> form.\r\n\r\nSelection will be set to <Constant "
                "value> !!!",
                kv::MsgIcon::Information, kv::MsgButtons::Ok);
        } else if (zoneType == 1 || zoneType == 2) {
            // Choosing DIN discards the lines in the grid for blank ones, four for zone type 1 and
            // six for type 2. The refresh below then writes the presets over them.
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
    // The lists of window airing are also filled when one of their boxes is clicked, but only the
    // list belonging to that box.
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

// Keeps each pair at exactly one tick after a click: ticking chk_OpenAB clears chk_OpenCD, and
// unticking it sets chk_OpenCD. setChecked emits no clicked signal, so the partner does not answer
// back.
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
    // Kind 999 stands for the copy buffer, and only then does bufferRow count; other kinds are the
    // number of a built-in example line.
    const TScheduleLine line =
        kind == 999 ? kv::LineFromCopyBuffer(ScheduleCopyBuffer, bufferRow,
                                             TScheduleCopyBuffer::KindInfiltration, AirLineShape)
                    : kv::InfiltrationExampleLine(kind);
    grid_TT->InsertLine(line);
}

void TForm_Luftw::SetVentilationExampleLine(int /*offset*/, int kind, int bufferRow) {
    // Unlike infiltration there are no numbered examples here: any kind but 999 inserts a blank
    // line.
    const TScheduleLine line =
        kind == 999 ? kv::LineFromCopyBuffer(ScheduleCopyBuffer, bufferRow,
                                             TScheduleCopyBuffer::KindVentilation, VentLineShape)
                    : kv::BlankScheduleLine(VentLineShape);
    VentGrid_TT->InsertLine(line);
}

// Replaces the whole schedule with examples 1 to 6. The day and night boxes and their fields are
// left alone.
void TForm_Luftw::AddOfficeExample() {
    grid_TT->SetLines({});
    for (int k = 1; k <= 6; ++k)
        SetInfiltrationExampleLine(1, k, 0);
}

// Replaces the schedule with examples 11 to 14 and switches on both increased air changes, so that
// lines marked "+" or "*" get their marker painted.
void TForm_Luftw::AddLivingExample() {
    grid_TT->SetLines({});
    W<QCheckBox>("chk_Tagluft")->setChecked(true);
    W<QLineEdit>("edit_Tn")->setText("23.0");
    W<QCheckBox>("chk_Nachtluft")->setChecked(true);
    W<QLineEdit>("edit_dT1")->setText("0.0");
    W<QLineEdit>("edit_dT2")->setText("0.0");
    for (int k = 11; k <= 14; ++k)
        SetInfiltrationExampleLine(1, k, 0);
    // Ticking the boxes by code emits no clicked signal, so the day and night panels appear only
    // through this explicit refresh.
    UpdateLuftwForm();
}

/*
 * Builds and runs the editor of a wall between two zones, with a page for general data and air
 * coupling, one for the layers and one for the results. LoadFromElement fills the widgets from the
 * working copy localBT, and StoreToElement writes the user's input back, leaving alone the fields
 * that Shown reports as untouched. Choices in the lists pass through the handlers of
 * ConnectGeneralPage to UpdateBTadjForm, which derives captions and visible panels from the
 * widgets. bBusy is raised while code fills lists, so that these handlers ignore it. ShowResults
 * reads the element in the tree, hence the state last taken over.
 */
#include "gui/adjacent/BTAdjForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentTransfer.h"
#include "core/base/Numbers.h"
#include "core/libraries/WallLibrary.h"
#include "core/opaque/LayerGridRules.h"
#include "core/opaque/LayerSectionDrawing.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/EditorWidgets.h"
#include "gui/QtText.h"
#include "gui/ScheduleDialog.h"
#include "gui/TreeWindow.h"
#include "gui/adjacent/OrientationLists.h"
#include "gui/layers/ExtColumnList.h"
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/schedule/ScheduleSplitter.h"

namespace {
// The module text given to kv::FatalAssert when RecalculateAccepted or ShowResults finds no
// element in the tree.
constexpr const char *AdjWallFormModule = "SrcSim\\UForm_AdjWall";

using kvgui::Q;
using kvgui::S;

// The copied coupling line, shared by every editor of this kind.
std::shared_ptr<TScheduleLineBuffer> CouplingLineBuffer() {
    // Made at the first call and handed out as the same object afterwards, so a line copied in one
    // editor can be inserted in another. The grids share ownership, so closing one editor leaves
    // the buffer to the others.
    static auto b = std::make_shared<TScheduleLineBuffer>();
    return b;
}

// The example of a working week: hours, days, weeks, flows zone 1 -> 2 and 2 -> 1.
TScheduleLine CouplingPreset(int preset) {
    struct Row {
        const char *h1, *h2, *d1, *d2, *m;
    };
    // Row 0 is a whole week without flow. Rows 1 to 6 cover the hours of a week without overlap:
    // days 1 to 5 in 1-6, 7-18 and 19-24, days 6 and 7 in 1-8, 9-16 and 17-24. Overlapping lines
    // would add their flows, so a changed limit needs its neighbour changed too.
    static const Row rows[] = {{"1", "24", "1", "7", "0"},     {"1", "6", "1", "5", "100.0"},
                               {"7", "18", "1", "5", "300.0"}, {"19", "24", "1", "5", "100.0"},
                               {"1", "8", "6", "7", "50.0"},   {"9", "16", "6", "7", "80.0"},
                               {"17", "24", "6", "7", "50.0"}};
    // The index is not checked: preset has to lie between 0 and 6.
    const Row &r = rows[preset];
    TScheduleLine l;
    l.HourFrom = r.h1;
    l.HourTo = r.h2;
    l.DayFrom = r.d1;
    l.DayTo = r.d2;
    l.WeekFrom = "1";
    l.WeekTo = "53";
    // Both directions get the same flow, so the example takes from a zone what it gives to it.
    l.Value1 = l.Value2 = r.m;
    return l;
}

using kvgui::Button;
using kvgui::Edit;
using kvgui::Label;
using kvgui::Panel;

// The coupling schedule: two flows and a remark a line, its headings over the columns.
TScheduleGrid::Config CouplingGridConfig() {
    TScheduleGrid::Config c;
    c.Shape = ScheduleTwoValuesRemark;
    c.Kind = std::string(TScheduleCopyBuffer::KindAdjacent);
    c.TableHeadings = {"Schedule Coupling:", " ",
                       "from:\t to:\t from:\t to:\t from:\t to:\t Zone 1-2:\t Zone 2-1:\t "
                       "Remarks:",
                       "Hour\t Hour\t Day\t Day\t Week\t Week\t [kg/h]\t [kg/h]"};
    // Nine widths in column order: six for the hour, day and week limits, two for the flows, one
    // for the remark. The column numbers in Headings below count in the same order from 0, so a
    // new column changes both.
    c.Widths = {30, 30, 30, 30, 30, 30, 60, 60, 135};
    c.Signed = {false, false};
    c.MenuPrefix = "TT";
    // The first text of a pair is the name the grid's item is asked for by, as in
    // grid_TT->Item("DelTable") in InsertCouplingExample; the second is this editor's own name for
    // it.
    c.ItemNames = {{"OpenSchedule", "TT_OpenSchedule"},
                   {"DelTable", "CutTable"},
                   {"AddLine", "TTMenuNewRight"},
                   {"DelLine", "TTMenuCut"},
                   {"CopyTable", "CopyCouplingTableToClipboard"},
                   {"InsertTable", "InsertTable"},
                   {"CopyLine", "TTMenuCopy"},
                   {"InsertLine", "TTMenuInsertCopy"}};
    c.DialogItem = "Open schedule air coupling . . .";
    c.Headings = {{"panel_HH", "lb_hours", "Day-Hours [1 ... 24]", 0, 1},
                  {"panel_DD", "lb_day", "    Day      [1 ... 7]", 2, 3},
                  {"panel_WW", "lb_week", "   Week      [1 ... 53)", 4, 5},
                  // Each zone's pair stays on a line of its own (no break between "Zone"
                  // and its numbers), its columns as wide as it.
                  {"panel_C", "lb_coupling",
                   QString("Coupling  [kg/h]  Zone\u00a01-2   Zone\u00a02-1"), 6, 7},
                  {"panel_Rem", "lb_TTRemark", "Remarks", 8, 8}};
    // Sideways the table shows the day ranges or, from column 4 on, the rest.
    c.ScrollStop = c.ScrollStopLast = 4;
    c.RemarkNarrowLimit = 350;
    c.RemarkNarrowWidth = 135;
    c.RemarkSubtract = 305;
    return c;
}

} // namespace

// The base receives the functions that copy, transfer, take a library wall and update the form for
// this kind of element, and so needs no knowledge of TBTadj's own fields.
TFormBTAdj::TFormBTAdj(TFElementeTree *owner, TBTadj &element, kv::TreeNode *node, QWidget *parent)
    : TLayeredKindEditor(owner, element, node, BTadjEditorClass, parent,
                         {CopyBTadjKeepingIdentity, TransferBTadjData, TakeLibraryWallIntoBTadj,
                          &IBTadjEditor::UpdateForm}) {
    // Counts the editors of this kind that exist; the destructor takes this one off again.
    ++BTadjFormCount;
    materialTarget_ = kv::MaterialTarget::Adjacent;
    const Frame frame = BuildFrame("Adjacent Wall", 68, 70);
    btnUebernehmenAll->setToolTip(" Transfer data to selected adjacent elements ");
    // The general page comes first: BuildLayerPage passes on editHc1, editHc2 and editBTName,
    // which are made here.
    BuildGeneralPage(frame.pages[0]);
    BuildLayerPage(frame.pages[1]);
    BuildResultPage(frame.pages[2]);
    BuildResultChart();
    // Key "5" widens the window by 2.5 times 49 hours here, by half a step more than "4".
    transGraph->SetZoomFactor(5, 2.5);
    // The two captions with a zone number are fixed. The two made empty below get the zone names
    // from UpdateBTadjForm, which finds them by the same object names.
    AddProfileCaption("StaticText3", "ZONE 1", false);
    AddProfileCaption("StaticText7", "ZONE 2", true);
    AddProfileCaption("StaticText1", "", false, 1);
    AddProfileCaption("StaticText2", "", true, 1);
    AttachCalculator(editBereichA);
    SetContent(frame.content);
    // The field is hidden on the page but holds the composed name, so the question on closing can
    // name the element by its zones.
    CloseQuestionNameField = editBTName;
    ApplyLook();
    // A first filling, once the page has its layout. LoadFromElement fills the lists again,
    // because the locked zones to be listed depend on the element loaded.
    FillZoneCombos();
    PageControl1->setCurrentIndex(0);
}

TFormBTAdj::~TFormBTAdj() { --BTadjFormCount; }

// Puts the element's fields on the left and the air coupling on the right. The panels of the
// coupling modes are stacked in one column, and UpdateBTadjForm shows the one that fits the chosen
// mode.
void TFormBTAdj::BuildGeneralPage(QWidget *page) {
    auto *outer = new QHBoxLayout(page);
    QFormLayout *form = BuildElementFields(page);
    // The air coupling: its mode and the panel of the chosen mode.
    auto *right = new QVBoxLayout;
    BuildCouplingChoice(page, right);
    right->addLayout(BuildZonesPicture(page));
    right->addWidget(BuildCouplingFlows(page));
    right->addWidget(BuildCouplingFileColumns(page));
    // The schedule alone has a stretch factor, so it takes the spare height when it is visible.
    right->addWidget(BuildCouplingSchedule(page), 1);
    right->addStretch(0);
    form->addRow(BuildHcPresets(page, {editHc1, editHc2}));
    outer->addLayout(form, 1);
    outer->addLayout(right, 1);
    // The coupling schedule's grid and chart are taller than a low window beside the fields:
    // the page scrolls rather than press them over each other.
    kvgui::ScrollWhatItHolds(page, "scroll_General", kvgui::Scrolls::Height);
    // Comes last because it connects widgets made by the build methods above; before them the
    // pointers would not yet be set.
    ConnectGeneralPage();
}

QFormLayout *TFormBTAdj::BuildElementFields(QWidget *page) {
    auto *form = new QFormLayout;
    // The composed name is the window's caption; the field only carries it.
    editBTName = Edit(page, "editBTName", 0, false);
    editBTName->setReadOnly(true);
    editBTName->setVisible(false);
    editComm = Edit(page, "editComm", 60, false);
    editComm->setToolTip(" Element name (displayed in the project tree)  ");
    BuildZoneLists(page);
    editBereichA = Edit(page, "editBereichA", 0, false);
    // An area is often typed as a product of lengths; the field shows one whole.
    editBereichA->setMinimumWidth(editBereichA->fontMetrics().horizontalAdvance("00.00*00.00") +
                                  12);
    // Shows the area as a number beside the typed text. RecalculateAccepted fills it, and typing
    // in the area field empties it.
    labelACalc = Label(page, "labelACalc");
    editHc1 = Edit(page, "editHc1", 6, true);
    editHc2 = Edit(page, "editHc2", 6, true);
    editFSI1 = Edit(page, "editFSI1", 5, true);
    editFSI2 = Edit(page, "editFSI2", 5, true);
    editE1 = Edit(page, "editE1", 5, true);
    editE2 = Edit(page, "editE2", 5, true);
    form->addRow("Comment", editComm);
    form->addRow("Zone 1", combo_Zone1);
    form->addRow("Zone 2", combo_Zone2);
    form->addRow("Area [m²]", editBereichA);
    form->addRow("", labelACalc);
    form->addRow("Conv. heat transfer coeff. zone 1   hc1 [W/m²K]", editHc1);
    form->addRow("Conv. heat transfer coeff. zone 2   hc2 [W/m²K]", editHc2);
    form->addRow(BuildRadiationHeader(page));
    form->addRow("Solar distribution coeff. zone 1", editFSI1);
    lb_GeoSurf1 = Label(page, "lb_GeoSurf1");
    form->addRow("", lb_GeoSurf1);
    form->addRow("Solar distribution coeff. zone 2", editFSI2);
    lb_GeoSurf2 = Label(page, "lb_GeoSurf2");
    form->addRow("", lb_GeoSurf2);
    form->addRow("Longwave emission coeff. zone 1", editE1);
    form->addRow("Longwave emission coeff. zone 2", editE2);
    // Hidden carriers of the two zone identities. UpdateBTadjForm compares them and looks the
    // zones up by them, so they have to be set whenever a zone is set, by loading as well as by
    // the user's choice.
    st_ID1 = Label(page, "st_ID1");
    st_ID2 = Label(page, "st_ID2");
    st_ID1->setVisible(false);
    st_ID2->setVisible(false);
    lb_ZonesIdentical = Label(page, "lb_ZonesIdentical", "ERROR: Identical zones selected!");
    lb_ZonesIdentical->setStyleSheet("color: red");
    form->addRow(lb_ZonesIdentical);
    BuildRotation(page, true);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(btn_RotLayer1);
    orientation->addWidget(lb_Orientation, 1);
    form->addRow(orientation);
    return form;
}

void TFormBTAdj::BuildZoneLists(QWidget *page) {
    comboOrient = new QComboBox(page);
    comboOrient->setObjectName("comboOrient");
    comboOrient->addItems(kvgui::AdjacentOrientationItems());
    // Orientation and slope stay hidden here but still carry ORIENT and SLOPE from loading to
    // storing, and TakeOverWorkingCopy asks whether they were changed.
    comboOrient->setVisible(false);
    comboNeigung = new QComboBox(page);
    comboNeigung->setObjectName("comboNeigung");
    comboNeigung->addItems(kvgui::AdjacentSlopeItems());
    comboNeigung->setVisible(false);
    // The zone lists are filled after the page is laid out: they follow their items' width.
    combo_Zone1 = new QComboBox(page);
    combo_Zone1->setObjectName("combo_Zone1");
    combo_Zone1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo_Zone2 = new QComboBox(page);
    combo_Zone2->setObjectName("combo_Zone2");
    combo_Zone2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void TFormBTAdj::BuildCouplingChoice(QWidget *page, QVBoxLayout *into) {
    combo_AirCoupling = new QComboBox(page);
    combo_AirCoupling->setObjectName("combo_AirCoupling");
    // The order of the entries is the coding of the mode: the position is stored in CHOICE and
    // compared with CouplingOff, CouplingConstant, CouplingSchedule and CouplingFile. A new entry
    // in between would change the meaning of stored elements.
    combo_AirCoupling->addItems(
        {"COUPLING OFF ", "Constant value ", "Schedule ", "Coupling from external file "});
    into->addWidget(Label(page, nullptr, "Interzonal air coupling"));
    into->addWidget(combo_AirCoupling);
    lb_NoteCoupling = Label(page, "lb_NoteCoupling",
                            "Note: the air balance of the zones is not checked.\n"
                            "When the element only couples the zones, its area and "
                            "construction are not needed.");
    lb_NoteCoupling->setWordWrap(true);
    into->addWidget(lb_NoteCoupling);
}

QGridLayout *TFormBTAdj::BuildZonesPicture(QWidget *page) {
    // The zones beside and above each other, with their names where they lie.
    auto *zonesPicture = new QGridLayout;
    // One text serves twice, as the label's object name and as the name of the picture to load.
    auto picture = [page](const char *name) {
        QLabel *l = Label(page, name);
        l->setPixmap(QPixmap::fromImage(kvgui::NamedPicture(name)));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    img_horizontalCoupling = picture("img_horizontalCoupling");
    img_verticalCoupling = picture("img_verticalCoupling");
    lb_BC_left = Label(page, "lb_BC_left");
    lb_BC_right = Label(page, "lb_BC_right");
    lb_BC_top = Label(page, "lb_BC_top");
    lb_BC_bottom = Label(page, "lb_BC_bottom");
    // A long zone name breaks into lines beside the picture rather than widen the page.
    for (QLabel *l : {lb_BC_left, lb_BC_right, lb_BC_top, lb_BC_bottom})
        l->setWordWrap(true);
    lb_BC_left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lb_BC_top->setAlignment(Qt::AlignCenter);
    lb_BC_bottom->setAlignment(Qt::AlignCenter);
    zonesPicture->addWidget(lb_BC_top, 0, 1);
    zonesPicture->addWidget(lb_BC_left, 1, 0);
    zonesPicture->addWidget(img_horizontalCoupling, 1, 1);
    // Both pictures share the middle cell. This works because UpdateBTadjForm hides both and then
    // shows at most one.
    zonesPicture->addWidget(img_verticalCoupling, 1, 1);
    zonesPicture->addWidget(lb_BC_right, 1, 2);
    zonesPicture->addWidget(lb_BC_bottom, 2, 1);
    return zonesPicture;
}

QWidget *TFormBTAdj::BuildCouplingFlows(QWidget *page) {
    panel_Coupling = Panel(page, "panel_Coupling");
    auto *coupling = new QFormLayout(panel_Coupling);
    edit_mflow12 = Edit(panel_Coupling, "edit_mflow12", 9, 1);
    edit_mflow21 = Edit(panel_Coupling, "edit_mflow21", 9, 1);
    // The air change labels are filled by ShowResults from the flows last taken over, so they do
    // not follow the typing in the fields above them.
    lb_airchange12 = Label(panel_Coupling, "lb_airchange12");
    lb_airchange21 = Label(panel_Coupling, "lb_airchange21");
    // Each flow's air change reads on a line of its own, below the flow.
    coupling->addRow("Air flow zone 1 -> zone 2 [kg/h]", edit_mflow12);
    coupling->addRow(lb_airchange12);
    coupling->addRow("Air flow zone 2 -> zone 1 [kg/h]", edit_mflow21);
    coupling->addRow(lb_airchange21);
    return panel_Coupling;
}

QWidget *TFormBTAdj::BuildCouplingFileColumns(QWidget *page) {
    panel_extFile = Panel(page, "panel_extFile");
    auto *ef = new QFormLayout(panel_extFile);
    combo_extFile12 = new QComboBox(panel_extFile);
    combo_extFile12->setObjectName("combo_extFile12");
    combo_extFile21 = new QComboBox(panel_extFile);
    combo_extFile21->setObjectName("combo_extFile21");
    // Visible unless the variant has an external file in use. As a child of panel_extFile it can
    // be seen only in the file mode.
    lb_NoExtFile = Label(panel_extFile, "lb_NoExtFile", "ERROR: No external file !!!");
    lb_NoExtFile->setStyleSheet("color: red");
    ef->addRow("Zone 1 -> zone 2 [kg/h]", combo_extFile12);
    ef->addRow("Zone 2 -> zone 1 [kg/h]", combo_extFile21);
    ef->addRow(lb_NoExtFile);
    return panel_extFile;
}

QWidget *TFormBTAdj::BuildCouplingSchedule(QWidget *page) {
    panel_TT = Panel(page, "panel_TT");
    auto *tt = new QVBoxLayout(panel_TT);
    // Puts the help button and its text above the grid. It builds into panel_TT, which therefore
    // has to exist already.
    BuildScheduleHelp(tt);
    grid_TT = new TScheduleGrid("grid_TT", CouplingGridConfig(), CouplingLineBuffer(), panel_TT);
    QAction *example = grid_TT->AddMenuItem("TTAdd3Lines", "Insert example");
    connect(example, &QAction::triggered, this, [this] { InsertCouplingExample(); });
    connect(grid_TT->DialogAction(), &QAction::triggered, this, [this] { OpenScheduleDialog(); });
    connect(grid_TT, &TScheduleGrid::edited, this, [this] { DataChanged(); });
    // The function composes the chart's title from the span shown and its number. The year has no
    // number; a span "week" with 12 would read "Air coupling [kg/h]  (week: 12)".
    chartTT = new THourlyChart("chartTT", "scrollBarTT", [](const QString &span, int n) {
        return span == "year" ? QString("Air coupling [kg/h]  (year)")
                              : "Air coupling [kg/h]  (" + span + ": " + QString::number(n) + ")";
    });
    chartTT->setParent(panel_TT);
    // The order of the two series matters: ShowResults gives series 0 the flow from zone 1 to 2
    // and series 1 the opposite flow.
    chartTT->AddSeries("zone 1 to zone 2", true);
    chartTT->AddSeries("zone 2 to zone 1", true);
    tt->addWidget(kvgui::ScheduleSplitter("Splitter1", panel_TT, grid_TT, chartTT), 1);
    img_Sun = Label(panel_TT, "img_Sun");
    img_Sun->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Sun")));
    img_Sun->setToolTip(" Daylight saving time ");
    tt->addWidget(img_Sun, 0, Qt::AlignLeft);
    return panel_TT;
}

void TFormBTAdj::BuildScheduleHelp(QVBoxLayout *into) {
    btn_ScheduleHelp = Button(panel_TT, "btn_ScheduleHelp", "?");
    into->addWidget(btn_ScheduleHelp, 0, Qt::AlignRight);
    panel_ScheduleHelp = Panel(panel_TT, "panel_ScheduleHelp");
    auto *help = new QVBoxLayout(panel_ScheduleHelp);
    // In the example, 07:00 to 18:00 becomes the hours 8 to 18, because the hour that begins at
    // 07:00 is the eighth of the day.
    for (const char *line :
         {"SCHEDULE - INFORMATION",
          "Attention: The hours of the day do not correspond to the time of the day.",
          "Example:", "For internal gains between 07:00 - 18:00 clock",
          "use hours of the day                 8 - 18",
          "The lower diagram shows the coupling rate, depending on the time (daily, weekly, "
          "monthly or yearly).",
          "Coupling values in different lines are added if the times overlap."}) {
        QLabel *l = Label(panel_ScheduleHelp, nullptr, line);
        l->setWordWrap(true);
        help->addWidget(l);
    }
    QLabel *summer = Label(panel_ScheduleHelp, "lb_SZ",
                           "With daylight saving time switched on, keep the regular hours of the "
                           "day for the whole year: the schedule is shifted automatically.");
    summer->setWordWrap(true);
    help->addWidget(summer);
    panel_ScheduleHelp->setVisible(false);
    into->addWidget(panel_ScheduleHelp);
    connect(btn_ScheduleHelp, &QPushButton::clicked, this, [this] {
        // isHidden() tells whether the panel itself was hidden, whatever its parents do, so the
        // call flips the state. The next line asks again and thus sees the new state: "X" while
        // the help is open, "?" while it is closed. UpdateBTadjForm closes the help again.
        panel_ScheduleHelp->setVisible(panel_ScheduleHelp->isHidden());
        btn_ScheduleHelp->setText(panel_ScheduleHelp->isHidden() ? "?" : "X");
    });
}

// Several handlers hang on the same lists, and Qt calls them in the order they were connected. The
// zone handler has to stay before the common one at the end, which calls UpdateBTadjForm and reads
// the identities the zone handler has just written.
void TFormBTAdj::ConnectGeneralPage() {
    auto changed = [this] { DataChanged(); };
    for (QLineEdit *e : {editBTName, editComm, editBereichA, editHc1, editHc2, editFSI1, editFSI2,
                         editE1, editE2, edit_mflow12, edit_mflow21})
        connect(e, &QLineEdit::textChanged, this, changed);
    // textEdited comes from the user's typing and not from setText, so showing another section's
    // area does not empty the label. After typing, the calculated area no longer belongs to the
    // text.
    connect(editBereichA, &QLineEdit::textEdited, this, [this] { labelACalc->clear(); });
    for (QComboBox *c : {combo_Zone1, combo_Zone2})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c](int) {
            // While the lists are being filled the current index moves by itself; without this
            // test that would overwrite the working copy's zones.
            if (bBusy)
                return;
            // Without a chosen zone the identity and the name become "NONE". If neither list has a
            // choice, both identities are equal and the warning about identical zones shows.
            const TData_Zone *zone = ChosenZone(c);
            const std::string id = zone ? zone->ZONE_ID : std::string("NONE");
            const bool first = c == combo_Zone1;
            (first ? localBT.IDZ_1 : localBT.IDZ_2) = id;
            (first ? localBT.NAMEZ1 : localBT.NAMEZ2) = zone ? zone->NAME : "NONE";
            (first ? st_ID1 : st_ID2)->setText(Q(id));
        });
    // Coupling from the file starts without a chosen column.
    connect(combo_AirCoupling, &QComboBox::currentIndexChanged, this, [this](int mode) {
        if (bBusy || mode != CouplingFile)
            return;
        kvgui::FillExtColumnList(combo_extFile12, Node(), kvgui::TitleColumns());
        kvgui::FillExtColumnList(combo_extFile21, Node(), kvgui::TitleColumns());
    });
    // The common last step for the lists that change the look of the page: first derive the new
    // look, then report the change.
    for (QComboBox *c :
         {combo_Zone1, combo_Zone2, combo_AirCoupling, combo_extFile12, combo_extFile21})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (bBusy)
                return;
            UpdateBTadjForm();
            DataChanged();
        });
}

void TFormBTAdj::BuildLayerPage(QWidget *page) {
    LayerPage parts;
    parts.title = BuildZonesHeader(page);
    parts.layerKind = "adjBT";
    // The addresses of the working copy's sections and of its shown section are passed, not
    // copies, so the layer page and this form speak of the same data.
    parts.sections = &localBT.Walls;
    parts.shown = &localBT.iBereich;
    // Zone 1 takes the inside and zone 2 the outside, as in LoadFromElement, where hc1 shows HSI
    // and hc2 shows HSE.
    parts.inside = editHc1;
    parts.outside = editHc2;
    parts.name = editBTName;
    parts.uWith = "U  (with hc1 and hc2)";
    parts.uReference = "U-Value for reference only  (hsi1 = 7.7 W/m²K / hsi2 = 25 W/m²K)";
    parts.sectionLabel = "labelBereichID";
    parts.cwirkLabels = {"lb_Cwirk1", "lb_Cwirk2"};
    const LayerPageLabels made = BuildConstructionPage(page, parts);
    labelBereichID = made.section;
    lb_Cwirk1 = made.cwirk[0];
    lb_Cwirk2 = made.cwirk[1];
}

QWidget *TFormBTAdj::BuildZonesHeader(QWidget *page) {
    QWidget *header = Panel(page, "Panel21");
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(4, 2, 4, 2);
    // The two texts are placeholders; UpdateBTadjForm adds the zone names to them.
    lb_Z1a = Label(header, "lb_Z1a", "| < Z1 : ");
    lb_Z2a = Label(header, "lb_Z2a", " : Z2 >");
    hl->addWidget(lb_Z1a);
    hl->addWidget(Label(header, nullptr, "Element - Layers"), 1, Qt::AlignHCenter);
    hl->addWidget(lb_Z2a);
    return header;
}

// Adds the form's own update to what the base does. LoadFromElement calls the base version
// directly, since it updates the form itself once its fields are filled.
void TFormBTAdj::LayerTempsSwitched() {
    TLayeredEditor::LayerTempsSwitched();
    UpdateBTadjForm();
}

// Keeps zones_ and the entries of both lists in the same order, so that a list position is also an
// index into zones_. The active zones come first and the element's locked ones after them.
void TFormBTAdj::FillZoneCombos() {
    // The former state is restored at the end rather than set to false, because this also runs
    // inside LoadFromElement, where the flag has to stay as it was.
    const bool was = bBusy;
    bBusy = true;
    zones_.clear();
    kv::TreeNode *variantNode = FindVariantNode(Node());
    CollectUnlockedZones(zones_, variantNode);
    // Marks the border between active and locked zones. With three active zones and one locked,
    // the locked zone has position 3 and is the first that is not below activeZones_.
    activeZones_ = zones_.size();
    // A zone locked since the element was joined to it stays the element's zone: it is listed
    // (marked) so that the element is shown and kept as it is; the run reports it not active.
    for (std::size_t i = 0; variantNode && i < variantNode->Count(); ++i) {
        // The variant's node also holds children that are not zones; the cast gives null for them
        // and they are passed over.
        auto *z = dynamic_cast<TData_Zone *>(NodeElement(variantNode->Item(i)));
        if (z && z->IsAnyLock() && (z->ZONE_ID == localBT.IDZ_1 || z->ZONE_ID == localBT.IDZ_2))
            zones_.push_back(z);
    }
    for (QComboBox *c : {combo_Zone1, combo_Zone2}) {
        c->clear();
        for (std::size_t i = 0; i < zones_.size(); ++i)
            c->addItem(i < activeZones_ ? Q(zones_[i]->NAME) : Q(zones_[i]->NAME) + "  (locked)");
    }
    bBusy = was;
}

// Returns null when nothing is chosen (position -1) or the position lies outside zones_. The zone
// belongs to the tree, not to the caller.
TData_Zone *TFormBTAdj::ChosenZone(const QComboBox *combo) const {
    const int index = combo->currentIndex();
    return index >= 0 && index < static_cast<int>(zones_.size())
               ? zones_[static_cast<std::size_t>(index)]
               : nullptr;
}

QString TFormBTAdj::ChosenZoneName(const QComboBox *combo) const {
    const TData_Zone *zone = ChosenZone(combo);
    return zone ? Q(zone->NAME) : QString();
}

// Searches the listed zones, so a locked zone is found only if the element is joined to it. The
// callers have to expect null.
TData_Zone *TFormBTAdj::ZoneById(const std::string &id) const {
    for (TData_Zone *z : zones_)
        if (z->ZONE_ID == id)
            return z;
    return nullptr;
}

// Derives the look of the form from the present state of the widgets, so it can be called again at
// will. With the zones "Office" and "Hall" and the comment "W1" the name becomes "Office -> Hall :
// W1"; while a zone is missing, the former name stays.
void TFormBTAdj::UpdateBTadjForm() {
    const bool was = bBusy;
    bBusy = true;
    // The name shows which zones the element joins; NAME stores it where the element's name
    // follows the zones (StoreToElement).
    if (ChosenZone(combo_Zone1) && ChosenZone(combo_Zone2))
        editBTName->setText(ChosenZoneName(combo_Zone1) + " -> " + ChosenZoneName(combo_Zone2) +
                            " : " + editComm->text());
    bBusy = was;
    const int mode = combo_AirCoupling->currentIndex();
    panel_Info_hc->setVisible(false);
    btn_Info_hc->setText("?");
    panel_ScheduleHelp->setVisible(false);
    btn_ScheduleHelp->setText("?");
    btn_ScheduleHelp->setVisible(mode == CouplingSchedule);
    panel_Coupling->setVisible(mode == CouplingConstant);
    panel_TT->setVisible(mode == CouplingSchedule);
    panel_extFile->setVisible(mode == CouplingFile);
    lb_NoteCoupling->setVisible(mode != CouplingOff);
    TVariantData *v = FindVariantData(Node());
    // Without a variant the warning shows as well, since no file can then be in use.
    lb_NoExtFile->setVisible(!(v && v->VarData.ExtFileInUse == 1));
    // Identities are compared, not names: two different zones with the same name raise no warning.
    lb_ZonesIdentical->setVisible(st_ID1->text() == st_ID2->text());
    // The zones come from the identity labels and not from the list positions, so a position
    // chosen as a fallback while loading does not stand in for the stored zone.
    const TData_Zone *zone1 = ZoneById(st_ID1->text().toStdString());
    const TData_Zone *zone2 = ZoneById(st_ID2->text().toStdString());
    ShowFsiSum(lb_GeoSurf1, "Sum fsi1 = ", zone1);
    ShowFsiSum(lb_GeoSurf2, "Sum fsi2 = ", zone2);
    ShowRadiationHeader({zone1, zone2});
    panel_Cwirk->setVisible(ZoneEvaluated(zone1) || ZoneEvaluated(zone2));

    // The coupled zones as they lie: side by side at a wall, zone 1 above a floor and below a
    // ceiling.
    img_Sun->setVisible(mode == CouplingSchedule && v && v->CHKSZ == 1);
    // The picture belongs to the constant and the file mode; with the coupling off or on a
    // schedule it stays hidden.
    const bool placed = mode == CouplingConstant || mode == CouplingFile;
    const int rot = Rotation();
    const QString one = "Zone 1: " + combo_Zone1->currentText() + " ",
                  two = "Zone 2: " + combo_Zone2->currentText() + " ";
    // Everything is hidden first, so that nothing of the former rotation or mode remains beside
    // the labels shown next.
    for (QLabel *l : {img_horizontalCoupling, img_verticalCoupling, lb_BC_left, lb_BC_right,
                      lb_BC_top, lb_BC_bottom})
        l->setVisible(false);
    if (placed && rot == 0) {
        img_horizontalCoupling->setVisible(true);
        lb_BC_left->setText(one);
        lb_BC_right->setText(two);
        lb_BC_left->setVisible(true);
        lb_BC_right->setVisible(true);
    } else if (placed) {
        img_verticalCoupling->setVisible(true);
        // Rotation 1 puts zone 1 on top and zone 2 below; the remaining rotation swaps them.
        lb_BC_top->setText(rot == 1 ? one : two);
        lb_BC_bottom->setText(rot == 1 ? two : one);
        lb_BC_top->setVisible(true);
        lb_BC_bottom->setVisible(true);
    }
    ShowRotation();
    RefreshLayerRules();
    // The names are cut to 20 characters, which keeps a long one from widening the header.
    lb_Z1a->setText("| < Z1 : " + combo_Zone1->currentText().left(20).toUpper());
    lb_Z2a->setText(combo_Zone2->currentText().left(20).toUpper() + " : Z2 >");
    lb_nameZ1->setText("Zone z1 : " + combo_Zone1->currentText());
    lb_nameZ2->setText("Zone z2 : " + combo_Zone2->currentText());
    if (QLabel *l = ProfileCaption("StaticText1"))
        l->setText(combo_Zone1->currentText().left(20));
    if (QLabel *l = ProfileCaption("StaticText2"))
        l->setText(combo_Zone2->currentText().left(20));
    ShowExtFileState();
}

void TFormBTAdj::Rotated() {
    UpdateBTadjForm();
    RefreshSectionView();
}

void TFormBTAdj::LoadFromElement(TBTadj &element) {
    // The result is not used by name; it is held until the method ends, so it has to stay a local
    // variable. From here on localBT is read, not the parameter.
    const auto filling = ShowWorkingCopy(element);
    // An element without sections gets an empty one, because a section is read by index further
    // down.
    if (localBT.Walls.empty())
        localBT.Walls.resize(1);
    // A RANGE outside the sections shows the first one instead of stopping.
    if (localBT.iBereich < 0 || localBT.iBereich >= localBT.AnzahlBereiche())
        localBT.iBereich = 0;
    const TBTadj &e = localBT;
    // Shown remembers what a field was filled with. StoreToElement later asks it whether the user
    // changed the field, so a field filled past it would lose that comparison.
    Shown.Show(editBTName, Q(e.NAME));
    Shown.Show(editComm, Q(e.COMM));
    Shown.Show(editHc1, Q(e.HSI));
    Shown.Show(editHc2, Q(e.HSE));
    Shown.Show(editFSI1, Q(e.AI));
    Shown.Show(editFSI2, Q(e.AE));
    Shown.Show(editE1, Q(e.EPS1));
    Shown.Show(editE2, Q(e.EPS2));
    // The lists have to be filled before positions are sought in them, and with this element's
    // identities already in localBT, which decide the locked zones to be listed.
    FillZoneCombos();
    // The zones are found by the identity the element stores, as the core resolves them.
    auto position = [this](const std::string &id, int fallback) {
        // If the identity is not listed, the stored position decides as long as it lies inside the
        // list. With three zones a stored 2 picks the third, while a stored 5 gives -1, no choice.
        for (std::size_t i = 0; i < zones_.size(); ++i)
            if (zones_[i]->ZONE_ID == id)
                return static_cast<int>(i);
        return fallback < static_cast<int>(zones_.size()) ? fallback : -1;
    };
    combo_Zone1->setCurrentIndex(position(e.IDZ_1, e.ZONE1));
    combo_Zone2->setCurrentIndex(position(e.IDZ_2, e.ZONE2));
    Shown.Note(combo_Zone1);
    Shown.Note(combo_Zone2);
    // The stored identities are shown even if the list had to fall back on a position, so the
    // form's lookups keep to what the element says.
    st_ID1->setText(Q(e.IDZ_1));
    st_ID2->setText(Q(e.IDZ_2));
    grid_TT->SetLines(e.Lines);
    // A stored mode outside 0 to 3 is shown as the nearest valid one, 7 as 3 for example.
    // StoreToElement keeps the 7 as long as the user leaves the list alone.
    combo_AirCoupling->setCurrentIndex(std::clamp(e.CHOICE, 0, 3));
    Shown.Note(combo_AirCoupling);
    comboOrient->setCurrentIndex(e.ORIENT);
    comboNeigung->setCurrentIndex(e.SLOPE);
    Shown.Note(comboOrient);
    Shown.Note(comboNeigung);
    rg_RotLayer->SetItemIndex(std::clamp(e.ROTLAY, 0, 2));
    Shown.Note(rg_RotLayer);
    Shown.Show(edit_mflow12, Q(e.MFLOW12));
    Shown.Show(edit_mflow21, Q(e.MFLOW21));
    // The columns have to be listed before the stored one can be chosen, and the choice has to be
    // made before Shown notes it below.
    kvgui::FillExtColumnList(combo_extFile12, Node(), kvgui::TitleColumns());
    kvgui::FillExtColumnList(combo_extFile21, Node(), kvgui::TitleColumns());
    kvgui::ShowExtColumn(combo_extFile12, e.CFILE12);
    kvgui::ShowExtColumn(combo_extFile21, e.CFILE21);
    Shown.Note(combo_extFile12);
    Shown.Note(combo_extFile21);
    chk_SaveSchichtTemp->setChecked(e.SaveSchichtTemp == 1);
    Shown.Note(chk_SaveSchichtTemp);
    // The base version is called by name: the form's own would run UpdateBTadjForm while the area
    // and the section number are still to be set.
    TLayeredEditor::LayerTempsSwitched();
    // The area belongs to the shown section rather than to the element as a whole. The index is
    // valid because the checks above guarantee a section and an index within range.
    editBereichA->setText(Q(e.Walls[static_cast<std::size_t>(e.iBereich)].AREA));
    gridSchichten->ShowSection();
    // Sections count from 0 inside and from 1 for the user: index 0 of three sections reads "1 /
    // 3".
    labelBereichID->setText(QString::number(e.iBereich + 1) + " / " +
                            QString::number(localBT.AnzahlBereiche()));
    setWindowTitle(Q(localBT.GetName()));
    // Has to run before the comparison below, because it composes the name that is compared. A
    // stored "Office -> Hall : W1" matches and goes on following the zones; a stored "North wall"
    // does not.
    UpdateBTadjForm();
    // The name shown is composed of the zones and the comment. An element named so goes on
    // following them; a name of the user's own stays whatever the window composes.
    nameFollowsZones_ = editBTName->text() == Q(e.NAME);
    // Noted a second time, now with the composed text, so that the composing itself does not count
    // as a change by the user.
    Shown.Note(editBTName);
    ShowLayerSettings(0);
    RefreshSectionView();
}

// Writes the input into the given element. Shown.Given receives the element's present value along
// with the widget, so an untouched field leaves that value in place.
void TFormBTAdj::StoreToElement(TBTadj &e) {
    if (nameFollowsZones_)
        e.NAME = Shown.Given(editBTName, e.NAME);
    e.COMM = Shown.Given(editComm, e.COMM);
    e.HSI = Shown.Given(editHc1, e.HSI);
    e.HSE = Shown.Given(editHc2, e.HSE);
    e.AI = Shown.Given(editFSI1, e.AI);
    e.AE = Shown.Given(editFSI2, e.AE);
    e.EPS1 = Shown.Given(editE1, e.EPS1);
    e.EPS2 = Shown.Given(editE2, e.EPS2);
    // A locked zone has no position among the active ones: the element keeps the one it had.
    // A zone list the user left as shown keeps the element's zone, its identity and the name
    // stored beside it.
    auto side = [this](const QComboBox *combo, std::int32_t &index, std::string &id,
                       std::string &name, std::int32_t kept) {
        if (Shown.Untouched(combo))
            return;
        const int at = combo->currentIndex();
        const TData_Zone *zone = ChosenZone(combo);
        // With three active zones a locked one stands at position 3, which means nothing outside
        // this list, so the former position is kept. An active zone stores its own position, and
        // no choice stores -1 with "NONE".
        index = at >= 0 && static_cast<std::size_t>(at) >= activeZones_ && zone ? kept : at;
        id = zone ? zone->ZONE_ID : "NONE";
        name = zone ? zone->NAME : "NONE";
    };
    side(combo_Zone1, e.ZONE1, e.IDZ_1, e.NAMEZ1, localBT.ZONE1);
    side(combo_Zone2, e.ZONE2, e.IDZ_2, e.NAMEZ2, localBT.ZONE2);
    // A list without a choice has position -1, which is raised to 0, coupling off.
    e.CHOICE = Shown.Untouched(combo_AirCoupling) ? e.CHOICE
                                                  : std::max(combo_AirCoupling->currentIndex(), 0);
    e.ORIENT = Shown.Given(comboOrient, e.ORIENT);
    e.SLOPE = Shown.Given(comboNeigung, e.SLOPE);
    e.ROTLAY = Shown.Given(rg_RotLayer, e.ROTLAY);
    e.MFLOW12 = Shown.Given(edit_mflow12, e.MFLOW12);
    e.MFLOW21 = Shown.Given(edit_mflow21, e.MFLOW21);
    if (!Shown.Untouched(combo_extFile12))
        e.CFILE12 = kvgui::ChosenExtColumn(combo_extFile12);
    if (!Shown.Untouched(combo_extFile21))
        e.CFILE21 = kvgui::ChosenExtColumn(combo_extFile21);
    e.SaveSchichtTemp = Shown.Given(chk_SaveSchichtTemp, e.SaveSchichtTemp);
    // The section last shown is stored too, so the editor opens on it the next time.
    e.iBereich = localBT.iBereich;
    e.Lines = grid_TT->Lines();
    // The steps up to the copying of Walls keep this order: the fields of the shown section first
    // go into the working copy, the adjustments then work on its sections, and the finished
    // sections are copied last. Copied earlier, the element would miss the latest input.
    StoreShownSection();
    KeepHeldDivisions();
    CopyFirstSectionThicknesses(localBT);
    e.Walls = localBT.Walls;
}

void TFormBTAdj::RefreshSectionView() {
    // Draws from the working copy, so input not yet taken over is visible. The first function
    // converts the copy's input to numbers, the second picks out the Data the drawing needs.
    DrawSectionOf<BTadjConversionError>(
        localBT, [](TBTadj &e) { BTadjToNumeric(e); },
        [](const TBTadj &e) -> const S_ADJ_BT_opak & { return e.Data; }, kv::ZoneSides());
}

void TFormBTAdj::TakeOverWorkingCopy() {
    // Asked before the base takes the copy over, while Shown still compares with the values
    // loaded, and kept for Accepted, which passes the direction on to the windows.
    directionGiven_ = !Shown.Untouched(comboOrient) || !Shown.Untouched(comboNeigung);
    TLayeredKindEditor::TakeOverWorkingCopy();
}

// The windows that follow the wall take a slope and orientation given to it; an OK that leaves
// the direction as it was leaves them as they are (they run in the wall's direction anyway).
void TFormBTAdj::Accepted() {
    if (directionGiven_)
        PropagateToWindows(Node());
}

void TFormBTAdj::RecalculateAccepted() {
    TBTadj *e = TreeElement();
    // An accepted element has to be in the tree; its absence is an error of the program, not of
    // the input.
    if (!e)
        kv::FatalAssert("BTdata", AdjWallFormModule, 0);
    // Where the results are to be kept, the calculation is left out and the area below comes from
    // the existing Data.
    if (!kv::KeepResults(Node()))
        e->Calculate(Node());
    // Data may hold fewer sections than the element, so the index is checked against Data itself.
    // An area of 10 then reads "10.00"; without a matching section the label stays as it is.
    const std::size_t s = static_cast<std::size_t>(std::max(e->iBereich, 0));
    if (s < e->Data.Sections.size())
        labelACalc->setText(Q(kv::FormatFixed(e->Data.Sections[s].Area, 2)));
}

// Works in two parts: the coupling chart is filled in any case, the values of the construction
// only when the sublayers can be shown. Both ways out restore bBusy.
void TFormBTAdj::ShowResults() {
    TBTadj *e = TreeElement();
    if (!e)
        kv::FatalAssert("pData", AdjWallFormModule, 0);
    const bool was = bBusy;
    bBusy = true;
    const S_ADJ_BT_opak &r = e->Data;
    // The coupling flows as last taken over, zone 2 -> zone 1 below the axis.
    std::vector<Real> back(r.Flow21);
    // The sign is turned in a copy, so the flows in the element's results stay positive.
    for (Real &x : back)
        x = -x;
    chartTT->SetSteps(0, r.Flow12);
    chartTT->SetSteps(1, back);
    if (!SublayersShowable()) {
        bBusy = was;
        return;
    }
    ShowConstructionValues(r.R, r.U);
    lb_Cwirk1->setText(CwirkText("<<< Cwirk = ", r.Cwirk1, r.d1, " [m]"));
    lb_Cwirk2->setText(CwirkText(">>> Cwirk = ", r.Cwirk2, r.d2, " [m]"));
    // The flow into a zone renews that zone's air (air density 1.2 kg/m³); the flows are those
    // last taken over.
    lb_airchange12->clear();
    lb_airchange21->clear();
    // The mode comes from the results and not from the list on the page, so the labels fit the
    // flows calculated even if another mode has been chosen meanwhile.
    if (r.CouplingMode == CouplingConstant) {
        auto airChange = [](QLabel *label, const char *zone, Real flow, const TData_Zone *z) {
            // A flow or VZ of zero, or an unknown zone, leaves the label empty and also avoids a
            // division by zero. A flow of 300 kg/h and a VZ of 250 give 300 / (1.2 * 250) = 1.00
            // per hour.
            if (flow > 0 && z && z->ZoneData.VZ > 0)
                label->setText(QString("Air change rate (zone ") + zone + ") = " +
                               Q(kv::FixedText(flow / (1.2L * z->ZoneData.VZ), 10, 2)) + " [1/h]");
        };
        // The flow from zone 1 to 2 counts for zone 2 and the opposite one for zone 1, so the
        // numbers cross over here.
        airChange(lb_airchange12, "2", r.M12, ZoneById(e->IDZ_2));
        airChange(lb_airchange21, "1", r.M21, ZoneById(e->IDZ_1));
    }
    ShowHourlyResults(*e);
    ShowResultsValid();
    bBusy = was;
}

const S_Var_WandBereich *TFormBTAdj::ProfileSection() const {
    return FirstRunSection(&TBTadj::Data);
}

// ---------------------------------------------------------------- the library

void TFormBTAdj::TakeLibraryWall(const TWandWDB &entry) {
    // The library wall goes into the sections of the working copy; the element in the tree keeps
    // its own until the copy is taken over.
    TakeLibraryWallIntoCopy(
        [&] { return TakeWallSections(localBT.Walls, entry, LibraryWallQuestionForEditor()); },
        localBT.iBereich, labelBereichID);
}

// The zone names come from the lists as displayed, so a locked zone appears here with its mark "
// (locked)".
TLayeredEditor::ElementDataCaptions TFormBTAdj::ElementDataTexts() const {
    return {"[m²]",
            "hc1:        \t",
            "hc2:        \t",
            " (U-Value for reference. Calculated with hsi1 = 7.7 W/m²K / hsi2 = 25 W/m²K)",
            {"\t(" + combo_Zone1->currentText() + " -> " + combo_Zone2->currentText() + ")"}};
}

// ---------------------------------------------------------------- coupling schedule

void TFormBTAdj::InsertCouplingExample() {
    std::vector<TScheduleLine> lines;
    // Starts at 1 to leave out the row without flow.
    for (int preset = 1; preset <= 6; ++preset)
        lines.push_back(CouplingPreset(preset));
    // Read before the lines are replaced. The last of the old lines goes into the buffer the
    // editors share and can be inserted again from there; the lines before it are not kept. An
    // empty grid leaves the buffer as it was.
    const std::vector<TScheduleLine> old = grid_TT->Lines();
    if (!old.empty())
        *CouplingLineBuffer() = {old.back(), true};
    grid_TT->ReplaceLines(lines);
    // The grid now has lines to delete, so the menu item is enabled, provided the menu has it.
    if (QAction *del = grid_TT->Item("DelTable"))
        del->setEnabled(true);
    UpdateBTadjForm();
    DataChanged();
}

void TFormBTAdj::OpenScheduleDialog() {
    // The two captions follow the order of the grid's value columns, zone 1 to 2 first.
    Tform_schedule::ShowLine(Owner(), this, *grid_TT,
                             {"Coupling zone 1-2 [kg/h]", "Coupling zone 2-1 [kg/h]", {}, "1"});
}

// The first number goes unused, because this editor has a single schedule grid.
void TFormBTAdj::SetScheduleCell(int, int row, int column, const QString &text) {
    grid_TT->SetCellText(row, column, text);
}

void TFormBTAdj::ReleaseOnClose() {
    TLayeredEditor::ReleaseOnClose();
    // OpenScheduleDialog gave the dialog this form and its grid, so the dialog has to let go of
    // them when the form closes.
    Tform_schedule::Release(this);
}

// Ties the form to TBTadj under the same class name that the constructor passes to its base; the
// two have to agree.
void RegisterBTAdjForm() { kvgui::RegisterEditorForm<TFormBTAdj, TBTadj>(BTadjEditorClass); }

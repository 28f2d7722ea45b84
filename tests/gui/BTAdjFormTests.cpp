// The editor of the element between zones driven offscreen through its controls on the two-zone
// fixture, with the tree's element as the judge of what was taken over.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <utility>

#include "MainTestFixture.h"
#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentHourResults.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/results/ResultTable.h"
#include "core/run/RunVariant.h"
#include "core/shell/MainShared.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/layers/LayerGrid.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/ScheduleGrid.h"

using maintest::MainFixture;

namespace {

struct AdjEditor : MainFixture {
    kv::TreeNode *node = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterBTAdjForm();
        kv::InstallRunEntry();
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
            (std::filesystem::path(KV_TEST_DATA) / "adjacent/twozones.kvd").string())));
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!node && dynamic_cast<TBTadj *>(NodeElement(n)))
                node = n;
        ASSERT_NE(node, nullptr);
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(BTadjEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    TBTadj &Element() { return *dynamic_cast<TBTadj *>(NodeElement(node)); }
    TFormBTAdj *Open() {
        Tree()->Commands().TVDblClick(node);
        auto *w = dynamic_cast<TFormBTAdj *>(dynamic_cast<TEditorBase *>(Element().Editor));
        EXPECT_NE(w, nullptr);
        return w;
    }
};

TEST_F(AdjEditor, OpensOnTheTwoZonesByIdentity) {
    TFormBTAdj *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(OkShown(w));
    // The name is composed from the zones and the comment.
    EXPECT_EQ(C<QLineEdit>(w, "editBTName")->text(), "Box -> Hall : ");
    EXPECT_EQ(C<QComboBox>(w, "combo_Zone1")->currentText(), "Box");
    EXPECT_EQ(C<QComboBox>(w, "combo_Zone2")->currentText(), "Hall");
    EXPECT_EQ(C<QLabel>(w, "labelBereichID")->text(), "1 / 1");
}

// A zone locked since the element joined it stays the element's zone: the list shows it marked,
// the name keeps it, OK keeps its identity and the check says it is not active.
TEST_F(AdjEditor, ALockedZoneIsShownAsSuchAndOkKeepsIt) {
    TData_Zone *box = nullptr;
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (auto *z = dynamic_cast<TData_Zone *>(NodeElement(n)); z && z->NAME == "Box")
            box = z;
    ASSERT_NE(box, nullptr);
    const std::string boxId = box->ZONE_ID, hallId = Element().IDZ_2;
    ASSERT_EQ(Element().IDZ_1, boxId);
    box->Lock();
    TFormBTAdj *w = Open();
    auto *zone1 = C<QComboBox>(w, "combo_Zone1");
    EXPECT_EQ(zone1->currentText(), "Box  (locked)");
    EXPECT_EQ(C<QComboBox>(w, "combo_Zone2")->currentText(), "Hall");
    EXPECT_EQ(C<QLineEdit>(w, "editBTName")->text(), "Box -> Hall : ");
    EXPECT_FALSE(OkShown(w));
    ui.Clear();
    QTest::keyClicks(C<QLineEdit>(w, "editComm"), "door");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().IDZ_1, boxId);
    EXPECT_EQ(Element().IDZ_2, hallId);
    EXPECT_EQ(Element().NAMEZ1, "Box");
    EXPECT_EQ(Element().NAME, "Partition"); // the user's own name
    bool named = false;
    for (const std::string &t : kv::TreeMessageList()->Texts())
        named = named || t.find("Zone not active") != std::string::npos;
    EXPECT_TRUE(named);
    // Chosen away, the locked zone can be chosen back.
    zone1->setCurrentIndex(zone1->findText("Hall"));
    EXPECT_EQ(C<QLabel>(w, "st_ID1")->text().toStdString(), hallId);
    zone1->setCurrentIndex(zone1->findText("Box  (locked)"));
    EXPECT_EQ(C<QLabel>(w, "st_ID1")->text().toStdString(), boxId);
    // Unlocked again, it is listed as any zone.
    box->Unlock();
    w->RefreshData();
    EXPECT_EQ(zone1->currentText(), "Box");
    EXPECT_EQ(zone1->count(), 2);
}

TEST_F(AdjEditor, ThicknessTypedAndOkChangeTheLayerAndU) {
    TFormBTAdj *w = Open();
    const Real u0 = Element().Data.U;
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    TLayerGrid *g = w->Grid();
    g->setCurrentCell(2, 1);
    g->editItem(g->item(2, 1));
    auto *editor = g->findChild<QLineEdit *>("gridSchichtenEditor");
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "0.5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(OkShown(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(Element().Walls[0].Layers[0].d, "0.5");
    EXPECT_NE(static_cast<double>(Element().Data.U), static_cast<double>(u0));
    // The zones stay those the element names, and so does the element's own name.
    EXPECT_EQ(Element().NAME, "Partition");
    EXPECT_EQ(Element().NAMEZ1, "Box");
    EXPECT_EQ(Element().NAMEZ2, "Hall");
}

TEST_F(AdjEditor, InvalidValueListsItsMessageAndTakesNothing) {
    TFormBTAdj *w = Open();
    const std::string hsi = Element().HSI;
    C<QLineEdit>(w, "editHc1")->setText("0");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title, "Form: Box -> Hall : ");
    EXPECT_EQ(Element().HSI, hsi);
    EXPECT_TRUE(OkShown(w));
}

// An element named as the window composes its name of the zones and the comment goes on
// following them.
TEST_F(AdjEditor, CommentAndZoneChoiceComposeTheName) {
    Element().NAME = "Box -> Hall : ";
    TFormBTAdj *w = Open();
    QTest::keyClicks(C<QLineEdit>(w, "editComm"), "door");
    C<QComboBox>(w, "combo_Zone2")->setCurrentIndex(0);
    EXPECT_EQ(C<QLineEdit>(w, "editBTName")->text(), "Box -> Box : door");
    EXPECT_TRUE(OkShown(w));
    C<QComboBox>(w, "combo_Zone2")->setCurrentIndex(1);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().NAME, "Box -> Hall : door");
    EXPECT_EQ(node->Text(), "Box -> Hall : door");
    // A name of the user's own is no composition: the window shows the composed text, and an OK
    // of a new comment or of nothing keeps the name.
    Element().CloseForm();
    Element().NAME = "Floor between the storeys";
    for (const char *comment : {"door", "hatch"}) {
        w = Open();
        EXPECT_EQ(C<QLineEdit>(w, "editBTName")->text(), "Box -> Hall : door");
        C<QLineEdit>(w, "editComm")->setText(comment);
        EXPECT_TRUE(w->AcceptData());
        EXPECT_EQ(Element().NAME, "Floor between the storeys");
        EXPECT_EQ(Element().COMM, comment);
        Element().CloseForm();
    }
}

TEST_F(AdjEditor, CloseQuestionNoKeepsTheElement) {
    TFormBTAdj *w = Open();
    C<QLineEdit>(w, "editComm")->setText("changed");
    ui.Script({kv::MsgAnswer::No});
    w->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // Titled with the element's composed name as the window holds it.
    EXPECT_EQ(ui.Boxes[0].Title, "Box -> Hall : ");
    EXPECT_EQ(ui.Boxes[0].Icon, kv::MsgIcon::Question);
    EXPECT_EQ(ui.Boxes[0].Text, "Form-data has been changed.\r\n\nAccept modified data ?\r\n\n");
    EXPECT_EQ(Element().Editor, nullptr);
    EXPECT_EQ(Element().COMM, "");
}

TEST_F(AdjEditor, RunFillsTheResultTableWithTheStoredRows) {
    TFormBTAdj *w = Open();
    CallRunVariantSimulation(FindVariantNode(node), true);
    TVariantData *v = FindVariantData(node);
    ASSERT_EQ(v->VarData.ResultsValid, 1) << MessagePanelText().toStdString();
    const kv::AdjHourTable *t = w->HourTable();
    ASSERT_NE(t, nullptr);
    ASSERT_GT(Element().Data.Ts1.size(), 0u);
    // The start state, then one row per hour up to the period's end.
    EXPECT_EQ(t->DataRows(), v->VarData.HourCounter);
    EXPECT_EQ(C<QTableView>(w, "transGrid")->model()->rowCount(), t->Rows());
    EXPECT_EQ(C<QTableView>(w, "transGrid")->model()->columnCount(), 17);
    // "Copy table" leads with the element's name and a blank line.
    const QStringList copied = w->resultPage->TableText(false).split("\r\n");
    ASSERT_GE(copied.size(), 3);
    EXPECT_EQ(copied[0], "Element:    \tBox -> Hall : ");
    EXPECT_EQ(copied[1], " ");
}

TEST_F(AdjEditor, CouplingScheduleLinesExampleCopyAndInsert) {
    TFormBTAdj *w = Open();
    auto *mode = C<QComboBox>(w, "combo_AirCoupling");
    mode->setCurrentIndex(2);
    EXPECT_TRUE(C<QWidget>(w, "panel_TT")->isVisibleTo(w));
    EXPECT_FALSE(C<QWidget>(w, "panel_Coupling")->isVisibleTo(w));
    auto *grid = C<TScheduleGrid>(w, "grid_TT");
    // Schedule mode without lines: its box on OK, nothing taken over.
    ASSERT_EQ(grid->LineCount(), 0);
    C<QPushButton>(w, "btnUebernehmen")->click();
    bool noLines = false;
    for (const auto &b : ui.Boxes)
        noLines = noLines || b.Text.find("No Line(s) defined") != std::string::npos;
    EXPECT_TRUE(noLines);
    EXPECT_EQ(Element().CHOICE, 0);

    QAction *example = w->findChild<QAction *>("TTAdd3Lines");
    ASSERT_NE(example, nullptr);
    example->trigger();
    ASSERT_EQ(grid->LineCount(), 6);
    EXPECT_EQ(grid->item(2, 6)->text(), "300.0");
    EXPECT_EQ(grid->item(2, 0)->text(), "7");
    EXPECT_EQ(grid->item(5, 2)->text(), "6");
    grid->CopyTable();
    const QStringList copied = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GE(copied.size(), 4);
    EXPECT_EQ(copied[0], "Schedule Coupling:");
    EXPECT_EQ(copied[3], "Hour\t Hour\t Day\t Day\t Week\t Week\t [kg/h]\t [kg/h]");
    EXPECT_EQ(ScheduleCopyBuffer.Kind, "ADJ");
    EXPECT_EQ(ScheduleCopyBuffer.Count, 7);
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
    EXPECT_EQ(Element().CHOICE, 2);
    ASSERT_EQ(Element().Lines.size(), 6u);
    EXPECT_EQ(Element().Lines[1].Value2, "300.0");

    // A table of another kind comes in with its bounds and without its values.
    ScheduleCopyBuffer.StoreTable(TScheduleCopyBuffer::KindGains,
                                  {{{8, 18, 1, 5, 1, 53}, {120, 80}, "office"}});
    grid->InsertTable();
    ASSERT_EQ(grid->LineCount(), 1);
    EXPECT_EQ(grid->item(1, 0)->text(), "8");
    EXPECT_EQ(grid->item(1, 6)->text(), "0.0");
    EXPECT_EQ(grid->item(1, 7)->text(), "0.0");
    EXPECT_EQ(grid->item(1, 8)->text(), "office");
}

TEST_F(AdjEditor, IdenticalZonesAreFlaggedAndTheWallsOrientationReachesItsWindow) {
    TFormBTAdj *w = Open();
    EXPECT_FALSE(C<QLabel>(w, "lb_ZonesIdentical")->isVisibleTo(w));
    C<QComboBox>(w, "combo_Zone2")->setCurrentIndex(0);
    EXPECT_TRUE(C<QLabel>(w, "lb_ZonesIdentical")->isVisibleTo(w));
    C<QComboBox>(w, "combo_Zone2")->setCurrentIndex(1);
    EXPECT_FALSE(C<QLabel>(w, "lb_ZonesIdentical")->isVisibleTo(w));
    // The wall's orientation, taken over, goes to the window that follows it.
    C<QComboBox>(w, "comboOrient")->setCurrentIndex(6);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().ORIENT, 6);
    TADJWindow *window = nullptr;
    for (std::size_t i = 0; i < node->Count(); ++i)
        if (auto *a = dynamic_cast<TADJWindow *>(NodeElement(node->Item(i))))
            window = a;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ORIENT, 6);
}

TEST_F(AdjEditor, ElementDataCopyNamesZonesAndLayers) {
    TFormBTAdj *w = Open();
    C<QPushButton>(w, "btn_CopyTableClipboard")->click();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], "Element:    \tBox -> Hall : ");
    EXPECT_EQ(lines[4], "hc1:        \t2.5 [W/m²K]");
    // The reference U of 0.24 m brick (0.8 W/mK) between 0.13 and 0.04 m²K/W: 1 / 0.47.
    EXPECT_EQ(lines[6], "U-Value:    \t2.128 [W/m²K] (U-Value for reference. Calculated with "
                        "hsi1 = 7.7 W/m²K / hsi2 = 25 W/m²K)");
    EXPECT_EQ(C<QLabel>(w, "labelRmittel")->text(), "0.300 [m²K/W]");
    EXPECT_EQ(lines[8], "\t(Box -> Hall)");
    // Then the grid's rows but the last, each cell followed by a tab.
    EXPECT_EQ(lines.size(), 9 + w->Grid()->rowCount() - 1);
    EXPECT_TRUE(lines[10].endsWith("\t"));
}

TEST_F(AdjEditor, ARangeOutsideTheSectionsShowsTheFirstSection) {
    for (int range : {-1, 5}) {
        Element().iBereich = range;
        TFormBTAdj *w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(C<QLabel>(w, "labelBereichID")->text(), "1 / 1");
        EXPECT_EQ(C<QLineEdit>(w, "editBereichA")->text().toStdString(), Element().Walls[0].AREA);
        // Taking over stores the section shown.
        C<QLineEdit>(w, "editComm")->setText("x");
        C<QPushButton>(w, "btnUebernehmen")->click();
        EXPECT_EQ(Element().iBereich, 0);
        w->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AdjEditor, ConstantFlowsShowEachReceivingZonesAirChangeAndTheNoteFollowsTheMode) {
    // Zone 2 gets twice the volume of zone 1 so each flow must meet the zone it enters.
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (auto *z = dynamic_cast<TData_Zone *>(NodeElement(n));
            z && z->ZONE_ID == Element().IDZ_2)
            z->ZoneData.VZ = 100;
    TFormBTAdj *w = Open();
    auto *mode = C<QComboBox>(w, "combo_AirCoupling");
    auto *note = C<QLabel>(w, "lb_NoteCoupling");
    auto *in2 = C<QLabel>(w, "lb_airchange12");
    auto *in1 = C<QLabel>(w, "lb_airchange21");
    mode->setCurrentIndex(1);
    EXPECT_TRUE(note->isVisibleTo(w));
    C<QLineEdit>(w, "edit_mflow12")->setText("120");
    C<QLineEdit>(w, "edit_mflow21")->setText("90");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_EQ(Element().Data.CouplingMode, 1);
    // 120 kg/h into 100 m³ and 90 kg/h into 50 m³ of air at 1.2 kg/m³.
    EXPECT_EQ(in2->text(), "Air change rate (zone 2) = 1.00 [1/h]");
    EXPECT_EQ(in1->text(), "Air change rate (zone 1) = 1.50 [1/h]");
    // A flow of zero gives no rate; another mode empties both.
    C<QLineEdit>(w, "edit_mflow21")->setText("0");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(in2->text().isEmpty());
    EXPECT_TRUE(in1->text().isEmpty());
    mode->setCurrentIndex(0);
    EXPECT_FALSE(note->isVisibleTo(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_TRUE(in2->text().isEmpty());
    for (int m : {2, 3}) {
        mode->setCurrentIndex(m);
        EXPECT_TRUE(note->isVisibleTo(w)) << m;
    }
}

TEST_F(AdjEditor, EvaluatedZonesShowTheEffectiveCapacityAndManualDistributionsTheirFsiSums) {
    TData_Zone *zones[2] = {nullptr, nullptr};
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (auto *z = dynamic_cast<TData_Zone *>(NodeElement(n)))
            zones[z->ZONE_ID == Element().IDZ_1 ? 0 : 1] = z;
    ASSERT_TRUE(zones[0] && zones[1]);
    zones[0]->GEOSURF = 0;
    zones[0]->ZoneData.ZoneTotals.FsiSum = 1;
    zones[1]->GEOSURF = 0;
    zones[1]->ZoneData.ZoneTotals.FsiSum = 0.8L;
    zones[0]->ZONE_TYPE = 0;
    zones[1]->ZONE_TYPE = 2;
    TFormBTAdj *w = Open();
    auto *fsi1 = C<QLabel>(w, "lb_GeoSurf1");
    auto *fsi2 = C<QLabel>(w, "lb_GeoSurf2");
    EXPECT_TRUE(fsi1->isVisibleTo(w));
    EXPECT_EQ(fsi1->text(), "Sum fsi1 = 1.000");
    EXPECT_TRUE(fsi1->styleSheet().contains("96, 96, 96"));
    EXPECT_EQ(fsi2->text(), "Sum fsi2 = 0.800");
    EXPECT_TRUE(fsi2->styleSheet().contains("255, 0, 0"));
    EXPECT_EQ(C<QLabel>(w, "Panel2")->text(), "Long-/Shortwave Radiation  ");
    auto *panel = C<QWidget>(w, "panel_Cwirk");
    EXPECT_FALSE(panel->isHidden()); // zone 2 is evaluated
    C<QLineEdit>(w, "editComm")->setText("x");
    C<QPushButton>(w, "btnUebernehmen")->click();
    const S_ADJ_BT_opak &r = Element().Data;
    ASSERT_GT(r.Cwirk1, 0);
    // Seen from zone 1 and from zone 2: the capacity and the depth it reaches.
    auto expected = [](const char *lead, Real c, Real d) {
        return QString(lead) + QString::number(static_cast<double>(c), 'f', 1) +
               " [Wh/K] / d-wirk = " + QString::number(static_cast<double>(d), 'f', 3) + " [m]";
    };
    EXPECT_EQ(C<QLabel>(w, "lb_Cwirk1")->text(), expected("<<< Cwirk = ", r.Cwirk1, r.d1));
    EXPECT_EQ(C<QLabel>(w, "lb_Cwirk2")->text(), expected(">>> Cwirk = ", r.Cwirk2, r.d2));
    // Automatic distribution hides the sum; no evaluated zone hides the panel.
    zones[0]->GEOSURF = 1;
    zones[1]->ZONE_TYPE = 0;
    C<QComboBox>(w, "combo_AirCoupling")->setCurrentIndex(1);
    EXPECT_FALSE(fsi1->isVisibleTo(w));
    EXPECT_TRUE(fsi2->isVisibleTo(w));
    EXPECT_TRUE(panel->isHidden());
    // Both zones distribute the radiation themselves: the header is centred again.
    zones[1]->GEOSURF = 1;
    C<QComboBox>(w, "combo_AirCoupling")->setCurrentIndex(0);
    EXPECT_EQ(C<QLabel>(w, "Panel2")->text(), "Long- and Shortwave Radiation");
}

TEST_F(AdjEditor, TheRotateButtonsTurnTheElementAndTakeItOverAtOnce) {
    TFormBTAdj *w = Open();
    ASSERT_EQ(Element().ROTLAY, 0);
    C<QComboBox>(w, "combo_AirCoupling")->setCurrentIndex(1);
    C<QPushButton>(w, "btnUebernehmen")->click();
    struct Step {
        int rotation;
        const char *text, *general, *layers;
        bool wall;
        const char *top, *bottom;
    } steps[] = {{1, "horizontal element (floor)", "img_Rot2a", "img_Rot2", false, "Zone 1: Box ",
                  "Zone 2: Hall "},
                 {2, "horizontal element (ceiling)", "img_Rot1a", "img_Rot1", false,
                  "Zone 2: Hall ", "Zone 1: Box "},
                 {0, "vertical element (wall)", "img_Rot0a", "img_Rot1", true, "", ""}};
    // The general page's and the construction page's button turn it alike.
    const char *buttons[] = {"btn_RotLayer", "btn_RotLayer1", "btn_RotLayer"};
    for (int k = 0; k < 3; ++k) {
        const Step &s = steps[k];
        SCOPED_TRACE(s.rotation);
        C<QPushButton>(w, buttons[k])->click();
        EXPECT_EQ(Element().ROTLAY, s.rotation);
        EXPECT_FALSE(OkShown(w));
        EXPECT_EQ(C<QLabel>(w, "lb_Orientation")->text(), s.text);
        EXPECT_EQ(C<QPushButton>(w, "btn_RotLayer1")->property("picture").toString(), s.general);
        EXPECT_EQ(C<QPushButton>(w, "btn_RotLayer")->property("picture").toString(), s.layers);
        // The zones are named where they lie.
        EXPECT_EQ(!C<QLabel>(w, "img_horizontalCoupling")->isHidden(), s.wall);
        EXPECT_EQ(!C<QLabel>(w, "img_verticalCoupling")->isHidden(), !s.wall);
        EXPECT_EQ(!C<QLabel>(w, "lb_BC_left")->isHidden(), s.wall);
        if (!s.wall) {
            EXPECT_EQ(C<QLabel>(w, "lb_BC_top")->text(), s.top);
            EXPECT_EQ(C<QLabel>(w, "lb_BC_bottom")->text(), s.bottom);
        }
        // The element's block carries the orientation into the project file.
        TTextList block;
        Element().WriteToList(node, block, 0);
        const std::string line = "ROTLAY  = " + std::to_string(s.rotation);
        EXPECT_NE(
            std::find_if(block.begin(), block.end(),
                         [&](const std::string &l) { return l.find(line) != std::string::npos; }),
            block.end());
    }
    EXPECT_EQ(C<QLabel>(w, "lb_BC_left")->text(), "Zone 1: Box ");
    EXPECT_EQ(C<QLabel>(w, "lb_BC_right")->text(), "Zone 2: Hall ");
    // Without coupling, or coupled by schedule, no zone picture is shown.
    for (int mode : {0, 2}) {
        C<QComboBox>(w, "combo_AirCoupling")->setCurrentIndex(mode);
        EXPECT_TRUE(C<QLabel>(w, "img_horizontalCoupling")->isHidden()) << mode;
        EXPECT_TRUE(C<QLabel>(w, "lb_BC_left")->isHidden()) << mode;
    }
}

TEST_F(AdjEditor, ARotationDuringARunIsRefusedAndChangesNothing) {
    TFormBTAdj *w = Open();
    {
        const kv::RunOwnership pass;
        C<QPushButton>(w, "btn_RotLayer")->click();
    }
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Text, " Option not possible during simulation run !");
    EXPECT_EQ(Element().ROTLAY, 0);
    EXPECT_EQ(C<QLabel>(w, "lb_Orientation")->text(), "vertical element (wall)");
    EXPECT_FALSE(OkShown(w));
}

TEST_F(AdjEditor, TheCouplingTableScrollsInTwoPlacesAndItsSplitterStopsAt61) {
    TFormBTAdj *w = Open();
    C<QComboBox>(w, "combo_AirCoupling")->setCurrentIndex(2);
    w->resize(900, 700);
    w->show();
    QCoreApplication::processEvents();
    auto *g = C<TScheduleGrid>(w, "grid_TT");
    g->resize(300, 200);
    EXPECT_EQ(g->columnWidth(8), 135);
    // Wide, the remark takes what the other columns leave: the grid shows all its columns.
    g->resize(500, 200);
    EXPECT_LE(g->columnWidth(8), 500 - 305);
    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
    EXPECT_EQ(C<QWidget>(w, "panel_Rem")->width(), g->columnWidth(8) + 1);
    g->resize(300, 200);
    // One column to the right jumps to the weeks, hiding hours and days; column 3 jumps back.
    for (int from : {1, 2}) {
        g->horizontalScrollBar()->setValue(0);
        g->horizontalScrollBar()->setValue(from);
        EXPECT_EQ(g->horizontalScrollBar()->value(), 4) << from;
        EXPECT_TRUE(C<QWidget>(w, "panel_HH")->isHidden());
        EXPECT_TRUE(C<QWidget>(w, "panel_DD")->isHidden());
    }
    g->horizontalScrollBar()->setValue(3);
    EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
    EXPECT_FALSE(C<QWidget>(w, "panel_HH")->isHidden());
    auto *sp = C<QSplitter>(w, "Splitter1");
    const int total = sp->sizes()[0] + sp->sizes()[1];
    sp->setSizes({40, total - 40});
    EXPECT_EQ(sp->sizes()[0], 61);
    // There the grid still lies below its headings, not under them.
    QWidget *strip = g->HeadingStrip();
    EXPECT_LE(strip->mapTo(w, QPoint(0, strip->height())).y(), g->mapTo(w, QPoint(0, 0)).y());
}

TEST_F(AdjEditor, TheProfileNamesBothZonesAndFollowsTheGround) {
    TFormBTAdj *w = Open();
    EXPECT_EQ(C<QLabel>(w, "StaticText3")->text(), "ZONE 1");
    EXPECT_EQ(C<QLabel>(w, "StaticText7")->text(), "ZONE 2");
    EXPECT_EQ(C<QLabel>(w, "StaticText1")->text(), "Box");
    EXPECT_EQ(C<QLabel>(w, "StaticText2")->text(), "Hall");
    EXPECT_EQ(C<QLabel>(w, "lb_Z1a")->text(), "| < Z1 : BOX");
    EXPECT_EQ(C<QLabel>(w, "lb_Z2a")->text(), "HALL : Z2 >");
    auto *caption = C<QLabel>(w, "StaticText3");
    EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(Qt::black));
    w->findChild<QAction *>("btn_BG2")->trigger();
    EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(0, 128, 0));
}

// A layer of one division runs as three (the division rule); more than 100 sublayers show no
// values of the construction.
TEST_F(AdjEditor, AFirstSectionOfMoreThan100SublayersWritesNoConstructionValues) {
    struct Case {
        std::size_t layers;
        const char *divisions;
        bool shown;
    };
    for (const Case &c : {Case{1, "1", true}, Case{11, "10", false}, Case{1, "3", true}}) {
        SCOPED_TRACE(c.layers);
        std::vector<TSchicht> &layers = Element().Walls[0].Layers;
        layers.assign(c.layers, layers.front());
        for (TSchicht &l : layers)
            l.ndx = c.divisions;
        Element().Calculate(node);
        TFormBTAdj *w = Open();
        const bool shown = c.shown;
        EXPECT_EQ(C<QLabel>(w, "labelU")->text().isEmpty(), !shown);
        EXPECT_EQ(C<QLabel>(w, "lb_Cwirk1")->text().isEmpty(), !shown);
        EXPECT_EQ(C<QLabel>(w, "lb_Cwirk2")->text().isEmpty(), !shown);
        Element().CloseForm();
        QCoreApplication::processEvents();
    }
}

TEST_F(AdjEditor, InvertingTheLayersTakesThemOverAtOnce) {
    TSchicht plaster = Element().Walls[0].Layers[0];
    plaster.Name = "Plaster";
    plaster.d = "0.01";
    plaster.color = 255;
    Element().Walls[0].Layers.push_back(plaster);
    Element().Calculate(node);
    TFormBTAdj *w = Open();
    C<QPushButton>(w, "btn_RotateLayer")->click();
    EXPECT_FALSE(OkShown(w));
    ASSERT_EQ(Element().Walls[0].Layers.size(), 2u);
    EXPECT_EQ(Element().Walls[0].Layers[0].Name, "Plaster");
    EXPECT_EQ(Element().Walls[0].Layers[0].d, "0.01");
    EXPECT_EQ(Element().Walls[0].Layers[0].color, 255);
    EXPECT_EQ(Element().Walls[0].Layers[1].Name, "Brick");
}

TEST_F(AdjEditor, TheFileColumnsAreTheFilesOwnAndCouplingFromTheFileStartsWithoutOne) {
    // A file of three columns as a load leaves it (the update pass after OK reads none).
    auto file = [this] {
        TVariantData *v = FindVariantData(node);
        v->VarData.ExtFileInUse = 1;
        v->VarData.ExtColumnCount = 3;
        v->VarData.ExtColumnTitles[0] = "A";
        v->VarData.ExtColumnTitles[1] = "B";
        v->VarData.ExtColumnTitles[2] = "C";
    };
    file();
    Element().CHOICE = 3;
    Element().CFILE12 = 1;
    Element().CFILE21 = 2;
    TFormBTAdj *w = Open();
    auto *c12 = C<QComboBox>(w, "combo_extFile12");
    auto *c21 = C<QComboBox>(w, "combo_extFile21");
    // Item i is column i of the file, which the run reads for that index.
    EXPECT_EQ(c12->count(), 3);
    EXPECT_EQ(c12->currentText(), "B");
    EXPECT_EQ(c21->currentText(), "C");
    c12->setCurrentIndex(0);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().CFILE12, 0);
    EXPECT_EQ(Element().CFILE21, 2);
    file();
    auto *mode = C<QComboBox>(w, "combo_AirCoupling");
    mode->setCurrentIndex(1);
    mode->setCurrentIndex(3);
    EXPECT_EQ(c12->count(), 3);
    EXPECT_EQ(c12->currentIndex(), -1);
    EXPECT_EQ(c21->currentIndex(), -1);
}

// One division in all: the run raises it to three, and the window shows what runs without
// counting it as a change: no question on closing, and an OK of something else keeps the count
// the element holds (the layered editors of the ground and inner elements share the rule).
TEST_F(AdjEditor, AnOpeningShowsTheRaisedDivisionsAndAnOkKeepsTheHeldCount) {
    Element().Walls[0].Layers.resize(1);
    Element().Walls[0].Layers[0].ndx = "1";
    Element().Calculate(node);
    EXPECT_EQ(Element().Data.Sections.at(0).Layers.at(0).ndx, 3);
    TFormBTAdj *w = Open();
    EXPECT_EQ(w->Grid()->Text(1, 6), "3");
    EXPECT_FALSE(OkShown(w));
    ui.Clear();
    w->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Element().Editor, nullptr);
    w = Open();
    QTest::keyClicks(C<QLineEdit>(w, "editComm"), "door");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().COMM, "door");
    EXPECT_EQ(Element().Walls[0].Layers[0].ndx, "1");
    EXPECT_EQ(Element().Data.Sections.at(0).Layers.at(0).ndx, 3);
}

TEST_F(AdjEditor, ScheduleHelpGripNoticeAndTheDivisionsOfARefresh) {
    Element().Walls[0].Layers[0].ndx = "1";
    TFormBTAdj *w = Open();
    // One division in all is raised to three when the window refreshes.
    EXPECT_EQ(w->Grid()->Text(1, 6), "3");
    auto *mode = C<QComboBox>(w, "combo_AirCoupling");
    auto *help = C<QPushButton>(w, "btn_ScheduleHelp");
    auto *panel = C<QWidget>(w, "panel_ScheduleHelp");
    mode->setCurrentIndex(2);
    EXPECT_FALSE(help->isHidden());
    help->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(help->text(), "X");
    mode->setCurrentIndex(1);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(help->isHidden());
    EXPECT_EQ(help->text(), "?");
    // No run yet: the notice shows; the grip restores the default size.
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(C<QLabel>(w, "lb_NoValidData")->isHidden());
    QMdiSubWindow *sub = w->SubWindow();
    sub->resize(900, 800);
    QTest::mouseDClick(C<QLabel>(w, "img_Resizable"), Qt::LeftButton);
    // The default client area, unless the frame's smallest size leaves a larger one.
    EXPECT_EQ(w->size(), QSize(700, 490).expandedTo(sub->minimumSize() - sub->size() + w->size()));
}

// A name typed empty or as nothing but blanks, commas or equals signs (the key filter makes
// blanks of both) is no name: the default with its box, never a blank first field in the file.
TEST_F(AdjEditor, AnEmptyLayerNameGetsItsDefaultWithTheEditorsOwnLead) {
    for (const QString &typed : {QString(), QString(" ,= ")}) {
        SCOPED_TRACE(typed.toStdString());
        TFormBTAdj *w = Open();
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        TLayerGrid *g = w->Grid();
        g->setCurrentCell(1, 1);
        g->editItem(g->item(1, 1));
        auto *editor = g->findChild<QLineEdit *>("gridSchichtenEditor");
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ui.Clear();
        C<QPushButton>(w, "btnUebernehmen")->click();
        ASSERT_FALSE(ui.Boxes.empty());
        EXPECT_EQ(ui.Boxes.front().Title, "ERROR");
        EXPECT_EQ(ui.Boxes.front().Text,
                  "ERROR Layer-Setting: \r\n \r\nNo layer name defined !  \r\n "
                  "\r\nLayer name will be set to 'Layer'.");
        EXPECT_EQ(Element().Walls[0].Layers[0].Name, "Layer");
        EXPECT_EQ(w->Grid()->Text(1, 1), "Layer");
        Element().CloseForm();
        QCoreApplication::processEvents();
    }
}

// The text of a cell of the results table as the view shows it.
QString CellText(QTableView *view, int row, int column) {
    return view->model()->data(view->model()->index(row, column)).toString();
}

TEST_F(AdjEditor, KeptLayerTemperaturesGiveSublayerColumnsTheSelectorAndItsSeries) {
    TFormBTAdj *w = Open();
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    C<QPushButton>(w, "btn_StoreLayerTemp0")->click(); // taken over at once
    ASSERT_EQ(Element().Data.KeepLayerTemps, 1);
    TVariantData *v = FindVariantData(node);
    v->TSTEP = 2; // 15 minutes
    v->STOPM = 0; // January, so the chart draws every row
    CallRunVariantSimulation(FindVariantNode(node), true);
    ASSERT_EQ(v->VarData.ResultsValid, 1) << MessagePanelText().toStdString();
    ASSERT_EQ(v->VarData.StepsPerHour, 4);
    const auto &subs = Element().Data.Sections.front().SubLayers;
    const int n = static_cast<int>(subs.size());
    ASSERT_GE(n, 2);
    const kv::AdjHourTable *t = w->HourTable();
    ASSERT_NE(t, nullptr);
    auto *view = C<QTableView>(w, "transGrid");
    ASSERT_EQ(view->model()->columnCount(), 17 + n);
    EXPECT_EQ(view->model()->rowCount(), 2 + 4 * (v->VarData.HourCounter - 1) + 1);
    EXPECT_EQ(CellText(view, 0, 17), "Tlay.1");
    // "Copy table" carries the sublayer columns: every cell followed by a tab.
    const QStringList copied = w->resultPage->TableText(false).split("\r\n");
    ASSERT_GT(copied.size(), 4);
    EXPECT_TRUE(copied[2].startsWith("Simulation-Hour\tTime\t H/C\t H/C\tc,z12\t"));
    EXPECT_TRUE(copied[2].contains("\tQlayer\tTlay.1\t"));
    EXPECT_TRUE(copied[2].endsWith("\tTlay." + QString::number(n) + "\t"));
    EXPECT_EQ(copied[4].count('\t'), 17 + n);
    EXPECT_EQ(CellText(view, 2, 1), "01.01/00:00 ");
    EXPECT_EQ(CellText(view, 3, 1), "01.01/00:15 ");
    // A sublayer's cell is the run's stored temperature of the step the row shows.
    const int step = t->Step(5);
    ASSERT_GE(step, 0);
    EXPECT_EQ(CellText(view, 7, 17 + 1),
              QString::fromStdString(kv::FixedText(subs[1].TStore[step], 5, 1)));

    // The selector lists the sublayer columns; it shows once its item is ticked.
    auto *combo = C<QComboBox>(w, "combo_TQlayer");
    EXPECT_TRUE(combo->isHidden());
    ASSERT_EQ(combo->count(), n);
    EXPECT_EQ(combo->itemText(n - 1), "Tlay." + QString::number(n));
    QAction *tlay = C<QAction>(w, "MenuItemTQ11");
    ASSERT_TRUE(tlay->isEnabled());
    EXPECT_FALSE(tlay->isChecked());
    tlay->trigger();
    EXPECT_FALSE(combo->isHidden());
    combo->setCurrentIndex(1); // the second sublayer
    TResultChart *chart = w->transGraph;
    EXPECT_TRUE(chart->SeriesShown(13));
    QLineSeries *line = chart->Line(13);
    ASSERT_EQ(line->count(), t->DataRows());
    EXPECT_DOUBLE_EQ(line->at(0).y(), static_cast<double>(t->Value(0, kv::AdjColTz1)));
    EXPECT_DOUBLE_EQ(line->at(5).y(), static_cast<double>(subs[1].TStore[step]));
    // The legend off hides the selector with it.
    C<QAction>(w, "MenuItemLegend")->trigger();
    EXPECT_TRUE(combo->isHidden());
    C<QAction>(w, "MenuItemLegend")->trigger();
    EXPECT_FALSE(combo->isHidden());

    // The right axis off: the flows and couplings go, with their nine items.
    C<QAction>(w, "MenuItemTQrightAxis")->trigger();
    for (int i = 0; i <= 8; ++i)
        EXPECT_FALSE(chart->SeriesShown(i)) << i;
    for (int item : {13, 14, 0, 1, 2, 3, 4, 5, 6})
        EXPECT_FALSE(w->MenuItemTQ(item)->isEnabled()) << item;
    EXPECT_TRUE(chart->SeriesShown(9));
    EXPECT_TRUE(w->MenuItemTQ(7)->isEnabled());
    // The left axis off: its six items and the selector go too.
    C<QAction>(w, "MenuItemTQleftAxis")->trigger();
    for (int item : {7, 8, 9, 10, 11, 12})
        EXPECT_FALSE(w->MenuItemTQ(item)->isEnabled()) << item;
    for (int i = 9; i <= 15; ++i)
        EXPECT_FALSE(chart->SeriesShown(i)) << i;
    EXPECT_TRUE(combo->isHidden());
    // Both back: the ticked series return, the layer item while temperatures are kept.
    C<QAction>(w, "MenuItemTQleftAxis")->trigger();
    C<QAction>(w, "MenuItemTQrightAxis")->trigger();
    EXPECT_TRUE(w->MenuItemTQ(11)->isEnabled());
    EXPECT_TRUE(chart->SeriesShown(13));
    EXPECT_TRUE(chart->SeriesShown(0));
    EXPECT_FALSE(chart->SeriesShown(4)); // Qabs1 stays unticked
    EXPECT_FALSE(combo->isHidden());

    // The time cursor writes the values of its row into the titles.
    C<QScrollBar>(w, "scrollBarTime")->setValue(5);
    EXPECT_EQ(line->name(), "Tlay.2 :  " + CellText(view, 7, 18) + " °C");
    EXPECT_EQ(chart->Line(9)->name(), "Tz1 :    " + CellText(view, 7, 12) + " °C");
    // The menu keeps its captions.
    EXPECT_EQ(w->MenuItemTQ(7)->text(), "    Tz1      : air temperature zone 1");

    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
    ExpectEachResultViewShowsItsTitleBar(w);
    // The layer view steps through the table's rows: position 0 is the start state, zone 1's
    // air through the construction and zone 2's beyond it.
    C<QPushButton>(w, "bt_Result3")->click();
    EXPECT_EQ(C<QLabel>(w, "Panel30")->text(), " Layer-Temperatures ");
    EXPECT_TRUE(C<QLabel>(w, "Panel30")->isVisibleTo(C<QWidget>(w, "panel_transGraphS")));
    auto *steps = C<QScrollBar>(w, "scrollBar_ST");
    EXPECT_EQ(steps->maximum(), t->DataRows() - 1);
    steps->setValue(1);
    steps->setValue(0);
    EXPECT_EQ(C<QLabel>(w, "lb_Time")->text(), "01.01.");
    EXPECT_EQ(C<QLabel>(w, "lb_BigTime")->text(), "00:00 ");
    auto *profile =
        qobject_cast<QLineSeries *>(C<QChartView>(w, "transGraphS")->chart()->series().at(3));
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->count(), 2 + (2 * n - 1) + 2);
    const double tz1 = CellText(view, 2, 12).toDouble(), tz2 = CellText(view, 2, 15).toDouble();
    for (int k = 0; k + 2 < profile->count(); ++k)
        EXPECT_DOUBLE_EQ(profile->at(k).y(), tz1) << k;
    EXPECT_DOUBLE_EQ(profile->at(profile->count() - 1).y(), tz2);
    EXPECT_DOUBLE_EQ(profile->at(0).x(), -0.1);
    // Row 7 of the table is position 5, read back from the row's texts.
    steps->setValue(5);
    EXPECT_DOUBLE_EQ(profile->at(1).y(), CellText(view, 7, 13).toDouble());
    EXPECT_DOUBLE_EQ(profile->at(2).y(), CellText(view, 7, 17).toDouble());
}

TEST_F(AdjEditor, TheChartMenuHoldsTheGroupsUnderTheirAxesAndARefreshResetsThem) {
    TFormBTAdj *w = Open();
    CallRunVariantSimulation(FindVariantNode(node), true);
    ASSERT_EQ(FindVariantData(node)->VarData.ResultsValid, 1);
    QStringList order;
    for (QAction *a : w->findChild<QMenu *>("ChartPopup")->actions())
        if (!a->objectName().isEmpty())
            order << a->objectName();
    // The second zone's flags follow the item of the first and have none of their own.
    const QStringList expected = {
        "ChartSettings1",   "mi_Background", "MenuItemLegend",      "MenuItemTQleftAxis",
        "MenuItemTQ7",      "MenuItemTQ8",   "MenuItemTQ11",        "MenuItemTQ9",
        "MenuItemTQ10",     "MenuItemTQ12",  "MenuItemTQrightAxis", "MenuItemTQ13",
        "MenuItemTQ14",     "MenuItemTQ0",   "MenuItemTQ1",         "MenuItemTQ2",
        "MenuItemTQ3",      "MenuItemTQ4",   "MenuItemTQ5",         "MenuItemTQ6",
        "MenuItemTQValues", "CopyClipboard"};
    EXPECT_EQ(order, expected);
    // Without kept layer temperatures the layer item is off and the selector empty.
    EXPECT_FALSE(w->MenuItemTQ(11)->isEnabled());
    EXPECT_EQ(C<QComboBox>(w, "combo_TQlayer")->count(), 0);
    TResultChart *chart = w->transGraph;
    EXPECT_EQ(chart->Line(1)->name(), "c 2-1 : ");
    EXPECT_EQ(chart->SeriesSide(1), TResultChart::Side::Right);
    EXPECT_EQ(chart->SeriesSide(9), TResultChart::Side::Left);
    // One item switches both zones' flags.
    w->MenuItemTQ(12)->trigger();
    EXPECT_TRUE(chart->SeriesShown(14));
    EXPECT_TRUE(chart->SeriesShown(15));
    EXPECT_EQ(chart->Line(14)->count(), w->HourTable()->DataRows());
    w->MenuItemTQ(2)->trigger();
    C<QAction>(w, "MenuItemTQrightAxis")->trigger();
    // A refresh brings back the defaults.
    w->ShowResults();
    EXPECT_TRUE(C<QAction>(w, "MenuItemTQrightAxis")->isChecked());
    EXPECT_TRUE(chart->SeriesShown(0));
    EXPECT_FALSE(chart->SeriesShown(4));
    EXPECT_FALSE(chart->SeriesShown(14));
    EXPECT_FALSE(chart->SeriesShown(15));
    EXPECT_TRUE(chart->SeriesShown(12));

    // The table: its legend by its button, closed by a click into the table; a picked row moves
    // the cursor, whose position the other result pages share.
    C<QPushButton>(w, "bt_Result2")->click();
    auto *legendButton = C<QPushButton>(w, "chk_Legende");
    auto *legend = C<QWidget>(w, "panel_Legende");
    EXPECT_TRUE(legendButton->isVisibleTo(w->resultPage));
    legendButton->click();
    EXPECT_FALSE(legend->isHidden());
    auto *view = C<QTableView>(w, "transGrid");
    view->setCurrentIndex(view->model()->index(5, 4));
    EXPECT_EQ(C<QScrollBar>(w, "scrollBarTime")->value(), 3);
    EXPECT_EQ(kv::Shared().lb_Loop, "3");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 2)).center());
    EXPECT_TRUE(legend->isHidden());
    EXPECT_EQ(legendButton->text(), "?");
    C<QPushButton>(w, "bt_Result1")->click();
    EXPECT_FALSE(legendButton->isVisibleTo(w->resultPage));
    kv::Shared().lb_Loop = "7";
    emit chart->doubleClicked();
    EXPECT_EQ(C<QScrollBar>(w, "scrollBarTime")->value(), 7);

    // "y" on the time slider steps the axes: left only, right only, both, left only.
    auto *slider = C<QScrollBar>(w, "scrollBarTime");
    const std::pair<bool, bool> cycle[] = {
        {true, false}, {false, true}, {true, true}, {true, false}};
    for (const auto &[left, right] : cycle) {
        QTest::keyClick(slider, Qt::Key_Y);
        EXPECT_EQ(chart->AxisShown(TResultChart::Side::Left), left);
        EXPECT_EQ(chart->AxisShown(TResultChart::Side::Right), right);
    }
    // The slider spans the whole time axis, and past its last row shows the last row.
    const int rows = w->HourTable()->DataRows();
    EXPECT_GE(slider->maximum(), rows - 1);
    slider->setValue(slider->maximum());
    EXPECT_EQ(chart->Cursor(), static_cast<qreal>(w->HourTable()->X(rows - 1)));
    // "1" zooms to 49 hours around the cursor; the slider's range then follows the shown part.
    slider->setValue(30);
    QTest::keyClick(slider, Qt::Key_1);
    EXPECT_NEAR(chart->RangeTo() - chart->RangeFrom(), 49.0 / 24, 1e-6);
    slider->setValue(31);
    EXPECT_LE(slider->maximum() - slider->minimum(), 52);
    EXPECT_GE(slider->maximum() - slider->minimum(), 49);
    EXPECT_EQ(slider->value(), 31);
}

TEST_F(AdjEditor, TheTableMenuEvaluatesBothZonesFlagsAndCopiesHourlyMeans) {
    TFormBTAdj *w = Open();
    // The heated box as zone 2, so that the second flag column holds heating flags.
    C<QComboBox>(w, "combo_Zone1")->setCurrentIndex(1);
    C<QComboBox>(w, "combo_Zone2")->setCurrentIndex(0);
    C<QPushButton>(w, "btnUebernehmen")->click();
    TVariantData *v = FindVariantData(node);
    v->TSTEP = 2;
    v->STOPM = 0;
    CallRunVariantSimulation(FindVariantNode(node), true);
    ASSERT_EQ(v->VarData.ResultsValid, 1) << MessagePanelText().toStdString();
    auto *view = C<QTableView>(w, "transGrid");
    auto *menu = C<QMenu>(w, "ZAcopyGrid_TQ");
    auto openOn = [&](int column) {
        emit view->customContextMenuRequested(
            view->visualRect(view->model()->index(3, column)).center());
        menu->hide();
    };
    QAction *sumPositive = C<QAction>(w, "mi_SumPositive");
    openOn(3);
    EXPECT_EQ(sumPositive->text(), "Sum of all heating flags (H)");
    EXPECT_EQ(C<QAction>(w, "mi_SumNegative")->text(), "Sum of all cooling flags (C)");
    for (const char *name :
         {"mi_MeanVal", "mi_MeanPositive", "mi_MeanNegative", "mi_Max", "mi_Min"})
        EXPECT_FALSE(C<QAction>(w, name)->isEnabled()) << name;
    EXPECT_FALSE(C<QAction>(w, "MenuItem6")->isVisible());
    int heated = 0;
    for (int r = 2; r < view->model()->rowCount(); ++r)
        heated += CellText(view, r, 3) == "H" ? 1 : 0;
    ASSERT_GT(heated, 0);
    ui.Clear();
    sumPositive->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Sum of all heating flags (H):  " + std::to_string(heated) + ".00");

    openOn(5);
    EXPECT_EQ(sumPositive->text(), "Sum of all positive column data");
    EXPECT_TRUE(C<QAction>(w, "mi_Max")->isEnabled());
    // Hourly means of zone 1's air: the title lines, then one mean of each hour's four steps.
    openOn(12);
    QAction *means = C<QAction>(w, "MenuItem6");
    ASSERT_TRUE(means->isVisible());
    means->trigger();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines[0], "Tz1");
    EXPECT_EQ(lines[1], "[°C]");
    Real sum = 0;
    for (int r = 1; r <= 4; ++r)
        sum += w->HourTable()->Value(r, kv::AdjColTz1);
    EXPECT_EQ(lines[2].toStdString(), kv::FixedText(sum / 4, 10, 2));
    EXPECT_EQ(lines.size() - 3, v->VarData.HourCounter - 1); // complete hours after the start
}

TEST_F(AdjEditor, TheZoneCaptionsNameBothZonesOverTheChartAndTheTableOnly) {
    TFormBTAdj *w = Open();
    auto *z1 = C<QLabel>(w, "lb_nameZ1");
    auto *z2 = C<QLabel>(w, "lb_nameZ2");
    EXPECT_EQ(z1->text(), "Zone z1 : " + C<QComboBox>(w, "combo_Zone1")->currentText());
    EXPECT_EQ(z2->text(), "Zone z2 : " + C<QComboBox>(w, "combo_Zone2")->currentText());
    C<QComboBox>(w, "combo_Zone1")->setCurrentIndex(1);
    EXPECT_EQ(z1->text(), "Zone z1 : " + C<QComboBox>(w, "combo_Zone1")->itemText(1));
    QWidget *results = C<QWidget>(w, "bt_Result1")->parentWidget();
    for (const auto &[button, shown] :
         {std::pair{"bt_Result1", true}, std::pair{"bt_Result3", false},
          std::pair{"bt_Result2", true}}) {
        C<QPushButton>(w, button)->click();
        EXPECT_EQ(z1->isVisibleTo(results), shown) << button;
        EXPECT_EQ(z2->isVisibleTo(results), shown) << button;
    }
}

// A number field under its key filter edits as any text field: select all, delete, backspace over
// a selection, typing and pasting over a selection; the filter judges the text left behind.
TEST_F(AdjEditor, NumberFieldsEditAsAnyTextFieldUnderTheirKeyFilter) {
    TFormBTAdj *w = Open();
    auto *f = C<QLineEdit>(w, "edit_mflow12"); // digits and '.', at most nine characters
    const QString full = "123.45678";
    enum class Step {
        SelectAllType7,
        SelectAllDelete,
        BackspaceOverFirst3,
        Type9OverFirst3,
        PasteOverAll,
        TypeLetter,
        TypeInFull
    };
    const struct {
        Step step;
        const char *clipboard;
        const char *result;
    } cases[] = {{Step::SelectAllType7, "", "7"},
                 {Step::SelectAllDelete, "", ""},
                 {Step::BackspaceOverFirst3, "", ".45678"},
                 {Step::Type9OverFirst3, "", "9.45678"},
                 {Step::PasteOverAll, "4,5", "4.5"},              // ',' becomes '.'
                 {Step::PasteOverAll, "4 kg", "123.45678"},       // no number: refused whole
                 {Step::PasteOverAll, "1234567890", "123.45678"}, // ten characters
                 {Step::TypeLetter, "", "123.45678"},
                 {Step::TypeInFull, "", "123.45678"}};
    for (const auto &c : cases) {
        f->setText(full);
        f->setCursorPosition(full.size());
        QApplication::clipboard()->setText(c.clipboard);
        switch (c.step) {
        case Step::SelectAllType7:
            QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(f, Qt::Key_7);
            break;
        case Step::SelectAllDelete:
            QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(f, Qt::Key_Delete);
            break;
        case Step::BackspaceOverFirst3:
            f->setSelection(0, 3);
            QTest::keyClick(f, Qt::Key_Backspace);
            break;
        case Step::Type9OverFirst3:
            f->setSelection(0, 3);
            QTest::keyClick(f, Qt::Key_9);
            break;
        case Step::PasteOverAll:
            QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
            break;
        case Step::TypeLetter:
            QTest::keyClick(f, Qt::Key_X);
            break;
        case Step::TypeInFull:
            QTest::keyClick(f, Qt::Key_1);
            break;
        }
        EXPECT_EQ(f->text().toStdString(), c.result)
            << static_cast<int>(c.step) << " " << c.clipboard;
    }
    EXPECT_TRUE(!C<QPushButton>(w, "btnUebernehmen")->isHidden());
}

// Coupling columns the lists cannot offer (no external file in use, or one with fewer columns)
// come back unchanged from an OK that changed something else.
TEST_F(AdjEditor, StoredCouplingColumnsTheListsCannotOfferSurviveOk) {
    for (int columns : {0, 1, 3}) {
        SCOPED_TRACE(columns);
        TVariantData *v = FindVariantData(node);
        v->VarData.ExtFileInUse = columns > 0 ? 1 : 0;
        v->VarData.ExtColumnCount = columns;
        for (int i = 0; i < 3; ++i)
            v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)] = std::string(1, 'A' + i);
        Element().CFILE12 = 2;
        Element().CFILE21 = 1;
        TFormBTAdj *w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(C<QComboBox>(w, "combo_extFile12")->currentText().toStdString(),
                  columns == 3 ? "C" : "Column 3   (not in external file)");
        QTest::keyClicks(C<QLineEdit>(w, "editComm"), "x");
        C<QPushButton>(w, "btnUebernehmen")->click();
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        EXPECT_EQ(Element().CFILE12, 2);
        EXPECT_EQ(Element().CFILE21, 1);
        w->btnCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui.Clear();
    }
}

// A refresh shows the chosen layer's external-file state anew, as the other layered editors do:
// a variant that lost its file names it at once.
TEST_F(AdjEditor, ARefreshShowsTheChosenLayersExternalFileState) {
    TVariantData *v = FindVariantData(node);
    ASSERT_NE(v, nullptr);
    v->VarData.ExtFileInUse = 1;
    v->VarData.ExtColumnCount = 3;
    for (int i = 0; i < 3; ++i)
        v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)] = std::string(1, 'A' + i);
    Element().Walls[0].Layers[0].TLay = "1";
    Element().Walls[0].Layers[0].ColExtFile_H = "2";
    Element().Walls[0].Layers[0].ColExtFile_C = "2";
    TFormBTAdj *w = Open();
    ASSERT_NE(w, nullptr);
    w->ShowLayerSettings(1);
    auto *label = C<QLabel>(w, "lb_extFileGain");
    EXPECT_EQ(label->text().toStdString(), "Column external file:");
    v->VarData.ExtFileInUse = 0;
    v->VarData.ExtColumnCount = 0;
    w->RefreshData();
    QApplication::processEvents();
    EXPECT_EQ(label->text().toStdString(), "EXTERNAL FILE:");
    w->ShowLayerSettings(1);
    EXPECT_EQ(label->text().toStdString(), "No external file");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

} // namespace

// The ground element's editor driven offscreen through its controls, with the tree's element as
// the judge of what was taken over.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>
#include <map>

#include "MainTestFixture.h"
#include "core/engine/Weekdays.h"
#include "core/ground/GroundHourResults.h"
#include "core/inner/InnerElement.h"
#include "core/libraries/WallLibrary.h"
#include "core/results/ResultTable.h"
#include "core/run/RunVariant.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "gui/ChartAxes.h"
#include "gui/ground/ErdBTForm.h"
#include "gui/inner/InnenBTForm.h"
#include "gui/layers/LayerGrid.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"

using maintest::MainFixture;

namespace {

struct GroundEditor : MainFixture {
    kv::TreeNode *folder = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterErdBTForm();
        kv::InstallRunEntry();
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
            (std::filesystem::path(KV_TEST_DATA) / "engine/box.kvd").string())));
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!folder && dynamic_cast<TVarFolder_ErdBT *>(NodeElement(n)))
                folder = n;
        ASSERT_NE(folder, nullptr);
        Paste(1);
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(ErdBTEditorClass, {});
        kv::RegisterEditorFactory(InnenBTEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    // Ground elements of the default block pasted into the zone's folder.
    void Paste(int n) {
        TTextList block;
        TData_ErdBT().WriteToList(block, 0);
        block.erase(block.begin());
        for (int k = 0; k < n; ++k)
            TData_ErdBT().PasteFromList("", folder, block);
        for (std::size_t i = 0; i < folder->Count(); ++i)
            Element(static_cast<int>(i)).Calculate(folder->Item(i));
    }
    kv::TreeNode *ElementNode(int i = 0) { return folder->Item(static_cast<std::size_t>(i)); }
    TData_ErdBT &Element(int i = 0) {
        return *dynamic_cast<TData_ErdBT *>(NodeElement(ElementNode(i)));
    }
    TForm_ErdBT *Open(int i = 0) {
        Tree()->Commands().TVDblClick(ElementNode(i));
        auto *w = dynamic_cast<TForm_ErdBT *>(dynamic_cast<TEditorBase *>(Element(i).Editor));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void TypeCell(TForm_ErdBT *w, int row, int column, const QString &text) {
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        // The editor of an earlier cell goes first, so that the search finds this cell's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TLayerGrid *g = w->Grid();
        g->setCurrentCell(row, column);
        g->editItem(g->item(row, column));
        auto *editor = g->findChild<QLineEdit *>("gridSchichtenEditor");
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(GroundEditor, OpensFromTheTreeUnchanged) {
    TForm_ErdBT *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ErdBTFormCount, 1);
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(C<QLineEdit>(w, "edit_Name")->text().toStdString(), Element().BTNAME);
    EXPECT_EQ(C<QComboBox>(w, "combo_BoundTemp")->currentIndex(), Element().BOUND);
    EXPECT_EQ(C<QLabel>(w, "label_BereichID_BP")->text(), "1 / 1");
    EXPECT_EQ(C<QComboBox>(w, "combo_BoundaryBT")->count(), 1);
}

// The general page at the window's smallest size: the element's fields and the boundary's panels
// stand one above the other and the page scrolls, rather than squeeze the fields into lines or
// cut their values; a wide window has them side by side.
TEST_F(GroundEditor, GeneralPageKeepsItsFieldsWholeInASmallWindow) {
    TForm_ErdBT *w = Open();
    C<QComboBox>(w, "combo_BoundTemp")->setCurrentIndex(BoundIsoBasementFloor);
    auto top = [w](const char *name) { return C<QWidget>(w, name)->mapTo(w, QPoint()).y(); };
    for (const QSize size : {QSize(716, 528), QSize(1250, 800)}) {
        w->SubWindow()->resize(size);
        QApplication::processEvents();
        for (const char *name : {"edit_Name", "editBereichA", "edit_Tmean", "edit_kGround"}) {
            auto *field = C<QLineEdit>(w, name);
            EXPECT_GE(field->height(), field->sizeHint().height()) << name;
            EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()))
                << name;
        }
        const bool sideBySide = size.width() > 1000;
        EXPECT_EQ(top("combo_BoundTemp") < top("editComm"), sideBySide) << size.width();
    }
}

TEST_F(GroundEditor, ThicknessTypedAndOkChangeTheLayerAndU) {
    TForm_ErdBT *w = Open();
    const Real u0 = Element().Data.U;
    const std::string before = Element().Walls[0].Layers[0].d;
    TypeCell(w, 2, 1, "0.5");
    EXPECT_TRUE(OkShown(w));
    EXPECT_EQ(Element().Walls[0].Layers[0].d, before); // nothing taken over yet
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(Element().Walls[0].Layers[0].d, "0.5");
    EXPECT_NE(static_cast<double>(Element().Data.U), static_cast<double>(u0));
    EXPECT_TRUE(Tree()->Tree().Modified());
}

TEST_F(GroundEditor, InvalidValueListsItsMessageAndTakesNothing) {
    TForm_ErdBT *w = Open();
    const std::string hsi = Element().HSI, name = Element().BTNAME;
    C<QLineEdit>(w, "editHci")->setText("0");
    C<QLineEdit>(w, "edit_Name")->setText("Renamed");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title.rfind("Form: ", 0), 0u) << ui.Boxes.back().Title;
    EXPECT_NE(ui.Boxes.back().Text.find("Error Input Dialog"), std::string::npos);
    EXPECT_EQ(Element().HSI, hsi);
    EXPECT_EQ(Element().BTNAME, name);
    EXPECT_TRUE(OkShown(w));
    EXPECT_EQ(C<QLineEdit>(w, "editHci")->text(), "0"); // what was typed stays
}

TEST_F(GroundEditor, AFifthEditorIsRefused) {
    Paste(4);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(Open(i), nullptr);
    EXPECT_EQ(ErdBTFormCount, 4);
    ui.Clear();
    Tree()->Commands().TVDblClick(ElementNode(4));
    EXPECT_EQ(Element(4).Editor, nullptr);
    EXPECT_EQ(ErdBTFormCount, 4);
}

TEST_F(GroundEditor, CloseQuestionYesNoAndCancel) {
    struct Case {
        kv::MsgAnswer answer;
        bool closed;
        bool taken;
    };
    const std::string name = Element().BTNAME;
    const Case cases[] = {{kv::MsgAnswer::Cancel, false, false},
                          {kv::MsgAnswer::No, true, false},
                          {kv::MsgAnswer::Yes, true, true}};
    for (const Case &c : cases) {
        TForm_ErdBT *w = Open();
        C<QLineEdit>(w, "edit_Name")->setText("Taken");
        ui.Clear();
        ui.Script({c.answer});
        w->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::YesNoCancel);
        // The name as the window last composed it for the tree (before the typed one is taken).
        EXPECT_EQ(ui.Boxes[0].Title, name);
        EXPECT_EQ(ui.Boxes[0].Icon, kv::MsgIcon::Question);
        EXPECT_EQ(ui.Boxes[0].Text,
                  "Form-data has been changed.\r\n\nAccept modified data ?\r\n\n");
        EXPECT_EQ(Element().Editor == nullptr, c.closed);
        EXPECT_EQ(Element().BTNAME, c.taken ? "Taken" : name);
        if (!c.closed) {
            C<QPushButton>(w, "btnCancel")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(Element().Editor, nullptr);
        }
    }
    EXPECT_EQ(ErdBTFormCount, 0);
}

TEST_F(GroundEditor, BoundaryKindPanelAndNotes) {
    TForm_ErdBT *w = Open();
    auto *kinds = C<QComboBox>(w, "combo_BoundTemp");
    // Kind 11 is not offered: the note, and kind 10 instead.
    kinds->setCurrentIndex(11);
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title, "NOTE");
    EXPECT_EQ(kinds->currentIndex(), 10);
    EXPECT_TRUE(C<QWidget>(w, "panel_Tgroundplate1")->isVisibleTo(w));
    EXPECT_TRUE(OkShown(w));
    // Kind 3 with a coefficient above 100 asks to check it.
    kinds->setCurrentIndex(3);
    auto *check = C<QLabel>(w, "lb_CheckHcb");
    C<QLineEdit>(w, "editHce")->setText("50");
    EXPECT_FALSE(check->isVisibleTo(w));
    C<QLineEdit>(w, "editHce")->setText("150");
    EXPECT_TRUE(check->isVisibleTo(w));
    // Kind 12 names the linked element in the tree name.
    kinds->setCurrentIndex(12);
    EXPECT_TRUE(C<QLineEdit>(w, "edit_TreeName")->text().contains(" -> linked with <"));
    EXPECT_EQ(C<QLineEdit>(w, "editHce")->text(), "1000");
}

TEST_F(GroundEditor, RunFillsTheHourTableAndTheChartWithTheStoredRows) {
    TForm_ErdBT *w = Open();
    C<QLineEdit>(w, "editBereichA")->setText("2*5");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(C<QLabel>(w, "labelACalc")->text(), "10.00");
    CallRunVariantSimulation(FindVariantNode(ElementNode()), true);
    TVariantData *v = FindVariantData(ElementNode());
    ASSERT_EQ(v->VarData.ResultsValid, 1) << MessagePanelText().toStdString();
    ASSERT_EQ(v->VarData.StepsPerHour, 1);
    const kv::GroundHourTable *t = w->HourTable();
    ASSERT_NE(t, nullptr);
    const S_Var_BT_ErdBT &r = Element().Data;
    ASSERT_GT(r.QsiSeries.size(), 0u);
    // The start state and one row per stored step.
    EXPECT_EQ(t->DataRows(), static_cast<int>(r.QsiSeries.size()) + 1);
    EXPECT_EQ(C<QTableView>(w, "transGrid")->model()->rowCount(), t->Rows());
    EXPECT_EQ(t->Columns(), 11);
    EXPECT_EQ(t->Cell(2, 1), "01.01/00:00 ");
    EXPECT_EQ(t->Cell(3, 1), "01.01/01:00 ");
    // Row 1 by hand: the flow from the face into the zone over the element's area, the zone
    // air after the first step and the outdoor air standing at 01:00 (hour index 0).
    const TData_Zone *zone = FindZoneOfNode(ElementNode());
    ASSERT_NE(zone, nullptr);
    const std::vector<Real> &tz =
        kv::ZoneRealSeries(zone->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz);
    const Real h = v->VarData.LongWaveInside ? r.HSI : r.HSI + v->VarData.Hri;
    EXPECT_EQ(t->Cell(3, kv::GroundColQsi), kv::FixedText(10 * h * (r.TsiSeries[0] - tz[1]), 8, 1));
    EXPECT_EQ(t->Cell(3, kv::GroundColTz), kv::FixedText(tz[1], 5, 2));
    EXPECT_EQ(t->Cell(3, kv::GroundColTe), kv::FixedText(v->VarData.Climate[0].Te, 5, 1));
    EXPECT_EQ(t->Cell(2, kv::GroundColTsi), kv::FixedText(tz[0], 5, 1));

    // The chart: one point per row in the series a refresh draws, its items ticked alike.
    auto *chart = C<TResultChart>(w, "transGraph");
    ASSERT_EQ(chart->SeriesCount(), kv::GroundChartSeriesCount);
    EXPECT_EQ(chart->Line(0)->count(), t->DataRows());
    // A series a refresh leaves undrawn is filled when its item is ticked.
    EXPECT_EQ(chart->Line(kv::GroundFlagSeries)->count(), 0);
    w->MenuItemTQ(9)->trigger();
    EXPECT_EQ(chart->Line(kv::GroundFlagSeries)->count(), t->DataRows());
    w->MenuItemTQ(9)->trigger();
    EXPECT_EQ(chart->Line(0)->name(), "Qsi :  ");
    const bool ticked[] = {true, false, false, true, false, false, true, true, false, false};
    for (int n = 0; n < kv::GroundChartSeriesCount; ++n) {
        QAction *item = w->MenuItemTQ(n);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->objectName(), "MenuItemTQ" + QString::number(n));
        EXPECT_EQ(item->isChecked(), ticked[n]) << n;
    }
    EXPECT_EQ(w->MenuItemTQ(6)->text(), "    Tb       : boundary air temperature");
    EXPECT_TRUE(chart->SeriesVisible(6));
    EXPECT_EQ(chart->SeriesSide(0), TResultChart::Side::Right);
    EXPECT_EQ(chart->SeriesSide(7), TResultChart::Side::Left);
    // Without kept layer temperatures the layer item is greyed and its selector empty.
    EXPECT_FALSE(w->MenuItemTQ(8)->isEnabled());
    EXPECT_EQ(w->combo_TQlayer->count(), 0);
    EXPECT_FALSE(w->combo_TQlayer->isVisibleTo(w));
    // The menu in its order under its axis items.
    QStringList order;
    for (QAction *a : chart->Popup()->actions())
        if (!a->isSeparator())
            order << a->objectName();
    EXPECT_EQ(order.join(","), "ChartSettings1,mi_Background,MenuItemLegend,MenuItemTQleftAxis,"
                               "MenuItemTQ3,MenuItemTQ4,MenuItemTQ8,MenuItemTQ5,MenuItemTQ6,"
                               "MenuItemTQ7,MenuItemTQ9,MenuItemTQrightAxis,MenuItemTQ0,"
                               "MenuItemTQ1,MenuItemTQ2,MenuItemTQValues,CopyClipboard");

    // The cursor titles the series with the row's cells and the time axis with its hour.
    C<QScrollBar>(w, "scrollBarTime")->setValue(1);
    EXPECT_EQ(chart->Line(3)->name(), "Tz :   " + QString::fromStdString(t->Cell(3, 5)) + " °C");
    EXPECT_EQ(chart->Line(7)->name(), "Te :   " + QString::fromStdString(t->Cell(3, 9)) + " °C");
    // The cursor names the weekday of the row's hour and the row's time.
    const std::string weekday = kv::WeekdayTextAt(v->VarData.WeekdayTexts.Values(), 1);
    EXPECT_FALSE(weekday.empty());
    EXPECT_EQ(chart->CursorSeries()->pointLabelsFormat(),
              QString::fromStdString(weekday + " 01.01/01:00 "));
    EXPECT_EQ(chart->chart()->axes(Qt::Horizontal).value(0)->titleText(), "TIME   (Loop: 1.00)");
    const QString flag = QString::fromStdString(t->Cell(3, 2));
    EXPECT_EQ(chart->Line(9)->name(), flag == "H" ? "Heating " : flag == "C" ? "Cooling " : "-");

    // The table's legend opens from its switch and closes with a click on the table.
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
    C<QPushButton>(w, "bt_Result2")->click();
    auto *legend = C<QPushButton>(w, "chk_Legende");
    auto *panel = C<QWidget>(w, "panel_Legende");
    EXPECT_FALSE(panel->isVisibleTo(w));
    legend->click();
    EXPECT_EQ(legend->text(), "X");
    EXPECT_TRUE(panel->isVisibleTo(w));
    auto *view = C<QTableView>(w, "transGrid");
    emit view->clicked(view->model()->index(5, 5));
    EXPECT_EQ(legend->text(), "?");
    EXPECT_FALSE(panel->isVisibleTo(w));
}

TEST_F(GroundEditor, TransferToMarkedElementsKeepsEachTargetsIdentity) {
    Paste(1);
    TForm_ErdBT *w = Open(0);
    auto *transfer = C<QPushButton>(w, "btnUebernehmenAll");
    transfer->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "No element selected !");

    TypeCell(w, 2, 1, "0.37");
    ui.Clear();
    transfer->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Data in form not updated ! \r\n\r\n Press <Accept> before using this option");
    C<QPushButton>(w, "btnUebernehmen")->click();

    TData_ErdBT &target = Element(1);
    target.NAME = target.BTNAME = "Target";
    target.Walls[0].AREA = "7";
    target.HSE = "3.3";
    target.SetMark();
    ui.Clear();
    transfer->click();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(target.Walls[0].Layers[0].d, "0.37");
    EXPECT_EQ(target.Walls[0].AREA, "7");
    EXPECT_EQ(target.NAME, "Target");
    EXPECT_EQ(target.HSE, Element(0).HSE);
    EXPECT_TRUE(target.IsMarked());
    // Recalculated: its record holds its own area with the new layer.
    EXPECT_EQ(static_cast<double>(target.Data.Area), 7.0);

    // A locked target with no editor is counted and left alone.
    target.Walls[0].Layers[0].d = "0.2";
    target.Lock();
    transfer->click();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(target.Walls[0].Layers[0].d, "0.2");
}

TEST_F(GroundEditor, PresetButtonsAndIdenticalConditionsSwitchOffLayerSources) {
    TForm_ErdBT *w = Open();
    struct Case {
        const char *button, *hci, *hce;
    };
    C<QLineEdit>(w, "editHci")->setText("1.1");
    C<QLineEdit>(w, "editHce")->setText("2.2");
    for (const Case &c : {Case{"btn_hci1", "2.5", "2.2"}, Case{"btn_hce1", "2.5", "2.5"},
                          Case{"btn_hce2", "2.5", "100.0"}, Case{"btn_hci3", "0.7", "0.7"},
                          Case{"btn_hci2", "5.0", "5.0"}}) {
        C<QPushButton>(w, "btn_Info_hc")->click();
        C<QPushButton>(w, c.button)->click();
        EXPECT_EQ(C<QLineEdit>(w, "editHci")->text(), c.hci) << c.button;
        EXPECT_EQ(C<QLineEdit>(w, "editHce")->text(), c.hce) << c.button;
        EXPECT_FALSE(C<QWidget>(w, "panel_Info_hc")->isVisibleTo(w));
    }
    C<QPushButton>(w, "btn_Fx035")->click();
    EXPECT_EQ(C<QLineEdit>(w, "edit_Fx")->text(), "0.35");
    EXPECT_TRUE(OkShown(w));

    // A layer with gains, then identical conditions on both faces: the note, and type 0 again.
    EXPECT_FALSE(C<TRadioGroup>(w, "rg_LayerType")->isEnabled()); // the default is kind 4
    C<QComboBox>(w, "combo_BoundTemp")->setCurrentIndex(3);
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    TLayerGrid *g = w->Grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 1)).center());
    ASSERT_EQ(C<QLabel>(w, "lb_SelLayerNo")->text(), "1");
    C<TRadioGroup>(w, "rg_LayerType")->Button(1)->click();
    EXPECT_TRUE(C<QWidget>(w, "panel_SetGain")->isVisibleTo(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().Walls[0].Layers[0].TLay, "1");
    ui.Clear();
    C<QComboBox>(w, "combo_BoundTemp")->setCurrentIndex(4);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_FALSE(C<TRadioGroup>(w, "rg_LayerType")->isEnabled());
    auto *warning = C<QLabel>(w, "lb_WarningBoundaryIdentical");
    EXPECT_FALSE(warning->isHidden());
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().BOUND, 4);
    EXPECT_EQ(Element().Walls[0].Layers[0].TLay, "0");
    // Any press in the grid puts the warning away.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 0)).center());
    EXPECT_TRUE(warning->isHidden());
}

TEST_F(GroundEditor, ALibraryMaterialChangesTheLayerOnlyFromTheConstructionPage) {
    TForm_ErdBT *w = Open();
    TLayerGrid *g = w->Grid();
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 1)).center());
    TSchicht concrete = Element().Walls[0].Layers[0];
    concrete.Name = "Concrete";
    concrete.Conductivity = "2.0";
    for (int page : {2, 0, 1}) {
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(page);
        w->ApplyMaterialToLayer(concrete);
        EXPECT_EQ(g->Text(1, 1) == "Concrete", page == 1) << page;
    }
}

TEST_F(GroundEditor, TheWheelNeverReachesTheLayerGrid) {
    TForm_ErdBT *w = Open();
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    TLayerGrid *g = w->Grid();
    QWheelEvent wheel(QPointF(5, 5), g->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(QCoreApplication::sendEvent(g->viewport(), &wheel));
    EXPECT_FALSE(OkShown(w));
}

TEST_F(GroundEditor, AFirstLayerTypedGetsItsDivisionsAndTheSumRuleHolds) {
    TForm_ErdBT *w = Open();
    C<QLineEdit>(w, "editHci")->setText("2.5");
    // 0.2 m of concrete at hc 2.5 and a step of 60 minutes.
    TLayerGrid *g = w->Grid();
    TypeCell(w, 2, 1, "0.2");
    TypeCell(w, 3, 1, "2.0");
    TypeCell(w, 4, 1, "2400");
    TypeCell(w, 5, 1, "1000");
    ASSERT_EQ(g->Text(1, 2), "0.2");
    ASSERT_EQ(g->Text(1, 3), "2.0");
    ASSERT_EQ(g->Text(1, 4), "2400");
    ASSERT_EQ(g->Text(1, 5), "1000");
    EXPECT_EQ(g->Text(1, 6), "6");
    // Fewer than three sublayers in all are raised (the 100-maximum: the core rule's table).
    ASSERT_EQ(g->columnCount(), 2);
    TypeCell(w, 6, 1, "1");
    EXPECT_EQ(g->Text(1, 6), "3");
    EXPECT_TRUE(OkShown(w));
}

TEST_F(GroundEditor, KeptLayerTemperaturesGiveTheProfileViewAfterAFourStepRun) {
    TForm_ErdBT *w = Open();
    EXPECT_FALSE(C<QPushButton>(w, "bt_Result3")->isVisibleTo(w));
    C<QLineEdit>(w, "editBereichA")->setText("10");
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    C<QPushButton>(w, "btn_StoreLayerTemp0")->click(); // taken over at once
    EXPECT_EQ(Element().SaveSchichtTemp, 1);
    TVariantData *v = FindVariantData(ElementNode());
    v->TSTEP = 2; // 15 minutes
    CallRunVariantSimulation(FindVariantNode(ElementNode()), true);
    ASSERT_EQ(v->VarData.ResultsValid, 1) << MessagePanelText().toStdString();
    ASSERT_EQ(v->VarData.StepsPerHour, 4);
    const std::size_t steps = Element().Data.QsiSeries.size();
    ASSERT_GT(steps, 0u);
    const kv::GroundHourTable *t = w->HourTable();
    EXPECT_EQ(t->DataRows(), static_cast<int>(steps) + 1);
    EXPECT_EQ(C<QTableView>(w, "transGrid")->model()->rowCount(), t->Rows());
    C<QScrollBar>(w, "scrollBarTime")->setValue(4);
    EXPECT_EQ(C<QLabel>(w, "lb_Loop")->text(), "01.01/01:00 ");
    // The sublayer columns and their selector, offered now that the element keeps them.
    const int subCount = static_cast<int>(Element().Data.Sections.front().SubLayers.size());
    EXPECT_EQ(t->Columns(), 11 + subCount);
    EXPECT_EQ(t->Cell(0, 11), "Tlay.1");
    EXPECT_EQ(w->combo_TQlayer->count(), subCount);
    EXPECT_TRUE(w->MenuItemTQ(8)->isEnabled());
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
    C<QPushButton>(w, "bt_Result1")->click();
    w->MenuItemTQ(8)->trigger();
    EXPECT_TRUE(w->combo_TQlayer->isVisibleTo(w));
    auto *chart = C<TResultChart>(w, "transGraph");
    EXPECT_TRUE(chart->SeriesShown(kv::GroundLayerSeries));
    EXPECT_GT(chart->Line(kv::GroundLayerSeries)->count(), 0);
    w->combo_TQlayer->setCurrentIndex(1);
    EXPECT_EQ(chart->Line(kv::GroundLayerSeries)->name(),
              "Tlay : " + QString::fromStdString(t->Cell(6, 12)) + " °C");
    // Every sublayer of the first section kept one temperature per step.
    const auto &subs = Element().Data.Sections.front().SubLayers;
    ASSERT_FALSE(subs.empty());
    for (const auto &s : subs)
        EXPECT_EQ(s.TStore.size(), steps);

    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
    auto *view = C<QPushButton>(w, "bt_Result3");
    ASSERT_TRUE(view->isVisibleTo(w));
    ExpectEachResultViewShowsItsTitleBar(w);
    view->click();
    EXPECT_TRUE(C<QWidget>(w, "panel_transGraphS")->isVisibleTo(w));
    EXPECT_EQ(C<QLabel>(w, "Panel30")->text(), " Layer-Temperatures ");
    EXPECT_TRUE(C<QLabel>(w, "Panel30")->isVisibleTo(C<QWidget>(w, "panel_transGraphS")));
    auto *bar = C<QScrollBar>(w, "scrollBar_ST");
    // One position per table row, the start state first.
    EXPECT_EQ(bar->maximum(), static_cast<int>(steps));
    bar->setValue(8);
    EXPECT_EQ(C<QLabel>(w, "lb_BigTime")->text(), "02:00 ");
    EXPECT_EQ(C<QLabel>(w, "lb_Time")->text(), "01.01.");
    auto *profile = C<QChartView>(w, "transGraphS")->chart();
    auto *line = qobject_cast<QLineSeries *>(profile->series().at(3));
    ASSERT_NE(line, nullptr);
    // The zone air and both faces, every sublayer's middle and the interfaces between them,
    // then the boundary and the ambient air beyond the boundary side, read from the row's texts.
    EXPECT_EQ(line->count(), static_cast<int>(2 * subs.size() + 4));
    auto cell = [t](int column) { return std::stod(t->Cell(10, column)); };
    EXPECT_DOUBLE_EQ(line->at(0).y(), cell(kv::GroundColTz));
    EXPECT_DOUBLE_EQ(line->at(1).y(), cell(kv::GroundColTsi));
    EXPECT_DOUBLE_EQ(line->at(2).y(), cell(kv::GroundColFirstLayer));
    EXPECT_DOUBLE_EQ(line->at(line->count() - 2).y(), cell(kv::GroundColTb));
    EXPECT_DOUBLE_EQ(line->at(line->count() - 1).y(), cell(kv::GroundColTe));
    EXPECT_DOUBLE_EQ(line->at(line->count() - 1).x(), line->at(line->count() - 3).x() + 0.1);
    // The step to the boundary temperature in olive, the one down to the ambient air in light blue.
    const int last = line->count() - 1;
    const std::tuple<int, QColor> ends[] = {{4, QColor(128, 128, 0)}, {5, QColor(0, 128, 255)}};
    for (const auto &[index, colour] : ends) {
        auto *segment = qobject_cast<QLineSeries *>(profile->series().at(index));
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->color(), colour);
        const int from = last - 2 + (index - 4);
        ASSERT_EQ(segment->count(), 2);
        EXPECT_EQ(segment->at(0), line->at(from));
        EXPECT_EQ(segment->at(1), line->at(from + 1));
    }
    // The hourly chart draws the ambient air (Te) on its black ground in the same blue.
    auto *hourly = C<TResultChart>(w, "transGraph");
    ASSERT_TRUE(hourly->BlackBackground());
    ASSERT_TRUE(hourly->Line(7)->name().startsWith("Te :"));
    EXPECT_EQ(hourly->Line(7)->color(), QColor(0, 128, 255));
    // One temperature scale for every step.
    auto *scale = qobject_cast<QValueAxis *>(profile->axes(Qt::Vertical).value(0));
    ASSERT_NE(scale, nullptr);
    EXPECT_DOUBLE_EQ(scale->min(), -15);
    EXPECT_DOUBLE_EQ(scale->max(), 50);
    // Playing steps on; the chart view stops it.
    C<QPushButton>(w, "btn_PlayLayer")->click();
    EXPECT_TRUE(w->LayerProfilePlaying());
    C<QPushButton>(w, "bt_Result1")->click();
    EXPECT_FALSE(w->LayerProfilePlaying());
}

TEST_F(GroundEditor, OnePlayStepsEveryOpenGroundEditorAndNoInnerOne) {
    RegisterInnenBTForm();
    Paste(1);
    std::vector<TForm_ErdBT *> editors;
    for (int i = 0; i < 2; ++i) {
        TForm_ErdBT *w = Open(i);
        ASSERT_NE(w, nullptr);
        C<QLineEdit>(w, "editBereichA")->setText("10");
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        C<QPushButton>(w, "btn_StoreLayerTemp0")->click(); // taken over at once
        editors.push_back(w);
    }
    // An inner element's editor in the same zone plays by a flag of its own.
    kv::TreeNode *innerFolder = nullptr;
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (!innerFolder && dynamic_cast<TData_SpBT *>(NodeElement(n)))
            innerFolder = n;
    ASSERT_NE(innerFolder, nullptr);
    TTextList block;
    TData_InnenBT().WriteToList(block, 0);
    block.erase(block.begin());
    // An area of its own, computed as a paste in the tree computes it, so that the START's own
    // check lets the run go.
    for (std::string &line : block)
        if (line.find("AREA") != std::string::npos)
            line = line.substr(0, line.find('=') + 1) + " 10";
    TData_InnenBT().PasteFromList("", innerFolder, block);
    kv::TreeNode *innerNode = innerFolder->Item(innerFolder->Count() - 1);
    NodeElement(innerNode)->Calculate(innerNode);
    Tree()->Commands().TVDblClick(innerNode);
    auto *inner =
        dynamic_cast<TForm_InnenBT *>(dynamic_cast<TEditorBase *>(NodeElement(innerNode)->Editor));
    ASSERT_NE(inner, nullptr);

    CallRunVariantSimulation(FindVariantNode(ElementNode()), true);
    ASSERT_EQ(FindVariantData(ElementNode())->VarData.ResultsValid, 1);
    for (TForm_ErdBT *w : editors) {
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
        C<QPushButton>(w, "bt_Result3")->click();
        C<QScrollBar>(w, "scrollBar_ST")->setValue(0);
        ASSERT_GT(C<QScrollBar>(w, "scrollBar_ST")->maximum(), 10);
    }
    C<QPushButton>(editors[0], "btn_PlayLayer")->click();
    EXPECT_TRUE(editors[1]->LayerProfilePlaying());
    EXPECT_FALSE(inner->LayerProfilePlaying());
    // The other editor steps too, until the first at its end stops both.
    QTRY_VERIFY_WITH_TIMEOUT(C<QScrollBar>(editors[1], "scrollBar_ST")->value() > 5, 5000);
    EXPECT_FALSE(inner->LayerProfilePlaying());
    C<QPushButton>(editors[1], "bt_Result1")->click();
    EXPECT_FALSE(editors[0]->LayerProfilePlaying());
}

TEST_F(GroundEditor, TheProfileMenuSwitchesTheGroundShowsValuesAndCopiesAPicture) {
    TForm_ErdBT *w = Open();
    C<QLineEdit>(w, "editBereichA")->setText("10");
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    C<QPushButton>(w, "btn_StoreLayerTemp0")->click();
    CallRunVariantSimulation(FindVariantNode(ElementNode()), true);
    ASSERT_EQ(FindVariantData(ElementNode())->VarData.ResultsValid, 1);
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
    C<QPushButton>(w, "bt_Result3")->click();
    QChart *chart = C<QChartView>(w, "transGraphS")->chart();
    const auto series = chart->series();
    // The construction, the profile and the profile's two end segments.
    ASSERT_EQ(series.size(), 6);
    // The construction: both faces and every layer boundary, up and down the axis's height.
    const auto &layers = Element().Data.Sections.front().Layers;
    auto *bounds = qobject_cast<QLineSeries *>(series[0]);
    EXPECT_EQ(bounds->count(), static_cast<int>(2 + 2 * layers.size()));
    auto *temp = qobject_cast<QLineSeries *>(series[3]);
    // The construction ends at the boundary-side face; the profile runs on into the air.
    EXPECT_DOUBLE_EQ(bounds->at(bounds->count() - 1).x(), temp->at(temp->count() - 3).x());
    // The position across the construction reads off its axis, in round steps under a title.
    const auto across = chart->axes(Qt::Horizontal);
    ASSERT_EQ(across.size(), 1);
    auto *x = qobject_cast<QValueAxis *>(across[0]);
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->labelsVisible());
    EXPECT_EQ(x->titleText(), "Position [m]");
    const double step = kvgui::TickStep(x);
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 2.5 || mantissa == 5) << step;

    auto *menu = w->findChild<QMenu *>("ChartSPopup");
    ASSERT_NE(menu, nullptr);
    auto item = [menu](const char *name) {
        for (QAction *a : menu->actions())
            if (a->objectName() == name)
                return a;
        return static_cast<QAction *>(nullptr);
    };
    ASSERT_NE(item("btn_BG2"), nullptr);
    EXPECT_EQ(item("MenuItemTS0")->text(), "Display values ");
    auto *clock = C<QLabel>(w, "lb_BigTime");
    // Black at start with silver construction and a lime clock; the switch gives white and green.
    EXPECT_EQ(chart->backgroundBrush().color(), QColor(Qt::black));
    EXPECT_EQ(bounds->color(), QColor(192, 192, 192));
    EXPECT_EQ(clock->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    item("btn_BG2")->trigger();
    EXPECT_EQ(chart->backgroundBrush().color(), QColor(Qt::white));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(qobject_cast<QLineSeries *>(series[i])->color(), QColor(0, 128, 0));
    EXPECT_EQ(temp->color(), QColor(Qt::red));
    EXPECT_EQ(qobject_cast<QLineSeries *>(series[4])->color(), QColor(128, 128, 0));
    // The step down to the ambient air in its key's colour.
    EXPECT_EQ(qobject_cast<QLineSeries *>(series[5])->color(),
              C<QLabel>(w, "StaticText7")->palette().color(QPalette::WindowText));
    EXPECT_EQ(clock->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    item("btn_BG2")->trigger();
    EXPECT_EQ(chart->backgroundBrush().color(), QColor(Qt::black));
    // The values at the profile's points, on and off again.
    EXPECT_FALSE(temp->pointLabelsVisible());
    item("MenuItemTS0")->trigger();
    EXPECT_TRUE(temp->pointLabelsVisible());
    EXPECT_TRUE(item("MenuItemTS0")->isChecked());
    item("MenuItemTS0")->trigger();
    EXPECT_FALSE(temp->pointLabelsVisible());
    QApplication::clipboard()->clear();
    item("MenuItemTS1")->trigger();
    EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
}

TEST_F(GroundEditor, BoundaryChartAndTheGroundPlateValues) {
    TForm_ErdBT *w = Open();
    C<QLineEdit>(w, "editBereichA")->setText("50");
    auto *kinds = C<QComboBox>(w, "combo_BoundTemp");
    ASSERT_NE(w->findChild<QChartView *>("chart_BCTemp"), nullptr);
    THourlyChart *chart = w->chart_BCTemp;
    kinds->setCurrentIndex(0);
    EXPECT_TRUE(chart->isVisibleTo(w));
    EXPECT_FALSE(C<QPushButton>(w, "btn_InfoDIN13370")->isVisibleTo(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_EQ(Element().BOUND, 0);
    // Two points per hour of the year; the boundary series is the damped annual wave.
    EXPECT_EQ(chart->PointCount(1), 2 * 8760);
    kinds->setCurrentIndex(7);
    EXPECT_TRUE(C<QPushButton>(w, "btn_InfoDIN13370")->isVisibleTo(w));
    for (auto [name, text] : {std::pair{"edit_P_Perimeter", "30"},
                              {"edit_TzMean", "20"},
                              {"edit_w_extWall", "0.3"},
                              {"edit_kGround", "2.0"}})
        C<QLineEdit>(w, name)->setText(text);
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_EQ(Element().BOUND, 7) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    C<QPushButton>(w, "btn_InfoDIN13370")->click();
    EXPECT_TRUE(C<QWidget>(w, "panel_InfoDIN13370")->isVisibleTo(w));
    // B' = A / (P / 2) = 50 / 15, shown with two decimals; no edge insulation: d' stays open.
    EXPECT_EQ(C<QLabel>(w, "lb_B")->text(), "3.33");
    EXPECT_EQ(C<QLabel>(w, "lb_d_")->text(), "---");
    EXPECT_NE(C<QLabel>(w, "lb_U0")->text(), "---");
}

// The boundary chart's time axis reads dates: the month starts over the year it opens with, at
// their hours (1 February at hour 744), and the days over a week.
TEST_F(GroundEditor, TheBoundaryYearChartReadsTheMonths) {
    TForm_ErdBT *w = Open();
    w->resize(1400, 900);
    C<QComboBox>(w, "combo_BoundTemp")->setCurrentIndex(BoundGroundSine);
    QApplication::processEvents();
    THourlyChart *chart = w->chart_BCTemp;
    QCategoryAxis *dates = nullptr;
    for (QAbstractAxis *a : chart->View()->chart()->axes(Qt::Horizontal))
        if (a->alignment() == Qt::AlignBottom)
            dates = qobject_cast<QCategoryAxis *>(a);
    ASSERT_NE(dates, nullptr);
    const auto ticks = [dates] {
        std::map<qreal, QString> at;
        for (const QString &l : dates->categoriesLabels())
            at[dates->endValue(l)] = l.trimmed();
        return at;
    };
    ASSERT_EQ(chart->Span(), 8760);
    std::map<qreal, QString> year = ticks();
    ASSERT_GE(year.size(), 3u);
    // Each tick stands at the hour its month starts.
    const int days[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    for (const auto &[hour, label] : year) {
        const int month = label.mid(3).toInt();
        ASSERT_TRUE(label.startsWith("01/") && month >= 1 && month <= 12) << label.toStdString();
        EXPECT_EQ(hour, hour < 8760 ? 24 * days[month - 1] : 8760) << label.toStdString();
    }
    EXPECT_EQ(year.begin()->second, "01/01");
    EXPECT_EQ(year.begin()->first, 0);

    chart->SetSpan(168);
    QApplication::processEvents();
    static const QRegularExpression day("^\\d\\d/\\d\\d$");
    const std::map<qreal, QString> week = ticks();
    ASSERT_GE(week.size(), 3u);
    for (const auto &[hour, label] : week) {
        EXPECT_TRUE(day.match(label).hasMatch()) << label.toStdString();
        EXPECT_EQ(std::fmod(hour, 24.0), 0) << hour;
    }
}

TEST_F(GroundEditor, TheEffectiveCapacityCountsToTheMiddleOnlyForSymmetricOrClosedBoundaries) {
    TForm_ErdBT *w = Open();
    auto *kinds = C<QComboBox>(w, "combo_BoundTemp");
    for (auto [kind, tail] : {std::pair{3, " [m] (max. half thickness)"},
                              {4, " [m] (max. half thickness)"},
                              {5, " [m] (max. half thickness)"},
                              {0, " [m]"}}) {
        kinds->setCurrentIndex(kind);
        C<QPushButton>(w, "btnUebernehmen")->click();
        ASSERT_EQ(Element().BOUND, kind) << ui.Boxes.size();
        const QString text = C<QLabel>(w, "lb_Cwirk")->text();
        EXPECT_TRUE(text.startsWith("Cwirk = ")) << kind;
        EXPECT_TRUE(
            text.endsWith(QString(" / d-wirk = ") +
                          QString::number(static_cast<double>(Element().Data.DEff), 'f', 3) + tail))
            << kind << " " << text.toStdString();
    }
}

TEST_F(GroundEditor, TheRotateButtonTurnsTheElementAndTheProfileNamesItsSides) {
    TForm_ErdBT *w = Open();
    ASSERT_EQ(Element().ROTLAY, 0);
    const char *texts[] = {"horizontal element (floor)", "horizontal element (ceiling)",
                           "vertical element (wall)"};
    for (int k = 1; k <= 3; ++k) {
        C<QPushButton>(w, k == 2 ? "btn_RotLayer1" : "btn_RotLayer")->click();
        EXPECT_EQ(Element().ROTLAY, k % 3);
        EXPECT_EQ(C<QLabel>(w, "lb_Orientation")->text(), texts[k - 1]);
        EXPECT_FALSE(OkShown(w));
    }
    // The profile's corners and the key to its two last temperatures, which take the view's
    // ground with the clock.
    EXPECT_EQ(C<QLabel>(w, "StaticText3")->text(), "INSIDE");
    EXPECT_EQ(C<QLabel>(w, "StaticText5")->text(), "BOUNDARY");
    auto *ambient = C<QLabel>(w, "StaticText7");
    auto *boundary = C<QLabel>(w, "StaticText11");
    EXPECT_EQ(ambient->text(), "--- ambient temp.");
    EXPECT_EQ(boundary->text(), "--- boundary temp.");
    // The ambient temperature's key and line in one colour that reads on the black ground as
    // on the white one: a contrast of 4.5 on black, 3 on white.
    const QColor blue = ambient->palette().color(QPalette::WindowText);
    auto luminance = [](const QColor &c) {
        auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    EXPECT_GE((luminance(blue) + 0.05) / 0.05, 4.5);
    EXPECT_GE(1.05 / (luminance(blue) + 0.05), 3.0);
    EXPECT_EQ(boundary->palette().color(QPalette::WindowText), QColor(128, 128, 0));
    for (QColor ground : {QColor(Qt::black), QColor(Qt::white)}) {
        EXPECT_EQ(ambient->palette().color(QPalette::Window), ground);
        EXPECT_EQ(boundary->palette().color(QPalette::Window), ground);
        EXPECT_EQ(C<QLabel>(w, "lb_Time")->palette().color(QPalette::Window), ground);
        w->findChild<QAction *>("btn_BG2")->trigger();
    }
}

// A layer of one division runs as three (the division rule); more than 100 sublayers show no
// values of the construction.
TEST_F(GroundEditor, AFirstSectionOfMoreThan100SublayersIsNotShown) {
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
        Element().Calculate(ElementNode());
        TForm_ErdBT *w = Open();
        const bool shown = c.shown;
        EXPECT_EQ(C<QLabel>(w, "labelU")->text().isEmpty(), !shown);
        EXPECT_EQ(C<QLabel>(w, "lb_Cwirk")->text().isEmpty(), !shown);
        Element().CloseForm();
        QCoreApplication::processEvents();
    }
}

TEST_F(GroundEditor, TheBoundaryColumnIsTheFilesOwnAndTheReferenceUUsesStandardResistances) {
    TVariantData *v = FindVariantData(ElementNode());
    v->VarData.ExtFileInUse = 1;
    v->VarData.ExtColumnCount = 2;
    v->VarData.ExtColumnTitles[0] = "T north";
    v->VarData.ExtColumnTitles[1] = "T cellar";
    Element().BOUND = BoundExtFile;
    Element().COLFILE = 1;
    TForm_ErdBT *w = Open();
    auto *column = C<QComboBox>(w, "combo_extFile");
    ASSERT_EQ(column->count(), 2);
    EXPECT_EQ(column->currentText(), "T cellar");
    column->setCurrentIndex(0);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().COLFILE, 0);
    // 1 / (R + 0.13 + 0.04) beside U and R.
    const Real r = Element().Data.RConstruction;
    EXPECT_EQ(C<QLabel>(w, "labelUmittel")->text(),
              QString::number(static_cast<double>(1 / (r + 0.17L)), 'f', 3) + " [W/m²K]");
    EXPECT_EQ(C<QLabel>(w, "labelRmittel")->text(),
              QString::number(static_cast<double>(r), 'f', 3) + " [m²K/W]");
}

TEST_F(GroundEditor, ElementDataCopyNamesTheInsideAndTheLayers) {
    TForm_ErdBT *w = Open();
    C<QPushButton>(w, "btn_CopyTableClipboard")->click();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], "Element:    \t" + C<QLineEdit>(w, "edit_Name")->text());
    EXPECT_EQ(lines[5], "hce:        \t" + C<QLineEdit>(w, "editHce")->text() + " [W/m²K]");
    EXPECT_TRUE(lines[6].endsWith("(U-Value for reference. Calculated with hsi = 7.7 W/m²K / "
                                  "hse = 25 W/m²K)"));
    EXPECT_EQ(lines[8], "\t(inside)");
    EXPECT_EQ(lines.size(), 9 + w->Grid()->rowCount() - 1);
}

TEST_F(GroundEditor, TheBoundaryPicturesFollowTheKindAndTheOrientation) {
    Paste(1);
    Element(0).BTNAME = "Plate";
    Element(1).BTNAME = "Wall";
    Element(0).BOUND = BoundLinked;
    Element(0).TC_BOUND = 1;
    Element(0).ROTLAY = 1;
    TForm_ErdBT *w = Open(0);
    auto shown = [w](const char *name) { return !C<QLabel>(w, name)->isHidden(); };
    // A floor linked to Wall: the other surface above, this element's boundary side below.
    EXPECT_TRUE(shown("img_BCground"));
    EXPECT_EQ(C<QLabel>(w, "lb_BC_top")->text(), "Tsi  Wall");
    EXPECT_EQ(C<QLabel>(w, "lb_BC_bottom")->text(), "Tsb  Plate");
    EXPECT_FALSE(shown("lb_BC_left"));
    C<QPushButton>(w, "btn_RotLayer")->click(); // a ceiling: the other surface below
    EXPECT_TRUE(shown("img_BCceiling"));
    EXPECT_EQ(C<QLabel>(w, "lb_BC_bottom")->text(), "Tsi  Wall");
    EXPECT_EQ(C<QLabel>(w, "lb_BC_top")->text(), "Tsb  Plate");
    C<QPushButton>(w, "btn_RotLayer")->click(); // a wall
    EXPECT_TRUE(shown("img_BCwall"));
    EXPECT_EQ(C<QLabel>(w, "lb_BC_left")->text(), "Tsi  Wall ");
    EXPECT_EQ(C<QLabel>(w, "lb_BC_right")->text(), "Tsb  Plate");
    // Kinds 3 to 5 by orientation: "" a wall, "b" a floor, "a" a ceiling.
    auto *kind = C<QComboBox>(w, "combo_BoundTemp");
    const struct {
        int kind;
        const char *wall, *floor;
    } cases[] = {{BoundZone, "img_1", "img_1b"},
                 {BoundIdentical, "img_2", "img_2b"},
                 {BoundAdiabatic, "img_3", "img_3b"}};
    for (const auto &c : cases) {
        kind->setCurrentIndex(c.kind);
        EXPECT_TRUE(shown(c.wall)) << c.kind;
        EXPECT_FALSE(shown(c.floor)) << c.kind;
        EXPECT_FALSE(shown("img_BCwall"));
    }
    kind->setCurrentIndex(BoundIsoPlateHorizontal);
    EXPECT_EQ(C<QLabel>(w, "lb_BC_Conditions")->text(),
              "Ground plate with horizontal perimeter insulation");
    EXPECT_TRUE(shown("img_Groundplate"));
}

// The ground plate's picture by the kind: the slab at grade without, with horizontal and with
// vertical edge insulation, and the heated basement's floor at its depth below the ground.
TEST_F(GroundEditor, TheGroundPlatePictureFollowsTheKind) {
    TForm_ErdBT *w = Open();
    auto *kind = C<QComboBox>(w, "combo_BoundTemp");
    auto *plate = C<QLabel>(w, "img_Groundplate");
    const auto shownPicture = [plate] {
        return plate->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const std::pair<int, const char *> cases[] = {
        {BoundIsoPlate, "img_Groundplate_noRD"},
        {BoundIsoPlateHorizontal, "img_Groundplate_horRD"},
        {BoundIsoPlateVertical, "img_Groundplate_vertRD"},
        {BoundIsoBasementFloor, "img_BasementGround"},
    };
    for (const auto &[k, picture] : cases) {
        kind->setCurrentIndex(k);
        SCOPED_TRACE(picture);
        EXPECT_FALSE(plate->isHidden());
        EXPECT_EQ(shownPicture(),
                  kvgui::NamedPicture(picture).convertToFormat(QImage::Format_ARGB32));
    }
    EXPECT_TRUE(C<QLineEdit>(w, "edit_zGround")->isEnabled());
    EXPECT_NE(kvgui::NamedPicture("img_BasementGround"), kvgui::NamedPicture("img_Groundplate"));
    EXPECT_NE(kvgui::NamedPicture("img_BasementGround"), kvgui::NamedPicture("img_BasementWall"));
}

TEST_F(GroundEditor, TheBoundaryTextsReadByTheKindAndTheLawsTemperature) {
    TForm_ErdBT *w = Open();
    auto *kind = C<QComboBox>(w, "combo_BoundTemp");
    auto text = [w](const char *name) { return C<QLabel>(w, name)->text(); };
    kind->setCurrentIndex(BoundLinearLaw);
    C<QRadioButton>(w, "rb_Tc1")->click();
    EXPECT_TRUE(
        text("lb_FxTfix").endsWith("Ambient temperature                                   Te <"));
    EXPECT_TRUE(text("lb_Tb1").endsWith("* Te +"));
    C<QRadioButton>(w, "rb_Tc2")->click();
    EXPECT_EQ(text("lb_FxTfix"),
              "IF         Zone temperature                                       Tz <");
    EXPECT_EQ(text("lb_Tb2"), "ELSE   Boundary temperature    Tb =                   * Tz +");
    kind->setCurrentIndex(BoundGroundSine);
    EXPECT_TRUE(text("lb_Tmean").startsWith("Ground mean temperature"));
    EXPECT_TRUE(text("lb_TPhase").endsWith("[d]"));
    kind->setCurrentIndex(BoundIsoPlateVertical);
    EXPECT_TRUE(text("lb_Tmean").startsWith("Ambient mean temperature"));
    EXPECT_TRUE(text("lb_TPhase").endsWith("[mon]"));
    EXPECT_TRUE(text("lb_H_Perimeter").startsWith("Height of perimeter insulation"));
    EXPECT_TRUE(text("lb_P_Perimeter").startsWith("Perimeter ground plate"));
    EXPECT_EQ(text("lb_BText"), "Characteristic ground plate dimension:         B'");
    EXPECT_EQ(text("lb_dtText"), "Effective overall thickness ground plate:      dt");
    // The boundary side's absorption and its notes belong to identical conditions only.
    for (const auto &[k, shown] : {std::pair{3, false}, std::pair{4, true}, std::pair{5, false}}) {
        kind->setCurrentIndex(k);
        for (const char *name : {"lb_ae1", "lb_ae2", "lb_ae3", "editFSI2"})
            EXPECT_EQ(C<QWidget>(w, name)->isVisibleTo(w), shown) << name << " kind " << k;
    }
}

// The boundary page: kind 6 names a missing external file, kind 11 is greyed in the list, the
// film panel carries its notes and the list of kind 12 follows the zone's ground elements.
// A boundary column the list cannot offer (no external file in use, or one with fewer columns)
// comes back unchanged from an OK that changed something else.
TEST_F(GroundEditor, AStoredBoundaryColumnTheListCannotOfferSurvivesOk) {
    for (int columns : {0, 1, 3}) {
        SCOPED_TRACE(columns);
        TVariantData *v = FindVariantData(ElementNode());
        v->VarData.ExtFileInUse = columns > 0 ? 1 : 0;
        v->VarData.ExtColumnCount = columns;
        for (int i = 0; i < 3; ++i)
            v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)] = std::string(1, 'A' + i);
        Element().COLFILE = 2;
        TForm_ErdBT *w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(C<QComboBox>(w, "combo_extFile")->currentText().toStdString(),
                  columns == 3 ? "C" : "Column 3   (not in external file)");
        QTest::keyClicks(C<QLineEdit>(w, "editComm"), "x");
        C<QPushButton>(w, "btnUebernehmen")->click();
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        EXPECT_EQ(Element().COLFILE, 2);
        w->btnCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui.Clear();
    }
}

TEST_F(GroundEditor, BoundaryPageNamesAMissingFileGreysKind11AndRefillsTheLinkList) {
    TForm_ErdBT *w = Open();
    ASSERT_NE(w, nullptr);
    auto *kinds = C<QComboBox>(w, "combo_BoundTemp");
    for (int k = 0; k < kinds->count(); ++k)
        EXPECT_EQ(kinds->itemData(k, Qt::ForegroundRole).value<QColor>() == QColor(128, 128, 128),
                  k == 11)
            << k;
    TVariantData *v = FindVariantData(ElementNode());
    for (bool file : {false, true}) {
        v->VarData.ExtFileInUse = file ? 1 : 0;
        v->VarData.ExtColumnCount = file ? 1 : 0;
        v->VarData.ExtColumnTitles[0] = "T cellar";
        kinds->setCurrentIndex(0);
        kinds->setCurrentIndex(6);
        auto *missing = C<QLabel>(w, "lb_NoExtFile");
        EXPECT_EQ(missing->text(), "ERROR: No external file !!!");
        EXPECT_EQ(missing->isVisibleTo(w), !file);
        EXPECT_EQ(w->chart_BCTemp->isVisibleTo(w), file);
    }
    QStringList notes;
    for (QLabel *l : C<QWidget>(w, "panel_Info_hc")->findChildren<QLabel *>())
        notes << l->text();
    for (const char *note :
         {"Ground contact", "Inside:      DIN EN ISO 6946 / DIN EN 15265 / DIN EN 15255",
          "Boundary side:  General"})
        EXPECT_TRUE(notes.contains(note)) << note;

    kinds->setCurrentIndex(12);
    auto *linked = C<QComboBox>(w, "combo_BoundaryBT");
    const int before = linked->count();
    Paste(1);
    w->RefreshData();
    EXPECT_EQ(linked->count(), before + 1);
}

// The wall library takes a wall into the editor and stores one from it only while the
// construction page is shown; from another page the editor refreshes and shows OK.
TEST_F(GroundEditor, WallLibraryTakesAndStoresOnTheConstructionPageOnly) {
    TForm_ErdBT *w = Open();
    ASSERT_NE(w, nullptr);
    TWandWDB entry;
    entry.name = "Library wall";
    entry.sections = Element().Walls;
    entry.sections[0].Layers[0].d = "0.321";
    const std::string before = Element().Walls[0].Layers[0].d;
    ASSERT_NE(before, "0.321");
    auto *pages = C<QTabWidget>(w, "PageControl1");
    pages->setCurrentIndex(0);
    C<QLineEdit>(w, "editComm")->setText("typed, not taken");
    w->SetModified(false);
    w->LibraryLink().TakeLibraryWall(entry);
    EXPECT_TRUE(OkShown(w));
    EXPECT_EQ(C<QLineEdit>(w, "editComm")->text(), "typed, not taken");
    w->Grid()->ReadShown();
    EXPECT_EQ(w->WorkData().Walls[0].Layers[0].d, before);
    TWandWDB stored;
    EXPECT_FALSE(w->LibraryLink().FillLibraryEntry(stored));
    EXPECT_TRUE(stored.sections.empty());

    pages->setCurrentIndex(1);
    w->LibraryLink().TakeLibraryWall(entry);
    w->Grid()->ReadShown();
    EXPECT_EQ(w->WorkData().Walls[0].Layers[0].d, "0.321");
    EXPECT_TRUE(w->LibraryLink().FillLibraryEntry(stored));
    ASSERT_FALSE(stored.sections.empty());
    EXPECT_EQ(stored.sections[0].Layers[0].d, "0.321");
}

} // namespace

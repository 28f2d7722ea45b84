// The inner element's editor driven offscreen through its controls, with the tree's element as
// the judge of what was taken over.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "MainTestFixture.h"
#include "core/inner/InnerHourResults.h"
#include "core/inner/InnerRecord.h"
#include "core/libraries/WallLibrary.h"
#include "core/opaque/OpaqueReplace.h"
#include "core/results/ResultTable.h"
#include "core/run/RunVariant.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "gui/DocumentViewer.h"
#include "gui/inner/InnenBTForm.h"
#include "gui/layers/LayerGrid.h"
#include "gui/layers/LayerSectionView.h"
#include "gui/libraries/EquationForm.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/libraries/WallLibraryForm.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/resources/PatternTiles.h"
#include "gui/results/ResultPage.h"

using maintest::MainFixture;

namespace {

// Fixture that puts one inner element into a real project and drives its editor by the controls'
// object names. SetUp opens the project and pastes the element, Open() brings up the editor the
// way a double click in the tree does, and TypeCell() edits the grid. Tests then compare the
// controls with Element(), which reads the tree's own data, so a change that is merely pending in
// the form can be told from one taken over.
struct InnerEditor : MainFixture {
    kv::TreeNode *folder = nullptr;

    void SetUp() override {
        // The base set-up comes first because the form, the tree and the message recorder used
        // below belong to it. The editor and the run entry are registered before the project is
        // opened and any node is double-clicked.
        MainFixture::SetUp();
        RegisterInnenBTForm();
        kv::InstallRunEntry();
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
            (std::filesystem::path(KV_TEST_DATA) / "engine/box.kvd").string())));
        // The first node in AllNodes() order whose element is a TData_SpBT wins; the test on
        // folder keeps later matches from replacing it. Without such a node the assertion ends the
        // set-up before Paste() could use a null folder.
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!folder && dynamic_cast<TData_SpBT *>(NodeElement(n)))
                folder = n;
        ASSERT_NE(folder, nullptr);
        Paste(1);
        // Boxes raised while the project was opened are dropped, so a test that counts boxes
        // starts from zero.
        ui.Clear();
    }
    void TearDown() override {
        // The main form goes first, while the editor's factory and the run entry are still
        // registered. The empty factory, the removed run entry and the null hook then undo what
        // outlives one test, and the base class tears down last.
        form.reset();
        kv::RegisterEditorFactory(InnenBTEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    // Ground elements of the default block pasted into the zone's folder.
    void Paste(int n) {
        TTextList block;
        TData_InnenBT().WriteToList(block, 0);
        // The first line of the written block is removed; PasteFromList is given the lines after
        // it. The same block serves for each of the n pastes.
        block.erase(block.begin());
        for (int k = 0; k < n; ++k)
            TData_InnenBT().PasteFromList("", folder, block);
        // Every child is calculated, the ones from earlier calls included, so SimData is filled
        // before an editor shows it. Since Element() expects an inner element at each index, the
        // folder may hold no other kind of child here.
        for (std::size_t i = 0; i < folder->Count(); ++i)
            Element(static_cast<int>(i)).Calculate(folder->Item(i));
    }
    // Index 0 is the element pasted by SetUp; a test that needs index 1 has to call Paste() first.
    kv::TreeNode *ElementNode(int i = 0) { return folder->Item(static_cast<std::size_t>(i)); }
    TData_InnenBT &Element(int i = 0) {
        // The cast result is dereferenced directly, so i must name an existing inner element. The
        // call looks the element up in the tree each time, which makes it show the state after an
        // OK without any caching.
        return *dynamic_cast<TData_InnenBT *>(NodeElement(ElementNode(i)));
    }
    TForm_InnenBT *Open(int i = 0) {
        // The editor is not returned by the double click but found through the element's Editor
        // pointer. If none was opened, the expectation records a failure and null comes back, so
        // this helper fits only where an editor is expected.
        Tree()->Commands().TVDblClick(ElementNode(i));
        auto *w = dynamic_cast<TForm_InnenBT *>(dynamic_cast<TEditorBase *>(Element(i).Editor));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Types into a cell through the grid's in-place editor, so the change passes through the same
    // signals as a user's typing. Row and column come in Qt's order, while Grid()->Text() takes
    // the column first: TypeCell(w, 2, 1, ...) is read back with Text(1, 2).
    static void TypeCell(TForm_InnenBT *w, int row, int column, const QString &text) {
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        TLayerGrid *g = w->Grid();
        g->setCurrentCell(row, column);
        g->editItem(g->item(row, column));
        // The line edit is looked up after editItem(), which creates it. A failed assertion in
        // this void helper ends the helper alone; the calling test goes on.
        auto *editor = g->findChild<QLineEdit *>("gridSchichtenEditor");
        ASSERT_NE(editor, nullptr);
        // Selecting the old text makes the first key replace it instead of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// Filling the controls on opening must not count as an edit, hence the check that OK is not shown.
// The count of 1 shows that the double click made a single editor.
TEST_F(InnerEditor, OpensFromTheTreeUnchanged) {
    TForm_InnenBT *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(InnenBTFormCount, 1);
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(C<QLineEdit>(w, "editBTName")->text().toStdString(), Element().Name);
    EXPECT_EQ(C<QLineEdit>(w, "editHc1")->text().toStdString(), Element().Hsi1);
}

TEST_F(InnerEditor, ThicknessTypedAndOkChangeTheLayerAndU) {
    TForm_InnenBT *w = Open();
    // Both old values are copies, because OK changes the element in place and a reference would
    // follow the new value.
    const Real u0 = Element().SimData.U;
    const std::string before = Element().Walls[0].Layers[0].d;
    // Grid row 2 holds the thickness and column 1 the first layer, so this cell ends up in
    // Layers[0].d. Until OK is clicked, the element keeps its old text; the changed U afterwards
    // shows that taking over also recalculates.
    TypeCell(w, 2, 1, "0.5");
    EXPECT_TRUE(OkShown(w));
    EXPECT_EQ(Element().Walls[0].Layers[0].d, before);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(Element().Walls[0].Layers[0].d, "0.5");
    EXPECT_NE(static_cast<double>(Element().SimData.U), static_cast<double>(u0));
}

// One refused field blocks the whole takeover: the new name is valid by itself, yet it stays out
// of the element because the coefficient 0 is refused. The box title already uses the name typed
// in the form, and OK stays shown because the edits are still pending.
TEST_F(InnerEditor, InvalidValueListsItsMessageAndTakesNothing) {
    TForm_InnenBT *w = Open();
    const std::string hsi = Element().Hsi1, name = Element().Name;
    C<QLineEdit>(w, "editHc1")->setText("0");
    C<QLineEdit>(w, "editBTName")->setText("Renamed");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title, "Form: Renamed");
    EXPECT_NE(ui.Boxes.back().Text.find("<hsi-1>"), std::string::npos) << ui.Boxes.back().Text;
    EXPECT_EQ(Element().Hsi1, hsi);
    EXPECT_EQ(Element().Name, name);
    EXPECT_TRUE(OkShown(w));
}

TEST_F(InnerEditor, AFifthEditorOpensNothingAndSaysNothing) {
    // Together with the element from SetUp this makes five, indices 0 to 4. The first four get
    // editors and the fifth meets the limit.
    Paste(4);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(Open(i), nullptr);
    ui.Clear();
    // The double click is sent directly, since Open() would report the missing editor as a
    // failure. The limit shows only in the null Editor pointer and the unchanged count; no box
    // appears.
    Tree()->Commands().TVDblClick(ElementNode(4));
    EXPECT_EQ(Element(4).Editor, nullptr);
    EXPECT_EQ(InnenBTFormCount, 4);
    EXPECT_TRUE(ui.Boxes.empty());
}

// Closing a changed editor asks one question. Cancel keeps the editor open and No closes it
// without taking the name, while Yes takes the name and closes. Yes has to be the last case: it
// changes the element's name, and the other cases compare with the original one.
TEST_F(InnerEditor, CloseQuestionYesNoAndCancel) {
    struct Case {
        kv::MsgAnswer answer;
        bool closed;
        bool taken;
    };
    const std::string name = Element().Name;
    const Case cases[] = {{kv::MsgAnswer::Cancel, false, false},
                          {kv::MsgAnswer::No, true, false},
                          {kv::MsgAnswer::Yes, true, true}};
    for (const Case &c : cases) {
        TForm_InnenBT *w = Open();
        C<QLineEdit>(w, "editBTName")->setText("Taken");
        ui.Clear();
        // The answer is queued before close(), because the question is put and answered inside
        // that call.
        ui.Script({c.answer});
        w->SubWindow()->close();
        // Qt destroys a window marked for deferred deletion from its event loop, which does not
        // run between these lines. Delivering the event by hand lets the checks see the Editor
        // pointer and the form count as they are after the closing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(Element().Editor == nullptr, c.closed);
        EXPECT_EQ(Element().Name, c.taken ? "Taken" : name);
        // After Cancel the editor still holds the pending name. It is dismissed here so that the
        // next case opens a fresh one and the count can come down to 0 at the end.
        if (!c.closed) {
            C<QPushButton>(w, "btnCancel")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_EQ(InnenBTFormCount, 0);
}

TEST_F(InnerEditor, PresetsAndTheForcedTemperatureLayer) {
    TForm_InnenBT *w = Open();
    // The button opens the panel with the presets, and choosing one fills both coefficients at
    // once. Its caption being back at "?" tells that the panel was closed again by the choice.
    C<QPushButton>(w, "btn_Info_hc")->click();
    C<QPushButton>(w, "btn_hci2")->click();
    EXPECT_EQ(C<QLineEdit>(w, "editHc1")->text(), "5.0");
    EXPECT_EQ(C<QLineEdit>(w, "editHc2")->text(), "5.0");
    EXPECT_EQ(C<QPushButton>(w, "btn_Info_hc")->text(), "?");
    // Layer 1 selected, type 4: the forced-temperature panel; OK stores the type in the layer.
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    // ShowLayerSettings counts layers from 1, so this is Layers[0] of the element.
    w->ShowLayerSettings(1);
    C<QRadioButton>(w, "rg_LayerType_4")->click();
    // isVisibleTo(w) asks whether the panel would show if the editor did, so the result does not
    // depend on the editor's window itself being on screen.
    EXPECT_TRUE(C<QWidget>(w, "panel_TempLayer")->isVisibleTo(w));
    EXPECT_FALSE(C<QWidget>(w, "panel_SetGain")->isVisibleTo(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().Hsi1, "5.0");
    EXPECT_EQ(Element().Walls[0].Layers[0].TLay, "4");
}

// The column box of a forced temperature lists the titles only and stores the item index, -1
// for none, which is the column the run reads (0 the first); the gains keep "(not used)" first.
TEST_F(InnerEditor, AForcedTemperatureLayerStoresTheColumnTheRunReads) {
    // A recalculation reads the variant's file state anew: the titles are set before each use.
    auto titles = [this] {
        TVariantData *v = FindVariantData(ElementNode());
        v->VarData.ExtFileInUse = 1;
        v->VarData.ExtColumnCount = 3;
        v->VarData.ExtColumnTitles[0] = "A";
        v->VarData.ExtColumnTitles[1] = "B";
        v->VarData.ExtColumnTitles[2] = "C";
    };
    // The titles have to be in the variant before the editor opens and fills its column boxes.
    titles();
    TForm_InnenBT *w = Open();
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    auto *column = C<QComboBox>(w, "combo_extFileGain_H");
    w->ShowLayerSettings(1);
    C<QRadioButton>(w, "rg_LayerType_1")->click();
    // Three titles and the leading "(not used)" make four items for a gain; for type 4 the same
    // box is refilled with the three titles alone.
    ASSERT_EQ(column->count(), 4);
    EXPECT_EQ(column->itemText(0), "1.0   (not used)");
    C<QRadioButton>(w, "rg_LayerType_4")->click();
    ASSERT_EQ(column->count(), 3);
    EXPECT_EQ(column->itemText(0), "A");
    // Nothing is selected after the switch, and OK stores exactly this -1, so no column is picked
    // on the user's behalf.
    EXPECT_EQ(column->currentIndex(), -1);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().Walls[0].Layers[0].TLay, "4");
    EXPECT_EQ(Element().Walls[0].Layers[0].ColExtFile_H, "-1");

    titles();
    w->ShowLayerSettings(1);
    // With type 4 the item index goes into the layer unchanged: item 1 is "B" and "1" is stored.
    // For a gain, whose list starts with "(not used)", "B" would be item 2.
    column->setCurrentIndex(1);
    ASSERT_TRUE(OkShown(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().Walls[0].Layers[0].ColExtFile_H, "1");
    titles();
    // Leaving the layer and selecting it again refills the box from the stored value, so "B" below
    // comes from the data and is not just left over from the selection.
    w->ShowLayerSettings(0);
    w->ShowLayerSettings(1);
    EXPECT_EQ(column->currentText(), "B");
}

// Columns the variant's list cannot offer (no external file in use, or one with fewer columns)
// are shown as stored and come back unchanged from an OK that changed something else.
TEST_F(InnerEditor, StoredLayerColumnsTheListCannotOfferSurviveOk) {
    // The stored numbers count differently by type. A gain has 0 for none, so "3" is shown as
    // column 3; a forced temperature counts from 0, so "2" is shown as column 3 too. With three
    // columns in use that same "2" can be offered and shows its title "C".
    struct Case {
        const char *type;
        int columns; // of the file in use; 0: none in use
        const char *heating, *cooling;
        const char *heatingShown;
    } cases[] = {{"1", 0, "3", "2", "Column 3   (not in external file)"},
                 {"1", 1, "3", "2", "Column 3   (not in external file)"},
                 {"4", 0, "2", "0", "Column 3   (not in external file)"},
                 {"4", 2, "2", "0", "Column 3   (not in external file)"},
                 {"4", 3, "2", "0", "C"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + std::to_string(c.columns));
        TVariantData *v = FindVariantData(ElementNode());
        v->VarData.ExtFileInUse = c.columns > 0 ? 1 : 0;
        v->VarData.ExtColumnCount = c.columns;
        // All three titles are written whatever the count says, so what the box offers depends on
        // ExtColumnCount and ExtFileInUse and not on empty titles.
        for (int i = 0; i < 3; ++i)
            v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)] = std::string(1, 'A' + i);
        // The values go straight into the tree's element before the editor opens, as if they had
        // been stored by an earlier session.
        TSchicht &stored = Element().Walls[0].Layers[0];
        stored.TLay = c.type;
        stored.ColExtFile_H = c.heating;
        stored.ColExtFile_C = c.cooling;
        TForm_InnenBT *w = Open();
        ASSERT_NE(w, nullptr);
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        TLayerGrid *g = w->Grid();
        // The layer is selected by a mouse click on its header cell, so the whole path from the
        // grid's selection to the settings panel takes part in the check.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(0, 1)).center());
        ASSERT_EQ(C<QLabel>(w, "lb_SelLayerNo")->text(), "1");
        EXPECT_EQ(C<QComboBox>(w, "combo_extFileGain_H")->currentText().toStdString(),
                  c.heatingShown);
        // This is the unrelated edit that makes OK available. It is typed key by key, since
        // setText() does not emit textEdited as a user's input does.
        auto *tset = C<QLineEdit>(w, "edit_Tset_H");
        tset->clear();
        QTest::keyClicks(tset, "18");
        C<QPushButton>(w, "btnUebernehmen")->click();
        // The streamed text is evaluated only when the check fails, so front() is not reached
        // while the list is empty.
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        // The layer is fetched anew after OK, so the checks do not lean on a reference taken
        // before the takeover.
        const TSchicht &layer = Element().Walls[0].Layers[0];
        EXPECT_EQ(layer.Tset_H, "18");
        EXPECT_EQ(layer.ColExtFile_H, c.heating);
        EXPECT_EQ(layer.ColExtFile_C, c.cooling);
        w->btnCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui.Clear();
    }
}

TEST_F(InnerEditor, RunFillsTheHourTableTheChartAndTheProfileWithTheStoredRows) {
    TForm_InnenBT *w = Open();
    // The product 2*5 gives the area 10 that the heat flows further down are worked out with. It
    // must be entered before the next button is clicked, because that click takes the pending data
    // over.
    C<QLineEdit>(w, "editBereichA")->setText("2*5");
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    C<QPushButton>(w, "btn_StoreLayerTemp0")->click(); // taken over at once
    EXPECT_EQ(C<QLabel>(w, "labelACalc")->text(), "10.00");
    CallRunVariantSimulation(FindVariantNode(ElementNode()), true);
    TVariantData *v = FindVariantData(ElementNode());
    ASSERT_EQ(v->VarData.ResultsValid, 1) << MessagePanelText().toStdString();
    const kv::InnerHourTable *t = w->HourTable();
    ASSERT_NE(t, nullptr);
    const S_Var_BT_InnenBT &r = Element().SimData;
    // The checks below read index 0 of the stored series, so a run without stored steps ends the
    // test here.
    ASSERT_GT(r.Tsi1.size(), 0u);
    // The start state and one row per stored step; a column per kept sublayer.
    EXPECT_EQ(t->DataRows(), static_cast<int>(r.Tsi1.size()) + 1);
    EXPECT_EQ(C<QTableView>(w, "transGrid")->model()->rowCount(), t->Rows());
    const int subs = static_cast<int>(r.Sections.front().SubLayers.size());
    // Eleven fixed columns come before those of the sublayers, so a construction kept in three
    // sublayers gives 14. The sublayer selection box lists the same sublayers.
    EXPECT_EQ(t->Columns(), 11 + subs);
    EXPECT_EQ(w->combo_TQlayer->count(), subs);
    // The data begin at table row 2, after the headings. Row 2 is the start state and row 3 the
    // first stored step, so a step with index i in the element's series stands in row i + 3.
    EXPECT_EQ(t->Cell(2, 1), "01.01/00:00 ");
    // Both faces start at the zone's start air; row 1 by hand over the element's area.
    const TData_Zone *zone = FindZoneOfNode(ElementNode());
    ASSERT_NE(zone, nullptr);
    // The zone's series begins with the start value, while the element's series begin with the
    // first step. That is why Tsi1[0] is paired with tz[1] in the heat flows below.
    const std::vector<Real> &tz =
        kv::ZoneRealSeries(zone->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz);
    EXPECT_EQ(t->Cell(2, kv::InnerColTsi1), kv::FixedText(tz[0], 5, 1));
    EXPECT_EQ(t->Cell(2, kv::InnerColTsi2), kv::FixedText(tz[0], 5, 1));
    // Where the variant does not calculate long-wave exchange inside, the radiative coefficient
    // Hri is added to the surface coefficient; otherwise it must not be counted a second time.
    const Real extra = v->VarData.LongWaveInside ? 0 : v->VarData.Hri;
    // Area times coefficient times the difference of face and air: the flow is positive when the
    // face is warmer than the zone. With a coefficient of 8 and a face 0.5 K warmer, 10 * 8 * 0.5
    // gives 40 W.
    EXPECT_EQ(t->Cell(3, kv::InnerColQsi1),
              kv::FixedText(10 * (r.Hsi1 + extra) * (r.Tsi1[0] - tz[1]), 8, 1));
    EXPECT_EQ(t->Cell(3, kv::InnerColQsi2),
              kv::FixedText(10 * (r.Hsi2 + extra) * (r.Tsi2[0] - tz[1]), 8, 1));
    EXPECT_EQ(t->Cell(3, kv::InnerColQabs2), kv::FixedText(r.Qabs2[0], 8, 1));

    // The chart: the series a refresh draws and their items, the menu in its order.
    auto *chart = C<TResultChart>(w, "transGraph");
    ASSERT_EQ(chart->SeriesCount(), kv::InnerChartSeriesCount);
    EXPECT_EQ(chart->Line(1)->count(), t->DataRows());
    // Indexed by series number: 0, 1 and 5 are ticked at first. An unticked item can still be
    // enabled, as the check on item 8 shows.
    const bool ticked[] = {true, true, false, false, false, true, false, false, false, false};
    for (int n = 0; n < kv::InnerChartSeriesCount; ++n)
        EXPECT_EQ(w->MenuItemTQ(n)->isChecked(), ticked[n]) << n;
    EXPECT_TRUE(w->MenuItemTQ(8)->isEnabled());
    // Separators are left out, so only the sequence of the real entries is compared.
    QStringList order;
    for (QAction *a : chart->Popup()->actions())
        if (!a->isSeparator())
            order << a->objectName();
    EXPECT_EQ(order.join(","), "ChartSettings1,mi_Background,MenuItemLegend,MenuItemTQleftAxis,"
                               "MenuItemTQ5,MenuItemTQ6,MenuItemTQ8,MenuItemTQ7,MenuItemTQ9,"
                               "MenuItemTQrightAxis,MenuItemTQ0,MenuItemTQ1,MenuItemTQ2,"
                               "MenuItemTQ3,MenuItemTQ4,MenuItemTQValues,CopyClipboard");
    // The scroll position counts data rows from 0, so position 1 is table row 3, one hour after
    // the start. The series names in the legend carry the values of that row: column 4 for Qsi2
    // and column 7 for Tz.
    C<QScrollBar>(w, "scrollBarTime")->setValue(1);
    EXPECT_EQ(C<QLabel>(w, "lb_Loop")->text(), "01.01/01:00 ");
    EXPECT_EQ(chart->Line(1)->name(), "Qsi2 :  " + QString::fromStdString(t->Cell(3, 4)) + " W");
    EXPECT_EQ(chart->Line(5)->name(), "Tz :    " + QString::fromStdString(t->Cell(3, 7)) + " °C");
    // Switching the left axis off greys its group.
    chart->AxisAction(TResultChart::Side::Left)->trigger();
    for (int n : {5, 6, 7, 8, 9})
        EXPECT_FALSE(w->MenuItemTQ(n)->isEnabled()) << n;
    EXPECT_TRUE(w->MenuItemTQ(0)->isEnabled());

    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
    ExpectEachResultViewShowsItsTitleBar(w);
    // The profile of the start state: the zone air through the whole construction and beyond
    // both faces.
    C<QPushButton>(w, "bt_Result3")->click();
    EXPECT_EQ(C<QLabel>(w, "Panel30")->text(), " Layer-Temperatures ");
    EXPECT_TRUE(C<QLabel>(w, "Panel30")->isVisibleTo(C<QWidget>(w, "panel_transGraphS")));
    auto *bar = C<QScrollBar>(w, "scrollBar_ST");
    // Position 0 is the start state, so the last position is one less than the number of data
    // rows.
    EXPECT_EQ(bar->maximum(), t->DataRows() - 1);
    bar->setValue(0);
    auto *line =
        qobject_cast<QLineSeries *>(C<QChartView>(w, "transGraphS")->chart()->series().at(3));
    ASSERT_NE(line, nullptr);
    // Two points per sublayer and three more, so a single sublayer makes five. The count is
    // asserted before the points are read, because the loop and at(0) rely on it.
    ASSERT_EQ(line->count(), 2 * subs + 3);
    // The start temperature is parsed from the table's text, so the profile is compared with the
    // value the user reads in the table.
    const double start = std::stod(t->Cell(2, kv::InnerColTz));
    for (int i = 0; i < line->count(); ++i)
        EXPECT_DOUBLE_EQ(line->at(i).y(), start) << i;
    // The negative position puts the first point in the air in front of the first face.
    EXPECT_DOUBLE_EQ(line->at(0).x(), -0.1);
}

TEST_F(InnerEditor, AWallLibraryEntryReachesTheEditorAndTheMarkedElements) {
    Paste(1);
    TForm_InnenBT *w = Open(0);
    // The entry is built from the element's own construction, with a thickness and an area that
    // can be recognised. The 99 must not turn up in an element: a library wall brings the layers,
    // and the area belongs to the place where it is used.
    TWandWDB entry;
    entry.name = "Library wall";
    entry.sections = Element(0).Walls;
    entry.sections[0].Layers[0].d = "0.123";
    entry.sections[0].AREA = "99";
    // Into the open editor: shown, not yet taken over; the section keeps its area.
    const std::string area = Element(0).Walls[0].AREA;
    w->LibraryLink().TakeLibraryWall(entry);
    EXPECT_TRUE(C<QPushButton>(w, "btnUebernehmen")->isVisibleTo(w));
    EXPECT_EQ(w->Grid()->Text(1, 2), "0.123");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element(0).Walls[0].Layers[0].d, "0.123");
    EXPECT_EQ(Element(0).Walls[0].AREA, area);
    // Into a marked element without an editor: taken, recalculated, unmarked, its area kept.
    Element(1).Walls[0].AREA = "7";
    Element(1).SetMark();
    // The return value counts the elements that took the wall. Only Element(1) carries a mark, so
    // the result is 1 although two elements exist.
    EXPECT_EQ(w->LibraryLink().TakeIntoMarked(entry), 1);
    EXPECT_EQ(Element(1).Walls[0].Layers[0].d, "0.123");
    EXPECT_EQ(Element(1).Walls[0].AREA, "7");
    EXPECT_FALSE(Element(1).IsMarked());
    // SimData.Area is a calculated value; finding 7 there shows that the element was recalculated
    // and not merely given new layers.
    EXPECT_EQ(static_cast<double>(Element(1).SimData.Area), 7.0);
    // The calculator from the area field's menu.
    C<QLineEdit>(w, "editBereichA")->setText("2*3");
    QAction *calculator = w->findChild<QAction *>("ItemEQ");
    ASSERT_NE(calculator, nullptr);
    calculator->trigger();
    // The calculator is reached through one shared instance. It receives the field's text as
    // typed, "2*3", and not the product.
    ASSERT_NE(Tform_equation::Instance(), nullptr);
    auto *input = Tform_equation::Instance()->findChild<QLineEdit *>("edit_Input");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->text(), "2*3");
}

// The transfer to a marked element whose editor is open: that editor shows the construction
// under the element's own name and area with no change pending, and the element takes it. An
// editor of another section count refuses it with one box, and its element takes nothing.
TEST_F(InnerEditor, TransferToAMarkedElementGoesThroughItsOpenEditor) {
    Paste(1);
    Element(1).Name = "Target";
    Element(1).Walls[0].AREA = "7";
    // The target's editor is opened before the source's, so both are open during the transfer. The
    // name and the area 7 were set before, so they are what this editor shows as its own.
    TForm_InnenBT *target = Open(1);
    TForm_InnenBT *w = Open(0);
    TypeCell(w, 2, 1, "0.37");
    C<QLineEdit>(w, "editHc1")->setText("4.5");
    // The source is taken over first, so the thickness and the coefficient are in its element when
    // the transfer starts.
    C<QPushButton>(w, "btnUebernehmen")->click();
    Element(1).SetMark();
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmenAll")->click();
    // The message text is chosen with a guard, so nothing is read from an empty list of boxes.
    EXPECT_TRUE(ui.Boxes.empty()) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
    EXPECT_EQ(target->Grid()->Text(1, 2), "0.37");
    EXPECT_EQ(C<QLineEdit>(target, "editBTName")->text(), "Target");
    EXPECT_EQ(C<QLineEdit>(target, "editHc1")->text(), "4.5");
    EXPECT_EQ(C<QLineEdit>(target, "editBereichA")->text(), "7");
    EXPECT_FALSE(OkShown(target));
    EXPECT_EQ(Element(1).Walls[0].Layers[0].d, "0.37");
    EXPECT_EQ(Element(1).Hsi1, "4.5");
    EXPECT_EQ(Element(1).Name, "Target");
    EXPECT_EQ(static_cast<double>(Element(1).SimData.Area), 7.0);

    // The second half needs a target with another section count. The editor is closed first, which
    // it can do with nothing pending, and is opened again once the element has its second section.
    target->close();
    QCoreApplication::processEvents();
    // A vector may take a copy of its own element in push_back, even when it has to reallocate.
    Element(1).Walls.push_back(Element(1).Walls[0]);
    target = Open(1);
    TypeCell(w, 2, 1, "0.5");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmenAll")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    // The target keeps the 0.37 of the first transfer in the grid as well as in the element; the
    // 0.5 from the source reached neither.
    EXPECT_EQ(target->Grid()->Text(1, 2), "0.37");
    EXPECT_EQ(Element(1).Walls[0].Layers[0].d, "0.37");
}

// A library wall of two sections: the editor asks, takes the first section, keeps its area, and
// the accepted element still holds one wall.
TEST_F(InnerEditor, ALibraryWallOfTwoSectionsGivesTheEditorItsFirstSection) {
    TForm_InnenBT *w = Open(0);
    const std::string area = Element(0).Walls[0].AREA;
    TWandWDB entry;
    // Both sections start as copies of the same wall and differ only in the thickness, 0.111
    // against 0.222, so the grid tells which one was taken. Their common area of 99 must lose
    // against the element's own.
    entry.sections = {Element(0).Walls[0], Element(0).Walls[0]};
    entry.sections[0].Layers[0].d = "0.111";
    entry.sections[1].Layers[0].d = "0.222";
    entry.sections[0].AREA = entry.sections[1].AREA = "99";
    ui.Clear();
    // The answer is queued first, because TakeLibraryWall asks its question before it returns.
    ui.Script({kv::MsgAnswer::Yes});
    w->LibraryLink().TakeLibraryWall(entry);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_EQ(ui.Boxes[0].Icon, kv::MsgIcon::Question);
    // The wording is compared in full, including its mixed line breaks.
    EXPECT_EQ(ui.Boxes[0].Text,
              "Number of sections between actual Wall-Segments and selected Database-Segments "
              "differs.\r\n\nWhen accept Database-Wall only the first segment will "
              "undertaken.\r\n\nAccept Database-Wall ?\r\n\n");
    EXPECT_EQ(w->Grid()->Text(1, 2), "0.111");
    EXPECT_EQ(C<QLineEdit>(w, "editBereichA")->text().toStdString(), area);
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_EQ(Element(0).Walls.size(), 1u);
    EXPECT_EQ(Element(0).Walls[0].Layers[0].d, "0.111");
    EXPECT_EQ(Element(0).Walls[0].AREA, area);
}

TEST_F(InnerEditor, TheRotateButtonsTurnTheElementAtOnceAndARefusedTurnStaysInTheForm) {
    TForm_InnenBT *w = Open();
    ASSERT_EQ(Element().RotLay, 0);
    const char *texts[] = {"horizontal element (floor)", "horizontal element (ceiling)",
                           "vertical element (wall)"};
    // Each click turns by one step through three orientations, and both buttons turn the same way.
    // With k = 1, 2, 3 the element holds 1, 2 and 0, so the third click is back at the vertical
    // wall it started from. OK stays hidden because each turn is taken over at once.
    for (int k = 1; k <= 3; ++k) {
        C<QPushButton>(w, k == 2 ? "btn_RotLayer1" : "btn_RotLayer")->click();
        EXPECT_EQ(Element().RotLay, k % 3);
        EXPECT_EQ(C<QLabel>(w, "lb_Orientation")->text(), texts[k - 1]);
        EXPECT_FALSE(OkShown(w));
    }
    // With an invalid value the element keeps its orientation, the form the new one, and OK
    // shows only the edit that was pending.
    C<QLineEdit>(w, "editHc1")->setText("0");
    ASSERT_TRUE(OkShown(w));
    // The form has already moved on to the floor orientation while the element stays at 0. The
    // refused coefficient blocks the takeover of the turn just as it blocks an OK.
    C<QPushButton>(w, "btn_RotLayer")->click();
    EXPECT_EQ(Element().RotLay, 0);
    EXPECT_EQ(C<QLabel>(w, "lb_Orientation")->text(), "horizontal element (floor)");
    EXPECT_TRUE(OkShown(w));
    // Both faces look into the zone.
    EXPECT_EQ(C<QLabel>(w, "StaticText3")->text(), "INSIDE");
    EXPECT_EQ(C<QLabel>(w, "StaticText7")->text(), "INSIDE");
}

// A layer of one division runs as three (the division rule); more than 100 sublayers show no
// values of the construction.
TEST_F(InnerEditor, AFirstSectionOfMoreThan100SublayersIsNotShown) {
    // One layer with one division runs as three sublayers and is shown; 11 layers of 10 make 110,
    // over the limit, and leave the labels empty. The last case goes back to one layer to show
    // that the values return.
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
        // The element is recalculated before the editor opens, so the new layers are in its
        // results when the labels are filled.
        Element().Calculate(ElementNode());
        TForm_InnenBT *w = Open();
        const bool shown = c.shown;
        EXPECT_EQ(C<QLabel>(w, "labelU")->text().isEmpty(), !shown);
        EXPECT_EQ(C<QLabel>(w, "lb_Cwirk")->text().isEmpty(), !shown);
        // The element itself closes its editor here, so the next case opens one for its new
        // layers.
        Element().CloseForm();
        QCoreApplication::processEvents();
    }
}

TEST_F(InnerEditor, ElementDataCopyNamesBothSidesAndTheLayers) {
    TForm_InnenBT *w = Open();
    C<QPushButton>(w, "btn_CopyTableClipboard")->click();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], "Element:    \t" + C<QLineEdit>(w, "editBTName")->text());
    EXPECT_TRUE(lines[2].endsWith(" [m²] (single wall side)")) << lines[2].toStdString();
    EXPECT_EQ(lines[4], "hci-1:      \t" + C<QLineEdit>(w, "editHc1")->text() + " [W/m²K]");
    // Only the beginning is compared, which leaves room for a unit or other text after the value.
    EXPECT_TRUE(lines[6].startsWith("U-Value:    \t" + C<QLabel>(w, "labelUmittel")->text()));
    // Eight fixed pieces and one for each grid row but one: a grid of seven rows gives 8 + 7 - 1 =
    // 14.
    EXPECT_EQ(lines.size(), 8 + w->Grid()->rowCount() - 1);
}

TEST_F(InnerEditor, TheEditorBroughtToTheFrontTakesTheTreeNodeAndTheMaterialLibrary) {
    Paste(1);
    TForm_InnenBT *first = Open(0);
    TForm_InnenBT *second = Open(1);
    ASSERT_TRUE(first && second);
    // Pending window activations are handled first, so a late one cannot change the library's
    // owner after the first editor has opened it.
    QCoreApplication::processEvents();
    first->Grid()->findChild<QAction *>("mi_SchichtDB")->trigger();
    TFormDB_Mat *library = TFormDB_Mat::Instance();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->OwnerEditor().Editor, first);
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(second->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The second editor was opened last and may already be active, and activating an active window
    // changes nothing. Clearing the active window first makes the next call a real change that the
    // editor reacts to.
    sub->mdiArea()->setActiveSubWindow(nullptr);
    sub->mdiArea()->setActiveSubWindow(sub);
    EXPECT_EQ(library->OwnerEditor().Editor, second);
    EXPECT_EQ(Tree()->Commands().Selected(), ElementNode(1));
    // The library is a single shared instance, so it is closed here and does not stay open for a
    // later test.
    library->close();
}

TEST_F(InnerEditor, APendingMaterialReplacementReachesTheGridOnARefresh) {
    const TSchicht &l = Element().Walls[0].Layers[0];
    // The replacement is described by the five values of the old layer and the five new ones. It
    // is prepared before the editor opens, because the filling of the grid is where it is applied.
    kv::PrepareLayerReplacement(FindVariantNode(ElementNode()),
                                {l.Name, l.d, l.Conductivity, l.Density, l.Capacity},
                                {"Concrete", "0.2", "2.0", "2400", "1000"});
    TForm_InnenBT *w = Open();
    // The replacement is ended before the grid is checked, so the new values must already have
    // been written during the opening.
    kv::EndLayerReplacement();
    const QStringList expected = {"Concrete", "0.2", "2.0", "2400", "1000"};
    // Row 0 is the layer's header cell; rows 1 to 5 hold name, thickness, conductivity, density
    // and capacity.
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(w->Grid()->Text(1, row), expected[row - 1]) << row;
}

// Help opens the inner element's own pages of the manual: the general page's, and the other for
// the construction and the results pages.
TEST_F(InnerEditor, HelpOpensTheManualAtTheInnerElementsPages) {
    QTemporaryDir start, bin;
    QDir().mkpath(start.filePath("Help"));
    QFile(start.filePath("Help/Manual.pdf")).open(QIODevice::WriteOnly);
    const QString args = bin.filePath("args.txt");
    maintest::MakeFakeViewer(bin.path(), "okular", args);
    const QByteArray oldPath = qgetenv("PATH");
    // The folder with the fake viewer goes in front of the search path, so it is found before an
    // installed one, while other programs stay reachable.
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    const std::filesystem::path oldStart = StartFolder;
    StartFolder = start.path().toStdString();
    TForm_InnenBT *w = Open();
    for (const auto &[page, manualPage] : {std::pair{0, "66"}, {1, "67"}, {2, "67"}}) {
        // The recorded arguments of the previous page are removed, so each round reads what its
        // own click produced.
        QFile::remove(args);
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(page);
        C<QPushButton>(w, "btn_Help")->click();
        const QStringList got = maintest::ViewerArguments(args);
        ASSERT_EQ(got.size(), 3) << page << ": " << got.join("|").toStdString();
        // The page number is the second of the three arguments handed to the viewer.
        EXPECT_EQ(got[1], manualPage) << page;
    }
    // The viewer is closed while the changed path and start folder still apply; both are
    // process-wide and are put back afterwards for the tests that follow.
    CloseDocumentViewer();
    qputenv("PATH", oldPath);
    StartFolder = oldStart;
}

// X closes the calculator even when it serves another editor; the area field takes a decimal
// comma as the point.
TEST_F(InnerEditor, CancelClosesTheCalculatorOfAnotherEditorAndTheAreaTakesACommaAsAPoint) {
    Paste(1);
    TForm_InnenBT *first = Open(0);
    TForm_InnenBT *second = Open(1);
    ASSERT_TRUE(first && second);
    auto *area = C<QLineEdit>(first, "editBereichA");
    area->clear();
    area->setFocus();
    // The text is typed as keys into the focused field, since the comma is replaced during input.
    // After "2,5*4" the field must read "2.5*4".
    QTest::keyClicks(area, "2,5*4");
    EXPECT_EQ(area->text(), "2.5*4");
    // The calculator is opened from the first editor but X is clicked in the second, so its
    // closing cannot depend on which editor it serves.
    first->findChild<QAction *>("ItemEQ")->trigger();
    ASSERT_NE(Tform_equation::Instance(), nullptr);
    C<QPushButton>(second, "btnCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tform_equation::Instance(), nullptr);
    EXPECT_EQ(Element(1).Editor, nullptr);
}

// The cross-section fills a tiled layer with its tile over the layer's colour, and draws the
// forward and the backward diagonal each its own way.
TEST_F(InnerEditor, TheSectionDrawsTilesOverTheColourAndBothDiagonals) {
    const int blue = 0xFF0000; // 0x00BBGGRR
    // Codes above 9 are tiles, here 12 and 27. Codes 4 and 5 are drawn as lines, the forward and
    // the backward diagonal, and get a white ground so that black pixels are certain to be ink.
    for (int pattern : {12, 27, 4, 5}) {
        Element().Walls[0].AREA = "10";
        Element().Walls[0].Layers[0].pattern = pattern;
        Element().Walls[0].Layers[0].color = pattern > 9 ? blue : 0xFFFFFF;
        TForm_InnenBT *w = Open();
        ASSERT_NE(w, nullptr);
        const QImage shown = C<QLabel>(w, "m_Image")->pixmap().toImage();
        ASSERT_FALSE(w->sectionView->Drawing().bands.empty());
        // The first band of the drawing belongs to the first layer, the one whose pattern and
        // colour were set above.
        const kv::SectionRect r = w->sectionView->Drawing().bands.front().rect;
        auto black = [&](int x, int y) { return shown.pixel(x, y) == qRgb(0, 0, 0); };
        int inked = 0, other = 0;
        // Inside the band's outline.
        for (int y = r.y1 + 1; y < r.y2 - 2; ++y)
            for (int x = r.x1 + 1; x < r.x2 - 2; ++x) {
                if (pattern > 9) {
                    const QImage tile = kvgui::PatternTileOfCode(pattern);
                    // The tile repeats from the origin of the image and not from the corner of the
                    // band. With a tile 8 pixels wide, image column 17 takes tile column 1.
                    const bool ink =
                        tile.pixel(x % tile.width(), y % tile.height()) == qRgb(0, 0, 0);
                    EXPECT_EQ(shown.pixel(x, y), ink ? qRgb(0, 0, 0) : qRgb(0, 0, 255))
                        << pattern << " at " << x << "," << y;
                    // One wrong pixel ends the test; otherwise a shifted tile would report a
                    // failure for nearly each pixel of the band.
                    if (HasFailure())
                        return;
                } else if (black(x, y)) {
                    ++inked;
                    // Forward diagonals fall to the right, backward ones rise.
                    const bool next = pattern == 4 ? black(x + 1, y + 1) : black(x + 1, y - 1);
                    other += next ? 0 : 1;
                }
            }
        if (pattern <= 9) {
            // A minimum of ink shows that lines were drawn at all, as an empty band would pass the
            // next check's idea of direction. The quarter allowed there covers pixels whose
            // diagonal neighbour is not inked, such as line ends at the edge of the band.
            EXPECT_GT(inked, 20) << pattern;
            EXPECT_LT(other, inked / 4) << pattern;
        }
        w->btnCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The layer types tag the data cells of their column (a forced temperature only with its
// column chosen), the label over the column boxes tells whether the variant has its external
// file, and a refresh leaves the profile for the chart and closes the film-coefficient panel.
TEST_F(InnerEditor, TypeTagsTheExternalFileLabelAndWhatARefreshResets) {
    // Blue marks type 1, and red marks type 4 once a column is chosen; column 0 counts as chosen
    // there, -1 does not. An invalid colour equals neither of the two, so such a case demands that
    // both tags are missing.
    struct Tag {
        const char *type, *column;
        QColor ground; // invalid: no tag
    } tags[] = {{"1", "0", QColor(0, 0, 255)},
                {"4", "0", QColor(255, 0, 0)},
                {"4", "-1", QColor()},
                {"0", "0", QColor()}};
    for (const Tag &t : tags) {
        Element().Walls[0].Layers[0].TLay = t.type;
        Element().Walls[0].Layers[0].ColExtFile_H = t.column;
        TForm_InnenBT *w = Open();
        ASSERT_NE(w, nullptr);
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        TLayerGrid *g = w->Grid();
        // Selection and current item are cleared before the grab, because their highlight would
        // change the colours that are counted.
        g->clearSelection();
        g->setCurrentItem(nullptr);
        const QImage shown = g->viewport()->grab().toImage();
        auto count = [&](int row, const QColor &c) {
            const QRect cell = g->visualItemRect(g->item(row, 1));
            int n = 0;
            // The sample is 7 rows by 8 columns inside the cell, 56 pixels in all. More than 10 of
            // the tag's colour count as a tag, so text drawn over it does not upset the check.
            for (int y = cell.top() + 3; y < cell.top() + 10; ++y)
                for (int x = cell.left() + 48; x < cell.left() + 56; ++x)
                    n += shown.pixelColor(x, y) == c ? 1 : 0;
            return n;
        };
        for (const QColor &c : {QColor(0, 0, 255), QColor(255, 0, 0)}) {
            EXPECT_EQ(count(2, c) > 10, c == t.ground) << t.type << " " << t.column;
            EXPECT_EQ(count(0, c), 0) << "the header cell carries no tag";
        }
        // Rows of 19 pixels, every one shown without a vertical scroll bar; the cells draw
        // their lines: black on the right and bottom edges of a data cell, silver on the right
        // edge of a layer's header cell.
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(g->rowHeight(r), 19) << r;
        EXPECT_FALSE(g->showGrid());
        EXPECT_FALSE(g->verticalScrollBar()->isVisible());
        EXPECT_GE(g->viewport()->height(), 7 * 19);
        const QRect data = g->visualItemRect(g->item(2, 1));
        EXPECT_EQ(shown.pixelColor(data.center().x(), data.bottom()), QColor(Qt::black));
        EXPECT_EQ(shown.pixelColor(data.right(), data.center().y()), QColor(Qt::black));
        const QRect head = g->visualItemRect(g->item(0, 1));
        EXPECT_EQ(shown.pixelColor(head.right(), head.center().y()), QColor(192, 192, 192));
        w->btnCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The stored column stays chosen, named as stored where the list cannot offer it.
    struct Label {
        bool file;
        const char *type, *gainColumn, *text;
        QColor colour;
        const char *shown;
    } labels[] = {{false, "1", "2", "No external file", QColor(255, 0, 0),
                   "Column 2   (not in external file)"},
                  {false, "1", "0", "EXTERNAL FILE:", QColor(96, 96, 96), "1.0   (not used)"},
                  {false, "4", "0", "No external file", QColor(255, 0, 0),
                   "Column 1   (not in external file)"},
                  {true, "1", "2", "Column external file:", QColor(96, 96, 96), "B"}};
    for (const Label &l : labels) {
        // The external file is set up for each case before the editor opens, since the label and
        // the boxes are filled from the variant.
        TVariantData *v = FindVariantData(ElementNode());
        v->VarData.ExtFileInUse = l.file ? 1 : 0;
        v->VarData.ExtColumnCount = l.file ? 3 : 0;
        for (int i = 0; i < 3; ++i)
            v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)] = std::string(1, 'A' + i);
        Element().Walls[0].Layers[0].TLay = l.type;
        Element().Walls[0].Layers[0].ColExtFile_H = l.gainColumn;
        Element().Walls[0].Layers[0].ColExtFile_C = l.gainColumn;
        TForm_InnenBT *w = Open();
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        w->ShowLayerSettings(1);
        auto *label = C<QLabel>(w, "lb_extFileGain");
        EXPECT_EQ(label->text().toStdString(), l.text) << l.type << l.gainColumn;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), l.colour) << l.text;
        auto *heating = C<QComboBox>(w, "combo_extFileGain_H");
        EXPECT_EQ(heating->currentText().toStdString(), l.shown);
        // Without a file, both gain boxes still begin with "(not used)". They show the same text
        // because the same column was stored for heating and cooling.
        if (!l.file && std::string(l.type) == "1") {
            for (auto *box : {heating, C<QComboBox>(w, "combo_extFileGain_C")}) {
                EXPECT_EQ(box->itemText(0), "1.0   (not used)");
                EXPECT_EQ(box->currentText(), heating->currentText());
            }
        } else if (!l.file) {
            // The single item is the stored column itself, kept in the list so that OK can write
            // it back.
            EXPECT_EQ(heating->count(), 1); // a forced temperature offers no title
        }
        w->btnCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Element().SaveLayerTemps = 1;
    TForm_InnenBT *w = Open();
    C<QPushButton>(w, "btn_Info_hc")->click();
    // isHidden() reads the panel's own flag, so the answer does not depend on which page of the
    // editor is in front.
    ASSERT_FALSE(C<QWidget>(w, "panel_Info_hc")->isHidden());
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
    C<QPushButton>(w, "bt_Result3")->click();
    ASSERT_TRUE(C<QWidget>(w, "panel_transGraphS")->isVisibleTo(w));
    // A refresh keeps the layer view the user chose while the element keeps its layer
    // temperatures, and leaves it for the chart once it no longer keeps them.
    w->RefreshData();
    EXPECT_TRUE(C<QWidget>(w, "panel_transGraphS")->isVisibleTo(w));
    EXPECT_TRUE(C<QWidget>(w, "panel_Info_hc")->isHidden());
    EXPECT_EQ(C<QPushButton>(w, "btn_Info_hc")->text(), "?");
    Element().SaveLayerTemps = 0;
    w->RefreshData();
    EXPECT_FALSE(C<QWidget>(w, "panel_transGraphS")->isVisibleTo(w));
    EXPECT_TRUE(w->resultPage->isVisibleTo(w));
}

// LIB ---> FORMS with nothing marked says so in the words of the layered editors; a marked
// element with an open editor takes the wall into it and loses its mark.
TEST_F(InnerEditor, LibToFormsNamesAnEmptyMarkingAndClearsTheMarkOfAnOpenEditor) {
    // The library folder is set before the library window opens, so the entries loaded below come
    // from the shipped wall library.
    store.Write(kv::SetWallLibPath, std::string(KV_TEST_DATA) + "/../../Lib/Wall_Lib/");
    Paste(1);
    TForm_InnenBT *other = Open(1);
    TForm_InnenBT *w = Open(0);
    ASSERT_TRUE(w && other);
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    C<QPushButton>(w, "btn_WDB_BP")->click();
    Tform_WDB *library = Tform_WDB::Instance();
    ASSERT_NE(library, nullptr);
    // This button fills WallLibraryEntries; without an entry the transfer below would have nothing
    // to hand over.
    C<QPushButton>(library, "panel_Btn2")->click();
    ASSERT_FALSE(WallLibraryEntries.empty());
    ui.Clear();
    C<QPushButton>(library, "panel_Btn8")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Wall Library");
    EXPECT_EQ(ui.Boxes[0].Text, "No element selected in actual project-tree !");

    Element(1).SetMark();
    ui.Clear();
    // Answers are queued for questions the transfer may put. The loop after it accepts such boxes
    // and rejects only the library's error title.
    ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Yes});
    C<QPushButton>(library, "panel_Btn8")->click();
    for (const auto &b : ui.Boxes)
        EXPECT_NE(b.Title, "ERROR: Wall Library") << b.Text;
    EXPECT_FALSE(Element(1).IsMarked());
    // The grid's shown texts are read back into the editor's working data first, so the comparison
    // covers what the user sees. The wall is looked for in the open editor, not in the tree's
    // element.
    other->Grid()->ReadShown();
    EXPECT_EQ(other->WorkData().Walls[0].Layers.size(),
              WallLibraryEntries[0].sections[0].Layers.size());
    EXPECT_EQ(other->WorkData().Walls[0].Layers[0].Name,
              WallLibraryEntries[0].sections[0].Layers[0].Name);
}

} // namespace

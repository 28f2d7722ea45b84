// The editor of the window between zones driven offscreen through its controls on the two-zone
// fixture, with the tree's element as the judge of what was taken over.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "MainTestFixture.h"
#include "core/adjacent/AdjWindowLibrary.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/Text.h"
#include "core/platform/Globals.h"
#include "core/results/SeriesResultTable.h"
#include "core/run/RunVariant.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/variant/VariantElement.h"
#include "gui/ScheduleDialog.h"
#include "gui/SqueezeLabel.h"
#include "gui/adjacent/WinAdjForm.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"

using maintest::MainFixture;

namespace {

struct WinAdjEditor : MainFixture {
    kv::TreeNode *node = nullptr;
    std::filesystem::path oldStart;

    void SetUp() override {
        MainFixture::SetUp();
        oldStart = StartFolder;
        StartFolder = KV_SOURCE_DIR; // the shipped window library
        RegisterWinAdjForm();
        kv::InstallRunEntry();
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
            (std::filesystem::path(KV_TEST_DATA) / "adjacent/twozones.kvd").string())));
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!node && dynamic_cast<TADJWindow *>(NodeElement(n)))
                node = n;
        ASSERT_NE(node, nullptr);
        // Optical and shading values, which the block does not carry, so that an accept can
        // pass.
        Element().FS_EXT = Element().FS_MAX = Element().IMAX = "0";
        for (auto &row : Element().OPT)
            for (std::string &cell : row)
                cell = "0.1";
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(ADJWindowEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        StartFolder = oldStart;
        MainFixture::TearDown();
    }
    TADJWindow &Element() { return *dynamic_cast<TADJWindow *>(NodeElement(node)); }
    TFormWinAdj *Open() {
        Tree()->Commands().TVDblClick(node);
        auto *w = dynamic_cast<TFormWinAdj *>(dynamic_cast<TEditorBase *>(Element().Editor));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QPushButton *Ok(QWidget *w) { return C<QPushButton>(w, "btnUebernehmen"); }
};

TEST_F(WinAdjEditor, OkStaysInViewAndAnEditEnablesIt) {
    // The stored orientation differs from the wall's; the window follows its wall.
    Element().ORIENT = 5;
    TFormWinAdj *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Ok(w)->isVisibleTo(w));
    EXPECT_FALSE(Ok(w)->isEnabled());
    EXPECT_EQ(C<QComboBox>(w, "comboOrient")->currentIndex(), 1);
    EXPECT_FALSE(C<QComboBox>(w, "comboOrient")->isEnabled());
    EXPECT_EQ(C<QLabel>(w, "labelACalc")->text(), "4.00 m²");
    EXPECT_EQ(C<QComboBox>(w, "combo_Auswahl")->itemText(0),
              "USER SETTINGS : <U-Value> and <Optical Properties>");
    EXPECT_TRUE(ui.Boxes.empty());

    // The comment reads from its start; the user goes to its end to add to it.
    QTest::keyClick(C<QLineEdit>(w, "editComm"), Qt::Key_End);
    QTest::keyClicks(C<QLineEdit>(w, "editComm"), " x");
    EXPECT_TRUE(Ok(w)->isEnabled());
    EXPECT_TRUE(Ok(w)->isVisibleTo(w));
    Ok(w)->click();
    EXPECT_TRUE(ui.Boxes.empty()) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    EXPECT_FALSE(Ok(w)->isEnabled());
    EXPECT_EQ(Element().COMM, "double glazing in a wooden frame x");
    // Following its wall, the window keeps its own item and runs in the wall's direction.
    EXPECT_EQ(Element().ORIENT, 5);
    EXPECT_EQ(Element().Data.Orient, 1);

    // Activating the window selects its element in the tree.
    Tree()->SelectNode(node->Parent());
    ASSERT_NE(Tree()->Commands().Selected(), node);
    w->SubWindow()->mdiArea()->setActiveSubWindow(nullptr);
    w->SubWindow()->mdiArea()->setActiveSubWindow(w->SubWindow());
    EXPECT_EQ(Tree()->Commands().Selected(), node);

    // Ticking the own orientation enables the lists.
    C<QCheckBox>(w, "chkOrientDiff")->click();
    EXPECT_TRUE(C<QComboBox>(w, "comboOrient")->isEnabled());
    EXPECT_TRUE(Ok(w)->isEnabled());
    // Its own direction starts from the wall's one shown.
    Ok(w)->click();
    EXPECT_EQ(Element().ORDIFF, 1);
    EXPECT_EQ(Element().ORIENT, 1);
}

// The file keeps no shading inputs and no optical table of these windows, and no run reads them:
// a window read from a file takes an edit of what the file does keep, and what is typed into the
// others is still judged.
TEST_F(WinAdjEditor, AWindowReadFromAFileTakesAnOrdinaryEdit) {
    ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
        (std::filesystem::path(KV_TEST_DATA) / "adjacent/twozones.kvd").string())));
    node = nullptr;
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (!node && dynamic_cast<TADJWindow *>(NodeElement(n)))
            node = n;
    ASSERT_NE(node, nullptr);
    TFormWinAdj *w = Open();
    ASSERT_NE(w, nullptr);
    ui.Clear();
    C<QLineEdit>(w, "editArea")->setText("2*2.5");
    Ok(w)->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Element().AREA, "2*2.5");
    EXPECT_EQ(Element().Data.Area, 5);
    EXPECT_FALSE(Ok(w)->isEnabled());

    struct Case {
        const char *control;
        int row, column; // a cell of the optical table when row > 0
        const char *text, *refusal;
    } cases[] = {
        {"edit_FsConst", 0, 0, "1.5", "External Shading Factor"},
        {"edit_Imax", 0, 0, "2000", "max. Irradiation"},
        {"grid_opticalProp", 2, 3, "1.2", "Glazing-Data"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        if (c.row > 0)
            C<QTableWidget>(w, c.control)->item(c.row, c.column)->setText(c.text);
        else
            C<QLineEdit>(w, c.control)->setText(c.text);
        ui.Clear();
        Ok(w)->click();
        ASSERT_FALSE(ui.Boxes.empty());
        EXPECT_NE(ui.Boxes.back().Text.find(c.refusal), std::string::npos) << ui.Boxes.back().Text;
        EXPECT_TRUE(Ok(w)->isEnabled());
        if (c.row > 0)
            C<QTableWidget>(w, c.control)->item(c.row, c.column)->setText("");
        else
            C<QLineEdit>(w, c.control)->setText("");
    }
}

TEST_F(WinAdjEditor, GlazingUBeyondSixIsSetToSixWithOneNotice) {
    struct Case {
        const char *glazing, *frame, *storedGlazing;
        int notices;
    };
    for (const Case &c : {Case{"6.5", "6.5", "6.0", 1}, Case{"6.0", "1.4", "6.0", 0}}) {
        TFormWinAdj *w = Open();
        ui.Clear();
        C<QLineEdit>(w, "edit_U")->setText(c.glazing);
        C<QLineEdit>(w, "edit_Uf")->setText(c.frame);
        Ok(w)->click();
        int notices = 0;
        for (const auto &box : ui.Boxes)
            notices += box.Title == "NOTE";
        EXPECT_EQ(notices, c.notices) << c.glazing;
        EXPECT_EQ(Element().UGLAS, c.storedGlazing);
        EXPECT_EQ(Element().UFRM, c.frame);
        EXPECT_EQ(C<QLineEdit>(w, "edit_U")->text(), c.storedGlazing);
        EXPECT_FALSE(Ok(w)->isEnabled());
    }
    // Such a U in the element is its own: the window shows the 6.0 it runs with, and an OK of
    // something else keeps the element's value without a notice.
    Element().CloseForm();
    Element().UGLAS = "8.0";
    TFormWinAdj *w = Open();
    EXPECT_EQ(C<QLineEdit>(w, "edit_U")->text(), "6.0");
    ui.Clear();
    QTest::keyClicks(C<QLineEdit>(w, "editComm"), " x");
    Ok(w)->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Element().UGLAS, "8.0");
    EXPECT_EQ(Element().Data.UGlas, 6);
    EXPECT_EQ(C<QLineEdit>(w, "edit_U")->text(), "6.0");
}

TEST_F(WinAdjEditor, ALibraryGlazingFillsTheOpticsAndUserSettingsKeepThem) {
    TFormWinAdj *w = Open();
    auto *choice = C<QComboBox>(w, "combo_Auswahl");
    const int at = choice->findText("1001", Qt::MatchStartsWith);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(choice->itemText(at).startsWith("1001  : Single clear 4  U = 5.75 / g = 0.855"));
    choice->setCurrentIndex(at);
    auto *grid = C<QTableWidget>(w, "grid_opticalProp");
    EXPECT_EQ(grid->item(1, 1)->text(), "0.831");  // transmission at 0°
    EXPECT_EQ(grid->item(1, 11)->text(), "0.755"); // hemispherical
    EXPECT_EQ(grid->item(2, 1)->text(), "0.076");  // reflection front
    EXPECT_EQ(grid->item(4, 1)->text(), "0.093");  // absorption pane 1
    EXPECT_EQ(C<QLabel>(w, "lb_g")->text(), "0.855");
    EXPECT_EQ(C<QLineEdit>(w, "edit_U")->text(), "5.75");
    EXPECT_EQ(C<QLabel>(w, "lb_Win_ID")->text(), "1001");
    EXPECT_EQ(C<QLabel>(w, "lb_NoGlazing")->text(), "1");
    EXPECT_TRUE(Ok(w)->isEnabled());

    choice->setCurrentIndex(0);
    EXPECT_EQ(C<QLabel>(w, "lb_Win_ID")->text(), "---");
    EXPECT_EQ(C<QLabel>(w, "lb_Description")->text(), " User Definied Glazing Properties");
    EXPECT_EQ(grid->item(1, 1)->text(), "0.831");
    EXPECT_EQ(C<QLabel>(w, "lb_g")->text(), "0.855");
    Ok(w)->click();
    EXPECT_EQ(Element().GGLAS, "0.855");
    EXPECT_EQ(Element().UGLAS, "5.75");
    EXPECT_EQ(Element().NPANE, 1);
    EXPECT_EQ(Element().OPT[0][0], "0.831");
}

TEST_F(WinAdjEditor, ADamagedLibraryRowIsNamedAndNothingOfItIsTaken) {
    // The shipped library with glazing 1001's transmission row one value short.
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(WindowLibraryFile(KV_SOURCE_DIR), lines));
    std::size_t id = 130;
    while (id < lines.size() && lines[id] != "Window ID    1001")
        ++id;
    ASSERT_LT(id + 17, lines.size());
    std::string &row = lines[id + 17];
    row = row.substr(0, row.rfind(' '));
    StartFolder = std::filesystem::path(tmp.path().toStdString());
    std::filesystem::create_directories(StartFolder / "Lib" / "Win_Lib");
    ASSERT_TRUE(kv::WriteTextLinesAtomic(WindowLibraryFile(StartFolder), lines));

    TFormWinAdj *w = Open();
    ASSERT_NE(w, nullptr);
    auto *choice = C<QComboBox>(w, "combo_Auswahl");
    auto *grid = C<QTableWidget>(w, "grid_opticalProp");
    const QString hemispherical = grid->item(1, 11)->text();
    ui.Clear();
    choice->setCurrentIndex(choice->findText("1001", Qt::MatchStartsWith));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Window Library");
    EXPECT_NE(
        ui.Boxes[0].Text.find("at line: " + std::to_string(id + 18) + "\r\n\nfor TRN at Pos. 11 !"),
        std::string::npos)
        << ui.Boxes[0].Text;
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_EQ(grid->item(1, 11)->text(), hemispherical);
    EXPECT_FALSE(Ok(w)->isEnabled());
}

TEST_F(WinAdjEditor, AMissingLibraryNamesTheFolderRead) {
    StartFolder = std::filesystem::path(tmp.path().toStdString());
    TFormWinAdj *w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Window Library");
    EXPECT_NE(ui.Boxes[0].Text.find(tmp.path().toStdString()), std::string::npos);
    EXPECT_EQ(C<QComboBox>(w, "combo_Auswahl")->count(), 1);
}

TEST_F(WinAdjEditor, InvalidInputAndTheCloseQuestionKeepTheWindowAndTheElement) {
    TFormWinAdj *w = Open();
    auto *grid = C<QTableWidget>(w, "grid_opticalProp");
    grid->item(3, 5)->setText("");
    EXPECT_TRUE(Ok(w)->isEnabled());
    ui.Script({kv::MsgAnswer::Yes});
    w->SubWindow()->close();
    QCoreApplication::processEvents();
    ASSERT_GE(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Title, "Glass door");
    EXPECT_EQ(ui.Boxes[0].Text, "Data has been changed.\r\n\nAccept modified data ?");
    EXPECT_NE(ui.Boxes[1].Text.find("Glazing-Data"), std::string::npos);
    EXPECT_EQ(Element().Editor, static_cast<kv::IEditorWindow *>(static_cast<TEditorBase *>(w)));
    EXPECT_EQ(Element().OPT[1][4], "0.1");
    EXPECT_TRUE(Ok(w)->isEnabled());
    // A pane count that is no whole number is named, not taken.
    grid->item(3, 5)->setText("0.2");
    C<QLabel>(w, "lb_NoGlazing")->setText("");
    ui.Clear();
    Ok(w)->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_NE(ui.Boxes.back().Text.find("No. of Panes"), std::string::npos);
    EXPECT_EQ(Element().OPT[1][4], "0.1");
}

TEST_F(WinAdjEditor, CopyToMarkedWindowsKeepsEachTargetsIdentity) {
    TFormWinAdj *w = Open();
    auto *copy = C<QPushButton>(w, "btnUebernehmenAllgData");
    copy->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "No element selected !");

    // Changes not taken over refuse the copy.
    C<QLineEdit>(w, "edit_Uf")->setText("2.2");
    ui.Clear();
    copy->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Data in not updated ! \r\n\r\n Press <Accept> before using this option");
    Ok(w)->click();

    // A second window on the wall, marked, with its own name, area and orientation.
    kv::TreeNode *wall = node->Parent();
    auto second = std::make_unique<TADJWindow>(Element());
    second->Editor = nullptr;
    second->NAME = "Hatch";
    second->AREA = "0.5";
    second->UGLAS = "3.0";
    second->SetMark();
    second->Lock();
    kv::TreeNode *n2 = Tree()->Tree().AddChild(wall, "Hatch");
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = NT_AdjWindow;
    second->OwnNode = n2;
    TADJWindow *target = second.get();
    record->Element = std::move(second);
    n2->SetData(std::move(record));
    ui.Clear();
    copy->click();
    EXPECT_TRUE(ui.Boxes.empty());
    // Locked: nothing changes in the tree.
    EXPECT_EQ(target->UGLAS, "3.0");
    target->Unlock();
    copy->click();
    EXPECT_EQ(target->UFRM, "2.2");
    EXPECT_EQ(target->UGLAS, Element().UGLAS);
    EXPECT_EQ(target->NAME, "Hatch");
    EXPECT_EQ(target->AREA, "0.5");
    EXPECT_TRUE(target->IsMarked());
    EXPECT_EQ(static_cast<double>(target->Data.Area), 0.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(target->Data.UFrame), 2.2);
}

TEST_F(WinAdjEditor, TheShadingTimetableIsDrawnKeptAndChecked) {
    TFormWinAdj *w = Open();
    auto *grid = C<TScheduleGrid>(w, "grid_TT");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 7);
    EXPECT_EQ(w->chartTT->Title(), "Hourly shading factors (first week)");
    // The mode "Timetable " without a line is refused; nothing is taken over.
    w->findChild<QRadioButton *>("rg_Shading2")->click();
    Ok(w)->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_NE(ui.Boxes.back().Text.find("No Line(s) defined"), std::string::npos);
    EXPECT_EQ(Element().SHADING, 0);
    ui.Clear();
    // A working-day line typed into a new row: hours 8 to 17 shaded at 0.7.
    grid->Item("AddLine")->trigger();
    ASSERT_EQ(grid->LineCount(), 1);
    const char *cells[] = {"8", "17", "1", "5", "1", "53", "0.7"};
    for (int c = 0; c < 7; ++c)
        grid->item(1, c)->setText(cells[c]);
    EXPECT_TRUE(Ok(w)->isEnabled());
    auto *fs = w->chartTT->findChild<QLineSeries *>();
    ASSERT_NE(fs, nullptr);
    ASSERT_EQ(fs->count(), 2 * 8760);
    EXPECT_DOUBLE_EQ(fs->at(2 * 6).y(), 0);            // Monday 06:00-07:00
    EXPECT_DOUBLE_EQ(fs->at(2 * 7).y(), 0.7);          // Monday 07:00-08:00
    EXPECT_DOUBLE_EQ(fs->at(2 * (5 * 24 + 9)).y(), 0); // Saturday
    // The schedule-line dialog shows the line with its one value and writes it back.
    grid->SetSelected(0);
    grid->DialogAction()->trigger();
    Tform_schedule *d = Tform_schedule::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CallingForm(), static_cast<ScheduleDialogTarget *>(w));
    EXPECT_EQ(d->lb_Unit1->text(), "Shading [0 ... 1]");
    EXPECT_TRUE(d->edit_Value2->isHidden());
    EXPECT_EQ(d->tb_Day->SelEnd(), 4);
    d->edit_Value1->setText("0.8");
    d->btnUebernehmenClick();
    EXPECT_EQ(grid->item(1, 6)->text(), "0.8");
    EXPECT_DOUBLE_EQ(fs->at(2 * 7).y(), 0.8);
    grid->item(1, 6)->setText("0.7");
    // Accepted with the window, and shown again by the next editor.
    Ok(w)->click();
    EXPECT_TRUE(ui.Boxes.empty()) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    ASSERT_EQ(Element().TT.size(), 1u);
    EXPECT_EQ(Element().TT[0].Value1, "0.7");
    EXPECT_EQ(Element().SHADING, 2);
    w->btnCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The dialog went with the editor that called it.
    EXPECT_EQ(Tform_schedule::Instance() ? Tform_schedule::Instance()->CallingForm() : nullptr,
              nullptr);
    w = Open();
    grid = C<TScheduleGrid>(w, "grid_TT");
    ASSERT_EQ(grid->LineCount(), 1);
    EXPECT_EQ(grid->item(1, 6)->text(), "0.7");
    // A factor above 1 is refused.
    grid->item(1, 6)->setText("1.5");
    Ok(w)->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_NE(ui.Boxes.back().Text.find("Schedule-Line 1 : Shading"), std::string::npos);
    EXPECT_EQ(Element().TT[0].Value1, "0.7");
}

TEST_F(WinAdjEditor, TheOpticalChartShowsTheTablesValues) {
    TFormWinAdj *w = Open();
    auto *view = C<QChartView>(w, "chart_opticalProp");
    ASSERT_NE(view, nullptr);
    auto series = [view](int k) {
        return static_cast<QLineSeries *>(view->chart()->series().at(k));
    };
    // The fixture's table: 0.1 in every cell, every row drawn (no pane count typed).
    ASSERT_EQ(series(0)->count(), 11);
    EXPECT_DOUBLE_EQ(series(5)->at(10).y(), 0.1);
    auto *choice = C<QComboBox>(w, "combo_Auswahl");
    choice->setCurrentIndex(choice->findText("1001", Qt::MatchStartsWith));
    // One pane: transmission, both reflections and the first pane's absorption.
    EXPECT_EQ(series(0)->at(0), QPointF(0, 0.831));
    EXPECT_EQ(series(0)->at(10), QPointF(100, 0.755));
    EXPECT_EQ(series(1)->at(0), QPointF(0, 0.076));
    EXPECT_EQ(series(3)->at(0), QPointF(0, 0.093));
    EXPECT_EQ(series(4)->count(), 0);
    EXPECT_EQ(series(5)->count(), 0);
    EXPECT_EQ(view->chart()->title(), C<QLabel>(w, "lb_Description")->text());
    // A typed value is drawn at once; an emptied cell leaves its point out.
    auto *grid = C<QTableWidget>(w, "grid_opticalProp");
    grid->item(1, 2)->setText("0.5");
    EXPECT_EQ(series(0)->at(1), QPointF(10, 0.5));
    grid->item(1, 3)->setText("");
    EXPECT_EQ(series(0)->count(), 10);
    // Enter opens the current cell's editor.
    grid->setCurrentCell(2, 3);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_NE(grid->findChild<QLineEdit *>("grid_opticalPropEditor"), nullptr);
    EXPECT_EQ(series(0)->at(2), QPointF(30, grid->item(1, 4)->text().toDouble()));
}

// The optical table shows every row whole and each column's title, at the smallest size (the
// page scrolls down, the table sideways) and at a large one.
TEST_F(WinAdjEditor, TheOpticalTableShowsAllItsRowsAndTitlesAtEverySize) {
    TFormWinAdj *w = Open();
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    auto *grid = C<QTableWidget>(w, "grid_opticalProp");
    for (const QSize size : {QSize(1, 1), QSize(1400, 900)}) {
        SCOPED_TRACE(size.width());
        w->SubWindow()->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(grid->viewport()->height(), grid->verticalHeader()->length());
        EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString title = grid->item(0, c)->text().trimmed();
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(title) + 6, grid->columnWidth(c))
                << title.toStdString();
        }
    }
}

TEST_F(WinAdjEditor, ARunFillsTheMonthlyTableWithTheSeriesSums) {
    TFormWinAdj *w = Open();
    CallRunVariantSimulation(FindVariantNode(node), true);
    ASSERT_EQ(FindVariantData(node)->VarData.ResultsValid, 1);
    const std::vector<Real> &q = Element().Data.Q12;
    ASSERT_EQ(q.size(), 8760u); // one step per hour
    ASSERT_EQ(w->ResultTable()->DataRows(), 8760);
    // January's 744 hours and the year, each hour's watts as watt-hours, in kWh.
    Real january = 0, year = 0;
    for (std::size_t k = 0; k < q.size(); ++k)
        (k < 744 ? january : year) += q[k] / 1000;
    year += january;
    EXPECT_GT(january, 1);
    auto *grid = C<QTableWidget>(w, "grid_Qmon");
    auto cell = [grid](int row, int column) { return grid->item(row, column)->text().toDouble(); };
    EXPECT_NEAR(cell(2, 4), double(january), 0.006);
    EXPECT_NEAR(cell(15, 4), double(year), 0.006);
    // No sun in this climate, and the hall is not heated: no sun, no gains, no losses counted.
    for (int column : {1, 2, 3, 5})
        EXPECT_EQ(grid->item(2, column)->text().trimmed(), column == 1 ? "0.0" : "0.00");
    EXPECT_EQ(grid->item(0, 4)->text(), " Q-flow");
    EXPECT_EQ(grid->item(15, 0)->text(), "   YEAR");
    // The temperatures' axis moves in steps of 1 K; the flows' range (below 100 W here) is
    // too small for a step of 100 W, which gives the automatic range back.
    const qreal top = w->transGraph->AxisMax(TResultChart::Side::Left);
    C<QToolButton>(w, "UpDownL1Up")->click();
    EXPECT_DOUBLE_EQ(w->transGraph->AxisMax(TResultChart::Side::Left), top + 1);
    C<QToolButton>(w, "UpDownR1Up")->click();
    EXPECT_FALSE(w->transGraph->AxisManual(TResultChart::Side::Right));
    EXPECT_NE(w->findChild<QAction *>("MenuItem3"), nullptr);
    EXPECT_NE(w->findChild<QAction *>("MenuItemTQValues"), nullptr);
    w->PageControl1->setCurrentIndex(2);
    w->findChild<QPushButton *>("bt_Result3")->click();
    EXPECT_TRUE(C<QWidget>(w, "panel_Mon")->isVisibleTo(w));
    EXPECT_FALSE(C<QPushButton>(w, "bt_Result3")->isEnabled());
}

TEST_F(WinAdjEditor, EveryShowOpensTheGeneralPageButARestoreKeepsThePage) {
    TFormWinAdj *w = Open();
    QMdiSubWindow *frame = w->SubWindow();
    ASSERT_NE(frame, nullptr);
    auto *pages = C<QTabWidget>(w, "PageControl1");
    EXPECT_EQ(pages->currentWidget()->objectName(), "ts_General");
    pages->setCurrentIndex(1);
    frame->showMinimized();
    QCoreApplication::processEvents();
    frame->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->currentWidget()->objectName(), "ts_Optical");
    frame->hide();
    frame->show();
    EXPECT_EQ(pages->currentWidget()->objectName(), "ts_General");
}

TEST_F(WinAdjEditor, EditTitlesKeepTheirTextsAndShortenTheirBlanksToFit) {
    TFormWinAdj *w = Open();
    struct Case {
        const char *edit, *title, *start, *unit;
    };
    const Case cases[] = {
        {"edit_U", "U-Value Glazing:                                          Ug [W/m²K]",
         "U-Value Glazing:", "Ug [W/m²K]"},
        {"edit_Uf", "U-Value Frame:                                             Uf [W/m²K]",
         "U-Value Frame:", "Uf [W/m²K]"},
        {"edit_Ff", "Area Frame / Window * 100%                                Ff [%]",
         "Area Frame / Window * 100%", "Ff [%]"},
        {"editFSI", "Inside Shading Factor (1.0 = total shading)            Fsi [-]",
         "Inside Shading Factor (1.0 = total shading)", "Fsi [-]"},
        {"edit_FsConst", "Shading Factor      Fs =                     [-]", "Shading Factor",
         "[-]"},
        {"edit_Imax", "if irradiation exceeds                          [W/m²] ",
         "if irradiation exceeds", "[W/m²] "}};
    const QList<QFormLayout *> forms = w->findChildren<QFormLayout *>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        QLineEdit *edit = C<QLineEdit>(w, c.edit);
        TSqueezeLabel *label = nullptr;
        for (QFormLayout *f : forms)
            if (!label)
                label = qobject_cast<TSqueezeLabel *>(f->labelForField(edit));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.title));
        // Laid out at its own width the title reads whole, its blanks shortened; with room for
        // all of it, it is drawn as it stands.
        label->resize(label->sizeHint());
        const QString shown = label->Shown();
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.start))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.unit))) << shown.toStdString();
        EXPECT_LT(label->sizeHint().width(),
                  QFontMetrics(label->font()).horizontalAdvance(label->text()));
        label->resize(QFontMetrics(label->font()).horizontalAdvance(label->text()) + 10,
                      label->height());
        EXPECT_EQ(label->Shown(), label->text());
    }
}

TEST_F(WinAdjEditor, EachShadingGeometryPageShowsItsPictureOverItsEdits) {
    TFormWinAdj *w = Open();
    auto *shading = C<QTabWidget>(w, "PageControl_Verschattung");
    const std::pair<const char *, const char *> pages[] = {
        {"ts_Fo", "img_Fh"}, {"ts_Ft", "img_Fo"}, {"ts_Fc", "img_Ft"}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.first);
        QWidget *tab = C<QWidget>(w, page.first);
        shading->setCurrentWidget(tab);
        QLabel *img = C<QLabel>(tab, page.second);
        ASSERT_NE(img, nullptr);
        EXPECT_TRUE(img->isVisible());
        EXPECT_EQ(img->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  kvgui::NamedPicture(QString("WinAdj/") + page.second));
        // The picture stands above the page's three edits.
        for (QLineEdit *edit : tab->findChildren<QLineEdit *>())
            EXPECT_GT(edit->mapTo(tab, QPoint()).y(), img->geometry().bottom());
        EXPECT_EQ(tab->findChildren<QLineEdit *>().size(), 3);
    }
    EXPECT_NE(kvgui::NamedPicture("WinAdj/img_Fh"), kvgui::NamedPicture("WinAdj/img_Fo"));
}

TEST_F(WinAdjEditor, ANarrowWindowPutsTheShadingPagesBelowTheValuesWhole) {
    TFormWinAdj *w = Open();
    QMdiSubWindow *frame = w->SubWindow();
    ASSERT_NE(frame, nullptr);
    auto *scroll = C<QScrollArea>(w, "scroll_General");
    auto *shading = C<QTabWidget>(w, "PageControl_Verschattung");
    auto *name = C<QLineEdit>(w, "editName");
    const auto whole = [&](QWidget *c) {
        const QRect r(c->mapTo(scroll->viewport(), QPoint()), c->size());
        return r.left() >= 0 && r.right() < scroll->viewport()->width();
    };
    // Wide, the shading pages stand beside the values; at the smallest size below them, and
    // neither the page scrolls sideways nor a tab or an edit of them is cut.
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "smallest" : "wide");
        frame->resize(narrow ? QSize(1, 1) : QSize(1400, 900));
        for (int i = 0; i < shading->count(); ++i) {
            shading->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_EQ(shading->mapTo(w, QPoint()).y() > name->mapTo(w, QPoint()).y() + 100, narrow);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            QTabBar *bar = shading->tabBar();
            for (int t = 0; t < bar->count(); ++t)
                EXPECT_TRUE(bar->rect().contains(bar->tabRect(t))) << t;
            for (QLineEdit *e : shading->currentWidget()->findChildren<QLineEdit *>())
                EXPECT_TRUE(!e->isVisible() || whole(e)) << e->objectName().toStdString();
        }
    }
}

} // namespace

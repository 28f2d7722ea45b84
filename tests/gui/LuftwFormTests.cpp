// The air-exchange editor driven offscreen through its controls, with the tree's element and its
// record as the judge of what was taken over.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "MainTestFixture.h"
#include "core/airexchange/AirExchangeElement.h"
#include "core/airexchange/AirExchangeResults.h"
#include "core/platform/RunState.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/run/RunVariant.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/FormLook.h"
#include "gui/ScheduleDialog.h"
#include "gui/airexchange/LuftwForm.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"

using kv::MsgAnswer;
using maintest::MainFixture;

namespace {

// These tests open the air-exchange editor on a stored project, work its widgets by object name
// and compare the outcome with the tree's element, the recorded message boxes, the clipboard and
// the charts. The fixture registers the editor and run entry, loads the project through OpenBox or
// directly, and lets Open fetch the window from the element's Editor into w. The usual path is a
// widget change, then a click on btnUebernehmen, then a look at Element(), which is searched anew
// at each call. The open window, the scripted answers in ui and the process-wide copy buffer and
// editor counter are shared state, so a project must be loaded before Open, and Open must run
// before C, Shown or Type.
struct LuftwWindow : MainFixture {
    // Null until Open has run, and not reset when the window closes. The tests must not use it
    // after a close that has deleted the window.
    TForm_Luftw *w = nullptr;

    // The base comes first because the registrations build on its application and form. The
    // schedule copy buffer outlives a single test, so it is emptied here; otherwise a table copied
    // by an earlier test could be inserted where the empty-buffer note is expected.
    void SetUp() override {
        MainFixture::SetUp();
        RegisterZoneLoadForms();
        kv::InstallRunEntry();
        ScheduleCopyBuffer.Clear();
    }
    // The registrations are taken back before the base tears the main form down: an empty factory
    // replaces the editor's, and the run hook becomes null, so the next fixture starts without
    // them.
    void TearDown() override {
        kv::RegisterEditorFactory("TForm_Luftw", {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    // The first root node holds the variants and a variant holds its zones, so child 0 of child 0
    // is the first zone. The chain has no null checks and needs a loaded project.
    kv::TreeNode *VariantNode() { return Tree()->Tree().GetFirstNode()->Item(0); }
    kv::TreeNode *ZoneNode() { return VariantNode()->Item(0); }
    // The lookup goes through the zone node instead of keeping a pointer, so it stays right when a
    // project is loaded again. The zone must have such an element, because the result is
    // dereferenced at once.
    TData_Luftw &Element() { return *FindLuftwData(ZoneNode()); }
    // A failing ASSERT leaves just this helper and not the calling test, as googletest implements
    // it with a return; this is also why the helper has to return void.
    void OpenBox() {
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
        Open();
    }
    void Open() {
        Tree()->Commands().OpenNodeDialog(Element().pTreeNode);
        // Editor is held as an interface pointer, so the way to the window goes through
        // TEditorBase. Each dynamic_cast passes null on, and a refused opening therefore ends at
        // the assertion below and not in a bad pointer.
        w = dynamic_cast<TForm_Luftw *>(
            static_cast<TEditorBase *>(dynamic_cast<TEditorBase *>(Element().Editor)));
        ASSERT_NE(w, nullptr);
        // Boxes shown while opening are dropped, so that the tests count just those their own
        // actions cause.
        ui.Clear();
    }
    // The search covers all descendants of the window. A missing name is reported with its text,
    // but the null is still returned, so the failure line stands in the log before the caller
    // dereferences it.
    template <class T> T *C(const char *name) {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // isHidden tells whether the widget itself was hidden, whereas isVisible would also need all
    // its parents to be visible. A control on a tab page that is not in front therefore still
    // counts as shown.
    bool Shown(const char *name) { return !C<QWidget>(name)->isHidden(); }
    // click() sends the clicked signal as a user's click does, which setChecked does not. The
    // check before it keeps a box that is already ticked from being switched off.
    void Tick(const char *name) {
        if (!C<QCheckBox>(name)->isChecked())
            C<QCheckBox>(name)->click();
    }
    static void Flush() {
        // processEvents alone leaves objects given to deleteLater alive, so their deferred deletes
        // are sent separately. Closed windows are really gone after this.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Real key events run through the field's key filter, so the text may differ from the keys:
    // 0,7 arrives as 0.7. Tests that need a value the filter would stop use setText instead.
    void Type(const char *edit, const QString &keys) {
        QLineEdit *e = C<QLineEdit>(edit);
        e->clear();
        QTest::keyClicks(e, keys);
    }
    QAction *Item(TScheduleGrid *g, const char *suffix) { return g->Item(suffix); }
};

TEST_F(LuftwWindow, OpensUnchangedAndOkTakesTheChoicesOver) {
    OpenBox();
    // The stored file columns, which the lists cannot show without a file.
    auto columns = [this] {
        const TData_Luftw &e = Element();
        return std::vector<int>{e.COLFILE,      e.COLFILE_WIND, e.COLFILE_W1, e.COLFILE_W2,
                                e.COLFILE_VENT, e.COLFILE_TIN,  e.COLFILE_Hin};
    };
    // Taken before the first change and compared again after OK, since OK takes over the whole
    // form and not just the fields touched here.
    const std::vector<int> stored = columns();
    // The button doubles as the sign of pending changes: hidden after opening, shown after an
    // edit, and hidden again once OK has taken the data over.
    EXPECT_FALSE(Shown("btnUebernehmen"));
    EXPECT_EQ(ZoneLoadEditorCount("TForm_Luftw"), 1);
    C<QComboBox>("combo_Airchange")->setCurrentIndex(0);
    Type("edit_n", "0,7");
    EXPECT_EQ(C<QLineEdit>("edit_n")->text(), "0.7");
    C<QCheckBox>("chk_Tagluft")->setChecked(true);
    C<QComboBox>("combo_Vent")->setCurrentIndex(1);
    Type("edit_mFlow", "1.5");
    EXPECT_TRUE(Shown("btnUebernehmen"));
    C<QPushButton>("btnUebernehmen")->click();
    // The streamed front() is evaluated only if the expectation fails, and then at least one box
    // exists.
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Element().CHOICE, 0);
    EXPECT_EQ(Element().N, "0.7");
    EXPECT_EQ(Element().CHK_addN, 1);
    EXPECT_EQ(Element().CHOICE_VENT, 1);
    // The element keeps the input as text and the record keeps it as a number, so both are
    // checked. The cast brings the record's number type to the double the macro compares.
    EXPECT_DOUBLE_EQ(static_cast<double>(Element().Data.N), 0.7);
    EXPECT_DOUBLE_EQ(static_cast<double>(Element().Data.V), 1.5);
    EXPECT_EQ(Element().NAME, "Infiltration = ON / Ventilation = ON");
    EXPECT_EQ(Element().pTreeNode->Text(), "Infiltration = ON / Ventilation = ON");
    EXPECT_FALSE(Shown("btnUebernehmen"));
    EXPECT_TRUE(Shown("panel_Vent"));
    EXPECT_EQ(C<QTabWidget>("PageControl1")->tabText(1), " Ventilation = ON ");
    EXPECT_EQ(columns(), stored);
}

// A recalculation keeps no hourly air changes of an element whose editor is closed; the editor
// opened then draws the year of its own schedule.
TEST_F(LuftwWindow, TheEditorOpenedAfterARecalculationDrawsItsOwnSchedule) {
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    TData_Luftw &e = Element();
    e.CHOICE = 2;
    // The fields are hour from and to, day from and to, week from and to, two values and the
    // remark. This line covers all hours, days and weeks, so any hour of the year, such as index
    // 4000 below, must read 1.5.
    e.AirLineTexts = {{"1", "24", "1", "7", "1", "53", "1.5", "", ""}};
    e.Calculate(e.pTreeNode);
    ASSERT_TRUE(e.RefusedInput().empty());
    // With no editor open, Calculate accepts the schedule but leaves no hourly series behind.
    // Opening the editor has to produce it, which the checks after Open confirm.
    EXPECT_FALSE(e.HoldsHourly());
    Open();
    ASSERT_TRUE(e.HoldsHourly());
    EXPECT_EQ(e.Data.HourlyAirChange[4000], Real(1.5));
    // The left axis over the schedule's 1.5: 1.5 x 1.5 + 1.
    EXPECT_EQ(w->chartTT->LeftMax(), Real(3.25));
}

TEST_F(LuftwWindow, KeyFiltersOfTheFields) {
    OpenBox();
    // The filters differ by field: edit_n turns a comma into a point and drops the minus and
    // letters, edit_TeMin keeps the minus, and edit_No1 takes digits alone, so 2,b1 ends as 21.
    struct Case {
        const char *Edit;
        const char *Keys;
        const char *Shown;
    } cases[] = {{"edit_n", "1,5", "1.5"},
                 {"edit_n", "-2a", "2"},
                 {"edit_TeMin", "-3,5", "-3.5"},
                 {"edit_No1", "2,b1", "21"}};
    for (const Case &c : cases) {
        Type(c.Edit, c.Keys);
        EXPECT_EQ(C<QLineEdit>(c.Edit)->text(), c.Shown) << c.Edit << " " << c.Keys;
    }
}

TEST_F(LuftwWindow, InvalidInputShowsTheLinesAndTakesNothingOver) {
    OpenBox();
    const std::string before = Element().N;
    C<QComboBox>("combo_Airchange")->setCurrentIndex(0);
    // 5000 is a readable number, so it is not the key filter but the check made on OK that has to
    // refuse it.
    C<QLineEdit>("edit_n")->setText("5000");
    C<QPushButton>("btnUebernehmen")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Infiltration - Air change rate <n>"), std::string::npos)
        << ui.Boxes[0].Text;
    // A refusal takes nothing over, and the button stays shown because the edit is still pending
    // in the form.
    EXPECT_EQ(Element().N, before);
    EXPECT_TRUE(Shown("btnUebernehmen"));
}

TEST_F(LuftwWindow, OkDuringARunIsRefused) {
    OpenBox();
    C<QLineEdit>("edit_n")->setText("0.9");
    {
        // The object marks a run as active for as long as it lives. The inner block ends that
        // right after the click, so the later checks and the teardown no longer see a run.
        const kv::RunOwnership pass;
        C<QPushButton>("btnUebernehmen")->click();
    }
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, " Option not possible during simulation run !");
    EXPECT_NE(Element().N, "0.9");
    EXPECT_TRUE(Shown("btnUebernehmen"));
}

TEST_F(LuftwWindow, CloseQuestionYesNoCancel) {
    // Yes has to come last: it writes 0.33 into the element, and the rounds before it must still
    // be able to show that N did not become 0.33.
    for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // In the first round w is null and the project is loaded. Later rounds reopen just the
        // editor on the same project, so what an earlier answer left in the element carries over.
        if (!w)
            OpenBox();
        else
            Open();
        C<QComboBox>("combo_Airchange")->setCurrentIndex(0);
        C<QLineEdit>("edit_n")->setText("0.33");
        ui.Script({answer});
        // Read before the close, because Yes takes the form over and may rename the element. The
        // box title holds at most the first 63 characters of the name.
        const std::string title = Element().NAME.substr(0, 63);
        w->SubWindow()->close();
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text,
                  "Form-data has been changed.\r\n\nAccept new data into project ?\r\n\n");
        EXPECT_EQ(ui.Boxes[0].Title, title);
        Flush();
        // After Cancel the element must still point to the same window, which is then closed
        // directly so that the next round can open a new one. After No and Yes the close itself
        // has already cleared the pointer.
        if (answer == MsgAnswer::Cancel) {
            // The cast through TEditorBase to the interface gives the same kind of pointer that
            // Editor holds, so the two can be compared.
            EXPECT_EQ(Element().Editor,
                      static_cast<kv::IEditorWindow *>(static_cast<TEditorBase *>(w)));
            w->Close();
        } else {
            EXPECT_EQ(Element().Editor, nullptr);
        }
        Flush();
        // Both sides are booleans: N equals 0.33 exactly when the answer was Yes.
        EXPECT_EQ(Element().N == "0.33", answer == MsgAnswer::Yes);
        // Any non-null value makes the next round take the Open branch. Open assigns w before the
        // window is used again.
        w = reinterpret_cast<TForm_Luftw *>(1); // opened again in the next round
    }
    EXPECT_EQ(ZoneLoadEditorCount("TForm_Luftw"), 0);
}

TEST_F(LuftwWindow, FourthEditorOfAKindIsRefusedWithItsText) {
    OpenBox();
    // The element's own editor has to be gone first, so that the call below tries to open a new
    // one and does not find the old one.
    w->Close();
    QApplication::processEvents();
    struct Kind {
        const char *EditorClass;
        const char *Text;
    } kinds[] = {
        {"TForm_Luftw",
         "Only 3 Infiltration-Forms can be open at the same time  \n\rClose a form."},
    };
    for (const Kind &k : kinds) {
        // ZoneLoadEditorCount returns a reference, so three open windows can be pretended without
        // creating them. The count is shared by the process and goes back to 0 at the end of the
        // round for the tests that follow.
        ZoneLoadEditorCount(k.EditorClass) = 3;
        ui.Clear();
        Tree()->Commands().OpenNodeDialog(Element().pTreeNode);
        EXPECT_EQ(Element().Editor, nullptr);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text, k.Text);
        ZoneLoadEditorCount(k.EditorClass) = 0;
    }
}

TEST_F(LuftwWindow, ExampleLinesAndTables) {
    OpenBox();
    C<QComboBox>("combo_Airchange")->setCurrentIndex(2);
    TScheduleGrid *g = w->grid_TT;
    Item(g, "DelTable")->trigger();
    // Deleting the table does not bring the grid to zero lines: one line stays.
    ASSERT_EQ(g->LineCount(), 1);
    w->findChild<QAction *>("TTAddOfficeExample")->trigger();
    std::vector<TScheduleLine> office = g->Lines();
    ASSERT_EQ(office.size(), 6u);
    EXPECT_EQ(office[0],
              (TScheduleLine{"1", "24", "1", "7", "1", "53", "0.24", "", "minimum air change"}));
    EXPECT_EQ(office[5], (TScheduleLine{"1", "24", "6", "7", "1", "53", "1.76", "",
                                        "*  occasional increased weekend air change"}));
    // Insert table with an empty buffer: the note, the table stays.
    Item(g, "InsertTable")->trigger();
    // SetUp emptied the buffer and nothing has been copied yet, so inserting must end in this
    // note.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, " Option impossible! \t Copy schedule first!");
    EXPECT_EQ(g->LineCount(), 6);

    // Item takes a common suffix and each grid maps it to its own action, whose object name need
    // not contain that suffix.
    EXPECT_EQ(Item(g, "AddLine")->objectName(), "TTMenuNewRight");
    EXPECT_EQ(Item(w->VentGrid_TT, "InsertTable")->objectName(), "InsertTableVent");
    w->findChild<QAction *>("TTAddLivingExample")->trigger();
    const std::vector<TScheduleLine> living = g->Lines();
    ASSERT_EQ(living.size(), 4u);
    EXPECT_EQ(living[3], (TScheduleLine{"24", "24", "1", "7", "1", "53", "1.5", "",
                                        "*  increased nightly air change"}));
    EXPECT_TRUE(C<QCheckBox>("chk_Tagluft")->isChecked());
    EXPECT_EQ(C<QLineEdit>("edit_Tn")->text(), "23.0");

    // Copy table: clipboard text and the buffer; into the ventilation grid the values become 0.0.
    Item(g, "CopyTable")->trigger();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith("Schedule Infiltration:\r\n \r\nfrom:\t to:\t from:\t to:\t "
                                "from:\t to:\t Air change:\t Remarks:\r\nHour\t Hour\t Day\t "
                                "Day\t Week\t Week\t [1/h]\r\n\t\t\t\t\t\t\t\t\r\n1\t24\t1\t7\t"
                                "1\t53\t0.5\tbasic air change\t\r\n"))
        << text.toStdString();
    // Count is 5 for the four lines of the living example, one more than the number of lines.
    EXPECT_EQ(ScheduleCopyBuffer.Count, 5);
    EXPECT_EQ(ScheduleCopyBuffer.Kind, "AIR");
    C<QComboBox>("combo_Vent")->setCurrentIndex(2);
    Item(w->VentGrid_TT, "InsertTable")->trigger();
    const std::vector<TScheduleLine> vent = w->VentGrid_TT->Lines();
    ASSERT_EQ(vent.size(), 4u);
    // The buffer is marked AIR, so the ventilation grid keeps the ranges and the remark but not
    // the air change: both of its value columns become 0.0, to be filled in by the user.
    EXPECT_EQ(vent[1], (TScheduleLine{"1", "6", "1", "7", "1", "53", "0.0", "0.0",
                                      "*  increased nightly air change"}));
    // Inserting back into a grid of the buffer's own kind restores the lines with their values,
    // and the earlier insert into the other grid has not used the buffer up.
    Item(g, "DelTable")->trigger();
    Item(g, "InsertTable")->trigger();
    EXPECT_EQ(g->Lines(), living);
    C<QPushButton>("btnUebernehmen")->click();
    EXPECT_EQ(Element().AirLineTexts, living);
    EXPECT_EQ(Element().VentLineTexts, vent);
}

TEST_F(LuftwWindow, DinPresetsOfTheZoneTypes) {
    OpenBox();
    TData_Zone &zone = *FindZoneOfNode(ZoneNode());
    // Area and volume are fixed here so that the expected third lines do not depend on the stored
    // zone.
    zone.ZoneData.AN = 100;
    zone.ZoneData.VZ = 300;
    struct Case {
        int ZoneType;
        int Choice;
        std::size_t Lines;
        const char *Line3;
    } cases[] = {{0, 0, 0, ""}, {1, 5, 4, "2.50"}, {2, 5, 6, "1.09"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ZoneType);
        zone.ZONE_TYPE = c.ZoneType;
        C<QCheckBox>("chk_Tagluft")->setChecked(true);
        ui.Clear();
        // A combo box reports a change only when the index really changes. The round before may
        // have left it at 5, so it is moved to 1 first to make the step to 5 count.
        C<QComboBox>("combo_Airchange")->setCurrentIndex(1);
        C<QComboBox>("combo_Airchange")->setCurrentIndex(5);
        EXPECT_EQ(C<QComboBox>("combo_Airchange")->currentIndex(), c.Choice);
        if (c.ZoneType == 0) {
            ASSERT_EQ(ui.Boxes.size(), 1u);
            EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
            continue;
        }
        const std::vector<TScheduleLine> lines = w->grid_TT->Lines();
        ASSERT_EQ(lines.size(), c.Lines);
        EXPECT_EQ(lines[2].Value1, c.Line3);
        // The preset's lines are shown but not open to editing.
        EXPECT_FALSE(w->grid_TT->isEnabled());
        EXPECT_EQ(C<QLineEdit>("edit_Tn")->text(), "23.0");
    }
}

TEST_F(LuftwWindow, DcpLookupAndItsRangeBox) {
    OpenBox();
    C<QComboBox>("combo_Airchange")->setCurrentIndex(4);
    Tick("chk_FC");
    C<QLineEdit>("edit_H")->setText("10");
    C<QLineEdit>("edit_W")->setText("10");
    C<QLineEdit>("edit_L")->setText("15");
    Tick("chk_OpenAB");
    Tick("chk_WindA");
    // The automatic lookup is switched off first, so that the click further down is certain to
    // switch it on and start a lookup with the dimensions already entered.
    if (C<QCheckBox>("chk_AutoCP")->isChecked())
        C<QCheckBox>("chk_AutoCP")->click();
    EXPECT_FALSE(C<QCheckBox>("chk_OpenCD")->isChecked());
    ui.Clear();
    C<QCheckBox>("chk_AutoCP")->click();
    // With height 10, width 10 and length 15, openings A and B and wind on A, the lookup gives
    // 1.1. Adding the C and D openings and clicking the C wind box brings it to 0.9 without a box.
    EXPECT_EQ(C<QLineEdit>("edit_dcp")->text(), "1.1");
    EXPECT_FALSE(C<QLineEdit>("edit_dcp")->isEnabled());
    C<QCheckBox>("chk_OpenCD")->click();
    C<QCheckBox>("chk_WindC")->click();
    EXPECT_EQ(C<QLineEdit>("edit_dcp")->text(), "0.9");
    EXPECT_TRUE(ui.Boxes.empty());
    C<QLineEdit>("edit_L")->setText("10");
    // This click unticks the wind box ticked above. Together with the length of 10 it leaves the
    // lookup without a value: the field falls to 0.0, and the two changes produce a single error
    // box.
    C<QCheckBox>("chk_WindA")->click();
    EXPECT_EQ(C<QLineEdit>("edit_dcp")->text(), "0.0");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
}

TEST_F(LuftwWindow, AiringMemoOfOneAndTwoGroups) {
    OpenBox();
    TData_Luftw &e = Element();
    // Choice and figures are written straight into the element and its record, past the controls,
    // so the memo can be checked with known numbers and without a calculation.
    e.CHOICE = 4;
    e.Data.CHOICE = 4;
    e.Data.AiringFigures[0] = 1.234;
    e.Data.AiringFigures[3] = 100;
    e.Data.AiringFigures[14] = 100;
    e.Data.AiringFigures[15] = 0.5;
    w->RefreshData();
    const QStringList one = C<QPlainTextEdit>("memo_nResults")->toPlainText().split("\n");
    EXPECT_EQ(one.front(), "RESULTS:");
    EXPECT_EQ(one.back(), "Infiltration:\t0.00 [1/h]");
    // Figures are shown with two decimals: the 1.234 in slot 0 reads 1.23.
    EXPECT_TRUE(one.contains("Free section area:\t1.23 [m²]"));
    C<QCheckBox>("chk_WinGroup2")->setChecked(true);
    w->ShowLuftwResults(e.Data);
    const QStringList two = C<QPlainTextEdit>("memo_nResults")->toPlainText().split("\n");
    // With the second group ticked, a resulting line closes the memo; it shows the 0.5 put into
    // slot 15 as 0.50.
    EXPECT_EQ(two.back(), "Resulting infiltration:\t0.50 [1/h]");
    e.Data.CHK_WIND = 1;
    w->ShowLuftwResults(e.Data);
    EXPECT_EQ(C<QPlainTextEdit>("memo_nResults")->toPlainText().split("\n").size(), 5);
    // Showing results is not an edit, so no change is offered for taking over.
    EXPECT_FALSE(Shown("btnUebernehmen"));
}

TEST_F(LuftwWindow, ResultsOfARecordedRunForThreeStepSizes) {
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    TVariantData &v = *FindVariantData(VariantNode());
    // Step is the index stored in the variant and s the steps per hour it must lead to: 0 gives 1,
    // 2 gives 4 and 4 gives 60.
    struct Case {
        int Step;
        int s;
    } cases[] = {{0, 1}, {2, 4}, {4, 60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        v.STARTD = 0;
        v.STARTM = 0;
        v.STOPD = 1;
        v.STOPM = 0;
        v.TSTEP = c.Step;
        // The run has to come before Open, so that the editor finds valid results when it builds
        // its table and chart.
        CallRunVariantSimulation(VariantNode(), true);
        ASSERT_EQ(v.VarData.ResultsValid, 1);
        ASSERT_EQ(v.VarData.StepsPerHour, c.s);
        const int m = v.VarData.HourCounter;
        ASSERT_EQ(m, 49);
        Open();
        QTableView *grid = C<QTableView>("transGrid");
        // The hour counter of 49 stands for 48 simulated hours. Two heading rows and the starting
        // row add 3, so the table has 51, 195 or 2883 rows for 1, 4 or 60 steps per hour.
        EXPECT_EQ(grid->model()->rowCount(), c.s * (m - 1) + 3);
        EXPECT_EQ(grid->model()->columnCount(), 11);
        auto cell = [&](int r, int col) { return grid->model()->index(r, col).data().toString(); };
        EXPECT_EQ(cell(0, 6), "n++");
        // Row 2 is the first data row, at hour 0. The last row lies s x 48 steps below it and
        // therefore reads 48 for each step size.
        EXPECT_EQ(cell(2, 0), "0.00000000");
        EXPECT_TRUE(cell(2, 1).endsWith(" 01.01/00:00 ")) << cell(2, 1).toStdString();
        EXPECT_EQ(cell(2, 2), "-");
        const int last = grid->model()->rowCount() - 1;
        EXPECT_EQ(cell(last, 0), "48.00000000");
        EXPECT_TRUE(cell(last, 1).endsWith(" 03.01/00:00 ")) << cell(last, 1).toStdString();
        // The finer checks run for one step size alone, four steps per hour, where neighbouring
        // rows lie 0.25 hours apart.
        if (c.s == 4) {
            EXPECT_EQ(cell(3, 0), "0.25000000");
            // The table's copy starts with its title and a blank line, as the others do.
            QAction *copy = nullptr;
            for (QAction *a : w->resultPage->TablePopup()->actions())
                if (a->text() == "Copy table to clipboard")
                    copy = a;
            ASSERT_NE(copy, nullptr);
            copy->trigger();
            const QString copied = QApplication::clipboard()->text();
            EXPECT_TRUE(copied.startsWith("Infiltration Losses:\r\n \r\nSimulation-Hour\t"))
                << copied.left(80).toStdString();
        }
        EXPECT_EQ(cell(2, 8), ""); // ventilation off
        // Series: Te, Tz, n and Qinf shown; n++ and H/C not; the ventilation ones off.
        const bool shown[9] = {true, true, false, true, false, false, true, false, false};
        for (int s = 0; s < 9; ++s)
            EXPECT_EQ(w->transGraph->SeriesVisible(s), shown[s]) << s;
        EXPECT_FALSE(w->transGraph->SeriesAction(2)->isEnabled());
        EXPECT_FALSE(Shown("lb_NoValidData"));
        if (c.s == 4) {
            // Heat flows on the right axis; switching it off hides them and leaves the others.
            EXPECT_EQ(w->transGraph->SeriesSide(6), TResultChart::Side::Right);
            EXPECT_TRUE(w->transGraph->SeriesShown(6));
            C<QAction>("MenuItemTQrightAxis")->trigger();
            EXPECT_FALSE(w->transGraph->SeriesShown(6));
            EXPECT_TRUE(w->transGraph->SeriesShown(0));
            // Without ventilation its items stay off when the left axis comes back.
            C<QAction>("MenuItemTQleftAxis")->trigger();
            C<QAction>("MenuItemTQleftAxis")->trigger();
            EXPECT_TRUE(w->transGraph->SeriesAction(0)->isEnabled());
            EXPECT_FALSE(w->transGraph->SeriesAction(2)->isEnabled());
            // The cursor titles the series from its row and writes its hour under the chart.
            w->resultPage->Slider()->setValue(5);
            // Slider position 5 belongs to table row 7, because two heading rows come first. At
            // four steps per hour it stands for 5 x 0.25 = 1.25 hours, the time written under the
            // chart.
            EXPECT_EQ(w->transGraph->Line(0)->name(), "Te :    " + cell(7, 3) + " °C");
            EXPECT_EQ(w->transGraph->Line(6)->name(), "Qinf :  " + cell(7, 7) + " W");
            EXPECT_EQ(w->transGraph->SeriesAction(0)->text(),
                      "    Te          : ambient air temperature");
            EXPECT_EQ(w->transGraph->chart()->axes(Qt::Horizontal).first()->titleText(),
                      "TIME   (Loop: 1.25)");
            EXPECT_EQ(kv::Shared().lb_Loop, "5");
            // Picking a cell of the table moves the cursor to its row.
            grid->setCurrentIndex(grid->model()->index(9, 3));
            // The same offset backwards: table row 9 is slider position 7.
            EXPECT_EQ(w->resultPage->Slider()->value(), 7);
            // A double click on the chart moves the cursor to the position held in the shared
            // lb_Loop, here set to 2 by hand.
            kv::Shared().lb_Loop = "2";
            emit w->transGraph->doubleClicked();
            EXPECT_EQ(w->resultPage->Slider()->value(), 2);
            EXPECT_NE(w->findChild<QLabel *>("lb_SeriesValue"), nullptr);
            // Key y on the slider: both axes, left only, right only, both.
            C<QAction>("MenuItemTQrightAxis")->trigger();
            using Side = TResultChart::Side;
            auto axes = [&] {
                return std::pair{w->transGraph->AxisShown(Side::Left),
                                 w->transGraph->AxisShown(Side::Right)};
            };
            // The right axis was switched off further up and has just been switched on again, so
            // the key's cycle starts from both axes.
            ASSERT_EQ(axes(), std::pair(true, true));
            QTest::keyClick(w->resultPage->Slider(), Qt::Key_Y);
            EXPECT_EQ(axes(), std::pair(true, false));
            QTest::keyClick(w->resultPage->Slider(), Qt::Key_Y);
            EXPECT_EQ(axes(), std::pair(false, true));
            QTest::keyClick(w->resultPage->Slider(), Qt::Key_Y);
            EXPECT_EQ(axes(), std::pair(true, true));
        }
        // The window is closed before the next run, so that the next round opens an editor built
        // on the new results.
        w->Close();
        QApplication::processEvents();
    }
}

TEST_F(LuftwWindow, ScheduleLineDialogOfTheInfiltrationGrid) {
    OpenBox();
    C<QComboBox>("combo_Airchange")->setCurrentIndex(2);
    w->findChild<QAction *>("TTAddOfficeExample")->trigger();
    w->grid_TT->SetSelected(1); // line 2: hours 1-7, days 1-5, weeks 1-53
    w->grid_TT->DialogAction()->trigger();
    Tform_schedule *d = Tform_schedule::Instance();
    ASSERT_NE(d, nullptr);
    // The dialog is one shared instance that remembers which form called it. The cast gives the
    // interface pointer under which the form is known there.
    EXPECT_EQ(d->CallingForm(), static_cast<ScheduleDialogTarget *>(w));
    EXPECT_EQ(d->lb_SchedLine->text(), "2");
    EXPECT_EQ(d->lb_AnzSched->text(), "1");
    // The range bars count from 0 while the schedule counts from 1: days 1 to 5 are 0 to 4, and
    // week 53 is 52.
    EXPECT_EQ(d->tb_Day->SelStart(), 0);
    EXPECT_EQ(d->tb_Day->SelEnd(), 4);
    EXPECT_EQ(d->tb_Week->SelEnd(), 52);
    EXPECT_EQ(d->lb_Unit1->text(), "Infiltration [1/h]");
    // An infiltration line has a single value, so the second field is not offered.
    EXPECT_TRUE(d->edit_Value2->isHidden());
    d->edit_Value1->setText("3.5");
    d->edit_Comm->setText("a,b");
    d->btnUebernehmenClick();
    const TScheduleLine l = w->grid_TT->Lines()[1];
    EXPECT_EQ(l.Value1, "3.5");
    // A comma in a remark is replaced by a semicolon when the line is taken over.
    EXPECT_EQ(l.Remark, "a;b");
    EXPECT_EQ(l.DayTo, "5");
    EXPECT_TRUE(Shown("btnUebernehmen"));
    w->Close();
    Flush();
    // Once the form is closed, the dialog may be gone or may live on without a caller. Both count,
    // but it must not keep a pointer to the closed form.
    EXPECT_EQ(Tform_schedule::Instance() ? Tform_schedule::Instance()->CallingForm() : nullptr,
              nullptr);
}

TEST_F(LuftwWindow, TimeWindowOfTheScheduleChart) {
    OpenBox();
    THourlyChart *chart = w->chartTT;
    chart->SetSpan(168);
    // The window is a week of 168 hours starting at hour 200, so it ends at 368. Hour 200 lies
    // behind one full week, hence week 2 in the title.
    chart->SetPosition(200);
    EXPECT_EQ(chart->WindowFrom(), 200);
    EXPECT_EQ(chart->WindowTo(), 368);
    EXPECT_EQ(chart->Title(), "infiltration [1/h]  (week: 2)");
    w->findChild<QAction *>("chartTT_Span8760")->trigger();
    // At full span there is nothing left to scroll: the bar disappears and the start goes back
    // from 200 to 0.
    EXPECT_TRUE(chart->Bar()->isHidden());
    EXPECT_EQ(chart->WindowFrom(), 0);
    EXPECT_EQ(chart->WindowTo(), 8760);
    EXPECT_EQ(chart->Title(), "infiltration [1/h]  (year)");
    // A schedule of zeros: the left axis from 0 to 1; two points per hour.
    C<QComboBox>("combo_Airchange")->setCurrentIndex(2);
    S_Data_Luftw zero;
    w->ShowLuftwResults(zero);
    // The rule used for the 1.5 schedule, 1.5 times the greatest value plus 1, gives 1 for zeros,
    // so the axis never shrinks to nothing.
    EXPECT_EQ(chart->LeftMax(), 1);
    EXPECT_EQ(chart->PointCount(0), 2 * HoursPerYear);
    C<QPushButton>("btn_ScheduleHelp1")->click();
    EXPECT_FALSE(C<QLabel>("panel_ScheduleHelp1")->isHidden());
    EXPECT_EQ(C<QPushButton>("btn_ScheduleHelp1")->text(), "X");
    C<QPushButton>("btn_ScheduleHelp1")->click();
    EXPECT_TRUE(C<QLabel>("panel_ScheduleHelp1")->isHidden());
}

TEST_F(LuftwWindow, DinChoiceIsDrawnGreyInAZoneWithoutEvaluation) {
    OpenBox();
    QComboBox *combo = C<QComboBox>("combo_Airchange");
    // The darkest pixel of an item as the list draws it: grey text stays at 0x80.
    auto darkest = [combo](int item) {
        // The item is painted by the list's own delegate into a white picture, so the popup need
        // not be opened.
        QImage img(320, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        QStyleOptionViewItem option;
        option.rect = img.rect();
        option.palette = combo->palette();
        option.font = combo->font();
        combo->view()->itemDelegate()->paint(&p, option, combo->model()->index(item, 0));
        p.end();
        // 765 is the sum of a white pixel, so the first pixel that is not white replaces it. Edge
        // smoothing only mixes the text colour with white, which leaves the text's own colour as
        // the darkest.
        int low = 255 * 3;
        QColor at;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() + c.green() + c.blue() < low)
                    low = c.red() + c.green() + c.blue(), at = c;
            }
        return at;
    };
    FindZoneOfNode(ZoneNode())->ZONE_TYPE = 0;
    w->UpdateLuftwForm();
    EXPECT_EQ(darkest(5), QColor(0x808080));
    EXPECT_LT(darkest(4).red(), 0x40);
    // The form is not updated after this change, yet the item is drawn dark again, so the zone
    // type has to be read when the item is painted.
    FindZoneOfNode(ZoneNode())->ZONE_TYPE = 1;
    EXPECT_LT(darkest(5).red(), 0x40);
}

TEST_F(LuftwWindow, HeadingPanelsFollowTheGridAndTheSplittersStopAt61) {
    OpenBox();
    C<QComboBox>("combo_Airchange")->setCurrentIndex(2);
    C<QComboBox>("combo_Vent")->setCurrentIndex(2);
    Flush();
    struct Case {
        const char *Grid, *Splitter;
        int Stop, RemarkColumn, Narrow, Subtract;
        const char *First, *Moved, *Remark;
    } cases[] = {{"grid_TT", "Splitter1", 4, 7, 172, 280, "panel_HH", "panel_WW", "panel_RemAir"},
                 {"VentGrid_TT", "Splitter2", 6, 8, 195, 307, "panel_HHvent", "panel_ValueVent",
                  "panel_RemVent"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Grid);
        // Each grid sits on its own page, which has to be in front to be laid out. The stop column
        // tells them apart: 4 is the infiltration grid, 6 the ventilation grid.
        C<QTabWidget>("PageControl1")->setCurrentIndex(c.Stop == 4 ? 0 : 1);
        Flush();
        auto *g = C<TScheduleGrid>(c.Grid);
        // The remark column by the grid's width (300 narrow, 500 wide).
        g->resize(300, 200);
        EXPECT_EQ(g->columnWidth(c.RemarkColumn), c.Narrow);
        // Wide, the remark takes what the other columns leave of the grid's width at their own
        // widths: columns widened for their headings' words take it from the remark, and the
        // grid does not scroll sideways.
        g->resize(500, 200);
        int own = 0;
        for (int k = 0; k < c.RemarkColumn; ++k)
            own += g->Settings().Widths[static_cast<std::size_t>(k)];
        // The remark's share at the columns' own widths is 500 - 280 = 220 for the first grid and
        // 500 - 307 = 193 for the second. The total stays the same even though some columns are
        // wider than their setting.
        EXPECT_EQ(g->horizontalHeader()->length(), own + 500 - c.Subtract);
        EXPECT_LT(g->columnWidth(c.RemarkColumn), 500 - c.Subtract);
        EXPECT_EQ(C<QWidget>(c.Remark)->width(), g->columnWidth(c.RemarkColumn) + 1);
        // One column to the right shows the block after the ranges; one back shows column 0.
        g->resize(300, 200);
        Flush();
        const int left = C<QWidget>(c.First)->x();
        // The bar counts columns and skips the range block as a whole: a move to 1 lands on the
        // stop column, and a move back to one below it lands on 0.
        g->horizontalScrollBar()->setValue(1);
        EXPECT_EQ(g->horizontalScrollBar()->value(), c.Stop);
        EXPECT_TRUE(C<QWidget>(c.First)->isHidden());
        // (at the scroll bar's end the last column may sit a pixel or two further right)
        EXPECT_NEAR(C<QWidget>(c.Moved)->x(), left, 2);
        g->horizontalScrollBar()->setValue(c.Stop - 1);
        EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
        EXPECT_FALSE(C<QWidget>(c.First)->isHidden());
        EXPECT_EQ(C<QWidget>(c.First)->x(), left);
        // A splitter dragged to 40 pixels stops at 61.
        auto *sp = C<QSplitter>(c.Splitter);
        const int total = sp->sizes()[0] + sp->sizes()[1];
        // The two sizes keep their sum, so just the division between the panes is asked to change.
        sp->setSizes({40, total - 40});
        EXPECT_EQ(sp->sizes()[0], 61);
        // There the grid still lies below its headings, not under them.
        QWidget *strip = g->HeadingStrip();
        // Both edges are mapped into the window's coordinates, since the positions of the two
        // widgets are relative to their parents.
        EXPECT_LE(strip->mapTo(w, QPoint(0, strip->height())).y(), g->mapTo(w, QPoint(0, 0)).y());
    }
}

TEST_F(LuftwWindow, FlaggedRemarksSunsAndChartCopies) {
    OpenBox();
    FindVariantData(VariantNode())->CHKSZ = 1;
    C<QComboBox>("combo_Airchange")->setCurrentIndex(2);
    TScheduleGrid *g = w->grid_TT;
    g->SetLines({{"1", "24", "1", "7", "1", "53", "0.5", "", "+ day"}});
    Flush();
    EXPECT_TRUE(Shown("img_Sun1"));
    EXPECT_FALSE(Shown("lb_TTn1"));
    // The daytime flag is drawn yellow on blue while the daytime air change is on.
    auto blue = [&] {
        // The remark cell of the first line, in viewport coordinates. Row 0 is the heading, so the
        // line is row 1.
        const QRect cell(g->columnViewportPosition(7), g->rowViewportPosition(1), g->columnWidth(7),
                         g->rowHeight(1));
        const QImage img = g->viewport()->grab(cell).toImage();
        int n = 0;
        // Counts the pixels of pure blue; each match adds 1.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == QColor(Qt::blue);
        return n;
    };
    EXPECT_EQ(blue(), 0);
    Tick("chk_Tagluft");
    Flush();
    EXPECT_TRUE(Shown("lb_TTn1"));
    EXPECT_GT(blue(), 10);

    // The ventilation chart's copy is offered with the ventilation schedule only.
    QAction *vent = w->findChild<QAction *>("TTventCopyClipboard");
    EXPECT_FALSE(vent->isEnabled());
    EXPECT_FALSE(Shown("img_Sun2"));
    C<QComboBox>("combo_Vent")->setCurrentIndex(2);
    EXPECT_TRUE(vent->isEnabled());
    EXPECT_TRUE(Shown("img_Sun2"));
    // A copy is a picture on a white ground; the chart keeps its own colours.
    QChart *chart = w->chartTT->View()->chart();
    // A black ground makes the two cases distinguishable: the copy has to be white all the same,
    // and the chart has to be black again afterwards.
    chart->setBackgroundBrush(Qt::black);
    // Emptied first, so that a picture found below can only come from this copy action.
    QApplication::clipboard()->clear();
    w->findChild<QAction *>("TTCopyClipboard")->trigger();
    const QImage copy = QApplication::clipboard()->image();
    ASSERT_FALSE(copy.isNull());
    int white = 0;
    for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x)
            white += copy.pixelColor(x, y) == QColor(Qt::white);
    // Lines and labels cover part of the picture, so more than half of the pixels being white is
    // taken as a white ground.
    EXPECT_GT(white, copy.width() * copy.height() / 2);
    EXPECT_EQ(chart->backgroundBrush().color(), QColor(Qt::black));
    // Both schedule charts keep one time scale.
    w->chartTT->SetSpan(24);
    EXPECT_EQ(w->chartTTVent->Span(), 24);
}

TEST_F(LuftwWindow, ResultViewsLegendAndTheWindLabels) {
    OpenBox();
    C<QComboBox>("combo_Airchange")->setCurrentIndex(0);
    Type("edit_n", "0.5");
    Flush();
    // The chart is in front at opening; the table button brings the table.
    EXPECT_TRUE(w->resultPage->TableView()->isHidden());
    // The colour of the button tells which view is in front; it is compared with the shared
    // setting and not with a fixed colour.
    EXPECT_EQ(kvgui::ButtonColour(C<QPushButton>("bt_Result1")),
              kvgui::SettingColour(kv::Shared().ActiveBtnCol));
    C<QPushButton>("bt_Result2")->click();
    EXPECT_TRUE(w->resultPage->TableShown());
    EXPECT_EQ(kvgui::ButtonColour(C<QPushButton>("bt_Result2")),
              kvgui::SettingColour(kv::Shared().ActiveBtnCol));
    // The page tabs are drawn flat: the active one in the tab colour.
    QTabBar *tabs = C<QTabWidget>("PageControl1")->tabBar();
    const QImage bar = tabs->grab().toImage();
    const QRect active = tabs->tabRect(tabs->currentIndex());
    // The pixel lies two in from the tab's lower right corner, away from the caption and the edge.
    EXPECT_EQ(bar.pixelColor(active.right() - 2, active.bottom() - 2),
              kvgui::SettingColour(kv::Shared().panel_TabColor));
    QPushButton *legend = C<QPushButton>("chk_Legende");
    QWidget *panel = C<QWidget>("panel_Legende");
    EXPECT_TRUE(panel->isHidden());
    legend->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(legend->text(), "X");
    // A click into the table closes the legend, and never opens it.
    emit w->resultPage->TableView()->clicked(w->resultPage->Model()->index(2, 3));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(legend->text(), "?");
    emit w->resultPage->TableView()->clicked(w->resultPage->Model()->index(2, 3));
    EXPECT_TRUE(panel->isHidden());
    C<QPushButton>("bt_Result1")->click();
    EXPECT_FALSE(w->resultPage->TableShown());
    // The white n line turns black on a white ground, and back.
    w->transGraph->BackgroundAction()->trigger();
    EXPECT_EQ(w->transGraph->Line(3)->color(), QColor(Qt::black));
    w->transGraph->BackgroundAction()->trigger();
    EXPECT_EQ(w->transGraph->Line(3)->color(), QColor(Qt::white));

    // One label and one menu item serve two quantities: the increased air change for a plain rate,
    // and the wind speed once choice 4 is selected.
    EXPECT_EQ(C<QLabel>("Label2")->text(), "n++");
    EXPECT_EQ(w->findChild<QAction *>("MenuItemTQ4")->text(),
              "    n++       : increased air change rate (schedule value)");
    C<QComboBox>("combo_Airchange")->setCurrentIndex(4);
    EXPECT_EQ(C<QLabel>("Label2")->text(), "v-Wind");
    EXPECT_EQ(C<QLabel>("Label27")->text(), ": wind speed");
    EXPECT_EQ(w->findChild<QAction *>("MenuItemTQ4")->text(), "    v-wind  : wind speed");
}

// A refused OK says its own findings in its one box, the schedule's order fault among them; the
// close question's Yes shows the same; after No nothing comes back.
TEST_F(LuftwWindow, EachRefusalBoxSaysItsOwnFinding) {
    OpenBox();
    C<QComboBox>("combo_Airchange")->setCurrentIndex(2);
    TScheduleGrid *g = w->grid_TT;
    Item(g, "DelTable")->trigger();
    // Hours from 9 to 8 are out of order while the other ranges are valid, so the hour fault is
    // the one to be reported. The first line of the grid is row 1, as row 0 holds the headings.
    const char *cells[] = {"9", "8", "1", "7", "1", "53", "1"};
    for (int c = 0; c < 7; ++c)
        g->SetCellText(1, c, cells[c]);
    ui.Clear();
    C<QPushButton>("btnUebernehmen")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u) << ui.Texts().front();
    EXPECT_EQ(ui.Boxes[0].Title.rfind("Form: ", 0), 0u);
    EXPECT_NE(ui.Boxes[0].Text.find("Schedule Infiltration <HOUR>: \n\rSecond value must be "
                                    "greater than first value!"),
              std::string::npos)
        << ui.Boxes[0].Text;
    // Another fault: the box names it, not the one before.
    g->SetCellText(1, 1, "10");
    // Set directly, because typing would lose the minus in the key filter. Choice 0 on the next
    // line makes this field the one that is checked, while the schedule above has been put in
    // order with 9 to 10.
    C<QLineEdit>("edit_n")->setText("-5");
    C<QComboBox>("combo_Airchange")->setCurrentIndex(0);
    ui.Clear();
    C<QPushButton>("btnUebernehmen")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Air change rate <n>"), std::string::npos) << ui.Boxes[0].Text;
    // The hour fault reported before must not appear again in the new box.
    EXPECT_EQ(ui.Boxes[0].Text.find("<HOUR>"), std::string::npos) << ui.Boxes[0].Text;
    // The close question's Yes shows the same finding; No closes without another box.
    ui.Clear();
    // Two answers are needed: Yes for the close question and Ok for the refusal that follows it.
    // The refused takeover keeps the window open, which is why it can be closed a second time
    // below.
    ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Ok});
    w->SubWindow()->close();
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_NE(ui.Boxes[1].Text.find("Air change rate <n>"), std::string::npos);
    ui.Clear();
    ui.Script({kv::MsgAnswer::No});
    w->SubWindow()->close();
    Flush();
    // The one box is the close question itself; No discards the invalid input without checking it.
    EXPECT_EQ(ui.Boxes.size(), 1u) << ui.Texts().back();
    EXPECT_EQ(Element().Editor, nullptr);
}

} // namespace

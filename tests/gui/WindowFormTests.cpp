// The window editor driven offscreen through its controls, with the window element in the tree
// and its record as the judge of what was taken over.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

#include "EveryWindowWalk.h"
#include "MainTestFixture.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/project/ProjectElement.h"
#include "core/run/RunVariant.h"
#include "core/shell/MainShared.h"
#include "core/shell/ShellProject.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantRecord.h"
#include "core/window/WindowElement.h"
#include "core/window/WindowPreparation.h"
#include "core/window/WindowResultViews.h"
#include "core/zone/ZoneElement.h"
#include "gui/ChartAxes.h"
#include "gui/FormLook.h"
#include "gui/libraries/EquationForm.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/results/ResultPage.h"
#include "gui/results/TitleRowsHeader.h"
#include "gui/window/WindowForm.h"

using maintest::MainFixture;

namespace {

struct WindowEditor : MainFixture {
    TFormVarBTtrans *w = nullptr;
    std::filesystem::path oldStart;
    QTemporaryDir start;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterWindowForm();
        kv::InstallRunEntry();
        oldStart = StartFolder;
        StartFolder = start.path().toStdString();
        std::filesystem::create_directories(StartFolder / "Lib" / "Win_Lib");
        // The shipped climate and calendar; the window library is the small fixture.
        for (const auto &entry :
             std::filesystem::directory_iterator(std::filesystem::path(KV_SOURCE_DIR) / "Lib"))
            if (entry.path().filename() != "Win_Lib")
                std::filesystem::create_symlink(entry.path(),
                                                StartFolder / "Lib" / entry.path().filename());
        std::filesystem::copy_file(std::string(KV_TEST_DATA) + "/window/WinLib.dat",
                                   StartFolder / "Lib" / "Win_Lib" / "WinLib.dat");
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/window/box600.kvd"));
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(WindowEditorClass, {});
        kv::RegisterEditorFactory(OpakEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        StartFolder = oldStart;
        MainFixture::TearDown();
    }
    // The n-th node of that name (variants repeat the names).
    kv::TreeNode *Node(const std::string &name, int nth = 0) {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (n->Text() == name && nth-- == 0)
                return n;
        ADD_FAILURE() << name;
        return nullptr;
    }
    TBTWindow &Element(const std::string &name, int nth = 0) {
        return *dynamic_cast<TBTWindow *>(NodeElement(Node(name, nth)));
    }
    TFormVarBTtrans *Open(const std::string &name, int nth = 0) {
        Tree()->Commands().OpenNodeDialog(Node(name, nth));
        auto *f = dynamic_cast<TFormVarBTtrans *>(Element(name, nth).Editor);
        EXPECT_NE(f, nullptr) << name;
        w = f;
        ui.Clear();
        return f;
    }
    template <class T> T *C(const char *name) {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    bool Modified() { return C<QPushButton>("btnUebernehmen")->isVisibleTo(w); }
    std::string Cell(const char *grid, int r, int c) {
        QTableWidgetItem *i = C<QTableWidget>(grid)->item(r, c);
        return i ? i->text().toStdString() : "";
    }
    void SetCell(const char *grid, int r, int c, const QString &text) {
        QTableWidget *g = C<QTableWidget>(grid);
        if (!g->item(r, c))
            g->setItem(r, c, new QTableWidgetItem);
        g->item(r, c)->setText(text);
    }
    void Ok() { C<QPushButton>("btnUebernehmen")->click(); }
    void Trigger(const char *action) {
        QAction *a = w->findChild<QAction *>(action);
        ASSERT_NE(a, nullptr) << action;
        a->setEnabled(true);
        a->trigger();
    }
};

TEST_F(WindowEditor, OpensUnchangedWithTheElementsInputs) {
    Open("West window");
    EXPECT_EQ(C<QLineEdit>("editName")->text(), "West window");
    EXPECT_EQ(C<QComboBox>("combo_nPane")->currentIndex(), 1);
    EXPECT_EQ(Cell("grid_OP", 11, 1), "3.048");
    EXPECT_EQ(Cell("grid_OP", 1, 1), "0.703");
    EXPECT_EQ(Cell("grid_OP", 0, 11), "diffuse");
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(OpenWindowEditorCount, 1);
    EXPECT_EQ(w->windowTitle(), "West window");
}

TEST_F(WindowEditor, OkTakesAreaShadingFrameAndScheduleIntoElementAndRecord) {
    // Columns of an external file the variant does not read: the lists cannot show them.
    Element("West window").COLFILE = 2;
    Element("West window").COLFILE_RE = 3;
    Open("West window");
    C<QLineEdit>("editArea")->setText("1.2*1.5");
    EXPECT_TRUE(Modified());
    C<QComboBox>("combo_Shading")->setCurrentIndex(2);
    C<QLineEdit>("edit_Uf")->setText("1.7");
    Trigger("TTMenuNewRight");
    SetCell("grid_TT", 0, 6, "0.75");
    Ok();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts()[0];
    TBTWindow &e = Element("West window");
    EXPECT_EQ(e.AREA, "1.2*1.5");
    EXPECT_EQ(e.CHO_FS, 2);
    EXPECT_EQ(e.UFRM, "1.7");
    ASSERT_FALSE(e.TT.empty());
    EXPECT_EQ(e.TT[0].Value1, "0.75");
    EXPECT_NEAR(static_cast<double>(e.Data.Area), 1.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(e.Data.Uf), 1.7, 1e-12);
    EXPECT_EQ(e.Data.ChoFS, 2);
    EXPECT_NEAR(static_cast<double>(e.Data.TTrows.at(0).Fe), 0.75, 1e-12);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(C<QLabel>("labelACalc")->text(), "1.80");
    // Stored as they were, for the file they were chosen from.
    EXPECT_EQ(e.COLFILE, 2);
    EXPECT_EQ(e.COLFILE_RE, 3);
}

// A value changed and taken over, then changed back and taken over: the element holds its first
// value again. Each OK makes what the window shows the element's, so the change back is the
// user's too; and an untouched OK in between changes nothing.
TEST_F(WindowEditor, AValueChangedBackAfterAnOkIsTakenOverAgain) {
    Open("West window");
    TBTWindow &e = Element("West window");
    struct Case {
        const char *what;
        std::function<std::string()> held;  // the element's value, as text
        std::function<void(bool)> change;   // to another value, or back to the first
    };
    const std::string uf = e.UFRM, thickness = e.D[0];
    const int shading = e.CHO_FS;
    const bool ownHce = e.EXT_HSE != 0;
    const Case cases[] = {
        {"a field", [&] { return e.UFRM; },
         [&](bool back) { C<QLineEdit>("edit_Uf")->setText(back ? QString::fromStdString(uf) : "1.7"); }},
        {"a list", [&] { return std::to_string(e.CHO_FS); },
         [&](bool back) {
             C<QComboBox>("combo_Shading")->setCurrentIndex(back ? shading : (shading + 1) % 3);
         }},
        {"a box", [&] { return std::to_string(e.EXT_HSE); },
         [&](bool back) { C<QCheckBox>("chk_hce")->setChecked(back ? ownHce : !ownHce); }},
        {"a grid cell", [&] { return e.D[0]; },
         [&](bool back) { SetCell("grid_OP", 11, 1, back ? QString::fromStdString(thickness) : "4.5"); }},
    };
    for (const Case &c : cases) {
        const std::string first = c.held();
        c.change(false);
        Ok();
        const std::string other = c.held();
        EXPECT_NE(other, first) << c.what;
        w->AcceptData();
        EXPECT_EQ(c.held(), other) << c.what << ": an untouched OK";
        c.change(true);
        Ok();
        EXPECT_EQ(c.held(), first) << c.what;
    }
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts()[0];
}

TEST_F(WindowEditor, InvalidFieldShowsTheBoxAndTakesNothingOver) {
    Open("West window");
    const std::string before = Element("West window").FSI;
    C<QLineEdit>("editFSI")->setText("7");
    Ok();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Form: West window");
    EXPECT_NE(ui.Boxes[0].Text.find("Error Input Dialog:"), std::string::npos);
    EXPECT_NE(ui.Boxes[0].Text.find("Maximum"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_EQ(Element("West window").FSI, before);
    EXPECT_TRUE(Modified());
}

TEST_F(WindowEditor, FrameUValueAboveTheLimitIsStoredAsTheLimit) {
    Open("West window");
    C<QLineEdit>("edit_Uf")->setText("6.5");
    Ok();
    EXPECT_EQ(Element("West window").UFRM, "5.88");
    EXPECT_EQ(C<QLineEdit>("edit_Uf")->text(), "5.88");
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_NE(ui.Boxes[0].Text.find("Frame U-value out of range"), std::string::npos);
    // Such a U in the element is its own: the window shows the 5.88 it runs with, and an OK of
    // something else keeps the element's value without a notice.
    Element("West window").CloseForm();
    Element("West window").UFRM = "8.0";
    Element("West window").FFRM = "20.0";
    Element("West window").Calculate(Node("West window"));
    EXPECT_EQ(static_cast<double>(Element("West window").Data.Uf), 5.88);
    Open("West window");
    EXPECT_EQ(C<QLineEdit>("edit_Uf")->text(), "5.88");
    C<QLineEdit>("editComm")->setText("looked at");
    Ok();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Element("West window").UFRM, "8.0");
    EXPECT_EQ(Element("West window").COMM, "looked at");
}

// A fixed angle of incidence above 90 degrees runs as 90: the window shows the 90, and an OK of
// something else keeps the element's angle.
TEST_F(WindowEditor, AFixedAngleAboveNinetyIsShownAsItRunsAndKept) {
    TBTWindow &e = Element("West window");
    e.FIX_AI = 1;
    e.DEG_AI = "120";
    e.Calculate(Node("West window"));
    Open("West window");
    EXPECT_EQ(C<QLineEdit>("edit_ai")->text().trimmed(), "90");
    ui.Clear();
    C<QLineEdit>("editComm")->setText("fixed angle");
    Ok();
    EXPECT_EQ(e.COMM, "fixed angle");
    EXPECT_EQ(e.DEG_AI, "120");
    EXPECT_EQ(e.FIX_AI, 1);
}

// One pane beside a second pane's data runs one pane: the window shows no glazing of the
// library and the rated U and g of the pane that runs, and an OK keeps what the element holds.
TEST_F(WindowEditor, OnePaneBesideASecondPanesDataShowsWhatRuns) {
    TBTWindow &e = Element("West window");
    ASSERT_EQ(e.NPANE, 2);
    e.NPANE = 1;
    e.Calculate(Node("West window"));
    const Real pane = 1 / (1 / *kv::ParseReal(e.RINV[0]) + WindowRsiRated + WindowRseRated);
    EXPECT_NEAR(static_cast<double>(e.Data.Ug), static_cast<double>(pane), 1e-12);
    Open("West window");
    EXPECT_EQ(C<QComboBox>("combo_Auswahl")->currentIndex(), -1);
    EXPECT_EQ(C<QComboBox>("combo_nPane")->currentIndex(), 0);
    EXPECT_EQ(C<QLabel>("lb_Ufix")->text().trimmed().toStdString(), kv::FixedText(pane, 8, 2));
    EXPECT_EQ(C<QLabel>("lb_g")->text().trimmed().toStdString(),
              kv::FixedText(e.Data.g, 8, 2));
    const std::string choice = std::to_string(e.CHOICE), ug = e.UGLAS, g = e.GGLAS;
    C<QLineEdit>("editComm")->setText("one pane");
    Ok();
    EXPECT_EQ(std::to_string(e.CHOICE), choice);
    EXPECT_EQ(e.UGLAS, ug);
    EXPECT_EQ(e.GGLAS, g);
    EXPECT_EQ(e.NPANE, 1);
}

TEST_F(WindowEditor, CloseQuestionYesNoCancel) {
    struct Case {
        kv::MsgAnswer answer;
        bool closed;
        const char *comm;
    } cases[] = {{kv::MsgAnswer::Yes, true, "yes"},
                 {kv::MsgAnswer::No, true, nullptr},
                 {kv::MsgAnswer::Cancel, false, nullptr}};
    for (const Case &c : cases) {
        const std::string old = Element("West window").COMM;
        Open("West window");
        C<QLineEdit>("editComm")->setText(QString("typed ") + (c.comm ? c.comm : "x"));
        C<QLineEdit>("editName")->setText("West window");
        ui.Script({c.answer});
        QMdiSubWindow *sub = w->SubWindow();
        sub->close();
        QApplication::processEvents();
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "West window");
        EXPECT_EQ(Element("West window").Editor == nullptr, c.closed);
        EXPECT_EQ(Element("West window").COMM, c.comm ? std::string("typed ") + c.comm : old);
        if (!c.closed) {
            w->Close();
            QApplication::processEvents();
        }
        EXPECT_EQ(OpenWindowEditorCount, 0);
    }
}

TEST_F(WindowEditor, FifthEditorIsRefusedAndXClosesWithoutAsking) {
    Open("West window");
    Open("East window");
    Open("West window", 1);
    Open("East window", 1);
    EXPECT_EQ(OpenWindowEditorCount, 4);
    Tree()->Commands().OpenNodeDialog(Node("West window", 0));
    // The open one only comes to the front; a fifth window is refused.
    C<QLineEdit>("editComm")->setText("changed");
    w->btnCancel->click();
    QApplication::processEvents();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(OpenWindowEditorCount, 3);
    EXPECT_NE(Element("East window", 1).COMM, "changed");
}

TEST_F(WindowEditor, OkDuringARunIsRefused) {
    Open("West window");
    C<QLineEdit>("editComm")->setText("during run");
    {
        const kv::RunOwnership pass;
        Ok();
    }
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, " Option not possible during simulation run !");
    EXPECT_NE(Element("West window").COMM, "during run");
}

TEST_F(WindowEditor, LibraryFillsTheListAndAChoiceFillsTheGlazing) {
    Open("West window");
    QComboBox *list = C<QComboBox>("combo_Auswahl");
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->itemText(0).toStdString(), "1001  : Single clear 4  U = 5.8 / g = 0.85");
    EXPECT_EQ(list->itemText(2).toStdString(), "  :   U =  / g = ");
    list->setCurrentIndex(0);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(C<QLabel>("lb_Win_ID")->text(), "1001");
    EXPECT_EQ(C<QLabel>("lb_Ufix")->text(), "5.8");
    EXPECT_EQ(C<QLabel>("lb_g")->text(), "0.85");
    EXPECT_EQ(C<QComboBox>("combo_nPane")->currentIndex(), 0);
    EXPECT_EQ(Cell("grid_OP", 1, 1), "0.462");
    EXPECT_EQ(Cell("grid_OP", 11, 1), "4");
    EXPECT_EQ(Cell("grid_OP", 12, 1), "225");
    Ok();
    EXPECT_EQ(Element("West window").WIN_ID, "1001");
    EXPECT_EQ(Element("West window").NPANE, 1);
    EXPECT_EQ(Element("West window").CHOICE, 0);
}

TEST_F(WindowEditor, ADamagedLibraryRowIsNamedAndNothingOfItIsTaken) {
    // Glazing 1001's visible reflectance (line 39) pushed right by stray blanks: its
    // hemispherical value would read "0.".
    const std::filesystem::path lib = StartFolder / "Lib" / "Win_Lib" / "WinLib.dat";
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(lib, lines));
    lines[38] = "RFv  " + std::string(8, ' ') + lines[38].substr(5);
    ASSERT_TRUE(kv::WriteTextLinesAtomic(lib, lines));
    Open("West window");
    const std::string before = Cell("grid_OP", 8, 11);
    const QString id = C<QLabel>("lb_Win_ID")->text();
    QComboBox *list = C<QComboBox>("combo_Auswahl");
    ASSERT_EQ(list->currentIndex(), 1);
    list->setCurrentIndex(0);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Window Library");
    EXPECT_NE(ui.Boxes[0].Text.find("at line: 39\r\n\nfor REF_Fvis at Pos. 11 !"),
              std::string::npos)
        << ui.Boxes[0].Text;
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(C<QLabel>("lb_Win_ID")->text(), id);
    EXPECT_EQ(Cell("grid_OP", 8, 11), before);
    EXPECT_FALSE(Modified());
    // A window whose own optics go back to that glazing keeps them its own.
    Element("East window").CHOICE = 0;
    Element("East window").USER_OP = 1;
    Open("East window");
    ui.Script({kv::MsgAnswer::Yes});
    C<QCheckBox>("chk_UserOptik")->click();
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[1].Title, "ERROR: Window Library");
    EXPECT_TRUE(C<QCheckBox>("chk_UserOptik")->isChecked());
}

TEST_F(WindowEditor, OwnOpticsApplyTheGlazingRules) {
    struct Case {
        int paneItem;
        int row, col;
        const char *value;
        const char *message; // nullptr: no box
        const char *after;
    } cases[] = {
        {1, 11, 2, "0", "Invalid thickness for 2.pane: (thickness will be set to 4 mm)", "4"},
        {0, 12, 1, "-5", "Invalid value for 1.pane (1/R will be set to 225 W/m²K)", "225"},
        {1, 17, 1, "Argon ", "Invalid gas-name for 1.gap", "Air"},
        {1, 17, 1, "KRYPTON", nullptr, "KRYPTON"},
        {1, 13, 1, "1.5", nullptr, "1.5"},
        {1, 13, 1, "0", "Invalid Emis F value for 1.pane", "0.84"},
    };
    Open("West window");
    C<QCheckBox>("chk_UserOptik")->click();
    EXPECT_TRUE(C<QTableWidget>("grid_OP")->isVisibleTo(w));
    EXPECT_EQ(C<QLabel>("lb_Description")->text(), "User Settings");
    int n = 0;
    for (const Case &c : cases) {
        C<QComboBox>("combo_nPane")->setCurrentIndex(c.paneItem);
        SetCell("grid_OP", c.row, c.col, c.value);
        ui.Clear();
        // Any change of a field that refreshes the window runs the rules.
        C<QLineEdit>("editHci")->setText(QString::number(++n));
        if (c.message) {
            ASSERT_EQ(ui.Boxes.size(), 1u) << c.value;
            EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Optical Properties");
            EXPECT_EQ(ui.Boxes[0].Text.rfind("INPUT-ERROR: \r\n \r\n", 0), 0u);
            EXPECT_NE(ui.Boxes[0].Text.find(c.message), std::string::npos) << ui.Boxes[0].Text;
        } else {
            EXPECT_TRUE(ui.Boxes.empty()) << c.value << ": " << ui.Texts()[0];
        }
        EXPECT_EQ(Cell("grid_OP", c.row, c.col), c.after) << c.value;
    }
    // Two panes: the third pane and the second gap are cleared.
    EXPECT_EQ(Cell("grid_OP", 11, 3), "0");
    EXPECT_EQ(Cell("grid_OP", 16, 2), "0");
}

TEST_F(WindowEditor, KeysOfTheOpticsGridFollowThePaneCount) {
    Open("West window");
    C<QCheckBox>("chk_UserOptik")->click();
    C<QComboBox>("combo_nPane")->setCurrentIndex(0);
    QTableWidget *g = C<QTableWidget>("grid_OP");
    // The cells of one pane: the other panes' rows in the button face, visible light light blue.
    EXPECT_EQ(g->item(5, 1)->background().color(), w->palette().color(QPalette::Button));
    EXPECT_EQ(g->item(11, 1)->background().color(), QColor(Qt::white));
    EXPECT_EQ(g->item(7, 1)->background().color(), QColor(219, 231, 242));
    EXPECT_EQ(g->item(10, 1)->background().color(), QColor(154, 166, 190));
    struct Case {
        int row, col;
        const char *refusal;
    } cases[] = {{8, 1, "No input possible. Select an other cell!  "},
                 {5, 1, "No input possible. Select an other row!  "},
                 {12, 2, "No input possible. Select an other cell!  "},
                 {11, 1, nullptr}};
    for (const Case &c : cases) {
        ui.Clear();
        g->setCurrentCell(c.row, c.col);
        QTest::keyClick(g, Qt::Key_5, Qt::NoModifier);
        if (c.refusal) {
            ASSERT_EQ(ui.Boxes.size(), 1u) << c.row;
            EXPECT_EQ(ui.Boxes[0].Text, c.refusal);
        } else {
            EXPECT_TRUE(ui.Boxes.empty()) << c.row;
        }
    }
}

TEST_F(WindowEditor, MissingLibraryShowsItsBoxAndLosesNothing) {
    std::filesystem::remove(StartFolder / "Lib" / "Win_Lib" / "WinLib.dat");
    const std::string before = Element("West window").G_NAME;
    Tree()->Commands().OpenNodeDialog(Node("West window"));
    w = dynamic_cast<TFormVarBTtrans *>(Element("West window").Editor);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Window Library");
    EXPECT_EQ(C<QComboBox>("combo_Auswahl")->count(), 0);
    EXPECT_EQ(Cell("grid_OP", 1, 1), "0.703");
    EXPECT_EQ(C<QLabel>("lb_Description")->text().toStdString(), before);
    EXPECT_FALSE(Modified());
}

TEST_F(WindowEditor, ScheduleLineCommands) {
    Open("West window");
    QTableWidget *g = C<QTableWidget>("grid_TT");
    // An empty table shows one empty row; "Add line" gives the one default line.
    EXPECT_EQ(g->rowCount(), 1);
    Trigger("TTMenuNewRight");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(Cell("grid_TT", 0, 5), "53");
    Trigger("TTMenuNewRight");
    SetCell("grid_TT", 1, 6, "0.5");
    Trigger("TTMenuNewRight"); // none selected: appended
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(Cell("grid_TT", 1, 6), "0.5");
    w->SelectedScheduleLine = 0; // line 1 right-clicked: the new line becomes line 2
    Trigger("TTMenuNewRight");
    EXPECT_EQ(Cell("grid_TT", 1, 6), "0.0");
    EXPECT_EQ(Cell("grid_TT", 2, 6), "0.5");
    // Copy line 3, insert it over line 4.
    w->SelectedScheduleLine = 2;
    Trigger("TTMenuCopy");
    w->SelectedScheduleLine = 3;
    Trigger("TTMenuInsertCopy");
    EXPECT_EQ(Cell("grid_TT", 3, 6), "0.5");
    // Keys in the grid: bounds take two digits, a comma is a point, a sign is refused.
    g->setCurrentCell(0, 0);
    g->editItem(g->item(0, 0));
    auto *editor = g->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Minus})
        QTest::keyClick(editor, k);
    EXPECT_EQ(editor->text(), "12");
    g->setCurrentCell(0, 6);
    g->editItem(g->item(0, 6));
    editor = g->findChild<QLineEdit *>();
    editor->clear();
    for (Qt::Key k : {Qt::Key_0, Qt::Key_Comma, Qt::Key_2, Qt::Key_5})
        QTest::keyClick(editor, k);
    EXPECT_EQ(editor->text(), "0.25");
    // Delete table leaves one default line; the last line is never deleted.
    Trigger("TTCutTable");
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(ScheduleLineClipboard.Value1, "0.5");
    ui.Clear();
    w->SelectedScheduleLine = 0;
    Trigger("TTMenuCut");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, " Last line can't delete!");
    EXPECT_EQ(g->rowCount(), 1);
}

TEST_F(WindowEditor, ScheduleTablesPassThroughTheBuffer) {
    struct Case {
        const char *kind;
        const char *fe;
    } cases[] = {{"WIN", "0.6"}, {"TSET", "0.0"}};
    for (const Case &c : cases) {
        ScheduleCopyLine a, b;
        a.bounds = {1, 12, 1, 5, 1, 53};
        a.values = {Real(0.6), Real(0.2)};
        b.bounds = {13, 24, 6, 7, 10, 20};
        b.values = {Real(0.3), 0};
        ScheduleCopyBuffer.StoreTable(c.kind, {a, b});
        Open("East window");
        Trigger("InsertTable");
        ASSERT_EQ(C<QTableWidget>("grid_TT")->rowCount(), 2) << c.kind;
        EXPECT_EQ(Cell("grid_TT", 0, 1), "12");
        EXPECT_EQ(Cell("grid_TT", 1, 4), "10");
        EXPECT_EQ(Cell("grid_TT", 0, 6), c.fe) << c.kind;
        EXPECT_TRUE(Modified());
        w->btnCancel->click();
        QApplication::processEvents();
    }
    // Copy table in one editor, insert in another.
    Open("West window");
    Trigger("TTMenuNewRight");
    Trigger("TTMenuNewRight");
    SetCell("grid_TT", 1, 6, "0.25");
    Trigger("Copytabletoclipboard2");
    EXPECT_EQ(ScheduleCopyBuffer.Kind, "WIN");
    EXPECT_EQ(ScheduleCopyBuffer.Count, 3);
    Open("East window");
    Trigger("InsertTable");
    ASSERT_EQ(C<QTableWidget>("grid_TT")->rowCount(), 2);
    EXPECT_EQ(Cell("grid_TT", 1, 6), "0.25");
    // More than 50 lines: the first 50 are copied, and the user is told.
    for (int i = 0; i < 50; ++i)
        Trigger("TTMenuNewRight");
    ui.Clear();
    Trigger("Copytabletoclipboard2");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ScheduleCopyBuffer.LineCount(), 50);
    Trigger("InsertTable");
    ASSERT_EQ(C<QTableWidget>("grid_TT")->rowCount(), 50);
    // A cell that is no number leaves the buffer as it was.
    SetCell("grid_TT", 0, 0, "x");
    ui.Clear();
    Trigger("Copytabletoclipboard2");
    EXPECT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ScheduleCopyBuffer.LineCount(), 50);
    EXPECT_EQ(ScheduleCopyBuffer.Line(0)->bounds[0], 1);
}

TEST_F(WindowEditor, TransferButtonFollowsTheMarkAndKeepsTheTargetsOwnFields) {
    Open("West window");
    C<QLineEdit>("edit_Uf")->setText("1.9");
    C<QLineEdit>("edit_H")->setText("1.1");
    Ok();
    QPushButton *transfer = C<QPushButton>("btnUebernehmenAll");
    EXPECT_FALSE(transfer->isVisibleTo(w));
    TBTWindow &east = Element("East window");
    const std::string area = east.AREA, orient = east.DEG_ORIENT;
    Tree()->SelectNode(Node("East window"));
    Tree()->findChild<QAction *>("mnu_Mark")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(transfer->isVisibleTo(w));
    transfer->click();
    EXPECT_EQ(east.NAME, "East window");
    EXPECT_EQ(east.AREA, area);
    EXPECT_EQ(east.DEG_ORIENT, orient);
    EXPECT_EQ(east.UFRM, "1.9");
    EXPECT_EQ(east.H, "1.1");
    EXPECT_TRUE(east.IsMarked());
    // A window's transfer keeps the mark; the marked window deleted takes it away.
    Tree()->SelectNode(Node("East window"));
    Tree()->findChild<QAction *>("mnu_Delete")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(transfer->isVisibleTo(w));
}

TEST_F(WindowEditor, ResultsOfARunReachTheOpenEditorWithoutLosingItsChanges) {
    RefreshElementStates();
    for (int variant : {0, 1}) {
        Open("West window", variant);
        C<QLineEdit>("editComm")->setText("not yet taken over");
        TVariantData &v = *FindVariantData(Node("West window", variant));
        kv::VariantRunTarget target(v);
        kv::RunVariantSimulation(target, true);
        ASSERT_EQ(v.VarData.ResultsValid, 1);
        const int s = v.VarData.StepsPerHour, u = v.VarData.HourCounter;
        QTableView *grid = C<QTableView>("transGrid");
        EXPECT_EQ(grid->model()->rowCount(), s * (u - 1) + 3) << s;
        EXPECT_EQ(grid->model()->columnCount(), 19);
        EXPECT_EQ(C<QLineEdit>("editComm")->text(), "not yet taken over");
        EXPECT_TRUE(Modified());
        EXPECT_NE(C<QLabel>("Label59")->text().toStdString().find("Umean: "), std::string::npos);
        EXPECT_FALSE(C<QLabel>("lb_NoValidData")->isVisibleTo(w));
        // The hour cursor: a zoom key narrows the chart around it, space shows all again.
        QScrollBar *cursor = C<QScrollBar>("scrollBarTime");
        cursor->setValue(100);
        QTest::keyClick(cursor, Qt::Key_5);
        EXPECT_NEAR(w->transGraph->RangeTo() - w->transGraph->RangeFrom(), 2 * 6.125, 1e-9);
        const QPair<qreal, qreal> five(w->transGraph->RangeFrom(), w->transGraph->RangeTo());
        QTest::keyClick(cursor, Qt::Key_6);
        EXPECT_EQ((QPair<qreal, qreal>(w->transGraph->RangeFrom(), w->transGraph->RangeTo())),
                  five);
        QTest::keyClick(cursor, Qt::Key_Space);
        EXPECT_GT(w->transGraph->RangeTo() - w->transGraph->RangeFrom(), 300);
        // 'b' switches the background; a double click comes back to the last cursor position.
        const QColor ground = w->transGraph->chart()->backgroundBrush().color();
        QTest::keyClick(cursor, Qt::Key_B);
        EXPECT_NE(w->transGraph->chart()->backgroundBrush().color(), ground);
        cursor->setValue(40);
        kv::Shared().lb_Loop = "100";
        emit w->transGraph->doubleClicked();
        EXPECT_EQ(cursor->value(), 100);
        // An evaluation of the Tz column answers in a box.
        grid->setCurrentIndex(grid->model()->index(5, 8));
        ui.Clear();
        Trigger("mi_Max");
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_NE(ui.Boxes[0].Text.find("Tz"), std::string::npos) << ui.Boxes[0].Text;
        // The layer view follows its slider: position p shows table row p + 2.
        C<QScrollBar>("scrollBar_ST")->setValue(5);
        EXPECT_EQ(C<QLabel>("lb_Time")->text().toStdString(),
                  grid->model()->index(7, 1).data().toString().left(5).toStdString() + ".");
        // The player runs to the last time step and stops by itself.
        QScrollBar *st = C<QScrollBar>("scrollBar_ST");
        st->setValue(st->maximum() - 3);
        C<QPushButton>("btn_PlayLayer")->click();
        EXPECT_TRUE(LayerPlayActive);
        QTRY_COMPARE_WITH_TIMEOUT(LayerPlayActive, false, 2000);
        EXPECT_EQ(st->value(), st->maximum());
        EXPECT_FALSE(w->findChild<QTimer *>("Timer2")->isActive());
        w->btnCancel->click();
        QApplication::processEvents();
    }
}

TEST_F(WindowEditor, SunViewFollowsItsSliderWithinTheDay) {
    Open("West window");
    QScrollBar *slider = C<QScrollBar>("scrollBar_SolPos");
    slider->setValue(-601);
    EXPECT_EQ(C<QLabel>("lb_CET")->text(), "10:01");
    slider->setValue(-660);
    EXPECT_EQ(C<QLabel>("lb_CET")->text(), "11:00");
    EXPECT_EQ(C<QLabel>("lb_Sunrise")->text().left(9), "Sunrise: ");
    // Before sunrise the slider is held at the sunrise minute.
    slider->setValue(-30);
    EXPECT_LT(slider->value(), -30);
    EXPECT_EQ(C<QLabel>("lb_CET")->text().toStdString(), MinuteClockText(-slider->value()));
}

TEST_F(WindowEditor, SunPictureIsTealWhileTheBlindIsDownEvenAtSunset) {
    Open("West window");
    // As the last run's record has it: facing north-west, the blind down all year.
    S_Var_BT_trans &record = Element("West window").Data;
    record.DegOrient = 300;
    record.Fe_h.assign(HoursPerYear, Real(0.5));
    w->PageControl->setCurrentWidget(w->ts_Shading);
    QScrollBar *slider = C<QScrollBar>("scrollBar_SolPos");
    slider->setValue(-23 * 60); // held at sunset, the sun in front of the window
    ASSERT_GT(slider->value(), -23 * 60);
    EXPECT_EQ(C<QLabel>("lb_Fe")->text(), "Fe : 0.50");
    QWidget *picture = C<QWidget>("pb_Win");
    const QImage image = picture->grab().toImage();
    EXPECT_EQ(image.pixelColor(picture->width() / 2, picture->height() / 2), QColor(0, 119, 119));
}

TEST_F(WindowEditor, SmallControlsOfTheGeneralAndShadingPages) {
    Open("West window");
    // The wind formula keeps the typed coefficient; every coefficient button closes the panel.
    const QString hce = C<QLineEdit>("editHce")->text();
    C<QPushButton>("btn_Info_hc")->click();
    EXPECT_TRUE(C<QWidget>("panel_Info_hc")->isVisibleTo(w));
    C<QPushButton>("btn_hce2")->click();
    EXPECT_FALSE(C<QCheckBox>("chk_hce")->isChecked());
    EXPECT_EQ(C<QLineEdit>("editHce")->text(), hce);
    EXPECT_FALSE(C<QWidget>("panel_Info_hc")->isVisibleTo(w));
    C<QPushButton>("btn_hce3")->click();
    EXPECT_EQ(C<QLineEdit>("editHce")->text(), "17.5");
    EXPECT_TRUE(C<QCheckBox>("chk_hce")->isChecked());
    // The sunscreen control needs the zone's evaluation; this zone has none.
    ui.Clear();
    C<QComboBox>("combo_Shading")->setCurrentIndex(4);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text.rfind("WRONG SELECTION", 0), 0u);
    EXPECT_EQ(C<QComboBox>("combo_Shading")->currentIndex(), 1);
    EXPECT_EQ(C<QComboBox>("combo_Shading")->itemData(4, Qt::ForegroundRole).value<QColor>(),
              QColor(128, 128, 128));
    // Own optics switched off again asks first; No keeps them.
    C<QCheckBox>("chk_UserOptik")->click();
    ui.Clear();
    ui.Script({kv::MsgAnswer::No});
    C<QCheckBox>("chk_UserOptik")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_TRUE(C<QCheckBox>("chk_UserOptik")->isChecked());
    // The compass: a value beyond 360 comes back as 360 from its scroll bar.
    C<QCheckBox>("chkOrientDiff")->click();
    C<QComboBox>("comboOrient")->setCurrentIndex(9);
    QLineEdit *orient = C<QLineEdit>("edit_Orient");
    ASSERT_TRUE(orient->isVisibleTo(w));
    orient->clear();
    for (Qt::Key k : {Qt::Key_4, Qt::Key_0, Qt::Key_0})
        QTest::keyClick(orient, k);
    EXPECT_EQ(orient->text(), "360");
    QTest::keyClick(orient, Qt::Key_A); // digits only
    EXPECT_EQ(orient->text(), "360");
    // Horizon sectors follow the orientation at the next refresh (a change of the shading tab).
    orient->setText("315");
    C<QTabWidget>("pc_Shading")->setCurrentIndex(1);
    EXPECT_EQ(Cell("grid_FsHorizontal", 1, 0), " 225.0° -> 247.5°");
    EXPECT_EQ(C<QLabel>("lb_HS7")->text(), "0.0°");

    // The schedule: its column titles over their columns, and the daylight-saving mark while
    // the schedule is chosen and the variant keeps daylight-saving time.
    C<QComboBox>("combo_Shading")->setCurrentIndex(2);
    w->PageControl->setCurrentWidget(w->ts_Shading);
    w->pc_Shading->setCurrentWidget(w->ts_External);
    w->SubWindow()->resize(900, 700);
    QApplication::processEvents();
    auto *grid = C<QTableWidget>("grid_TT");
    const std::tuple<const char *, const char *, int, int> titles[] = {
        {"panel_TTHour", "     Hour      [1 ... 24]", 0, 1},
        {"panel_TTDay", "     Day     [1 ... 7]", 2, 3},
        {"panel_TTWeek", "    Week     [1 ... 53)", 4, 5},
        {"panel_TTFe", "Shading Fe [0...1]", 6, 6},
        {"panel_TTRe", "   Re     [m²K/W]", 7, 7}};
    for (const auto &[panel, title, first, last] : titles) {
        auto *p = C<QFrame>(panel);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->findChild<QLabel *>()->text().toStdString(), title);
        const int left =
            grid->viewport()->mapTo(w, QPoint(grid->columnViewportPosition(first), 0)).x();
        EXPECT_EQ(p->mapTo(w, QPoint()).x(), left) << panel;
        EXPECT_GE(p->width(),
                  grid->columnWidth(first) + (last > first ? grid->columnWidth(last) : 0))
            << panel;
    }
    // The own-orientation box, by the caption the manual names it with.
    EXPECT_EQ(C<QCheckBox>("chkOrientDiff")->text(), "Change orientation ");
    EXPECT_EQ(C<QCheckBox>("chkOrientDiff")->toolTip(),
              "Orientation different to superordinate external element ");
    ASSERT_NE(C<QLabel>("img_SZ"), nullptr);
    EXPECT_EQ(C<QLabel>("img_SZ")->toolTip(), " Automatic adaption to the daylight-saving time ");
    TVariantData *variant = FindVariantData(Node("West window"));
    // Each choice differs from the one before, so that choosing it refreshes the editor.
    for (auto [choice, saving, shown] :
         {std::tuple{1, 1, false}, {2, 1, true}, {3, 1, false}, {2, 0, false}}) {
        variant->VarData.DaylightSaving = static_cast<unsigned char>(saving);
        C<QComboBox>("combo_Shading")->setCurrentIndex(choice);
        EXPECT_EQ(C<QWidget>("img_SZ")->isVisibleTo(w), shown) << choice << " " << saving;
    }
}

TEST_F(WindowEditor, OpticsTablePassesThroughTheLayerBufferAndDeleteTableResets) {
    Open("West window");
    C<QCheckBox>("chk_UserOptik")->click();
    SetCell("grid_OP", 1, 3, "0.5");
    Trigger("mi_CopyTable");
    EXPECT_EQ(kv::Shared().lb_GridKind, "winBT");
    ASSERT_EQ(kv::Shared().grid_ZA.size(), 19u);
    Open("East window");
    C<QCheckBox>("chk_UserOptik")->click();
    EXPECT_TRUE(w->mi_InsertTable->isEnabled());
    Trigger("mi_InsertTable");
    EXPECT_EQ(Cell("grid_OP", 1, 3), "0.5");
    EXPECT_EQ(Cell("grid_OP", 0, 11), "diffuse");
    // Delete table: every value "0.0", then the rules put the defaults into the used panes.
    ui.Clear();
    Trigger("Deletetable1");
    EXPECT_EQ(Cell("grid_OP", 1, 3), "0.0");
    EXPECT_EQ(Cell("grid_OP", 11, 1), "4");
    EXPECT_EQ(Cell("grid_OP", 17, 1), "Air");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Optical Properties");
    // Another kind of copy is not inserted.
    kv::Shared().lb_GridKind = "opBT";
    SetCell("grid_OP", 1, 3, "0.7");
    Trigger("mi_InsertTable");
    EXPECT_EQ(Cell("grid_OP", 1, 3), "0.7");
}

// Help says why nothing opened, with the file's path: no viewer for a manual that is there, or
// no manual.
TEST_F(WindowEditor, HelpSaysWhyTheManualDidNotOpen) {
    QTemporaryDir start;
    QDir(start.path()).mkpath("Help");
    const QString manual = start.filePath("Help/Manual.pdf");
    QFile(manual).open(QIODevice::WriteOnly);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", start.path().toUtf8()); // no viewer on it
    const std::filesystem::path oldStart = StartFolder;
    StartFolder = start.path().toStdString();
    Open("West window");
    C<QPushButton>("btn_Help")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "No viewer could be started for the file <Manual.pdf>:\n\n" +
                                    manual.toStdString() +
                                    "\n\nInstall a PDF viewer, or open the file with a program "
                                    "of your choice.");
    QFile::remove(manual);
    ui.Clear();
    C<QPushButton>("btn_Help")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "File <Manual.pdf> not found !\n\n" + manual.toStdString());
    StartFolder = oldStart;
    qputenv("PATH", path);
}

TEST_F(WindowEditor, PickersCalculatorCompassLineAndResizeGrip) {
    Open("West window");
    TFormVarBTtrans *first = w;
    const QSize opened = w->size();
    // A press on a general control closes an open picker.
    C<QCheckBox>("chkOrientDiff")->setChecked(true);
    C<QLineEdit>("edit_Orient")->setEnabled(true);
    for (const char *control : {"editName", "editArea", "edit_Uf"}) {
        QTest::mouseClick(C<QLineEdit>("edit_Orient"), Qt::LeftButton);
        ASSERT_TRUE(C<QWidget>("panel_orient")->isVisibleTo(w));
        QTest::mouseClick(C<QLineEdit>(control), Qt::LeftButton);
        EXPECT_FALSE(C<QWidget>("panel_orient")->isVisibleTo(w)) << control;
    }
    // The calculator takes the area when it evaluates to a value other than 0.
    const std::pair<QString, QString> cases[] = {{"1.2*1.5", "1.2*1.5"}, {"0", ""}, {"2*(", ""}};
    for (const auto &[area, input] : cases) {
        C<QLineEdit>("editArea")->setText(area);
        Trigger("ItemEQ");
        ASSERT_NE(Tform_equation::Instance(), nullptr);
        EXPECT_EQ(Tform_equation::Instance()->edit_Input->text(), input) << area.toStdString();
        EXPECT_EQ(Tform_equation::Instance()->windowTitle(),
                  "Calculator : Area " + first->windowTitle());
    }
    // Its result goes into the area field and marks the editor changed.
    Tform_equation::Instance()->edit_Input->setText("2*0.9");
    Tform_equation::Instance()->Evaluate();
    Tform_equation::Instance()->Transfer(true);
    EXPECT_EQ(C<QLineEdit>("editArea")->text().toDouble(), 1.8);
    EXPECT_TRUE(Modified());
    // X of another window editor closes it too.
    Open("West window", 1);
    w->btnCancel->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tform_equation::Instance(), nullptr);
    // The compass line shows only while the window is at most 720 pixels wide; the grip's
    // double click gives the window the size it opened with, never below what its pages need.
    w = first;
    QMdiSubWindow *frame = w->SubWindow();
    ASSERT_NE(frame, nullptr);
    auto width = [&](int client) {
        frame->resize(frame->width() - w->width() + client, frame->height());
        return w->width();
    };
    EXPECT_EQ(width(800), 800);
    EXPECT_TRUE(C<QLabel>("lb_Kompas")->isHidden());
    EXPECT_EQ(width(720), 720);
    EXPECT_FALSE(C<QLabel>("lb_Kompas")->isHidden());
    frame->resize(1400, 1000);
    QTest::mouseDClick(C<QLabel>("img_Resizable"), Qt::LeftButton);
    EXPECT_EQ(w->size(), opened);
    EXPECT_EQ(w->size(), w->size().expandedTo(QSize(700, 490)).expandedTo(w->minimumSizeHint()));
}

TEST_F(WindowEditor, ChartCopiesAreWhitePicturesAndTheYearChartsHaveTheirOwnCourse) {
    Open("West window");
    QClipboard *clip = QApplication::clipboard();
    for (const char *item : {"TTCopyClipboard", "mi_CopyOpticalChartToClipboard"}) {
        clip->clear();
        Trigger(item);
        EXPECT_FALSE(clip->image().isNull()) << item;
    }
    // The charts keep their own look and title after the copy.
    EXPECT_EQ(
        C<QChartView>("chart_opticalProp")->chart()->axes(Qt::Horizontal).value(0)->titleText(),
        QString::fromUtf8("Incident angle [°]"));
    Trigger("DailyExt");
    EXPECT_TRUE(C<QAction>("DailyExt")->isChecked());
    EXPECT_TRUE(C<QAction>("Weekly")->isChecked());
    EXPECT_FALSE(C<QAction>("WeeklyExt")->isChecked());
    EXPECT_EQ(C<QScrollBar>("scrollBarExtFe")->pageStep(), 24);
    EXPECT_EQ(C<QScrollBar>("scrollBarTT")->pageStep(), 168);
}

// The optics chart: angles of incidence from 0 to 90 degrees, the table's columns 0 to 90 its
// points and none beyond (the diffuse column is no angle), ticks that end on 90 at either size.
TEST_F(WindowEditor, TheOpticsChartEndsAtNinetyDegrees) {
    Open("West window");
    QChartView *view = C<QChartView>("chart_opticalProp");
    auto *x = qobject_cast<QValueAxis *>(view->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    for (const QSize size : {QSize(716, 528), QSize(1920, 1080)}) {
        w->SubWindow()->resize(size);
        QApplication::processEvents();
        SCOPED_TRACE(size.width());
        EXPECT_EQ(x->min(), 0);
        EXPECT_EQ(x->max(), 90);
        ASSERT_GT(x->tickInterval(), 0);
        EXPECT_EQ(std::fmod(90.0, x->tickInterval()), 0) << x->tickInterval();
    }
    int drawn = 0;
    for (QAbstractSeries *s : view->chart()->series()) {
        const QList<QPointF> points = static_cast<QLineSeries *>(s)->points();
        if (points.isEmpty())
            continue;
        ++drawn;
        EXPECT_EQ(points.size(), 10) << s->name().toStdString();
        EXPECT_EQ(points.front().x(), 0);
        EXPECT_EQ(points.back().x(), 90);
    }
    EXPECT_GE(drawn, 4);
}

// The layer view's axes read on its ground: light titles and values on the dark ground it
// starts with, dark ones on the light ground it switches to, and back.
TEST_F(WindowEditor, TheLayerViewsAxesReadOnEitherGround) {
    Open("West window");
    QChart *chart = C<QChartView>("transGraphS")->chart();
    ASSERT_EQ(chart->axes().size(), 2);
    for (const bool black : {true, false, true}) {
        SCOPED_TRACE(black ? "black" : "white");
        const QColor ground = chart->backgroundBrush().color();
        EXPECT_EQ(ground, black ? QColor(Qt::black) : QColor(Qt::white));
        for (QAbstractAxis *a : chart->axes()) {
            for (const QColor ink : {a->labelsColor(), a->titleBrush().color()}) {
                // Far from the ground in lightness: at least half the scale.
                EXPECT_GE(std::abs(ink.lightness() - ground.lightness()), 128)
                    << a->titleText().toStdString() << " " << ink.name().toStdString();
            }
        }
        Trigger("btn_BG2");
    }
}

TEST_F(WindowEditor, ResultViewsFollowTheGroundAndTheTablesColumn) {
    RefreshElementStates();
    Open("West window");
    TVariantData &v = *FindVariantData(Node("West window"));
    kv::VariantRunTarget target(v);
    kv::RunVariantSimulation(target, true);
    ASSERT_EQ(v.VarData.ResultsValid, 1);
    ASSERT_EQ(v.VarData.StepsPerHour, 1);
    // Radiation and heat flows on the right axis, with its own buttons; key y cycles the axes
    // and the menu follows.
    w->resize(1400, 700);
    w->PageControl->setCurrentWidget(w->ts_Result);
    w->bt_ResultClick(1);
    QApplication::processEvents();
    TResultChart *chart = w->transGraph;
    using Side = TResultChart::Side;
    for (int s = 0; s < 14; ++s)
        EXPECT_EQ(chart->SeriesSide(s), s <= 4 ? Side::Right : Side::Left) << s;
    const qreal rightMax = chart->AxisMax(Side::Right);
    const qreal rightStep = kvgui::TickStep(chart->ValueAxis(Side::Right));
    const qreal leftMax = chart->AxisMax(Side::Left);
    C<QToolButton>("UpDownR1Up")->click();
    EXPECT_NEAR(chart->AxisMax(Side::Right), rightMax + rightStep, 1e-6);
    EXPECT_EQ(chart->AxisMax(Side::Left), leftMax);
    C<QToolButton>("UpDownL")->click();
    EXPECT_FALSE(chart->AxisManual(Side::Right));
    QScrollBar *cursor = C<QScrollBar>("scrollBarTime");
    cursor->setValue(100);
    struct Axes {
        bool left, right;
    };
    for (const Axes &a : {Axes{true, false}, Axes{false, true}, Axes{true, true}}) {
        QTest::keyClick(cursor, Qt::Key_Y);
        EXPECT_EQ(C<QAction>("MenuItemTQleftAxis")->isChecked(), a.left);
        EXPECT_EQ(C<QAction>("MenuItemTQrightAxis")->isChecked(), a.right);
        EXPECT_EQ(C<QAction>("MenuItemTQ5")->isEnabled(), a.left);
        EXPECT_EQ(C<QAction>("MenuItemTQ2")->isEnabled(), a.right);
        EXPECT_EQ(chart->SeriesShown(5), a.left);
        EXPECT_EQ(chart->SeriesShown(2), a.right);
    }
    // The value under the mouse: the first nine characters of the series' title and the value
    // with one decimal.
    QTest::keyClick(cursor, Qt::Key_Y); // the left axis alone
    QTest::keyClick(cursor, Qt::Key_1);
    // The cursor then runs through the time window shown: 100 -/+ 24.5 hours.
    EXPECT_EQ(cursor->minimum(), 74);
    EXPECT_EQ(cursor->maximum(), 125);
    EXPECT_EQ(cursor->value(), 100);
    Trigger("MenuItemTQValues");
    QLabel *value = C<QLabel>("lb_SeriesValue");
    EXPECT_TRUE(value->isVisibleTo(w));
    const WindowResultTable &table = *w->ResultTable();
    const QPoint over = chart->ViewPosition(5, {double(table.X(100)), double(table.Value(100, 8))});
    QMouseEvent move(QEvent::MouseMove, over, chart->viewport()->mapToGlobal(over), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart->viewport(), &move);
    EXPECT_EQ(value->text().toStdString(),
              " Tz :      " + kv::FixedText(table.Value(100, 8), 15, 1) + " ");
    Trigger("MenuItemTQValues");
    EXPECT_FALSE(value->isVisibleTo(w));
    QTest::keyClick(cursor, Qt::Key_Y);
    QTest::keyClick(cursor, Qt::Key_Y);

    // The white series turn black on the light ground and back.
    for (const QColor colour : {QColor(Qt::black), QColor(Qt::white)}) {
        Trigger("mi_Background");
        for (int s : {4, 10})
            EXPECT_EQ(w->transGraph->Line(s)->color(), colour) << s;
    }
    // The layer view switches its own ground, sun picture and layer colour.
    QChartView *layers = C<QChartView>("transGraphS");
    auto *outline = static_cast<QLineSeries *>(layers->chart()->series()[0]);
    struct Ground {
        QColor back, layer;
        const char *sun;
    };
    for (const Ground &g : {Ground{Qt::white, QColor(0, 128, 0), "img_sun2"},
                            Ground{Qt::black, QColor(192, 192, 192), "img_sun1"}}) {
        Trigger("btn_BG2");
        EXPECT_EQ(layers->chart()->backgroundBrush().color(), g.back);
        EXPECT_EQ(outline->color(), g.layer);
        EXPECT_EQ(C<QLabel>("img_sun")->pixmap().toImage(), C<QLabel>(g.sun)->pixmap().toImage());
    }
    Trigger("MenuItemTS0");
    EXPECT_TRUE(static_cast<QLineSeries *>(layers->chart()->series()[3])->pointLabelsVisible());

    // The table's menu follows the column pressed.
    w->bt_ResultClick(2);
    QTableView *grid = C<QTableView>("transGrid");
    QApplication::processEvents();
    auto press = [&](int column, Qt::MouseButton button) {
        const QPoint at(grid->columnViewportPosition(column) + 3, 40);
        QTest::mousePress(grid->viewport(), button, {}, at);
        QTest::mouseRelease(grid->viewport(), button, {}, at);
    };
    struct Case {
        int column;
        bool evaluation, values;
        const char *sumPositive;
    };
    for (const Case &c : {Case{1, false, false, "Sum of all heating flags (H)"},
                          Case{2, true, false, "Sum of all heating flags (H)"},
                          Case{5, true, true, "Sum of all positive column data"}}) {
        press(c.column, Qt::LeftButton);
        EXPECT_EQ(C<QAction>("Evaluation1")->isEnabled(), c.evaluation) << c.column;
        EXPECT_EQ(C<QAction>("mi_Max")->isEnabled(), c.values) << c.column;
        EXPECT_EQ(C<QAction>("mi_SumPositive")->text(), c.sumPositive) << c.column;
        // With one step per hour there are no hourly means to copy.
        EXPECT_FALSE(C<QAction>("MenuItem6")->isVisible()) << c.column;
    }
    // The legend: its button shows it, a click on the table puts it away.
    QPushButton *legend = C<QPushButton>("chk_Legende");
    legend->click();
    EXPECT_EQ(legend->text(), "X");
    EXPECT_TRUE(C<QWidget>("panel_Legende")->isVisibleTo(w));
    const QRect cell = grid->visualRect(grid->model()->index(3, 4));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(legend->text(), "?");
    EXPECT_FALSE(C<QWidget>("panel_Legende")->isVisibleTo(w));
    // That row lay before the zoomed time window: the chart shows the whole period again and
    // the cursor goes to the row.
    EXPECT_EQ(cursor->value(), 1);
    EXPECT_GT(chart->RangeTo() - chart->RangeFrom(), 300);
    // A right press selects the column, and the column copy takes it.
    press(5, Qt::RightButton);
    QApplication::clipboard()->clear();
    Trigger("MenuItem4");
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[0], grid->model()->index(0, 5).data().toString());
    EXPECT_EQ(lines[2], grid->model()->index(2, 5).data().toString());

    // Title rows and the first two columns are framed in silver.
    grid->clearSelection();
    grid->setCurrentIndex({});
    grid->scrollToTop();
    const QImage picture = grid->viewport()->grab().toImage();
    auto at = [&](int column, int y) {
        return picture.pixelColor(grid->columnViewportPosition(column) + 2, y);
    };
    const QColor silver(192, 192, 192);
    const QColor fixed = kvgui::SettingColour(kv::Shared().panel_fixedColColor);
    EXPECT_EQ(at(1, grid->rowViewportPosition(4) - 1), silver);
    // Their ground is the colour setting of result headings.
    EXPECT_EQ(at(0, grid->rowViewportPosition(4) + 2), fixed);
    EXPECT_NE(at(5, grid->rowViewportPosition(5) - 1), silver);
    EXPECT_NE(at(5, grid->rowViewportPosition(5) - 1), at(5, grid->rowViewportPosition(5) + 1));
    // The two title rows stand over the data, drawn as their cells were.
    TTitleRowsHeader *titles = TTitleRowsHeader::Of(grid);
    ASSERT_NE(titles, nullptr);
    ASSERT_TRUE(titles->isVisible());
    EXPECT_EQ(titles->TitleRows(), 2);
    const QImage head = titles->grab().toImage();
    const int x = titles->sectionViewportPosition(5) + 2;
    for (int r : {0, 1}) {
        const QRect band = titles->RowBand(r);
        EXPECT_EQ(head.pixelColor(x, band.bottom()), silver) << r;
        EXPECT_EQ(head.pixelColor(x, band.top() + 2), fixed) << r;
    }
}

// After a run of more steps than a line draws whole, each value axis spans the lowest and the
// highest step of every series shown on it, and each drawn line reaches both: with the chart in
// view when the results come (its axes and lines found in one pass) and with the chart shown
// only afterwards.
TEST_F(WindowEditor, AfterARunTheAxesAndTheLinesReachEverySeriesExtremes) {
    RefreshElementStates();
    for (const bool inView : {true, false}) {
        SCOPED_TRACE(inView);
        Open("West window");
        w->resize(1400, 700);
        w->PageControl->setCurrentWidget(inView ? w->ts_Result : w->ts_General);
        QApplication::processEvents();
        TVariantData &v = *FindVariantData(Node("West window"));
        v.TSTEP = TimeStepChoiceOf(60);
        v.STARTM = v.STARTD = v.STOPM = 0;
        v.STOPD = 14;
        kv::VariantRunTarget target(v);
        kv::RunVariantSimulation(target, true);
        ASSERT_EQ(v.VarData.ResultsValid, 1);
        w->PageControl->setCurrentWidget(w->ts_Result);
        QApplication::processEvents();
        TResultChart *chart = w->transGraph;
        int shown = 0;
        for (int s = 0; s < chart->SeriesCount(); ++s) {
            if (!chart->SeriesShown(s))
                continue;
            ++shown;
            const kvgui::SeriesPoints &points = chart->Points(s);
            ASSERT_GT(points.size(), kvgui::DrawnWhole) << s;
            qreal lo = std::numeric_limits<qreal>::max(), hi = std::numeric_limits<qreal>::lowest();
            for (std::size_t k = 0; k < points.size(); ++k) {
                lo = std::min(lo, points[k].y());
                hi = std::max(hi, points[k].y());
            }
            const TResultChart::Side side = chart->SeriesSide(s);
            EXPECT_LE(chart->AxisMin(side), lo) << s;
            EXPECT_GE(chart->AxisMax(side), hi) << s;
            const QList<QPointF> drawn = chart->Line(s)->points();
            EXPECT_LT(drawn.size(), static_cast<qsizetype>(points.size())) << s;
            const auto [low, high] = std::minmax_element(
                drawn.begin(), drawn.end(),
                [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
            ASSERT_NE(low, drawn.end()) << s;
            EXPECT_EQ(low->y(), lo) << s;
            EXPECT_EQ(high->y(), hi) << s;
        }
        EXPECT_EQ(shown, 4);
        w->btnCancel->click();
        QApplication::processEvents();
    }
}

TEST_F(WindowEditor, ShownWindowTakesTheColourSettingsAndDrawsItsTabs) {
    Open("West window");
    const kv::MainShared &s = kv::Shared();
    auto colour = [](std::uint32_t setting) { return kvgui::SettingColour(setting); };
    auto ground = [&](const char *name) {
        return C<QWidget>(name)->palette().color(QPalette::Window);
    };
    EXPECT_EQ(w->palette().color(QPalette::Window), colour(s.panel_FormColor));
    EXPECT_EQ(ground("panel_Bottom"), colour(s.panel_FormBottomColor));
    EXPECT_EQ(ground("Panel30"), colour(s.panel_HeaderColor));
    EXPECT_EQ(ground("panel_Info_hc"), colour(s.panel_InfoBGColor));
    for (const auto &[grid, r, c] : {std::tuple{"grid_OP", 0, 3}, std::tuple{"grid_OP", 12, 0},
                                     std::tuple{"grid_FsHorizontal", 0, 1}})
        EXPECT_EQ(C<QTableWidget>(grid)->item(r, c)->background().color(),
                  colour(s.panel_FormColor))
            << grid << r << c;
    // The view buttons: the shown view's in the active colour.
    w->bt_ResultClick(2);
    EXPECT_EQ(kvgui::ButtonColour(w->bt_Result2), colour(s.ActiveBtnCol));
    EXPECT_EQ(kvgui::ButtonColour(w->bt_Result1), colour(s.panel_FormColor));
    // The tabs: the pages' in the tab colour, the shading sub-pages' in their own blue-grey.
    w->PageControl->setCurrentWidget(w->ts_Shading);
    QApplication::processEvents();
    struct Tabs {
        QTabWidget *control;
        QColor active;
    };
    for (const Tabs &t : {Tabs{w->PageControl, colour(s.panel_TabColor)},
                          Tabs{w->pc_Shading, QColor(154, 166, 190)}}) {
        QTabBar *bar = t.control->tabBar();
        const QImage tabs = bar->grab().toImage();
        const int current = bar->currentIndex(), other = current == 0 ? 1 : 0;
        EXPECT_EQ(tabs.pixelColor(bar->tabRect(current).topLeft() + QPoint(1, 1)), t.active);
        EXPECT_EQ(tabs.pixelColor(bar->tabRect(other).topLeft() + QPoint(1, 1)),
                  colour(s.panel_FormColor));
    }
}

TEST_F(WindowEditor, WindowFollowsTheOpenWallEditorsOrientation) {
    RegisterOpakForm();
    Open("West window");
    TFormVarBTtrans *window = w;
    kv::TreeNode *wallNode = Node("West window")->Parent();
    auto *wall = dynamic_cast<TBTopak *>(NodeElement(wallNode));
    ASSERT_NE(wall, nullptr);
    Tree()->Commands().OpenNodeDialog(wallNode);
    auto *wallEditor = dynamic_cast<QWidget *>(wall->Editor);
    ASSERT_NE(wallEditor, nullptr);
    // The wall's orientation as typed into its editor, not yet taken over.
    const int index = wall->ORIENT == 3 ? 4 : 3;
    wallEditor->findChild<QComboBox *>("comboOrient")->setCurrentIndex(index);
    wallEditor->findChild<QLineEdit *>("edit_Orient")->setText("123");
    ASSERT_NE(wall->ORIENT, index);
    w = window;
    ASSERT_FALSE(C<QCheckBox>("chkOrientDiff")->isChecked());
    C<QCheckBox>("chk_fixedU")->click();
    EXPECT_EQ(C<QComboBox>("comboOrient")->currentIndex(), index);
    EXPECT_EQ(C<QLineEdit>("edit_Orient")->text(), "123");
    // A window with its own orientation keeps it.
    C<QCheckBox>("chkOrientDiff")->click();
    C<QLineEdit>("edit_Orient")->setText("200");
    C<QCheckBox>("chk_fixedU")->click();
    EXPECT_EQ(C<QLineEdit>("edit_Orient")->text(), "200");
}

// The fixture project with some key lines of the West window replaced, opened anew.
void OpenWithWestWindow(MainFixture &f, const std::map<std::string, std::string> &lines) {
    QFile in(QString(KV_TEST_DATA) + "/window/box600.kvd");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QList<QByteArray> rows = in.readAll().split('\n');
    bool west = false;
    for (QByteArray &row : rows) {
        const std::string t = kv::Trim(row.toStdString());
        if (t.starts_with("NAME") && t.find('=') != std::string::npos)
            west = t.ends_with("West window");
        if (!west)
            continue;
        for (const auto &[key, value] : lines)
            if (t.starts_with(key) && kv::Trim(t.substr(key.size())).starts_with("="))
                row = QByteArray::fromStdString("            " + key + " = " + value + "\r");
    }
    const QString path = f.dir.filePath("west.kvd");
    MainFixture::WriteFile(path, rows.join('\n'));
    ASSERT_TRUE(f.form->OpenProjectFile(path));
}

// A load keeps no window's hourly inputs; the editor opened then draws the year of its own:
// a constant blind factor over every hour, not an empty chart or the zeros of another record.
TEST_F(WindowEditor, TheEditorOpenedAfterALoadDrawsItsOwnYearOfBlindFactors) {
    OpenWithWestWindow(*this, {{"FS_EXT", "0.4"}, {"RE_EXT", "0.2"}});
    ASSERT_TRUE(Element("West window").Data.Fe_h.empty());
    Open("West window");
    const auto series = C<QChartView>("chartTT")->chart()->series();
    ASSERT_GE(series.size(), 2);
    const QList<QPointF> fe = static_cast<QLineSeries *>(series[0])->points();
    ASSERT_EQ(fe.size(), 2 * HoursPerYear);
    for (int k : {0, 2 * 4000, 2 * HoursPerYear - 1})
        EXPECT_NEAR(fe[k].y(), 0.4, 1e-12) << k;
    EXPECT_NEAR(static_cast<QLineSeries *>(series[1])->points()[2 * 4000].y(), 0.2, 1e-12);
}

// A window refused at load has no converted record: its editor shows the element's own texts,
// and OK after the mend keeps them.
TEST_F(WindowEditor, RefusedWindowsEditorKeepsTheElementsTexts) {
    OpenWithWestWindow(*this, {{"IMAX", "1500"}});
    ASSERT_FALSE(Element("West window").Data.InvalidInput.empty());
    Open("West window");
    EXPECT_EQ(C<QLabel>("lb_Ufix")->text(), "2.8");
    EXPECT_EQ(C<QComboBox>("combo_nPane")->currentIndex(), 1);
    C<QLineEdit>("edit_Imax")->setText("1000");
    Ok();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    TBTWindow &e = Element("West window");
    EXPECT_TRUE(e.Data.InvalidInput.empty());
    EXPECT_EQ(e.UGLAS, "2.8");
    EXPECT_NEAR(static_cast<double>(e.Data.Ug), 2.8, 1e-12);
}

// A schedule shading without a line: a recalculation lists it among the messages, the editor's
// OK tells it in its box.
TEST_F(WindowEditor, ScheduleShadingWithoutLinesIsAMessageLineUntilOk) {
    ui.Clear();
    OpenWithWestWindow(*this, {{"CHO_FS", "2"}});
    auto scheduleBoxes = [&] {
        return std::count_if(ui.Boxes.begin(), ui.Boxes.end(), [](const auto &b) {
            return b.Text.find("Error Schedule Shading") != std::string::npos;
        });
    };
    auto scheduleLines = [&] {
        const std::vector<std::string> lines = Tree()->Commands().Messages().Texts();
        return std::count(lines.begin(), lines.end(),
                          "Error Schedule Shading:  No Line(s) defined!");
    };
    EXPECT_EQ(scheduleBoxes(), 0);
    EXPECT_FALSE(Element("West window").Data.InvalidInput.empty());
    // An edit of a sibling recalculates the variant: a message line, no box.
    Open("East window");
    C<QLineEdit>("editArea")->setText("2*2");
    Ok();
    EXPECT_EQ(scheduleBoxes(), 0);
    EXPECT_GE(scheduleLines(), 1) << [&] {
        std::string all;
        for (auto &l : Tree()->Commands().Messages().Texts())
            all += l + "|";
        return all;
    }();
    Open("West window");
    C<QLineEdit>("editArea")->setText("2*3");
    Ok();
    EXPECT_EQ(scheduleBoxes(), 1);
    EXPECT_TRUE(Modified());
}

// The refresh made from the General page keeps the direct-radiation box of an active horizon.
TEST_F(WindowEditor, DirectRadiationBoxStaysAfterARefreshFromTheGeneralPage) {
    Open("West window");
    auto *pages = C<QTabWidget>("PageControl");
    pages->setCurrentIndex(1);
    C<QTabWidget>("pc_Shading")->setCurrentIndex(1);
    auto *horizon = C<QCheckBox>("chk_Horizont");
    if (!horizon->isChecked())
        horizon->click();
    C<QTabWidget>("pc_Shading")->setCurrentIndex(0);
    C<QTabWidget>("pc_Shading")->setCurrentIndex(1);
    ASSERT_TRUE(C<QCheckBox>("chk_H_DirRad_only")->isVisible());
    pages->setCurrentIndex(0);
    C<QComboBox>("comboOrient")
        ->setCurrentIndex((C<QComboBox>("comboOrient")->currentIndex() + 1) %
                          C<QComboBox>("comboOrient")->count());
    pages->setCurrentIndex(1);
    EXPECT_TRUE(C<QCheckBox>("chk_H_DirRad_only")->isVisible());
}

// The zone's own solar distribution shows the sum of its factors, dark grey only at 1.0000; the
// layer view names its faces; the film panel names the standards of its values; the shading
// chart numbers the period in view along its top.
TEST_F(WindowEditor, FsiSumSideCaptionsStandardsAndThePeriodAxis) {
    TData_Zone *zone = FindZoneOfNode(Node("West window"));
    ASSERT_NE(zone, nullptr);
    Open("West window");
    auto *sum = C<QLabel>("lb_GeoSurf");
    struct Case {
        int geoSurf;
        long double fsi;
        const char *text, *colour;
    } cases[] = {{0, 1.0L, "Sum fsi = 1.000", "96, 96, 96"},
                 {0, 0.9996L, "Sum fsi = 1.000", "255, 0, 0"},
                 {0, 0.8L, "Sum fsi = 0.800", "255, 0, 0"},
                 {1, 0.8L, nullptr, nullptr}};
    for (const Case &c : cases) {
        zone->GEOSURF = c.geoSurf;
        zone->ZoneData.ZoneTotals.FsiSum = c.fsi;
        w->RefreshData();
        EXPECT_EQ(!sum->isHidden(), c.text != nullptr) << c.geoSurf;
        if (c.text) {
            EXPECT_EQ(sum->text().toStdString(), c.text);
            EXPECT_TRUE(sum->styleSheet().contains(c.colour)) << c.text << " " << c.colour;
        }
    }

    auto *inside = C<QLabel>("StaticText27");
    auto *outside = C<QLabel>("StaticText56");
    EXPECT_EQ(inside->text(), "INSIDE");
    EXPECT_EQ(outside->text(), "OUTSIDE");
    C<QTabWidget>("PageControl")->setCurrentWidget(C<QWidget>("ts_Result"));
    C<QPushButton>("bt_Result3")->click();
    EXPECT_LT(inside->mapTo(w, QPoint()).x(), outside->mapTo(w, QPoint()).x());

    QStringList notes;
    for (QLabel *l : C<QWidget>("panel_Info_hc")->findChildren<QLabel *>())
        notes << l->text();
    for (const char *note : {"Inside:      DIN EN ISO 6946 / DIN EN 15265 / DIN EN 15255",
                             "Outside:   DIN EN ISO 6946", "DIN EN 15265", "DIN EN 15255"})
        EXPECT_TRUE(notes.contains(note)) << note;

    QValueAxis *top = nullptr;
    for (QAbstractAxis *a : C<QChartView>("chartTT")->chart()->axes(Qt::Horizontal))
        if (a->alignment() == Qt::AlignTop)
            top = qobject_cast<QValueAxis *>(a);
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->isLineVisible());
    auto *bar = C<QScrollBar>("scrollBarTT");
    const std::tuple<const char *, int, int, int, const char *> views[] = {
        {"Weekly", 2 * 168, 3, 4, "week: 3"},
        {"Daily", 24 * 40, 41, 42, "day: 41"},
        {"Monthly", 730 * 5, 6, 7, "month: 6"},
        {"Yearly", 0, 1, 2, "year"}};
    for (const auto &[item, position, first, last, period] : views) {
        Trigger(item);
        bar->setValue(position);
        if (std::string(item) != "Yearly") {
            EXPECT_DOUBLE_EQ(top->min(), first) << item;
            EXPECT_DOUBLE_EQ(top->max(), last) << item;
        }
        // The title reads as written, arrows and spacing whole, as the chart draws it.
        QTextDocument title;
        title.setHtml(C<QChartView>("chartTT")->chart()->title());
        EXPECT_EQ(title.toPlainText().replace(QChar(0xA0), ' '),
                  QString::fromUtf8("<<  Fe [-]                       %1                       "
                                    "Re [m²K/W]  >>")
                      .arg(period))
            << item;
    }
}

TEST_F(WindowEditor, ShadingPageScrollsInALowWindowAndOpensWhole) {
    // On a large screen: the main window's area holds the window as it asks to open.
    form->showNormal();
    form->resize(1920, 1200);
    QApplication::processEvents();
    Open("West window");
    QMdiSubWindow *frame = w->SubWindow();
    ASSERT_NE(frame, nullptr);
    auto *scroll = C<QScrollArea>("scroll_Shading");
    w->PageControl->setCurrentWidget(w->ts_Shading);
    // The controlled blind has the most fields; each tab of the page is looked at.
    C<QComboBox>("combo_Shading")->setCurrentIndex(1);
    auto squeezed = [&] {
        std::vector<std::string> names;
        for (QWidget *c : w->ts_Shading->findChildren<QWidget *>())
            if (c->isVisible() &&
                (qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) ||
                 qobject_cast<QCheckBox *>(c)) &&
                c->height() < c->sizeHint().height())
                names.push_back(c->objectName().toStdString());
        return names;
    };
    const QSize opened = w->size();
    for (const QSize size : {opened, QSize(700, 490)}) {
        frame->resize(frame->size() - w->size() + size);
        for (int tab = 0; tab < w->pc_Shading->count(); ++tab) {
            w->pc_Shading->setCurrentIndex(tab);
            QApplication::processEvents();
            EXPECT_EQ(squeezed(), std::vector<std::string>{}) << size.height() << " tab " << tab;
            // Whole where it opens; scrolling only up and down where it is low.
            EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), size != opened) << size.height();
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        }
    }
}

// A project file runs the same however its run is reached in the program: START right after
// opening, after an untouched OK or a Cancel in the window's editor, after a click on the window
// in the tree. Each gives the figures of a file that says the same in plain terms (a sloped
// window without its overhang; the glazing the window holds at its own list position), and
// none changes what the file holds beyond the list position the editor shows.
struct WindowFileRuns : windowwalk::EveryWindow {
    using Lines = std::vector<std::pair<QByteArray, QByteArray>>;
    kv::TreeNode *window = nullptr;
    int files = 0;

    void SetUp() override {
        EveryWindow::SetUp();
        // The shipped window library: the template's glazing stands in it.
        StartFolder = KV_SOURCE_DIR;
    }
    // Template 1 with key lines set, the wall's first and then the window's, opened.
    void Open(const Lines &wall, const Lines &glazing) {
        const auto edit = [&](QByteArray &bytes) {
            qsizetype from = bytes.indexOf("BEGIN OPAK_ELEMENT");
            const auto set = [&](const Lines &lines, qsizetype begin) {
                for (const auto &[key, value] : lines) {
                    qsizetype line = begin;
                    for (;;) {
                        line = bytes.indexOf("\n", line) + 1;
                        ASSERT_GT(line, 0) << key.toStdString();
                        const QByteArray text = bytes.mid(line, bytes.indexOf("\n", line) - line);
                        const QByteArray trimmed = text.trimmed();
                        if (trimmed.startsWith(key + " ") || trimmed.startsWith(key + "=")) {
                            const qsizetype eq = line + text.indexOf('=');
                            const qsizetype end = bytes.indexOf("\r\n", line);
                            bytes.replace(eq + 1, end - eq - 1, " " + value);
                            break;
                        }
                    }
                }
            };
            set(wall, from);
            set(glazing, bytes.indexOf("BEGIN TRANS_ELEMENT"));
        };
        QFile f(Template(1));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        ASSERT_NO_FATAL_FAILURE(edit(bytes));
        // A file of its own each: the project opened before may be saved over its own.
        const QString path = dir.filePath(QString("file%1.kvd").arg(++files));
        WriteFile(path, bytes);
        ASSERT_TRUE(form->OpenProjectFile(path));
        window = nullptr;
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (n->Text() == "Window south")
                window = n;
        ASSERT_NE(window, nullptr);
        ui.Clear();
    }
    // START by the main window; the variant's energies and the file's lines.
    std::pair<std::vector<Real>, TTextList> Start() {
        kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
        Tree()->SelectNode(variant);
        Click("btn_StartSim");
        Flush();
        ui.Clear();
        const TVariantData *v = FindVariantData(variant);
        EXPECT_EQ(v->VarData.ResultsValid, 1);
        return {{v->VarData.HeatingEnergy, v->VarData.CoolingEnergy},
                Tree()->Commands().ProjectLines()};
    }
    TFormVarBTtrans *Editor() {
        Tree()->Commands().OpenNodeDialog(window);
        Flush();
        ui.Clear();
        return dynamic_cast<TFormVarBTtrans *>(NodeElement(window)->Editor);
    }
    TBTWindow &Element() { return *dynamic_cast<TBTWindow *>(NodeElement(window)); }
};

TEST_F(WindowFileRuns, EveryWayToStartRunsTheFileAsItsPlainEquivalent) {
    const Lines tilted = {{"SLOPE", "1"}, {"DEG_SLOPE", "45"}};
    const Lines overhang = {{"OVERH", "1"}, {"FS_OP", "1.0"}, {"FS_Oa", "0.3"}};
    const Lines ownTilt = {{"ORDIFF", "1"}, {"SLOPE", "1"}, {"DEG_SLOPE", "45"}};
    Lines ownOverhang = ownTilt;
    ownOverhang.insert(ownOverhang.end(), overhang.begin(), overhang.end());
    struct Case {
        const char *what;
        Lines wall, window, referenceWindow;
    };
    const std::vector<Case> cases = {
        {"overhang on a sloped wall the window follows", tilted, overhang, {}},
        {"overhang on a window sloped of its own", {}, ownOverhang, ownTilt},
        {"list position 0 beside the values of glazing 2005", {}, {{"CHOICE", "0"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Open(c.wall, c.referenceWindow));
        const auto [expected, expectedLines] = Start();
        ASSERT_NO_FATAL_FAILURE(Open(c.wall, c.window));
        const TTextList opened = Tree()->Commands().ProjectLines();
        const auto [figures, lines] = Start();
        EXPECT_EQ(figures, expected) << "START after opening";
        EXPECT_EQ(lines, opened) << "START wrote an input";

        TFormVarBTtrans *editor = Editor();
        ASSERT_NE(editor, nullptr);
        // The list shows the glazing the window holds and runs with.
        EXPECT_TRUE(
            editor->findChild<QComboBox *>("combo_Auswahl")->currentText().startsWith("2005"));
        const int position = Element().CHOICE;
        editor->findChild<QPushButton *>("btnUebernehmen")->click();
        Flush();
        ui.Clear();
        EXPECT_EQ(Start().first, expected) << "START after OK";
        // OK keeps the glazing and the list position the element holds: the list's item shown
        // for it is no choice of the user's.
        EXPECT_EQ(Element().CHOICE, position);
        EXPECT_EQ(Element().WIN_ID, "2005");
        EXPECT_EQ(Element().NPANE, 2);
        EXPECT_EQ(Element().UGLAS, "1.27");
        EXPECT_EQ(Element().GGLAS, "0.624");

        editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->findChild<QPushButton *>("btnCancel")->click();
        Flush();
        ui.Clear();
        EXPECT_EQ(Start().first, expected) << "START after Cancel";

        Tree()->SelectNode(window);
        Flush();
        ui.Clear();
        EXPECT_EQ(Start().first, expected) << "START after a click on the window";
        NodeElement(window)->CloseForm();
        Flush();
    }
}

} // namespace

// The editors of walls and windows between zones on the two-zone project, driven through their
// controls the way a user takes data over: typed coefficients, the extended layer settings on
// every way of taking over, a save with open editors, bad input, help, the coupling table's copy
// limit and a pending layer replacement.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "MainTestFixture.h"
#include "core/adjacent/AdjWindow.h"
#include "core/opaque/OpaqueReplace.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/run/RunVariant.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "gui/DocumentViewer.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/adjacent/WinAdjForm.h"
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/schedule/ScheduleGrid.h"

using maintest::MainFixture;

namespace {

struct BetweenZonesEditors : MainFixture {
    kv::TreeNode *wall = nullptr, *window = nullptr;
    std::filesystem::path oldStart;

    void SetUp() override {
        MainFixture::SetUp();
        oldStart = StartFolder;
        StartFolder = KV_SOURCE_DIR; // the shipped window library
        RegisterBTAdjForm();
        RegisterWinAdjForm();
        kv::InstallRunEntry();
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
            (std::filesystem::path(KV_TEST_DATA) / "adjacent/twozones.kvd").string())));
        for (kv::TreeNode *n : Tree()->Tree().AllNodes()) {
            if (!wall && dynamic_cast<TBTadj *>(NodeElement(n)))
                wall = n;
            if (!window && dynamic_cast<TADJWindow *>(NodeElement(n)))
                window = n;
        }
        ASSERT_NE(wall, nullptr);
        ASSERT_NE(window, nullptr);
        ui.Clear();
    }
    void TearDown() override {
        kv::EndLayerReplacement();
        form.reset();
        kv::RegisterEditorFactory(BTadjEditorClass, {});
        kv::RegisterEditorFactory(ADJWindowEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        StartFolder = oldStart;
        MainFixture::TearDown();
    }
    TBTadj &Wall() { return *dynamic_cast<TBTadj *>(NodeElement(wall)); }
    TADJWindow &Window() { return *dynamic_cast<TADJWindow *>(NodeElement(window)); }
    TFormBTAdj *OpenWall() {
        Tree()->Commands().TVDblClick(wall);
        auto *w = dynamic_cast<TFormBTAdj *>(dynamic_cast<TEditorBase *>(Wall().Editor));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void TypeInto(QLineEdit *edit, const QString &text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void TypeCell(TFormBTAdj *w, int row, int column, const QString &text) {
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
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
    static bool AnyBoxSays(const kv::ScriptedUiPort &port, const std::string &part) {
        for (const auto &b : port.Boxes)
            if (b.Text.find(part) != std::string::npos || b.Title.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(BetweenZonesEditors, ATypedCoefficientShowsOkAndIsStoredWithItsRecord) {
    TFormBTAdj *w = OpenWall();
    ASSERT_FALSE(OkShown(w));
    TypeInto(C<QLineEdit>(w, "editHc1"), "3.5");
    EXPECT_TRUE(OkShown(w));
    EXPECT_NE(Wall().HSI, "3.5"); // nothing taken over before OK
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(Wall().HSI, "3.5");
    EXPECT_DOUBLE_EQ(static_cast<double>(Wall().Data.Hsi1), 3.5);
}

// The extended settings of the selected layer live in the panel until a take-over writes them
// into the layer: OK, "Yes" to the close question and "Yes" to the question before a save.
TEST_F(BetweenZonesEditors, ExtendedLayerSettingsReachTheLayerOnEveryTakeOver) {
    enum class Way { Ok, CloseQuestion, Save };
    for (Way way : {Way::Ok, Way::CloseQuestion, Way::Save}) {
        SCOPED_TRACE(static_cast<int>(way));
        Wall().Walls[0].Layers[0].TLay = "0";
        Wall().Walls[0].Layers[0].Tset_H = "";
        TFormBTAdj *w = OpenWall();
        ASSERT_NE(w, nullptr);
        C<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        w->ShowLayerSettings(1);
        C<TRadioGroup>(w, "rg_LayerType")->Button(1)->click();
        ASSERT_TRUE(C<QWidget>(w, "panel_SetGain")->isVisibleTo(w));
        TypeInto(C<QLineEdit>(w, "edit_Tset_H"), "21.5");
        ASSERT_TRUE(OkShown(w));
        ui.Clear();
        switch (way) {
        case Way::Ok:
            C<QPushButton>(w, "btnUebernehmen")->click();
            w->Close();
            break;
        case Way::CloseQuestion:
            ui.Script({kv::MsgAnswer::Yes});
            w->SubWindow()->close();
            break;
        case Way::Save:
            ui.Script({kv::MsgAnswer::Yes});
            EXPECT_TRUE(form->SaveProjectAs(dir.filePath("saved.kvd")));
            EXPECT_EQ(ui.Boxes.size(), 1u);
            w->Close();
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ui.Boxes.empty() || way != Way::Ok);
        EXPECT_EQ(Wall().Walls[0].Layers[0].TLay, "1");
        EXPECT_EQ(Wall().Walls[0].Layers[0].Tset_H, "21.5");
        EXPECT_EQ(Wall().Editor, nullptr);
    }
}

// Editors of walls and windows between zones holding edits are asked before a save; "Cancel"
// stops the save and keeps what was typed.
TEST_F(BetweenZonesEditors, EditorsBetweenZonesAreAskedBeforeASave) {
    TFormBTAdj *wallEditor = OpenWall();
    ASSERT_NE(wallEditor, nullptr);
    C<QLineEdit>(wallEditor, "editComm")->setText("typed");
    ui.Script({kv::MsgAnswer::Cancel});
    const QString file = dir.filePath("saved.kvd");
    EXPECT_FALSE(form->SaveProjectAs(file));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(C<QLineEdit>(wallEditor, "editComm")->text(), "typed");
    EXPECT_EQ(Wall().COMM, "");
    wallEditor->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The window's editor: the optical and shading values the block does not carry, so that
    // its check can pass.
    Window().FS_EXT = Window().FS_MAX = Window().IMAX = "0";
    for (auto &row : Window().OPT)
        for (std::string &cell : row)
            cell = "0.1";
    Tree()->Commands().TVDblClick(window);
    auto *windowEditor = dynamic_cast<TFormWinAdj *>(dynamic_cast<TEditorBase *>(Window().Editor));
    ASSERT_NE(windowEditor, nullptr);
    C<QTableWidget>(windowEditor, "grid_opticalProp")->item(3, 1)->setText("0.2");
    ASSERT_TRUE(C<QPushButton>(windowEditor, "btnUebernehmen")->isEnabled());
    ui.Clear();
    ui.Script({kv::MsgAnswer::Cancel});
    EXPECT_FALSE(form->SaveProjectAs(file));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Window().OPT[1][0], "0.1");
}

// Bad input in the layer grid and the area field: a message, nothing taken over, what was typed
// still in the form.
TEST_F(BetweenZonesEditors, BadLayerTextAndAreaExpressionAreNamedAndKept) {
    TFormBTAdj *w = OpenWall();
    const std::string d = Wall().Walls[0].Layers[0].d;
    TypeCell(w, 2, 1, "0.2.4");
    ASSERT_EQ(w->Grid()->Text(1, 2), "0.2.4");
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(Wall().Walls[0].Layers[0].d, d);
    EXPECT_EQ(w->Grid()->Text(1, 2), "0.2.4");
    EXPECT_TRUE(OkShown(w));
    TypeCell(w, 2, 1, QString::fromStdString(d));

    const std::string area = Wall().Walls[0].AREA;
    C<QTabWidget>(w, "PageControl1")->setCurrentIndex(0);
    TypeInto(C<QLineEdit>(w, "editBereichA"), "2*(3");
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(Wall().Walls[0].AREA, area);
    EXPECT_EQ(C<QLineEdit>(w, "editBereichA")->text(), "2*(3");
    EXPECT_TRUE(OkShown(w));
}

// Help starts the viewer with an argument list at the page of the shown page, from the start
// folder, without changing the process's directory; a missing manual is named.
TEST_F(BetweenZonesEditors, HelpOpensTheManualThroughTheViewerWithoutADirectoryChange) {
    QTemporaryDir start;
    QDir().mkpath(start.filePath("Help"));
    const QString doc = start.filePath("Help/Manual.pdf");
    QFile(doc).open(QIODevice::WriteOnly);
    QTemporaryDir bin;
    const QString args = bin.filePath("args.txt");
    maintest::MakeFakeViewer(bin.path(), "okular", args);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    StartFolder = start.path().toStdString();
    const QString cwd = QDir::currentPath();

    TFormBTAdj *w = OpenWall();
    C<QPushButton>(w, "btn_Help")->click();
    const QStringList got = maintest::ViewerArguments(args);
    ASSERT_EQ(got.size(), 3) << got.join("|").toStdString();
    EXPECT_EQ(got[0], "--page");
    EXPECT_GT(got[1].toInt(), 0);
    EXPECT_EQ(got[2], doc);
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_TRUE(ui.Boxes.empty());
    CloseDocumentViewer();

    // Without the manual: the message, nothing started.
    QFile::remove(doc);
    ui.Clear();
    C<QPushButton>(w, "btn_Help")->click();
    EXPECT_TRUE(AnyBoxSays(ui, "File <Manual.pdf> not found !"));
    EXPECT_EQ(DocumentViewerProcessId(), 0);
    qputenv("PATH", oldPath);
}

// The coupling table copies at most 50 lines and says so; a line that is no number leaves the
// buffer as it was.
TEST_F(BetweenZonesEditors, TheCouplingTableCopiesAtMostFiftyLinesAndChecksEveryLineFirst) {
    TFormBTAdj *w = OpenWall();
    C<QComboBox>(w, "combo_AirCoupling")->setCurrentIndex(2);
    auto *grid = C<TScheduleGrid>(w, "grid_TT");
    QAction *add = C<QAction>(w, "TTMenuNewRight");
    QAction *copy = C<QAction>(w, "CopyCouplingTableToClipboard");
    for (int i = 0; i < 51; ++i)
        add->trigger();
    ASSERT_EQ(grid->LineCount(), 51);
    ui.Clear();
    copy->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ScheduleCopyBuffer.Kind, "ADJ");
    EXPECT_EQ(ScheduleCopyBuffer.LineCount(), 50);

    // The last line spoilt: nothing is copied, the buffer keeps its 50 lines.
    grid->item(51, 6)->setText("x");
    ui.Clear();
    copy->trigger();
    EXPECT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ScheduleCopyBuffer.LineCount(), 50);
}

// A pending replacement of a layer material reaches every section of the element and the open
// editor's grid, which keeps the edits it holds.
TEST_F(BetweenZonesEditors, APendingLayerReplacementReachesEverySectionAndTheOpenGrid) {
    TWand second = Wall().Walls[0];
    second.AREA = "4";
    Wall().Walls.push_back(second);
    Wall().Calculate(wall);
    const TSchicht &old = Wall().Walls[0].Layers[0];
    TFormBTAdj *w = OpenWall();
    C<QLineEdit>(w, "editComm")->setText("kept");
    kv::PrepareLayerReplacement(FindVariantNode(wall),
                                {old.Name, old.d, old.Conductivity, old.Density, old.Capacity},
                                {"Lime brick", old.d, "0.99", "1900", "880"});
    FindVariantData(wall)->Calculate(FindVariantNode(wall));
    for (const TWand &section : Wall().Walls)
        EXPECT_EQ(section.Layers[0].Name, "Lime brick");
    EXPECT_EQ(w->Grid()->Text(1, 1), "Lime brick");
    EXPECT_EQ(C<QLineEdit>(w, "editComm")->text(), "kept");
    // OK writes the working copy: every section keeps the new material.
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Wall().COMM, "kept");
    for (const TWand &section : Wall().Walls) {
        EXPECT_EQ(section.Layers[0].Name, "Lime brick");
        EXPECT_EQ(section.Layers[0].Conductivity, "0.99");
    }
}

// The transfer to marked elements between zones: the construction and settings go over, each
// target keeps its name, zones, orientation, slope, area and lock, and is recalculated.
TEST_F(BetweenZonesEditors, TransferToMarkedElementsKeepsEachTargetsZonesAndIdentity) {
    TTextList block;
    Wall().WriteToList(block, 0);
    block.erase(block.begin());
    kv::TreeNode *folder = wall->Parent();
    Wall().PasteFromList("", folder, block);
    kv::TreeNode *targetNode = nullptr;
    for (std::size_t i = 0; i < folder->Count(); ++i)
        if (folder->Item(i) != wall && dynamic_cast<TBTadj *>(NodeElement(folder->Item(i))))
            targetNode = folder->Item(i);
    ASSERT_NE(targetNode, nullptr);
    TBTadj &target = *dynamic_cast<TBTadj *>(NodeElement(targetNode));
    // The target lies between the zones the other way round, turned and tilted, of its own area.
    target.IDZ_1 = Wall().IDZ_2;
    target.IDZ_2 = Wall().IDZ_1;
    target.NAMEZ1 = Wall().NAMEZ2;
    target.NAMEZ2 = Wall().NAMEZ1;
    target.NAME = "Hall -> Box : target";
    target.ORIENT = 4;
    target.SLOPE = 3;
    target.Walls[0].AREA = "7";
    target.Calculate(targetNode);

    TFormBTAdj *w = OpenWall();
    TypeCell(w, 2, 1, "0.37");
    TypeInto(C<QLineEdit>(w, "editHc1"), "4.5");
    C<QPushButton>(w, "btnUebernehmen")->click();
    target.SetMark();
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmenAll")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
    EXPECT_EQ(target.Walls[0].Layers[0].d, "0.37");
    EXPECT_EQ(target.HSI, "4.5");
    EXPECT_EQ(target.NAME, "Hall -> Box : target");
    EXPECT_EQ(target.IDZ_1, Wall().IDZ_2);
    EXPECT_EQ(target.IDZ_2, Wall().IDZ_1);
    EXPECT_EQ(target.NAMEZ1, "Hall");
    EXPECT_EQ(target.NAMEZ2, "Box");
    EXPECT_EQ(target.ORIENT, 4);
    EXPECT_EQ(target.SLOPE, 3);
    EXPECT_EQ(target.Walls[0].AREA, "7");
    EXPECT_DOUBLE_EQ(static_cast<double>(target.Data.Hsi1), 4.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(target.Data.Sections[0].Area), 7.0);

    // A locked target is left as it is.
    target.Walls[0].Layers[0].d = "0.2";
    target.Lock();
    C<QPushButton>(w, "btnUebernehmenAll")->click();
    EXPECT_EQ(target.Walls[0].Layers[0].d, "0.2");
}

} // namespace

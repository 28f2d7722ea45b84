// The opaque element's editor driven offscreen through its controls on the south wall fixture,
// with the tree's element as the judge of what was taken over.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QValueAxis>
#include <functional>

#include "MainTestFixture.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/libraries/WallLibrary.h"
#include "core/opaque/Glaser.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueHourResults.h"
#include "core/platform/RunState.h"
#include "core/run/RunVariant.h"
#include "core/shell/MainShared.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "gui/ChartAxes.h"
#include "gui/FormLook.h"
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/results/ResultPage.h"
#include <QLineSeries>

using maintest::MainFixture;

namespace {

struct OpaqueEditor : MainFixture {
    kv::TreeNode *folder = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterOpakForm();
        kv::InstallRunEntry();
        OpenSouthWall();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(OpakEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        kv::Shared().ClearLayerBufferLabels();
        MainFixture::TearDown();
    }
    // The engine's box project with its external walls replaced by the south wall fixture.
    void OpenSouthWall() {
        TTextList box, wall;
        ASSERT_TRUE(kv::ReadTextLines(std::filesystem::path(KV_TEST_DATA) / "engine/box.kvd", box));
        ASSERT_TRUE(
            kv::ReadTextLines(std::filesystem::path(KV_TEST_DATA) / "opaque/south_wall.kvd", wall));
        // The fixture's windows hold their area only; the window kind reads its full block.
        TTextList walls;
        for (std::size_t i = 0; i < wall.size(); ++i) {
            const std::string t = kv::Trim(wall[i]);
            if (t != "BEGIN TRANS_ELEMENT") {
                walls.push_back(wall[i]);
                continue;
            }
            TBTWindow window;
            for (; kv::Trim(wall[i]) != "END TRANS_ELEMENT"; ++i) {
                const std::string l = kv::Trim(wall[i]);
                if (l.rfind("NAME", 0) == 0)
                    window.NAME = kv::Trim(l.substr(l.find('=') + 1));
                if (l.rfind("AREA", 0) == 0)
                    window.AREA = kv::Trim(l.substr(l.find('=') + 1));
            }
            window.WriteToList(walls, 2);
        }
        TTextList project;
        bool inFolder = false, done = false;
        for (const std::string &line : box) {
            const std::string t = kv::Trim(line);
            if (t == "BEGIN OPAK_FOLDER" && !done) {
                inFolder = true;
                for (const std::string &w : walls)
                    project.push_back("      " + w);
                continue;
            }
            if (inFolder) {
                if (t == "END OPAK_FOLDER") {
                    inFolder = false;
                    done = true;
                }
                continue;
            }
            project.push_back(line);
        }
        QByteArray bytes;
        for (const std::string &l : project)
            bytes += QByteArray::fromStdString(l) + "\r\n";
        const QString path = dir.filePath("south.kvd");
        WriteFile(path, bytes);
        ASSERT_TRUE(form->OpenProjectFile(path))
            << (ui.Texts().empty() ? "" : ui.Texts().back()) << " / "
            << (ui.Texts().size() > 1 ? ui.Texts()[ui.Texts().size() - 2] : "");
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (n->Text() == "External walls")
                folder = n;
        ASSERT_NE(folder, nullptr);
        ASSERT_EQ(Element(0).NAME, "South wall");
        ui.Clear();
    }
    kv::TreeNode *WallNode(int i = 0) { return folder->Item(static_cast<std::size_t>(i)); }
    TBTopak &Element(int i = 0) { return *dynamic_cast<TBTopak *>(NodeElement(WallNode(i))); }
    TFormVarBTopak *Open(int i = 0) {
        Tree()->Commands().TVDblClick(WallNode(i));
        auto *w = dynamic_cast<TFormVarBTopak *>(dynamic_cast<TEditorBase *>(Element(i).Editor));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Copies of the south wall in the same folder, named after it with a counter.
    void PasteCopies(int n) {
        TTextList block;
        Element(0).WriteToList(WallNode(0), block, 0);
        block.erase(block.begin());
        for (int k = 0; k < n; ++k)
            Element(0).PasteFromList("", folder, block);
    }
    static TResultPage *resultPage(TFormVarBTopak *w) { return w->resultPage; }
    // Types into a grid cell through its in-place editor and closes it with Enter.
    static void TypeCell(TLayerGrid *g, int row, int column, const QString &text) {
        ShowLayerPage(g);
        g->setCurrentCell(row, column);
        g->editItem(g->item(row, column));
        // The editor of an earlier cell may wait for its deletion, hidden.
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : g->findChildren<QLineEdit *>("gridSchichtenEditor"))
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        EXPECT_EQ(editor->text(), text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits through a queued call
    }
    static void ShowLayerPage(TLayerGrid *g) {
        for (QWidget *p = g; p; p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(
                    p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                tabs && tabs->objectName() == "PageControl")
                tabs->setCurrentWidget(p);
    }
    static void RightPress(TLayerGrid *g, int column) {
        ShowLayerPage(g);
        const QRect r = g->visualRect(g->model()->index(1, column));
        QTest::mousePress(g->viewport(), Qt::RightButton, {}, r.center());
        g->SchichtPopup->hide();
    }
    static void Trigger(TLayerGrid *g, const char *name) {
        QAction *a = g->findChild<QAction *>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
};

TEST_F(OpaqueEditor, OpensFromTheTreeOnTheShownSection) {
    TFormVarBTopak *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(OpakFormCount, 1);
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(C<QLineEdit>(w, "editBTName")->text(), "South wall");
    EXPECT_EQ(C<QComboBox>(w, "comboOrient")->currentIndex(), 5);
    // RANGE 1: the second section is shown.
    EXPECT_EQ(C<QComboBox>(w, "comboBereich")->currentIndex(), 1);
    EXPECT_EQ(C<QLineEdit>(w, "editBereichA")->text().toStdString(), Element().Walls[1].AREA);
    EXPECT_EQ(C<QLabel>(w, "labelBereichID")->text(), "2 / 2");
    // The window list shows both windows.
    auto *windows = C<QTableWidget>(w, "gridFenster");
    ASSERT_EQ(windows->rowCount(), 4);
    EXPECT_TRUE(windows->item(2, 0)->text().startsWith("Window"));
    // A thickness cannot be typed while another section than the first is shown.
    w->Grid()->setCurrentCell(2, 1);
    EXPECT_FALSE(w->Grid()->isPersistentEditorOpen(w->Grid()->currentIndex()));
    w->Grid()->editItem(w->Grid()->item(2, 1));
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Text, "Change layer thickness in Wall-Section (1)");
}

TEST_F(OpaqueEditor, ThicknessTypedAndOkChangeTheLayerAndU) {
    TFormVarBTopak *w = Open();
    C<QComboBox>(w, "comboBereich")->setCurrentIndex(0);
    const Real u0 = Element().Data.UValue;
    const std::string before = Element().Walls[0].Layers[0].d;
    TypeCell(w->Grid(), 2, 1, "0.3");
    EXPECT_EQ(w->Grid()->Text(1, 2), "0.3");
    EXPECT_TRUE(OkShown(w));
    EXPECT_EQ(Element().Walls[0].Layers[0].d, before); // nothing taken over yet
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(Element().Walls[0].Layers[0].d, "0.3");
    EXPECT_EQ(Element().Walls[1].Layers[0].d, "0.3"); // every section follows the first
    EXPECT_NE(static_cast<double>(Element().Data.UValue), static_cast<double>(u0));
    EXPECT_EQ(Element().iBereich, 0);
    EXPECT_TRUE(Tree()->Tree().Modified());
}

TEST_F(OpaqueEditor, InvalidValueListsItsMessageAndTakesNothing) {
    TFormVarBTopak *w = Open();
    const std::string hsi = Element().HSI;
    C<QLineEdit>(w, "editHci")->setText("0");
    C<QLineEdit>(w, "editBTName")->setText("Renamed");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_NE(ui.Boxes.back().Text.find("<hci>"), std::string::npos) << ui.Boxes.back().Text;
    EXPECT_EQ(Element().HSI, hsi);
    EXPECT_EQ(Element().NAME, "South wall");
    EXPECT_TRUE(OkShown(w));
    EXPECT_EQ(C<QLineEdit>(w, "editHci")->text(), "0"); // what was typed stays
}

// Two layers of one division each: the run raises them to a total of three, and the window shows
// what runs without counting it as a change: no question on closing, and an OK that leaves the
// counts keeps those the element holds. Counts typed are the user's.
TEST_F(OpaqueEditor, AnOpeningShowsTheRaisedDivisionsAndOnlyTypedCountsAreStored) {
    // The first section: the one whose counts are typed (the others follow it).
    Element().iBereich = 0;
    const std::size_t shown = 0;
    std::vector<TSchicht> &layers = Element().Walls.at(shown).Layers;
    ASSERT_GE(layers.size(), 2u);
    layers.resize(2);
    layers[0].ndx = layers[1].ndx = "1";
    Element().Calculate(WallNode());
    EXPECT_EQ(Element().Data.Sections.at(shown).Layers.at(1).ndx, 2);
    TFormVarBTopak *w = Open();
    EXPECT_EQ(w->Grid()->Text(2, 6), "2");
    EXPECT_FALSE(OkShown(w));
    ui.Clear();
    w->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Element().Editor, nullptr);

    w = Open();
    C<QLineEdit>(w, "editComm")->setText("looked at");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().COMM, "looked at");
    EXPECT_EQ(Element().Walls[shown].Layers[0].ndx, "1");
    EXPECT_EQ(Element().Walls[shown].Layers[1].ndx, "1");
    EXPECT_EQ(Element().Data.Sections.at(shown).Layers.at(1).ndx, 2);
    EXPECT_EQ(w->Grid()->Text(2, 6), "2");

    // A count typed: the grid's counts are the user's, the second layer's as shown.
    Element().CloseForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = Open();
    TypeCell(w->Grid(), 6, 1, "4");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().Walls[shown].Layers[0].ndx, "4");
    EXPECT_EQ(Element().Walls[shown].Layers[1].ndx, "2");
}

// A layer too thick for the ten divisions a layer takes: the grid gives it ten, the run's check
// recommends more and names the thinner layers that reach them, and the recommendation typed in
// is refused with the same way out.
TEST_F(OpaqueEditor, ALayerNeedingMoreThanTenDivisionsIsToldHowToSplitIt) {
    for (std::size_t i = 0; i < WallNode()->Count(); ++i)
        NodeElement(WallNode()->Item(i))->Flags |= FlagLockedByUser;
    TFormVarBTopak *w = Open();
    C<QComboBox>(w, "comboBereich")->setCurrentIndex(0);
    ASSERT_EQ(C<QLineEdit>(w, "editHci")->text(), "2.5");
    // 0.30 m, lambda 0.08, rho 400, c 1000.
    const std::pair<int, const char *> typed[] = {{2, "0.3"}, {3, "0.08"}, {4, "400"}, {5, "1000"}};
    for (const auto &[row, text] : typed)
        TypeCell(w->Grid(), row, 1, text);
    EXPECT_EQ(w->Grid()->Text(1, 6), "10");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
    CallRunVariantSimulation(FindVariantNode(WallNode()), true);
    const QString messages = MessagePanelText();
    EXPECT_TRUE(messages.contains("Construction-Layer 1: Number of layer-divisions to low (10). "
                                  "Recommended layer-divisions = 17 ! A layer takes at most 10 "
                                  "divisions: split this one into 2 layers of 0.150 m."))
        << messages.toStdString();

    TypeCell(w->Grid(), 6, 1, "17");
    EXPECT_EQ(w->Grid()->Text(1, 6), "17");
    EXPECT_TRUE(OkShown(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes.back().Text.find("*  Layer 1 : Divisions  :  \r\nInvalid Input! (Maximum = "
                                        "10)\r\nA layer takes at most 10 divisions: split a "
                                        "thicker layer into thinner layers."),
              std::string::npos)
        << ui.Boxes.back().Text;
    EXPECT_EQ(Element().Walls[0].Layers[0].ndx, "10");
}

TEST_F(OpaqueEditor, AFifthEditorIsRefused) {
    PasteCopies(4);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(Open(i), nullptr);
    EXPECT_EQ(OpakFormCount, 4);
    ui.Clear();
    Tree()->Commands().TVDblClick(WallNode(4));
    EXPECT_EQ(Element(4).Editor, nullptr);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Can not open further Form !\n\rOpen Forms exceeds the limit. \n\nClose a Form.");
    EXPECT_EQ(OpakFormCount, 4);
}

TEST_F(OpaqueEditor, CloseQuestionYesNoAndCancel) {
    struct Case {
        kv::MsgAnswer answer;
        bool closed;
        const char *name;
    };
    const Case cases[] = {{kv::MsgAnswer::Cancel, false, "South wall"},
                          {kv::MsgAnswer::No, true, "South wall"},
                          {kv::MsgAnswer::Yes, true, "Taken"}};
    for (const Case &c : cases) {
        TFormVarBTopak *w = Open();
        C<QLineEdit>(w, "editBTName")->setText("Taken");
        ui.Clear();
        ui.Script({c.answer});
        w->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::YesNoCancel);
        // Titled with the name as typed, under the warning icon.
        EXPECT_EQ(ui.Boxes[0].Title, "Taken");
        EXPECT_EQ(ui.Boxes[0].Icon, kv::MsgIcon::Warning);
        EXPECT_EQ(ui.Boxes[0].Text,
                  "Form-data has been changed.\r\n\nAccept modified data ?\r\n\n");
        EXPECT_EQ(Element().Editor == nullptr, c.closed);
        EXPECT_EQ(Element().NAME, c.name);
        if (!c.closed) {
            C<QPushButton>(w, "btnCancel")->click(); // "X" discards without asking
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(Element().Editor, nullptr);
        }
    }
    EXPECT_EQ(OpakFormCount, 0);
}

// During a run nothing can be taken over, so a changed editor stays open with the run's box.
TEST_F(OpaqueEditor, ChangedEditorStaysOpenDuringARun) {
    TFormVarBTopak *w = Open();
    C<QLineEdit>(w, "editBTName")->setText("Typed");
    {
        const kv::RunOwnership pass;
        ui.Clear();
        w->SubWindow()->close();
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text, " Option not possible during simulation run !");
        EXPECT_NE(Element().Editor, nullptr);
        EXPECT_EQ(C<QLineEdit>(w, "editBTName")->text(), "Typed");
        // Inverting takes the data over only while no pass runs, like OK.
        ui.Clear();
        C<QPushButton>(w, "btn_RotateLayer")->click();
        EXPECT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(Element().NAME, "South wall");
    }
}

TEST_F(OpaqueEditor, NewDeleteAndInvertLayers) {
    TFormVarBTopak *w = Open();
    C<QComboBox>(w, "comboBereich")->setCurrentIndex(0);
    TLayerGrid *g = w->Grid();
    const std::size_t n = Element().Walls[0].Layers.size();
    ASSERT_GE(n, 2u);
    const std::string first = Element().Walls[0].Layers.front().Name;
    const std::string last = Element().Walls[0].Layers.back().Name;
    const std::string lastOfSecond = Element().Walls[1].Layers.back().Name;

    RightPress(g, 1);
    Trigger(g, "MenuNewRight");
    EXPECT_EQ(g->LayerCount(), static_cast<int>(n) + 1);
    EXPECT_EQ(g->Text(2, 1), "-----");
    EXPECT_EQ(g->Text(2, 2), "0.1");
    EXPECT_EQ(w->WorkData().Walls[1].Layers.size(), n + 1); // in every section
    EXPECT_EQ(w->WorkData().Walls[0].Layers[1].pattern, 7);
    RightPress(g, 2);
    Trigger(g, "MenuCut");
    EXPECT_EQ(g->LayerCount(), static_cast<int>(n));

    // Invert takes the data over at once.
    C<QPushButton>(w, "btn_RotateLayer")->click();
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(Element().Walls[0].Layers.front().Name, last);
    EXPECT_EQ(Element().Walls[0].Layers.back().Name, first);
    EXPECT_EQ(Element().Walls[1].Layers.front().Name, lastOfSecond);

    // Down to one layer; the last one is refused.
    while (g->LayerCount() > 1) {
        RightPress(g, 1);
        Trigger(g, "MenuCut");
    }
    RightPress(g, 1);
    EXPECT_FALSE(g->MenuCut->isEnabled());
    ui.Clear();
    g->DeleteLayer();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Wall must have a minimum number of 1 layer !");
    EXPECT_EQ(g->LayerCount(), 1);
}

TEST_F(OpaqueEditor, LayerCopiedInOneEditorIsInsertedInAnother) {
    PasteCopies(1);
    TFormVarBTopak *a = Open(0);
    C<QComboBox>(a, "comboBereich")->setCurrentIndex(0);
    RightPress(a->Grid(), 2);
    Trigger(a->Grid(), "MenuCopy");
    EXPECT_EQ(kv::Shared().lb_Grid_TabCol, "col");
    EXPECT_EQ(kv::Shared().lb_GridKind, "opBT");
    const std::string copied = Element(0).Walls[0].Layers[1].Name;
    const int colour = Element(0).Walls[0].Layers[1].color;
    C<QPushButton>(a, "btnCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TFormVarBTopak *b = Open(1);
    C<QComboBox>(b, "comboBereich")->setCurrentIndex(0);
    RightPress(b->Grid(), 1);
    EXPECT_TRUE(b->Grid()->MenuInsertCopy->isEnabled());
    EXPECT_FALSE(b->Grid()->MenuInsertTabData->isEnabled());
    Trigger(b->Grid(), "MenuInsertCopy");
    EXPECT_EQ(b->Grid()->Text(1, 1).toStdString(), copied);
    EXPECT_TRUE(OkShown(b));
    C<QPushButton>(b, "btnUebernehmen")->click();
    EXPECT_EQ(Element(1).Walls[0].Layers[0].Name, copied);
    EXPECT_EQ(Element(1).Walls[0].Layers[0].color, colour);
}

TEST_F(OpaqueEditor, TransferReachesTheUnlockedMarkedSiblingOnly) {
    PasteCopies(2);
    TFormVarBTopak *w = Open(0);
    C<QComboBox>(w, "comboBereich")->setCurrentIndex(0);
    TypeCell(w->Grid(), 2, 1, "0.35");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_EQ(Element(0).Walls[0].Layers[0].d, "0.35");
    Element(1).Flags |= FlagMarked;
    Element(2).Flags |= FlagMarked | FlagLockedByUser;
    Element(1).ORIENT = 3;
    Element(1).DEG_ORIENT = "90";
    Element(1).Walls[0].AREA = "7";
    const std::string lockedThickness = Element(2).Walls[0].Layers[0].d;
    TVariantData *v = FindVariantData(WallNode(0));
    v->VarData.ResultsValid = 1;
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmenAll")->click();
    EXPECT_EQ(Element(1).Walls[0].Layers[0].d, "0.35");
    EXPECT_EQ(Element(1).DEG_ORIENT, "90");
    EXPECT_EQ(Element(1).Walls[0].AREA, "7");
    EXPECT_NE(Element(1).NAME, Element(0).NAME);
    EXPECT_TRUE(Element(1).IsMarked());
    EXPECT_EQ(Element(1).Data.Azimuth, 90); // recalculated for its own orientation
    EXPECT_EQ(Element(2).Walls[0].Layers[0].d, lockedThickness);
    EXPECT_EQ(v->VarData.ResultsValid, 0);
    // With changes not taken over the transfer is refused.
    C<QLineEdit>(w, "editComm")->setText("x");
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmenAll")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Data in form not updated ! \r\n\r\n Press <Accept> before using this option");
}

// After a run the Results page shows the element's hourly table, the chart and, with the layer
// temperatures kept, the profile at the slider's step.
TEST_F(OpaqueEditor, ResultsOfARunFillTheTableChartAndLayerView) {
    // The fixture's windows carry an area only; locked, they stay out of the run.
    for (std::size_t i = 0; i < WallNode()->Count(); ++i)
        NodeElement(WallNode()->Item(i))->Flags |= FlagLockedByUser;
    TFormVarBTopak *w = Open();
    // " Save layer temperatures " takes the choice over at once and turns into its opposite.
    C<QPushButton>(w, "btn_StoreLayerTemp0")->click();
    ASSERT_EQ(Element().SaveSchichtTemp, 1);
    EXPECT_FALSE(OkShown(w));
    EXPECT_TRUE(C<QPushButton>(w, "btn_StoreLayerTemp0")->isHidden());
    EXPECT_FALSE(C<QPushButton>(w, "btn_StoreLayerTemp1")->isHidden());
    CallRunVariantSimulation(FindVariantNode(WallNode()), true);
    TVariantData *v = FindVariantData(WallNode());
    ASSERT_EQ(v->VarData.ResultsValid, 1) << MessagePanelText().toStdString();
    const kv::OpakHourTable *t = w->HourTable();
    ASSERT_NE(t, nullptr);
    const int n = v->VarData.StepsPerHour, hours = v->VarData.HourCounter;
    EXPECT_EQ(t->Rows(), n * (hours - 1) + 3);
    auto *grid = C<QTableView>(w, "transGrid");
    EXPECT_EQ(grid->model()->rowCount(), t->Rows());
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), "01.01/00:00 ");
    const int sublayers = Element().Data.Sections[0].SubLayers.size();
    EXPECT_EQ(t->Columns(), 13 + sublayers);
    EXPECT_EQ(C<QComboBox>(w, "combo_TQlayer")->count(), sublayers);
    EXPECT_GT(w->transGraph->Line(1)->count(), 0);
    EXPECT_FALSE(C<QLabel>(w, "lb_NoValidData")->isVisibleTo(w));

    // The legend reads the values at the slider's row, the time axis its hour.
    TResultChart *chart = w->transGraph;
    C<QScrollBar>(w, "scrollBarTime")->setValue(10);
    const int r10 = t->TitleRows() + 10;
    EXPECT_EQ(chart->Line(4)->name(),
              "Tz :   " + QString::fromStdString(t->Cell(r10, kv::OpakColTz)) + " °C");
    EXPECT_EQ(chart->Line(0)->name(),
              "Iabs : " + QString::fromStdString(t->Cell(r10, kv::OpakColIabs)) + " W/m²");
    EXPECT_EQ(chart->Line(11)->name(),
              "Ftot :   " + QString::fromStdString(t->Cell(r10, t->FtotColumn())));
    EXPECT_EQ(kv::Shared().lb_Loop, "10");
    EXPECT_NEAR(w->transGraph->Cursor(), static_cast<double>(t->X(10)), 1e-9);
    // Key "y" on the slider switches the chart's axes: left only first.
    auto *time = C<QScrollBar>(w, "scrollBarTime");
    QTest::keyClick(time, Qt::Key_Y);
    EXPECT_TRUE(w->transGraph->AxisShown(TResultChart::Side::Left));
    EXPECT_FALSE(w->transGraph->AxisShown(TResultChart::Side::Right));
    QTest::keyClick(time, Qt::Key_Y);
    QTest::keyClick(time, Qt::Key_Y);
    EXPECT_TRUE(w->transGraph->AxisShown(TResultChart::Side::Right));
    // A zoom key narrows the slider's range to the time shown.
    const int fullMax = time->maximum();
    QTest::keyClick(time, Qt::Key_1);
    time->setValue(time->value() + 1);
    EXPECT_LT(time->maximum(), fullMax);
    QTest::keyClick(time, Qt::Key_Space);
    // A row picked in the table moves the slider to it.
    auto *view = C<QTableView>(w, "transGrid");
    view->setCurrentIndex(view->model()->index(t->TitleRows() + 25, 3));
    EXPECT_EQ(time->value(), 25);
    // Flows on the right axis, temperatures on the left; each axis switched off by its item.
    EXPECT_TRUE(chart->RightAxisUsed());
    EXPECT_EQ(chart->SeriesSide(1), TResultChart::Side::Right);
    EXPECT_EQ(chart->SeriesSide(4), TResultChart::Side::Left);
    EXPECT_TRUE(chart->SeriesShown(1));
    chart->findChild<QAction *>("MenuItemTQrightAxis")->trigger();
    EXPECT_FALSE(chart->SeriesShown(1));
    EXPECT_FALSE(chart->findChild<QAction *>("MenuItemTQ2")->isEnabled());
    EXPECT_TRUE(chart->SeriesShown(4));
    chart->findChild<QAction *>("MenuItemTQleftAxis")->trigger();
    EXPECT_FALSE(chart->SeriesShown(4));
    EXPECT_FALSE(C<QComboBox>(w, "combo_TQlayer")->isVisibleTo(w));
    chart->findChild<QAction *>("MenuItemTQleftAxis")->trigger();
    chart->findChild<QAction *>("MenuItemTQrightAxis")->trigger();
    EXPECT_TRUE(chart->SeriesShown(1));
    // Layer temperatures are stored, so the layer series' item comes back with its axis.
    EXPECT_TRUE(chart->findChild<QAction *>("MenuItemTQ9")->isEnabled());
    // The right axis' upper end moves by the step between its ticks.
    const qreal hi = chart->AxisMax(TResultChart::Side::Right);
    const qreal step = kvgui::TickStep(chart->ValueAxis(TResultChart::Side::Right));
    C<QToolButton>(w, "UpDownR1Up")->click();
    EXPECT_NEAR(chart->AxisMax(TResultChart::Side::Right), hi + step, 1e-6);
    EXPECT_EQ(chart->AxisMin(TResultChart::Side::Left) < chart->AxisMax(TResultChart::Side::Left),
              true);
    auto *values = chart->findChild<QAction *>("MenuItemTQValues");
    values->trigger();
    EXPECT_FALSE(C<QLabel>(w, "lb_SeriesValue")->isHidden());
    values->trigger();
    EXPECT_TRUE(C<QLabel>(w, "lb_SeriesValue")->isHidden());

    // The table's copy starts with the element's name.
    QApplication::clipboard()->clear();
    QAction *copyTable = resultPage(w)->TablePopup()->findChild<QAction *>("MenuItem3");
    ASSERT_NE(copyTable, nullptr);
    copyTable->trigger();
    const QStringList copied = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GT(copied.size(), 3);
    EXPECT_EQ(copied[0], "Element:    \tSouth wall");
    EXPECT_EQ(copied[1], " ");
    EXPECT_TRUE(copied[2].startsWith("Simulation-Hour"));
    EXPECT_NE(resultPage(w)->TablePopup()->findChild<QObject *>("mi_Max"), nullptr);
    // On the flags' column the evaluation offers the counts of heating and cooling flags only.
    {
        auto *grid = C<QTableView>(w, "transGrid");
        auto *menu = resultPage(w)->TablePopup();
        auto openOn = [&](int column) {
            const QRect cell = grid->visualRect(grid->model()->index(3, column));
            emit grid->customContextMenuRequested(cell.center());
            menu->hide();
        };
        openOn(2);
        EXPECT_EQ(menu->findChild<QAction *>("mi_SumPositive")->text(),
                  "Sum of all heating flags (H)");
        EXPECT_EQ(menu->findChild<QAction *>("mi_SumNegative")->text(),
                  "Sum of all cooling flags (C)");
        EXPECT_FALSE(menu->findChild<QAction *>("mi_MeanVal")->isEnabled());
        EXPECT_TRUE(menu->findChild<QAction *>("mi_SumPositive")->isEnabled());
        openOn(3);
        EXPECT_EQ(menu->findChild<QAction *>("mi_SumPositive")->text(),
                  "Sum of all positive column data");
        EXPECT_TRUE(menu->findChild<QAction *>("mi_MeanVal")->isEnabled());
    }

    // Each view shows its own title bar, the others' stay hidden.
    C<QTabWidget>(w, "PageControl")->setCurrentIndex(3);
    const struct {
        const char *button, *strip;
    } views[] = {{"bt_Result1", "Panel5"}, {"bt_Result2", "Panel28"}, {"bt_Result3", "Panel30"}};
    for (const auto &shown : views) {
        C<QPushButton>(w, shown.button)->click();
        for (const auto &other : views)
            EXPECT_EQ(C<QLabel>(w, other.strip)->isVisibleTo(w), other.strip == shown.strip)
                << shown.button << " " << other.strip;
    }
    C<QPushButton>(w, "bt_Result3")->click();
    EXPECT_EQ(kvgui::ButtonColour(C<QPushButton>(w, "bt_Result3")),
              kvgui::SettingColour(kv::Shared().ActiveBtnCol));
    EXPECT_EQ(kvgui::ButtonColour(C<QPushButton>(w, "bt_Result1")),
              kvgui::SettingColour(kv::Shared().panel_FormColor));
    auto *slider = C<QScrollBar>(w, "scrollBar_ST");
    EXPECT_EQ(slider->maximum(), t->Rows() - 3);
    slider->setValue(10);
    EXPECT_EQ(C<QLabel>(w, "lb_Time")->text(), "01.01.");
    EXPECT_EQ(C<QLabel>(w, "lb_BigTime")->text(), "10:00 ");
    // Radiation at 10:00 shows the sun; the start row has none.
    EXPECT_FALSE(C<QLabel>(w, "img_sun")->isHidden());
    EXPECT_FALSE(C<QLabel>(w, "lb_Radiation")->isHidden());
    EXPECT_EQ(C<QWidget>(w, "shape_Ftot")->isHidden(), C<QLabel>(w, "lb_Ftot")->isHidden());
    slider->setValue(0);
    EXPECT_TRUE(C<QLabel>(w, "img_sun")->isHidden());
    EXPECT_TRUE(C<QWidget>(w, "shape_Ftot")->isHidden());
    slider->setValue(10);
    // The layer view's menu: values at the profile's points, then a white ground.
    auto *profile = C<QChartView>(w, "transGraphS");
    auto temp = [profile] {
        for (QAbstractSeries *a : profile->chart()->series())
            if (a->name() == "temp")
                return static_cast<QLineSeries *>(a);
        return static_cast<QLineSeries *>(nullptr);
    };
    ASSERT_NE(temp(), nullptr);
    EXPECT_FALSE(temp()->pointLabelsVisible());
    w->ChartSPopup->findChild<QAction *>("MenuItemTS0")->trigger();
    EXPECT_TRUE(temp()->pointLabelsVisible());
    EXPECT_EQ(profile->chart()->backgroundBrush().color(), QColor(Qt::black));
    w->ChartSPopup->findChild<QAction *>("btn_BG2")->trigger();
    EXPECT_EQ(profile->chart()->backgroundBrush().color(), QColor(Qt::white));
    // Play steps the profile to the last row and stops there.
    slider->setValue(slider->maximum() - 3);
    C<QPushButton>(w, "btn_PlayLayer")->click();
    EXPECT_TRUE(LayerTempPlay);
    QTRY_COMPARE_WITH_TIMEOUT(slider->value(), slider->maximum(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!LayerTempPlay, 2000);
    // A view button stops a play.
    slider->setValue(0);
    C<QPushButton>(w, "btn_PlayLayer")->click();
    C<QPushButton>(w, "bt_Result3")->click();
    EXPECT_FALSE(LayerTempPlay);
    slider->setValue(11);
    EXPECT_TRUE(temp()->pointLabelsVisible());
    EXPECT_EQ(profile->chart()->backgroundBrush().color(), QColor(Qt::white));
    // A changed input makes the results not valid; the hint shows on the result pages.
    C<QLineEdit>(w, "editHci")->setText("3.0");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(v->VarData.ResultsValid, 0);
    // The refresh after OK leaves the layer view for the chart.
    EXPECT_TRUE(C<QWidget>(w, "panel_transGraphS")->isHidden());
    EXPECT_EQ(kvgui::ButtonColour(C<QPushButton>(w, "bt_Result1")),
              kvgui::SettingColour(kv::Shared().ActiveBtnCol));
    C<QTabWidget>(w, "PageControl")->setCurrentIndex(3);
    EXPECT_TRUE(C<QLabel>(w, "lb_NoValidData")->isVisibleTo(w));
}

// The sun view follows its day, month and clock controls.
TEST_F(OpaqueEditor, SunViewFollowsItsControls) {
    TFormVarBTopak *w = Open();
    C<QComboBox>(w, "combo_Mon")->setCurrentIndex(5);
    C<QComboBox>(w, "combo_Day")->setCurrentIndex(20);
    auto *clock = C<QScrollBar>(w, "scrollBar_SolPos");
    clock->setValue(-60); // 1:00, before sunrise: moves to sunrise
    EXPECT_LT(clock->value(), -60);
    EXPECT_TRUE(C<QLabel>(w, "lb_Sunrise")->text().startsWith("Sunrise: "));
    EXPECT_EQ(C<QLabel>(w, "lb_CET")->text(),
              QString::number(-clock->value() / 60) + ":" +
                  QString("%1").arg(-clock->value() % 60, 2, 10, QChar('0')));
    clock->setValue(-720);
    EXPECT_FALSE(C<QLabel>(w, "lb_Fges")->text().isEmpty());
    EXPECT_TRUE(C<QLabel>(w, "lb_Fh")->text().startsWith("Fh : "));
}

TEST_F(OpaqueEditor, MoisturePageStandardSettingsAndPeriods) {
    TFormVarBTopak *w = Open();
    C<QTabWidget>(w, "PageControl")->setCurrentIndex(4);
    auto *standard = C<QCheckBox>(w, "chk_GlaserUser");
    if (standard->isChecked())
        standard->click();
    C<QComboBox>(w, "combo_GlaserWallRoof")->setCurrentIndex(1);
    standard->click();
    EXPECT_EQ(C<QLineEdit>(w, "edit_V_T")->text(), "17.495");
    EXPECT_EQ(C<QLineEdit>(w, "edit_V_Phi")->text(), "60.0");
    EXPECT_EQ(C<QLineEdit>(w, "edit_T_Ta")->text(), "-5.0");
    EXPECT_FALSE(C<QLineEdit>(w, "edit_T_Ta")->isEnabled());
    EXPECT_TRUE(OkShown(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().GL_V_T, "17.495");
    EXPECT_EQ(Element().GL_NORM, 1);
    const bool checked = Element().Data.GlaserOk == 1;
    C<QPushButton>(w, "bt_Glaser3")->click();
    EXPECT_EQ(C<QWidget>(w, "panel_GlaserMain")->isVisibleTo(w), checked);
    EXPECT_EQ(C<QWidget>(w, "panel_res9")->isVisibleTo(w), checked);
    EXPECT_EQ(C<QLabel>(w, "lb_RemNoGlaser")->isVisibleTo(w), !checked);
    C<QPushButton>(w, "bt_Glaser6")->click();
    EXPECT_TRUE(C<QRadioButton>(w, "rg_Period_0")->isChecked());
    EXPECT_EQ(C<QLabel>(w, "lb_Period1")->text(), "Evaporation Period");
    EXPECT_TRUE(C<QWidget>(w, "chart_VP")->isVisibleTo(w) || !checked);
    EXPECT_FALSE(C<QWidget>(w, "chart_TP")->isVisibleTo(w));
    C<QPushButton>(w, "bt_Glaser1")->click();
    // The signed temperature field takes '-' and turns ',' into '.'.
    standard->click();
    auto *ta = C<QLineEdit>(w, "edit_T_Ta");
    ta->clear();
    QTest::keyClicks(ta, "-7,5x");
    EXPECT_EQ(ta->text(), "-7.5");
}

TEST_F(OpaqueEditor, SectionMenuAddsDeletesAndInsertsSections) {
    TFormVarBTopak *w = Open();
    auto action = [w](const char *name) { return w->BereichPopup->findChild<QAction *>(name); };
    EXPECT_FALSE(action("miBereichInsert")->isEnabled());
    action("miBereichNew")->trigger();
    ASSERT_EQ(w->WorkData().AnzahlBereiche(), 3);
    EXPECT_EQ(w->WorkData().Walls[2].NAME, "New Section");
    EXPECT_EQ(w->WorkData().Walls[2].AREA, Element().Walls[0].AREA);
    EXPECT_EQ(C<QComboBox>(w, "comboBereich")->currentIndex(), 2);
    EXPECT_EQ(C<QComboBox>(w, "comboBereich")->itemText(2), "(3)  New Section");
    EXPECT_TRUE(OkShown(w));
    action("miBereichCut")->trigger();
    EXPECT_EQ(w->WorkData().AnzahlBereiche(), 2);
    EXPECT_TRUE(action("miBereichInsert")->isEnabled());
    action("miBereichCut")->trigger();
    ui.Clear();
    action("miBereichCut")->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Not allowed to cut this section !\r\n\nWall must have a minimum of 1 section.");
    // The second cut took the first section into the buffer; inserting puts it over the one left.
    EXPECT_EQ(w->WorkData().Walls[0].NAME, Element().Walls[1].NAME);
    action("miBereichInsert")->trigger();
    EXPECT_EQ(w->WorkData().Walls[0].NAME, Element().Walls[0].NAME);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().Walls.size(), 1u);
}

// " Insert all layers" gives every section the buffer's layers; each keeps its name and area.
TEST_F(OpaqueEditor, AllLayersInsertedIntoEverySection) {
    PasteCopies(1);
    TFormVarBTopak *a = Open(0);
    C<QComboBox>(a, "comboBereich")->setCurrentIndex(0);
    RightPress(a->Grid(), 1);
    Trigger(a->Grid(), "MenuNewRight"); // one more layer than the other element
    RightPress(a->Grid(), 1);
    Trigger(a->Grid(), "MenuCopyTabData");
    EXPECT_EQ(kv::Shared().lb_Grid_TabCol, "tab");
    const std::size_t layers = a->WorkData().Walls[0].Layers.size();
    C<QPushButton>(a, "btnCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const std::string name1 = Element(1).Walls[1].NAME, area1 = Element(1).Walls[1].AREA;
    TFormVarBTopak *b = Open(1);
    C<QComboBox>(b, "comboBereich")->setCurrentIndex(0);
    RightPress(b->Grid(), 1);
    EXPECT_EQ(b->Grid()->MenuInsertTabData->text().toStdString(),
              " Insert all layers  (" + Element(0).NAME + ")");
    Trigger(b->Grid(), "MenuInsertTabData");
    EXPECT_EQ(b->Grid()->LayerCount(), static_cast<int>(layers));
    C<QPushButton>(b, "btnUebernehmen")->click();
    ASSERT_EQ(Element(1).Walls[0].Layers.size(), layers);
    ASSERT_EQ(Element(1).Walls[1].Layers.size(), layers);
    EXPECT_EQ(Element(1).Walls[1].Layers[1].Name, "-----");
    EXPECT_EQ(Element(1).Walls[1].NAME, name1);
    EXPECT_EQ(Element(1).Walls[1].AREA, area1);
    bool valid = true;
    TTextList messages;
    Element(1).CheckData(valid, messages);
    EXPECT_TRUE(valid) << (messages.empty() ? "" : messages[0]);
}

// The wall library's take-over into the working copy keeps the section areas, and its store takes
// the working copy as it stands.
TEST_F(OpaqueEditor, LibraryWallIntoTheWorkingCopyAndBack) {
    TFormVarBTopak *w = Open();
    TWandWDB entry;
    w->StoreWallInLibraryEntry(entry);
    EXPECT_EQ(entry.name, "South wall");
    ASSERT_EQ(entry.sections.size(), 2u);
    entry.sections[0].Layers.resize(1);
    entry.sections[1].Layers.resize(1);
    entry.sections[0].AREA = entry.sections[1].AREA = "99";
    w->TakeLibraryWall(entry);
    EXPECT_TRUE(OkShown(w));
    EXPECT_EQ(w->WorkData().iBereich, 0);
    EXPECT_EQ(w->Grid()->LayerCount(), 1);
    EXPECT_EQ(w->WorkData().Walls[1].AREA, Element().Walls[1].AREA);
    EXPECT_EQ(Element().Walls[0].Layers.size(), Element().Walls[1].Layers.size());
    EXPECT_GT(Element().Walls[0].Layers.size(), 1u); // reaches the element only with OK
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().Walls[0].Layers.size(), 1u);
    EXPECT_EQ(Element().Walls[1].AREA, w->WorkData().Walls[1].AREA);
}

// The moisture page's views one at a time, the remarks in either language, the masses as bars
// and each diagram copied by its own menu item.
TEST_F(OpaqueEditor, MoisturePageViewsRemarksBarsAndCopies) {
    TFormVarBTopak *w = Open();
    auto *tabs = C<QTabWidget>(w, "PageControl");
    tabs->setCurrentIndex(4);
    auto *memo = C<QTextEdit>(w, "memo_Hinweis");
    QStringList lines = memo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], "HINWEIS ZUR VERWENDUNG DER DIFFUSIONSWIDERSTÄNDE");
    EXPECT_EQ(lines[10], "Tauperiode:");
    QTest::mouseClick(C<QLabel>(w, "imgGBFlag"), Qt::LeftButton);
    lines = memo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], "NOTE ON THE USE OF DIFFUSION RESISTORS");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[13], "Evaporation Period:");
    EXPECT_FALSE(memo->toPlainText().contains("Tauperiode"));
    QTest::mouseClick(C<QLabel>(w, "imgGerFlag"), Qt::LeftButton);
    EXPECT_TRUE(memo->toPlainText().startsWith("HINWEIS"));

    // The fixture's brick wall is wet at its inside surface; an insulating plaster keeps the
    // surface dry and moves the condensation to the plaster's cold outer face.
    TypeCell(w->Grid(), 3, 1, "0.02");
    tabs->setCurrentIndex(4);
    C<QPushButton>(w, "btnUebernehmen")->click();
    const S_Var_BT_opak &r = Element().Data;
    ASSERT_EQ(r.GlaserOk, 1) << r.GlaserCode;

    // Only the inputs at first; each result view alone; the periods with table and diagrams.
    const char *panels[] = {"panel_Glaser1", "panel_Glaser2", "panel_Glaser3", "panel_Glaser4"};
    const char *buttons[] = {"bt_Glaser1", "bt_Glaser2", "bt_Glaser3", "bt_Glaser4"};
    for (int v = 0; v < 4; ++v) {
        C<QPushButton>(w, buttons[v])->click();
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(C<QWidget>(w, panels[p])->isVisibleTo(w), p == v) << buttons[v];
        EXPECT_EQ(C<QWidget>(w, "panel_res8")->isVisibleTo(w), v == 1 || v == 2) << buttons[v];
    }
    // The bars carry the totals the mass lines show.
    const double mc = C<QLabel>(w, "lb_Mc")->text().split(' ', Qt::SkipEmptyParts)[0].toDouble();
    const double mev = C<QLabel>(w, "lb_Mev")->text().split(' ', Qt::SkipEmptyParts)[0].toDouble();
    ASSERT_GT(mc, 0);
    ASSERT_TRUE(C<QWidget>(w, "panel_GlaserWT_WV")->isVisibleTo(w));
    const QList<QAbstractSeries *> series =
        C<QChartView>(w, "chart_GlaserWT_WV")->chart()->series();
    ASSERT_EQ(series.size(), 1);
    const QList<QBarSet *> sets = static_cast<QBarSeries *>(series[0])->barSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_NEAR(sets[0]->at(0), mc, 0.0005);
    EXPECT_NEAR(sets[1]->at(0), mev, 0.0005);

    // The dew period's temperature diagram runs to 0.1 m behind the wall.
    C<QPushButton>(w, "bt_Glaser3")->click();
    C<QPushButton>(w, "bt_Glaser5")->click();
    Real thickness = 0;
    for (const S_Var_BereichSchicht &l :
         r.Sections[static_cast<std::size_t>(r.CurrentSection)].Layers)
        thickness += l.d;
    auto *tempTP = C<QChartView>(w, "chart_tempTP");
    ASSERT_FALSE(tempTP->chart()->axes(Qt::Horizontal).isEmpty());
    EXPECT_NEAR(static_cast<QValueAxis *>(tempTP->chart()->axes(Qt::Horizontal).first())->max(),
                static_cast<double>(thickness) + 0.1, 1e-9);
    // The evaporation pressure diagram is copied from the dew temperature diagram's menu, drawn
    // on white.
    C<QPushButton>(w, "bt_Glaser3")->click();
    C<QPushButton>(w, "bt_Glaser6")->click();
    auto *vp = C<QChartView>(w, "chart_VP");
    vp->chart()->setBackgroundBrush(QColor(212, 208, 200));
    auto *menu = C<QMenu>(w, "ZA_PopupGlaser");
    QApplication::clipboard()->clear();
    ui.Clear();
    auto *item = menu->findChild<QAction *>("DampfdruckverlaufVerdunstungsperiode1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "- Evaporation period: Vapor pressure");
    item->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_EQ(ui.Boxes[0].Text, "  Graphic saved to Clipboard  !");
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), vp->grab().size());
    EXPECT_EQ(copied.pixelColor(copied.width() / 2, 2), QColor(Qt::white));
    EXPECT_EQ(vp->chart()->backgroundBrush().color(), QColor(212, 208, 200));
}

// The pickers close by their marks; the shading refresh limits a negative overhang distance
// to the facade width with its box.
TEST_F(OpaqueEditor, PickersCloseAndNegativeDistancesAreLimited) {
    TFormVarBTopak *w = Open();
    struct Picker {
        const char *field, *panel, *close;
    };
    for (const Picker &p : {Picker{"edit_Orient", "panel_orient", "StaticText13"},
                            Picker{"edit_Slope", "panel_slope", "StaticText68"}}) {
        C<QLineEdit>(w, p.field)->setVisible(true);
        QTest::mousePress(C<QLineEdit>(w, p.field), Qt::LeftButton);
        EXPECT_TRUE(C<QWidget>(w, p.panel)->isVisibleTo(w)) << p.panel;
        auto *close = C<QLabel>(w, p.close);
        EXPECT_EQ(close->text(), "X");
        QTest::mousePress(close, Qt::LeftButton);
        EXPECT_FALSE(C<QWidget>(w, p.panel)->isVisibleTo(w)) << p.panel;
    }

    auto *tabs = C<QTabWidget>(w, "PageControl");
    tabs->setCurrentIndex(2);
    auto *over = C<QCheckBox>(w, "chk_Overhang");
    ASSERT_TRUE(over->isEnabled()) << "the fixture's wall is vertical";
    C<QLineEdit>(w, "edit_L")->setText("2");
    C<QLineEdit>(w, "edit_Ob1")->setText("-3");
    C<QLineEdit>(w, "edit_Ob2")->setText("-2");
    if (over->isChecked())
        over->click();
    ui.Clear();
    over->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    EXPECT_TRUE(ui.Boxes[0].Text.starts_with("Negative left overhang distance b1"));
    EXPECT_EQ(C<QLineEdit>(w, "edit_Ob1")->text(), "-2");
    EXPECT_EQ(C<QLineEdit>(w, "edit_Ob2")->text(), "-2");
    // The next refresh finds the rule kept.
    C<QTabWidget>(w, "pc_Shading")->setCurrentIndex(1);
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_TRUE(C<QWidget>(w, "panel_HL")->isVisibleTo(w));
}

// A picker opens with its slider where the loaded field stands (not at its design value), and a
// field without an integer opens nothing.
TEST_F(OpaqueEditor, PickersOpenWithTheirSliderAtTheFieldsValue) {
    Element().ORIENT = 9; // "Other ..." shows the azimuth field
    Element().DEG_ORIENT = "45";
    Element().SLOPE = 4;
    Element().DEG_SLOPE = "75";
    TFormVarBTopak *w = Open();
    struct Picker {
        const char *field, *panel, *slider;
        int value;
    };
    for (const Picker &p : {Picker{"edit_Orient", "panel_orient", "ScrollBar_Orient", 45},
                            Picker{"edit_Slope", "panel_slope", "ScrollBar_Slope", 75}}) {
        auto *field = C<QLineEdit>(w, p.field);
        ASSERT_EQ(field->text().toInt(), p.value) << p.field;
        field->setVisible(true);
        QTest::mousePress(field, Qt::LeftButton);
        EXPECT_TRUE(C<QWidget>(w, p.panel)->isVisibleTo(w)) << p.panel;
        EXPECT_EQ(C<QScrollBar>(w, p.slider)->value(), p.value) << p.slider;
        // Moving the slider writes the field, as before.
        C<QScrollBar>(w, p.slider)->setValue(p.value + 10);
        EXPECT_EQ(field->text().toInt(), p.value + 10);
        C<QWidget>(w, p.panel)->setVisible(false);
        field->clear();
        ui.Clear();
        QTest::mousePress(field, Qt::LeftButton);
        EXPECT_FALSE(C<QWidget>(w, p.panel)->isVisibleTo(w)) << p.panel;
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text, "'' is not a valid integer value");
    }
}

// The moisture page's view and period buttons marked as the views change; the shading
// sub-pages' tabs in their own colours.
TEST_F(OpaqueEditor, ViewButtonsAndShadingTabsTakeTheirLook) {
    TFormVarBTopak *w = Open();
    const QColor on = kvgui::SettingColour(kv::Shared().ActiveBtnCol);
    const QColor off = kvgui::SettingColour(kv::Shared().panel_FormColor);
    ASSERT_NE(on, off);
    auto colour = [w](const char *name) { return kvgui::ButtonColour(C<QPushButton>(w, name)); };
    EXPECT_EQ(colour("bt_Glaser1"), on);
    EXPECT_EQ(colour("bt_Result1"), on);
    C<QPushButton>(w, "bt_Glaser4")->click();
    EXPECT_EQ(colour("bt_Glaser4"), on);
    EXPECT_EQ(colour("bt_Glaser1"), off);
    EXPECT_EQ(colour("bt_Glaser5"), on);
    C<QPushButton>(w, "bt_Glaser6")->click();
    EXPECT_EQ(colour("bt_Glaser6"), on);
    EXPECT_EQ(colour("bt_Glaser5"), off);
    // The shown view's button sits lower in its panel.
    EXPECT_EQ(C<QWidget>(w, "panel_res7")->layout()->contentsMargins().top(), 7);
    EXPECT_EQ(C<QWidget>(w, "panel_res4")->layout()->contentsMargins().top(), 1);

    auto *tabs = C<QTabWidget>(w, "PageControl");
    tabs->setCurrentIndex(2);
    auto *shading = C<QTabWidget>(w, "pc_Shading");
    shading->setCurrentIndex(1);
    QTabBar *bar = shading->tabBar();
    const QImage picture = bar->grab().toImage();
    const QRect active = bar->tabRect(1), inactive = bar->tabRect(0);
    EXPECT_EQ(picture.pixelColor(active.right() - 2, active.bottom() - 2), QColor(154, 166, 190));
    EXPECT_EQ(picture.pixelColor(inactive.right() - 2, inactive.bottom() - 2), off);

    // The pages' captions and hints: a control's own text, its hint, the caption beside it (the
    // label it is the buddy of) or a caption it holds.
    enum Kind { Text, Hint, Beside, Holds };
    const struct {
        const char *control;
        Kind kind;
        const char *text;
    } captions[] = {
        {"chk_Horizont", Text, "Activate horizontal shading  Fh "},
        {"chk_H_DirRad_only", Text, "Calculate shading for direct radiation only "},
        {"chk_Overhang", Text, "Activate overhang projection shading  Fo "},
        {"chk_Sidewing", Text, "Activate sidewing projection shading  Fs "},
        {"edit_Oa", Beside, "Top distance"},
        {"panel_Fh2", Text, "Ground distance :                  g [m]"},
        {"editBereichA", Hint, "Input facade area (click right mouse-button for calculator) "},
        {"panel_Glaser1", Holds, "Inside Climate = Outside Climate"},
        {"panel_MassiveLayer", Holds, "HEATING (+)   COOLING (-)"},
        {"combo_extFileGain_H", Hint, " Select column of external file "},
        {"lb_Fges", Beside, "F-pro :"},
        {"Panel5", Text, "Graphical Results"},
        {"Panel28", Text, " Numerical Results "},
        {"Panel30", Text, " Layer-Temperatures "},
    };
    for (const auto &c : captions) {
        QWidget *control = C<QWidget>(w, c.control);
        ASSERT_NE(control, nullptr);
        QStringList found;
        if (c.kind == Text) {
            if (auto *b = qobject_cast<QAbstractButton *>(control))
                found << b->text();
            if (auto *l = qobject_cast<QLabel *>(control))
                found << l->text();
        } else if (c.kind == Hint) {
            found << control->toolTip();
        } else {
            for (QLabel *l : (c.kind == Beside ? w : control)->findChildren<QLabel *>())
                if (c.kind == Holds || l->buddy() == control)
                    found << l->text();
        }
        EXPECT_TRUE(found.contains(c.text)) << c.control << ": " << found.join(" | ").toStdString();
    }
}

// An activated editor selects its element in the project tree.
TEST_F(OpaqueEditor, ActivatedEditorSelectsItsElement) {
    PasteCopies(1);
    TFormVarBTopak *first = Open(0);
    TFormVarBTopak *second = Open(1);
    ASSERT_NE(first, second);
    auto *a = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    auto *b = qobject_cast<QMdiSubWindow *>(second->parentWidget());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->mdiArea()->setActiveSubWindow(a);
    EXPECT_EQ(Tree()->Commands().Selected(), WallNode(0));
    b->mdiArea()->setActiveSubWindow(b);
    EXPECT_EQ(Tree()->Commands().Selected(), WallNode(1));
}

// The element's data go to the clipboard with every layer row but the divisions.
TEST_F(OpaqueEditor, ElementDataCopyListsTheLayerRowsButTheDivisions) {
    TFormVarBTopak *w = Open();
    QApplication::clipboard()->clear();
    C<QPushButton>(w, "btn_CopyTableClipboard")->click();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    ASSERT_GT(lines.size(), 12);
    EXPECT_EQ(lines[0], "Element:    \tSouth wall");
    EXPECT_EQ(lines[2], "Orientation:\t" + C<QComboBox>(w, "comboOrient")->currentText());
    EXPECT_TRUE(lines[8].startsWith("U-Value:    \t"));
    EXPECT_TRUE(lines[8].endsWith(
        " (U-Value for reference. Calculated with hsi = 7.7 W/m²K / hse = 25 W/m²K)"));
    EXPECT_EQ(lines[10], "\t(inside)");
    TLayerGrid *g = w->Grid();
    // Rows 0 to 5, then 7 on: the name row and the thickness row of every layer.
    EXPECT_TRUE(lines[12].startsWith(g->Text(0, 1) + "\t" + g->Text(1, 1) + "\t"));
    EXPECT_TRUE(lines[13].startsWith(g->Text(0, 2) + "\t" + g->Text(1, 2) + "\t"));
    EXPECT_TRUE(lines[17].startsWith(g->Text(0, 7) + "\t"));
    EXPECT_EQ(lines.size(), 11 + g->rowCount() - 1 + 1); // the text ends with CR LF
}

// The table's legend opens by its switch and closes by a click into the table; the window list
// keeps 70 pixels; the compass line shows only in a narrow window; the resize mark restores
// 700 x 490.
TEST_F(OpaqueEditor, LegendSplitterCompassAndResizeMark) {
    TFormVarBTopak *w = Open();
    C<QTabWidget>(w, "PageControl")->setCurrentIndex(3);
    auto *legend = C<QPushButton>(w, "chk_Legende");
    EXPECT_TRUE(legend->isHidden());
    C<QPushButton>(w, "bt_Result2")->click();
    ASSERT_FALSE(legend->isHidden());
    legend->click();
    EXPECT_FALSE(C<QLabel>(w, "panel_Legende")->isHidden());
    EXPECT_EQ(legend->text(), "X");
    EXPECT_TRUE(C<QLabel>(w, "panel_Legende")->text().contains("Fc = 1- Ftot"));
    QTest::mouseClick(C<QTableView>(w, "transGrid")->viewport(), Qt::LeftButton);
    EXPECT_TRUE(C<QLabel>(w, "panel_Legende")->isHidden());
    EXPECT_EQ(legend->text(), "?");

    C<QTabWidget>(w, "PageControl")->setCurrentIndex(0);
    auto *splitter = C<QSplitter>(w, "Splitter1");
    const int total = splitter->sizes()[0] + splitter->sizes()[1];
    splitter->setSizes({30, total - 30});
    EXPECT_GE(splitter->sizes()[0], 70);

    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(sub->size() - w->size() + QSize(900, 600));
    EXPECT_TRUE(C<QLabel>(w, "lb_Kompas")->isHidden());
    QTest::mouseDClick(C<QLabel>(w, "img_Resizable"), Qt::LeftButton);
    // The editors' common frame may hold a larger least size; the window then takes that.
    EXPECT_EQ(w->size(), QSize(700, 490).expandedTo(sub->minimumSize() - sub->size() + w->size()));
    EXPECT_EQ(sub->contentsRect().size().width() >= w->width(), true);
    EXPECT_FALSE(C<QLabel>(w, "lb_Kompas")->isHidden());
}

// The extended settings of a layer: a kind change starts from the layer's own values, and OK
// takes them over from whichever page is shown.
TEST_F(OpaqueEditor, LayerGainsReachTheElementFromAnyPage) {
    TFormVarBTopak *w = Open();
    C<QComboBox>(w, "comboBereich")->setCurrentIndex(0);
    TLayerGrid *g = w->Grid();
    ShowLayerPage(g);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 1)).center());
    ASSERT_EQ(C<QLabel>(w, "lb_SelLayerNo")->text(), "1");
    ui.Clear();
    C<TRadioGroup>(w, "rg_LayerType")->Button(1)->click();
    EXPECT_TRUE(C<QWidget>(w, "panel_MassiveLayer")->isVisibleTo(w));
    for (const char *name : {"combo_extFileGain_H", "combo_extFileGain_C"}) {
        ASSERT_GE(C<QComboBox>(w, name)->count(), 1) << name;
        EXPECT_EQ(C<QComboBox>(w, name)->currentIndex(), 0) << name;
        EXPECT_EQ(C<QComboBox>(w, name)->itemText(0), "1.0   (not used)") << name;
    }
    EXPECT_EQ(C<QLineEdit>(w, "edit_Gain_H")->text(), "0.0");
    auto *gain = C<QLineEdit>(w, "edit_Gain_H");
    gain->clear();
    QTest::keyClicks(gain, "123");
    C<QTabWidget>(w, "PageControl")->setCurrentIndex(0);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    const TSchicht &layer = Element().Walls[0].Layers[0];
    EXPECT_EQ(layer.TLay, "1");
    EXPECT_EQ(layer.Gain_H, "123");
    EXPECT_EQ(layer.Tset_H, "0.0");
    EXPECT_EQ(layer.PCM_L, "100.0");
    // The refresh that ran from the General page keeps the kind's panel.
    C<QTabWidget>(w, "PageControl")->setCurrentIndex(1);
    EXPECT_TRUE(C<QWidget>(w, "panel_MassiveLayer")->isVisibleTo(w));
}

// Gain columns the variant's list cannot offer (no external file in use, or one with fewer
// columns) are shown as stored and come back unchanged from an OK that changed something else;
// the user's own pick replaces them.
TEST_F(OpaqueEditor, StoredGainColumnsTheListCannotOfferSurviveOk) {
    struct Case {
        bool file;
        int columns;
        const char *pick; // the heating column's item chosen before OK, or none
        const char *heating, *cooling;
    } cases[] = {{false, 0, nullptr, "3", "2"},
                 {true, 1, nullptr, "3", "2"},
                 {true, 1, "1.0   (not used)", "0", "2"},
                 {true, 3, nullptr, "3", "2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + (c.pick ? " picked" : ""));
        TVariantData *v = FindVariantData(WallNode());
        v->VarData.ExtFileInUse = c.file ? 1 : 0;
        v->VarData.ExtColumnCount = c.columns;
        for (int i = 0; i < 3; ++i)
            v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)] = std::string(1, 'A' + i);
        TSchicht &stored = Element().Walls[0].Layers[0];
        stored.TLay = "1";
        stored.ColExtFile_H = "3";
        stored.ColExtFile_C = "2";
        TFormVarBTopak *w = Open();
        ASSERT_NE(w, nullptr);
        C<QComboBox>(w, "comboBereich")->setCurrentIndex(0);
        TLayerGrid *g = w->Grid();
        ShowLayerPage(g);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(0, 1)).center());
        ASSERT_EQ(C<QLabel>(w, "lb_SelLayerNo")->text(), "1");
        auto *heating = C<QComboBox>(w, "combo_extFileGain_H");
        auto *cooling = C<QComboBox>(w, "combo_extFileGain_C");
        EXPECT_EQ(heating->currentText().toStdString(),
                  c.columns >= 3 ? "C" : "Column 3   (not in external file)");
        EXPECT_EQ(cooling->currentText().toStdString(),
                  c.columns >= 2 ? "B" : "Column 2   (not in external file)");
        EXPECT_EQ(C<QLabel>(w, "lb_extFileGain")->text().toStdString(),
                  c.file ? "Column external file:" : "No external file");
        if (c.pick)
            heating->setCurrentIndex(heating->findText(c.pick));
        auto *gain = C<QLineEdit>(w, "edit_Gain_H");
        gain->clear();
        QTest::keyClicks(gain, "50");
        C<QPushButton>(w, "btnUebernehmen")->click();
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        const TSchicht &layer = Element().Walls[0].Layers[0];
        EXPECT_EQ(layer.Gain_H, "50");
        EXPECT_EQ(layer.ColExtFile_H, c.heating);
        EXPECT_EQ(layer.ColExtFile_C, c.cooling);
        C<QPushButton>(w, "btnCancel")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui.Clear();
    }
}

// Signed fields take a minus; the horizon grid takes digits and '.' up to 8 characters; what
// the keys let through but is no number is refused at OK.
TEST_F(OpaqueEditor, SignedFieldsAndHorizonGridKeysAndTheirCheck) {
    TFormVarBTopak *w = Open();
    for (const char *name : {"edit_Ob1", "edit_Ob2", "edit_Sa1", "edit_Sa2", "edit_Tset_H",
                             "edit_Tset_C", "edit_Gain_H", "edit_Gain_C"}) {
        auto *e = C<QLineEdit>(w, name);
        e->setVisible(true);
        e->clear();
        QTest::keyClicks(e, "-1,5a b");
        EXPECT_EQ(e->text(), "-1.5") << name;
    }

    C<QTabWidget>(w, "PageControl")->setCurrentIndex(2);
    auto *grid = C<QTableWidget>(w, "grid_FsHorizontal");
    grid->setVisible(true);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    const QString before = grid->item(1, 1)->text();
    QTest::keyClick(grid, Qt::Key_A);
    EXPECT_EQ(grid->item(1, 1)->text(), before);
    EXPECT_EQ(grid->findChild<QLineEdit *>(), nullptr) << "a refused key opens no editor";
    QTest::keyClick(grid, Qt::Key_Return);
    auto *editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "Enter opens the cell";
    editor->selectAll();
    QTest::keyClicks(editor, "12,345678x9");
    EXPECT_EQ(editor->text(), "12.34567");
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "12.3456");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->item(1, 1)->text(), "12.3456");

    TLayerGrid *g = w->Grid();
    ShowLayerPage(g);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 1)).center());
    C<TRadioGroup>(w, "rg_LayerType")->Button(1)->click();
    struct Case {
        const char *field; // a line edit, or nullptr for the horizon cell
        const char *text;
        const char *key;
    };
    for (const Case &c : {Case{"edit_Gain_H", "-", "Gain_H"}, Case{"edit_Tset_C", "1-2", "Tset_C"},
                          Case{"edit_Ob1", "5-", "FS_Ob1"}, Case{nullptr, "1.2.3", "FS_Dh1"}}) {
        auto set = [&](const QString &text) {
            if (c.field)
                C<QLineEdit>(w, c.field)->setText(text);
            else
                grid->item(1, 1)->setText(text);
        };
        set(c.text);
        ui.Clear();
        C<QPushButton>(w, "btnUebernehmen")->click();
        ASSERT_FALSE(ui.Boxes.empty()) << c.text;
        EXPECT_NE(ui.Boxes.back().Text.find(std::string(c.key) + " = " + c.text + " is no number"),
                  std::string::npos)
            << ui.Boxes.back().Text;
        EXPECT_TRUE(OkShown(w)) << c.text;
        set("1.0");
    }
    ui.Clear();
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Element().FS_Ob1, "1.0");
}

// A stored element whose list items disagree with its degrees (files written by hand) shows the
// directions its run uses: the items of the degrees, or "Other ..." with them; the windows that
// follow the wall take the same.
TEST_F(OpaqueEditor, DirectionListsShowTheDegreesTheRunUses) {
    struct Case {
        int orient, slope;
        const char *degOrient, *degSlope;
        int shownOrient, shownSlope;
    };
    const Case cases[] = {
        {1, 3, "180", "90", 5, 3}, // "0° North" stored with 180°: south
        {0, 0, "180", "90", 5, 3}, // "Horizontal" and 30° stored for a vertical south wall
        {5, 3, "200", "90", 9, 3}, // no fixed item: "Other ..." with 200°
        {3, 1, "90", "50", 3, 4},  // east at 45° stored with 50°: "Other ..." slope
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.degOrient) + " / " + c.degSlope);
        TBTopak &e = Element(0);
        e.ORIENT = c.orient;
        e.SLOPE = c.slope;
        e.DEG_ORIENT = c.degOrient;
        e.DEG_SLOPE = c.degSlope;
        TFormVarBTopak *w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(C<QComboBox>(w, "comboOrient")->currentIndex(), c.shownOrient);
        EXPECT_EQ(C<QComboBox>(w, "comboNeigung")->currentIndex(), c.shownSlope);
        if (c.shownOrient != 0) {
            EXPECT_EQ(C<QLineEdit>(w, "edit_Orient")->text().toStdString(), c.degOrient);
            EXPECT_EQ(C<QLineEdit>(w, "edit_Slope")->text().toStdString(), c.degSlope);
        }
        EXPECT_FALSE(OkShown(w));
        C<QPushButton>(w, "btnCancel")->click();
        QApplication::processEvents();
    }
}

// A horizontal roof has no slope to choose: the greyed list reads the 0° it has, and a wall
// direction chosen brings back the list's own item.
TEST_F(OpaqueEditor, AHorizontalRoofsSlopeListReadsHorizontal) {
    TBTopak &e = Element(0);
    e.ORIENT = 0;
    e.SLOPE = 3;
    e.DEG_ORIENT = "0";
    e.DEG_SLOPE = "0";
    TFormVarBTopak *w = Open();
    ASSERT_NE(w, nullptr);
    auto *slope = C<QComboBox>(w, "comboNeigung");
    EXPECT_FALSE(slope->isEnabled());
    EXPECT_EQ(slope->currentText(), QString::fromUtf8("0° (horiz.)"));
    C<QComboBox>(w, "comboOrient")->setCurrentIndex(5); // South
    EXPECT_TRUE(slope->isEnabled());
    EXPECT_EQ(slope->currentText(), QString::fromUtf8("90° (vertical)"));
    C<QComboBox>(w, "comboOrient")->setCurrentIndex(0);
    EXPECT_EQ(slope->currentText(), QString::fromUtf8("0° (horiz.)"));
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element(0).SLOPE, 3);
    EXPECT_EQ(Element(0).DEG_SLOPE, "0");
}

// At the window's smallest size each caption of the general page stands beside its field, on a
// flat roof and a wall, with the outside coefficient fixed (its field shown) or not.
TEST_F(OpaqueEditor, EachGeneralCaptionStandsBesideItsFieldAtTheSmallestSize) {
    for (const bool roof : {true, false})
        for (const int fixed : {1, 0}) {
            SCOPED_TRACE(std::string(roof ? "roof" : "wall") + (fixed ? " fixed" : ""));
            TBTopak &e = Element(0);
            if (roof) {
                e.ORIENT = 0;
                e.SLOPE = 3;
                e.DEG_ORIENT = "0";
                e.DEG_SLOPE = "0";
            }
            e.EXT_HSE = fixed;
            TFormVarBTopak *w = Open();
            ASSERT_NE(w, nullptr);
            w->SubWindow()->resize(1, 1);
            QApplication::processEvents();
            ASSERT_EQ(w->SubWindow()->size(), QSize(716, 528));
            int rows = 0;
            for (QFormLayout *form : w->findChildren<QFormLayout *>())
                for (int r = 0; r < form->rowCount(); ++r) {
                    QLayoutItem *label = form->itemAt(r, QFormLayout::LabelRole);
                    QLayoutItem *field = form->itemAt(r, QFormLayout::FieldRole);
                    if (!label || !field || !label->widget() || !label->widget()->isVisible() ||
                        field->isEmpty())
                        continue;
                    const auto *caption = qobject_cast<QLabel *>(label->widget());
                    const QRect l = label->geometry(), f = field->geometry();
                    EXPECT_TRUE(l.center().y() >= f.top() && l.center().y() <= f.bottom())
                        << (caption ? caption->text().toStdString() : "") << " at " << l.y()
                        << ", its field at " << f.y();
                    ++rows;
                }
            EXPECT_GT(rows, 8);
            w->SubWindow()->close();
            QApplication::processEvents();
        }
}

// Template 1 in the main window: its south wall keeps the moisture check's standard climate as
// the flag with placeholder values, and its window follows the wall (ORDIFF 0).
struct OpaqueTemplateOne : MainFixture {
    kv::TreeNode *wall = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterOpakForm();
        kv::InstallRunEntry();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(OpakEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    // The template as shipped, or with `edit` applied to its lines first.
    void OpenTemplate(const std::function<void(QByteArray &)> &edit = {}) {
        ASSERT_NO_FATAL_FAILURE(OpenTemplate1(edit, "External wall south", wall));
        ASSERT_EQ(wall->Count(), 1u);
        ui.Clear();
    }
    TBTopak &Wall() { return *dynamic_cast<TBTopak *>(NodeElement(wall)); }
    TBTWindow &Window() { return *dynamic_cast<TBTWindow *>(NodeElement(wall->Item(0))); }
    TFormVarBTopak *Open() {
        Tree()->Commands().TVDblClick(wall);
        auto *w = dynamic_cast<TFormVarBTopak *>(dynamic_cast<TEditorBase *>(Wall().Editor));
        EXPECT_NE(w, nullptr);
        return w;
    }
};

// The moisture page shows the check of the climate its fields show: with the standard settings
// ticked the check takes the standard climate, not the placeholders stored beside the flag, on
// first opening, after a run and with the roof's evaporation climate.
TEST_F(OpaqueTemplateOne, MoisturePageComputesTheClimateItShows) {
    OpenTemplate();
    TFormVarBTopak *w = Open();
    ASSERT_NE(w, nullptr);
    C<QTabWidget>(w, "PageControl")->setCurrentIndex(4);
    EXPECT_EQ(C<QLineEdit>(w, "edit_T_Ti")->text().toStdString(), "20.0");
    EXPECT_EQ(C<QLineEdit>(w, "edit_T_Ta")->text().toStdString(), "-5.0");
    EXPECT_EQ(C<QLabel>(w, "lb_Pi")->text().simplified().toStdString(), "Pi = 1169 [Pa]");
    EXPECT_EQ(C<QLabel>(w, "lb_Pe")->text().simplified().toStdString(), "Pe = 321 [Pa]");
    auto *table = C<QTableWidget>(w, "grid_Glaser2");
    EXPECT_EQ(table->item(2, 0)->text().trimmed().toStdString(), "20.00");
    EXPECT_EQ(table->item(16, 0)->text().trimmed().toStdString(), "-5.00");
    EXPECT_FALSE(C<QLabel>(w, "memo_Assessment")->text().contains("Pi = 0"));

    // A run recalculates the element from what it stores.
    CallRunVariantSimulation(FindVariantNode(wall), true);
    ASSERT_EQ(FindVariantData(wall)->VarData.ResultsValid, 1);
    EXPECT_EQ(C<QLabel>(w, "lb_Pi")->text().simplified().toStdString(), "Pi = 1169 [Pa]");

    // The roof's standard evaporation climate, taken over.
    C<QComboBox>(w, "combo_GlaserWallRoof")->setCurrentIndex(1);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(C<QLineEdit>(w, "edit_V_T")->text(), "17.495");
    const std::string roof = kv::FormatFixed(0.6L * GlaserSaturationPressure(17.495L), 0);
    EXPECT_TRUE(C<QLabel>(w, "lb_PiPe")
                    ->text()
                    .simplified()
                    .startsWith(QString::fromStdString("Pi = Pe = " + roof + " [Pa]")))
        << C<QLabel>(w, "lb_PiPe")->text().toStdString();
}

// A direction chosen and cancelled leaves the wall's windows as they were; opening the editor
// turns no window; OK hands the direction on to the windows that follow the wall.
TEST_F(OpaqueTemplateOne, WindowsTakeTheDirectionAtOkOnly) {
    // The window stands west though it follows its south wall (a file written by hand).
    OpenTemplate([](QByteArray &bytes) {
        const int at = bytes.indexOf("NAME  = Window south");
        ASSERT_GT(at, 0);
        bytes.replace(bytes.indexOf("ORIENT= 5", at), 9, "ORIENT= 7");
        bytes.replace(bytes.indexOf("DEG_ORIENT= 180", at), 15, "DEG_ORIENT= 270");
    });
    ASSERT_EQ(Window().ORDIFF, 0);
    ASSERT_EQ(Window().ORIENT, 7);
    TFormVarBTopak *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Window().ORIENT, 7);
    EXPECT_EQ(Window().DEG_ORIENT, "270");
    EXPECT_FALSE(Tree()->Commands().Modified());

    C<QComboBox>(w, "comboOrient")->setCurrentIndex(3); // East
    EXPECT_EQ(Window().ORIENT, 7);
    C<QPushButton>(w, "btnCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Wall().DEG_ORIENT, "180");
    EXPECT_EQ(Window().ORIENT, 7);
    EXPECT_EQ(Window().DEG_ORIENT, "270");
    EXPECT_FALSE(Tree()->Commands().Modified());

    w = Open();
    ASSERT_NE(w, nullptr);
    C<QComboBox>(w, "comboOrient")->setCurrentIndex(3);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Wall().DEG_ORIENT, "90");
    EXPECT_EQ(Window().ORIENT, 3);
    EXPECT_EQ(Window().DEG_ORIENT, "90");
    EXPECT_TRUE(Tree()->Commands().Modified());
}

TEST_F(OpaqueEditor, ANarrowWindowPutsTheSunBelowTheShadingTabsWhole) {
    TFormVarBTopak *w = Open();
    QMdiSubWindow *frame = w->SubWindow();
    ASSERT_NE(frame, nullptr);
    C<QTabWidget>(w, "PageControl")->setCurrentWidget(C<QWidget>(w, "ts_Shading"));
    auto *tabs = C<QTabWidget>(w, "pc_Shading");
    auto *sun = C<QWidget>(w, "Panel38");
    auto *scroll = C<QScrollArea>(w, "scroll_Shading");
    // Wide, the sun's panel stands beside the tabs; at the smallest size below them, and neither
    // the page scrolls sideways nor is a tab cut or hidden behind scroll buttons.
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "smallest" : "wide");
        frame->resize(narrow ? QSize(1, 1) : QSize(1400, 900));
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_EQ(sun->mapTo(w, QPoint()).y() > tabs->mapTo(w, QPoint()).y() + 100, narrow);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            QTabBar *bar = tabs->tabBar();
            for (int t = 0; t < bar->count(); ++t)
                EXPECT_TRUE(bar->rect().contains(bar->tabRect(t))) << t;
            EXPECT_LE(sun->mapTo(scroll->viewport(), QPoint(sun->width(), 0)).x(),
                      scroll->viewport()->width());
        }
    }
}

} // namespace

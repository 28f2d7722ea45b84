// The editor of the element between zones driven offscreen through its controls on the two-zone
// fixture, with the tree's element as the judge of what was taken over.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include "MainTestFixture.h"
#include "core/results/SeriesResultTable.h"
#include "core/run/RunVariant.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/layers/LayerGrid.h"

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
        kv::SetRunTargetResolver({});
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
    template <class T> static T *C(QWidget *w, const char *name) {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static bool OkShown(QWidget *w) { return C<QPushButton>(w, "btnUebernehmen")->isVisibleTo(w); }
};

} // namespace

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
    // The zones stay those the element names, and the comment joins the composed name.
    EXPECT_EQ(Element().NAME, "Box -> Hall : ");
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

TEST_F(AdjEditor, CommentAndZoneChoiceComposeTheName) {
    TFormBTAdj *w = Open();
    QTest::keyClicks(C<QLineEdit>(w, "editComm"), "door");
    C<QComboBox>(w, "combo_Zone2")->setCurrentIndex(0);
    EXPECT_EQ(C<QLineEdit>(w, "editBTName")->text(), "Box -> Box : door");
    EXPECT_TRUE(OkShown(w));
    C<QComboBox>(w, "combo_Zone2")->setCurrentIndex(1);
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element().NAME, "Box -> Hall : door");
    EXPECT_EQ(node->Text(), "Box -> Hall : door");
}

TEST_F(AdjEditor, CloseQuestionNoKeepsTheElement) {
    TFormBTAdj *w = Open();
    C<QLineEdit>(w, "editComm")->setText("changed");
    ui.Script({kv::MsgAnswer::No});
    w->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Element().Editor, nullptr);
    EXPECT_EQ(Element().COMM, "");
}

TEST_F(AdjEditor, RunFillsTheResultTableWithTheStoredRows) {
    TFormBTAdj *w = Open();
    CallRunVariantSimulation(FindVariantNode(node), true);
    TVariantData *v = FindVariantData(node);
    ASSERT_EQ(v->VarData.ResultsValid, 1) << Tree()->memo_Msg->toPlainText().toStdString();
    const kv::SeriesResultTable *t = w->ResultTable();
    ASSERT_NE(t, nullptr);
    ASSERT_GT(Element().Data.Ts1.size(), 0u);
    EXPECT_EQ(t->DataRows(), static_cast<int>(Element().Data.Ts1.size()));
    EXPECT_EQ(C<QTableView>(w, "transGrid")->model()->rowCount(), t->Rows());
}

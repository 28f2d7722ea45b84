// "Copy table to clipboard" of the ground and inner elements' result tables after a real run:
// the element's name and a blank line, then every row of the table with each cell followed by a
// tab.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTextEdit>

#include "MainTestFixture.h"
#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/run/RunVariant.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "gui/ground/ErdBTForm.h"
#include "gui/inner/InnenBTForm.h"

using maintest::MainFixture;

namespace {

struct LayeredResultsCopy : MainFixture {
    kv::TreeNode *ground = nullptr, *inner = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterErdBTForm();
        RegisterInnenBTForm();
        kv::InstallRunEntry();
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
            (std::filesystem::path(KV_TEST_DATA) / "engine/box.kvd").string())));
        kv::TreeNode *groundFolder = nullptr, *innerFolder = nullptr;
        for (kv::TreeNode *n : Tree()->Tree().AllNodes()) {
            if (!groundFolder && dynamic_cast<TVarFolder_ErdBT *>(NodeElement(n)))
                groundFolder = n;
            if (!innerFolder && dynamic_cast<TData_SpBT *>(NodeElement(n)))
                innerFolder = n;
        }
        ASSERT_TRUE(groundFolder && innerFolder);
        TTextList block;
        TData_ErdBT().WriteToList(block, 0);
        block.erase(block.begin());
        TData_ErdBT().PasteFromList("", groundFolder, block);
        block.clear();
        TData_InnenBT().WriteToList(block, 0);
        block.erase(block.begin());
        TData_InnenBT().PasteFromList("", innerFolder, block);
        ground = groundFolder->Item(groundFolder->Count() - 1);
        inner = innerFolder->Item(innerFolder->Count() - 1);
        // Elements of some area, so that their tables have rows.
        dynamic_cast<TData_ErdBT *>(NodeElement(ground))->Walls[0].AREA = "10";
        dynamic_cast<TData_InnenBT *>(NodeElement(inner))->Walls[0].AREA = "10";
        NodeElement(ground)->Calculate(ground);
        NodeElement(inner)->Calculate(inner);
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
    // A run of the variant, then the editor's table copied: the name line, a blank line and
    // every row of the table with each cell followed by a tab.
    void CheckTableCopy(kv::TreeNode *node, const char *nameField) {
        TEditorBase *w = Open(node);
        ASSERT_NE(w, nullptr);
        CallRunVariantSimulation(FindVariantNode(node), true);
        ASSERT_EQ(FindVariantData(node)->VarData.ResultsValid, 1)
            << MessagePanelText().toStdString();
        auto *view = w->findChild<QTableView *>("transGrid");
        ASSERT_NE(view, nullptr);
        QAction *copy = w->findChild<QAction *>("MenuItem3");
        ASSERT_NE(copy, nullptr);
        QApplication::clipboard()->clear();
        copy->trigger();
        QStringList lines = QApplication::clipboard()->text().split("\r\n");
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        const int rows = view->model()->rowCount(), columns = view->model()->columnCount();
        ASSERT_GT(rows, 3);
        ASSERT_EQ(lines.size(), 2 + rows);
        EXPECT_EQ(lines[0], "Element:    \t" + w->findChild<QLineEdit *>(nameField)->text());
        EXPECT_EQ(lines[1], " ");
        // The start state's row: its time and every cell closed by a tab.
        const QStringList start = lines[4].split('\t');
        ASSERT_EQ(start.size(), columns + 1);
        EXPECT_EQ(start[1], "01.01/00:00 ");
        EXPECT_TRUE(start.back().isEmpty());
        EXPECT_TRUE(lines.back().endsWith('\t'));
    }
    TEditorBase *Open(kv::TreeNode *node) {
        Tree()->Commands().TVDblClick(node);
        return dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
    }
};

TEST_F(LayeredResultsCopy, TheInnerTableCopyLeadsWithTheNameAndHoldsEveryRow) {
    CheckTableCopy(inner, "editBTName");
}

TEST_F(LayeredResultsCopy, TheGroundTableCopyLeadsWithTheNameAndHoldsEveryRow) {
    CheckTableCopy(ground, "edit_Name");
}

} // namespace

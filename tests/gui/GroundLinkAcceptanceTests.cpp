// A ground element linked to another (boundary kind 12) in its editor: the list names the linked
// element by identity, as the core holds it, even after a sibling before it was locked, and the
// tree name reads "<name> -> linked with <other>".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "MainTestFixture.h"
#include "core/ground/GroundElement.h"
#include "core/run/RunVariant.h"
#include "core/tree/NodeDescr.h"
#include "gui/ground/ErdBTForm.h"

using maintest::MainFixture;

namespace {

struct GroundLink : MainFixture {
    kv::TreeNode *folder = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterErdBTForm();
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
            (std::filesystem::path(KV_TEST_DATA) / "engine/box.kvd").string())));
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!folder && dynamic_cast<TVarFolder_ErdBT *>(NodeElement(n)))
                folder = n;
        ASSERT_NE(folder, nullptr);
        TTextList block;
        TData_ErdBT().WriteToList(block, 0);
        block.erase(block.begin());
        const char *names[] = {"Other", "Wall", "Plate"};
        for (const char *name : names) {
            TData_ErdBT().PasteFromList("", folder, block);
            TData_ErdBT &e = At(folder->Count() - 1);
            e.BTNAME = e.NAME = name;
            e.Calculate(folder->Item(folder->Count() - 1));
        }
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(ErdBTEditorClass, {});
        MainFixture::TearDown();
    }
    TData_ErdBT &At(std::size_t i) {
        return *dynamic_cast<TData_ErdBT *>(NodeElement(folder->Item(i)));
    }
};

} // namespace

TEST_F(GroundLink, TheTreeNameNamesTheLinkedElement) {
    TData_ErdBT &plate = At(2);
    plate.BOUND = 12;
    plate.TC_BOUND = 1; // "Wall" among Other, Wall, Plate
    Tree()->Commands().TVDblClick(folder->Item(2));
    auto *w = dynamic_cast<TForm_ErdBT *>(dynamic_cast<TEditorBase *>(plate.Editor));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QComboBox *>("combo_BoundaryBT")->currentText(), "Wall");
    EXPECT_EQ(w->findChild<QLineEdit *>("edit_TreeName")->text(), "Plate -> linked with <Wall>");
    w->findChild<QLineEdit *>("editComm")->setText("x");
    w->findChild<QPushButton *>("btnUebernehmen")->click();
    EXPECT_EQ(plate.NAME, "Plate -> linked with <Wall>");
    EXPECT_EQ(plate.Linked(), folder->Item(1));
}

// A sibling locked after the link was made shifts the positions: the editor shows and keeps the
// linked element itself.
TEST_F(GroundLink, TheLinkedElementIsShownAndKeptByIdentity) {
    TData_ErdBT &plate = At(2);
    plate.BOUND = 12;
    plate.TC_BOUND = 1; // "Wall" among Other, Wall, Plate
    ASSERT_EQ(plate.Linked(), folder->Item(1));
    At(0).SetFlags(1); // locking "Other" shifts the unlocked list to Wall, Plate
    ASSERT_EQ(plate.Linked(), folder->Item(1));

    Tree()->Commands().TVDblClick(folder->Item(2));
    auto *w = dynamic_cast<TForm_ErdBT *>(dynamic_cast<TEditorBase *>(plate.Editor));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QComboBox *>("combo_BoundaryBT")->currentText(), "Wall");
    EXPECT_EQ(w->findChild<QLineEdit *>("edit_TreeName")->text(), "Plate -> linked with <Wall>");
    w->findChild<QLineEdit *>("editComm")->setText("x");
    w->findChild<QPushButton *>("btnUebernehmen")->click();
    EXPECT_EQ(plate.Linked(), folder->Item(1));
    EXPECT_EQ(plate.NAME, "Plate -> linked with <Wall>");
}

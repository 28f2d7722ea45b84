// A ground element linked to another (boundary kind 12) in its editor: the list names the linked
// element by identity, as the core holds it, even after a sibling before it was locked, and the
// tree name reads "<name> -> linked with <other>".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "MainTestFixture.h"
#include "core/ground/GroundElement.h"
#include "core/platform/MessageList.h"
#include "core/run/RunVariant.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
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
        for (const char *name : {"Other", "Wall", "Plate"})
            AddElement(name);
        ui.Clear();
    }
    // A new element of the default block at the end of the folder.
    void AddElement(const char *name) {
        TTextList block;
        TData_ErdBT().WriteToList(block, 0);
        block.erase(block.begin());
        TData_ErdBT().PasteFromList("", folder, block);
        TData_ErdBT &e = At(folder->Count() - 1);
        e.BTNAME = e.NAME = name;
        e.Calculate(folder->Item(folder->Count() - 1));
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(ErdBTEditorClass, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    TData_ErdBT &At(std::size_t i) {
        return *dynamic_cast<TData_ErdBT *>(NodeElement(folder->Item(i)));
    }
};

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

// The linked element deleted or cut through the tree: nothing reads the element that was, the
// editor shows no element as linked and OK keeps the link broken, the save writes the link as
// none, so that the file read again links nothing else, and the check names the broken link.
TEST_F(GroundLink, ALinkedElementDeletedOrCutLeavesABrokenLinkTheCheckNames) {
    kv::InstallRunEntry();
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "deleted");
        TData_ErdBT &plate = At(2);
        plate.BOUND = 12;
        plate.TC_BOUND = 1; // "Wall" among Other, Wall, Plate
        plate.LinkTo(0);
        ASSERT_EQ(plate.Linked(), folder->Item(1));
        Tree()->Commands().SelectNode(folder->Item(1));
        ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Yes});
        ASSERT_TRUE(cut ? Tree()->Commands().NodeCutClick()
                        : Tree()->Commands().NodeDeleteClick());
        ASSERT_EQ(folder->Count(), 2u);
        EXPECT_EQ(plate.Linked(), nullptr);
        // A new element where the deleted one stood is not the linked one.
        AddElement("Wall");
        EXPECT_EQ(plate.Linked(), nullptr);

        Tree()->Commands().TVDblClick(folder->Item(1));
        auto *w = dynamic_cast<TForm_ErdBT *>(dynamic_cast<TEditorBase *>(plate.Editor));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->findChild<QComboBox *>("combo_BoundaryBT")->currentIndex(), -1);
        ui.Clear();
        w->findChild<QLineEdit *>("editComm")->setText(cut ? "cut" : "deleted");
        w->findChild<QPushButton *>("btnUebernehmen")->click();
        EXPECT_EQ(plate.Linked(), nullptr);
        bool named = false;
        for (const std::string &t : kv::TreeMessageList()->Texts())
            named = named || t.find("No valid linked element") != std::string::npos;
        EXPECT_TRUE(named);
        w->Close();

        const QString file = dir.filePath(cut ? "cut.kvd" : "deleted.kvd");
        ASSERT_TRUE(form->SaveProjectAs(file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(f.readAll());
        const qsizetype at = text.indexOf("= Plate");
        ASSERT_GE(at, 0);
        const qsizetype link = text.indexOf("TC_BOUND", at);
        ASSERT_GT(link, at);
        EXPECT_EQ(text.mid(link, text.indexOf("\r\n", link) - link).simplified(), "TC_BOUND = -1");

        // Read again, the file links nothing.
        ASSERT_TRUE(form->OpenProjectFile(file));
        folder = nullptr;
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!folder && dynamic_cast<TVarFolder_ErdBT *>(NodeElement(n)))
                folder = n;
        ASSERT_NE(folder, nullptr);
        ASSERT_EQ(folder->Count(), 3u);
        EXPECT_EQ(At(1).Linked(), nullptr);
        // The next round starts from Other, Wall, Plate again.
        folder->Item(1)->Delete();
        AddElement("Plate");
        ASSERT_EQ(folder->Count(), 3u);
        ASSERT_EQ(At(1).BTNAME, "Wall");
    }
}

// A linked element's boundary coefficient is the link's, in the run as in the window: the field
// shows it greyed, and the element keeps its own HSE, the one the user typed before linking or
// the one it held, for another kind. Each case: what the user typed, the kind the window is left
// at, and the HSE an OK stores.
TEST_F(GroundLink, TheWindowShowsTheLinksCoefficientAndTheElementKeepsItsOwn) {
    const std::string longer = "2.5" + std::string(40, '0');
    struct Case {
        const char *name;
        std::string held;
        const char *typed; // nullptr: the field left as shown
        int kind;          // the kind chosen after typing
        std::string stored;
    };
    const Case cases[] = {
        {"untouched OK", "2.5", nullptr, BoundLinked, "2.5"},
        {"typed, then linked", "2.5", "7", BoundLinked, "7"},
        {"linked, then another kind", "2.5", nullptr, BoundZone, "2.5"},
        {"typed, linked, then another kind", "2.5", "7", BoundZone, "7"},
        {"a text longer than the field, then another kind", longer, nullptr, BoundZone, longer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TData_ErdBT &plate = At(2);
        plate.BOUND = BoundLinked;
        plate.TC_BOUND = 1; // "Wall" among Other, Wall, Plate
        plate.HSE = c.held;
        plate.LinkTo(0);
        plate.Calculate(folder->Item(2));
        EXPECT_EQ(plate.Data.HSE, LinkedBoundaryHse);
        Tree()->Commands().TVDblClick(folder->Item(2));
        auto *w = dynamic_cast<TForm_ErdBT *>(dynamic_cast<TEditorBase *>(plate.Editor));
        ASSERT_NE(w, nullptr) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        auto *hce = w->findChild<QLineEdit *>("editHce");
        auto *kinds = w->findChild<QComboBox *>("combo_BoundTemp");
        EXPECT_EQ(hce->text(), LinkedBoundaryHseText);
        EXPECT_FALSE(hce->isEnabled());
        if (c.typed) {
            kinds->setCurrentIndex(BoundZone);
            EXPECT_EQ(hce->text().toStdString(), c.held);
            hce->setText(c.typed);
            kinds->setCurrentIndex(BoundLinked);
            EXPECT_EQ(hce->text(), LinkedBoundaryHseText);
        }
        kinds->setCurrentIndex(c.kind);
        if (c.kind != BoundLinked) {
            EXPECT_TRUE(hce->isEnabled());
            EXPECT_EQ(hce->text().toStdString(), c.typed ? c.typed : c.held);
        }
        ASSERT_TRUE(w->AcceptData());
        EXPECT_EQ(plate.HSE, c.stored);
        EXPECT_EQ(plate.BOUND, c.kind);
        EXPECT_EQ(plate.Data.HSE,
                  c.kind == BoundLinked ? LinkedBoundaryHse : std::stold(c.stored));
        // A second OK takes over what the first did.
        ASSERT_TRUE(w->AcceptData());
        EXPECT_EQ(plate.HSE, c.stored);
        w->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui.Clear();
    }
}

} // namespace

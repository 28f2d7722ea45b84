// A remark or a layer name is one field of a comma-separated line in the project. Whatever comes
// in through the clipboard, each kind of grid (schedule lines, thermal bridges, layers) keeps it a
// single field: the saved project reopens with every line and the text in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "MainTestFixture.h"
#include "core/airexchange/AirExchangeElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/run/RunVariant.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "gui/EditorBase.h"
#include "gui/airexchange/LuftwForm.h"
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/zoneloads/ZoneLoadForms.h"

using maintest::MainFixture;

namespace {

// Pastes a text with a comma into one cell of each grid kind, takes each editor over, saves the
// project and reads the text back from the reopened one. SetUp opens the project once the forms
// are registered, Open brings up a node's editor by double click, Paste types through the real
// cell editor, and Ok presses the take-over button. A value must pass Ok before the save, since
// the test compares both the cell and the reloaded data.
struct PastedFieldText : MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        RegisterZoneLoadForms();
        RegisterOpakForm();
        kv::InstallRunEntry();
        ScheduleCopyBuffer.Clear();
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    }
    void TearDown() override {
        // The main window goes first, while the factories and the run entry it worked with are
        // still registered.
        form.reset();
        for (const char *c : {"TForm_Luftw", "TForm_Humid", "TForm_IGain", "TForm_WB"})
            kv::RegisterEditorFactory(c, {});
        kv::RegisterEditorFactory(OpakEditorClass, {});
        kv::UninstallRunEntry();
        MainFixture::TearDown();
    }
    kv::TreeNode *Node(const std::string &text) {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (n->Text() == text)
                return n;
        ADD_FAILURE() << text;
        return nullptr;
    }
    // The node must exist and hold an E: a failed cast gives null, which is dereferenced here.
    template <class E> E &Element(const std::string &node) {
        return *dynamic_cast<E *>(NodeElement(Node(node)));
    }
    template <class Form> Form *Open(const std::string &node) {
        Tree()->Commands().TVDblClick(Node(node));
        auto *f =
            dynamic_cast<Form *>(dynamic_cast<TEditorBase *>(NodeElement(Node(node))->Editor));
        EXPECT_NE(f, nullptr) << node;
        return f;
    }
    // Ctrl+V into the cell's editor, past the cell's key filter, then Return.
    static void Paste(QTableWidget *g, int row, int column, const QString &text) {
        // A tab page's parent is the tab widget's inner stack, so the tab widget itself is two
        // parents up. The walk goes on to the top, so with nested tabs each level is switched to
        // the page holding the grid.
        for (QWidget *p = g; p && p->parentWidget(); p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget()->parentWidget()))
                if (tabs->indexOf(p) >= 0)
                    tabs->setCurrentWidget(p);
        QApplication::clipboard()->setText(text);
        g->setCurrentCell(row, column);
        g->editItem(g->item(row, column));
        auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(row, column)));
        // A fatal failure leaves only Paste; the test that called it carries on.
        ASSERT_NE(editor, nullptr);
        // With the old text selected, the paste replaces it instead of being inserted into it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        // A cell's key filter may turn the comma already as it pastes.
        ASSERT_EQ(QString(editor->text()).replace(';', ','), text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits through a queued call
    }
    // Clearing first leaves only the messages this click raises. The text after << is evaluated on
    // failure only, so front() is not called on an empty list.
    static void Ok(QWidget *w, kv::ScriptedUiPort &ui) {
        ui.Clear();
        w->findChild<QPushButton *>("btnUebernehmen")->click();
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    }
};

TEST_F(PastedFieldText, ACommaPastedIntoEachGridKindReadsBackAfterReopening) {
    const QString pasted = "corner, north";
    // The comma would separate fields in the saved line, so the cell turns it into a semicolon.
    const std::string kept = "corner; north";
    auto *bridges = Open<TForm_WB>("Thermal bridges");
    bridges->findChild<QComboBox *>("combo_TB")->setCurrentIndex(1);
    bridges->findChild<QAction *>("WBAddLine")->trigger();
    // Row 1 is the first data line: it comes back as Lines[0] after the reopening.
    Paste(bridges->grid_WB, 1, 0, pasted);
    EXPECT_EQ(bridges->grid_WB->item(1, 0)->text().toStdString(), kept);
    Ok(bridges, ui);
    // The schedule grid of every editor with remarks.
    const std::vector<std::function<TScheduleGrid *()>> schedules = {
        [&] { return Open<TForm_IGain>("Gains")->grid_TT; },
        [&] { return Open<TForm_Humid>("Humidity")->grid_TT; },
        [&] { return Open<TForm_Luftw>("Air exchange")->grid_TT; },
    };
    // Each editor is opened only when its turn comes, and is taken over before the next one opens.
    for (const auto &open : schedules) {
        TScheduleGrid *grid = open();
        ASSERT_NE(grid, nullptr);
        grid->AddLine();
        // The remark is the last column, whatever number of columns the editor's schedule has.
        Paste(grid, 1, grid->columnCount() - 1, pasted);
        EXPECT_EQ(grid->item(1, grid->columnCount() - 1)->text().toStdString(), kept);
        QWidget *editor = grid;
        // The lambdas return only the grid, so the editor whose button Ok presses is found by
        // climbing the parents.
        while (editor && !dynamic_cast<TEditorBase *>(editor))
            editor = editor->parentWidget();
        ASSERT_NE(editor, nullptr);
        Ok(editor, ui);
    }
    auto *wall = Open<TFormVarBTopak>("South wall");
    Paste(wall->Grid(), 1, 1, pasted);
    EXPECT_EQ(wall->Grid()->Text(1, 1).toStdString(), kept);
    Ok(wall, ui);

    const QString saved = dir.filePath("pasted.kvd");
    ASSERT_TRUE(form->SaveProjectAs(saved));
    ui.Clear();
    // Nodes and elements are looked up afresh below, so the values compared come from the file and
    // not from the editors.
    ASSERT_TRUE(form->OpenProjectFile(saved));
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    kv::TreeNode *zone = Tree()->Tree().GetFirstNode()->Item(0)->Item(0);
    // A count other than one gives a text such as "2 lines", so a lost or split line fails the
    // comparison with its count in the message.
    auto remark = [](const auto &lines) {
        return lines.size() == 1 ? lines[0].Remark : std::to_string(lines.size()) + " lines";
    };
    EXPECT_EQ(remark(FindZoneChild<TData_WB>(zone)->Lines), kept);
    EXPECT_EQ(remark(FindZoneChild<TData_IGain>(zone)->Lines), kept);
    EXPECT_EQ(remark(FindZoneChild<TData_Humid>(zone)->Lines), kept);
    EXPECT_EQ(remark(FindLuftwData(zone)->AirLineTexts), kept);
    EXPECT_EQ(Element<TBTopak>("South wall").Walls[0].Layers[0].Name, kept);
}

} // namespace

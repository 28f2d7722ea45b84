// The library windows driven offscreen by their controls' names, bound to an opaque element
// editor on the engine's box project; the editor's working copy judges what arrived.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "MainTestFixture.h"
#include "core/opaque/OpaqueElement.h"
#include "core/tree/NodeDescr.h"
#include "gui/layers/LayerGrid.h"
#include "gui/libraries/LayerColorForm.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/opaque/OpaqueForm.h"

using maintest::MainFixture;

namespace {

const std::string kShippedLayerLib = std::string(KV_TEST_DATA) + "/../../Lib/Layer_Lib/";

struct LibraryWindows : MainFixture {
    kv::TreeNode *folder = nullptr;
    TFormVarBTopak *editor = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterOpakForm();
        RegisterLibraryWindows();
        store.Write(kv::SetLayerLibPath, kShippedLayerLib);
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!folder && dynamic_cast<TBTopak *>(NodeElement(n)))
                folder = n->Parent();
        ASSERT_NE(folder, nullptr);
        Tree()->Commands().TVDblClick(folder->Item(0));
        editor = dynamic_cast<TFormVarBTopak *>(dynamic_cast<TEditorBase *>(Wall().Editor));
        ASSERT_NE(editor, nullptr);
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(OpakEditorClass, {});
        OpakHooks() = {};
        MainFixture::TearDown();
    }
    TBTopak &Wall() { return *dynamic_cast<TBTopak *>(NodeElement(folder->Item(0))); }
    template <class T> static T *C(QWidget *w, const char *name) {
        T *c = w ? w->findChild<T *>(name) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The editor's layer menu command, as the user opens the window.
    TFormDB_Mat *OpenMaterials() {
        QAction *a = editor->Grid()->findChild<QAction *>("mi_SchichtDB");
        EXPECT_NE(a, nullptr);
        a->trigger();
        return TFormDB_Mat::Instance();
    }
    static void DoubleClickRow(QTableWidget *g, int row) {
        const QRect r = g->visualRect(g->model()->index(row, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

TEST_F(LibraryWindows, MaterialDoubleClickFillsTheSelectedLayer) {
    TFormDB_Mat *m = OpenMaterials();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), " Material Library: " + editor->windowTitle());
    EXPECT_FALSE(C<QWidget>(m, "panel_MDB")->isVisibleTo(m));
    C<QPushButton>(m, "panel_Btn1")->click();
    auto *grid = C<QTableWidget>(m, "grid_MDB");
    ASSERT_TRUE(C<QWidget>(m, "panel_MDB")->isVisibleTo(m));
    EXPECT_EQ(C<QLabel>(m, "lb_DBName")->text(), "Library: Plaster, Sceed, Mortar");
    ASSERT_GT(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(2, 1)->text(), "Lime plaster");
    EXPECT_EQ(grid->item(2, 2)->text(), "0.87");

    // The second layer of the shown section takes the material, keeping its thickness.
    C<QTableWidget>(editor, "gridSchichten");
    editor->Grid()->SetSelectedLayer(1);
    const int shown = editor->WorkData().iBereich;
    const TSchicht before = editor->WorkData().Walls[static_cast<std::size_t>(shown)].Layers[1];
    DoubleClickRow(grid, 2);
    EXPECT_EQ(C<QLabel>(m, "lb_SelMat")->text(), "Lime plaster");
    const TSchicht &after = editor->WorkData().Walls[static_cast<std::size_t>(shown)].Layers[1];
    EXPECT_EQ(after.Name, "Lime plaster");
    EXPECT_EQ(after.Conductivity, "0.87");
    EXPECT_EQ(after.Density, "1800");
    EXPECT_EQ(after.Capacity, "1000");
    EXPECT_EQ(after.umin, "15");
    EXPECT_EQ(after.umax, "35");
    EXPECT_EQ(after.d, before.d);
    EXPECT_EQ(after.color, 16777215);
    EXPECT_EQ(after.pattern, 14);
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(editor->Grid()->Text(2, 1).toStdString(), "Lime plaster");
}

TEST_F(LibraryWindows, MaterialWindowClosesWithItsEditorAndKeepsItsFolder) {
    TFormDB_Mat *m = OpenMaterials();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(OpenMaterials(), m) << "one window for the program";
    editor->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TFormDB_Mat::Instance(), nullptr);
    EXPECT_EQ(store.ReadString(kv::SetLayerLibPath), kShippedLayerLib);
}

TEST_F(LibraryWindows, MaterialEditSaveWritesTheCategoryFile) {
    const std::string folder = dir.filePath("mats").toStdString() + "/";
    QDir().mkpath(QString::fromStdString(folder));
    WriteFile(QString::fromStdString(folder + "Mat5.dat"),
              "***\r\nCOND\tDENS\tCAP\tUMIN\tUMAX\tMATERIAL\r\n***\r\n"
              "0.035\t20\t1500\t20\t100\tEPS   board\r\n");
    store.Write(kv::SetLayerLibPath, folder);
    TFormDB_Mat *m = OpenMaterials();
    C<QPushButton>(m, "panel_Btn5")->click();
    auto *grid = C<QTableWidget>(m, "grid_MDB");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(2, 1)->text(), "EPS board");
    C<QToolButton>(m, "btn_EditDB")->click();
    auto *memo = C<QPlainTextEdit>(m, "memoDB");
    EXPECT_FALSE(C<QToolButton>(m, "btn_SaveDB")->isEnabled());
    memo->setPlainText("0.035\t20\t1500\t20\t100\tEPS   board\n\n0.040\t30\t1450\t30\t70\tXPS");
    ASSERT_TRUE(C<QToolButton>(m, "btn_SaveDB")->isEnabled());
    ui.Script({kv::MsgAnswer::Yes});
    C<QToolButton>(m, "btn_SaveDB")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Save File Data");
    QFile f(QString::fromStdString(folder + "Mat5.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6); // three header lines, two materials, the final line end
    EXPECT_EQ(lines[3], "0.035\t20\t1500\t20\t100\tEPS   board\r");
    EXPECT_EQ(lines[4], "0.040\t30\t1450\t30\t70\tXPS\r");
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_FALSE(C<QWidget>(m, "panel_EditDB")->isVisibleTo(m));
}

TEST_F(LibraryWindows, MaterialFolderWithoutTheFileSaysSoAndAsksForThePath) {
    store.Write(kv::SetLayerLibPath, dir.filePath("none").toStdString() + "/");
    TFormDB_Mat *m = OpenMaterials();
    ui.ScriptFiles({dir.filePath("x.txt").toStdString()});
    C<QPushButton>(m, "panel_Btn2")->click();
    EXPECT_FALSE(C<QWidget>(m, "panel_MDB")->isVisibleTo(m));
    ASSERT_GE(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Material Library");
    EXPECT_EQ(ui.Boxes[1].Text.rfind("Invalid file-extension in choosen File ", 0), 0u);
    EXPECT_EQ(C<QLabel>(m, "lb_DBPath2")->text(), "???");
}

TEST_F(LibraryWindows, ColourPickerSendsColourAndPatternOnEveryClick) {
    QAction *a = editor->Grid()->findChild<QAction *>("miColor");
    ASSERT_NE(a, nullptr);
    a->trigger();
    TFormLayerColor *p = TFormLayerColor::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), editor->windowTitle());
    editor->Grid()->SetSelectedLayer(0);
    const int shown = editor->WorkData().iBereich;
    auto layer = [&] {
        return editor->WorkData().Walls[static_cast<std::size_t>(shown)].Layers[0];
    };
    const TSchicht before = layer();
    // A colour alone changes nothing; the next pattern click carries it.
    TFormLayerColor::ColourDialog() = [](const QColor &) { return QColor(255, 0, 0); };
    C<QPushButton>(p, "btn_Color")->click();
    EXPECT_EQ(layer().color, before.color);
    EXPECT_EQ(layer().pattern, before.pattern);
    const struct {
        const char *Button;
        int Pattern;
    } cases[] = {{"btn32", 41}, {"btn_bsClear", 1}, {"btn1", 10}, {"btn_bsDiagCross", 7}};
    for (const auto &c : cases) {
        C<QPushButton>(p, c.Button)->click();
        EXPECT_EQ(layer().pattern, c.Pattern) << c.Button;
        EXPECT_EQ(layer().color, 255) << c.Button; // red as a TColor
        EXPECT_TRUE(C<QPushButton>(p, c.Button)->isChecked());
    }
    EXPECT_EQ(layer().Name, before.Name);
    EXPECT_EQ(layer().d, before.d);
    TFormLayerColor::ColourDialog() = {};
}

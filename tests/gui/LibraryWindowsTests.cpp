// The library windows driven offscreen by their controls' names, bound to an opaque element
// editor on the engine's box project; the editor's working copy judges what arrived.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <string>

#include "EveryWindowWalk.h"
#include "MainTestFixture.h"
#include "core/opaque/OpaqueElement.h"
#include "core/tree/NodeDescr.h"
#include "gui/layers/LayerGrid.h"
#include "gui/libraries/EquationForm.h"
#include "gui/libraries/LayerColorForm.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/libraries/WallLibraryForm.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/resources/PatternTiles.h"
#include "gui/resources/Pictures.h"
#include <QLineEdit>
#include <QListWidget>

using maintest::MainFixture;

namespace {

// The folder strings end in a slash because file names are appended to them directly. A later test
// compares the stored setting with this exact text, the "/../../" included, so a normalised
// spelling on either side would fail there.
const std::string kShippedWallLib = std::string(KV_TEST_DATA) + "/../../Lib/Wall_Lib/";
const std::string kShippedLayerLib = std::string(KV_TEST_DATA) + "/../../Lib/Layer_Lib/";

// Shared start of the library tests: the box project is open, the first element beside the first
// opaque one found has its editor open, and both library settings point at the shipped folders.
// The two pointers do not own what they point to; the tests that close the editor leave `editor`
// alone afterwards.
struct LibraryWindows : MainFixture {
    kv::TreeNode *folder = nullptr;
    TFormVarBTopak *editor = nullptr;

    // The editor and the library windows are registered before the project opens, since the double
    // click further down needs them to bring up an editor. The message boxes gathered so far are
    // cleared last, so a test's box counts start at zero.
    void SetUp() override {
        MainFixture::SetUp();
        RegisterOpakForm();
        RegisterLibraryWindows();
        store.Write(kv::SetLayerLibPath, kShippedLayerLib);
        store.Write(kv::SetWallLibPath, kShippedWallLib);
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
        // The `!folder` condition keeps the first match: the parent of the first opaque element in
        // the tree's order. Later opaque elements under other parents do not replace it.
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!folder && dynamic_cast<TBTopak *>(NodeElement(n)))
                folder = n->Parent();
        ASSERT_NE(folder, nullptr);
        // The double click goes through the tree's own command, as a user opens an editor. The
        // element's Editor is then cast in two steps, to the editor base and on to the opaque
        // form; another kind of editor gives null, and the assertion keeps the test body from
        // running.
        Tree()->Commands().TVDblClick(folder->Item(0));
        editor = dynamic_cast<TFormVarBTopak *>(dynamic_cast<TEditorBase *>(Wall().Editor));
        ASSERT_NE(editor, nullptr);
        ui.Clear();
    }
    // The main window goes first, while the factory and hooks its editors were made with are still
    // in place. Both registrations are global to the program, so they are emptied here and do not
    // reach the tests that follow.
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(OpakEditorClass, {});
        OpakHooks() = {};
        MainFixture::TearDown();
    }
    // The element as the tree holds it, in contrast to the editor's WorkData(): what a library
    // puts into the form shows in the working copy first and arrives here when the editor's OK
    // button is pressed.
    TBTopak &Wall() { return *dynamic_cast<TBTopak *>(NodeElement(folder->Item(0))); }
    // The editor's layer menu command, as the user opens the window.
    TFormDB_Mat *OpenMaterials() {
        // The window is reached through the grid's menu action and then read from Instance(). A
        // second call while the window is open triggers the action again and returns the same
        // window, which the tests that loop over answers rely on.
        QAction *a = editor->Grid()->findChild<QAction *>("mi_SchichtDB");
        EXPECT_NE(a, nullptr);
        a->trigger();
        return TFormDB_Mat::Instance();
    }
    Tform_WDB *OpenWalls() {
        // Opening through the editor's own button binds the wall library to this editor, so its
        // transfers to and from the form act on the element under test.
        C<QPushButton>(editor, "btn_WDB")->click();
        return Tform_WDB::Instance();
    }
    // A category file of one entry: a single layer of 0.24 m with conductivity 0.8.
    std::string OneEntryFolder() {
        // Each call writes Misc.dat afresh, which lets a looping test undo what its previous round
        // saved. Misc.dat is the category behind panel_Btn5.
        const std::string folder = dir.filePath("walls").toStdString() + "/";
        QDir().mkpath(QString::fromStdString(folder));
        // The entry and its one wall carry the same name, so replacing "Solid brick" in the bytes
        // changes both places. The layer gives 0.24 / 0.8 = 0.3 m²K/W, the figure behind the R and
        // U values expected in the tests that use this file.
        WriteFile(
            QString::fromStdString(folder + "Misc.dat"),
            "BEGIN OBJ_WALL_CONSTRUCT\r\n  NAME  = Solid brick\r\n  BEGIN OBJ_WALL\r\n"
            "    NAME = Solid brick\r\n    AREA = 10\r\n    LAYER = Brick,   0.24,   1800,   "
            "0.8,   1000,   5,   10,   255,   18,   4,   0,   0,   0,   0,   0,   0,   0,   100,"
            "   4.0,   20.0\r\n  END OBJ_WALL\r\nEND OBJ_WALL_CONSTRUCT\r\n");
        return folder;
    }
    // The plain click comes first because an item view accepts a double click only on the cell
    // that was pressed last. The events go to the viewport, since visualRect gives its
    // coordinates, and they aim at column 1, which holds the material's name.
    static void DoubleClickRow(QTableWidget *g, int row) {
        const QRect r = g->visualRect(g->model()->index(row, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(LibraryWindows, MaterialDoubleClickFillsTheSelectedLayer) {
    TFormDB_Mat *m = OpenMaterials();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), " Material Library: " + editor->windowTitle());
    // The table panel stays hidden until a category button is pressed; the check after the click
    // shows that the choice brought it up.
    EXPECT_FALSE(C<QWidget>(m, "panel_MDB")->isVisibleTo(m));
    C<QPushButton>(m, "panel_Btn1")->click();
    auto *grid = C<QTableWidget>(m, "grid_MDB");
    ASSERT_TRUE(C<QWidget>(m, "panel_MDB")->isVisibleTo(m));
    EXPECT_EQ(C<QLabel>(m, "lb_DBName")->text(), "Library: Plaster, Sceed, Mortar");
    ASSERT_GT(grid->rowCount(), 2);
    // Materials start at row 2, below two head rows: a file with one material gives a table of
    // three rows. Column 1 holds the name and column 2 the conductivity.
    EXPECT_EQ(grid->item(2, 1)->text(), "Lime plaster");
    EXPECT_EQ(grid->item(2, 2)->text(), "0.87");

    // The second layer of the shown section takes the material, keeping its thickness.
    C<QTableWidget>(editor, "gridSchichten");
    // The selection counts layers from 0, so 1 means Layers[1]. The grid's Text counts them from
    // 1, which is why the same layer is read as Text(2, 1) at the end of the test.
    editor->Grid()->SetSelectedLayer(1);
    const int shown = editor->WorkData().iBereich;
    // `before` has to be a copy. A reference into the working copy would follow the change, and
    // the check that the thickness is kept would compare the value with itself.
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
    // 16777215 is 255 * 65536 + 255 * 256 + 255, which is white. Colour and pattern come with the
    // material, so the layer's drawing changes along with its physical values.
    EXPECT_EQ(after.color, 16777215);
    EXPECT_EQ(after.pattern, 14);
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(editor->Grid()->Text(2, 1).toStdString(), "Lime plaster");
}

TEST_F(LibraryWindows, MaterialWindowClosesWithItsEditorAndKeepsItsFolder) {
    TFormDB_Mat *m = OpenMaterials();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(OpenMaterials(), m) << "one window for the program";
    // The category swatches read as plaster, concrete, boards, brickwork, insulation, wood,
    // membranes and other: the hatchings 5, 3, 22, 12, 18, 25, 28 and 1.
    const int swatches[] = {5, 3, 22, 12, 18, 25, 28, 1};
    // The labels are numbered from 1 and the array from 0, so Img1 is compared with hatching 5 and
    // Img8 with hatching 1.
    for (int i = 0; i < 8; ++i) {
        auto *img = m->findChild<QLabel *>(QString("Img%1").arg(i + 1));
        ASSERT_NE(img, nullptr);
        // Both images are brought to one format first, because QImage compares the format as well
        // as the pixels; equal pictures in different formats would count as unequal.
        EXPECT_EQ(
            img->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
            kvgui::PatternTile(swatches[i]).scaled(20, 20).convertToFormat(QImage::Format_RGB32))
            << i + 1;
    }
    editor->Close();
    // Deferred deletions run when control returns to an event loop, and a test body has none
    // running. Sending them by hand destroys the closed windows now, so that the check of
    // Instance() is meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TFormDB_Mat::Instance(), nullptr);
    EXPECT_EQ(store.ReadString(kv::SetLayerLibPath), kShippedLayerLib);
}

TEST_F(LibraryWindows, MaterialEditSaveWritesTheCategoryFile) {
    const std::string folder = dir.filePath("mats").toStdString() + "/";
    QDir().mkpath(QString::fromStdString(folder));
    // A category file has three head lines and then one material per line, its values separated by
    // tabs and the name last. The three blanks inside "EPS   board" are there on purpose: the
    // table shows one, while the file must keep them.
    WriteFile(QString::fromStdString(folder + "Mat5.dat"),
              "***\r\nCOND\tDENS\tCAP\tUMIN\tUMAX\tMATERIAL\r\n***\r\n"
              "0.035\t20\t1500\t20\t100\tEPS   board\r\n");
    // The setting is replaced before the window is opened, so the window works on this folder and
    // the shipped library files are not written to.
    store.Write(kv::SetLayerLibPath, folder);
    TFormDB_Mat *m = OpenMaterials();
    C<QPushButton>(m, "panel_Btn5")->click();
    auto *grid = C<QTableWidget>(m, "grid_MDB");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(2, 1)->text(), "EPS board");
    C<QToolButton>(m, "btn_EditDB")->click();
    auto *memo = C<QPlainTextEdit>(m, "memoDB");
    EXPECT_FALSE(C<QToolButton>(m, "btn_SaveDB")->isEnabled());
    // The memo takes the material lines without the head. The save puts the three head lines back,
    // drops the empty line in the middle and ends the lines with CR LF, as the bytes checked below
    // show.
    memo->setPlainText("0.035\t20\t1500\t20\t100\tEPS   board\n\n0.040\t30\t1450\t30\t70\tXPS");
    ASSERT_TRUE(C<QToolButton>(m, "btn_SaveDB")->isEnabled());
    // This Yes answers the "Save File Data" box, the one question of a save onto a file that
    // nobody else changed.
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
    // Two head rows and two materials make four: the table was filled again from the saved text,
    // and the edit panel closed by itself.
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_FALSE(C<QWidget>(m, "panel_EditDB")->isVisibleTo(m));
}

// Text typed into a category file is never dropped unasked: the window's close and another
// category's choice ask as every window holding typed changes does (Yes saves, No drops, Cancel
// keeps the window, the category and the text); with nothing typed nothing is asked.
TEST_F(LibraryWindows, MaterialLibraryAsksBeforeTextTypedIntoItsFileWouldGo) {
    const std::string folder = dir.filePath("mats").toStdString() + "/";
    QDir().mkpath(QString::fromStdString(folder));
    const QByteArray head = "***\r\nCOND\tDENS\tCAP\tUMIN\tUMAX\tMATERIAL\r\n***\r\n";
    const QByteArray eps = head + "0.035\t20\t1500\t20\t100\tEPS board\r\n";
    // Mat1.dat must exist because the "category" cases switch to it. Without the file the
    // missing-file messages would be counted along with the question about the typed text.
    WriteFile(QString::fromStdString(folder + "Mat1.dat"),
              head + "0.870\t1800\t1000\t15\t35\tLime plaster\r\n");
    store.Write(kv::SetLayerLibPath, folder);
    const QString file = QString::fromStdString(folder + "Mat5.dat");
    const auto fileText = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The rows with nothing typed carry a Cancel too. If a question were asked by mistake, that
    // answer would keep the window or category, and both the box count and the `stays` check would
    // fail.
    const struct {
        const char *way;
        bool typed;
        kv::MsgAnswer answer;
        // What is left: the window with the text, and the text in the file.
        bool stays, saved;
    } cases[] = {
        {"close", true, kv::MsgAnswer::Cancel, true, false},
        {"close", true, kv::MsgAnswer::No, false, false},
        {"close", true, kv::MsgAnswer::Yes, false, true},
        {"close", false, kv::MsgAnswer::Cancel, false, false},
        {"category", true, kv::MsgAnswer::Cancel, true, false},
        {"category", true, kv::MsgAnswer::No, false, false},
        {"category", true, kv::MsgAnswer::Yes, false, true},
        {"category", false, kv::MsgAnswer::Cancel, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.way) + (c.typed ? ", typed, answer " : ", nothing typed") +
                     std::to_string(static_cast<int>(c.answer)));
        // The file is restored in each round, since the Yes rounds leave the XPS line in it and
        // the `saved` check of the next round looks for exactly that text.
        WriteFile(file, eps);
        // The window may be destroyed within the round. The QPointer turns null when that happens,
        // so the checks below can ask whether the window is still there.
        QPointer<TFormDB_Mat> m = OpenMaterials();
        ASSERT_TRUE(m);
        C<QPushButton>(m, "panel_Btn5")->click();
        C<QToolButton>(m, "btn_EditDB")->click();
        auto *memo = C<QPlainTextEdit>(m, "memoDB");
        const QString typed = "0.035\t20\t1500\t20\t100\tEPS board\n0.040\t30\t1450\t30\t70\tXPS";
        // Put in as a paste puts it (the keys would not type the tab between the values).
        if (c.typed) {
            // Selecting everything first makes the insertion replace the loaded line; otherwise
            // the EPS line would stand in the memo twice and differ from `typed`.
            memo->selectAll();
            memo->insertPlainText(typed);
        }
        ui.Clear();
        ui.Script({c.answer});
        if (std::string(c.way) == "close")
            C<QPushButton>(m, "btnCancel")->click();
        else
            C<QPushButton>(m, "panel_Btn1")->click();
        // A closed window is destroyed here, before `m` is tested, so `open` does not depend on
        // when the deletion would have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ui.Boxes.size(), c.typed ? 1u : 0u);
        if (c.typed && !ui.Boxes.empty()) {
            EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::YesNoCancel);
        }
        const bool open = m && m->isVisible();
        if (std::string(c.way) == "close") {
            EXPECT_EQ(open, c.stays);
        } else {
            // The file name label tells which category is shown: Mat5.dat if the switch was
            // cancelled, another name once panel_Btn1 was allowed to load its own category.
            EXPECT_EQ(C<QLabel>(m, "lb_DBFileName")->text() == "Mat5.dat", c.stays);
        }
        if (c.stays) {
            // `memo` is a plain pointer into the window, so it is read only in the rounds where
            // the window has stayed.
            EXPECT_EQ(memo->toPlainText(), typed);
            EXPECT_TRUE(C<QWidget>(m, "panel_EditDB")->isVisibleTo(m));
        }
        EXPECT_EQ(fileText().contains("XPS"), c.saved);
        if (m && m->isVisible()) {
            // What is still typed goes unsaved with the window.
            if (c.stays)
                ui.Script({kv::MsgAnswer::No});
            // The round closes what is left of its window so that the next one starts with a new
            // one. Only the cancelled rounds still hold typed text, hence the single No scripted
            // just before.
            C<QPushButton>(m, "btnCancel")->click();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LibraryWindows, MaterialFolderWithoutTheFileSaysSoAndAsksForThePath) {
    // The folder is named but not created, so the category button cannot find its file and the
    // path dialog follows.
    store.Write(kv::SetLayerLibPath, dir.filePath("none").toStdString() + "/");
    TFormDB_Mat *m = OpenMaterials();
    ui.ScriptFiles({dir.filePath("x.txt").toStdString()});
    C<QPushButton>(m, "panel_Btn2")->click();
    EXPECT_FALSE(C<QWidget>(m, "panel_MDB")->isVisibleTo(m));
    ASSERT_GE(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Material Library");
    // rfind with position 0 matches at the very start or not at all, so this is a test for the
    // beginning of the text; the file name that follows is left open.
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
    // The layer is selected after the picker has opened: the pattern clicks go to the layer
    // selected at that moment.
    editor->Grid()->SetSelectedLayer(0);
    const int shown = editor->WorkData().iBereich;
    // The lambda returns a fresh copy on each call, so an expectation sees the present state,
    // while `before` keeps the state from ahead of the clicks.
    auto layer = [&] {
        return editor->WorkData().Walls[static_cast<std::size_t>(shown)].Layers[0];
    };
    const TSchicht before = layer();
    // A colour alone changes nothing; the next pattern click carries it.
    TFormLayerColor::ColourDialog() = [](const QColor &) { return QColor(255, 0, 0); };
    // The colour dialog has been replaced by a function that returns red at once, so this click
    // does not wait for a user.
    C<QPushButton>(p, "btn_Color")->click();
    EXPECT_EQ(layer().color, before.color);
    EXPECT_EQ(layer().pattern, before.pattern);
    const struct {
        const char *Button;
        int Pattern;
    } cases[] = {{"btn32", 41}, {"btn_bsClear", 1}, {"btn1", 10}, {"btn_bsDiagCross", 7}};
    // The first click sends pattern 41 with red. The three that follow change the pattern and send
    // the same red again, without the colour being chosen anew.
    for (const auto &c : cases) {
        C<QPushButton>(p, c.Button)->click();
        EXPECT_EQ(layer().pattern, c.Pattern) << c.Button;
        // A TColor keeps red in its lowest byte, so (255, 0, 0) becomes 255 and not 16711680, the
        // value with red in the highest of the three bytes.
        EXPECT_EQ(layer().color, 255) << c.Button; // red as a TColor
        EXPECT_TRUE(C<QPushButton>(p, c.Button)->isChecked());
    }
    EXPECT_EQ(layer().Name, before.Name);
    EXPECT_EQ(layer().d, before.d);
    // The replaced dialog function is static and would outlive the test, so it is emptied again.
    TFormLayerColor::ColourDialog() = {};
}

TEST_F(LibraryWindows, WallLibraryRoofLoadsListGridAndU) {
    Tform_WDB *w = OpenWalls();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Wall Library: " + editor->windowTitle());
    EXPECT_FALSE(C<QLineEdit>(w, "edit_WandName")->isEnabled());
    EXPECT_FALSE(C<QWidget>(w, "panel_LibFunction")->isVisibleTo(w));
    C<QPushButton>(w, "panel_Btn2")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    auto *list = C<QListWidget>(w, "lbox_Waende");
    // The list box mirrors the global WallLibraryEntries, which the category button fills. The
    // tests therefore read expected values from that vector instead of repeating the shipped
    // file's contents.
    ASSERT_EQ(list->count(), static_cast<int>(WallLibraryEntries.size()));
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    const TWandWDB &first = WallLibraryEntries[0];
    EXPECT_EQ(C<QLineEdit>(w, "edit_WandName")->text().toStdString(), first.name);
    // A long name shows from its start; its tooltip holds it whole.
    EXPECT_EQ(C<QLineEdit>(w, "edit_WandName")->cursorPosition(), 0);
    EXPECT_EQ(C<QLineEdit>(w, "edit_WandName")->toolTip().trimmed().toStdString(), first.name);
    auto *grid = C<QTableWidget>(w, "gridSchichten");
    const auto &layers = first.sections[0].Layers;
    // Column 0 holds the row titles and each layer has a column of its own, so a section with
    // three layers makes four columns. Row 1 is the layer's name and row 3 its conductivity.
    ASSERT_EQ(grid->columnCount(), 1 + static_cast<int>(layers.size()));
    EXPECT_EQ(grid->item(0, 1)->text(), " Layer 1");
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), layers[0].Name);
    EXPECT_EQ(grid->item(3, 1)->text().toStdString(), layers[0].Conductivity);
    // U by hand from the entry's own layers.
    long double r = 0.17L;
    // Starting from the surface resistances of 0.17, each layer adds d / Conductivity, and U is
    // the reciprocal of the sum. A single layer of 0.24 and 0.8 would give 1 / (0.17 + 0.3) =
    // 2.13.
    for (const TSchicht &l : layers)
        r += std::stold(l.d) / std::stold(l.Conductivity);
    EXPECT_EQ(C<QLabel>(w, "lb_U")->text(),
              QString("U-Value = %1 [W/m²K]").arg(static_cast<double>(1 / r), 0, 'f', 2));
    EXPECT_TRUE(C<QLabel>(w, "lb_U")->isVisibleTo(w));
    EXPECT_EQ(C<QLabel>(w, "lb_DBFileName")->text(), "Roof.dat");
    EXPECT_TRUE(C<QLabel>(w, "lb_2")->font().bold());
    EXPECT_TRUE(C<QPushButton>(w, "panel_Btn6")->isEnabled());
    // panel_Btn10 saves the library. It is disabled right after loading, and other tests use its
    // state to tell whether the list holds unsaved changes.
    EXPECT_FALSE(C<QPushButton>(w, "panel_Btn10")->isEnabled());
}

// The five function buttons carry their pictures before their captions, each its own; the save
// button's picture is greyed with its button while the library is unchanged.
TEST_F(LibraryWindows, WallLibraryFunctionButtonsCarryTheirPictures) {
    Tform_WDB *w = OpenWalls();
    ASSERT_NE(w, nullptr);
    C<QPushButton>(w, "panel_Btn2")->click();
    std::vector<QImage> pictures;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        // The function buttons follow the five category buttons, so picture k sits on button k +
        // 5: img_1 on panel_Btn6, up to img_5 on the save button, panel_Btn10.
        auto *button = C<QPushButton>(w, ("panel_Btn" + std::to_string(k + 5)).c_str());
        auto *img = button->findChild<QLabel *>(QString("img_%1").arg(k));
        ASSERT_NE(img, nullptr);
        EXPECT_TRUE(img->isVisibleTo(w));
        const QImage shown = img->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, kvgui::NamedPicture(QString("WallLib/img_%1").arg(k))
                             .convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(img->isEnabled(), button->isEnabled());
        pictures.push_back(shown);
    }
    // Each pair is compared once, ten comparisons for five pictures. This catches a picture used
    // twice, which the comparison with its own named picture would let through if two resources
    // were the same.
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << a + 1 << " " << b + 1;
    EXPECT_FALSE(C<QLabel>(w, "img_5")->isEnabled());
}

TEST_F(LibraryWindows, WallLibraryToFormReplacesTheEditorsLayers) {
    Tform_WDB *w = OpenWalls();
    C<QPushButton>(w, "panel_Btn2")->click();
    C<QListWidget>(w, "lbox_Waende")->setCurrentRow(1);
    // The expected entry is copied out of the global list before the transfer, so the comparison
    // does not depend on what the transfer does to that list.
    const TWandWDB entry = WallLibraryEntries[1];
    // A library entry of another section count asks first.
    ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Yes});
    // panel_Btn6 is LIB ---> FORM. The layers must arrive in the editor's working copy, and the
    // last check shows that the editor's grid was redrawn from it too.
    C<QPushButton>(w, "panel_Btn6")->click();
    const auto &walls = editor->WorkData().Walls;
    ASSERT_FALSE(walls.empty());
    ASSERT_EQ(walls[0].Layers.size(), entry.sections[0].Layers.size());
    for (std::size_t k = 0; k < walls[0].Layers.size(); ++k) {
        EXPECT_EQ(walls[0].Layers[k].Name, entry.sections[0].Layers[k].Name);
        EXPECT_EQ(walls[0].Layers[k].d, entry.sections[0].Layers[k].d);
    }
    EXPECT_EQ(editor->Grid()->Text(1, 1).toStdString(), entry.sections[0].Layers[0].Name);
}

// LIB ---> FORM changes the construction only: the name, area and orientation typed and not yet
// taken over stay, and R and U show the library wall's at once (by hand: one layer of 0.24 m with
// conductivity 0.8, R = 0.300 m²K/W, U = 1 / (0.300 + 0.13 + 0.04) = 2.128 W/m²K).
TEST_F(LibraryWindows, WallLibraryToFormKeepsWhatWasTypedAndShowsTheNewRAndU) {
    store.Write(kv::SetWallLibPath, OneEntryFolder());
    // Equal section counts matter here: with another count the transfer would first ask, and the
    // check for no message box would fail.
    ASSERT_EQ(editor->WorkData().Walls.size(), 1u) << "one section, as the entry";
    C<QLineEdit>(editor, "editBTName")->setText("Typed name");
    C<QLineEdit>(editor, "editBereichA")->setText("12.5");
    C<QComboBox>(editor, "comboOrient")->setCurrentIndex(3);
    // The old R text is kept so that the test can tell a refreshed label from one that happened to
    // show the expected value already.
    const QString before = C<QLabel>(editor, "labelRmittel")->text();
    Tform_WDB *w = OpenWalls();
    C<QPushButton>(w, "panel_Btn5")->click();
    ASSERT_EQ(C<QListWidget>(w, "lbox_Waende")->count(), 1);
    ui.Clear();
    C<QPushButton>(w, "panel_Btn6")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(C<QLineEdit>(editor, "editBTName")->text(), "Typed name");
    EXPECT_EQ(C<QLineEdit>(editor, "editBereichA")->text(), "12.5");
    EXPECT_EQ(C<QComboBox>(editor, "comboOrient")->currentIndex(), 3);
    EXPECT_EQ(editor->Grid()->Text(1, 1), "Brick");
    EXPECT_NE(before, C<QLabel>(editor, "labelRmittel")->text());
    // simplified() shrinks runs of blanks, so the comparison does not depend on the padding in the
    // label.
    EXPECT_EQ(C<QLabel>(editor, "labelRmittel")->text().simplified(), "0.300 [m²K/W]");
    EXPECT_EQ(C<QLabel>(editor, "labelUmittel")->text().simplified(), "2.128 [W/m²K]");
    EXPECT_FALSE(C<QPushButton>(editor, "btnUebernehmen")->isHidden());
    // OK takes all of it over together.
    C<QPushButton>(editor, "btnUebernehmen")->click();
    // Up to the OK click these values lived in the form. Now the tree's element holds the typed
    // name, area and orientation together with the library's layer, so the transfer neither
    // overwrote nor lost the pending input.
    EXPECT_EQ(Wall().NAME, "Typed name");
    EXPECT_EQ(Wall().Walls[0].AREA, "12.5");
    EXPECT_EQ(Wall().ORIENT, 3);
    ASSERT_EQ(Wall().Walls[0].Layers.size(), 1u);
    EXPECT_EQ(Wall().Walls[0].Layers[0].Name, "Brick");
}

// At its default size the wall library shows every one of its buttons whole, the library
// functions of a chosen category among them.
TEST_F(LibraryWindows, WallLibraryShowsAllItsButtonsAtItsDefaultSize) {
    Tform_WDB *w = OpenWalls();
    ASSERT_NE(w, nullptr);
    C<QPushButton>(w, "panel_Btn2")->click();
    ASSERT_TRUE(C<QWidget>(w, "panel_LibFunction")->isVisibleTo(w));
    // The function panel has just come into view; processing events lets the layout settle before
    // positions and sizes are measured.
    QApplication::processEvents();
    int shown = 0;
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(w))
            continue;
        // A button's own geometry is relative to the panel it lies in, so its corner is mapped
        // into window coordinates before it is compared with the window's rectangle.
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(w->rect().contains(r)) << b->objectName().toStdString();
        // Lying inside the window is not enough, as a layout can squeeze a button until its
        // caption is cut. The minimum size hint is the room the caption needs.
        EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
        EXPECT_GE(b->height(), b->minimumSizeHint().height()) << b->objectName().toStdString();
        ++shown;
    }
    // The lower bound keeps the test from passing with an empty loop: were the buttons hidden, the
    // checks above would be skipped without a failure.
    EXPECT_GE(shown, 12); // five categories, five functions, close and help
}

// Each category of both libraries, at the window's opening size and large: its table shows its
// titles, units and names whole where the window has room, and a cell cut where room runs out
// tells its whole text as its tooltip.
TEST_F(LibraryWindows, TablesShowTheirTitlesUnitsAndNamesWhole) {
    // Each window is paired with the number of its category buttons, which are named panel_Btn1
    // upwards in both windows.
    const std::pair<QWidget *, int> windows[] = {{OpenMaterials(), 11}, {OpenWalls(), 5}};
    for (const auto &[window, categories] : windows) {
        ASSERT_NE(window, nullptr);
        // A window placed inside a frame takes its size from that frame, so the frame is what gets
        // resized; a window without a parent is resized itself.
        QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
        // The small pass has to come first, because the opening size exists only until the first
        // resize.
        for (const bool large : {false, true}) {
            if (large)
                frame->resize(1400, 900);
            for (int i = 1; i <= categories; ++i) {
                C<QPushButton>(window, QString("panel_Btn%1").arg(i).toUtf8().constData())->click();
                QApplication::processEvents();
                // CutCells returns one text per finding. ADD_FAILURE reports it and goes on, so a
                // single run lists the cut cells of both windows, both sizes and the categories.
                for (const std::string &f : windowwalk::CutCells(window))
                    ADD_FAILURE() << window->objectName().toStdString() << " at " << window->width()
                                  << "x" << window->height() << " category " << i << ": " << f;
                // KV_SCREENSHOT names a folder that takes a picture of each category.
                if (const QString folder = qEnvironmentVariable("KV_SCREENSHOT"); !folder.isEmpty())
                    window->grab().save(QString("%1/%2_%3_%4.png")
                                            .arg(folder, window->objectName())
                                            .arg(window->width())
                                            .arg(i));
            }
        }
    }
}

TEST_F(LibraryWindows, WallLibraryFormToLibThenSaveWritesTheFile) {
    const std::string folder = OneEntryFolder();
    store.Write(kv::SetWallLibPath, folder);
    Tform_WDB *w = OpenWalls();
    C<QPushButton>(w, "panel_Btn5")->click();
    ASSERT_EQ(WallLibraryEntries.size(), 1u);
    EXPECT_EQ(C<QLabel>(w, "lb_U")->text(), "U-Value = 2.13 [W/m²K]"); // 1 / (0.3 + 0.17)
    // panel_Btn7 is the way from the form into the library. The new entry goes to the front and
    // becomes the current one, which pushes "Solid brick" to second place.
    C<QPushButton>(w, "panel_Btn7")->click();
    auto *list = C<QListWidget>(w, "lbox_Waende");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(0)->text().toStdString(), Wall().NAME);
    // The sections are those of the editor's working copy, so what stands in the open form goes
    // into the library.
    EXPECT_EQ(WallLibraryEntries[0].sections.size(), editor->WorkData().Walls.size());
    ASSERT_TRUE(C<QPushButton>(w, "panel_Btn10")->isEnabled());
    // The name typed into the field reaches the entry, the list row and the file; the list's first
    // row is checked after the save.
    C<QLineEdit>(w, "edit_WandName")->setText("My wall");
    C<QPushButton>(w, "panel_Btn10")->click();
    EXPECT_FALSE(C<QPushButton>(w, "panel_Btn10")->isEnabled());
    EXPECT_EQ(list->item(0)->text(), "My wall");
    // The file holds both entries; read back through the library's own reader.
    WallLibraryEntries.clear();
    // The global list has just been emptied, so the two entries found below can only come from the
    // file.
    ASSERT_EQ(kv::LoadWallLibraryFile(folder + "Misc.dat"), kv::WallLibraryLoad::Loaded);
    ASSERT_EQ(WallLibraryEntries.size(), 2u);
    EXPECT_EQ(WallLibraryEntries[0].name, "My wall");
    EXPECT_EQ(WallLibraryEntries[1].name, "Solid brick");
}

TEST_F(LibraryWindows, WallLibraryRefusesToDeleteTheLastEntryAndAsksOnClose) {
    store.Write(kv::SetWallLibPath, OneEntryFolder());
    Tform_WDB *w = OpenWalls();
    C<QPushButton>(w, "panel_Btn5")->click();
    // panel_Btn9 deletes the current entry. With one entry left it refuses with a note, and the
    // list keeps its single element.
    C<QPushButton>(w, "panel_Btn9")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_EQ(ui.Boxes[0].Text, " Can't delete last library element!");
    EXPECT_EQ(WallLibraryEntries.size(), 1u);
    // No marked element: LIB ---> FORMS says so.
    C<QPushButton>(w, "panel_Btn8")->click();
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[1].Title, "ERROR: Wall Library");
    // A changed name makes closing ask; Cancel keeps the window and its marker.
    C<QLineEdit>(w, "edit_WandName")->setText("Renamed");
    ASSERT_TRUE(C<QPushButton>(w, "panel_Btn10")->isEnabled());
    ui.Script({kv::MsgAnswer::Cancel});
    C<QPushButton>(w, "btnCancel")->click();
    ASSERT_EQ(ui.Boxes.size(), 3u);
    EXPECT_EQ(ui.Boxes[2].Title, "WALL LIBRARY");
    // Cancel leaves the same window object in place, and the save button stays enabled, so the
    // renamed entry can still be saved.
    EXPECT_EQ(Tform_WDB::Instance(), w);
    EXPECT_TRUE(C<QPushButton>(w, "panel_Btn10")->isEnabled());
    ui.Script({kv::MsgAnswer::No});
    C<QPushButton>(w, "btnCancel")->click();
    // No deferred deletions are sent ahead of this check, so Instance() has to be empty as soon as
    // the close returns.
    EXPECT_EQ(Tform_WDB::Instance(), nullptr);
}

// A category file that cannot be opened leads to the path dialog; the categories then answer
// again and load from the folder chosen there.
TEST_F(LibraryWindows, WallLibraryLoadsAgainAfterAFolderWithoutFiles) {
    store.Write(kv::SetWallLibPath, dir.filePath("nolib").toStdString() + "/");
    const std::string folder = OneEntryFolder();
    Tform_WDB *w = OpenWalls();
    // The path dialog is answered with a file in a folder that does exist. The first click takes
    // over just the folder of that file and leaves the list empty; the second click loads the
    // category from there.
    ui.ScriptFiles({folder + "Misc.dat"});
    C<QPushButton>(w, "panel_Btn5")->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(C<QListWidget>(w, "lbox_Waende")->count(), 0);
    EXPECT_EQ(w->LibraryFolder(), folder);
    C<QPushButton>(w, "panel_Btn5")->click();
    ASSERT_EQ(C<QListWidget>(w, "lbox_Waende")->count(), 1);
    EXPECT_EQ(WallLibraryEntries[0].name, "Solid brick");
    EXPECT_TRUE(C<QListWidget>(w, "lbox_Waende")->isEnabled());
    EXPECT_TRUE(C<QPushButton>(w, "panel_Btn6")->isEnabled());
}

// The library windows go with the program's end without their own close; the folders chosen in
// them are kept all the same.
TEST_F(LibraryWindows, LibraryFoldersChosenAreKeptAtTheProgramsEnd) {
    // Neither folder is created here: the path of the chosen file, cut after its last slash, is
    // what the windows take over and the settings must keep.
    const QString materials = dir.filePath("materials");
    const QString walls = dir.filePath("walls");
    TFormDB_Mat *m = OpenMaterials();
    ASSERT_NE(m, nullptr);
    ui.ScriptFiles({(materials + "/Mat1.dat").toStdString()});
    // The path label reacts to a click like a button and opens the path dialog, which takes the
    // scripted file as its choice.
    QTest::mouseClick(C<QLabel>(m, "lb_DBPath1"), Qt::LeftButton);
    EXPECT_EQ(m->LibraryFolder(), materials.toStdString() + "/");
    Tform_WDB *w = OpenWalls();
    ASSERT_NE(w, nullptr);
    ui.ScriptFiles({(walls + "/Roof.dat").toStdString()});
    QTest::mouseClick(C<QLabel>(w, "lb_DBPath1"), Qt::LeftButton);
    EXPECT_EQ(w->LibraryFolder(), walls.toStdString() + "/");
    ui.Script({kv::MsgAnswer::No});
    // The main window is closed with both library windows still open. The settings checked next
    // must have been written on this way out.
    ASSERT_TRUE(form->close());
    EXPECT_EQ(store.ReadString(kv::SetLayerLibPath), materials.toStdString() + "/");
    EXPECT_EQ(store.ReadString(kv::SetWallLibPath), walls.toStdString() + "/");
}

// A category file that another writer changed after the window loaded it is written over only
// when the user says so; each answer does what it says, and after the window's own save the next
// save asks nothing.
TEST_F(LibraryWindows, WallLibrarySaveOverAChangedFileAsks) {
    for (const auto &row : maintest::SaveOverAnswers) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        const std::string folder = OneEntryFolder();
        const QString misc = QString::fromStdString(folder + "Misc.dat");
        const QString mine = QString::fromStdString(folder + "Mine.dat");
        // The Save As round creates this file. Removing it first keeps the existence check below
        // true to its own round.
        QFile::remove(mine);
        store.Write(kv::SetWallLibPath, folder);
        Tform_WDB *w = OpenWalls();
        ASSERT_NE(w, nullptr);
        C<QPushButton>(w, "panel_Btn5")->click();
        C<QLineEdit>(w, "edit_WandName")->setText("Renamed");
        QFile theirs(misc);
        ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
        // "Their brick" is as long as "Solid brick", so the changed file has the same size as the
        // loaded one and the change cannot be noticed by size.
        const QByteArray theirBytes = theirs.readAll().replace("Solid brick", "Their brick");
        theirs.close();
        WriteFile(misc, theirBytes);
        ui.Clear();
        ui.Script({row.answer});
        // The file is offered in each round, but only the Save As answer may use it; the existence
        // check below proves that the other answers do not.
        ui.ScriptFiles({mine.toStdString()});
        C<QPushButton>(w, "panel_Btn10")->click();

        ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::OverwriteSaveAsCancel);
        EXPECT_NE(ui.Boxes[0].Text.find(misc.toStdString()), std::string::npos);
        EXPECT_EQ(C<QPushButton>(w, "panel_Btn10")->isEnabled(), !row.saved);
        EXPECT_EQ(C<QListWidget>(w, "lbox_Waende")->item(0)->text(), "Renamed");
        // After Save As the window goes on with the chosen file, so the later save and the reading
        // back use `written` and not the category's own file.
        const QString written = row.answer == kv::MsgAnswer::SaveAs ? mine : misc;
        QFile check(misc);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        // The other writer's bytes must survive both Cancel and Save As unchanged; Overwrite is
        // the one answer that may replace them.
        EXPECT_EQ(check.readAll() == theirBytes, row.answer != kv::MsgAnswer::Overwrite);
        EXPECT_EQ(QFile::exists(mine), row.answer == kv::MsgAnswer::SaveAs);
        if (!row.saved) {
            // Another category asks to save first; cancelled there too, the list stays.
            ui.Clear();
            // Two questions come one after the other: Yes to saving before the switch, then Cancel
            // to writing over the changed file. The second answer must also stop the switch, or
            // the renamed entry would be lost.
            ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Cancel});
            C<QPushButton>(w, "panel_Btn1")->click();
            EXPECT_EQ(ui.Boxes.size(), 2u) << ::testing::PrintToString(ui.Texts());
            EXPECT_EQ(C<QListWidget>(w, "lbox_Waende")->item(0)->text(), "Renamed");
            EXPECT_TRUE(C<QPushButton>(w, "panel_Btn10")->isEnabled());
            EXPECT_EQ(C<QLabel>(w, "lb_DBFileName")->text(), "Misc.dat");
        }
        if (row.saved) {
            EXPECT_EQ(C<QLabel>(w, "lb_DBFileName")->text(), QFileInfo(written).fileName());
            ui.Clear();
            C<QLineEdit>(w, "edit_WandName")->setText("Renamed again");
            // The second save goes to the file this window wrote itself. Its own write must not be
            // taken for another writer's, so no box may appear.
            C<QPushButton>(w, "panel_Btn10")->click();
            EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
            ASSERT_EQ(kv::LoadWallLibraryFile(written.toStdString()), kv::WallLibraryLoad::Loaded);
            EXPECT_EQ(WallLibraryEntries[0].name, "Renamed again");
        }
        ui.Clear();
        // This No is for the cancelled round, whose list still holds the unsaved name. In the
        // saved rounds it stays unused and is removed below, so it cannot answer a question of the
        // next round.
        ui.Script({kv::MsgAnswer::No});
        w->close();
        ASSERT_EQ(Tform_WDB::Instance(), nullptr);
        ui.Answers.clear(); // the close asked nothing when the list was saved
        ui.Files.clear();
    }
}

// The material library's save asks the same question; saved under another name, the window shows
// its category file as the other writer left it, and the typed text is in the file chosen.
TEST_F(LibraryWindows, MaterialLibrarySaveOverAChangedFileAsks) {
    const std::string folder = dir.filePath("mats").toStdString() + "/";
    QDir().mkpath(QString::fromStdString(folder));
    const QString file = QString::fromStdString(folder + "Mat5.dat");
    const QString mine = QString::fromStdString(folder + "Mine.dat");
    const QByteArray header = "***\r\nCOND\tDENS\tCAP\tUMIN\tUMAX\tMATERIAL\r\n***\r\n";
    const QByteArray theirs = header + "0.040\t30\t1450\t30\t70\tTheir XPS\r\n";
    store.Write(kv::SetLayerLibPath, folder);
    const struct {
        kv::MsgAnswer answer;
        const char *fileHolds;
    } rows[] = {{kv::MsgAnswer::Cancel, "Their XPS"},
                {kv::MsgAnswer::Overwrite, "My EPS"},
                {kv::MsgAnswer::SaveAs, "Their XPS"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        QFile::remove(mine);
        // The file is written before the category button is pressed, so the window loads this
        // state. The same button also reloads the window that stays open from the round before.
        WriteFile(file, header + "0.035\t20\t1500\t20\t100\tEPS board\r\n");
        TFormDB_Mat *m = OpenMaterials();
        C<QPushButton>(m, "panel_Btn5")->click();
        C<QToolButton>(m, "btn_EditDB")->click();
        auto *memo = C<QPlainTextEdit>(m, "memoDB");
        memo->setPlainText("0.035\t20\t1500\t20\t100\tMy EPS");
        // This write comes after the window has read the category, which makes it another writer's
        // change in the eyes of the save.
        WriteFile(file, theirs);
        ui.Clear();
        // The first Yes confirms the ordinary save and the second answer goes to the question
        // about the changed file, hence two boxes in each round.
        ui.Script({kv::MsgAnswer::Yes, row.answer});
        ui.ScriptFiles({mine.toStdString()});
        C<QToolButton>(m, "btn_SaveDB")->click();

        ASSERT_EQ(ui.Boxes.size(), 2u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Boxes[1].Buttons, kv::MsgButtons::OverwriteSaveAsCancel);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains(row.fileHolds));
        if (row.answer == kv::MsgAnswer::Cancel) {
            // The typed text stays for another try.
            EXPECT_EQ(memo->toPlainText(), "0.035\t20\t1500\t20\t100\tMy EPS");
            EXPECT_TRUE(C<QToolButton>(m, "btn_SaveDB")->isEnabled());
            EXPECT_FALSE(QFile::exists(mine));
            ui.Script({kv::MsgAnswer::Yes});
            C<QToolButton>(m, "btn_CloseDB")->click();
            continue;
        }
        EXPECT_FALSE(C<QWidget>(m, "panel_EditDB")->isVisibleTo(m));
        if (row.answer == kv::MsgAnswer::SaveAs) {
            QFile chosen(mine);
            ASSERT_TRUE(chosen.open(QIODevice::ReadOnly));
            EXPECT_TRUE(chosen.readAll().contains("My EPS"));
        }
        // After Save As the category file is read again and shows the other writer's material;
        // after Overwrite it holds the typed one.
        const QString shown = row.answer == kv::MsgAnswer::SaveAs ? "Their XPS" : "My EPS";
        EXPECT_EQ(C<QTableWidget>(m, "grid_MDB")->item(2, 1)->text(), shown);
        // What the window saved or read last is no other writer's work.
        ui.Clear();
        C<QToolButton>(m, "btn_EditDB")->click();
        memo->setPlainText("0.035\t20\t1500\t20\t100\tMy EPS again");
        ui.Script({kv::MsgAnswer::Yes});
        C<QToolButton>(m, "btn_SaveDB")->click();
        // A single box means that just the ordinary confirmation came. The window must have noted
        // the file's state after its last save or reading, or the question about a changed file
        // would come up again.
        EXPECT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        QFile again(file);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_TRUE(again.readAll().contains("My EPS again"));
    }
}

TEST_F(LibraryWindows, CalculatorResultToFormWritesTheAreaAndCloses) {
    editor->findChild<QAction *>("mi_Calculator")->trigger();
    Tform_equation *q = Tform_equation::Instance();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "Calculator : Area " + editor->windowTitle());
    auto *input = C<QLineEdit>(q, "edit_Input");
    // The field's own area comes over as the starting equation.
    EXPECT_EQ(input->text(), C<QLineEdit>(editor, "editBereichA")->text());
    EXPECT_FALSE(C<QPushButton>(q, "btn_EnterResult")->isEnabled());
    C<QPushButton>(q, "btn_CLR")->click();
    // The operator key puts a blank on both sides of its sign, so these six keys make "12.5 * 2",
    // and the result is shown with two decimals as 25.00.
    for (const char *k : {"btn_1", "btn_2", "btn_punkt", "btn_5", "btn_mult", "btn_2"})
        C<QPushButton>(q, k)->click();
    EXPECT_EQ(input->text(), "12.5 * 2");
    C<QPushButton>(q, "btn_istgleich")->click();
    EXPECT_EQ(C<QLabel>(q, "lb_Result")->text(), "25.00");
    ASSERT_TRUE(C<QPushButton>(q, "btn_EnterResult")->isEnabled());
    // STO 3 keeps the value for a later window.
    C<QPushButton>(q, "btn_STO")->click();
    // STO waits for a digit key, which here names the memory place and is not typed into the
    // equation. RCL below takes its digit the same way.
    C<QPushButton>(q, "btn_3")->click();
    EXPECT_EQ(kv::CalculatorMemory[3], "25.00");
    EXPECT_EQ(C<QPlainTextEdit>(q, "memo_Mem")->toPlainText(), "MEM 3: 25.00");
    C<QPushButton>(q, "btn_RCL")->click();
    C<QPushButton>(q, "btn_3")->click();
    C<QPushButton>(q, "btn_istgleich")->click();
    C<QPushButton>(q, "btn_EnterResult")->click();
    // The recalled 25.00, evaluated and entered, lands in the editor's area field. The deferred
    // deletion sent next shows that entering the result also closed the calculator.
    EXPECT_EQ(C<QLineEdit>(editor, "editBereichA")->text(), "25.00");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tform_equation::Instance(), nullptr);
    // The memory is global and outlives the calculator window, so it is emptied for the tests that
    // come after.
    kv::CalculatorMemory = {};
}

TEST_F(LibraryWindows, CalculatorGeometryPanelAddsAShapeToTheEquation) {
    editor->findChild<QAction *>("mi_Calculator")->trigger();
    Tform_equation *q = Tform_equation::Instance();
    ASSERT_NE(q, nullptr);
    C<QPushButton>(q, "btn_CLR")->click();
    C<QPushButton>(q, "btn_GeoOpen")->click();
    ASSERT_TRUE(C<QWidget>(q, "panel_Geo")->isVisibleTo(q));
    EXPECT_EQ(C<QLabel>(q, "Panel1")->text(), "GEOMETRY - CALCULATOR");
    // While the geometry panel is open the operator keys are off, because the keypad then fills
    // the dimension fields and not the equation.
    EXPECT_FALSE(C<QPushButton>(q, "btn_plus")->isEnabled());
    EXPECT_EQ(C<QLabel>(q, "lb_Geomety")->text(), "circular arc");
    // The arc needs two dimensions, radius and angle, so the third field is disabled.
    EXPECT_FALSE(C<QLineEdit>(q, "edit_c")->isEnabled());
    // The arc of r 2 and 90 degrees: the keypad fills the focused dimension field.
    C<QPushButton>(q, "btn_2")->click();
    C<QLineEdit>(q, "edit_b")->setFocus();
    // The letter in the middle is typed on purpose: the field refuses it and keeps 90. The 2
    // pressed before went into edit_a without that field being focused first.
    QTest::keyClicks(C<QLineEdit>(q, "edit_b"), "9x0");
    EXPECT_EQ(C<QLineEdit>(q, "edit_a")->text(), "2");
    EXPECT_EQ(C<QLineEdit>(q, "edit_b")->text(), "90");
    C<QPushButton>(q, "btn_CalcGeo")->click();
    // The arc's length is 2 * π * 90 / 180 = 3.14.
    EXPECT_EQ(C<QLabel>(q, "lb_GeoResult")->text(), "3.14");
    C<QPushButton>(q, "btn_UseGeo")->click();
    // The equation was cleared before, and the shape's value is still appended with its plus sign,
    // ready to follow an earlier term.
    EXPECT_EQ(C<QLineEdit>(q, "edit_Input")->text(), " + 3.14");
    // Trapezium 2, 3, 4 in the area library; an empty dimension gives no value.
    C<QPushButton>(q, "btn_GeoA")->click();
    C<QSpinBox>(q, "UpDownGeo")->setValue(3);
    EXPECT_EQ(C<QLabel>(q, "lb_Geomety")->text(), "trapezium");
    C<QLineEdit>(q, "edit_a")->setText("2");
    C<QLineEdit>(q, "edit_b")->setText("3");
    C<QLineEdit>(q, "edit_c")->clear();
    C<QPushButton>(q, "btn_CalcGeo")->click();
    EXPECT_EQ(C<QLabel>(q, "lb_GeoResult")->text(), " ??? ");
    EXPECT_FALSE(C<QPushButton>(q, "btn_UseGeo")->isEnabled());
    C<QLineEdit>(q, "edit_c")->setText("4");
    C<QPushButton>(q, "btn_CalcGeo")->click();
    // Fields a and c are the parallel sides and b is the height: (2 + 4) / 2 * 3 = 9.00. Taking a
    // and b as the sides would give 10.00.
    EXPECT_EQ(C<QLabel>(q, "lb_GeoResult")->text(), "9.00");
    // The volume selector stops at its fifth shape.
    C<QPushButton>(q, "btn_GeoV")->click();
    // The spin box limits a value to its range, so 6 ends at the last shape, the spherical zone,
    // instead of leaving the selector without one.
    C<QSpinBox>(q, "UpDownGeo")->setValue(6);
    EXPECT_EQ(C<QLabel>(q, "lb_Geomety")->text(), "spherical zone");
    // Closing the editor closes its calculator.
    editor->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tform_equation::Instance(), nullptr);
}

TEST_F(LibraryWindows, WallLibraryToMarkedFormsSkipsLockedElements) {
    ASSERT_GE(folder->Count(), 3u);
    auto element = [&](std::size_t i) -> TBTopak & {
        return *dynamic_cast<TBTopak *>(NodeElement(folder->Item(i)));
    };
    // Item 1 is marked and free, item 2 marked and locked. The element open in the editor is item
    // 0 and takes no part in this transfer.
    element(1).SetMark();
    element(2).SetMark();
    element(2).Lock();
    // The locked element's walls are copied before the transfer, as the later comparison needs the
    // state from before it.
    const std::vector<TWand> lockedBefore = element(2).Walls;
    Tform_WDB *w = OpenWalls();
    C<QPushButton>(w, "panel_Btn2")->click();
    const TWandWDB entry = WallLibraryEntries[0];
    ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Yes});
    C<QPushButton>(w, "panel_Btn8")->click();
    // No "nothing marked" box: both marked siblings were counted.
    for (const auto &b : ui.Boxes)
        EXPECT_NE(b.Title, "ERROR: Wall Library") << b.Text;
    // Each layer is reduced to its name and d, such as "Brick/0.24", so a wall's layers can be
    // compared in order and a failure prints readable text.
    auto names = [](const TWand &w) {
        std::vector<std::string> n;
        for (const TSchicht &l : w.Layers)
            n.push_back(l.Name + "/" + l.d);
        return n;
    };
    // If the locked element already had the library's layers, the check that it was left alone
    // would prove nothing.
    ASSERT_NE(names(lockedBefore[0]), names(entry.sections[0])) << "the fixture must differ";
    EXPECT_EQ(names(element(1).Walls[0]), names(entry.sections[0]));
    // Taking the layers over clears the mark. The locked element keeps both its layers and its
    // mark, so it still shows as not yet done.
    EXPECT_FALSE(element(1).IsMarked());
    EXPECT_EQ(names(element(2).Walls[0]), names(lockedBefore[0]));
    EXPECT_TRUE(element(2).IsMarked());
}

// The library's take into the marked siblings clears their marks: the open editor's transfer
// button goes out of view at once.
TEST_F(LibraryWindows, WallLibraryToMarkedFormsHidesTheEditorsTransferButton) {
    ASSERT_GE(folder->Count(), 2u);
    QPushButton *transfer = C<QPushButton>(editor, "btnUebernehmenAll");
    EXPECT_FALSE(transfer->isVisibleTo(editor));
    // No repeating timer may be running in the editor, so the button's later changes must come
    // from the marking itself and not from a regular look at the tree.
    for (const QTimer *t : editor->findChildren<QTimer *>())
        EXPECT_FALSE(t->isActive() && !t->isSingleShot()) << t->objectName().toStdString();
    // The sibling is marked through the tree's menu and not by SetMark, so the open editor hears
    // of it as it would from a user; the events are then processed before the button is looked at.
    Tree()->SelectNode(folder->Item(1));
    Tree()->findChild<QAction *>("mnu_Mark")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(transfer->isVisibleTo(editor));
    Tform_WDB *w = OpenWalls();
    C<QPushButton>(w, "panel_Btn2")->click();
    ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Yes});
    C<QPushButton>(w, "panel_Btn8")->click();
    QCoreApplication::processEvents();
    // The mark is checked apart from the button, so a failure tells whether the transfer left the
    // mark standing or the editor missed the change.
    EXPECT_FALSE(NodeElement(folder->Item(1))->IsMarked());
    EXPECT_FALSE(transfer->isVisibleTo(editor));
}

} // namespace

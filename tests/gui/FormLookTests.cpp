// The look an editor takes from the main window's colour settings, seen in the pixels of an
// inner element's editor drawn offscreen.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "MainTestFixture.h"
#include "core/shell/MainShared.h"
#include "core/tree/NodeDescr.h"
#include "gui/FormLook.h"
#include "gui/inner/InnenBTForm.h"
#include "gui/resources/Pictures.h"

using maintest::MainFixture;

namespace {

// Sets known colours in the shared settings, opens a project and an inner element's editor through
// the tree, then compares what the editor draws with those colours. The settings are global, so a
// copy is taken while the fixture is constructed, before SetUp overwrites them, and TearDown puts
// it back. The colours must be in place before the double click that opens the editor. The last
// test needs only the colours and calls the button marking directly.
struct FormLook : MainFixture {
    TForm_InnenBT *editor = nullptr;
    kv::MainShared saved = kv::Shared();

    void SetUp() override {
        MainFixture::SetUp();
        RegisterInnenBTForm();
        kv::Shared().panel_FormColor = kvgui::SettingValue(QColor(250, 240, 200));
        kv::Shared().panel_FormBottomColor = kvgui::SettingValue(QColor(10, 90, 30));
        kv::Shared().panel_TabColor = kvgui::SettingValue(QColor(154, 166, 190));
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
            (std::filesystem::path(KV_TEST_DATA) / "engine/box.kvd").string())));
        kv::TreeNode *folder = nullptr;
        // The folder check in the condition keeps the first match; later folders are passed over.
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!folder && dynamic_cast<TData_SpBT *>(NodeElement(n)))
                folder = n;
        ASSERT_NE(folder, nullptr);
        TTextList block;
        TData_InnenBT().WriteToList(block, 0);
        // The paste is given the element's text without the first line that WriteToList puts out.
        block.erase(block.begin());
        TData_InnenBT().PasteFromList("", folder, block);
        kv::TreeNode *node = folder->Item(0);
        Tree()->Commands().TVDblClick(node);
        // A cast of null gives null, so a missing editor or one of another class both end at the
        // assertion below.
        editor =
            dynamic_cast<TForm_InnenBT *>(dynamic_cast<TEditorBase *>(NodeElement(node)->Editor));
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        // The form goes first, while the editor factory and the changed settings are still in
        // place.
        form.reset();
        kv::RegisterEditorFactory(InnenBTEditorClass, {});
        kv::Shared() = saved;
        MainFixture::TearDown();
    }
    static QColor Inside(QWidget *w, const QRect &r) {
        const QImage image = w->grab().toImage();
        // QRect's right and bottom are the last pixels inside: a tab 80 wide at 0 has right 79, so
        // column 77 is read, near the corner and away from a centred label.
        return image.pixelColor(r.right() - 2, r.bottom() - 2);
    }
};

TEST_F(FormLook, EditorTakesTheMainWindowsColoursAndDrawsItsTabsFlat) {
    auto *pages = editor->findChild<QTabWidget *>("PageControl1");
    ASSERT_NE(pages, nullptr);
    ASSERT_GE(pages->count(), 2);
    QTabBar *bar = pages->tabBar();
    bar->resize(bar->sizeHint());
    // Chosen explicitly, so the result does not depend on the page the editor opened with.
    pages->setCurrentIndex(0);
    EXPECT_EQ(Inside(bar, bar->tabRect(0)), QColor(154, 166, 190));
    EXPECT_EQ(Inside(bar, bar->tabRect(1)), QColor(250, 240, 200));
    // The other page becomes active: the fill follows it.
    pages->setCurrentIndex(1);
    EXPECT_EQ(Inside(bar, bar->tabRect(1)), QColor(154, 166, 190));
    EXPECT_EQ(Inside(bar, bar->tabRect(0)), QColor(250, 240, 200));

    EXPECT_EQ(editor->palette().color(QPalette::Window), QColor(250, 240, 200));
    auto *bottom = editor->findChild<QWidget *>("panel_Bottom");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->palette().color(QPalette::Window), QColor(10, 90, 30));
}

TEST_F(FormLook, ResultButtonsCarryTheMainWindowsPictures) {
    const std::pair<const char *, const char *> buttons[] = {
        {"bt_Result1", "bt_Chart1"}, {"bt_Result2", "bt_Table"}, {"bt_Result3", "bt_TLayer"}};
    for (const auto &[name, picture] : buttons) {
        SCOPED_TRACE(name);
        auto *b = editor->findChild<QPushButton *>(name);
        ASSERT_NE(b, nullptr);
        const QImage expected = kvgui::NamedPicture(picture);
        // QImage equality also compares size and format, so the icon is drawn at the picture's
        // size and converted to its format first.
        const QImage shown =
            b->icon().pixmap(expected.size()).toImage().convertToFormat(expected.format());
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(FormLook, OnlyTheShownViewsButtonIsMarked) {
    QPushButton a, b;
    kvgui::MarkViewButtons({&a, &b}, &b);
    EXPECT_EQ(kvgui::ButtonColour(&b), kvgui::SettingColour(kv::Shared().ActiveBtnCol));
    EXPECT_EQ(kvgui::ButtonColour(&a), QColor(250, 240, 200));
    // The second call must also take the mark off b, which the first call gave it.
    kvgui::MarkViewButtons({&a, &b}, &a);
    // SetUp leaves ActiveBtnCol alone, so this green is the value the settings already held.
    EXPECT_EQ(kvgui::ButtonColour(&a), QColor(0, 255, 0));
    EXPECT_EQ(kvgui::ButtonColour(&b), QColor(250, 240, 200));
}

} // namespace

// The main window driven as a new user drives it into faults: failed opens, damaged files,
// stopped runs, missing climate. Every test goes through the real main window and answers its
// boxes through the scripted port.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextStream>

#include "MainTestFixture.h"
#include "core/platform/MessageList.h"
#include "core/tree/Reader.h"

using maintest::MainFixture;

namespace {

QByteArray FixtureLines(int count) {
    QFile f(QString(KV_TEST_DATA) + "/project/allkinds.kvd");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray out;
    for (int i = 0; i < count && !f.atEnd(); ++i)
        out += f.readLine();
    return out;
}

struct FailedOpen {
    const char *name;
    QByteArray content; // empty with missing set: no file at all
    bool missing;
    const char *says; // the error box names the file and says this
};

} // namespace

// A failed Open after edits answered "No" to "Save Project ?": the edited project, its
// modified mark, its editor and its message list stay, and it stays the program's project.
TEST_F(MainFixture, AFailedOpenKeepsTheOpenProjectWithItsEditsAndWindows) {
    Click("btn_New");
    TFElementeTree *before = Tree();
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    Tree()->SelectNode(root->Item(0));
    Trigger("mnu_Duplicate");
    Tree()->Commands().OpenNodeDialog(root); // the project window
    const std::vector<std::string> texts = TreeTexts();
    const int windows = static_cast<int>(form->mdiArea()->subWindowList().size());
    ASSERT_EQ(windows, 2);
    AddMessage(kv::MessageKindWarning, "typed before the open");

    const FailedOpen cases[] = {
        {"damaged header", "BEGIN SOMETHING\r\n", false, "(SOMETHING)"},
        {"no such file", "", true, "Can not open chossen file"},
        {"ends inside a wall", FixtureLines(102), false, "block OBJ_WALL begun at line 100"},
        {"empty file", "", false, "before the block PROJECT is complete !"},
    };
    for (const FailedOpen &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString("%1.kvd").arg(c.name).replace(' ', '_'));
        if (!c.missing)
            WriteFile(file, c.content);
        ui.Clear();
        ui.Script({kv::MsgAnswer::No});
        ui.ScriptFiles({file.toStdString()});
        Click("bt_Open");

        ASSERT_EQ(ui.Boxes.size(), 2u);
        EXPECT_EQ(ui.Boxes[0].Text, "Save Project ?");
        EXPECT_EQ(ui.Boxes[1].Title, "ERROR: Open Project");
        EXPECT_NE(ui.Boxes[1].Text.find(file.toStdString()), std::string::npos);
        EXPECT_NE(ui.Boxes[1].Text.find(c.says), std::string::npos) << ui.Boxes[1].Text;

        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(TreeTexts(), texts);
        EXPECT_TRUE(Tree()->Commands().Modified());
        EXPECT_TRUE(form->btn_Save->isVisible());
        EXPECT_EQ(static_cast<int>(form->mdiArea()->subWindowList().size()), windows);
        EXPECT_NE(NodeElement(root)->Editor, nullptr);
        EXPECT_EQ(kv::CurrentProjectTree(), &Tree()->Tree());
        EXPECT_EQ(kv::TreeMessageList(), &Tree()->Commands().Messages());
        EXPECT_EQ(Tree()->Commands().Messages().Texts().back(), "typed before the open");
        EXPECT_EQ(ReaderFileName, "");
    }
    // The kept project still works and still saves.
    Tree()->SelectNode(root->Item(0));
    Trigger("mnu_Duplicate");
    EXPECT_EQ(root->Count(), 3u);
    const QString saved = dir.filePath("kept.kvd");
    ui.ScriptFiles({saved.toStdString()});
    ui.Script({kv::MsgAnswer::Yes}); // take over the project window's data, if asked
    Click("btn_SaveAs");
    EXPECT_TRUE(QFileInfo::exists(saved));
}

// A file that ends early names the file, the line it ends after and the block still open.
TEST_F(MainFixture, AFileThatEndsEarlyNamesTheBlockAndTheLine) {
    struct Case {
        int lines;
        const char *says;
    } cases[] = {
        {0, "the file ends after line 0, before the block PROJECT is complete !"},
        {10, "the file ends after line 10, before the block PROJECT begun at line 1 is complete !"},
        {97, "the file ends after line 97, before the block OPAK_ELEMENT begun at line 94 is "
             "complete !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        const QString file = dir.filePath(QString("cut%1.kvd").arg(c.lines));
        WriteFile(file, FixtureLines(c.lines));
        ui.Clear();
        EXPECT_FALSE(form->OpenProjectFile(file));
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Open Project");
        EXPECT_EQ(ui.Boxes[0].Icon, kv::MsgIcon::Error);
        EXPECT_EQ(ui.Boxes[0].Text, "In File  \r\n\n" + file.toStdString() + "\r\n\n" + c.says);
        EXPECT_EQ(Tree(), nullptr);
    }
}

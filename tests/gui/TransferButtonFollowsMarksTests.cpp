// The transfer-to-marked button of every editor that has one, through the main window and the
// tree window's own commands: it follows a sibling's mark as soon as the tree reports it, without
// any clock, and the editor keeps no repeating timer.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/tree/NodeDescr.h"

namespace {

struct TransferButton : windowwalk::EveryWindow {
    void Command(kv::TreeNode *node, const char *action) {
        Tree()->SelectNode(node);
        Tree()->findChild<QAction *>(action)->trigger();
    }
    // The node of `kind` that is not among `before`.
    kv::TreeNode *Added(const std::type_info &kind, const std::vector<kv::TreeNode *> &before) {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (TTreeElement *e = NodeElement(n);
                e && typeid(*e) == kind &&
                std::find(before.begin(), before.end(), n) == before.end())
                return n;
        return nullptr;
    }
    static int RepeatingTimers(QWidget *editor) {
        int count = 0;
        for (QTimer *t : editor->findChildren<QTimer *>())
            count += t->isActive() && !t->isSingleShot() && t->interval() > 0;
        return count;
    }
};

TEST_F(TransferButton, FollowsASiblingsMarkAtOnceInEveryEditorThatHasOne) {
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/variant/everykind.kvd"));
    // The editors with a transfer button, each by the button's name.
    struct Case {
        const char *editor, *button;
    };
    const Case cases[] = {
        {"TFormVarBTopak", "btnUebernehmenAll"}, {"TFormVarBTtrans", "btnUebernehmenAll"},
        {"TForm_ErdBT", "btnUebernehmenAll"},    {"TForm_InnenBT", "btnUebernehmenAll"},
        {"TFormBTAdj", "btnUebernehmenAll"},     {"TFormWinAdj", "btnUebernehmenAllgData"}};
    int seen = 0;
    ForEachWindowNode([&](kv::TreeNode *node, TEditorBase *editor) {
        const Case *c = nullptr;
        for (const Case &k : cases)
            if (editor->objectName() == k.editor)
                c = &k;
        if (!c)
            return;
        ++seen;
        SCOPED_TRACE(c->editor);
        auto *button = editor->findChild<QPushButton *>(c->button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(RepeatingTimers(editor), 0);
        EXPECT_FALSE(button->isVisibleTo(editor));

        // A sibling of the same kind, duplicated by the tree window.
        const TTreeElement &element = *NodeElement(node);
        const std::type_info &kind = typeid(element);
        const std::vector<kv::TreeNode *> before = Tree()->Tree().AllNodes();
        Command(node, "mnu_Duplicate");
        kv::TreeNode *sibling = Added(kind, before);
        ASSERT_NE(sibling, nullptr);
        QCoreApplication::processEvents();
        EXPECT_FALSE(button->isVisibleTo(editor));

        Command(sibling, "mnu_Mark");
        QCoreApplication::processEvents();
        EXPECT_TRUE(button->isVisibleTo(editor));
        // The marked sibling deleted.
        Command(sibling, "mnu_Delete");
        QCoreApplication::processEvents();
        EXPECT_FALSE(button->isVisibleTo(editor));
        EXPECT_EQ(RepeatingTimers(editor), 0);
        ui.Clear();
    });
    EXPECT_EQ(seen, 6);
}

} // namespace

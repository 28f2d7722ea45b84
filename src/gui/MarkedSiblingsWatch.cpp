/*
 * Shows or hides an editor's button by asking `anyMarked_` at construction and after tree notices,
 * touching the tree only while its window exists.
 */
#include "gui/MarkedSiblingsWatch.h"

#include <QWidget>

#include "gui/EditorBase.h"
#include "gui/TreeWindow.h"

TMarkedSiblingsWatch::TMarkedSiblingsWatch(TEditorBase *editor, QWidget *button,
                                           std::function<bool()> anyMarked)
    : QObject(editor), editor_(editor), button_(button), anyMarked_(std::move(anyMarked)),
      treeWindow_(editor->Owner()) {
    tree_ = editor->Node() ? editor->Node()->Tree() : nullptr;
    // Only the window's own tree is observed: the guarded window pointer says nothing about
    // another tree's lifetime.
    if (tree_ && treeWindow_ && &treeWindow_->Tree() == tree_)
        tree_->AddObserver(this);
    else
        tree_ = nullptr;
    Look();
}

TMarkedSiblingsWatch::~TMarkedSiblingsWatch() {
    if (tree_ && treeWindow_)
        tree_->RemoveObserver(this);
}

void TMarkedSiblingsWatch::NodeRemoving(kv::TreeNode *) {
    // The node is still there: the look comes once it has gone.
    if (tree_->Updating() || lookQueued_)
        return;
    // Removals before the queued look share it; the flag falls before the look, so later ones
    // queue anew.
    lookQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            lookQueued_ = false;
            Look();
        },
        Qt::QueuedConnection);
}

void TMarkedSiblingsWatch::Changed() {
    if (!tree_ || !tree_->Updating())
        Look();
}

void TMarkedSiblingsWatch::Look() {
    // A closed editor has let its element go, and its node may be gone.
    if (!editor_->Element() || !editor_->Node())
        return;
    button_->setVisible(anyMarked_());
}

void NoticeMarkChanges(kv::ProjectTree *tree) {
    if (!tree)
        return;
    // The empty batch changes no node; its end makes the observers look.
    tree->BeginUpdate();
    tree->EndUpdate();
}

#pragma once
#include <functional>

#include <QObject>
#include <QPointer>

#include "core/platform/TreeNode.h"

class QWidget;
class TEditorBase;
class TFElementeTree;

// Keeps an editor's transfer-to-marked button in view exactly while `anyMarked` holds. It looks
// once when built and again on each change the project tree reports (a mark set or cleared, a
// node added or removed, the tree emptied); during the tree's batch update it waits for the end.
// A child of the editor: it stops looking when the editor lets its element go, and leaves the
// tree's observers when the editor is deleted.
class TMarkedSiblingsWatch : public QObject, public kv::TreeObserver {
public:
    TMarkedSiblingsWatch(TEditorBase *editor, QWidget *button, std::function<bool()> anyMarked);
    ~TMarkedSiblingsWatch() override;

    void NodeAdded(kv::TreeNode *) override { Changed(); }
    void NodeRemoving(kv::TreeNode *node) override;
    void NodeChanged(kv::TreeNode *) override { Changed(); }
    void Cleared() override { Changed(); }
    void EndUpdate() override { Look(); }
    void ModifiedChanged(bool) override { Changed(); }

private:
    void Changed();
    void Look();

    TEditorBase *editor_;
    QWidget *button_;
    std::function<bool()> anyMarked_;
    kv::ProjectTree *tree_ = nullptr;
    // The tree lives as long as its window.
    QPointer<TFElementeTree> treeWindow_;
    bool lookQueued_ = false;
};

// After marks were set or cleared in `tree`: its observers look again.
void NoticeMarkChanges(kv::ProjectTree *tree);

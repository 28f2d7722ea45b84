/*
 * Gives the tree tests an element and an editor that record calls in public counters, and a helper
 * that hangs such an element into a tree. The helper links both ways: the node's record owns the
 * element, and the element keeps a plain pointer to its node, from which Service starts.
 */
#pragma once
// A small element kind for the tests of the tree protocol: it follows the service pattern every
// kind follows and counts what is done to it.
#include <string>

#include "core/platform/EditorWindow.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/TreeElement.h"

namespace treetest {

// Shared by pointer, so it must outlive the elements that count into it.
struct Counters {
    int Destroyed = 0;
};

class FakeEditor : public kv::IEditorWindow {
public:
    std::string ClassName() const override { return "TFormTest"; }
    std::string Caption() const override { return "Test"; }
    bool IsModified() const override { return false; }
    void BringToFront() override {}
    // Counts without destroying anything, so a test can keep the editor on its stack.
    void Close() override { ++Closed; }
    void RefreshData() override {}
    bool TakeOver() override { return true; }
    int Closed = 0;
};

class TestElement : public TTreeElement {
public:
    explicit TestElement(std::string name = "E", Counters *counters = nullptr)
        : Name(std::move(name)), counters_(counters) {}
    ~TestElement() override {
        if (counters_)
            ++counters_->Destroyed;
    }
    void ClassHook(void *) override {}
    // Requests of another kind are ignored. The walk starts at OwnNode, which therefore has to be
    // set first.
    void Service(TServiceRequest &request) override {
        if (request.Kind == 3)
            HandleService(OwnNode, request);
    }
    std::string GetName() override { return Name; }
    // Counts the call even with no editor open. Clearing the pointer keeps a second call from
    // closing the window again.
    void CloseForm() override {
        ++CloseFormCalls;
        if (Editor) {
            Editor->Close();
            Editor = nullptr;
        }
    }
    void ChildrenChanged() override { ++ChildrenChangedCalls; }
    void Calculate(kv::TreeNode *node) override {
        ++CalculateCalls;
        CalculateChildren(node);
    }
    // Depth goes on unchanged because WriteChildren adds the level. The using-declaration below
    // keeps the base overloads visible, which this one would hide.
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override {
        list.push_back(std::string(static_cast<std::size_t>(depth), '>') + Name);
        WriteChildren(node, list, depth);
    }
    using TTreeElement::WriteToList;

    std::string Name;
    kv::TreeNode *OwnNode = nullptr;
    int CloseFormCalls = 0;
    int ChildrenChangedCalls = 0;
    int CalculateCalls = 0;

private:
    Counters *counters_;
};

// Adds a node with a record carrying a TestElement whose images are `image`.
inline TestElement *AddElementNode(kv::ProjectTree &tree, kv::TreeNode *parent,
                                   const std::string &name, int image = 4,
                                   Counters *counters = nullptr) {
    kv::TreeNode *node = tree.AddChild(parent, name);
    auto element = std::make_unique<TestElement>(name, counters);
    // Taken before the element moves into the record; it stays valid as long as the node keeps
    // that record.
    TestElement *e = element.get();
    e->OwnNode = node;
    e->ImageIndex = image;
    e->SelectedIndex = image + 100;
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = 200;
    record->ElementMark = 1;
    record->Element = std::move(element);
    node->SetData(std::move(record));
    // The node starts with the element's own images, for example 4 and 104, so a different number
    // later comes from a change of state.
    node->SetImageIndex(image);
    node->SetSelectedIndex(image + 100);
    return e;
}

} // namespace treetest

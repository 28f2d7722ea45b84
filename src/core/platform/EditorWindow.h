#pragma once
#include <functional>
#include <string>

class TTreeElement;
class TFElementeTree;

namespace kv {

class TreeNode;

// What the core needs of an element's open editor window. The window belongs to the GUI (the
// tree window owns it); the element only keeps a pointer while it is open.
class IEditorWindow {
public:
    virtual ~IEditorWindow() = default;
    // The editor's class name ("TFormProject", "TForm_Zone", ...); DialogGood compares it.
    virtual std::string ClassName() const = 0;
    virtual std::string Caption() const = 0;
    // True while the window holds changes not taken over.
    virtual bool IsModified() const = 0;
    virtual void BringToFront() = 0;
    // Closes without asking about changes not taken over.
    virtual void Close() = 0;
    // Shows the element's data again.
    virtual void RefreshData() = 0;
    // Takes the window's data over into the element (the OK button); false when the input is
    // invalid and nothing was taken over.
    virtual bool TakeOver() = 0;
    // The element has just taken the window's data over: from here on the window holds no
    // changes, so the recalculation the take-over starts does not warn of them.
    virtual void DataTakenOver() {}
};

// Makes the editor window of one editor class for an element on a node; nullptr when it makes
// none. The GUI registers one per editor class at start.
using EditorFactory =
    std::function<IEditorWindow *(TFElementeTree *owner, TTreeElement &element, TreeNode *node)>;

// Registers (or replaces, or with an empty factory removes) the factory of an editor class.
void RegisterEditorFactory(const std::string &editorClass, EditorFactory factory);
bool HasEditorFactory(const std::string &editorClass);
// Asks the registered factory; without one (headless) there is no window.
IEditorWindow *MakeEditorWindow(const std::string &editorClass, TFElementeTree *owner,
                                TTreeElement &element, TreeNode *node);

} // namespace kv

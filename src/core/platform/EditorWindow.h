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
    // The element is about to be taken from the window by a command other than the window's
    // close (a lock closes its editors): a window holding typed changes asks as its close does
    // whether to take them over, and takes them over on Yes. False when the window is to stay
    // as it is: the user cancelled, or the take-over refused the input.
    virtual bool MayLetGo() { return true; }
    // Shows the element's data again.
    virtual void RefreshData() = 0;
    // Takes the window's data over into the element (the OK button); false when the input is
    // invalid and nothing was taken over.
    virtual bool TakeOver() = 0;
    // The element has just taken the window's data over: from here on the window holds no
    // changes, so the recalculation the take-over starts does not warn of them.
    virtual void DataTakenOver() {}
    // A refresh begun while a PiecedRefresh lived may have left the long parts of its work (a walk
    // of a year of steps) for later: does the next of them; false when none was left. Whoever
    // began the refresh calls it until false, and may let the user's events through between the
    // calls (the window may close meanwhile: it is then no longer the element's editor).
    virtual bool NextRefreshPiece() { return false; }
};

// While one lives, a window asked to show a pass's results may leave the long parts of its work
// for NextRefreshPiece; outside it every refresh is done whole before it returns. It is held only
// around the call that begins the refresh, never while events are let through.
class PiecedRefresh {
public:
    PiecedRefresh();
    ~PiecedRefresh();
    PiecedRefresh(const PiecedRefresh &) = delete;
    PiecedRefresh &operator=(const PiecedRefresh &) = delete;

private:
    bool previous_;
};

// True while a PiecedRefresh lives.
bool RefreshInPieces();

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

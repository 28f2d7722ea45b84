/*
 * Keeps two pieces of process-wide state: the flag that PiecedRefresh sets for its lifetime, and
 * the table of editor factories by class name.
 */
#include "core/platform/EditorWindow.h"

#include <map>

namespace kv {

namespace {
bool inPieces = false;

// Built on first use, so a registration during static initialisation finds the table ready.
std::map<std::string, EditorFactory> &Factories() {
    static std::map<std::string, EditorFactory> factories;
    return factories;
}
} // namespace

// Saving the earlier value lets guards nest: an inner one ends by restoring true.
PiecedRefresh::PiecedRefresh() : previous_(inPieces) { inPieces = true; }

PiecedRefresh::~PiecedRefresh() { inPieces = previous_; }

bool RefreshInPieces() { return inPieces; }

void RegisterEditorFactory(const std::string &editorClass, EditorFactory factory) {
    if (factory)
        Factories()[editorClass] = std::move(factory);
    else
        Factories().erase(editorClass);
}

bool HasEditorFactory(const std::string &editorClass) {
    return Factories().count(editorClass) != 0;
}

IEditorWindow *MakeEditorWindow(const std::string &editorClass, TFElementeTree *owner,
                                TTreeElement &element, TreeNode *node) {
    auto it = Factories().find(editorClass);
    if (it == Factories().end())
        return nullptr;
    return it->second(owner, element, node);
}

} // namespace kv

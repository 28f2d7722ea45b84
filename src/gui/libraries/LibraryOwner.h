#pragma once
// What a library window needs of the layered editor it serves: the editor itself (its caption
// and its life), the kind of editor a material goes to and the two layer routines. Each layered
// editor fills one when it binds a library window.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/libraries/MaterialLibrary.h"
#include "core/libraries/WallLibrary.h"
#include "core/tree/Walls.h"

struct LayerEditorLink {
    QPointer<QWidget> Editor;
    kv::MaterialTarget Target = kv::MaterialTarget::Opaque;
    std::function<void(const TSchicht &)> ApplyMaterialToLayer;
    std::function<void(const TSchicht &)> SetLayerColor;
    // The wall library's three ways: an entry into the editor, an entry filled from the editor
    // (false when the editor gives no section), an entry into the marked siblings of the edited
    // element (the number of marked siblings counted).
    std::function<void(const TWandWDB &)> TakeLibraryWall;
    std::function<bool(TWandWDB &)> FillLibraryEntry;
    std::function<int(const TWandWDB &)> TakeIntoMarked;
    // The box text when no sibling was marked.
    std::string NoMarkedText;
    bool Valid() const { return !Editor.isNull(); }
};

// A link to the layered editor `form` with the routines every layered editor answers alike; a
// closed editor takes nothing more.
template <class Form> LayerEditorLink GuardedEditorLink(Form *form, kv::MaterialTarget target) {
    LayerEditorLink link;
    link.Editor = form;
    link.Target = target;
    QPointer<Form> guard(form);
    link.ApplyMaterialToLayer = [guard](const TSchicht &l) {
        if (guard)
            guard->ApplyMaterialToLayer(l);
    };
    link.SetLayerColor = [guard](const TSchicht &l) {
        if (guard)
            guard->SetLayerColor(l);
    };
    link.TakeLibraryWall = [guard](const TWandWDB &entry) {
        if (guard)
            guard->TakeLibraryWall(entry);
    };
    return link;
}

class TFElementeTree;
class SettingsStore;
// The settings of the main window the tree window lives in (none outside a main window).
SettingsStore *LibrarySettings(QWidget *anyChild);

// Installs the opaque editor's hooks to the four library windows.
void RegisterLibraryWindows();

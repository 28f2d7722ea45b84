#pragma once
// What the elements with an editor window of their own do alike: open it within the limit of
// open forms of their kind and reach their editor's interface behind the window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/EditorWindow.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"

// Opens the element's editor unless more than three of its kind are open already; then the user
// is told to close one and nothing opens.
inline kv::IEditorWindow *MakeEditorWithinLimit(std::uint16_t openOfKind,
                                                const std::string &editorClass,
                                                TFElementeTree *owner, TTreeElement &element,
                                                kv::TreeNode *node) {
    if (openOfKind > 3) {
        kv::ShowMessage(
            "Can not open further Form !\n\rOpen Forms exceeds the limit. \n\nClose a Form.");
        return nullptr;
    }
    return kv::MakeEditorWindow(editorClass, owner, element, node);
}

// Closes the element's editor. The slot is emptied first, so that whatever the closing window
// reports back finds the element without an editor.
inline void CloseEditorIn(kv::IEditorWindow *&slot) {
    if (!slot)
        return;
    kv::IEditorWindow *editor = slot;
    slot = nullptr;
    editor->Close();
}

// The element's own editor interface behind a window; a window of another kind is an internal
// fault.
template <class Editor> Editor &EditorBehind(kv::IEditorWindow *window, const char *module) {
    auto *editor = dynamic_cast<Editor *>(window);
    if (!editor)
        kv::FatalAssert("pDialog", module, 0);
    return *editor;
}

// Whether the inputs in the element's editor pass the element's checks. They are taken over into
// `temporary`, a copy of the element where its editor stores only what the user changed (a blank
// record would lack the element's own values), so the element itself stays as it was; a text
// that does not convert is left to the checks to report.
template <class Editor, class Element, class ConversionError>
bool EditorInputsValid(kv::IEditorWindow *window, std::vector<std::string> &messages,
                       const char *module, Element temporary = Element()) {
    EditorBehind<Editor>(window, module);
    temporary.Editor = nullptr;
    bool valid = true;
    try {
        temporary.GetData(window);
    } catch (const ConversionError &) {
    }
    temporary.CheckData(valid, messages);
    return valid;
}

// Shows the element's inputs and results in its editor.
template <class Editor, class Element>
void PutElementToEditor(kv::IEditorWindow *window, Element &element, const char *module) {
    Editor &editor = EditorBehind<Editor>(window, module);
    editor.LoadFromElement(element);
    editor.UpdateForm();
    editor.ShowResults();
}

// Before a recalculation: an open editor holding changes not taken over is named in a warning,
// since the run goes on with the element's values as they were. The inner and the ground element
// lead their warning with "WARNING:".
inline void WarnOfUnconfirmedEditor(const kv::IEditorWindow *editor,
                                    const std::string &lead = "WARNING !") {
    if (editor && editor->IsModified())
        ::AddCountedWarning(lead +
                            "\tChanges from the input-form were not confirmed with <OK>! Check "
                            "form: " +
                            editor->Caption());
}

// The check frame of a recalculation: the texts are checked before anything is converted, and
// the conversion is all or nothing. A refused input leaves the record's last accepted numbers
// (when `restore` asks for it: a conversion that builds a copy changes nothing when it fails),
// keeps the findings in the record and warns once with the element kind and name. True when the
// record holds the converted inputs.
template <class ConversionError, class Record, class Check, class Convert>
bool ConvertCheckedInputs(Record &record, const std::string &name, const std::string &kind,
                          Check &&check, Convert &&convert, bool restore = true) {
    bool valid = true;
    std::vector<std::string> findings;
    check(valid, findings);
    std::optional<Record> accepted;
    if (restore)
        accepted.emplace(record);
    if (valid) {
        try {
            convert();
        } catch (const ConversionError &) {
            valid = false;
            findings.push_back("*  Conversion: a number text does not convert");
        }
    }
    if (!valid) {
        if (accepted)
            record = *accepted;
        record.Name = name;
        record.InvalidInput = findings;
        ::AddMessage(kv::MessageKindWarning,
                     "WARNING !\t" + kind + ": " + name + " not recalculated (invalid input)");
        return false;
    }
    record.InvalidInput.clear();
    return true;
}

#pragma once
// A project tree with one external opaque element for the window's tests; the window kind is
// registered while the fixture lives.
#include <gtest/gtest.h>

#include "OpaqueTestSupport.h"
#include "core/base/Text.h"
#include "core/window/WindowElement.h"
#include "core/window/WindowPreparation.h"
#include "core/zone/ZoneElement.h"

namespace windowtest {

inline const std::filesystem::path Data = std::filesystem::path(KV_TEST_DATA) / "window";

// The default block of a new window as text lines.
inline TTextList DefaultBlock() {
    TTextList lines;
    TBTWindow prototype;
    prototype.WriteToList(lines, 0);
    return lines;
}

// Replaces the first line whose trimmed text starts with `key` followed by a blank or '='.
inline TTextList Replace(TTextList lines, const std::string &key, const std::string &line) {
    for (std::string &l : lines) {
        const std::string t = kv::Trim(l);
        if (t.rfind(key + " ", 0) == 0 || t.rfind(key + "=", 0) == 0) {
            l = line;
            return lines;
        }
    }
    ADD_FAILURE() << key;
    return lines;
}

inline TTextList Remove(TTextList lines, const std::string &key) {
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const std::string t = kv::Trim(*it);
        if (t.rfind(key + " ", 0) == 0 || t.rfind(key + "=", 0) == 0) {
            lines.erase(it);
            return lines;
        }
    }
    ADD_FAILURE() << key;
    return lines;
}

class WindowTree : public opaquetest::Tree {
protected:
    kv::TreeNode *wallNode = nullptr;
    TBTopak *wall = nullptr;

    void SetUp() override {
        opaquetest::Tree::SetUp();
        RegisterWindowKind();
        wall = AddElement(opaquetest::DefaultElement());
        wallNode = folderNode->GetLastChild();
        wallNode->Data()->Prototype = NewWindowElement();
        wallNode->Data()->TypeDescr = GlazingNodeType;
    }
    void TearDown() override {
        opaquetest::Tree::TearDown();
        UnregisterWindowKind();
    }

    // Pastes a block below the wall as New does; the window or nullptr when it failed.
    TBTWindow *Paste(const TTextList &lines, const std::string &word = "") {
        const std::size_t before = wallNode->Count();
        wallNode->Data()->Prototype->PasteFromList(word, wallNode, lines);
        if (wallNode->Count() == before)
            return nullptr;
        return dynamic_cast<TBTWindow *>(NodeElement(wallNode->GetLastChild()));
    }
};

} // namespace windowtest

#pragma once
// A small project tree for the opaque element's tests: variant, zone, folder of opaque elements,
// with the opaque kinds registered while the fixture lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/base/Text.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueFolder.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"

namespace opaquetest {

inline const std::filesystem::path Data = std::filesystem::path(KV_TEST_DATA) / "opaque";

// One layer with the given values; the other texts are those of the default layer.
inline TSchicht Layer(const std::string &name, const std::string &d, const std::string &lambda,
                      const std::string &rho = "1000", const std::string &c = "1000",
                      const std::string &ndx = "3", const std::string &type = "0") {
    TSchicht l;
    l.Name = name;
    l.d = d;
    l.Density = rho;
    l.Conductivity = lambda;
    l.Capacity = c;
    l.umin = "0.1";
    l.umax = "1.0";
    l.color = 16777215;
    l.pattern = 7;
    l.ndx = ndx;
    l.TLay = type;
    l.ColExtFile_H = l.ColExtFile_C = "0";
    l.Tset_H = l.Tset_C = l.Gain_H = l.Gain_C = "0.0";
    l.PCM_L = "100.0";
    l.PCM_dT = "4.0";
    l.PCM_Tm = "20.0";
    return l;
}

inline TWand Wall(const std::string &area, std::vector<TSchicht> layers) {
    TWand w;
    w.NAME = "Section";
    w.AREA = area;
    w.Layers = std::move(layers);
    return w;
}

// An element with every text at the value of the default block.
inline TBTopak DefaultElement() {
    TBTopak e;
    e.NAME = "External Element";
    e.ORIENT = 1;
    e.SLOPE = 3;
    e.DEG_ORIENT = "0";
    e.DEG_SLOPE = "90";
    e.FSKY = "0.33";
    e.HSI = "2.5";
    e.HSE = "20.0";
    e.EXT_HSE = 1;
    e.AI = e.AE = "0.6";
    e.EPSI = e.EPSE = "0.9";
    e.H = e.L = "1.0";
    for (auto &t : e.FS_Dh)
        t = "0.0";
    for (auto &t : e.FS_Hh)
        t = "0.0";
    e.FS_DH = e.FS_OP = e.FS_Oa = e.FS_Ob1 = e.FS_Ob2 = "0.0";
    e.FS_SP1 = e.FS_Sa1 = e.FS_Sa11 = e.FS_Sb1 = "0.0";
    e.FS_SP2 = e.FS_Sa2 = e.FS_Sa22 = e.FS_Sb2 = "0.0";
    e.GL_NORM = 1;
    e.GL_T_Ti = "0.0";
    e.GL_T_Ta = "-20.0";
    e.GL_T_Phii = e.GL_T_Phia = "0.0";
    e.GL_Tt = e.GL_Vt = "0";
    e.GL_V_Phi = e.GL_V_To = e.GL_V_T = "0.0";
    e.GL_HSI = "4.0";
    e.GL_HSE = "25.0";
    e.Walls = {Wall("10", {Layer("Layer 1", "0.1", "1.0")})};
    return e;
}

// The lines with the first line of `key` set to `value`; a key that is not there fails the test.
inline TTextList ReplaceKey(TTextList lines, const std::string &key, const std::string &value) {
    for (std::string &l : lines)
        if (kv::Trim(l).rfind(key + " ", 0) == 0) {
            l = "    " + key + " = " + value;
            return lines;
        }
    ADD_FAILURE() << key;
    return lines;
}

// Reads a folder block below `parent` with `read`, in place of the folder read before; the
// reader's message when it fails.
template <class ReadBlock>
std::string ReadFolderBelow(kv::TreeNode *parent, kv::TreeNode *&folderNode, const TTextList &lines,
                            ReadBlock read) {
    if (folderNode)
        folderNode->Delete();
    folderNode = nullptr;
    ReaderStart(lines);
    ReaderPushNode(parent);
    std::string message;
    try {
        read();
        folderNode = parent->GetLastChild();
    } catch (const ReaderError &e) {
        message = e.Message();
    }
    ReaderNodeStack.clear();
    ReaderRelease();
    return message;
}

// Pastes the element's own block below `folder` three times: as a numbered copy, again with a
// name word, and without the name merge. Returns that block for further pastes.
template <class Element> TTextList PasteThreeCopies(Element &prototype, kv::TreeNode *folder) {
    TTextList block;
    prototype.WriteToList(block, 0);
    block.erase(block.begin());
    prototype.PasteFromList("", folder, block);
    prototype.PasteFromList("Copy of ", folder, block);
    prototype.PasteFromList("no_name_merge", folder, block);
    return block;
}

class Tree : public ::testing::Test {
protected:
    kv::ProjectTree tree;
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    kv::TreeNode *variantNode = nullptr;
    kv::TreeNode *zoneNode = nullptr;
    kv::TreeNode *folderNode = nullptr;
    TVariantData *variant = nullptr;

    void SetUp() override {
        // Only the opaque kinds: a window below an element is read as the block it is, whatever
        // kinds an earlier test left registered.
        UnregisterAllElementKinds();
        kv::UninstallRunEntry();
        // A missing line asks again, as in a tree window of its own.
        AskAllPending = true;
        CreateAllMissing = false;
        RegisterOpakKinds();
        kv::SetCurrentProjectTree(&tree);
        kv::SetTreeMessageList(&messages);
        variantNode = tree.Add("Variant");
        auto v = std::make_unique<TNodeDescr>();
        v->NodeType = NT_Variant;
        v->Element = std::make_unique<TVariantData>();
        variant = static_cast<TVariantData *>(v->Element.get());
        variantNode->SetData(std::move(v));
        zoneNode = tree.AddChild(variantNode, "Zone");
        folderNode = tree.AddChild(zoneNode, "External walls");
        auto f = std::make_unique<TNodeDescr>();
        f->NodeType = NT_OpakFolder;
        f->TypeDescr = OpakFolderNodeType;
        auto folder = std::make_unique<TVarFolder_opak>();
        folder->OwnNode = folderNode;
        f->Element = std::move(folder);
        f->Prototype = NewOpakElement();
        folderNode->SetData(std::move(f));
    }
    void TearDown() override {
        tree.Clear();
        kv::SetTreeMessageList(nullptr);
        kv::SetCurrentProjectTree(nullptr);
        UnregisterElementKind(NT_OpakFolder);
        UnregisterElementKind(NT_OpakElement);
    }

    // Hangs an element below the folder; the tree owns it.
    TBTopak *AddElement(const TBTopak &element, const std::string &name = "Wall") {
        kv::TreeNode *node = tree.AddChild(folderNode, name);
        auto d = std::make_unique<TNodeDescr>();
        d->NodeType = NT_OpakElement;
        auto e = std::make_unique<TBTopak>(element);
        e->OwnNode = node;
        TBTopak *raw = e.get();
        d->Element = std::move(e);
        node->SetData(std::move(d));
        return raw;
    }

    // Reads one OPAK_FOLDER block below the zone node; the folder read replaces the fixture's.
    kv::TreeNode *ReadFolder(const TTextList &lines) {
        folderNode->Delete();
        ReaderStart(lines);
        ReaderPushNode(zoneNode);
        ReadFolderNode(OpakFolderNodeType);
        ReaderRelease();
        folderNode = zoneNode->GetLastChild();
        return folderNode;
    }
};

} // namespace opaquetest

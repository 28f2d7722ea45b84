/*
 * Moves wall constructions and whole element data into opaque elements while the parts that
 * identify the target stay. The database path runs from AssignDatabaseWall through
 * TakeWallSections, the element path from TransferOpakData through CopyOpakDataKeepingIdentity. In
 * both, the step that can refuse comes first, so a false result means the target is unchanged, and
 * RecalculateChangedElement runs last, on the finished data. Questions and errors go through the
 * current UI port.
 */
#include "core/opaque/OpaqueTransfer.h"

#include "core/libraries/WallLibrary.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/tree/LayeredTransfer.h"
#include "core/tree/NodeDescr.h"

std::string LibraryWallQuestionForEditor() {
    return "Number of sections between actual Wall-Segments and selected Database-Segments "
           "differs.\r\n\nWhen accept Database-Segments all section areas will be overwritten to "
           "1.0 m².\r\n\nAccept Database-Wall ?\r\n\n";
}

std::string LibraryWallQuestionForElement() {
    return "Number of sections between actual Wall-Segments and selected Database-Segments "
           "differs.\r\n\nWhen accept Database-Wall all section areas will be overwritten to 1.0 "
           "m².\r\n\nAccept Database-Wall ?\r\n\n";
}

bool TakeWallSections(std::vector<TWand> &sections, const TWandWDB &entry,
                      const std::string &question) {
    // Sections are paired by index and AREA is not touched. Two empty lists also count as equal
    // and give true.
    if (entry.sections.size() == sections.size()) {
        for (std::size_t i = 0; i < sections.size(); ++i) {
            sections[i].Layers = entry.sections[i].Layers;
            sections[i].NAME = entry.sections[i].NAME;
        }
        return true;
    }
    // Refused before the question, since accepting such an entry would leave the target without a
    // section.
    if (entry.sections.empty())
        return false;
    const kv::MsgAnswer a = kv::CurrentUi().MessageBox(
        "Accept Wall from Database", question, kv::MsgIcon::Question, kv::MsgButtons::YesNo);
    if (a != kv::MsgAnswer::Yes)
        return false;
    // The whole copy brings the library's areas along, so they are overwritten next. Three
    // sections replaced by an entry of two end as two, each with AREA "1.0".
    sections = entry.sections;
    for (TWand &w : sections)
        w.AREA = "1.0";
    return true;
}

std::string LibraryWallFirstSectionQuestion() {
    return "Number of sections between actual Wall-Segments and selected Database-Segments "
           "differs.\r\n\nWhen accept Database-Wall only the first segment will "
           "undertaken.\r\n\nAccept Database-Wall ?\r\n\n";
}

bool TakeFirstWallSection(std::vector<TWand> &walls, const TWandWDB &entry,
                          const std::string &title, kv::MsgIcon icon) {
    if (entry.sections.empty())
        return false;
    // An entry with one section skips the box: the size test comes first and short-circuits the
    // call.
    if (entry.sections.size() > 1 &&
        kv::CurrentUi().MessageBox(title, LibraryWallFirstSectionQuestion(), icon,
                                   kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
        return false;
    const TWand &first = entry.sections.front();
    // Without a wall there is no own area to keep, so the library section goes in whole, its AREA
    // included.
    if (walls.empty())
        walls.push_back(first);
    walls.resize(1);
    walls[0].Layers = first.Layers;
    walls[0].NAME = first.NAME;
    return true;
}

bool AssignDatabaseWall(TBTopak &element, kv::TreeNode *node, const TWandWDB &entry) {
    if (!TakeWallSections(element.Walls, entry, LibraryWallQuestionForElement()))
        return false;
    element.iBereich = 0;
    // Cleared only once the wall is taken; a refused wall leaves the element marked.
    element.Flags &= ~FlagMarked;
    RecalculateChangedElement(element, node);
    return true;
}

bool CopyOpakDataKeepingIdentity(TBTopak &target, const TBTopak &source) {
    if (source.Walls.size() != target.Walls.size()) {
        kv::CurrentUi().MessageBox("ERROR",
                                   "Number of segments differs between present Element-Form (" +
                                       source.NAME + ")\r\nand selected element (" + target.NAME +
                                       ").\r\n\nData can not undertake!\r\n\n",
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    // Built before the assignment below replaces the target's sections, so AREA and the other
    // section fields not copied here stay the target's.
    std::vector<TWand> walls = target.Walls;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        walls[i].Layers = source.Walls[i].Layers;
        walls[i].NAME = source.Walls[i].NAME;
    }
    // The assignment overwrites the whole object, so what must survive is restored from this copy.
    // A field not restored below comes from the source, which also holds for fields added to the
    // class later.
    const TBTopak keep = target;
    target = source;
    target.NAME = keep.NAME;
    target.COMM = keep.COMM;
    target.ORIENT = keep.ORIENT;
    target.SLOPE = keep.SLOPE;
    target.DEG_ORIENT = keep.DEG_ORIENT;
    target.DEG_SLOPE = keep.DEG_SLOPE;
    target.OwnNode = keep.OwnNode;
    target.Editor = keep.Editor;
    target.ImageIndex = keep.ImageIndex;
    target.SelectedIndex = keep.SelectedIndex;
    // The lock bits and the transfer mark are the target's; the other state bits the source's.
    const std::uint32_t own = FlagAnyLock | FlagMarked;
    // With own bits 0011, source flags 0101 and kept flags 0010 give 0100 | 0010 = 0110.
    target.Flags = (source.Flags & ~own) | (keep.Flags & own);
    target.Walls = std::move(walls);
    target.iBereich = 0;
    return true;
}

bool TransferOpakData(TBTopak &target, kv::TreeNode *node, const TBTopak &source) {
    if (!CopyOpakDataKeepingIdentity(target, source))
        return false;
    // The record copied from the source belongs to the source's orientation and areas.
    RecalculateChangedElement(target, node);
    return true;
}

bool IsAnyOpakSiblingMarked(kv::TreeNode *node) {
    // A null node and a node without a parent both give false, even if the node's own element is
    // marked.
    kv::TreeNode *parent = node ? node->Parent() : nullptr;
    if (!parent)
        return false;
    for (std::size_t i = 0; i < parent->Count(); ++i)
        if (TTreeElement *e = NodeElement(parent->Item(i)); e && e->IsMarked())
            return true;
    return false;
}

#pragma once
// Moving a whole construction between opaque elements: a wall of the wall library into an
// element or its editor's working copy, and the data of one element into the marked elements
// of its zone. Each target keeps its identity (name, comment, orientation, slope, section areas,
// lock bits, tree node, editor link and transfer mark).
#include <string>

#include "core/platform/UiPort.h"
#include "core/tree/Walls.h"

class TBTopak;
class TWandWDB;
namespace kv {
class TreeNode;
}

// The two questions for a library wall with another number of sections.
std::string LibraryWallQuestionForEditor();
std::string LibraryWallQuestionForElement();

// A library wall's sections into `sections`: with equal counts each section takes the layers and
// the name and keeps its area; otherwise the user is asked (`question`, Yes/No) and on Yes the
// sections become the library's with every area "1.0". False when nothing was taken.
bool TakeWallSections(std::vector<TWand> &sections, const TWandWDB &entry,
                      const std::string &question);

// The question for a library wall of several sections offered to a kind that holds one wall.
std::string LibraryWallFirstSectionQuestion();

// A library wall into a kind that holds one wall: an entry of several sections is asked about
// (`title`, `icon`, Yes/No) and on Yes only its first section goes in. The wall takes that
// section's layers and name and keeps its own area; any further section of `walls` goes, as the
// kind's file holds one wall. False when nothing was taken.
bool TakeFirstWallSection(std::vector<TWand> &walls, const TWandWDB &entry,
                          const std::string &title, kv::MsgIcon icon);

// The library's "LIB ---> FORMS" for a marked element without an open editor: the wall is
// taken, the project marked modified, the transfer mark cleared and the element recalculated
// (which marks its variant's results not valid).
bool AssignDatabaseWall(TBTopak &element, kv::TreeNode *node, const TWandWDB &entry);

// The copy of `source` into `target` keeping the target's identity. A different number of wall
// sections is refused with its box (false, nothing changed).
bool CopyOpakDataKeepingIdentity(TBTopak &target, const TBTopak &source);

// The transfer into a tree element: the copy, then the project marked modified and the target
// recalculated (its variant's results are then not valid).
bool TransferOpakData(TBTopak &target, kv::TreeNode *node, const TBTopak &source);

// Whether a child of the element's parent (the element itself included) carries the transfer
// mark.
bool IsAnyOpakSiblingMarked(kv::TreeNode *node);

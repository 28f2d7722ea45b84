/*
 * Checks how opaque elements and their folder are read from project text, written back and pasted.
 * Most tests take the lines of south_wall.kvd, change or remove one if needed, read them as a
 * folder and inspect the resulting nodes and elements. Elements are children of the folder node
 * and windows are children of the element's node, while sections and layers live inside the
 * element itself. Reader questions and errors show up either as boxes in the scripted port or as a
 * ReaderError. The paste counter is shared by all pastes and has to be reset before numbers are
 * compared.
 */
#include <gtest/gtest.h>

#include "OpaqueTestSupport.h"
#include "core/base/Text.h"
#include "core/tree/Loading.h"

using namespace opaquetest;

namespace {

// Adds to Tree the helpers that edit fixture lines as text before a read. Replace and Remove take
// their lines by value, so a test can derive several damaged blocks from the same fixture.
class OpaqueBlock : public Tree {
protected:
    TTextList FixtureLines() {
        TTextList lines;
        // A fatal ASSERT cannot be used in a function that returns a value; after a failed read
        // the test goes on with the lines it got.
        EXPECT_TRUE(kv::ReadTextLines(Data / "south_wall.kvd", lines));
        return lines;
    }
    // Item i must exist and hold a TBTopak, as the cast result is dereferenced at once.
    TBTopak &ElementAt(kv::TreeNode *folder, std::size_t i) {
        return *dynamic_cast<TBTopak *>(NodeElement(folder->Item(i)));
    }
    TTextList Write(kv::TreeNode *folder) {
        TTextList out;
        NodeElement(folder)->WriteToList(folder, out, 0);
        return out;
    }
    // The element's key lines with their value (element's own level, trimmed).
    static TTextList Replace(TTextList lines, const std::string &key, const std::string &line) {
        // The key must be followed by a blank or an equals sign, so that H does not match HSI or
        // HORIZ.
        for (std::string &l : lines)
            if (kv::Trim(l).rfind(key + " ", 0) == 0 || kv::Trim(l).rfind(key + "=", 0) == 0) {
                // The whole line is replaced, indentation included, so callers pass it with its
                // leading blanks. Only the first match changes; the same key further down stays.
                l = line;
                return lines;
            }
        // A key that is not in the fixture fails the test, since the unchanged lines would
        // otherwise be read as if they had been edited.
        ADD_FAILURE() << key;
        return lines;
    }
    static TTextList Remove(TTextList lines, const std::string &key) {
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (kv::Trim(*it).rfind(key + " ", 0) == 0) {
                // Erasing invalidates the iterator, so the loop must end here.
                lines.erase(it);
                return lines;
            }
        ADD_FAILURE() << key;
        return lines;
    }
    // The reader's message for a folder block that must not read; "" (and a failure) if it reads.
    std::string ReadFolderError(const TTextList &lines) {
        // The existing folder is deleted first, then the reader gets its lines and the parent node
        // before the read begins.
        folderNode->Delete();
        ReaderStart(lines);
        ReaderPushNode(zoneNode);
        std::string message;
        try {
            ReadFolderNode(OpakFolderNodeType);
            ADD_FAILURE() << "read passed";
        } catch (const ReaderError &e) {
            message = e.Message();
        }
        // Reached after a caught ReaderError as well as after a read that passed, so the next read
        // does not start on a reader still in use.
        ReaderRelease();
        return message;
    }
};

TEST_F(OpaqueBlock, ReadsEveryKeySectionAndWindow) {
    kv::TreeNode *folder = ReadFolder(FixtureLines());
    ASSERT_EQ(folder->Count(), 1u);
    kv::TreeNode *node = folder->Item(0);
    EXPECT_EQ(node->Text(), "South wall");
    TBTopak &e = ElementAt(folder, 0);
    EXPECT_EQ(e.NAME, "South wall");
    EXPECT_EQ(e.OwnNode, node);
    EXPECT_EQ(e.COMM, "two sections; two windows");
    EXPECT_EQ(e.ORIENT, 5);
    EXPECT_EQ(e.DEG_ORIENT, "180");
    EXPECT_EQ(e.FSKY, "0.5");
    EXPECT_EQ(e.ROTLAY, 1);
    EXPECT_EQ(e.EXT_HSE, 0);
    EXPECT_EQ(e.COLFILE, 3);
    EXPECT_EQ(e.EPSE, "0.85");
    EXPECT_EQ(e.iBereich, 1);
    EXPECT_EQ(e.H, "2.8");
    EXPECT_EQ(e.L, "5.0");
    EXPECT_EQ(e.HORIZ, 1);
    EXPECT_EQ(e.FS_Dh[0], "10");
    EXPECT_EQ(e.FS_Hh[0], "3.5");
    // Index 7 is the eighth horizon sector; with index 0 above, both ends of the numbered keys are
    // covered.
    EXPECT_EQ(e.FS_Dh[7], "20.0");
    EXPECT_EQ(e.FS_Hh[7], "7.25");
    EXPECT_EQ(e.FS_DH, "0.5");
    EXPECT_EQ(e.OVERH, 1);
    EXPECT_EQ(e.FS_Ob2, "-0.5");
    EXPECT_EQ(e.GL_RG, 1);
    EXPECT_EQ(e.GL_NORM, 0);
    EXPECT_EQ(e.GL_Tt, "480"); // an integer key held as its decimal text
    EXPECT_EQ(e.GL_V_T, "14.94");
    EXPECT_EQ(e.SaveSchichtTemp, 0);
    ASSERT_EQ(e.AnzahlBereiche(), 2);
    EXPECT_EQ(e.Walls[0].AREA, "2*5");
    ASSERT_EQ(e.Walls[1].Layers.size(), 2u);
    EXPECT_EQ(e.Walls[1].Layers[1].Name, "Concrete");
    // Windows are counted on the tree node, unlike the sections, which are counted on the element.
    ASSERT_EQ(node->Count(), 2u);
    EXPECT_EQ(node->Item(1)->Text(), "Window 2");
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(OpaqueBlock, WriteAndReadBackGiveTheSameBlock) {
    kv::TreeNode *folder = ReadFolder(FixtureLines());
    const TTextList first = Write(folder);
    // The element's sections and windows sit one level deeper than its BEGIN line.
    const auto begin = std::find(first.begin(), first.end(), "  BEGIN OPAK_ELEMENT");
    ASSERT_NE(begin, first.end());
    EXPECT_NE(std::find(begin, first.end(), "    BEGIN OBJ_WALL"), first.end());
    EXPECT_NE(std::find(begin, first.end(), "    BEGIN TRANS_ELEMENT"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "    GL_Tt    = 480"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "    FSKY  = 0.5"), first.end());

    kv::TreeNode *again = ReadFolder(first);
    // Compared with the first write, not with the fixture, whose spacing may differ from what the
    // writer produces.
    EXPECT_EQ(Write(again), first);
}

TEST_F(OpaqueBlock, LockedElementWritesOneAndFolderLockWritesZero) {
    kv::TreeNode *folder = ReadFolder(FixtureLines());
    TBTopak &e = ElementAt(folder, 0);
    // A lock that comes only from the folder is not the element's own and must not be saved with
    // it.
    e.SetFlags(FlagLockedByParent);
    TTextList out = Write(folder);
    // Four blanks mark the element's level. The folder's own FLAGS line is indented by two and
    // cannot satisfy this search.
    EXPECT_NE(std::find(out.begin(), out.end(), "    FLAGS = 0"), out.end());
    // Two locks at once still write a plain 1, not a combination of the flag bits.
    e.SetFlags(FlagLockedByUser | FlagLockedByProgram);
    out = Write(folder);
    EXPECT_NE(std::find(out.begin(), out.end(), "    FLAGS = 1"), out.end());
}

TEST_F(OpaqueBlock, DefaultBlockReadsAsTheDefaultElement) {
    TBTopak prototype;
    TTextList block;
    // Level 1 indents the block by two blanks, which lets it stand unchanged between the folder
    // lines written by hand below.
    prototype.WriteToList(block, 1);
    // The fixed count makes a key that is added to or dropped from the default block show up here.
    ASSERT_EQ(block.size(), 79u);
    EXPECT_EQ(block[0], "  ");
    // The lines are padded to 31 characters after the indentation.
    EXPECT_EQ(block[1], "  BEGIN OPAK_ELEMENT" + std::string(13, ' '));
    // The text with its two inner blanks has 13 characters, and 18 blanks fill it up to 31.
    EXPECT_NE(std::find(block.begin(), block.end(),
                        "  " + std::string("  FSKY = 0.33") + std::string(18, ' ')),
              block.end());

    TTextList lines = {"BEGIN OPAK_FOLDER", "  NAME = F", "  EXPND = 0", "  FLAGS = 0"};
    lines.insert(lines.end(), block.begin(), block.end());
    lines.push_back("END OPAK_FOLDER");
    kv::TreeNode *folder = ReadFolder(lines);
    ASSERT_EQ(folder->Count(), 1u);
    TBTopak &e = ElementAt(folder, 0);
    const TBTopak expected = DefaultElement();
    EXPECT_EQ(e.NAME, "External Element");
    EXPECT_EQ(e.ORIENT, 1);
    EXPECT_EQ(e.SLOPE, 3);
    EXPECT_EQ(e.DEG_SLOPE, "90");
    EXPECT_EQ(e.FSKY, "0.33");
    EXPECT_EQ(e.HSE, "20.0");
    EXPECT_EQ(e.EXT_HSE, 1);
    EXPECT_EQ(e.SIDEW, 0);
    EXPECT_EQ(e.GL_NORM, 1);
    EXPECT_EQ(e.GL_T_Ta, "-20.0");
    EXPECT_EQ(e.GL_HSE, "25.0");
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(e.FS_Hh[k], expected.FS_Hh[k]);
    ASSERT_EQ(e.AnzahlBereiche(), 1);
    EXPECT_EQ(e.Walls[0].NAME, "");
    EXPECT_EQ(e.Walls[0].AREA, "0.0");
    ASSERT_EQ(e.Walls[0].Layers.size(), 1u);
    const TSchicht &l = e.Walls[0].Layers[0];
    EXPECT_EQ(l.Name, "Layer 1");
    EXPECT_EQ(l.d, "0.1");
    EXPECT_EQ(l.Density, "1000");
    EXPECT_EQ(l.Conductivity, "1.0");
    EXPECT_EQ(l.color, 16777215);
    EXPECT_EQ(l.ndx, "3");
    EXPECT_EQ(l.PCM_Tm, "20.0");
    // The default element passes the checks of its general inputs.
    bool valid = true;
    TTextList findings;
    // The default section has an area of 0.0, so it gets a size before the element is judged.
    e.Walls[0].AREA = "1.0";
    e.CheckData(valid, findings);
    EXPECT_TRUE(valid) << (findings.empty() ? "" : findings[0]);
}

TEST_F(OpaqueBlock, MissingLineWithFallbackIsCreatedOnYes) {
    TTextList lines = Remove(FixtureLines(), "EPSE");
    // Yes answers the question about the missing EPSE line; No stands ready should a second
    // question come.
    ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::No});
    // Cleared beforehand so that the flag found set afterwards comes from the line created during
    // this read.
    tree.SetModified(false);
    kv::TreeNode *folder = ReadFolder(lines);
    ASSERT_EQ(folder->Count(), 1u);
    TBTopak &e = ElementAt(folder, 0);
    // The fixture holds 0.85, so 0.9 can only be the fallback.
    EXPECT_EQ(e.EPSE, "0.9");
    EXPECT_EQ(e.iBereich, 1); // the RANGE line that stood there was read next
    EXPECT_EQ(e.AnzahlBereiche(), 2);
    EXPECT_TRUE(tree.Modified());
    ASSERT_GE(ui.Boxes.size(), 1u);
    EXPECT_NE(
        ui.Boxes[0].Text.find("the definition of EPSE will be expected !\n\n Create new line ?"),
        std::string::npos);
}

TEST_F(OpaqueBlock, MissingStrictLineStopsTheReadWithoutQuestion) {
    const std::string message = ReadFolderError(Remove(FixtureLines(), "HSI"));
    // HSI has no fallback, so the reader throws its message instead of asking whether to create
    // the line.
    EXPECT_NE(message.find("the definition of HSI will be expected !"), std::string::npos);
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(OpaqueBlock, RangeBeyondTheLastSectionIsTheLastSection) {
    kv::TreeNode *folder = ReadFolder(Replace(FixtureLines(), "RANGE", "    RANGE = 5"));
    // The fixture has two sections, indices 0 and 1, so 5 is pulled back to 1 and, below, -3 is
    // raised to 0.
    EXPECT_EQ(ElementAt(folder, 0).iBereich, 1);
    folder = ReadFolder(Replace(FixtureLines(), "RANGE", "    RANGE = -3"));
    EXPECT_EQ(ElementAt(folder, 0).iBereich, 0);
}

TEST_F(OpaqueBlock, BlockWithoutSectionFailsWithTheSectionMessage) {
    TTextList lines = FixtureLines();
    const auto wall = std::find(lines.begin(), lines.end(), "    BEGIN OBJ_WALL");
    const auto end = std::find(lines.begin(), lines.end(), "  END OPAK_ELEMENT");
    // Removes everything from the first section up to the element's end line, which stays so that
    // the block is still closed. Both lines must stand in the fixture exactly as spelled here and
    // in this order, or the erased range is invalid.
    lines.erase(wall, end);
    EXPECT_NE(ReadFolderError(lines).find(
                  "the definition of a section (BEGIN OBJ_WALL) will be expected !"),
              std::string::npos);
}

TEST_F(OpaqueBlock, FolderWithoutElementsWritesItsFourLinesAndReadsBack) {
    const TTextList lines = {"BEGIN OPAK_FOLDER", "  NAME    = Empty", "  EXPND   = 0",
                             "  FLAGS   = 4", "END OPAK_FOLDER"};
    kv::TreeNode *folder = ReadFolder(lines);
    EXPECT_EQ(folder->Count(), 0u);
    auto *f = dynamic_cast<TVarFolder_opak *>(NodeElement(folder));
    ASSERT_NE(f, nullptr);
    // The 4 read from the FLAGS line is the program's lock, which the request of kind 0 below
    // takes away again.
    EXPECT_TRUE(f->IsLockedByProgram());
    TServiceRequest refresh;
    refresh.Kind = 0;
    refresh.TargetNode = folder;
    f->Service(refresh);
    EXPECT_FALSE(f->IsLockedByProgram());
    f->Lock();
    // Differs from the lines read in two ways: the writer puts an empty line before and after the
    // block, and FLAGS is 1 from Lock instead of the 4 that was read.
    const TTextList expected = {"",
                                "BEGIN OPAK_FOLDER",
                                "  NAME    = Empty",
                                "  EXPND   = 0",
                                "  FLAGS   = 1",
                                "END OPAK_FOLDER",
                                ""};
    EXPECT_EQ(Write(folder), expected);
}

TEST_F(OpaqueBlock, PasteNamesCopiesByItsOwnCounterAndRefusesDamagedBlocks) {
    kv::TreeNode *folder = ReadFolder(FixtureLines());
    TTextList block;
    NodeElement(folder->Item(0))->WriteToList(folder->Item(0), block, 0);
    // The counter lives outside the folder, so without the reset the numbers would depend on
    // pastes made earlier in the run.
    ResetOpakCopyCounter();
    // The folder's data owns the prototype; this pointer is only borrowed and must not be deleted.
    TTreeElement *prototype = folder->Data()->Prototype.get();
    ASSERT_NE(prototype, nullptr);
    prototype->PasteFromList("Copy of ", folder, block);
    prototype->PasteFromList("Copy of ", folder, block);
    TTextList fresh;
    prototype->WriteToList(fresh, 0);
    prototype->PasteFromList("", folder, fresh);
    // This special word keeps the name as it is and adds no number, so the folder ends up with a
    // second South wall.
    prototype->PasteFromList("no_name_merge", folder, block);
    ASSERT_EQ(folder->Count(), 5u);
    EXPECT_EQ(folder->Item(1)->Text(), "South wall(1)");
    EXPECT_EQ(folder->Item(2)->Text(), "South wall(2)");
    // The counter runs on across names: the two copies of South wall took 1 and 2, so the first
    // External Element gets 3.
    EXPECT_EQ(folder->Item(3)->Text(), "External Element(3)");
    EXPECT_EQ(folder->Item(4)->Text(), "South wall");
    EXPECT_EQ(folder->Item(1)->ImageIndex(), 4);
    EXPECT_EQ(folder->Item(1)->Count(), 2u); // the windows came along
    EXPECT_EQ(ElementAt(folder, 1).NAME, "South wall(1)");

    TTextList damaged = block;
    // Index 0 of a written block is the blank line, so index 1 is the BEGIN line the paste looks
    // at.
    damaged[1] = "BEGIN TRANS_ELEMENT";
    prototype->PasteFromList("Copy of ", folder, damaged);
    // A refused paste leaves no half-built node behind.
    EXPECT_EQ(folder->Count(), 5u);
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Text.rfind("Error #010: ", 0), 0u);
    EXPECT_NE(ui.Boxes.back().Text.find("BEGIN OPAK_ELEMENT expected !"), std::string::npos);
}

} // namespace

// The ADJOPAK_FOLDER and ADJOPAK_ELEMENT blocks.
#include "core/adjacent/AdjacentElement.h"
#include "core/base/ScheduleReader.h"
#include "core/base/Text.h"
#include "core/tree/FolderHead.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

namespace {

// Fills up with spaces on the right; a line already at the width or beyond passes unchanged and is
// not cut.
std::string Pad(const std::string &s, std::size_t width) {
    return s.size() < width ? s + std::string(width - s.size(), ' ') : s;
}

// Runs `read` for a key that may be absent. The fallback is reached only if AskCreateMissingLine
// returns; should it throw, the error travels on and the field keeps the value it had.
template <class Read, class Fallback> void ReadAsking(Read read, Fallback fallback) {
    try {
        read();
    } catch (const ReaderError &e) {
        AskCreateMissingLine(e);
        fallback();
    }
}

// The identifier written for a side: the zone the element names, else the zone at its index.
std::string IdForWriting(const TBTadj &e, const std::string &stored, int index) {
    return ZoneIdNamesAZone(e, stored) ? stored : ZoneIdOfIndex(e, index);
}

} // namespace

void TFolder_adj::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    WriteFolderBlock(*this, node, list, depth, "ADJOPAK_FOLDER");
}

// Writes the block in the order in which ReadFromList asks for its parts: keys, coupling lines,
// sections, then child nodes. A key added here needs its place at the same point there. Identities
// are resolved first, so that the indexes written belong to the identifiers beside them.
void TBTadj::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    ResolveByIdentity();
    const std::string ind = kv::Indent(depth);
    auto key = [&](const char *prefix, const std::string &value) {
        list.push_back(kv::KeyValueLine(ind + prefix, value));
    };
    list.push_back(ind);
    list.push_back(ind + "BEGIN ADJOPAK_ELEMENT");
    key("  NAME  = ", NAME);
    key("  EXPND = ", node && node->Expanded() ? "1" : "0");
    // Just the lock goes out, as 1 or 0; other flags of the element are not saved.
    key("  FLAGS = ", IsLocked() ? "1" : "0");
    key("  COMM  = ", COMM);
    key("  ORIENT= ", std::to_string(ORIENT));
    key("  SLOPE = ", std::to_string(SLOPE));
    key("  HSI   = ", HSI);
    key("  HSE   = ", HSE);
    key("  ROTLAY  = ", std::to_string(ROTLAY));
    key("  ZONE1 = ", std::to_string(ZONE1));
    key("  ZONE2 = ", std::to_string(ZONE2));
    // After the resolving above, an identifier that still names no zone has no active zone at its
    // index either, so NONE is written for it. NAMEZ1 and NAMEZ2 go out as they are and keep the
    // names.
    key("  IDZ_1 = ", IdForWriting(*this, IDZ_1, ZONE1));
    key("  IDZ_2 = ", IdForWriting(*this, IDZ_2, ZONE2));
    key("  NAMEZ1 = ", NAMEZ1);
    key("  NAMEZ2 = ", NAMEZ2);
    key("  AI    = ", AI);
    key("  AE    = ", AE);
    key("  EPS1  = ", EPS1);
    key("  EPS2  = ", EPS2);
    key("  RANGE = ", std::to_string(iBereich));
    key("  CHOICE = ", std::to_string(CHOICE));
    key("  MFLOW12= ", MFLOW12);
    key("  MFLOW21= ", MFLOW21);
    key("  CFILE12= ", std::to_string(CFILE12));
    key("  CFILE21= ", std::to_string(CFILE21));
    for (const TDataTTcoup &line : Lines)
        key("  TT    =      ", kv::JoinScheduleFields(line, CouplingShape));
    for (const TWand &wall : Walls)
        wall.WriteToList(list, depth + 1);
    WriteChildren(node, list, depth);
    list.push_back(ind + "END ADJOPAK_ELEMENT");
}

// Writes the text of a new element without needing a node or any object's values. It must stay
// readable by ReadFromList: the same keys in the same order, and at least one OBJ_WALL block,
// because ReadWalls throws without one. The TT line spans hours 1 to 24, days 1 to 7 and weeks 1
// to 53 with both values zero, so the timetable starts complete but without any flow.
void TBTadj::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    for (const char *line : {"BEGIN ADJOPAK_ELEMENT",
                             "  NAME   = Adjacent Element",
                             "  EXPND  = 0",
                             "  FLAGS  = 0",
                             "  COMM   =",
                             "  ORIENT = 1",
                             "  SLOPE  = 3",
                             "  HSI    = 2.5",
                             "  HSE    = 2.5",
                             "  ROTLAY  = 0",
                             "  ZONE1  = 0",
                             "  ZONE2  = 0",
                             "  IDZ_1 = NONE",
                             "  IDZ_2 = NONE",
                             "  NAMEZ1 = NONE",
                             "  NAMEZ2 = NONE",
                             "  AI     = 0.6",
                             "  AE     = 0.6",
                             "  EPS1   = 0.9",
                             "  EPS2   = 0.9",
                             "  RANGE  = 0",
                             "  CHOICE = 0",
                             "  MFLOW12= 0",
                             "  MFLOW21= 0",
                             "  CFILE12= 0",
                             "  CFILE21= 0",
                             "  TT    = 1,   24,   1,   7,   1,   53,   0.0,   0.0, ",
                             "",
                             "  BEGIN OBJ_WALL",
                             "    NAME  =",
                             "    AREA  = 0.0",
                             ""})
        list.push_back(ind + Pad(line, 31));
    // The default layers belong inside the section, so they go in before its END line.
    WriteDefaultLayerLines(list, ind);
    list.push_back(ind + Pad("  END OBJ_WALL", 31));
    list.push_back(ind + Pad("", 31));
    list.push_back(ind + Pad("END ADJOPAK_ELEMENT", 34));
}

// Reads the block whose name the caller has already taken. Keys read directly are required, and
// their ReaderError ends the reading; those wrapped in ReadAsking have a default to fall back on.
void TBTadj::ReadFromList(const std::string &name) {
    NAME = name;
    SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    COMM = ReadKeyValue("COMM");
    ORIENT = ReadIntValue("ORIENT");
    SLOPE = ReadIntValue("SLOPE");
    HSI = ReadKeyValue("HSI");
    HSE = ReadKeyValue("HSE");
    ReadAsking([&] { ROTLAY = ReadIntValue("ROTLAY"); }, [&] { ROTLAY = 0; });
    ZONE1 = ReadIntValue("ZONE1");
    ZONE2 = ReadIntValue("ZONE2");
    IDZ_1 = ReadKeyValue("IDZ_1");
    IDZ_2 = ReadKeyValue("IDZ_2");
    ReadAsking([&] { NAMEZ1 = ReadKeyValue("NAMEZ1"); }, [&] { NAMEZ1 = "NONE"; });
    ReadAsking([&] { NAMEZ2 = ReadKeyValue("NAMEZ2"); }, [&] { NAMEZ2 = "NONE"; });
    AI = ReadKeyValue("AI");
    AE = ReadKeyValue("AE");
    ReadAsking([&] { EPS1 = ReadKeyValue("EPS1"); }, [&] { EPS1 = "0.9"; });
    ReadAsking([&] { EPS2 = ReadKeyValue("EPS2"); }, [&] { EPS2 = "0.9"; });
    iBereich = ReadIntValue("RANGE");
    CHOICE = ReadIntValue("CHOICE");
    MFLOW12 = ReadKeyValue("MFLOW12");
    MFLOW21 = ReadKeyValue("MFLOW21");
    CFILE12 = ReadIntValue("CFILE12");
    CFILE21 = ReadIntValue("CFILE21");
    Lines.clear();
    // No TT line at all is accepted and leaves the timetable empty.
    while (NextLineHasKey("TT")) {
        try {
            Lines.push_back(kv::ReadScheduleLine("TT", CouplingShape, "Wrong Format in file  "));
        } catch (const ReaderError &e) {
            // A list-index error is not a badly typed line, so it goes to the caller and is not
            // reported as a dropped one.
            if (e.ErrorKind == ReaderError::Kind::ListIndex)
                throw;
            // A placeholder line of minimum bounds would couple the first hour of every week;
            // the line is dropped and named instead.
            kv::ReportDroppedScheduleLine(e.Message(), "Adjacent Element", NAME,
                                          kv::CurrentReaderLineText());
        }
    }
    ReadWalls();
    // This has to follow ReadWalls, which fills the sections the choice refers to. With two
    // sections, a stored RANGE of 3 becomes 1, the last valid index.
    if (iBereich >= AnzahlBereiche())
        iBereich = AnzahlBereiche() - 1;
    SaveSchichtTemp = 0;
    ReadElementNodes(AdjGlazingNodeType);
}

// Replaces the sections by those in the list and insists on at least one. The loop ends at the
// first block of another type, which is left for ReadElementNodes.
void TBTadj::ReadWalls() {
    Walls.clear();
    SkipCommentLines();
    if (!IsBeginOfType(NT_Wall)) {
        // Set before the message is built, so that the error can point at the line where the
        // section was expected. At the end of the list there is no such line and the number stays.
        if (ReaderNextLine < ReaderLineCount)
            ReaderLineNumber = ReaderNextLine + 1;
        throw ReaderError(kv::ReaderFrame("In File  ") +
                          "the definition of a section (BEGIN OBJ_WALL) will be expected !");
    }
    while (IsBeginOfType(NT_Wall)) {
        TWand wall;
        ReadWallBlock(wall);
        Walls.push_back(std::move(wall));
    }
}

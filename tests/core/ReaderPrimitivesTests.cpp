/*
 * Checks the line reader behind the project files: which lines the typed reads accept, the exact
 * message a damaged line gives, and how far each call moves the reading position. The reader's
 * state is global, so a test loads its lines, calls free functions and then looks at
 * ReaderNextLine, the zero-based index of the line to read next, and ReaderLineNumber, the
 * one-based number used in messages. Failures arrive as ReaderError; the recovery tests pass one
 * on to a scripted user who may accept a default for the missing line. The last test covers the
 * opposite direction, building the indented lines of a block.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/platform/ScriptedUiPort.h"
#include "core/platform/TreeNode.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

using namespace kv;

namespace {

// Fixture around the reader's global state. A test may load several texts in turn, since loading
// starts again at the first line.
struct Reader : ::testing::Test {
    void Load(const std::vector<std::string> &lines) {
        ReaderStart(lines);
        ReaderFileName = "f.kvd";
    }
    // The text and file name are globals that would outlive the test, so both are dropped here.
    void TearDown() override {
        ReaderRelease();
        ReaderFileName.clear();
    }
    // Builds the tail shared by the reader's messages. The mix of line breaks and the one or two
    // blanks ending `head` matter, because whole strings are compared.
    static std::string Frame(const std::string &head, int line) {
        return head + "\r\n\nf.kvd\r\n\nat line: " + std::to_string(line) + "\r\n\n";
    }
    // Runs `read` and answers the thrown message ("" when nothing was thrown).
    static std::string Failure(const std::function<void()> &read) {
        try {
            read();
        } catch (const ReaderError &e) {
            // Other exception types pass through and fail the test, so an empty answer means that
            // `read` returned normally.
            return e.Message();
        }
        return {};
    }
};

TEST_F(Reader, KeyLinesReadTheSameWithAnyBlanksAndKeepAFurtherEquals) {
    // The value starts after the first equals sign, so "a=b" survives whole, while blanks and tabs
    // around key and value are dropped.
    Load({"FLAGS=1", "   FLAGS    =     1   ", "REMARK = a=b", "\tNAME = x y "});
    EXPECT_EQ(ReadKeyValue("FLAGS"), "1");
    EXPECT_EQ(ReaderLineNumber, 1);
    EXPECT_EQ(ReadKeyValue("FLAGS"), "1");
    EXPECT_EQ(ReadKeyValue("REMARK"), "a=b");
    EXPECT_EQ(ReadNodeName(), "x y");
    // After four lines the two counters agree: index 4 is the next line, and number 4 is the line
    // just read.
    EXPECT_EQ(ReaderNextLine, 4);
    EXPECT_EQ(ReaderLineNumber, 4);
}

TEST_F(Reader, TypedReadsReportDamagedLinesInTheSystemsWords) {
    struct Case {
        std::vector<std::string> lines;
        std::function<void()> read;
        std::string message;
    };
    const std::string defFlags =
        Frame("In File  ", 1) + "the definition of FLAGS will be expected !";
    const Case cases[] = {
        // key compared exactly and case-sensitively, before the value
        {{"flags = 1"}, [] { ReadBoolValue("FLAGS"); }, defFlags},
        {{"FLAGS 1"}, [] { ReadIntValue("FLAGS"); }, defFlags},
        {{"OTHER = x"}, [] { ReadKeyValueText("FLAGS"); }, defFlags},
        // an "=" as the line's last character is not seen by the typed reads
        {{"FLAGS ="}, [] { ReadBoolValue("FLAGS"); }, defFlags},
        // (EXPND and FLAGS, which keep only the tree's state, are read on: see TreeStateFallback)
        {{"CHK = 2"},
         [] { ReadBoolValue("CHK"); },
         Frame("In File  ", 1) + "the definition of CHK '0' oder '1' will be expected !"},
        {{"CHK = true"},
         [] { ReadBoolValue("CHK"); },
         Frame("In File  ", 1) + "the definition of CHK '0' oder '1' will be expected !"},
        {{"COUNT = 1.5"},
         [] { ReadIntValue("COUNT"); },
         Frame("In File  ", 1) + "an integer value of COUNT will be expected !"},
        {{"COUNT = 99999999999"},
         [] { ReadIntValue("COUNT"); },
         Frame("In File  ", 1) + "an integer value of COUNT will be expected !"},
        {{"AREA = 1,5"},
         [] { ReadFloatText("AREA"); },
         Frame("In File  ", 1) + "an float value of AREA will be expected !"},
        {{"AREA = "},
         [] { ReadFloatText("AREA"); },
         Frame("In File  ", 1) + "an float value of AREA will be expected !"},
        {{"// c", "", "NAMES = x"},
         [] { ReadNodeName(); },
         Frame("Node name in file  ", 3) + "expected !"},
        {{"BEGIN VARIANT"},
         [] { ExpectBegin(50, "NODE_ZONE"); },
         Frame("In file ", 1) + "BEGIN NODE_ZONE expected !"},
        {{"END VARIANT"},
         [] { ExpectEnd(6, "PROJECT"); },
         Frame("In file  ", 1) + "END PROJECT expected !"},
        {{"BEGIN NODE_TB"},
         [] { ReadBeginType(); },
         Frame("Unknown node-type in file ", 1) + "  (NODE_TB)"},
    };
    for (const Case &c : cases) {
        Load(c.lines);
        EXPECT_EQ(Failure(c.read), c.message) << c.lines.back();
    }
}

TEST_F(Reader, ValuesThatFitAreRead) {
    // F appears twice on purpose: reading is sequential, so the same key read again gives the
    // following line's value. Float values come back as their text, "1.5e-3", not converted.
    Load({"B = 0", "I = -42", "F = 1.5e-3", "F = -7", "T ="});
    EXPECT_FALSE(ReadBoolValue("B"));
    EXPECT_EQ(ReadIntValue("I"), -42);
    EXPECT_EQ(ReadFloatText("F"), "1.5e-3");
    EXPECT_EQ(ReadFloatText("F"), "-7");
    EXPECT_EQ(ReadKeyValue("T"), ""); // ReadKeyValue looks at the whole line
    EXPECT_TRUE(IsFloatText("2.5"));
    EXPECT_FALSE(IsFloatText("2,5"));
    EXPECT_FALSE(IsFloatText(""));
}

TEST_F(Reader, NameLineWithOneBlankAfterTheEqualsGivesTheEmptyName) {
    Load({"NAME = "});
    EXPECT_EQ(ReadNodeName(), "");
    // Without blanks around the equals sign the line is no name line, and neither is one whose key
    // differs in case.
    std::string s = "NAME=";
    EXPECT_FALSE(ParseNameLine(s));
    s = "Name = a";
    EXPECT_FALSE(ParseNameLine(s));
}

TEST_F(Reader, CommentsAreSkippedByTypedReadsButNotByReadKeyValueText) {
    Load({"A = 1", "// note", "", "   ", "B = 2", "// x", "C = 3"});
    EXPECT_EQ(ReadIntValue("A"), 1);
    EXPECT_EQ(ReadIntValue("B"), 2);
    // B is the fifth line: the comment, the empty line and the blank one before it are skipped but
    // still counted.
    EXPECT_EQ(ReaderLineNumber, 5);
    EXPECT_EQ(Failure([] { ReadKeyValueText("C"); }),
              Frame("In File  ", 6) + "the definition of C will be expected !");
}

TEST_F(Reader, SkipCommentLinesNeverSkipsTheLastLine) {
    Load({"A = 1", "// last"});
    // Index 1 is the last line here; the position stays on it even though it is a comment.
    ReaderNextLine = 1;
    SkipCommentLines();
    EXPECT_EQ(ReaderNextLine, 1);
    Load({"//", "//", "X = 1"});
    SkipCommentLines();
    EXPECT_EQ(ReaderNextLine, 2);
}

TEST_F(Reader, BlockLinesNeedOneBlankAfterTheWord) {
    struct Case {
        const char *line;
        int begin;
        int end;
    };
    // 3 is the answer for a line that is not the block line asked for, so a BEGIN line gives 3 as
    // an end and the reverse. A tab may stand before the word but does not count as the blank
    // after it.
    const Case cases[] = {
        {"BEGIN VARIANT", 7, 3},
        {"  BEGIN  VARIANT  ", 7, 3},
        {"BEGIN\tVARIANT", 3, 3},
        {"BEGINVARIANT", 3, 3},
        {"BEGIN", 3, 3},
        {"END", 3, 3},
        {"END OPAK_FOLDER", 3, 100},
        {"\tEND   NODE_ZONE", 3, 50},
        {"NAME = BEGIN X", 3, 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BeginLineType(c.line), c.begin) << c.line;
        EXPECT_EQ(EndLineType(c.line), c.end) << c.line;
    }
}

TEST_F(Reader, LookAheadsConsumeOnlySkippedComments) {
    Load({"A = 1", "// c", "BEGIN NODE_ZONE", "ANM = x", "// c", "ANM = y", "END"});
    ReadIntValue("A");
    EXPECT_TRUE(IsBeginOfType(50));
    // The comment at index 1 is passed for good, but the BEGIN line itself stays unread, so
    // ReadBeginType can still take it.
    EXPECT_EQ(ReaderNextLine, 2);
    EXPECT_EQ(ReaderLineNumber, 1); // unchanged by IsBeginOfType
    EXPECT_FALSE(IsBeginOfType(7));
    EXPECT_EQ(ReadBeginType(), 50);
    EXPECT_TRUE(NextLineHasKey("ANM"));
    // Unlike IsBeginOfType, NextLineHasKey moves the line number to the line it looked at, while
    // the next index stays at 3.
    EXPECT_EQ(ReaderLineNumber, 4);
    EXPECT_EQ(ReaderNextLine, 3);
    EXPECT_EQ(ReadKeyValue("ANM"), "x");
    EXPECT_TRUE(NextLineHasKey("ANM"));
    EXPECT_EQ(ReaderNextLine, 5);
    EXPECT_EQ(ReadKeyValue("ANM"), "y");
    // The last line is never looked at.
    EXPECT_FALSE(NextLineHasKey("END"));
    EXPECT_EQ(ReadEndType(), 3);
}

TEST_F(Reader, ReadingPastTheLastLineIsAListIndexErrorNeverACrash) {
    Load({"A = 1"});
    ReadIntValue("A");
    // The reads run one after another on the same exhausted text; each reports index 1, so a
    // failed read has not moved the position.
    for (const auto &read : std::vector<std::function<void()>>{
             [] { ReadIntValue("B"); }, [] { ReadNodeName(); }, [] { ReadBeginType(); },
             [] { ExpectEnd(6, "PROJECT"); }, [] { ReadKeyValueText("B"); }}) {
        try {
            read();
            ADD_FAILURE();
        } catch (const ReaderError &e) {
            EXPECT_EQ(e.ErrorKind, ReaderError::Kind::ListIndex);
            EXPECT_EQ(e.Message(), "List index out of bounds (1)");
        }
    }
    // The look-aheads answer false at the end of the text where the reads throw.
    EXPECT_FALSE(IsBeginOfType(7));
    EXPECT_FALSE(NextLineHasKey("B"));
    Load({});
    EXPECT_EQ(Failure([] { ReadIntValue("A"); }), "List index out of bounds (0)");
}

TEST_F(Reader, FloatListNeedsExactlyNReals) {
    const std::string count = Frame("In file  ", 1) + "for L text with 3 Float-values expected !";
    struct Case {
        const char *value;
        std::string message;
    };
    // Positions count from 1, so "1,, 3" fails at 2. Too few or too many values give the count
    // message, but a comma after the third value is a format error at position 3.
    const Case cases[] = {
        {"1,   2,   3e2", ""},
        {"1, 2", count},
        {"1, 2, 3, 4", count},
        {"", count},
        {"1,, 3", Frame("Invalid format in file  ", 1) + "for L at Pos. 2 !"},
        {"x, 2, 3", Frame("Invalid format in file  ", 1) + "for L at Pos. 1 !"},
        {"1, 2, 3,", Frame("Invalid format in file  ", 1) + "for L at Pos. 3 !"},
    };
    for (const Case &c : cases) {
        Load({std::string("L = ") + c.value});
        std::vector<std::string> list;
        EXPECT_EQ(Failure([&] { ReadFloatList(list, 3, "L"); }), c.message) << c.value;
        if (c.message.empty()) {
            EXPECT_EQ(list, (std::vector<std::string>{"1", "2", "3e2"}));
        }
    }
}

TEST_F(Reader, FieldListTakesAFreeFirstFieldOrExactlyEightReals) {
    // Builds 20 fields: the name, then the numbers 1 to 19.
    std::string layer = "LAYER = Brick, 1";
    for (int i = 2; i < 20; ++i)
        layer += ",   " + std::to_string(i);
    Load({layer});
    std::vector<std::string> list;
    ReadFieldList(list, 20, "LAYER");
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], "Brick");
    EXPECT_EQ(list[19], "19");

    Load({"LAYER = 1, 2, 3, 4, 5, 6, 7, 8"});
    // Prefilled so that the slots the short form leaves alone can be told from those it writes.
    std::vector<std::string> eight(20, "keep");
    ReadFieldList(eight, 20, "LAYER");
    EXPECT_EQ(eight[0], "");
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(eight[static_cast<std::size_t>(i)], "keep") << i;
    // The eight reals fill the last eight slots: slot 12 gets "1" and slot 19 gets "8". Slot 0 is
    // emptied and slots 1 to 11 keep their old text.
    for (int i = 12; i < 20; ++i)
        EXPECT_EQ(eight[static_cast<std::size_t>(i)], std::to_string(i - 11));

    struct Case {
        const char *line;
        std::string message;
    };
    // With three fields the message speaks of 2 float values, since the first field is free text.
    // Positions include that field, so the x in "a, x, 2" is at 2.
    const Case cases[] = {
        {"S = a, 1, 2", ""},
        {"S = a, 1", Frame("Invalid format in file ", 1) + "for S at pos. 2 !"},
        {"S = a, x, 2", Frame("Invalid format in file ", 1) + "for S at pos. 2 !"},
        {"S = z, a, 1, 2", Frame("In file  ", 1) + "for S text with 2 float-values expected !"},
        {"S = ", Frame("In file  ", 1) + "for S text with 2 float-values expected !"},
    };
    for (const Case &c : cases) {
        Load({c.line});
        std::vector<std::string> l3;
        EXPECT_EQ(Failure([&] { ReadFieldList(l3, 3, "S"); }), c.message) << c.line;
    }
}

TEST(FormatVersion, GivesTheDottedForm) {
    EXPECT_EQ(FormatVersion(40904), "4.09.04");
    EXPECT_EQ(FormatVersion(40905), "4.09.05");
    EXPECT_EQ(FormatVersion(0), "0.00.00");
    EXPECT_EQ(FormatVersion(123), "0.01.23");
    EXPECT_EQ(FormatVersion(99999), "9.99.99");
    // Seven characters is the length of "9.99.99", the longest form with a single leading digit.
    EXPECT_EQ(FormatVersion(123456).size(), 7u); // more digits: no overrun
}

TEST_F(Reader, TrailingTextAfterTheProjectIsShownWithItsIndex) {
    ScriptedUiPort ui;
    // Nineteen filler lines put END PROJECT at index 19, so reading on from index 20 starts just
    // behind it.
    std::vector<std::string> lines(19, "X = 1");
    lines.push_back("END PROJECT");
    Load(lines);
    ReaderNextLine = 20;
    EXPECT_FALSE(CheckTrailingText());
    lines.push_back("");
    lines.push_back("// c");
    Load(lines);
    ReaderNextLine = 20;
    EXPECT_FALSE(CheckTrailingText());
    lines.resize(20);
    lines.push_back("garbage");
    Load(lines);
    ReaderNextLine = 20;
    EXPECT_TRUE(CheckTrailingText());
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // The garbage is the 21st line; this message shows its zero-based index, unlike the one-based
    // numbers of the read errors.
    EXPECT_EQ(ui.Boxes[0].Text, "In file \r\n\nf.kvd\r\n\nat line: 20\r\n\nnot usable text exist!");
    EXPECT_EQ(ui.Boxes[0].Title, "");
}

// Adds what recovery touches: a current project tree to mark as modified, a scripted user, and the
// two global flags that remember whether the "create all" question is still open and how it was
// answered.
struct Recovery : Reader {
    ProjectTree tree;
    ScriptedUiPort ui;
    void SetUp() override {
        AskAllPending = true;
        CreateAllMissing = false;
        SetCurrentProjectTree(&tree);
    }
    void TearDown() override {
        // The tree is a member and dies after this call, so the global pointer to it is cleared
        // first.
        SetCurrentProjectTree(nullptr);
        AskAllPending = true;
        CreateAllMissing = false;
        Reader::TearDown();
    }
    // Reads A with recovery; returns the value or the default 7.
    std::int32_t ReadA() {
        try {
            return ReadIntValue("A");
        } catch (const ReaderError &e) {
            // Returns when the missing line is accepted, so the default follows; otherwise it
            // throws and 7 is not reached.
            AskCreateMissingLine(e);
            return 7;
        }
    }
};

TEST_F(Recovery, FirstMissingLineAsksTwiceAndYesMakesLaterOnesSilent) {
    Load({"B = 1", "B = 2", "B = 3"});
    ui.Script({MsgAnswer::Yes, MsgAnswer::Yes});
    EXPECT_EQ(ReadA(), 7);
    // B = 1 was consumed by the failed read of A; without giving it back, the next read would get
    // B = 2.
    EXPECT_EQ(ReaderNextLine, 0); // the line is given back
    EXPECT_EQ(ReadIntValue("B"), 1);
    ASSERT_EQ(ui.Boxes.size(), 2u);
    const std::string msg = Frame("In File  ", 1) + "the definition of A will be expected !";
    EXPECT_EQ(ui.Boxes[0].Text, msg + "\n\n Create new line ?");
    EXPECT_EQ(ui.Boxes[0].Title, "Refresh Project-Data");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Error);
    EXPECT_EQ(ui.Boxes[1].Text, "Create all new lines ?\r\n");
    EXPECT_TRUE(tree.Modified());
    EXPECT_TRUE(CreateAllMissing);
    EXPECT_FALSE(AskAllPending);

    EXPECT_EQ(ReadA(), 7); // silent now
    EXPECT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ReadIntValue("B"), 2);
}

TEST_F(Recovery, YesThenNoAsksAgainForTheNextLineButNotForAll) {
    Load({"B = 1", "B = 2"});
    ui.Script({MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Yes});
    EXPECT_EQ(ReadA(), 7);
    EXPECT_FALSE(CreateAllMissing);
    ReadIntValue("B");
    EXPECT_EQ(ReadA(), 7);
    // Two boxes for the first missing line and one for the second: the "create all" question is
    // not put again after a No.
    EXPECT_EQ(ui.Boxes.size(), 3u);
    EXPECT_EQ(ui.Boxes[2].Text.substr(ui.Boxes[2].Text.size() - 20), "\n\n Create new line ?");
}

TEST_F(Recovery, NoThrowsTheMessageOnUnchanged) {
    Load({"B = 1"});
    ui.Script({MsgAnswer::No});
    EXPECT_EQ(Failure([this] { ReadA(); }),
              Frame("In File  ", 1) + "the definition of A will be expected !");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_FALSE(tree.Modified());
    // Refusing the line ends the matter before the second question, which therefore stays open.
    EXPECT_TRUE(AskAllPending);
}

TEST_F(Recovery, ATextThatEndedTooEarlyIsNotRecovered) {
    Load({"A = 1"});
    // Even with silent creation switched on, a list index error is thrown on, and the position is
    // not moved back.
    CreateAllMissing = true;
    EXPECT_EQ(ReadA(), 1);
    EXPECT_EQ(Failure([this] { ReadA(); }), "List index out of bounds (1)");
    EXPECT_EQ(ReaderNextLine, 1);
}

TEST(BlockWriting, KeyLinesAreIndentedAndKeptOnOneLine) {
    EXPECT_EQ(BeginLine(2, "NODE_ZONE"), "    BEGIN NODE_ZONE");
    EXPECT_EQ(EndLine(0, "PROJECT"), "END PROJECT");
    // A key line sits one step of two blanks deeper than its block's level, and a CR LF pair
    // becomes a single blank, not two.
    EXPECT_EQ(KeyLine(1, "NAME", "a\r\nb\nc"), "    NAME = a b c");
    // The last argument pads the key to five characters, which lines up the equals signs.
    EXPECT_EQ(KeyLine(0, "A", "1", 5), "  A     = 1");
}

} // namespace

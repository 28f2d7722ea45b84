// The window's block: default block, round trip, fallbacks of older files, schedule lines.
#include "WindowTestSupport.h"
#include "core/window/WindowLibrary.h"

using namespace windowtest;

namespace {

// Pastes text blocks of a window under a wall node and checks the fields that come out, the texts
// written back and the messages given on the way. Each test starts from the default block, whole
// or with single lines replaced, removed or added, so an expectation that differs from the default
// traces back to that change. WriteToList closes the loop: its output goes through Paste again,
// and whole lists of lines are compared. The latest paste hangs as the wall's last child, which is
// why the writing calls take their node from there.
class WindowBlock : public WindowTree {};

TEST_F(WindowBlock, DefaultBlockGivesTheArgonGlazingAndOneScheduleLine) {
    // A fixed start makes the name predictable: the paste takes 7 into "Window(7)" and leaves the
    // counter at 8 for the next one.
    WindowCopyCounter = 7;
    TBTWindow *w = Paste(DefaultBlock());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->NAME, "Window(7)");
    EXPECT_EQ(WindowCopyCounter, 8);
    EXPECT_EQ(w->CHOICE, 13);
    EXPECT_EQ(w->G_NAME, "Waermeschutzglas,Ar, 1.3 75/62");
    EXPECT_EQ(w->WIN_ID, "2005");
    EXPECT_EQ(w->NPANE, 2);
    EXPECT_EQ(w->D[0], "4.0");
    EXPECT_EQ(w->D_GAP[0], "16.0");
    EXPECT_EQ(w->GAS_GAP[0], "Argon");
    EXPECT_EQ(w->EF[1], "0.10");
    EXPECT_EQ(w->OPT[OptTRN][0], "0.462");
    EXPECT_EQ(w->OPT[OptTRN][10], "0.384");
    EXPECT_EQ(w->OPT[OptREF_Bvis][9], "0.999");
    ASSERT_EQ(w->TT.size(), 1u);
    EXPECT_EQ(w->TT[0].Value1, "0.0");
    EXPECT_EQ(w->TT[0].WeekTo, "53");
    // The record was converted on the way (the paste adjusts the shading inputs).
    EXPECT_EQ(wallNode->GetLastChild()->ImageIndex(), 5);
}

TEST_F(WindowBlock, WrittenAndReadBackKeepsEveryTextTheLockAndTheSchedule) {
    TBTWindow *w = Paste(DefaultBlock(), "no_name_merge");
    ASSERT_NE(w, nullptr);
    w->NAME = "South";
    w->AREA = "2*1.5";
    w->COMM = "a comment, with a comma";
    w->CHO_FS = 2;
    w->OPT[OptABS3][4] = "0.05";
    // The ninth text of a schedule row stays empty here and has no place in the TT line, which
    // carries only the first eight.
    w->TT.push_back({"6", "18", "1", "5", "10", "40", "0.5", "0.2", ""});
    w->Lock();
    TTextList block;
    w->WriteToList(wallNode->GetLastChild(), block, 3);
    // Each level indents by two blanks, so level 3 puts BEGIN after six and the keys inside the
    // block after eight. The searches below compare whole lines and depend on this.
    EXPECT_EQ(block[1], "      BEGIN TRANS_ELEMENT");
    EXPECT_NE(std::find(block.begin(), block.end(), "        CHK_RADDIN = 0"), block.end());
    EXPECT_NE(std::find(block.begin(), block.end(),
                        "        TT    =      6,   18,   1,   5,   10,   40,   0.5,   0.2"),
              block.end());
    TBTWindow *r = Paste(block, "no_name_merge");
    ASSERT_NE(r, nullptr);
    TTextList again;
    r->WriteToList(wallNode->GetLastChild(), again, 3);
    // Comparing the complete text covers every line the writer puts out, so a field that is
    // written but not read back shows up here without a check of its own.
    EXPECT_EQ(again, block);
    EXPECT_TRUE(r->IsLocked());
    EXPECT_EQ(r->CHO_FS, 2);
    EXPECT_EQ(r->TT.size(), 2u);
}

TEST_F(WindowBlock, OlderFilesAndDamagedLines) {
    struct Case {
        const char *what;
        TTextList lines;
        std::function<void(TBTWindow &)> expect;
    };
    const TTextList d = DefaultBlock();
    const std::vector<Case> cases = {
        {"CHK_RADDIN 1 makes the sunscreen control", Replace(d, "CHK_RADDIN", "  CHK_RADDIN = 1"),
         [](TBTWindow &w) { EXPECT_EQ(w.CHO_FS, 4); }},
        {"a missing ABS3 line falls back and switches the shading off",
         Remove(Replace(d, "CHO_FS", "  CHO_FS= 2"), "ABS3"),
         [](TBTWindow &w) {
             // The block asks for shading 2, but without an ABS3 line the row is filled with "0.0"
             // and the choice goes back to 0. The schedule behind it is still read.
             EXPECT_EQ(w.CHO_FS, 0);
             EXPECT_EQ(w.OPT[OptABS3][10], "0.0");
             EXPECT_EQ(w.TT.size(), 1u);
         }},
        {"a bad ABS3 list is kept as typed and keeps the shading",
         Replace(Replace(d, "CHO_FS", "  CHO_FS= 2"), "ABS3", "  ABS3     = 0.1, x"),
         [](TBTWindow &w) {
             EXPECT_EQ(w.CHO_FS, 2);
             EXPECT_EQ(w.OPT[OptABS3][1], "x");
             // Only the two typed values are held. The rest of the row stays empty instead of
             // taking the "0.0" used for a missing line.
             EXPECT_EQ(w.OPT[OptABS3][10], "");
             EXPECT_EQ(w.TT.size(), 1u);
         }},
        {"missing H and L are created", Remove(Remove(d, "H"), "L"),
         [](TBTWindow &w) {
             EXPECT_EQ(w.H, "1.0");
             EXPECT_EQ(w.L, "1.0");
             EXPECT_EQ(w.HSI, "2.5");
         }},
        {"a missing silent line leaves its line to the next key", Remove(d, "GAS_GAP2"),
         [](TBTWindow &w) {
             EXPECT_EQ(w.GAS_GAP[1], "");
             // COND_GAP still gets its value, so the reader did not consume that line while
             // looking for the absent GAS_GAP2.
             EXPECT_EQ(w.COND_GAP[0], "0.0162");
         }},
        {"a silent line with a bad value is used up", Replace(d, "TRNvis", "  TRNvis   = 1, 2"),
         [](TBTWindow &w) {
             EXPECT_EQ(w.OPT[OptTRNvis][1], "2");
             // The opposite of the missing line: the short TRNvis line counts as read, and the
             // rows after it still land in their own places.
             EXPECT_EQ(w.OPT[OptREF_F][0], "0.237");
         }},
        {"no TT line gives an empty schedule", Remove(d, "TT"),
         [](TBTWindow &w) { EXPECT_TRUE(w.TT.empty()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The answers are queued by the start of the case's label, so rewording "missing H" there
        // would leave this case without its script.
        if (std::string(c.what).rfind("missing H", 0) == 0)
            ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::No, kv::MsgAnswer::Yes});
        TBTWindow *w = Paste(c.lines);
        ASSERT_NE(w, nullptr);
        c.expect(*w);
        // Both flags outlive a paste. Putting them back keeps the answers given for H and L from
        // deciding the questions of a later case.
        CreateAllMissing = false;
        AskAllPending = true;
    }
}

// An optical row with a value that is no number, whether typed into the project or taken from a
// damaged library block, keeps all its values as typed: the load names the window, the row and
// the value, and the next save writes the row as it was.
TEST_F(WindowBlock, AnOpticalRowWithAValueThatIsNoNumberIsKeptAndNamed) {
    TBTWindow *typed = Paste(Replace(DefaultBlock(), "TRN",
                                     "  TRN      = 0.46, 0.47, 0.4x8, 0.45, 0.44, 0.41, 0.36, "
                                     "0.26, 0.12, 0.0, 0.38"),
                             "no_name_merge");
    ASSERT_NE(typed, nullptr);
    // The message counts values from 1 while the array counts from 0, so index 2 is reported as
    // "TRN value 3".
    EXPECT_EQ(typed->OPT[OptTRN][2], "0.4x8");
    EXPECT_EQ(typed->OPT[OptTRN][10], "0.38");
    EXPECT_EQ(typed->OPT[OptREF_F][0], "0.237");
    ASSERT_EQ(messages.Lines().size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_NE(
        messages.Texts()[0].find("<" + typed->NAME + "> : TRN value 3 = 0.4x8 is no number (line "),
        std::string::npos)
        << messages.Texts()[0];
    // The finding goes to the message list only; no box interrupts the load.
    EXPECT_TRUE(ui.Texts().empty());

    WindowLibraryGlazing damaged;
    damaged.Id = "2005";
    damaged.Panes = "2";
    for (auto &row : damaged.Optics)
        row.fill("0.1");
    // The blank inside "0.1 9" does not split it, since values are separated by commas. It stays
    // one value at index 7 and is reported as value 8.
    damaged.Optics[OptABS2][7] = "0.1 9";
    ApplyLibraryGlazing(damaged, *typed);
    TTextList block;
    typed->WriteToList(wallNode->GetLastChild(), block, 3);
    // The first paste left its own line in the list. Without clearing it, the count of one below
    // would fail.
    messages.ClearMessages();
    TBTWindow *again = Paste(block, "no_name_merge");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->OPT, typed->OPT);
    ASSERT_EQ(messages.Lines().size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_NE(messages.Texts()[0].find("ABS2 value 8 = 0.1 9 is no number"), std::string::npos)
        << messages.Texts()[0];
    TTextList written;
    again->WriteToList(wallNode->GetLastChild(), written, 3);
    EXPECT_EQ(written, block);
}

// A row that does not hold its eleven values is named by its line, and the next save writes it
// as it was read: no empty value is added to it.
TEST_F(WindowBlock, AShortOpticalRowIsNamedAndWrittenBackAsRead) {
    const std::pair<const char *, const char *> rows[] = {
        {"  REF_Fvis = 0.121, 0.115, 0.114, 0.118, 0.132, 0.163, 0.228, 0.376, 0.649, 1.000",
         "REF_Fvis holds 10 values instead of 11 (line "},
        {"  ABS3     = 0.1, x", "ABS3 value 2 = x is no number (line "},
    };
    for (const auto &[row, message] : rows) {
        SCOPED_TRACE(row);
        // The key is cut from the row itself, the trimmed text before "=", so Replace exchanges
        // the line that has the same key, for example "REF_Fvis".
        const std::string key = kv::Trim(std::string(row).substr(0, std::string(row).find('=')));
        messages.ClearMessages();
        TBTWindow *w = Paste(Replace(DefaultBlock(), key, row), "no_name_merge");
        ASSERT_NE(w, nullptr);
        const std::string said = ::testing::PrintToString(messages.Texts());
        EXPECT_NE(said.find(message), std::string::npos) << said;
        TTextList block;
        // Level 0 leaves the keys indented by two blanks, as in the rows above, so the written
        // line can be compared character by character.
        w->WriteToList(wallNode->GetLastChild(), block, 0);
        EXPECT_NE(std::find(block.begin(), block.end(), row), block.end())
            << ::testing::PrintToString(block);
    }
}

TEST_F(WindowBlock, UnreadableScheduleLinesAreDroppedWithOneMessageEach) {
    TTextList lines = DefaultBlock();
    // The last line is END TRANS_ELEMENT, and the new lines must go in before it to belong to the
    // block.
    const auto end = lines.end() - 1;
    lines.insert(end, {"  TT    = 1,   24,   1,   7,   1,   53,   0.5",
                       "  // a comment between schedule lines",
                       "  TT    = 1,   24,   1,   7,   1,   53,   x,   0.0",
                       "  TT    = 2,   23,   1,   7,   1,   53,   0.5,   0.1"});
    TBTWindow *w = Paste(lines);
    ASSERT_NE(w, nullptr);
    // The default line and the last added one remain. The line with seven values and the one with
    // "x" are dropped, and the comment between them is skipped without a message, hence two
    // messages for four added lines.
    ASSERT_EQ(w->TT.size(), 2u);
    EXPECT_EQ(w->TT[1].HourFrom, "2");
    EXPECT_EQ(ui.Texts().size(), 2u);
    EXPECT_EQ(messages.Lines().size(), 2u);
}

TEST_F(WindowBlock, AFailedPasteLeavesNoNode) {
    TTextList lines = DefaultBlock();
    lines.pop_back(); // END TRANS_ELEMENT
    EXPECT_EQ(Paste(lines), nullptr);
    ASSERT_FALSE(ui.Texts().empty());
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(ui.Texts().back().rfind("Error #010: ", 0), 0u);
    // A required line missing fails the block as well.
    EXPECT_EQ(Paste(Remove(DefaultBlock(), "UGLAS")), nullptr);
}

} // namespace

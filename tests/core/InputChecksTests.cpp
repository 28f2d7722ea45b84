/*
 * Tests the range checks on typed input and the box that shows their messages. Each check appends
 * a message to the caller's list and clears the caller's flag on a violation, and leaves both
 * alone when the value passes. A form can therefore run many checks over one flag and one list and
 * then hand the list to ComposeInputErrors. The exact wording matters here, because the real and
 * integer checks differ in capitals and line breaks.
 */
#include <gtest/gtest.h>

#include "core/platform/InputChecks.h"

using kv::STRVECTOR_T;

TEST(CheckFloatRange, AppendsOneMessagePerViolationAndClearsTheFlag) {
    struct Case {
        const char *text;
        const char *message; // nullptr: passes
    };
    // A comma is no decimal point, and nan is refused although it parses as a number in C++.
    // Surrounding blanks are ignored, and both bounds, 0 and 1000, belong to the range.
    const Case cases[] = {
        {"abc", "*  Area  :  \r\n\r\nUnacceptable input"},
        {"", "*  Area  :  \r\n\r\nUnacceptable input"},
        {"1,5", "*  Area  :  \r\n\r\nUnacceptable input"},
        {"nan", "*  Area  :  \r\n\r\nUnacceptable input"},
        {"-1", "*  Area  :  \r\nInvalid input! (Minimum = 0)\r\n"},
        {"1000.5", "*  Area  :  \r\nInvalid input! (Maximum = 1000)\r\n"},
        {"1e4", "*  Area  :  \r\nInvalid input! (Maximum = 1000)\r\n"},
        {"0", nullptr},
        {"1000", nullptr},
        {" 12.5 ", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool valid = true;
        // The entry made beforehand shows that the check appends and does not clear the list.
        STRVECTOR_T messages{"earlier"};
        // The upper bound stands before the lower one here, whereas the integer checks take the
        // lower bound first and the upper bound last.
        CheckFloatRange(valid, c.text, messages, "Area", 1000, 0);
        if (c.message) {
            EXPECT_FALSE(valid);
            EXPECT_EQ(messages, (STRVECTOR_T{"earlier", c.message}));
        } else {
            EXPECT_TRUE(valid);
            EXPECT_EQ(messages, (STRVECTOR_T{"earlier"}));
        }
    }
}

TEST(CheckFloatRange, NeverSetsTheFlagBackAndPrintsBoundsWithoutTrailingZeros) {
    bool valid = false;
    STRVECTOR_T messages;
    // A valid value leaves an already cleared flag at false; otherwise a later good field would
    // hide an earlier bad one.
    CheckFloatRange(valid, "5", messages, "Area", 1000, 0);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(messages.empty());

    valid = true;
    // Only the violated bound is printed: -20000 is below -10000, and the fractional maximum does
    // not appear.
    CheckFloatRange(valid, "-20000", messages, "Layer 1 : Thickness", 10000.5L, -10000);
    CheckFloatRange(valid, "0.01", messages, "U", 5.25L, 0.05L);
    EXPECT_EQ(messages,
              (STRVECTOR_T{"*  Layer 1 : Thickness  :  \r\nInvalid input! (Minimum = -10000)\r\n",
                           "*  U  :  \r\nInvalid input! (Minimum = 0.05)\r\n"}));
}

TEST(CheckIntRange, UsesTheCapitalisedIntegerTexts) {
    bool valid = true;
    STRVECTOR_T messages;
    CheckIntRange(valid, 0, 1, "Layer 2 : Divisions", messages, 100);
    CheckIntRange(valid, 101, 1, "Layer 2 : Divisions", messages, 100);
    CheckIntRange(valid, 1, 1, "ok", messages, 100);
    CheckIntRange(valid, 100, 1, "ok", messages, 100);
    // The last two calls pass, with 1 and 100 on the bounds, yet the flag keeps the result of the
    // first two.
    EXPECT_FALSE(valid);
    EXPECT_EQ(messages,
              (STRVECTOR_T{"*  Layer 2 : Divisions  :  \r\nInvalid Input! (Minimum = 1)\r\n",
                           "*  Layer 2 : Divisions  :  \r\nInvalid Input! (Maximum = 100)\r\n"}));
}

TEST(CheckIntTextRange, TreatsNonIntegersAsAMessageNeverACrash) {
    struct Case {
        const char *text;
        const char *message;
    };
    // Numbers too large for a 32-bit or even a 64-bit integer get the integer message, not the
    // maximum one. The range is looked at only once the text has converted.
    const Case cases[] = {
        {"2.5", "*  N  :  \r\nInvalid input (Integer value expected)\r\n"},
        {"4.5", "*  N  :  \r\nInvalid input (Integer value expected)\r\n"},
        {"abc", "*  N  :  \r\nInvalid input (Integer value expected)\r\n"},
        {"", "*  N  :  \r\nInvalid input (Integer value expected)\r\n"},
        {"99999999999", "*  N  :  \r\nInvalid input (Integer value expected)\r\n"},
        {"99999999999999999999999", "*  N  :  \r\nInvalid input (Integer value expected)\r\n"},
        {"0", "*  N  :  \r\nInvalid Input! (Minimum = 1)\r\n"},
        {"-3", "*  N  :  \r\nInvalid Input! (Minimum = 1)\r\n"},
        {"25", "*  N  :  \r\nInvalid Input! (Maximum = 24)\r\n"},
        {"1", nullptr},
        {"24", nullptr},
        {" 12 ", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool valid = true;
        STRVECTOR_T messages;
        CheckIntTextRange(valid, c.text, 1, "N", messages, 24);
        if (c.message) {
            EXPECT_FALSE(valid);
            EXPECT_EQ(messages, (STRVECTOR_T{c.message}));
        } else {
            EXPECT_TRUE(valid);
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST(InputErrorBox, ShowsTheFirstTenMessagesUnderTheFormTitle) {
    STRVECTOR_T messages;
    // Two messages more than the box shows: m11 and m12 are dropped without a note.
    for (int i = 1; i <= 12; ++i)
        messages.push_back("m" + std::to_string(i));
    const kv::InputErrorBox box = kv::ComposeInputErrors("Wall north", messages);
    EXPECT_EQ(box.title, "Form: Wall north");
    EXPECT_EQ(box.text, "Error Input Dialog:\r\n\nm1\nm2\nm3\nm4\nm5\nm6\nm7\nm8\nm9\nm10\n\r\n\n");

    const kv::InputErrorBox two = kv::ComposeInputErrors("Z", {"a", "b"});
    EXPECT_EQ(two.text, "Error Input Dialog:\r\n\na\nb\n\r\n\n");
    // An empty list still gives the heading and the closing line breaks, so a caller has to decide
    // beforehand whether to show the box.
    const kv::InputErrorBox none = kv::ComposeInputErrors("Z", {});
    EXPECT_EQ(none.text, "Error Input Dialog:\r\n\n\r\n\n");
}

TEST(InputErrorBox, CutsTheTitleToSixtyFourCharacters) {
    const std::string name(70, 'x');
    // The limit of 64 includes the prefix: "Form: " takes 6 characters, which leaves 58 of the
    // name.
    EXPECT_EQ(kv::ComposeInputErrors(name, {}).title, "Form: " + std::string(58, 'x'));
    // A character that takes several bytes is never split.
    std::string umlauts;
    // In UTF-8 this letter takes two bytes, so the 58 letters kept are 116 bytes; the limit counts
    // characters, not bytes.
    for (int i = 0; i < 70; ++i)
        umlauts += "ä";
    std::string expected = "Form: ";
    for (int i = 0; i < 58; ++i)
        expected += "ä";
    EXPECT_EQ(kv::ComposeInputErrors(umlauts, {}).title, expected);
}

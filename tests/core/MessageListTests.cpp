/*
 * Checks the message list behind the tree window: its lines, header and counters, its observers,
 * and the program-wide functions that forward to it. A line's colour depends on the lines added
 * before it, so the list carries state from one AddMessage to the next until ClearMessages resets
 * it. The free functions act on whichever list SetTreeMessageList was given last, and do nothing
 * while that is null. That pointer and ValidationMessages outlive a single test, so the tests
 * using them put them back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/platform/MessageList.h"

using kv::MessageChange;
using kv::MessageColour;
using kv::MessageList;

TEST(MessageList, KindsChooseColourAndKindTenIsBoldInThePreviousColour) {
    MessageList list;
    struct Step {
        int kind;
        MessageColour colour;
        bool bold;
    };
    // The order of the steps matters, as kinds 10, 7, -1 and 6 take the colour left by the step
    // before. Kind 10 is red after kind 1 but dark grey after kind 3, and the line after it is no
    // longer bold.
    const Step steps[] = {
        {0, MessageColour::Black, false},     {1, MessageColour::Red, false},
        {10, MessageColour::Red, true},       {7, MessageColour::Red, false}, // keeps colour
        {2, MessageColour::Navy, false},      {3, MessageColour::DarkGrey, false},
        {10, MessageColour::DarkGrey, true},  {10, MessageColour::DarkGrey, true},
        {4, MessageColour::LightGrey, false}, {5, MessageColour::Green, false},
        {-1, MessageColour::Green, false},    {6, MessageColour::Green, false},
    };
    // All lines are added before any is checked, so a later change of colour must not reach back
    // to earlier lines.
    for (const Step &s : steps)
        list.AddMessage(s.kind, "line " + std::to_string(s.kind));
    ASSERT_EQ(list.Lines().size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.Lines()[i].kind, steps[i].kind);
        EXPECT_EQ(list.Lines()[i].colour, steps[i].colour);
        EXPECT_EQ(list.Lines()[i].bold, steps[i].bold);
    }
    EXPECT_EQ(list.Lines()[1].text, "line 1");
}

TEST(MessageList, ColoursAreTheNamedOnes) {
    EXPECT_EQ(kv::ToRgb(MessageColour::Black), (kv::Rgb{0, 0, 0}));
    EXPECT_EQ(kv::ToRgb(MessageColour::Red), (kv::Rgb{255, 0, 0}));
    EXPECT_EQ(kv::ToRgb(MessageColour::Navy), (kv::Rgb{0, 0, 128}));
    EXPECT_EQ(kv::ToRgb(MessageColour::DarkGrey), (kv::Rgb{128, 128, 128}));
    EXPECT_EQ(kv::ToRgb(MessageColour::LightGrey), (kv::Rgb{192, 192, 192}));
    EXPECT_EQ(kv::ToRgb(MessageColour::Green), (kv::Rgb{0, 128, 0}));
}

TEST(MessageList, CountersHighlightErrorsAndWarningsOnlyWhenNotZero) {
    MessageList list;
    list.ShowMessageCounts(2, 0, 5);
    EXPECT_EQ(list.Errors().text, " Errors: 2");
    EXPECT_EQ(list.Warnings().text, " Warnings: 0");
    EXPECT_EQ(list.Notes().text, " Notes: 5");
    EXPECT_TRUE(list.Errors().highlighted);
    EXPECT_EQ(list.Errors().background, kv::CounterErrorBackground);
    EXPECT_FALSE(list.Warnings().highlighted);
    EXPECT_EQ(list.Warnings().background, kv::CounterNeutralBackground);
    EXPECT_FALSE(list.Notes().highlighted); // notes never ask for attention
    EXPECT_EQ(list.Notes().background, kv::CounterNeutralBackground);

    // A second call replaces the first one's state entirely: the error counter loses the highlight
    // it got from the 2 above.
    list.ShowMessageCounts(0, 3, 0);
    EXPECT_FALSE(list.Errors().highlighted);
    EXPECT_EQ(list.Errors().background, kv::CounterNeutralBackground);
    EXPECT_TRUE(list.Warnings().highlighted);
    EXPECT_EQ(list.Warnings().background, kv::CounterWarningBackground);
}

TEST(MessageList, ClearEmptiesHeaderCountersLinesAndColour) {
    MessageList list;
    list.SetHeader(" MESSAGES:");
    // Kind 1 leaves red as the current colour, which the clear below has to undo.
    list.AddMessage(1, " ERROR !\tx");
    list.ShowMessageCounts(1, 1, 1);
    list.ClearMessages();
    EXPECT_EQ(list.Header(), "");
    EXPECT_TRUE(list.Lines().empty());
    for (const kv::MessageCounter *c : {&list.Errors(), &list.Warnings(), &list.Notes()}) {
        EXPECT_EQ(c->text, "");
        EXPECT_EQ(c->count, 0);
        EXPECT_FALSE(c->highlighted);
        EXPECT_EQ(c->background, kv::CounterNeutralBackground);
    }
    // After a clear the colour starts from black again.
    list.AddMessage(10, "bold");
    // Kind 10 has no colour of its own, so black here proves that the red from before the clear
    // was forgotten.
    EXPECT_EQ(list.Lines()[0].colour, MessageColour::Black);
    EXPECT_TRUE(list.Lines()[0].bold);
}

TEST(MessageList, ObserversHearEveryChangeUntilTheyUnsubscribe) {
    MessageList list;
    std::vector<MessageChange> heard;
    // The callback holds a reference to heard, so the subscription must not be used once heard is
    // gone.
    const int id =
        list.Subscribe([&heard](const MessageList &, MessageChange c) { heard.push_back(c); });
    list.AddMessage(0, "a");
    list.SetHeader("h");
    list.ShowMessageCounts(0, 0, 0);
    list.ClearMessages();
    list.Unsubscribe(id);
    list.AddMessage(0, "b");
    // Five changes follow the subscription but four are heard, as the last comes after
    // Unsubscribe. Clearing reports one Cleared, with no separate reports for the header and the
    // counts.
    EXPECT_EQ(heard,
              (std::vector<MessageChange>{MessageChange::LineAdded, MessageChange::HeaderChanged,
                                          MessageChange::CountsChanged, MessageChange::Cleared}));
}

TEST(MessageList, ProgramWideFormsActOnTheTreeWindowsListOnly) {
    // Holds only if no earlier test left its list registered.
    ASSERT_EQ(kv::TreeMessageList(), nullptr);
    AddMessage(2, "ignored"); // no tree window: nothing happens
    ClearMessages();
    ShowMessageCounts(1, 2, 3);

    MessageList list;
    kv::SetTreeMessageList(&list);
    AddMessage(2, "WARNING !\tsomething");
    SetMessageHeader(" MESSAGES:");
    ShowMessageCounts(1, 2, 3);
    // One text proves that the message sent before the list was registered was dropped, not kept
    // for later.
    EXPECT_EQ(list.Texts(), (kv::STRVECTOR_T{"WARNING !\tsomething"}));
    EXPECT_EQ(list.Lines()[0].colour, MessageColour::Navy);
    EXPECT_EQ(list.Header(), " MESSAGES:");
    EXPECT_EQ(list.Warnings().text, " Warnings: 2");
    ClearMessages();
    EXPECT_TRUE(list.Lines().empty());
    // The list is local and about to be destroyed, so the program-wide pointer must let go of it
    // first.
    kv::SetTreeMessageList(nullptr);
}

TEST(ValidationMessages, IsOneApplicationWideList) {
    // The list is shared by the whole program, so it is emptied before use and again at the end.
    ValidationMessages.clear();
    ValidationMessages.push_back("first");
    kv::STRVECTOR_T &same = ValidationMessages;
    same.push_back("second");
    EXPECT_EQ(ValidationMessages, (kv::STRVECTOR_T{"first", "second"}));
    ValidationMessages.clear();
}

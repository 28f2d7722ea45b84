#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>
#include <tuple>

#include "gui/ScheduleDialog.h"

namespace {

// An editor's schedule grid as the dialog sees it: cells by (schedule, row, column).
class FakeTarget : public ScheduleDialogTarget {
public:
    explicit FakeTarget(ScheduleCaller k, QString caption = "Editor") : kind(k), cap(caption) {}
    ScheduleCaller ScheduleCallerKind() const override { return kind; }
    QString ScheduleCallerCaption() const override { return cap; }
    // A second write to the same cell replaces the first, so the size of the map counts distinct
    // cells, not calls.
    void SetScheduleCell(int schedule, int row, int column, const QString &text) override {
        cells[{schedule, row, column}] = text;
    }
    void ShowAcceptButton() override { ++okShown; }

    QString Cell(int schedule, int row, int column) const {
        auto it = cells.find({schedule, row, column});
        // The marker tells a cell that was never written from one written with an empty text.
        return it == cells.end() ? QString("<none>") : it->second;
    }
    std::set<int> Columns(int schedule, int row) const {
        std::set<int> c;
        for (const auto &[key, text] : cells)
            if (std::get<0>(key) == schedule && std::get<1>(key) == row)
                c.insert(std::get<2>(key));
        return c;
    }

    ScheduleCaller kind;
    QString cap;
    std::map<std::tuple<int, int, int>, QString> cells;
    int okShown = 0;
};

// Opens the dialog before each test and makes sure it is gone afterwards, so that no test inherits
// the single instance from the one before. TearDown runs before the members are destroyed, so the
// dialog is deleted while its owner still lives.
class ScheduleDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = Tform_schedule::Open(&owner);
        ASSERT_NE(dlg, nullptr);
    }
    void TearDown() override {
        // Asks Instance() rather than using dlg, which dangles after a test in which the dialog
        // closed itself.
        if (Tform_schedule::Instance())
            Tform_schedule::Instance()->close();
        // No event loop runs between tests, so the deletion that close() posted has to be carried
        // out here; otherwise the instance would still be set below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Tform_schedule::Instance(), nullptr);
    }
    // Fills the dialog as an editor does from a line "8, 17, 1, 5, 10, 20, v1, v2, remark".
    void FillLine(int row, const QString &anz) {
        dlg->lb_SchedLine->setText(QString::number(row));
        dlg->lb_AnzSched->setText(anz);
        dlg->tb_Hour->SetSelStart(8);
        dlg->tb_Hour->SetSelEnd(17);
        // Days and weeks are set counted from 0 but written counted from 1: days 0 to 4 become 1
        // and 5, weeks 9 to 19 become 10 and 20. Hours are written as they are set.
        dlg->tb_Day->SetSelStart(0);
        dlg->tb_Day->SetSelEnd(4);
        dlg->tb_Week->SetSelStart(9);
        dlg->tb_Week->SetSelEnd(19);
        // The comma is deliberate: it separates the fields of a schedule line, so the remark must
        // reach the grid as "office; open".
        dlg->edit_Comm->setText("office, open");
        dlg->edit_Value1->setText("1.5");
        dlg->edit_Value2->setText("0.25");
    }
    QWidget owner;
    Tform_schedule *dlg = nullptr;
};

TEST_F(ScheduleDialogTest, ControlsCarryTheirNamesAndRanges) {
    for (const char *name : {"tb_Hour", "tb_Day", "tb_Week", "edit_Value1", "edit_Value2",
                             "edit_Comm", "lb_SchedLine", "lb_AnzSched", "btnUebernehmen",
                             "panel_1", "btn_WeekStart", "btn_WeekEnd", "lb_Unit1", "lb_Unit2"})
        EXPECT_NE(dlg->findChild<QWidget *>(name), nullptr) << name;
    struct Range {
        TScheduleRangeBar *bar;
        int min, max;
    };
    for (const Range &r :
         {Range{dlg->tb_Hour, 1, 24}, Range{dlg->tb_Day, 0, 6}, Range{dlg->tb_Week, 0, 52}}) {
        EXPECT_EQ(r.bar->Min(), r.min);
        EXPECT_EQ(r.bar->Max(), r.max);
        // Values outside the range are clamped, not refused. For the hour bar -4 becomes 1, and 29
        // and the position 25 both become 24.
        r.bar->SetSelStart(r.min - 5);
        r.bar->SetSelEnd(r.max + 5);
        r.bar->SetPosition(r.max + 1);
        EXPECT_EQ(r.bar->SelStart(), r.min);
        EXPECT_EQ(r.bar->SelEnd(), r.max);
        EXPECT_EQ(r.bar->Position(), r.max);
    }
    // Days and weeks are counted from 1 on the screen.
    dlg->tb_Week->SetSelStart(0);
    EXPECT_EQ(dlg->tb_Week->startBox()->text(), "from 1");
    EXPECT_EQ(dlg->size(), QSize(445, 400));
}

TEST_F(ScheduleDialogTest, OkStaysHiddenUntilTheUserChangesSomething) {
    FakeTarget t(ScheduleCaller::WindowEditor, "Window: W1");
    dlg->SetCallingForm(&t, true);
    EXPECT_EQ(dlg->windowTitle(), "Schedule Window: W1");
    FillLine(1, "1"); // filled by the caller: no change yet
    dlg->show();
    EXPECT_FALSE(dlg->btnUebernehmen->isVisible());
    // The key is typed at the end of the "1.5" that FillLine set, which makes the "1.50" expected
    // in column 6 below. A real key press is needed because filling the fields from code must not
    // count as a change.
    QTest::keyClick(dlg->edit_Value1, Qt::Key_0);
    EXPECT_TRUE(dlg->btnUebernehmen->isVisible());
    QTest::mouseClick(dlg->btnUebernehmen, Qt::LeftButton);
    EXPECT_FALSE(dlg->btnUebernehmen->isVisible());
    EXPECT_EQ(t.okShown, 1);
    EXPECT_EQ(t.Cell(1, 1, 6), "1.50");
}

// Runs one OK for each kind of caller that keeps the dialog open and compares the exact set of
// columns written. Columns 0 to 5 are common to them; the values and the remark after them differ.
// The air exchange editor's schedule 1 takes one value, so its remark stands in column 7, while
// its schedule 2 takes two and has the remark in column 8.
TEST_F(ScheduleDialogTest, OkWritesTheColumnsOfEachCallerKind) {
    // Standard columns 0..5: hours as selected, days and weeks plus 1.
    const QString standard[6] = {"8", "17", "1", "5", "10", "20"};
    struct Case {
        ScheduleCaller kind;
        // Text for lb_AnzSched, which selects the schedule that OK writes to.
        QString anz;
        int schedule;
        std::map<int, QString> extra; // column -> text
    };
    const Case cases[] = {
        {ScheduleCaller::WindowEditor, "1", 1, {{6, "1.5"}, {7, "0.25"}}},
        {ScheduleCaller::AdjacentEditor, "1", 1, {{6, "1.5"}, {7, "0.25"}, {8, "office; open"}}},
        {ScheduleCaller::AirExchangeEditor, "1", 1, {{6, "1.5"}, {7, "office; open"}}},
        {ScheduleCaller::AirExchangeEditor, "2", 2, {{6, "1.5"}, {7, "0.25"}, {8, "office; open"}}},
        {ScheduleCaller::ZoneLoadEditor, "1", 1, {{6, "1.5"}, {7, "0.25"}, {8, "office; open"}}},
        {ScheduleCaller::ZoneWindow, "1", 1, {{6, "1.5"}, {7, "0.25"}}},
        {ScheduleCaller::ZoneWindow, "2", 2, {{6, "1.5"}, {7, "0.25"}}},
    };
    for (const Case &c : cases) {
        FakeTarget t(c.kind);
        dlg->SetCallingForm(&t, true);
        FillLine(3, c.anz);
        dlg->btnUebernehmenClick();
        SCOPED_TRACE(int(c.kind));
        SCOPED_TRACE(c.anz.toStdString());
        std::set<int> expected{0, 1, 2, 3, 4, 5};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(t.Cell(c.schedule, 3, k), standard[k]) << k;
        for (const auto &[col, text] : c.extra) {
            EXPECT_EQ(t.Cell(c.schedule, 3, col), text) << col;
            expected.insert(col);
        }
        EXPECT_EQ(t.Columns(c.schedule, 3), expected);
        EXPECT_EQ(t.cells.size(), expected.size()); // no other row or schedule touched
        EXPECT_EQ(t.okShown, 1);
        EXPECT_EQ(Tform_schedule::Instance(), dlg); // these callers keep the dialog open
        // The target lives only for this round, so the dialog is detached from it first. Any
        // deletion this posts is run at once, and dlg is fetched again because the old pointer may
        // no longer be valid.
        dlg->SetCallingForm(&t, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dlg = Tform_schedule::Open(&owner);
    }
}

// For a variant, OK fills one column for the 8760 hours of a year instead of writing one schedule
// line: the value in the selected hours and 0 in the others. The dialog then closes.
TEST_F(ScheduleDialogTest, VariantColumnGetsTheValueInSelectedHoursAndCloses) {
    FakeTarget t(ScheduleCaller::Variant, "Variant");
    dlg->SetCallingForm(&t, true);
    dlg->lb_SchedLine->setText("2"); // data column 2 is grid column 3
    dlg->tb_Hour->SetSelStart(8);
    dlg->tb_Hour->SetSelEnd(17);
    dlg->tb_Day->SetSelStart(0);
    dlg->tb_Day->SetSelEnd(4);
    // A year of 365 days is 52 full weeks and one day, so weeks 0 to 52 are needed to cover it.
    dlg->tb_Week->SetSelStart(0);
    dlg->tb_Week->SetSelEnd(52);
    dlg->edit_Value1->setText("2");
    dlg->btnUebernehmenClick();
    ASSERT_EQ(t.cells.size(), 8760u);
    int twos = 0;
    for (int y = 0; y < 8760; ++y) {
        // The data begin in grid row 2, so hour y of the year stands in row y + 2.
        QString v = t.Cell(1, y + 2, 3);
        ASSERT_TRUE(v == "2" || v == "0") << y;
        twos += v == "2";
    }
    // Hours 8 to 17 are ten a day, so five days give 50 a week and 52 weeks give 2600. The one day
    // left over in week 52 is a selected weekday and adds 10, which makes 2610.
    EXPECT_EQ(twos, 52 * 50 + 10);
    EXPECT_EQ(t.Cell(1, 2, 3), "0");      // hour 0 of 1 January
    EXPECT_EQ(t.Cell(1, 2 + 7, 3), "2");  // 7:00-8:00 is hour 8 as typed
    EXPECT_EQ(t.Cell(1, 2 + 17, 3), "0"); // 17:00-18:00 is hour 18
    EXPECT_EQ(t.okShown, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tform_schedule::Instance(), nullptr);
}

// Both targets are of the same kind, so only their identity can tell the owner from the other
// editor. This keeps an editor that closes from taking away a dialog another one is using.
TEST_F(ScheduleDialogTest, ReleaseClosesOnlyForTheOwningEditor) {
    FakeTarget a(ScheduleCaller::ZoneLoadEditor, "A");
    FakeTarget b(ScheduleCaller::ZoneLoadEditor, "B");
    dlg->SetCallingForm(&a, true);
    Tform_schedule::Release(&b);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Tform_schedule::Instance(), dlg);
    EXPECT_EQ(dlg->CallingForm(), &a);
    EXPECT_EQ(Tform_schedule::Open(&owner), dlg); // one dialog for the program
    Tform_schedule::Release(&a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tform_schedule::Instance(), nullptr);
    Tform_schedule::Release(&a); // no dialog: nothing happens
}

TEST_F(ScheduleDialogTest, WeekButtonsTakeThePositionAndShowWeeksFromOne) {
    FakeTarget t(ScheduleCaller::ZoneWindow);
    dlg->SetCallingForm(&t, true);
    // Each button takes the position the bar has at the click, so the position is set anew before
    // each of them. Position 4 is stored as 4 but shown as week 5.
    dlg->tb_Week->SetPosition(4);
    QTest::mouseClick(dlg->btn_WeekStart, Qt::LeftButton);
    dlg->tb_Week->SetPosition(30);
    QTest::mouseClick(dlg->btn_WeekEnd, Qt::LeftButton);
    EXPECT_EQ(dlg->tb_Week->SelStart(), 4);
    EXPECT_EQ(dlg->tb_Week->SelEnd(), 30);
    EXPECT_EQ(dlg->btn_WeekStart->text(), "Start: 5");
    EXPECT_EQ(dlg->btn_WeekEnd->text(), "End: 31");
}

TEST_F(ScheduleDialogTest, VariantRefusesAValueThatIsNoNumber) {
    FakeTarget t(ScheduleCaller::Variant);
    dlg->SetCallingForm(&t, true);
    dlg->lb_SchedLine->setText("0");
    dlg->edit_Value1->setText("abc");
    // The refusal opens a modal box that blocks the click below until it is closed. The timer is
    // therefore set beforehand and fires inside the box's own event loop.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            box->reject();
    });
    dlg->btnUebernehmenClick();
    // The value is checked before the first cell is written, so a refusal leaves no half-filled
    // column.
    EXPECT_TRUE(t.cells.empty());
    EXPECT_EQ(t.okShown, 0);
}

} // namespace

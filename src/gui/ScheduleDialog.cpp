/*
 * Edits one schedule line in a non-modal dialog and writes it back, cell by cell, into the grid of
 * the editor that opened it. ShowLine parses the line's bounds, attaches the editor and fills the
 * controls; a user edit then brings up the OK button, whose handler picks the columns by the kind
 * of caller. The controls hold the state: row number and schedule number are kept in labels and
 * read back from there. Days and weeks count from 0 in the bars and from 1 in the grid, while
 * hours count from 1 throughout.
 */
#include "gui/ScheduleDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "core/base/Calendar.h"
#include "core/base/FieldText.h"
#include "core/base/Numbers.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/platform/UiPort.h"
#include "gui/schedule/ScheduleGrid.h"

// ---------------------------------------------------------------------------------------------

TOffsetSpinBox::TOffsetSpinBox(int displayOffset, QWidget *parent)
    : QSpinBox(parent), offset(displayOffset) {}

// With offset 1, the value 0 is shown as "1"; value() itself stays without the offset.
QString TOffsetSpinBox::textFromValue(int value) const { return QString::number(value + offset); }

int TOffsetSpinBox::valueFromText(const QString &text) const { return text.toInt() - offset; }

QValidator::State TOffsetSpinBox::validate(QString &text, int &) const {
    if (text.isEmpty())
        return QValidator::Intermediate;
    bool ok = false;
    int v = text.toInt(&ok) - offset;
    if (!ok)
        return QValidator::Invalid;
    return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

// ---------------------------------------------------------------------------------------------

TScheduleRangeBar::TScheduleRangeBar(int minimum, int maximum, int displayOffset, QWidget *parent)
    : QWidget(parent) {
    positionSlider = new QSlider(Qt::Horizontal, this);
    positionSlider->setObjectName("slider");
    positionSlider->setRange(minimum, maximum);
    positionSlider->setPageStep(1);
    positionSlider->setTickPosition(QSlider::TicksBelow);
    startSpin = new TOffsetSpinBox(displayOffset, this);
    startSpin->setObjectName("selStart");
    startSpin->setRange(minimum, maximum);
    startSpin->setPrefix("from ");
    endSpin = new TOffsetSpinBox(displayOffset, this);
    endSpin->setObjectName("selEnd");
    endSpin->setRange(minimum, maximum);
    endSpin->setPrefix("to ");
    // Equal widths keep the three bars aligned whatever the range.
    startSpin->setFixedWidth(80);
    endSpin->setFixedWidth(80);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(positionSlider, 1);
    lay->addWidget(startSpin);
    lay->addWidget(endSpin);
    // Slider and spin boxes share one signal, so a listener learns that something changed, not
    // which part. The bar does not order the two ends: a start above the end stays as set.
    connect(positionSlider, &QSlider::valueChanged, this, &TScheduleRangeBar::edited);
    connect(startSpin, &QSpinBox::valueChanged, this, &TScheduleRangeBar::edited);
    connect(endSpin, &QSpinBox::valueChanged, this, &TScheduleRangeBar::edited);
}

// Min and Max can read either spin box, since the constructor gives the slider and both boxes the
// same range.
int TScheduleRangeBar::Min() const { return startSpin->minimum(); }
int TScheduleRangeBar::Max() const { return startSpin->maximum(); }
int TScheduleRangeBar::SelStart() const { return startSpin->value(); }
int TScheduleRangeBar::SelEnd() const { return endSpin->value(); }
int TScheduleRangeBar::Position() const { return positionSlider->value(); }

// The blocker keeps valueChanged from reaching edited(), so filling the dialog from code does not
// look like a user's change. Callers that want the follow-up work have to do it themselves, as the
// week buttons do.
void TScheduleRangeBar::SetSelStart(int v) {
    QSignalBlocker block(startSpin);
    startSpin->setValue(v); // QSpinBox clamps into its range
}

void TScheduleRangeBar::SetSelEnd(int v) {
    QSignalBlocker block(endSpin);
    endSpin->setValue(v);
}

void TScheduleRangeBar::SetPosition(int v) {
    QSignalBlocker block(positionSlider);
    positionSlider->setValue(v);
}

// ---------------------------------------------------------------------------------------------

QPointer<Tform_schedule> Tform_schedule::instance;

Tform_schedule *Tform_schedule::Instance() { return instance.data(); }

// The bounds are parsed before Open, so a bad line neither creates a dialog nor disturbs one
// already open for another line.
void Tform_schedule::ShowLine(QWidget *owner, ScheduleDialogTarget *caller,
                              const TScheduleLine &line, int index, const LineTexts &texts) {
    bool ok = true;
    // Collects failures in `ok`, so one check after the six conversions covers them; a failed
    // toInt returns 0, which is not used because of that check.
    auto whole = [&ok](const std::string &t) {
        bool good = false;
        const int v = QString::fromStdString(t).trimmed().toInt(&good);
        ok = ok && good;
        return v;
    };
    const int h1 = whole(line.HourFrom), h2 = whole(line.HourTo), d1 = whole(line.DayFrom),
              d2 = whole(line.DayTo), w1 = whole(line.WeekFrom), w2 = whole(line.WeekTo);
    if (!ok) {
        kv::CurrentUi().MessageBox("ERROR", "A bound of the line is not a whole number.",
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    Tform_schedule *d = Open(owner);
    // Attaching also hides OK. It stays hidden while the controls are filled below, because
    // setText does not emit textEdited and the bar setters block their signals.
    d->SetCallingForm(caller, true);
    d->panel_1->setText("SCHEDULE - LINE ");
    // Line index 0 is shown as "1", and the OK handler reads this number back as the grid row to
    // write, so the label is data and not just a caption.
    d->lb_SchedLine->setText(QString::number(index + 1));
    // An empty fixedRemark means the line's own remark is shown and can be edited; otherwise the
    // fixed caption takes its place in a disabled field.
    const bool remark = texts.fixedRemark.isEmpty();
    d->edit_Comm->setEnabled(remark);
    d->edit_Comm->setText(remark ? QString::fromStdString(line.Remark) : texts.fixedRemark);
    d->tb_Hour->SetSelStart(h1);
    d->tb_Hour->SetSelEnd(h2);
    d->tb_Hour->SetPosition(h1);
    // Days 1 to 5 of the line become 0 to 4 on the bar. A bound beyond the range is clamped by the
    // spin box.
    d->tb_Day->SetSelStart(d1 - 1);
    d->tb_Day->SetSelEnd(d2 - 1);
    d->tb_Day->SetPosition(d1 - 1);
    d->tb_Week->SetSelStart(w1 - 1);
    d->tb_Week->SetSelEnd(w2 - 1);
    d->tb_Week->SetPosition(w1 - 1);
    // The bar setters above are silent, so UpdateWeekButtons has not run and the captions are set
    // here.
    d->btn_WeekStart->setText("Start: " + QString::fromStdString(line.WeekFrom));
    d->btn_WeekEnd->setText("End: " + QString::fromStdString(line.WeekTo));
    d->lb_Unit1->setText(texts.unit1);
    d->edit_Value1->setText(QString::fromStdString(line.Value1));
    // Without a second unit the second field is hidden but still filled, so the OK handler, which
    // reads it in any case, finds this line's text and not that of the line shown before.
    const bool second = !texts.unit2.isEmpty();
    d->lb_Unit2->setVisible(second);
    d->edit_Value2->setVisible(second);
    d->lb_Unit2->setText(texts.unit2);
    d->edit_Value2->setText(QString::fromStdString(line.Value2));
    // The OK handler reads this hidden label to choose between the caller's first and second
    // schedule.
    d->lb_AnzSched->setText(texts.schedule);
    // show() does nothing visible for a dialog that is already open, so raise() brings it to the
    // front.
    d->show();
    d->raise();
}

void Tform_schedule::ShowLine(QWidget *owner, ScheduleDialogTarget *caller,
                              const TScheduleGrid &grid, const LineTexts &texts) {
    const int line = grid.Selected();
    // The selection has to be checked before it is cast to an unsigned index, where -1 would
    // become a huge number.
    if (line >= 0 && line < grid.LineCount())
        ShowLine(owner, caller, grid.Lines()[static_cast<std::size_t>(line)], line, texts);
}

// `owner` counts only when the dialog is created; an existing dialog keeps its first parent,
// whichever editor asks.
Tform_schedule *Tform_schedule::Open(QWidget *owner) {
    if (!instance)
        instance = new Tform_schedule(owner);
    return instance.data();
}

// The dialog holds its caller as a plain pointer, so an editor must release itself before it is
// destroyed.
void Tform_schedule::Release(ScheduleDialogTarget *form) {
    if (instance)
        instance->SetCallingForm(form, false);
}

Tform_schedule::Tform_schedule(QWidget *owner) : QDialog(owner) {
    setObjectName("form_schedule");
    // Closing destroys the dialog, and the next Open builds a new one with the default contents
    // set below.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlag(Qt::Tool, true);
    setWindowTitle("Schedule");
    resize(445, 400);

    // Returns the widget as QWidget, hence the casts below; each is valid because the object is
    // created with that very type in the same expression.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(name);
        return w;
    };
    panel_1 = static_cast<QLabel *>(named(new QLabel("SCHEDULE - LINE ", this), "panel_1"));
    panel_1->setAutoFillBackground(true);
    QFont bold = panel_1->font();
    bold.setBold(true);
    panel_1->setFont(bold);
    lb_SchedLine = static_cast<QLabel *>(named(new QLabel("0", this), "lb_SchedLine"));
    lb_SchedLine->setFont(bold);
    edit_Comm = static_cast<QLineEdit *>(named(new QLineEdit(this), "edit_Comm"));
    // Arguments are minimum, maximum and display offset: hours run 1 to 24 unshifted, days 0 to 6
    // are shown as 1 to 7, weeks 0 to 52 as 1 to 53.
    tb_Hour =
        static_cast<TScheduleRangeBar *>(named(new TScheduleRangeBar(1, 24, 0, this), "tb_Hour"));
    tb_Day =
        static_cast<TScheduleRangeBar *>(named(new TScheduleRangeBar(0, 6, 1, this), "tb_Day"));
    tb_Week =
        static_cast<TScheduleRangeBar *>(named(new TScheduleRangeBar(0, 52, 1, this), "tb_Week"));
    btn_WeekStart =
        static_cast<QPushButton *>(named(new QPushButton("Start: 1", this), "btn_WeekStart"));
    btn_WeekEnd =
        static_cast<QPushButton *>(named(new QPushButton("End: 53", this), "btn_WeekEnd"));
    lb_Unit1 = static_cast<QLabel *>(named(new QLabel("Value 1", this), "lb_Unit1"));
    edit_Value1 = static_cast<QLineEdit *>(named(new QLineEdit("0", this), "edit_Value1"));
    lb_Unit2 = static_cast<QLabel *>(named(new QLabel("Value 2", this), "lb_Unit2"));
    edit_Value2 = static_cast<QLineEdit *>(named(new QLineEdit("0", this), "edit_Value2"));
    lb_AnzSched = static_cast<QLabel *>(named(new QLabel("1", this), "lb_AnzSched"));
    lb_AnzSched->setVisible(false);
    btnUebernehmen =
        static_cast<QPushButton *>(named(new QPushButton("OK", this), "btnUebernehmen"));
    btnCancel = static_cast<QPushButton *>(named(new QPushButton("Cancel", this), "btnCancel"));
    // Both ends of a new bar sit at its minimum; moving the ends to the maximum makes the whole
    // range the default selection.
    tb_Week->SetSelEnd(52);
    tb_Day->SetSelEnd(6);
    tb_Hour->SetSelEnd(24);

    auto *head = new QHBoxLayout;
    head->addWidget(panel_1);
    head->addWidget(lb_SchedLine);
    head->addStretch(1);
    auto *grid = new QGridLayout;
    // `row` advances in the last addWidget of each grid row, so a new line of controls must keep
    // its increment there.
    int row = 0;
    grid->addWidget(new QLabel("Remark:", this), row, 0);
    grid->addWidget(edit_Comm, row++, 1, 1, 2);
    grid->addWidget(new QLabel("Hours of day (1-24):", this), row, 0);
    grid->addWidget(tb_Hour, row++, 1, 1, 2);
    grid->addWidget(new QLabel("Days of week (1-7):", this), row, 0);
    grid->addWidget(tb_Day, row++, 1, 1, 2);
    grid->addWidget(new QLabel("Weeks of year (1-53):", this), row, 0);
    grid->addWidget(tb_Week, row++, 1, 1, 2);
    grid->addWidget(btn_WeekStart, row, 1);
    grid->addWidget(btn_WeekEnd, row++, 2);
    grid->addWidget(lb_Unit1, row, 0);
    grid->addWidget(edit_Value1, row++, 1, 1, 2);
    grid->addWidget(lb_Unit2, row, 0);
    grid->addWidget(edit_Value2, row++, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnUebernehmen);
    buttons->addWidget(btnCancel);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addLayout(grid);
    lay->addStretch(1);
    lay->addLayout(buttons);

    btnUebernehmen->setVisible(false);
    connect(btnUebernehmen, &QPushButton::clicked, this, &Tform_schedule::btnUebernehmenClick);
    connect(btnCancel, &QPushButton::clicked, this, &Tform_schedule::close);
    // textEdited reports typing but not setText, which lets ShowLine fill the fields without
    // bringing up OK.
    connect(edit_Comm, &QLineEdit::textEdited, this, &Tform_schedule::DataChanged);
    connect(edit_Value1, &QLineEdit::textEdited, this, &Tform_schedule::DataChanged);
    connect(edit_Value2, &QLineEdit::textEdited, this, &Tform_schedule::DataChanged);
    for (TScheduleRangeBar *bar : {tb_Hour, tb_Day, tb_Week})
        connect(bar, &TScheduleRangeBar::edited, this, &Tform_schedule::DataChanged);
    connect(tb_Week, &TScheduleRangeBar::edited, this, &Tform_schedule::UpdateWeekButtons);
    // The week buttons take the bar's position as the selection's start or end.
    connect(btn_WeekStart, &QPushButton::clicked, this, [this] {
        // SetSelStart emits nothing, so caption and OK button are updated by hand. A slider at 9
        // gives start 9 and the caption "Start: 10".
        tb_Week->SetSelStart(tb_Week->Position());
        UpdateWeekButtons();
        DataChanged();
    });
    connect(btn_WeekEnd, &QPushButton::clicked, this, [this] {
        tb_Week->SetSelEnd(tb_Week->Position());
        UpdateWeekButtons();
        DataChanged();
    });
}

Tform_schedule::~Tform_schedule() {
    // Clears the pointer before the base classes are torn down, so Instance() no longer hands out
    // a half-destroyed dialog.
    if (instance == this)
        instance = nullptr;
}

void Tform_schedule::SetCallingForm(ScheduleDialogTarget *form, bool flag) {
    if (flag) {
        // A new caller simply replaces the former one. A later release by the former caller then
        // fails the comparison below and leaves the dialog open.
        caller = form;
        setWindowTitle("Schedule " + (form ? form->ScheduleCallerCaption() : QString()));
        btnUebernehmen->setVisible(false);
        return;
    }
    if (form && form == caller) {
        // The caller is dropped before closing, so an OK click that still arrives finds none and
        // writes nothing.
        caller = nullptr;
        close();
    }
}

void Tform_schedule::DataChanged() { btnUebernehmen->setVisible(true); }

void Tform_schedule::UpdateWeekButtons() {
    btn_WeekStart->setText("Start: " + QString::number(tb_Week->SelStart() + 1));
    btn_WeekEnd->setText("End: " + QString::number(tb_Week->SelEnd() + 1));
}

// Columns 0 to 5 of a schedule line: hours as selected, days and weeks counted from 1.
void Tform_schedule::WriteStandardColumns(int schedule, int row) {
    // The array order is the column order. Hours 8 to 18, bar days 0 to 4 and bar weeks 0 to 52
    // give 8, 18, 1, 5, 1, 53.
    const int texts[6] = {tb_Hour->SelStart(),  tb_Hour->SelEnd(),       tb_Day->SelStart() + 1,
                          tb_Day->SelEnd() + 1, tb_Week->SelStart() + 1, tb_Week->SelEnd() + 1};
    for (int c = 0; c < 6; ++c)
        caller->SetScheduleCell(schedule, row, c, QString::number(texts[c]));
}

void Tform_schedule::btnUebernehmenClick() {
    if (!caller)
        return;
    bool rowOk = false;
    const int r = lb_SchedLine->text().trimmed().toInt(&rowOk);
    if (!rowOk || r < 0)
        return;
    // Any text other than "2" selects the first schedule.
    const int which = lb_AnzSched->text().trimmed() == "2" ? 2 : 1;
    // A remark is one field of a comma-separated schedule line.
    const QString remark = QString::fromStdString(kv::FieldText(edit_Comm->text().toStdString()));
    const QString v1 = edit_Value1->text();
    const QString v2 = edit_Value2->text();

    switch (caller->ScheduleCallerKind()) {
    case ScheduleCaller::Variant: {
        // Only this caller needs a number; the others receive the value fields as typed. On
        // unreadable input the dialog stays open with nothing written.
        auto value = kv::ParseReal(v1.toStdString());
        if (!value) {
            kv::CurrentUi().MessageBox(
                "ERROR", "*  " + lb_Unit1->text().toStdString() + "  :  \r\n\r\nUnacceptable input",
                kv::MsgIcon::Error, kv::MsgButtons::Ok);
            return;
        }
        const QString on = QString::fromStdString(kv::FormatGeneral(*value, 15));
        const QString off = "0";
        const int column = r + 1;
        // Hour y goes to row y + 2, so the first hour lands in row 2. Hours outside the selection
        // are written too, as "0", which replaces whatever the column held.
        for (int y = 0; y < HoursPerYear; ++y) {
            // Hours are passed counted from 1, days and weeks counted from 0, just as the bars
            // hold them.
            bool sel = kv::ScheduleHourSelected(y, tb_Hour->SelStart(), tb_Hour->SelEnd(),
                                                tb_Day->SelStart(), tb_Day->SelEnd(),
                                                tb_Week->SelStart(), tb_Week->SelEnd());
            caller->SetScheduleCell(1, y + 2, column, sel ? on : off);
        }
        // This case closes the dialog and returns, so it skips the common ending after the switch,
        // where the dialog stays open.
        caller->ShowAcceptButton();
        close();
        return;
    }
    case ScheduleCaller::WindowEditor:
        WriteStandardColumns(1, r);
        caller->SetScheduleCell(1, r, 6, v1);
        caller->SetScheduleCell(1, r, 7, v2);
        break;
    case ScheduleCaller::AdjacentEditor:
    case ScheduleCaller::ZoneLoadEditor:
        // Two values take columns 6 and 7, which puts the remark in column 8.
        caller->SetScheduleCell(1, r, 8, remark);
        WriteStandardColumns(1, r);
        caller->SetScheduleCell(1, r, 6, v1);
        caller->SetScheduleCell(1, r, 7, v2);
        break;
    case ScheduleCaller::AirExchangeEditor:
        // The first schedule has one value, so its remark sits in column 7; in the second that
        // column holds the second value and the remark moves to 8.
        if (which == 1) {
            caller->SetScheduleCell(1, r, 7, remark);
            WriteStandardColumns(1, r);
            caller->SetScheduleCell(1, r, 6, v1);
        } else {
            caller->SetScheduleCell(2, r, 8, remark);
            WriteStandardColumns(2, r);
            caller->SetScheduleCell(2, r, 6, v1);
            caller->SetScheduleCell(2, r, 7, v2);
        }
        break;
    case ScheduleCaller::ZoneWindow:
        WriteStandardColumns(which, r);
        caller->SetScheduleCell(which, r, 6, v1);
        // The set-temperature grids have seven columns; the second value goes nowhere.
        caller->SetScheduleCell(which, r, 7, v2);
        break;
    }
    // The dialog stays open on the same line; OK is hidden until the next edit shows it again.
    caller->ShowAcceptButton();
    btnUebernehmen->setVisible(false);
}

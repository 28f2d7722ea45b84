#pragma once
#include <QDialog>
#include <QPointer>
#include <QSpinBox>

#include "core/base/Schedule.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TScheduleGrid;

// Which editor called the schedule-line dialog; its OK writes a different set of columns for each.
enum class ScheduleCaller {
    Variant,           // the variant window's user-data column (one value per hour of the year)
    WindowEditor,      // window shading schedule
    AdjacentEditor,    // coupling schedule of an element between zones
    AirExchangeEditor, // infiltration ("1") and ventilation ("2") schedules
    ZoneLoadEditor,    // internal gains and humidity schedules
    ZoneWindow,        // heating ("1") and cooling ("2") set-temperature schedules
};

// What an editor offers the schedule-line dialog. Each editor with a schedule grid implements it.
class ScheduleDialogTarget {
public:
    virtual ~ScheduleDialogTarget() = default;
    virtual ScheduleCaller ScheduleCallerKind() const = 0;
    // The caller's window caption; the dialog's caption becomes "Schedule " and this text.
    virtual QString ScheduleCallerCaption() const = 0;
    // One cell of the caller's grid: `schedule` is 1 or 2 (the caller's first or second
    // schedule, as `lb_AnzSched` says), `row` and `column` the grid's cell.
    virtual void SetScheduleCell(int schedule, int row, int column, const QString &text) = 0;
    // Shows the caller's OK button `btnUebernehmen` (the caller's working copy takes the row
    // at its next take-over).
    virtual void ShowAcceptButton() = 0;
};

// A spin box that shows its value plus a fixed offset (days and weeks are counted from 0 inside
// and from 1 on the screen).
class TOffsetSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit TOffsetSpinBox(int displayOffset, QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    int offset;
};

// A track bar with a selection: a slider for the position and a pair of spin boxes for the
// selection's start and end, all kept in the bar's range.
class TScheduleRangeBar : public QWidget {
    Q_OBJECT
public:
    TScheduleRangeBar(int minimum, int maximum, int displayOffset, QWidget *parent = nullptr);

    int Min() const;
    int Max() const;
    int SelStart() const;
    int SelEnd() const;
    int Position() const;
    // Values outside the range are clamped into it. Setting does not count as an edit.
    void SetSelStart(int v);
    void SetSelEnd(int v);
    void SetPosition(int v);

    QSpinBox *startBox() const { return startSpin; }
    QSpinBox *endBox() const { return endSpin; }
    QSlider *slider() const { return positionSlider; }

signals:
    // The user changed the position or the selection.
    void edited();

private:
    QSlider *positionSlider;
    TOffsetSpinBox *startSpin;
    TOffsetSpinBox *endSpin;
};

// The schedule-line dialog: one for the program, created on first use, shown without being
// modal, destroyed when it closes. A caller attaches itself with SetCallingForm, fills the
// controls and shows it; OK writes the line back into the caller's grid.
class Tform_schedule : public QDialog {
    Q_OBJECT
public:
    // The dialog, or none while it does not exist.
    static Tform_schedule *Instance();
    // The dialog, created with `owner` (the project tree window) when none exists.
    static Tform_schedule *Open(QWidget *owner);
    // An editor that closes releases the dialog: it closes when it belongs to that editor.
    static void Release(ScheduleDialogTarget *form);

    ~Tform_schedule() override;

    // What a caller shows of one line of its grid: the units of its one or two values (no
    // second value while `unit2` is empty), a fixed caption in place of the line's editable
    // remark, and which of the caller's schedules the line belongs to ("1" or "2").
    struct LineTexts {
        QString unit1, unit2;
        QString fixedRemark;
        QString schedule = "1";
    };
    // Opens the dialog for `caller` on line `index` (0-based) of its grid: the line's bounds
    // on the bars, its remark and values under their units. A bound that is no whole number
    // gets a box and no dialog.
    static void ShowLine(QWidget *owner, ScheduleDialogTarget *caller, const TScheduleLine &line,
                         int index, const LineTexts &texts);
    // The same for the line selected in `grid`; nothing while none is.
    static void ShowLine(QWidget *owner, ScheduleDialogTarget *caller, const TScheduleGrid &grid,
                         const LineTexts &texts);

    // true: `form` becomes the caller and the caption "Schedule " + its caption; false: the
    // dialog closes when it belongs to `form`, otherwise nothing happens.
    void SetCallingForm(ScheduleDialogTarget *form, bool flag);
    ScheduleDialogTarget *CallingForm() const { return caller; }

    // OK: writes the line into the caller (see the .cpp for the columns per caller).
    void btnUebernehmenClick();

    // Controls the callers fill (names as the editors know them).
    QLabel *panel_1;
    QLabel *lb_SchedLine;
    QLineEdit *edit_Comm;
    TScheduleRangeBar *tb_Hour; // 1..24
    TScheduleRangeBar *tb_Day;  // 0..6 (day - 1)
    TScheduleRangeBar *tb_Week; // 0..52 (week - 1)
    QPushButton *btn_WeekStart;
    QPushButton *btn_WeekEnd;
    QLabel *lb_Unit1;
    QLineEdit *edit_Value1;
    QLabel *lb_Unit2;
    QLineEdit *edit_Value2;
    QLabel *lb_AnzSched;
    QPushButton *btnUebernehmen;
    QPushButton *btnCancel;

private:
    explicit Tform_schedule(QWidget *owner);
    void DataChanged();
    void UpdateWeekButtons();
    void WriteStandardColumns(int schedule, int row);

    ScheduleDialogTarget *caller = nullptr;
    static QPointer<Tform_schedule> instance;
};

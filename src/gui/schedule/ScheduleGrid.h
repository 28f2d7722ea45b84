#pragma once
// The schedule grid of the editors with schedule lines (air exchange, internal gains, humidity,
// the zone's set temperatures): one row per line below an empty title row, cell key filters,
// and the line popup with add, delete, copy and insert of a line, delete, copy and insert of
// the table and the schedule-line dialog. The grid holds the lines its editor works on; the
// editor takes them into its element at OK.
#include <QMap>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Schedule.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QStyleOptionViewItem;

// A copied line, shared by the grids of one editor kind (a line copied in one editor can be
// inserted in another of its kind).
struct TScheduleLineBuffer {
    TScheduleLine Line;
    bool Filled = false;
};

// Panels over runs of a table's columns that name them, as a strip its owner puts above the
// table. They follow the columns when the table scrolls sideways or a column changes width (a
// panel whose first column left the view hides); the strip is as high as its highest caption,
// wrapped to its panel's width.
class TColumnHeadings : public QWidget {
public:
    struct Heading {
        QString Panel, Label, Caption;
        int FirstColumn = 0, LastColumn = 0;
    };
    TColumnHeadings(QTableView *table, const std::vector<Heading> &headings, QWidget *parent);
    QFrame *Panel(const QString &name) const;
    void Place();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QTableView *table_;
    std::vector<std::pair<QFrame *, std::pair<int, int>>> headings_;
};

class TScheduleGrid : public QTableWidget {
    Q_OBJECT
public:
    struct Config {
        TScheduleShape Shape = ScheduleOneValueRemark;
        std::string Kind;          // the copy buffer's kind word ("AIR", "IGAIN", ...)
        QStringList TableHeadings; // the heading lines of "Copy table"
        std::vector<int> Widths;   // column widths
        std::vector<bool> Signed;  // per value column: '-' accepted
        QString MenuPrefix;        // objectName prefix of the popup's items
        // The items' own names by suffix ("AddLine" -> "TTMenuNewRight"); prefix + suffix else.
        QMap<QString, QString> ItemNames;
        QString DialogItem; // caption of the item that opens the schedule-line dialog
        // The heading panels above the grid, each naming a run of columns; they follow the
        // columns when the grid scrolls sideways (a panel whose columns left the view hides).
        using Heading = TColumnHeadings::Heading;
        std::vector<Heading> Headings;
        // Sideways scrolling knows two places, column 0 and ScrollStop: a first visible column
        // of 1 to ScrollStop - 2 or of ScrollStop to ScrollStopLast goes to ScrollStop, one of
        // ScrollStop - 1 back to 0, so the range columns are shown or hidden as a block.
        // 0 scrolls freely.
        int ScrollStop = 0, ScrollStopLast = 0;
        // The remark column is RemarkNarrowWidth wide while the grid is at most
        // RemarkNarrowLimit wide, otherwise the grid's width less RemarkSubtract (0: the last
        // column takes the rest of the width).
        int RemarkNarrowLimit = 0, RemarkNarrowWidth = 0, RemarkSubtract = 0;
        // The most characters a value cell and the remark cell take (0: no limit); a bound cell
        // takes two.
        int ValueLimit = 0, RemarkLimit = 0;
        // "Insert table" before any table was copied.
        std::string NothingCopiedNote = " Option impossible! \t Copy schedule first!";
    };
    // Draws a cell of a line row; `drawDefault` draws it as the grid would.
    using CellPainter = std::function<void(QPainter *, const QStyleOptionViewItem &,
                                           const QModelIndex &, const std::function<void()> &)>;
    TScheduleGrid(const QString &objectName, Config config,
                  std::shared_ptr<TScheduleLineBuffer> lineBuffer, QWidget *parent = nullptr);

    // Fills the grid (at least the title row and one row); counts as no edit.
    void SetLines(const std::vector<TScheduleLine> &lines);
    // Rows 1 to the line count, cells as they stand (GridToScheduleLines).
    std::vector<TScheduleLine> Lines() const;
    int LineCount() const { return lineCount_; }
    // The line picked last (from 0), -1 for none.
    int Selected() const { return selected_; }
    void SetSelected(int line) { selected_ = line; }
    const Config &Settings() const { return config_; }

    // Inserts `line` after the selected line (or appends with none selected) and refills.
    void InsertLine(const TScheduleLine &line);
    // Replaces the table.
    void ReplaceLines(const std::vector<TScheduleLine> &lines);

    // The popup's operations (menu items call them; tests may too).
    void AddLine();
    void DeleteLine();
    void CopyLine();
    void PasteLine();
    void DeleteTable();
    void CopyTable();
    void InsertTable();
    // Enables the line items for the line under a right click (or none).
    void UpdateScheduleMenu(int line);

    QMenu *Popup() const { return popup_; }
    QAction *Item(const QString &suffix) const;
    // The item that opens the schedule-line dialog; the editor connects it.
    QAction *DialogAction() const { return dialog_; }
    // Items the editor adds (examples); they are placed above the table items.
    QAction *AddMenuItem(const QString &objectName, const QString &caption);

    // The strip of heading panels (none without headings); the editor puts it above the grid.
    QWidget *HeadingStrip() const { return headingStrip_; }
    QFrame *HeadingPanel(const QString &name) const;
    // The editor's drawing of line cells (markers of flagged remarks).
    void SetCellPainter(CellPainter painter) { painter_ = std::move(painter); }
    const CellPainter &Painter() const { return painter_; }
    // The remark column's width by the grid's width (FormResize), and the heading panels' places.
    void FitRemarkColumn();
    void PlaceHeadings();
    // The height that shows the title rule and the first line whole, frame and sideways scroll
    // bar included (the heading strip lies outside the grid).
    int FirstLineHeight() const;

    // A cell's text written by the program (the dialog): counts as an edit.
    void SetCellText(int row, int column, const QString &text);
    // The line-editing key filter of a column: true when the character is taken (possibly
    // replaced).
    static bool FilterKey(int column, const TScheduleShape &shape,
                          const std::vector<bool> &signedValues, QChar &key);
    // The most characters a cell of `column` takes; 0: no limit.
    int CellLimit(int column) const;

signals:
    // Any change of the lines by the user or a menu item.
    void edited();
    // The editor refreshes its charts and dependent controls ("Delete table", "Insert table").
    void tableReplaced();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Fill(const std::vector<TScheduleLine> &lines);
    void TopLeftChanged(int firstColumn);
    TColumnHeadings *headingStrip_ = nullptr;
    CellPainter painter_;
    Config config_;
    std::shared_ptr<TScheduleLineBuffer> buffer_;
    QMenu *popup_;
    QMap<QString, QAction *> items_;
    QAction *dialog_ = nullptr;
    QAction *tableSeparator_ = nullptr;
    int lineCount_ = 0;
    int selected_ = -1;
    bool filling_ = false;
};

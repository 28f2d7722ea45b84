#pragma once
// The schedule grid of the editors with schedule lines (air exchange, internal gains, humidity,
// the zone's set temperatures): one row per line below an empty title row, cell key filters,
// and the line popup with add, delete, copy and insert of a line, delete, copy and insert of
// the table and the schedule-line dialog. The grid holds the lines its editor works on; the
// editor takes them into its element at OK.
#include <QMap>
#include <QStringList>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Schedule.h"

class QAction;
class QMenu;

// A copied line, shared by the grids of one editor kind (a line copied in one editor can be
// inserted in another of its kind).
struct TScheduleLineBuffer {
    TScheduleLine Line;
    bool Filled = false;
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
    };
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

    // A cell's text written by the program (the dialog): counts as an edit.
    void SetCellText(int row, int column, const QString &text);
    // The line-editing key filter of a column: true when the key is taken (possibly replaced).
    static bool FilterKey(int column, const TScheduleShape &shape,
                          const std::vector<bool> &signedValues, const QString &current,
                          QChar &key);

signals:
    // Any change of the lines by the user or a menu item.
    void edited();
    // The editor refreshes its charts and dependent controls ("Delete table", "Insert table").
    void tableReplaced();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Fill(const std::vector<TScheduleLine> &lines);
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

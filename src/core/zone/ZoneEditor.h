#pragma once
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/platform/EditorWindow.h"
#include "core/tree/KeywordTable.h"
#include "core/zone/ZoneSchedules.h"

class TData_Zone;

// What the zone element asks of its editor window ("TForm_Zone") beyond the common protocol. The
// Qt window implements it; tests implement it headless.
class IZoneEditor : public kv::IEditorWindow {
public:
    std::string ClassName() const override { return "TForm_Zone"; }

    // The window's own copy of the zone it edits.
    virtual TData_Zone &WorkingCopy() = 0;
    virtual kv::TreeNode *ZoneTreeNode() const = 0;
    // While set, the window's change handlers do nothing (showing values shows no OK button).
    virtual void SetSuppressChanges(bool suppress) = 0;
    // The OK button btnUebernehmen: visible exactly while changes are not taken over.
    virtual bool OkVisible() const = 0;
    virtual void SetOkVisible(bool visible) = 0;
    virtual void SetCaption(const std::string &caption) = 0;
    // The control of the keyword table's Control column, found by its name; nullptr for none.
    virtual KwControl *Control(const std::string &name) = 0;
    // The cell of grid_TTH (heating) or grid_TTC (cooling); row 0 holds the titles.
    virtual std::string ScheduleCell(ZoneScheduleKind kind, int col, int row) const = 0;
    // Shows the lines in the grid: line i in row i + 1, at least one row below the titles.
    virtual void FillScheduleGrid(ZoneScheduleKind kind,
                                  const std::vector<TScheduleLine> &lines) = 0;
    // The lines of the remark memo memo_AnmZone.
    virtual kv::STRVECTOR_T RemarkLines() const = 0;
    virtual void SetRemarkLines(const kv::STRVECTOR_T &lines) = 0;
    // Dependent displays in line with the controls; changes no element.
    virtual void UpdateZoneForm() = 0;
    // The zone is shown, the window arranged for its settings: what the controls show now is
    // the zone's as the window shows it, and an OK keeps the zone's value of every control the
    // user leaves as it is.
    virtual void ZoneShown() {}
    virtual void ShowGeneralSummary() = 0;
    virtual void ShowCarpetPlot() = 0;
    // After a run or update pass: the results of the tree element, whatever the window holds;
    // its inputs, working copy and OK state stay as they are.
    virtual void RefreshZoneWindow() {
        ShowGeneralSummary();
        ShowCarpetPlot();
    }
};

// Binds the window's controls into the rows of the zone keyword table (SELECT gets none).
void BindZoneControls(IZoneEditor *window);
// Shows a zone in a zone window (working copy, controls, grids, remarks, caption; OK hidden).
void ShowZoneData(IZoneEditor &window, TData_Zone &zone);
// The window's grid rows 1..n into the zone's lines, n being the line count of its working copy;
// the cooling form also takes the remark memo over.
void GridToHeatingLines(IZoneEditor &window, TData_Zone &zone);
void GridToCoolingLines(IZoneEditor &window, TData_Zone &zone);

#pragma once
// The editor window of an opaque element between two zones: the two zones and faces, the air
// coupling, the layers with the cross-section, and the results of the last run. It edits a
// working copy (`localBT`).
#include <memory>
#include <vector>

#include "core/adjacent/AdjacentElement.h"
#include "gui/ScheduleDialog.h"
#include "gui/layers/LayeredEditor.h"
#include "gui/layers/LayeredHourChart.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TData_Zone;
class TScheduleGrid;
class THourlyChart;
class TResultPage;
class TResultChart;
namespace kv {
class AdjHourTable;
} // namespace kv

class TFormBTAdj : public TLayeredKindEditor<IBTadjEditor, TBTadj, kv::AdjHourTable>,
                   public ScheduleDialogTarget {
    Q_OBJECT
public:
    TFormBTAdj(TFElementeTree *owner, TBTadj &element, kv::TreeNode *node,
               QWidget *parent = nullptr);
    ~TFormBTAdj() override;

    // IBTadjEditor
    void StoreToElement(TBTadj &element) override;
    void LoadFromElement(TBTadj &element) override;
    void UpdateForm() override { UpdateBTadjForm(); }
    void ShowResults() override;
    void CollectWindowNodes() override {}

    void FillZoneCombos();
    void UpdateBTadjForm();
    void RefreshSectionView();
    void TakeLibraryWall(const TWandWDB &entry) override;

    // ScheduleDialogTarget: the schedule-line dialog writes a coupling line back.
    ScheduleCaller ScheduleCallerKind() const override { return ScheduleCaller::AdjacentEditor; }
    QString ScheduleCallerCaption() const override { return windowTitle(); }
    void SetScheduleCell(int schedule, int row, int column, const QString &text) override;
    void ShowAcceptButton() override { SetModified(true); }
    void OpenScheduleDialog();
    // Replaces the coupling lines by the example of a working week.
    void InsertCouplingExample();

    QLineEdit *editBTName = nullptr, *editHc1 = nullptr, *editHc2 = nullptr, *editE1 = nullptr,
              *editE2 = nullptr, *edit_mflow12 = nullptr, *edit_mflow21 = nullptr;
    // Carried for the element and handed to its windows; not shown on this form.
    QComboBox *comboOrient = nullptr, *comboNeigung = nullptr;
    QComboBox *combo_Zone1 = nullptr, *combo_Zone2 = nullptr, *combo_AirCoupling = nullptr,
              *combo_extFile12 = nullptr, *combo_extFile21 = nullptr;
    QLabel *labelBereichID = nullptr;
    QWidget *panel_Coupling = nullptr, *panel_extFile = nullptr, *panel_TT = nullptr;
    QLabel *lb_GeoSurf1 = nullptr, *lb_GeoSurf2 = nullptr, *lb_Cwirk1 = nullptr,
           *lb_Cwirk2 = nullptr;
    QLabel *lb_NoteCoupling = nullptr, *lb_airchange12 = nullptr, *lb_airchange21 = nullptr;
    // The zone of the element's identity (none: not in the variant's list).
    TData_Zone *ZoneById(const std::string &id) const;
    QWidget *panel_ScheduleHelp = nullptr;
    QPushButton *btn_ScheduleHelp = nullptr;
    QLabel *lb_ZonesIdentical = nullptr, *st_ID1 = nullptr, *st_ID2 = nullptr,
           *lb_NoExtFile = nullptr;
    TScheduleGrid *grid_TT = nullptr;
    // How the coupled zones lie to each other (modes 1 and 3), and the daylight-saving sun of
    // the schedule.
    QLabel *img_horizontalCoupling = nullptr, *img_verticalCoupling = nullptr,
           *lb_BC_left = nullptr, *lb_BC_right = nullptr, *lb_BC_top = nullptr,
           *lb_BC_bottom = nullptr, *img_Sun = nullptr;
    // The zones beside the layer grid.
    QLabel *lb_Z1a = nullptr, *lb_Z2a = nullptr;
    QLabel *lb_nameZ1 = nullptr, *lb_nameZ2 = nullptr;
    THourlyChart *chartTT = nullptr;

protected:
    QLineEdit *AcceptNameField() const override { return editBTName; }
    void TakeOverWorkingCopy() override;
    void Accepted() override;
    void RecalculateAccepted() override;

    void LayerTempsSwitched() override;
    const S_Var_WandBereich *ProfileSection() const override;
    void Rotated() override;
    void DrawSectionView() override { RefreshSectionView(); }
    std::vector<kv::LayerProfilePoint> TableProfileAt(int dataRow) const override;
    void ReleaseOnClose() override;
    // The copy's lines name the zones after the reference U.
    ElementDataCaptions ElementDataTexts() const override;

private:
    void BuildGeneralPage(QWidget *page);
    // The general page: the element's fields beside the air coupling's mode and panels.
    QFormLayout *BuildElementFields(QWidget *page);
    // The two zone lists, and the orientation and slope lists carried for the windows.
    void BuildZoneLists(QWidget *page);
    void BuildCouplingChoice(QWidget *page, QVBoxLayout *into);
    QGridLayout *BuildZonesPicture(QWidget *page);
    QWidget *BuildCouplingFlows(QWidget *page);
    QWidget *BuildCouplingFileColumns(QWidget *page);
    QWidget *BuildCouplingSchedule(QWidget *page);
    // The "?" over the coupling schedule and the notes it opens.
    void BuildScheduleHelp(QVBoxLayout *into);
    void ConnectGeneralPage();
    void BuildLayerPage(QWidget *page);
    // "| < Z1 : ", "Element - Layers" and " : Z2 >" over the layer grid.
    QWidget *BuildZonesHeader(QWidget *page);

    // The results page's own parts over the layered editors' chart: both zones' flag columns,
    // the time slider's keys, the shared cursor position and the cursor from the table.
    void BuildResultChart();
    void ShowHourlyResults(const TBTadj &element);

    // The zone chosen in a zone list (none: nothing chosen), and its plain name.
    TData_Zone *ChosenZone(const QComboBox *combo) const;
    QString ChosenZoneName(const QComboBox *combo) const;

    // The zone lists' entries: the active zones, then a locked zone the element names.
    std::vector<TData_Zone *> zones_;
    std::size_t activeZones_ = 0;
    // The last take-over gave the element a direction its windows have not followed yet.
    bool directionGiven_ = false;
    // The element's name is the one the window composes of its zones and comment.
    bool nameFollowsZones_ = false;
};

// The time chart of the element between zones: its sixteen series, their colours, the menu's
// items and groups, the cursor's flag texts and the table's legend.
TLayeredHourChart::Layout BTAdjChartLayout();

void RegisterBTAdjForm();

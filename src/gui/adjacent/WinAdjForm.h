#pragma once
// The editor window of a window set into an element between zones: name, area, orientation
// (its wall's unless it keeps its own), the glazing typed or chosen from the window library, the
// frame, the shading inputs, the optical table, and the glazing's face temperatures and flow of
// the last run. It edits a working copy; OK stays in view and is enabled by an edit.
#include <memory>
#include <vector>

#include "core/adjacent/AdjWindow.h"
#include "gui/EditorBase.h"
#include "gui/ScheduleDialog.h"

class QAbstractButton;
class QButtonGroup;
class QChartView;
class TData_Zone;
class QCheckBox;
class QShowEvent;
class QHBoxLayout;
class QVBoxLayout;
class THourlyChart;
class TScheduleGrid;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class TResultPage;
class TResultChart;
namespace kv {
class SeriesResultTable;
}

class TFormWinAdj : public TEditorOf<TEditorBase, IADJWindowEditor>, public ScheduleDialogTarget {
    Q_OBJECT
public:
    TFormWinAdj(TFElementeTree *owner, TADJWindow &element, kv::TreeNode *node,
                QWidget *parent = nullptr);
    ~TFormWinAdj() override;

    // IADJWindowEditor
    void StoreToElement(TADJWindow &element) override;
    void LoadFromElement(TADJWindow &element) override;
    void UpdateForm() override;
    void ShowResults() override;
    bool SetOrientation(int index) override;
    bool SetSlope(int index) override;

    // ScheduleDialogTarget: the schedule-line dialog writes a shading line back.
    ScheduleCaller ScheduleCallerKind() const override { return ScheduleCaller::WindowEditor; }
    QString ScheduleCallerCaption() const override { return windowTitle(); }
    void SetScheduleCell(int schedule, int row, int column, const QString &text) override;
    void ShowAcceptButton() override { DataChanged(); }

    void EnableOrientation(bool enable);
    void FollowWallOrientation();
    // The general data of another window into the working copy, shown as unchanged.
    bool TransferToForm(const TADJWindow &source);
    // "Copy to marked window elements".
    void TransferToMarkedWindows();
    void DataChanged();
    // Every time the window is shown it opens on its general page.
    void FormShow();

    const kv::SeriesResultTable *ResultTable() const { return table_.get(); }

    QTabWidget *PageControl1 = nullptr, *PageControl_Verschattung = nullptr;
    QLineEdit *editName = nullptr, *editComm = nullptr, *editArea = nullptr, *edit_U = nullptr,
              *edit_Uf = nullptr, *edit_Ff = nullptr, *editFSI = nullptr, *edit_FsConst = nullptr,
              *edit_FsImax = nullptr, *edit_Imax = nullptr;
    std::vector<QLineEdit *> shadingGeometry; // editFh_g ... editFt_h
    QCheckBox *chkOrientDiff = nullptr;
    QComboBox *comboOrient = nullptr, *comboNeigung = nullptr, *combo_Auswahl = nullptr;
    QLabel *label_Orient = nullptr, *label_Neigung = nullptr, *labelACalc = nullptr,
           *lb_Aglazing = nullptr, *lb_Aframe = nullptr, *lb_g = nullptr, *lb_Win_ID = nullptr,
           *lb_Description = nullptr, *lb_NoGlazing = nullptr, *lb_Loop = nullptr,
           *lb_NoValidData = nullptr;
    QGroupBox *rg_Shading = nullptr;
    QButtonGroup *shadingButtons = nullptr;
    QTableWidget *grid_opticalProp = nullptr, *grid_Qmon = nullptr;
    QPushButton *btn_Help = nullptr, *btnUebernehmenAllgData = nullptr, *bt_Result1 = nullptr,
                *bt_Result2 = nullptr, *bt_Result3 = nullptr;
    QWidget *panel_Mon = nullptr, *panel_TT = nullptr;
    TScheduleGrid *grid_TT = nullptr;
    THourlyChart *chartTT = nullptr;
    QChartView *chart_opticalProp = nullptr, *chart_Qmon = nullptr;
    TResultPage *resultPage = nullptr;
    TResultChart *transGraph = nullptr;

protected:
    bool ValidateAndAccept() override;
    void ReleaseOnClose() override;
    // The window opens on its general page.
    void BeforeFirstShow() override { FormShow(); }
    // The first show watches the frame, whose later shows open the general page.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildGeneralPage(QWidget *page);
    // The general page's pieces, in the order the page builds them.
    QFormLayout *BuildWindowValues(QWidget *page);
    QTabWidget *BuildExternalShading(QWidget *page);
    void BuildShadingFactorTab();
    void BuildShadingGeometryTabs();
    void BuildTimetable(QWidget *page, QVBoxLayout *outer);
    void ConnectGeneralPage();
    void BuildOpticalPage(QWidget *page);
    void BuildResultPage(QWidget *page);
    // The results page's pieces, in the order the page builds them.
    QHBoxLayout *BuildResultButtons(QWidget *page);
    TResultPage *BuildTemperaturesAndFlows(QWidget *page);
    QWidget *BuildMonthlyResults(QWidget *page);
    void BuildMonthTable();
    void ConnectResultPage();
    void ShowTimetable();
    void ShowOpticalChart();
    void ShowMonthlyResults(const TADJWindow &e, int steps);
    // The zone on the wall's second side (its zone 2), none while it cannot be found.
    const TData_Zone *SecondZone() const;
    static constexpr int ResultSeriesCount = 5;
    ADJOpticalTexts ReadOptics() const;
    void GlazingChosen();
    void ShowResultView(int view);
    void OrientationChanged(QComboBox *combo);
    void ShowArea();
    TADJWindow *TreeElement() const;

    TADJWindow localWin;
    // The element as the window showed it last: what an OK keeps of the controls left as shown.
    TADJWindow held_;
    bool bBusy = false;
    // The glazing entry shown before the user's choice: a refused take-over goes back to it.
    int glazingChoice_ = 0;
    bool showWatched_ = false;
    bool stateChanging_ = false;
    std::shared_ptr<kv::SeriesResultTable> table_;
};

void RegisterWinAdjForm();

#pragma once
// The air-exchange editor: infiltration and ventilation settings with their schedule grids and
// input charts, the window-airing figures and the hourly results of the last run.
#include <QString>
#include <memory>

#include "core/airexchange/AirExchangeElement.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QPainter;
class QPushButton;
class QRect;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QGridLayout;
class QVBoxLayout;
class QWidget;
class TScheduleGrid;
class THourlyChart;
class TResultPage;
class TResultChart;
namespace kv {
class AirExchangeResultTable;
}

class TForm_Luftw : public TZoneLoadEditorBase {
    Q_OBJECT
public:
    TForm_Luftw(TFElementeTree *owner, TData_Luftw &element, kv::TreeNode *node,
                QWidget *parent = nullptr);
    ~TForm_Luftw() override;

    // IZoneLoadEditor
    void UpdateForm() override { UpdateLuftwForm(); }
    void ShowResults() override;
    ScheduleCaller ScheduleCallerKind() const override { return ScheduleCaller::AirExchangeEditor; }
    QString HelpPage() const override;

    // The settings logic: panels by choice, information texts, dcp, the DIN 4108-2 presets.
    void UpdateLuftwForm();
    void rg_AirchangeClick(QObject *sender);
    void chk_TinClick();
    void chk_OpenABClick(QObject *sender);
    // The example lines (kinds 0 to 6, 11 to 14; 999 a row of the copy buffer).
    void SetInfiltrationExampleLine(int offset, int kind, int bufferRow);
    void SetVentilationExampleLine(int offset, int kind, int bufferRow);
    void AddOfficeExample();
    void AddLivingExample();
    // What ShowLuftwResults writes, from the tree element's record.
    void ShowLuftwResults(const S_Data_Luftw &data);
    // The schedule and file charts of the choices on screen, drawn from the inputs on screen;
    // a file chart without its hours says why beside it.
    void DrawInputCharts();

    const kv::AirExchangeResultTable *ResultTable() const { return results_.get(); }

    // The results page: chart or table in front, and the table's legend.
    void bt_Result1Click(QObject *sender);
    void chk_LegendeClick(QObject *sender);
    // The "+" (daytime) or "*" (nightly) flag drawn over a remark cell while its kind is on.
    void DrawRemarkMarker(QPainter *p, const QRect &cell, const QString &remark) const;

    QTabWidget *PageControl1 = nullptr;
    QWidget *ts_Inf = nullptr, *ts_Vent = nullptr, *ts_Result = nullptr;
    QComboBox *combo_Airchange = nullptr, *combo_Vent = nullptr;
    TScheduleGrid *grid_TT = nullptr, *VentGrid_TT = nullptr;
    THourlyChart *chartTT = nullptr, *chartTTVent = nullptr, *chartExtFile = nullptr,
                 *chartExtFileVent = nullptr;
    QPlainTextEdit *memo_nResults = nullptr;
    QLabel *lb_WarningTin = nullptr, *lb_NoValidData = nullptr;
    TResultPage *resultPage = nullptr;
    TResultChart *transGraph = nullptr;
    QPushButton *bt_Result1 = nullptr, *bt_Result2 = nullptr, *chk_Legende = nullptr;
    QFrame *panel_Legende = nullptr;

protected:
    // The element as the window shows it, its hours prepared as a run prepares them.
    S_Data_Luftw OnScreen();
    void GridsToElement(TZoneLoadElement &element) override;
    void ElementToGrids(TZoneLoadElement &element) override;
    std::vector<QTableWidget *> InputGrids() override;
    TScheduleGrid *ScheduleGrid(int schedule) override;
    void ShowResultPage() override;

private:
    void Build();
    void BuildPages();
    void BuildBottomBar();
    void BindTableRows();
    void ConnectChoiceHandlers();
    QWidget *BuildInfiltrationPage();
    void BuildInfiltrationTypeChoice(QWidget *page, QVBoxLayout *lay);
    void BuildConstantAndControlledPanel(QWidget *page, QVBoxLayout *lay);
    void BuildIncreasedInfiltrationPanel(QWidget *page, QVBoxLayout *lay);
    void BuildInfiltrationSchedulePanel(QWidget *page, QVBoxLayout *lay);
    void AddRemarkHint();
    void BuildExternalFilePanel(QWidget *page, QVBoxLayout *lay);
    void BuildWindowAiringPanel(QWidget *page, QVBoxLayout *lay);
    void BuildWindowGroupsPanel(QWidget *page, QVBoxLayout *lay);
    // The rows of window group `group` (1 or 2) from `row` on: number, file column, widths, height.
    void BuildWindowGroupRows(QGridLayout *grid, int row, int group);
    QWidget *BuildVentilationPage();
    void BuildVentilationRatePanel(QWidget *page, QVBoxLayout *lay);
    void BuildInletTemperaturePanel(QWidget *page, QVBoxLayout *lay);
    void BuildVentilationFilePanel(QWidget *page, QVBoxLayout *lay);
    void BuildVentilationSchedulePanel(QWidget *page, QVBoxLayout *lay);
    QWidget *BuildResultPage();
    void BuildResultChartSeries();
    void ConnectResultChart();
    void NameResultSeries();
    void BuildResultLegend(QWidget *page, QHBoxLayout *body);
    QLineEdit *Edit(const char *name, KeyFilter filter);
    QCheckBox *Check(const char *name, const QString &caption);
    QComboBox *Combo(const char *name);
    template <class T> T *W(const char *name) const { return findChild<T *>(name); }
    void Show(const char *name, bool visible);
    void LookUpDcp();
    void ShowDinPresets(int zoneType);
    // The steps of the form's refresh, panel by panel.
    void ResetInfiltrationTexts();
    int RefreshInfiltrationPanels(int zoneType);
    void NameIncreasedAirChangeOrWind(int c);
    void RefreshInfiltrationSchedule(int c, bool daylightSaving);
    void RefreshDinPresets(int zoneType);
    void RefreshExternalFilePanel(bool hasExt);
    void RefreshWindowAiring(bool hasExt);
    bool RefreshVentilationPage(bool hasExt, bool daylightSaving);
    TData_Luftw &Work();
    void FillResults(const S_Data_Luftw &data);
    TResultViewButtons views_;
    std::shared_ptr<kv::AirExchangeResultTable> results_;
};

void RegisterLuftwForm();

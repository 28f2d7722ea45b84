#pragma once
// The editors of the internal gains, the humidity sources and the thermal bridges.
#include <QString>
#include <functional>
#include <memory>

#include "core/zoneloads/ZoneLoadElements.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QModelIndex;
class QPainter;
class QPushButton;
class QStyleOptionViewItem;
class QTableWidget;
class QTabWidget;
class QVBoxLayout;
class TScheduleGrid;
class THourlyChart;
class TResultPage;
class TResultChart;
namespace kv {
class ZoneLoadResultTable;
}

// The humidity editor: the calculation is held off; the element's stored choice stays as it is.
class TForm_Humid : public TZoneLoadEditorBase {
    Q_OBJECT
public:
    TForm_Humid(TFElementeTree *owner, TData_Humid &element, kv::TreeNode *node,
                QWidget *parent = nullptr);
    void UpdateForm() override { UpdateHumidFormTexts(); }
    void ShowResults() override {}
    QString HelpPage() const override;
    void UpdateHumidFormTexts();

    QTabWidget *PageControl1 = nullptr;
    QComboBox *combo_Humid = nullptr;
    TScheduleGrid *grid_TT = nullptr;

protected:
    void GridsToElement(TZoneLoadElement &element) override;
    void ElementToGrids(TZoneLoadElement &element) override;
    std::vector<QTableWidget *> InputGrids() override;
    TScheduleGrid *ScheduleGrid(int) override { return grid_TT; }
};

// The internal-gains editor: gain type, constant gains with the standard-gain buttons, the
// schedule, the external-file columns, the standard gains after DIN 4108-2 and the results.
class TForm_IGain : public TZoneLoadEditorBase {
    Q_OBJECT
public:
    TForm_IGain(TFElementeTree *owner, TData_IGain &element, kv::TreeNode *node,
                QWidget *parent = nullptr);
    ~TForm_IGain() override;
    void UpdateForm() override { UpdateIGainFormTexts(); }
    void ShowResults() override;
    QString HelpPage() const override;

    void UpdateIGainFormTexts();
    void rg_QiClick();
    void btn_Add1Click(int button);
    void btn_OfficeGainsClick(bool office);
    void MarkWorkingTimesClick();
    void AddOfficeExample();
    void ShowIGainResults(const S_Data_IGain &data);
    // The schedule or file chart of the choice on screen, drawn from the inputs on screen; a
    // file chart without its hours says why beside it.
    void DrawInputCharts();
    // The grid row the standard-gain buttons and the operating-hour mark act on (from 1).
    int SelectedGainLine() const { return selectedGainLine_; }
    void SetSelectedGainLine(int row) { selectedGainLine_ = row; }

    QTabWidget *PageControl1 = nullptr;
    QComboBox *combo_Qi = nullptr;
    TScheduleGrid *grid_TT = nullptr;
    THourlyChart *chartTT = nullptr, *chartExtFile = nullptr;
    TResultPage *resultPage = nullptr;
    TResultChart *transGraph = nullptr;
    QLabel *lb_NoValidData = nullptr;

protected:
    void GridsToElement(TZoneLoadElement &element) override;
    void ElementToGrids(TZoneLoadElement &element) override;
    std::vector<QTableWidget *> InputGrids() override;
    TScheduleGrid *ScheduleGrid(int) override { return grid_TT; }
    void ShowResultPage() override;

private:
    // The general page: the kind of gains and the panel of each kind, the sums below.
    QWidget *BuildGeneralPage();
    void BuildGainChoice(QWidget *general, QVBoxLayout *into);
    QWidget *BuildFixedGains(QWidget *general);
    QWidget *BuildFileColumns(QWidget *general);
    QWidget *BuildGainExamples(QWidget *general);
    QWidget *BuildGainSchedule(QWidget *general);
    void BuildGainGrid(QWidget *tt);
    // A remark cell of an operating-hour line ("*" first) is drawn grey with a blue mark.
    void PaintGainCell(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index,
                       const std::function<void()> &draw);
    void BuildScheduleHelp(QWidget *tt, QVBoxLayout *into);
    QWidget *BuildGainSums(QWidget *general);
    QWidget *BuildResultPage();
    // The controls bound to the element's keyword rows.
    void BindControls();
    template <class T> T *W(const char *name) const { return findChild<T *>(name); }
    void Show(const char *name, bool visible);
    std::shared_ptr<kv::ZoneLoadResultTable> results_;
    TResultViewButtons views_;
    int selectedGainLine_ = 1;
};

// The thermal-bridge editor: simplified method on the area or the list of linear bridges.
class TForm_WB : public TZoneLoadEditorBase {
    Q_OBJECT
public:
    TForm_WB(TFElementeTree *owner, TData_WB &element, kv::TreeNode *node,
             QWidget *parent = nullptr);
    ~TForm_WB() override;
    void UpdateForm() override { UpdateWBSummary(); }
    void ShowResults() override;
    QString HelpPage() const override;

    void UpdateWBSummary();
    void ShowWBResults(const S_Data_WB &data);
    // The list of linear bridges.
    void FillLineGrid(const std::vector<TWBruecke> &lines);
    std::vector<TWBruecke> ReadLineGrid() const;
    void InsertLine(int offset);
    void CutLine();
    void CopyLineData();
    void InsertCopiedData();
    void DeleteTable();
    void CopyTable();
    void EnableLineMenu(int row);
    void SetSelectedLine(int line) { selectedLine_ = line; }
    // Key filter of the list: true when the key passes (',' may become '.').
    static bool FilterLineKey(int column, const QString &current, QChar &key);

    QTabWidget *PageControl1 = nullptr;
    QComboBox *combo_TB = nullptr;
    QTableWidget *grid_WB = nullptr;
    TResultPage *resultPage = nullptr;
    TResultChart *transGraph = nullptr;
    QLabel *lb_NoValidData = nullptr;

protected:
    void GridsToElement(TZoneLoadElement &element) override;
    void ElementToGrids(TZoneLoadElement &element) override;
    std::vector<QTableWidget *> InputGrids() override { return {grid_WB}; }
    void ShowResultPage() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The general page: the method, the area's simplified method and the list of bridges.
    QWidget *BuildGeneralPage();
    QWidget *BuildAreaMethod(QWidget *general);
    QWidget *BuildBridgeList(QWidget *general);
    // The list's menu: add, delete, copy and insert lines, delete and copy the table.
    void BuildLineMenu();
    QWidget *BuildResultPage();
    // The controls bound to the element's keyword rows, and their refreshes.
    void BindControls();
    template <class T> T *W(const char *name) const { return findChild<T *>(name); }
    void edit_WBChange(QObject *sender);
    std::shared_ptr<kv::ZoneLoadResultTable> results_;
    TResultViewButtons views_;
    int selectedLine_ = -1;
    int lineCount_ = 0;
    bool busy_ = false;
};

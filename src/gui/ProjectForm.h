#pragma once
#include <QImage>

#include "core/base/Real.h"
#include <QString>
#include <vector>

#include "core/project/ProjectElement.h"
#include "gui/EditorBase.h"
#include "gui/PictureLabel.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QChartView;
class QVBoxLayout;

// One row of the variant comparison.
struct VariantComparisonRow {
    std::string Name;
    int Zones = 0;
    Real HeatingKWh = 0;
    Real CoolingKWh = 0;
    bool ResultsValid = false;
    // Results of a run the user stopped: they cover ResultHours of the PeriodHours.
    bool ResultsStopped = false;
    int ResultHours = 0;
    int PeriodHours = 0;
    // "complete", "stopped by user after ... hours" or "New simulation required".
    std::string ResultsText() const;
};

// The rows of the comparison for the variants of the project tree, in tree order.
std::vector<VariantComparisonRow> CollectVariantComparison(kv::TreeNode *root);

// Writes the comparison as an .xlsx workbook: a title row and one row per variant. False (with
// a reason) when the workbook could not be written or the program was built without the
// workbook writer.
bool ExportComparisonWorkbook(const std::vector<VariantComparisonRow> &rows,
                              const std::string &projectName, const std::string &path,
                              std::string *error = nullptr);

// The project window: the project's general data, remarks, plan image and the comparison of its
// variants with chart and workbook export.
class TFormProject : public TEditorOf<TEditorBase, IProjectEditor> {
    Q_OBJECT
public:
    TFormProject(TFElementeTree *owner, TProjectData &element, kv::TreeNode *node,
                 QWidget *parent = nullptr);

    // IProjectEditor
    void ShowProjectData(const TProjectData &project) override;
    void ShowCompareChart() override;
    void StoreProjectData(TProjectData &project) override;

    // Fills the comparison grid from the tree.
    void FillCompareGrid();
    // The plan image: from a file, from the clipboard, saved as JPEG (which sets its path).
    bool LoadPlanImage(const QString &path);
    bool PastePlanImage();
    bool SavePlanImage(const QString &path);
    // "Save plan as JPEG ...": the file chosen by the user; false when cancelled or not saved.
    bool SavePlanImageAs();
    // Writes the comparison workbook and opens it with the desktop's program.
    bool ExportComparison(const QString &path, bool open = true);
    const QImage &PlanImage() const { return plan_; }

    // The working copy of the project element.
    TProjectData Work;

    QLineEdit *editName, *editComm, *editAuthor, *editDate, *edit_AuftragNr, *edit_Firma, *edit_Str,
        *edit_PLZ, *edit_Ort, *edit_ImgPath;
    QPlainTextEdit *memo_Anm;
    TPictureLabel *img_Plan;
    QPushButton *btn_LoadImage, *btn_PasteImage, *btn_SaveImage, *btn_Excel;
    QTableWidget *grid_Compare;
    QChartView *chart_Compare;

protected:
    // A pasted plan that has no file yet is saved first: the project keeps its plan only by the
    // file's path. The file choice cancelled, or the save failed, nothing is taken over.
    bool ValidateAndAccept() override;
    void AfterAccept() override;
    void CancelClick() override;

private:
    // The constructor's pieces, in the order it builds them.
    QWidget *BuildProjectPage(QTabWidget *tabs);
    QFormLayout *BuildProjectData(QWidget *general);
    QVBoxLayout *BuildPlan(QWidget *general);
    QWidget *BuildComparisonPage(QTabWidget *tabs);
    void ConnectProjectPage();
    void ConnectComparisonPage();
    void ShowPlan();
    bool filling_ = false;
    QImage plan_;
    // The plan shown came from the clipboard and is in no file yet.
    bool planWithoutFile_ = false;
    // The remarks as shown; the memo is no control the shown fields note.
    QString shownRemarks_;
};

// Registers the project window with the editor factory.
void RegisterProjectForm();

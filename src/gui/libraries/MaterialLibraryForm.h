#pragma once
// The material library window: the materials of one of eleven category files in a grid, the
// category file as plain text for editing, and a double-clicked material handed as a layer to
// the layered editor that bound the window last.
#include <QString>
#include <string>
#include <vector>

#include "core/base/FileIdentity.h"
#include "gui/KeyedWindow.h"
#include "gui/libraries/LibraryOwner.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class TPathLabel;

class TFormDB_Mat : public TKeyedWindow {
    Q_OBJECT
public:
    explicit TFormDB_Mat(TFElementeTree *owner, QWidget *parent = nullptr);
    ~TFormDB_Mat() override;

    // The one window of the program (null when there is none); created in the tree window's
    // main window area when missing.
    static TFormDB_Mat *Instance();
    static TFormDB_Mat *OpenFor(TFElementeTree *owner, const LayerEditorLink &editor);

    void SetOwnerEditor(const LayerEditorLink &editor);
    const LayerEditorLink &OwnerEditor() const { return owner_; }
    // Chooses category 1 to 11.
    void ChooseCategory(int category);
    bool ReadMaterialLibrary(const std::string &path);
    // Hands the material of a grid row (2 and below) to the owner editor.
    void AcceptRow(int row);
    void EditClick();
    void SaveClick();
    void CloseEditClick();
    void PathClick();
    std::string LibraryFolder() const { return folder_; }
    std::string LibraryFile() const { return folder_ + category_; }

    QWidget *Panel4 = nullptr, *panel_MDB = nullptr, *panel_EditDB = nullptr, *Panel1 = nullptr;
    std::vector<QPushButton *> panel_Btn; // panel_Btn1 .. panel_Btn11
    std::vector<QLabel *> lb_, Img_;      // lb_1 .. lb_11, Img1 .. Img11
    QLabel *lb_DBName = nullptr, *img_Material = nullptr, *Label2 = nullptr, *lb_SelMat = nullptr,
           *lb_DBPath1 = nullptr, *StaticText2 = nullptr, *lb_DBFileName = nullptr;
    TPathLabel *lb_DBPath2 = nullptr;
    QToolButton *btn_EditDB = nullptr, *btn_SaveDB = nullptr, *btn_CloseDB = nullptr;
    QTableWidget *grid_MDB = nullptr;
    QPlainTextEdit *memoDB = nullptr;
    QPushButton *btnCancel = nullptr, *btn_Help = nullptr;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    // Ctrl+PageDown and Ctrl+PageUp go from category to category, as from page to page.
    void TurnPage(int step) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildCategoryButtons(QVBoxLayout *left);
    void BuildFolderPanel(QVBoxLayout *left);
    // The library's title with the edit buttons, and the material caption with its swatch.
    void BuildLibraryHeader(QVBoxLayout *right);
    void BuildMaterialGrid(QVBoxLayout *right);
    void BuildEditPanel(QVBoxLayout *right);
    void BuildSelectedMaterial(QVBoxLayout *right);
    void ConnectButtons();
    // The library folder into the settings (whenever the window goes).
    void StoreFolder();
    // The memo's text into the category file; false, the text kept, when it was not written.
    bool WriteTypedText();
    // Text typed into the category file and not saved.
    bool TypedTextPending() const;
    // Before the typed text would go (the window closed, another category chosen): true when it
    // may go, saved or dropped as the user answered.
    bool MayDropTypedText();
    void UpdateCaption();
    TFElementeTree *tree_;
    LayerEditorLink owner_;
    std::string folder_, category_;
    // What the file shown held when it was read or saved last.
    kv::FileIdentity known_;
    int categoryIndex_ = 0;
    bool filling_ = false;
};

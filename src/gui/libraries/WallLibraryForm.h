#pragma once
// The wall library window: one category file of the wall library, the layers and a drawing of
// the selected entry's first section, and the moves of walls between the library and the layered
// editor that attached the window last.
#include <QString>
#include <string>
#include <vector>

#include "core/base/FileIdentity.h"
#include "gui/KeyedWindow.h"
#include "gui/libraries/LibraryOwner.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class TPathLabel;
class TRadioGroup;

class Tform_WDB : public TKeyedWindow {
    Q_OBJECT
public:
    explicit Tform_WDB(TFElementeTree *owner, QWidget *parent = nullptr);
    ~Tform_WDB() override;

    static Tform_WDB *Instance();
    // Creates the window when missing, attaches the editor and shows it.
    static Tform_WDB *OpenFor(TFElementeTree *owner, const LayerEditorLink &editor);

    // attach false closes the window when `editor` is the attached one.
    void AttachToForm(const LayerEditorLink &editor, bool attach);
    void EnableEditing(bool on);
    void SetCategoryLabelColor(int tcolor);
    void ShowWall(const TWand &section);
    void DrawSectionView(const TWandWDB &entry);
    bool LoadLibrary(const std::string &path);
    bool SaveLibrary();
    void ChooseCategory(int category); // 1 to 5
    void SelectEntry(int index);
    void LibToForm();
    void FormToLib();
    void LibToForms();
    void DeleteEntry();
    void SaveClick();
    void RotateClick();
    void PathClick();
    bool Modified() const;
    std::string LibraryFolder() const { return folder_; }

    QWidget *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr,
            *Panel5 = nullptr, *Panel6 = nullptr, *panel_LibFunction = nullptr;
    std::vector<QPushButton *> panel_Btn; // panel_Btn1 .. panel_Btn10
    std::vector<QLabel *> lb_;            // lb_1 .. lb_10
    QLineEdit *edit_WandName = nullptr;
    QListWidget *lbox_Waende = nullptr;
    QTableWidget *gridSchichten = nullptr;
    QLabel *ImageBG = nullptr, *Image = nullptr, *lb_View = nullptr, *lb_U = nullptr,
           *lb_DBPath1 = nullptr, *StaticText2 = nullptr, *lb_DBFileName = nullptr;
    TPathLabel *lb_DBPath2 = nullptr;
    QPushButton *btn_RotLayer = nullptr, *btnCancel = nullptr, *btn_Help = nullptr;
    TRadioGroup *rg_RotLayer = nullptr;

protected:
    // Ctrl+PageDown and Ctrl+PageUp go from category to category, as from page to page.
    void TurnPage(int step) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    // The category buttons, and the library function buttons on their panel.
    void BuildCategoryButtons(QVBoxLayout *left);
    // The entry's name above the list of entries, and the library functions' panel below it.
    void BuildLibraryList(QVBoxLayout *left);
    void BuildLayerGrid(QVBoxLayout *right);
    void BuildSectionView(QHBoxLayout *lower);
    void BuildFolderPanel(QHBoxLayout *lower);
    void ConnectListAndButtons();
    // The library folder into the settings (whenever the window goes).
    void StoreFolder();
    void SetModified(bool on);
    void FillList(int select);
    void ShowSelected();
    void SetName(const QString &name);
    // `entry` into the editor, or into the marked elements beside the edited one.
    void TakeEntry(const TWandWDB &entry, bool intoMarked);
    TFElementeTree *tree_;
    LayerEditorLink owner_;
    std::string folder_, file_;
    // What file_ held when the list was loaded from it or saved to it.
    kv::FileIdentity known_;
    bool suppress_ = false;
    bool tall_ = false;
    // The category shown (1 to 5; 0 before the first).
    int category_ = 0;
};

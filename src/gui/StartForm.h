#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;
class SettingsStore;

// What the user chose in the start window; the main window acts on it.
struct StartChoice {
    enum Kind {
        None,                // closed without a choice
        NewProject,          // a new project
        ManualAndNewProject, // open the manual, then a new project
        Template,            // a template (path, index 1..8)
        RecentProject,       // one of the recent projects (path, index 1..10)
        OpenFile,            // a project file the user picked (path)
    };
    Kind kind = None;
    QString path;
    int index = 0;
};

// The start window: new project, manual with a new project, the eight templates with their
// preview pictures, the ten recent projects, or a project file. Shown modally.
class StartForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateCount = 8;

    // `templatesFolder`: the Templates folder beside the executable. Whatever templates lie
    // there are offered; a missing one leaves its button disabled.
    StartForm(SettingsStore &store, const QString &templatesFolder, QWidget *parent = nullptr);

    StartChoice choice() const { return chosen; }

    // "template<n>.kvd" and "image_template<n>.jpg" in the templates folder.
    static QString TemplatePath(const QString &templatesFolder, int n);
    static QString TemplateImagePath(const QString &templatesFolder, int n);

    // Asks for the project file to open (default: a file dialog starting in IDIR). Tests
    // replace it.
    void setFileChooser(std::function<QString(const QString &startDir)> chooser);

    QPushButton *btn_NewProject;
    QPushButton *btn_ManualNewProject;
    QToolButton *btn_Template[TemplateCount];
    QListWidget *list_Recent;
    QPushButton *btn_OpenRecent;
    QPushButton *btn_OpenFile;
    QCheckBox *cb_OpenAtStart;
    QPushButton *btn_Close;

protected:
    void done(int r) override;

private:
    void Choose(StartChoice::Kind kind, const QString &path = {}, int index = 0);
    void OpenRecentClick();
    void OpenFileClick();

    SettingsStore &settings;
    QString folder;
    StartChoice chosen;
    std::function<QString(const QString &)> fileChooser;
};

/*
 * Builds the modal start window and turns one click into a StartChoice, which the caller reads
 * through choice() once the dialog has ended. The buttons for a new project, a template, a recent
 * project or a file end in Choose, which fills the choice and accepts. Accepting and rejecting
 * both pass through done, which stores the restart option and empties the choice unless the result
 * is Accepted. The settings store is held by reference, so it must outlive the window.
 */
#include "gui/StartForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/platform/SettingsStore.h"

QString StartForm::TemplatePath(const QString &templatesFolder, int n) {
    return QDir(templatesFolder).filePath(QString("template%1.kvd").arg(n));
}

QString StartForm::TemplateImagePath(const QString &templatesFolder, int n) {
    return QDir(templatesFolder).filePath(QString("image_template%1.jpg").arg(n));
}

StartForm::StartForm(SettingsStore &store, const QString &templatesFolder, QWidget *parent)
    : QDialog(parent), settings(store), folder(templatesFolder) {
    setObjectName("StartForm");
    setWindowTitle("Kalvendor-MORAVEL");
    setModal(true);

    btn_NewProject = new QPushButton("New project", this);
    btn_NewProject->setObjectName("btn_NewProject");
    btn_ManualNewProject = new QPushButton("Manual and new project", this);
    btn_ManualNewProject->setObjectName("btn_ManualNewProject");
    btn_OpenFile = new QPushButton("Open project . . .", this);
    btn_OpenFile->setObjectName("btn_OpenFile");

    auto *templates = new QGroupBox("Templates", this);
    auto *tgrid = new QGridLayout(templates);
    // The grid counts from 0, while names, files and the reported index count from 1: i = 5 is
    // template 6, in row 1 and column 1 of a grid four buttons wide.
    for (int i = 0; i < TemplateCount; ++i) {
        const int n = i + 1;
        auto *b = new QToolButton(templates);
        b->setObjectName(QString("btn_Template%1").arg(n));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setText(QString("Template %1").arg(n));
        b->setIconSize(QSize(120, 90));
        b->setMinimumSize(130, 120);
        const QString kvd = TemplatePath(folder, n);
        // Tested once, while the window is built: a template file added later does not enable its
        // button in this window.
        b->setEnabled(QFileInfo::exists(kvd));
        QImageReader reader(TemplateImagePath(folder, n));
        QImage img = reader.read();
        // A missing or unreadable picture gives a null image. The button then shows its text alone
        // and still works if the project file exists.
        if (!img.isNull())
            b->setIcon(QPixmap::fromImage(
                img.scaled(120, 90, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        connect(b, &QToolButton::clicked, this,
                [this, n] { Choose(StartChoice::Template, TemplatePath(folder, n), n); });
        btn_Template[i] = b;
        tgrid->addWidget(b, i / 4, i % 4);
    }

    auto *recent = new QGroupBox("Recent projects", this);
    auto *rlay = new QVBoxLayout(recent);
    list_Recent = new QListWidget(recent);
    list_Recent->setObjectName("list_Recent");
    // The rows keep the order in which the list was read, because OpenRecentClick reports the
    // row's place in it as the index.
    for (const std::string &p : kv::ReadRecentProjects(settings)) {
        auto *item = new QListWidgetItem(QString::fromStdString(p), list_Recent);
        item->setToolTip(item->text());
    }
    btn_OpenRecent = new QPushButton("Open recent project", recent);
    btn_OpenRecent->setObjectName("btn_OpenRecent");
    btn_OpenRecent->setEnabled(false);
    rlay->addWidget(list_Recent);
    rlay->addWidget(btn_OpenRecent, 0, Qt::AlignRight);

    cb_OpenAtStart = new QCheckBox("Open template-form at restart", this);
    cb_OpenAtStart->setObjectName("cb_OpenAtStart");
    // With no stored value the box starts ticked; done writes the setting back, so from then on it
    // is the user's.
    cb_OpenAtStart->setChecked(settings.ReadBool(kv::SetOpenTemplate, true));
    btn_Close = new QPushButton("Close", this);
    btn_Close->setObjectName("btn_Close");

    auto *top = new QHBoxLayout;
    top->addWidget(btn_NewProject);
    top->addWidget(btn_ManualNewProject);
    top->addWidget(btn_OpenFile);
    top->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cb_OpenAtStart);
    bottom->addStretch(1);
    bottom->addWidget(btn_Close);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(templates);
    lay->addWidget(recent, 1);
    lay->addLayout(bottom);

    // A cancelled dialog returns an empty string, which OpenFileClick takes as no choice.
    fileChooser = [this](const QString &startDir) {
        return QFileDialog::getOpenFileName(this, "Open Project", startDir,
                                            "Project files (*.kvd);;All files (*)");
    };
    connect(btn_NewProject, &QPushButton::clicked, this,
            [this] { Choose(StartChoice::NewProject); });
    connect(btn_ManualNewProject, &QPushButton::clicked, this,
            [this] { Choose(StartChoice::ManualAndNewProject); });
    // The row is -1 when no row is current, so the button is enabled just while OpenRecentClick
    // has a row to open.
    connect(list_Recent, &QListWidget::currentRowChanged, this,
            [this](int row) { btn_OpenRecent->setEnabled(row >= 0); });
    connect(list_Recent, &QListWidget::itemDoubleClicked, this, &StartForm::OpenRecentClick);
    connect(btn_OpenRecent, &QPushButton::clicked, this, &StartForm::OpenRecentClick);
    connect(btn_OpenFile, &QPushButton::clicked, this, &StartForm::OpenFileClick);
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::reject);
}

// The function must not be empty: OpenFileClick calls it untested, and calling an empty
// std::function throws.
void StartForm::setFileChooser(std::function<QString(const QString &)> chooser) {
    fileChooser = std::move(chooser);
}

// The choice is filled before accept(), because accept() runs done() and reports the end of the
// dialog; whoever listens then must find the choice complete.
void StartForm::Choose(StartChoice::Kind kind, const QString &path, int index) {
    chosen.kind = kind;
    chosen.path = path;
    chosen.index = index;
    accept();
}

// Serves both the button and the double click, so it goes by the current row. The first row, 0, is
// reported as index 1.
void StartForm::OpenRecentClick() {
    const int row = list_Recent->currentRow();
    if (row < 0)
        return;
    Choose(StartChoice::RecentProject, list_Recent->item(row)->text(), row + 1);
}

void StartForm::OpenFileClick() {
    const QString path = fileChooser(QString::fromStdString(settings.ReadString(kv::SetImportDir)));
    if (path.isEmpty())
        return; // the user cancelled the file choice: the start window stays
    Choose(StartChoice::OpenFile, path);
}

void StartForm::done(int r) {
    // The option is the user's wish for the next start, whatever was chosen now.
    settings.WriteBool(kv::SetOpenTemplate, cb_OpenAtStart->isChecked());
    settings.Flush();
    // Must come before QDialog::done, which emits the finished signals: a rejected window then
    // reports None with an empty path and index 0.
    if (r != QDialog::Accepted)
        chosen = StartChoice{};
    QDialog::done(r);
}

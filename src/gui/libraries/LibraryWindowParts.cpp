/*
 * Gives the library windows their frame, their folder setting and their common labels. MainFormOf
 * finds the main window above a widget, and the settings and the sub window area are taken from
 * there. Without a main window, placing makes a separate window, reading returns the default and
 * writing does nothing. ChooseLibraryFolder changes just the caller's string; storing it is a
 * separate call to WriteLibraryFolder.
 */
#include "gui/libraries/LibraryWindowParts.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <filesystem>

#include "core/platform/SettingsStore.h"
#include "core/platform/UiPort.h"
#include "gui/FormLook.h"
#include "gui/MainWindow.h"
#include "gui/SqueezeLabel.h"
#include "gui/TreeWindow.h"
#include "gui/WindowArea.h"
#include "gui/libraries/LibraryOwner.h"

namespace {

TMainForm *MainFormOf(QWidget *anyChild) {
    for (QWidget *w = anyChild; w; w = w->parentWidget())
        if (auto *m = qobject_cast<TMainForm *>(w))
            return m;
    return nullptr;
}

} // namespace

SettingsStore *LibrarySettings(QWidget *anyChild) {
    TMainForm *m = MainFormOf(anyChild);
    return m ? &m->Settings() : nullptr;
}

namespace kvgui {

QMdiSubWindow *PlaceLibraryWindow(QWidget *w, TFElementeTree *owner) {
    TMainForm *m = MainFormOf(owner);
    QMdiArea *mdi = m ? m->mdiArea() : nullptr;
    QMdiSubWindow *sub = nullptr;
    if (mdi) {
        sub = mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(w, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
        // The window can be closed on its own; this takes the empty frame along.
        QObject::connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
        // Destroyed with the project tree window.
        QObject::connect(owner, &QObject::destroyed, sub, &QObject::deleteLater);
    } else {
        w->setParent(owner, Qt::Window);
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

void ShowLibraryWindow(QWidget *w) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->show();
    w->show();
}

void GrowLibraryWindow(QWidget *w, QSize client) {
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    if (!sub) {
        // expandedTo takes the larger value of each side: 600 by 500 asked for 705 by 415 becomes
        // 705 by 500, so the window never shrinks here.
        if (!w->isMaximized())
            w->resize(w->size().expandedTo(client));
        return;
    }
    if (sub->isMaximized())
        return;
    // Frame and title bar as a size: 320 by 400 outside with 312 by 370 inside gives 8 by 30, and
    // a client of 705 by 415 then needs 713 by 445.
    const QSize frame = sub->size() - sub->contentsRect().size();
    QSize outer = sub->size().expandedTo(client + frame);
    if (QMdiArea *mdi = sub->mdiArea())
        outer = outer.boundedTo(mdi->viewport()->size()).expandedTo(sub->minimumSizeHint());
    // Never narrower than what the window holds needs.
    outer = outer.expandedTo(w->minimumSizeHint() + frame);
    sub->resize(outer);
    FitIntoArea(sub);
}

std::string ReadLibraryFolder(QWidget *tree, const char *key, const std::string &fallback) {
    SettingsStore *s = LibrarySettings(tree);
    if (!s)
        return fallback;
    // Tests for the key, not for its text: a stored empty folder is returned as it is.
    if (!s->Contains(key))
        s->Write(key, fallback);
    return s->ReadString(key);
}

void WriteLibraryFolder(QWidget *window, const char *key, const std::string &folder) {
    if (SettingsStore *s = LibrarySettings(window))
        s->Write(key, folder);
}

// The string folder serves as start directory and as result, and is written only on the way to
// Chosen; after the other two outcomes the caller still holds its old folder.
LibraryFolderChoice ChooseLibraryFolder(const char *filter, const std::string &messageTitle,
                                        std::string &folder) {
    kv::FileChoice choice;
    choice.Title = "Set Library Path";
    choice.Filter = filter;
    choice.InitialDir = folder;
    if (!kv::CurrentUi().ChooseFile(choice) || choice.FileName.empty())
        return LibraryFolderChoice::Cancelled;
    std::filesystem::path p(choice.FileName);
    // A name typed without extension passes: Mat1 becomes Mat1.dat. Mat1.DAT passes too, because
    // the comparison below is in lower case.
    if (!p.has_extension())
        p += ".dat";
    if (QString::fromStdString(p.extension().string()).toLower() != ".dat") {
        kv::CurrentUi().MessageBox(messageTitle,
                                   "Invalid file-extension in choosen File " + p.string(),
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return LibraryFolderChoice::BadExtension;
    }
    // Only the folder of the file is kept. parent_path drops the trailing separator, and the
    // material library appends a file name directly (folder_ + category_), so it is put back; an
    // empty path stays empty.
    std::string chosen = p.parent_path().string();
    if (!chosen.empty() && chosen.back() != '/' && chosen.back() != '\\')
        chosen += static_cast<char>(std::filesystem::path::preferred_separator);
    folder = chosen;
    return LibraryFolderChoice::Chosen;
}

void MakeLibraryFolderLabels(QWidget *window, const char *pathHint, QLabel *&path1,
                             TPathLabel *&path2, QLabel *&typeCaption, QLabel *&fileName) {
    path1 = new QLabel("<u>Library path:</u>", window);
    path1->setObjectName("lb_DBPath1");
    path1->setToolTip(pathHint);
    path1->setCursor(Qt::PointingHandCursor);
    // The label has no click signal; its mouse events go to the window's eventFilter.
    path1->installEventFilter(window);
    QPalette p = path1->palette();
    // 16711680 is 0xFF0000, read as blue, green, red: full blue.
    p.setColor(QPalette::WindowText, SettingColour(16711680));
    path1->setPalette(p);
    path2 = new TPathLabel(window);
    path2->setObjectName("lb_DBPath2");
    typeCaption = new QLabel("Library Type:", window);
    typeCaption->setObjectName("StaticText2");
    fileName = new QLabel(window);
    fileName->setObjectName("lb_DBFileName");
}

void MakeCloseHelpButtons(QWidget *window, QPushButton *&cancel, QPushButton *&help) {
    cancel = new QPushButton("X", window);
    cancel->setObjectName("btnCancel");
    cancel->setToolTip("Close form");
    help = new QPushButton("?", window);
    help->setObjectName("btn_Help");
    help->setToolTip("Help");
}

void SetTextColor(QLabel *label, int colour, bool bold) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, SettingColour(static_cast<std::uint32_t>(colour)));
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

} // namespace kvgui

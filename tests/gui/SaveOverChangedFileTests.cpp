// A project file that another writer changed on disk after the main window opened or saved it is
// never written over without a question: overwrite, save under another name, or cancel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

#include "MainTestFixture.h"
#include "core/project/ProjectElement.h"
#include "core/tree/TreeElement.h"
#include "gui/QtUiPort.h"

namespace {

using maintest::MainFixture;

QByteArray Bytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Shipped(int n) {
    return QString(KV_SOURCE_DIR) + QString("/Templates/template%1.kvd").arg(n);
}

struct SaveOverChangedFile : MainFixture {
    QString file;
    QByteArray theirs;

    // A copy of template 1 opened in the main window, with a remark typed into the project.
    void OpenCopyAndEdit() {
        file = dir.filePath("project.kvd");
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(Shipped(1), file));
        ASSERT_TRUE(form->OpenProjectFile(file));
        Project().COMM = "Typed here";
        Tree()->Commands().SetModified(true);
        theirs = Bytes(Shipped(2));
        ui.Clear();
    }
    TProjectData &Project() {
        return *dynamic_cast<TProjectData *>(NodeElement(Tree()->Tree().GetFirstNode()));
    }
    // Another program writes another project into the file.
    void AnotherWriterSaves() { WriteFile(file, theirs); }
    std::vector<std::string> QuestionsAsked() const {
        std::vector<std::string> asked;
        for (const auto &box : ui.Boxes)
            if (box.Buttons == kv::MsgButtons::OverwriteSaveAsCancel)
                asked.push_back(box.Title + ": " + box.Text);
        return asked;
    }
};

TEST_F(SaveOverChangedFile, SaveAsksAndEachAnswerDoesWhatItSays) {
    for (const auto &row : maintest::SaveOverAnswers) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        OpenCopyAndEdit();
        AnotherWriterSaves();
        const QString other = dir.filePath("other.kvd");
        QFile::remove(other);
        ui.Script({row.answer});
        ui.ScriptFiles({other.toStdString()});
        Trigger("mnu_Save");

        const std::vector<std::string> asked = QuestionsAsked();
        ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_NE(asked[0].find(file.toStdString()), std::string::npos) << asked[0];
        EXPECT_EQ(Tree()->Commands().Modified(), !row.saved);
        EXPECT_EQ(Project().COMM, "Typed here");
        const QString written = row.answer == kv::MsgAnswer::SaveAs ? other : file;
        EXPECT_EQ(Bytes(file) == theirs, row.answer != kv::MsgAnswer::Overwrite)
            << "the other writer's project is kept unless the user overwrites it";
        if (row.saved) {
            EXPECT_TRUE(Bytes(written).contains("Typed here"));
            EXPECT_EQ(Tree()->FileName, QFileInfo(written).absoluteFilePath());
            EXPECT_EQ(Tree()->Commands().Caption, QFileInfo(written).fileName().toStdString());
        } else {
            EXPECT_FALSE(QFile::exists(other));
            EXPECT_EQ(Tree()->FileName, QFileInfo(file).absoluteFilePath());
        }
        EXPECT_EQ(ui.FileChoices.size(), row.answer == kv::MsgAnswer::SaveAs ? 1u : 0u);

        // What the program wrote itself is no other writer's work: the next save asks nothing.
        if (row.saved) {
            ui.Clear();
            Project().COMM = "Typed again";
            Tree()->Commands().SetModified(true);
            Trigger("mnu_Save");
            EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
            EXPECT_TRUE(Bytes(written).contains("Typed again"));
            EXPECT_FALSE(Tree()->Commands().Modified());
        }
    }
}

// Every way a save of the open project reaches its own file asks; cancelled, each leaves the
// file and the project as they were.
TEST_F(SaveOverChangedFile, EverySaveOfTheFileAsks) {
    const char *const paths[] = {"mnu_Save", "btn_Save", "save as same name", "close question"};
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        OpenCopyAndEdit();
        AnotherWriterSaves();
        const std::string how = path;
        if (how == "close question") {
            ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Cancel});
            EXPECT_FALSE(form->close());
        } else if (how == "save as same name") {
            ui.Script({kv::MsgAnswer::Cancel});
            ui.ScriptFiles({file.toStdString()});
            Trigger("mnu_SaveAs");
        } else {
            ui.Script({kv::MsgAnswer::Cancel});
            if (how == "btn_Save")
                Click("btn_Save");
            else
                Trigger(path);
        }
        EXPECT_EQ(QuestionsAsked().size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_TRUE(Bytes(file) == theirs);
        ASSERT_NE(Tree(), nullptr);
        EXPECT_TRUE(Tree()->Commands().Modified());
        EXPECT_EQ(Project().COMM, "Typed here");
    }
}

// The contents decide: a rewrite of the same size within the same clock tick is seen, a file
// only touched is no change, and a file that is gone holds nothing to lose.
TEST_F(SaveOverChangedFile, TheContentsTellAChange) {
    const struct {
        const char *what;
        bool asks;
    } rows[] = {{"same size and time", true}, {"touched", false}, {"removed", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        OpenCopyAndEdit();
        const std::string what = row.what;
        struct stat before {};
        ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &before), 0);
        if (what == "same size and time") {
            QByteArray changed = Bytes(file);
            const qsizetype at = changed.indexOf("residential");
            ASSERT_GE(at, 0);
            changed[at] = 'p';
            theirs = changed;
            AnotherWriterSaves();
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, file.toLocal8Bit().constData(), times, 0), 0);
        } else if (what == "touched") {
            const timespec times[2] = {{before.st_atim.tv_sec + 5, 0},
                                       {before.st_mtim.tv_sec + 5, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, file.toLocal8Bit().constData(), times, 0), 0);
        } else {
            ASSERT_TRUE(QFile::remove(file));
        }
        ui.Script({kv::MsgAnswer::Cancel});
        Trigger("mnu_Save");
        EXPECT_EQ(QuestionsAsked().size(), row.asks ? 1u : 0u)
            << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(Bytes(file).contains("Typed here"), !row.asks);
        EXPECT_EQ(Tree()->Commands().Modified(), row.asks);
    }
}

// The question as the user sees it: three buttons that say what they do, each answering as it is
// labelled; Enter takes the one that keeps both works, Escape cancels.
TEST(SaveOverChangedFileBox, EachButtonAnswersAsItIsLabelled) {
    const struct {
        const char *press;
        kv::MsgAnswer answer;
    } rows[] = {{"Overwrite", kv::MsgAnswer::Overwrite},
                {"Save As...", kv::MsgAnswer::SaveAs},
                {"Cancel", kv::MsgAnswer::Cancel},
                {"Enter", kv::MsgAnswer::SaveAs},
                {"Escape", kv::MsgAnswer::Cancel}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.press);
        QtUiPort port;
        QStringList labels;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *b : box->buttons())
                labels << b->text();
            const QString press = row.press;
            if (press == "Enter" || press == "Escape") {
                QTest::keyClick(box, press == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text() == press)
                    b->click();
        });
        EXPECT_EQ(port.MessageBox("WARNING", "The project file has been changed.",
                                  kv::MsgIcon::Warning, kv::MsgButtons::OverwriteSaveAsCancel),
                  row.answer);
        labels.sort();
        EXPECT_EQ(labels, QStringList({"Cancel", "Overwrite", "Save As..."}));
    }
}

} // namespace

// The window editor driven offscreen through its controls, with the window element in the tree
// and its record as the judge of what was taken over.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "MainTestFixture.h"
#include "core/platform/Globals.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/shell/MainShared.h"
#include "core/tree/NodeDescr.h"
#include "core/window/WindowElement.h"
#include "gui/window/WindowForm.h"

using maintest::MainFixture;

namespace {

struct WindowEditor : MainFixture {
    TFormVarBTtrans *w = nullptr;
    std::filesystem::path oldStart;
    QTemporaryDir start;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterWindowForm();
        oldStart = StartFolder;
        StartFolder = start.path().toStdString();
        std::filesystem::create_directories(StartFolder / "Lib" / "Win_Lib");
        std::filesystem::copy_file(std::string(KV_TEST_DATA) + "/window/WinLib.dat",
                                   StartFolder / "Lib" / "Win_Lib" / "WinLib.dat");
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/window/box600.kvd"));
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(WindowEditorClass, {});
        StartFolder = oldStart;
        MainFixture::TearDown();
    }
    // The n-th node of that name (variants repeat the names).
    kv::TreeNode *Node(const std::string &name, int nth = 0) {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (n->Text() == name && nth-- == 0)
                return n;
        ADD_FAILURE() << name;
        return nullptr;
    }
    TBTWindow &Element(const std::string &name, int nth = 0) {
        return *dynamic_cast<TBTWindow *>(NodeElement(Node(name, nth)));
    }
    TFormVarBTtrans *Open(const std::string &name, int nth = 0) {
        Tree()->Commands().OpenNodeDialog(Node(name, nth));
        auto *f = dynamic_cast<TFormVarBTtrans *>(Element(name, nth).Editor);
        EXPECT_NE(f, nullptr) << name;
        w = f;
        ui.Clear();
        return f;
    }
    template <class T> T *C(const char *name) {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    bool Modified() { return C<QPushButton>("btnUebernehmen")->isVisibleTo(w); }
    std::string Cell(const char *grid, int r, int c) {
        QTableWidgetItem *i = C<QTableWidget>(grid)->item(r, c);
        return i ? i->text().toStdString() : "";
    }
    void SetCell(const char *grid, int r, int c, const QString &text) {
        QTableWidget *g = C<QTableWidget>(grid);
        if (!g->item(r, c))
            g->setItem(r, c, new QTableWidgetItem);
        g->item(r, c)->setText(text);
    }
    void Ok() { C<QPushButton>("btnUebernehmen")->click(); }
    void Trigger(const char *action) {
        QAction *a = w->findChild<QAction *>(action);
        ASSERT_NE(a, nullptr) << action;
        a->setEnabled(true);
        a->trigger();
    }
};

} // namespace

TEST_F(WindowEditor, OpensUnchangedWithTheElementsInputs) {
    Open("West window");
    EXPECT_EQ(C<QLineEdit>("editName")->text(), "West window");
    EXPECT_EQ(C<QComboBox>("combo_nPane")->currentIndex(), 1);
    EXPECT_EQ(Cell("grid_OP", 11, 1), "3.048");
    EXPECT_EQ(Cell("grid_OP", 1, 1), "0.703");
    EXPECT_EQ(Cell("grid_OP", 0, 11), "diffuse");
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(OpenWindowEditorCount, 1);
    EXPECT_EQ(w->windowTitle(), "West window");
}

TEST_F(WindowEditor, OkTakesAreaShadingFrameAndScheduleIntoElementAndRecord) {
    Open("West window");
    C<QLineEdit>("editArea")->setText("1.2*1.5");
    EXPECT_TRUE(Modified());
    C<QComboBox>("combo_Shading")->setCurrentIndex(2);
    C<QLineEdit>("edit_Uf")->setText("1.7");
    Trigger("TTMenuNewRight");
    SetCell("grid_TT", 0, 6, "0.75");
    Ok();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts()[0];
    TBTWindow &e = Element("West window");
    EXPECT_EQ(e.AREA, "1.2*1.5");
    EXPECT_EQ(e.CHO_FS, 2);
    EXPECT_EQ(e.UFRM, "1.7");
    ASSERT_FALSE(e.TT.empty());
    EXPECT_EQ(e.TT[0].Value1, "0.75");
    EXPECT_NEAR(static_cast<double>(e.Data.Area), 1.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(e.Data.Uf), 1.7, 1e-12);
    EXPECT_EQ(e.Data.ChoFS, 2);
    EXPECT_NEAR(static_cast<double>(e.Data.TTrows.at(0).Fe), 0.75, 1e-12);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(C<QLabel>("labelACalc")->text(), "1.80");
}

TEST_F(WindowEditor, InvalidFieldShowsTheBoxAndTakesNothingOver) {
    Open("West window");
    const std::string before = Element("West window").FSI;
    C<QLineEdit>("editFSI")->setText("7");
    Ok();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Form: West window");
    EXPECT_NE(ui.Boxes[0].Text.find("Error Input Dialog:"), std::string::npos);
    EXPECT_NE(ui.Boxes[0].Text.find("Maximum"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_EQ(Element("West window").FSI, before);
    EXPECT_TRUE(Modified());
}

TEST_F(WindowEditor, FrameUValueAboveTheLimitIsStoredAsTheLimit) {
    Open("West window");
    C<QLineEdit>("edit_Uf")->setText("6.5");
    Ok();
    EXPECT_EQ(Element("West window").UFRM, "5.88");
    EXPECT_EQ(C<QLineEdit>("edit_Uf")->text(), "5.88");
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_NE(ui.Boxes[0].Text.find("Frame U-value out of range"), std::string::npos);
}

TEST_F(WindowEditor, CloseQuestionYesNoCancel) {
    struct Case {
        kv::MsgAnswer answer;
        bool closed;
        const char *comm;
    } cases[] = {{kv::MsgAnswer::Yes, true, "yes"},
                 {kv::MsgAnswer::No, true, nullptr},
                 {kv::MsgAnswer::Cancel, false, nullptr}};
    for (const Case &c : cases) {
        const std::string old = Element("West window").COMM;
        Open("West window");
        C<QLineEdit>("editComm")->setText(QString("typed ") + (c.comm ? c.comm : "x"));
        C<QLineEdit>("editName")->setText("West window");
        ui.Script({c.answer});
        QMdiSubWindow *sub = w->SubWindow();
        sub->close();
        QApplication::processEvents();
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "West window");
        EXPECT_EQ(Element("West window").Editor == nullptr, c.closed);
        EXPECT_EQ(Element("West window").COMM, c.comm ? std::string("typed ") + c.comm : old);
        if (!c.closed) {
            w->Close();
            QApplication::processEvents();
        }
        EXPECT_EQ(OpenWindowEditorCount, 0);
    }
}

TEST_F(WindowEditor, FifthEditorIsRefusedAndXClosesWithoutAsking) {
    Open("West window");
    Open("East window");
    Open("West window", 1);
    Open("East window", 1);
    EXPECT_EQ(OpenWindowEditorCount, 4);
    Tree()->Commands().OpenNodeDialog(Node("West window", 0));
    // The open one only comes to the front; a fifth window is refused.
    C<QLineEdit>("editComm")->setText("changed");
    w->btnCancel->click();
    QApplication::processEvents();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(OpenWindowEditorCount, 3);
    EXPECT_NE(Element("East window", 1).COMM, "changed");
}

TEST_F(WindowEditor, OkDuringARunIsRefused) {
    Open("West window");
    C<QLineEdit>("editComm")->setText("during run");
    SimulationIdle = 0;
    Ok();
    SimulationIdle = 1;
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, " Option not possible during simulation run !");
    EXPECT_NE(Element("West window").COMM, "during run");
}

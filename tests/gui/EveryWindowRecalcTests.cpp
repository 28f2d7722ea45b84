// What every editor window's OK and closing do to the variant's recalculation: a run's results
// stay valid until an input changes (opening and closing a window without an edit, or dropping its
// edits, leaves the status line, the result views and the series as the run left them), and OK's
// own recalculation warns of no changes not taken over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "MainTestFixture.h"
#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/airexchange/AirExchangeElement.h"
#include "core/engine/Report.h"
#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/MessageList.h"
#include "core/project/ProjectElement.h"
#include "core/run/RunVariant.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "gui/EditorBase.h"
#include "gui/ProgramWindows.h"
#include "gui/ProjectForm.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/adjacent/WinAdjForm.h"
#include "gui/airexchange/LuftwForm.h"
#include "gui/ground/ErdBTForm.h"
#include "gui/inner/InnenBTForm.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/variant/VariantForm.h"
#include "gui/window/WindowForm.h"
#include "gui/zone/ZoneForm.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

using kv::MsgAnswer;
using maintest::MainFixture;

namespace {

// A window of every kind: the node it edits, a field the test types into, and another value for
// it; `Input`: the run reads the field.
struct WindowCase {
    const char *Window;
    std::function<kv::TreeNode *()> Node;
    const char *Edit, *Other;
    bool Input;
};

// Two zones with an element of every kind, run for a day.
struct EveryWindow : MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        RegisterProgramWindows();
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/variant/everykind.kvd"));
        TVariantData &v = Variant();
        v.STARTD = v.STARTM = v.STOPD = v.STOPM = 0;
        // The window's description field holds 100 characters.
        v.COMM = "two boxes";
    }
    void TearDown() override {
        form.reset();
        UnregisterProgramWindows();
        MainFixture::TearDown();
    }
    kv::TreeNode *VariantNode() { return Tree()->Tree().GetFirstNode()->Item(0); }
    TVariantData &Variant() { return *FindVariantData(VariantNode()); }
    // The first node whose element is an E.
    template <class E> kv::TreeNode *First() {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (dynamic_cast<E *>(NodeElement(n)))
                return n;
        return nullptr;
    }
    void Run() {
        Tree()->SelectNode(VariantNode());
        CallRunVariantSimulation(VariantNode(), true);
        Flush();
    }
    std::string Status() {
        return (form->findChild<QLabel *>("lb_Result")->text() + " |" +
                form->findChild<QLabel *>("lb_Demand")->text())
            .toStdString();
    }
    static void Flush() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The lines the list shows as warnings, and its warning counter.
    static std::pair<int, int> Warnings() {
        int lines = 0;
        for (const kv::MessageLine &l : kv::TreeMessageList()->Lines())
            lines += l.kind == kv::MessageKindWarning;
        return {lines, kv::TreeMessageList()->Warnings().count};
    }
    static std::vector<std::string> NotTakenOverLines() {
        std::vector<std::string> found;
        for (const std::string &t : kv::TreeMessageList()->Texts())
            for (const char *words : {"not accepted", "not undertaken", "not confirmed"})
                if (t.find(words) != std::string::npos)
                    found.push_back(t);
        return found;
    }
    TEditorBase *Open(kv::TreeNode *node) {
        Tree()->Commands().OpenNodeDialog(node);
        Flush();
        return dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
    }
    std::vector<WindowCase> Windows() {
        return {
            {"project", [this] { return Tree()->Tree().GetFirstNode(); }, "editComm", "other",
             false},
            // The zone window stores the volume it evaluated in its own form of the number; the
            // variant window closed after it still finds the inputs of the results.
            {"zone", [this] { return First<TData_Zone>(); }, "edit_Tinit", "21.5", true},
            {"variant", [this] { return VariantNode(); }, "edit_GRef", "0.35", true},
            {"opaque", [this] { return First<TBTopak>(); }, "editBereichA", "7.5", true},
            {"window", [this] { return First<TBTWindow>(); }, "editArea", "1.5", true},
            {"ground", [this] { return First<TData_ErdBT>(); }, "editBereichA", "30", true},
            {"inner", [this] { return First<TData_InnenBT>(); }, "editBereichA", "9", true},
            {"between zones", [this] { return First<TBTadj>(); }, "editBereichA", "11", true},
            {"window between zones", [this] { return First<TADJWindow>(); }, "editArea", "1.2",
             true},
            {"air exchange", [this] { return First<TData_Luftw>(); }, "edit_n", "0.7", true},
            {"gains", [this] { return First<TData_IGain>(); }, "edit_IgainCon", "20.0", true},
            {"humidity", [this] { return First<TData_Humid>(); }, "edit_Humidity", "5.0", true},
            {"bridges", [this] { return First<TData_WB>(); }, "edit_WB", "0.05", true},
        };
    }
    // Types `text` into `edit` as a person does.
    static void Type(QLineEdit *edit, const QString &text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // What a result view reads: the zones' and the layered elements' series.
    std::vector<std::size_t> SeriesLengths() {
        std::vector<std::size_t> n;
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *e = NodeElement(node);
            if (auto *z = AsZone(e))
                n.push_back(z->ZoneData.ResultSeries.IntSeries.size());
            else if (auto *g = dynamic_cast<TData_ErdBT *>(e))
                n.push_back(g->Data.QsiSeries.size());
            else if (auto *i = dynamic_cast<TData_InnenBT *>(e))
                n.push_back(i->SimData.Tsi1.size());
            else if (auto *a = dynamic_cast<TBTadj *>(e))
                n.push_back(a->Data.Ts1.size());
            else if (auto *o = dynamic_cast<TBTopak *>(e))
                n.push_back(o->Data.TSurfaceSiSeries.size());
            else if (auto *w = dynamic_cast<TBTWindow *>(e))
                n.push_back(w->Data.resTsi.size());
        }
        return n;
    }
};

// The variant window closed with an edit dropped by "No", then every window opened and closed
// by its X and by its frame with nothing edited, and OK on an edit typed back to the value it had:
// the run's results stay valid all along, and the zone window opened last shows them. A change
// taken over ends them, in every window whose data the run reads. Each OK compares the inputs
// once.
TEST_F(EveryWindow, AWindowThatChangesNoInputKeepsTheResults) {
    Run();
    ASSERT_EQ(Variant().VarData.ResultsValid, 1);
    std::string finished = Status();
    ASSERT_EQ(finished.rfind("Simulation finished!", 0), 0u) << finished;
    const std::vector<std::size_t> series = SeriesLengths();
    ASSERT_FALSE(series.empty());
    for (std::size_t n : series)
        ASSERT_GT(n, 0u);

    // An edit dropped in the variant window's close question changes no input either.
    auto *variant = dynamic_cast<TFormVariant *>(Open(VariantNode()));
    ASSERT_NE(variant, nullptr);
    variant->findChild<QLineEdit *>("edit_Ort")->setText("Ulm");
    ASSERT_TRUE(variant->IsModified());
    ui.Clear();
    ui.Script({MsgAnswer::No});
    variant->SubWindow()->close();
    Flush();
    EXPECT_EQ(Variant().Editor, nullptr);
    EXPECT_EQ(Variant().LOCATION, "-");
    EXPECT_EQ(Variant().VarData.ResultsValid, 1);
    EXPECT_EQ(SeriesLengths(), series);

    const std::vector<WindowCase> cases = Windows();
    // Each step starts from valid results, whatever the one before left.
    auto valid = [&] {
        if (Variant().VarData.ResultsValid == 1)
            return;
        Run();
        ASSERT_EQ(Variant().VarData.ResultsValid, 1);
        finished = Status();
    };
    auto kept = [&] {
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        EXPECT_EQ(Variant().VarData.ResultsValid, 1);
        Tree()->SelectNode(VariantNode());
        EXPECT_EQ(Status(), finished);
        EXPECT_EQ(SeriesLengths(), series);
    };
    for (const WindowCase &c : cases) {
        for (const bool byFrame : {false, true}) {
            SCOPED_TRACE(std::string(c.Window) + (byFrame ? " closed by its frame" : " by X"));
            valid();
            kv::TreeNode *node = c.Node();
            ASSERT_NE(node, nullptr);
            TEditorBase *w = Open(node);
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->IsModified());
            ui.Clear();
            if (byFrame && w->SubWindow())
                w->SubWindow()->close();
            else
                w->findChild<QPushButton *>("btnCancel")->click();
            Flush();
            EXPECT_EQ(NodeElement(node)->Editor, nullptr);
            kept();
        }
        // The change comes first: this file is written by hand, and a window's first OK stores what
        // it derives in its own form (a wall's window turned with the wall, a layer's node count),
        // a change of the inputs; the edit typed back then meets them as the window stores them.
        // A file as the program writes it keeps its results at the first OK (the test below).
        for (const bool typedBack : {false, true}) {
            SCOPED_TRACE(std::string(c.Window) +
                         (typedBack ? ": an edit typed back" : ": a change") + ", then OK");
            valid();
            TEditorBase *w = Open(c.Node());
            ASSERT_NE(w, nullptr);
            auto *edit = w->findChild<QLineEdit *>(c.Edit);
            ASSERT_NE(edit, nullptr) << c.Edit;
            const QString before = edit->text();
            if (typedBack) {
                Type(edit, before + "1");
                Type(edit, before);
            } else {
                ASSERT_NE(before, c.Other);
                Type(edit, c.Other);
            }
            ASSERT_TRUE(w->IsModified());
            ui.Clear();
            const std::uint64_t builds = kv::InputBuilds();
            w->findChild<QPushButton *>("btnUebernehmen")->click();
            Flush();
            EXPECT_FALSE(w->IsModified());
            // The window, its element, the folders above and the update pass each ask whether
            // the results stay: one building of the inputs answers them all (the project's
            // window recalculates no variant).
            EXPECT_EQ(kv::InputBuilds() - builds, FindVariantData(c.Node()) ? 1u : 0u);
            if (typedBack || !c.Input) {
                kept();
                // The list shows the run's report again.
                const std::vector<std::string> lines = kv::TreeMessageList()->Texts();
                EXPECT_NE(std::find(lines.begin(), lines.end(), kv::TextFinished), lines.end());
            } else {
                EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
                EXPECT_EQ(Variant().VarData.ResultsValid, 0);
                Tree()->SelectNode(VariantNode());
                EXPECT_EQ(Status(), "New simulation required |");
            }
            w->findChild<QPushButton *>("btnCancel")->click();
            Flush();
        }
    }

    valid();
    auto *zone = dynamic_cast<TForm_Zone *>(Open(First<TData_Zone>()));
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->findChild<QLabel *>("lb_NoValidData")->isHidden());
}

// A run with the variant window open shows its results there and notes their inputs once.
TEST_F(EveryWindow, ARunWithTheVariantWindowOpenNotesItsInputsOnce) {
    ASSERT_NE(dynamic_cast<TFormVariant *>(Open(VariantNode())), nullptr);
    const std::uint64_t builds = kv::InputBuilds();
    Run();
    EXPECT_EQ(Variant().VarData.ResultsValid, 1);
    EXPECT_EQ(kv::InputBuilds() - builds, 1u);
}

// A project as the program writes it, each window opened after a run for the first time, an edit
// typed back, OK: the results stay valid. The window may store what the run does not read in its
// own form (the element's name after its state, the moisture check's standard climate, the area
// the bridges' window shows).
TEST_F(EveryWindow, TheFirstOkOfEveryWindowOfAShippedTemplateKeepsTheResults) {
    const QString copy = dir.filePath("template3.kvd");
    ASSERT_TRUE(QFile::copy(QString(KV_SOURCE_DIR) + "/Templates/template3.kvd", copy));
    if (Tree()->Commands().Modified())
        ui.Script({MsgAnswer::No});
    ASSERT_TRUE(form->OpenProjectFile(copy));
    TVariantData &v = Variant();
    v.STARTD = v.STARTM = v.STOPD = v.STOPM = 0;
    for (const WindowCase &c : Windows()) {
        SCOPED_TRACE(c.Window);
        kv::TreeNode *node = c.Node();
        if (!node)
            continue; // the template has none
        Run();
        ASSERT_EQ(Variant().VarData.ResultsValid, 1);
        const std::string finished = Status();
        TEditorBase *w = Open(node);
        ASSERT_NE(w, nullptr);
        auto *edit = w->findChild<QLineEdit *>(c.Edit);
        ASSERT_NE(edit, nullptr) << c.Edit;
        const QString before = edit->text();
        Type(edit, before + "1");
        Type(edit, before);
        ui.Clear();
        w->findChild<QPushButton *>("btnUebernehmen")->click();
        Flush();
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        EXPECT_EQ(Variant().VarData.ResultsValid, 1);
        Tree()->SelectNode(VariantNode());
        EXPECT_EQ(Status(), finished);
        w->findChild<QPushButton *>("btnCancel")->click();
        Flush();
    }
}

// OK takes a window's data over and recalculates the variant: that recalculation finds the window
// holding nothing not taken over, so no line warns of it, and the counter counts the warnings the
// list shows. An edit held in another window while one takes its data over is warned of, and
// counted.
TEST_F(EveryWindow, OkWarnsOfNoChangesItHasJustTakenOver) {
    struct Case {
        const char *Window;
        std::function<kv::TreeNode *()> Node;
        const char *Edit, *Text;
    };
    const std::vector<Case> cases = {
        {"air exchange", [&] { return First<TData_Luftw>(); }, "edit_n", "0.7"},
        {"gains", [&] { return First<TData_IGain>(); }, "edit_IgainCon", "20.0"},
        {"humidity", [&] { return First<TData_Humid>(); }, "edit_Humidity", "5.0"},
        {"bridges", [&] { return First<TData_WB>(); }, "edit_WB", "0.05"},
        {"zone", [&] { return First<TData_Zone>(); }, "edit_Name", "Box A"},
        {"opaque", [&] { return First<TBTopak>(); }, "editBTName", "South A"},
        {"window", [&] { return First<TBTWindow>(); }, "editName", "Window A"},
        {"ground", [&] { return First<TData_ErdBT>(); }, "edit_Name", "Ground A"},
        {"inner", [&] { return First<TData_InnenBT>(); }, "editBTName", "Inner A"},
        {"between zones", [&] { return First<TBTadj>(); }, "editBTName", "Partition A"},
        {"variant", [&] { return VariantNode(); }, "editName", "Variant A"},
        {"project", [&] { return Tree()->Tree().GetFirstNode(); }, "editName", "Project A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Window);
        TEditorBase *w = Open(c.Node());
        ASSERT_NE(w, nullptr);
        auto *edit = w->findChild<QLineEdit *>(c.Edit);
        ASSERT_NE(edit, nullptr) << c.Edit;
        edit->clear();
        QTest::keyClicks(edit, c.Text);
        ASSERT_TRUE(w->IsModified());
        ui.Clear();
        w->findChild<QPushButton *>("btnUebernehmen")->click();
        Flush();
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        EXPECT_FALSE(w->IsModified());
        EXPECT_EQ(NotTakenOverLines(), std::vector<std::string>{});
        const auto [lines, counted] = Warnings();
        EXPECT_EQ(lines, counted);
        w->findChild<QPushButton *>("btnCancel")->click();
        Flush();
    }

    TEditorBase *held = Open(First<TData_Luftw>());
    ASSERT_NE(held, nullptr);
    held->findChild<QLineEdit *>("edit_n")->setText("0.9");
    TEditorBase *gains = Open(First<TData_IGain>());
    ASSERT_NE(gains, nullptr);
    gains->findChild<QLineEdit *>("edit_IgainCon")->setText("30.0");
    gains->findChild<QPushButton *>("btnUebernehmen")->click();
    Flush();
    const std::vector<std::string> warned = NotTakenOverLines();
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(
        warned[0].rfind("WARNING !\tInfiltration/Ventilation: Data not undertaken from Form:", 0),
        0u)
        << warned[0];
    const auto [lines, counted] = Warnings();
    EXPECT_GE(lines, 1);
    EXPECT_EQ(lines, counted);
    EXPECT_TRUE(held->IsModified());
}

} // namespace

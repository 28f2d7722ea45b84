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
#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/MessageList.h"
#include "core/project/ProjectElement.h"
#include "core/run/RunVariant.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "gui/EditorBase.h"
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

// The editors the fixture registers; the project window's stays, as the tests' main registered
// it for all.
const char *const EveryEditorClass[] = {
    "TFormVariant",   "TForm_Zone",       "TForm_Luftw",    "TForm_Humid",
    "TForm_IGain",    "TForm_WB",         OpakEditorClass,  WindowEditorClass,
    ErdBTEditorClass, InnenBTEditorClass, BTadjEditorClass, ADJWindowEditorClass};

// Two zones with an element of every kind, run for a day.
struct EveryWindow : MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        RegisterVariantForm();
        RegisterZoneLoadForms();
        RegisterWindowForm();
        RegisterOpakForm();
        RegisterErdBTForm();
        RegisterZoneForm();
        RegisterInnenBTForm();
        RegisterBTAdjForm();
        RegisterWinAdjForm();
        kv::InstallRunEntry();
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/variant/everykind.kvd"));
        TVariantData &v = Variant();
        v.STARTD = v.STARTM = v.STOPD = v.STOPM = 0;
        // The window's description field holds 100 characters.
        v.COMM = "two boxes";
    }
    void TearDown() override {
        form.reset();
        for (const char *c : EveryEditorClass)
            kv::RegisterEditorFactory(c, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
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
        }
        return n;
    }
};

// The variant window closed with an edit dropped by "No", then every window opened and closed
// by its X and by its frame with nothing edited: the run's results stay valid all along, and the
// zone window opened last shows them.
TEST_F(EveryWindow, ClosingAnyWindowWithoutChangesKeepsTheResults) {
    Run();
    ASSERT_EQ(Variant().VarData.ResultsValid, 1);
    const std::string finished = Status();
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
    // So does an OK of an edit typed back.
    variant = dynamic_cast<TFormVariant *>(Open(VariantNode()));
    ASSERT_NE(variant, nullptr);
    variant->findChild<QLineEdit *>("edit_Ort")->setText("Ulm");
    variant->findChild<QLineEdit *>("edit_Ort")->setText("-");
    ASSERT_TRUE(variant->IsModified());
    ui.Clear();
    variant->findChild<QPushButton *>("btnUebernehmen")->click();
    EXPECT_FALSE(variant->IsModified());
    EXPECT_EQ(Variant().VarData.ResultsValid, 1);
    EXPECT_EQ(SeriesLengths(), series);
    variant->findChild<QPushButton *>("btnCancel")->click();
    Flush();

    struct Case {
        const char *Window;
        std::function<kv::TreeNode *()> Node;
    };
    const std::vector<Case> cases = {
        {"project", [&] { return Tree()->Tree().GetFirstNode(); }},
        // The zone window stores the volume it evaluated in its own form of the number; the
        // variant window closed after it still finds the inputs of the results.
        {"zone", [&] { return First<TData_Zone>(); }},
        {"variant", [&] { return VariantNode(); }},
        {"opaque", [&] { return First<TBTopak>(); }},
        {"window", [&] { return First<TBTWindow>(); }},
        {"ground", [&] { return First<TData_ErdBT>(); }},
        {"inner", [&] { return First<TData_InnenBT>(); }},
        {"between zones", [&] { return First<TBTadj>(); }},
        {"window between zones", [&] { return First<TADJWindow>(); }},
        {"air exchange", [&] { return First<TData_Luftw>(); }},
        {"gains", [&] { return First<TData_IGain>(); }},
        {"humidity", [&] { return First<TData_Humid>(); }},
        {"bridges", [&] { return First<TData_WB>(); }},
    };
    for (const Case &c : cases) {
        for (const bool byFrame : {false, true}) {
            SCOPED_TRACE(std::string(c.Window) + (byFrame ? " closed by its frame" : " by X"));
            // Each case starts from valid results, whatever the one before left.
            if (Variant().VarData.ResultsValid != 1)
                Run();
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
            EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
            EXPECT_EQ(Variant().VarData.ResultsValid, 1);
            Tree()->SelectNode(VariantNode());
            EXPECT_EQ(Status(), finished);
            EXPECT_EQ(SeriesLengths(), series);
        }
    }

    auto *zone = dynamic_cast<TForm_Zone *>(Open(First<TData_Zone>()));
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->findChild<QLabel *>("lb_NoValidData")->isHidden());

    // A change taken over ends them.
    variant = dynamic_cast<TFormVariant *>(Open(VariantNode()));
    ASSERT_NE(variant, nullptr);
    variant->findChild<QLineEdit *>("edit_Ort")->setText("Ulm");
    variant->findChild<QPushButton *>("btnUebernehmen")->click();
    EXPECT_EQ(Variant().LOCATION, "Ulm");
    EXPECT_EQ(Variant().VarData.ResultsValid, 0);
    Tree()->SelectNode(VariantNode());
    EXPECT_EQ(Status(), "New simulation required |");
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

// An update pass never ends the program: the memory failing in the pass an editor's OK or a click
// in the tree starts ends, like a START, in the memory refusal; the program goes on, and a later
// OK and START work. Template 1 in the main window, its south wall's editor open.
#include <gtest/gtest.h>

#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../AddressSpace.h"
#include "MainTestFixture.h"
#include "core/base/AllocationFault.h"
#include "core/base/HugePageHeap.h"
#include "core/engine/Report.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/RunState.h"
#include "core/run/RunVariant.h"
#include "core/variant/VariantElement.h"
#include "gui/opaque/OpaqueForm.h"

using maintest::MainFixture;

namespace {

struct PassOutOfMemory : MainFixture {
    kv::TreeNode *wall = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterOpakForm();
        kv::InstallRunEntry();
        kv::SetRunEntryHook(
            [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
        // A week of January: the run is the check of a later START, not its figures.
        ASSERT_NO_FATAL_FAILURE(OpenTemplate1(
            [](QByteArray &bytes) {
                bytes.replace("STOPD     = 30", "STOPD     = 6")
                    .replace("STOPM     = 11", "STOPM     = 0");
            },
            "External wall south", wall));
        ui.Clear();
    }
    void TearDown() override {
        kv::DisarmAllocationFailure();
        form.reset();
        kv::RegisterEditorFactory(OpakEditorClass, {});
        kv::SetRunEntryHook({});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    kv::TreeNode *Variant() { return FindVariantNode(wall); }
    TVariantData &VariantData() { return *FindVariantData(wall); }
    TBTopak &Wall() { return *dynamic_cast<TBTopak *>(NodeElement(wall)); }
    // The refusal as the only box: what memory failed is said, nothing else.
    void ExpectTheRefusalAlone() {
        ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Boxes[0].Title, " SIMULATION - ERROR !!!");
        EXPECT_EQ(ui.Boxes[0].Text.rfind(std::string(kv::TextNotEnoughMemory), 0), 0u)
            << ui.Boxes[0].Text;
        EXPECT_FALSE(kv::RunBusy());
        EXPECT_FALSE(kv::PassActive());
        EXPECT_EQ(VariantData().VarData.ResultsValid, 0);
    }
    bool Start() {
        ui.Clear();
        Tree()->SelectNode(Variant());
        Click("btn_StartSim");
        return ui.Boxes.empty() && VariantData().VarData.ResultsValid == 1;
    }
};

// The zones' preparation fails its allocation in the update pass of the wall editor's OK, then in
// that of a click on the variant (which passes over it while it holds no results): each ends in
// the refusal and nothing leaves the command. The name the OK took over stays; a later OK takes
// over without a box, and START runs.
TEST_F(PassOutOfMemory, AFailedAllocationInTheUpdatePassOfAnOkOrAClickEndsInTheRefusal) {
    Tree()->Commands().TVDblClick(wall);
    auto *w = dynamic_cast<TFormVarBTopak *>(dynamic_cast<TEditorBase *>(Wall().Editor));
    ASSERT_NE(w, nullptr);
    ui.Clear();

    C<QLineEdit>(w, "editBTName")->setText("Renamed");
    kv::ArmAllocationFailure(kv::AllocationPlace::RunPreparation);
    EXPECT_NO_THROW(C<QPushButton>(w, "btnUebernehmen")->click());
    kv::DisarmAllocationFailure();
    ExpectTheRefusalAlone();
    EXPECT_EQ(Wall().GetName(), "Renamed");

    // The project first: the variant's check is then not the one shown last.
    Tree()->SelectNode(Tree()->Tree().GetFirstNode());
    ui.Clear();
    kv::ArmAllocationFailure(kv::AllocationPlace::RunPreparation);
    EXPECT_NO_THROW(Tree()->SelectNode(Variant()));
    kv::DisarmAllocationFailure();
    ExpectTheRefusalAlone();

    ui.Clear();
    C<QLineEdit>(w, "editBTName")->setText("Renamed again");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(Wall().GetName(), "Renamed again");
    EXPECT_FALSE(w->IsModified());
    EXPECT_TRUE(Start()) << ::testing::PrintToString(ui.Texts());
}

// START in the windows with the address-space limit set below what the program maps already: the
// START is refused before its buttons let the first events through (the windows would paint in
// memory the system refuses), the program goes on, and with the limit lifted START runs. In a
// child: a child that ends (the fault) does not take the tests with it.
TEST_F(PassOutOfMemory, AStartBelowTheAddressSpaceLimitIsRefusedBeforeTheWindowsPaint) {
    if (AddressSanitizer)
        GTEST_SKIP() << "the address sanitizer ends a process that runs out of memory";
    ASSERT_TRUE(Start()) << ::testing::PrintToString(ui.Texts());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(120); // a child that hangs ends by its signal
        int failed = 0;
        rlimit saved{};
        ::getrlimit(RLIMIT_AS, &saved);
        rlimit low = saved;
        // STOP is offered as the START's buttons show, the first let-through.
        struct Offered : QObject {
            bool stop = false;
            bool eventFilter(QObject *, QEvent *e) override {
                stop = stop || e->type() == QEvent::EnabledChange;
                return false;
            }
        } offered;
        form->btn_StopSim->installEventFilter(&offered);
        low.rlim_cur = (MappedBytes() - kv::FreeHeapBytes()) / 4 * 3;
        try {
            ui.Clear();
            ::setrlimit(RLIMIT_AS, &low);
            Click("btn_StartSim");
            ::setrlimit(RLIMIT_AS, &saved);
            form->btn_StopSim->removeEventFilter(&offered);
            if (offered.stop)
                failed |= 16;
            if (ui.Boxes.size() != 1 ||
                ui.Boxes[0].Text.rfind(std::string(kv::TextNotEnoughMemory), 0) != 0)
                failed |= 1;
            if (kv::RunBusy() || form->btn_StopSim->isEnabled())
                failed |= 2;
            if (!Start())
                failed |= 4;
        } catch (...) {
            failed |= 8;
        }
        ::_exit(failed);
    }
    int failed = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForChild(pid, failed));
    EXPECT_EQ(failed & 1, 0) << "no memory refusal";
    EXPECT_EQ(failed & 2, 0) << "the program stayed busy";
    EXPECT_EQ(failed & 4, 0) << "the next START did not run";
    EXPECT_EQ(failed & 8, 0) << "an exception left START: the program would have ended";
    EXPECT_EQ(failed & 16, 0) << "the START let events through before its memory check";
}

} // namespace

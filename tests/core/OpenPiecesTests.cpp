// The elements of a project just read are computed in pieces: a building of many rooms does not
// hold the windows unpainted until its last element is done.
#include "ProjectTestSupport.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "../../tools/ScaleProject.h"
#include "core/platform/RunState.h"
#include "core/project/ProjectElement.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"

using namespace projtest;

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the events were let through.
struct PassClock : kv::ScriptedUiPort {
    std::vector<Clock::time_point> passes;
    void processEvents() override {
        kv::ScriptedUiPort::processEvents();
        passes.push_back(Clock::now());
    }
};

struct OpenPieces : RunEnv {
    // The template made `rooms` rooms, read in one piece.
    std::unique_ptr<kv::ProjectTree> Rooms(int rooms, int templateNumber) {
        const fs::path project = scratch / "rooms.kvd";
        const fs::path base = fs::path(KV_SOURCE_DIR) / "Templates" /
                              ("template" + std::to_string(templateNumber) + ".kvd");
        EXPECT_EQ(kv::scale::Make("--zones", rooms, base, project), 0);
        return OpenProject(project);
    }
};

TEST_F(OpenPieces, ComputingTheElementsOfManyRoomsLetsTheWindowsRepaintBetweenPieces) {
    std::unique_ptr<kv::ProjectTree> tree = Rooms(200, 1);
    ASSERT_TRUE(tree);
    PassClock port;
    RefreshElementStates();
    const Clock::time_point ended = Clock::now();
    ASSERT_FALSE(port.passes.empty());
    // After the state icons the events go through; whatever the computing takes beyond a few
    // pieces, it is not one stretch.
    const auto computing = ended - port.passes.front();
    if (computing >= std::chrono::milliseconds(150)) {
        EXPECT_GE(port.passes.size(), 2u);
    }
    tree.reset();
}

// Notes each time the events went through inside a pass, and whether the user's input went too.
struct PassWatch : kv::ScriptedUiPort {
    int inPass = 0, inPassWithInput = 0;
    void processEvents() override { inPassWithInput += kv::RunBusy(); }
    void RepaintWindows() override { inPass += kv::RunBusy(); }
};

TEST_F(OpenPieces, TheUpdatePassAfterTheComputingLetsTheWindowsRepaintButNoClickThrough) {
    std::unique_ptr<kv::ProjectTree> tree = Rooms(200, 3);
    ASSERT_TRUE(tree);
    PassWatch port;
    RefreshElementStates();
    EXPECT_EQ(port.inPassWithInput, 0);
    // The update pass alone, out of pieces: one that takes longer than a piece (40 ms) let the
    // windows repaint within it above.
    const Clock::time_point began = Clock::now();
    CallRunVariantSimulation(tree->GetFirstNode()->Item(0), false);
    if (Clock::now() - began >= std::chrono::milliseconds(50)) {
        EXPECT_GE(port.inPass, 1);
    }
    tree.reset();
}

} // namespace

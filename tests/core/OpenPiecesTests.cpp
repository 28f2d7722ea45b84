// The elements of a project just read are computed in pieces: a building of many rooms does not
// hold the windows unpainted until its last element is done.
#include "ProjectTestSupport.h"

#include <chrono>
#include <string>
#include <vector>

#include "../../tools/ScaleProject.h"
#include "../WorkClocks.h"
#include "core/base/Text.h"
#include "core/platform/RunState.h"
#include "core/project/ProjectElement.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"

using namespace projtest;

namespace {

using worktime::ClockInstalled;

// Counts the times the events were let through.
struct PassCount : kv::ScriptedUiPort {
    int passes = 0;
    void processEvents() override {
        kv::ScriptedUiPort::processEvents();
        ++passes;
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

// How often the computing lets the events through follows from the time it takes on the work's
// clock alone: at every point between pieces when each takes a piece's time, at every N-th when
// each takes a piece's N-th part (give or take the one where the walk of the state icons ends and
// the next begins, a look at the clock each), never when it takes none; the point after the state
// icons is one of them, paced like the rest.
TEST_F(OpenPieces, ComputingTheElementsOfManyRoomsLetsTheWindowsRepaintBetweenPieces) {
    std::unique_ptr<kv::ProjectTree> tree = Rooms(200, 1);
    ASSERT_TRUE(tree);
    const auto passesWith = [](std::chrono::nanoseconds step) {
        const ClockInstalled clock(step);
        PassCount port;
        RefreshElementStates();
        return port.passes;
    };
    const std::chrono::nanoseconds piece = kv::WorkPieceTime;
    const int points = passesWith(piece);
    // A point after each room at least.
    EXPECT_GE(points, 200);
    EXPECT_EQ(passesWith(std::chrono::nanoseconds(0)), 0);
    EXPECT_NEAR(passesWith(piece / 2), points / 2, 1);
    EXPECT_NEAR(passesWith(piece / 8), points / 8, 1);
    EXPECT_NEAR(passesWith(piece / 400), points / 400, 1);
    EXPECT_EQ(passesWith(piece * 3), points);
    tree.reset();
}

// Counts the times the events went through before the tree read had its first node: while the
// file's lines were made and looked through.
struct LinesPassCount : kv::ScriptedUiPort {
    const kv::ProjectTree *tree = nullptr;
    int passes = 0;
    void processEvents() override { passes += tree->GetFirstNode() == nullptr; }
};

// The lines of a large file are made and looked through a piece at a time, each piece letting the
// windows repaint when it took a piece's time, before the first block is read.
TEST_F(OpenPieces, TheLinesOfALargeFileAreMadeAndLookedThroughInPieces) {
    const fs::path project = scratch / "rooms.kvd";
    ASSERT_EQ(kv::scale::Make("--zones", 200,
                              fs::path(KV_SOURCE_DIR) / "Templates" / "template3.kvd", project),
              0);
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(project, lines));
    const std::size_t pieces = lines.size() / kv::WorkLinesPerPiece;
    ASSERT_GE(pieces, 10u);
    const ClockInstalled clock(kv::WorkPieceTime);
    LinesPassCount port;
    kv::ProjectTree tree;
    port.tree = &tree;
    {
        const kv::EventsBetweenPieces between;
        ASSERT_TRUE(OpenProjectFile(tree, project));
    }
    // Each piece made, then each looked through.
    EXPECT_GE(static_cast<std::size_t>(port.passes), 2 * pieces);
}

// Notes each time the events went through inside a pass, and whether the user's input went too.
struct PassWatch : kv::ScriptedUiPort {
    int inPass = 0, inPassWithInput = 0;
    void processEvents() override { inPassWithInput += kv::RunBusy(); }
    void RepaintWindows() override { inPass += kv::RunBusy(); }
};

// The update passes after the computing let the windows repaint between their pieces, as the
// computing does, but no click through: the user acts on a project no pass holds.
TEST_F(OpenPieces, TheUpdatePassAfterTheComputingLetsTheWindowsRepaintButNoClickThrough) {
    std::unique_ptr<kv::ProjectTree> tree = Rooms(200, 3);
    ASSERT_TRUE(tree);
    for (const bool piecesEnd : {true, false}) {
        const ClockInstalled clock(piecesEnd ? std::chrono::nanoseconds(kv::WorkPieceTime)
                                             : std::chrono::nanoseconds(0));
        PassWatch port;
        RefreshElementStates();
        EXPECT_EQ(port.inPassWithInput, 0);
        if (piecesEnd)
            EXPECT_GE(port.inPass, 1);
        else
            EXPECT_EQ(port.inPass, 0);
    }
    tree.reset();
}

} // namespace

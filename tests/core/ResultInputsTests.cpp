// What a run's results are computed from: after a run they match the variant's inputs until one
// of them changes, in the tree or in a file the run reads under the same name; what the tree
// only shows (a branch opened, an element marked, a number written in another form) is no input.
#include "ProjectTestSupport.h"

#include <functional>

#include "core/platform/TreeNode.h"
#include "core/run/ResultInputs.h"
#include "core/tree/Loading.h"
#include "core/variant/ExternalData.h"
#include "core/zone/ZoneElement.h"

namespace {

struct ResultInputs : projtest::ProjectEnv {
    std::unique_ptr<kv::ProjectTree> tree;

    void SetUp() override {
        projtest::ProjectEnv::SetUp();
        RegisterAllElementKinds();
        tree = OpenProject(std::filesystem::path(KV_TEST_DATA) / "variant" / "everykind.kvd");
        ASSERT_TRUE(tree);
        kv::InstallRunEntry();
        RefreshElementStates();
    }
    void TearDown() override {
        tree.reset();
        kv::UninstallRunEntry();
        projtest::ProjectEnv::TearDown();
    }
    kv::TreeNode *VariantNode() { return tree->GetFirstNode()->Item(0); }
    TVariantData &Variant() { return *FindVariantData(VariantNode()); }
    TData_Zone &Zone() { return *AsZone(NodeElement(VariantNode()->Item(0))); }
    void WriteExt(const std::string &value) {
        std::vector<std::string> lines = {"A", "[-]"};
        lines.resize(2 + 8760, value);
        projtest::WriteLines(scratch / "data.ext", lines);
    }
    void Run() {
        TVariantData &v = Variant();
        v.STARTD = v.STARTM = v.STOPD = v.STOPM = 0;
        RunVariantSimulation(VariantNode(), true);
        ASSERT_EQ(v.VarData.ResultsValid, 1);
    }
};

TEST_F(ResultInputs, ResultsMatchTheirInputsUntilOneChanges) {
    WriteExt("1");
    ASSERT_TRUE(kv::ReadExtFile(Variant(), scratch / "data.ext").Accepted);
    Run();
    ASSERT_TRUE(kv::ResultsMatchInputs(Variant()));
    struct Case {
        const char *Change;
        std::function<void()> Apply, Undo;
        bool Kept;
    };
    const std::string tinit = Zone().T_INIT;
    const std::string volume = Zone().VZ_data;
    const Case cases[] = {
        {"a branch opened", [&] { VariantNode()->Item(0)->SetExpanded(true); },
         [&] { VariantNode()->Item(0)->SetExpanded(false); }, true},
        {"an element marked", [&] { Zone().Flags |= FlagMarked; },
         [&] { Zone().Flags &= ~FlagMarked; }, true},
        {"a number in another form", [&] { Zone().VZ_data = volume + ".00"; },
         [&] { Zone().VZ_data = volume; }, true},
        {"a number changed", [&] { Zone().T_INIT = "21.0"; }, [&] { Zone().T_INIT = tinit; },
         false},
        {"an element locked", [&] { Zone().Lock(); }, [&] { Zone().Unlock(); }, false},
        {"the external file rewritten", [&] { WriteExt("25"); }, [&] { WriteExt("1"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Change);
        c.Apply();
        EXPECT_EQ(kv::ResultsMatchInputs(Variant()), c.Kept);
        c.Undo();
    }
    // An update pass ends the results, whatever it found.
    RunVariantSimulation(VariantNode(), false);
    EXPECT_FALSE(kv::ResultsMatchInputs(Variant()));
}

} // namespace

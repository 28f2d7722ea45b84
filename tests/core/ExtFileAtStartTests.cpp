// A run takes every value of the external data file from the file as its START reads it: the
// outdoor temperature, the zones' set points and additional heating power and every element's
// columns. A file whose values change while the project is open runs at the next START with the
// figures of the project opened anew, and a file changed while a run lets the user's events
// through leaves that run with the file as it read it. Each case opens everykind.kvd (every
// element kind in two zones) through the project reader and presses START as the tree window
// does.
#include "ProjectTestSupport.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/base/Numbers.h"
#include "core/shell/ShellProject.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"

namespace {

namespace fs = std::filesystem;
using projtest::WriteLines;

// The columns of the file, from 0: what a run takes from each.
enum ExtColumn {
    ColTe,         // outdoor temperature [C]
    ColHeating,    // heating set point [C]
    ColCooling,    // cooling set point [C]
    ColPower,      // additional heating power [W]
    ColFe,         // window shading factor [-]
    ColRe,         // window shading resistance [m2K/W]
    ColFlow,       // coupling flow between the zones [kg/h]
    ColGain,       // tempered layer's gain factor [-]
    ColTemperature // forced layer and boundary temperature [C]
};

// A year of the file. `second` gives every column other values than the first file, in the
// same layout; only the column `only` when one is named.
std::vector<std::string> ExtYear(bool second, int only = -1) {
    std::vector<std::string> lines = {"# values of the year",
                                      "Te\tTh\tTc\tP\tFe\tRe\tFlow\tGain\tT",
                                      "[C]\t[C]\t[C]\t[W]\t[-]\t[m2K/W]\t[kg/h]\t[-]\t[C]"};
    for (int h = 0; h < 8760; ++h) {
        const Real share = Real((h * 7) % 24) / 24; // 0 to 0.96, from hour to hour
        const auto value = [&](int column, Real first, Real other) {
            const bool changed = second && (only < 0 || only == column);
            return kv::FormatFixed((changed ? other : first) + share, 2);
        };
        lines.push_back(value(ColTe, -5, 3) + "\t" + value(ColHeating, 12, 14) + "\t" +
                        value(ColCooling, 26, 16) + "\t" + value(ColPower, 0, 300) + "\t" +
                        kv::FormatFixed(second && (only < 0 || only == ColFe) ? 0.02 : 0.01, 2) +
                        "\t" + value(ColRe, 0, 1) + "\t" + value(ColFlow, 50, 400) + "\t" +
                        kv::FormatFixed(second && (only < 0 || only == ColGain) ? 0.03 : 0.01, 2) +
                        "\t" + value(ColTemperature, 12, 25));
    }
    return lines;
}

struct KeyEdit {
    const char *block; // every block of that name ("BEGIN <block>") takes the edit
    const char *key;   // a key line, or "LAYER" for the block's first layer line
    std::string value;
    int nth = 0; // the line of the key that takes it, from 0, where the block repeats the key
};

void ApplyToEveryBlock(std::vector<std::string> &lines, const KeyEdit &edit) {
    int applied = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kv::Trim(lines[i]) != std::string("BEGIN ") + edit.block)
            continue;
        int seen = 0;
        for (std::size_t k = i + 1; k < lines.size(); ++k) {
            const std::string t = kv::Trim(lines[k]);
            if (t == std::string("END ") + edit.block)
                break;
            const std::size_t eq = t.find('=');
            if (eq == std::string::npos || kv::Trim(t.substr(0, eq)) != edit.key ||
                seen++ < edit.nth)
                continue;
            lines[k] = lines[k].substr(0, lines[k].find('=') + 1) + " " + edit.value;
            ++applied;
            break;
        }
    }
    EXPECT_GT(applied, 0) << edit.block << " " << edit.key;
}

// A layer line of the fixture with its type and heating column (the tempered layer counts its
// columns from 1, the forced one from 0) and its heating gain.
std::string LayerLine(int type, int column, const char *gain) {
    return "Layer 1,   0.1,   1000,   1.0,   1000,   0.1,   1.0,   16777215,   7,   3,   " +
           std::to_string(type) + ",   " + std::to_string(column) + ",   0,   20,   26,   " + gain +
           ",   0,   100.0,   4.0,   20.0";
}

struct ExtUse {
    const char *what;
    int column; // the column the use reads; -1: several
    std::vector<KeyEdit> edits;
};

const std::vector<ExtUse> &ExtUses() {
    static const std::vector<ExtUse> uses = {
        {"outdoor temperature", ColTe, {{"VARIANT", "CHK_TE", "1"}, {"VARIANT", "TE_FILE", "0"}}},
        {"heating set point",
         ColHeating,
         {{"NODE_ZONE", "CHK_HL", "1"},
          {"NODE_ZONE", "CHK_EXT_H", "1"},
          {"NODE_ZONE", "COLFILE_H", std::to_string(ColHeating)}}},
        // Below the heating set point of the zones, a cooling set point of the file is refused:
        // the heating set point comes from the file too.
        {"cooling set point",
         ColCooling,
         {{"NODE_ZONE", "CHK_HL", "1"},
          {"NODE_ZONE", "CHK_EXT_H", "1"},
          {"NODE_ZONE", "COLFILE_H", std::to_string(ColHeating)},
          {"NODE_ZONE", "CHK_CL", "1"},
          {"NODE_ZONE", "CHK_EXT_C", "1"},
          {"NODE_ZONE", "COLFILE_C", std::to_string(ColCooling)}}},
        {"additional heating power",
         ColPower,
         {{"NODE_ZONE", "CHK_HL", "1"},
          {"NODE_ZONE", "CHK_EXT_HP", "1"},
          {"NODE_ZONE", "COLFILE_HP", std::to_string(ColPower)}}},
        {"window shading",
         -1,
         {{"TRANS_ELEMENT", "CHO_FS", "3"},
          {"TRANS_ELEMENT", "COLFILE", std::to_string(ColFe)},
          {"TRANS_ELEMENT", "COLFILE_RE", std::to_string(ColRe)}}},
        {"tempered layer", ColGain, {{"OPAK_ELEMENT", "LAYER", LayerLine(1, ColGain + 1, "200")}}},
        {"boundary temperature",
         ColTemperature,
         {{"BOUNDARY_ELEMENT", "BOUND", "6"},
          {"BOUNDARY_ELEMENT", "COLFILE", std::to_string(ColTemperature)}}},
        {"forced layer temperature",
         ColTemperature,
         {{"Internal_ELEMENT", "LAYER", LayerLine(4, ColTemperature, "0")}}},
        {"coupling flow",
         ColFlow,
         {{"ADJOPAK_ELEMENT", "CHOICE", "3"},
          {"ADJOPAK_ELEMENT", "CFILE12", std::to_string(ColFlow)},
          {"ADJOPAK_ELEMENT", "CFILE21", std::to_string(ColFlow)}}},
        // The convective, radiative gains and the operating hours, in this order.
        {"internal gains",
         -1,
         {{"NODE_IGain", "CHOICE", "2"},
          {"NODE_IGain", "COLFILE", std::to_string(ColPower), 0},
          {"NODE_IGain", "COLFILE", std::to_string(ColPower), 1},
          {"NODE_IGain", "COLFILE", std::to_string(ColFe), 2}}},
        {"ventilation rate",
         ColFe,
         {{"NODE_INFILTRATION", "CHOICE_VENT", "3"},
          {"NODE_INFILTRATION", "CHK_TIN", "1"},
          {"NODE_INFILTRATION", "COLFILE_VENT", std::to_string(ColFe)}}},
        // The long-wave exchange of the outer surfaces with the sky, and the surroundings'
        // temperature.
        {"sky and surroundings temperatures",
         ColTemperature,
         {{"VARIANT", "CHKTSKY", "1"},
          {"VARIANT", "CALCTSKY", "2"},
          {"VARIANT", "TSKY_FILE", std::to_string(ColTemperature)},
          {"VARIANT", "CALCTAMB", "1"},
          {"VARIANT", "TAMB_FILE", std::to_string(ColTemperature)}}},
    };
    return uses;
}

// Every use at once.
std::vector<KeyEdit> AllUses() {
    std::vector<KeyEdit> all;
    for (const ExtUse &use : ExtUses())
        all.insert(all.end(), use.edits.begin(), use.edits.end());
    return all;
}

// The figures of a run: every zone's hourly temperature and heating or cooling, and the
// variant's energies.
struct Figures {
    std::vector<Real> series;
    Real heating = 0, cooling = 0;
    bool valid = false;
    bool operator==(const Figures &) const = default;
};

// A let-through of the user's events that rewrites the file the first time.
class RewritingUi : public kv::ScriptedUiPort {
public:
    std::function<void()> atFirst;
    void processEvents() override {
        ScriptedUiPort::processEvents();
        if (atFirst)
            std::exchange(atFirst, nullptr)();
    }
};

struct ExtFileAtStart : projtest::RunEnv {
    fs::path extFile;
    void SetUp() override {
        RunEnv::SetUp();
        // START as the program wires it.
        kv::SetRunEntryHook(
            [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
        extFile = scratch / "year.ext";
    }
    void TearDown() override {
        kv::SetRunEntryHook({});
        RunEnv::TearDown();
    }
    fs::path WriteProject(const std::vector<KeyEdit> &edits) {
        std::vector<std::string> lines;
        EXPECT_TRUE(kv::ReadTextLines(fs::path(KV_TEST_DATA) / "variant" / "everykind.kvd", lines));
        ApplyToEveryBlock(lines, {"VARIANT", "EXT_FILE", extFile.string()});
        // January's first week.
        ApplyToEveryBlock(lines, {"VARIANT", "STOPD", "6"});
        ApplyToEveryBlock(lines, {"VARIANT", "STOPM", "0"});
        for (const KeyEdit &e : edits)
            ApplyToEveryBlock(lines, e);
        const fs::path file = scratch / "ext-at-start.kvd";
        WriteLines(file, lines);
        return file;
    }
    // The project opened as the program opens it, its variant selected.
    kv::TreeNode *Open(kv::TreeCommands &cmd, const fs::path &project) {
        EXPECT_TRUE(OpenProjectFile(cmd.Tree(), project));
        RefreshElementStates();
        kv::TreeNode *variant = cmd.Tree().GetFirstNode()->Item(0);
        EXPECT_EQ(FindVariantData(variant)->VarData.ExtFileInUse, 1);
        cmd.SelectNode(variant);
        return variant;
    }
    Figures Start(kv::TreeCommands &cmd, kv::TreeNode *variant) {
        const Figures f = Pressed(cmd, variant);
        EXPECT_TRUE(f.valid) << ::testing::PrintToString(ui.Texts())
                             << ::testing::PrintToString(cmd.Messages().Texts());
        return f;
    }
    // START pressed, and the figures it leaves, whether it ran or not.
    Figures Pressed(kv::TreeCommands &cmd, kv::TreeNode *variant) {
        EXPECT_TRUE(cmd.BtnRunClick());
        Figures f;
        for (kv::TreeNode *node : cmd.Tree().AllNodes())
            if (auto *zone = dynamic_cast<TData_Zone *>(NodeElement(node)))
                for (kv::ZoneSeriesSlot slot :
                     {kv::ZoneSeriesSlot::resTz, kv::ZoneSeriesSlot::resQhc}) {
                    const auto &s = kv::ZoneRealSeries(zone->ZoneData.ResultSeries, slot);
                    f.series.insert(f.series.end(), s.begin(), s.end());
                }
        const TVariantData &v = *FindVariantData(variant);
        f.heating = v.VarData.HeatingEnergy;
        f.cooling = v.VarData.CoolingEnergy;
        f.valid = v.VarData.ResultsValid == 1 && v.ErrorCount == 0;
        return f;
    }
    // The figures of START in the project opened anew with the file's year `year`.
    Figures Anew(const fs::path &project, const std::vector<std::string> &year) {
        WriteLines(extFile, year);
        kv::TreeCommands cmd;
        kv::TreeNode *variant = Open(cmd, project);
        return Start(cmd, variant);
    }
};

TEST_F(ExtFileAtStart, AFileChangedBetweenTwoStartsRunsAsTheProjectOpenedAnew) {
    for (const ExtUse &use : ExtUses()) {
        SCOPED_TRACE(use.what);
        const fs::path project = WriteProject(use.edits);
        const std::vector<std::string> first = ExtYear(false), second = ExtYear(true, use.column);
        const Figures anewFirst = Anew(project, first);
        const Figures anewSecond = Anew(project, second);
        // The use reads the column: the two files give other figures.
        EXPECT_FALSE(anewFirst == anewSecond);

        WriteLines(extFile, first);
        kv::TreeCommands cmd;
        kv::TreeNode *variant = Open(cmd, project);
        EXPECT_TRUE(Start(cmd, variant) == anewFirst);
        WriteLines(extFile, second);
        // A click on the variant checks the file again; its figures still come from START.
        cmd.SelectNode(variant);
        const Figures again = Start(cmd, variant);
        EXPECT_TRUE(again == anewSecond)
            << "heating " << kv::FormatFixed(again.heating / 1000, 3) << " kWh, opened anew "
            << kv::FormatFixed(anewSecond.heating / 1000, 3) << " kWh; cooling "
            << kv::FormatFixed(again.cooling / 1000, 3) << " kWh, opened anew "
            << kv::FormatFixed(anewSecond.cooling / 1000, 3) << " kWh";
    }
}

TEST_F(ExtFileAtStart, AFileChangedDuringARunIsTakenByTheNextStart) {
    const fs::path project = WriteProject(AllUses());
    const std::vector<std::string> first = ExtYear(false), second = ExtYear(true);
    const Figures anewFirst = Anew(project, first);
    const Figures anewSecond = Anew(project, second);
    EXPECT_FALSE(anewFirst == anewSecond);

    WriteLines(extFile, first);
    kv::TreeCommands cmd;
    kv::TreeNode *variant = Open(cmd, project);
    Figures during;
    {
        RewritingUi rewriting;
        rewriting.DefaultAnswer = kv::MsgAnswer::Yes;
        bool rewritten = false;
        rewriting.atFirst = [&] {
            WriteLines(extFile, second);
            rewritten = true;
        };
        during = Start(cmd, variant);
        EXPECT_TRUE(rewritten);
    }
    EXPECT_TRUE(during == anewFirst);
    EXPECT_TRUE(Start(cmd, variant) == anewSecond);
}

// The boxes and lines of the message list that hold `part`.
int Saying(const std::vector<std::string> &texts, const std::string &part) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string &t) {
        return t.find(part) != std::string::npos;
    }));
}

// START decides on the file as it reads it, whatever an earlier START found: a file made bad
// between two STARTs is refused before the first hour, named in the refusal's box or in the
// check it points to, and the START after the file is put right runs the figures of the first.
// The outdoor temperature is refused by the climate's load, every other use by the check.
TEST_F(ExtFileAtStart, AFileMadeBadBetweenTwoStartsIsRefusedAndTheStartAfterItIsPutRightRuns) {
    std::vector<std::string> cut = ExtYear(false);
    cut.resize(cut.size() - 760);
    for (const ExtUse &use : ExtUses()) {
        SCOPED_TRACE(use.what);
        const fs::path project = WriteProject(use.edits);
        WriteLines(extFile, ExtYear(false));
        kv::TreeCommands cmd;
        kv::TreeNode *variant = Open(cmd, project);
        const Figures first = Start(cmd, variant);

        WriteLines(extFile, cut);
        ui.Boxes.clear();
        const Figures refused = Pressed(cmd, variant);
        // No hour ran: the zones hold no series, or the first START's where the refusal came
        // before the results were cleared.
        EXPECT_TRUE(refused.series.empty() || refused == first);
        const std::vector<std::string> boxes = ui.Texts();
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_GE(Saying(boxes, "<year.ext>") + Saying(cmd.Messages().Texts(), "<year.ext>"), 1)
            << ::testing::PrintToString(boxes) << ::testing::PrintToString(cmd.Messages().Texts());

        WriteLines(extFile, ExtYear(false));
        ui.Boxes.clear();
        EXPECT_TRUE(Start(cmd, variant) == first);
        EXPECT_EQ(Saying(ui.Texts(), "No simulation possible!"), 0);
        EXPECT_EQ(Saying(ui.Texts(), "Climate file not found!"), 0);
    }
}

} // namespace

// The glazing elements' group of the plausibility check, through the check's frame.
#include <gtest/gtest.h>

#include <functional>

#include "CheckTestSupport.h"
#include "core/window/WindowElement.h"

namespace {

// A window that passes every rule, so that a case has to change only what its own rule looks at.
// Fields not set here keep their defaults, and the case "good" proves that these raise no finding
// either.
S_Var_BT_trans GoodWindow() {
    S_Var_BT_trans w;
    w.Name = "South";
    w.Ag = 2;
    w.nPane = 2;
    w.g = 0.6L;
    w.Uf = 1.3L;
    w.Ff = 30;
    // Shading closes at Imax and opens again at Imin. W4 goes just past the limit with 301 against
    // 300.
    w.Imax = 300;
    w.Imin = 200;
    w.TRN.fill(0);
    // One value above zero is enough for W16 to stay silent; the case sets it back to 0.
    w.TRN[0] = 0.5L;
    return w;
}

struct Case {
    const char *name;
    // The bench is passed along with the window because some rules also look at the zone or at the
    // variant's external file.
    std::function<void(S_Var_BT_trans &, CheckTestBench &)> breakIt;
    // Complete lines in the order the check writes them; an empty list means that no glazing
    // finding may appear.
    std::vector<std::string> findings;
};

TEST(WindowPlausibility, W1ToW16) {
    // The prefixes stop after the name given by GoodWindow, and each case adds the closing
    // bracket. A note has two tabs where the others have one.
    const std::string e = " ERROR !\tGlazing element:\t<South";
    const std::string w = " WARNING !\tGlazing element:\t<South";
    const std::string n = " NOTE !\t\tGlazing element:\t<South";
    const std::vector<Case> cases = {
        {"good", [](S_Var_BT_trans &, CheckTestBench &) {}, {}},
        {"W1",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.Ag = 0; },
         {e + "> : Glazing area Ag <= 0.0"}},
        {"W2",
         [](S_Var_BT_trans &, CheckTestBench &b) { b.zone.ZONE_TYPE = 1; },
         {w + "> : Summerly heat protection: External shading blind: No sunscreen control "
              "according to DIN 4108-2 defined"}},
        {"W3",
         [](S_Var_BT_trans &r, CheckTestBench &) {
             r.ReConst = 0.1L;
             r.ChoFS = 1;
         },
         {n + "> : External shading blind: Additional resistance Re without external shading "
              "factor defined"}},
        {"W4",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.Imin = 301; },
         {w + "> : External shading blind: Set-radiation for open shading > set-radiation for "
              "close shading"}},
        {"W5",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.FixAi = 1; },
         {w + "> : Fixed angle of incidence"}},
        {"W6",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.nPane = 0; },
         {e + "> : No window panes defined"}},
        {"W7",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.FixU = 1; },
         {w + "> : Fixed U-Value for glazing"}},
        {"W8",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.g = 1.01L; },
         {w + "> : g-Value for glazing > 1.0"}},
        {"W9",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.Ff = 0; },
         {w + "> : No frame percentage Ff defined"}},
        {"W10 and W11",
         [](S_Var_BT_trans &r, CheckTestBench &) {
             // Ff counts in percent. 0.5 is above 0, so W9 stays silent, but it is low enough to
             // look like a fraction and raises W11 beside the missing Uf of W10.
             r.Uf = 0;
             r.Ff = 0.5L;
         },
         {w + "> : No frame U-value defined",
          w + "> : Low frame percentage Ff (check percentage unit [%] )"}},
        {"W12 to W14",
         [](S_Var_BT_trans &r, CheckTestBench &) {
             // With ChoFS 3 the shading comes from an external file. None is loaded and both
             // columns are -1, so three findings follow at once.
             r.ChoFS = 3;
             r.ColFile = -1;
             r.ColFileRe = -1;
         },
         {e + "> : No external file loaded -> Check settings for external shading blind",
          e + "> : No column for external shading factor -> Check settings for external shading "
              "blind",
          e + "> : No column for external shading resistance -> Check settings for external "
              "shading blind"}},
        {"a column beyond the loaded file",
         [](S_Var_BT_trans &r, CheckTestBench &b) {
             r.ChoFS = 3;
             // Columns count from 0: a file with 4 columns ends at column 3, so 4 is the first one
             // beyond it. The file itself counts as loaded and raises nothing.
             r.ColFile = 4;
             b.variant.VarData.ExtFileInUse = 1;
             b.variant.VarData.ExtColumnCount = 4;
         },
         {e + "> : No column for external shading factor -> Check settings for external shading "
              "blind"}},
        {"W15",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.ExtFileOk = 0; },
         {e + "> : Invalid value in external shading file (check decimal separator)"}},
        {"W16",
         [](S_Var_BT_trans &r, CheckTestBench &) { r.TRN[0] = 0; },
         {w + "> : No solar transmission defined"}},
    };
    RegisterWindowKind();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case keeps a changed zone type or external file out of the next
        // one.
        CheckTestBench b;
        S_Var_BT_trans r = GoodWindow();
        c.breakIt(r, b);
        const std::vector<S_Var_BT_trans> windows{r};
        PlausibilityCall call = b.Call();
        // The call holds only a pointer, so the list has to live until the check has run. It is
        // filled after breakIt because it copies the window.
        call.Windows = &windows;
        RunPlausibilityCheck(call);
        std::vector<std::string> mine;
        for (const std::string &line : b.Findings())
            if (line.find("Glazing element") != std::string::npos)
                mine.push_back(line);
        EXPECT_EQ(mine, c.findings);
    }
    // Takes back the registration made before the loop. The loop uses EXPECT, which does not leave
    // the test on a mismatch, so this line is still reached.
    UnregisterWindowKind();
}

} // namespace

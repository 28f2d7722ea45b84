#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the main window holds for the other windows: hidden controls once, here plain members
// under the same names, so editors and the engine reach them with or without a GUI. The main
// window mirrors the visible ones.
namespace kv {

class TreeNode;

// Colours are 0x00BBGGRR integers, as the settings store them.
struct MainShared {
    // Status text of the main window; " SIMULATION RUNNING..." in red during a run.
    std::string lb_SimMessage;
    bool lb_SimMessageRed = false;
    // The main window's START button; enabled like the tree window's RUN.
    bool btn_StartSimEnabled = true;
    // The last time-cursor position of a result or climate slider.
    std::string lb_Loop = "0";

    // Colour holders.
    std::uint32_t panel_FormColor = 16513015;
    std::uint32_t panel_FormBottomColor = 15263976;
    std::uint32_t panel_fixedColColor = 15790320;
    std::uint32_t panel_InfoBGColor = 14745599;
    std::uint32_t panel_HeaderColor = 8421376;
    // A blue grey under the tabs' white captions.
    std::uint32_t panel_TabColor = 12494490;
    std::uint32_t ActiveBtnCol = 65280; // lime
    std::uint32_t panel_DBFormColor = 15794160;

    // The layer-table buffer between the layer editors: the table, its scope ("col" or "tab"),
    // its kind ("opBT", "adjBT", "erdBT", "intBT", "winBT") and the source element's name.
    std::vector<std::vector<std::string>> grid_ZA;
    std::string lb_Grid_TabCol;
    std::string lb_GridKind;
    std::string lb_GridName;

    // The layer to be replaced in the whole variant, and its replacement. The layered elements
    // apply it while LayerReplaceMode is set, and only below LayerReplaceVariant: the variant
    // whose summary page prepared it (compared, never dereferenced).
    std::string lb_old_Layername, lb_old_d, lb_old_lam, lb_old_rho, lb_old_c;
    std::string lb_new_Layername, lb_new_d, lb_new_lam, lb_new_rho, lb_new_c;
    const TreeNode *LayerReplaceVariant = nullptr;
    // The row of the summary page's layer table drawn highlighted; -1 for none.
    int SelectedLayerRow = -1;

    // What the tree window's close does to the layer buffer.
    void ClearLayerBufferLabels() {
        lb_Grid_TabCol.clear();
        lb_GridKind.clear();
        lb_GridName.clear();
    }
    // After a project is created or opened.
    void ResetForProject() { lb_Loop = "0"; }
};

// The one shared state of the program.
MainShared &Shared();

} // namespace kv

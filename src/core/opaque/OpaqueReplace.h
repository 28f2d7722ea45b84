#pragma once
// Replacement of one layer material in a whole variant. The summary page of the variant window
// puts the old and the new values here and sets LayerReplaceMode; every layered element applies
// the replacement when it is next refreshed.
#include <string>

struct TLayerReplaceValues {
    std::string lb_old_Layername, lb_old_d, lb_old_lam, lb_old_rho, lb_old_c;
    std::string lb_new_Layername, lb_new_d, lb_new_lam, lb_new_rho, lb_new_c;
};

extern TLayerReplaceValues LayerReplaceValues;

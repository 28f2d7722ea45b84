/*
 * Holds the fixed texts of the zone's 74 keyword rows and finds a row by its key. Defaults and
 * bounds are texts, not numbers; the rows of type 7 carry "?" for both bounds, and elsewhere the
 * default lies within them. VZ and AN alone have the expression flag set, and each shares its
 * label with its _data row, so a label does not identify a row but the key does. The array length
 * is fixed by ZoneKeywordRowCount: one row too many does not compile, while one too few leaves a
 * last entry with a null Key that the search would pass to strcmp.
 */
#include "core/zone/ZoneKeywordRows.h"

#include <cstring>

// clang-format off
const std::array<ZoneKeywordRowText, ZoneKeywordRowCount> ZoneKeywordRows = {{
    {"NAME", "Indication", 7, 0, "Zone", "?", "?", "edit_Name", 1}, // 0
    {"SELECT", "Select", 4, 0, "0", "0", "12", "", 0}, // 1
    {"COMM", "Comment", 7, 0, "-", "?", "?", "edit_Comm", 1}, // 2
    {"ZONE_ID", "Zone-ID", 7, 0, "NONE", "?", "?", "edit_ID", 1}, // 3
    {"T_INIT", "General Settings - Inital zone temperature <T-init>", 6, 0, "19.0", "-100.0", "200.0", "edit_Tinit", 1}, // 4
    {"VZ", "General Settings - Zone volume <Vz>", 6, 1, "0.1", "0.01", "999999999.0", "edit_Vz", 1}, // 5
    {"VZ_data", "General Settings - Zone volume <Vz>", 6, 0, "0.1", "0.01", "999999999.0", "edit_VzData", 1}, // 6
    {"CHK_AN", "General Settings - Fixed air capacitance", 1, 0, "1", "0", "1", "chk_RhoC", 2}, // 7
    {"AN", "General Settings - Effective area <AN>", 6, 1, "0.1", "0.1", "999999999.0", "edit_ANz", 1}, // 8
    {"AN_data", "General Settings - Effective area <AN>", 6, 0, "0.1", "0.1", "999999999.0", "edit_ANz_Data", 1}, // 9
    {"CAIR", "General Settings - Air capacitance <cp*Rair>", 6, 0, "0.34", "0.0", "10000.0", "edit_Cair", 1}, // 10
    {"GEOSURF", "General Settings - Auto. solar distribution ", 1, 0, "1", "0", "1", "chk_GeoSurf", 1}, // 11
    {"FSOL", "General Settings - Solar distribution factor <fsol>", 6, 0, "0.0", "0.0", "1.0", "edit_fsol", 1}, // 12
    {"CHK_HL", "Heating - CHK-Calculation Heat-Load", 1, 0, "0", "0", "1", "chk_HL", 2}, // 13
    {"CHK_LHL", "Heating - CHK-Limited Heat-Load", 1, 0, "0", "0", "1", "chk_LHL", 2}, // 14
    {"CHK_TTH", "Heating - CHK-Fixed-Set-Temperature", 1, 0, "1", "0", "1", "chk_TTH", 2}, // 15
    {"CHK_EXT_H", "Heating - CHK-Set-Temperature from file", 1, 0, "0", "0", "1", "chk_HFile", 2}, // 16
    {"CHK_EXT_HP", "Heating - CHK-Heating-Power from file", 1, 0, "0", "0", "1", "chk_HPFile", 2}, // 17
    {"TZH", "Heating - Set-temp. heating <Th,zone>", 6, 0, "20.0", "-100.0", "100.0", "edit_Tzh", 1}, // 18
    {"QZH", "Heating - Limited heating power <Qh,zone>", 6, 0, "0.0", "0.0", "999999999.0", "edit_Qzh", 1}, // 19
    {"COLFILE_H", "Heating - Column external file (Heating)", 2, 0, "0", "-1", "50", "combo_HFile", 5}, // 20
    {"COLFILE_HP", "Heating - Column external file (Power)", 2, 0, "0", "-1", "50", "combo_HPFile", 5}, // 21
    {"QH_RADPART", "Heating - Radiative part", 6, 0, "0", "0", "70", "edit_RadiativePart", 1}, // 22
    {"CHK_CL", "Cooling - CHK-Calculation Cooling-Load", 1, 0, "0", "0", "1", "chk_CL", 2}, // 23
    {"CHK_LCL", "Cooling - CHK-Limited Cooling-Load", 1, 0, "0", "0", "1", "chk_LCL", 2}, // 24
    {"CHK_TTC", "Cooling - CHK-Fixed-Set-Temperature", 1, 0, "1", "0", "1", "chk_TTC", 2}, // 25
    {"CHK_EXT_C", "Cooling - CHK-Set-Temperature from file", 1, 0, "0", "0", "1", "chk_CFile", 2}, // 26
    {"TZC", "Cooling - Set-temp. cooling <Tc,zone>", 6, 0, "26.0", "-100.0", "100.0", "edit_Tzc", 1}, // 27
    {"QZC", "Cooling - Limited cooling power <Qc,zone>", 6, 0, "0.0", "0.0", "999999999.0", "edit_Qzc", 1}, // 28
    {"COLFILE_C", "Cooling - Column external file (Cooling)", 2, 0, "0", "-1", "50", "combo_CFile", 5}, // 29
    {"CHK_TCTE", "Cooling - CHK-Set-Temp. by ambient Te", 1, 0, "0", "0", "1", "chk_TcTe", 2}, // 30
    {"TEMAX", "Cooling - Max. ambient temperature <Te,max>", 6, 0, "30.0", "0.0", "100.0", "edit_Temax", 1}, // 31
    {"DT", "Cooling - Temperature difference <dT>", 6, 0, "8.0", "0.0", "100.0", "edit_dT", 1}, // 32
    {"CHK_TC", "Comfort - CHK-Calculate Thermal Comfort", 1, 0, "0", "0", "1", "chk_Comfort", 2}, // 33
    {"CLO", "Comfort - Standard clothing <clo>", 6, 0, "0.8", "0.0", "3.0", "edit_clo", 1}, // 34
    {"T<TZ", "Comfort - Set temperature for heating period", 6, 0, "20.0", "0.0", "50.0", "edit_TzHP", 1}, // 35
    {"CLO_HP", "Comfort - Clothing in heating period <clo>", 6, 0, "1.0", "0.0", "3.0", "edit_cloHP", 1}, // 36
    {"T>TZ", "Comfort - Set temperature for cooling period", 6, 0, "26.0", "0.0", "50.0", "edit_TzCP", 1}, // 37
    {"CLO_CP", "Comfort - Clothing in cooling period <clo>", 6, 0, "0.5", "0.0", "3.0", "edit_cloCP", 1}, // 38
    {"MET", "Comfort - Metabolic rate <met>", 6, 0, "1.2", "0.8", "4.0", "edit_met", 1}, // 39
    {"WME", "Comfort - External work done", 6, 0, "0.0", "0.0", "3.0", "edit_wme", 1}, // 40
    {"VEL", "Comfort - Indoor air velocity", 6, 0, "0.1", "0.0", "1.0", "edit_vel", 1}, // 41
    {"RH", "Comfort - Humidity <Phi>", 6, 0, "40.0", "0.0", "100.0", "edit_RH", 1}, // 42
    {"ZT", "Comfort - Zone Temperature <Tz>", 6, 0, "19.0", "10.0", "30.0", "edit_ZT", 1}, // 43
    {"TR", "Comfort - Mean radiative temp. <Tr,m>", 6, 0, "18.0", "10.0", "40.0", "edit_RT", 1}, // 44
    {"A-VALUE", "Comfort - Weighting factor a", 6, 0, "0.5", "0.0", "1.0", "edit_a", 1}, // 45
    {"SEL_WORK", "NOT USED", 2, 0, "0", "-1", "10", "combo_NotUsed", 5}, // 46
    {"WORK_HOUR", "NOT USED", 6, 0, "8760", "0", "8760", "edit_NotUsed", 1}, // 47
    {"CLIMATE_REG", "NOT USED", 3, 0, "1", "0", "2", "rg_ClimateRegion", 4}, // 48
    {"ZONE_TYPE", "Zone type", 2, 0, "0", "-1", "2", "combo_ZoneType", 5}, // 49
    {"MAX_OTH", "DIN 4108-2 Max. over-temperature-degree-hours (OTH)", 6, 0, "1200", "0", "9999", "edit_maxOTH", 1}, // 50
    {"CLIMATE_T", "DIN 4108-2 Climate-reference-temperature", 6, 0, "26", "0", "50", "edit_ClimateRefValue", 1}, // 51
    {"a_TRM", "DIN 15251 constant value a (calculation of Trm)", 6, 0, "0.8", "0", "1", "edit_aTrm", 1}, // 52
    {"TYPE_DIN", "DIN 16798-1 Zone Type", 2, 0, "1", "-1", "10", "combo_DINType", 5}, // 53
    {"RLT_DIN", "DIN 16798-1 Cooling system/fan speed", 2, 0, "1", "-1", "4", "combo_DINRLT", 5}, // 54
    {"CATEGORY_HP", "DIN 16798-1 Evaluation category heating period", 2, 0, "0", "-1", "2", "combo_DINCategory_HP", 5}, // 55
    {"CATEGORY_CP", "DIN 16798-1 Evaluation category cooling period", 2, 0, "0", "-1", "2", "combo_DINCategory_CP", 5}, // 56
    {"StartDD_CP", "DIN 16798-1 Start day cooling period", 2, 0, "0", "-1", "30", "combo_StartDD", 5}, // 57
    {"StartMM_CP", "DIN 16798-1 Start month cooling period", 2, 0, "4", "-1", "11", "combo_StartMM", 5}, // 58
    {"EndDD_CP", "DIN 16798-1 End day cooling period", 2, 0, "30", "-1", "30", "combo_EndDD", 5}, // 59
    {"EndMM_CP", "DIN 16798-1 End month cooling period", 2, 0, "9", "-1", "11", "combo_EndMM", 5}, // 60
    {"Tup_HP_CatI", "DIN 16798-1 Upper limit temperature, Cat.I, Heating period", 6, 0, "25.0", "0.0", "50.0", "edit_oGW_HP_Kat_I", 1}, // 61
    {"Tup_HP_CatII", "DIN 16798-1 Upper limit temperature, Cat.II, Heating period", 6, 0, "25.0", "0.0", "50.0", "edit_oGW_HP_Kat_II", 1}, // 62
    {"Tup_HP_CatIII", "DIN 16798-1 Upper limit temperature, Cat.III, Heating period", 6, 0, "25.0", "0.0", "50.0", "edit_oGW_HP_Kat_III", 1}, // 63
    {"Tlow_HP_CatI", "DIN 16798-1 Lower limit temperature, Cat.I, Heating period", 6, 0, "21.0", "0.0", "50.0", "edit_uGW_HP_Kat_I", 1}, // 64
    {"Tlow_HP_CatII", "DIN 16798-1 Lower limit temperature, Cat.II, Heating period", 6, 0, "20.0", "0.0", "50.0", "edit_uGW_HP_Kat_II", 1}, // 65
    {"Tlow_HP_CatIII", "DIN 16798-1 Lower limit temperature, Cat.III, Heating period", 6, 0, "19.0", "0.0", "50.0", "edit_uGW_HP_Kat_III", 1}, // 66
    {"Tup_CP_CatI", "DIN 16798-1 Upper limit temperature, Cat.I, Cooling period", 6, 0, "25.5", "0.0", "50.0", "edit_oGW_CP_Kat_I", 1}, // 67
    {"Tup_CP_CatII", "DIN 16798-1 Upper limit temperature, Cat.II, Cooling period", 6, 0, "26.0", "0.0", "50.0", "edit_oGW_CP_Kat_II", 1}, // 68
    {"Tup_CP_CatIII", "DIN 16798-1 Upper limit temperature, Cat.III, Cooling period", 6, 0, "27.0", "0.0", "50.0", "edit_oGW_CP_Kat_III", 1}, // 69
    {"Tlow_CP_CatI", "DIN 16798-1 Lower limit temperature, Cat.I, Cooling period", 6, 0, "22.0", "0.0", "50.0", "edit_uGW_CP_Kat_I", 1}, // 70
    {"Tlow_CP_CatII", "DIN 16798-1 Lower limit temperature, Cat.II, Cooling period", 6, 0, "22.0", "0.0", "50.0", "edit_uGW_CP_Kat_II", 1}, // 71
    {"Tlow_CP_CatIII", "DIN 16798-1 Lower limit temperature, Cat.III, Cooling period", 6, 0, "22.0", "0.0", "50.0", "edit_uGW_CP_Kat_III", 1}, // 72
    {"ZONE_PLAN", "Zone image-plan", 7, 0, "-", "?", "?", "edit_ImgPath", 1}, // 73
}};
// clang-format on

const ZoneKeywordRowText *FindZoneKeywordRow(const char *key) {
    // Searches from the first row and compares whole keys, case included: "CLO" finds row 34 and
    // not "CLO_HP", and "T>TZ" passes "T<TZ" in row 35 before it matches row 37. Were a key
    // entered twice, the later row could not be reached. The key must not be null, as strcmp reads
    // it at once. The result points into the constant table itself, so it stays valid while the
    // program runs and must not be freed.
    for (const ZoneKeywordRowText &row : ZoneKeywordRows)
        if (std::strcmp(row.Key, key) == 0)
            return &row;
    // An unknown key, the empty text among them, ends here, so a caller has to test the result
    // before using it.
    return nullptr;
}

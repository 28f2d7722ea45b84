#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/project/ProjectElement.h"
#include "core/tree/KeywordTable.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneRecord.h"
#include "core/zone/ZoneSchedules.h"

struct S_Var_BT_opak;
struct S_Var_BT_trans;
struct S_Var_BT_InnenBT;
struct S_Var_BT_ErdBT;
struct S_ADJ_BT_opak;

// One thermal zone of a building variant. It keeps its inputs as typed (numbers as texts,
// check marks as bytes, choices as indexes), its schedule and remark lines, its identity, the
// numeric record rebuilt by Calculate and the run members the driver fills.
//
// The keyword rows `T<TZ`, `T>TZ` and `A-VALUE` have the members T_LT_TZ, T_GT_TZ and A_VALUE.
class TData_Zone : public TTreeElement, public IZoneIdentity {
public:
    std::string NAME;
    std::string COMM;
    std::string ZONE_ID;
    kv::STRVECTOR_T Remarks;
    std::string VZ, VZ_data, AN, AN_data, T_INIT;
    unsigned char CHK_AN = 0;
    std::string CAIR, FSOL;
    unsigned char GEOSURF = 0, CHK_HL = 0, CHK_LHL = 0, CHK_TTH = 0, CHK_EXT_H = 0, CHK_EXT_HP = 0;
    std::string TZH, QZH;
    int COLFILE_H = 0, COLFILE_HP = 0;
    std::string QH_RADPART;
    unsigned char CHK_CL = 0, CHK_LCL = 0, CHK_TTC = 0, CHK_EXT_C = 0;
    std::string TZC, QZC;
    int COLFILE_C = 0;
    unsigned char CHK_TCTE = 0;
    std::string TEMAX, DT;
    unsigned char CHK_TC = 0;
    std::string CLO, CLO_HP, CLO_CP, T_LT_TZ, T_GT_TZ, MET, WME, VEL, RH, ZT, TR, A_VALUE;
    int SEL_WORK = 0;
    std::string WORK_HOUR;
    int CLIMATE_REG = 0;
    int ZONE_TYPE = 0;
    std::string MAX_OTH, CLIMATE_T, a_TRM;
    int TYPE_DIN = 0, RLT_DIN = 0, CATEGORY_HP = 0, CATEGORY_CP = 0;
    int StartDD_CP = 0, StartMM_CP = 0, EndDD_CP = 0, EndMM_CP = 0;
    std::string Tup_HP_CatI, Tup_HP_CatII, Tup_HP_CatIII;
    std::string Tlow_HP_CatI, Tlow_HP_CatII, Tlow_HP_CatIII;
    std::string Tup_CP_CatI, Tup_CP_CatII, Tup_CP_CatIII;
    std::string Tlow_CP_CatI, Tlow_CP_CatII, Tlow_CP_CatIII;
    std::string ZONE_PLAN;
    std::vector<TDataTTh> TThLines;
    std::vector<TDataTTc> TTcLines;
    S_Data_Zone ZoneData;
    int SELECT = 0;
    // The zone's copy of its variant; the driver refreshes it at the start of every pass.
    TVariantData VariantCopy;
    // Pointers to the simulation records of the zone's elements as the driver collected them.
    std::vector<S_Var_BT_opak *> OpakRecords;
    std::vector<S_Var_BT_trans *> WindowRecords;
    std::vector<S_Var_BT_InnenBT *> InnerRecords;
    std::vector<S_Var_BT_ErdBT *> GroundRecords;
    std::vector<S_ADJ_BT_opak *> AdjRecords;
    kv::TreeNode *ZoneNode = nullptr;

    TData_Zone();
    TData_Zone(const TData_Zone &) = default;
    TData_Zone &operator=(const TData_Zone &) = default;
    ~TData_Zone() override = default;

    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *window) override;
    kv::IEditorWindow *MakeDialog(TFElementeTree *owner, kv::TreeNode *node) override;
    void GetData(kv::IEditorWindow *window) override;
    void PutData(kv::IEditorWindow *window) override;
    std::string GetName() override { return NAME; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    void WriteToList(TTextList &list, int depth) override;
    bool DialogValidData(TTextList &messages, kv::IEditorWindow *window) override;
    void CheckData(bool &valid, TTextList &messages) override;
    void ReadFromList(const std::string &name) override;
    void CloseForm() override;
    void ChildrenChanged() override;
    void Calculate(kv::TreeNode *node) override;
    void PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                       const TTextList &list) override;
    void RefreshDialog();

    // Rebuilds the settings of ZoneData and the numeric schedule lines from the inputs.
    void ConvertToNumeric();

    std::string ZoneIdText() const override { return ZONE_ID; }
};

// ---- The zone kind's statics: every table-driven zone operation works through them ----

// The 74 rows and the end row; text targets in ZoneStaging, numeric targets in
// ZoneNumericMirror.
std::vector<TKeywordDescr> &ZoneKeywordTable();
TDataIO &ZoneDataIO();
TData_Zone &ZoneStaging();
S_Data_Zone &ZoneNumericMirror();
extern int ZoneSelectIndex;
inline constexpr const char *ZoneBlockKeyword = "NODE_ZONE";

// Holds a zone record's years of hourly inputs and of results aside for its lifetime (the record
// holds empty ones) and gives them back at its end, also when the work in between throws. A
// check, a conversion and the writer copy the zone into the staging record and work on its
// settings only: a zone with a year of results holds megabytes, of short steps hundreds.
class YearSeriesAside {
public:
    explicit YearSeriesAside(S_Data_Zone &d) : d_(d) { Swap(); }
    ~YearSeriesAside() { Swap(); }
    YearSeriesAside(const YearSeriesAside &) = delete;
    YearSeriesAside &operator=(const YearSeriesAside &) = delete;

private:
    void Swap();
    S_Data_Zone &d_;
    std::array<std::vector<Real>, 5 + S_ZoneResultSeries::RealSeriesCount> reals_;
    std::vector<std::uint8_t> usage_;
    std::vector<std::int32_t> ints_;
};

// `to = from` for the settings: both keep the year series they held.
void AssignSettings(TData_Zone &to, TData_Zone &from);

// Copy number of the next pasted zone; 1 at start, never reset.
extern std::int32_t ZoneCopyCounter;
// Number of open zone windows; the window raises it when made and lowers it when destroyed.
extern std::uint16_t OpenZoneWindows;
inline constexpr int MaxZoneWindows = 4;

// ---- Lookups ----

// 16 upper-case hexadecimal digits: the first three fields of a new GUID.
std::string NewZoneId();
TData_Zone *AsZone(TTreeElement *element);
// The zone that a node belongs to: the node itself or its nearest ancestor carrying a zone.
TData_Zone *FindZoneOfNode(kv::TreeNode *node);
// The zone at position `index` among the unlocked zones of the node's variant; none outside that
// list or when the node lies below no variant.
TData_Zone *GetZoneByIndex(int index, kv::TreeNode *node);
bool IsZoneNode(kv::TreeNode *node);
// The unlocked zones among the node's direct children, in child order.
void CollectUnlockedZones(std::vector<TData_Zone *> &list, kv::TreeNode *node);

// ---- The zone's schedules ----

// Empties the zone's heating lines and reads every following "TTh" line into them.
void ReadHeatingLines(TData_Zone &zone);
// The same for "TTc" lines; then the zone's remark lines ("ANM") after them.
void ReadCoolingLines(TData_Zone &zone);
// The schedule checks of a zone (see CheckZoneSchedule).
void CheckHeatingSchedule(const TData_Zone &zone, bool &valid, TTextList &messages);
void CheckCoolingSchedule(const TData_Zone &zone, bool &valid, TTextList &messages);

// Registers the zone kind for node type 50 and installs its block reader and default block with
// the variant reader, once.
void RegisterZoneKind();

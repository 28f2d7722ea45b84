#pragma once
// The zone's internal gains, humidity sources and thermal bridges.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/Schedule.h"
#include "core/zoneloads/ZoneLoadFrame.h"
#include "core/zoneloads/ZoneLoadRecords.h"

struct S_Data_Zone;

class TData_Zone;

// One gains line as typed: bounds, convective (Value1) and radiative (Value2) gain, remark.
using TDataTT = TScheduleLine;
// One humidity line as typed: bounds, moisture gain in kg/h (Value1), remark.
using TDataTThumid = TScheduleLine;

// One linear thermal bridge as typed.
struct TWBruecke {
    std::string Remark, Length, Psi, Number;
    friend bool operator==(const TWBruecke &, const TWBruecke &) = default;
};

// The record's hourly gains let go of, or (year) a year of zeros in each; true when it holds a
// year of each.
void ResetHourly(S_Data_IGain &data, bool year);
bool HoldsHourly(const S_Data_IGain &data);

class TData_IGain : public TZoneLoadElement {
public:
    std::int32_t CHOICE = 0;
    std::uint8_t CHK_SIMPLE = 0;
    std::string GainConvective, GainRadiative;
    std::int32_t ColConvective = 0, ColRadiative = 0, ColOperating = 0;
    std::vector<TDataTT> Lines;
    S_Data_IGain Data;

    const ZoneLoadKindTexts &Texts() const override;
    std::unique_ptr<TZoneLoadElement> Clone() const override;
    std::vector<TKeywordDescr> &BoundTable() override;
    void WriteLines(TTextList &list, const std::string &indent) const override;
    void WriteDefaultLines(TTextList &list, const std::string &indent) const override;
    void ReadLines() override;
    void CheckLines(bool &valid, TTextList &messages) override;
    std::vector<std::string> &RefusedInput() override { return Data.InvalidInput; }
    void Convert() override;
    void Prepare(TVariantData *variant, kv::TreeNode *node) override;
    void Refresh(TServiceRequest &request) override;
    void ResetHourly(bool year) override;
    bool HoldsHourly() const override;
};

class TData_Humid : public TZoneLoadElement {
public:
    std::int32_t CHOICE = 0;
    std::string HUMID;
    std::int32_t COLFILE = 0;
    std::vector<TDataTThumid> Lines;
    S_Data_Humid Data;

    const ZoneLoadKindTexts &Texts() const override;
    std::unique_ptr<TZoneLoadElement> Clone() const override;
    std::vector<TKeywordDescr> &BoundTable() override;
    void WriteLines(TTextList &list, const std::string &indent) const override;
    void WriteDefaultLines(TTextList &list, const std::string &indent) const override;
    void ReadLines() override;
    void CheckLines(bool &valid, TTextList &messages) override;
    std::vector<std::string> &RefusedInput() override { return Data.InvalidInput; }
    void Convert() override;
    void Prepare(TVariantData *variant, kv::TreeNode *node) override;
    void Refresh(TServiceRequest &request) override;
    void ResetHourly(bool year) override;
    bool HoldsHourly() const override;
};

class TData_WB : public TZoneLoadElement {
public:
    std::int32_t CHOICE = 0;
    std::uint8_t CHK_A = 0;
    std::string A, A_USER, UTB;
    std::vector<TWBruecke> Lines;
    S_Data_WB Data;

    const ZoneLoadKindTexts &Texts() const override;
    std::unique_ptr<TZoneLoadElement> Clone() const override;
    std::vector<TKeywordDescr> &BoundTable() override;
    void WriteLines(TTextList &list, const std::string &indent) const override;
    void WriteDefaultLines(TTextList &list, const std::string &indent) const override;
    void ReadLines() override;
    void CheckLines(bool &valid, TTextList &messages) override;
    std::vector<std::string> &RefusedInput() override { return Data.InvalidInput; }
    void Convert() override;
    void Prepare(TVariantData *variant, kv::TreeNode *node) override;
    void Refresh(TServiceRequest &request) override;
};

// ---- Preparation ----

// The hourly gains of the record and the zone's operating hours (OperatingHourFlags,
// OperatingHoursDefined, OperatingHourCount of the zone record).
void CalculateIGain(S_Data_IGain &data, TVariantData *variant, kv::TreeNode *node);
// The hours of operation CalculateIGainHours finds: 1 in each, whether any line or value marks
// operation, and how many of them lie in the variant's period.
struct IGainOperation {
    std::vector<std::uint8_t> Hours;
    bool Marked = false;
    std::int32_t Count = 0;
};
// The hourly gains of the record (HourlyConvective, HourlyRadiative) and its hours of operation
// in a zone of type `zoneType`, as a run takes them: the run's preparation (CalculateIGain) and
// the window that shows the gains on screen before they are taken over both work them out here.
// Standard gains follow the zone already (ApplyDinStandardGains).
IGainOperation CalculateIGainHours(S_Data_IGain &data, const TVariantData *variant, int zoneType);
// Adds the gains that schedule lines give each hour of the year to `convective` and `radiative`
// and marks the hours their lines of operation (a remark beginning with "*") cover in
// `operating` (1 there); true when a line marks operation. On the lines' clock: a variant that
// keeps daylight saving time shifts them (ShiftForDaylightSaving).
bool AddScheduledGains(const std::vector<TScheduleNumLine> &lines, std::span<Real> convective,
                       std::span<Real> radiative, std::span<Real> operating);
// The standard gains (choice 3) of the record, derived from the zone as it runs: its type and
// its effective area as the zone's conversion evaluated it; a zone of no type keeps the constant
// gains. The element's own gain texts are the editor's copy for the file's readers.
void ApplyDinStandardGains(S_Data_IGain &data, const S_Data_Zone &zone);
// At a refresh: the old form's tick into the choice, the state into a state's name.
void RefreshIGainElement(TData_IGain &element, TVariantData *variant, kv::TreeNode *node);
// The status the gains element's name and tree node carry, "Internal Gains = ON" or
// "Internal Gains = OFF": on for a constant value when a gain reads as a number other than 0, for
// a schedule, for the external file while the variant has one in use, and for the DIN 4108-2
// gains.
std::string IGainStatusName(std::int32_t choice, const std::string &convective,
                            const std::string &radiative, bool extFileInUse);
// The gain texts of the standard gains: residential A x 100/24, non-residential A x 144/11 W.
std::string DinResidentialGainText(Real area);
std::string DinOfficeGainText(Real area);
// The four lines of a non-residential zone's standard gains.
std::vector<TDataTT> DinOfficeGainLines(Real area);

// Without `hourly` the series stays empty unless the external file is read (its values are
// checked there).
void CalculateHumid(S_Data_Humid &data, TVariantData *variant, kv::TreeNode *node,
                    bool hourly = true);
void ClearHumidProgramLock(TData_Humid &element);

void CalculateWB(S_Data_WB &data, TVariantData *variant, kv::TreeNode *node);
void ClearWBProgramLock(TData_WB &element);
// The element hangs directly below a zone; anything else is an internal fault.
void CheckWBParentZone(TData_WB &element, kv::TreeNode *node);

// ---- Finders and reader hooks ----
TData_Humid *FindHumidData(kv::TreeNode *zoneNode);
S_Data_IGain *FindIGainData(kv::TreeNode *zoneNode);
S_Data_WB *FindWBData(kv::TreeNode *zoneNode);
void LoadIGainNode();
void LoadHumidNode();
void LoadWBNode();
// Runs Calculate of the zone's thermal-bridge element (in every pass, after the zone totals).
void CalculateThermalBridges(kv::TreeNode *zoneNode);

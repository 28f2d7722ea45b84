#pragma once
// The report's sections, one function per section; SummaryReport.cpp calls them in order.
#include <string>
#include <utility>
#include <vector>

#include "core/base/Real.h"
#include "core/base/Schedule.h"
#include "core/report/SummaryReport.h"

class TData_Zone;
class TBTopak;
class TBTWindow;
class TData_ErdBT;
class TData_InnenBT;
class TBTadj;
struct S_Var_BereichSchicht;
struct S_Var_BT_opak;
struct S_Variant_Data;

namespace kv {

class TreeNode;
struct ZoneResultSummary;

class ReportWriter {
public:
    void Line(std::string text);
    // The line after a bold mark.
    void BoldLine(std::string text);
    ReportLines lines;
};

// Two tabs and 84 underscores (zone section titles), three tabs and 76 (between elements).
inline const std::string ZoneSectionRule = "\t\t" + std::string(84, '_');
inline const std::string ElementRule = "\t\t\t" + std::string(76, '_');

// A zone section's title between its rules.
void SectionTitle(ReportWriter &out, const std::string &title);

// The Hour/Day/Week listing of schedule lines under `header`; `value` writes the value part of a
// line (everything after the week bounds' tab).
void ScheduleListing(ReportWriter &out, const std::string &header,
                     const std::vector<TScheduleNumLine> &lines,
                     std::string (*value)(const TScheduleNumLine &));
// The bounds of one schedule line as shown to the user: "01 - 24\t1 - 7\t1 - 53".
std::string ScheduleBounds(const TScheduleNumLine &line);

// The layers of one wall section, inside first.
// An inner element's listing names side 1 in place of the inside and knows the layer whose
// temperature comes from the external file.
void ConstructionListing(ReportWriter &out, const std::vector<S_Var_BereichSchicht> &layers,
                         bool innerElement = false);
// The 16 characters of a layer's name column.
std::string LayerNameColumn(const std::string &name);

// The geometric shading of a wall or a window as the three listings print it.
struct ShadingGeometry {
    bool Window = false; // "Window height/width" and "Horizontal/Overhang shading" in the titles
    int Azimuth = 0;
    bool DirectOnly = false;
    Real GroundDistance = 0;
    Real Distance[8] = {}, Height[8] = {};
    Real H = 0, L = 0;
    Real OP = 0, Oa = 0, Ob1 = 0, Ob2 = 0;
    Real SP1 = 0, Sa1 = 0, Sa11 = 0, Sb1 = 0, SP2 = 0, Sa2 = 0, Sa22 = 0, Sb2 = 0;
};
void HorizonListing(ReportWriter &out, const ShadingGeometry &g);
void OverhangListing(ReportWriter &out, const ShadingGeometry &g);
void SidewingListing(ReportWriter &out, const ShadingGeometry &g);

// One unlocked external opaque element of a zone with its unlocked windows, in tree order.
struct CollectedOpaque {
    TBTopak *Element = nullptr;
    std::vector<TBTWindow *> Windows;
};
std::vector<CollectedOpaque> CollectOpaqueForReport(TreeNode *zoneNode);
// The unlocked elements of a zone's boundary and inner folders, and of the variant's folders of
// elements between zones, each in tree order.
std::vector<const TData_ErdBT *> CollectBoundary(TreeNode *zoneNode);
std::vector<const TData_InnenBT *> CollectInner(TreeNode *zoneNode);
std::vector<const TBTadj *> CollectAdjacent(TreeNode *variantNode);
// The unlocked zones of the variant with their nodes, in tree order.
std::vector<std::pair<TData_Zone *, TreeNode *>> CollectReportZones(TreeNode *variantNode);

void ZoneSettingsSection(ReportWriter &out, const TData_Zone &zone, int number);
void ExternalElementsSection(ReportWriter &out, const TData_Zone &zone,
                             const std::vector<CollectedOpaque> &collected);
// The elements between zones; `zones` is the report's list of unlocked zones.
void AdjacentElementsSection(ReportWriter &out, TreeNode *variantNode,
                             const std::vector<const TData_Zone *> &zones);
// The closing rule, then the totals of all zones while the results are valid; `summary` is the
// zones' monthly summary when the caller walked it already (none: walked here).
void AllZonesResults(ReportWriter &out, TreeNode *variantNode, const S_Variant_Data &run,
                     const ZoneResultSummary *summary = nullptr);
void BoundaryElementsSection(ReportWriter &out, const TData_Zone &zone, TreeNode *zoneNode);
void InternalElementsSection(ReportWriter &out, const TData_Zone &zone, TreeNode *zoneNode);
void ThermalBridgesSection(ReportWriter &out, TreeNode *zoneNode);
void WindowsSection(ReportWriter &out, const std::vector<CollectedOpaque> &collected);
// Infiltration always, ventilation when switched on.
void AirExchangeSections(ReportWriter &out, const TData_Zone &zone, TreeNode *zoneNode);
// Internal gains always, humidity when switched on, the zone's results while they are valid.
void GainsHumidityAndResults(ReportWriter &out, const TData_Zone &zone, TreeNode *zoneNode,
                             const S_Variant_Data &run);

} // namespace kv

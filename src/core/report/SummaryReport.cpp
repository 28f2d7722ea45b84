/*
 * Composes the text summary of one variant as a list of lines with a bold mark.
 * SummaryReportBuilder's constructor writes the general sections, and repeated Add calls append
 * the unlocked zones in tree order. Once the zones are through, Add walks the monthly summary in
 * slices if the results are valid, then writes the elements between zones and the overall results.
 * The growing text rests in lines_ between calls and moves into a local ReportWriter during each
 * one, so Take belongs after Add has returned false. WriteSummaryReport runs that sequence in one
 * go.
 */
#include "core/report/SummaryReport.h"

#include <cctype>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/opaque/OpaqueElement.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/RunState.h"
#include "core/platform/TreeNode.h"
#include "core/project/ProjectElement.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "core/variant/ZoneResults.h"
#include "core/zone/ZoneElement.h"

namespace kv {

namespace {

// The four-character texts of the time-step choices.
const char *const TimeStepTexts[] = {"60 min", "30 min", "15 min", "5 min", "1 min"};

// An empty text drops the whole line, label included, so unfilled project fields leave no gap in
// the report.
void OptionalLine(ReportWriter &out, const std::string &label, const std::string &text) {
    if (!text.empty())
        out.Line(label + text);
}

// The first remark shares its line with the label and the later ones are set under it by the
// indent. A blank line goes ahead of the block, but with no remarks neither it nor the label
// appears.
void RemarkLines(ReportWriter &out, const std::string &label, const std::string &indent,
                 const STRVECTOR_T &remarks) {
    if (remarks.empty())
        return;
    out.Line("");
    out.Line(label + remarks.front());
    for (std::size_t i = 1; i < remarks.size(); ++i)
        out.Line(indent + remarks[i]);
}

// True as soon as one setting departs from its neutral value, which is 1 for the factors and 0 for
// the addends and switches. A TeFactor of 1 with a TeAddend of 2, for instance, already counts as
// manipulated.
bool ClimateManipulated(const S_Variant_Data &r) {
    return r.TeFactor != 1 || r.TeAddend != 0 || r.IdirFactor != 1 || r.IdirAddend != 0 ||
           r.IdifFactor != 1 || r.IdifAddend != 0 || r.ExtTemperature != 0 || r.ExtRadiation != 0 ||
           r.UserLocation != 0 || r.FixHumidity != 0 || r.FixWindSpeed != 0;
}

// The one number encodes both the kind of iteration and its parameter: 1 to 5 are the count
// itself, while 8 to 11 index the accuracy table after subtracting 8. So 9 reads entry 1 and
// prints "5%". A number outside 0 to 11 writes no line.
void IterationLine(ReportWriter &out, int iter) {
    static const char *const automatic[] = {"10%", "5%", "1%", "0.1%"};
    if (iter == 0)
        out.Line("Iterations:\t\tNone");
    else if (iter >= 1 && iter <= 5)
        out.Line("Iterations:\t\tConstant number: " + ReportInt(iter));
    else if (iter == 6)
        out.Line("Iterations:\t\tConstant iterations: 10");
    else if (iter == 7)
        out.Line("Iterations:\t\tConstant iterations: 20");
    else if (iter >= 8 && iter <= 11)
        out.Line(std::string("Iterations:\t\tAutomatic iteration: ") + automatic[iter - 8] +
                 " Accuracy");
}

// The label of both blocks is split over two report lines, "Outside longwave" or "Inside longwave"
// and then "radiation exchange:". The environment temperature lines belong to the calculated sky
// temperature and are left out when a fixed hre applies.
void LongWaveLines(ReportWriter &out, const TVariantData &v, const S_Variant_Data &r) {
    if (v.CHKTSKY) {
        const std::string head = "radiation exchange:\tSky temperature ";
        switch (v.CALCTSKY) {
        case 0:
            out.Line("Outside longwave");
            out.Line(head + "= calculated according to DIN EN ISO 13791");
            break;
        case 1:
            out.Line("Outside longwave");
            out.Line(head + "= ambient temperature");
            break;
        case 2:
            out.Line("Outside longwave");
            // Column numbers are kept counting from 0 and shown counting from 1, so a stored 4
            // prints as column 5. The other column lines of the report add 1 in the same way.
            out.Line(head + "data from external file (column: " + ReportInt(r.TskyColumn + 1) +
                     ")");
            break;
        default:
            break;
        }
        if (v.CALCTAMB == 0)
            out.Line("\t\tEnvironment temperature = ambient temperature");
        else if (v.CALCTAMB == 1)
            out.Line("\t\tEnvironment temperature data from external file (column: " +
                     ReportInt(r.TambColumn + 1) + ")");
    } else {
        out.Line("Outside longwave");
        out.Line("radiation exchange:\tFixed radiative heat transfer coeff. hre: " + v.HRE +
                 " [W/m²K] (all outside surfaces)");
    }
    out.Line("");
    out.Line("Inside longwave");
    if (v.CHKLW)
        out.Line("radiation exchange:\tAutomatic calculation of longwave exchange between inside "
                 "surfaces according to DIN EN ISO 13791");
    else
        out.Line("radiation exchange:\tFixed radiative heat transfer coeff. hri: " + v.HRI +
                 " [W/m²K] (all inside surfaces)");
}

// Writes everything ahead of the first zone. Names and settings kept as text come from the project
// and variant elements, while the hours, totals and climate switches come from the variant's
// numeric record r.
void GeneralSections(ReportWriter &out, const TProjectData &p, const TVariantData &v,
                     const ReportContext &c) {
    const S_Variant_Data &r = v.VarData;
    out.Line("\t\t\t\t\t\t\t\t\t\t" + ReportInt(c.Day) + ". " + ReportInt(c.Month) + ". " +
             ReportInt(c.Year) + "  /  " + ReportInt(c.Hour) + ":" + ReportInt(c.Minute));
    out.BoldLine("SIMULATION SETTINGS");
    out.Line("");
    out.Line("Program:\t\tKalvendor-MORAVEL     Version: " + FormatVersion(ProgramVersion));
    out.Line(ReportRule);
    out.Line("");
    out.BoldLine("PROJECT:\t" + p.NAME);
    out.Line("Filename:\t\t" + c.FileCaption);
    out.Line(ReportRule);
    out.Line("");
    OptionalLine(out, "Project number:\t", p.ORDER);
    OptionalLine(out, "\t\t", p.COMM);
    out.Line("");
    OptionalLine(out, "Date:\t\t", p.DATE);
    OptionalLine(out, "Name:\t\t", p.AUTHOR);
    OptionalLine(out, "Company:\t\t", p.COMPANY);
    OptionalLine(out, "Street:\t\t", p.STREET);
    OptionalLine(out, "City:\t\t", p.LOCATION);
    RemarkLines(out, "Remarks:\t\t", "\t\t", p.Remarks);
    out.Line(ReportRule);
    out.Line("");
    out.BoldLine("BUILDING/");
    out.BoldLine("VARIANT:\t" + v.NAME);
    out.Line(ReportRule);
    out.Line("");
    OptionalLine(out, "Object:\t\t", v.OBJECT);
    OptionalLine(out, "Description:\t", v.COMM);
    OptionalLine(out, "Street:\t\t", v.STREET);
    OptionalLine(out, "City:\t\t", v.LOCATION);
    RemarkLines(out, "Remarks:\t\t", "\t\t", v.Remarks);
    out.Line("");
    // The period's length is the difference of the two hour bounds, so 0 to 8760 gives 8760 hours.
    // It is also the yardstick for the abort note below.
    const int hours = r.EndHour - r.StartHour;
    out.Line("Simulation Period:\t" + ReportInt(v.STARTD + 1) + "." + ReportInt(v.STARTM + 1) +
             " - " + ReportInt(v.STOPD + 1) + "." + ReportInt(v.STOPM + 1) + "   (" +
             ReportInt(hours) + " hours)");
    // The run's hour counter ends one past the period's hours on a completed run, so the hours a
    // stopped run simulated are taken from its results.
    if (r.ResultsStopped != 0 && r.ResultHours >= 1 && r.ResultHours != hours)
        out.Line("\t\t(simulation aborted at hour: " + ReportInt(r.ResultHours) + ")");
    // The range check keeps the index inside the five entries of TimeStepTexts; another value
    // leaves the line out.
    if (v.TSTEP >= 0 && v.TSTEP <= 4)
        out.Line(std::string("Time step:\t") + TimeStepTexts[v.TSTEP]);
    IterationLine(out, v.ITER);
    out.Line("");
    out.Line("Climate Data File: \t" + v.TRYORT + "\t(Latitude: " + v.LAT +
             "° / Longitude: " + v.LONG + "° / Ref. meridian: " + v.L0 + "°)");
    out.Line("\t\tGround reflectance: " + v.GROUNDREF + " [-]");
    // The warning comes before the external file lines because using external temperature or
    // radiation data is itself one of the conditions that raise it.
    if (ClimateManipulated(r))
        out.Line("\t\tWarning: Manipulated climate data!");
    if (r.ExtTemperature)
        out.Line("\t\tTemperature climate data from external data file (column: " +
                 ReportInt(r.TeColumn + 1) + ")");
    if (r.ExtRadiation) {
        out.Line("\t\tDirect radiation climate from external data file (column: " +
                 ReportInt(r.IdirColumn + 1) + ")");
        out.Line("\t\tDiffuse radiation climate from external data file (column: " +
                 ReportInt(r.IdifColumn + 1) + ")");
    }
    if (!v.EXT_FILE.empty()) {
        out.Line("");
        out.Line("External data file: \t" + v.EXT_FILE);
    }
    if (v.CHKSZ) {
        out.Line("\t\tConsideration of daylight-saving time from 25.03. 02:00  to  28.10. 03:00");
        out.Line("\t\t(during this period, all hours in schedules are postponed by minus 1 hour)");
    } else {
        out.Line("\t\tNo consideration of daylight-saving time");
    }
    out.Line("");
    LongWaveLines(out, v, r);
    out.Line("");
    out.Line("Total volume:\t" + ReportFixed(r.TotalVolume, 10, 1) + " [m³]    (all zones)");
    // A total area of 0.1 m² or less is treated as none entered and gets no line, whereas the
    // volume is printed even when it is zero.
    if (r.TotalArea > 0.1L)
        out.Line("Effective area:\t" + ReportFixed(r.TotalArea, 10, 1) + " [m²]    (all zones)");
}

} // namespace

void ReportWriter::Line(std::string text) { lines.push_back({std::move(text), false}); }
void ReportWriter::BoldLine(std::string text) { lines.push_back({std::move(text), true}); }

// The std::tm fields need shifting: months count from 0 and years from 1900, so tm_mon 2 and
// tm_year 125 become March 2025.
ReportContext ReportContextNow(const std::string &fileCaption) {
    ReportContext c;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    c.Day = local.tm_mday;
    c.Month = local.tm_mon + 1;
    c.Year = local.tm_year + 1900;
    c.Hour = local.tm_hour;
    c.Minute = local.tm_min;
    c.FileCaption = fileCaption;
    return c;
}

namespace {

// Returns a reference, so callers need no null check; a node without variant data ends in
// FatalAssert instead.
TVariantData &ReportVariant(TreeNode *variantNode) {
    TVariantData *variant = FindVariantData(variantNode);
    if (!variant)
        FatalAssert("PP_PrjData", "UVariant", __LINE__);
    return *variant;
}

} // namespace

// The zones' results the report sums, and the walk of their monthly summary.
struct SummaryReportBuilder::Totals {
    // Table must stay declared ahead of Walk. Members are initialised in declaration order, and
    // Walk is built from Table.
    explicit Totals(TreeNode *variantNode) : Table(ZoneResultInputOf(variantNode)) {}
    ZoneResultTable Table;
    ZoneResultTable::SummaryWalk Walk{Table};
};

// Defined here, after Totals is complete, because destroying the unique_ptr member needs the full
// type and the header only declares it.
SummaryReportBuilder::~SummaryReportBuilder() = default;

// Needs the project element on the variant's parent node; without it FatalAssert is called. The
// general sections are written at once, so the clock time and caption in the context are used here
// and not kept.
SummaryReportBuilder::SummaryReportBuilder(TreeNode *variantNode, const ReportContext &context)
    : variantNode_(variantNode) {
    TVariantData &variant = ReportVariant(variantNode);
    auto *project = dynamic_cast<TProjectData *>(NodeElement(variantNode->Parent()));
    if (!project)
        FatalAssert("PP_PrjData", "UVariant", __LINE__);
    ReportWriter out;
    GeneralSections(out, *project, variant, context);
    lines_ = std::move(out.lines);
}

// Progress lives in next_, number_ and totals_, which lets a call resume where the previous one
// stopped. Pass at least 1 for `zones`, since 0 never advances through the variant's children.
// Calls after the end return false and change nothing.
bool SummaryReportBuilder::Add(std::size_t zones) {
    if (done_)
        return false;
    ReportWriter out;
    out.lines = std::move(lines_);
    const TVariantData &variant = ReportVariant(variantNode_);
    std::size_t added = 0;
    // Folders and locked zones are stepped over without using up the allowance or a report number.
    // With children zone, locked zone, zone and an allowance of 2, one call writes zones 1 and 2.
    for (; next_ < variantNode_->Count() && added < zones; ++next_) {
        TreeNode *zoneNode = variantNode_->Item(next_);
        TData_Zone *zone = AsZone(NodeElement(zoneNode));
        if (!zone || zone->IsAnyLock())
            continue;
        ++number_;
        ++added;
        ZoneSettingsSection(out, *zone, number_);
        // Collected once per zone and handed to both the external elements and the windows
        // section, so the two list the same elements in the same order.
        const std::vector<CollectedOpaque> collected = CollectOpaqueForReport(zoneNode);
        ExternalElementsSection(out, *zone, collected);
        WindowsSection(out, collected);
        BoundaryElementsSection(out, *zone, zoneNode);
        InternalElementsSection(out, *zone, zoneNode);
        ThermalBridgesSection(out, zoneNode);
        AirExchangeSections(out, *zone, zoneNode);
        GainsHumidityAndResults(out, *zone, zoneNode, variant.VarData);
    }
    // The summary of a year of many zones at short steps is long to walk: a few hundred of its
    // rows a call, as the results page walks it.
    constexpr int SummaryRows = 256;
    // Children left over may all be locked or not zones at all; the next call then passes over
    // them and goes on to the summary.
    bool more = next_ < variantNode_->Count();
    if (!more && variant.VarData.ResultsValid == 1) {
        // Built on the first call that has no children left and kept between calls, so that the
        // walk continues from its last row.
        if (!totals_)
            totals_ = std::make_unique<Totals>(variantNode_);
        more = totals_->Walk.Next(SummaryRows);
    }
    if (more) {
        lines_ = std::move(out.lines);
        return true;
    }
    // Adjacent elements refer to their zones by position in this list, so it has to hold the
    // unlocked zones in tree order.
    std::vector<const TData_Zone *> reported;
    for (const auto &[zone, node] : CollectReportZones(variantNode_))
        reported.push_back(zone);
    AdjacentElementsSection(out, variantNode_, reported);
    // Without valid results no walk was made and null is passed; AllZonesResults then stops after
    // its closing rule.
    AllZonesResults(out, variantNode_, variant.VarData,
                    totals_ ? &totals_->Walk.Result() : nullptr);
    totals_.reset();
    lines_ = std::move(out.lines);
    done_ = true;
    return false;
}

// Moves the lines out, so the report can be taken once; the builder keeps no copy.
ReportLines SummaryReportBuilder::Take() { return std::move(lines_); }

ReportLines WriteSummaryReport(TreeNode *variantNode, const ReportContext &context) {
    SummaryReportBuilder builder(variantNode, context);
    // A zone at a time: the windows repaint between the zones of a large building where the
    // caller lets them.
    while (builder.Add(1))
        PieceOfWorkDone();
    return builder.Take();
}

// Applies the same filter as the builder's loop, so position 0 here is the zone numbered 1 in the
// report. A null variant gives an empty list.
std::vector<std::pair<TData_Zone *, TreeNode *>> CollectReportZones(TreeNode *variantNode) {
    std::vector<std::pair<TData_Zone *, TreeNode *>> zones;
    if (!variantNode)
        return zones;
    for (std::size_t i = 0; i < variantNode->Count(); ++i) {
        TreeNode *zoneNode = variantNode->Item(i);
        TData_Zone *zone = AsZone(NodeElement(zoneNode));
        if (zone && !zone->IsAnyLock())
            zones.emplace_back(zone, zoneNode);
    }
    return zones;
}

// The break goes between lines and not after the last, so two lines give one "\n" and an empty
// report gives an empty string.
std::string ReportPlainText(const ReportLines &lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i].Text;
    }
    return text;
}

} // namespace kv

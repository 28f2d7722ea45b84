/*
 * Turns the results a variant's run left into a text that can be compared line by line with that
 * of another run. The variant's direct children are walked in order, and each unlocked zone writes
 * its figures in full and its series as hashes, one hash per element record. Elements between
 * zones follow at the end. The order in which values enter a hash is part of the result, so
 * reordering the series changes the text even when the figures are the same.
 */
#include "core/run/ExactFigures.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/adjacent/AdjacentElement.h"
#include "core/adjacent/AdjacentRecord.h"
#include "core/base/Calendar.h"
#include "core/base/Numbers.h"
#include "core/ground/GroundRecord.h"
#include "core/inner/InnerRecord.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/TreeNode.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowRecord.h"
#include "core/zone/ZoneElement.h"

namespace kv {

namespace {

// FNV-1a over the significant bytes of each value and the series' length.
class Digest {
public:
    // The length goes in first, so that the split between series counts: {1}, {2, 3} and {1, 2},
    // {3} hold the same values but give different digests.
    void Add(const std::vector<Real> &series) {
        AddBytes(series.size());
        for (Real v : series)
            AddValue(v);
    }
    // A year of irradiance, which holds the hours up to the period's end: the year it stands for,
    // zeros after them, whatever period the run had.
    void AddYear(const std::vector<Real> &year) {
        // An empty series keeps its length of 0 and so stays distinct from a year of zeros; a full
        // year needs no filling up.
        if (year.empty() || year.size() >= std::size_t{HoursPerYear}) {
            Add(year);
            return;
        }
        // The full year's length is hashed instead of the stored one. A series of 100 hours then
        // gives the same digest as a full year with those 100 values and zeros after them.
        AddBytes(std::size_t{HoursPerYear});
        for (Real v : year)
            AddValue(v);
        for (std::size_t h = year.size(); h < std::size_t{HoursPerYear}; ++h)
            AddValue(0);
    }
    // Hashes the value's bytes as they lie in memory, so T must be trivially copyable and without
    // padding. A Real goes through AddValue instead.
    template <class T> void AddBytes(const T &value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            Byte(b);
    }
    std::uint64_t Value() const { return hash; }

private:
    void AddValue(Real v) {
        unsigned char bytes[sizeof(Real)] = {};
        std::memcpy(bytes, &v, sizeof(Real));
        // An 80-bit value leaves padding bytes of no defined content.
        for (std::size_t i = 0; i < 10 && i < sizeof(Real); ++i)
            Byte(bytes[i]);
    }
    // The exclusive or comes before the multiplication, which wraps modulo 2^64 as unsigned
    // arithmetic does. Each byte acts on the state left by those before it, so order matters.
    void Byte(unsigned char b) {
        hash ^= b;
        hash *= 1099511628211ULL;
    }
    std::uint64_t hash = 1469598103934665603ULL;
};

// Text beyond 159 characters is cut off, so strings of open length, such as a zone's name, are
// appended directly. The arguments must match the format's types.
template <class... Args> void Append(std::string &out, const char *format, Args... args) {
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    out += line;
}

void AppendDigest(std::string &out, const char *what, const Digest &d) {
    Append(out, "    %s %016llx\n", what, static_cast<unsigned long long>(d.Value()));
}

void AppendZone(std::string &out, const TData_Zone &zone) {
    const S_Data_Zone &d = zone.ZoneData;
    out += "  exact zone " + zone.NAME + "\n";
    // For an 80-bit extended value, 21 significant digits are enough to tell any two different
    // values apart.
    for (Real v : d.RunResults.Values)
        Append(out, "    %.21Lg\n", v);
    Append(out, "    degree hours %.21Lg, problems %d, steps %d\n",
           d.RunResults.OverTempDegreeHours, static_cast<int>(d.RunResults.ConvergenceProblems),
           static_cast<int>(d.RunResults.Count0));
    // One digest covers all the zone's own series, the real ones first and then the integer
    // values; a difference there shows in a single line.
    Digest zs;
    for (const auto &s : d.ResultSeries.RealSeries)
        zs.Add(s);
    for (std::int32_t v : d.ResultSeries.IntSeries)
        zs.AddBytes(v);
    AppendDigest(out, "zone series", zs);
    for (const S_Var_BT_opak *r : zone.OpakRecords) {
        Digest e;
        for (const auto *s : {&r->FproSeries, &r->QAbsSiSeries, &r->TSurfaceSiSeries,
                              &r->TSurfaceSeSeries, &r->QLayerSeries})
            e.Add(*s);
        // Irradiance goes through AddYear, as its stored length depends on the run's period; the
        // result series above go in with the length they have.
        e.AddYear(r->IrrBeam);
        e.AddYear(r->IrrDiffuse);
        for (const auto &section : r->Sections)
            for (const auto &sub : section.SubLayers) {
                e.Add(sub.TStore);
                // The single temperature is wrapped in a one-element series so that it takes the
                // path of a Real, without its padding bytes.
                e.Add(std::vector<Real>{sub.T});
            }
        AppendDigest(out, "opaque", e);
    }
    for (const S_Var_BT_trans *r : zone.WindowRecords) {
        Digest e;
        for (const auto *s :
             {&r->resFtot, &r->resItrans, &r->resQabs, &r->resTsi, &r->resTse, &r->Ug_h})
            e.Add(*s);
        e.AddYear(r->Idir_h);
        e.AddYear(r->Idif_h);
        for (const auto &s : r->resTnode)
            e.Add(s);
        AppendDigest(out, "window", e);
    }
    for (const S_Var_BT_ErdBT *r : zone.GroundRecords) {
        Digest e;
        for (const auto *s : {&r->QsiSeries, &r->TsiSeries, &r->TsbSeries, &r->QLayerSeries})
            e.Add(*s);
        AppendDigest(out, "ground", e);
    }
    for (const S_Var_BT_InnenBT *r : zone.InnerRecords) {
        Digest e;
        for (const auto *s : {&r->Qabs1, &r->Qabs2, &r->Tsi1, &r->Tsi2, &r->Qlayer})
            e.Add(*s);
        AppendDigest(out, "inner", e);
    }
}

void AppendBetweenZones(std::string &out, const S_ADJ_BT_opak &r) {
    Digest e;
    for (const auto *s :
         {&r.Qabs1, &r.Qabs2, &r.Ts1, &r.Ts2, &r.Qc12, &r.Qc21, &r.QLayer, &r.Qsol, &r.Qto2})
        e.Add(*s);
    AppendDigest(out, "between zones", e);
}

} // namespace

std::string ExactFigures(TVariantData &variant) {
    std::string out;
    TreeNode *node = variant.VariantNode;
    if (!node)
        return out;
    // Set by a direct child of the variant that is a TFolder_adj; without one, the collection
    // after the loop is skipped.
    bool adjacentFolder = false;
    for (std::size_t i = 0; i < node->Count(); ++i) {
        TTreeElement *element = NodeElement(node->Item(i));
        adjacentFolder = adjacentFolder || dynamic_cast<TFolder_adj *>(element);
        const TData_Zone *zone = AsZone(element);
        if (zone && !zone->IsAnyLock())
            AppendZone(out, *zone);
    }
    // The variant's elements between zones once, after its zones.
    if (adjacentFolder)
        for (const TBTadj *e : CollectAdjacentElements(node))
            AppendBetweenZones(out, e->Data);
    return out;
}

} // namespace kv

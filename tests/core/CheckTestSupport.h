#pragma once
#include <string>
#include <vector>

#include "core/check/PlausibilityCheck.h"
#include "core/platform/MessageList.h"
#include "core/variant/VariantElement.h"

// A message list registered for the time of a test, a variant with nothing to report and a zone
// with nothing to report.
struct CheckTestBench {
    kv::MessageList list;
    TVariantData variant;
    std::vector<Real> heating = std::vector<Real>(8760, 20);
    std::vector<Real> cooling = std::vector<Real>(8760, 26);
    ZoneCheckView zone;

    CheckTestBench() {
        kv::SetTreeMessageList(&list);
        variant.NAME = "Variant A";
        // The settings of a new variant, which its check accepts.
        variant.NITER = "4";
        variant.HRE = variant.HRI = "5.5";
        variant.TEMULT = variant.IDIRMULT = variant.IDIFMULT = "1";
        variant.TEADD = variant.IDIRADD = variant.IDIFADD = "0";
        variant.HUMIDITY = "0.0";
        variant.GROUNDREF = "0.2";
        S_Variant_Data &v = variant.VarData;
        v.TeFactor = v.IdirFactor = v.IdifFactor = 1;
        v.IterationCode = 3;
        v.ToleranceRepeats = 3;
        v.StepSeconds = 3600;
        v.EndHour = 8760; // the whole year
        v.Latitude = 50;
        zone.Name = "Zone 1";
        zone.VZ = 100;
        zone.AN = 40;
        zone.GEOSURF = 1;
        zone.CHK_HL = 1;
        zone.CHK_TTH = 1;
        zone.TZH = 20;
        zone.HeatingSetpoint = heating;
        zone.CoolingSetpoint = cooling;
    }
    ~CheckTestBench() { kv::SetTreeMessageList(nullptr); }

    PlausibilityCall Call(int zoneIndex = 0) {
        PlausibilityCall call;
        call.ZoneIndex = zoneIndex;
        call.Variant = &variant;
        call.Zone = &zone;
        return call;
    }
    std::vector<std::string> Texts() const { return list.Texts(); }
    // The counted lines alone (kinds 1 to 3 that begin with a kind word).
    std::vector<std::string> Findings() const {
        std::vector<std::string> out;
        for (const auto &line : list.Lines())
            if (line.text.rfind(" ERROR !", 0) == 0 || line.text.rfind(" WARNING !", 0) == 0 ||
                line.text.rfind(" NOTE !", 0) == 0)
                out.push_back(line.text);
        return out;
    }
};

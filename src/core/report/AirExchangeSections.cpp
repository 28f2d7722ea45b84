/*
 * Writes the infiltration and ventilation parts of a zone's report as tab-separated lines.
 * AirExchangeSections looks up the zone's air exchange element, lets CHOICE pick the infiltration
 * block and then CHOICE_VENT the ventilation block. Schedules go through ScheduleListing, which is
 * given a header and a function for the value columns; the two must agree. Nothing is computed
 * here apart from column numbers, which are printed one higher than stored.
 */
#include <string>

#include "core/airexchange/AirExchangeElement.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/zone/ZoneElement.h"

namespace kv {

namespace {

// Fills the last two columns of AirHeader, the rate and the remark.
std::string AirValue(const TScheduleNumLine &l) {
    return ReportGeneral(l.Value1) + "\t" + l.Remark;
}
// Value2 is printed as it is; whether it is a factor Fx or an inlet temperature is told by the
// header that VentilationBlock chooses from CHK_TIN.
std::string VentValues(const TScheduleNumLine &l) {
    return ReportGeneral(l.Value1) + "\t" + ReportGeneral(l.Value2) + "\t" + l.Remark;
}

const char *const AirHeader = "\t\t\tInfiltration:\tHour\tDay\tWeek\tn [1/h]\tRemarks";

// Shared by ScheduleBlock and DinBlock, so the "*" is explained in the same words under both
// schedules.
std::string NightlyFootnote(const S_Data_Luftw &d) {
    return "\t\t\t* : Increased nightly air change rate will be used when Te < (Tz - " +
           ReportFixed(d.DT1, 8, 1) + " K) and Tz > (Th,z + " + ReportFixed(d.DT2, 8, 1) + " K)";
}

// Two rates: N as the basic one, and N_TEMAX for the time when the ambient temperature lies in its
// range and the zone is warmer than TZ_MIN.
void ControlledBlock(ReportWriter &out, const S_Data_Luftw &d) {
    out.Line("\t\t\tInfiltration:\t" + ReportFixed(d.N, 8, 2) + " [1/h]");
    out.Line("\t\t\tInfiltration:\t" + ReportFixed(d.N_TEMAX, 8, 2) +
             " [1/h]\t (when ambient temperature is within the range of " +
             ReportFixed(d.TE_MIN, 8, 1) + "°C to " + ReportFixed(d.TE_MAX, 8, 1) + "°C");
    std::string tail = "\t\t\t\t\t\t and zone temp. : Tz > " + ReportFixed(d.TZ_MIN, 8, 2) + " °C";
    // Either ending closes the bracket opened before "when ambient temperature"; the checked
    // option adds a third condition first.
    out.Line(tail + (d.CHK_Te_LT_Tz ? "  and ambient temp. Te < zone temp. Tz)" : ")"));
}

void ScheduleBlock(ReportWriter &out, const S_Data_Luftw &d) {
    ScheduleListing(out, AirHeader, d.AirLines, AirValue);
    // The blank line parts the schedule from its footnotes and is left out when neither follows.
    if (d.CHK_addN || d.CHK_addNA)
        out.Line("");
    // Unlike the note in DinBlock, this one also names a lowest ambient temperature, TE_MIN_inc.
    if (d.CHK_addN)
        out.Line("\t\t\t+ : Increased daytime air change rate will be used when Tz > " +
                 ReportFixed(d.TN, 8, 1) + " °C and Tz > Te and  Te > " +
                 ReportFixed(d.TE_MIN_inc, 8, 1) + " °C");
    if (d.CHK_addNA)
        out.Line(NightlyFootnote(d));
}

void AutomaticBlock(ReportWriter &out, const S_Data_Luftw &d) {
    // Wind speed and pressure coefficient matter to forced convection only, so without it neither
    // is listed.
    if (d.CHK_FC) {
        out.Line("\t\t\tAutomatic infiltration: (forced and natural convection)");
        if (d.CHK_WIND)
            out.Line("\t\t\tWind speed:\tData from external data file (column: " +
                     ReportInt(d.COLFILE_WIND + 1) + ")");
        else
            out.Line("\t\t\tWind speed:\t" + ReportFixed(d.V_WIND, 5, 2) + " m/s");
        out.Line("\t\t\tPressure-coeff.:\t" + ReportFixed(d.DCP, 5, 2));
        out.Line("");
    } else {
        out.Line("\t\t\tAutomatic infiltration: (natural convection only)");
    }
    // A bottom hung window has an opening distance besides its width and height; for other windows
    // the line is left out.
    if (d.CHK_INCWIN1) {
        out.Line("\t\t\tWindow-Group 1:\t(bottom hung window)");
        out.Line("\t\t\tOpening distance:\t" + ReportFixed(d.W1B, 5, 2) + " m");
    } else {
        out.Line("\t\t\tWindow-Group 1:");
    }
    out.Line("\t\t\tNo. of openings:\t" + ReportFixed(d.NO1, 5, 0));
    // A width read from the file has no single value to print, so the column is named instead: a
    // stored 2 is shown as column 3.
    if (d.CHK_EXT_W1A)
        out.Line("\t\t\tOpening width:\tData from external data file (column: " +
                 ReportInt(d.COLFILE_W1 + 1) + ")");
    else
        out.Line("\t\t\tOpening width:\t" + ReportFixed(d.W1A, 5, 2) + " m");
    out.Line("\t\t\tOpening height:\t" + ReportFixed(d.H1, 5, 2) + " m");
    // The height difference relates the two groups, so it is listed only along with the second
    // one.
    if (d.CHK_WINGROUP2) {
        out.Line("");
        if (d.CHK_INCWIN2) {
            out.Line("\t\t\tWindow-Group 2:\t(bottom hung window)");
            out.Line("\t\t\tOpening distance:\t" + ReportFixed(d.W2B, 5, 2) + " m");
        } else {
            out.Line("\t\t\tWindow-Group 2:");
        }
        out.Line("\t\t\tNo. of openings:\t" + ReportFixed(d.NO2, 5, 0));
        if (d.CHK_EXT_W2A)
            out.Line("\t\t\tOpening width:\tData from external data file (column: " +
                     ReportInt(d.COLFILE_W2 + 1) + ")");
        else
            out.Line("\t\t\tOpening width: \t" + ReportFixed(d.W2A, 5, 2) + " m");
        out.Line("\t\t\tOpening height: \t" + ReportFixed(d.H2, 5, 2) + " m");
        out.Line("\t\t\tHeight-difference:\t" + ReportFixed(d.DH, 5, 2) +
                 " m (height-difference to window-group 1)");
    }
    // A rate computed from constant inputs only; with a width or the wind from the file there
    // is no single rate to show.
    if (!d.CHK_WIND && !d.CHK_EXT_W1A && !d.CHK_EXT_W2A) {
        out.Line("");
        // The rate is read from the element's stored figures, so it shows what was last put there.
        out.Line("\t\t\tInfiltration:\t" + ReportFixed(d.AiringFigures[AirChangeAiring], 5, 2) +
                 " 1/h");
    }
}

// Zone types other than 1 and 2 get no line on the basic air change, just the heading, the
// schedule and its notes.
void DinBlock(ReportWriter &out, const S_Data_Luftw &d, const S_Data_Zone &z) {
    out.Line("\t\t\tInfiltration settings according to DIN 4108-2");
    if (z.ZONE_TYPE == 1)
        out.Line("\t\t\tResidential zone:\tBasic air change: n = 0.5 [1/h] (from 00:00 - 24:00)");
    if (z.ZONE_TYPE == 2) {
        // The rates are fixed texts; the volume and area printed below let the reader work out the
        // formula. With AN = 50 m² and V = 150 m³ the daytime rate is 4 * 50 / 150 = 1.33 1/h.
        out.Line("\t\t\tNon-residential zone:\tBasic air change: n = 4 * AN/V (from 07:00 - "
                 "18:00)");
        out.Line("\t\t\t\t\t\tBasic air change: n = 0.24 [1/h] (from 18:00 - 07:00)");
        out.Line("\t\t\t\t\t\tNet zone volume V = " + ReportFixed(z.VZ, 10, 2) + " m³");
        out.Line("\t\t\t\t\t\tEffective area AN = " + ReportFixed(z.AN, 10, 2) + " m²");
    }
    out.Line("");
    ScheduleListing(out, AirHeader, d.AirLines, AirValue);
    if (d.CHK_addN || d.CHK_addNA)
        out.Line("");
    if (d.CHK_addN)
        out.Line("\t\t\t+ : Increased daytime air change rate will be used when Tz > " +
                 ReportFixed(d.TN, 8, 1) + " °C and Tz > Te");
    if (d.CHK_addNA)
        out.Line(NightlyFootnote(d));
}

// For example, Fx = 0.5, Te = 10 and Tx = 15 give Tin = 0.5 * 10 + 15 = 20 °C. With
// factorInSchedule set, Fx varies by schedule line, so the text points there instead of printing
// the single FX.
void InletFunction(ReportWriter &out, const S_Data_Luftw &d, bool factorInSchedule) {
    out.Line("\t\t\tInlet temperature Tin = function of ambient temperature Te:\tTin = Fx * Te + "
             "Tx");
    if (factorInSchedule)
        out.Line("\t\t\t- Reduction factor Fx (see schedule)");
    else
        out.Line("\t\t\t- Reduction factor Fx = " + ReportFixed(d.FX, 8, 2) + " [-]");
    out.Line("\t\t\t- Base-temperature Tx = " + ReportFixed(d.TX, 8, 2) + " [°C]");
    out.Line("");
    out.Line("\t\t\t- Min. inlet-temperature Tin,min= " + ReportFixed(d.TIN_MIN, 8, 2) + " [°C]");
    out.Line("\t\t\t- Max. inlet-temperature Tin,max= " + ReportFixed(d.TIN_MAX, 8, 2) + " [°C]");
}

// CHOICE_VENT picks constant rate, schedule or data file; in each, CHK_TIN replaces the given
// inlet temperature by a function of the ambient one. An unknown choice writes nothing below the
// title.
void VentilationBlock(ReportWriter &out, const S_Data_Luftw &d) {
    switch (d.CHOICE_VENT) {
    case 1:
        out.Line("\t\t\tConst. ventilation:\t" + ReportFixed(d.V, 8, 2) + " [1/h]");
        out.Line("");
        if (d.CHK_TIN)
            InletFunction(out, d, false);
        else
            out.Line("\t\t\tInlet temperature:\t" + ReportFixed(d.TIN, 8, 2) + " [°C]");
        break;
    case 2:
        // The header changes with CHK_TIN because the same Value2 column then holds the factor
        // instead of the temperature.
        ScheduleListing(out,
                        d.CHK_TIN
                            ? "\t\t\tVentilation:\tHour\tDay\tWeek\tv [1/h]\tFx [°C]\tRemarks"
                            : "\t\t\tVentilation:\tHour\tDay\tWeek\tv [1/h]\tTin [°C]\tRemarks",
                        d.VentLines, VentValues);
        if (d.CHK_TIN) {
            out.Line("");
            InletFunction(out, d, true);
        }
        break;
    case 3:
        out.Line("\t\t\tVentilation data from external data file (column: " +
                 ReportInt(d.COLFILE_VENT + 1) + ")");
        // The rate still comes from the file here, but the inlet temperature follows the function
        // with the constant FX, so no column is named for it.
        if (d.CHK_TIN) {
            out.Line("");
            InletFunction(out, d, false);
        } else {
            out.Line("\t\t\tInlet-temperature from external data file (column: " +
                     ReportInt(d.COLFILE_TIN + 1) + ")");
        }
        break;
    default:
        break;
    }
}

} // namespace

// The zone's own data is needed for the DIN block only; everything else comes from the element
// found below zoneNode.
void AirExchangeSections(ReportWriter &out, const TData_Zone &zone, TreeNode *zoneNode) {
    const TData_Luftw *element = FindLuftwData(zoneNode);
    SectionTitle(out, "\t\tINFILTRATON:");
    // A zone always holds its air exchange; a damaged tree without one gets the title only.
    if (!element) {
        out.Line("");
        return;
    }
    const S_Data_Luftw &d = element->Data;
    switch (d.CHOICE) {
    case 0:
        // A constant rate of exactly 0 is reported as not defined rather than as a rate.
        out.Line(d.N == 0 ? std::string("\t\t\tnot defined!")
                          : "\t\t\tConstant infiltration:\t" + ReportFixed(d.N, 8, 2) + " [1/h]");
        break;
    case 1:
        ControlledBlock(out, d);
        break;
    case 2:
        ScheduleBlock(out, d);
        break;
    case 3:
        out.Line("\t\t\tInfiltration rate from external data file (column: " +
                 ReportInt(d.COLFILE + 1) + ")");
        break;
    case 4:
        AutomaticBlock(out, d);
        break;
    case 5:
        DinBlock(out, d, zone.ZoneData);
        break;
    default:
        break;
    }
    out.Line("");
    // Below 1 there is no ventilation, and the section is left out together with its title.
    if (d.CHOICE_VENT >= 1) {
        SectionTitle(out, "\t\tVENTILATION:");
        VentilationBlock(out, d);
        out.Line("");
    }
}

} // namespace kv

// The air-exchange element: its keyword table, block, schedule lines, checks and conversion.
#include "core/airexchange/AirExchangeElement.h"

#include "core/base/ScheduleReader.h"
#include "core/platform/InputChecks.h"
#include "core/tree/NodeTypes.h"

namespace {

// clang-format off
const ZoneLoadRowText LuftwRows[] = {
    {"NAME", "Bez.", KW_TEXT, "Infiltration = ON / Ventilation = OFF", "?", "?", 1}, // 0
    {"SELECT", "Sel.", KW_SELECTINDEX, "0", "0", "12", 0},
    {"CHOICE", "Infiltration - Choice air change", KW_LISTINDEX, "0", "0", "5", 4},
    {"N", "Infiltration - Air change rate <n>", KW_REAL, "0.6", "0.0", "1000.0", 1},
    {"N_TEMAX", "Infiltration - Controlled air change <n*>", KW_REAL, "2.0", "0.0", "1000.0", 1},
    {"TE_MAX", "Infiltration - Max. ambient-temperature <Te,max>", KW_REAL, "20.0", "-100.0", "100.0", 1}, // 5
    {"TE_MIN", "Infiltration - Min. ambient-temperature <Te,min>", KW_REAL, "10.0", "-100.0", "100.0", 1},
    {"TZ_MIN", "Infiltration - Min. zone-temperature <Tz,min>", KW_REAL, "20.0", "-100.0", "100.0", 1},
    {"CHK_Te_LT_Tz", "Infiltration - Check Box Te < Tz", KW_BOOL, "0", "0", "1", 2},
    {"COLFILE", "Infiltration - Column external file", KW_LISTINDEX, "0", "-1", "50", 5},
    {"CHK_FC", "Infiltration - Selection forced convection", KW_BOOL, "1", "0", "1", 2}, // 10
    {"CHK_WIND", "Infiltration - Selection wind speed", KW_BOOL, "0", "0", "1", 2},
    {"COLFILE_WIND", "Infiltration - Column external file v-wind", KW_LISTINDEX, "0", "-1", "50", 5},
    {"V_WIND", "Infiltration - Wind speed <v>", KW_REAL, "1.0", "0.0", "20.0", 1},
    {"CHK_AUTOCP", "Infiltration - Selection auto CP", KW_BOOL, "0", "0", "1", 2},
    {"DCP", "Infiltration - Pressure difference <dcp>", KW_REAL, "0.3", "0.0", "10.0", 1}, // 15
    {"H", "Infiltration - Height of building <H>", KW_REAL, "10.0", "1.0", "1000.0", 1},
    {"L", "Infiltration - Length of building <L>", KW_REAL, "15.0", "1.0", "1000.0", 1},
    {"W", "Infiltration - Width of building <W>", KW_REAL, "10.0", "1.0", "1000.0", 1},
    {"CHK_OPEN_AB", "Infiltration - Openings in A - B", KW_BOOL, "1", "0", "1", 2},
    {"CHK_OPEN_CD", "Infiltration - Openings in C - D", KW_BOOL, "0", "0", "1", 2}, // 20
    {"CHK_WindA", "Infiltration - Wind on facade A", KW_BOOL, "1", "0", "1", 2},
    {"CHK_WindC", "Infiltration - Wind on facade C", KW_BOOL, "0", "0", "1", 2},
    {"DT", "Infiltration - Temp.-diff. zone-outside <dT>", KW_REAL, "4.0", "0.0", "100.0", 1},
    {"NO1", "Infiltration - Window-Group 1: No. openings <No.>", KW_REAL, "1", "1", "100", 1},
    {"CHK_EXT_W1A", "Infiltration - Selection ext. File W1a", KW_BOOL, "0", "0", "1", 2}, // 25
    {"COLFILE_W1", "Infiltration - Column external file W1", KW_LISTINDEX, "0", "-1", "50", 5},
    {"W1A", "Infiltration - Window-Group 1: Width <W>", KW_REAL, "1.0", "0.0", "100.0", 1},
    {"CHK_INCWIN1", "Infiltration - Selection incline window 1", KW_BOOL, "0", "0", "1", 2},
    {"W1B", "Infiltration - Window-Group 1: Opening width <w>", KW_REAL, "0.2", "0.0", "100.0", 1},
    {"H1", "Infiltration - Window-Group 1: Height <H>", KW_REAL, "1.0", "0.0", "100.0", 1}, // 30
    {"CHK_WINGROUP2", "Infiltration - Selection window group 2", KW_BOOL, "0", "0", "1", 2},
    {"NO2", "Infiltration - Window-Group 2: No. openings <No.>", KW_REAL, "1", "1", "100", 1},
    {"CHK_EXT_W2A", "Infiltration - Selection ext. File W2a", KW_BOOL, "0", "0", "1", 2},
    {"COLFILE_W2", "Infiltration - Column external file W2", KW_LISTINDEX, "0", "-1", "50", 5},
    {"W2A", "Infiltration - Window-Group 2: Width <W>", KW_REAL, "1.0", "0.0", "100.0", 1}, // 35
    {"CHK_INCWIN1", "Infiltration - Selection incline window 2", KW_BOOL, "0", "0", "1", 2},
    {"W2B", "Infiltration - Window-Group 2: Opening width <w>", KW_REAL, "0.2", "0.0", "100.0", 1},
    {"H2", "Infiltration - Window-Group 2: Height <H>", KW_REAL, "1.0", "0.0", "100.0", 1},
    {"DH", "Infiltration - Level diff. to Window-Group 1 <dH>", KW_REAL, "0.0", "0.0", "100.0", 1},
    {"CHOICE_VENT", "Ventilation - Choice ventilation", KW_LISTINDEX, "0", "0", "3", 4}, // 40
    {"CHK_TIN", "Ventilation - Selection Tin", KW_BOOL, "0", "0", "1", 2},
    {"V", "Ventilation - Ventilation rate <vent>", KW_REAL, "1.0", "0", "1000.0", 1},
    {"TIN", "Ventilation - Inlettemp. ventilation <Tin>", KW_REAL, "20.0", "-100.0", "1000.0", 1},
    {"HIN", "Ventilation - Relative humidity <Hin>", KW_REAL, "0.0", "0.0", "999999.9", 1},
    {"FX", "Ventilation - Reduction factor <Fx>", KW_REAL, "1.0", "0.0", "1.0", 1}, // 45
    {"TX", "Ventilation - Base-temperature <Tx>", KW_REAL, "0.0", "-100.0", "100.0", 1},
    {"TIN_MAX", "Ventilation - Max. inlet-temperature <Tin,max>", KW_REAL, "30.0", "-100.0", "100.0", 1},
    {"TIN_MIN", "Ventilation - Min. inlet-temperature <Tin,min>", KW_REAL, "20.0", "-100.0", "100.0", 1},
    {"COLFILE_VENT", "Ventilation - Col. ext. file ventilation", KW_LISTINDEX, "0", "-1", "50", 5},
    {"COLFILE_TIN", "Ventilation - Col. ext. file inlet-temp.", KW_LISTINDEX, "0", "-1", "50", 5}, // 50
    {"COLFILE_Hin", "Ventilation - Col. ext. file relative humidity", KW_LISTINDEX, "0", "-1", "50", 5},
    {"CHK_addN", "Infiltration - Chk. additional daytime air change", KW_BOOL, "0", "0", "1", 2},
    {"CHK_addNA", "Infiltration - Chk. additional nightly air change", KW_BOOL, "0", "0", "1", 2},
    {"TN", "Infiltration - Set-temp. daytime air change <Tn>", KW_REAL, "23.0", "0.0", "100.0", 1},
    {"TE_MIN_inc", "Infiltration - Min. ambient-temperature <Te,min>", KW_REAL, "-20.0", "-100.0", "100.0", 1}, // 55
    {"DT1", "Infiltration - Temp.-difference <dT1>", KW_REAL, "0.0", "-100.0", "100.0", 1},
    {"DT2", "Infiltration - Temp.-difference <dT2>", KW_REAL, "0.0", "-100.0", "100.0", 1},
    {"CHK_INF_DIN4108", "not used", KW_BOOL, "0", "0", "1", 2},
};
// clang-format on
static_assert(std::size(LuftwRows) == 59);

// The fixed wording of this kind of element. The shared zone-load code gets it through Texts(), so
// one constant serves all air-exchange elements.
const ZoneLoadKindTexts LuftwTexts{NT_Infiltration,
                                   "NODE_INFILTRATION",
                                   "Infiltration / Ventilation",
                                   11,
                                   "Infiltration/Ventilation",
                                   "WARNING !\tInfiltration/Ventilation: Data not undertaken from "
                                   "Form:\r\n",
                                   false,
                                   "TForm_Luftw",
                                   "Only 3 Infiltration-Forms can be open at the same time  \n\rClose a form."};

// Ties a table row to the two places its value lives in: the member as typed and its numeric
// counterpart in the record. An empty numeric target, as for NAME, leaves the row with its text
// only.
void Bind(TKeywordDescr &row, KwTextTarget text, KwNumTarget num) {
    row.textTarget = text;
    row.numTarget = num;
}

} // namespace

const ZoneLoadKindTexts &TData_Luftw::Texts() const { return LuftwTexts; }

// The copy constructor duplicates the typed members, both line lists and the whole record,
// including hourly series that are already filled, so a clone of a prepared element carries
// several year-long vectors.
std::unique_ptr<TZoneLoadElement> TData_Luftw::Clone() const {
    return std::make_unique<TData_Luftw>(*this);
}

// One table serves all elements of this kind: each call points its rows at the members of the
// element it is called on. The returned reference therefore describes the element that asked last.
// Finish with it before calling this on another element, and do not let calls overlap in several
// threads.
std::vector<TKeywordDescr> &TData_Luftw::BoundTable() {
    // Built from LuftwRows on the first call only; later calls change nothing but the targets.
    static std::vector<TKeywordDescr> table = BuildZoneLoadTable(LuftwRows, std::size(LuftwRows));
    S_Data_Luftw &d = Data;
    // The index ties a binding to its row, not the key, so the sequence below has to match
    // LuftwRows line for line. A row inserted there needs its Bind at the same place, otherwise
    // the rows after it write into their neighbours' members. The static_assert counts the rows
    // but cannot notice a wrong order.
    std::size_t i = 0;
    // In table order; both CHK_INCWIN1 rows land by their position.
    Bind(table[i++], &NAME, {});
    Bind(table[i++], &SELECT, &d.SELECT);
    Bind(table[i++], &CHOICE, &d.CHOICE);
    // A typical number: the text member keeps what was typed, such as "0.6", and the record's Real
    // receives the value on conversion. Choices and ticks are integers on both sides.
    Bind(table[i++], &N, &d.N);
    Bind(table[i++], &N_TEMAX, &d.N_TEMAX);
    Bind(table[i++], &TE_MAX, &d.TE_MAX);
    Bind(table[i++], &TE_MIN, &d.TE_MIN);
    Bind(table[i++], &TZ_MIN, &d.TZ_MIN);
    Bind(table[i++], &CHK_Te_LT_Tz, &d.CHK_Te_LT_Tz);
    Bind(table[i++], &COLFILE, &d.COLFILE);
    Bind(table[i++], &CHK_FC, &d.CHK_FC);
    Bind(table[i++], &CHK_WIND, &d.CHK_WIND);
    Bind(table[i++], &COLFILE_WIND, &d.COLFILE_WIND);
    Bind(table[i++], &V_WIND, &d.V_WIND);
    Bind(table[i++], &CHK_AUTOCP, &d.CHK_AUTOCP);
    Bind(table[i++], &DCP, &d.DCP);
    Bind(table[i++], &H, &d.H);
    Bind(table[i++], &L, &d.L);
    Bind(table[i++], &W, &d.W);
    Bind(table[i++], &CHK_OPEN_AB, &d.CHK_OPEN_AB);
    Bind(table[i++], &CHK_OPEN_CD, &d.CHK_OPEN_CD);
    Bind(table[i++], &CHK_WindA, &d.CHK_WindA);
    Bind(table[i++], &CHK_WindC, &d.CHK_WindC);
    Bind(table[i++], &DT, &d.DT);
    Bind(table[i++], &NO1, &d.NO1);
    Bind(table[i++], &CHK_EXT_W1A, &d.CHK_EXT_W1A);
    Bind(table[i++], &COLFILE_W1, &d.COLFILE_W1);
    Bind(table[i++], &W1A, &d.W1A);
    Bind(table[i++], &CHK_INCWIN1, &d.CHK_INCWIN1);
    Bind(table[i++], &W1B, &d.W1B);
    Bind(table[i++], &H1, &d.H1);
    Bind(table[i++], &CHK_WINGROUP2, &d.CHK_WINGROUP2);
    Bind(table[i++], &NO2, &d.NO2);
    Bind(table[i++], &CHK_EXT_W2A, &d.CHK_EXT_W2A);
    Bind(table[i++], &COLFILE_W2, &d.COLFILE_W2);
    Bind(table[i++], &W2A, &d.W2A);
    // Row 36 carries the same key as row 28, and only its position sends it to window group 2. A
    // search of the table by key could not tell the two ticks apart.
    Bind(table[i++], &CHK_INCWIN2, &d.CHK_INCWIN2);
    Bind(table[i++], &W2B, &d.W2B);
    Bind(table[i++], &H2, &d.H2);
    Bind(table[i++], &DH, &d.DH);
    Bind(table[i++], &CHOICE_VENT, &d.CHOICE_VENT);
    Bind(table[i++], &CHK_TIN, &d.CHK_TIN);
    Bind(table[i++], &V, &d.V);
    Bind(table[i++], &TIN, &d.TIN);
    Bind(table[i++], &HIN, &d.HIN);
    Bind(table[i++], &FX, &d.FX);
    Bind(table[i++], &TX, &d.TX);
    Bind(table[i++], &TIN_MAX, &d.TIN_MAX);
    Bind(table[i++], &TIN_MIN, &d.TIN_MIN);
    Bind(table[i++], &COLFILE_VENT, &d.COLFILE_VENT);
    Bind(table[i++], &COLFILE_TIN, &d.COLFILE_TIN);
    Bind(table[i++], &COLFILE_Hin, &d.COLFILE_Hin);
    Bind(table[i++], &CHK_addN, &d.CHK_addN);
    Bind(table[i++], &CHK_addNA, &d.CHK_addNA);
    Bind(table[i++], &TN, &d.TN);
    Bind(table[i++], &TE_MIN_inc, &d.TE_MIN_inc);
    Bind(table[i++], &DT1, &d.DT1);
    Bind(table[i++], &DT2, &d.DT2);
    // The last of the 59 bindings, at index 58. One more without a further row in LuftwRows would
    // reach past the end of the table.
    Bind(table[i++], &CHK_INF_DIN4108, &d.CHK_INF_DIN4108);
    return table;
}

// The keywords and shapes have to stay the same as in ReadLines, or a written block cannot be read
// back. An infiltration line has one value before its remark, a ventilation line two. The texts
// are written as typed, not the converted numbers.
void TData_Luftw::WriteLines(TTextList &list, const std::string &indent) const {
    WriteZoneLoadScheduleLines("TTair", AirLineShape, AirLineTexts, list, indent);
    WriteZoneLoadScheduleLines("TTvent", VentLineShape, VentLineTexts, list, indent);
}

// Each default line spans hours 1 to 24, days 1 to 7 and weeks 1 to 53, thus the whole year, with
// an air change of 0. The ventilation line ends in one more 0.0 because it also carries the inlet
// temperature.
void TData_Luftw::WriteDefaultLines(TTextList &list, const std::string &indent) const {
    list.push_back(indent + "    // Par:    ");
    list.push_back(indent + "    TTair  = 1,   24,   1,   7,   1,   53,   0.0, ");
    list.push_back(indent + "    TTvent = 1,   24,   1,   7,   1,   53,   0.0,   0.0, ");
}

// Fills only the typed line texts; the numeric lines in the record follow with the next
// conversion.
void TData_Luftw::ReadLines() {
    ReadZoneLoadScheduleLines("TTair", AirLineShape, AirLineTexts, "Infiltration/Ventilation",
                              NAME);
    ReadZoneLoadScheduleLines("TTvent", VentLineShape, VentLineTexts, "Infiltration/Ventilation",
                              NAME);
}

// Infiltration lines have a single value, so the label for a second one is null and the two limits
// behind it stay 0. The limits -10000 and 10000 belong to the air change.
void CheckAirSchedule(TData_Luftw &e, bool &valid, TTextList &messages) {
    static const ZoneLoadScheduleCheck check{
        "Error Schedule Infiltration:  No Line(s) defined!\n\r",
        "Schedule Infiltration: Line ",
        "Schedule Infiltration <HOUR>: \n\rSecond value must be greater than first value!",
        "Schedule Infiltration <DAY>: \n\rSecond value must be greater than first value!",
        "Schedule Infiltration <WEEK>: \n\rSecond value must be greater than first value!",
        " : Infiltration",
        -10000,
        10000,
        nullptr,
        0,
        0};
    CheckZoneLoadSchedule(e.AirLineTexts, check, valid, messages);
}

// Unlike infiltration, both values of a line have a label and limits here: -10000 to 10000 for the
// rate and -100 to 100 for the second value. That second range has to serve for an inlet
// temperature and, with CHK_TIN, for a factor of the outdoor temperature.
void CheckVentSchedule(TData_Luftw &e, bool &valid, TTextList &messages) {
    static const ZoneLoadScheduleCheck check{
        "Error Schedule Ventilation:  No Line(s) defined!\n\r",
        "Schedule Ventilation: Line ",
        "Schedule Ventilation <HOUR>: \n\rSecond value must be greater than first value!",
        "Schedule Ventilation <DAY>: \n\rSecond value must be greater than first value!",
        "Schedule Ventilation <WEEK>: \n\rSecond value must be greater than first value!",
        " : Ventilation",
        -10000,
        10000,
        " : Ventilation inlet-temperature",
        -100,
        100};
    CheckZoneLoadSchedule(e.VentLineTexts, check, valid, messages);
}

// A schedule is checked only while its own choice is 2, so an empty list does no harm to an
// element with a constant rate. The two choices are independent: CHOICE = 2 with CHOICE_VENT = 0
// checks the infiltration lines alone, and with both at 2 the infiltration check comes first and
// shares the flag and the message list with the other.
void TData_Luftw::CheckLines(bool &valid, TTextList &messages) {
    // Reads the choice as typed, not Data.CHOICE, which still holds the value of the previous
    // conversion.
    if (CHOICE == 2)
        CheckAirSchedule(*this, valid, messages);
    if (CHOICE_VENT == 2)
        CheckVentSchedule(*this, valid, messages);
}

// Brings the whole record up to date with the typed inputs. Both line lists are converted whatever
// the choices are, and each result replaces the former lines instead of adding to them. The hourly
// series are left alone; they come from Prepare.
void ConvertLuftwData(TData_Luftw &e) {
    // BoundTable has to be called here, directly for the conversion, because the shared table may
    // still point at another element.
    ConvertTableRows(ZoneLoadIO(), e.BoundTable());
    e.Data.AirLines = ConvertZoneLoadSchedule(e.AirLineTexts, AirLineShape);
    e.Data.VentLines = ConvertZoneLoadSchedule(e.VentLineTexts, VentLineShape);
}

void TData_Luftw::Convert() { ConvertLuftwData(*this); }

// Works on the numeric record alone, so Convert has to run first after a change to the typed
// inputs; otherwise the series are calculated from the old numbers.
void TData_Luftw::Prepare(TVariantData *variant, kv::TreeNode *node) {
    // The hourly series are wanted by an open editor and by a run's preparation.
    CalculateLuftw(Data, variant, node, Editor || ZoneLoadPreparesHourlyAgain());
}

// Covers the eight Real series and the two hourly counters. A new hourly input of the record has
// to be added both here and in HoldsHourly, or the two disagree on what a full year is.
// ExtraAirFlags and AiringFigures are not hourly inputs and keep their contents.
void ResetHourly(S_Data_Luftw &d, bool year) {
    ResetHourlySeries(year, d.HourlyAirChange, d.HourlyVentRate, d.HourlyInletTemp,
                      d.HourlyInletHumidity, d.HourlyExtraAirChange, d.HourlyWidth1,
                      d.HourlyWidth2, d.HourlyWindSpeed, d.DayAirCount, d.NightAirCount);
}

// Looks at the lengths only, so a year of zeros from ResetHourly counts as held just like a
// calculated one. A single series that is empty or of another length makes the answer false.
bool HoldsHourly(const S_Data_Luftw &d) {
    for (const auto *v : {&d.HourlyAirChange, &d.HourlyVentRate, &d.HourlyInletTemp,
                          &d.HourlyInletHumidity, &d.HourlyExtraAirChange, &d.HourlyWidth1,
                          &d.HourlyWidth2, &d.HourlyWindSpeed})
        if (v->size() != HoursPerYear)
            return false;
    // The two counters are tested apart because they hold integers, and the pointer list above can
    // take only one vector type.
    return d.DayAirCount.size() == HoursPerYear && d.NightAirCount.size() == HoursPerYear;
}

// The leading :: is needed: inside the class the member of the same name hides the free function,
// and the call with two arguments would not compile.
void TData_Luftw::ResetHourly(bool year) { ::ResetHourly(Data, year); }

bool TData_Luftw::HoldsHourly() const { return ::HoldsHourly(Data); }

// Uses only the variant of the request; the node is the element's own.
void TData_Luftw::Refresh(TServiceRequest &request) {
    TakeOverOldDinTick(request.Variant, pTreeNode);
}

// The template argument makes the shared search look for this kind of element among the zone's
// children.
TData_Luftw *FindLuftwData(kv::TreeNode *zoneNode) { return FindZoneChild<TData_Luftw>(zoneNode); }

// The new element is handed over as a unique_ptr, so ownership leaves this function, and the
// shared loader reaches the table and the schedule lines of this kind through the virtual methods
// of TZoneLoadElement.
void LoadLuftwNode() { LoadZoneLoadNode(std::make_unique<TData_Luftw>()); }

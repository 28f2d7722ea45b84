// Tables, blocks, lines, checks and conversion of the internal gains, humidity sources and
// thermal bridges.
#include "core/zoneloads/ZoneLoadElements.h"

#include "core/base/Expression.h"
#include "core/base/FieldText.h"
#include "core/base/Numbers.h"
#include "core/base/ScheduleReader.h"
#include "core/base/Text.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"
#include "core/tree/ReaderError.h"

namespace {

// Connects a table row with the element's text member and the record's numeric member. An empty
// number target, as NAME has, means that the row's text has no numeric counterpart.
void Bind(TKeywordDescr &row, KwTextTarget text, KwNumTarget num) {
    row.textTarget = text;
    row.numTarget = num;
}

// clang-format off
const ZoneLoadRowText IGainRows[] = {
    {"NAME", "Bez.", KW_TEXT, "Internal Gains OFF", "", "", 1},
    {"SELECT", "Sel.", KW_SELECTINDEX, "0", "0", "12", 0},
    {"CHOICE", "Choice", KW_LISTINDEX, "0", "0", "3", 4},
    {"IGAIN", "Convective gains <Qint,conv>", KW_REAL, "0.0", "-1000000000", "1000000000", 1},
    {"IGAIN", "Radiative gains <Qint,rad>", KW_REAL, "0.0", "-1000000000", "1000000000", 1},
    {"COLFILE", "Col. ext. file convective gains", KW_LISTINDEX, "0", "-1", "50", 5},
    {"COLFILE", "Col. ext. file radiative gains", KW_LISTINDEX, "0", "-1", "50", 5},
    {"COLFILE", "Col. ext. file operating hours", KW_LISTINDEX, "0", "-1", "50", 5},
    {"CHK_SIMPLE", "Not used", KW_BOOL, "0", "0", "1", 2},
};
// BoundTable connects these rows by position, not by key, so a row added, removed or moved here
// needs the same change in the indexes there.
const ZoneLoadRowText HumidRows[] = {
    {"NAME", "Bez.", KW_TEXT, "Humidity = OFF", "", "", 1},
    {"SELECT", "Sel.", KW_SELECTINDEX, "0", "0", "12", 0},
    {"CHOICE", "Choice", KW_LISTINDEX, "0", "0", "3", 4},
    {"HUMID", "Fixed humidity", KW_REAL, "0.0", "0", "100000", 1},
    {"COLFILE", "Col. ext. file humidity", KW_LISTINDEX, "0", "-1", "50", 5},
};
// Besides the Bind calls, the expression flag for A_USER depends on position here: it is set on
// index 5.
const ZoneLoadRowText WBRows[] = {
    {"NAME", "Name", KW_TEXT, "Thermal Bridges", "", "", 1},
    {"SELECT", "Sel.", KW_SELECTINDEX, "0", "0", "12", 0},
    {"CHOICE", "Choice", KW_LISTINDEX, "0", "0", "1", 4},
    {"CHK_A", "Chk. Area", KW_BOOL, "0", "0", "1", 2},
    {"A", "Heat transferring perimeter area <A>", KW_REAL, "0.0", "0.0", "1000000.0", 1},
    {"A_USER", "User heat transferring perimeter area", KW_REAL, "0.0", "0.0", "1000000.0", 1},
    {"UTB", "Thermal bridge correction factor <dUtb>", KW_REAL, "0.0", "-10.0", "10.0", 1},
};
// clang-format on

const ZoneLoadKindTexts IGainTexts{
    NT_IGain, "NODE_IGain",     "Internal Gains",
    12,       "Internal gains", "WARNING:\tInternal gains: Data not accepted:\r\n",
    true,     "TForm_IGain",
    "Only 3 Internal-Gain-Forms may be open at the same time  \n\rClose a form."};
const ZoneLoadKindTexts HumidTexts{
    NT_Humid, "NODE_Humid",        "Humidity",
    18,       "Internal humidity", "WARNING !\tInternal humidity: Data not accepted:\r\n",
    true,     "TForm_Humid",
    "Only 3 Humidity-Forms may be open at the same time  \n\rClose a form."};
const ZoneLoadKindTexts WBTexts{NT_ThermalBridges,
                                "NODE_TB",
                                "Thermal Bridges",
                                10,
                                "Thermal Bridges",
                                "WARNING:\t<Thermal Bridges> : Data not accepted:\r\n",
                                false,
                                "TForm_WB",
                                "Only 3 Forms of this type may be open at the same time  \n\rClose a form."};

// These keys serve reading, and for gains and humidity the writing of lines too. The default lines
// and the bridge writer spell their key out, so a changed key must be changed there as well.
const char *const IGainLineKey = "TT";
const char *const HumidLineKey = "TThumid";
const char *const WBLineKey = "TB";

} // namespace

// ---------------------------------------------------------------------------------------------
// Internal gains

const ZoneLoadKindTexts &TData_IGain::Texts() const { return IGainTexts; }

// The copy takes the typed texts, the lines and the converted record along. The bound table is not
// part of an element, so the clone has to call BoundTable itself before its fields can be reached
// through it.
std::unique_ptr<TZoneLoadElement> TData_IGain::Clone() const {
    return std::make_unique<TData_IGain>(*this);
}

// The rows are built once and shared by all gains elements; each call points them at this one. The
// returned reference therefore serves this element only until another gains element calls
// BoundTable, and must not be kept across such a call. Two elements cannot be worked on through
// the table at the same time.
std::vector<TKeywordDescr> &TData_IGain::BoundTable() {
    static std::vector<TKeywordDescr> table = BuildZoneLoadTable(IGainRows, std::size(IGainRows));
    Bind(table[0], &NAME, {});
    Bind(table[1], &SELECT, &Data.SELECT);
    Bind(table[2], &CHOICE, &Data.CHOICE);
    Bind(table[3], &GainConvective, &Data.GainConvective);
    Bind(table[4], &GainRadiative, &Data.GainRadiative);
    Bind(table[5], &ColConvective, &Data.ColConvective);
    Bind(table[6], &ColRadiative, &Data.ColRadiative);
    Bind(table[7], &ColOperating, &Data.ColOperating);
    Bind(table[8], &CHK_SIMPLE, &Data.CHK_SIMPLE);
    return table;
}

// Writing, reading and converting name the same shape, two values and a remark. Changing it in one
// place alone would make the fields of a line land in the wrong members.
void TData_IGain::WriteLines(TTextList &list, const std::string &indent) const {
    WriteZoneLoadScheduleLines(IGainLineKey, ScheduleTwoValuesRemark, Lines, list, indent);
}

void TData_IGain::WriteDefaultLines(TTextList &list, const std::string &indent) const {
    list.push_back(indent + "    // Par:    ");
    // Six bounds, the convective and the radiative gain, and after the last comma the empty
    // remark.
    list.push_back(indent + "    TT = 1,   24,   1,   7,   1,   53,   0.0,   0.0, ");
}

void TData_IGain::ReadLines() {
    ReadZoneLoadScheduleLines(IGainLineKey, ScheduleTwoValuesRemark, Lines, "Internal gains", NAME);
}

// The lines matter only for choice 1, the schedule. Under another choice they stay in the element
// unchecked, so leftover lines cannot make a constant gain invalid.
void TData_IGain::CheckLines(bool &valid, TTextList &messages) {
    if (CHOICE != 1)
        return;
    // The limits of both gains equal those of the two IGAIN rows in the table, so a gain is held
    // to the same range whether typed as a constant or in a line. Keep the two places together.
    static const ZoneLoadScheduleCheck check{
        nullptr,
        "Schedule-Line ",
        "Schedule Internal Gains:  <HOUR>: \n\rSecond value must be greater than first value!",
        "Schedule Internal Gains:  <DAY>: \n\rSecond value must be greater than first value!",
        "Schedule Internal Gains: <WEEK>: \n\rSecond value must be greater than first value!",
        " : Convective Gain",
        -1000000000,
        1000000000,
        " : Radiative Gain",
        -1000000000,
        1000000000};
    CheckZoneLoadSchedule(Lines, check, valid, messages);
}

// BoundTable is called right here so that the numeric targets are those of this element's record.
// The schedule lines are converted whatever the choice, including lines that CheckLines passed
// over.
void TData_IGain::Convert() {
    ConvertTableRows(ZoneLoadIO(), BoundTable());
    Data.Lines = ConvertZoneLoadSchedule(Lines, ScheduleTwoValuesRemark);
}

// Works on the record, not on the typed texts, so Convert has to come first for edits to count.
void TData_IGain::Prepare(TVariantData *variant, kv::TreeNode *node) {
    CalculateIGain(Data, variant, node);
}

void ResetHourly(S_Data_IGain &d, bool year) {
    ResetHourlySeries(year, d.HourlyConvective, d.HourlyRadiative);
}

// A full year in one series is not enough: both are needed before a reader may index them by hour.
// ResetHourly changes the two together.
bool HoldsHourly(const S_Data_IGain &d) {
    return d.HourlyConvective.size() == HoursPerYear && d.HourlyRadiative.size() == HoursPerYear;
}

// The leading :: is needed: inside the class the member of the same name hides the free function,
// and the call with a record would not compile.
void TData_IGain::ResetHourly(bool year) { ::ResetHourly(Data, year); }

bool TData_IGain::HoldsHourly() const { return ::HoldsHourly(Data); }

void TData_IGain::Refresh(TServiceRequest &request) {
    RefreshIGainElement(*this, request.Variant, pTreeNode);
}

// ---------------------------------------------------------------------------------------------
// Humidity

const ZoneLoadKindTexts &TData_Humid::Texts() const { return HumidTexts; }

std::unique_ptr<TZoneLoadElement> TData_Humid::Clone() const {
    return std::make_unique<TData_Humid>(*this);
}

// Shared among the humidity elements in the same way as the gains table is among gains elements:
// call it again for an element before using the rows.
std::vector<TKeywordDescr> &TData_Humid::BoundTable() {
    static std::vector<TKeywordDescr> table = BuildZoneLoadTable(HumidRows, std::size(HumidRows));
    Bind(table[0], &NAME, {});
    Bind(table[1], &SELECT, &Data.SELECT);
    Bind(table[2], &CHOICE, &Data.CHOICE);
    Bind(table[3], &HUMID, &Data.HUMID);
    Bind(table[4], &COLFILE, &Data.COLFILE);
    return table;
}

void TData_Humid::WriteLines(TTextList &list, const std::string &indent) const {
    WriteZoneLoadScheduleLines(HumidLineKey, ScheduleOneValueRemark, Lines, list, indent);
}

void TData_Humid::WriteDefaultLines(TTextList &list, const std::string &indent) const {
    list.push_back(indent + "    // Par:    ");
    list.push_back(indent + "    TThumid  = 1,   24,   1,   7,   1,   53,   0.0, ");
}

void TData_Humid::ReadLines() {
    ReadZoneLoadScheduleLines(HumidLineKey, ScheduleOneValueRemark, Lines, "Internal humidity",
                              NAME);
}

// The schedule is choice 2 here, not 1 as for the gains. The range 0 to 100000 repeats that of the
// HUMID row, so a negative moisture gain lies outside it. The null label and zero limits at the
// end stand for the second value that humidity lines do not have.
void TData_Humid::CheckLines(bool &valid, TTextList &messages) {
    if (CHOICE != 2)
        return;
    static const ZoneLoadScheduleCheck check{
        "Schedule Humidity:  No Line(s) defined!\n\r",
        "Schedule Humidity, Line ",
        "Schedule Humidity <HOUR>: \n\rSecond value must be greater than first value!",
        "Schedule Humidity <DAY>: \n\rSecond value must be greater than first value!",
        "Schedule Humidity <WEEK>: \n\rSecond value must be greater than first value!",
        " : abs. humid",
        0,
        100000,
        nullptr,
        0,
        0};
    CheckZoneLoadSchedule(Lines, check, valid, messages);
}

void TData_Humid::Convert() {
    ConvertTableRows(ZoneLoadIO(), BoundTable());
    Data.Lines = ConvertZoneLoadSchedule(Lines, ScheduleOneValueRemark);
}

// When neither condition holds, the series can stay empty after preparation, so HoldsHourly should
// be asked before the hours are read.
void TData_Humid::Prepare(TVariantData *variant, kv::TreeNode *node) {
    // The hourly series is wanted by an open editor and by a run's preparation.
    CalculateHumid(Data, variant, node, Editor || ZoneLoadPreparesHourlyAgain());
}

void TData_Humid::ResetHourly(bool year) { ResetHourlySeries(year, Data.HourlyMoisture); }

bool TData_Humid::HoldsHourly() const { return Data.HourlyMoisture.size() == HoursPerYear; }

void TData_Humid::Refresh(TServiceRequest &) { ClearHumidProgramLock(*this); }

void ClearHumidProgramLock(TData_Humid &element) { element.ClearProgramLock(); }

// ---------------------------------------------------------------------------------------------
// Thermal bridges

const ZoneLoadKindTexts &TData_WB::Texts() const { return WBTexts; }

std::unique_ptr<TZoneLoadElement> TData_WB::Clone() const {
    return std::make_unique<TData_WB>(*this);
}

std::vector<TKeywordDescr> &TData_WB::BoundTable() {
    // The lambda runs once, at the first call, so the flag is set together with the rows. The Bind
    // calls below replace only the targets and leave it standing.
    static std::vector<TKeywordDescr> table = [] {
        std::vector<TKeywordDescr> t = BuildZoneLoadTable(WBRows, std::size(WBRows));
        t[5].expression = 1; // A_USER is an arithmetic expression
        return t;
    }();
    Bind(table[0], &NAME, {});
    Bind(table[1], &SELECT, &Data.SELECT);
    Bind(table[2], &CHOICE, &Data.CHOICE);
    Bind(table[3], &CHK_A, &Data.CHK_A);
    Bind(table[4], &A, &Data.A);
    Bind(table[5], &A_USER, &Data.A_USER);
    Bind(table[6], &UTB, &Data.UTB);
    return table;
}

// The order remark, length, Psi, number is the one ReadBridgeLine expects. That reader cuts at
// commas, so a comma within a field would shift those after it; the remark goes through FieldText,
// the other three are written as they stand.
void TData_WB::WriteLines(TTextList &list, const std::string &indent) const {
    for (const TWBruecke &b : Lines)
        list.push_back(kv::KeyValueLine(indent + "  TB = ", kv::FieldText(b.Remark) + ",   " +
                                                                b.Length + ",   " + b.Psi + ",   " +
                                                                b.Number));
}

void TData_WB::WriteDefaultLines(TTextList &list, const std::string &indent) const {
    list.push_back(indent + "    // Par:   Remarks,  d,     density,   conductivity,  c,   umin,  "
                            "umax   color  pattern ");
    // Read back, this is a bridge with remark "---", length 0.0, Psi 0.0 and number 1.
    list.push_back(indent + "    TB = ---,   0.0,   0.0,   1");
}

namespace {

// A "TB" line: remark, length, PSI, number, cut at the commas. Every number field is checked;
// an empty remark is a field like any other, so a bridge without remark reads back.
TWBruecke ReadBridgeLine() {
    const std::string value = ReadKeyValueText(WBLineKey);
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The text after the last comma is a field too, even when empty: "Joint, 2.5, 0.1, 3" gives
    // four fields, and "Joint, 2.5, 0.1," also gives four, the last one empty and left to the
    // number test below.
    for (;;) {
        const std::size_t comma = value.find(',', start);
        fields.push_back(kv::Trim(std::string_view(value).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (fields.size() != 4 || kv::Trim(value).empty())
        throw ReaderError(kv::ReaderFrame("In file  ") + "for " + WBLineKey +
                          " text with 3 Float-Value and Name expected !");
    // Position 0 is the remark and is not tested. The message counts from 1, so a bad length is
    // reported as Pos. 2. The number is tested here only as a float text; its integer check and
    // range follow in CheckLines.
    for (int pos = 1; pos < 4; ++pos)
        if (!IsFloatText(fields[static_cast<std::size_t>(pos)]))
            throw ReaderError(kv::ReaderFrame("Invalid format in file  ") + "for " + WBLineKey +
                              " the value in Pos. " + std::to_string(pos + 1));
    // Relies on the member order of TWBruecke: Remark, Length, Psi, Number.
    return {fields[0], fields[1], fields[2], fields[3]};
}

} // namespace

void TData_WB::ReadLines() {
    Lines.clear();
    while (NextLineHasKey(WBLineKey)) {
        // The try block stands inside the loop so that a dropped line does not keep the following
        // ones from being read. A bridge is appended only once its whole line has passed, so Lines
        // holds no half-read entry.
        try {
            Lines.push_back(ReadBridgeLine());
        } catch (const ReaderError &e) {
            // An error of this kind is not treated as one bad line: it ends the loop and goes to
            // the caller, with the bridges read so far still in Lines.
            if (e.ErrorKind == ReaderError::Kind::ListIndex)
                throw;
            // One bad bridge no longer ends the load of the whole project.
            kv::ReportDroppedScheduleLine(e.Message(), "Thermal Bridges", NAME,
                                          kv::CurrentReaderLineText());
        }
    }
}

// Unlike the schedule checks, this one does not look at CHOICE, so the bridges are checked under
// either choice. The label counts from 1, giving "--- 1 : Length" for the first bridge. The range
// calls take the upper limit before the lower one: a length runs from 0 to 10000, Psi from -10 to
// 10.
void TData_WB::CheckLines(bool &valid, TTextList &messages) {
    int i = 0;
    for (const TWBruecke &b : Lines) {
        const std::string label = "--- " + std::to_string(++i);
        CheckIntTextRange(valid, b.Number, 0, label + " : No", messages, 1000);
        CheckFloatRange(valid, b.Length, messages, label + " : Length", 10000, 0);
        CheckFloatRange(valid, b.Psi, messages, label + " : UTB", 10, -10);
    }
}

void TData_WB::Convert() {
    ConvertTableRows(ZoneLoadIO(), BoundTable());
    // Emptied first, because a repeated conversion would otherwise append the bridges a second
    // time.
    Data.Lines.clear();
    for (const TWBruecke &b : Lines) {
        S_WB_NumData n;
        n.Remark = b.Remark;
        // Text that does not parse becomes 0 here and below instead of dropping the bridge, so
        // entry n of the record still belongs to typed line n. Finding such text is the task of
        // CheckLines, which should run before.
        n.Number = static_cast<std::int32_t>(kv::ParseInt(b.Number).value_or(0));
        n.Length = kv::ParseReal(b.Length).value_or(0);
        n.Psi = kv::ParseReal(b.Psi).value_or(0);
        Data.Lines.push_back(std::move(n));
    }
}

// The parent is checked before the calculation, so a misplaced node shows up before anything is
// worked out from it. Bridges have no hourly series, which is why this class does not override
// ResetHourly and HoldsHourly.
void TData_WB::Prepare(TVariantData *variant, kv::TreeNode *node) {
    CheckWBParentZone(*this, node);
    CalculateWB(Data, variant, node);
}

void TData_WB::Refresh(TServiceRequest &) {
    // A refresh is handed no node of its own, so the check uses the one the element remembers.
    CheckWBParentZone(*this, pTreeNode);
    ClearWBProgramLock(*this);
}

void ClearWBProgramLock(TData_WB &element) { element.ClearProgramLock(); }

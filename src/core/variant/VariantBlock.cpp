/*
 * Reads, writes and pastes the VARIANT block of a project text. Loading and pasting both run the
 * key lines through one ordered table into the shared VariantTemplate, then the external data
 * header and the climate, and only then is the template copied into the tree's element. The zones
 * and the adjacent folder are read after that copy in a load, but before the final copy in a
 * paste. Writing walks the same table, so its order is the order of the lines in the text. Because
 * the template is shared, whatever one variant may leave in it has to be reset before the next is
 * read.
 */
#include "core/variant/VariantBlock.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ClimateLoad.h"
#include "core/engine/ExtDataHeader.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/tree/GenericElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantPeriod.h"
#include "core/variant/VariantZones.h"

namespace {

// The kind decides which member pointer of a row is used and how its line is converted. Text, Int
// and Flag store what they read, and Niter reads a whole number but keeps it as text. IncAngle and
// FixInc read their line and drop the value, so their rows carry no member pointer at all.
enum class VK { Text, Int, Flag, Niter, IncAngle, FixInc };

// One key line of the VARIANT block after FLAGS. `fallback` is the value a missing line gets
// (nullptr: the load fails instead).
struct VariantKey {
    const char *key;
    VK kind;
    // Of the three member pointers a storing row has exactly one set, the one its kind uses: text
    // for Text and Niter, number for Int, flag for Flag. The read, fallback and write switches
    // follow the kind without testing the pointer, so a row whose kind and pointer disagree would
    // go through a null member pointer.
    std::string TVariantData::*text;
    int TVariantData::*number;
    unsigned char TVariantData::*flag;
    const char *fallback;
};

using V = TVariantData;
// These typed nulls fill the unused columns of the table, so that each row shows which member it
// leaves out.
constexpr std::string V::*NoText = nullptr;
constexpr int V::*NoInt = nullptr;
constexpr unsigned char V::*NoFlag = nullptr;

// The rows stand in the order of the lines in the block: the reader asks for them one after the
// other and the writer puts them out the same way. A new key needs a row here and its line at the
// same place in the default block below. An Int key that indexes a table also needs a row in
// kIntBounds, since without one its value is accepted as it stands.
const VariantKey kKeys[] = {
    {"COMM", VK::Text, &V::COMM, NoInt, NoFlag, nullptr},
    {"OBJECT", VK::Text, &V::OBJECT, NoInt, NoFlag, ""},
    {"STREET", VK::Text, &V::STREET, NoInt, NoFlag, ""},
    {"NO", VK::Text, &V::NO, NoInt, NoFlag, ""},
    {"ZIP", VK::Text, &V::ZIP, NoInt, NoFlag, ""},
    {"LOCATION", VK::Text, &V::LOCATION, NoInt, NoFlag, ""},
    {"DATE", VK::Text, &V::DATE, NoInt, NoFlag, "<date>"},
    {"STARTD", VK::Int, NoText, &V::STARTD, NoFlag, nullptr},
    {"STOPD", VK::Int, NoText, &V::STOPD, NoFlag, nullptr},
    {"STARTM", VK::Int, NoText, &V::STARTM, NoFlag, nullptr},
    {"STOPM", VK::Int, NoText, &V::STOPM, NoFlag, nullptr},
    {"TSTEP", VK::Int, NoText, &V::TSTEP, NoFlag, nullptr},
    {"ITER", VK::Int, NoText, &V::ITER, NoFlag, nullptr},
    {"NITER", VK::Niter, &V::NITER, NoInt, NoFlag, "4"},
    {"CHKITER", VK::Flag, NoText, NoInt, &V::CHKITER, "0"},
    {"CHKSZ", VK::Flag, NoText, NoInt, &V::CHKSZ, "0"},
    {"CHKLW", VK::Flag, NoText, NoInt, &V::CHKLW, nullptr},
    {"CHKDINVDI", VK::Flag, NoText, NoInt, &V::CHKDINVDI, "1"},
    {"CHKTSKY", VK::Flag, NoText, NoInt, &V::CHKTSKY, nullptr},
    {"CALCTSKY", VK::Int, NoText, &V::CALCTSKY, NoFlag, "0"},
    {"CALCTAMB", VK::Int, NoText, &V::CALCTAMB, NoFlag, "0"},
    {"E_LW", VK::Text, &V::E_LW, NoInt, NoFlag, "0.93"},
    {"E_SKY", VK::Text, &V::E_SKY, NoInt, NoFlag, "0.93"},
    {"HRE", VK::Text, &V::HRE, NoInt, NoFlag, "5.5"},
    {"HRI", VK::Text, &V::HRI, NoInt, NoFlag, "5.5"},
    {"TRYORT", VK::Text, &V::TRYORT, NoInt, NoFlag, nullptr},
    {"USER_LOC", VK::Flag, NoText, NoInt, &V::USER_LOC, "0"},
    {"LAT", VK::Text, &V::LAT, NoInt, NoFlag, "0.0"},
    {"LONG", VK::Text, &V::LONG, NoInt, NoFlag, "0.0"},
    {"L0", VK::Text, &V::L0, NoInt, NoFlag, "0.0"},
    {"REGION", VK::Int, NoText, &V::REGION, NoFlag, "-1"},
    {"GROUNDREF", VK::Text, &V::GROUNDREF, NoInt, NoFlag, "0.2"},
    {"TEMULT", VK::Text, &V::TEMULT, NoInt, NoFlag, "1"},
    {"TEADD", VK::Text, &V::TEADD, NoInt, NoFlag, "0"},
    {"IDIRMULT", VK::Text, &V::IDIRMULT, NoInt, NoFlag, "1"},
    {"IDIRADD", VK::Text, &V::IDIRADD, NoInt, NoFlag, "0"},
    {"IDIFMULT", VK::Text, &V::IDIFMULT, NoInt, NoFlag, "1"},
    {"IDIFADD", VK::Text, &V::IDIFADD, NoInt, NoFlag, "0"},
    {"INC_ANGLE", VK::IncAngle, NoText, NoInt, NoFlag, nullptr},
    {"FIX_INC", VK::FixInc, NoText, NoInt, NoFlag, nullptr},
    {"HUMIDITY", VK::Text, &V::HUMIDITY, NoInt, NoFlag, "0.0"},
    {"FIX_RH", VK::Flag, NoText, NoInt, &V::FIX_RH, "0"},
    {"WINDSPEED", VK::Text, &V::WINDSPEED, NoInt, NoFlag, "0.0"},
    {"FIX_SPEED", VK::Flag, NoText, NoInt, &V::FIX_SPEED, "0"},
    {"EXT_FILE", VK::Text, &V::EXT_FILE, NoInt, NoFlag, ""},
    {"CHK_TE", VK::Flag, NoText, NoInt, &V::CHK_TE, "0"},
    {"CHK_RAD", VK::Flag, NoText, NoInt, &V::CHK_RAD, "0"},
    {"TSKY_FILE", VK::Int, NoText, &V::TSKY_FILE, NoFlag, "-1"},
    {"TAMB_FILE", VK::Int, NoText, &V::TAMB_FILE, NoFlag, "-1"},
    {"TE_FILE", VK::Int, NoText, &V::TE_FILE, NoFlag, "-1"},
    {"IDIR_FILE", VK::Int, NoText, &V::IDIR_FILE, NoFlag, "-1"},
    {"IDIF_FILE", VK::Int, NoText, &V::IDIF_FILE, NoFlag, "-1"},
};

// Whole-number keys that index a table or enter the date arithmetic of the period, with the
// value a key outside its bounds gets. A damaged file's STOPD = 2147483647 would overflow the
// period's hours, TE_FILE = 500000000 would ask for gigabytes of columns; a choice the window's
// list does not have (TSTEP = 7, ITER = 50) would run as another one without a word.
struct IntBound {
    const char *key;
    // Both ends are allowed values, and the standard has to lie between them, because it is stored
    // without another test.
    int minimum, maximum, standard;
};
// Days and months count from 0, so the standard period of day 0 in month 0 to day 30 in month 11
// runs from 1 January to 31 December. The *_FILE rows allow -1, the value a missing line gets, and
// otherwise column indices below MaxExtColumns.
const IntBound kIntBounds[] = {
    {"STARTD", 0, 30, 0},
    {"STOPD", 0, 30, 30},
    {"STARTM", 0, 11, 0},
    {"STOPM", 0, 11, 11},
    {"TSTEP", 0, 4, 0},
    {"ITER", 0, 11, 10},
    {"CALCTSKY", 0, 2, 0},
    {"CALCTAMB", 0, 1, 0},
    {"REGION", -1, 2, -1},
    {"TSKY_FILE", -1, MaxExtColumns - 1, -1},
    {"TAMB_FILE", -1, MaxExtColumns - 1, -1},
    {"TE_FILE", -1, MaxExtColumns - 1, -1},
    {"IDIR_FILE", -1, MaxExtColumns - 1, -1},
    {"IDIF_FILE", -1, MaxExtColumns - 1, -1},
};

// A value outside its key's bounds is replaced by the standard value, with a warning that names
// the key, and the project is marked modified so that a save writes the sound value.
void BoundIntKey(TVariantData &v, const VariantKey &k, const std::string &name) {
    // The rest relies on k.number, which is null for the other kinds.
    if (k.kind != VK::Int)
        return;
    for (const IntBound &b : kIntBounds) {
        // The string_view makes this a comparison of characters; two char pointers would compare
        // addresses.
        if (std::string_view(b.key) != k.key)
            continue;
        // A reference, so the message below must be put together before the standard value
        // overwrites it. With ITER = 50 the text names 50 and the bounds 0 to 11, and then the
        // member becomes 10.
        int &value = v.*(k.number);
        if (value >= b.minimum && value <= b.maximum)
            return;
        AddMessage(2, "WARNING !\tVariant (" + name + "): " + k.key + " = " +
                          std::to_string(value) + " outside " + std::to_string(b.minimum) + " to " +
                          std::to_string(b.maximum) + "; set to " + std::to_string(b.standard));
        value = b.standard;
        if (kv::ProjectTree *tree = kv::CurrentProjectTree())
            tree->SetModified(true);
        return;
    }
}

// A stored day its month does not have (31 April) is taken to the month's last day with a note,
// and the project is marked modified so that a save writes the day taken.
void FitStoredDay(int &day, int month, const char *which, const std::string &name) {
    // Day and month count from 0: 31 April is stored as day 30 of month 3 and becomes day 29. The
    // month must already lie within 0 to 11, which BoundIntKey has seen to by the time this is
    // called.
    const int fitted = kv::DayInMonth(day, month);
    if (fitted == day)
        return;
    AddMessage(kv::MessageKindNote,
               "NOTE !\tVariant (" + name + "): " + which + " of the simulation period " +
                   kv::PeriodDateText(day, month) + " does not exist; set to " +
                   kv::PeriodDateText(fitted, month) + " (the last day of the month)");
    day = fitted;
    if (kv::ProjectTree *tree = kv::CurrentProjectTree())
        tree->SetModified(true);
}

// I + "  " + key padded to 10 + "= " + value.
std::string VariantKeyLine(const std::string &ind, const std::string &key,
                           const std::string &value) {
    std::string k = key;
    // Only shorter keys are padded; resizing a longer one to ten would cut it. "NO" comes out as
    // "NO        = " and CHKDINVDI, at nine characters, still keeps one blank before the equals
    // sign.
    if (k.size() < 10)
        k.resize(10, ' ');
    return kv::KeyValueLine(ind + "  " + k + "= ", value);
}

// Gives the text a save writes for one row. Four keys are written with a fixed value whatever the
// variant holds: a file read with CHKITER = 1 is saved with 0. Their lines must still be written,
// because the reader expects INC_ANGLE and FIX_INC and has no fallback for them.
std::string WrittenValue(const TVariantData &v, const VariantKey &k) {
    const std::string key = k.key;
    if (key == "CHKITER" || key == "INC_ANGLE" || key == "FIX_INC")
        return "0";
    if (key == "CHKDINVDI")
        return "1";
    switch (k.kind) {
    case VK::Text:
    case VK::Niter:
        return v.*(k.text);
    case VK::Int:
        return std::to_string(v.*(k.number));
    case VK::Flag:
        return std::to_string(static_cast<int>(v.*(k.flag)));
    // Reached by no row of the table, since the two keys of the kinds left over have returned
    // above.
    default:
        return "0";
    }
}

// Takes the next line of the block for one row and stores it by kind. A ReaderError passes through
// to ReadVariantKeywords, which decides whether a fallback takes its place.
void ReadOneKey(TVariantData &v, const VariantKey &k) {
    switch (k.kind) {
    case VK::Text:
        v.*(k.text) = ReadKeyValue(k.key);
        break;
    case VK::Niter:
        // The trip through a number brings the text into one form and has the reader treat the
        // line as a whole number, although the member is a string.
        v.*(k.text) = std::to_string(ReadIntValue(k.key));
        break;
    case VK::Int:
        v.*(k.number) = ReadIntValue(k.key);
        break;
    case VK::Flag:
        // Any number but 0 counts as set, so CHKLW = 5 is held as 1 and also saved as 1.
        v.*(k.flag) = ReadIntValue(k.key) != 0 ? 1 : 0;
        break;
    case VK::IncAngle:
        // The value is dropped, but the line has to be consumed, or the next key would meet it.
        ReadKeyValue(k.key);
        break;
    case VK::FixInc:
        ReadIntValue(k.key);
        break;
    }
}

// Stores the table's value for a line that could not be read. The row must have a fallback,
// because a std::string cannot be built from a null pointer; ReadVariantKeywords calls this only
// for such rows.
void SetFallback(TVariantData &v, const VariantKey &k) {
    std::string value = k.fallback;
    // This marker stands for the current day, which a constant table cannot hold.
    if (value == "<date>")
        value = VariantDateText();
    switch (k.kind) {
    case VK::Text:
    case VK::Niter:
        v.*(k.text) = value;
        break;
    case VK::Int:
        v.*(k.number) = static_cast<int>(kv::ParseInt(value).value_or(0));
        break;
    case VK::Flag:
        v.*(k.flag) = value == "1" ? 1 : 0;
        break;
    default:
        break;
    }
}

// Hooks that let another module read zones and write the default zone. While they are null,
// ReadZoneBlock and WriteZoneDefaultBlock use their plain forms.
ZoneBlockReader zoneReader = nullptr;
ZoneDefaultBlockWriter zoneDefaultWriter = nullptr;

// A device, pipe or oversized file named as the external data file: its name stays in the
// variant (nothing typed is lost), but no column of it is used.
void ShowExtFileRefused(const std::string &name, const std::string &path, kv::TextFileRefusal why) {
    kv::CurrentUi().MessageBox("NOTE",
                               "Building/Variant: <" + name + ">\r\n\n" + "External data file <" +
                                   path + ">" + kv::TextFileRefusalText(why) + " !\r\n\n",
                               kv::MsgIcon::Warning, kv::MsgButtons::Ok);
}

// The external data file named in the template: read its header, or ask for it.
// Answers false when the user cancelled the reading of the variant.
bool CheckExtFile(const std::string &name) {
    TVariantData &t = VariantTemplate;
    const std::string path = t.EXT_FILE;
    if (path.empty()) {
        // No name means no external data, which is a normal case and needs no question.
        t.NoExtFile = 1;
        return true;
    }
    // With an error code, exists reports a failed lookup as false and does not throw, so an
    // unreachable path leads to the question below.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(path), ec)) {
        const kv::TextFileRefusal why = ReadExtFileHeader(path);
        // NoExtFile is set for a refused file, while EXT_FILE keeps the name. The reading of the
        // variant goes on either way.
        t.NoExtFile = why == kv::TextFileRefusal::None ? 0 : 1;
        if (t.NoExtFile)
            ShowExtFileRefused(name, path, why);
        return true;
    }
    auto &ui = kv::CurrentUi();
    kv::MsgAnswer a =
        ui.MessageBox("NOTE",
                      "Building/Variant: <" + name + ">\r\n\n" + "External data file <" + path +
                          "> not found!   " + "\r\n\n" + "Search external data file?" + "\r\n\n",
                      kv::MsgIcon::Warning, kv::MsgButtons::YesNoCancel);
    if (a == kv::MsgAnswer::Cancel)
        return false;
    // Yes leads to a result only when a file is really chosen. A file dialog that is closed
    // without a choice falls through and ends like the answer No.
    if (a == kv::MsgAnswer::Yes) {
        kv::FileChoice choice;
        choice.Title = "Open External Data File";
        choice.Filter = "External data file (*.ext)|*.EXT|External data file (*.dat)|*.DAT";
        choice.FilterIndex = 1;
        if (ui.ChooseFile(choice) && !choice.FileName.empty()) {
            t.EXT_FILE = choice.FileName;
            const kv::TextFileRefusal why = ReadExtFileHeader(t.EXT_FILE);
            t.NoExtFile = why == kv::TextFileRefusal::None ? 0 : 1;
            if (t.NoExtFile)
                ShowExtFileRefused(name, t.EXT_FILE, why);
            // The variant now names another file than the project text does, so the project counts
            // as changed, even when the chosen file is refused.
            if (kv::ProjectTree *tree = kv::CurrentProjectTree())
                tree->SetModified(true);
            return true;
        }
    }
    // The note is worth showing only if the variant takes temperature or radiation settings into
    // account through CHK_TE or CHK_RAD; otherwise the name is dropped silently.
    if (t.CHK_TE || t.CHK_RAD)
        ui.MessageBox("NOTE",
                      "Missing external climate data are replaced by standard climate data!",
                      kv::MsgIcon::Warning, kv::MsgButtons::Ok);
    t.NoExtFile = 1;
    t.EXT_FILE.clear();
    return true;
}

// The climate file named in the template, in the climate folder below the start folder. The
// template's climate is emptied first, so a variant whose file is missing or refused never runs
// on the climate of the variant read before it.
void CheckClimateFile(const std::string &name) {
    TVariantData &t = VariantTemplate;
    t.ClimateMissing = 0;
    t.ClimateProblem.clear();
    // An empty year of full length, not an empty table: code that runs through the hours of the
    // year finds every entry, whichever way this function is left.
    t.VarData.Climate = SharedClimateTable(HoursPerYear);
    const std::filesystem::path folder = kv::ClimateDataFolder(StartFolder);
    // A name holding a folder part ("..", a separator) would reach outside the climate folder:
    // it counts as a missing file.
    std::optional<std::filesystem::path> path = kv::ClimateFilePath(folder, t.TRYORT);
    // A name that is there but is no file (a folder, a pipe, a device) is refused by the load
    // below with its reason, never reported as not found.
    std::error_code ec;
    if (!path || !std::filesystem::exists(*path, ec)) {
        // The path the program looked at, as this system writes it.
        t.ClimateProblem = "Climate file not found! Check path and filename.\r\n\n" +
                           (path ? *path : folder / t.TRYORT).string();
        kv::CurrentUi().MessageBox("ERROR",
                                   "Project: <" + name + ">\r\n\n" + t.ClimateProblem + "\r\n\n",
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        t.ClimateMissing = 1;
        return;
    }
    // The loader works on a ClimateYear of its own. The location goes in as copies, so that the
    // template's values change only where they are taken back below, while the table is moved in
    // and has to be moved back after the call.
    ClimateYear year;
    year.Latitude = t.VarData.Latitude;
    year.Longitude = t.VarData.Longitude;
    year.RefMeridian = t.VarData.RefMeridian;
    year.Climate = std::move(t.VarData.Climate);
    ClimateLocationTexts texts{t.LAT, t.LONG, t.L0};
    bool missing = false;
    ClimateLoadResult r =
        LoadClimateForSimulation(*path, ClimateSettingsOf(t), year, texts, missing);
    t.VarData.Climate = std::move(year.Climate);
    // A load that stops early may hand back a table of another length; it is replaced so that the
    // full-year length holds after failures too.
    if (t.VarData.Climate.size() != static_cast<size_t>(HoursPerYear))
        t.VarData.Climate = SharedClimateTable(HoursPerYear);
    // A location set by the user wins over the one of the climate file. Without it the numbers and
    // their texts are taken over together, so that the values shown and the values calculated with
    // stay the same.
    if (!t.USER_LOC) {
        t.VarData.Latitude = year.Latitude;
        t.VarData.Longitude = year.Longitude;
        t.VarData.RefMeridian = year.RefMeridian;
        t.LAT = texts.LAT;
        t.LONG = texts.LONG;
        t.L0 = texts.L0;
    }
    // The flag is only raised here and never cleared, so one variant's request is not undone by
    // the next variant's climate.
    if (r.SolarRecalcAll)
        SolarRecalcAll = 1;
    if (!r.Ok()) {
        kv::CurrentUi().MessageBox("ERROR", r.Message, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        t.ClimateMissing = 1;
        t.ClimateProblem = r.Message;
    }
    // The loader can report missing data along with a good result. Then the variant is marked, but
    // no message appears and ClimateProblem stays empty.
    if (missing)
        t.ClimateMissing = 1;
}

// Reads what follows the key lines, in fixed order: any number of zones, one adjacent folder, the
// END line. ReadBeginType moves past the BEGIN line to learn its type, so each block is entered
// only after stepping back one line. With two zones it is called three times, and the third
// answer, no longer a zone, ends the loop.
void ReadZonesAndFolder() {
    std::int16_t t = ReadBeginType();
    while (t == NT_Zone) {
        --ReaderNextLine;
        ReadZoneBlock();
        t = ReadBeginType();
    }
    // The BEGIN line that ended the loop belongs to the folder and is given back to its reader.
    --ReaderNextLine;
    ReadFolderNode(AdjFolderNodeType);
    ExpectEnd(NT_Variant, "VARIANT");
}

// Builds the node's record without its element, which the caller must add before handing the
// record to the node. The prototype is a fresh zone, made only if the zone kind is registered by
// then.
std::unique_ptr<TNodeDescr> VariantRecord(bool expanded) {
    auto d = std::make_unique<TNodeDescr>();
    d->NodeType = NT_Variant;
    d->Expanded = expanded ? 1 : 0;
    d->ElementMark = 1;
    d->ZoneMark = 0;
    if (kv::ProjectTree *tree = kv::CurrentProjectTree())
        d->Popup = tree->PopupMenu;
    d->TypeDescr = VariantNodeType;
    if (const TElementKindEntry *zone = FindElementKind(NT_Zone); zone && zone->New)
        d->Prototype = zone->New();
    return d;
}

} // namespace

std::string VariantDateText() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The C library counts months from 0 and years from 1900, so a tm_mon of 2 is written as 3.
    // Neither day nor month gets a leading zero.
    return std::to_string(tm.tm_mday) + ". " + std::to_string(tm.tm_mon + 1) + ". " +
           std::to_string(tm.tm_year + 1900);
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// A line without an equals sign gives an empty key, so BEGIN, END and blank lines never match a
// key that is looked for.
std::string OwnKeyOf(const std::string &line) {
    const std::size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : kv::Trim(std::string_view(line).substr(0, eq));
}

// A copy of a variant's text gives its zones new identities (only the project's own file keeps
// them). The elements between zones in the same text still name the zones of the source, so a
// pasted variant's elements would be set to other zones at the next load: they are made to name
// the pasted zones instead. `from` is the variant's BEGIN line in `list`.
void NameTheCopiedZones(kv::TreeNode *node, TTextList &list, std::size_t from) {
    // First the identities of the source zones, in the order of the tree. They are paired with the
    // written ones by position, so this order and the order of the NODE_ZONE blocks in the text
    // have to agree.
    std::vector<std::string> source;
    for (std::size_t i = 0; i < node->Count(); ++i) {
        const TNodeDescr *d = node->Item(i)->Data();
        if (d && d->NodeType == NT_Zone)
            if (auto *zone = dynamic_cast<IZoneIdentity *>(d->Element.get()))
                source.push_back(zone->ZoneIdText());
    }
    std::vector<std::string> copied;
    // The scan starts at the variant's own BEGIN line, which brings the depth to 1. Zones directly
    // below the variant therefore open at 2, and blocks deeper inside a zone are passed over.
    int nested = 0;
    bool inZone = false;
    for (std::size_t k = from; k < list.size(); ++k) {
        const std::string t = kv::Trim(list[k]);
        if (t.rfind("BEGIN ", 0) == 0) {
            ++nested;
            if (nested == 2 && t == "BEGIN NODE_ZONE") {
                inZone = true;
                // An entry is added for every zone block, even if no ZONE_ID follows, so that the
                // positions of later zones do not shift.
                copied.emplace_back();
            }
        } else if (t.rfind("END ", 0) == 0) {
            // Tested before the depth goes down: an END at depth 2 closes the zone itself, while
            // one at 3 closes a block within it.
            if (nested == 2)
                inZone = false;
            --nested;
        } else if (inZone && nested == 2 && copied.back().empty() && OwnKeyOf(t) == "ZONE_ID") {
            copied.back() = kv::Trim(std::string_view(t).substr(t.find('=') + 1));
        }
    }
    std::map<std::string, std::string> renamed;
    // Pairs without a usable identity on either side, and zones that kept theirs, need no
    // renaming. If the source holds A and B and the text C and D, the map sends A to C and B to D.
    for (std::size_t i = 0; i < source.size() && i < copied.size(); ++i)
        if (!source[i].empty() && source[i] != "NONE" && !copied[i].empty() &&
            source[i] != copied[i])
            renamed[source[i]] = copied[i];
    if (renamed.empty())
        return;
    for (std::size_t k = from; k < list.size(); ++k) {
        std::string &line = list[k];
        const std::string key = OwnKeyOf(line);
        if (key != "IDZ_1" && key != "IDZ_2")
            continue;
        const std::size_t eq = line.find('=');
        // Each line is looked up once, so a new identity that equals another zone's old one is not
        // renamed a second time.
        auto it = renamed.find(kv::Trim(std::string_view(line).substr(eq + 1)));
        if (it != renamed.end())
            line = line.substr(0, eq + 1) + " " + it->second;
    }
}

} // namespace

// Writes the variant with its children between two blank lines. Without a node it writes the key
// lines and remarks only, with EXPND 0. The remarks follow the last key because the reader
// collects ANM lines only there.
void TVariantData::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    // Taken after the blank line, so that it is the index of the BEGIN line NameTheCopiedZones
    // counts from.
    const std::size_t begin = list.size();
    list.push_back(ind + "BEGIN VARIANT");
    list.push_back(VariantKeyLine(ind, "NAME", NAME));
    list.push_back(VariantKeyLine(ind, "EXPND", node && node->Expanded() ? "1" : "0"));
    // The reader takes the word as a signed 32-bit number; written the same way, every word it
    // accepted ("-1" included) reads back.
    list.push_back(VariantKeyLine(ind, "FLAGS", std::to_string(static_cast<std::int32_t>(Flags))));
    for (const VariantKey &k : kKeys)
        list.push_back(VariantKeyLine(ind, k.key, WrittenValue(*this, k)));
    for (const std::string &r : Remarks)
        list.push_back(kv::KeyValueLine(ind + "  ANM       = ", r));
    if (node)
        WriteChildren(node, list, depth);
    list.push_back(ind + "END VARIANT");
    list.push_back(ind);
    // In a save the zones keep their identities and the references already fit. VariantInputs
    // raises the same flag while it builds its text, so that two builds of an unchanged variant
    // compare equal.
    if (node && !ProjectSaveInProgress)
        NameTheCopiedZones(node, list, begin);
}

// Writes the text of a new variant with standard settings, one zone and an empty adjacent folder,
// in the form the reader takes. The lines are fixed text and do not come from kKeys, so they must
// be kept in the same order by hand. The location here is only a start: with USER_LOC = 0 the one
// from the climate load replaces it.
void TVariantData::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    static const char *const kDefault[] = {"  NAME      = Building / Variant",
                                           "  EXPND     = 1",
                                           "  FLAGS     = 0",
                                           "  COMM      = ",
                                           "  OBJECT    = ",
                                           "  STREET    = ",
                                           "  NO        = ",
                                           "  ZIP       = ",
                                           "  LOCATION  = ",
                                           "  DATE      = ",
                                           "  STARTD    = 0",
                                           "  STOPD     = 30",
                                           "  STARTM    = 0",
                                           "  STOPM     = 11",
                                           "  TSTEP     = 0",
                                           "  ITER      = 10",
                                           "  NITER     = 4",
                                           "  CHKITER   = 0",
                                           "  CHKSZ     = 0",
                                           "  CHKLW     = 1",
                                           "  CHKDINVDI = 1",
                                           "  CHKTSKY   = 1",
                                           "  CALCTSKY  = 0",
                                           "  CALCTAMB  = 0",
                                           "  E_LW      = 0.93",
                                           "  E_SKY     = 0.93",
                                           "  HRE       = 5.5",
                                           "  HRI       = 5.5",
                                           "  TRYORT    = TRY Deutschland.try",
                                           "  USER_LOC  = 0",
                                           "  LAT       = 48.8",
                                           "  LONG      = 9.0",
                                           "  L0        = 15.0",
                                           "  REGION    = -1",
                                           "  GROUNDREF = 0.2",
                                           "  TEMULT    = 1",
                                           "  TEADD     = 0",
                                           "  IDIRMULT  = 1",
                                           "  IDIRADD   = 0",
                                           "  IDIFMULT  = 1",
                                           "  IDIFADD   = 0",
                                           "  INC_ANGLE = 0",
                                           "  FIX_INC   = 0",
                                           "  HUMIDITY  = 0.0",
                                           "  FIX_RH    = 0",
                                           "  WINDSPEED = 0.0",
                                           "  FIX_SPEED = 0",
                                           "  EXT_FILE  = ",
                                           "  CHK_TE    = 0",
                                           "  CHK_RAD   = 0",
                                           "  TSKY_FILE = -1",
                                           "  TAMB_FILE = -1",
                                           "  TE_FILE   = -1",
                                           "  IDIR_FILE = -1",
                                           "  IDIF_FILE = -1"};
    list.push_back(ind + "BEGIN VARIANT");
    for (const char *line : kDefault)
        list.push_back(ind + line);
    WriteZoneDefaultBlock(list, depth);
    // Resizing would also cut a longer line; the longest one given here has 22 characters, so it
    // only pads.
    auto pad44 = [](std::string s) {
        s.resize(44, ' ');
        return s;
    };
    list.push_back(ind + pad44(""));
    list.push_back(ind + pad44("  BEGIN ADJOPAK_FOLDER"));
    list.push_back(ind + pad44("    NAME    = ADJACENT"));
    list.push_back(ind + pad44("    EXPND   = 0"));
    list.push_back(ind + pad44("    FLAGS   = 0"));
    list.push_back(ind + pad44("  END ADJOPAK_FOLDER"));
    list.push_back(ind + pad44(""));
    list.push_back(ind + std::string(11, ' '));
    list.push_back(ind + "END VARIANT");
}

// ---------------------------------------------------------------------------------------------
// Zones

void SetZoneBlockReader(ZoneBlockReader reader) { zoneReader = reader; }
void SetZoneDefaultBlockWriter(ZoneDefaultBlockWriter writer) { zoneDefaultWriter = writer; }

// Reads one zone from its BEGIN line on, by the registered reader if there is one.
// ReadZonesAndFolder has stepped back to that line before the call.
void ReadZoneBlock() {
    if (zoneReader) {
        zoneReader();
        return;
    }
    ReadGenericZoneBlock();
}

void WriteZoneDefaultBlock(TTextList &list, int depth) {
    if (zoneDefaultWriter) {
        zoneDefaultWriter(list, depth);
        return;
    }
    // The plain form holds just the lines that open a zone and a name.
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN NODE_ZONE");
    list.push_back(ind + "  EXPND = 0");
    list.push_back(ind + "  FLAGS = 0");
    list.push_back(ind + "  NAME = Zone");
    list.push_back(ind + "END NODE_ZONE");
    list.push_back(ind);
}

// ---------------------------------------------------------------------------------------------
// Reading

kv::TextFileRefusal ReadExtFileHeader(const std::string &path) {
    std::string text;
    kv::TextFileRefusal why = kv::TextFileRefusal::None;
    // A refusal returns before anything is stored, so the template's titles and counts stay as
    // they were. Callers must set NoExtFile themselves.
    if (!kv::ReadExtDataText(std::filesystem::path(path), text, &why))
        return why;
    // The judgement every reader makes of the file: a file it refuses still names its columns
    // here, and the check says why it is refused.
    const kv::ExtFileLayout &layout =
        kv::JudgeExtFile(text, std::filesystem::path(path).filename().string());
    TVariantData &t = VariantTemplate;
    const int count = static_cast<int>(layout.Titles.size());
    // Titles from MaxExtColumns on are left out. Each one is stored twice, in the variant and in
    // its VarData, and the two have to stay alike.
    for (int k = 0; k < count && k < MaxExtColumns; ++k) {
        t.ExtColumnTitles[static_cast<size_t>(k)] = layout.Titles[static_cast<size_t>(k)];
        t.VarData.ExtColumnTitles[static_cast<size_t>(k)] = layout.Titles[static_cast<size_t>(k)];
    }
    t.ExtColumnCount = t.VarData.ExtColumnCount = count;
    t.ExtHeaderLines = t.VarData.ExtHeaderLines = layout.FirstDataLine;
    return kv::TextFileRefusal::None;
}

// Fills the template from FLAGS to the last remark. A row without a fallback lets the ReaderError
// out and so ends the reading, while the others go on with their standard value. The bounds are
// checked after both ways, before any later step uses a value.
void ReadVariantKeywords(const std::string &name) {
    TVariantData &t = VariantTemplate;
    t.NAME = name;
    t.SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    for (const VariantKey &k : kKeys) {
        const bool extFile = std::string(k.key) == "EXT_FILE";
        // Set back for each variant, since the template may still hold the 1 of the one before; an
        // empty name sets it again once the line is read.
        if (extFile)
            t.NoExtFile = 0;
        if (!k.fallback) {
            ReadOneKey(t, k);
        } else {
            try {
                ReadOneKey(t, k);
            } catch (const ReaderError &e) {
                // Asked before the fallback is stored, so that an exception from the question
                // leaves the member untouched.
                AskCreateMissingLine(e);
                SetFallback(t, k);
            }
        }
        BoundIntKey(t, k, name);
        if (extFile && t.EXT_FILE.empty())
            t.NoExtFile = 1;
    }
    // Only possible after the loop: STARTD and STOPD come before STARTM and STOPM in the block, so
    // a day's month is not known when the day is read.
    FitStoredDay(t.STARTD, t.STARTM, "Start", name);
    FitStoredDay(t.STOPD, t.STOPM, "Stop", name);
    // Without this the remarks of the variant read before would be added to this one's.
    t.Remarks.clear();
    while (NextLineHasKey("ANM"))
        t.Remarks.push_back(ReadKeyValue("ANM"));
}

// Reads one variant of a project being loaded and hangs it below the reader's top node. A current
// project tree must exist. The node is pushed so that the blocks read next find it as their
// parent, and popped once the END line has been read.
void ReadVariantNode() {
    const std::string name = ReadNodeName();
    const bool expanded = ReadBoolValue("EXPND");
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    kv::TreeNode *node = tree->AddChild(ReaderTopNode(), name);
    ReaderPushNode(node);
    ReadVariantKeywords(name);
    // Cancel in the question about a missing external data file ends the reading of this
    // variant here; the loader then meets the variant's remaining lines and fails.
    if (!CheckExtFile(name))
        return;
    CheckClimateFile(name);
    auto record = VariantRecord(expanded);
    // The element is a copy of the template, so external data header and climate must be complete
    // by now; later changes to the template do not reach it.
    record->Element = std::make_unique<TVariantData>(VariantTemplate, node);
    TTreeElement *v = record->Element.get();
    // The record goes in before the zones are read, so that a lookup from a zone's node already
    // finds its variant.
    node->SetData(std::move(record));
    node->SetImageIndex(1);
    node->SetSelectedIndex(1);
    v->ImageIndex = v->SelectedIndex = 1;
    ReadZonesAndFolder();
    if (expanded)
        node->Expand();
    ReaderPopNode();
}

// Reads a pasted variant after its name and EXPND line, which PasteFromList has taken and left in
// ReaderElementName. Unlike a load, it asks no question about an external file that is not found.
void ReadVariantBlock() {
    ReadVariantKeywords(ReaderElementName);
    // A pasted variant takes its own external data header and climate, never the ones of the
    // variant read before it.
    TVariantData &t = VariantTemplate;
    std::error_code ec;
    if (!t.EXT_FILE.empty() && std::filesystem::exists(std::filesystem::path(t.EXT_FILE), ec)) {
        const kv::TextFileRefusal why = ReadExtFileHeader(t.EXT_FILE);
        if (why != kv::TextFileRefusal::None) {
            t.NoExtFile = 1;
            ShowExtFileRefused(ReaderElementName, t.EXT_FILE, why);
        }
    }
    CheckClimateFile(ReaderElementName);
    ReadZonesAndFolder();
    // Expanded last, when the children are in place.
    if (ReaderPastedExpanded && ReaderPastedNode)
        ReaderPastedNode->Expand();
}

// The whole block is read before the copy is made, so the copy holds the final settings, and a
// reading that throws leaves no element behind. The caller owns the pointer; both callers here put
// it straight into a unique_ptr.
TTreeElement *NewVariantFromTemplate(kv::TreeNode *node) {
    ReadVariantBlock();
    auto *v = new TVariantData(VariantTemplate, node);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Paste

void TVariantData::PasteFromList(const std::string & /*nameWord*/, kv::TreeNode *target,
                                 const TTextList &list) {
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    if (!tree || !target || !target->Data())
        return;
    // From here on the reader works on the pasted list, and nodes left on its stack are removed so
    // that new ones cannot land below them. The return above comes earlier and so needs no
    // release.
    ReaderStart(list);
    while (ReaderTopNode())
        ReaderPopNode();
    kv::TreeNode *node = nullptr;
    // Whatever stops the block, the tree keeps what it had: no half-read variant stays behind.
    auto failed = [&](const std::string &message) {
        if (node)
            tree->Delete(node);
        node = nullptr;
        // The stack may still hold the deleted node or nodes below it, so it is emptied without
        // touching them.
        ReaderNodeStack.clear();
        kv::ShowMessage("Error #010: " + message);
    };
    try {
        const TNodeTypeDescr &td = target->Data()->TypeDescr;
        ExpectBegin(td.ChildType, td.ChildKeyword);
        // The counter goes up with each attempt, also one that fails later, so a number is not
        // given twice: with the counter at 3, "Office" becomes "Office(3)".
        const int n = VariantCopyCounter++;
        const std::string name = ReadNodeName() + "(" + std::to_string(n) + ")";
        const bool expanded = ReadBoolValue("EXPND");
        node = tree->AddChild(target, name);
        ReaderPushNode(node);
        ReaderPastedExpanded = expanded;
        ReaderPastedNode = node;
        ReaderElementName = name;
        // While the block is read, the lookup of the variant from the nodes being created finds
        // a variant holding the settings read so far: a scratch copy of the template stands in.
        auto record = VariantRecord(expanded);
        record->TypeDescr = GetNodeTypeDefaults(td.ChildType);
        record->Element = std::make_unique<TVariantData>(VariantTemplate, node);
        node->SetData(std::move(record));
        node->SetText(name);
        node->SetImageIndex(VariantNodeType.Image);
        node->SetSelectedIndex(VariantNodeType.SelectedImage);
        // Reads the rest of the block while the scratch element still answers lookups. The result
        // is held apart until it is complete.
        std::unique_ptr<TTreeElement> v(NewVariantFromTemplate(node));
        v->ImageIndex = node->ImageIndex();
        v->SelectedIndex = node->SelectedIndex();
        // This destroys the scratch element, so a pointer to it must not be used afterwards; the
        // element is fetched anew below.
        node->Data()->Element = std::move(v);
        ReaderPopNode();
        TTreeElement *created = node->Data()->Element.get();
        // Still within the try: an exception from the calculation or the run also removes the
        // pasted variant with its zones.
        created->Calculate(node);
        CallRunVariantSimulation(FindVariantNode(node), false);
    } catch (const ReaderError &e) {
        failed(e.Message());
    } catch (const std::exception &e) {
        failed(e.what());
    }
    // Reached after success and after failure, since both handlers end normally.
    ReaderRelease();
}

// Registers two makers once: the first gives an empty variant, the second reads one from the text
// the reader stands in. Further calls do nothing.
void RegisterVariantKind() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterElementKind(
        NT_Variant, [] { return std::unique_ptr<TTreeElement>(std::make_unique<TVariantData>()); },
        [](kv::TreeNode *node) {
            return std::unique_ptr<TTreeElement>(NewVariantFromTemplate(node));
        });
}

void RegisterVariantLoadHooks() {
    TLoadKindHooks variant;
    variant.New = [] { return std::unique_ptr<TTreeElement>(std::make_unique<TVariantData>()); };
    variant.ReadNode = &ReadVariantNode;
    // A failed load gives the readers' template back as it was.
    variant.SaveLoadState = [] {
        // The copy is made when SaveLoadState is called, not when the hook is registered, and
        // lives inside the returned function. Calling that function puts the template back;
        // dropping it leaves the template as the load made it.
        return std::function<void()>(
            [saved = TVariantData(VariantTemplate)] { VariantTemplate = saved; });
    };
    SetLoadKindHooks(NT_Variant, std::move(variant));
}

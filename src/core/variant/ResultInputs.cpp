#include "core/variant/ResultInputs.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/Numbers.h"
#include "core/engine/ClimateLoad.h"
#include "core/engine/Weekdays.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"

namespace kv {

namespace {

int commitDepth = 0;
// Advanced when the outermost commit opens and ends and when data are taken over within one: a
// variant found matching under the current value was found so since the last take-over.
std::uint64_t commitSerial = 0;
std::uint64_t inputBuilds = 0;

std::string_view KeyOf(std::string_view line) {
    const std::size_t begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    line.remove_prefix(begin);
    const std::size_t end = line.find_first_of(" =");
    return line.substr(0, end);
}

std::string_view Blankless(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The fields a run reads as whole numbers, by their line's key: there "2.0" is refused where "2"
// runs. `Count` fields from the field `First` on (-1: the rest of the line).
struct WholeFields {
    std::string_view Key;
    int First, Count;
};
constexpr WholeFields WholeNumberFields[] = {
    {"DEG_ORIENT", 0, -1},
    {"DEG_SLOPE", 0, -1},
    {"DEG_AI", 0, -1},
    {"GL_Tt", 0, -1},
    {"GL_Vt", 0, -1},
    // A layer's colour, pattern, node count, kind and external-file columns.
    {"LAYER", 7, 6},
    // The hours, days and weeks of every schedule line.
    {"TT", 0, 6},
    {"TTh", 0, 6},
    {"TTc", 0, 6},
    {"TTair", 0, 6},
    {"TTvent", 0, 6},
    {"TThumid", 0, 6},
    // The number of a thermal bridge.
    {"TB", 3, 1}};

bool WholeNumberField(std::string_view key, int index) {
    for (const WholeFields &w : WholeNumberFields)
        if (w.Key == key)
            return index >= w.First && (w.Count < 0 || index < w.First + w.Count);
    return false;
}

// A plain decimal written with more or fewer zeros after its point ("50", "50.0", "50.00") is
// one input where the run reads a decimal: its readers take them alike. Any other text stays as it
// is, so that texts a reader may take apart ("1e3", "+5", "2*3", a whole-number field's "2.0")
// never pass for one another.
void AddField(std::string &text, std::string_view field, bool wholeNumber) {
    if (wholeNumber) {
        text += Blankless(field);
        return;
    }
    std::string_view number = Blankless(field);
    std::string_view digits = number;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
    if (!AllDigits(whole) || (point != std::string_view::npos && !AllDigits(fraction))) {
        text += field;
        return;
    }
    if (point != std::string_view::npos) {
        std::size_t keep = fraction.find_last_not_of('0');
        // Nothing but zeros after the point: the point goes with them.
        number.remove_suffix(keep == std::string_view::npos ? fraction.size() + 1
                                                            : fraction.size() - keep - 1);
    }
    text += number;
}

// The values of the wall's moisture check that its standard settings replace.
constexpr std::string_view MoistureStandardKeys[] = {"GL_Tt",     "GL_T_Ti", "GL_T_Phii", "GL_T_Ta",
                                                     "GL_T_Phia", "GL_Vt",   "GL_V_Phi",  "GL_V_T",
                                                     "GL_HSI",    "GL_HSE"};

// Whether the run reads the value `key` stands for in the block `block` (the innermost one
// opened). It reads no name (an editor's OK may compose one after the element's state) and not
// the area the thermal bridges' window shows; it reads every other value, and what the tree only
// shows (a branch opened) is none. The values of the wall's moisture check decide, through the
// wall's check, whether the run is refused: they are inputs while the check reads them, that is
// unless the standard settings (`standardMoisture`) replace them.
// A window that follows its element (`followsWall`, its ORDIFF 0) runs with the element's
// direction: its own lines are none of the run's inputs.
bool RunReads(std::string_view block, std::string_view key, bool standardMoisture,
              bool followsWall) {
    if (key == "EXPND" || key == "NAME")
        return false;
    if (followsWall && (block == "TRANS_ELEMENT" || block == "ADJTRANS_ELEMENT"))
        for (std::string_view k : {"ORIENT", "SLOPE", "DEG_ORIENT", "DEG_SLOPE"})
            if (key == k)
                return false;
    if (standardMoisture)
        for (std::string_view k : MoistureStandardKeys)
            if (key == k)
                return false;
    return !(block == "NODE_TB" && key == "A");
}

// A file a run reads by name: its content may change under the same name.
void AddFileStamp(std::string &text, const std::filesystem::path &file) {
    std::error_code sizeError, timeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    const auto time = std::filesystem::last_write_time(file, timeError);
    text += "\n" + file.string() + "\n";
    if (!sizeError && !timeError)
        text += std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

} // namespace

std::string VariantInputs(TVariantData &variant) {
    ++inputBuilds;
    TTextList lines;
    // Written as a save writes it: the zones keep their identities.
    const bool saving = ProjectSaveInProgress;
    ProjectSaveInProgress = true;
    variant.WriteToList(variant.VariantNode, lines, 0);
    ProjectSaveInProgress = saving;
    std::string text;
    std::vector<std::string_view> blocks;
    // The moisture check's settings of the wall being written (its flag comes before its values),
    // and whether the window being written follows its wall (its ORDIFF comes before its
    // direction).
    bool standardMoisture = false;
    bool followsWall = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        WorkGoesOn();
        // Each line goes once it is read (a block's opening stays: its name is read till its
        // end): the lines of a large variant, freed together after the last, were a piece of
        // their own.
        if (i > 0 && KeyOf(lines[i - 1]) != "BEGIN")
            std::string().swap(lines[i - 1]);
        const std::string &line = lines[i];
        const std::string_view key = KeyOf(line);
        const std::size_t at = line.find('=');
        if (key == "BEGIN") {
            blocks.push_back(Blankless(std::string_view(line).substr(line.find(key) + key.size())));
            standardMoisture = false;
            followsWall = false;
        } else if (key == "END" && !blocks.empty()) {
            blocks.pop_back();
        } else if (key == "GL_NORM" && at != std::string::npos) {
            standardMoisture = Blankless(std::string_view(line).substr(at + 1)) != "0";
        } else if (key == "ORDIFF" && at != std::string::npos) {
            followsWall = Blankless(std::string_view(line).substr(at + 1)) == "0";
        }
        if (!RunReads(blocks.empty() ? std::string_view{} : blocks.back(), key, standardMoisture,
                      followsWall))
            continue;
        if (at == std::string::npos) {
            text += line;
            text += '\n';
            continue;
        }
        text += key;
        text += '=';
        std::string_view fields = std::string_view(line).substr(at + 1);
        for (int index = 0; index == 0 || !fields.empty(); ++index) {
            const std::size_t comma = fields.find(',');
            const std::string_view field = fields.substr(0, comma);
            fields =
                comma == std::string_view::npos ? std::string_view{} : fields.substr(comma + 1);
            if (index > 0)
                text += ',';
            // The mark for a transfer is a choice in the tree, not an input.
            if (const std::optional<long long> flags = ParseInt(field); key == "FLAGS" && flags)
                text += std::to_string(*flags & ~static_cast<long long>(FlagMarked));
            else
                AddField(text, field, WholeNumberField(key, index));
        }
        text += '\n';
    }
    // What the variant holds of its files besides their names steers what a run reads of them.
    const S_Variant_Data &d = variant.VarData;
    text += variant.ClimateMissing ? "no climate" : "climate";
    text += "\nexternal " + std::to_string(variant.NoExtFile) + " " +
            std::to_string(d.ExtFileInUse) + " " + std::to_string(d.ExtHeaderLines) + " " +
            std::to_string(d.ExtColumnCount);
    AddFileStamp(text, ClimateDataFolder(StartFolder) / variant.TRYORT);
    if (!variant.EXT_FILE.empty())
        AddFileStamp(text, variant.EXT_FILE);
    AddFileStamp(text, WeekdayFilePath(StartFolder));
    return text;
}

void ForgetResultInputs(TVariantData &variant) {
    variant.InputsFoundIn = 0;
    std::string().swap(variant.ResultInputs);
}

void NoteResultInputs(TVariantData &variant) {
    // The inputs of the results before go first: a large variant's are megabytes.
    ForgetResultInputs(variant);
    if (variant.VarData.ResultsValid) {
        variant.ResultInputs = VariantInputs(variant);
        variant.ResultInputs.shrink_to_fit();
    }
}

void NoteResultInputs(TVariantData &variant, std::string inputs) {
    ForgetResultInputs(variant);
    if (variant.VarData.ResultsValid) {
        variant.ResultInputs = std::move(inputs);
        variant.ResultInputs.shrink_to_fit();
    }
}

bool ResultsMatchInputs(TVariantData &variant) {
    return variant.VarData.ResultsValid == 1 && !variant.ResultInputs.empty() &&
           variant.ResultInputs == VariantInputs(variant);
}

bool KeepResults(TVariantData &variant) {
    if (variant.VarData.ResultsValid != 1 || variant.ResultInputs.empty())
        return false;
    // A layer replacement waiting for the recalculation is a change it makes.
    if (LayerReplaceMode)
        return false;
    // Within a commit the inputs were found as they stand since the last take-over.
    if (commitDepth == 0 || variant.InputsFoundIn != commitSerial) {
        if (variant.ResultInputs != VariantInputs(variant)) {
            variant.VarData.ResultsValid = 0;
            variant.ResultInputs.clear();
            return false;
        }
        if (commitDepth > 0)
            variant.InputsFoundIn = commitSerial;
    }
    if (MessageList *list = TreeMessageList(); list && variant.PassMessages.taken)
        list->Restore(variant.PassMessages);
    return true;
}

bool KeepResults(TreeNode *node) {
    TVariantData *variant = FindVariantData(node);
    return variant && KeepResults(*variant);
}

InputCommit::InputCommit() {
    if (commitDepth++ == 0)
        ++commitSerial;
}

InputCommit::~InputCommit() {
    if (--commitDepth == 0)
        ++commitSerial;
}

void InputsTakenOver() { ++commitSerial; }

std::uint64_t InputBuilds() { return inputBuilds; }

} // namespace kv

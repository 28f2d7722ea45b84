/*
 * Decides whether stored results still belong to the variant's present inputs. The variant is
 * written out as for a save, its lines are brought to a uniform form, the state of the files a run
 * reads is added, and the whole is hashed into one number. NoteResultInputs stores that number
 * after a pass, and ResultsMatchInputs computes it anew and compares.
 */
#include "core/run/ResultInputs.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Numbers.h"
#include "core/engine/ClimateLoad.h"
#include "core/platform/Globals.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"

namespace kv {

namespace {

// Gives "FLAGS" for "  FLAGS=4", and an empty key for a line of spaces. The result points into the
// line and must not outlive it.
std::string_view KeyOf(std::string_view line) {
    const std::size_t begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    line.remove_prefix(begin);
    const std::size_t end = line.find_first_of(" =");
    return line.substr(0, end);
}

// A file a run reads by name: its content may change under the same name.
void AddFileStamp(std::string &text, const std::filesystem::path &file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const auto time = std::filesystem::last_write_time(file, ec);
    text += "\n" + file.string() + "\n";
    // A file whose time cannot be read adds its path alone, so the stamp changes once it can be.
    if (!ec)
        text += std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

} // namespace

std::uint64_t VariantInputStamp(TVariantData &variant) {
    TTextList lines;
    // Written as a save writes it: the zones keep their identities.
    const bool saving = ProjectSaveInProgress;
    ProjectSaveInProgress = true;
    variant.WriteToList(variant.VariantNode, lines, 0);
    // The earlier value is put back, not false: a stamp taken during a save must not end that
    // save's state.
    ProjectSaveInProgress = saving;
    std::string text;
    for (const std::string &line : lines) {
        const std::string_view key = KeyOf(line);
        if (key == "EXPND")
            continue;
        const std::size_t at = line.find('=');
        if (at == std::string::npos) {
            text += line;
            text += '\n';
            continue;
        }
        text += key;
        text += '=';
        std::string_view fields = std::string_view(line).substr(at + 1);
        // The first pass runs even with nothing after the "=", so an empty value is handled as one
        // empty field.
        for (bool first = true; first || !fields.empty(); first = false) {
            const std::size_t comma = fields.find(',');
            const std::string_view field = fields.substr(0, comma);
            fields =
                comma == std::string_view::npos ? std::string_view{} : fields.substr(comma + 1);
            if (!first)
                text += ',';
            // A number stored in another form ("50" and "50.00") is the same input.
            if (const std::optional<Real> value = ParseReal(field)) {
                Real v = *value;
                // The mark for a transfer is a choice in the tree, not an input.
                if (key == "FLAGS")
                    v = static_cast<Real>(static_cast<std::int64_t>(v) &
                                          ~static_cast<std::int64_t>(FlagMarked));
                text += FormatGeneral(v, 19);
            } else {
                text += field;
            }
        }
        text += '\n';
    }
    text += variant.ClimateMissing ? "no climate" : "climate";
    AddFileStamp(text, ClimateDataFolder(StartFolder) / variant.TRYORT);
    if (!variant.EXT_FILE.empty())
        AddFileStamp(text, variant.EXT_FILE);
    const std::uint64_t stamp = std::hash<std::string>{}(text);
    // 0 is kept to mean that no stamp was noted, so a hash of 0 becomes 1.
    return stamp == 0 ? 1 : stamp;
}

void NoteResultInputs(TVariantData &variant) {
    variant.ResultInputs = variant.VarData.ResultsValid ? VariantInputStamp(variant) : 0;
}

bool ResultsMatchInputs(TVariantData &variant) {
    // The cheap tests come first, as the stamp writes out the whole variant.
    return variant.VarData.ResultsValid == 1 && variant.ResultInputs != 0 &&
           variant.ResultInputs == VariantInputStamp(variant);
}

} // namespace kv

// The import of a weather-service test reference year: its source reader, its questions and the
// climate file it writes. The first bytes of an input choose the answers (the box, the typed
// location, latitude and longitude); the rest is the source. Whatever the source, the import ends
// in a written file or in a message, and a file it writes is one the climate load takes, with a
// location the variant accepts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/base/Text.h"
#include "core/engine/ClimateLoad.h"
#include "core/platform/UiPort.h"
#include "core/variant/ClimateImport.h"

namespace {

// Typed answers: ordinary ones, the bounds the variant takes and texts no location is.
const char *const Answers[] = {"",           "48",   "9.5", "4@",  "95",     "-3",
                               "1e999",      "nan",  "20",  "65",  "0",      "20.004",
                               "8.55 + 7.5", "15,5", "Ulm", "a/b", "../x.y", "65.01"};

// The boxes are answered by the first byte, the input boxes in turn by the following ones.
class Ui : public kv::HeadlessUiPort {
public:
    explicit Ui(kv::MsgAnswer answer) : HeadlessUiPort(answer) {}
    int boxes = 0;
    kv::MsgAnswer MessageBox(const std::string &title, const std::string &text, kv::MsgIcon icon,
                             kv::MsgButtons buttons) override {
        if (text.empty())
            fuzz::Broken("a box without a text", title);
        ++boxes;
        return HeadlessUiPort::MessageBox(title, text, icon, buttons);
    }
};

// The data lines after the last "***" line repeated up to a whole year, so that the fuzzer
// reaches the values of the hours and not only the count of the lines.
std::string WholeYear(const std::string &text) {
    std::vector<std::string> lines = kv::SplitAt(text, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("***", 0) == 0)
            first = i + 1;
    if (first == 0)
        return text;
    return fuzz::RepeatToYear(text, lines, first);
}

void Import(const fuzz::fs::path &source, const fuzz::fs::path &folder, const uint8_t *choice) {
    std::error_code ec;
    fuzz::fs::remove_all(folder, ec);
    fuzz::fs::create_directories(folder);
    const kv::MsgAnswer box[] = {kv::MsgAnswer::Yes, kv::MsgAnswer::No, kv::MsgAnswer::Cancel};
    Ui ui(box[choice[0] % 3]);
    kv::SetUiPort(&ui);
    int asked = 0;
    const kv::InputAsker ask = [&](const std::string &, const std::string &,
                                   const std::string &defaultText) -> std::optional<std::string> {
        const uint8_t b = choice[1 + asked++ % 3];
        if (b % 8 == 0)
            return std::nullopt; // Cancel takes the default
        (void)defaultText;
        return std::string(Answers[b % std::size(Answers)]);
    };
    const std::string name = kv::ImportDwdClimate(source, folder, ask);
    kv::SetUiPort(nullptr);
    if (name.empty()) {
        for (const auto &e : fuzz::fs::directory_iterator(folder))
            fuzz::Broken("a file written by an import that gave up", e.path().string());
        return;
    }
    if (!kv::IsPlainClimateFileName(name) || !fuzz::fs::is_regular_file(folder / name))
        fuzz::Broken("a written file outside the folder or not there", name);
    ClimateYear year;
    ClimateLocationTexts texts;
    bool missing = false;
    const ClimateLoadResult r = LoadClimateFromFolder(folder, name, {}, year, texts, missing);
    if (!r.Ok())
        fuzz::Broken("the import wrote a file the load refuses", r.Message);
    if (!(year.Latitude >= 20 && year.Latitude <= 65) ||
        !(year.Longitude >= -20 && year.Longitude <= 20))
        fuzz::Broken("the import wrote a location the variant refuses",
                     texts.LAT + " " + texts.LONG);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data + 4), size - 4);
    const fuzz::fs::path source = fuzz::ScratchFolder() / "source.dat";
    const fuzz::fs::path folder = fuzz::ScratchFolder() / "ClimateData";
    for (const std::string &bytes : {text, WholeYear(text)}) {
        fuzz::WriteFile(source, bytes);
        Import(source, folder, data);
    }
    return 0;
}

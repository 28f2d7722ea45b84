// The readers of an external data file: its header as the variant reads it at load, its values as
// a run takes them, and a column as the zone preparation reads it, for every column the file
// names and the bounds beyond.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/base/Text.h"
#include "core/check/ZonePreparation.h"
#include "core/engine/ExtDataHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fuzz::fs::path file = fuzz::ScratchFolder() / "data.ext";
    fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char *>(data), size));
    std::string text;
    if (!kv::ReadExtDataText(file, text))
        fuzz::Broken("a regular file that cannot be read");
    const kv::ExtFileLayout h = kv::JudgeExtFile(text, file.filename().string());
    const int count = static_cast<int>(h.Titles.size());
    if (count > kv::ExtMaxColumns || count != std::min(h.Columns, kv::ExtMaxColumns))
        fuzz::Broken("a header with more titles than the variant holds");
    if (h.FirstDataLine != h.CommentLines + 2)
        fuzz::Broken("the first data line is not after the comments, titles and units");

    static std::array<Real, 8760> hourly;
    // A file is taken with a row of values for each hour of the year, one for each title, or
    // not at all.
    const kv::ExtTable table = kv::ReadExtTable(file);
    if (table.Fault.empty() != (table.Hours() == hourly.size()))
        fuzz::Broken("a file taken without a row for each hour");
    if (table.Taken() && (table.Columns() != h.Columns ||
                          table.Judged->Values.size() != hourly.size() * std::size_t(h.Columns)))
        fuzz::Broken("a file taken without a value for each title in each hour");
    if (table.FirstDataLine() != h.FirstDataLine)
        fuzz::Broken("the hours read where the judgement does not find them");

    std::vector<int> columns = {-1, INT_MAX, INT_MIN, 500000000, count};
    for (int k = 0; k < count; ++k)
        columns.push_back(k);
    for (int column : columns) {
        bool valuesOk = true;
        std::string rangeFinding;
        const ExtColumnRead r =
            ReadExtDataColumn(file, column, count, hourly, valuesOk,
                              kv::ExtRange::HeatingSetTemperature, rangeFinding);
        const bool valid = column >= 0 && column < count;
        if ((r == ExtColumnRead::InvalidColumn) == valid)
            fuzz::Broken("a column judged wrongly", std::to_string(column));
    }
    return 0;
}

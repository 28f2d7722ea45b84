#include "core/window/WindowLibrary.h"

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/UiPort.h"

namespace {

bool Blank(unsigned char c) { return c <= ' '; }

// The eleven values of an optical row: columns [5, 75), trimmed, then value k at [6k - 1, 6k + 5)
// (value 0 at [0, 6)).
std::array<std::string, 11> OpticalRow(const std::string &line) {
    const std::string rest = LibraryField(line, 5, 75);
    std::array<std::string, 11> values;
    for (std::size_t k = 0; k < 11; ++k)
        values[k] = k == 0 ? LibraryField(rest, 0, 6) : LibraryField(rest, 6 * k - 1, 6 * k + 5);
    return values;
}

} // namespace

std::filesystem::path WindowLibraryFile(const std::filesystem::path &startFolder) {
    return startFolder / "Lib" / "Win_Lib" / "WinLib.dat";
}

bool ReadWindowLibrary(const std::filesystem::path &file, std::vector<std::string> &lines) {
    lines.clear();
    if (kv::ReadTextLines(file, lines))
        return true;
    lines.clear();
    kv::CurrentUi().MessageBox("ERROR: Window Library", WindowLibraryMissingText,
                               kv::MsgIcon::Error, kv::MsgButtons::Ok);
    return false;
}

std::string LibraryField(const std::string &line, std::size_t begin, std::size_t end) {
    if (begin >= line.size())
        return {};
    std::size_t b = begin, e = std::min(end, line.size());
    while (b < e && Blank(static_cast<unsigned char>(line[b])))
        ++b;
    while (e > b && Blank(static_cast<unsigned char>(line[e - 1])))
        --e;
    return line.substr(b, e - b);
}

std::vector<std::string> WindowLibraryList(const std::vector<std::string> &lines) {
    std::vector<std::string> list;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        const std::string id = LibraryField(l, 0, 7);
        if (id == "END_ID")
            break;
        list.push_back(id + "  : " + LibraryField(l, 6, 31) + "  U = " + LibraryField(l, 64, 68) +
                       " / g = " + LibraryField(l, 72, 77));
    }
    return list;
}

std::string LibraryEntryId(const std::string &entry) { return LibraryField(entry, 0, 6); }

std::string LibraryEntryG(const std::string &entry) {
    const std::size_t at = entry.find("g = ");
    if (at == std::string::npos || at >= 99)
        return {};
    return LibraryField(entry, at + 3, at + 8);
}

bool FindLibraryGlazing(const std::vector<std::string> &lines, const std::string &id,
                        WindowLibraryGlazing &g, std::size_t firstLine) {
    for (std::size_t l = firstLine; l < lines.size(); ++l) {
        const std::string &line = lines[l];
        if (line.compare(0, 9, "Window ID") != 0 || LibraryField(line, 13, 23) != id)
            continue;
        g = WindowLibraryGlazing{};
        g.Id = id;
        // A line the block lacks gives empty fields; nothing is read outside the file.
        const std::string none;
        auto at = [&](long long offset) -> const std::string & {
            const long long i = static_cast<long long>(l) + offset;
            if (i < 0 || i >= static_cast<long long>(lines.size())) {
                g.Complete = false;
                return none;
            }
            return lines[static_cast<std::size_t>(i)];
        };
        g.Description = LibraryField(at(-1), 13, 113);
        g.Panes = LibraryField(at(2), 13, 15);
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string &gap = at(11 + static_cast<long long>(k));
            g.Gas[k] = LibraryField(gap, 1, 9);
            g.GapWidth[k] = LibraryField(gap, 12, 16);
            g.GapConductivity[k] = LibraryField(gap, 17, 24);
        }
        const std::pair<int, int> rows[OptRowCount] = {
            {OptTRN, 17},   {OptABS1, 18},   {OptABS2, 19},     {OptABS3, 20},    {OptREF_F, 24},
            {OptREF_B, 25}, {OptTRNvis, 26}, {OptREF_Fvis, 27}, {OptREF_Bvis, 28}};
        for (const auto &[row, offset] : rows)
            g.Optics[static_cast<std::size_t>(row)] = OpticalRow(at(offset));
        const std::size_t cols[3][2] = {{17, 23}, {26, 32}, {35, 41}};
        for (std::size_t p = 0; p < 3; ++p) {
            g.EmisOut[p] = LibraryField(at(36), cols[p][0], cols[p][1]);
            g.EmisIn[p] = LibraryField(at(37), cols[p][0], cols[p][1]);
            g.Thickness[p] = LibraryField(at(38), cols[p][0], cols[p][1]);
            g.Conductance[p] = LibraryField(at(39), cols[p][0], cols[p][1]);
        }
        g.U = LibraryField(at(47), 57, 63);
        return true;
    }
    return false;
}

void ApplyLibraryGlazing(const WindowLibraryGlazing &g, TBTWindow &w) {
    w.WIN_ID = g.Id;
    w.G_NAME = g.Description;
    if (const auto n = kv::ParseInt(g.Panes); n && *n >= 1 && *n <= 3)
        w.NPANE = static_cast<std::int32_t>(*n);
    w.D = g.Thickness;
    w.RINV = g.Conductance;
    w.EF = g.EmisOut;
    w.EB = g.EmisIn;
    w.D_GAP = g.GapWidth;
    w.GAS_GAP = g.Gas;
    w.COND_GAP = g.GapConductivity;
    w.OPT = g.Optics;
    w.UGLAS = g.U;
}

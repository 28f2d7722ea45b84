/*
 * Turns the library file's text lines into glazing data by fixed column positions and hands it
 * over as text to a window's inputs. ReadWindowLibrary supplies the lines, WindowLibraryList makes
 * the entries to choose from, LibraryEntryId gets the ID back out of an entry, and
 * FindLibraryGlazing reads the detail block of that ID. Reading and checking are separate passes
 * over the same lines: a damaged number does not stop the read but is kept as the block's first
 * fault. ApplyLibraryGlazing does not look at that fault, so a caller has to test it before
 * applying.
 */
#include "core/window/WindowLibrary.h"

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/UiPort.h"

namespace {

// Takes an unsigned char so that bytes above 127, negative where char is signed, count as text and
// not as blanks. Tabs and carriage returns count as blanks.
bool Blank(unsigned char c) { return c <= ' '; }

// The eleven values of an optical row: columns [5, 75), trimmed, then value k at [6k - 1, 6k + 5)
// (value 0 at [0, 6)).
std::array<std::string, 11> OpticalRow(const std::string &line) {
    // The trimming moves position 0 to the row's first visible character, so the value positions
    // count from there and not from column 5: value 1 lies at [5, 11) and value 10 at [59, 65) of
    // the trimmed text.
    const std::string rest = LibraryField(line, 5, 75);
    std::array<std::string, 11> values;
    for (std::size_t k = 0; k < 11; ++k)
        values[k] = k == 0 ? LibraryField(rest, 0, 6) : LibraryField(rest, 6 * k - 1, 6 * k + 5);
    return values;
}

// The blank-separated words of a line from column `from` on.
std::vector<std::string> Words(const std::string &line, std::size_t from) {
    std::vector<std::string> words;
    for (std::size_t i = from; i < line.size();) {
        while (i < line.size() && Blank(static_cast<unsigned char>(line[i])))
            ++i;
        const std::size_t b = i;
        while (i < line.size() && !Blank(static_cast<unsigned char>(line[i])))
            ++i;
        // Blanks at the end of the line leave b == i, which must not add an empty word.
        if (i > b)
            words.push_back(line.substr(b, i - b));
    }
    return words;
}

// The empty string is static because a reference to it is returned. The index is signed so that a
// negative one is caught before the cast to size_t.
const std::string &LineAt(const std::vector<std::string> &lines, long long index) {
    static const std::string none;
    return index < 0 || index >= static_cast<long long>(lines.size())
               ? none
               : lines[static_cast<std::size_t>(index)];
}

void Note(LibraryFieldFault &fault, long long index, std::string field) {
    if (!fault)
        fault = {static_cast<std::size_t>(index + 1), std::move(field)};
}

} // namespace

void CheckLibraryNumber(const std::vector<std::string> &lines, long long index, std::size_t begin,
                        std::size_t end, const std::string &key, LibraryFieldFault &fault,
                        bool whole) {
    const std::string &line = LineAt(lines, index);
    const std::string text = LibraryField(line, begin, end);
    // A value that runs over either edge of its columns is read cut and still looks like a
    // number ("0.121" read as "0."), so the neighbours of the columns must be blank.
    auto blankAt = [&](std::size_t i) {
        // A place past the end of the line counts as blank, so a value that ends the line exactly
        // at its column is not taken as cut.
        return i >= line.size() || Blank(static_cast<unsigned char>(line[i]));
    };
    // Looks at the one character on each side: for [57, 63) these are columns 56 and 63. The test
    // of begin comes first because begin - 1 would wrap at 0.
    const bool cut = (begin > 0 && !blankAt(begin - 1)) || !blankAt(end);
    const bool reads = whole ? kv::ParseInt(text).has_value() : kv::IsReal(text);
    if (cut || !reads)
        Note(fault, index, key);
}

void CheckLibraryOpticalRow(const std::vector<std::string> &lines, long long index,
                            const std::string &key, LibraryFieldFault &fault) {
    const std::string &line = LineAt(lines, index);
    const std::array<std::string, 11> values = OpticalRow(line);
    // What the columns give must be the row's own eleven numbers: stray characters before them
    // shift the last one over column 75, a missing one leaves its place empty.
    const std::vector<std::string> words = Words(line, 5);
    // Compares word k with column value k, so a row passes only when both readings agree. With the
    // third value missing, the later words move up one place and the row is reported at Pos. 3.
    // The size test must stay first, as it guards words[k].
    for (std::size_t k = 0; k < values.size(); ++k)
        if (k >= words.size() || words[k] != values[k] || !kv::IsReal(values[k])) {
            Note(fault, index, key + " at Pos. " + std::to_string(k + 1));
            return;
        }
    // The eleven values agree but more text follows, for instance behind column 75; it is reported
    // as Pos. 12.
    if (words.size() > values.size())
        Note(fault, index, key + " at Pos. " + std::to_string(values.size() + 1));
}

std::string LibraryFaultText(const std::filesystem::path &file, const LibraryFieldFault &fault) {
    return "Invalid format in file  \r\n\n" + file.string() +
           "\r\n\nat line: " + std::to_string(fault.Line) + "\r\n\nfor " + fault.Field +
           " !\r\n\nThe glazing is not taken over.";
}

std::filesystem::path WindowLibraryFile(const std::filesystem::path &startFolder) {
    return startFolder / "Lib" / "Win_Lib" / "WinLib.dat";
}

bool ReadWindowLibrary(const std::filesystem::path &file, std::vector<std::string> &lines) {
    lines.clear();
    if (kv::ReadTextLines(file, lines))
        return true;
    // Drops whatever a failed read left, so the caller never works on part of a file.
    lines.clear();
    kv::CurrentUi().MessageBox("ERROR: Window Library",
                               "Window Library File <" + file.filename().string() +
                                   "> in default path <" + file.parent_path().string() +
                                   "> not found \r\n\n",
                               kv::MsgIcon::Error, kv::MsgButtons::Ok);
    return false;
}

// begin must not exceed end: the length e - b is unsigned and would wrap, giving the rest of the
// line. A field of blanks only ends with b == e and gives an empty text.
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
    // No line is skipped between index 3 and the end mark, so entry i of the list belongs to
    // lines[i + 3]. Without an "END_ID" the list runs to the end of the file.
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

// The first entry with the window's ID wins. CHOICE is returned as it stands, so it can lie
// outside the entries.
int GlazingListIndex(const std::vector<std::string> &entries, const TBTWindow &window) {
    // The window's glazing is what it holds (panes, U, g, optics under its WIN_ID), which the run
    // takes; the stored position is only a copy of where that glazing stood in the list.
    const std::string id = LibraryField(window.WIN_ID, 0, window.WIN_ID.size());
    if (!id.empty())
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (LibraryEntryId(entries[i]) == id)
                return static_cast<int>(i);
    return window.CHOICE;
}

std::string LibraryEntryG(const std::string &entry) {
    const std::size_t at = entry.find("g = ");
    // An entry made by WindowLibraryList has at most 58 characters, so the limit of 99 does not
    // cut off its g-value.
    if (at == std::string::npos || at >= 99)
        return {};
    // In "g = 0.62" at + 3 is the blank after the equals sign and at + 4 to at + 7 hold "0.62";
    // the trimming removes the blank.
    return LibraryField(entry, at + 3, at + 8);
}

// True means the block was found, not that it is usable: Fault and Complete tell that. Without a
// match g keeps its former content.
bool FindLibraryGlazing(const std::vector<std::string> &lines, const std::string &id,
                        WindowLibraryGlazing &g, std::size_t firstLine) {
    for (std::size_t l = firstLine; l < lines.size(); ++l) {
        const std::string &line = lines[l];
        if (line.compare(0, 9, "Window ID") != 0 || LibraryField(line, 13, 23) != id)
            continue;
        // Starts from an empty glazing, so no field or fault of an earlier lookup stays in g.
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
        // Pairs each optical row with its distance from the ID line. The same distances stand
        // again in the table for the checks below, and both have to change together.
        const std::pair<int, int> rows[OptRowCount] = {
            {OptTRN, 17},   {OptABS1, 18},   {OptABS2, 19},     {OptABS3, 20},    {OptREF_F, 24},
            {OptREF_B, 25}, {OptTRNvis, 26}, {OptREF_Fvis, 27}, {OptREF_Bvis, 28}};
        for (const auto &[row, offset] : rows)
            g.Optics[static_cast<std::size_t>(row)] = OpticalRow(at(offset));
        // The columns of the three panes, shared by the four pane lines and by their checks.
        const std::size_t cols[3][2] = {{17, 23}, {26, 32}, {35, 41}};
        for (std::size_t p = 0; p < 3; ++p) {
            g.EmisOut[p] = LibraryField(at(36), cols[p][0], cols[p][1]);
            g.EmisIn[p] = LibraryField(at(37), cols[p][0], cols[p][1]);
            g.Thickness[p] = LibraryField(at(38), cols[p][0], cols[p][1]);
            g.Conductance[p] = LibraryField(at(39), cols[p][0], cols[p][1]);
        }
        g.U = LibraryField(at(47), 57, 63);

        // The number fields in the order of their lines, so the first fault named is the first
        // in the file.
        const long long L = static_cast<long long>(l);
        // The checks read the raw lines again, with the columns used above. A line past the end of
        // the file is checked as an empty one.
        CheckLibraryNumber(lines, L + 2, 13, 15, "NPANE", g.Fault, true);
        for (long long k = 0; k < 2; ++k) {
            const std::string n = std::to_string(k + 1);
            CheckLibraryNumber(lines, L + 11 + k, 12, 16, "D_GAP" + n, g.Fault);
            CheckLibraryNumber(lines, L + 11 + k, 17, 24, "COND_GAP" + n, g.Fault);
        }
        const std::pair<int, const char *> optical[] = {
            {17, "TRN"},   {18, "ABS1"},   {19, "ABS2"},     {20, "ABS3"},    {24, "REF_F"},
            {25, "REF_B"}, {26, "TRNvis"}, {27, "REF_Fvis"}, {28, "REF_Bvis"}};
        for (const auto &[offset, key] : optical)
            CheckLibraryOpticalRow(lines, L + offset, key, g.Fault);
        const std::pair<int, const char *> paneRows[] = {
            {36, "eF"}, {37, "eB"}, {38, "D"}, {39, "1/R"}};
        // All three panes are checked, whatever NPANE says.
        for (const auto &[offset, key] : paneRows)
            for (std::size_t p = 0; p < 3; ++p)
                CheckLibraryNumber(lines, L + offset, cols[p][0], cols[p][1],
                                   key + std::to_string(p + 1), g.Fault);
        CheckLibraryNumber(lines, L + 47, 57, 63, "UGLAS", g.Fault);
        return true;
    }
    return false;
}

void ApplyLibraryGlazing(const WindowLibraryGlazing &g, TBTWindow &w) {
    w.WIN_ID = g.Id;
    w.G_NAME = g.Description;
    // A pane count that is no whole number from 1 to 3 leaves the window's former NPANE in place,
    // while all other texts are still replaced.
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

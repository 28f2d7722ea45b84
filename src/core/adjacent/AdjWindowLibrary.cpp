#include "core/adjacent/AdjWindowLibrary.h"

#include "core/base/Text.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/window/WindowLibrary.h"

namespace {
// The detail blocks follow the list; the search starts past it.
constexpr std::size_t FirstDetailLine = 130;
} // namespace

bool ReadADJWindowLibrary(const std::filesystem::path &startFolder,
                          std::vector<std::string> &lines) {
    return ReadWindowLibrary(WindowLibraryFile(startFolder), lines);
}

std::vector<std::string> ADJGlazingChoices(const std::vector<std::string> &lines) {
    std::vector<std::string> choices{ADJUserGlazingEntry};
    for (std::string &entry : WindowLibraryList(lines))
        choices.push_back(std::move(entry));
    return choices;
}

bool FindADJLibraryGlazing(const std::vector<std::string> &lines, const std::string &id,
                           ADJLibraryGlazing &g) {
    for (std::size_t i = FirstDetailLine; i < lines.size(); ++i) {
        if (LibraryField(lines[i], 0, 9) != "Window ID" || LibraryField(lines[i], 13, 23) != id)
            continue;
        // A line past the end of the file reads as empty.
        auto at = [&](std::size_t offset) -> std::string {
            const std::size_t k = i + offset;
            return k < lines.size() ? lines[k] : std::string();
        };
        g = ADJLibraryGlazing{};
        g.Id = id;
        g.Description = i > 0 ? LibraryField(lines[i - 1], 13, 113) : std::string();
        g.Panes = LibraryField(at(2), 13, 15);
        // Transmission, reflection front and back, absorption of panes 1 to 3.
        const std::size_t offsets[ADJOpticalRows] = {17, 24, 25, 18, 19, 20};
        for (std::size_t r = 0; r < ADJOpticalRows; ++r) {
            const std::string t = LibraryField(at(offsets[r]), 5, 75);
            for (std::size_t k = 0; k < ADJOpticalColumns; ++k)
                g.Optics[r][k] =
                    k == 0 ? LibraryField(t, 0, 6) : LibraryField(t, 6 * k - 1, 6 * k + 5);
        }
        g.G = LibraryField(at(29), 4, 11);
        g.U = LibraryField(at(47), 57, 63);

        // The number fields this editor takes, in the order of their lines.
        const long long L = static_cast<long long>(i);
        CheckLibraryNumber(lines, L + 2, 13, 15, "NPANE", g.Fault, true);
        const std::pair<int, const char *> optical[] = {{17, "TRN"},  {18, "ABS1"},  {19, "ABS2"},
                                                        {20, "ABS3"}, {24, "REF_F"}, {25, "REF_B"}};
        for (const auto &[offset, key] : optical)
            CheckLibraryOpticalRow(lines, L + offset, key, g.Fault);
        CheckLibraryNumber(lines, L + 29, 4, 11, "GGLAS", g.Fault);
        CheckLibraryNumber(lines, L + 47, 57, 63, "UGLAS", g.Fault);
        return true;
    }
    return false;
}

void CopyADJWindowGeneralData(TADJWindow &target, const TADJWindow &source) {
    TADJWindow kept = target;
    target = source;
    target.NAME = kept.NAME;
    target.COMM = kept.COMM;
    target.AREA = kept.AREA;
    target.FSI = kept.FSI;
    target.ORIENT = kept.ORIENT;
    target.SLOPE = kept.SLOPE;
    target.OwnNode = kept.OwnNode;
    target.Editor = kept.Editor;
    // The target stays what it was in the tree: its locks, its mark, its pictures and its own
    // results; its record is rebuilt from what it now holds.
    target.Flags = kept.Flags;
    target.ImageIndex = kept.ImageIndex;
    target.SelectedIndex = kept.SelectedIndex;
    target.Data = kept.Data;
    try {
        ADJWindowToNumeric(target);
    } catch (const ADJWindowConversionError &) {
        // A source text that is no number: the record keeps its last accepted numbers, and the
        // window's own check names the text at the next recalculation.
    }
}

void TransferADJWindowData(TADJWindow &target, const TADJWindow &source) {
    CopyADJWindowGeneralData(target, source);
    if (target.OwnNode && target.OwnNode->Tree())
        target.OwnNode->Tree()->SetModified(true);
}

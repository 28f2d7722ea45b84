/*
 * Converts material library text into layer records and writes the edited lines back.
 * ReadMaterialFile hands out each material twice at the same index, as the raw line in `memo` and
 * as a split row in `rows`. Only the raw lines go back to disk through SaveMaterialFile, so a
 * change made to a row alone is not saved. MaterialLayer checks one row and fills in defaults on
 * its way into a wall. The caller holds the lists and the FileIdentity that links a read to a
 * later save.
 */
#include "core/libraries/MaterialLibrary.h"

#include <array>

#include "core/base/AtomicFile.h"
#include "core/base/FieldText.h"
#include "core/base/FileEncoding.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/SaveOverChange.h"
#include "core/platform/UiPort.h"

namespace kv {

namespace {

void Warn(const std::string &text) {
    CurrentUi().MessageBox("WARNING", text, MsgIcon::Warning, MsgButtons::Ok);
}

// The first `count` characters of a UTF-8 text, never a part of one.
std::string FirstCharacters(const std::string &text, std::size_t count) {
    // Continuation bytes (10xxxxxx) are passed over without counting, so the loop stops at the
    // lead byte of the first character too many. With "m³K" and count 2, the two bytes of "³"
    // count once and the loop breaks at K, index 3, which keeps "m³". A shorter text is returned
    // whole.
    std::size_t end = 0;
    for (std::size_t n = 0; end < text.size(); ++end)
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && n++ == count)
            break;
    return text.substr(0, end);
}

// Empty counts as 0; nothing when the text is no number.
std::optional<Real> ValueOf(const std::string &text) {
    // Keeps blank and unreadable apart: MaterialLayer can replace a 0 by a default, but refuses a
    // line for an empty optional.
    if (Trim(text).empty())
        return Real(0);
    return ParseReal(text);
}

} // namespace

std::string MaterialHeaderRule() { return std::string(114, '*'); }

MaterialRow SplitMaterialLine(const std::string &line) {
    std::vector<std::string> fields;
    std::string cur;
    for (char c : line) {
        if (c == '\t' || c == ' ' || c == '\r' || c == '\n') {
            // In a run of separators only the first one finds text in `cur`, so no empty fields
            // arise.
            if (!cur.empty())
                fields.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no separator after it when the line comes without its line end.
    if (!cur.empty())
        fields.push_back(cur);
    MaterialRow row;
    // The order of these pointers is the column order of the file and must match the header in
    // MaterialFileLines.
    std::array<std::string *, 5> values{&row.Cond, &row.Dens, &row.Cap, &row.UMin, &row.UMax};
    size_t i = 0;
    for (; i < fields.size() && i < 5; ++i)
        *values[i] = fields[i];
    // Fields are assigned by position alone: "0.8 1800 1000 Brick" gives ValueCount 4 with "Brick"
    // in UMin and no name, and MaterialLayer refuses such a row by its count.
    row.ValueCount = static_cast<int>(i);
    for (; i < fields.size(); ++i)
        row.Name += (row.Name.empty() ? "" : " ") + fields[i];
    return row;
}

bool ReadMaterialFile(const std::filesystem::path &path, std::vector<MaterialRow> &rows,
                      std::vector<std::string> &memo, FileIdentity *read) {
    // Cleared before the read, so a failure leaves both lists empty instead of showing the
    // previous file's materials.
    memo.clear();
    rows.clear();
    std::vector<std::string> lines;
    TextFileRefusal why = TextFileRefusal::None;
    if (!ReadTextLines(path, lines, TextFileMaxBytes, &why, nullptr, read)) {
        CurrentUi().MessageBox(
            MaterialLibraryErrorTitle,
            "Wrong library path or filename !\r\n\nSet library path or check library "
            "filename\r\n\n" +
                FileFailureText(path, ReadRefusalReason(path, why, TextFileMaxBytes)),
            MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    // Blank lines get a row too, which keeps `memo` and `rows` in step. A file of three lines or
    // fewer is no failure: it gives empty lists and true.
    for (size_t i = 3; i < lines.size(); ++i) {
        memo.push_back(lines[i]);
        rows.push_back(SplitMaterialLine(lines[i]));
    }
    return true;
}

std::vector<std::string> MaterialFileLines(const std::vector<std::string> &memo) {
    // The header is written anew, whatever the loaded file had there. It has to stay three lines
    // long because ReadMaterialFile skips exactly that many.
    std::vector<std::string> out{MaterialHeaderRule(), "COND\tDENS\tCAP\tUMIN\tUMAX\tMATERIAL",
                                 MaterialHeaderRule()};
    // Dropped empty lines shift the later ones up, so after a reload an index may differ from the
    // one in the caller's `memo`. A line of blanks is not empty and stays.
    for (const std::string &l : memo)
        if (!l.empty())
            out.push_back(l);
    return out;
}

bool SaveMaterialFile(const std::filesystem::path &path, const std::vector<std::string> &memo,
                      FileIdentity *known) {
    FileChoice choice;
    choice.Title = "Save material library as";
    choice.Filter = "Material Library (*.dat)|*.DAT";
    std::string error;
    const std::optional<std::filesystem::path> target = SaveLinesOverKnown(
        path, MaterialFileLines(memo), known, "material library file", choice, error);
    // Without a target the answer is false and no box appears here; a target with no error text is
    // a finished save. Only a target with an error goes on to the message.
    if (!target || error.empty())
        return target.has_value();
    CurrentUi().MessageBox(MaterialLibraryErrorTitle,
                           "The material library could not be saved:\r\n\n" + error, MsgIcon::Error,
                           MsgButtons::Ok);
    return false;
}

int MaterialPatternCode(const std::string &file) {
    static const std::array<std::pair<const char *, int>, 11> codes{{{"Mat1.dat", 14},
                                                                     {"Mat2.dat", 12},
                                                                     {"Mat3.dat", 31},
                                                                     {"Mat4.dat", 18},
                                                                     {"Mat5.dat", 26},
                                                                     {"Mat6.dat", 34},
                                                                     {"Mat7.dat", 37},
                                                                     {"Mat8.dat", 10},
                                                                     {"Mat9.dat", 0},
                                                                     {"Mat10.dat", 0},
                                                                     {"UserMat.dat", 10}}};
    // The match is exact, so a full path or another case such as "mat1.dat" ends at 10 instead of
    // 14.
    for (const auto &[name, code] : codes)
        if (file == name)
            return code;
    return 10;
}

bool MaterialLayer(const MaterialRow &row, const std::string &categoryFileName,
                   MaterialTarget target, TSchicht &layer) {
    const std::string invalidLine = "No valid data base line!  \r\n \r\n";
    // Filled locally and copied to `layer` only at the end, which is how a refused row leaves the
    // caller's record alone.
    TSchicht l;
    // The name is one field of the layer's line in the project.
    l.Name = FieldText(FirstCharacters(row.Name, 50));
    l.d = "0.0";
    l.Density = row.Dens;
    l.Conductivity = row.Cond;
    l.Capacity = row.Cap;
    l.umin = row.UMin;
    l.umax = row.UMax;
    l.color = 16777215;
    l.pattern = MaterialPatternCode(categoryFileName);
    l.ndx = "3";
    l.TLay = "0";
    l.ColExtFile_H = l.ColExtFile_C = "0";
    l.Tset_H = l.Tset_C = "0";
    l.Gain_H = l.Gain_C = "0";
    l.PCM_L = "100";
    l.PCM_dT = "4.0";
    l.PCM_Tm = "20.0";

    if (Trim(row.Name).empty() && Trim(row.Cond).empty() && Trim(row.Dens).empty() &&
        Trim(row.Cap).empty()) {
        Warn(invalidLine);
        return false;
    }
    // A value that is no number, or a line cut short, is refused like an empty line rather than
    // with a bare conversion error.
    const auto cond = ValueOf(row.Cond), dens = ValueOf(row.Dens), cap = ValueOf(row.Cap);
    const bool opaque = target == MaterialTarget::Opaque;
    const auto umin = ValueOf(row.UMin), umax = ValueOf(row.UMax);
    // The order matters: the optionals are tested before they are dereferenced, here and in the
    // steps below. One or two zeros among the first three values are accepted and replaced, but
    // three zeros refuse the line. For "0.8 0 1000 5 10 X" the density becomes 1.0, while "0 0 0 5
    // 10 X" is refused.
    if (row.ValueCount < 5 || !cond || !dens || !cap || (opaque && (!umin || !umax)) ||
        (*cond == 0 && *dens == 0 && *cap == 0)) {
        Warn(invalidLine);
        return false;
    }
    // Each zero value is reported in its own box, so one row can show several before it is
    // accepted. Values other than zero keep the text of the file.
    if (*cond == 0) {
        Warn("No valid conductivity!  \r\n \r\nConductivity will be set to 1.0 [W/mK]!");
        l.Conductivity = "1.0";
    }
    if (*dens == 0) {
        Warn("No valid density!  \r\n \r\nDensity will be set to 1.0 [kg/m\xC2\xB3]!");
        l.Density = "1.0";
    }
    if (*cap == 0) {
        Warn("No valid capacity!  \r\n \r\nCapacity will be set to 1000 [J/kgK]!");
        l.Capacity = "1000.0";
    }
    // `umin` and `umax` may be dereferenced only in this branch, since the check above guarantees
    // them for the opaque target alone.
    if (opaque) {
        if (*umin == 0) {
            Warn("No valid diffusion-resistance (u-min)!  \r\n \r\nDiffusion-resistance will be "
                 "set to 1.0 [-]!");
            l.umin = "1.0";
        }
        if (*umax == 0) {
            Warn("No valid diffusion-resistance (u-max)!  \r\n \r\nDiffusion-resistance will be "
                 "set to 1.0 [-]!");
            l.umax = "1.0";
        }
    } else {
        // The other targets lose the file's factors without a warning, so even text there that is
        // no number does not refuse the row.
        l.umin = l.umax = "1.0";
    }
    layer = l;
    return true;
}

} // namespace kv

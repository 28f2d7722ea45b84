// The conversion of a window's texts into its simulation record.
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/SeriesCopy.h"
#include "core/window/WindowElement.h"
#include "core/window/WindowHourlySeries.h"

namespace {

// The key only serves the error text, and a group of fields shares one ("D", "optics", "TT"), so
// the message names the group and the bad text but not the position within it.
Real WindowNumber(const std::string &text, const char *key) {
    const auto v = kv::ParseReal(text);
    if (!v)
        throw WindowConversionError{std::string("'") + text + "' is not a valid number (" + key +
                                    ")"};
    return *v;
}

std::int32_t WholeNumber(const std::string &text, const char *key) {
    const auto v = kv::ParseInt(text);
    // The range is tested on the wide value before it is narrowed: "3000000000" is refused here,
    // where the cast alone would change the number.
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        throw WindowConversionError{std::string("'") + text + "' is not a valid integer (" + key +
                                    ")"};
    return static_cast<std::int32_t>(*v);
}

} // namespace

// Whatever this method does not assign comes over from the copy. GetData swallows the exception
// and Calculate turns it into a finding, so both rely on Data being replaced only in the last
// statements.
void TBTWindow::UpdateNumericData() {
    // Converted into a copy first: a text that is no number leaves the whole record as it was.
    // The hourly series are no part of the conversion: they go over when it succeeded.
    S_Var_BT_trans r = kv::CopyWithoutSeries(Data, WindowHourlySeries{});
    try {
        // AREA is an expression, so it is evaluated instead of parsed. It is also the one input
        // whose failure does not abort the conversion.
        r.Area = EvalExpression(AREA);
    } catch (const kv::EvalError &) {
        // keeps the area it had
    }
    r.Name = NAME;
    r.H = WindowNumber(H, "H");
    r.L = WindowNumber(L, "L");
    r.hci = WindowNumber(HSI, "HSI");
    r.hce = WindowNumber(HSE, "HSE");
    r.hceFixed = EXT_HSE;
    r.fsi = WindowNumber(FSI, "FSI");
    r.Ug = WindowNumber(UGLAS, "UGLAS");
    r.g = WindowNumber(GGLAS, "GGLAS");
    r.Uf = WindowNumber(UFRM, "UFRM");
    r.Ff = WindowNumber(FFRM, "FFRM");
    r.GlazingChoice = CHOICE;
    // With ORDIFF 0 and a wall above, these texts are the wall's, so the window's own degree texts
    // are not even parsed.
    const Direction direction = RunDirection();
    r.Orient = direction.Orient;
    r.Slope = direction.Slope;
    r.DegOrient = WholeNumber(direction.DegOrient, "DEG_ORIENT");
    r.DegSlope = WholeNumber(direction.DegSlope, "DEG_SLOPE");
    r.Fsky = WindowNumber(FSKY, "FSKY");
    r.FixAi = FIX_AI;
    r.DegAi = WholeNumber(DEG_AI, "DEG_AI");
    r.UserOptics = USER_OP;
    r.FixU = FIX_U;
    r.nPane = NPANE;
    // All three panes are converted whatever NPANE says: a text that is no number fails the
    // conversion even for a pane the count leaves out.
    for (std::size_t i = 0; i < 3; ++i) {
        r.D[i] = WindowNumber(D[i], "D");
        r.Rinv[i] = WindowNumber(RINV[i], "1/R");
        r.eF[i] = WindowNumber(EF[i], "eF");
        r.eB[i] = WindowNumber(EB[i], "eB");
    }
    for (std::size_t i = 0; i < 2; ++i)
        r.dGap[i] = WindowNumber(D_GAP[i], "D_GAP");
    r.GasGap = GAS_GAP;
    for (std::size_t i = 0; i < 2; ++i)
        r.lGap[i] = WindowNumber(COND_GAP[i], "COND_GAP");
    // The order must be that of WindowOpticalRow, because one index picks both the target here and
    // the row of OPT. Two entries exchanged would still compile and would put one property's
    // values into the other.
    WindowOpticalList *rows[OptRowCount] = {&r.TRN,  &r.REF_F,  &r.REF_B,    &r.ABS1,    &r.ABS2,
                                            &r.ABS3, &r.TRNvis, &r.REF_Fvis, &r.REF_Bvis};
    for (std::size_t col = 0; col < 11; ++col)
        for (std::size_t row = 0; row < OptRowCount; ++row)
            (*rows[row])[col] = WindowNumber(OPT[row][col], "optics");
    r.ChoFS = CHO_FS;
    r.FeConst = WindowNumber(FS_EXT, "FS_EXT");
    r.ReConst = WindowNumber(RE_EXT, "RE_EXT");
    r.FeImax = WindowNumber(FSIMAX, "FSIMAX");
    r.ReImax = WindowNumber(RSIMAX, "RSIMAX");
    r.Imax = WindowNumber(IMAX, "IMAX");
    r.Imin = WindowNumber(IMIN, "IMIN");
    r.Tmax = WindowNumber(TMAX, "TMAX");
    r.ColFile = COLFILE;
    r.ColFileRe = COLFILE_RE;
    r.Horiz = HORIZ;
    r.HDirOnly = HDIR;
    for (std::size_t i = 0; i < 16; ++i)
        r.FsHor[i] = WindowNumber(FS_Hor[i], "horizon");
    r.FsDH = WindowNumber(FS_DH, "FS_DH");
    r.Overh = OVERH;
    r.FsOP = WindowNumber(FS_OP, "FS_OP");
    r.FsOa = WindowNumber(FS_Oa, "FS_Oa");
    r.FsOb1 = WindowNumber(FS_Ob1, "FS_Ob1");
    r.FsOb2 = WindowNumber(FS_Ob2, "FS_Ob2");
    r.Sidew = SIDEW;
    r.FsSP1 = WindowNumber(FS_SP1, "FS_SP1");
    r.FsSa1 = WindowNumber(FS_Sa1, "FS_Sa1");
    r.FsSa11 = WindowNumber(FS_Sa11, "FS_Sa11");
    r.FsSb1 = WindowNumber(FS_Sb1, "FS_Sb1");
    r.FsSP2 = WindowNumber(FS_SP2, "FS_SP2");
    r.FsSa2 = WindowNumber(FS_Sa2, "FS_Sa2");
    r.FsSa22 = WindowNumber(FS_Sa22, "FS_Sa22");
    r.FsSb2 = WindowNumber(FS_Sb2, "FS_Sb2");
    // Rows of the last conversion may have come with the copy; without the clear the schedule
    // would grow at each conversion.
    r.TTrows.clear();
    for (const TDataTTwin &line : TT) {
        S_TTwin_NumData row;
        // The schedule is typed counting from 1 and stored counting from 0, at both ends of each
        // span: hours "1" to "24" become 0 to 23.
        row.HourFrom = WindowNumber(line.HourFrom, "TT") - 1;
        row.HourTo = WindowNumber(line.HourTo, "TT") - 1;
        row.DayFrom = WindowNumber(line.DayFrom, "TT") - 1;
        row.DayTo = WindowNumber(line.DayTo, "TT") - 1;
        row.WeekFrom = WindowNumber(line.WeekFrom, "TT") - 1;
        row.WeekTo = WindowNumber(line.WeekTo, "TT") - 1;
        // The two factors are values, not positions, and stay unshifted.
        row.Fe = WindowNumber(line.Value1, "TT");
        row.Re = WindowNumber(line.Value2, "TT");
        r.TTrows.push_back(row);
    }
    // The series must change over before the assignment. The copy was made without them, so
    // assigning first would overwrite the ones Data holds. No text is parsed after this point, so
    // no conversion error can interrupt the exchange.
    kv::MoveSeries(Data, r, WindowHourlySeries{});
    Data = std::move(r);
}

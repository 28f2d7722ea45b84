// The conversion of a window's texts into its simulation record.
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/SeriesCopy.h"
#include "core/window/WindowHourlySeries.h"
#include "core/window/WindowElement.h"

namespace {

Real Number(const std::string &text, const char *key) {
    const auto v = kv::ParseReal(text);
    if (!v)
        throw WindowConversionError{std::string("'") + text + "' is not a valid number (" + key +
                                    ")"};
    return *v;
}

std::int32_t WholeNumber(const std::string &text, const char *key) {
    const auto v = kv::ParseInt(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        throw WindowConversionError{std::string("'") + text + "' is not a valid integer (" + key +
                                    ")"};
    return static_cast<std::int32_t>(*v);
}

} // namespace

void TBTWindow::UpdateNumericData() {
    // Converted into a copy first: a text that is no number leaves the whole record as it was.
    // The hourly series are no part of the conversion: they go over when it succeeded.
    S_Var_BT_trans r = kv::CopyWithoutSeries(Data, WindowHourlySeries{});
    try {
        r.Area = EvalExpression(AREA);
    } catch (const kv::EvalError &) {
        // keeps the area it had
    }
    r.Name = NAME;
    r.H = Number(H, "H");
    r.L = Number(L, "L");
    r.hci = Number(HSI, "HSI");
    r.hce = Number(HSE, "HSE");
    r.hceFixed = EXT_HSE;
    r.fsi = Number(FSI, "FSI");
    r.Ug = Number(UGLAS, "UGLAS");
    r.g = Number(GGLAS, "GGLAS");
    r.Uf = Number(UFRM, "UFRM");
    r.Ff = Number(FFRM, "FFRM");
    r.GlazingChoice = CHOICE;
    r.Orient = ORIENT;
    r.Slope = SLOPE;
    r.DegOrient = WholeNumber(DEG_ORIENT, "DEG_ORIENT");
    r.DegSlope = WholeNumber(DEG_SLOPE, "DEG_SLOPE");
    r.Fsky = Number(FSKY, "FSKY");
    r.FixAi = FIX_AI;
    r.DegAi = WholeNumber(DEG_AI, "DEG_AI");
    r.UserOptics = USER_OP;
    r.FixU = FIX_U;
    r.nPane = NPANE;
    for (std::size_t i = 0; i < 3; ++i) {
        r.D[i] = Number(D[i], "D");
        r.Rinv[i] = Number(RINV[i], "1/R");
        r.eF[i] = Number(EF[i], "eF");
        r.eB[i] = Number(EB[i], "eB");
    }
    for (std::size_t i = 0; i < 2; ++i)
        r.dGap[i] = Number(D_GAP[i], "D_GAP");
    r.GasGap = GAS_GAP;
    for (std::size_t i = 0; i < 2; ++i)
        r.lGap[i] = Number(COND_GAP[i], "COND_GAP");
    WindowOpticalList *rows[OptRowCount] = {&r.TRN,  &r.REF_F,  &r.REF_B,    &r.ABS1,    &r.ABS2,
                                            &r.ABS3, &r.TRNvis, &r.REF_Fvis, &r.REF_Bvis};
    for (std::size_t col = 0; col < 11; ++col)
        for (std::size_t row = 0; row < OptRowCount; ++row)
            (*rows[row])[col] = Number(OPT[row][col], "optics");
    r.ChoFS = CHO_FS;
    r.FeConst = Number(FS_EXT, "FS_EXT");
    r.ReConst = Number(RE_EXT, "RE_EXT");
    r.FeImax = Number(FSIMAX, "FSIMAX");
    r.ReImax = Number(RSIMAX, "RSIMAX");
    r.Imax = Number(IMAX, "IMAX");
    r.Imin = Number(IMIN, "IMIN");
    r.Tmax = Number(TMAX, "TMAX");
    r.ColFile = COLFILE;
    r.ColFileRe = COLFILE_RE;
    r.Horiz = HORIZ;
    r.HDirOnly = HDIR;
    for (std::size_t i = 0; i < 16; ++i)
        r.FsHor[i] = Number(FS_Hor[i], "horizon");
    r.FsDH = Number(FS_DH, "FS_DH");
    r.Overh = OVERH;
    r.FsOP = Number(FS_OP, "FS_OP");
    r.FsOa = Number(FS_Oa, "FS_Oa");
    r.FsOb1 = Number(FS_Ob1, "FS_Ob1");
    r.FsOb2 = Number(FS_Ob2, "FS_Ob2");
    r.Sidew = SIDEW;
    r.FsSP1 = Number(FS_SP1, "FS_SP1");
    r.FsSa1 = Number(FS_Sa1, "FS_Sa1");
    r.FsSa11 = Number(FS_Sa11, "FS_Sa11");
    r.FsSb1 = Number(FS_Sb1, "FS_Sb1");
    r.FsSP2 = Number(FS_SP2, "FS_SP2");
    r.FsSa2 = Number(FS_Sa2, "FS_Sa2");
    r.FsSa22 = Number(FS_Sa22, "FS_Sa22");
    r.FsSb2 = Number(FS_Sb2, "FS_Sb2");
    r.TTrows.clear();
    for (const TDataTTwin &line : TT) {
        S_TTwin_NumData row;
        row.HourFrom = Number(line.HourFrom, "TT") - 1;
        row.HourTo = Number(line.HourTo, "TT") - 1;
        row.DayFrom = Number(line.DayFrom, "TT") - 1;
        row.DayTo = Number(line.DayTo, "TT") - 1;
        row.WeekFrom = Number(line.WeekFrom, "TT") - 1;
        row.WeekTo = Number(line.WeekTo, "TT") - 1;
        row.Fe = Number(line.Value1, "TT");
        row.Re = Number(line.Value2, "TT");
        r.TTrows.push_back(row);
    }
    kv::MoveSeries(Data, r, WindowHourlySeries{});
    Data = std::move(r);
}

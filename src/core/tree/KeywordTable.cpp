/*
 * Moves the values of a keyword table between project text, memory and editor controls. A row
 * carries a key, a type, targets for text and number and perhaps a control; the TDataIO row
 * operations switch on the type, and the free functions near the end walk whole tables. Loading
 * fills the text targets from the shared reader position, CheckRange judges the texts, and
 * TextToValue turns them into numbers in a separate step. A line that cannot be read throws
 * through Fail; ReadTableRowsWithRecovery can turn that into a warning and carry on with the other
 * rows.
 */
#include "core/tree/KeywordTable.h"

#include <algorithm>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/tree/KeywordTableDeps.h"
#include "core/tree/TreeState.h"

namespace {

std::string Num(long long v) { return std::to_string(v); }

// Key and value of a key line. The "=" is looked for at positions 1 to length-1 only, so an "="
// that ends the line counts as no key line.
bool SplitKeyLine(const std::string &line, std::string &key, std::string &value) {
    // The first "=" splits, so a value may hold more of them: "A = b=c" gives "A" and "b=c". "A =
    // " with a blank at its end still counts and gives an empty value.
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq + 1 >= line.size())
        return false;
    key = kv::Trim(std::string_view(line).substr(0, eq));
    value = kv::Trim(std::string_view(line).substr(eq + 1));
    return true;
}

// The target of a row as a pointer to T, or nullptr when the row points at another type.
template <class T, class Target> T *As(const Target &t) {
    // A row that holds a null pointer of the right type gives nullptr too, so callers need one
    // test for both cases.
    auto p = std::get_if<T *>(&t);
    return p ? *p : nullptr;
}

bool IsKnownType(unsigned char t) { return (t >= 1 && t <= 8) || (t >= 12 && t <= 14); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Line readers

std::string TDataIO::TakeLine() {
    std::string line = kwdeps::ReaderLineAt(kwdeps::ReaderNextLine());
    kwdeps::SetReaderNextLine(kwdeps::ReaderNextLine() + 1);
    kwdeps::SetReaderLineNumber(kwdeps::ReaderNextLine());
    return line;
}

// Callers rely on this not returning: ReadBool has no value to give after it, and ReadKeyValue
// would hand out the value of another key.
void TDataIO::Fail(const std::string &message) {
    errorText = message;
    kwdeps::ThrowReaderText(errorText);
}

// Names the line TakeLine took last, so the prefix must be built after the line is taken.
std::string TDataIO::FramePrefix(bool shortFrame, const char *verb) const {
    return std::string(shortFrame ? "In der Datei  \n" : "In der Datei  \r\n\n") +
           kwdeps::ReaderFileName() + "\n" + verb + Num(kwdeps::ReaderLineNumber()) + "\n";
}

void TDataIO::SkipCommentLines() {
    // The bound stops before the last line, so that one is never skipped, even when it is blank or
    // a comment.
    while (kwdeps::ReaderNextLine() < kwdeps::ReaderLineCount() - 1) {
        lineText = kv::Trim(kwdeps::ReaderLineAt(kwdeps::ReaderNextLine()));
        if (lineText.empty() || kv::StartsWith(lineText, "//"))
            kwdeps::SetReaderNextLine(kwdeps::ReaderNextLine() + 1);
        else
            break;
    }
}

// The line is consumed before its key is compared. After a mismatch the reader stands one past it,
// which is why RecoverMissingKey steps back by one.
std::string TDataIO::ReadKeyValue(const std::string &key) {
    std::string line = TakeLine();
    std::string k, v;
    if (!SplitKeyLine(line, k, v) || k != key)
        Fail(FramePrefix(false, "wird in Zeile: ") + "ein Eintrag für " + key + " erwartet !");
    return v;
}

std::string TDataIO::ReadText(const std::string &key) {
    SkipCommentLines();
    return ReadKeyValue(key);
}

// Gives the text as written in the file, not a number, so the spelling of the value is kept.
std::string TDataIO::ReadFloatText(const std::string &key) {
    std::string v = ReadText(key);
    if (!IsFloatText(v))
        Fail("In File" + kwdeps::ReaderFileName() + "at line" + Num(kwdeps::ReaderLineNumber()) +
             "\n" + "a decimal-number was expected for " + key + " !");
    return v;
}

std::string TDataIO::ReadIntText(const std::string &key) {
    std::string v = ReadText(key);
    if (!IsIntText(v)) {
        // TreeStateFallback may supply a number for this key in place of the unreadable text; the
        // read fails only when it has none.
        if (const auto fallback = TreeStateFallback(key, v))
            return std::to_string(*fallback);
        Fail(FramePrefix(false, "wird in Zeile: ") + "für " + key + " eine Ganzzahl erwartet !");
    }
    return v;
}

int TDataIO::ReadInt(const std::string &key) {
    // The dereference relies on ReadIntText, which returns either a text that passed IsIntText or
    // one made by to_string.
    return static_cast<int>(*kv::ParseInt(ReadIntText(key)));
}

// Only the exact texts "0" and "1" are taken directly; even "01" goes to the fallback, where a
// number other than 0 means true.
bool TDataIO::ReadBool(const std::string &key) {
    std::string v = ReadText(key);
    if (v == "0")
        return false;
    if (v == "1")
        return true;
    if (const auto fallback = TreeStateFallback(key, v))
        return *fallback != 0;
    Fail(FramePrefix(false, "wird in Zeile: ") + "für " + key + "  '0' oder '1' erwartet !");
}

namespace {
// Takes the items of a comma-separated value from the right; the k-th item taken lands in
// element n-k, so the line's first item is element 0. Returns the number of items taken; `rest`
// keeps what is left of the value. `check` answers false for an item that has the wrong form and
// then `badPos` holds its position counted from the left.
template <class Check>
int TakeItems(std::string value, std::string *targets, int n, bool always, Check check,
              std::string &rest, int &badPos) {
    // With n = 3, "a, b, c" puts c in element 2, b in 1 and a in 0. "a, b" fills elements 2 and 1
    // and returns 2, or, with `always` set, also empties element 0 and returns 3. "a, b, c, d"
    // leaves "a" in `rest`.
    int k = 0;
    badPos = 0;
    while (k < n && (always || !value.empty())) {
        std::string item;
        size_t comma = value.rfind(',');
        if (comma == std::string::npos) {
            item = kv::Trim(value);
            value.clear();
        } else {
            item = kv::Trim(std::string_view(value).substr(comma + 1));
            value = value.substr(0, comma);
        }
        ++k;
        if (!check(item)) {
            badPos = n - k + 1;
            rest = value;
            return k;
        }
        // Items are stored as they are taken, so a bad item found later leaves the targets partly
        // overwritten; ReadParameter therefore passes a temporary array.
        targets[n - k] = item;
    }
    rest = value;
    return k;
}
} // namespace

void TDataIO::ReadFloatList(std::string *targets, int count, const std::string &key) {
    std::string v = ReadText(key), rest;
    int bad = 0;
    int k = TakeItems(v, targets, count, false, IsFloatText, rest, bad);
    if (bad)
        Fail(FramePrefix(false, "hat in Zeile: ") + "für " + key + " die Dezimalzahl auf Pos. " +
             Num(bad) + " ein falsches Format !");
    // A count below the wanted one means too few items, and a non-empty rest means too many.
    if (k != count || !rest.empty())
        Fail(FramePrefix(false, "wird in Zeile: ") + "für " + key + " ein Text mit " + Num(count) +
             " Float-Werten erwartet !");
}

void TDataIO::ReadIntList(std::string *targets, int count, const std::string &key) {
    std::string v = ReadText(key), rest;
    int bad = 0;
    int k = TakeItems(v, targets, count, false, IsIntText, rest, bad);
    if (bad)
        Fail(FramePrefix(true, "hat in Zeile: ") + "für " + key + " die Ganzzahl auf Pos. " +
             Num(bad) + " ein falsches Format !");
    if (k != count || !rest.empty())
        Fail(FramePrefix(true, "wird in Zeile: ") + "für " + key + " ein Text mit " + Num(count) +
             " ganzzahligen Werten erwartet !");
}

void TDataIO::ReadTextList(std::string *targets, int count, const std::string &key) {
    std::string rest;
    int bad = 0;
    // A text list always takes n items; when the value runs out, the leading elements are empty.
    TakeItems(
        ReadText(key), targets, count, true, [](const std::string &) { return true; }, rest, bad);
    // Only too many items can fail here, since missing ones are filled with empty texts.
    if (!rest.empty())
        Fail(FramePrefix(true, "wird in Zeile: ") + "für " + key + " eine Textzeile mit " +
             Num(count) + " Strings erwartet !");
}

namespace {
// A BEGIN or END line of the block `key`: the word, one blank, then the key.
bool IsBlockLineOf(const std::string &line, const std::string &word, const std::string &key) {
    // The size test comes first so that the index behind the word exists. The whole rest must
    // equal the key, so "BEGIN AB" does not open block "A", while further blanks before the key
    // are accepted.
    return line.size() > word.size() + 1 && kv::StartsWith(line, word) &&
           line[word.size()] == ' ' &&
           kv::Trim(std::string_view(line).substr(word.size() + 1)) == key;
}
} // namespace

// The line is consumed even when the answer is false, and lineText then holds what stood there.
bool TDataIO::ReadBegin(const std::string &key) {
    SkipCommentLines();
    lineText = kv::Trim(TakeLine());
    return IsBlockLineOf(lineText, "BEGIN", key);
}

bool TDataIO::ReadEnd(const std::string &key) {
    SkipCommentLines();
    lineText = kv::Trim(TakeLine());
    return IsBlockLineOf(lineText, "END", key);
}

void TDataIO::ExpectBegin(const std::string &key) {
    if (!ReadBegin(key))
        Fail(FramePrefix(false, "wird in Zeile: ") + "BEGIN " + key + " erwartet !");
}

void TDataIO::ExpectEnd(const std::string &key) {
    if (!ReadEnd(key))
        Fail(FramePrefix(false, "wird in Zeile: ") + "END " + key + " erwartet !");
}

// `line` is replaced by the name only on success; otherwise it still holds the full line.
bool TDataIO::ParseNameLine(std::string &line) const {
    std::string k, v;
    if (!SplitKeyLine(line, k, v) || k != "NAME")
        return false;
    line = v;
    return true;
}

std::string TDataIO::ReadNodeName() {
    SkipCommentLines();
    std::string line = TakeLine();
    if (!ParseNameLine(line))
        Fail(FramePrefix(false, "wird in Zeile: ") + "die Bezeichnung des Knotens erwartet !");
    return line;
}

// ---------------------------------------------------------------------------------------------
// Text conversions

std::string TDataIO::EscapeLineBreaks(const std::string &text) {
    // A memo has to fit on one line of the file, because the reader takes a key and its value from
    // a single line.
    std::string r;
    r.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            r += "\\r";
        else if (c == '\n')
            r += "\\n";
        else
            r += c;
    }
    return r;
}

std::string TDataIO::UnescapeLineBreaks(const std::string &text) {
    std::string r;
    r.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the pairs for r and n are converted. A backslash at the end of the text or before
        // another character stays as it is.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            r += text[i + 1] == 'r' ? '\r' : '\n';
            ++i;
        } else {
            r += text[i];
        }
    }
    return r;
}

bool TDataIO::IsFloatText(const std::string &text) { return kv::IsReal(text); }

// The range test lets callers cast the parsed value to int without loss: 2147483647 passes,
// 2147483648 does not.
bool TDataIO::IsIntText(const std::string &text) {
    auto v = kv::ParseInt(text);
    return v && *v >= INT32_MIN && *v <= INT32_MAX;
}

// ---------------------------------------------------------------------------------------------
// Row operations

std::string TDataIO::ValueToText(const TKeywordDescr &row, int /*index*/) const {
    // Reads the text target, never the number target. Bool and index rows hold their value there
    // as a number, so it is printed; the other types hold text already.
    switch (row.type) {
    case KW_BOOL:
        if (auto b = As<unsigned char>(row.textTarget))
            return Num(*b);
        break;
    case KW_LISTINDEX:
    case KW_OPTIONINDEX:
    case KW_SELECTINDEX:
        if (auto i = As<int>(row.textTarget))
            return Num(*i);
        break;
    case KW_INT:
    case KW_REAL:
    case KW_TEXT:
        if (auto s = As<std::string>(row.textTarget))
            return *s;
        break;
    case KW_MEMO:
        if (auto s = As<std::string>(row.textTarget))
            return EscapeLineBreaks(*s);
        break;
    case KW_INTLIST:
    case KW_REALLIST:
    case KW_TEXTLIST:
        if (auto s = As<std::string>(row.textTarget)) {
            // Joins with ", ", the form TakeItems splits again on load.
            std::string r;
            for (int i = 0; i < row.count; ++i)
                r += (i ? ", " : "") + s[i];
            return r;
        }
        break;
    default:
        kwdeps::Assert("0", __LINE__);
    }
    // Reached when the row's text target is missing or has another type than its row type needs.
    kwdeps::Assert("TextTarget", __LINE__);
}

std::string TDataIO::DefaultToText(const TKeywordDescr &row) const {
    if (row.type == KW_INTLIST || row.type == KW_REALLIST || row.type == KW_TEXTLIST) {
        // The one default text stands for each item: a count of 3 and the default "0" give "0, 0,
        // 0".
        std::string r;
        for (int i = 0; i < row.count; ++i)
            r += (i ? ", " : "") + row.defaultText;
        return r;
    }
    if (!IsKnownType(row.type))
        kwdeps::Assert("0", __LINE__);
    return row.defaultText;
}

// Fills the text target only; the number target follows when TextToValue runs. A bool or index
// default that is no integer becomes 0, and a row without a fitting target stays untouched.
void TDataIO::SetDefault(const TKeywordDescr &row) const {
    switch (row.type) {
    case KW_BOOL:
        if (auto b = As<unsigned char>(row.textTarget)) {
            auto v = kv::ParseInt(row.defaultText);
            *b = (v && *v != 0) ? 1 : 0;
        }
        return;
    case KW_LISTINDEX:
    case KW_OPTIONINDEX:
    case KW_SELECTINDEX:
        if (auto i = As<int>(row.textTarget))
            *i = static_cast<int>(kv::ParseInt(row.defaultText).value_or(0));
        return;
    case KW_INT:
    case KW_REAL:
    case KW_TEXT:
    case KW_MEMO:
        if (auto s = As<std::string>(row.textTarget))
            *s = row.defaultText;
        return;
    case KW_INTLIST:
    case KW_REALLIST:
    case KW_TEXTLIST:
        if (auto s = As<std::string>(row.textTarget))
            for (int i = 0; i < row.count; ++i)
                s[i] = row.defaultText;
        return;
    default:
        kwdeps::Assert("0", __LINE__);
    }
}

// Copies or converts from text target to number target, and does nothing when either is missing.
// Types without a number, such as KW_TEXT and KW_MEMO, end in the default branch.
void TDataIO::TextToValue(const TKeywordDescr &row, int /*index*/) const {
    switch (row.type) {
    case KW_BOOL: {
        auto b = As<unsigned char>(row.textTarget);
        auto n = As<unsigned char>(row.numTarget);
        if (b && n)
            *n = *b;
        return;
    }
    case KW_LISTINDEX:
    case KW_OPTIONINDEX:
    case KW_SELECTINDEX: {
        auto i = As<int>(row.textTarget);
        auto n = As<int>(row.numTarget);
        if (i && n)
            *n = *i;
        return;
    }
    case KW_INT: {
        // A text that is no integer keeps the previous number; the check reports the text.
        auto s = As<std::string>(row.textTarget);
        auto n = As<int>(row.numTarget);
        if (s && n && IsIntText(*s))
            *n = static_cast<int>(*kv::ParseInt(*s));
        return;
    }
    case KW_REAL: {
        auto s = As<std::string>(row.textTarget);
        auto n = As<Real>(row.numTarget);
        if (!s || !n)
            return;
        // An expression that cannot be evaluated is reported under the row's label, and the number
        // keeps its previous value. A plain text that is no real keeps it without a message.
        if (row.expression) {
            try {
                *n = kwdeps::Evaluate(*s);
            } catch (const kwdeps::ReaderTextError &e) {
                kwdeps::ShowPlainMessage(row.label + ":\n" + kwdeps::MessageOf(e));
            }
        } else if (auto v = kv::ParseReal(*s)) {
            *n = *v;
        }
        return;
    }
    case KW_INTLIST: {
        auto s = As<std::string>(row.textTarget);
        auto n = As<int>(row.numTarget);
        // Items convert one by one: one that is no integer keeps its old number while its
        // neighbours still change.
        if (s && n)
            for (int i = 0; i < row.count; ++i)
                if (IsIntText(s[i]))
                    n[i] = static_cast<int>(*kv::ParseInt(s[i]));
        return;
    }
    case KW_REALLIST: {
        auto s = As<std::string>(row.textTarget);
        auto n = As<Real>(row.numTarget);
        if (s && n)
            for (int i = 0; i < row.count; ++i)
                if (auto v = kv::ParseReal(s[i]))
                    n[i] = *v;
        return;
    }
    default:
        return;
    }
}

namespace {
// Bound text read as a real and cut to an integer; false when it is no number.
bool IntBound(const std::string &text, int &out) {
    // Bounds may be written as reals: "10.0" gives 10, and "2.9" is cut to 2.
    auto v = kv::ParseReal(text);
    if (!v)
        return false;
    out = static_cast<int>(*v);
    return true;
}
} // namespace

// Appends findings to `messages` and clears `valid` for a failed expression, but never sets it to
// true; the caller does that before the first row.
void TDataIO::CheckRange(const TKeywordDescr &row, bool &valid, int index,
                         std::vector<std::string> &messages) const {
    switch (row.type) {
    case KW_LISTINDEX:
    case KW_OPTIONINDEX:
    case KW_SELECTINDEX:
    case KW_INT: {
        int lo = 0, hi = 0;
        // A row without two readable bounds is not checked at all.
        if (!IntBound(row.minimum, lo) || !IntBound(row.maximum, hi))
            return;
        const std::string text = ValueToText(row, index);
        if (row.type == KW_INT)
            CheckIntTextKey(valid, text, lo, row.label, row.key, messages, hi);
        else
            kwdeps::CheckIntText(valid, text, lo, row.label, messages, hi);
        return;
    }
    case KW_REAL: {
        auto lo = kv::ParseReal(row.minimum);
        auto hi = kv::ParseReal(row.maximum);
        auto s = As<std::string>(row.textTarget);
        if (!s)
            return;
        std::string text = *s;
        // An expression is judged by its result, turned back into text because the check below
        // takes a text.
        if (row.expression) {
            try {
                text = kv::FormatGeneral(kwdeps::Evaluate(text));
            } catch (const kwdeps::ReaderTextError &e) {
                // The evaluator's message alone does not say which of the fields holds it.
                valid = false;
                messages.push_back("*  " + row.label + "  :  \r\n" + kwdeps::MessageOf(e));
                return;
            }
        }
        // The upper bound goes in before the lower one, and a bound that does not parse goes in as
        // 0.
        CheckFloatKey(valid, text, messages, row.label, row.key, hi.value_or(0), lo.value_or(0));
        return;
    }
    case KW_INTLIST:
    case KW_REALLIST: {
        auto s = As<std::string>(row.textTarget);
        if (!s)
            return;
        // Counts from 1 because the number appears in the label; the item itself is at k - 1.
        // Without it, all items of the list would be reported under the same label.
        for (int k = 1; k <= row.count; ++k) {
            std::string label = row.label + " (Par-Nr. " + Num(k) + ")";
            if (row.type == KW_INTLIST) {
                int lo = 0, hi = 0;
                if (!IntBound(row.minimum, lo) || !IntBound(row.maximum, hi))
                    return;
                kwdeps::CheckIntText(valid, s[k - 1], lo, label, messages, hi);
            } else {
                auto lo = kv::ParseReal(row.minimum);
                auto hi = kv::ParseReal(row.maximum);
                kwdeps::CheckFloat(valid, s[k - 1], messages, label, hi.value_or(0),
                                   lo.value_or(0));
            }
        }
        return;
    }
    default:
        return;
    }
}

// Reads the row's line even when the row has no fitting target, so the reader still moves past it.
// The target is written after the read has succeeded, so a failed read leaves the old value.
void TDataIO::ReadParameter(const TKeywordDescr &row, int /*index*/) {
    switch (row.type) {
    case KW_BOOL: {
        bool b = ReadBool(row.key);
        if (auto t = As<unsigned char>(row.textTarget))
            *t = b ? 1 : 0;
        return;
    }
    case KW_LISTINDEX:
    case KW_OPTIONINDEX:
    case KW_SELECTINDEX: {
        int v = ReadInt(row.key);
        if (auto t = As<int>(row.textTarget))
            *t = v;
        return;
    }
    case KW_INT: {
        std::string v = ReadIntText(row.key);
        if (auto t = As<std::string>(row.textTarget))
            *t = v;
        return;
    }
    case KW_REAL: {
        std::string v;
        try {
            if (row.expression) {
                v = ReadText(row.key);
                // Evaluated only to find out whether it can be; the result is dropped and the
                // typed expression is what gets stored.
                kwdeps::Evaluate(v);
            } else {
                v = ReadFloatText(row.key);
            }
        } catch (const kwdeps::ReaderTextError &e) {
            // Must come before Fail, which leaves the function by throwing.
            SetProjectModified(true);
            Fail(kwdeps::MessageOf(e) + "\n\nValue will be replaced by standard-value !");
        } catch (const ReaderError &e) {
            // An error of this kind passes on unchanged, without the note on the standard value;
            // ReadTableRowsWithRecovery lets it through as well.
            if (e.ErrorKind == ReaderError::Kind::ListIndex)
                throw;
            SetProjectModified(true);
            Fail(e.Message() + "\n\nValue will be replaced by standard-value !");
        }
        if (auto t = As<std::string>(row.textTarget))
            *t = v;
        return;
    }
    case KW_TEXT: {
        std::string v = ReadText(row.key);
        if (auto t = As<std::string>(row.textTarget))
            *t = v;
        return;
    }
    case KW_MEMO: {
        std::string v = UnescapeLineBreaks(ReadText(row.key));
        if (auto t = As<std::string>(row.textTarget))
            *t = v;
        return;
    }
    case KW_INTLIST:
    case KW_REALLIST:
    case KW_TEXTLIST: {
        auto t = As<std::string>(row.textTarget);
        // The list is read into a copy, so that a bad item or a wrong count leaves all items of
        // the target as they were.
        std::vector<std::string> tmp(static_cast<size_t>(row.count));
        if (t)
            for (int i = 0; i < row.count; ++i)
                tmp[static_cast<size_t>(i)] = t[i];
        if (row.type == KW_INTLIST)
            ReadIntList(tmp.data(), row.count, row.key);
        else if (row.type == KW_REALLIST)
            ReadFloatList(tmp.data(), row.count, row.key);
        else
            ReadTextList(tmp.data(), row.count, row.key);
        if (t)
            for (int i = 0; i < row.count; ++i)
                t[i] = tmp[static_cast<size_t>(i)];
        return;
    }
    default:
        kwdeps::Assert("0", __LINE__);
    }
}

// ---------------------------------------------------------------------------------------------
// Controls

namespace {

// The row's control as the kind its type needs; any other control is a fault of the table.
template <class C> C *ControlAs(const TKeywordDescr &row, const char *name, int line) {
    auto c = dynamic_cast<C *>(row.control);
    if (!c)
        kwdeps::Assert(name, line);
    return c;
}

// Calls `cell(col, gridRow, i)` for each item of a list row, along the grid's row or column.
template <class Cell> void ForEachListCell(const TKeywordDescr &row, Cell cell) {
    // With gridCol 2, gridRow 1 and a count of 3, a set gridDirection visits the cells (2,1),
    // (2,2), (2,3) down the column; otherwise (2,1), (3,1), (4,1) along the row.
    for (int i = 0; i < row.count; ++i) {
        int col = row.gridDirection ? row.gridCol : row.gridCol + i;
        int r = row.gridDirection ? row.gridRow + i : row.gridRow;
        cell(col, r, i);
    }
}

[[noreturn]] void RejectListControl(int line) {
    kwdeps::ShowPlainMessage("Dem Array von Parametern ist in Tabelle 'DI_XXX')\nein "
                             "unzulässiges Eingabeelement (TComponent) zugeordnet");
    kwdeps::Assert("0", line);
}

} // namespace

// Takes over what the control shows into the text target, without checking or converting it. Rows
// without a control keep their value.
void TDataIO::GetFromControls(const TKeywordDescr &row, int index) const {
    if (!row.control)
        return;
    switch (row.type) {
    case KW_BOOL: {
        auto c = ControlAs<KwCheckBox>(row, "pCheck", __LINE__);
        if (auto t = As<unsigned char>(row.textTarget))
            *t = c->Checked() ? 1 : 0;
        return;
    }
    case KW_LISTINDEX: {
        auto c = ControlAs<KwComboBox>(row, "pCombo", __LINE__);
        if (auto t = As<int>(row.textTarget))
            *t = c->ItemIndex();
        return;
    }
    case KW_OPTIONINDEX: {
        auto c = ControlAs<KwRadioGroup>(row, "pRGroup", __LINE__);
        if (auto t = As<int>(row.textTarget))
            *t = c->ItemIndex();
        return;
    }
    case KW_SELECTINDEX:
        return;
    case KW_INT:
    case KW_TEXT: {
        auto c = ControlAs<KwEdit>(row, "pEdit", __LINE__);
        if (auto t = As<std::string>(row.textTarget))
            *t = c->Text();
        return;
    }
    case KW_MEMO: {
        auto c = ControlAs<KwMemo>(row, "pMemo", __LINE__);
        if (auto t = As<std::string>(row.textTarget))
            *t = c->Text();
        return;
    }
    case KW_REAL: {
        auto t = As<std::string>(row.textTarget);
        // A real may sit in a grid cell or in an edit. The grid is tried with a plain cast first,
        // because ControlAs treats a mismatch as a fault.
        if (auto g = dynamic_cast<KwStringGrid *>(row.control)) {
            if (t)
                *t = g->Cell(row.gridCol, row.gridRow);
            return;
        }
        auto c = ControlAs<KwEdit>(row, "pEdit", __LINE__);
        if (t)
            *t = c->Text();
        return;
    }
    case KW_INTLIST:
    case KW_REALLIST:
    case KW_TEXTLIST: {
        auto t = As<std::string>(row.textTarget);
        if (auto g = dynamic_cast<KwStringGrid *>(row.control)) {
            ForEachListCell(row, [&](int col, int r, int i) {
                if (t)
                    t[i] = g->Cell(col, r);
            });
            return;
        }
        if (auto e = dynamic_cast<KwEdit *>(row.control)) {
            // A single edit shows one item of the list, chosen by `index`; an index outside the
            // list changes nothing.
            if (t && index >= 0 && index < row.count)
                t[index] = e->Text();
            return;
        }
        RejectListControl(__LINE__);
    }
    default:
        kwdeps::Assert("0", __LINE__);
    }
}

// The counterpart of GetFromControls, case by case. A type that gets a new kind of control needs
// it in both, or its value is shown and never taken back, or the reverse.
void TDataIO::PutToControls(const TKeywordDescr &row, int index) const {
    if (!row.control)
        return;
    switch (row.type) {
    case KW_BOOL: {
        auto c = ControlAs<KwCheckBox>(row, "pCheck", __LINE__);
        if (auto t = As<unsigned char>(row.textTarget))
            c->SetChecked(*t != 0);
        return;
    }
    case KW_LISTINDEX: {
        auto c = ControlAs<KwComboBox>(row, "pCombo", __LINE__);
        if (auto t = As<int>(row.textTarget))
            c->SetItemIndex(*t);
        return;
    }
    case KW_OPTIONINDEX: {
        auto c = ControlAs<KwRadioGroup>(row, "pRGroup", __LINE__);
        if (auto t = As<int>(row.textTarget))
            c->SetItemIndex(*t);
        return;
    }
    case KW_SELECTINDEX:
        return;
    case KW_INT:
    case KW_TEXT: {
        auto c = ControlAs<KwEdit>(row, "pEdit", __LINE__);
        if (auto t = As<std::string>(row.textTarget))
            c->SetText(*t);
        return;
    }
    case KW_MEMO: {
        auto c = ControlAs<KwMemo>(row, "pMemo", __LINE__);
        if (auto t = As<std::string>(row.textTarget))
            c->SetText(*t);
        return;
    }
    case KW_REAL: {
        auto t = As<std::string>(row.textTarget);
        if (auto g = dynamic_cast<KwStringGrid *>(row.control)) {
            if (t)
                g->SetCell(row.gridCol, row.gridRow, *t);
            return;
        }
        auto c = ControlAs<KwEdit>(row, "pEdit", __LINE__);
        if (t)
            c->SetText(*t);
        return;
    }
    case KW_INTLIST:
    case KW_REALLIST:
    case KW_TEXTLIST: {
        auto t = As<std::string>(row.textTarget);
        if (auto g = dynamic_cast<KwStringGrid *>(row.control)) {
            // Uses the same cell order as reading, so item i returns to the cell it came from.
            ForEachListCell(row, [&](int col, int r, int i) {
                if (t)
                    g->SetCell(col, r, t[i]);
            });
            return;
        }
        if (auto e = dynamic_cast<KwEdit *>(row.control)) {
            if (t && index >= 0 && index < row.count)
                e->SetText(t[index]);
            return;
        }
        RejectListControl(__LINE__);
    }
    default:
        kwdeps::Assert("0", __LINE__);
    }
}

// ---------------------------------------------------------------------------------------------
// Recovery and project state

void TDataIO::RecoverMissingKey(const std::string & /*message*/) {
    // The line taken in place of the missing key belongs to a later row, so the reader goes back
    // to it: after index 7 was taken the position is 8 and becomes 7 again.
    kwdeps::SetCreateAllMissing(true);
    kwdeps::SetReaderNextLine(kwdeps::ReaderNextLine() - 1);
    kwdeps::SetTreeModified(true);
}

void TDataIO::SetProjectModified(bool modified) const { kwdeps::SetTreeModified(modified); }

// ---------------------------------------------------------------------------------------------
// The walks of a table kind

namespace {
// One "key = value" line a row, the value given by `text`, indented below the block's BEGIN line.
template <class Text>
void WriteRows(std::vector<TKeywordDescr> &table, TTextList &list, int depth, Text text) {
    // Two blanks per depth, and a negative depth counts as 0. With the two added below, a row at
    // depth 1 starts after four blanks.
    const std::string ind = std::string(static_cast<size_t>(depth > 0 ? depth : 0) * 2, ' ');
    ForEachRow(table, 0, [&](TKeywordDescr &row) {
        list.push_back(kv::KeyValueLine(ind + "  " + row.key + " = ", text(row)));
    });
}
} // namespace

void WriteTableRows(const TDataIO &io, std::vector<TKeywordDescr> &table, TTextList &list,
                    int depth) {
    WriteRows(table, list, depth, [&](const TKeywordDescr &row) { return io.ValueToText(row); });
}

void WriteDefaultRows(const TDataIO &io, std::vector<TKeywordDescr> &table, TTextList &list,
                      int depth) {
    WriteRows(table, list, depth, [&](const TKeywordDescr &row) { return io.DefaultToText(row); });
}

namespace {

// The key of a key line: the trimmed text before its first "=", "" for a line without one.
std::string LineKey(const std::string &line) {
    // Unlike SplitKeyLine, this also finds the key of a line that ends in "=". Such a line is
    // matched to its row, and the row is then reported as not valid instead of missing.
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : kv::Trim(std::string_view(line).substr(0, eq));
}

std::string LineValue(const std::string &line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string()
                                   : kv::Trim(std::string_view(line).substr(eq + 1));
}

// Expects a trimmed line. A bare BEGIN or END counts too, so that a damaged block line still ends
// the search for rows.
bool IsBlockLine(const std::string &trimmed) {
    return kv::StartsWith(trimmed, "BEGIN ") || kv::StartsWith(trimmed, "END ") ||
           trimmed == "BEGIN" || trimmed == "END";
}

// A row whose value is kept as the text it holds: a number typed as text.
bool KeepsTypedText(const TKeywordDescr &row) {
    // The alternative is tested before std::get, which throws for another one; the last term
    // excludes a null pointer.
    return (row.type == KW_INT || row.type == KW_REAL) &&
           std::holds_alternative<std::string *>(row.textTarget) &&
           std::get<std::string *>(row.textTarget);
}

} // namespace

// Works in two passes: the first matches lines to rows by key, the second reads each row with the
// reader set to its line. Returns the key of the first row that was missing or unreadable, or an
// empty text; lines out of order and stray lines are only warned about.
std::string ReadTableRowsWithRecovery(TDataIO &io, std::vector<TKeywordDescr> &table, int first,
                                      const std::string &blockKeyword, const std::string &name) {
    // Holds pointers into `table`, so the table must not grow or shrink until the function ends.
    std::vector<TKeywordDescr *> rows;
    ForEachRow(table, first, [&](TKeywordDescr &row) { rows.push_back(&row); });
    const int count = kwdeps::ReaderLineCount();
    auto lineAt = [](int i) { return kv::Trim(kwdeps::ReaderLineAt(i)); };
    auto nextUsed = [&](int i) {
        while (i < count && kv::IsCommentOrEmpty(lineAt(i)))
            ++i;
        return i;
    };

    // The rows' lines are found by their keys, so a line left out, exchanged or spoilt costs only
    // its own row: the n-th line of a key goes to the n-th row of that key. The rows' lines end at
    // the first line no row takes, unless a line of a row not yet found follows that one line.
    std::vector<int> lineOf(rows.size(), -1);
    std::vector<int> strays;
    auto rowFor = [&](const std::string &key) {
        for (size_t r = 0; r < rows.size(); ++r)
            if (lineOf[r] < 0 && rows[r]->key == key)
                return static_cast<int>(r);
        return -1;
    };
    int i = nextUsed(kwdeps::ReaderNextLine());
    // Moves only when a row's line is found, so comments and unknown lines behind the last one
    // stay for whoever reads next.
    int end = kwdeps::ReaderNextLine();
    while (i < count && !IsBlockLine(lineAt(i))) {
        const int r = rowFor(LineKey(lineAt(i)));
        if (r >= 0) {
            lineOf[static_cast<size_t>(r)] = i;
            end = i + 1;
            i = nextUsed(i + 1);
            continue;
        }
        const int j = nextUsed(i + 1);
        // Looks one line ahead. For rows A and B, the lines A, x, B make x a stray and B is still
        // found. With A, x, y, B the search ends at x, and B counts as missing.
        if (j >= count || IsBlockLine(lineAt(j)) || rowFor(LineKey(lineAt(j))) < 0)
            break;
        strays.push_back(i);
        i = j;
    }
    const bool textEnds = i >= count;

    std::vector<std::string> faults;
    std::string firstFallback;
    const std::string head = "WARNING !\t" + blockKeyword + " (" + name + "): ";
    int lastLine = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        TKeywordDescr &row = *rows[r];
        const int at = lineOf[r];
        if (at < 0) {
            // A text that ends inside the block is no missing line: the read fails as before.
            if (textEnds) {
                kwdeps::SetReaderNextLine(count);
                io.ReadParameter(row);
            }
            io.SetDefault(row);
            faults.push_back(head + "key line " + row.key +
                             " missing; it was set to its standard value");
            if (firstFallback.empty())
                firstFallback = row.key;
            continue;
        }
        if (at < lastLine)
            faults.push_back(head + "key line " + row.key + " out of order (line " + Num(at + 1) +
                             "); it was read and is saved in its place");
        // Keeps the furthest line so far, so that each later row is compared with it and not just
        // with the row before.
        lastLine = std::max(lastLine, at);
        // Rows are read in table order, which may differ from the file's, so the position is set
        // anew for each one.
        kwdeps::SetReaderNextLine(at);
        try {
            io.ReadParameter(row);
        } catch (const ReaderError &e) {
            if (e.ErrorKind == ReaderError::Kind::ListIndex)
                throw;
            // Fetched from the line again, because the failed read left the row's target
            // unchanged.
            const std::string value = LineValue(lineAt(at));
            if (KeepsTypedText(row)) {
                // Nothing typed is lost: the check of the element refuses the text by its key.
                *std::get<std::string *>(row.textTarget) = value;
                // The same words as the scan of a whole file at Open, which then adds no second
                // line.
                faults.push_back(" WARNING !\t" + blockKeyword + ":\t<" + name + "> : " + row.key +
                                 " = " + value + " is no number (line " + Num(at + 1) +
                                 ", kept as typed)");
            } else {
                io.SetDefault(row);
                faults.push_back(head + row.key + " = " + value + " is not valid (line " +
                                 Num(at + 1) + "); it was set to its standard value");
            }
            if (firstFallback.empty())
                firstFallback = row.key;
        }
    }
    for (int s : strays)
        faults.push_back(head + "line " + Num(s + 1) + " \"" + lineAt(s) +
                         "\" is no key line of the block; it was left out");
    // The reads above jumped about, so the position is put behind the last line that belongs to a
    // row.
    kwdeps::SetReaderNextLine(end);
    kwdeps::SetReaderLineNumber(end);
    // Each fallback has added a fault, so the returned key is empty here.
    if (faults.empty())
        return firstFallback;
    // No missing line of the rest of the load asks the user any more, and the file is written
    // whole at the next save.
    kwdeps::SetCreateAllMissing(true);
    io.SetProjectModified(true);
    // Reported only after all rows are through; an error that passes out of the loop leaves none
    // of these warnings.
    for (const std::string &f : faults)
        kwdeps::AddMessage(2, f);
    return firstFallback;
}

// The strict form: the lines must follow in table order, and the first one that fails ends the
// read by throwing, with the earlier rows already stored.
void ReadTableRows(TDataIO &io, std::vector<TKeywordDescr> &table, int first) {
    ForEachRow(table, first, [&](TKeywordDescr &row) { io.ReadParameter(row); });
}

// Does not stop at the first finding, so the user gets the messages of all rows at once.
void CheckTableRows(const TDataIO &io, std::vector<TKeywordDescr> &table, bool &valid,
                    TTextList &messages) {
    ForEachRow(table, 0, [&](TKeywordDescr &row) { io.CheckRange(row, valid, 0, messages); });
}

// Meant to run after CheckTableRows has passed, since a plain number text that does not convert
// just keeps the former number.
void ConvertTableRows(const TDataIO &io, std::vector<TKeywordDescr> &table) {
    ForEachRow(table, 0, [&](TKeywordDescr &row) { io.TextToValue(row); });
}

// Changes the text targets only; calculations see the input after ConvertTableRows.
void TableFromControls(const TDataIO &io, std::vector<TKeywordDescr> &table) {
    ForEachRow(table, 0, [&](TKeywordDescr &row) { io.GetFromControls(row); });
}

// Shows the text targets, so a number target changed by itself does not appear in the editor.
void TableToControls(const TDataIO &io, std::vector<TKeywordDescr> &table) {
    ForEachRow(table, 0, [&](TKeywordDescr &row) { io.PutToControls(row); });
}

namespace kwdeps {
namespace {
// Held in a function so that the list exists at the first registration, whatever order the
// program's static objects are built in.
std::vector<CounterReset> &Resets() {
    static std::vector<CounterReset> resets;
    return resets;
}
} // namespace
void ResetElementCopyCounters() {
    for (CounterReset r : Resets())
        r();
}
void RegisterCopyCounterReset(CounterReset reset) {
    // Kinds register again whenever the registry is filled anew; one reset each is enough.
    auto &resets = Resets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end())
        resets.push_back(reset);
}
} // namespace kwdeps

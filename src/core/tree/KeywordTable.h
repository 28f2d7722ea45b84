#pragma once
#include <string>
#include <variant>
#include <vector>

#include "core/base/Real.h"
#include "core/tree/TreeElement.h"

// Type codes of a keyword-table row.
enum : unsigned char {
    KW_BOOL = 1,        // one byte 0/1, check box
    KW_LISTINDEX = 2,   // integer, combo box item index
    KW_OPTIONINDEX = 3, // integer, radio group item index
    KW_SELECTINDEX = 4, // integer, no control
    KW_INT = 5,         // integer as text, edit field
    KW_REAL = 6,        // real as text (or expression), edit field or one grid cell
    KW_TEXT = 7,        // text, edit field
    KW_MEMO = 8,        // multi-line text, memo; line breaks escaped in the file
    KW_INTLIST = 12,    // count integers as texts
    KW_REALLIST = 13,   // count reals as texts
    KW_TEXTLIST = 14,   // count texts
};

// The editor side of the engine: the control classes it moves values through. The Qt windows
// implement these; tests implement them headless.
class KwControl {
public:
    virtual ~KwControl() = default;
};
class KwCheckBox : public KwControl {
public:
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
};
class KwComboBox : public KwControl {
public:
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
};
class KwRadioGroup : public KwControl {
public:
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
};
class KwEdit : public KwControl {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string &text) = 0;
};
class KwMemo : public KwControl {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string &text) = 0;
};
class KwStringGrid : public KwControl {
public:
    virtual std::string Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const std::string &text) = 0;
};

// Where a row's entered value lives in the kind's mirror element: a byte (boolean), an integer
// (index types) or `count` consecutive texts.
using KwTextTarget = std::variant<std::monostate, unsigned char *, int *, std::string *>;
// Where its converted value goes in the kind's mirror record.
using KwNumTarget = std::variant<std::monostate, unsigned char *, int *, Real *>;

// One row of a keyword table. A row without a key ends the table.
struct TKeywordDescr {
    int index = 0;
    std::string key;
    std::string label;
    unsigned char type = 0;
    int count = 1;
    std::string defaultText;
    std::string minimum;
    std::string maximum;
    KwTextTarget textTarget;
    KwNumTarget numTarget;
    unsigned char controlKind = 0;
    KwControl *control = nullptr;
    int gridCol = 0;
    int gridRow = 0;
    int gridDirection = 0;
    int expression = 0;
};

// The table-driven engine: reads, writes, defaults, checks, converts and shows the rows of a
// keyword table. It reads the project text through the shared reader state.
class TDataIO {
public:
    // Row operations.
    std::string ValueToText(const TKeywordDescr &row, int index = 0) const;
    std::string DefaultToText(const TKeywordDescr &row) const;
    void SetDefault(const TKeywordDescr &row) const;
    void TextToValue(const TKeywordDescr &row, int index = 0) const;
    void CheckRange(const TKeywordDescr &row, bool &valid, int index,
                    std::vector<std::string> &messages) const;
    void ReadParameter(const TKeywordDescr &row, int index = 0);
    void GetFromControls(const TKeywordDescr &row, int index = 0) const;
    void PutToControls(const TKeywordDescr &row, int index = 0) const;

    // Line readers; each throws the reader's message text on a line that does not fit.
    std::string ReadKeyValue(const std::string &key);
    std::string ReadText(const std::string &key);
    std::string ReadFloatText(const std::string &key);
    std::string ReadIntText(const std::string &key);
    int ReadInt(const std::string &key);
    bool ReadBool(const std::string &key);
    void ReadIntList(std::string *targets, int count, const std::string &key);
    void ReadFloatList(std::string *targets, int count, const std::string &key);
    void ReadTextList(std::string *targets, int count, const std::string &key);
    bool ReadBegin(const std::string &key);
    bool ReadEnd(const std::string &key);
    void ExpectBegin(const std::string &key);
    void ExpectEnd(const std::string &key);
    std::string ReadNodeName();
    bool ParseNameLine(std::string &line) const;
    void SkipCommentLines();

    static std::string EscapeLineBreaks(const std::string &text);
    static std::string UnescapeLineBreaks(const std::string &text);
    static bool IsFloatText(const std::string &text);
    static bool IsIntText(const std::string &text);

    // Gives back the line just read so the next key reads it again, switches the reader to
    // creating every missing line silently and marks the project modified.
    void RecoverMissingKey(const std::string &message);
    void SetProjectModified(bool modified) const;

    const std::string &LineText() const { return lineText; }
    const std::string &ErrorText() const { return errorText; }

private:
    [[noreturn]] void Fail(const std::string &message);
    std::string TakeLine();
    std::string FramePrefix(bool shortFrame, const char *verb) const;

    std::string lineText;
    std::string errorText;
};

// Walks a table from `first` up to the row without a key.
template <class F> void ForEachRow(std::vector<TKeywordDescr> &table, int first, F f) {
    for (size_t i = static_cast<size_t>(first); i < table.size() && !table[i].key.empty(); ++i)
        f(table[i]);
}

// The walks a table kind makes, rows in table order up to the row without a key.
// Its block's key lines: two blanks deeper than the block, key, " = ", value.
void WriteTableRows(const TDataIO &io, std::vector<TKeywordDescr> &table, TTextList &list,
                    int depth);
// The key lines of a new element: every row's default.
void WriteDefaultRows(const TDataIO &io, std::vector<TKeywordDescr> &table, TTextList &list,
                      int depth);
// Reading at load: a row whose line is missing or bad takes its default, the line is given back
// for the next row and the project is marked modified. When any row fell back, one warning line
// naming the block and the first such key goes into the message list. Returns that key ("" for
// none). A text that ends inside the block still fails.
std::string ReadTableRowsWithRecovery(TDataIO &io, std::vector<TKeywordDescr> &table, int first,
                                      const std::string &blockKeyword, const std::string &name);
// Reading without recovery: the first failing row ends it with its message.
void ReadTableRows(TDataIO &io, std::vector<TKeywordDescr> &table, int first);
void CheckTableRows(const TDataIO &io, std::vector<TKeywordDescr> &table, bool &valid,
                    TTextList &messages);
void ConvertTableRows(const TDataIO &io, std::vector<TKeywordDescr> &table);
void TableFromControls(const TDataIO &io, std::vector<TKeywordDescr> &table);
void TableToControls(const TDataIO &io, std::vector<TKeywordDescr> &table);

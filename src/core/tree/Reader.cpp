/*
 * Reads project text line by line through one shared cursor and builds the lines for writing it
 * back. ReaderStart loads the lines; the typed readers then step over comments, take one line,
 * split it at its first "=" and check key and value before handing the value on. A failure is
 * thrown as a ReaderError whose text usually names the file and the line last read. A line with
 * the wrong key has already been consumed by then, which is why the recovery for missing lines
 * moves the cursor back by one. ReaderRelease ends a reading.
 */
#include "core/tree/Reader.h"

#include <limits>
#include <utility>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/TreeState.h"

std::vector<std::string> ReaderLines;
std::string ReaderFileName;
std::vector<kv::TreeNode *> ReaderNodeStack;
std::int32_t ReaderLineNumber = 0;
std::int32_t ReaderLineCount = 0;
std::int32_t ReaderNextLine = 0;
std::string ReaderElementName;
kv::TreeNode *ReaderPastedNode = nullptr;
bool ReaderPastedExpanded = false;
// ReaderStart does not reset this flag or the next, so an answer holds for later readings until a
// caller sets them again.
bool AskAllPending = true;
bool CreateAllMissing = false;

const std::string IndentUnit = "  ";

namespace {

// The line trimming of the file grammar: blanks and control characters at both ends.
std::string_view TrimView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    // The cast matters where char is signed: letters above 0x7F would be negative there and be
    // trimmed as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Splits a key line at its first "=". With `wholeLine` false an "=" that is the line's last
// character is not looked at (only the characters 1 to length - 1 are searched).
bool SplitKeyLine(std::string_view l, bool wholeLine, std::string_view &key,
                  std::string_view &value) {
    // A project has tens of thousands of key lines: split without copies of the line.
    const std::size_t searched = wholeLine || l.empty() ? l.size() : l.size() - 1;
    // With wholeLine false, "KEY=" is no key line, while "KEY= " with a trailing blank is one with
    // an empty value. The test for an empty line above keeps size() - 1 from wrapping round.
    const std::size_t pos = l.substr(0, searched).find('=');
    if (pos == std::string_view::npos)
        return false;
    key = TrimView(l.substr(0, pos));
    value = TrimView(l.substr(pos + 1));
    return true;
}

bool SplitKeyLine(const std::string &line, bool wholeLine, std::string &key, std::string &value) {
    std::string_view k, v;
    if (!SplitKeyLine(std::string_view(line), wholeLine, k, v))
        return false;
    // Both views point into the line, so neither output may be the same string as the line.
    key = k;
    value = v;
    return true;
}

bool LineIndexValid(std::int32_t index) {
    // Negative values are ruled out first, since the cast would turn them into huge indices. The
    // vector's size is tested as well because the count is a separate variable.
    return index >= 0 && index < ReaderLineCount &&
           static_cast<std::size_t>(index) < ReaderLines.size();
}

[[noreturn]] void ThrowDefinition(const std::string &key) {
    throw ReaderError(kv::ReaderFrame("In File  ") + "the definition of " + key +
                      " will be expected !");
}

// The next line, read in place (ReaderReadLine gives a copy).
const std::string &NextReaderLine() {
    // Thrown before the cursor moves; the error kind lets AskCreateMissingLine tell the end of the
    // text from a wrong key.
    if (!LineIndexValid(ReaderNextLine))
        throw ReaderError("List index out of bounds (" + std::to_string(ReaderNextLine) + ")",
                          ReaderError::Kind::ListIndex);
    const std::string &line = ReaderLines[static_cast<std::size_t>(ReaderNextLine)];
    ++ReaderNextLine;
    // The index after the increment is also the 1-based number of the line just read: reading
    // index 0 leaves both at 1.
    ReaderLineNumber = ReaderNextLine;
    return line;
}

std::string KeyValue(const std::string &key, bool wholeLine) {
    const std::string &line = NextReaderLine();
    std::string_view k, v;
    // The line is consumed even when its key does not match.
    if (!SplitKeyLine(std::string_view(line), wholeLine, k, v) || k != key)
        ThrowDefinition(key);
    return std::string(v);
}

void MarkProjectModified() {
    if (kv::ProjectTree *tree = kv::CurrentProjectTree())
        tree->SetModified(true);
}

// The common part of ReadFloatList and ReadFieldList.
void ReadList(std::vector<std::string> &list, int n, const std::string &key, bool fieldList) {
    SkipCommentLines();
    const std::string text = ReadKeyValueText(key);
    // The fields are taken from the end of the line, each a view of what is left.
    std::string_view value = text;
    // The caller asks for n texts; a shorter list is grown, never overrun.
    if (n > 0 && list.size() < static_cast<std::size_t>(n))
        list.resize(static_cast<std::size_t>(n));
    int k = 0;
    bool endsAtComma = false;
    while (k < n && !value.empty()) {
        std::string field;
        const std::size_t comma = value.rfind(',');
        endsAtComma = comma != std::string::npos;
        if (comma == std::string::npos) {
            field = TrimView(value);
            value = {};
        } else {
            field = TrimView(value.substr(comma + 1));
            value = value.substr(0, comma);
        }
        ++k;
        // In a field list only the field that completes the count, the leftmost, may be free text.
        // The positions in the messages count from the left: the last field has k = 1 and so
        // position n.
        if ((!fieldList || k < n) && !IsFloatText(field)) {
            if (fieldList)
                throw ReaderError(kv::ReaderFrame("Invalid format in file ") + "for " + key +
                                  " at pos. " + std::to_string(n - k + 1) + " !");
            throw ReaderError(kv::ReaderFrame("Invalid format in file  ") + "for " + key +
                              " at Pos. " + std::to_string(n - k + 1) + " !");
        }
        list[static_cast<std::size_t>(n - k)] = field;
    }
    // With n = 9, eight reals have filled list[1] to list[8], and only the text in front is
    // missing.
    if (fieldList && k == 8) {
        k = n;
        list[0].clear();
    }
    // A line that starts with its comma holds an empty text field (an empty or blank name).
    if (fieldList && k == n - 1 && endsAtComma && TrimView(value).empty()) {
        k = n;
        list[0].clear();
    }
    // Too few fields leave k below n; too many leave a rest in value. A comma inside the free text
    // therefore fails as well: with n = 3, "A,B,1,2" leaves "A" over.
    if (k != n || !value.empty()) {
        if (fieldList)
            throw ReaderError(kv::ReaderFrame("In file  ") + "for " + key + " text with " +
                              std::to_string(n - 1) + " float-values expected !");
        throw ReaderError(kv::ReaderFrame("In file  ") + "for " + key + " text with " +
                          std::to_string(n) + " Float-values expected !");
    }
}

} // namespace

void ReaderStart(const std::vector<std::string> &lines) {
    ReaderStart(std::vector<std::string>(lines));
}

void ReaderStart(std::vector<std::string> &&lines) {
    ReaderLines = std::move(lines);
    // The cursor is a 32-bit integer, so the count is capped at what it can reach.
    ReaderLineCount = static_cast<std::int32_t>(
        std::min<std::size_t>(ReaderLines.size(), std::numeric_limits<std::int32_t>::max()));
    ReaderNextLine = 0;
    ReaderLineNumber = 0;
    // The file name, the element name and the pasted node are kept from before; a caller that
    // needs other values sets them itself.
    ReaderNodeStack.clear();
}

void ReaderRelease() {
    ReaderLines.clear();
    // Clearing alone keeps the capacity; this asks for the memory of a large project to be given
    // back.
    ReaderLines.shrink_to_fit();
    ReaderLineCount = 0;
    ReaderNextLine = 0;
}

ReaderState ReaderTakeState() {
    // The values follow the member order of ReaderState, so a member added there needs its place
    // here.
    ReaderState s{std::move(ReaderLines),  ReaderFileName,   std::move(ReaderNodeStack),
                  ReaderLineNumber,        ReaderLineCount,  ReaderNextLine,
                  ReaderElementName,       ReaderPastedNode, ReaderPastedExpanded,
                  AskAllPending,           CreateAllMissing};
    // A moved-from vector has no guaranteed content, so both are emptied explicitly. The file name
    // and the create flags stay set for a reading that starts meanwhile.
    ReaderLines.clear();
    ReaderNodeStack.clear();
    ReaderLineNumber = ReaderLineCount = ReaderNextLine = 0;
    return s;
}

// Overwrites whatever a reading in between has left, including its answers to the create
// questions.
void ReaderPutState(ReaderState &&s) {
    ReaderLines = std::move(s.Lines);
    ReaderFileName = std::move(s.FileName);
    ReaderNodeStack = std::move(s.NodeStack);
    ReaderLineNumber = s.LineNumber;
    ReaderLineCount = s.LineCount;
    ReaderNextLine = s.NextLine;
    ReaderElementName = std::move(s.ElementName);
    ReaderPastedNode = s.PastedNode;
    ReaderPastedExpanded = s.PastedExpanded;
    AskAllPending = s.AskAll;
    CreateAllMissing = s.CreateAll;
}

void ReaderPushNode(kv::TreeNode *node) { ReaderNodeStack.push_back(node); }

void ReaderPopNode() {
    // An empty stack is accepted, so a pop after the stack was cleared does no harm.
    if (!ReaderNodeStack.empty())
        ReaderNodeStack.pop_back();
}

kv::TreeNode *ReaderTopNode() { return ReaderNodeStack.empty() ? nullptr : ReaderNodeStack.back(); }

std::string ReaderReadLine() { return NextReaderLine(); }

void SkipCommentLines() {
    // Stops at the last line even if that is a comment: with 5 lines the cursor gets no further
    // than index 4. The next read then still finds a line and does not run past the end. The line
    // number is not moved, as nothing counts as read.
    while (ReaderNextLine < ReaderLineCount - 1 && LineIndexValid(ReaderNextLine) &&
           kv::IsCommentOrEmpty(ReaderLines[static_cast<std::size_t>(ReaderNextLine)]))
        ++ReaderNextLine;
}

// Skips no comments, so callers do that first, and refuses a line that ends in its "=";
// ReadKeyValue does skip them and takes such a line as an empty value.
std::string ReadKeyValueText(const std::string &key) { return KeyValue(key, false); }

std::string ReadKeyValue(const std::string &key) {
    SkipCommentLines();
    return KeyValue(key, true);
}

bool ReadBoolValue(const std::string &key) {
    SkipCommentLines();
    const std::string v = ReadKeyValueText(key);
    if (v == "0")
        return false;
    if (v == "1")
        return true;
    // Only EXPND and FLAGS get a fallback; a wrong value under another key ends in the throw.
    if (const auto fallback = TreeStateFallback(key, v))
        return *fallback != 0;
    throw ReaderError(kv::ReaderFrame("In File  ") + "the definition of " + key +
                      " '0' oder '1' will be expected !");
}

std::int32_t ReadIntValue(const std::string &key) {
    SkipCommentLines();
    const std::string v = ReadKeyValueText(key);
    const auto n = kv::ParseInt(v);
    // The parsed number can be wider than the result, so a value outside 32 bits is treated like
    // text that is no number.
    if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
        *n > std::numeric_limits<std::int32_t>::max()) {
        if (const auto fallback = TreeStateFallback(key, v))
            return *fallback;
        throw ReaderError(kv::ReaderFrame("In File  ") + "an integer value of " + key +
                          " will be expected !");
    }
    return static_cast<std::int32_t>(*n);
}

// Lets a damaged display or lock state pass with a warning instead of failing the whole reading.
// Call it right after the value was read, as the warning takes the current line number. FLAGS =
// 1.5 is reported as "no whole number", FLAGS = x as "no number"; both become 0.
std::optional<std::int32_t> TreeStateFallback(const std::string &key, const std::string &value) {
    const bool expanded = key == "EXPND";
    if (!expanded && key != "FLAGS")
        return std::nullopt;
    const bool number = kv::IsReal(value);
    AddMessage(kv::MessageKindWarning,
               "WARNING !\t" + key + " = " + value + " (line " + std::to_string(ReaderLineNumber) +
                   ") is " +
                   (expanded ? (number ? "neither 0 nor 1" : "no number (0 or 1 expected)")
                             : (number ? "no whole number" : "no number")) +
                   (expanded ? "; the node is shown closed" : "; the element is not locked") +
                   ", and the next save writes 0");
    // The value in memory now differs from the file.
    MarkProjectModified();
    return 0;
}

std::string ReadFloatText(const std::string &key) {
    SkipCommentLines();
    const std::string v = ReadKeyValueText(key);
    if (!IsFloatText(v))
        throw ReaderError(kv::ReaderFrame("In File  ") + "an float value of " + key +
                          " will be expected !");
    // Handed on as text, so the digits stay as they were written.
    return v;
}

bool IsFloatText(const std::string &text) { return kv::IsReal(text); }

void ReadFloatList(std::vector<std::string> &list, int n, const std::string &key) {
    ReadList(list, n, key, false);
}

void ReadFieldList(std::vector<std::string> &list, int n, const std::string &key) {
    ReadList(list, n, key, true);
}

// Replaces the line by its value in place; on false the text is unchanged.
bool ParseNameLine(std::string &text) {
    std::string k, v;
    if (!SplitKeyLine(text, false, k, v) || k != "NAME")
        return false;
    text = v;
    return true;
}

std::string ReadNodeName() {
    SkipCommentLines();
    std::string line = ReaderReadLine();
    if (!ParseNameLine(line))
        throw ReaderError(kv::ReaderFrame("Node name in file  ") + "expected !");
    return line;
}

// Looks ahead without consuming the key line, though comments before it are skipped for good. The
// last line is not examined: with 5 lines, a cursor at index 4 answers false.
bool NextLineHasKey(const std::string &key) {
    if (ReaderNextLine >= ReaderLineCount - 1)
        return false;
    SkipCommentLines();
    if (!LineIndexValid(ReaderNextLine))
        return false;
    // A message built after this look names the line looked at, not the one read before it.
    ReaderLineNumber = ReaderNextLine + 1;
    std::string_view k, v;
    return SplitKeyLine(std::string_view(ReaderLines[static_cast<std::size_t>(ReaderNextLine)]),
                        false, k, v) &&
           k == key;
}

bool IsBeginOfType(std::int16_t nodeType) {
    SkipCommentLines();
    if (!LineIndexValid(ReaderNextLine))
        return false;
    // Even this look ahead throws when the line is a BEGIN with a keyword outside the table.
    return kv::BeginLineType(ReaderLines[static_cast<std::size_t>(ReaderNextLine)]) == nodeType;
}

std::int16_t ReadBeginType() {
    SkipCommentLines();
    return kv::BeginLineType(ReaderReadLine());
}

std::int16_t ReadEndType() {
    SkipCommentLines();
    return kv::EndLineType(ReaderReadLine());
}

void ExpectBegin(std::int16_t nodeType, const std::string &keyword) {
    // The type decides; the keyword only serves the message. The line is consumed either way.
    if (ReadBeginType() != nodeType)
        throw ReaderError(kv::ReaderFrame("In file ") + "BEGIN " + keyword + " expected !");
}

void ExpectEnd(std::int16_t nodeType, const std::string &keyword) {
    if (ReadEndType() != nodeType)
        throw ReaderError(kv::ReaderFrame("In file  ") + "END " + keyword + " expected !");
}

bool CheckTrailingText() {
    // Works on its own index, so the cursor stays put, and unlike SkipCommentLines it also passes
    // over a comment on the last line.
    std::int32_t i = ReaderNextLine < 0 ? 0 : ReaderNextLine;
    while (LineIndexValid(i) && kv::IsCommentOrEmpty(ReaderLines[static_cast<std::size_t>(i)]))
        ++i;
    if (!LineIndexValid(i))
        return false;
    kv::ShowMessage("In file \r\n\n" + ReaderFileName + "\r\n\n" + "at line: " + std::to_string(i) +
                    "\r\n\n" + "not usable text exist!");
    return true;
}

void AskCreateMissingLine(const std::string &message) {
    if (CreateAllMissing) {
        // The failed read took the line that belongs to the next key. If it was index 11, the
        // cursor stands at 12 and goes back to 11, so the next read finds it again. This holds
        // only if exactly one line was consumed since.
        --ReaderNextLine;
        MarkProjectModified();
        return;
    }
    auto &ui = kv::CurrentUi();
    if (ui.MessageBox("Refresh Project-Data", message + "\n\n Create new line ?",
                      kv::MsgIcon::Error, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
        throw ReaderError(message);
    --ReaderNextLine;
    MarkProjectModified();
    // Asked once, after the first yes. If the answer is no, each further missing line brings up
    // its own question.
    if (AskAllPending) {
        AskAllPending = false;
        CreateAllMissing =
            ui.MessageBox("Refresh Project-Data", "Create all new lines ?\r\n", kv::MsgIcon::Error,
                          kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes;
    }
}

void AskCreateMissingLine(const ReaderError &error) {
    // A read past the last line consumed nothing: giving a line back would read the line before
    // again as the missing one, so the text simply has ended too early.
    if (error.ErrorKind == ReaderError::Kind::ListIndex)
        throw error;
    AskCreateMissingLine(error.Message());
}

std::string FormatVersion(std::int32_t version) {
    std::string text = "x.th.ze";
    // Each place takes a single character, so versions from 0 to 99999 come out exactly. For 40904
    // the places are 4, 0, 9, 0 and 4, which gives "4.09.04".
    auto digit = [](long long part) { return std::to_string(part)[0]; };
    const long long v = version;
    text[0] = digit(v / 10000);
    text[2] = digit((v % 10000) / 1000);
    text[3] = digit((v % 1000) / 100);
    text[5] = digit((v % 100) / 10);
    text[6] = digit(v % 10);
    return text;
}

namespace kv {

bool IsCommentOrEmpty(const std::string &line) {
    // Asked of nearly every line a project holds: looked at in place, not copied.
    const std::string_view t = TrimView(line);
    // Only a line that starts with "//" is a comment; the same characters after a value belong to
    // the value.
    return t.empty() || t.starts_with("//");
}

namespace {
std::int16_t BlockLineType(const std::string &line, const char *word) {
    // Asked of every line a block may begin or end at: looked at in place, not copied.
    const std::string_view t = TrimView(line);
    const std::string_view w(word);
    // The word needs a blank and a keyword after it: "BEGIN" alone or "BEGINPROJECT" is no block
    // line, while "BEGIN PROJECT" gives 6. A well-formed line with an unknown keyword throws
    // instead of answering NT_NoBlockLine.
    if (t.size() <= w.size() + 1 || !t.starts_with(w) || t[w.size()] != ' ')
        return NT_NoBlockLine;
    return NodeTypeFromKeyword(std::string(TrimView(t.substr(w.size() + 1))));
}
} // namespace

std::int16_t BeginLineType(const std::string &line) { return BlockLineType(line, "BEGIN"); }
std::int16_t EndLineType(const std::string &line) { return BlockLineType(line, "END"); }

std::string Indent(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += IndentUnit;
    return s;
}

std::string BeginLine(int depth, const std::string &keyword) {
    return Indent(depth) + "BEGIN " + keyword;
}

std::string EndLine(int depth, const std::string &keyword) {
    return Indent(depth) + "END " + keyword;
}

std::string KeyLine(int depth, const std::string &key, const std::string &value, int keyWidth) {
    std::string k = key;
    // Pads short keys so that the "=" signs line up; a longer key is not cut. "NAME" with width 6
    // gets two blanks before " = ".
    if (static_cast<int>(k.size()) < keyWidth)
        k.append(static_cast<std::size_t>(keyWidth) - k.size(), ' ');
    return KeyValueLine(Indent(depth + 1) + k + " = ", value);
}

// Takes file name and line number at the moment of the call, so the text stays right after the
// cursor moves or the lines are released.
std::string ReaderFrame(const char *head) {
    return std::string(head) + "\r\n\n" + ReaderFileName + "\r\n\n" +
           "at line: " + std::to_string(ReaderLineNumber) + "\r\n\n";
}

} // namespace kv

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/TreeNode.h"
#include "core/tree/ReaderError.h"

// The one program-wide reader of project text. An operation that reads fills ReaderLines (see
// ReaderStart), reads through the primitives below and releases the lines (ReaderRelease); two
// readings never overlap. Every failure is thrown as a ReaderError carrying the message text.

extern std::vector<std::string> ReaderLines;
extern std::string ReaderFileName;
// Its top is the node below which the readers add the next node.
extern std::vector<kv::TreeNode *> ReaderNodeStack;
// The 1-based number of the line last read.
extern std::int32_t ReaderLineNumber;
extern std::int32_t ReaderLineCount;
// The 0-based index of the next line to read.
extern std::int32_t ReaderNextLine;
extern std::string ReaderElementName;
extern kv::TreeNode *ReaderPastedNode;
extern bool ReaderPastedExpanded;
// The question "Create all new lines ?" has not been asked yet.
extern bool AskAllPending;
// Missing key lines are created without asking.
extern bool CreateAllMissing;

// Two blanks per tree depth before BEGIN and END lines; key lines get one unit more.
extern const std::string IndentUnit;

// The program's version number.
constexpr std::int32_t ProgramVersion = 40904;

// Sets the reader up on a copy of `lines`: count fixed, next line 0, node stack empty.
void ReaderStart(const std::vector<std::string> &lines);
// The same on `lines` themselves: a project's file is read once, and copying its lines cost as
// much as reading them.
void ReaderStart(std::vector<std::string> &&lines);
// Releases the lines (count and next line back to 0); the stack is left as it is.
void ReaderRelease();
// The reader's whole state, taken out while the events of a long reading go through and put back
// after them: a reading an event starts meanwhile finds the reader released, and leaves it so.
struct ReaderState {
    std::vector<std::string> Lines;
    std::string FileName;
    std::vector<kv::TreeNode *> NodeStack;
    std::int32_t LineNumber = 0, LineCount = 0, NextLine = 0;
    std::string ElementName;
    kv::TreeNode *PastedNode = nullptr;
    bool PastedExpanded = false, AskAll = true, CreateAll = false;
};
ReaderState ReaderTakeState();
void ReaderPutState(ReaderState &&state);
void ReaderPushNode(kv::TreeNode *node);
void ReaderPopNode();
kv::TreeNode *ReaderTopNode(); // nullptr when the stack is empty

// Reads the line at ReaderNextLine (untrimmed) and advances; a read past the last line throws a
// ReaderError of kind ListIndex.
std::string ReaderReadLine();

void SkipCommentLines();
std::string ReadKeyValueText(const std::string &key);
std::string ReadKeyValue(const std::string &key);
bool ReadBoolValue(const std::string &key);
std::int32_t ReadIntValue(const std::string &key);
std::string ReadFloatText(const std::string &key);
bool IsFloatText(const std::string &text);
// Splits the value into exactly n fields, each a real, into list[0..n-1] in line order. The list
// is grown to n entries when it is shorter.
void ReadFloatList(std::vector<std::string> &list, int n, const std::string &key);
// As ReadFloatList, but the first field is free text; a line of exactly eight reals also passes
// (they go to the last eight places, the first place is emptied), and so does an empty first
// field before the first comma.
void ReadFieldList(std::vector<std::string> &list, int n, const std::string &key);
bool ParseNameLine(std::string &text);
std::string ReadNodeName();
bool NextLineHasKey(const std::string &key);
bool IsBeginOfType(std::int16_t nodeType);
std::int16_t ReadBeginType();
std::int16_t ReadEndType();
void ExpectBegin(std::int16_t nodeType, const std::string &keyword);
void ExpectEnd(std::int16_t nodeType, const std::string &keyword);
// After the project block: shows (does not throw) the first line that is neither empty nor a
// comment. Answers whether such a line was found.
bool CheckTrailingText();
// Called by an element reader that caught the message of a failed key read: recovers the missing
// line (the caller then gives the key its default) or throws the message on.
void AskCreateMissingLine(const std::string &message);
void AskCreateMissingLine(const ReaderError &error);
// "4.09.04" for 40904.
std::string FormatVersion(std::int32_t version);

namespace kv {
// The type a trimmed line has as a BEGIN (or END) line, with its keyword; NT_NoBlockLine when it
// is none. A keyword outside the table throws like NodeTypeFromKeyword.
std::int16_t BeginLineType(const std::string &line);
std::int16_t EndLineType(const std::string &line);
bool IsCommentOrEmpty(const std::string &line);

// Writing blocks: BEGIN/END lines at `depth` units, key lines one unit deeper. A value is always
// written on one line (line breaks become blanks).
std::string Indent(int depth);
std::string BeginLine(int depth, const std::string &keyword);
std::string EndLine(int depth, const std::string &keyword);
std::string KeyLine(int depth, const std::string &key, const std::string &value, int keyWidth = 0);

// The reader message frame "In File  \r\n\n" + file + "\r\n\n" + "at line: " + n + "\r\n\n".
std::string ReaderFrame(const char *head);
} // namespace kv

#pragma once
// The few services of other rooms that the keyword-table engine, the walls, the project and the
// variant use, gathered in one place.
#include <string>
#include <vector>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/tree/Reader.h"
#include "core/tree/ReaderError.h"

namespace kwdeps {

// Failures the engine catches: reader texts and evaluator messages.
struct ReaderTextError {
    std::string text;
};

inline const std::string &ReaderLineAt(int index) {
    if (index < 0 || index >= static_cast<int>(ReaderLines.size()))
        throw ReaderError("List index out of bounds (" + std::to_string(index) + ")",
                          ReaderError::Kind::ListIndex);
    return ReaderLines[static_cast<size_t>(index)];
}
inline int ReaderNextLine() { return ::ReaderNextLine; }
inline void SetReaderNextLine(int v) { ::ReaderNextLine = v; }
inline int ReaderLineNumber() { return ::ReaderLineNumber; }
inline void SetReaderLineNumber(int v) { ::ReaderLineNumber = v; }
inline int ReaderLineCount() { return ::ReaderLineCount; }
inline const std::string &ReaderFileName() { return ::ReaderFileName; }
inline void SetCreateAllMissing(bool v) { ::CreateAllMissing = v; }
inline void SetAskAllPending(bool v) { ::AskAllPending = v; }

[[noreturn]] inline void ThrowReaderText(const std::string &text) { throw ReaderError(text); }

inline void SetTreeModified(bool modified) {
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    if (!tree)
        kv::FatalAssert("FElementeTree", "UBTdataIO", 0);
    tree->SetModified(modified);
}

// The evaluator's value; its failure (and a top-level assignment) as the message text.
inline Real Evaluate(const std::string &text) {
    try {
        return EvalExpression(text);
    } catch (const kv::EvalError &e) {
        throw ReaderTextError{e.what()};
    }
}
inline const std::string &MessageOf(const ReaderTextError &e) { return e.text; }

inline void ShowPlainMessage(const std::string &text) { kv::ShowMessage(text); }

[[noreturn]] inline void Assert(const char *expr, int line) {
    kv::FatalAssert(expr, "UBTdataIO", line);
}

inline void AddMessage(int kind, const std::string &text) { ::AddMessage(kind, text); }

inline void CheckFloat(bool &valid, const std::string &text, std::vector<std::string> &messages,
                       const std::string &label, Real maximum, Real minimum) {
    CheckFloatRange(valid, text, messages, label, maximum, minimum);
}
inline void CheckInt(bool &valid, long long value, int minimum, const std::string &label,
                     std::vector<std::string> &messages, int maximum) {
    CheckIntRange(valid, value, minimum, label, messages, maximum);
}
inline void CheckIntText(bool &valid, const std::string &text, int minimum,
                         const std::string &label, std::vector<std::string> &messages,
                         int maximum) {
    CheckIntTextRange(valid, text, minimum, label, messages, maximum);
}

// The paste counters of the element kinds that keep one; the kinds register a reset.
void ResetElementCopyCounters();
using CounterReset = void (*)();
// A reset registered before is not added again.
void RegisterCopyCounterReset(CounterReset reset);

} // namespace kwdeps

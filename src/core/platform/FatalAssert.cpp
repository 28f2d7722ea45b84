/*
 * Ends the program after an internal failure, unless the hook throws. The hook is one process-wide
 * slot, which ThrowingFatalAssert fills for its lifetime.
 */
#include "core/platform/FatalAssert.h"

#include <cstdlib>

#include "core/platform/UiPort.h"

namespace kv {

namespace {
FatalAssertHook &Hook() {
    static FatalAssertHook hook;
    return hook;
}
} // namespace

std::string FatalAssertText(const std::string &expr, const std::string &module, int line) {
    return "Assertion failed: " + expr + ", file " + module + ", line " + std::to_string(line);
}

void FatalAssert(const std::string &expr, const std::string &module, int line) {
    const std::string text = FatalAssertText(expr, module, line);
    CurrentUi().MessageBox("", text, MsgIcon::Error, MsgButtons::Ok);
    CurrentUi().MessageBox("", "Abnormal program termination", MsgIcon::Error, MsgButtons::Ok);
    // A throwing hook leaves by its exception, so abort is not reached.
    if (Hook())
        Hook()(text);
    std::abort();
}

FatalAssertHook SetFatalAssertHook(FatalAssertHook hook) {
    FatalAssertHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

ThrowingFatalAssert::ThrowingFatalAssert() {
    previous_ = SetFatalAssertHook([](const std::string &text) { throw FatalAssertError(text); });
}

// Puts back the hook found at construction, so nested guards must end in reverse order.
ThrowingFatalAssert::~ThrowingFatalAssert() { SetFatalAssertHook(std::move(previous_)); }

} // namespace kv

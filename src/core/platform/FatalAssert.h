#pragma once
#include <functional>
#include <stdexcept>
#include <string>

// An internal consistency failure (a tree node without the object it must carry) stops the
// program in release builds too, after a box that says so.
namespace kv {

// The box text: "Assertion failed: " + expr + ", file " + module + ", line " + line.
std::string FatalAssertText(const std::string &expr, const std::string &module, int line);

// Shows the assertion box and then "Abnormal program termination" through the current port,
// then calls the installed hook (tests make it throw) and aborts if the hook returns.
[[noreturn]] void FatalAssert(const std::string &expr, const std::string &module, int line);

using FatalAssertHook = std::function<void(const std::string &text)>;
// Installs a hook and returns the previous one; an empty hook means abort.
FatalAssertHook SetFatalAssertHook(FatalAssertHook hook);

// What ThrowingFatalAssert makes FatalAssert throw; what() is the assertion text.
class FatalAssertError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// For tests: while it lives, FatalAssert throws FatalAssertError instead of aborting.
class ThrowingFatalAssert {
public:
    ThrowingFatalAssert();
    ~ThrowingFatalAssert();
    ThrowingFatalAssert(const ThrowingFatalAssert &) = delete;
    ThrowingFatalAssert &operator=(const ThrowingFatalAssert &) = delete;

private:
    FatalAssertHook previous_;
};

} // namespace kv

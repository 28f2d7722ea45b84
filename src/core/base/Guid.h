#pragma once
#include <functional>
#include <string>

namespace kv {
// A random (version 4) GUID as "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}" in upper case.
std::string NewGuidText();

// While one lives, NewGuidText returns what `draw` gives: a test can then meet the rare draw
// (one that reads as a number, say) on every run instead of once in a thousand.
class GuidSourceForTests {
public:
    explicit GuidSourceForTests(std::function<std::string()> draw);
    ~GuidSourceForTests();
    GuidSourceForTests(const GuidSourceForTests &) = delete;
    GuidSourceForTests &operator=(const GuidSourceForTests &) = delete;

private:
    std::function<std::string()> previous_;
};
} // namespace kv

#pragma once
// The identity of one element object while the program runs: another element links to it by this
// number and finds it again among the tree's elements, so that a link to an element deleted since
// finds nothing instead of the memory the element had. A copy is another element with an identity
// of its own, and an assignment keeps the target's.
#include <cstdint>

class ElementIdentity {
public:
    ElementIdentity() : value_(Next()) {}
    ElementIdentity(const ElementIdentity &) : value_(Next()) {}
    ElementIdentity &operator=(const ElementIdentity &) { return *this; }
    std::uint64_t Value() const { return value_; }

private:
    static std::uint64_t Next() {
        static std::uint64_t last = 0;
        return ++last;
    }
    std::uint64_t value_;
};

/*
 * Keeps a single hook for the whole program, which the constructor of each node record runs if
 * set; installing another replaces it.
 */
#include "core/tree/NodeDescr.h"

#include <utility>

namespace {

struct NodeRecordHook {
    const void *Owner = nullptr;
    std::function<void()> Hook;
};

NodeRecordHook &CurrentHook() {
    static NodeRecordHook hook;
    return hook;
}

} // namespace

TNodeDescr::TNodeDescr() {
    if (const auto &hook = CurrentHook().Hook)
        hook();
}

TNodeDescr::~TNodeDescr() {
    // Reverse member order would delete the prototype first, hence the explicit resets.
    Element.reset();
    Prototype.reset();
}

void SetNodeRecordHook(const void *owner, std::function<void()> hook) {
    CurrentHook() = {owner, std::move(hook)};
}

void RemoveNodeRecordHook(const void *owner) {
    if (CurrentHook().Owner == owner)
        CurrentHook() = {};
}

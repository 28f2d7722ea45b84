#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/tree/NodeTypes.h"
#include "core/tree/TreeElement.h"

// The record every node of the project tree carries: what kind of node it is, its element and
// the prototype through which new children are made. It lives exactly as long as its node.
struct TNodeDescr {
    std::uint8_t Expanded = 0;
    std::int16_t NodeType = NT_New;
    std::uint8_t ElementMark = 0;
    std::uint8_t ZoneMark = 0;
    void *Popup = nullptr;
    std::unique_ptr<TTreeElement> Element;
    TNodeTypeDescr TypeDescr = PlaceholderNodeType;
    std::unique_ptr<TTreeElement> Prototype;

    // Runs the hook of new records (below).
    TNodeDescr();
    TNodeDescr(const TNodeDescr &) = delete;
    TNodeDescr &operator=(const TNodeDescr &) = delete;
    // Deletes the element, then the prototype.
    ~TNodeDescr();
};

// What the making of any node record sets off besides: the project tree window brings its left
// edge back onto the screen. The window installs it for itself (`owner`) and removes it when it
// goes; a removal by another owner leaves the hook alone. Headless there is none.
void SetNodeRecordHook(const void *owner, std::function<void()> hook);
void RemoveNodeRecordHook(const void *owner);

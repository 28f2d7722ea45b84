#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Real.h"

class TVariantData;

// The lines of the plausibility check and their counting. Every error, warning and note line is
// written the moment its condition is found and raises its counter in the variant by one.

enum class CheckKind { Error = 1, Warning = 2, Note = 3 };

// The kind words every counted line begins with.
inline constexpr const char *ErrorLead = " ERROR !\t";
inline constexpr const char *WarningLead = " WARNING !\t";
inline constexpr const char *NoteLead = " NOTE !\t\t";

class CheckReport {
public:
    explicit CheckReport(TVariantData &variant) : variant_(variant) {}

    // A counted line; it also marks the current group as having written something.
    void Line(CheckKind kind, std::string_view text);
    // Not counted: header lines (kind 0) and the variant's comment lines (kind 3).
    void Plain(std::string_view text);
    void Comment(std::string_view text);
    void Blank() { Plain(" "); }

    // The group flag: cleared before a group, asked after it for its closing blank line.
    void BeginGroup() { groupWritten_ = false; }
    bool GroupWritten() const { return groupWritten_; }

    TVariantData &Variant() { return variant_; }

private:
    TVariantData &variant_;
    bool groupWritten_ = false;
};

// The three line beginnings of an element group ("<" closes each, the element's name follows).
struct ElementPrefixes {
    const char *Error;
    const char *Warning;
    const char *Note;
};

inline constexpr ElementPrefixes ExternalElementPrefixes{" ERROR !\tExternal element:\t<",
                                                         " WARNING !\tExternal element:\t<",
                                                         " NOTE !\t\tExternal element:\t<"};
inline constexpr ElementPrefixes GlazingElementPrefixes{" ERROR !\tGlazing element:\t<",
                                                        " WARNING !\tGlazing element:\t<",
                                                        " NOTE !\t\tGlazing element:\t<"};
inline constexpr ElementPrefixes BoundaryElementPrefixes{" ERROR !\tBoundary element:\t<",
                                                         " WARNING !\tBoundary element:\t<",
                                                         " NOTE !\t\tBoundary element:\t<"};
inline constexpr ElementPrefixes InternalElementPrefixes{" ERROR !\tInternal element:\t<",
                                                         " WARNING !\tInternal element:\t<",
                                                         " NOTE !\t\tInternal element:\t<"};
inline constexpr ElementPrefixes AdjacentElementPrefixes{" ERROR !\tAdjacent element:\t<",
                                                         " WARNING !\tAdjacent element:\t<",
                                                         " NOTE !\t\tAdjacent element:\t<"};
inline constexpr ElementPrefixes AdjacentWindowPrefixes{" ERROR !\tAdjacent Window:\t<",
                                                        " WARNING !\tAdjacent Window:\t<",
                                                        " NOTE !\t\tAdjacent Window:\t<"};

// Writes the lines of one element: prefix of the kind, the element's name, the suffix.
class ElementLines {
public:
    ElementLines(CheckReport &report, const ElementPrefixes &prefixes, std::string name)
        : report_(report), prefixes_(prefixes), name_(std::move(name)) {}
    void Line(CheckKind kind, std::string_view suffix);

private:
    CheckReport &report_;
    const ElementPrefixes &prefixes_;
    std::string name_;
};

// An element whose last recalculation was refused: each finding of its own check becomes one
// error line (its numbers are those of the last accepted inputs, so the checks on them would
// speak of values the user no longer sees). Answers whether the element was refused.
bool ReportRefusedInput(const std::vector<std::string> &findings, ElementLines &lines);

// One fixed-text row of an element table: the line is written when the condition holds.
template <class View> struct ElementCheckRow {
    CheckKind Kind;
    const char *Suffix;
    bool (*Applies)(const View &element, bool extFileLoaded);
};

// Runs the rows of a table over one element, in order.
template <class View, std::size_t N>
void RunElementRows(const ElementCheckRow<View> (&rows)[N], const View &element, bool extFileLoaded,
                    ElementLines &lines) {
    for (const auto &row : rows)
        if (row.Applies(element, extFileLoaded))
            lines.Line(row.Kind, row.Suffix);
}

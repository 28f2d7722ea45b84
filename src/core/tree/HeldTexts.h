#pragma once
// Names and remarks of a project file held to the length their fields take in the editors: a
// text far longer than any field (a name of a megabyte) would otherwise pass through every tree
// node, title and edit that shows it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The length of a text whose editor sets no length of its own (the project's texts, remark
// lines, names composed of other names): far beyond what is typed, far below what stalls a
// window.
inline constexpr std::size_t FreeTextLength = 4096;

// Cuts each name and remark of a project file's lines that is longer than its field to the
// field's length (whole characters, never a part of one) and gives one note per cut text, naming
// the block, its name, the key and the line. `pieceDone` is called between pieces of
// WorkLinesPerPiece lines, where long work lets the windows repaint.
std::vector<std::string> HoldTextsToTheirFields(std::vector<std::string> &lines,
                                                const std::function<void()> &pieceDone = {});

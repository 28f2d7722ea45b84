#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/TreeNode.h"

// The whole project as the lines of its file: the project element writes the tree from the root.
std::vector<std::string> ProjectFileLines(kv::ProjectTree &tree);

// True when `file` lies inside `folder`, after both are made canonical (so "..", links and a
// relative spelling cannot hide it).
bool PathIsInside(const std::filesystem::path &file, const std::filesystem::path &folder);

// Saves the project: every line with CR LF, through a temporary file renamed over the target.
// A target inside the templates folder is refused with a box. A target that another writer
// changed since the project was opened from it or saved to it is written only when the user says
// so; an answer to save under another name is given back in `anotherName` (the caller's save-as
// path takes over; without it the answer writes nothing). True when the file was written.
bool SaveProject(kv::ProjectTree &tree, const std::filesystem::path &fileName,
                 const std::filesystem::path &templatesFolder, bool *anotherName = nullptr);

#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/TreeNode.h"
#include "core/tree/NodeTypes.h"

// Loading a project text into a project tree.
//
// The tree passed in is the (new or emptied) tree of the project being opened. While the load
// runs it is the current project tree (readers mark it modified); after a failure it holds no
// nodes, the current project tree is the one from before, and the reader state is released, so a
// failed load leaves no project behind and nothing of the state before it changed.

// Reads the file into the tree; true when the whole project was read. `projectLoading`, when
// given, is set at the start and cleared on success (the tree window's mark). `linesRead`, when
// given, receives the lines the project was read from (its names and remarks held to their
// fields), so what is said of the load afterwards needs no second reading of the file.
bool OpenProjectFile(kv::ProjectTree &tree, const std::filesystem::path &fileName,
                     bool *projectLoading = nullptr, std::vector<std::string> *linesRead = nullptr);
// Builds the default project in the tree.
bool NewProjectTree(kv::ProjectTree &tree, bool *projectLoading = nullptr);
// Reads the text in ReaderLines into the tree; failures are thrown as ReaderError.
void LoadProjectTree(kv::ProjectTree &tree);

// Reads one folder block with its element blocks below the node on top of the reader's stack.
void ReadFolderNode(const TNodeTypeDescr &descr);
// Reads the element blocks of the descriptor's child kind directly inside the enclosing block.
void ReadElementNodes(const TNodeTypeDescr &descr);

// The main window's form: a new tree with the project, or nullptr after a failure (shown through
// the UI port); the current project tree is set to the new one only on success.
std::unique_ptr<kv::ProjectTree> OpenProject(const std::filesystem::path &fileName);
std::unique_ptr<kv::ProjectTree> CreateNewProject();

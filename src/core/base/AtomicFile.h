#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Text.h"

// The rules of a save in place, which every file the user keeps is written by (WriteBytesAtomic
// and WriteTextLinesAtomic in Text.h, WriteFileAtomic below):
// - The bytes go to a temporary file beside the target that this save alone created (a fresh
//   name "NAME.xxxxxxxx.tmp", made exclusively and held locked until its rename), so two saves of
//   the same file at once (two windows, two processes) never write into, rename or remove each
//   other's file: the target ends as one of the two complete texts.
// - A save first removes the temporary files that earlier saves of the same target left when
//   they were killed: regular files of the user's, of exactly that name's form, that no save
//   holds locked. A folder, a link or any other file of a like name is never touched.
// - The temporary file is flushed to the disk before it is renamed over the target: after a crash
//   the target holds either the old or the new text, never a torn one.
// - An existing target keeps its permission bits (and its owner where the process may set it).
// - A symbolic link is written through: its target file gets the new text, the link stays.
// - A target without any write permission is refused with a message: the user marked it
//   read-only, and a rename would silently replace it.
// - A failed save names the file and its reason (disk full, permission denied, read-only file
//   system, a file larger than the system allows, ...) in the words of FileFailureText, leaves
//   the target as it was and removes its temporary file. A file size limit makes the write fail
//   instead of ending the program.
namespace kv {

// A write beyond the process's file size limit fails with EFBIG instead of ending the program
// (the default of SIGXFSZ). Leaves a handler the program installed itself alone.
void KeepFileSizeLimitFromEndingProgram();

// The file a save of `file` replaces: `file` itself, or the file its chain of symbolic links
// leads to (which need not exist yet). Nothing when the chain is too long or loops.
std::optional<std::filesystem::path> SaveTargetOf(const std::filesystem::path &file);

// Removes the temporary files that saves of `file` left beside the file they write (the target
// of its links) when they were killed before their rename, under the rules of a save's own
// clean-up above: only "NAME.xxxxxxxx.tmp" of that name, a regular file of the user's that no
// save holds locked. A save does this for its own target; an open of a project and a save of it
// under another name do it for the project's file, which no later save of that name may come to.
void RemoveKilledSavesTemporaries(const std::filesystem::path &file);

// The reason of a failed file operation in the user's words, from an errno value.
std::string FileErrorReason(int errorNumber);

// A failed operation on a file as the user is told it: the file's name as the user gave it, then
// the reason. Every save's failure is told so; a box puts its own heading before it.
std::string FileFailureText(const std::filesystem::path &file, std::string_view reason);

// Why `file` was not read, in the user's words, for a refusal of ReadTextLines or ReadFileBytes
// with the bound `maxBytes` (looked up again: a folder is told from a pipe or a device, and a
// file that may not be read names its reason).
std::string ReadRefusalReason(const std::filesystem::path &file, TextFileRefusal why,
                              std::uintmax_t maxBytes);

// A save in place under the rules above whose bytes come from a writer that opens its output
// by name itself (a library writing a workbook): it gets the name of the temporary file beside
// the target, fills it, and answers false with its reason when it could not. Only a file the
// writer reports whole, and that is still the temporary file made for it, replaces the target.
using FileWriter = std::function<bool(const std::filesystem::path &temporary, std::string *error)>;
bool WriteFileAtomic(const std::filesystem::path &file, const FileWriter &write,
                     std::string *error = nullptr);

} // namespace kv

#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/FileIdentity.h"
#include "core/platform/UiPort.h"

// A save never writes over another writer's work without a word: before a file the program read
// is written back, it is compared with what the program read from it or wrote to it last.
namespace kv {

enum class SaveOver { Write, AnotherName, Cancel };

// The question before a save over `file` that now holds something else than `known` recorded:
// overwrite, save under another name, or cancel. `what` names the kind of file ("project file").
// Write without a question when the file is unchanged, gone since, or not the one `known` is of.
// `pieceDone` is called between the pieces of the file's check (see ChangeOnDisk).
SaveOver AskBeforeWritingOver(const std::filesystem::path &file, const FileIdentity &known,
                              const std::string &what, const std::function<void()> &pieceDone = {});

// The file a save writes, for files without a save-as path of their own (the libraries): `file`,
// or after the question the file chosen under another name with `choice` (asked again when that
// is a changed file too). A name typed without extension takes the one of `file`. Nothing when
// the user cancelled.
std::optional<std::filesystem::path> FileToWrite(const std::filesystem::path &file,
                                                 const FileIdentity &known, const std::string &what,
                                                 FileChoice choice);

// A library's save: `lines` written whole to `file`, asked first as FileToWrite asks when `known`
// is given, and `known` then holding what was written. Nothing when the user cancelled; otherwise
// the file written, or meant to be written when the write failed (`error` says why, and is empty
// after a write).
std::optional<std::filesystem::path> SaveLinesOverKnown(const std::filesystem::path &file,
                                                        const std::vector<std::string> &lines,
                                                        FileIdentity *known,
                                                        const std::string &what, FileChoice choice,
                                                        std::string &error);

} // namespace kv

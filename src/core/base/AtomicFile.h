#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The rules of a save in place (WriteBytesAtomic and WriteTextLinesAtomic in Text.h follow them):
// - The bytes go to one temporary file beside the target, always of the same name
//   (AtomicTempPath), so a save that was killed leaves at most one stray file, which the next save
//   of the same target replaces.
// - The temporary file is flushed to the disk before it is renamed over the target: after a crash
//   the target holds either the old or the new text, never a torn one.
// - An existing target keeps its permission bits (and its owner where the process may set it).
// - A symbolic link is written through: its target file gets the new text, the link stays.
// - A target without any write permission is refused with a message: the user marked it
//   read-only, and a rename would silently replace it.
// - A failed save names its reason (disk full, permission denied, read-only file system, ...) and
//   leaves the target as it was.
namespace kv {

// The file that a save of `target` writes before the rename: "<name>.tmp" in the same folder.
std::filesystem::path AtomicTempPath(const std::filesystem::path &target);

// The file a save of `file` replaces: `file` itself, or the file its chain of symbolic links
// leads to (which need not exist yet). Nothing when the chain is too long or loops.
std::optional<std::filesystem::path> SaveTargetOf(const std::filesystem::path &file);

// The reason of a failed file operation in the user's words, from an errno value.
std::string FileErrorReason(int errorNumber);

} // namespace kv

#include "core/base/FileIdentity.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "core/base/FileBytes.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// 64-bit FNV-1a: no adversary forges a file here, and a chance change that keeps the size is
// missed once in 2^64.
std::uint64_t HashOf(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

fs::path AbsoluteOf(const fs::path &file) {
    std::error_code ec;
    fs::path p = fs::absolute(file, ec);
    return ec ? file : p;
}

fs::path CanonicalOf(const fs::path &file) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(AbsoluteOf(file), ec);
    return ec ? AbsoluteOf(file).lexically_normal() : p;
}

} // namespace

FileIdentity IdentityOfBytes(const fs::path &file, std::string_view bytes) {
    FileIdentity id;
    id.Known = true;
    id.File = AbsoluteOf(file);
    id.Size = bytes.size();
    id.Hash = HashOf(bytes);
    return id;
}

bool SameFilePath(const fs::path &a, const fs::path &b) { return CanonicalOf(a) == CanonicalOf(b); }

DiskChange ChangeOnDisk(const fs::path &file, const FileIdentity &known) {
    if (!known.Known || !SameFilePath(file, known.File))
        return DiskChange::Unchanged;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? DiskChange::Gone : DiskChange::Changed;
    if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) != known.Size)
        return DiskChange::Changed;
    std::string bytes;
    TextFileRefusal why = TextFileRefusal::None;
    if (!ReadFileBytes(file, bytes, known.Size, &why))
        return why == TextFileRefusal::Missing ? DiskChange::Gone : DiskChange::Changed;
    return bytes.size() == known.Size && HashOf(bytes) == known.Hash ? DiskChange::Unchanged
                                                                     : DiskChange::Changed;
}

} // namespace kv

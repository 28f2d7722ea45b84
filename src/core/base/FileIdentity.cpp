#include "core/base/FileIdentity.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/base/FileBytes.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// Eight bytes at a time in four independent lanes, each step a bijection of the lane (xor, odd
// multiply, xor-shift), so a change in one byte changes its lane and the result; the lanes keep
// the multiplier busy, where a byte-by-byte hash waits on each multiply. No adversary forges a file
// here, and a chance change that keeps the size is missed about once in 2^64. The value lives only
// in memory: nothing stores it.
std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
    h ^= w;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

std::uint64_t HashOf(std::string_view bytes) {
    std::uint64_t lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                             0x082EFA98EC4E6C89ull};
    const char *p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 32; p += 32, left -= 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, p + 8 * k, 8);
            lane[k] = Mix(lane[k], w);
        }
    for (; left > 0; ++p, --left)
        lane[0] = Mix(lane[0], static_cast<unsigned char>(*p));
    return Mix(Mix(Mix(Mix(lane[0], lane[1]), lane[2]), lane[3]), bytes.size());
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

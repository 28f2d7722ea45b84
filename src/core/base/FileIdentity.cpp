#include "core/base/FileIdentity.h"

#include <cerrno>
#include <algorithm>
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
    BytesHash hash;
    hash.Feed(bytes);
    return hash.Value();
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

void BytesHash::Feed(std::string_view bytes) {
    size_ += bytes.size();
    const char *p = bytes.data();
    std::size_t left = bytes.size();
    auto block = [this](const void *b) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, static_cast<const char *>(b) + 8 * k, 8);
            lane_[k] = Mix(lane_[k], w);
        }
    };
    if (tailSize_ > 0) {
        const std::size_t take = std::min(left, sizeof tail_ - tailSize_);
        std::memcpy(tail_ + tailSize_, p, take);
        tailSize_ += take;
        p += take;
        left -= take;
        if (tailSize_ < sizeof tail_)
            return;
        block(tail_);
        tailSize_ = 0;
    }
    for (; left >= 32; p += 32, left -= 32)
        block(p);
    std::memcpy(tail_, p, left);
    tailSize_ = left;
}

std::uint64_t BytesHash::Value() const {
    std::uint64_t first = lane_[0];
    for (std::size_t i = 0; i < tailSize_; ++i)
        first = Mix(first, tail_[i]);
    return Mix(Mix(Mix(Mix(first, lane_[1]), lane_[2]), lane_[3]), size_);
}

FileIdentity IdentityOfHash(const fs::path &file, const BytesHash &hash) {
    FileIdentity id;
    id.Known = true;
    id.File = AbsoluteOf(file);
    id.Size = hash.Size();
    id.Hash = hash.Value();
    return id;
}

FileIdentity IdentityOfBytes(const fs::path &file, std::string_view bytes) {
    FileIdentity id;
    id.Known = true;
    id.File = AbsoluteOf(file);
    id.Size = bytes.size();
    id.Hash = HashOf(bytes);
    return id;
}

bool SameFilePath(const fs::path &a, const fs::path &b) { return CanonicalOf(a) == CanonicalOf(b); }

DiskChange ChangeOnDisk(const fs::path &file, const FileIdentity &known,
                        const std::function<void()> &pieceDone) {
    if (!known.Known || !SameFilePath(file, known.File))
        return DiskChange::Unchanged;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? DiskChange::Gone : DiskChange::Changed;
    if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) != known.Size)
        return DiskChange::Changed;
    std::string bytes;
    TextFileRefusal why = TextFileRefusal::None;
    // Hashed as it comes in, a piece at a time.
    BytesHash hash;
    const auto eachPiece = [&](std::string_view piece) {
        hash.Feed(piece);
        if (pieceDone)
            pieceDone();
    };
    if (!ReadFileBytes(file, bytes, known.Size, &why, eachPiece))
        return why == TextFileRefusal::Missing ? DiskChange::Gone : DiskChange::Changed;
    return bytes.size() == known.Size && hash.Size() == known.Size && hash.Value() == known.Hash
               ? DiskChange::Unchanged
               : DiskChange::Changed;
}

} // namespace kv

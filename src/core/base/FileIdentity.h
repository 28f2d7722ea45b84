#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace kv {

// What a file held when the program read it or wrote it last, so that a later save can tell
// whether another writer (another program, a second copy of this one) changed it since.
//
// The contents decide, not the modification time: a rewrite within one tick of the file system's
// clock keeps size and time, and a file only touched has lost nothing. The size tells most
// changes without reading the file again; a hash of the bytes tells the rest.
struct FileIdentity {
    // False while nothing was read or written (a new project): a save then asks nothing.
    bool Known = false;
    // The file as it was named when read or written (absolute).
    std::filesystem::path File;
    std::uintmax_t Size = 0;
    std::uint64_t Hash = 0;
};

// The identity of `bytes` as the contents of `file`.
FileIdentity IdentityOfBytes(const std::filesystem::path &file, std::string_view bytes);

// The hash of an identity taken over bytes that come in pieces: the same value as over all of
// them at once, however they are cut.
class BytesHash {
public:
    void Feed(std::string_view bytes);
    std::uint64_t Value() const;
    std::uint64_t Size() const { return size_; }

private:
    std::uint64_t lane_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                              0x082EFA98EC4E6C89ull};
    // The bytes after the last whole block of 32.
    unsigned char tail_[32] = {};
    std::size_t tailSize_ = 0;
    std::uint64_t size_ = 0;
};

// The identity of bytes of `file` hashed in pieces.
FileIdentity IdentityOfHash(const std::filesystem::path &file, const BytesHash &hash);

// True when `a` and `b` name the same file: after both are made absolute and canonical, so a
// relative spelling, ".." or a link does not hide it. The file need not exist.
bool SameFilePath(const std::filesystem::path &a, const std::filesystem::path &b);

enum class DiskChange {
    // The file holds what `known` describes, or nothing is known of it.
    Unchanged,
    // The file holds something else (or can not be read to tell).
    Changed,
    // The file is gone: nothing of another writer is lost by writing it.
    Gone,
};

// Whether `file` still holds what `known` recorded. A `known` of another file, or none, is
// Unchanged: the program has no earlier contents of `file` to compare with.
// `pieceDone`, when given, is called after each piece of the file read and hashed (about
// WorkBytesPerPiece): the check of a large project's file is then no one long piece.
DiskChange ChangeOnDisk(const std::filesystem::path &file, const FileIdentity &known,
                        const std::function<void()> &pieceDone = {});

} // namespace kv

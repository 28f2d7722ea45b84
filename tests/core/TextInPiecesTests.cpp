// A file read, hashed and decoded a piece at a time, and a text encoded with its runs of ASCII taken
// whole, give what the same work in one go gives, wherever a piece or a run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/FileIdentity.h"
#include "core/base/Text.h"
#include "core/base/WorkClock.h"

namespace {

namespace fs = std::filesystem;

struct TempFile {
    fs::path path;
    explicit TempFile(const std::string &bytes) {
        path = fs::temp_directory_path() /
               ("kv_text_in_pieces_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~TempFile() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

// `n` bytes of project-like ASCII lines.
std::string AsciiLines(std::size_t n) {
    std::string s;
    while (s.size() < n)
        s += "    AREA      = 12.5\r\n";
    s.resize(n);
    return s;
}

TEST(TextInPieces, AReadInPiecesGivesTheTextEncodingAndIdentityOfAReadInOne) {
    const std::size_t piece = kv::WorkBytesPerPiece;
    // A Windows-1252 letter right at the end of the first piece, one byte after it, and far on.
    std::string cp1252 = AsciiLines(2 * piece + 1000);
    cp1252[piece - 1] = '\xE4';
    cp1252[piece] = '\x80';
    cp1252[2 * piece + 10] = '\xFC';
    const std::string bom = "\xEF\xBB\xBF";
    std::string utf8 = bom + AsciiLines(piece + 100);
    utf8.replace(piece - 1, 2, "\xC3\xA4"); // a two-byte letter across the pieces' border
    const struct Case {
        const char *name;
        std::string bytes;
        kv::TextEncoding encoding;
    } cases[] = {
        {"empty", "", kv::TextEncoding::Cp1252},
        {"two bytes", "a\n", kv::TextEncoding::Cp1252},
        {"ASCII of three pieces", AsciiLines(3 * piece + 17), kv::TextEncoding::Cp1252},
        {"Windows-1252 across pieces", cp1252, kv::TextEncoding::Cp1252},
        {"marked ASCII", bom + AsciiLines(piece + 5), kv::TextEncoding::Utf8Bom},
        {"marked UTF-8 across pieces", utf8, kv::TextEncoding::Utf8Bom},
        {"only the mark", bom, kv::TextEncoding::Utf8Bom},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(c.bytes);
        std::string whole, pieced;
        kv::TextEncoding wholeEncoding{}, piecedEncoding{};
        kv::FileIdentity wholeId, piecedId;
        ASSERT_TRUE(kv::ReadDecodedText(file.path, whole, kv::TextFileMaxBytes, nullptr,
                                        &wholeEncoding, &wholeId));
        int pieces = 0;
        ASSERT_TRUE(kv::ReadDecodedText(file.path, pieced, kv::TextFileMaxBytes, nullptr,
                                        &piecedEncoding, &piecedId, [&] { ++pieces; }));
        EXPECT_EQ(pieced, whole);
        EXPECT_EQ(piecedEncoding, c.encoding);
        EXPECT_EQ(wholeEncoding, c.encoding);
        EXPECT_EQ(piecedId.Size, c.bytes.size());
        EXPECT_EQ(piecedId.Hash, wholeId.Hash);
        EXPECT_EQ(kv::ChangeOnDisk(file.path, piecedId), kv::DiskChange::Unchanged);
        // No piece much larger than the pace allows.
        EXPECT_GE(pieces, static_cast<int>(c.bytes.size() / (piece + 65536)));
    }
}

// The check before a save over a large file reads and hashes it a piece at a time, and tells a
// change anywhere in it, in the last piece too, as the check at once does.
TEST(TextInPieces, TheCheckOfAFileOnDiskGoesInPiecesAndFindsAChangeInAnyOfThem) {
    const std::size_t piece = kv::WorkBytesPerPiece;
    const std::string bytes = AsciiLines(3 * piece + 123);
    const TempFile file(bytes);
    const kv::FileIdentity known = kv::IdentityOfBytes(file.path, bytes);
    int pieces = 0;
    EXPECT_EQ(kv::ChangeOnDisk(file.path, known, [&] { ++pieces; }), kv::DiskChange::Unchanged);
    EXPECT_GE(pieces, 3);
    for (std::size_t at : {std::size_t{0}, piece + 1, bytes.size() - 1}) {
        SCOPED_TRACE(at);
        std::string changed = bytes;
        changed[at] = 'X';
        const TempFile other(changed);
        kv::FileIdentity same = known;
        same.File = kv::IdentityOfBytes(other.path, changed).File;
        EXPECT_EQ(kv::ChangeOnDisk(other.path, same, [] {}), kv::DiskChange::Changed);
        EXPECT_EQ(kv::ChangeOnDisk(other.path, same), kv::DiskChange::Changed);
    }
}

TEST(TextInPieces, AHashFedInPiecesIsTheHashOfTheWholeWhereverItIsCut) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 37 + 11);
    const kv::FileIdentity whole = kv::IdentityOfBytes("f", bytes);
    for (std::size_t cut : {1u, 7u, 31u, 32u, 33u, 64u, 100u, 999u}) {
        kv::BytesHash hash;
        for (std::size_t at = 0; at < bytes.size(); at += cut)
            hash.Feed(std::string_view(bytes).substr(at, cut));
        EXPECT_EQ(hash.Value(), whole.Hash) << "cut every " << cut;
        EXPECT_EQ(hash.Size(), bytes.size());
    }
    // One changed byte changes it.
    std::string changed = bytes;
    changed[500] ^= 1;
    EXPECT_NE(kv::IdentityOfBytes("f", changed).Hash, whole.Hash);
}

TEST(TextInPieces, Windows1252EncodingMeetsALetterWhereverARunOfAsciiEnds) {
    const struct Letter {
        const char *utf8;
        const char *cp1252;
        bool fits;
    } letters[] = {
        {"\xC3\xA4", "\xE4", true},           // a with diaeresis
        {"\xE2\x82\xAC", "\x80", true},       // euro sign, from the code page's 0x80..0x9F
        {"\xE3\x81\x82", "?", false},         // a letter the code page lacks
        {"\xF0\x9F\x98\x80", "?", false},     // outside the basic plane
    };
    for (const Letter &l : letters) {
        for (std::size_t before = 0; before <= 40; ++before) {
            const std::string utf8 = std::string(before, 'x') + l.utf8 + std::string(19, 'y');
            const std::string cp = std::string(before, 'x') + l.cp1252 + std::string(19, 'y');
            SCOPED_TRACE(std::string(l.utf8) + " after " + std::to_string(before));
            EXPECT_EQ(kv::Utf8ToCp1252(utf8), cp);
            EXPECT_EQ(kv::FitsCp1252(utf8), l.fits);
            if (l.fits) {
                EXPECT_EQ(kv::Cp1252ToUtf8(cp), utf8);
            }
            EXPECT_TRUE(kv::IsValidUtf8(utf8));
            // Cut off inside the letter: a '?' for what is left, and no valid UTF-8.
            const std::string cut = utf8.substr(0, before + 1);
            EXPECT_EQ(kv::Utf8ToCp1252(cut), std::string(before, 'x') + "?");
            EXPECT_FALSE(kv::IsValidUtf8(cut));
        }
    }
}

TEST(TextInPieces, AFileTextEncodedInPiecesIsTheTextEncodedInOne) {
    std::vector<std::string> lines(3 * kv::WorkLinesPerPiece + 5, "  NAME      = R\xC3\xA4um");
    for (kv::TextEncoding encoding : {kv::TextEncoding::Cp1252, kv::TextEncoding::Utf8Bom}) {
        int pieces = 0;
        EXPECT_EQ(kv::EncodeFileText(lines, encoding, [&] { ++pieces; }),
                  kv::EncodeFileText(lines, encoding));
        EXPECT_EQ(pieces, 3);
    }
    EXPECT_EQ(kv::EncodeFileText({"a\xC3\xA4", ""}, kv::TextEncoding::Cp1252), "a\xE4\r\n\r\n");
}

} // namespace

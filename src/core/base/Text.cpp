#include "core/base/Text.h"
#include "core/base/FileBytes.h"
#include "core/base/FileIdentity.h"
#include "core/base/WorkClock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kv {

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string ToUpper(std::string_view s) {
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

void SplitFields(STRVECTOR_T &fields, std::string_view line) {
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n'))
            ++i;
        size_t b = i;
        while (i < n && !(line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n'))
            ++i;
        if (i > b)
            fields.emplace_back(line.substr(b, i - b));
    }
}

STRVECTOR_T SplitFields(std::string_view line) {
    STRVECTOR_T f;
    SplitFields(f, line);
    return f;
}

STRVECTOR_T SplitAt(std::string_view s, char sep) {
    STRVECTOR_T out;
    size_t b = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            out.emplace_back(s.substr(b, i - b));
            b = i + 1;
        }
    }
    return out;
}

STRVECTOR_T SplitParagraphs(std::string_view text) {
    STRVECTOR_T out;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t at = std::min(text.find("\r\n\n", from), text.size());
        out.emplace_back(text.substr(from, at - from));
        from = at + 3;
    }
    return out;
}

namespace {
// Code points of 0x80..0x9F in Windows-1252 (0 where the code page leaves the byte undefined).
const char32_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The length of the run of ASCII bytes at the start of `s`: sixteen at a time, as a project's
// text is nearly all ASCII.
std::size_t AsciiRun(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const int high =
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s.data() + i)));
        if (high != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#endif
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

void AppendUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Runs of ASCII (nearly all of a climate or data file) are taken over whole.
        const std::size_t run = i + AsciiRun(bytes.substr(i));
        if (run > i) {
            out.append(bytes.data() + i, run - i);
            i = run;
            if (i == bytes.size())
                break;
        }
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0xA0) {
            char32_t cp = kCp1252High[c - 0x80];
            AppendUtf8(out, cp ? cp : c);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view b) {
    size_t i = 0, n = b.size();
    while (i < n) {
        i += AsciiRun(b.substr(i));
        if (i == n)
            break;
        unsigned char c = static_cast<unsigned char>(b[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n)
            return false;
        if (len == 2 && c < 0xC2)
            return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(b[i + k]) >> 6) != 2)
                return false;
        i += len;
    }
    return true;
}

namespace {

// Utf8ToCp1252 appended to `out`.
void AppendCp1252(std::string &out, std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        const std::size_t run = AsciiRun(s.substr(i));
        if (run > 0) {
            out.append(s.data() + i, run);
            i += run;
            if (i == n)
                break;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (len == 1) {
            cp = c;
        } else if (i + len <= n) {
            cp = c & (0x7F >> len);
            for (int k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        } else {
            cp = '?';
            len = 1;
        }
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp)
                mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
}

} // namespace

std::string Utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    AppendCp1252(out, s);
    return out;
}

std::string DecodeFileText(std::string_view bytes, TextEncoding *encoding) {
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        if (encoding)
            *encoding = TextEncoding::Utf8Bom;
        // Damaged sequences in a marked file are read byte by byte as Windows-1252, so no text
        // inside the program is invalid UTF-8.
        std::string_view body = bytes.substr(3);
        return IsValidUtf8(body) ? std::string(body) : Cp1252ToUtf8(body);
    }
    if (encoding)
        *encoding = TextEncoding::Cp1252;
    return Cp1252ToUtf8(bytes);
}

bool FitsCp1252(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        i += AsciiRun(utf8.substr(i));
        if (i == utf8.size())
            break;
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
            continue;
        // Only whole characters are looked at: one that converts to '?' has no place.
        size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > utf8.size())
            return false;
        if (Utf8ToCp1252(utf8.substr(i, len)) == "?")
            return false;
        i += len - 1;
    }
    return true;
}

std::string EncodeFileText(const std::vector<std::string> &lines, TextEncoding encoding,
                           const std::function<void()> &pieceDone) {
    std::string bytes;
    size_t total = 3;
    for (const auto &l : lines)
        total += l.size() + 2;
    bytes.reserve(total);
    if (encoding == TextEncoding::Utf8Bom)
        bytes += "\xEF\xBB\xBF";
    std::size_t n = 0;
    for (const auto &l : lines) {
        if (encoding == TextEncoding::Utf8Bom)
            bytes += l;
        else
            AppendCp1252(bytes, l);
        bytes += "\r\n";
        if (pieceDone && ++n % WorkLinesPerPiece == 0)
            pieceDone();
    }
    return bytes;
}

bool ReadFileBytes(const std::filesystem::path &file, std::string &bytes, std::uintmax_t maxBytes,
                   TextFileRefusal *why, const std::function<void(std::string_view)> &eachPiece) {
    auto refuse = [&](TextFileRefusal r) {
        if (why)
            *why = r;
        return false;
    };
    if (why)
        *why = TextFileRefusal::None;
    bytes.clear();
    // Opened without blocking (a FIFO without writer would wait forever) and checked on the open
    // descriptor, so what is read is what was checked.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(errno == ENOENT || errno == ENOTDIR ? TextFileRefusal::Missing
                                                          : TextFileRefusal::Unreadable);
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return refuse(TextFileRefusal::Unreadable);
    if (!S_ISREG(st.st_mode))
        return refuse(TextFileRefusal::NotRegular);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return refuse(TextFileRefusal::TooLarge);
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    // The bytes not yet met by `eachPiece`.
    std::size_t met = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return refuse(TextFileRefusal::Unreadable);
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            bytes.clear();
            return refuse(TextFileRefusal::TooLarge);
        }
        bytes.append(buf, static_cast<size_t>(n));
        if (eachPiece && bytes.size() - met >= WorkBytesPerPiece) {
            eachPiece(std::string_view(bytes).substr(met));
            met = bytes.size();
        }
    }
    if (eachPiece && bytes.size() > met)
        eachPiece(std::string_view(bytes).substr(met));
    return true;
}

namespace {

// A block the C library takes from its large blocks, not from its caches of small ones.
constexpr std::size_t LargeBlockBytes = 4096;

// No byte of the text is above 0x7F: nothing to convert, eight bytes at a time.
bool IsAscii(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    std::uint64_t high = 0;
#if defined(__SSE2__)
    // Sixteen at a time where the processor has the registers for it.
    __m128i any = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
        any =
            _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i)));
    if (_mm_movemask_epi8(any) != 0)
        return false;
#endif
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < n; ++i)
        high |= static_cast<unsigned char>(bytes[i]);
    return (high & 0x8080808080808080ull) == 0;
}

// DecodeFileText on the bytes themselves: a file of plain ASCII (climate and data files) is kept
// as it was read, without a second copy.
void DecodeInPlace(std::string &bytes, TextEncoding *encoding) {
    const bool marked = bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
                        static_cast<unsigned char>(bytes[1]) == 0xBB &&
                        static_cast<unsigned char>(bytes[2]) == 0xBF;
    if (!IsAscii(marked ? std::string_view(bytes).substr(3) : std::string_view(bytes))) {
        bytes = DecodeFileText(bytes, encoding);
        return;
    }
    if (encoding)
        *encoding = marked ? TextEncoding::Utf8Bom : TextEncoding::Cp1252;
    if (marked)
        bytes.erase(0, 3);
}

} // namespace

void SplitLineViews(std::string_view text, std::vector<std::string_view> &lines) {
    lines.clear();
    while (!text.empty())
        lines.push_back(TakeLine(text));
}

bool ReadDecodedText(const std::filesystem::path &file, std::string &text, std::uintmax_t maxBytes,
                     TextFileRefusal *why, TextEncoding *encoding, FileIdentity *identity,
                     const std::function<void()> &pieceDone) {
    if (!pieceDone) {
        if (!ReadFileBytes(file, text, maxBytes, why))
            return false;
        // Of the bytes read, before decoding: what a later look at the file finds.
        if (identity)
            *identity = IdentityOfBytes(file, text);
        DecodeInPlace(text, encoding);
        return true;
    }
    // Each piece is hashed and looked through for bytes to decode as it comes in, and the
    // events go through between pieces: the first look at a large file waits for no whole pass.
    BytesHash hash;
    bool ascii = true;
    bool first = true;
    const auto eachPiece = [&](std::string_view piece) {
        hash.Feed(piece);
        if (first && StartsWith(piece, "\xEF\xBB\xBF"))
            piece.remove_prefix(3);
        first = false;
        ascii = ascii && IsAscii(piece);
        pieceDone();
    };
    if (!ReadFileBytes(file, text, maxBytes, why, eachPiece))
        return false;
    if (identity)
        *identity = IdentityOfHash(file, hash);
    const bool marked = StartsWith(text, "\xEF\xBB\xBF");
    if (encoding)
        *encoding = marked ? TextEncoding::Utf8Bom : TextEncoding::Cp1252;
    if (ascii) {
        if (marked)
            text.erase(0, 3);
        return true;
    }
    if (marked) {
        // Whether a marked file is valid UTF-8 is told over the whole text at once.
        DecodeInPlace(text, encoding);
        return true;
    }
    // Windows-1252 is decoded byte by byte: a piece at a time, into a text of its own.
    std::string decoded;
    decoded.reserve(text.size() + text.size() / 8);
    for (std::size_t from = 0; from < text.size(); from += WorkBytesPerPiece) {
        decoded += Cp1252ToUtf8(std::string_view(text).substr(from, WorkBytesPerPiece));
        pieceDone();
    }
    text.swap(decoded);
    return true;
}

bool ReadTextLines(const std::filesystem::path &file, std::vector<std::string> &lines,
                   std::uintmax_t maxBytes, TextFileRefusal *why, TextEncoding *encoding,
                   FileIdentity *identity) {
    std::string text;
    if (!ReadDecodedText(file, text, maxBytes, why, encoding, identity))
        return false;
    SplitTextLines(text, lines);
    return true;
}

void ReleaseLines(std::vector<std::string> &lines, const std::function<void()> &pieceDone) {
    while (!lines.empty()) {
        lines.pop_back();
        if (!lines.empty() && lines.size() % WorkLinesPerPiece == 0) {
            // The C library keeps small freed blocks aside and merges all of them at once when a
            // large block is next asked for: asked for here, the merge takes this piece's blocks,
            // not those of the whole file in the piece that happens to come last.
            void *volatile block = std::malloc(LargeBlockBytes);
            std::free(block);
            pieceDone();
        }
    }
    std::vector<std::string>().swap(lines);
}

void SplitTextLines(std::string_view text, std::vector<std::string> &lines,
                    const std::function<void()> &pieceDone) {
    lines.clear();
    // Every line but perhaps the last ends in LF or CR: enough room for all but a file of CRs.
    // Counted a piece of the text at a time, as the lines are made after it.
    std::size_t breaks = 0;
    for (std::size_t from = 0; from < text.size(); from += WorkBytesPerPiece) {
        const std::string_view piece = text.substr(from, WorkBytesPerPiece);
        for (const char *p = piece.data(), *end = p + piece.size();
             (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
             ++p)
            ++breaks;
        if (pieceDone && from + WorkBytesPerPiece < text.size())
            pieceDone();
    }
    lines.reserve(breaks + 1);
    while (!text.empty()) {
        lines.emplace_back(TakeLine(text));
        if (pieceDone && lines.size() % WorkLinesPerPiece == 0)
            pieceDone();
    }
}

bool ReadDataFileLines(const std::filesystem::path &file, std::vector<std::string> &lines,
                       TextFileRefusal *why) {
    return ReadTextLines(file, lines, DataFileMaxBytes, why);
}

bool ReadDataFileText(const std::filesystem::path &file, std::string &text, TextFileRefusal *why,
                      FileIdentity *identity) {
    return ReadDecodedText(file, text, DataFileMaxBytes, why, nullptr, identity);
}

std::string TextFileRefusalText(TextFileRefusal why, std::uintmax_t maxBytes) {
    switch (why) {
    case TextFileRefusal::None:
        return {};
    case TextFileRefusal::Missing:
        return " not found";
    case TextFileRefusal::NotRegular:
        return " is no regular file (device, pipe or folder): not read";
    case TextFileRefusal::TooLarge:
        return " is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB: not read";
    case TextFileRefusal::Unreadable:
        return " can not be read";
    }
    return {};
}

bool WriteTextLinesAtomic(const std::filesystem::path &file, const std::vector<std::string> &lines,
                          std::string *error, TextEncoding encoding, FileIdentity *written) {
    return WriteBytesAtomic(file, EncodeFileText(lines, encoding), error, written);
}

std::string OneLine(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            r += ' ';
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            r += s[i];
        }
    }
    return r;
}

std::string KeyValueLine(std::string_view head, std::string_view value) {
    std::string r(head);
    r += OneLine(value);
    return r;
}

} // namespace kv

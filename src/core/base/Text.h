#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Texts inside the program are UTF-8; files on disk are Windows-1252 with CR LF.
namespace kv {

struct FileIdentity;

using STRVECTOR_T = std::vector<std::string>;

std::string Trim(std::string_view s);
std::string ToUpper(std::string_view s); // ASCII letters only
bool StartsWith(std::string_view s, std::string_view prefix);

// Appends every field of the line to `fields`; fields are separated by runs of tabs and
// blanks, so no field is empty. Does not empty the list first.
void SplitFields(STRVECTOR_T &fields, std::string_view line);
STRVECTOR_T SplitFields(std::string_view line);

// Splits at every occurrence of `sep` (empty fields kept).
STRVECTOR_T SplitAt(std::string_view s, char sep);
// The paragraphs of a message box's text, which "\r\n\n" separates (empty ones kept).
STRVECTOR_T SplitParagraphs(std::string_view text);

// Windows-1252 <-> UTF-8. Reading accepts UTF-8 too: valid UTF-8 input is kept as it is.
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8); // characters outside 1252 become '?'
bool IsValidUtf8(std::string_view bytes);
// How a text file is encoded, decided once per file: Windows-1252, unless the file starts with a
// UTF-8 byte order mark. A file is never guessed to be UTF-8 from its bytes (a Windows-1252 text
// such as "\xD8\xB6" is valid UTF-8 too), so what is read back is what was written.
enum class TextEncoding { Cp1252, Utf8Bom };
std::string DecodeFileText(std::string_view bytes, TextEncoding *encoding = nullptr);
// The bytes of the lines in the encoding, each line ended by CR LF (with the mark first for UTF-8).
// `pieceDone` is called between pieces of WorkLinesPerPiece lines.
std::string EncodeFileText(const std::vector<std::string> &lines, TextEncoding encoding,
                           const std::function<void()> &pieceDone = {});
// True when every character of the UTF-8 text has a place in Windows-1252.
bool FitsCp1252(std::string_view utf8);

// Why a text file was not read.
enum class TextFileRefusal { None, Missing, NotRegular, TooLarge, Unreadable };

// The largest climate or external data file read: a year of hourly data with fifty columns is
// well under it, and a device or a runaway file never fills the memory.
inline constexpr std::uintmax_t DataFileMaxBytes = 16u * 1024u * 1024u;
// The largest project or library file read.
inline constexpr std::uintmax_t TextFileMaxBytes = 1024u * 1024u * 1024u;

// Reads a text file into lines (CR LF, LF or CR ends a line). Only a regular file (or a link to
// one) of at most `maxBytes` is read, so a FIFO or a device never blocks or floods the reader.
// False when it is not read; `why` then says why. `identity` gets what the bytes read were, for a
// later save to tell whether another writer changed the file since.
bool ReadTextLines(const std::filesystem::path &file, std::vector<std::string> &lines,
                   std::uintmax_t maxBytes = TextFileMaxBytes, TextFileRefusal *why = nullptr,
                   TextEncoding *encoding = nullptr, FileIdentity *identity = nullptr);
// A climate or external data file: ReadTextLines with DataFileMaxBytes.
bool ReadDataFileLines(const std::filesystem::path &file, std::vector<std::string> &lines,
                       TextFileRefusal *why = nullptr);
// The same file as one decoded text, for readers that look at its lines through
// SplitLineViews: a year of data lines without a string for each.
bool ReadDataFileText(const std::filesystem::path &file, std::string &text,
                      TextFileRefusal *why = nullptr, FileIdentity *identity = nullptr);
// Any text file (up to `maxBytes`) as one decoded text, as ReadTextLines reads it. `pieceDone`,
// when given, is called between pieces of about WorkBytesPerPiece bytes read, hashed and decoded.
bool ReadDecodedText(const std::filesystem::path &file, std::string &text,
                     std::uintmax_t maxBytes = TextFileMaxBytes, TextFileRefusal *why = nullptr,
                     TextEncoding *encoding = nullptr, FileIdentity *identity = nullptr,
                     const std::function<void()> &pieceDone = {});
// The lines of a decoded text as ReadTextLines makes them (replaces the list). `pieceDone` is
// called between pieces of WorkLinesPerPiece lines, where long work lets the windows repaint.
void SplitTextLines(std::string_view text, std::vector<std::string> &lines,
                    const std::function<void()> &pieceDone = {});
// Lets go of the lines from the last to the first, calling `pieceDone` between pieces of
// WorkLinesPerPiece lines: the many small blocks of a large file's lines go back to the heap in
// pieces, not in one.
void ReleaseLines(std::vector<std::string> &lines, const std::function<void()> &pieceDone);
// The lines of a decoded text as ReadTextLines splits them, as views into `text` (replaces the
// list).
void SplitLineViews(std::string_view text, std::vector<std::string_view> &lines);
// The first line of `rest` (without its CR, LF or CR LF), which is taken off `rest` with its end.
inline std::string_view TakeLine(std::string_view &rest);
// The words that say why a file was not read, e.g. " is no regular file ...". Empty for None.
std::string TextFileRefusalText(TextFileRefusal why, std::uintmax_t maxBytes = DataFileMaxBytes);

// A file saved as UTF-16 holds a NUL character in every other byte, which no text in
// Windows-1252 or UTF-8 does: the reason such a file is not read.
inline constexpr std::string_view MsgNotExpectedEncoding =
    "The file is no text file in the expected encoding (Windows-1252 or UTF-8): it holds NUL "
    "characters, as a file saved as UTF-16 (Unicode) does. Save it as Windows-1252 or UTF-8 text.";

// Writes the lines as Windows-1252 with CR LF after every line, through a temporary file in the
// same folder that is renamed over the target, so a failed write never destroys the old file
// (the rules of such a save are in AtomicFile.h). On failure returns false and puts the file's
// name and the reason into `error` (FileFailureText). On success `written` gets what the file now
// holds.
bool WriteTextLinesAtomic(const std::filesystem::path &file, const std::vector<std::string> &lines,
                          std::string *error = nullptr,
                          TextEncoding encoding = TextEncoding::Cp1252,
                          FileIdentity *written = nullptr);
bool WriteBytesAtomic(const std::filesystem::path &file, std::string_view bytes,
                      std::string *error = nullptr, FileIdentity *written = nullptr);

// A value that must stay on one line: each line break (CR, LF or CR LF) becomes one blank.
std::string OneLine(std::string_view s);
// The one way every block writer puts a value after its key: `head` is the indented key with its
// "= ", the value follows on the same line, so a pasted line break never splits a key line.
std::string KeyValueLine(std::string_view head, std::string_view value);

// The first CR or LF at or after `from`, `n` when there is none. Sixteen characters are tested at
// once: a data line is a few dozen characters long, and two library searches a line (one for each
// character) cost more than the line's test itself. Inline, as the readers take a year of lines
// through it.
inline std::size_t NextLineBreak(const char *d, std::size_t from, std::size_t n) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; from + 16 <= n; from += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + from));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)));
        if (mask != 0)
            return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; from < n; ++from)
        if (d[from] == '\r' || d[from] == '\n')
            return from;
    return n;
}

inline std::string_view TakeLine(std::string_view &rest) {
    const std::size_t n = rest.size();
    const std::size_t i = NextLineBreak(rest.data(), 0, n);
    const std::string_view line(rest.data(), i);
    std::size_t next = i < n ? i + 1 : n;
    if (i + 1 < n && rest[i] == '\r' && rest[i + 1] == '\n')
        ++next;
    rest.remove_prefix(next);
    return line;
}

} // namespace kv

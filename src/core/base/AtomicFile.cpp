#include "core/base/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/FileIdentity.h"
#include "core/base/Text.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TempLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr size_t TempRandomLength = 8;
constexpr std::string_view TempSuffix = ".tmp";

// The target's name as it starts a temporary name: cut so that the whole name stays within the
// longest file name (255 bytes), and never inside a UTF-8 character.
std::string TempPrefix(const fs::path &target) {
    std::string name = target.filename().string();
    const size_t room = 255 - 1 - TempRandomLength - TempSuffix.size();
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name + ".";
}

std::string RandomLetters() {
    // Seeded anew in a forked process, whose copy of the engine would repeat its parent's names.
    thread_local pid_t seededIn = 0;
    thread_local std::mt19937_64 engine;
    if (seededIn != ::getpid()) {
        seededIn = ::getpid();
        std::random_device device;
        std::seed_seq seed{device(), device(), static_cast<unsigned>(seededIn)};
        engine.seed(seed);
    }
    std::uniform_int_distribution<size_t> pick(0, TempLetters.size() - 1);
    std::string out;
    for (size_t i = 0; i < TempRandomLength; ++i)
        out += TempLetters[pick(engine)];
    return out;
}

bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` has exactly the form of a temporary file a save of the target whose names start
// with `prefix` makes.
bool IsTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + TempRandomLength + TempSuffix.size() ||
        !name.starts_with(prefix) || !name.ends_with(TempSuffix))
        return false;
    const std::string_view letters = name.substr(prefix.size(), TempRandomLength);
    return letters.find_first_not_of(TempLetters) == std::string_view::npos;
}

// Creates a temporary file beside `target` that did not exist before (O_EXCL, never following a
// link) and locks it for as long as `fd` stays open; its path goes to `tmp`. -1 with errno set
// when none could be made.
int CreateTempBeside(const fs::path &target, mode_t mode, fs::path &tmp) {
    const std::string prefix = TempPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = target.parent_path() / (prefix + RandomLetters() + std::string(TempSuffix));
        const int fd =
            ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST)
                return fd;
            continue;
        }
        // Made and not yet locked, the file may already be taken for a stale one by another
        // save's clean-up (it holds the lock, or took the name away): this one is given up and
        // another name made. A file system without locks leaves the file unlocked, and a
        // clean-up there never removes one.
        struct stat made {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            continue;
        }
        if (::fstat(fd, &made) != 0 || ::lstat(tmp.c_str(), &named) != 0 ||
            !SameFile(made, named)) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary files beside `target` that earlier saves of it left when they were
// killed before their rename. Conservative: only a name of exactly the form a save of this target
// makes, only a regular file of the user's own, and only one no save holds locked: a save holds
// its temporary file locked from its making to its rename, so a save of the same file going on
// in another window or another instance of the program keeps its own. Anything else, and a file
// whose removal fails, stays as it is.
void RemoveStaleTemporaries(const fs::path &target) {
    const fs::path folder = target.parent_path();
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::string prefix = TempPrefix(target);
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!IsTempName(name, prefix))
            continue;
        const fs::path path = folder / std::string(name);
        struct stat seen {};
        if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_uid != ::geteuid())
            continue;
        // Opened for writing as well: a lock on a network file system needs it.
        const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

void IgnoreSignal(int) {}

// The text of either strerror_r the C library offers: the GNU one gives its text back, the POSIX
// one fills the buffer and answers 0.
[[maybe_unused]] const char *ErrorText(const char *given, const char *) { return given; }
[[maybe_unused]] const char *ErrorText(int failed, const char *buffer) {
    return failed == 0 ? buffer : "Unknown error";
}

} // namespace

void KeepFileSizeLimitFromEndingProgram() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0)
        return;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
        return;
    // A handler that does nothing rather than SIG_IGN: a program started from here (a viewer)
    // gets the default back at its start, as a handler does not outlive exec.
    struct sigaction quiet {};
    quiet.sa_handler = IgnoreSignal;
    sigemptyset(&quiet.sa_mask);
    quiet.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &quiet, nullptr);
}

void RemoveKilledSavesTemporaries(const fs::path &file) {
    if (const std::optional<fs::path> target = SaveTargetOf(file); target && !target->empty())
        RemoveStaleTemporaries(*target);
}

std::optional<fs::path> SaveTargetOf(const fs::path &file) {
    fs::path p = file;
    // The kernel's own limit of links followed in one path.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return p;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            return std::nullopt;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return std::nullopt;
}

std::string FileErrorReason(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return "The disk is full.";
    case EDQUOT:
        return "The disk quota is used up.";
    case EACCES:
    case EPERM:
        return "Permission denied.";
    case EROFS:
        return "The file system is read-only.";
    case ENOENT:
        return "The folder does not exist.";
    case ENOTDIR:
        return "A part of the path is not a folder.";
    case EISDIR:
        return "The name belongs to a folder.";
    case ENAMETOOLONG:
        return "The file name is too long.";
    case ELOOP:
        return "Too many symbolic links in the path.";
    case EFBIG:
        return "The file is larger than the system allows.";
    case EIO:
        return "Input/output error of the disk.";
    case ENOMEM:
        return "There is not enough memory.";
    default: {
        // strerror_r: a save writes off the window thread, and strerror may keep the text of an
        // unknown number in one buffer for all threads.
        char text[256] = "";
        return std::string(ErrorText(::strerror_r(errorNumber, text, sizeof text), text)) + ".";
    }
    }
}

std::string FileFailureText(const fs::path &file, std::string_view reason) {
    return file.string() + "\r\n\n" + std::string(reason);
}

std::string ReadRefusalReason(const fs::path &file, TextFileRefusal why, std::uintmax_t maxBytes) {
    switch (why) {
    case TextFileRefusal::None:
        return {};
    case TextFileRefusal::Missing:
        if (::access(file.c_str(), F_OK) != 0 && errno == ENOTDIR)
            return FileErrorReason(ENOTDIR);
        return "The file does not exist.";
    case TextFileRefusal::NotRegular: {
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return FileErrorReason(EISDIR);
        return "The name belongs to a device or pipe, not a file.";
    }
    case TextFileRefusal::TooLarge:
        return "The file is larger than " + std::to_string(maxBytes / (1024 * 1024)) +
               " MB, the most that is read.";
    case TextFileRefusal::Unreadable:
        break;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileErrorReason(errno);
    ::close(fd);
    return "The file can not be read.";
}

namespace {

bool Fail(std::string *error, std::string reason) {
    if (error)
        *error = std::move(reason);
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename is on the disk only once the folder's entry is: best effort, a folder that cannot
// be opened or synced (some network file systems) does not fail a save that already happened.
void SyncFolder(const fs::path &folder) {
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

// Puts the new contents into the temporary file: `fd` is open on it for writing. False with the
// reason in the user's words when it failed.
using TempFiller = std::function<bool(int fd, const fs::path &tmp, std::string &reason)>;

// The one save in place every writer of a file the user keeps goes through. Its failure names
// the file it was asked to save, so no writer shows a reason without it.
bool SaveInPlace(const fs::path &file, const TempFiller &fill, std::string *error) {
    auto fail = [&file, error](std::string_view reason) {
        return Fail(error, FileFailureText(file, reason));
    };
    const std::optional<fs::path> resolved = SaveTargetOf(file);
    if (!resolved)
        return fail(FileErrorReason(ELOOP));
    const fs::path &target = *resolved;

    struct stat original {};
    const bool exists = ::stat(target.c_str(), &original) == 0;
    if (!exists && errno != ENOENT)
        return fail(FileErrorReason(errno));
    if (exists) {
        if (S_ISDIR(original.st_mode))
            return fail(FileErrorReason(EISDIR));
        if (!S_ISREG(original.st_mode))
            return fail("The name belongs to a device or pipe, not a file.");
        // Checked on the bits first: the administrator may write anything, yet a file that
        // nobody may write was marked read-only on purpose.
        if ((original.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return fail("The file is read-only.");
        if (::access(target.c_str(), W_OK) != 0)
            return fail(FileErrorReason(errno));
    }

    KeepFileSizeLimitFromEndingProgram();
    // Before this save makes its own, and so that the room they took is free for it.
    RemoveStaleTemporaries(target);
    fs::path tmp;
    // A replaced file's bits are given to the new one once it is written: a writer that opens
    // the file by its name may need to write it, which bits like 0020 would not let it.
    const int fd = CreateTempBeside(target, exists ? 0600 : 0666, tmp);
    if (fd < 0)
        return fail(FileErrorReason(errno));
    // The lock lives with the open file, in this second handle until the rename is done: the
    // first one is closed before the rename, to hear of a write that failed late.
    const int lock = ::dup(fd);
    std::string reason;
    bool ok = fill(fd, tmp, reason);
    auto failWith = [&](int errorNumber) {
        ok = false;
        reason = FileErrorReason(errorNumber);
    };
    if (ok && exists) {
        // The umask narrowed the bits of open(); the existing file's bits are restored exactly. Owner
        // and group follow where the process may set them (as the administrator or the owner).
        if (::fchown(fd, original.st_uid, original.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0) {
            // Not permitted: the new file belongs to the one who saves, as any new file does.
        }
        if (::fchmod(fd, original.st_mode & 07777) != 0)
            failWith(errno);
    }
    if (ok && ::fsync(fd) != 0)
        failWith(errno);
    if (::close(fd) != 0 && ok)
        failWith(errno);
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0)
        failWith(errno);
    if (!ok)
        ::unlink(tmp.c_str());
    if (lock >= 0)
        ::close(lock);
    if (!ok)
        return fail(reason);
    SyncFolder(target.parent_path());
    return true;
}

} // namespace

bool WriteBytesAtomic(const fs::path &file, std::string_view bytes, std::string *error,
                      FileIdentity *written) {
    const bool saved = SaveInPlace(
        file,
        [bytes](int fd, const fs::path &, std::string &reason) {
            if (WriteAll(fd, bytes))
                return true;
            reason = FileErrorReason(errno);
            return false;
        },
        error);
    if (saved && written)
        *written = IdentityOfBytes(file, bytes);
    return saved;
}

bool WriteFileAtomic(const fs::path &file, const FileWriter &write, std::string *error) {
    return SaveInPlace(
        file,
        [&write](int fd, const fs::path &tmp, std::string &reason) {
            if (!write(tmp, &reason))
                return false;
            // What the writer filled must still be the file made for it: a name swapped under
            // it (for a link or another file) is never renamed over the target.
            struct stat made {};
            struct stat named {};
            if (::fstat(fd, &made) != 0 || ::lstat(tmp.c_str(), &named) != 0 ||
                !S_ISREG(named.st_mode) || made.st_dev != named.st_dev ||
                made.st_ino != named.st_ino) {
                reason = "The temporary file was replaced while it was written.";
                return false;
            }
            return true;
        },
        error);
}

} // namespace kv

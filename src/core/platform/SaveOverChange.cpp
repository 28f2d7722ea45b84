/*
 * Guards a save against writing over what another program put into the same file.
 * SaveLinesOverKnown, when given a recorded identity, has FileToWrite settle the target, which
 * repeats AskBeforeWritingOver until a file may be written or the user cancels. The identity is
 * the state the steps share: it is compared before the write and replaced after a successful one,
 * so the next save compares with this program's own output.
 */
#include "core/platform/SaveOverChange.h"

#include "core/base/AtomicFile.h"
#include "core/base/FileEncoding.h"
#include "core/base/Text.h"

namespace kv {

namespace fs = std::filesystem;

SaveOver AskBeforeWritingOver(const fs::path &file, const FileIdentity &known,
                              const std::string &what, const std::function<void()> &pieceDone) {
    // A file that is gone holds nothing of another writer: it is written as it was.
    if (ChangeOnDisk(file, known, pieceDone) != DiskChange::Changed)
        return SaveOver::Write;
    const MsgAnswer answer = CurrentUi().MessageBox(
        "WARNING",
        "The " + what + " has been changed by another program since it was opened or last saved:" +
            "\r\n\n" + file.string() + "\r\n\n" +
            "Overwrite it (the other program's changes are lost), save under another name, or "
            "cancel?",
        MsgIcon::Warning, MsgButtons::OverwriteSaveAsCancel);
    switch (answer) {
    case MsgAnswer::Overwrite:
        return SaveOver::Write;
    case MsgAnswer::SaveAs:
        return SaveOver::AnotherName;
    // Any answer but the two above counts as a cancel, so the file stays untouched.
    default:
        return SaveOver::Cancel;
    }
}

std::optional<fs::path> FileToWrite(const fs::path &file, const FileIdentity &known,
                                    const std::string &what, FileChoice choice) {
    fs::path target = file;
    for (;;) {
        switch (AskBeforeWritingOver(target, known, what)) {
        case SaveOver::Write:
            return target;
        case SaveOver::Cancel:
            return std::nullopt;
        case SaveOver::AnotherName:
            break;
        }
        // Each round starts from a new copy of the caller's choice: a name picked earlier is not
        // carried over, and the defaults below come from the original file, not from the last
        // target.
        FileChoice ask = choice;
        ask.Save = true;
        if (ask.InitialDir.empty())
            ask.InitialDir = file.parent_path().string();
        if (ask.FileName.empty())
            ask.FileName = file.filename().string();
        if (!CurrentUi().ChooseFile(ask) || ask.FileName.empty())
            return std::nullopt;
        target = ask.FileName;
        // For a file "old.lib" a typed "walls" becomes "walls.lib", while "walls.txt" keeps its
        // own extension.
        if (!target.has_extension())
            target += file.extension();
    }
}

std::optional<std::filesystem::path> SaveLinesOverKnown(const std::filesystem::path &file,
                                                        const std::vector<std::string> &lines,
                                                        FileIdentity *known,
                                                        const std::string &what, FileChoice choice,
                                                        std::string &error) {
    error.clear();
    std::filesystem::path target = file;
    if (known) {
        const std::optional<std::filesystem::path> chosen =
            FileToWrite(file, *known, what, std::move(choice));
        if (!chosen)
            return std::nullopt;
        target = *chosen;
    }
    // Copied to the caller's record only after a successful write; a failure leaves the old record
    // for the next save to compare with.
    FileIdentity written;
    if (!WriteTextLinesAtomic(target, lines, &error, SaveEncoding(lines), &written)) {
        if (error.empty()) // a failure must never read as a save
            error = FileFailureText(target, "The file could not be written.");
    } else if (known) {
        *known = written;
    }
    return target;
}

} // namespace kv

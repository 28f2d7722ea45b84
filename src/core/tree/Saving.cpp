#include "core/tree/Saving.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

#include "core/base/AtomicFile.h"
#include "core/base/FileEncoding.h"
#include "core/base/Text.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/SaveOverChange.h"
#include "core/platform/UiPort.h"
#include "core/platform/WorkOffThread.h"
#include "core/tree/TreeElement.h"

std::vector<std::string> ProjectFileLines(kv::ProjectTree &tree) {
    std::vector<std::string> lines;
    kv::TreeNode *root = tree.GetFirstNode();
    if (TTreeElement *project = NodeElement(root))
        project->WriteToList(root, lines, 0);
    return lines;
}

bool PathIsInside(const std::filesystem::path &file, const std::filesystem::path &folder) {
    if (folder.empty())
        return false;
    std::error_code ec;
    std::filesystem::path f =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
    if (ec)
        return false;
    std::filesystem::path d =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec)
        return false;
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        if (di->empty())
            continue; // a trailing separator
        if (fi == f.end() || *fi != *di)
            return false;
    }
    return true;
}

bool SaveProject(kv::ProjectTree &tree, const std::filesystem::path &fileName,
                 const std::filesystem::path &templatesFolder, bool *anotherName) {
    if (anotherName)
        *anotherName = false;
    // A large project is written a piece at a time, the windows repainting between the pieces:
    // what would replace, free or change the project waits for the save's end, and the events let
    // through meet no save at work.
    const kv::ProjectWork owned;
    const kv::EventsBetweenPieces pieces;
    const kv::EventsSetAside aside([] {
        const bool saving = std::exchange(ProjectSaveInProgress, false);
        return [saving] { ProjectSaveInProgress = saving; };
    });
    ProjectSaveInProgress = true;
    bool ok = false;
    // Refused with its own box, or not written on the user's answer: no error box follows.
    bool refused = false;
    std::string error;
    try {
        std::vector<std::string> lines = ProjectFileLines(tree);
        refused = PathIsInside(fileName, templatesFolder);
        if (refused)
            kv::CurrentUi().MessageBox("ERROR",
                                       "Project templates can not be overwritten !\r\n\n"
                                       "Save the project in another folder.",
                                       kv::MsgIcon::Error, kv::MsgButtons::Ok);
        if (!refused) {
            const kv::SaveOver over = kv::AskBeforeWritingOver(fileName, tree.FileOnDisk,
                                                               "project file", kv::PieceOfWorkDone);
            refused = over != kv::SaveOver::Write;
            if (anotherName)
                *anotherName = over == kv::SaveOver::AnotherName;
        }
        // Nothing typed is lost: a character outside Windows-1252 makes the file UTF-8 with its
        // mark, which the reader recognises, and the file stays so at every later save.
        const kv::TextEncoding encoding = kv::SaveEncoding(lines, tree.FileEncoding, kv::PieceOfWorkDone);
        kv::FileIdentity written;
        if (!refused) {
            const std::string bytes = kv::EncodeFileText(lines, encoding, kv::PieceOfWorkDone);
            kv::ReleaseLines(lines, kv::PieceOfWorkDone);
            // The write, its flushes to the disk and the hash of what was written take longer
            // than a piece with a large project and need neither the tree nor a window: they run
            // off the window thread, which repaints meanwhile. The bytes stay here until the
            // worker has returned; the worker has a name of its own to write to.
            ok = kv::WorkOffThread([file = fileName, &bytes, &error, &written] {
                return kv::WriteBytesAtomic(file, bytes, &error, &written);
            });
        }
        if (ok) {
            tree.FileEncoding = encoding;
            tree.FileOnDisk = written;
        }
    } catch (const std::bad_alloc &) {
        // The text built so far is given back as the exception leaves: the message has room, and
        // the project and the file on disk stay as they were.
        error = kv::FileFailureText(fileName, kv::FileErrorReason(ENOMEM));
    }
    if (!ok && !refused)
        kv::CurrentUi().MessageBox("ERROR", "Can not save project file: \r\n\n" + error,
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
    ProjectSaveInProgress = false;
    return ok;
}

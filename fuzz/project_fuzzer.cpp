// A project file from any bytes, with every element kind registered: open it, refresh it as the
// program does after Open, save it, open the saved file again and save once more. A file that
// opens must save; what was saved must open; and the second save must equal the first.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/TreeNode.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"
#include "core/variant/VariantElement.h"

namespace {

kv::ScriptedUiPort *ui = nullptr;
kv::MessageList messages;

std::unique_ptr<kv::ProjectTree> OpenAndRefresh(const fuzz::fs::path &file) {
    ResetCopyCounters();
    ui->Clear();
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
    if (tree)
        RefreshElementStates();
    return tree;
}

std::string Save(kv::ProjectTree &tree, const fuzz::fs::path &file) {
    ui->Clear();
    if (!SaveProject(tree, file, fuzz::ScratchFolder() / "Templates"))
        fuzz::Broken("an open project that cannot be saved",
                     ui->Boxes.empty() ? "" : ui->Boxes.front().Text);
    return fuzz::ReadFile(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The source folder's Lib holds the shipped climate file and weekday table.
    StartFolder = fuzz::fs::path(KV_SOURCE_DIR);
    ui = new kv::ScriptedUiPort;
    // Yes to every question (refresh an older file, create missing lines) reads the furthest.
    ui->DefaultAnswer = kv::MsgAnswer::Yes;
    kv::SetTreeMessageList(&messages);
    RegisterAllElementKinds();
    kv::InstallRunEntry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fuzz::fs::path in = fuzz::ScratchFolder() / "in.kvd";
    const fuzz::fs::path first = fuzz::ScratchFolder() / "first.kvd";
    const fuzz::fs::path second = fuzz::ScratchFolder() / "second.kvd";
    fuzz::WriteFile(in, std::string_view(reinterpret_cast<const char *>(data), size));

    std::unique_ptr<kv::ProjectTree> tree = OpenAndRefresh(in);
    if (!tree)
        return 0;
    const std::string saved = Save(*tree, first);
    kv::SetCurrentProjectTree(nullptr);
    tree.reset();

    tree = OpenAndRefresh(first);
    if (!tree)
        fuzz::Broken("a saved project that does not open again",
                     ui->Boxes.empty() ? "" : ui->Boxes.front().Text);
    const std::string again = Save(*tree, second);
    kv::SetCurrentProjectTree(nullptr);
    tree.reset();
    if (again != saved)
        fuzz::Broken("the second save differs from the first");
    return 0;
}

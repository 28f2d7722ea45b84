// Opens a project file as the program does and writes it back in the writer's own form.
//
//   kv_resave IN.kvd OUT.kvd [START_FOLDER]
//   kv_resave --new OUT.kvd       (the project the program makes for "New")
//   kv_resave --defaults          (the default block of every element kind a folder holds)
//
// Used to bring hand-made project files (the templates) into the form the program saves, so that
// opening, running and saving them again changes no byte: an opened file gets the refresh the
// main window gives a project it opens and the refresh RUN gives each variant, so that every
// value the program derives from other inputs (standard gains, sunscreen thresholds, node names)
// is written as the program derives it. Every message of the reader goes to standard error; boxes
// are answered "Yes". Exit code 1 when the file could not be opened or saved, 3 when it opened
// with reader messages.
#include <filesystem>
#include <iostream>
#include <string>

#include "core/platform/ConsoleUi.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/run/ElementKinds.h"
#include "core/shell/ShellProject.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Saving.h"
#include "core/tree/TreeElement.h"

int main(int argc, char **argv) {
    if (argc == 2 && std::string(argv[1]) == "--defaults") {
        RegisterAllElementKinds();
        for (std::int16_t folder : {NT_OpakFolder, NT_OpakElement, NT_BoundaryFolder, NT_SpBTFolder,
                                    NT_AdjFolder, NT_AdjElement}) {
            std::unique_ptr<TTreeElement> prototype = CreateElementForFolderType(folder);
            if (!prototype)
                continue;
            std::vector<std::string> lines;
            prototype->WriteToList(lines, 0);
            std::cout << "//// folder type " << folder << "\n";
            for (const auto &line : lines)
                std::cout << line << "\n";
        }
        return 0;
    }
    if (argc < 3) {
        std::cerr << "usage: kv_resave IN.kvd OUT.kvd [START_FOLDER]\n";
        return 2;
    }
    kv::ConsoleUi ui;
    kv::SetUiPort(&ui);
    kv::MessageList messages;
    kv::SetTreeMessageList(&messages);
    kv::RecordStartFolder(argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::path());
    RegisterAllElementKinds();

    const bool fresh = std::string(argv[1]) == "--new";
    std::unique_ptr<kv::ProjectTree> tree = fresh ? CreateNewProject() : OpenProject(argv[1]);
    if (!tree) {
        std::cerr << "kv_resave: the project could not be opened\n";
        return 1;
    }
    const bool readerQuiet = messages.Texts().empty();
    for (const auto &line : messages.Texts())
        std::cerr << "| " << line << "\n";
    if (!fresh) {
        kv::ShellRefreshStates();
        if (kv::TreeNode *root = tree->GetFirstNode())
            for (std::size_t i = 0; i < root->Count(); ++i)
                kv::ShellRefreshSubtree(root->Item(i));
    }
    const bool quiet = readerQuiet && ui.Boxes == 0;
    if (!SaveProject(*tree, argv[2], std::filesystem::path()))
        return 1;
    kv::SetTreeMessageList(nullptr);
    kv::SetUiPort(nullptr);
    return quiet ? 0 : 3;
}

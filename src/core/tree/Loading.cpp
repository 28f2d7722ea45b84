#include "core/tree/Loading.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/AtomicFile.h"
#include "core/base/Text.h"
#include "core/base/WorkClock.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/tree/HeldTexts.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"
#include "core/tree/TreeElement.h"

namespace {

// The project and the variants are read by the loader itself; their rooms register them with the
// kind registry as the program starts.
const TLoadKindHooks &TopKind(std::int16_t nodeType) {
    const TLoadKindHooks *kind = FindLoadKindHooks(nodeType);
    if (!kind || !kind->New || (nodeType == NT_Project ? !kind->ReadHeader : !kind->ReadNode))
        kv::FatalAssert("FElementeTree", "Uloadtree", nodeType);
    return *kind;
}

void *PopupOf() {
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    return tree ? tree->PopupMenu : nullptr;
}

kv::TreeNode *AddNodeBelowTop(const std::string &text) {
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    if (!tree)
        kv::FatalAssert("FElementeTree", "Uloadtree", 0);
    return tree->AddChild(ReaderTopNode(), text);
}

// A project file being read has set the reader's state aside for the events between its pieces
// (OpenProjectFile); other readings (a paste, a library) go on in one piece.
bool readInPieces = false;

void ReadingPieceDone() {
    if (readInPieces)
        kv::PieceOfWorkDone();
}

// A NUL anywhere in the text, looked for a piece at a time.
bool HoldsNul(std::string_view text) {
    for (std::size_t from = 0; from < text.size(); from += kv::WorkBytesPerPiece) {
        const std::string_view piece = text.substr(from, kv::WorkBytesPerPiece);
        if (std::memchr(piece.data(), '\0', piece.size()))
            return true;
        ReadingPieceDone();
    }
    return false;
}

// One element block below `parent`, after its BEGIN line.
void ReadElementBlock(const TNodeTypeDescr &d, kv::TreeNode *parent) {
    const std::string name = ReadNodeName();
    const bool expanded = ReadBoolValue("EXPND");
    kv::TreeNode *child = kv::CurrentProjectTree()->AddChild(parent, name);
    ReaderPushNode(child);
    ReaderElementName = name;
    std::unique_ptr<TTreeElement> element = d.ChildCreate(child);
    ReaderPopNode();
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = d.ChildType;
    record->Expanded = expanded ? 1 : 0;
    record->ElementMark = 1;
    record->ZoneMark = 0;
    record->Popup = PopupOf();
    record->TypeDescr = GetNodeTypeDefaults(d.ChildType);
    record->Prototype = CreateElementForFolderType(d.ChildType);
    child->SetImageIndex(d.ChildImage);
    child->SetSelectedIndex(d.ChildSelectedImage);
    element->ImageIndex = d.ChildImage;
    element->SelectedIndex = d.ChildSelectedImage;
    record->Element = std::move(element);
    child->SetData(std::move(record));
    child->SetText(name);
    ExpectEnd(d.ChildType, d.ChildKeyword);
    if (expanded)
        child->Expand();
    ReadingPieceDone();
}

// The state a load may change and that a failed load gives back.
struct SavedState {
    kv::ProjectTree *currentTree;
    std::string fileName;
    std::vector<std::function<void()>> restorers;
    SavedState() : currentTree(kv::CurrentProjectTree()), fileName(ReaderFileName) {
        for (std::int16_t type : {NT_Project, NT_Variant}) {
            const TLoadKindHooks *kind = FindLoadKindHooks(type);
            if (kind && kind->SaveLoadState)
                restorers.push_back(kind->SaveLoadState());
        }
    }
    void Restore() {
        for (const std::function<void()> &restore : restorers)
            restore();
        kv::SetCurrentProjectTree(currentTree);
    }
    // The state as it was before the load, with what puts the load's own back.
    std::function<void()> SetLoadAside() {
        auto reading = std::make_shared<ReaderState>(ReaderTakeState());
        auto load = std::make_shared<SavedState>();
        ReaderFileName = fileName;
        Restore();
        return [reading, load] {
            load->Restore();
            ReaderPutState(std::move(*reading));
        };
    }
};

// A file cut off before its end: every END closes the block begun last, and at the last line
// blocks are still open. The message names the file, its last line and the innermost open block
// (the PROJECT block when none was begun). A reader that stops inside such a file stops for the
// missing text, whatever it expected to read, so the cut is what the user must hear of.
std::optional<std::string> EndsEarlyText(bool readPastEnd) {
    std::vector<std::pair<std::string, std::size_t>> open;
    for (std::size_t i = 0; i < ReaderLines.size(); ++i) {
        const std::string t = kv::Trim(ReaderLines[i]);
        if (t.rfind("BEGIN ", 0) == 0) {
            open.emplace_back(kv::Trim(t.substr(6)), i + 1);
        } else if (t.rfind("END ", 0) == 0) {
            const bool matches = !open.empty() && open.back().first == kv::Trim(t.substr(4));
            if (!matches && !readPastEnd)
                return std::nullopt; // a damaged file, not a cut one
            if (!open.empty())
                open.pop_back();
        }
    }
    // With only the PROJECT block open the reader's own "END PROJECT expected" says it.
    if (!readPastEnd && open.size() < 2)
        return std::nullopt;
    std::string text = "In File  \r\n\n" + ReaderFileName + "\r\n\n" + "the file ends after line " +
                       std::to_string(ReaderLines.size()) + ", before the block ";
    if (open.empty())
        return text + "PROJECT is complete !";
    return text + open.back().first + " begun at line " + std::to_string(open.back().second) +
           " is complete !";
}

// Reads ReaderLines into the tree and shows a failure under `title`; a load that runs out of
// memory is told with `failed` before the reason. True on success.
bool RunLoad(kv::ProjectTree &tree, const std::string &title, const std::string &failed) {
    try {
        // The passes of the variants read in leave a failed allocation to this load.
        const kv::OutOfMemoryToCaller answeredHere;
        LoadProjectTree(tree);
        return true;
    } catch (const std::bad_alloc &) {
        // The partly built tree still holds the memory; the message needs little.
        kv::CurrentUi().MessageBox(title, failed + kv::FileErrorReason(ENOMEM), kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
    } catch (const ReaderError &e) {
        const std::optional<std::string> cut =
            EndsEarlyText(e.ErrorKind == ReaderError::Kind::ListIndex);
        kv::CurrentUi().MessageBox(title, cut ? *cut : e.Message(), kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
    } catch (const kv::FatalAssertError &) {
        throw;
    } catch (const std::exception &e) {
        // A conversion that failed inside an element reader: shown like a reader text, and the
        // partly built tree goes with the failed load.
        kv::CurrentUi().MessageBox(title, e.what(), kv::MsgIcon::Error, kv::MsgButtons::Ok);
    }
    return false;
}

void FinishFailed(kv::ProjectTree &tree, SavedState &saved) {
    ReaderNodeStack.clear();
    tree.Clear();
    tree.SetModified(false);
    saved.Restore();
}

} // namespace

void ReadFolderNode(const TNodeTypeDescr &d) {
    ExpectBegin(d.Type, d.Keyword);
    const std::string name = ReadNodeName();
    const bool expanded = ReadBoolValue("EXPND");
    kv::TreeNode *node = AddNodeBelowTop(name);
    std::unique_ptr<TTreeElement> element = d.Create(node);
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = d.Type;
    record->Expanded = expanded ? 1 : 0;
    record->ElementMark = 0;
    record->ZoneMark = 0;
    record->Popup = PopupOf();
    record->TypeDescr = d;
    record->Prototype = CreateElementForFolderType(d.Type);
    node->SetImageIndex(d.Image);
    node->SetSelectedIndex(d.SelectedImage);
    element->ImageIndex = d.Image;
    element->SelectedIndex = d.SelectedImage;
    record->Element = std::move(element);
    node->SetData(std::move(record));
    if (d.HasChildren) {
        ReaderPushNode(node);
        std::int16_t t = ReadBeginType();
        while (t == d.ChildType) {
            ReadElementBlock(d, node);
            t = ReadBeginType();
        }
        --ReaderNextLine;
        ReaderPopNode();
    }
    ExpectEnd(d.Type, d.Keyword);
    if (expanded)
        node->Expand();
}

void ReadElementNodes(const TNodeTypeDescr &d) {
    if (!d.HasChildren)
        return;
    std::int16_t t = ReadBeginType();
    kv::TreeNode *parent = ReaderTopNode();
    while (t == d.ChildType) {
        ReadElementBlock(d, parent);
        t = ReadBeginType();
    }
    --ReaderNextLine;
}

void LoadProjectTree(kv::ProjectTree &tree) {
    const TLoadKindHooks &project = TopKind(NT_Project);
    const TLoadKindHooks &variant = TopKind(NT_Variant);
    if (project.BeforeLoad)
        project.BeforeLoad();
    ReaderLineCount = static_cast<std::int32_t>(ReaderLines.size());
    ReaderNextLine = 0;
    ClearMessages();
    ReaderNodeStack.clear();
    // A text far longer than its field is cut before anything shows it; the project asks to be
    // saved, so the file keeps the whole text until the user's word.
    const std::vector<std::string> cut = HoldTextsToTheirFields(ReaderLines, ReadingPieceDone);
    for (const std::string &note : cut)
        AddMessage(kv::MessageKindWarning, note);
    if (!cut.empty())
        tree.SetModified(true);
    ReadingPieceDone();
    ExpectBegin(NT_Project, "PROJECT");
    std::int32_t version = 0;
    try {
        version = ReadIntValue("VERSION");
    } catch (const ReaderError &e) {
        if (e.ErrorKind == ReaderError::Kind::ListIndex)
            throw;
        version = 0;
        --ReaderNextLine;
    }
    if (version < ProgramVersion) {
        const std::string text = "Version of project file (V " + FormatVersion(version) +
                                 ") :\r\n\n" + ReaderFileName + "\r\n\n" +
                                 "older than program-version (V " + FormatVersion(ProgramVersion) +
                                 ")." + "\r\n\n" + "Refresh project ?";
        if (kv::CurrentUi().MessageBox("WARNING", text, kv::MsgIcon::Warning,
                                       kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
            throw ReaderError("Reading interrupt by user\r\n\n");
        tree.SetModified(true);
    } else if (version > ProgramVersion) {
        throw ReaderError("Program version (V " + FormatVersion(ProgramVersion) +
                          ") older than \r\nproject file (V " + FormatVersion(version) +
                          ").\r\n\nCan not read procect file\r\n\n");
    }
    const std::string name = ReadNodeName();
    const bool expanded = ReadBoolValue("EXPND");
    kv::TreeNode *root = tree.Add(name);
    ReaderPushNode(root);

    // The root's element reads the header lines; the root's text is the project's name.
    std::unique_ptr<TTreeElement> element = project.ReadHeader(root);
    element->ImageIndex = element->SelectedIndex = 0;

    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = NT_Project;
    record->Expanded = expanded ? 1 : 0;
    record->ElementMark = 0;
    record->ZoneMark = 0;
    record->Popup = tree.PopupMenu;
    record->TypeDescr = ProjectNodeType;
    record->Prototype = variant.New();
    root->SetImageIndex(0);
    root->SetSelectedIndex(0);
    record->Element = std::move(element);
    root->SetData(std::move(record));

    std::int16_t t = ReadBeginType();
    while (t == NT_Variant) {
        variant.ReadNode();
        t = ReadBeginType();
    }
    --ReaderNextLine;
    ExpectEnd(NT_Project, "PROJECT");
    if (expanded)
        root->Expand();
    ReaderPopNode();
    CheckTrailingText();
    if (project.AfterLoad)
        project.AfterLoad();
    if (kv::MessageList *list = kv::TreeMessageList())
        list->HoldLoadMessages();
}

namespace {

// How every load starts: the tree becomes the current one, the loading mark is set and the tree
// is emptied and held from updating.
void StartLoad(kv::ProjectTree &tree, bool *projectLoading) {
    kv::SetCurrentProjectTree(&tree);
    if (projectLoading)
        *projectLoading = true;
    tree.Clear();
    tree.BeginUpdate();
}

// Reads `lines` into the started tree. A failure keeps the loading mark set and gives back what
// was current before.
bool LoadStartedTree(kv::ProjectTree &tree, SavedState &saved, bool *projectLoading,
                     std::vector<std::string> &&lines, const std::string &title,
                     const std::string &failed, std::vector<std::string> *linesRead = nullptr) {
    ReaderStart(std::move(lines));
    const bool result = RunLoad(tree, title, failed);
    tree.EndUpdate();
    if (result && linesRead)
        *linesRead = std::move(ReaderLines);
    ReaderRelease();
    if (projectLoading)
        *projectLoading = !result;
    if (!result)
        FinishFailed(tree, saved);
    return result;
}

} // namespace

bool OpenProjectFile(kv::ProjectTree &tree, const std::filesystem::path &fileName,
                     bool *projectLoading, std::vector<std::string> *linesRead) {
    SavedState saved;
    const struct InPieces {
        bool before = std::exchange(readInPieces, true);
        ~InPieces() { readInPieces = before; }
    } inPieces;
    // The events a long read lets through, and those of its boxes, meet the program as it was
    // before the read: no reader at work, no file read in pieces.
    const kv::EventsSetAside aside([&saved] {
        std::function<void()> putBack = saved.SetLoadAside();
        const bool inPieces = std::exchange(readInPieces, false);
        return [putBack = std::move(putBack), inPieces] {
            putBack();
            readInPieces = inPieces;
        };
    });
    ReaderFileName = fileName.string();
    StartLoad(tree, projectLoading);
    const std::string title = "ERROR: Open Project";
    const std::string failed = "Can not open chossen file: \r\n\n" + fileName.string() + "\r\n\n";
    std::vector<std::string> lines;
    kv::TextEncoding encoding = kv::TextEncoding::Cp1252;
    kv::FileIdentity read;
    std::string reason;
    try {
        kv::TextFileRefusal why = kv::TextFileRefusal::None;
        std::string text;
        if (!kv::ReadDecodedText(fileName, text, kv::TextFileMaxBytes, &why, &encoding, &read,
                                 ReadingPieceDone))
            reason = kv::ReadRefusalReason(fileName, why, kv::TextFileMaxBytes);
        // Text in UTF-16 reads as NUL characters between its letters: no line of it is a line of
        // the program's, and naming the first would not say why.
        else if (HoldsNul(text))
            reason = std::string(kv::MsgNotExpectedEncoding);
        if (reason.empty())
            kv::SplitTextLines(text, lines, ReadingPieceDone);
    } catch (const std::bad_alloc &) {
        std::vector<std::string>().swap(lines);
        reason = kv::FileErrorReason(ENOMEM);
    }
    if (!reason.empty()) {
        kv::CurrentUi().MessageBox(title, failed + reason, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        tree.EndUpdate();
        ReaderRelease();
        FinishFailed(tree, saved);
        return false;
    }
    const bool ok =
        LoadStartedTree(tree, saved, projectLoading, std::move(lines), title, failed, linesRead);
    if (ok) {
        tree.FileEncoding = encoding;
        tree.FileOnDisk = read;
    }
    return ok;
}

bool NewProjectTree(kv::ProjectTree &tree, bool *projectLoading) {
    SavedState saved;
    StartLoad(tree, projectLoading);
    std::vector<std::string> lines;
    TopKind(NT_Project).New()->WriteToList(lines, 0);
    const bool ok = LoadStartedTree(tree, saved, projectLoading, std::move(lines),
                                    "ERROR: Open New Project", "Can not make a new project.\r\n\n");
    if (ok) {
        tree.FileEncoding = kv::TextEncoding::Cp1252;
        tree.FileOnDisk = {};
    }
    return ok;
}

std::unique_ptr<kv::ProjectTree> OpenProject(const std::filesystem::path &fileName) {
    auto tree = std::make_unique<kv::ProjectTree>();
    if (!OpenProjectFile(*tree, fileName))
        return nullptr;
    return tree;
}

std::unique_ptr<kv::ProjectTree> CreateNewProject() {
    auto tree = std::make_unique<kv::ProjectTree>();
    if (!NewProjectTree(*tree))
        return nullptr;
    return tree;
}

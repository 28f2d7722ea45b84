/*
 * Edits a project's general data with its plan picture, and compares the results of its variants
 * in a grid, a bar chart and an exported workbook. ShowProjectData copies the project into Work
 * and fills the fields from it; StoreProjectData writes them back, falling back on Work for what
 * the user left alone. The plan itself stays outside the project, which holds only its path, so a
 * pasted picture has to be saved to a file before the data can be accepted. Grid, chart and export
 * all draw on CollectVariantComparison, and the export checks the finished workbook by unpacking
 * it again.
 */
#include "gui/ProjectForm.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>

#if KV_HAVE_XLSXWRITER
#include <QXmlStreamReader>
#include <cerrno>
#include <xlsxwriter.h>
#include <zlib.h>
#endif

#include "core/base/AtomicFile.h"
#include "core/base/FileBytes.h"
#include "core/base/Numbers.h"
#include "core/platform/UiPort.h"
#include "core/shell/StatusPanel.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"
#include "core/variant/VariantElement.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"
#include "gui/CutCells.h"
#include "gui/EditorWidgets.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "gui/TreeWindow.h"

namespace {
using kvgui::Q;
} // namespace

// Validity is asked first, so invalid results never read as partial or complete. An empty text
// from PartialResultsText means that the run covered its whole period.
std::string VariantComparisonRow::ResultsText() const {
    if (!ResultsValid)
        return "New simulation required";
    const std::string partial = kv::PartialResultsText(ResultsStopped, ResultHours, PeriodHours);
    return partial.empty() ? "complete" : partial;
}

// Looks only at the direct children of `root` and passes over those that are no variant, so the
// rows keep the tree's order. A null root gives an empty list, as does a project without variants.
std::vector<VariantComparisonRow> CollectVariantComparison(kv::TreeNode *root) {
    std::vector<VariantComparisonRow> rows;
    if (!root)
        return rows;
    for (std::size_t i = 0; i < root->Count(); ++i) {
        kv::TreeNode *node = root->Item(i);
        TVariantData *v = AsVariantData(NodeElement(node));
        if (!v)
            continue;
        VariantComparisonRow row;
        row.Name = node->Text();
        // Zones are counted among the variant's direct children only; a child without data is
        // passed over.
        for (std::size_t k = 0; k < node->Count(); ++k)
            if (node->Item(k)->Data() && node->Item(k)->Data()->NodeType == NT_Zone)
                ++row.Zones;
        row.ResultsValid = v->VarData.ResultsValid != 0;
        // A stop counts only with valid results: a row that needs a new simulation is never marked
        // as stopped as well.
        row.ResultsStopped = row.ResultsValid && v->VarData.ResultsStopped != 0;
        row.ResultHours = v->VarData.ResultHours;
        row.PeriodHours = v->VarData.EndHour - v->VarData.StartHour;
        row.HeatingKWh = v->VarData.HeatingEnergy / 1000;
        row.CoolingKWh = v->VarData.CoolingEnergy / 1000;
        rows.push_back(row);
    }
    return rows;
}

#if KV_HAVE_XLSXWRITER
namespace {

// Reads `count` bytes, at most four, with the lowest byte first: 50 4B 05 06 gives 0x06054b50, the
// mark of a zip's end record. Nothing is checked here, so the caller must have made sure that `at
// + count` lies within `bytes`.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Far above any part of a comparison: a damaged size never asks for the memory it names.
constexpr std::uint32_t WorkbookPartMaxBytes = 256u << 20;

// True when every part of the workbook (a zip archive) inflates whole to its recorded size and
// check sum and every XML part reads to its end. The workbook writer builds each part in a
// scratch file whose failed writes it does not notice: a part cut off there (a full disk, a file
// size limit) is packed into an archive that is a valid zip, yet its XML stops half way.
bool WorkbookIsWhole(std::string_view zip) {
    // The fixed parts of the three zip records; names, extra fields and comments follow them with
    // lengths of their own. The size test below must come first, as `zip.size() - EndRecord` would
    // wrap around for a shorter file.
    constexpr std::size_t EndRecord = 22, CentralEntry = 46, LocalHeader = 30;
    if (zip.size() < EndRecord)
        return false;
    // The end record is the archive's last 22 bytes, unless a comment follows it.
    std::size_t end = zip.size() - EndRecord;
    // Steps back a byte at a time from the last place the record can start. A zip comment has at
    // most 0xFFFF bytes, so the search ends there or at the start of the file.
    while (LittleEndian(zip, end, 4) != 0x06054b50) {
        if (end == 0 || zip.size() - end > EndRecord + 0xFFFF)
            return false;
        --end;
    }
    const std::uint32_t parts = LittleEndian(zip, end + 10, 2);
    // The end record tells where the central directory starts. Its entries are walked rather than
    // the local headers, as they give each part's sizes, check sum and place.
    std::size_t at = LittleEndian(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < parts; ++i) {
        // `at > end` has to be asked before `end - at`, which is unsigned and would wrap. The
        // offset comes from the file itself, and so does every length that moves it on, so each
        // entry is tested anew before its fields are read.
        if (at > end || end - at < CentralEntry || LittleEndian(zip, at, 4) != 0x02014b50)
            return false;
        const std::uint32_t method = LittleEndian(zip, at + 10, 2);
        const std::uint32_t crc = LittleEndian(zip, at + 16, 4);
        const std::uint32_t packed = LittleEndian(zip, at + 20, 4);
        const std::uint32_t size = LittleEndian(zip, at + 24, 4);
        const std::size_t nameLength = LittleEndian(zip, at + 28, 2);
        const std::size_t local = LittleEndian(zip, at + 42, 4);
        if (end - at - CentralEntry < nameLength)
            return false;
        const std::string_view name = zip.substr(at + CentralEntry, nameLength);
        // Moves on to the next entry now, past this one's name, extra field and comment; the rest
        // of the round uses only the values already read. For a name of 11 bytes without extra
        // field or comment the step is 46 + 11 = 57.
        at += CentralEntry + nameLength + LittleEndian(zip, at + 30, 2) +
              LittleEndian(zip, at + 32, 2);
        if (local > zip.size() || zip.size() - local < LocalHeader ||
            LittleEndian(zip, local, 4) != 0x04034b50)
            return false;
        // The name and extra lengths are read again from the local header, since its extra field
        // may differ in length from the one in the central directory.
        const std::size_t data = local + LocalHeader + LittleEndian(zip, local + 26, 2) +
                                 LittleEndian(zip, local + 28, 2);
        // `packed` is compared with the room left after `data`, which cannot overflow as a sum
        // could. The bound on `size` has to stand before the string of that size is made.
        if (data > zip.size() || packed > zip.size() - data || size > WorkbookPartMaxBytes)
            return false;
        std::string part(size, '\0');
        if (method == 0) {
            // Method 0 stores the bytes as they are, so both sizes must agree.
            if (packed != size)
                return false;
            part.assign(zip.substr(data, size));
        } else if (method == Z_DEFLATED) {
            z_stream stream{};
            // Negative window bits select raw deflate data: a zip part carries no zlib header or
            // trailer, and its check sum is compared separately below.
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
                return false;
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.data() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef *>(part.data());
            stream.avail_out = size;
            // The output has exactly the recorded size. A part that inflates to more does not
            // reach Z_STREAM_END, and one that ends early fails on `total_out`.
            const bool inflated =
                inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == size;
            // Called before the result is looked at, so that the stream's memory is released on
            // failure too.
            inflateEnd(&stream);
            if (!inflated)
                return false;
        } else {
            return false;
        }
        if (crc32(0, reinterpret_cast<const Bytef *>(part.data()), size) != crc)
            return false;
        if (name.ends_with(".xml") || name.ends_with(".rels")) {
            // The reader works on the bytes of `part` without a copy, so `part` must outlive it;
            // both end with this round of the loop.
            QXmlStreamReader xml(
                QByteArray::fromRawData(part.data(), static_cast<qsizetype>(size)));
            bool element = false;
            // Reads to the end instead of stopping at the first element, as a document cut off
            // half way shows its error only there. For a part with `</row>` but no closing root
            // tag, `element` is true and hasError still refuses it.
            while (!xml.atEnd())
                element |= xml.readNext() == QXmlStreamReader::StartElement;
            if (xml.hasError() || !element)
                return false;
        }
    }
    // An archive without parts passes the loop untouched, yet it is no workbook.
    return parts > 0;
}

// The workbook file the comparison is written to: the temporary file of its save.
bool WriteWorkbook(const std::vector<VariantComparisonRow> &rows, const std::string &projectName,
                   const std::filesystem::path &file, std::string *error) {
    // `error` may be null: the reason is then dropped and only the false goes back.
    auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    // The writer's scratch files go beside the workbook, not into the system's temporary folder:
    // the export then needs room on the one disk it writes to.
    std::string scratch = file.parent_path().empty() ? "." : file.parent_path().string();
    lxw_workbook_options options{};
    options.tmpdir = scratch.data();
    lxw_workbook *book = workbook_new_opt(file.c_str(), &options);
    if (!book)
        return fail(kv::FileErrorReason(ENOMEM));
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Variants");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    // A cell refused (a text beyond the 32,767 characters a cell holds) fails the export: the
    // sheet is never written without it.
    lxw_error refused = LXW_NO_ERROR;
    // Keeps the first refusal and lets the remaining cells be written, so the reason given is that
    // of the first cell that failed.
    auto cell = [&refused](lxw_error written) {
        if (refused == LXW_NO_ERROR)
            refused = written;
    };
    cell(worksheet_write_string(sheet, 0, 0, ("Project: " + projectName).c_str(), bold));
    const char *titles[] = {"Variant", "Zones", "Heating [kWh]", "Cooling [kWh]", "Results"};
    for (int c = 0; c < 5; ++c)
        cell(worksheet_write_string(sheet, 2, static_cast<lxw_col_t>(c), titles[c], bold));
    // Row indexes count from 0: the project name stands in row 0, row 1 stays empty, the headings
    // are in row 2 and the first variant follows in row 3.
    lxw_row_t r = 3;
    for (const VariantComparisonRow &row : rows) {
        cell(worksheet_write_string(sheet, r, 0, row.Name.c_str(), nullptr));
        cell(worksheet_write_number(sheet, r, 1, row.Zones, nullptr));
        // Without valid results the two energy cells stay empty, as a 0 would read as a variant
        // that needs no heating or cooling. The last column then says that a simulation is
        // required.
        if (row.ResultsValid) {
            cell(worksheet_write_number(sheet, r, 2, static_cast<double>(row.HeatingKWh), nullptr));
            cell(worksheet_write_number(sheet, r, 3, static_cast<double>(row.CoolingKWh), nullptr));
        }
        cell(worksheet_write_string(sheet, r, 4, row.ResultsText().c_str(), nullptr));
        ++r;
    }
    worksheet_set_column(sheet, 0, 0, 30, nullptr);
    worksheet_set_column(sheet, 1, 4, 16, nullptr);
    if (refused != LXW_NO_ERROR) {
        // Closing is also what frees the book, so it is done on this path too. What it writes goes
        // to the temporary file, and the refusal is reported whatever the close returns.
        workbook_close(book);
        return fail(lxw_strerror(refused));
    }
    // Cleared so that a value found after the close comes from the close. It is copied at once,
    // before another call can change it.
    errno = 0;
    const lxw_error result = workbook_close(book);
    const int failure = errno;
    if (result != LXW_NO_ERROR) {
        // A failed file operation leaves its errno; the writer's own text names only the step.
        const bool fileError = result == LXW_ERROR_CREATING_XLSX_FILE ||
                               result == LXW_ERROR_CREATING_TMPFILE ||
                               result == LXW_ERROR_ZIP_FILE_OPERATION;
        return fail(fileError && failure != 0 ? kv::FileErrorReason(failure)
                                              : std::string(lxw_strerror(result)));
    }
    std::string bytes;
    // The size bound set for a single part serves here for the whole file: a workbook above 256
    // MiB cannot be read back and fails the export.
    if (!kv::ReadFileBytes(file, bytes, WorkbookPartMaxBytes))
        return fail("The workbook could not be read back to check it.");
    if (!WorkbookIsWhole(bytes))
        return fail("The workbook was not written whole: the disk is full, or a file is larger "
                    "than the system allows.");
    return true;
}

} // namespace
#endif

bool ExportComparisonWorkbook(const std::vector<VariantComparisonRow> &rows,
                              const std::string &projectName, const std::string &path,
                              std::string *error) {
#if KV_HAVE_XLSXWRITER
    // WriteWorkbook writes and checks the workbook under the temporary name, and its answer goes
    // back to the atomic write. The path the caller named is never handed to the workbook writer.
    return kv::WriteFileAtomic(
        std::filesystem::path(path),
        [&](const std::filesystem::path &temporary, std::string *reason) {
            return WriteWorkbook(rows, projectName, temporary, reason);
        },
        error);
#else
    (void)rows;
    (void)projectName;
    (void)path;
    if (error)
        *error = kv::FileFailureText(path, "This program was built without the workbook writer.");
    return false;
#endif
}

// Both pages are built before either is connected, since the Connect methods use the widget
// members that the Build methods set. The fields stay empty here; ShowProjectData fills them.
TFormProject::TFormProject(TFElementeTree *owner, TProjectData &element, kv::TreeNode *node,
                           QWidget *parent)
    : TEditorOf(owner, element, node, "TFormProject", parent) {
    CloseQuestionLine1 = "Project-data has been changed.";
    CloseQuestionLine2 = "Accept new data into project ?";

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName("PageControl1");
    tabs->addTab(BuildProjectPage(tabs), "Project");
    tabs->addTab(BuildComparisonPage(tabs), "Variant comparison");

    SetContent(tabs);
    resize(760, 520);

    ConnectProjectPage();
    ConnectComparisonPage();
}

QWidget *TFormProject::BuildProjectPage(QTabWidget *tabs) {
    auto *general = new QWidget(tabs);
    QFormLayout *form = BuildProjectData(general);
    QVBoxLayout *plan = BuildPlan(general);
    auto *generalLayout = new QHBoxLayout(general);
    // The fields have the widths their texts ask for; the plan takes the rest.
    generalLayout->addLayout(form);
    generalLayout->addLayout(plan, 1);
    return general;
}

QFormLayout *TFormProject::BuildProjectData(QWidget *general) {
    // Each field asks for the width of its whole text.
    auto edit = [general](const char *name) -> QLineEdit * {
        auto *e = new kvgui::TWholeTextField(general);
        e->setObjectName(name);
        return e;
    };
    editName = edit("editName");
    editComm = edit("editComm");
    editAuthor = edit("editAuthor");
    editDate = edit("editDate");
    edit_AuftragNr = edit("edit_AuftragNr");
    edit_Firma = edit("edit_Firma");
    edit_Str = edit("edit_Str");
    edit_PLZ = edit("edit_PLZ");
    edit_Ort = edit("edit_Ort");
    edit_ImgPath = edit("edit_ImgPath");
    // Hidden, but not left out: these three still carry COMM, ZIP and REMARK from ShowProjectData
    // to StoreProjectData. edit_ImgPath also takes the path when a plan is loaded or saved.
    editComm->setVisible(false);
    edit_PLZ->setVisible(false);
    edit_ImgPath->setVisible(false);
    memo_Anm = new QPlainTextEdit(general);
    memo_Anm->setObjectName("memo_Anm");
    auto *form = new QFormLayout;
    form->addRow("Project", editName);
    form->addRow("Name", editAuthor);
    form->addRow("Date", editDate);
    form->addRow("Project number", edit_AuftragNr);
    form->addRow("Company", edit_Firma);
    form->addRow("Street", edit_Str);
    form->addRow("City", edit_Ort);
    form->addRow("Remarks", memo_Anm);
    return form;
}

QVBoxLayout *TFormProject::BuildPlan(QWidget *general) {
    // The plan takes the room the project's fields leave, at the window's smallest size too,
    // and its picture scales to it.
    img_Plan = new TPictureLabel(general);
    img_Plan->setObjectName("img_Plan");
    img_Plan->setMinimumSize(160, 120);
    img_Plan->setFrameShape(QFrame::StyledPanel);
    btn_LoadImage = new QPushButton("Load plan ...", general);
    btn_LoadImage->setObjectName("btn_LoadImage");
    btn_PasteImage = new QPushButton("Paste plan", general);
    btn_PasteImage->setObjectName("btn_PasteImage");
    btn_SaveImage = new QPushButton("Save plan as JPEG ...", general);
    btn_SaveImage->setObjectName("btn_SaveImage");
    // Two rows: in a row of three the buttons would take the room the project's fields need.
    auto *planButtons = new QGridLayout;
    planButtons->addWidget(btn_LoadImage, 0, 0);
    planButtons->addWidget(btn_PasteImage, 0, 1);
    planButtons->addWidget(btn_SaveImage, 1, 0, 1, 2);
    auto *plan = new QVBoxLayout;
    plan->addWidget(img_Plan, 1);
    plan->addLayout(planButtons);
    return plan;
}

QWidget *TFormProject::BuildComparisonPage(QTabWidget *tabs) {
    auto *compare = new QWidget(tabs);
    grid_Compare = new QTableWidget(compare);
    grid_Compare->setObjectName("grid_Compare");
    grid_Compare->setColumnCount(5);
    grid_Compare->setHorizontalHeaderLabels(
        {"Variant", "Zones", "Heating [kWh]", "Cooling [kWh]", "Results"});
    grid_Compare->horizontalHeader()->setStretchLastSection(true);
    grid_Compare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kvgui::TipCutCells(grid_Compare);
    chart_Compare = new QChartView(compare);
    chart_Compare->setObjectName("chart_Compare");
    chart_Compare->setMinimumHeight(200);
    btn_Excel = new QPushButton("Export to workbook ...", compare);
    btn_Excel->setObjectName("btn_Excel");
    auto *cl = new QVBoxLayout(compare);
    cl->addWidget(grid_Compare, 1);
    cl->addWidget(chart_Compare, 2);
    cl->addWidget(btn_Excel, 0, Qt::AlignLeft);
    return compare;
}

void TFormProject::ConnectProjectPage() {
    // textEdited comes only from the user's typing, not from setText. Code that sets a field for
    // the user, as LoadPlanImage does with the path, therefore has to call SetModified itself.
    for (QLineEdit *e : {editName, editComm, editAuthor, editDate, edit_AuftragNr, edit_Firma,
                         edit_Str, edit_PLZ, edit_Ort, edit_ImgPath})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!filling_)
                SetModified(true);
        });
    // Unlike textEdited, textChanged also comes from setPlainText. Without `filling_`, showing a
    // project's remarks would count as a change made by the user.
    connect(memo_Anm, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            SetModified(true);
    });
    connect(btn_LoadImage, &QPushButton::clicked, this, [this] {
        kv::FileChoice choice;
        choice.Title = "Plan image";
        choice.Filter = "Pictures (*.jpg *.jpeg *.png *.bmp)|*.jpg;*.jpeg;*.png;*.bmp";
        if (kv::CurrentUi().ChooseFile(choice))
            LoadPlanImage(Q(choice.FileName));
    });
    connect(btn_PasteImage, &QPushButton::clicked, this, [this] { PastePlanImage(); });
    connect(btn_SaveImage, &QPushButton::clicked, this, [this] { SavePlanImageAs(); });
}

void TFormProject::ConnectComparisonPage() {
    connect(btn_Excel, &QPushButton::clicked, this, [this] {
        kv::FileChoice choice;
        choice.Title = "Export variant comparison";
        choice.Filter = "Workbooks (*.xlsx)|*.xlsx";
        choice.Save = true;
        // The suggested name comes from Work, so a project name typed but not yet accepted does
        // not appear in it.
        choice.FileName = Work.NAME + ".xlsx";
        if (kv::CurrentUi().ChooseFile(choice))
            ExportComparison(Q(choice.FileName));
    });
}

namespace {

// The largest plan picture read: a photographed or scanned plan is far below it.
constexpr std::uintmax_t PlanPictureMaxBytes = 64u * 1024u * 1024u;

// A picture named in a project or chosen by the user. Only a regular file within the bound is
// read, as every data file is: a FIFO or a device named there never freezes the window.
QImage ReadPlanPicture(const QString &path, kv::TextFileRefusal *why = nullptr) {
    // An empty path, a refused file and contents that are no picture all give a null image. `why`
    // goes only to the file read, so it explains a refused file but not a picture that cannot be
    // decoded.
    std::string bytes;
    if (path.isEmpty() ||
        !kv::ReadFileBytes(std::filesystem::path(path.toStdString()), bytes, PlanPictureMaxBytes,
                           why))
        return {};
    // The format from the contents, as a picture's name need not tell it.
    return QImage::fromData(QByteArray::fromRawData(bytes.data(),
                                                    static_cast<qsizetype>(bytes.size())));
}

} // namespace

// Starts the window anew from `project`: fields, remarks, plan and title, with the changed mark
// taken off last, after everything that could set it. An unsaved pasted plan is dropped along with
// the old data.
void TFormProject::ShowProjectData(const TProjectData &project) {
    Work = project;
    filling_ = true;
    // Each field shows its text whole and notes it: what the user leaves as shown is stored as
    // the project holds it.
    Shown.Show(editName, Q(Work.NAME));
    Shown.Show(editComm, Q(Work.COMM));
    Shown.Show(editAuthor, Q(Work.AUTHOR));
    Shown.Show(editDate, Q(Work.DATE));
    Shown.Show(edit_AuftragNr, Q(Work.ORDER));
    Shown.Show(edit_Firma, Q(Work.COMPANY));
    Shown.Show(edit_Str, Q(Work.STREET));
    Shown.Show(edit_PLZ, Q(Work.ZIP));
    Shown.Show(edit_Ort, Q(Work.LOCATION));
    Shown.Show(edit_ImgPath, Q(Work.REMARK));
    QStringList lines;
    for (const std::string &l : Work.Remarks)
        lines << Q(l);
    memo_Anm->setPlainText(lines.join('\n'));
    // Taken back from the widget rather than from `lines`, because StoreProjectData compares it
    // with toPlainText, and the widget may give line breaks back in another form than it got them.
    shownRemarks_ = memo_Anm->toPlainText();
    filling_ = false;

    plan_ = QImage();
    planWithoutFile_ = false;
    // A template shows its preview picture; any other project the picture named in REMARK.
    TFElementeTree *tree = Owner();
    const QString file = tree ? tree->FileName : QString();
    // When the form does not stand in the main window the cast gives null and `templates` stays
    // empty, so the project is treated as an ordinary one.
    auto *main = qobject_cast<TMainForm *>(window());
    const QString templates = main ? main->TemplatesFolder() : QString();
    // Takes exactly one digit and reuses it for the picture's name: template3.kvd leads to
    // image_template3.jpg, while template12.kvd does not match. The file must also lie inside the
    // Templates folder, so a user's own template3.kvd elsewhere shows the picture named in REMARK.
    const QRegularExpression templateName("^template(\\d)\\.kvd$");
    const auto match = templateName.match(QFileInfo(file).fileName());
    if (!file.isEmpty() && !templates.isEmpty() &&
        PathIsInside(file.toStdString(), templates.toStdString()) && match.hasMatch()) {
        // A template whose preview cannot be read shows no plan; REMARK is not tried in its place.
        plan_ = ReadPlanPicture(
            QDir(templates).filePath("image_template" + match.captured(1) + ".jpg"));
    } else if (!Work.REMARK.empty()) {
        plan_ = ReadPlanPicture(Q(Work.REMARK));
    }
    ShowPlan();
    // Qt replaces `[*]` with its changed mark while the window is modified, and with nothing
    // otherwise.
    setWindowTitle("Project: " + Q(Work.NAME) + "[*]");
    SetModified(false);
}

void TFormProject::StoreProjectData(TProjectData &project) {
    // Work holds what the window showed; `project` may be Work itself.
    const TProjectData &held = Work;
    project.NAME = Shown.Given(editName, held.NAME);
    project.COMM = Shown.Given(editComm, held.COMM);
    project.AUTHOR = Shown.Given(editAuthor, held.AUTHOR);
    project.DATE = Shown.Given(editDate, held.DATE);
    project.ORDER = Shown.Given(edit_AuftragNr, held.ORDER);
    project.COMPANY = Shown.Given(edit_Firma, held.COMPANY);
    project.STREET = Shown.Given(edit_Str, held.STREET);
    project.ZIP = Shown.Given(edit_PLZ, held.ZIP);
    project.LOCATION = Shown.Given(edit_Ort, held.LOCATION);
    project.REMARK = Shown.Given(edit_ImgPath, held.REMARK);
    // The remarks as the user left them: an empty line or none, a line break within a line, are
    // the project's own while the text is the one shown.
    const QString text = memo_Anm->toPlainText();
    // Splitting the text would not always give the same list back: a single remark holding a line
    // break would return as two. Unchanged text therefore copies the held list as it is.
    if (text == shownRemarks_) {
        project.Remarks = held.Remarks;
        return;
    }
    // `held.Remarks` is not read after this point, so clearing is right even when `project` is
    // Work. The text "a", an empty line and "b" gives three remarks, the middle one empty; an
    // empty text gives none, where split would give one empty remark.
    project.Remarks.clear();
    if (!text.isEmpty())
        for (const QString &l : text.split('\n'))
            project.Remarks.push_back(l.toStdString());
}

// The project can hold a plan only by its path, so a pasted one is saved first. If the user
// cancels the file choice or the save fails, nothing is accepted. A save that succeeds has put the
// path into edit_ImgPath before the base class goes on.
bool TFormProject::ValidateAndAccept() {
    if (planWithoutFile_ && !SavePlanImageAs())
        return false;
    return TEditorBase::ValidateAndAccept();
}

void TFormProject::AfterAccept() {
    // Has to run before `shownRemarks_` is renewed: it compares the remarks with the old text, and
    // would otherwise take the new ones for unchanged and keep the old list in Work.
    StoreProjectData(Work);
    shownRemarks_ = memo_Anm->toPlainText();
    setWindowTitle("Project: " + Q(Work.NAME) + "[*]");
}

void TFormProject::CancelClick() { TEditorBase::CancelClick(); }

void TFormProject::ShowPlan() {
    img_Plan->SetPicture(plan_);
    // The text is set only without a picture, since a QLabel holds one or the other and setText
    // would remove the pixmap.
    if (plan_.isNull())
        img_Plan->setText("(no plan)");
}

// Reads into a local image first, so a file that cannot be read leaves the present plan and its
// path as they were. A loaded plan has a file of its own, which also ends the duty to save an
// earlier pasted one.
bool TFormProject::LoadPlanImage(const QString &path) {
    kv::TextFileRefusal why = kv::TextFileRefusal::None;
    QImage img = ReadPlanPicture(path, &why);
    if (img.isNull()) {
        kv::CurrentUi().MessageBox("ERROR",
                                   "Can not read picture: \r\n\n" + path.toStdString() +
                                       kv::TextFileRefusalText(why, PlanPictureMaxBytes),
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    plan_ = img;
    planWithoutFile_ = false;
    edit_ImgPath->setText(path);
    ShowPlan();
    SetModified(true);
    return true;
}

// A clipboard without a picture is no error: nothing changes and no message comes. After a paste
// edit_ImgPath still names the earlier picture until SavePlanImage replaces it, and
// `planWithoutFile_` records this.
bool TFormProject::PastePlanImage() {
    const QImage img = QApplication::clipboard()->image();
    if (img.isNull())
        return false;
    plan_ = img;
    planWithoutFile_ = true;
    ShowPlan();
    SetModified(true);
    return true;
}

bool TFormProject::SavePlanImage(const QString &path) {
    if (plan_.isNull())
        return false;
    // A name without a suffix gets one: "plan" becomes "plan.jpg". Any other suffix stays, though
    // the contents are JPEG in every case; ReadPlanPicture goes by the contents and reads such a
    // file again.
    QString file = path;
    if (QFileInfo(file).suffix().isEmpty())
        file += ".jpg";
    // Made whole in memory, then saved as every file is: a failed write keeps the old picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Set beforehand for the case that the encoding fails: the `&&` below then skips
    // WriteBytesAtomic, and no other call would give a reason.
    std::string error =
        kv::FileFailureText(file.toStdString(), "The picture could not be made into a JPEG.");
    const bool saved =
        plan_.save(&buffer, "JPEG") &&
        kv::WriteBytesAtomic(file.toStdString(),
                             std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                             &error);
    if (!saved) {
        kv::CurrentUi().MessageBox("ERROR", "Can not save picture: \r\n\n" + error,
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    planWithoutFile_ = false;
    edit_ImgPath->setText(file);
    SetModified(true);
    return true;
}

// False means either that the user cancelled the choice or that the save failed; only a failed
// save has shown a message.
bool TFormProject::SavePlanImageAs() {
    kv::FileChoice choice;
    choice.Title = "Save plan image";
    choice.Filter = "JPEG pictures (*.jpg)|*.jpg";
    choice.Save = true;
    return kv::CurrentUi().ChooseFile(choice) && SavePlanImage(Q(choice.FileName));
}

void TFormProject::FillCompareGrid() {
    kv::TreeNode *root = Node();
    const std::vector<VariantComparisonRow> rows = CollectVariantComparison(root);
    grid_Compare->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const VariantComparisonRow &row = rows[static_cast<std::size_t>(r)];
        grid_Compare->setItem(r, 0, new QTableWidgetItem(Q(row.Name)));
        grid_Compare->setItem(r, 1, new QTableWidgetItem(QString::number(row.Zones)));
        const QString none = "-";
        grid_Compare->setItem(
            r, 2,
            new QTableWidgetItem(row.ResultsValid ? Q(kv::FormatFixed(row.HeatingKWh, 1)) : none));
        grid_Compare->setItem(
            r, 3,
            new QTableWidgetItem(row.ResultsValid ? Q(kv::FormatFixed(row.CoolingKWh, 1)) : none));
        auto *results = new QTableWidgetItem(Q(row.ResultsText()));
        if (row.ResultsStopped)
            results->setForeground(Qt::red);
        grid_Compare->setItem(r, 4, results);
    }
    kvgui::FitColumns(grid_Compare, grid_Compare->rowCount());
}

void TFormProject::ShowCompareChart() {
    // The bars take their heights from the grid's cells, so the grid has to be filled first, and
    // the chart shows the same values, rounded to one decimal, as the table.
    FillCompareGrid();
    auto *chart = new QChart;
    chart->setTitle("Heating and cooling demand of the variants [kWh]");
    auto *heating = new QBarSet("Heating");
    auto *cooling = new QBarSet("Cooling");
    heating->setColor(QColor(220, 60, 40));
    cooling->setColor(QColor(40, 90, 220));
    QStringList names;
    // Starts at 1 rather than 0, so the axis keeps a height when all demands are 0: the range
    // asked for is then 0 to 1.1. With a largest demand of 400 it is 0 to 440, which leaves a
    // tenth free above the bar.
    qreal top = 1;
    // Collected a second time for the stop marks, which the grid holds only as text and colour.
    // The rows match the grid's by index, as both come from the same node in the same order.
    const std::vector<VariantComparisonRow> rows = CollectVariantComparison(Node());
    for (int r = 0; r < grid_Compare->rowCount(); ++r) {
        // A stopped run's bars stand beside complete ones only under its mark.
        QString name = grid_Compare->item(r, 0)->text();
        if (r < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(r)].ResultsStopped)
            name += QString(" (stopped: %1 of %2 h)")
                        .arg(rows[static_cast<std::size_t>(r)].ResultHours)
                        .arg(rows[static_cast<std::size_t>(r)].PeriodHours);
        names << name;
        const qreal h = grid_Compare->item(r, 2)->text().toDouble();
        const qreal c = grid_Compare->item(r, 3)->text().toDouble();
        *heating << h;
        *cooling << c;
        top = std::max({top, h, c});
    }
    auto *series = new QBarSeries;
    series->append(heating);
    series->append(cooling);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(names);
    auto *y = new QValueAxis;
    kvgui::SetNiceRange(y, 0, top * 1.1);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // An axis can be attached to a series only once both belong to the chart, hence after
    // addSeries and addAxis.
    series->attachAxis(x);
    series->attachAxis(y);
    SetViewChart(chart_Compare, chart);
    kvgui::KeepRoundTicks(y);
}

bool TFormProject::ExportComparison(const QString &path, bool open) {
    QString file = path;
    if (QFileInfo(file).suffix().isEmpty())
        file += ".xlsx";
    std::string error;
    // The variants are collected afresh, so the workbook holds the present, unrounded values and
    // not what the grid last showed.
    if (!ExportComparisonWorkbook(CollectVariantComparison(Node()), Work.NAME, file.toStdString(),
                                  &error)) {
        kv::CurrentUi().MessageBox("ERROR", "Can not save workbook: \r\n\n" + error,
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    // Reached only after a successful export. Whether a program opens the workbook does not change
    // the result, as the file is already written.
    if (open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return true;
}

void RegisterProjectForm() {
    kv::RegisterEditorFactory(
        "TFormProject",
        [](TFElementeTree *owner, TTreeElement &element,
           kv::TreeNode *node) -> kv::IEditorWindow * {
            // The factory gets the element by its base type. An element that is no project, or a
            // missing owner, gives no window rather than a form without data.
            auto *project = dynamic_cast<TProjectData *>(&element);
            if (!owner || !project)
                return nullptr;
            return owner->AddEditorWindow(new TFormProject(owner, *project, node), {780, 560});
        });
}

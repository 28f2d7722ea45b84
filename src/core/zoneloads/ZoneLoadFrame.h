#pragma once
// The frame shared by the zone's load elements (internal gains, humidity sources, thermal bridges
// and the air exchange): keyword values on the table engine, a list of text lines, a numeric
// record the run reads, one block in the project file, a loader with recovery, a finder and the
// recalculation protocol. Each kind says only what differs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Schedule.h"
#include "core/engine/ExtDataRanges.h"
#include "core/tree/KeywordTable.h"
#include "core/tree/TreeElement.h"

class TVariantData;

// The fixed texts and codes of one kind.
struct ZoneLoadKindTexts {
    std::int16_t NodeType;
    const char *BlockKeyword; // "NODE_Humid"
    const char *FallbackName; // the name when the NAME line cannot be read
    int Image;                // tree image, normal and selected
    const char *KindName;     // in the line of a failed recalculation
    const char *NotAccepted;  // the warning of a recalculation while the editor holds changes
    bool FlagsTolerated;      // a missing FLAGS line falls back to 0 instead of ending the load
    const char *EditorClass = nullptr;   // "TForm_Humid"
    const char *EditorRefusal = nullptr; // the box when three editors of the kind are open
};

class TZoneLoadElement;

// What the elements need of their editor window: its controls bound to the kind's table rows and
// its grids read into the lines (StoreToElement), the element shown with the window arranged for
// its choices (LoadFromElement), the window arranged anew after a change (UpdateForm) and the
// results drawn from the element's record.
class IZoneLoadEditor : public kv::IEditorWindow {
public:
    virtual void StoreToElement(TZoneLoadElement &element) = 0;
    virtual void LoadFromElement(TZoneLoadElement &element) = 0;
    virtual void UpdateForm() = 0;
    virtual void ShowResults() = 0;
    // After a run or update pass: an editor without changes shows its element anew; one holding
    // changes shows only the tree element's results, its inputs, working copy and OK state
    // staying as they are.
    virtual void ShowPassResults() = 0;
};

// The open editors of one editor class; the windows count themselves in and out.
std::uint16_t &ZoneLoadEditorCount(const std::string &editorClass);

// One row of a kind's keyword table as text (the row's targets are bound per element).
struct ZoneLoadRowText {
    const char *Key;
    const char *Label;
    unsigned char Type;
    const char *Default;
    const char *Minimum;
    const char *Maximum;
    unsigned char ControlKind;
};

// A table of rows whose targets can be bound to one element and its record at a time.
std::vector<TKeywordDescr> BuildZoneLoadTable(const ZoneLoadRowText *rows, std::size_t count);

class TZoneLoadElement : public TTreeElement {
public:
    std::string NAME;
    std::int32_t SELECT = 0;
    kv::TreeNode *pTreeNode = nullptr;

    virtual const ZoneLoadKindTexts &Texts() const = 0;
    // The kind's table with every row's targets pointing into this element and its record.
    virtual std::vector<TKeywordDescr> &BoundTable() = 0;
    // The text lines of the block after the key lines, and those of a new element.
    virtual void WriteLines(TTextList &list, const std::string &indent) const = 0;
    virtual void WriteDefaultLines(TTextList &list, const std::string &indent) const = 0;
    // Reads the kind's text lines at the reader's position (unreadable lines are dropped and
    // named, never replaced by lines of extreme values).
    virtual void ReadLines() = 0;
    // The kind's own checks after the rows.
    virtual void CheckLines(bool &valid, TTextList &messages) = 0;
    // Where a refused recalculation leaves the check's findings for the plausibility check.
    virtual std::vector<std::string> &RefusedInput() = 0;
    // Texts into the numeric record.
    virtual void Convert() = 0;
    // The preparation for a run, after the conversion.
    virtual void Prepare(TVariantData *variant, kv::TreeNode *node) = 0;
    // The kind's part of a refresh request (kind 0).
    virtual void Refresh(TServiceRequest &request) = 0;
    // The year of hourly inputs the preparation makes. A refresh lets go of them unless the
    // element's editor is open (it draws them): a project of many zones would otherwise keep a
    // year of each for nothing. A run, and an editor opened since, prepare them again.
    // Lets go of the hourly inputs, or (year) gives each a year of zeros.
    virtual void ResetHourly(bool /*year*/) {}
    virtual bool HoldsHourly() const { return true; }
    // The preparation again for its hourly inputs, without the boxes the refresh showed; nothing
    // for a locked element or one whose last recalculation was refused.
    void PrepareHourly();
    // An editor's hourly inputs: prepared when the element holds none, zeros where it cannot be.
    void EnsureHourly();

    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    // A copy of the whole element (the editor's working copy, the copy the input checks judge).
    virtual std::unique_ptr<TZoneLoadElement> Clone() const = 0;

    bool DialogGood(kv::IEditorWindow *window) override;
    kv::IEditorWindow *MakeDialog(TFElementeTree *owner, kv::TreeNode *node) override;
    void GetData(kv::IEditorWindow *window) override;
    void PutData(kv::IEditorWindow *window) override;
    bool DialogValidData(TTextList &messages, kv::IEditorWindow *window) override;
    std::string GetName() override { return NAME; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    void WriteToList(TTextList &list, int depth) override;
    void CheckData(bool &valid, TTextList &messages) override;
    void ReadFromList(const std::string &name) override;
    void CloseForm() override;
    void ChildrenChanged() override {}
    void Calculate(kv::TreeNode *node) override;
    void PasteFromList(const std::string &, kv::TreeNode *, const TTextList &) override {}

    // Rows from row 1 on, with recovery, then the text lines: what the loader reads after the
    // name line.
    void ReadBody(const std::string &name);
};

// Empties each series, or (year) gives it a year of zeros.
template <class... Series> void ResetHourlySeries(bool year, Series &...series) {
    if (year)
        (series.assign(HoursPerYear, 0), ...);
    else
        ((void)std::remove_reference_t<decltype(series)>().swap(series), ...);
}

// What an editor draws of a record: the record itself when it holds a year of hourly inputs,
// else `zeros`, made its copy with a year of zeros in each (refused, or never prepared).
template <class Record> const Record &HourlyOrZeros(const Record &given, Record &zeros) {
    if (HoldsHourly(given))
        return given;
    zeros = given;
    ResetHourly(zeros, true);
    return zeros;
}

// True while PrepareHourly prepares again: the hourly inputs are wanted, and the preparations'
// column boxes said their fault at the refresh already.
bool ZoneLoadPreparesHourlyAgain();
// While one lives the preparations work out the hourly inputs without a word: a window draws
// what its inputs on screen give, and says beside its chart why it draws nothing.
class QuietZoneLoadPreparation {
public:
    QuietZoneLoadPreparation();
    ~QuietZoneLoadPreparation();
    QuietZoneLoadPreparation(const QuietZoneLoadPreparation &) = delete;
    QuietZoneLoadPreparation &operator=(const QuietZoneLoadPreparation &) = delete;

private:
    bool was_;
};

// The engine object of the zone-load kinds (one is enough: every operation finishes its work on
// the table before the next starts).
TDataIO &ZoneLoadIO();

// Reads one block of the kind at the reader's position into `element` and hangs its node as the
// last child of the node on top of the reader's stack. Missing BEGIN, EXPND, NAME and END lines
// are tolerated; FLAGS as the kind says.
kv::TreeNode *LoadZoneLoadNode(std::unique_ptr<TZoneLoadElement> element);

// The first child of the zone node whose element is of the kind T; nullptr when there is none.
template <class T> T *FindZoneChild(kv::TreeNode *zoneNode) {
    if (!zoneNode)
        return nullptr;
    for (std::size_t i = 0; i < zoneNode->Count(); ++i)
        if (auto *e = dynamic_cast<T *>(NodeElement(zoneNode->Item(i))))
            return e;
    return nullptr;
}

// Schedule lines shared by the kinds: reads every following line with `key`, dropping each
// unreadable one with a message that names the element.
void ReadZoneLoadScheduleLines(const char *key, const TScheduleShape &shape,
                               std::vector<TScheduleLine> &lines, const char *kindName,
                               const std::string &elementName);
// "  KEY = " and the fields joined by ",   ", for each line.
void WriteZoneLoadScheduleLines(const char *key, const TScheduleShape &shape,
                                const std::vector<TScheduleLine> &lines, TTextList &list,
                                const std::string &indent);
// Numeric lines of the text lines; a line whose text does not convert is left out (the check
// reports it when the schedule is in use).
std::vector<TScheduleNumLine> ConvertZoneLoadSchedule(const std::vector<TScheduleLine> &lines,
                                                      const TScheduleShape &shape);
// Range and order checks of schedule lines: bounds, then each value against its limits.
struct ZoneLoadScheduleCheck {
    const char *MissingText; // box when there is no line; nullptr: no test
    const char *LabelPrefix; // "Schedule Humidity, Line "
    const char *OrderHour, *OrderDay, *OrderWeek;
    const char *Value1Label; // " : abs. humid"
    Real Value1Min, Value1Max;
    const char *Value2Label; // nullptr when the line has one value
    Real Value2Min, Value2Max;
};
void CheckZoneLoadSchedule(const std::vector<TScheduleLine> &lines,
                           const ZoneLoadScheduleCheck &check, bool &valid, TTextList &messages);

// The data lines of the variant's external data file, when one is in use: `row`(k, values) for
// data line k (hour k), its values as the file's one judgement read them (ReadExtTable), with `place` set before the first to the file and the line of its first
// hour as this reading finds them (for the range findings). Nothing when the file cannot be read
// or the variant's Load refuses it (ExtFileFault). Returns whether lines were handed on.
bool ForEachExtDataLine(
    const TVariantData *variant, kv::ExtDataPlace &place,
    const std::function<void(std::size_t, std::span<const Real>)> &row);
// Whether `column` is one of the columns of the variant's external data file.
bool ExtColumnValid(const TVariantData *variant, int column);

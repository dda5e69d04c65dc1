/*
 * Gives a program typed access to one table or query result through the driver's entry points.
 * handle_ identifies the table to the driver, entry_ holds the functions to call, and description_
 * supplies the columns by name. Moves and searches act on the driver's current record, which Set
 * and Clear change in memory and which Add, Modify and Delete then apply. Results such as out or
 * found are asked for in a second call after the move.
 */
#include "standins/runtime/host_table.h"

#include <vector>

#include "korvan/record_buffer.h"
#include "standins/runtime/table_declaration.h"
#include "standins/runtime/values.h"

namespace korvan::runtime {
namespace {

using Entry = IAccessEntryPoints;

constexpr Bool32 kKeepCopy = 1;
constexpr int64_t kCurrentRecord = 0;

/// Only a record buffer's own operations add references, so this holder is never copied.
struct RecordBufferTraits {
    static void Release(IRecordBuffer* record) { record->Release(); }
};
using RecordRef = Ref<IRecordBuffer, RecordBufferTraits>;

RecordRef GetCurrentRecord(CHostTable& table) {
    IRecordBuffer* record = nullptr;
    table.Call(&Entry::bGetCurrentRecord, &record);
    // The driver hands over a reference with the record, which the holder releases when it goes
    // out of scope.
    return RecordRef::Adopt(record);
}

void WriteValue(IRecordBuffer& record, IColumnDesc& column, const CTypedValue& value) {
    // A refused value is reported as the caller's mistake, with the item's name, and not as a
    // DriverError.
    if (!record.bWriteColumnValue(&column, &value, 0)) {
        throw std::invalid_argument("The value does not fit the item " + ToUtf8(column.pszGetName()));
    }
}

}  // namespace

CHostTable::CHostTable(CHostConnection& connection, const Ref<ITableDesc>& description, int64_t context)
    : handle_(connection.host().nNewFileId(), context), description_(description) {
    entry_ = Checked([&](IErrorState** error) {
        return connection.driver().pGetEntryPointsForHost(connection.description(), description.get(), error);
    });
}

CHostTable::CHostTable(CHostConnection& connection, const QueryRequest& query, int64_t context)
    : handle_(connection.host().nNewFileId(), context) {
    Run(connection, query);
}

void CHostTable::Run(CHostConnection& connection, const QueryRequest& query) {
    IAccessEntryPoints* entry = nullptr;
    // If the query fails, Checked throws before any member is replaced, so the previous entry
    // points and description stay in place.
    Checked([&](IErrorState** error) {
        return connection.driver().bExecuteQueryInContext(&entry, &handle_, query.sql.c_str(), connection.description(),
                                                          query.structure.get(), query.options.bits(), query.key,
                                                          nullptr, error);
    });
    // A query may succeed without giving entry points. The table then has no description either,
    // and methods that look up items by name must not be used.
    description_ = entry ? Ref<ITableDesc>::Adopt(entry->pGetHostInterface()) : nullptr;
    // The new pointer is stored before the old entry points are released.
    if (Entry* previous = std::exchange(entry_, entry)) previous->nRelease();
}

CHostTable::~CHostTable() {
    if (!entry_) return;
    // Released while the entry points still exist, since after Run the description came from them.
    description_ = nullptr;
    // The answer is ignored and no error state is asked for, because a destructor must not throw.
    entry_->bCloseWithState(&handle_, nullptr);
    entry_->nRelease();
}

void CHostTable::Open() { Call(&Entry::bOpenExisting, 0, 0); }

void CHostTable::OpenOrCreate() { Call(&Entry::bOpenOrCreate, 0, 0); }

void CHostTable::Create() { Call(&Entry::bCreateAndOpen, 0); }

void CHostTable::Drop() { Call(&Entry::bDrop); }

void CHostTable::EmptyAndClose() { Call(&Entry::bEmptyAndClose); }

void CHostTable::Close() { Call(&Entry::bClose); }

// Reading.

bool CHostTable::Move(const char16_t* key, ReadDirection direction, int64_t count, ReadOptions options) {
    // A single step and a jump are different entry points. Any other count, zero included, goes to
    // the second one.
    if (count == 1) {
        Call(&Entry::bReadOnKey, key, direction, kKeepCopy, LockKind::None, nullptr, options.bits());
    } else {
        Call(&Entry::bReadOnKeyDirect, key, direction, count, kKeepCopy, LockKind::None, nullptr, options.bits());
    }
    // Going past the end is not an error: the move itself succeeds and the out flag tells.
    return !bIsOut(key);
}

bool CHostTable::Search(const char16_t* key, const CTypedValue& value, SearchOption option, ReadDirection direction,
                        ReadOptions options) {
    Call(&Entry::bSearchOnKeyAlias, key, &value, option, kKeepCopy, LockKind::None, nullptr, direction, options.bits());
    return bIsFound(key);
}

bool CHostTable::bIsOut(const char16_t* key) {
    Bool32 out = true;
    Call(&Entry::bGetOutFlag, key, &out);
    return out;
}

bool CHostTable::bIsFound(const char16_t* key) {
    Bool32 found = false;
    // Needed because the entry point fills both flags, though only the first is answered.
    Bool32 inside = false;
    Call(&Entry::bGetFoundFlags, key, &found, &inside);
    return found;
}

void CHostTable::ChangeKey(const char16_t* key, ReadOptions options) { Call(&Entry::bChangeKey, key, options.bits()); }

bool CHostTable::Reread() {
    uint32_t state = 0;
    Call(&Entry::bRereadRecord, kCurrentRecord, LockKind::None, nullptr);
    // Has to follow the reread, so that the state is that of the record just read.
    Call(&Entry::bGetRecordState, kCurrentRecord, &state);
    return state == 0;
}

// Builds the bytes of a composite key from the values of its parts, in order. Each value is
// written to a record and read back, so that the bytes have the form in which the record stores
// them. Fewer values than parts give a shorter key: with shares of 4, 10 and 8 bytes, two values
// give 14 bytes.
CTypedValue CHostTable::CompositeValue(const char16_t* key, std::initializer_list<CTypedValue> components) {
    IColumnDesc& composite = ColumnOf(*description_, key);
    // Works on a clone, so the trial values do not reach the current record.
    const auto record = RecordRef::Adopt(GetCurrentRecord(*this)->pClone());
    std::vector<std::byte> bytes;
    uint32_t index = 0;
    for (const CTypedValue& value : components) {
        // Children are counted from 1, hence the increment before the call, whereas pGetColumn
        // counts from 0.
        const auto column = Ref<IColumnDesc>::Adopt(composite.pGetChild(++index));
        WriteValue(*record, *column, value);
        const auto* stored = static_cast<const std::byte*>(record->pGetConstValueAddress(column.get(), 0));
        // Only the column's share of the key is copied, which need not be all that the record
        // stores for it.
        bytes.insert(bytes.end(), stored, stored + nShareOfKeyValue(*column));
    }
    return {HT_BUFFER, bytes.data(), bytes.size()};
}

// Filters, positions and counts.

void CHostTable::SetFilter(const char16_t* key, const Bound& lower, const Bound& upper, IQueryStructure* condition) {
    // A bound without a value is passed as null, which leaves that side open.
    Call(&Entry::bSetFilter, key, lower.value ? &*lower.value : nullptr, lower.inclusive,
         upper.value ? &*upper.value : nullptr, upper.inclusive, condition);
}

std::u16string CHostTable::SetFilter(IQueryStructure& condition) {
    // The driver writes the name of the key it chose here, and the caller needs it to move along
    // the filter. The buffer starts zeroed, so it reads as empty if nothing is written.
    char16_t key[kKeyNameCapacity] = {};
    Call(&Entry::bSetQueryFilter, &condition, key);
    return key;
}

// Calls the entry point directly and ignores the answer, unlike the other filter methods.
void CHostTable::DisableFilter(const char16_t* key) { entry_->bDisableFilter(&handle_, key); }

int32_t CHostTable::SavePosition(const char16_t* key) {
    int32_t position = 0;
    Call(&Entry::bSavePositionOnKey, key, &position, 0);
    return position;
}

std::u16string CHostTable::RestorePosition(int32_t position, bool keep, RestoreOptions options) {
    char16_t key[kKeyNameCapacity] = {};
    // The key comes back from the driver, so the caller need not remember on which one the
    // position was saved.
    Call(&Entry::bRestorePosition, position, key, options.bits(), keep);
    return key;
}

int64_t CHostTable::Count(CountOptions options) {
    int64_t count = 0;
    // KeepFilter is passed whatever options the caller gives.
    Call(&Entry::bCountRecords, &count, options.bits(), ReadOptions(ReadOption::KeepFilter).bits());
    return count;
}

int32_t CHostTable::PerMille(const char16_t* key) {
    int32_t perMille = 0;
    Call(&Entry::bGetPositionPerMille, key, &perMille, 0, 0);
    return perMille;
}

bool CHostTable::GoToPerMille(const char16_t* key, uint32_t perMille) {
    Call(&Entry::bSetPositionPerMille, key, perMille, 0, 0);
    // As with Move, false means that the position lies outside the records.
    return !bIsOut(key);
}

// The current record.

uint32_t CHostTable::nIndexOf(const char16_t* item) const { return ColumnOf(*description_, item).nGetNullFlagIndex(); }

CTypedValue CHostTable::Get(const char16_t* item) {
    CTypedValue value;
    Get(nIndexOf(item), value);
    return value;
}

void CHostTable::Set(std::initializer_list<ItemValue> values) {
    const RecordRef record = GetCurrentRecord(*this);
    // A value that does not fit throws here, before the record is handed back with
    // bSetCurrentRecord.
    for (const ItemValue& given : values) WriteValue(*record, ColumnOf(*description_, given.item), given.value);
    Call(&Entry::bSetCurrentRecord, record.get());
}

void CHostTable::Clear() {
    const RecordRef record = GetCurrentRecord(*this);
    for (uint32_t i = 0; i < description_->nGetColumnCount(); ++i) {
        // Marks every column as absent instead of writing blank values.
        record->SetColumnPresent(Ref<IColumnDesc>::Adopt(description_->pGetColumn(i)).get(), false, kAllElements);
    }
    Call(&Entry::bSetCurrentRecord, record.get());
}

void CHostTable::AttachMemo(const char16_t* item, const std::u16string& path) {
    Call(&Entry::bAttachMemoToItem, nIndexOf(item), path.c_str());
}

void CHostTable::ExtractMemo(const char16_t* item, const std::u16string& path) {
    Call(&Entry::bExtractMemoOfItem, nIndexOf(item), path.c_str());
}

// Writing.

void CHostTable::Add(WriteOptions options) { Call(&Entry::bAddRecord, options.bits(), LockKind::None); }

void CHostTable::AddRecord(std::initializer_list<ItemValue> values, WriteOptions options) {
    // Without this, items that the caller leaves out would keep their values from the record read
    // before.
    Clear();
    Set(values);
    Add(options);
}

void CHostTable::Modify(WriteOptions options) {
    // Applies to the record the table stands on, so a move or search must come first.
    Call(&Entry::bModifyRecord, kCurrentRecord, options.bits(), LockKind::None);
}

void CHostTable::Delete() { Call(&Entry::bDeleteRecord, kCurrentRecord, LockKind::None); }

}  // namespace korvan::runtime

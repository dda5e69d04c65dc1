/*
 * Keeps a table's columns in order, with side lists of keys and memos that point to the same
 * column objects. bAddColumn makes a column's name unique, numbers it and files it in the lists;
 * ComputeColumnOffsets has to follow, because adding sets neither offsets nor totals. Name
 * lookups, the comparison and cloning all go through pFindItemByName.
 */
#include "datamodel/descriptions/table_desc.h"

#include "foundation/errors/raise.h"
#include "foundation/text/runtime_text.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

std::u16string_view NameToCompare(std::u16string_view name, NameMatch match) {
    // For a name of blanks alone the search returns npos, and npos + 1 wraps to 0, which leaves an
    // empty view.
    return match == NameMatch::IgnoreTrailingBlanks ? name.substr(0, name.find_last_not_of(u' ') + 1) : name;
}

/// Appends the column, or puts it in front when its `number` is 0, and keeps the numbers equal to the indexes.
void Place(CColumnPtrArray& list, CColumnDesc& column, int32_t CColumnDesc::*number) {
    if (column.*number == 0) {
        list.nInsertAt(&column, 0);
        for (size_t i = 1; i < list.size(); ++i) (*list[i]).*number = static_cast<int32_t>(i);
        return;
    }
    // Any other number is stored as it came, so it matches the index only when the caller passes
    // the list's size.
    if (column.*number == kUnplaced) column.*number = static_cast<int32_t>(list.size());
    list.nAdd(&column);
}

}  // namespace

CTableDesc::CTableDesc(CConnection* connection) : connection_(connection) {}
CTableDesc::~CTableDesc() = default;

bool CTableDesc::bOpenByName(std::u16string_view name, DescribeScope scope, CErrorState* error) {
    name_ = name;
    physicalName_ = name_;
    origin_ = Origin::OpenedByName;
    return bDescribeFromSource(scope, error);
}

CWideString CTableDesc::MakeNumberedName(std::u16string_view name, uint32_t number) {
    return ConstructFormattedString(u"%s%d", name, number);
}

void CTableDesc::GiveFreeName(CColumnDesc& column) const {
    const CWideString wanted = column.name_.empty() ? MakeExprName(elementCounter_) : column.name_;
    column.name_ = wanted;
    // Each try starts from the wanted name: a second ID becomes ID2, then ID3, not ID23. This also
    // separates unnamed columns that were added at the same elementCounter_.
    for (uint32_t number = 2; pFindItemByName(column.name_); ++number) column.name_ = MakeNumberedName(wanted, number);
}

bool CTableDesc::bAddColumn(CColumnDesc& column) {
    // Must come before the column is placed. Once in columns_, it would find itself under every
    // name it tries, and the search for a free one would not end.
    GiveFreeName(column);
    Place(columns_, column, &CColumnDesc::position_);
    if (column.bIsKey()) Place(keys_, column, &CColumnDesc::keyNumber_);
    if (column.bIsMemo()) memos_.nAdd(&column);
    return true;
}

void CTableDesc::AddKey(CColumnDesc& column) {
    if (keys_.nIndexOf(&column) < 0) keys_.nAdd(&column);
    column.keyNumber_ = keys_.nIndexOf(&column);
}

void CTableDesc::Refile(CColumnDesc& column) {
    if (column.bIsKey()) {
        AddKey(column);
    } else if (const int index = keys_.nIndexOf(&column); index >= 0) {
        keys_.nRemoveAt(index);
        // The keys behind the removed one moved down: without key 1 of 0, 1 and 2, the last
        // becomes 1.
        for (size_t i = index; i < keys_.size(); ++i) keys_[i]->keyNumber_ = static_cast<int32_t>(i);
    }
}

void CTableDesc::ComputeColumnOffsets() {
    valuesSize_ = totalValuesSize_ = elementCounter_ = 0;
    // bAddColumn has filled this list already, so it is rebuilt to avoid duplicates.
    memos_.Clear();
    for (const auto& column : columns_) {
        column->offset_ = static_cast<int32_t>(totalValuesSize_);
        column->firstElement_ = static_cast<int32_t>(elementCounter_);
        totalValuesSize_ += column->nGetTotalSize();
        elementCounter_ += column->nGetElementCount();
        // Composite keys take up room in the total only. Columns of 4 and 10 bytes and a composite
        // of 14 get the offsets 0, 4 and 14, with valuesSize_ 14 and totalValuesSize_ 28.
        if (!column->bIsCompositeKey()) valuesSize_ += column->nGetTotalSize();
        // A column may have changed its type since it was added.
        if (column->bIsMemo()) memos_.nAdd(column);
    }
}

void CTableDesc::SetDefaultKey(CColumnDesc* column) { defaultKey_ = column; }

IColumnDesc* CTableDesc::pGetDefaultKey() {
    // The choice is kept, so keys added later do not change it; SetDefaultKey with null makes the
    // next call choose again.
    if (!defaultKey_) defaultKey_ = pChooseDefaultKey();
    return pHandOut(defaultKey_.get());
}

CColumnDesc* CTableDesc::pChooseDefaultKey() const {
    if (keys_.empty()) {
        for (const auto& column : columns_) {
            if (!column->bIsMemo()) return column.get();
        }
        return columns_.pGetAt(0);
    }
    CColumnDesc* unique = nullptr;
    for (const auto& key : keys_) {
        if (key->bIsPrimaryKey()) return key.get();
        if (!key->bIsUniqueKey()) continue;
        // The first unique key holds its place unless a later one identifies records and it does
        // not. A nullable unique key thus gives way to one that is not nullable, and among equals
        // the earlier wins.
        if (!unique || (bIdentifiesRecords(*key) && !bIdentifiesRecords(*unique))) unique = key.get();
    }
    return unique ? unique : keys_.pGetAt(0);
}

Ref<CColumnDesc> CTableDesc::pFindItemByName(std::u16string_view name, NameMatch match) const {
    const std::u16string_view wanted = NameToCompare(name, match);
    for (const auto& column : columns_) {
        // The same name spares the runtime's comparison.
        const std::u16string_view candidate = NameToCompare(column->name_, match);
        if (candidate == wanted || nCompareNoCase(candidate, wanted) == 0) return column;
    }
    return nullptr;
}

IColumnDesc* CTableDesc::pFindColumn(const char16_t* name) { return pHandOut(pFindItemByName(TextView(name)).get()); }

IColumnDesc* CTableDesc::pHandOutAt(const CColumnPtrArray& list, uint32_t index) {
    return pHandOut(list.pGetAt(index));
}

Ref<CColumnDesc> CTableDesc::pGetColumnOrFail(std::u16string_view name, CErrorState* error) {
    Ref<CColumnDesc> column = pFindItemByName(name);
    if (!column) {
        bFail(error, {ErrorId::UnknownColumn, {ErrorSource::TableDesc, 2}, {physicalName_, name}, physicalName_, name},
              connection_.get());
    }
    return column;
}

bool CTableDesc::bCompareDescriptions(ITableDesc& other, CErrorState* error) {
    for (uint32_t i = 0; i < other.nGetColumnCount(); ++i) {
        const Ref<IColumnDesc> column = pColumnAt(other, i);
        const std::u16string_view name = TextView(column->pszGetName());
        // The check runs one way and by name only: columns that just this table has, and differing
        // types, go unnoticed.
        if (column->bIsCompositeKey() || pFindItemByName(name, NameMatch::IgnoreTrailingBlanks)) continue;
        return bFail(error, {ErrorId::DescriptionMismatch, {ErrorSource::TableDesc, 1}, {name_, name}, name_},
                     connection_.get());
    }
    return true;
}

Ref<CTableDesc> CTableDesc::pClone(Flags<CloneOption> options, CErrorState* error) {
    Ref<CTableDesc> clone = gDriver->pCreateTableDesc(connection_.get());
    clone->name_ = name_;
    clone->physicalName_ = physicalName_;
    clone->typeText_ = typeText_;
    for (const auto& column : columns_) {
        // Components must precede their composite key in columns_, since the copy of the key needs
        // them in the clone.
        const Ref<CColumnDesc> copy = column->pClone(*clone, options, error);
        if (!copy || !clone->bAddColumn(*copy)) return nullptr;
    }
    if (const Ref<IColumnDesc> key = pDefaultKeyOf(*this)) {
        // Found by name, because the key at hand belongs to this table and the clone needs its own
        // column.
        clone->defaultKey_ = clone->pGetColumnOrFail(key->pszGetName(), error);
    }
    clone->ComputeColumnOffsets();
    return clone;
}

const char16_t* CTableDesc::pszGetCatalogName() {
    // Held in a member so that the returned pointer outlives the call; a later call may replace
    // the text.
    if (connection_) catalogName_ = connection_->pGetCatalogName();
    return catalogName_.pGetText();
}

}  // namespace korvan

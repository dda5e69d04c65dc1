// An item's place in its layout, and its names. Its value is in sql_item_values.cpp and sql_item_memos.cpp.
#include "datamodel/items/sql_item.h"

#include "datamodel/descriptions/column_desc.h"
#include "datamodel/items/record_layout.h"
#include "host/driver/driver.h"
#include "host/values/value_converter.h"
#include "sql/connection/connection.h"

namespace korvan {

// Ties an item to its layout and its data source column, and builds the names that SQL uses for
// it. bAttach has to come before the methods that go through owner_, which is null until then;
// pGetTableName alone tests for that. Questions about the column are answered from column_, from
// linked_ or from both. Quoted names are built on attaching, while the qualified name is made at
// the first request and kept until the quoted names or the source table change.
CSqlItem::CSqlItem(IColumnDesc& column) : column_(&column), place_(column), isComposite_(column.bIsCompositeKey()) {}
CSqlItem::~CSqlItem() = default;

bool CSqlItem::bAttach(CRecordLayout& layout, CColumnDesc* linked, CErrorState* error) {
    // Has to come first: quoting goes through the owner's connection.
    owner_ = &layout;
    if (!bBuildQuotedNames(error)) return false;
    // Linked before the value is loaded, because bLoadValue hands both descriptions to the value
    // object. A null `linked` leaves an earlier link in place.
    if (linked) SetLinkedDesc(linked);
    return bLoadValue(layout, error);
}

bool CSqlItem::bLoadValue(CRecordLayout& layout, CErrorState* error) {
    if (isComposite_) return true;
    if (!valueObject_) valueObject_ = gDriver->pCreateValueConverter(layout.pGetConnection());
    if (bIsMemo()) {
        // The value survives when the item is only linked to another column of the data source.
        if (valueObject_->nGetState() != ConverterState::HostValue || valueObject_->nGetType() != nGetHostType()) {
            valueObject_->InitHostValue(nGetHostType());
        }
    } else {
        // The converter works on the record's own bytes and keeps no copy, so it has to be bound
        // again whenever the layout's current buffer is replaced or the column's place changes.
        const std::span<std::byte> element = layout.pGetCurrentBuffer()->GetValueSlot(place_, 0);
        if (!valueObject_->bInitBorrowedBuffer(element.data(), element.size())) return false;
    }
    valueObject_->SetDescriptions(column_.get(), linked_.get(), pGetTableName());
    // The null flag is kept by the record buffer, apart from the value's bytes, so the value
    // object has to be told of it separately.
    if (!layout.pGetCurrentBuffer()->bIsColumnPresent(place_)) valueObject_->SetNull();
    return bStoreMemoInRecord(layout, error);
}

bool CSqlItem::bReloadValue() {
    // place_ is a copy taken from the column, and type, size and slot are all read from it.
    // Without a fresh copy the value object would be bound to the old place. isComposite_ is not
    // renewed here.
    place_ = *column_;
    ClearAttachedFile();
    return bLoadValue(*owner_, nullptr);
}

void CSqlItem::SetLinkedDesc(CColumnDesc* linked) { linked_ = linked; }

bool CSqlItem::bInitValueObject(CValueConverter& converter, eHostType hostType) const {
    converter.InitHostValue(hostType != HT_NONE ? hostType : nGetHostType(), bIsMemo() ? 0 : nGetElementSize());
    converter.SetDescriptions(column_.get(), linked_.get(), pGetTableName());
    return true;
}

std::u16string_view CSqlItem::pGetTableName() const {
    const std::u16string_view name = owner_ ? owner_->pGetTableName() : u"";
    return name.empty() ? pGetColumnTableName() : name;
}

CRecordBuffer& CSqlItem::currentBuffer() const { return *owner_->pGetCurrentBuffer(); }
CConnection* CSqlItem::pGetItemConnection() const { return owner_->pGetConnection(); }
CTableStructure* CSqlItem::pGetTableStructure() const { return owner_->pGetTableStructure(); }
bool CSqlItem::bIsQueryMode() const { return owner_->bIsQueryMode(); }

bool CSqlItem::bIsQueryExpression() const {
    // A query's description is always the driver's own.
    return bIsQueryMode() && static_cast<CColumnDesc&>(*column_).bIsExpression();
}

bool CSqlItem::bIdentifiesRecords() const {
    return korvan::bIdentifiesRecords(*column_) || (linked_ && korvan::bIdentifiesRecords(*linked_));
}

bool CSqlItem::bIsUniqueKey() const { return column_->bIsUniqueKey() || (linked_ && linked_->bIsUniqueKey()); }
// The linked column decides alone when there is one, whereas for bIsUniqueKey it is enough that
// either column is unique.
bool CSqlItem::bIsNullable() const { return bIsItemNullable(linked_ ? *linked_ : *column_); }
bool CSqlItem::bIsSourceMemo() const { return linked_ ? linked_->bIsMemo() : bIsMemo(); }
bool CSqlItem::bIsLinkedAutoIdType() const { return linked_ && bIsAutoIdItemType(linked_->nGetType()); }

eItemType CSqlItem::nGetLinkedTypeCode() const {
    return linked_ ? linked_->nGetCheckedTypeCode(*pGetItemConnection()) : IT_NONE;
}

bool CSqlItem::bIsWrittenForFlag1(Flags<ItemWriteFlag> flags) const {
    return !isComposite_ && !bIsQueryExpression() && (!bIsMemo() || flags.has(ItemWriteFlag::Memos1));
}

bool CSqlItem::bIsWrittenForFlag2(Flags<ItemWriteFlag> flags) const {
    return !isComposite_ && (!bIsMemo() || flags.has(ItemWriteFlag::Memos2));
}

bool CSqlItem::bHasComponent(const CSqlItem& item) const { return components_.nIndexOf(&item) >= 0; }

std::u16string_view CSqlItem::pGetAliasOrName() const {
    const std::u16string_view sqlName = TextView(column_->pszGetSqlColumnName());
    return sqlName.empty() ? pGetColumnName() : sqlName;
}

bool CSqlItem::bQuote(std::u16string_view name, CWideString& quoted, CErrorState* error) const {
    return pGetItemConnection()->bQuoteIdentifier(name, quoted, error);
}

bool CSqlItem::bBuildQuotedNames(CErrorState* error) {
    // The qualified name is put together from the quoted ones, so a kept one would be out of date.
    qualifiedName_.Empty();
    return bQuote(pGetColumnName(), quotedName_, error) && bQuote(pGetAliasOrName(), quotedSqlName_, error);
}

bool CSqlItem::bSetSourceTableName(std::u16string_view name, CErrorState* error) {
    sourceTableName_ = name;
    qualifier_.Empty();
    qualifiedName_.Empty();
    // An empty name is no failure: it leaves the qualifier empty, and pGetQualifiedName then turns
    // to the column's own table name.
    return sourceTableName_.empty() || bQuote(sourceTableName_, qualifier_, error);
}

std::u16string_view CSqlItem::pGetQualifiedName(bool plain, CErrorState* error) {
    if (!qualifiedName_.empty()) return qualifiedName_;
    if (plain) return qualifiedName_ = quotedName_;

    CWideString table;
    if (bIsQueryMode()) {
        table = qualifier_;
        // A failure returns before anything is kept, so the next call tries again.
        if (table.empty() && !pGetColumnTableName().empty() && !bQuote(pGetColumnTableName(), table, error)) return {};
    }
    // With qualifier T and SQL name N, both quoted, a query gets T.N and any other layout gets N
    // alone. The view returned looks into qualifiedName_, so it must not be used after
    // bBuildQuotedNames or bSetSourceTableName has emptied that.
    return qualifiedName_ = table.empty() ? quotedSqlName_ : table + u'.' + quotedSqlName_;
}

}  // namespace korvan

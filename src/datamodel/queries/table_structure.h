// What the driver keeps of a query or condition that the host has analysed, and the questions it asks about it.
#pragma once

#include <span>
#include <string_view>

#include "foundation/ref_counted.h"
#include "korvan/query_structure.h"

namespace korvan {

class CRecordLayout;
class CSqlItem;

class CTableStructure : public CRefCounted {
public:
    explicit CTableStructure(IQueryStructure& source);
    ~CTableStructure() override;

    IQueryStructure& source() const { return *source_; }
    QueryMode nGetMode() const { return mode_; }
    bool bIsSelect() const { return mode_ == QueryMode::Select || mode_ == QueryMode::SelectDistinct; }
    std::u16string_view pGetSqlText() const;

    std::span<const QueryTable> tables() const { return tables_; }
    std::span<const QueryColumn> columns() const { return columns_; }
    std::span<const QuerySortEntry> sortEntries() const { return sortEntries_; }
    std::span<const QueryReference> references() const { return references_; }
    const QueryClauses& clauses() const { return clauses_; }

    /// Null outside the select list.
    const QueryColumn* pGetItem(int32_t index) const;
    /// The first column of the result with that name, whatever its case, or null.
    const QueryColumn* pFindItemByName(std::u16string_view name) const;
    /// The plain column of the result that reads that column of the table with that name or alias, or null.
    const QueryColumn* pFindTableColumn(std::u16string_view table, std::u16string_view column) const;
    /// The column on which the result is browsed: the first that is sorted on, else the best key of a single table,
    /// else the first. Null when there is no column.
    const QueryColumn* pGetIdentifyingItem() const { return identifying_; }

    /// Whether `name` is the alias of one of the tables. When it is not, `table` becomes the host's description of the
    /// table of that name, or null.
    bool bFindTableByAlias(std::u16string_view name, ITableDesc*& table) const;
    ITableDesc* pFindHostTable(std::u16string_view name) const;
    /// The data source's name for a table; empty when the host knows none.
    std::u16string_view pLookupNameThroughHost(std::u16string_view name) const;
    /// What stands before a column of the table with that name or alias in the translated text, not quoted.
    std::u16string_view pGetQualifier(std::u16string_view table) const;

    /// The query's own ORDER BY term for a layout item, or null.
    const QuerySortEntry* pFindOrderEntryForItem(const CSqlItem& item) const;
    bool bSortsFirstOn(const CSqlItem& item) const;
    /// Whether ordering on the item would order on a large value.
    bool bIsMemoOrderItem(const CSqlItem& item) const;
    /// Whether the query limits its own rows, so that no order or condition can be added without changing them.
    bool bHasSelectLimit() const { return clauses_.limitsRows; }
    /// Whether a row of the result stands for several: the query groups, or has an aggregate.
    bool bSummarisesRows() const;
    /// Whether conditions on the result's columns and an order of them can be written into the query: it has no row
    /// limit, no grouping, no aggregate and no union, and sorts on columns of its result only.
    bool bCanBeRestricted() const { return canBeRestricted_; }

    /// The layout whose items the query's columns are.
    void SetLinkedObject(CRecordLayout* layout);
    CRecordLayout* pGetLinkedLayout() const { return linkedLayout_.get(); }
    /// For a condition on a query's result, that query's structure.
    CTableStructure* pLinkedTableStructure() const;

private:
    const QueryColumn* pChooseIdentifyingItem() const;

    Ref<IQueryStructure> source_;
    QueryMode mode_;
    std::span<const QueryTable> tables_;
    std::span<const QueryColumn> columns_;
    std::span<const QuerySortEntry> sortEntries_;
    std::span<const QueryReference> references_;
    const QueryClauses& clauses_;
    const QueryColumn* identifying_;
    bool canBeRestricted_;
    Ref<CRecordLayout> linkedLayout_;
};

}  // namespace korvan

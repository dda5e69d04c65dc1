// A query or a bare condition as the host has analysed it. The driver parses no SQL: it copies the host's text and
// rewrites the stretches that these records point at.
//
// Every record, text and description that an operation answers belongs to the structure, and lasts as long as it does.
// Positions count UTF-16 characters of the whole text from 0, in a sub-query too; an end is the last character itself.
#pragma once

#include <cstdint>

#include "korvan/interface.h"

namespace korvan {

class CTypedValue;
class IColumnDesc;
class IQueryStructure;
class ITableDesc;

/// A stretch of the text. It is absent when its end is 0.
struct QueryRange {
    int32_t start = 0;
    int32_t end = 0;
};

/// Consecutive records that belong to the structure.
template <class T>
struct QueryList {
    const T* items = nullptr;
    uint32_t count = 0;

    const T* begin() const { return items; }
    const T* end() const { return items + count; }
    const T& operator[](uint32_t index) const { return items[index]; }
};

enum class QueryMode : int32_t {
    Other = 0,
    Select = 1,
    /// A SELECT with DISTINCT, or a bare condition.
    SelectDistinct = 2,
    Update = 3,
    Insert = 4,
    Delete = 5,
    CreateTable = 6,
    DropTable = 7,
    /// The driver runs it as it does Other.
    HostSpecific = 12,
};

/// What a node is. Any other number is an operator or a function whose operands are written in order.
enum class QueryNodeKind : int32_t {
    Equal = 9,
    NotEqual = 10,
    Less = 11,
    LessOrEqual = 12,
    Greater = 13,
    GreaterOrEqual = 14,
    Between = 22,
    In = 23,
    And = 24,
    Or = 25,
    Not = 26,
    FirstAggregate = 27,
    LastAggregate = 31,
    Like = 32,
    IsNull = 33,
    Column = 47,
    Literal = 48,
    SubQuery = 58,
    Unsupported = 73,
};

struct QueryNode {
    QueryNodeKind kind;
    QueryRange range;
    /// In the order of the text.
    QueryList<const QueryNode*> operands;
    /// Of a literal.
    const CTypedValue* value = nullptr;
    /// Of a column reference, as written; the table may be an alias, or empty.
    const char16_t* tableName = u"";
    const char16_t* columnName = u"";
    Bool32 isOuterJoin = 0;
    IQueryStructure* subQuery = nullptr;
};

/// One table of the FROM list, or the table that is written to.
struct QueryTable {
    const char16_t* name;
    /// The name again when there is no alias.
    const char16_t* alias;
    QueryRange nameRange;
    QueryRange aliasRange;
};

/// One column of the result. A "*" gives one for each column that it stands for, without a range.
struct QueryColumn {
    /// The name in the result: the alias, else the column's own.
    const char16_t* name = u"";
    /// The column or expression, without its alias.
    QueryRange range;
    /// Null for a plain column.
    const QueryNode* expression = nullptr;
    /// Of a plain column: its table, that table's alias (or its name again), and its description.
    const char16_t* tableName = u"";
    const char16_t* tableAlias = u"";
    IColumnDesc* column = nullptr;
    /// Of an expression: the host's code for the type of its values, and their size in bytes.
    uint32_t typeCode = 0;
    uint32_t size = 0;
};

struct QuerySortEntry {
    /// The index of the result column that is sorted on; negative when there is none.
    int32_t column;
    Bool32 descending;
    /// Without its ASC or DESC.
    QueryRange range;
};

class IQueryStructure : public IVersioned {
public:
    /// Slot 5.
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual const char16_t* pszGetSqlText() = 0;
    virtual QueryMode nGetMode() = 0;
    virtual QueryList<QueryTable> GetTables() = 0;
    /// Slot 10.
    virtual QueryList<QueryColumn> GetColumns() = 0;
    virtual QueryList<QuerySortEntry> GetSortEntries() = 0;
    /// The values of the parameters, in the order of the text.
    virtual QueryList<const CTypedValue*> GetParameterValues() = 0;
    /// Whether running the query again may keep what the previous run set up.
    virtual Bool32 bReusesResult() = 0;
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    /// Slot 19. Asked once for each driver object: whether the host's query module works with the module of that
    /// number and interface version. It writes its own interface version to `hostVersion`.
    virtual Bool32 bIsCompatible(uint32_t moduleNumber, uint32_t moduleVersion, uint32_t* hostVersion) = 0;
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    /// Slot 22. The host's description of the table of that name, or null.
    virtual ITableDesc* pFindTable(const char16_t* name) = 0;

protected:
    ~IQueryStructure() = default;
};

}  // namespace korvan

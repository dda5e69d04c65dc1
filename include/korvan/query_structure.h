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

    bool bIsPresent() const { return end > 0; }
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
///
/// A negated form, such as NOT LIKE or IS NOT NULL, has the kind of the plain one.
enum class QueryNodeKind : int32_t {
    None = 0,
    Plus = 1,
    Multiply = 2,
    Minus = 3,
    Divide = 4,
    Modulo = 5,
    Equal = 9,
    NotEqual = 10,
    Less = 11,
    LessOrEqual = 12,
    Greater = 13,
    GreaterOrEqual = 14,
    FirstTextComparison = 15,
    LastTextComparison = 21,
    Between = 22,
    In = 23,
    And = 24,
    Or = 25,
    Not = 26,
    Sum = 27,
    Average = 28,
    Minimum = 29,
    Maximum = 30,
    Count = 31,
    Like = 32,  ///< text, pattern, and the escape character if there is one
    IsNull = 33,
    Parentheses = 40,
    Left = 42,
    Right = 43,
    Mid = 44,
    Upper = 45,
    Lower = 46,
    Column = 47,
    Literal = 48,
    Substr = 50,
    Substring = 51,
    Length = 54,
    Len = 55,
    LastTextFunction = 57,
    SubQuery = 58,
    Round = 59,
    Coalesce = 60,
    Trunc = 70,
    Ceiling = 72,
    Unsupported = 73,
    OtherOperation = 74,    ///< its operands and its result have nothing to do with each other's types
    SubstringFrom = 75,     ///< SUBSTRING(text FROM start)
    SubstringFromFor = 76,  ///< SUBSTRING(text FROM start FOR count)
    CharLength = 77,
    CharacterLength = 78,
    OctetLength = 79,
    Trim = 80,  ///< TRIM(text) or TRIM(text, character)
    Concat = 88,
    Position = 89,  ///< POSITION(wanted IN text)
    Hex = 92,
    Decode = 94,
    AddMonths = 98,
    LastDay = 99,
    MonthsBetween = 100,
    NextDay = 101,
    NewTime = 102,
    SimpleCase = 106,    ///< the selector, pairs of value and result, and the ELSE result if there is one
    SearchedCase = 107,  ///< the same with conditions, and without a selector
};

struct QueryNode {
    QueryNodeKind kind;
    /// Includes the operands. That of a sub-query leaves out its parentheses.
    QueryRange range;
    /// In the order of the text.
    QueryList<const QueryNode*> operands;
    /// Of a literal. A text is the value itself, without quotes and with none doubled.
    const CTypedValue* value = nullptr;
    /// The literal is a parameter of the program: its text only names the value.
    Bool32 isParameter = 0;
    /// Of a column reference. The table is its alias where it has one, and may be empty.
    const char16_t* tableName = u"";
    const char16_t* columnName = u"";
    /// Null for a name of the select list, and for one that the host leaves to the table that is filtered. Lent, like
    /// every description of the query's records: it carries no reference and lives as long as the query structure.
    IColumnDesc* column = nullptr;
    /// The reference carries "(+)", which its range includes.
    Bool32 isOuterJoin = 0;
    IQueryStructure* subQuery = nullptr;
    /// The count of a RIGHT that has no second operand.
    int32_t count = 0;
};

/// One table of the FROM list, or the table that is written to.
struct QueryTable {
    const char16_t* name;
    /// The name again when there is no alias.
    const char16_t* alias;
    QueryRange nameRange;
    QueryRange aliasRange;
};

/// One column of the result, of an INSERT's column list, or of those that a bare condition names.
struct QueryColumn {
    /// The name in the result: the alias, else the column's own.
    const char16_t* name = u"";
    /// The column or expression, without its alias.
    QueryRange range;
    QueryRange aliasRange;
    /// A "*" or "T.*" gives an entry for each column that it stands for. They all have its range.
    Bool32 isFromStar = 0;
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
    QueryRange directionRange;
    /// What is sorted on when that is no column of the result.
    const QueryNode* expression = nullptr;
};

/// A value that an UPDATE or an INSERT stores. In an INSERT the target has no range.
struct QueryAssignment {
    QueryColumn target;
    const QueryNode* value = nullptr;
};

/// A stretch that must be replaced even where the text is not translated: a parameter, or a name that the program
/// quoted in the host's way.
struct QueryReference {
    QueryRange range;
    /// Null for a name.
    const CTypedValue* value = nullptr;
    const char16_t* tableName = u"";
    const char16_t* columnName = u"";
};

/// A WHERE or a HAVING.
struct QueryCondition {
    /// Null when there is no such clause.
    const QueryNode* root = nullptr;
    /// Where the keyword stands.
    int32_t start = 0;
};

/// The outline of a statement. A bare condition has only `where.root`, and a mode that handles no rows has nothing.
struct QueryClauses {
    /// From the first keyword to the end of the last clause: no comment, FOR UPDATE or semicolon around them.
    QueryRange range;
    /// The last character of the FROM list with its joins.
    int32_t fromEnd = 0;
    /// The conditions behind ON.
    QueryList<const QueryNode*> joins;
    QueryCondition where;
    QueryList<const QueryNode*> grouping;
    QueryCondition having;
    QueryList<QueryAssignment> assignments;
    /// The SELECT behind a UNION or the like. The order and the limit of the whole belong to the first.
    IQueryStructure* nextSelect = nullptr;
    /// The last character before the place of an ORDER BY.
    int32_t bodyEnd = 0;
    /// From ORDER to the end of the last term and its direction.
    QueryRange orderBy;
    /// There is a TOP or a LIMIT.
    Bool32 limitsRows = 0;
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
    /// Those of the whole text, in its order.
    virtual QueryList<QueryReference> GetReferences() = 0;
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
    /// Slot 22. The host's description of the table of that name, or null. Unlike every other operation that answers
    /// a description, it adds no reference: the description lives as long as the query structure.
    virtual ITableDesc* pFindTable(const char16_t* name) = 0;
    /// The name that the data source knows that table by, or null.
    virtual const char16_t* pszLookUpName(const char16_t* name) = 0;
    virtual const QueryClauses* pGetClauses() = 0;

protected:
    ~IQueryStructure() = default;
};

}  // namespace korvan

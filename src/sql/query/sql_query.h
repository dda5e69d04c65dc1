// The SQL text of one statement, with what goes into it only at the end: the parameters and the row limit.
//
// Writers append to the source text and note where each parameter stands. The executable text is built from that once,
// when the statement runs. Used only under the library-wide lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "datamodel/items/item_flag_list.h"
#include "foundation/containers/dyn_array.h"
#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "korvan/flags.h"
#include "korvan/item_type.h"
#include "sql/connection/connection.h"
#include "sql/query/literal_families.h"
#include "sql/query/select_item.h"
#include "sql/query/sql_clause.h"
#include "sql/query/sql_parameter.h"
#include "sql/query/sql_text_buffer.h"
#include "sql/query/statement_kind.h"

namespace korvan {

class CRecordLayout;
class CTableStructure;

/// Which literals of a host query stay in its text.
enum class NodeWriterOption : uint32_t {
    KeepHavingNames = 0x1,     ///< HAVING names columns as the host does; set for MySQL
    KeepSelectLiterals = 0x2,  ///< the literals of a select list do not become parameters
};

/// A column in a comparison, with the names that its item quoted once.
struct ComparedColumn {
    IColumnDesc& description;
    std::u16string_view qualifier;  ///< the table or its alias, quoted; may be empty
    std::u16string_view name;       ///< quoted
};

class CSqlQuery : public CRefCounted {
public:
    static constexpr int64_t kNoRowLimit = -1;
    // The values of the select item mode. With either, memo items are selected too.
    static constexpr uint32_t kSelectForRead = 2;
    static constexpr uint32_t kSelectAll = 3;

    explicit CSqlQuery(CConnection& connection);
    ~CSqlQuery() override;

    CConnection& GetConnection() const { return *connection_; }
    /// Empties the query for the next statement. Its kind and its direct mode stay.
    void Reset(bool keepMarkers = false);

    // What the text is.

    eStatementKind nGetKind() const { return kind_; }
    void SetKind(eStatementKind kind) { kind_ = kind; }
    void SetQueryKindFromMode(QueryMode mode);
    /// Keeps the host query that the text is translated from, and takes the kind from it unless that is known.
    void bSetQueryCondition(CTableStructure& structure);
    CTableStructure* pGetStructure() const { return structure_.get(); }
    /// In direct mode the host's text passes as it was written, and no row limit is rewritten.
    bool bIsDirect() const { return direct_; }
    void SetDirect(bool direct) { direct_ = direct; }
    /// Whether the SELECT reads its key backwards.
    bool bIsReversed() const { return reversed_; }
    void SetReversed(bool reversed) { reversed_ = reversed; }
    /// Whether a table wrote the text for one of its key cursors.
    bool bIsPrepared() const { return prepared_; }
    void SetPrepared(bool prepared) { prepared_ = prepared; }
    /// Whether the rows that the SELECT reads must stay locked against other writers until the transaction ends.
    bool bLocksRows() const { return locksRows_; }
    void SetLocksRows(bool locks) { locksRows_ = locks; }

    // A table's fetch block: its size, and the rows before it. Only MySQL's text shows them.

    int64_t nGetRowLimit() const { return rowLimit_; }
    void SetRowLimit(int64_t rows) { rowLimit_ = rows; }
    int64_t nGetRowOffset() const { return rowOffset_; }
    void SetRowOffset(int64_t rows) { rowOffset_ = rows; }

    // The source text. The appenders that cannot fail answer true, so that they chain with those that can.

    bool bIsEmpty() const { return source_.empty(); }
    std::u16string_view pGetSourceText() const { return source_.pGetWideText(); }
    /// The position that a parameter added now would have.
    size_t nGetTextLength() const { return source_.size(); }
    bool bAppendSqlText(std::u16string_view text);
    /// For the whole text of a statement.
    bool bAppendSqlTextAsSource(std::u16string_view text);
    /// Appends the other's text, markers, select items and bound parameters. Without `cloneMarkers` the markers are
    /// shared and moved, which leaves `other` unusable.
    bool bAppendQuery(const CSqlQuery& other, bool cloneMarkers);
    bool bAppendReturningClause(std::u16string_view column);
    /// Appends the connection's record lock setting, if it has one.
    bool bAppendRecordLockClause();
    /// Cuts the text, and drops the markers from `markerCount` on; without a count, those at or after the cut.
    void TruncateSqlText(size_t position, std::optional<size_t> markerCount = {});

    // Parameter markers, in the order of their positions.

    size_t nGetParameterMarkerCount() const { return markers_.size(); }
    /// Null beyond the end.
    CSqlParameter* pGetParameterMarker(size_t index) const { return markers_.pGetAt(index); }
    const CObjectArray<CSqlParameter>& GetParameterMarkers() const { return markers_; }
    bool bAddParameterMarker(CSqlParameter& parameter);
    /// Adds a marker at the end of the source text.
    bool bAddParameterMarkerAt(CValueConverter& value, const ParameterOptions& options = {});
    /// The same for a copy of a host value.
    bool bInsertParameterForItem(const CTypedValue& value, const ParameterOptions& options, CErrorState* error);

    // The select list. Only the number of its entries is kept, which tells whether the next one follows a comma.

    void SetSelectItemMode(uint32_t mode) { selectItemMode_ = mode; }
    /// bAddSelectItem for each item that the select item mode takes.
    bool bAddSelectItems(CRecordLayout& layout, CErrorState* error);
    /// Writes the item's qualified name, after a comma unless it is the first.
    bool bAddSelectItem(CSqlItem& item, CErrorState* error);
    /// Counts entries that the text names by other means.
    void CountSelectItems(size_t count) { selectItemCount_ += count; }
    size_t nGetSelectItemCount() const { return selectItemCount_; }
    /// The same as bAddSelectItem for COUNT(*).
    bool bAppendRecordCountItem();
    /// What the translation of a host query adds to its select list.
    CSqlTextBuffer& GetExtraSelectText() { return extraSelect_; }

    // The executable text.

    /// Built at the first request, when `literals` tells a derived class which parameters it must not bind. Nothing
    /// when a parameter cannot be written.
    std::optional<std::u16string_view> pGetExecutableSql(LiteralFamilies literals, CErrorState* error);
    const CSqlTextBuffer* pGetExecutableSqlBuffer(LiteralFamilies literals, CErrorState* error);
    /// Forgets the executable text and the parameters that were bound for it.
    void ClearOutputText();
    const CObjectArray<CColumnSelectItem>& GetBoundParameters() const { return boundParameters_; }
    /// The source text and the parameters' values, for an error.
    std::u16string_view pDumpQueryText();

    /// The brackets of an ODBC escape, copied with a terminator. They answer the characters copied.
    static size_t nCopyEscapeOpen(std::span<char16_t> out) { return nCopyWideText(out, u"{"); }
    static size_t nCopyEscapeClose(std::span<char16_t> out) { return nCopyWideText(out, u"}"); }

    /// The value of a ParameterFlag::Pattern parameter that matches just `text`. A wildcard may be appended to it.
    static CWideString bBuildLikePattern(std::u16string_view text);

    // Translation of the host's queries and conditions.

    /// Writes the clauses of the host's query for the data source; bAppendTextTail completes the text. `condition`,
    /// which may be null, is merged into its WHERE. Unless `keepOrder`, a SELECT stops where its ORDER BY belongs.
    /// `options` are the table's query options.
    bool bTranslateQueryText(CTableStructure& structure, CSqlQuery* condition, bool keepOrder, uint32_t options,
                             CErrorState* error);
    /// Writes the ORDER BY that the translation left out, with its directions inverted unless `keepDirection`.
    bool bRewriteHostOrderBy(bool keepDirection, CErrorState* error);
    /// Appends what is still due of the translated text, without an ORDER BY that was left out. For a query that will
    /// stand `inParentheses`, nothing behind its last clause.
    bool bAppendTextTail(bool inParentheses = false);
    /// Appends the condition that `structure` holds, with its parameters.
    bool bAppendConditionSql(CTableStructure& structure, CErrorState* error);
    /// The reference to a column that `operation`, an operator code of the host, compares with a value.
    bool bWriteItemColumn(CWideString& out, const ComparedColumn& column, ClauseKind clause, int32_t operation,
                          CErrorState* error);
    /// IT_TEXT when such a column and its value must be compared as digit texts, else IT_NONE.
    eItemType nTextComparisonMode(ClauseKind clause, eItemType column, int32_t operation) const;
    /// Puts the reference to such a column into the dialect's expression for its digits.
    void bWriteDateTimeAsText(CWideString& reference, IColumnDesc& column) const;
    /// Whether "SELECT *" may be replaced by the list of columns.
    bool bCanExpandStar() const { return true; }
    /// Whether a literal in that clause of a host query of that mode becomes a parameter.
    bool bIsWriteAllowed(ClauseKind clause, QueryMode mode) const;
    bool bIsNodeWriterEnabled() const { return nodeWriterEnabled_; }
    bool bHasNodeWriterOption(NodeWriterOption option) const { return nodeWriterOptions_.has(option); }
    void SetNodeWriterEnabled(bool enabled) { nodeWriterEnabled_ = enabled; }
    void SetNodeWriterOption(NodeWriterOption option, bool on) { nodeWriterOptions_.set(option, on); }
    /// Retypes every parameter that has ParameterFlag::Retype.
    bool bRetypeParameters(CErrorState* error);

    // For each item of the conditions written so far, whether a row with NULL in it can satisfy them.

    /// Appends the entries of `list`; null empties the query's own.
    bool bAddItemFlagList(const CItemFlagList* list);
    /// The same for a list that is no longer needed, which becomes the query's own when it has none yet.
    bool bAddItemFlagList(CItemFlagList&& list);
    bool bCombineItemFlagList(const CItemFlagList& list);
    /// True for an item that no condition names.
    bool nGetItemFlag(const CSqlItem& item) const;
    /// Null until a list is added.
    const CItemFlagList* pGetItemFlagList() const { return itemFlags_ ? &*itemFlags_ : nullptr; }
    /// Hands the list to another query, and leaves this one without.
    std::optional<CItemFlagList> TakeItemFlagList() { return std::exchange(itemFlags_, std::nullopt); }

protected:
    /// Writes a parameter that is no pattern to the executable text; here, always as a literal.
    virtual bool bWriteParameterLiteral(CSqlParameter& parameter, ColumnTypes types, LiteralFamilies literals,
                                        CErrorState* error);
    void AppendOutputText(std::u16string_view text) { output_.AppendWideText(text); }
    /// Files the parameter as the next bound one, and answers its number.
    uint32_t nAddParameter(CSqlParameter& parameter);

private:
    // In these, `copied` is how far the source text has been copied to the executable text.
    bool bBuildFinalSqlText(LiteralFamilies literals, CErrorState* error);
    void CopySourceText(size_t& copied, size_t end);
    bool bWriteParameterMarker(CSqlParameter& parameter, LiteralFamilies literals, size_t& copied, CErrorState* error);
    bool bWritePatternParameter(const CSqlParameter& parameter, ColumnTypes types, size_t& copied, CErrorState* error);
    void bAppendEscapeClause(char16_t escape, std::u16string_view pattern, size_t& copied);
    void bWritePatternText(std::u16string_view pattern, char16_t escape, bool unicode, size_t& copied);
    void ConvertLimitToTop();
    void ConvertTopToLimit();
    bool bRetypeParameter(CSqlParameter& parameter, CErrorState* error);

    Ref<CConnection> connection_;
    bool direct_ = false;
    bool reversed_ = false;
    bool prepared_ = false;
    bool locksRows_ = false;
    eStatementKind kind_ = SK_UNKNOWN;
    Ref<CTableStructure> structure_;
    /// How much of the host's text the translation has dealt with; nothing when no more is due.
    std::optional<size_t> hostTextCopied_;
    CSqlTextBuffer source_;
    CObjectArray<CSqlParameter> markers_;
    bool nodeWriterEnabled_ = true;
    Flags<NodeWriterOption> nodeWriterOptions_;
    CSqlTextBuffer extraSelect_;
    uint32_t selectItemMode_ = kSelectAll;
    size_t selectItemCount_ = 0;
    CObjectArray<CColumnSelectItem> boundParameters_;
    int64_t rowLimit_ = kNoRowLimit;
    int64_t rowOffset_ = kNoRowLimit;
    CSqlTextBuffer output_;
    CWideString dump_;
    std::optional<CItemFlagList> itemFlags_;
};

/// The SQL of the select-list expression that a host query calls `columnName`, in parentheses, with its values as
/// literals. False, with nothing recorded, when there is no such expression.
bool bBuildConditionSqlText(CWideString& out, CTableStructure& structure, std::u16string_view columnName,
                            CConnection& connection, CErrorState* error);

}  // namespace korvan

#include "sql/translation/query_translator.h"

#include <algorithm>

#include "korvan/descriptions.h"

namespace korvan {

std::u16string_view pSourceColumnName(IColumnDesc& column) {
    const std::u16string_view name = TextView(column.pszGetSqlColumnName());
    return name.empty() ? TextView(column.pszGetName()) : name;
}

bool bQualifyName(CWideString& out, std::u16string_view qualifier, std::u16string_view name, CConnection& connection,
                  CErrorState* error) {
    CWideString table, column;
    if (!qualifier.empty() && !connection.bQuoteIdentifier(qualifier, table, error)) return false;
    if (!connection.bQuoteIdentifier(name, column, error)) return false;
    out = table.empty() ? column : table + u'.' + column;
    return true;
}

CQueryTranslator::CQueryTranslator(CSqlQuery& query, CTableStructure& structure, size_t copied, CErrorState* error,
                                   const CQueryTranslator* outer)
    : query_(query),
      connection_(query.GetConnection()),
      structure_(structure),
      clauses_(structure.clauses()),
      text_(structure.pGetSqlText()),
      copied_(std::min(copied, text_.size())),
      error_(error),
      outer_(outer) {}

// A name that loses the host's brackets must not run into the word beside it.
void CQueryTranslator::Append(std::u16string_view text) {
    const std::u16string_view written = query_.pGetSourceText();
    if (!text.empty() && !written.empty() && bIsNameCharacter(written.back()) && bIsNameCharacter(text.front())) {
        query_.bAppendSqlText(u" ");
    }
    query_.bAppendSqlText(text);
}

bool CQueryTranslator::bCopyUpTo(size_t end) {
    end = std::min(end, text_.size());
    const auto references = structure_.references();
    const auto startOf = [](const QueryReference& reference) { return static_cast<size_t>(reference.range.start); };
    for (auto next = std::ranges::lower_bound(references, copied_, {}, startOf);
         next != references.end() && nBehind(next->range) <= end && startOf(*next) >= copied_; ++next) {
        Append(text_.substr(copied_, startOf(*next) - copied_));
        copied_ = nBehind(next->range);
        const bool written = next->value ? bAppendInOwnType(*next->value, ClauseKind::Where)
                                         : bAppendName(TextView(next->tableName), TextView(next->columnName));
        if (!written) return false;
    }
    if (end > copied_) Append(text_.substr(copied_, end - copied_));
    copied_ = std::max(copied_, end);
    return true;
}

bool CQueryTranslator::bSkip(QueryRange range) {
    if (!bCopyUpTo(range.start)) return false;
    copied_ = std::min(nBehind(range), text_.size());
    return true;
}

bool CQueryTranslator::bAppendName(std::u16string_view qualifier, std::u16string_view name) {
    CWideString text;
    if (!bQualifyName(text, qualifier, name, connection_, error_)) return false;
    Append(text);
    return true;
}

// An alias of a query around this one may be the name of another table.
std::u16string_view CQueryTranslator::pGetQualifier(std::u16string_view table) const {
    for (const CQueryTranslator* scope = this; scope; scope = scope->outer_) {
        const auto isNamed = [&](const QueryTable& entry) { return TextView(entry.alias) == table; };
        if (std::ranges::any_of(scope->structure_.tables(), isNamed)) return scope->structure_.pGetQualifier(table);
    }
    return structure_.pGetQualifier(table);
}

bool CQueryTranslator::bWriteTail(size_t end) {
    if (clauses_.orderBy.bIsPresent()) copied_ = std::max(copied_, nBehind(clauses_.orderBy));
    return bCopyUpTo(end);
}

}  // namespace korvan

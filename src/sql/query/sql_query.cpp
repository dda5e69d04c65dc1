#include "sql/query/sql_query.h"

#include "datamodel/items/item_flag_list.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/queries/table_structure.h"
#include "host/driver/driver.h"
#include "host/values/value_converter.h"
#include "sql/query/sql_scanner.h"

namespace korvan {
namespace {

constexpr std::u16string_view kRecordCountExpression = u"COUNT(*) AS KVACCESNATIF_NBENR";

}  // namespace

CSqlQuery::CSqlQuery(CConnection& connection)
    : connection_(&connection),
      source_(connection.NewTextBuffer()),
      extraSelect_(connection.NewTextBuffer()),
      output_(connection.NewTextBuffer()) {
    nodeWriterOptions_.set(NodeWriterOption::KeepHavingNames, connection.nGetDialect() == SQLD_MYSQL);
}

CSqlQuery::~CSqlQuery() = default;

void CSqlQuery::Reset(bool keepMarkers) {
    selectItemCount_ = 0;
    ClearOutputText();
    source_.Clear();
    dump_.Empty();
    hostTextCopied_.reset();
    if (!keepMarkers) markers_.Clear();
    rowLimit_ = rowOffset_ = kNoRowLimit;
    locksRows_ = false;
}

void CSqlQuery::SetQueryKindFromMode(QueryMode mode) {
    switch (mode) {
        case QueryMode::CreateTable: kind_ = SK_CREATE_TABLE; break;
        case QueryMode::DropTable: kind_ = SK_DROP_TABLE; break;
        case QueryMode::HostSpecific: kind_ = SK_HOST_SPECIFIC; break;
        default: kind_ = nStatementKindOfMode(mode);
    }
}

void CSqlQuery::bSetQueryCondition(CTableStructure& structure) {
    structure_ = &structure;
    if (direct_ && bIsSetStatement(structure.pGetSqlText())) {
        kind_ = SK_SET;
    } else if (kind_ == SK_UNKNOWN) {
        kind_ = nStatementKindOfMode(structure.nGetMode());
    }
}

bool CSqlQuery::bAppendSqlText(std::u16string_view text) {
    if (direct_ && !output_.empty()) output_.AppendWideText(text);
    source_.AppendWideText(text);
    return true;
}

bool CSqlQuery::bAppendSqlTextAsSource(std::u16string_view text) {
    selectItemMode_ = kSelectAll;
    return bAppendSqlText(text);
}

bool CSqlQuery::bAppendQuery(const CSqlQuery& other, bool cloneMarkers) {
    const size_t offset = nGetTextLength();
    bAppendSqlText(other.pGetSourceText());
    for (const Ref<CSqlParameter>& original : other.markers_) {
        const Ref<CSqlParameter> marker = cloneMarkers ? original->pClone() : original;
        marker->SetPosition(marker->nGetPosition() + offset);
        markers_.nAdd(marker);
    }
    selectItemCount_ += other.selectItemCount_;
    for (const auto& bound : other.boundParameters_) boundParameters_.nAdd(bound);
    return true;
}

bool CSqlQuery::bAppendReturningClause(std::u16string_view column) {
    return bAppendSqlText(u" RETURNING ") && bAppendSqlText(column);
}

bool CSqlQuery::bAppendRecordLockClause() {
    const std::u16string_view setting = connection_->pGetRecordLockSetting();
    return setting.empty() || (bAppendSqlText(u" ") && bAppendSqlText(setting));
}

void CSqlQuery::TruncateSqlText(size_t position, std::optional<size_t> markerCount) {
    source_.Truncate(position);
    const auto lastIsCut = [&] {
        return markerCount ? markers_.size() > *markerCount : markers_.back()->nGetPosition() >= position;
    };
    while (!markers_.empty() && lastIsCut()) markers_.DropLast(1);
}

bool CSqlQuery::bAddParameterMarker(CSqlParameter& parameter) {
    markers_.nAdd(&parameter);
    return true;
}

bool CSqlQuery::bAddParameterMarkerAt(CValueConverter& value, const ParameterOptions& options) {
    const auto parameter = MakeRef<CSqlParameter>(nGetTextLength(), options);
    parameter->SetParameterValue(&value);
    return bAddParameterMarker(*parameter);
}

bool CSqlQuery::bInsertParameterForItem(const CTypedValue& value, const ParameterOptions& options, CErrorState* error) {
    const Ref<CValueConverter> converter = pCreateConverterFromValue(connection_.get(), options.item, value, error);
    return converter && bAddParameterMarkerAt(*converter, options);
}

bool CSqlQuery::bAddSelectItems(CRecordLayout& layout, CErrorState* error) {
    const Flags<ItemWriteFlag> mode(selectItemMode_);
    for (const auto& item : layout.items()) {
        if (item->bIsWrittenForFlag2(mode) && !bAddSelectItem(*item, error)) return false;
    }
    return true;
}

bool CSqlQuery::bAddSelectItem(CSqlItem& item, CErrorState* error) {
    const std::u16string_view name = item.pGetQualifiedName(/*plain=*/false, error);
    if (name.empty()) return false;
    if (selectItemCount_++ != 0) bAppendSqlText(u",");
    return bAppendSqlText(name);
}

bool CSqlQuery::bAppendRecordCountItem() {
    if (selectItemCount_++ != 0) bAppendSqlText(u",");
    return bAppendSqlText(kRecordCountExpression);
}

bool CSqlQuery::bIsWriteAllowed(ClauseKind clause, QueryMode mode) const {
    const bool inSelectList = clause == ClauseKind::SelectList && mode == QueryMode::Select;
    return nodeWriterEnabled_ && !(inSelectList && nodeWriterOptions_.has(NodeWriterOption::KeepSelectLiterals));
}

}  // namespace korvan

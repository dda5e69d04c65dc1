#include "standins/ado/odbc/handles.h"

#include <algorithm>
#include <cstring>

namespace korvan::adostandin {
namespace {

constexpr const char* kSource = "OLE DB provider for ODBC drivers";
constexpr size_t kMessageSize = 2048;
constexpr size_t kNameSize = 256;
constexpr size_t kFirstPieceSize = 1024;

// SQLite's driver gives every error the state HY000; the native number and the message tell them apart.
constexpr int32_t kSqliteError = 1;
constexpr int32_t kSqliteReadOnly = 8;
constexpr int32_t kSqliteConstraint = 19;
constexpr int32_t kSqliteMismatch = 20;

HRESULT ResultOfSqliteError(const ErrorRecord& record) {
    switch (record.nativeError) {
        case kSqliteReadOnly: return ado::kDbPermissionDenied;
        case kSqliteConstraint: return ado::kDbIntegrityViolation;
        case kSqliteMismatch: return ado::kDbCannotConvertValue;
        case kSqliteError:
            return record.description.find("no such table") != std::string::npos ? ado::kDbNoTable
                                                                                 : ado::kDbErrorsInCommand;
        default: return E_FAIL;
    }
}

HRESULT ResultOf(const ErrorRecord& record) {
    static constexpr struct {
        std::string_view statePrefix;
        HRESULT result;
    } kResults[] = {
        {"23", ado::kDbIntegrityViolation},   {"42S02", ado::kDbNoTable},
        {"42P01", ado::kDbNoTable},           {"42", ado::kDbErrorsInCommand},
        {"22001", ado::kDbDataOverflow},      {"22003", ado::kDbDataOverflow},
        {"22", ado::kDbCannotConvertValue},   {"07002", ado::kDbParameterNotOptional},
        {"07006", ado::kDbErrorsOccurred},    {"HY004", ado::kDbBadType},
        {"HY104", ado::kDbBadPrecision},      {"HYT00", ado::kDbAbortLimitReached},
        {"57014", ado::kDbAbortLimitReached}, {"70100", ado::kDbAbortLimitReached},
        {"25006", ado::kDbPermissionDenied},  {"28", ado::kDbAuthenticationFailed},
    };
    for (const auto& row : kResults) {
        if (record.sqlState.starts_with(row.statePrefix)) return row.result;
    }
    return record.description.starts_with("[SQLite]") ? ResultOfSqliteError(record) : E_FAIL;
}

SQLCHAR* OdbcText(const char* text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)); }

SQLPOINTER OdbcNumber(uintptr_t number) { return reinterpret_cast<SQLPOINTER>(number); }

/// Drivers end a text at its first zero, without a word.
void RefuseZeros(std::string_view text) {
    if (text.find('\0') != text.npos) {
        throw CProviderError(ado::kDbCannotConvertValue, "A text cannot hold the character U+0000.", "22021");
    }
}

struct Binding {
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    const void* data;
    SQLLEN length;
};

void RefuseOtherCount(size_t parameterCount, size_t markerCount) {
    if (parameterCount != markerCount) {
        throw CProviderError(ado::kDbParameterNotOptional, "The parameters do not match the markers.", "07002");
    }
}

Binding BindingOf(const ValueView& value) {
    const char* data = value.data.empty() ? "" : value.data.data();
    const auto length = static_cast<SQLLEN>(value.data.size());
    switch (value.kind) {
        case ValueKind::Null: return {SQL_C_CHAR, SQL_VARCHAR, data, SQL_NULL_DATA};
        case ValueKind::Integer: return {SQL_C_SBIGINT, SQL_BIGINT, &value.integer, sizeof value.integer};
        case ValueKind::Real: return {SQL_C_DOUBLE, SQL_DOUBLE, &value.real, sizeof value.real};
        case ValueKind::Bytes: return {SQL_C_BINARY, SQL_LONGVARBINARY, data, length};
        default: RefuseZeros(value.data); return {SQL_C_CHAR, SQL_VARCHAR, data, length};
    }
}

/// A time of day, on Automation's day zero or alone, is left for the database to take as its column's type.
SQLSMALLINT nTypeOfMoment(std::string_view moment) {
    if (moment.starts_with(kDayZero) || moment.find('-') == moment.npos) return SQL_VARCHAR;
    return moment.find(':') == moment.npos ? SQL_TYPE_DATE : SQL_TYPE_TIMESTAMP;
}

Binding TypedBindingOf(const ValueView& value) {
    Binding binding = BindingOf(value);
    if (value.kind == ValueKind::Decimal) binding.sqlType = SQL_DECIMAL;
    if (value.kind == ValueKind::Integer && value.isBoolean) binding.sqlType = SQL_BIT;
    if (value.kind == ValueKind::Moment) binding.sqlType = nTypeOfMoment(value.data);
    return binding;
}

}  // namespace

COdbcHandle::COdbcHandle(SQLSMALLINT type, const COdbcHandle* parent) : type_(type) {
    if (SQL_SUCCEEDED(SQLAllocHandle(type, parent ? parent->get() : SQL_NULL_HANDLE, &handle_))) return;
    if (parent) parent->ThrowDiagnostics();
    throw CProviderError(E_FAIL, "The ODBC driver manager cannot be started.");
}

COdbcHandle::~COdbcHandle() { SQLFreeHandle(type_, handle_); }

void COdbcHandle::ThrowDiagnostics() const {
    std::vector<ErrorRecord> records;
    for (SQLSMALLINT number = 1;; ++number) {
        char state[SQL_SQLSTATE_SIZE + 1] = {};
        char message[kMessageSize] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(type_, handle_, number, OdbcText(state), &native, OdbcText(message),
                                         sizeof message - 1, &length))) {
            break;
        }
        ErrorRecord& record = records.emplace_back(ErrorRecord{E_FAIL, message, state, native, kSource});
        record.number = ResultOf(record);
    }
    if (records.empty()) throw CProviderError(E_FAIL, "The ODBC driver failed without giving a reason.");
    throw CProviderError(std::move(records));
}

COdbcEnvironment::COdbcEnvironment() : COdbcHandle(SQL_HANDLE_ENV, nullptr) {
    bCheck(SQLSetEnvAttr(get(), SQL_ATTR_ODBC_VERSION, OdbcNumber(SQL_OV_ODBC3), 0));
}

COdbcConnection::COdbcConnection(const COdbcEnvironment& environment, const std::string& connectionString,
                                 std::optional<int32_t> timeout)
    : COdbcHandle(SQL_HANDLE_DBC, &environment) {
    if (timeout) bCheck(SQLSetConnectAttr(get(), SQL_ATTR_LOGIN_TIMEOUT, OdbcNumber(*timeout), 0));
    try {
        bCheck(SQLDriverConnect(get(), nullptr, OdbcText(connectionString.c_str()), SQL_NTS, nullptr, 0, nullptr,
                                SQL_DRIVER_NOPROMPT));
    } catch (const CProviderError& error) {
        // A missing database must give E_FAIL, whatever state its driver has for it.
        std::vector<ErrorRecord> records = error.records();
        if (error.result() != ado::kDbAuthenticationFailed) records.front().number = E_FAIL;
        throw CProviderError(std::move(records));
    }
}

COdbcConnection::~COdbcConnection() {
    SQLEndTran(SQL_HANDLE_DBC, get(), SQL_ROLLBACK);
    SQLDisconnect(get());
}

std::string COdbcConnection::Info(SQLUSMALLINT item) const {
    char text[kNameSize] = {};
    SQLSMALLINT length = 0;
    bCheck(SQLGetInfo(get(), item, text, sizeof text - 1, &length));
    return text;
}

void COdbcConnection::SetAutoCommit(bool on) {
    bCheck(SQLSetConnectAttr(get(), SQL_ATTR_AUTOCOMMIT, OdbcNumber(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0));
}

void COdbcConnection::EndTransaction(SQLSMALLINT completion) { bCheck(SQLEndTran(SQL_HANDLE_DBC, get(), completion)); }

void COdbcStatement::ExecuteDirect(std::string_view sql, std::span<const ValueView> parameters,
                                   std::optional<size_t> markerCount) {
    RefuseZeros(sql);
    if (markerCount) RefuseOtherCount(parameters.size(), *markerCount);
    BindParameters(parameters, /*typed=*/true);
    foundNoData_ = !bCheck(SQLExecDirect(get(), OdbcText(sql.data()), static_cast<SQLINTEGER>(sql.size())));
}

void COdbcStatement::Prepare(std::string_view sql) {
    RefuseZeros(sql);
    bCheck(SQLPrepare(get(), OdbcText(sql.data()), static_cast<SQLINTEGER>(sql.size())));
    SQLSMALLINT count = 0;
    bCheck(SQLNumParams(get(), &count));
    markerCount_ = count;
    prepared_ = true;
}

void COdbcStatement::Execute(std::span<const ValueView> parameters) {
    RefuseOtherCount(parameters.size(), markerCount_);
    BindParameters(parameters, /*typed=*/false);
    foundNoData_ = !bCheck(SQLExecute(get()));
}

void COdbcStatement::BindParameters(std::span<const ValueView> parameters, bool typed) {
    // The driver holds the places of the parameters, which a new size would move.
    if (parameters_.size() != parameters.size()) parameters_.assign(parameters.size(), {});
    for (size_t i = 0; i < parameters.size(); ++i) {
        const ValueView& value = parameters[i];
        Binding binding = typed ? TypedBindingOf(value) : BindingOf(value);
        BoundParameter& bound = parameters_[i];
        if (value.kind == ValueKind::Integer || value.kind == ValueKind::Real) {
            std::memcpy(bound.copy, binding.data, binding.length);
            binding.data = bound.copy;
        }
        bound.indicator = binding.length;
        if (binding.cType == bound.cType && binding.sqlType == bound.sqlType && binding.data == bound.data &&
            binding.length == bound.length) {
            continue;
        }
        bound.cType = 0;
        bCheck(SQLBindParameter(get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, binding.cType,
                                binding.sqlType, std::max<SQLLEN>(binding.length, 1), 0,
                                const_cast<void*>(binding.data), std::max<SQLLEN>(binding.length, 0),
                                &bound.indicator));
        bound.cType = binding.cType;
        bound.sqlType = binding.sqlType;
        bound.data = binding.data;
        bound.length = binding.length;
    }
}

size_t COdbcStatement::nGetColumnCount() const {
    SQLSMALLINT count = 0;
    bCheck(SQLNumResultCols(get(), &count));
    return count;
}

int64_t COdbcStatement::nGetAffectedRows() const {
    SQLLEN count = 0;
    bCheck(SQLRowCount(get(), &count));
    return count;
}

namespace {

/// A description as the driver gives it, with the name in place.
struct DescribedColumn {
    char name[kNameSize] = {};
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT scale = 0;
};

DescribedColumn DescribeColumn(const COdbcStatement& statement, size_t column) {
    DescribedColumn described;
    SQLSMALLINT length = 0;
    SQLSMALLINT nullable = 0;
    statement.bCheck(SQLDescribeCol(statement.get(), static_cast<SQLUSMALLINT>(column + 1), OdbcText(described.name),
                                    sizeof described.name - 1, &length, &described.sqlType, &described.size,
                                    &described.scale, &nullable));
    return described;
}

}  // namespace

COdbcStatement::Description COdbcStatement::Describe(size_t column) const {
    const DescribedColumn described = DescribeColumn(*this, column);
    return {described.name, described.sqlType, described.size, described.scale};
}

bool COdbcStatement::bIsDescribedAs(size_t column, const Description& expected) const {
    // The driver is given room for the expected name and one character more, which spares it filling a whole buffer.
    // A longer name then shows in its length, also from a driver that gives the length of what it copied; one cut as
    // Describe cuts it compares by what Describe kept.
    char name[kNameSize];
    const size_t room = std::min(expected.name.size() + 2, kNameSize - 1);
    SQLSMALLINT length = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT scale = 0;
    SQLSMALLINT nullable = 0;
    bCheck(SQLDescribeCol(get(), static_cast<SQLUSMALLINT>(column + 1), OdbcText(name), static_cast<SQLSMALLINT>(room),
                          &length, &sqlType, &size, &scale, &nullable));
    const size_t kept = std::min<size_t>(length, kNameSize - 2);
    return kept == expected.name.size() && std::memcmp(name, expected.name.data(), kept) == 0 &&
           sqlType == expected.sqlType && size == expected.size && scale == expected.scale;
}

std::string COdbcStatement::TextAttribute(size_t column, SQLUSMALLINT attribute) const {
    char text[kNameSize] = {};
    SQLSMALLINT length = 0;
    bCheck(SQLColAttribute(get(), static_cast<SQLUSMALLINT>(column + 1), attribute, text, sizeof text - 1, &length,
                           nullptr));
    return text;
}

int64_t COdbcStatement::nGetAttribute(size_t column, SQLUSMALLINT attribute) const {
    SQLLEN number = 0;
    bCheck(SQLColAttribute(get(), static_cast<SQLUSMALLINT>(column + 1), attribute, nullptr, 0, nullptr, &number));
    return number;
}

bool COdbcStatement::bReadValue(size_t column, SQLSMALLINT cType, std::string& value) {
    const size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
    size_t filled = 0;
    for (size_t room = kFirstPieceSize;;) {
        value.resize(filled + room + terminator);
        SQLLEN remaining = 0;
        if (!bCheck(SQLGetData(get(), static_cast<SQLUSMALLINT>(column + 1), cType, value.data() + filled,
                               static_cast<SQLLEN>(room + terminator), &remaining))) {
            break;
        }
        if (remaining == SQL_NULL_DATA) return false;
        if (remaining != SQL_NO_TOTAL && static_cast<size_t>(remaining) <= room) {
            filled += remaining;
            break;
        }
        filled += room;
        room = remaining == SQL_NO_TOTAL ? filled : remaining - room;
    }
    value.resize(filled);
    return true;
}

std::span<COdbcStatement::BoundColumn> COdbcStatement::BindColumns(std::span<const SQLSMALLINT> cTypes) {
    const auto sameType = [](SQLSMALLINT cType, const BoundColumn& column) { return cType == column.cType; };
    if (std::equal(cTypes.begin(), cTypes.end(), bound_.begin(), bound_.end(), sameType)) return bound_;
    Unbind();
    bound_.resize(cTypes.size());
    for (size_t i = 0; i < cTypes.size(); ++i) {
        BoundColumn& column = bound_[i];
        if (cTypes[i] == 0) continue;
        bCheck(SQLBindCol(get(), static_cast<SQLUSMALLINT>(i + 1), cTypes[i], column.buffer, sizeof column.buffer,
                          &column.length));
        column.cType = cTypes[i];
    }
    return bound_;
}

bool COdbcStatement::bFetch() {
    // MariaDB's driver writes no indicator for a boolean that is not NULL, which must not keep the last row's NULL.
    for (BoundColumn& column : bound_) column.length = 0;
    return !foundNoData_ && bCheck(SQLFetch(get()));
}

std::vector<CRow> COdbcStatement::FetchTexts() {
    // Every value is read whole, and a driver may refuse that for a column after a bound one.
    Unbind();
    std::vector<CRow> rows;
    std::vector<Value> values(nGetColumnCount());
    while (!values.empty() && bFetch()) {
        for (size_t i = 0; i < values.size(); ++i) {
            std::string text;
            values[i] = bReadValue(i, SQL_C_CHAR, text) ? Value::Text(text) : Value();
        }
        rows.emplace_back(values);
    }
    return rows;
}

void COdbcStatement::Reset() noexcept {
    foundNoData_ = false;
    SQLFreeStmt(get(), SQL_CLOSE);
    if (prepared_ || parameters_.empty()) return;
    SQLFreeStmt(get(), SQL_RESET_PARAMS);
    parameters_.clear();
}

void COdbcStatement::Unbind() noexcept {
    if (bound_.empty()) return;
    SQLFreeStmt(get(), SQL_UNBIND);
    bound_.clear();
}

}  // namespace korvan::adostandin

// Scoped ODBC handles. Only the 8-bit calls are used, with UTF-8: some drivers damage characters in the wide ones.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"
#include "standins/ado/backend/provider_error.h"
#include "standins/ado/backend/value.h"

// Under Windows these need the platform's types first. unixODBC declares a ULONG of its own, with 64 bits.
#define ULONG ODBC_ULONG
#include <sql.h>
#include <sqlext.h>
#undef ULONG

namespace korvan::adostandin {

class COdbcHandle {
public:
    COdbcHandle(const COdbcHandle&) = delete;
    COdbcHandle& operator=(const COdbcHandle&) = delete;

    SQLHANDLE get() const { return handle_; }

    /// Throws the handle's diagnostics unless `result` is a success. Answers false for SQL_NO_DATA.
    bool bCheck(SQLRETURN result) const {
        if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) ThrowDiagnostics();
        return result != SQL_NO_DATA;
    }

protected:
    COdbcHandle(SQLSMALLINT type, const COdbcHandle* parent);
    ~COdbcHandle();

private:
    [[noreturn]] void ThrowDiagnostics() const;

    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

class COdbcEnvironment : public COdbcHandle {
public:
    COdbcEnvironment();
};

class COdbcConnection : public COdbcHandle {
public:
    /// Connects by an ODBC connection string.
    COdbcConnection(const COdbcEnvironment& environment, const std::string& connectionString,
                    std::optional<int32_t> timeout = {});
    ~COdbcConnection();

    std::string Info(SQLUSMALLINT item) const;
    void SetAutoCommit(bool on);
    /// `completion` is SQL_COMMIT or SQL_ROLLBACK.
    void EndTransaction(SQLSMALLINT completion);
};

class COdbcStatement : public COdbcHandle {
public:
    explicit COdbcStatement(const COdbcConnection& connection) : COdbcHandle(SQL_HANDLE_STMT, &connection) {}

    /// Runs `sql` unprepared, with each parameter bound with the SQL type of what it stands for. Throws when
    /// `markerCount` is given and is not the number of parameters; without it, the driver alone may see that.
    void ExecuteDirect(std::string_view sql, std::span<const ValueView> parameters = {},
                       std::optional<size_t> markerCount = {});
    void Prepare(std::string_view sql);
    bool bIsPrepared() const { return prepared_; }
    /// Runs the prepared statement. Throws unless there is a parameter for each marker.
    void Execute(std::span<const ValueView> parameters);

    size_t nGetColumnCount() const;
    int64_t nGetAffectedRows() const;

    struct Description {
        std::string name;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT scale = 0;

        bool operator==(const Description&) const = default;
    };

    // Columns count from 0.
    Description Describe(size_t column) const;
    /// Whether the driver describes the column as `expected`; it costs no allocation.
    bool bIsDescribedAs(size_t column, const Description& expected) const;
    std::string TextAttribute(size_t column, SQLUSMALLINT attribute) const;
    int64_t nGetAttribute(size_t column, SQLUSMALLINT attribute) const;

    /// A column bound to a buffer of the statement's, which stays from one execution to the next.
    struct BoundColumn {
        /// 0 for a column that is not bound.
        SQLSMALLINT cType = 0;
        SQLLEN length = 0;
        alignas(double) char buffer[128];
    };
    /// Binds each column to a buffer for its C type, or leaves it unbound for 0. Bindings for the same types stay.
    std::span<BoundColumn> BindColumns(std::span<const SQLSMALLINT> cTypes);

    bool bFetch();
    /// Reads a whole value of the current row as SQL_C_CHAR or SQL_C_BINARY. False for NULL.
    bool bReadValue(size_t column, SQLSMALLINT cType, std::string& value);
    /// The remaining rows, of this or of a catalogue function called on get(), with each value a text or NULL.
    std::vector<CRow> FetchTexts();

    /// Drops the result, and the parameters of a statement that is not prepared. A prepared one keeps its parameter
    /// bindings, which may point at values that are gone: each execution gives every one of its markers a value again.
    void Reset() noexcept;

private:
    /// `typed` gives booleans, decimals, dates and date-times SQL types of their own, where otherwise a database may
    /// take them for whatever the text compares them with.
    void BindParameters(std::span<const ValueView> parameters, bool typed);
    void Unbind() noexcept;

    /// A write that touched no row opens no cursor, even if it was to answer rows.
    bool foundNoData_ = false;
    bool prepared_ = false;
    size_t markerCount_ = 0;
    /// A parameter as the driver has it bound. A number is bound from the statement's own copy of it, so that a number
    /// of the same type in the next execution needs only that copy. Any other value is bound where it is, which mostly
    /// moves. A binding is made again where it would differ; the parameters are bound anew when their count changes
    /// and after the driver has dropped them.
    struct BoundParameter {
        SQLSMALLINT cType = 0;
        SQLSMALLINT sqlType = 0;
        const void* data = nullptr;
        SQLLEN length = 0;
        SQLLEN indicator = 0;
        alignas(double) char copy[8];
    };
    std::vector<BoundParameter> parameters_;
    std::vector<BoundColumn> bound_;
};

}  // namespace korvan::adostandin

// What the COM objects need of a provider. ODBC is one backend; a test may register others.
//
// Every operation fails by throwing a CProviderError. A session and its results are used by one thread at a time, and
// the results are destroyed before their session.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/backend/connection_string.h"
#include "standins/ado/backend/provider_error.h"
#include "standins/ado/backend/value.h"

namespace korvan::adostandin {

/// The defined size of a long value.
inline constexpr int64_t kUnlimitedSize = -1;

struct ColumnInfo {
    std::string name;
    /// Decides the VARIANT type of the column's values.
    ado::DataTypeEnum type = ado::adVarWChar;
    /// Characters of a text, else bytes.
    int64_t definedSize = 0;
    uint8_t precision = 0;
    uint8_t scale = 0;
    bool nullable = true;
    bool autoIncrement = false;
    /// Whether a put is accepted. An auto-increment field accepts one, but does not say so.
    bool writable = false;
    /// A put of more characters or bytes is refused. 0 leaves that to the database.
    int64_t putLimit = 0;
};

/// The kind of value that a column of the type holds.
ValueKind KindOf(ado::DataTypeEnum type);

struct FieldChange {
    size_t column;
    Value value;
};

/// What a statement gave: rows, if it has columns, or else a count.
class CResult {
public:
    CResult();
    virtual ~CResult() = default;

    const std::vector<ColumnInfo>& columns() const { return *columns_; }
    int64_t nGetAffectedRows() const { return affectedRows_; }

    /// The next row, which must not outlive the result, or no row at the end. Not called after the end or a failure.
    virtual CRow Fetch() = 0;

    // Each write touches exactly one row of the base table, or fails with nothing changed. Insert and Update answer the
    // row as it now stands. Changes are in column order. A result refuses all three unless it overrides them.
    virtual CRow Insert(std::span<const FieldChange> changes);
    virtual CRow Update(const CRow& row, std::span<const FieldChange> changes);
    virtual void Delete(const CRow& row);

protected:
    /// `row` with the changes made; the changes among NULLs if it is no row.
    CRow Changed(const CRow& row, std::span<const FieldChange> changes) const;

    void SetColumns(std::vector<ColumnInfo> columns);
    /// Columns that the results of one statement share while they stay the same.
    void ShareColumns(std::shared_ptr<const std::vector<ColumnInfo>> columns) { columns_ = std::move(columns); }

    int64_t affectedRows_ = 0;

private:
    std::shared_ptr<const std::vector<ColumnInfo>> columns_;
};

/// A result whose rows are all known beforehand.
class CListedResult : public CResult {
public:
    CListedResult(std::vector<ColumnInfo> columns, std::vector<CRow> rows, int64_t affectedRows = 0);
    CRow Fetch() override;

private:
    std::vector<CRow> rows_;
    size_t next_ = 0;
};

struct ProviderLiteral {
    ado::DBLITERALENUM code;
    std::string text;
};

struct ProviderType {
    std::string name;
    ado::DataTypeEnum type;
    bool isLong = false;
};

class CCatalogBackend;

/// An open connection to a database. Destroying it rolls back what is not committed.
class CSession {
public:
    virtual ~CSession() = default;

    /// Runs `sql` once, with a parameter for each "?". No more than `maxRows` rows will be fetched, unless that is 0.
    virtual std::unique_ptr<CResult> Execute(std::string_view sql, std::span<const Value> parameters,
                                             int64_t maxRows) = 0;

    // `level` is 1 for the outermost transaction. A level stays open when its Commit fails, and ends when its Rollback
    // fails.
    virtual void Begin(int level) = 0;
    virtual void Commit(int level) = 0;
    virtual void Rollback(int level) = 0;

    virtual std::vector<ProviderLiteral> Literals() = 0;
    virtual std::vector<ProviderType> Types() = 0;

    /// What ADOX works on, owned by the session; null if the provider has no catalogue.
    virtual CCatalogBackend* pGetCatalog() { return nullptr; }
};

struct SessionOptions {
    CConnectionString connectionString;
    bool readOnly = false;
    /// In seconds; 0 waits for ever. Absent when the caller did not set them.
    std::optional<int32_t> connectionTimeout;
    std::optional<int32_t> commandTimeout;
};

class CBackend {
public:
    virtual ~CBackend() = default;

    /// Never creates a database.
    virtual std::unique_ptr<CSession> Open(const SessionOptions& options) = 0;

    /// Never overwrites a database. Refused unless overridden.
    virtual void CreateDatabase(const CConnectionString& connectionString);
};

/// A provider as the enumerator shows it.
struct ProviderListing {
    std::string name;
    std::string description;
};

/// While it lives, `backend` serves the provider name, in any case. Of two for one name the later is used.
class CBackendRegistration {
public:
    CBackendRegistration(std::string_view provider, CBackend& backend, std::string_view description = {});
    CBackendRegistration(const CBackendRegistration&) = delete;
    CBackendRegistration& operator=(const CBackendRegistration&) = delete;
    ~CBackendRegistration();

    /// The backend of the string's "Provider", which is MSDASQL when absent and may end in a version: "MSDASQL.1".
    /// Throws ADO's provider-not-found error.
    static CBackend& Find(const CConnectionString& connectionString);

    /// The earliest first.
    static std::vector<ProviderListing> List();

private:
    std::string provider_;
    std::string description_;
    CBackend& backend_;
};

inline constexpr std::string_view kDefaultProvider = "MSDASQL";

}  // namespace korvan::adostandin

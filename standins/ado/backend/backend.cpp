/*
 * Supplies the common behaviour that providers build on, and the process-wide registry that finds
 * a backend by provider name. A registration enters itself in its constructor and leaves in its
 * destructor, and a lookup takes the newest one that matches. Results share their column lists by
 * pointer and refuse writes unless a derived class overrides them. The registry is guarded by a
 * mutex; the results have no lock of their own.
 */
#include "standins/ado/backend/backend.h"

#include <mutex>

#include "standins/ado/backend/text.h"

namespace korvan::adostandin {
namespace {

// The pointers are not owned. Registrations cannot be copied, and each removes its own address
// before it is gone.
struct Registry {
    std::mutex mutex;
    std::vector<const CBackendRegistration*> latestFirst;
};

Registry& TheRegistry() {
    // Built on first use, so a static registration in another file can run before this file's
    // statics are set up. It is also destroyed after such a registration, whose destructor still
    // needs it.
    static Registry registry;
    return registry;
}

bool bNamesProvider(std::string_view given, std::string_view provider) {
    // Also protects the substr below, which would throw if given were shorter than provider.
    if (!bEqualsNoCase(given.substr(0, provider.size()), provider)) return false;
    const std::string_view version = given.substr(provider.size());
    // For "MSDASQL", the rest ".1" of "msdasql.1" is accepted, while the "X" of "MSDASQLX" is not.
    return version.empty() || (version.front() == '.' && version.find_first_not_of(".0123456789") == version.npos);
}

}  // namespace

ValueKind KindOf(ado::DataTypeEnum type) {
    using namespace ado;
    switch (type) {
        case adBoolean:
        case adTinyInt:
        case adSmallInt:
        case adInteger:
        case adBigInt:
        case adUnsignedTinyInt:
        case adUnsignedSmallInt:
        case adUnsignedInt:
        case adUnsignedBigInt: return ValueKind::Integer;
        case adSingle:
        case adDouble: return ValueKind::Real;
        case adCurrency:
        case adDecimal:
        case adNumeric:
        case adVarNumeric: return ValueKind::Decimal;
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp: return ValueKind::Moment;
        case adBinary:
        case adVarBinary:
        case adLongVarBinary: return ValueKind::Bytes;
        // Takes in every type not listed above, such as adGUID, so a type forgotten in this switch
        // is treated as text.
        default: return ValueKind::Text;
    }
}

CResult::CResult() {
    // Most results share the columns of their statement in place of these.
    static const auto kNoColumns = std::make_shared<const std::vector<ColumnInfo>>();
    // columns() dereferences this pointer unchecked, so it must never be null.
    columns_ = kNoColumns;
}

void CResult::SetColumns(std::vector<ColumnInfo> columns) {
    // Puts a new list in place rather than editing the old one, which other results may share.
    columns_ = std::make_shared<const std::vector<ColumnInfo>>(std::move(columns));
}

CRow CResult::Insert(std::span<const FieldChange>) { throw CProviderError(ado::adErrFeatureNotAvailable); }

CRow CResult::Update(const CRow&, std::span<const FieldChange>) { throw CProviderError(ado::adErrFeatureNotAvailable); }

void CResult::Delete(const CRow&) { throw CProviderError(ado::adErrFeatureNotAvailable); }

CRow CResult::Changed(const CRow& row, std::span<const FieldChange> changes) const {
    std::vector<ValueView> values(columns().size());
    // Without a row the loop ends at once and all values keep their initial state.
    for (size_t i = 0; row && i < values.size(); ++i) values[i] = row[i];
    // The column number is not checked here and must be below columns().size(). For a row (1,
    // "a"), a change of column 1 to "b" gives (1, "b").
    for (const FieldChange& change : changes) values[change.column] = change.value;
    return CRow(values);
}

CListedResult::CListedResult(std::vector<ColumnInfo> columns, std::vector<CRow> rows, int64_t affectedRows)
    : rows_(std::move(rows)) {
    SetColumns(std::move(columns));
    affectedRows_ = affectedRows;
}

// Rows are moved out, so each can be fetched only once.
CRow CListedResult::Fetch() { return next_ < rows_.size() ? std::move(rows_[next_++]) : CRow(); }

void CBackend::CreateDatabase(const CConnectionString&) { throw CProviderError(ado::adErrFeatureNotAvailable); }

CBackendRegistration::CBackendRegistration(std::string_view provider, CBackend& backend, std::string_view description)
    : provider_(provider), description_(description), backend_(backend) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    // Done last, when the members are complete, because another thread may find this registration
    // as soon as the lock is released. The backend is held by reference and must outlive it.
    registry.latestFirst.insert(registry.latestFirst.begin(), this);
}

CBackendRegistration::~CBackendRegistration() {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    // If an earlier registration has the same name, it serves that name again from here on.
    std::erase(registry.latestFirst, this);
}

CBackend& CBackendRegistration::Find(const CConnectionString& connectionString) {
    const std::string* given = connectionString.pFind("Provider");
    // An empty "Provider" counts as absent.
    const std::string_view name = given && !given->empty() ? *given : kDefaultProvider;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    for (const CBackendRegistration* registration : registry.latestFirst) {
        if (bNamesProvider(name, registration->provider_)) return registration->backend_;
    }
    throw CProviderError(ado::adErrProviderNotFound);
}

std::vector<ProviderListing> CBackendRegistration::List() {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    std::vector<ProviderListing> listings;
    for (const CBackendRegistration* registration : registry.latestFirst) {
        // Inserting at the front reverses the order: C, B, A in the registry is listed as A, B, C.
        // Two registrations of one name are both listed.
        listings.insert(listings.begin(), {registration->provider_, registration->description_});
    }
    return listings;
}

}  // namespace korvan::adostandin

#include "standins/ado/enumerator/enumerator.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/win32.h"
#include "standins/ado/backend/backend.h"
#include "standins/ado/backend/text.h"

namespace korvan::adostandin {
namespace {

constexpr UINT kNarrowCodePage = 1252;

struct Source {
    ProviderListing listing;
    ado::DBSOURCETYPEENUM type;
};

template <class Number>
std::string BytesOf(Number number) {
    return {reinterpret_cast<const char*>(&number), sizeof number};
}

std::string NarrowText(std::string_view utf8) {
    const std::u16string wide = ToUtf16(utf8);
    std::string narrow(wide.size(), '\0');
    const int size = static_cast<int>(wide.size());
    narrow.resize(WideCharToMultiByte(kNarrowCodePage, 0, wide.data(), size, narrow.data(), size, nullptr, nullptr));
    return narrow;
}

/// Throws for a column or type that is not offered.
std::string ValueOf(const Source& source, const ado::DBBINDING& binding) {
    const auto is = [&](ado::SourcesColumn column, ado::DBTYPEENUM type) {
        return binding.iOrdinal == column && binding.wType == type;
    };
    if (is(ado::SOURCES_NAME, ado::DBTYPE_STR) || is(ado::SOURCES_PARSENAME, ado::DBTYPE_STR))
        return NarrowText(source.listing.name);
    if (is(ado::SOURCES_DESCRIPTION, ado::DBTYPE_STR)) return NarrowText(source.listing.description);
    if (is(ado::SOURCES_TYPE, ado::DBTYPE_UI4)) return BytesOf(source.type);
    if (is(ado::SOURCES_ISPARENT, ado::DBTYPE_BOOL)) return BytesOf<VARIANT_BOOL>(VARIANT_FALSE);
    if (is(ado::SOURCES_CLSID, ado::DBTYPE_GUID)) return BytesOf(GUID{});
    throw CProviderError(ado::kDbBadBindInfo, "The column cannot be bound to that type.");
}

/// The length comes after the value, so that a layout which leaves it too little room shows.
void Transfer(std::string value, const ado::DBBINDING& binding, char* row) {
    const ado::DBLENGTH length = value.size();
    ado::DBSTATUS status = ado::DBSTATUS_S_OK;
    if (binding.wType == ado::DBTYPE_STR) {
        if (length >= binding.cbMaxLen) status = ado::DBSTATUS_S_TRUNCATED;
        // A binding without room gets nothing, not even the terminator.
        value.resize(binding.cbMaxLen == 0 ? 0 : std::min(length, binding.cbMaxLen - 1));
        if (binding.cbMaxLen > 0) value += '\0';
    }
    if (binding.dwPart & ado::DBPART_VALUE) std::memcpy(row + binding.obValue, value.data(), value.size());
    if (binding.dwPart & ado::DBPART_LENGTH) std::memcpy(row + binding.obLength, &length, sizeof length);
    if (binding.dwPart & ado::DBPART_STATUS) std::memcpy(row + binding.obStatus, &status, sizeof status);
}

/// A row's handle is its number from 1.
class CSourcesRowset final : public CUnknownObject<ado::IRowset>, public ado::IAccessor {
public:
    CSourcesRowset() : CUnknownObject("Rowset") {
        for (ProviderListing& listing : CBackendRegistration::List())
            sources_.push_back({std::move(listing), ado::DBSOURCETYPE_DATASOURCE});
        sources_.push_back({{"MSDASQL Enumerator", "Enumerator of ODBC data sources"}, ado::DBSOURCETYPE_ENUMERATOR});
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object || iid != IidOf<ado::IAccessor>()) return CUnknownObject::QueryInterface(iid, object);
        *object = static_cast<ado::IAccessor*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return CUnknownObject::AddRef(); }
    ULONG Release() override { return CUnknownObject::Release(); }

    HRESULT CreateAccessor(uint32_t flags, uint64_t count, const ado::DBBINDING* bindings, ado::DBLENGTH,
                           ado::HACCESSOR* accessor, uint32_t*) override {
        return Get("CreateAccessor", accessor, [&] {
            if (flags != ado::DBACCESSOR_ROWDATA) throw CProviderError(ado::adErrInvalidArgument);
            for (const ado::DBBINDING& binding : std::span(bindings, count)) {
                ValueOf(sources_.back(), binding);
                if (binding.wType == ado::DBTYPE_STR && binding.cbMaxLen == 0)
                    throw CProviderError(ado::kDbBadBindInfo, "A text needs room for its terminator.");
            }
            accessors_[++lastAccessor_].assign(bindings, bindings + count);
            return lastAccessor_;
        });
    }

    HRESULT ReleaseAccessor(ado::HACCESSOR accessor, uint32_t* references) override {
        if (references) *references = 0;
        return Call("ReleaseAccessor", [&] { accessors_.erase(FindAccessor(accessor)); });
    }

    HRESULT GetNextRows(ado::HCHAPTER, int64_t skip, int64_t count, uint64_t* obtained, ado::HROW** rows) override {
        const HRESULT result = Get("GetNextRows", obtained, [&] {
            if (skip != 0 || count != 1 || !rows || !*rows) throw CProviderError(ado::adErrFeatureNotAvailable);
            // Providers need not hold more rows than were asked for at once.
            if (held_) throw CProviderError(E_FAIL, "The row fetched before has not been released.");
            if (current_ == sources_.size()) return 0;
            held_ = true;
            **rows = ++current_;
            return 1;
        });
        return result == S_OK && *obtained == 0 ? ado::kDbEndOfRowset : result;
    }

    HRESULT GetData(ado::HROW row, ado::HACCESSOR accessor, void* buffer) override {
        return Call("GetData", [&] {
            RequireHeld(row);
            for (const ado::DBBINDING& binding : FindAccessor(accessor)->second)
                Transfer(ValueOf(sources_[row - 1], binding), binding, static_cast<char*>(buffer));
        });
    }

    HRESULT ReleaseRows(uint64_t count, const ado::HROW* rows, uint32_t*, uint32_t*, uint32_t*) override {
        return Call("ReleaseRows", [&] {
            for (const ado::HROW row : std::span(rows, count)) {
                RequireHeld(row);
                held_ = false;
            }
        });
    }

private:
    using Accessors = std::map<ado::HACCESSOR, std::vector<ado::DBBINDING>>;

    Accessors::iterator FindAccessor(ado::HACCESSOR accessor) {
        const auto found = accessors_.find(accessor);
        if (found == accessors_.end()) throw CProviderError(ado::kDbBadAccessorHandle, "There is no such accessor.");
        return found;
    }

    void RequireHeld(ado::HROW row) const {
        if (!held_ || row != current_) throw CProviderError(ado::kDbBadRowHandle, "That row is not held.");
    }

    std::vector<Source> sources_;
    Accessors accessors_;
    ado::HACCESSOR lastAccessor_ = 0;
    ado::HROW current_ = 0;
    bool held_ = false;
};

}  // namespace

HRESULT CEnumeratorObject::GetSourcesRowset(IUnknown* outer, REFIID iid, ULONG propertySetCount, void*,
                                            IUnknown** rowset) {
    return Get("GetSourcesRowset", rowset, [&] {
        if (outer || propertySetCount != 0) throw CProviderError(ado::adErrFeatureNotAvailable);
        ComPtr<IUnknown> asked;
        CheckCom(MakeObject<CSourcesRowset>()->QueryInterface(iid, asked.pReceiveVoid()));
        return asked;
    });
}

}  // namespace korvan::adostandin

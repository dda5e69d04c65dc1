#include "oledb/catalogue/provider_list.h"

#include <cstddef>
#include <iterator>

#include "oledb/driver_oledb.h"
#include "platform/ado/enumerator.h"
#include "platform/com.h"
#include "sql/catalogue/catalogue_text.h"

namespace korvan {
namespace {

/// The preferred one first.
constexpr std::u16string_view kJetProviders[] = {u"Microsoft.Jet.OLEDB.4.0", u"Microsoft.Jet.OLEDB.3.51"};

constexpr struct {
    std::u16string_view properties, description, fileExtension;
} kJetFormats[] = {
    {u"Excel 8.0", u"MS Excel", u".xls"}, {u"dBase III", u"dBase III", u".dbf"},
    {u"dBase IV", u"dBase IV", u".dbf"},  {u"dBase 5.0", u"dBase 5.0", u".dbf"},
    {u"Lotus WK4", u"Lotus", u""},        {u"Paradox 5.x", u"Paradox", u""},
    {u"HTML Import", u"HTML", u".htm"},   {u"Exchange 4.0", u"MS Exchange / Outlook", u""},
};

/// The three parts of one bound column.
template <class Value>
struct Bound {
    ado::DBSTATUS status;
    ado::DBLENGTH length;
    Value value;
};

using BoundText = Bound<char[64]>;

struct SourceRow {
    BoundText name, parseName, description;
    Bound<uint32_t> type, isParent;
    Bound<GUID> classId;
};

template <class Value>
ado::DBBINDING Bind(ado::SourcesColumn column, ado::DBTYPEENUM type, size_t offset) {
    ado::DBBINDING binding{};
    binding.iOrdinal = column;
    binding.obStatus = offset + offsetof(Bound<Value>, status);
    binding.obLength = offset + offsetof(Bound<Value>, length);
    binding.obValue = offset + offsetof(Bound<Value>, value);
    binding.dwPart = ado::DBPART_VALUE | ado::DBPART_LENGTH | ado::DBPART_STATUS;
    binding.cbMaxLen = sizeof(Value);
    binding.wType = type;
    return binding;
}

/// Reads the rows of the enumerator as SourceRow.
class CSourceAccessor {
public:
    explicit CSourceAccessor(const ComPtr<ado::IRowset>& rowset) : rowset_(rowset) {
        using Text = decltype(BoundText::value);
        const ado::DBBINDING bindings[] = {
            Bind<Text>(ado::SOURCES_NAME, ado::DBTYPE_STR, offsetof(SourceRow, name)),
            Bind<Text>(ado::SOURCES_PARSENAME, ado::DBTYPE_STR, offsetof(SourceRow, parseName)),
            Bind<Text>(ado::SOURCES_DESCRIPTION, ado::DBTYPE_STR, offsetof(SourceRow, description)),
            Bind<uint32_t>(ado::SOURCES_TYPE, ado::DBTYPE_UI4, offsetof(SourceRow, type)),
            Bind<uint32_t>(ado::SOURCES_ISPARENT, ado::DBTYPE_BOOL, offsetof(SourceRow, isParent)),
            Bind<GUID>(ado::SOURCES_CLSID, ado::DBTYPE_GUID, offsetof(SourceRow, classId)),
        };
        if (FAILED(rowset.QueryInterface(accessors_)) ||
            FAILED(accessors_->CreateAccessor(ado::DBACCESSOR_ROWDATA, std::size(bindings), bindings, sizeof(SourceRow),
                                              &handle_, nullptr))) {
            accessors_.Reset();
        }
    }
    CSourceAccessor(const CSourceAccessor&) = delete;
    CSourceAccessor& operator=(const CSourceAccessor&) = delete;
    ~CSourceAccessor() {
        if (accessors_) accessors_->ReleaseAccessor(handle_, nullptr);
    }

    /// False at the end. A row that cannot be read comes back as zeros.
    bool bReadNext(SourceRow& row) {
        ado::HROW handle = 0;
        ado::HROW* handles = &handle;
        uint64_t obtained = 0;
        if (!accessors_ || rowset_->GetNextRows(0, 0, 1, &obtained, &handles) != S_OK || obtained == 0) return false;
        row = {};
        if (FAILED(rowset_->GetData(handle, handle_, &row))) row = {};
        rowset_->ReleaseRows(1, &handle, nullptr, nullptr, nullptr);
        return true;
    }

private:
    ComPtr<ado::IRowset> rowset_;
    ComPtr<ado::IAccessor> accessors_;
    ado::HACCESSOR handle_ = 0;
};

ComPtr<ado::IRowset> pOpenSources() {
    CoInitialize(nullptr);
    ComPtr<ado::ISourcesRowset> enumerator;
    ComPtr<ado::IRowset> rowset;
    if (SUCCEEDED(CoCreateInstance(ado::CLSID_OLEDB_ENUMERATOR, nullptr, CLSCTX_INPROC_SERVER,
                                   IidOf<ado::ISourcesRowset>(), enumerator.pReceiveVoid()))) {
        enumerator->GetSourcesRowset(nullptr, IidOf<ado::IRowset>(), 0, nullptr,
                                     reinterpret_cast<IUnknown**>(rowset.pReceive()));
    }
    return rowset;
}

CWideString TextOf(const BoundText& text) { return CWideString(TextView(text.value, sizeof text.value)); }

/// Gives the Jet providers their file extension, and answers the preferred one that is listed; empty for none.
std::u16string_view MarkJetProviders(CProviderList& providers) {
    std::u16string_view preferred;
    for (const std::u16string_view jet : kJetProviders) {
        for (CProviderEntry& provider : providers) {
            if (!bEqualsAsciiNoCase(TrimLeftSpacesWide(TrimRightSpacesWide(provider.name)), jet)) continue;
            provider.fileExtension = u".mdb";
            if (preferred.empty()) preferred = jet;
        }
    }
    return preferred;
}

}  // namespace

CProviderList EnumerateProviders() {
    CProviderList providers;
    CSourceAccessor sources(pOpenSources());
    for (SourceRow row; sources.bReadNext(row);) {
        if (row.type.value == ado::DBSOURCETYPE_DATASOURCE)
            providers.nAdd({TextOf(row.name), TextOf(row.description), {}});
    }
    if (const CWideString jet = MarkJetProviders(providers); !jet.empty()) {
        for (const auto& format : kJetFormats)
            providers.nAdd(
                {jet + u";Extended Properties=" + format.properties + u';', format.description, format.fileExtension});
    }
    return providers;
}

CWideString FormatProviderList(const CProviderList& providers) {
    CWideString lines;
    for (const CProviderEntry& provider : providers) AppendCatalogueLine(lines, {provider.description, provider.name});
    return lines;
}

// Nothing here is shared between calls, so the library-wide lock is not needed.
Bool32 CDriverOledb::bListProviders(CTypedValue* list, IErrorState**) {
    return bAnswerLines(*list, FormatProviderList(EnumerateProviders()), nullptr);
}

}  // namespace korvan

// OLE DB's root enumerator.
#pragma once

#include "platform/ado/enumerator.h"
#include "standins/ado/com/object.h"

namespace korvan::adostandin {

/// Lists the providers that are registered, the earliest first, and then one source that is not a provider of data.
class CEnumeratorObject final : public CUnknownObject<ado::ISourcesRowset> {
public:
    CEnumeratorObject() : CUnknownObject("Enumerator") {}

    HRESULT GetSourcesRowset(IUnknown* outer, REFIID iid, ULONG propertySetCount, void* propertySets,
                             IUnknown** rowset) override;
};

}  // namespace korvan::adostandin

// The OLE DB providers installed on this machine, and the file formats that Jet opens besides its own.
#pragma once

#include "foundation/containers/dyn_array.h"
#include "foundation/text/wide_string.h"

namespace korvan {

struct CProviderEntry {
    /// What a connection gives as its provider.
    CWideString name;
    CWideString description;
    /// Of the data files, with its dot; may be empty.
    CWideString fileExtension;
};

using CProviderList = CDynArray<CProviderEntry>;

/// In the order of OLE DB's root enumerator. What cannot be read is left out, so the list may be empty.
CProviderList EnumerateProviders();

/// One line for each entry: its description, then its name.
CWideString FormatProviderList(const CProviderList& providers);

}  // namespace korvan

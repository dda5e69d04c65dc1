// The export that hands the host its driver object: the one place where the framework meets its OLE DB form.
#include "korvan/exports.h"
#include "oledb/driver_oledb.h"
#include "platform/win32.h"

namespace korvan {

// An earlier driver object is the host's to release.
KV_EXPORT IDriver* piQueryInterface() {
    try {
        CDriver* driver = new CDriverOledb;
        driver->AddRef();
        driver->BecomeCurrent();
        return driver;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace korvan

// OLE DB's root enumerator, which lists the installed providers as a rowset, in its 64-bit form.
#pragma once

#include <cstdint>

#include "platform/ado/constants.h"
#include "platform/ado/interface.h"

namespace korvan::ado {

constexpr GUID OleDbId(uint32_t number) {
    return {number, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
}

inline constexpr CLSID CLSID_OLEDB_ENUMERATOR = {
    0xC8B522D0, 0x5CF3, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};

using HACCESSOR = uint64_t;
using HCHAPTER = uint64_t;
using HROW = uint64_t;
/// A row's length part. It has 64 bits, while its status part has 32.
using DBLENGTH = uint64_t;
using DBSTATUS = uint32_t;

enum DBTYPEENUM : uint16_t { DBTYPE_BOOL = 11, DBTYPE_UI2 = 18, DBTYPE_UI4 = 19, DBTYPE_GUID = 72, DBTYPE_STR = 129 };
enum DBPARTENUM : uint32_t { DBPART_VALUE = 0x1, DBPART_LENGTH = 0x2, DBPART_STATUS = 0x4 };
enum DBACCESSORFLAGSENUM : uint32_t { DBACCESSOR_ROWDATA = 0x2 };
enum DBSTATUSENUM : uint32_t { DBSTATUS_S_OK = 0, DBSTATUS_S_ISNULL = 3, DBSTATUS_S_TRUNCATED = 4 };
enum DBSOURCETYPEENUM : uint32_t { DBSOURCETYPE_DATASOURCE = 1, DBSOURCETYPE_ENUMERATOR = 2 };

/// The ordinals of the enumerator's columns.
enum SourcesColumn : uint64_t {
    SOURCES_NAME = 1,
    SOURCES_PARSENAME,
    SOURCES_DESCRIPTION,
    SOURCES_TYPE,
    SOURCES_ISPARENT,
    SOURCES_CLSID,
};

/// Where the parts of one column go in the caller's row buffer.
struct DBBINDING {
    uint64_t iOrdinal;
    uint64_t obValue;
    uint64_t obLength;
    uint64_t obStatus;
    void* pTypeInfo;
    void* pObject;
    void* pBindExt;
    uint32_t dwPart;
    uint32_t dwMemOwner;
    uint32_t eParamIO;
    DBLENGTH cbMaxLen;
    uint32_t dwFlags;
    uint16_t wType;
    uint8_t bPrecision;
    uint8_t bScale;
};

struct ISourcesRowset : IUnknown {
    static constexpr IID kIid = OleDbId(0x0C733A1E);
    virtual HRESULT GetSourcesRowset(IUnknown* outer, REFIID iid, ULONG propertySetCount, void* propertySets,
                                     IUnknown** rowset) = 0;
};

struct IRowset : IUnknown {
    static constexpr IID kIid = OleDbId(0x0C733A7C);
    KV_RESERVED_SLOTS(AddRefRows)
    virtual HRESULT GetData(HROW row, HACCESSOR accessor, void* buffer) = 0;
    /// `*rows` points to the caller's array of `count` handles.
    virtual HRESULT GetNextRows(HCHAPTER chapter, int64_t skip, int64_t count, uint64_t* obtained, HROW** rows) = 0;
    virtual HRESULT ReleaseRows(uint64_t count, const HROW* rows, uint32_t* options, uint32_t* references,
                                uint32_t* statuses) = 0;
};

struct IAccessor : IUnknown {
    static constexpr IID kIid = OleDbId(0x0C733A8C);
    KV_RESERVED_SLOTS(AddRefAccessor)
    virtual HRESULT CreateAccessor(uint32_t flags, uint64_t count, const DBBINDING* bindings, DBLENGTH rowSize,
                                   HACCESSOR* accessor, uint32_t* statuses) = 0;
    KV_RESERVED_SLOTS(GetBindings)
    virtual HRESULT ReleaseAccessor(HACCESSOR accessor, uint32_t* references) = 0;
};

}  // namespace korvan::ado

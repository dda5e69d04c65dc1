// ADO's Connection, Command and Recordset, and the objects that they hand out. Counts and sizes have 64 bits, as the
// interface ids given here demand.
#pragma once

#include <cstdint>

#include "platform/ado/constants.h"
#include "platform/ado/interface.h"

namespace korvan::ado {

// Declares the binary layout through which the program calls ADO's objects: a virtual function's
// place in its struct selects the slot that is called, so moving, inserting or dropping one
// misdirects the calls after it. A command needs a connection, a text and its appended parameters
// before it runs; its rows come back as a _Recordset, whose Fields give the values of the current
// row. When a call fails, the connection's Errors lead to the details behind the HRESULT. Texts,
// objects and VARIANT contents received through pointers belong to the caller, who must free or
// release them.
inline constexpr CLSID CLSID_Command = AdoId(0x507);
inline constexpr CLSID CLSID_Connection = AdoId(0x514);
inline constexpr CLSID CLSID_Recordset = AdoId(0x535);

struct Error : IDispatch {
    static constexpr IID kIid = AdoId(0x500);
    virtual HRESULT get_Number(LONG* number) = 0;
    virtual HRESULT get_Source(BSTR* source) = 0;
    virtual HRESULT get_Description(BSTR* description) = 0;
    virtual HRESULT get_HelpFile(BSTR* file) = 0;
    virtual HRESULT get_HelpContext(LONG* context) = 0;
    virtual HRESULT get_SQLState(BSTR* state) = 0;
    virtual HRESULT get_NativeError(LONG* number) = 0;
};

// get_Item lands in slot 10, counted from 0: seven slots come from IDispatch, then get_Count,
// NewEnum and Refresh from _Collection.
struct Errors : _Collection {
    static constexpr IID kIid = AdoId(0x501);
    virtual HRESULT get_Item(VARIANT index, Error** error) = 0;
};

struct Field20 : IDispatch {
    static constexpr IID kIid = AdoId(0x54C);
    virtual HRESULT get_Properties(Properties** properties) = 0;
    // The length of the value in the current row, whereas get_DefinedSize gives the capacity of
    // the column.
    virtual HRESULT get_ActualSize(int64_t* bytes) = 0;
    virtual HRESULT get_Attributes(LONG* attributes) = 0;
    virtual HRESULT get_DefinedSize(int64_t* size) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Type(DataTypeEnum* type) = 0;
    virtual HRESULT get_Value(VARIANT* value) = 0;
    // A CVariant passed by value is sliced to a plain VARIANT: the callee sees a shallow copy, and
    // the caller's object still owns and clears the contents.
    virtual HRESULT put_Value(VARIANT value) = 0;
    virtual HRESULT get_Precision(BYTE* precision) = 0;
    virtual HRESULT get_NumericScale(BYTE* scale) = 0;
    virtual HRESULT AppendChunk(VARIANT data) = 0;
    virtual HRESULT GetChunk(LONG length, VARIANT* data) = 0;
};

struct Fields : _Collection {
    static constexpr IID kIid = AdoId(0x564);
    virtual HRESULT get_Item(VARIANT index, Field20** field) = 0;
};

struct _Recordset : IDispatch {
    static constexpr IID kIid = AdoId(0x556);
    KV_RESERVED_SLOTS(get_Properties)
    /// From 1, or a PositionEnum.
    virtual HRESULT get_AbsolutePosition(int64_t* position) = 0;
    // The names only label the slots; their number is what counts. These four fill slots 9 to 12,
    // so that get_BOF falls in slot 13.
    KV_RESERVED_SLOTS(put_AbsolutePosition, putref_ActiveConnection, put_ActiveConnection, get_ActiveConnection)
    virtual HRESULT get_BOF(VARIANT_BOOL* bof) = 0;
    virtual HRESULT get_Bookmark(VARIANT* bookmark) = 0;
    virtual HRESULT put_Bookmark(VARIANT bookmark) = 0;
    KV_RESERVED_SLOTS(get_CacheSize)
    virtual HRESULT put_CacheSize(LONG rows) = 0;
    // After Open this may differ from the type that was asked for, since a provider can substitute
    // one that it supports.
    virtual HRESULT get_CursorType(CursorTypeEnum* type) = 0;
    KV_RESERVED_SLOTS(put_CursorType)
    virtual HRESULT get_EOF(VARIANT_BOOL* eof) = 0;
    virtual HRESULT get_Fields(Fields** fields) = 0;
    virtual HRESULT get_LockType(LockTypeEnum* type) = 0;
    KV_RESERVED_SLOTS(put_LockType, get_MaxRecords)
    virtual HRESULT put_MaxRecords(int64_t rows) = 0;
    // Gives -1 when the cursor cannot tell the number of rows.
    virtual HRESULT get_RecordCount(int64_t* rows) = 0;
    KV_RESERVED_SLOTS(putref_Source, put_Source, get_Source)
    virtual HRESULT AddNew(VARIANT fields, VARIANT values) = 0;
    virtual HRESULT CancelUpdate() = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT Delete(AffectEnum affect) = 0;
    KV_RESERVED_SLOTS(GetRows)
    virtual HRESULT Move(int64_t rows, VARIANT start) = 0;
    virtual HRESULT MoveNext() = 0;
    virtual HRESULT MovePrevious() = 0;
    virtual HRESULT MoveFirst() = 0;
    virtual HRESULT MoveLast() = 0;
    // A call through the vtable has no default arguments. What is left out must still be passed:
    // CVariant::Missing() for a VARIANT, adOptionUnspecified for `options`.
    virtual HRESULT Open(VARIANT source, VARIANT connection, CursorTypeEnum cursor, LockTypeEnum lock,
                         LONG options) = 0;
    KV_RESERVED_SLOTS(Requery, xResync)
    virtual HRESULT Update(VARIANT fields, VARIANT values) = 0;
    KV_RESERVED_SLOTS(get_AbsolutePage, put_AbsolutePage, get_EditMode, get_Filter, put_Filter, get_PageCount,
                      get_PageSize, put_PageSize, get_Sort, put_Sort)
    virtual HRESULT get_Status(LONG* status) = 0;
    // Holds bits of ObjectStateEnum. adStateClosed is 0 and has no bit to test, so it takes a
    // comparison.
    virtual HRESULT get_State(LONG* state) = 0;
    KV_RESERVED_SLOTS(xClone, UpdateBatch, CancelBatch)
    virtual HRESULT get_CursorLocation(CursorLocationEnum* location) = 0;
    // Has to be called before Open, which builds the cursor at the location set by then.
    virtual HRESULT put_CursorLocation(CursorLocationEnum location) = 0;
    KV_RESERVED_SLOTS(NextRecordset)
    virtual HRESULT Supports(CursorOptionEnum options, VARIANT_BOOL* supported) = 0;
};

struct _Connection : IDispatch {
    static constexpr IID kIid = AdoId(0x550);
    KV_RESERVED_SLOTS(get_Properties, get_ConnectionString, put_ConnectionString, get_CommandTimeout)
    virtual HRESULT put_CommandTimeout(LONG seconds) = 0;
    KV_RESERVED_SLOTS(get_ConnectionTimeout)
    virtual HRESULT put_ConnectionTimeout(LONG seconds) = 0;
    KV_RESERVED_SLOTS(get_Version)
    virtual HRESULT Close() = 0;
    KV_RESERVED_SLOTS(Execute)
    virtual HRESULT BeginTrans(LONG* level) = 0;
    virtual HRESULT CommitTrans() = 0;
    virtual HRESULT RollbackTrans() = 0;
    // Works with the timeout and the mode that are set by then, so put_ConnectionTimeout and
    // put_Mode have to come first.
    virtual HRESULT Open(BSTR connectionString, BSTR user, BSTR password, LONG options) = 0;
    // One failed call may leave several entries here, one for each error that the provider
    // reported.
    virtual HRESULT get_Errors(Errors** errors) = 0;
    KV_RESERVED_SLOTS(get_DefaultDatabase, put_DefaultDatabase, get_IsolationLevel, put_IsolationLevel, get_Attributes,
                      put_Attributes, get_CursorLocation, put_CursorLocation, get_Mode)
    virtual HRESULT put_Mode(ConnectModeEnum mode) = 0;
    KV_RESERVED_SLOTS(get_Provider, put_Provider, get_State)
    virtual HRESULT OpenSchema(SchemaEnum schema, VARIANT restrictions, VARIANT schemaId, _Recordset** rows) = 0;
};

// CreateParameter takes a size but no precision, so a precision has to be set here, through
// put_Precision.
struct _Parameter : IDispatch {
    static constexpr IID kIid = AdoId(0x50C);
    KV_RESERVED_SLOTS(get_Properties, get_Name, put_Name)
    virtual HRESULT get_Value(VARIANT* value) = 0;
    virtual HRESULT put_Value(VARIANT value) = 0;
    virtual HRESULT get_Type(DataTypeEnum* type) = 0;
    KV_RESERVED_SLOTS(put_Type, put_Direction, get_Direction)
    virtual HRESULT put_Precision(BYTE precision) = 0;
};

struct Parameters : _Collection {
    static constexpr IID kIid = AdoId(0x50D);
    // Takes a _Parameter without a cast, as that derives from IDispatch. Append and Delete precede
    // get_Item in this collection, which puts get_Item in slot 12 instead of 10.
    virtual HRESULT Append(IDispatch* parameter) = 0;
    KV_RESERVED_SLOTS(Delete)
    virtual HRESULT get_Item(VARIANT index, _Parameter** parameter) = 0;
};

struct _Command : IDispatch {
    // Spelled out in full because its later fields are not the ones that AdoId fills in.
    static constexpr IID kIid = {0xB08400BD, 0xF9D1, 0x4D02, {0xB8, 0x56, 0x71, 0xD5, 0xDB, 0xA1, 0x23, 0xE9}};
    KV_RESERVED_SLOTS(get_Properties, get_ActiveConnection)
    virtual HRESULT putref_ActiveConnection(_Connection* connection) = 0;
    KV_RESERVED_SLOTS(put_ActiveConnection)
    virtual HRESULT get_CommandText(BSTR* text) = 0;
    virtual HRESULT put_CommandText(BSTR text) = 0;
    KV_RESERVED_SLOTS(get_CommandTimeout, put_CommandTimeout, get_Prepared)
    virtual HRESULT put_Prepared(VARIANT_BOOL prepared) = 0;
    virtual HRESULT Execute(VARIANT* recordsAffected, VARIANT* parameters, LONG options, _Recordset** rows) = 0;
    // Makes the parameter without adding it to the command. It takes part in Execute only after
    // Parameters::Append.
    virtual HRESULT CreateParameter(BSTR name, DataTypeEnum type, ParameterDirectionEnum direction, int64_t size,
                                    VARIANT value, _Parameter** parameter) = 0;
    virtual HRESULT get_Parameters(Parameters** parameters) = 0;
    virtual HRESULT put_CommandType(CommandTypeEnum type) = 0;
    KV_RESERVED_SLOTS(get_CommandType, get_Name, put_Name, get_State, Cancel, putref_CommandStream, get_CommandStream,
                      put_Dialect, get_Dialect)
    virtual HRESULT put_NamedParameters(VARIANT_BOOL named) = 0;
};

}  // namespace korvan::ado

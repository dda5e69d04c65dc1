// The enumerations and result codes of ADO and ADOX, with their published values.
#pragma once

#include <cstdint>

#include "platform/com.h"

namespace korvan::ado {

// Gives the numbers that pass through the ADO and ADOX interfaces, and two helpers that turn ADO's
// error numbers into results and recognize them there. Some enumerations are bit masks and others
// plain sequences, so a test with & suits only the former. Their fixed 32-bit base gives them the
// size that the interfaces pass. Results come from two sources, ADO itself and the OLE DB provider
// below it, and a caller has to tell both kinds apart.
enum DataTypeEnum : int32_t {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adIDispatch = 9,
    adError = 10,
    adBoolean = 11,
    adVariant = 12,
    adIUnknown = 13,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adFileTime = 64,
    adGUID = 72,
    // Up to adGUID the values equal those of VARTYPE. From here on they describe how a database
    // stores data, so they cannot be used as the type of a VARIANT.
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adUserDefined = 132,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adChapter = 136,
    adPropVariant = 138,
    adVarNumeric = 139,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
    // A flag to combine with an element type: adArray | adUnsignedTinyInt is 0x2011, the same
    // number as VT_ARRAY | VT_UI1.
    adArray = 0x2000,
};

// The modes combine as bits: adModeReadWrite is adModeRead | adModeWrite, 1 | 2 = 3.
enum ConnectModeEnum : int32_t { adModeUnknown = 0, adModeRead = 1, adModeWrite = 2, adModeReadWrite = 3 };
enum ObjectStateEnum : int32_t { adStateClosed = 0, adStateOpen = 1, adStateConnecting = 2 };
enum SchemaEnum : int32_t { adSchemaProviderTypes = 22, adSchemaDBInfoLiterals = 31 };
enum CommandTypeEnum : int32_t { adCmdUnspecified = -1, adCmdText = 1, adCmdUnknown = 8 };
enum ParameterDirectionEnum : int32_t { adParamInput = 1 };
enum CursorLocationEnum : int32_t { adUseNone = 1, adUseServer = 2, adUseClient = 3 };
enum AffectEnum : int32_t { adAffectCurrent = 1 };
// These are negative, so they cannot be mistaken for a position, which counts from 1.
enum PositionEnum : int32_t { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
// Bits that may occur together, except adRecOK: it is 0, so it must be compared for equality.
enum RecordStatusEnum : int32_t {
    adRecOK = 0,
    adRecNew = 0x1,
    adRecModified = 0x2,
    adRecDeleted = 0x4,
    adRecUnmodified = 0x8,
    adRecDBDeleted = 0x40000,
};

/// For the options of Connection.Open, Command.Execute and Recordset.Open.
inline constexpr int32_t adOptionUnspecified = -1;

enum CursorTypeEnum : int32_t {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum : int32_t {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

// Masks for _Recordset::Supports. adAddNew, adDelete and adUpdate share the bit 0x1000000, so a
// nonzero & does not prove one of them: adDelete & adAddNew is 0x1000000. Compare the result with
// the whole mask.
enum CursorOptionEnum : int32_t {
    adHoldRecords = 0x100,
    adMovePrevious = 0x200,
    adBookmark = 0x2000,
    adApproxPosition = 0x4000,
    adUpdateBatch = 0x10000,
    adResync = 0x20000,
    adNotify = 0x40000,
    adFind = 0x80000,
    adSeek = 0x400000,
    adIndex = 0x800000,
    adAddNew = 0x1000400,
    adDelete = 0x1000800,
    adUpdate = 0x1008000,
};

enum FieldAttributeEnum : int32_t {
    // Has all bits set, so it must be ruled out before a single attribute is tested.
    adFldUnspecified = -1,
    adFldUpdatable = 0x4,
    adFldUnknownUpdatable = 0x8,
    adFldFixed = 0x10,
    // Tells that the field accepts a null, whereas adFldMayBeNull tells that a null may be read
    // from it.
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80,
};

/// Bits of an ADOX column's attributes. They are not those of a field.
enum ColumnAttributesEnum : int32_t { adColFixed = 1, adColNullable = 2 };
// A sequence, not bits: adKeyUnique is 3 but does not mean a primary and a foreign key together.
enum KeyTypeEnum : int32_t { adKeyPrimary = 1, adKeyForeign = 2, adKeyUnique = 3 };
enum RuleEnum : int32_t { adRINone = 0, adRICascade = 1, adRISetNull = 2, adRISetDefault = 3 };
enum ObjectTypeEnum : int32_t { adPermObjTable = 1, adPermObjView = 5 };

/// The "Literal" column of the schema adSchemaDBInfoLiterals.
enum DBLITERALENUM : int32_t {
    DBLITERAL_ESCAPE_PERCENT = 9,
    DBLITERAL_ESCAPE_UNDERSCORE = 10,
    DBLITERAL_LIKE_PERCENT = 12,
    DBLITERAL_LIKE_UNDERSCORE = 13,
    DBLITERAL_QUOTE = 15,
    // Closes a quoted name where DBLITERAL_QUOTE opens it; the two differ for a provider that
    // quotes with brackets.
    DBLITERAL_QUOTE_SUFFIX = 28,
    DBLITERAL_ESCAPE_PERCENT_SUFFIX = 29,
    DBLITERAL_ESCAPE_UNDERSCORE_SUFFIX = 30,
};

/// ADO's own error numbers.
enum ErrorValueEnum : int32_t {
    adErrInvalidArgument = 3001,
    adErrNoCurrentRecord = 3021,
    adErrIllegalOperation = 3219,
    adErrInTransaction = 3246,
    adErrFeatureNotAvailable = 3251,
    adErrItemNotFound = 3265,
    adErrObjectInCollection = 3367,
    adErrObjectNotSet = 3420,
    adErrDataConversion = 3421,
    adErrObjectClosed = 3704,
    adErrObjectOpen = 3705,
    adErrProviderNotFound = 3706,
    adErrInvalidParamInfo = 3708,
    adErrInvalidConnection = 3709,
};

/// The result with which a call reports `error`.
constexpr HRESULT ResultOf(ErrorValueEnum error) {
    // Works unsigned and casts last, as the result exceeds INT32_MAX. For adErrObjectClosed, 3704
    // is 0xE78, which gives 0x800A0E78.
    return static_cast<HRESULT>(0x800A0000u | static_cast<uint32_t>(error));
}

/// Whether `result` stands for `error`, as the bare number or under any facility.
constexpr bool bIsError(HRESULT result, ErrorValueEnum error) { return (result & 0xFFFF) == error; }

// Results of OLE DB providers, which ADO hands on. The toolchain spells these as macros: DB_E_NOTABLE and so on.
inline constexpr HRESULT kDbEndOfRowset = 0x00040EC6;
// From here on the codes are negative as an HRESULT and count as failures, while kDbEndOfRowset is
// positive and passes a success test, so it needs its own comparison. bIsError ignores the
// facility, yet confuses none of these with an ADO error: their low halves run from 3584 to 3671,
// where ErrorValueEnum has no value.
inline constexpr HRESULT kDbBadAccessorHandle = static_cast<HRESULT>(0x80040E00);
inline constexpr HRESULT kDbBadRowHandle = static_cast<HRESULT>(0x80040E04);
inline constexpr HRESULT kDbCannotConvertValue = static_cast<HRESULT>(0x80040E07);
inline constexpr HRESULT kDbBadBindInfo = static_cast<HRESULT>(0x80040E08);
inline constexpr HRESULT kDbPermissionDenied = static_cast<HRESULT>(0x80040E09);
inline constexpr HRESULT kDbBadBookmark = static_cast<HRESULT>(0x80040E0E);
inline constexpr HRESULT kDbParameterNotOptional = static_cast<HRESULT>(0x80040E10);
inline constexpr HRESULT kDbBadColumnId = static_cast<HRESULT>(0x80040E11);
inline constexpr HRESULT kDbErrorsInCommand = static_cast<HRESULT>(0x80040E14);
// Says only that something failed; the cause has to be looked up in the connection's Errors.
inline constexpr HRESULT kDbErrorsOccurred = static_cast<HRESULT>(0x80040E21);
inline constexpr HRESULT kDbDeletedRow = static_cast<HRESULT>(0x80040E23);
inline constexpr HRESULT kDbIntegrityViolation = static_cast<HRESULT>(0x80040E2F);
inline constexpr HRESULT kDbBadTypeName = static_cast<HRESULT>(0x80040E30);
inline constexpr HRESULT kDbAbortLimitReached = static_cast<HRESULT>(0x80040E31);
inline constexpr HRESULT kDbNoTable = static_cast<HRESULT>(0x80040E37);
inline constexpr HRESULT kDbConcurrencyViolation = static_cast<HRESULT>(0x80040E38);
inline constexpr HRESULT kDbBadPrecision = static_cast<HRESULT>(0x80040E3A);
inline constexpr HRESULT kDbBadType = static_cast<HRESULT>(0x80040E3D);
inline constexpr HRESULT kDbDuplicateTableId = static_cast<HRESULT>(0x80040E3F);
inline constexpr HRESULT kDbAuthenticationFailed = static_cast<HRESULT>(0x80040E4D);
inline constexpr HRESULT kDbDataOverflow = static_cast<HRESULT>(0x80040E57);

}  // namespace korvan::ado

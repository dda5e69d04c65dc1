// The errors that the driver raises, and the places that raise them.
#pragma once

#include <cstdint>

namespace korvan {

/// The host's programs test these numbers. The comment lists the inserts of the error's message.
enum class ErrorId : uint32_t {
    None = 0,
    DescriptionWithoutColumns = 1,
    StatementWithoutQuery = 2,  ///< table, item
    KeyNotRead = 5,             ///< key
    UnknownKey = 6,             ///< key
    NoCurrentRecord = 7,        ///< table, key
    NotSupported = 8,           ///< table (optional)
    UnknownTransaction = 9,     ///< transaction
    InnerTransactionOpen = 10,  ///< transaction, inner transaction
    InvalidPosition = 11,       ///< table
    OutOfMemory = 12,
    RecordNotFound = 13,
    ConnectionNotOpen = 14,            ///< connection
    CannotOpen = 15,                   ///< table or path, system text (optional)
    IncompatibleModules = 16,          ///< module that is too old, the other module
    NoBrowseKey = 17,                  ///< table
    RecordNumberNotSupported = 18,     ///< table
    TableNotOpen = 19,                 ///< table
    DescriptionMismatch = 20,          ///< table, missing column
    UnexpectedConversionFailure = 23,  ///< access name ("OLE DB")
    UnknownColumn = 26,                ///< table, column
    NoTransaction = 29,
    TableMissing = 30,           ///< table
    CircularReference = 32,      ///< column
    FilterOnReadOnlyQuery = 35,  ///< table, key
    SubqueryNotSupported = 41,   ///< table
    InvalidValue = 43,
    ExpressionNotSupported = 48,  ///< access name ("OLE DB")
    ColumnIndexOutOfRange = 50,   ///< index, column count
    TypeConversion = 53,          ///< value type, column type, value as text
    CacheIncomplete = 55,         ///< table
    NoMaximumValue = 59,          ///< table, column
    TextOutsideCodePage = 77,
    CannotLockRecord = 82,     ///< table, key
    CannotReadForUpdate = 83,  ///< table, key
    TransactionRequestNotSupported = 84,
    ColumnTypeNotSupported = 85,  ///< access name ("OLE DB"; optional)

    // Data access.
    DuplicateKey = 170104,        ///< table, key
    NoSuitableCursor = 170105,    ///< provider
    ValueConversion = 170106,     ///< table, column, value as text
    KeyNotComposite = 170112,     ///< table, column
    CountOutOfRange = 170116,     ///< count, limit, recordset
    InvalidDateTime = 170119,     ///< value as text
    RecordCountUnknown = 170123,  ///< recordset
    ConnectionOpen = 170124,      ///< data source, provider
    ConnectionClose = 170125,     ///< data source
    PropertyRead = 170126,        ///< data source, recordset, table or column
    TableChange = 170127,         ///< table
    DatabaseCreate = 170128,      ///< data source
    RecordsetOpen = 170129,
    RecordsetClose = 170130,
    RecordsetCount = 170131,     ///< recordset
    RecordsetAdd = 170132,       ///< recordset
    RecordsetDelete = 170133,    ///< recordset
    BookmarkRead = 170134,       ///< recordset
    BookmarkWrite = 170135,      ///< recordset
    FieldWrite = 170137,         ///< table, column, ADO type name, value as text
    FieldRead = 170138,          ///< table, column, ADO type name
    FieldChunkRead = 170141,     ///< table, column
    FieldFileTransfer = 170142,  ///< table, column
    CommandCreate = 170144,      ///< source number, site
    RecordsetMove = 170145,      ///< recordset
    RecordsetUpdate = 170147,
    IndexAppend = 170150,           ///< table
    ColumnAppend = 170151,          ///< table, column
    IndexColumnAppend = 170152,     ///< table
    UnexpectedFailure = 170153,     ///< provider
    ColumnTypeRefused = 170155,     ///< table, column
    CatalogTableMissing = 170156,   ///< table
    IndexColumnUnknown = 170157,    ///< index number, table, column
    Integrity = 170158,             ///< table
    IntegrityOnUpdate = 170159,     ///< table
    IntegrityOnDelete = 170160,     ///< table
    IntegrityOnAdd = 170161,        ///< table
    TransactionBegin = 170163,      ///< data source
    TransactionCommit = 170164,     ///< data source
    TransactionRollback = 170165,   ///< data source
    RequiredValueMissing = 170166,  ///< table, item
    NoTableForRowset = 170167,      ///< connection
    CommandExecute = 170179,
    RecordsetStatus = 170185,  ///< recordset
    TypeListRead = 170187,
    RecordsetNotOpen = 170189,
    BookmarksNotSupported = 170190,
    AutoIdOptionOnSqlServer = 170191,
    AutoIdOptionOnAccess = 170192,
    TableStructureRead = 170193,
    UnknownAdoType = 170221,    ///< ADO type
    LockWouldCommit = 170232,   ///< what follows LOCK TABLE
    RowsNotLocked = 170233,     ///< table
    DdlInTransaction = 170234,  ///< table
    StatementWouldCommit = 170235,

    // The runtime that loaded the driver.
    RuntimeServiceMissing = 170242,   ///< service number
    RuntimeFunctionMissing = 170243,  ///< function name
};

/// The unit that raised an error: the first number of the position line.
enum class ErrorSource : uint32_t {
    Connection = 1,
    TransactionChain = 2,
    Table = 3,
    Statement = 4,
    Driver = 5,
    EntryPoints = 6,
    HostValue = 7,
    TableDesc = 8,
    Query = 10,
    RecordLayout = 11,
    ValueConverter = 12,
    TableStructure = 14,
    ValueTransfer = 17,
    ResultCursor = 50,
    SqlConnection = 51,
    AdoxTypes = 104,
    AdoConnection = 105,
    AdoxCatalog = 106,
    AdoxTable = 107,
    AdoxView = 108,
    AdoxColumn = 109,
    AdoCommand = 110,
    AdoRecordset = 111,
    RecordsetCursor = 112,
    AdoField = 113,
    StatementOledb = 115,
    AdoxIndex = 116,
    TableDescOledb = 117,
    AdoTypeMapping = 119,
    ConnectionOledb = 120,
    ValueConverterOledb = 122,
    DriverOledb = 124,
};

/// Where an error was raised. Both numbers are fixed for the place, so that a user's report leads to it.
struct ErrorPosition {
    ErrorSource source;
    uint32_t site;
};

}  // namespace korvan

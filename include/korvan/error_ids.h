// The ids of the errors that the driver hands to a host: what IErrorState::nGetErrorCode answers.
//
// Most failures have ErrorKind::General, so a host tells them apart by these ids, which never change. After the
// meaning, a comment lists the inserts of the error's message, in their order. An id that is missing here is reserved:
// the driver never raises it.
#pragma once

#include <cstdint>

namespace korvan {

enum class ErrorId : uint32_t {
    None = 0,                          ///< no error: the state is clear
    DescriptionWithoutColumns = 1,     ///< a table description has no column
    StatementWithoutQuery = 2,         ///< a statement has no query to run; table, item
    KeyNotRead = 5,                    ///< next or previous on a key that nothing has been read on; key
    UnknownKey = 6,                    ///< the key is no item of the table; key
    NoCurrentRecord = 7,               ///< the operation needs a current record, and there is none; table, key
    NotSupported = 8,                  ///< the operation is not offered over this access; table (optional)
    UnknownTransaction = 9,            ///< no transaction of that name is in progress; transaction
    InnerTransactionOpen = 10,         ///< a commit while an inner transaction is open; transaction, inner transaction
    InvalidPosition = 11,              ///< a saved position that is unknown or no longer valid; table
    OutOfMemory = 12,                  ///< memory ran out
    RecordNotFound = 13,               ///< the current record can no longer be found: changed or deleted elsewhere
    ConnectionNotOpen = 14,            ///< the connection is not open; connection
    CannotOpen = 15,                   ///< a table or file cannot be opened; table or path, system text (optional)
    IncompatibleModules = 16,          ///< the host's and the driver's versions do not fit; older module, other module
    NoBrowseKey = 17,                  ///< the table has no key to browse on; table
    RecordNumberNotSupported = 18,     ///< a record number other than 0, the current record; table
    TableNotOpen = 19,                 ///< the handle names no open table; table
    DescriptionMismatch = 20,          ///< the table in the data source lacks a declared column; table, column
    UnexpectedConversionFailure = 23,  ///< a conversion of a value failed unexpectedly; access name ("OLE DB")
    UnknownColumn = 26,                ///< the table has no column of that name; table, column
    NoTransaction = 29,                ///< a commit or rollback without a transaction in progress
    TableMissing = 30,                 ///< the table does not exist in the data source; table
    CircularReference = 32,            ///< a computed column refers to itself; column
    FilterOnReadOnlyQuery = 35,        ///< a filter on a read-only query; table, key
    SubqueryNotSupported = 41,         ///< a search or sort would need a subquery that is not allowed; table
    InvalidValue = 43,                 ///< a value, or an SQL parameter's marker, that is not valid
    ExpressionNotSupported = 48,       ///< the query uses a construct that this access lacks; access name ("OLE DB")
    ColumnIndexOutOfRange = 50,        ///< a result column number beyond the result's columns; index, column count
    TypeConversion = 53,               ///< a value cannot become the column's type; value type, column type, value
    CacheIncomplete = 55,              ///< not every record of the table could be loaded into the cache; table
    NoMaximumValue = 59,               ///< the highest value of a column could not be read; table, column
    TextOutsideCodePage = 77,          ///< the SQL text holds characters that the connection's code page lacks
    CannotLockRecord = 82,             ///< the current record cannot be locked; table, key
    CannotReadForUpdate = 83,          ///< a read for writing cannot lock what it reads; table, key
    TransactionRequestNotSupported = 84,  ///< a transaction request that this access does not offer
    ColumnTypeNotSupported = 85,          ///< an item's type that this access does not offer; access name (optional)

    // Data access.
    DuplicateKey = 170104,         ///< a write would duplicate a value of a unique key; table, key
    NoSuitableCursor = 170105,     ///< the provider offers no cursor that can do what is asked; provider
    ValueConversion = 170106,      ///< a column's value cannot be converted; table, column, value
    KeyNotComposite = 170112,      ///< an item with components that is not a composite key; table, column
    CountOutOfRange = 170116,      ///< a count beyond its limit; count, limit, recordset
    InvalidDateTime = 170119,      ///< a text that is no valid date or time; value
    RecordCountUnknown = 170123,   ///< the provider cannot count the records; recordset
    ConnectionOpen = 170124,       ///< the data source cannot be opened; data source, provider
    ConnectionClose = 170125,      ///< the connection cannot be closed; data source
    PropertyRead = 170126,         ///< the provider does not answer a property; data source, recordset, table or column
    TableChange = 170127,          ///< a table cannot be created, changed or dropped; table
    DatabaseCreate = 170128,       ///< the database cannot be created; data source
    RecordsetOpen = 170129,        ///< a table or query cannot be opened
    RecordsetClose = 170130,       ///< a table or query cannot be closed
    RecordsetCount = 170131,       ///< the records cannot be counted; recordset
    RecordsetAdd = 170132,         ///< the record cannot be added; recordset
    RecordsetDelete = 170133,      ///< the record cannot be deleted; recordset
    BookmarkRead = 170134,         ///< the current position cannot be read; recordset
    BookmarkWrite = 170135,        ///< a position cannot be restored; recordset
    FieldWrite = 170137,           ///< a value cannot be written to a column; table, column, ADO type, value
    FieldRead = 170138,            ///< a column cannot be read; table, column, ADO type
    FieldChunkRead = 170141,       ///< a long value cannot be read; table, column
    FieldFileTransfer = 170142,    ///< a memo's transfer to or from a file failed; table, column
    CommandCreate = 170144,        ///< an ADO command cannot be made; source number, site
    RecordsetMove = 170145,        ///< moving through the records failed; recordset
    RecordsetUpdate = 170147,      ///< the record cannot be written
    IndexAppend = 170150,          ///< an index cannot be added; table
    ColumnAppend = 170151,         ///< a column cannot be added; table, column
    IndexColumnAppend = 170152,    ///< a column cannot be added to an index; table
    UnexpectedFailure = 170153,    ///< the provider failed unexpectedly; provider
    ColumnTypeRefused = 170155,    ///< the provider refuses a column's type; table, column
    CatalogTableMissing = 170156,  ///< the table is not in the database's catalogue; table
    IndexColumnUnknown = 170157,   ///< an index names an unknown column; index number, table, column
    Integrity = 170158,            ///< an integrity constraint would be broken; table
    IntegrityOnUpdate = 170159,    ///< a modify would break an integrity constraint; table
    IntegrityOnDelete = 170160,    ///< a delete would break an integrity constraint; table
    IntegrityOnAdd = 170161,       ///< an add would break an integrity constraint; table
    TransactionBegin = 170163,     ///< a transaction cannot be started; data source
    TransactionCommit = 170164,    ///< a transaction cannot be committed; data source
    TransactionRollback = 170165,  ///< a transaction cannot be rolled back; data source
    RequiredValueMissing = 170166,     ///< an item that must have a value has none; table, item
    NoTableForRowset = 170167,         ///< no table was found on the connection; connection
    CommandExecute = 170179,           ///< an SQL statement cannot be run
    RecordsetStatus = 170185,          ///< the status of the current record cannot be read; recordset
    TypeListRead = 170187,             ///< the provider's list of data types cannot be read
    RecordsetNotOpen = 170189,         ///< the table or query has no open result
    BookmarksNotSupported = 170190,    ///< the operation needs bookmarks, which the provider's cursor lacks
    AutoIdOptionOnSqlServer = 170191,  ///< SQL Server does not let an automatic identifier be set or forced
    AutoIdOptionOnAccess = 170192,     ///< Access does not let an automatic identifier be changed
    TableStructureRead = 170193,       ///< a table's structure cannot be read from the catalogue
    UnknownAdoType = 170221,           ///< a column of an ADO type that the driver does not know; ADO type
    LockWouldCommit = 170232,          ///< a table lock that would commit the transaction; what follows LOCK TABLE
    RowsNotLocked = 170233,            ///< the rows read for writing cannot be locked; table
    DdlInTransaction = 170234,         ///< a create or drop in a transaction that it would commit; table
    StatementWouldCommit = 170235,     ///< an SQL statement that would commit the open transaction

    // The runtime that loaded the driver.
    RuntimeServiceMissing = 170242,   ///< the runtime lent no service that the driver needs; service number
    RuntimeFunctionMissing = 170243,  ///< the runtime exports no function that the driver needs; function name
};

}  // namespace korvan

// The messages that the driver asks for by number. Those that only belong to an ErrorId are not named.
#pragma once

#include <cstdint>

namespace korvan {

/// The comment lists the message's inserts.
enum class MessageId : uint32_t {
    None = 0xFFFFFFFF,
    UnexpectedResult = 1041,  ///< HRESULT
    ColumnSize = 2053,        ///< column, size
    ColumnType = 2054,        ///< column, type
    ComInitialization = 2060,
    UpdateResult = 2063,         ///< HRESULT
    IntegrityResult = 2064,      ///< HRESULT
    MoveDirection = 2068,        ///< "FIRST", "LAST", "NEXT" or "PREVIOUS"
    MoveCount = 2069,            ///< count
    CursorSettings = 2072,       ///< location, cursor type, lock type
    SupportsOption = 2073,       ///< option
    RecordsetStateQuery = 2074,  ///< SQL text
    IndexName = 2077,            ///< index
    ColumnTypeDetail = 2200,     ///< table, column, item type, ADO type
    MaxRecords = 2238,           ///< count
    CacheSize = 2256,            ///< size
    ChunkType = 2440,            ///< expected size, VARIANT type received, VARIANT type expected
    ChunkSize = 2441,            ///< expected size, elements received, limit
    DataAccessMissing = 2567,
    DataAccessTooOld = 2568,   ///< version
    DataAccessVersion = 2569,  ///< version
    ListTablesFailed = 2651,
    ListSystemTablesFailed = 2652,
    ListViewsFailed = 2653,
    CatalogCreationFailed = 2663,  ///< table
    SqlCreationFailed = 2664,      ///< table
    TryingSqlCreation = 2665,      ///< table
    ParametersRefused = 3009,
    OpenAfterCatalogCreationFailed = 3039,  ///< table
    OpenAfterSqlCreationFailed = 3040,      ///< table
    CatalogDropFailed = 3041,               ///< table
    SqlDropFailed = 3042,                   ///< table
    KeyQueryFailed = 3062,                  ///< table, SQL text
    CommitRolledBack = 9701,
    RowsNotLocked = 9704,  ///< table
    OutOfMemory = 25193,
    QueryText = 25601,
    CacheIncomplete = 25667,  ///< table
    CannotOpen = 28541,       ///< table or path, system text (optional)
    NextValueFailed = 28576,  ///< table, column
    ExecutionFailed = 28588,  ///< data source, database, user
    RecordContent = 28591,

    // Files. Each takes the path.
    FileFlush = 28001,
    FileOpenOrCreate = 28002,
    FileRead = 28003,
    FileSetEnd = 28004,
    FileSeek = 28005,
    FileWrite = 28008,
    FileOpen = 28139,
    FileCreate = 28140,
    FileLock = 28145,    ///< path, offset, length
    FileUnlock = 28146,  ///< path, offset, length

    // Labels of the diagnostic texts.
    LabelQueryText = 25676,
    LabelParameterCount = 25679,
    LabelParameter = 25678,
    LabelHostType = 25675,
    LabelAdoType = 25680,
    LabelValue = 25670,
    LabelValueNotText = 25674,
    LabelParameterBinding = 25810,
    LabelConnectionParameters = 25843,
    LabelDataSource = 25846,
    LabelProvider = 25849,
    LabelUser = 25847,
    LabelDatabase = 25848,
    LabelConnectionTimeout = 25834,
    LabelCommandTimeout = 25835,
    LabelLockTimeout = 25836,
    LabelCursorLocation = 25837,
    LabelUnicode = 25838,
    LabelLockTag = 25839,
    LabelLockMode = 25840,
    LabelDateFormat = 25841,
    LabelCharset = 25842,
    LabelHostCodePage = 25844,
    LabelConnectionCodePage = 25845,
    LabelNativeLibrary = 25869,

    // The lines of an error's full text.
    ReportContext = 28844,
    ReportContextLine = 28845,  ///< name, detail, line
    ReportContextName = 25770,  ///< name, detail
    ReportContextText = 28846,  ///< text, number
    ReportMessage = 28857,
    ReportNoMessage = 28858,
    ReportCode = 28851,  ///< code
    ReportStateClear = 28847,
    ReportStateRecoverable = 28848,
    ReportStateFatal = 28849,
    ReportStateException = 25311,
    ReportStateOther = 28850,  ///< state
    ReportExtraCode = 28852,   ///< code
    ReportSystemCode = 28853,  ///< code
    ReportNoSystemCode = 28854,
    ReportSystemText = 28855,
    ReportNoSystemText = 28856,
    ReportModule = 28842,  ///< file, version
    ReportNoModule = 28843,
    ReportInfo = 28859,
    ReportNoInfo = 28860,
    ReportItems = 28861,
    ReportNoItems = 28862,
    ReportSubError = 28865,  ///< number
};

}  // namespace korvan

// The binary interface, pinned: a host that is already compiled calls by slot number and reads by offset, so nothing
// here may move. Both sides of the other tests are compiled from the same headers, and would not notice.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>

#include "foundation/errors/error_table.h"
#include "foundation/text/host_string.h"
#include "korvan/connection_description.h"
#include "korvan/descriptions.h"
#include "korvan/driver.h"
#include "korvan/entry_points.h"
#include "korvan/error.h"
#include "korvan/error_ids.h"
#include "korvan/exports.h"
#include "korvan/handle.h"
#include "korvan/record_buffer.h"
#include "korvan/services.h"
#include "korvan/sql_connection.h"
#include "korvan/typed_value.h"

namespace korvan {
namespace {

/// A pointer to a virtual member holds its offset in the table, plus one. On ARM the one is kept elsewhere.
template <class Member>
size_t SlotOf(Member member) {
    struct MemberPointer {
        size_t offset, adjustment;
    };
    return std::bit_cast<MemberPointer>(member).offset / sizeof(void*);
}

/// The members stand in consecutive slots.
template <class... Members>
void ExpectSlotsFrom(size_t slot, Members... members) {
    for (const size_t actual : {SlotOf(members)...}) EXPECT_EQ(actual, slot++);
}

TEST(Slots, OfTheCommonHeader) {
    using I = IVersioned;
    ExpectSlotsFrom(0, &I::nGetInterfaceVersion, &I::nGetInterfaceKind, &I::nReserved2, &I::nReserved3, &I::Reserved4);
}

TEST(Slots, OfDriver) {
    using I = IDriver;
    ExpectSlotsFrom(5, &I::AddRef, &I::nRelease, &I::pGetSqlConnectionRef, &I::bConnect, &I::bDisconnect);
    ExpectSlotsFrom(10, &I::bNotSupported, &I::bSetTableOptionEverywhere, &I::pGetEntryPointsForHost,
                    &I::bListObjectsForHost, &I::pDescribeTableForHost, &I::bCloseContext, &I::bBeginTransaction,
                    &I::bCommitTransaction, &I::bRollbackTransaction, &I::bLockTables);
    ExpectSlotsFrom(20, &I::bUnlockTables, &I::bGetTypeCatalogue, &I::bOpenTableRows, &I::bListProviders,
                    &I::bTableExistsForHost, &I::bGetTableStructureTextForHost, &I::bAnswerEmptyText, &I::bNoOperation,
                    &I::bKeepHostValues, &I::bTableOperationNotSupported);
    ExpectSlotsFrom(30, &I::bSetContextSqlName, &I::bCloseContextTable);
    ExpectSlotsFrom(33, &I::bKeepHostValue, &I::bDropTable, &I::bListTableNamesForHost, &I::bExecuteQueryInContext,
                    &I::bOpenConnection, &I::bIsConnectionOpen, &I::Destroy);
}

TEST(Slots, OfAccessEntryPoints) {
    using I = IAccessEntryPoints;
    ExpectSlotsFrom(5, &I::AddRef, &I::nRelease, &I::bIsOpen, &I::pGetHostInterface, &I::bAnswerYes);
    ExpectSlotsFrom(11, &I::bRegisterTable, &I::bOpenOrCreate, &I::bCreateAndOpen, &I::bOpenExisting,
                    &I::bSetTableOptionByName, &I::bClose, &I::bAddRecord, &I::bWriteRecord, &I::bUnsupportedA);
    ExpectSlotsFrom(20, &I::bDeleteRecord, &I::bModifyRecord, &I::bSearchOnKeyAlias, &I::bUnsupportedB,
                    &I::bRereadRecord, &I::bReadOnKey, &I::bReadOnKeyDirect, &I::bUnsupportedC, &I::bNoAction,
                    &I::bUnsupportedD);
    ExpectSlotsFrom(30, &I::bUnsupportedE, &I::bGetOutFlag, &I::bGetFoundFlags, &I::bSetCacheMode, &I::nGetTableInfo,
                    &I::bGetRecordState, &I::bSetFilter, &I::bSetQueryFilter, &I::bReactivateFilter,
                    &I::bDisableFilter);
    ExpectSlotsFrom(40, &I::bRestorePosition, &I::FreePosition, &I::bSavePositionOnKey, &I::bAnswerNo,
                    &I::bCountRecords, &I::bGetPositionPerMille, &I::bSetPositionPerMille, &I::bReadItemValue,
                    &I::bReadItemValueByDesc, &I::bGetCurrentRecord);
    ExpectSlotsFrom(50, &I::bSetCurrentRecord, &I::bAttachMemoToItem, &I::bExtractMemoOfItem, &I::bEndKeySearch,
                    &I::bChangeKey, &I::bUnsupportedF, &I::bNotOfferedA, &I::bNotOfferedB, &I::bNotOfferedC,
                    &I::bReleaseViewResults);
    ExpectSlotsFrom(60, &I::bComparePositionsByNumber);
    ExpectSlotsFrom(63, &I::bEmptyAndClose, &I::bSavePosition, &I::bRestorePositionAndFree);
    ExpectSlotsFrom(78, &I::bDrop, &I::bCloseWithState);
    ExpectSlotsFrom(80, &I::Destroy);
}

TEST(Slots, OfSqlConnection) {
    using I = ISqlConnection;
    ExpectSlotsFrom(5, &I::AddUse, &I::nReleaseUse);
    ExpectSlotsFrom(15, &I::nConnect, &I::Disconnect);
    ExpectSlotsFrom(18, &I::bListConnectionObjects, &I::bListTableColumns);
    ExpectSlotsFrom(20, &I::pDescribeResult, &I::pOpenTableDescription, &I::bLoadTypeCatalogue, &I::nExecute,
                    &I::ReleaseResult, &I::nGetResultColumnCount, &I::bGetResultColumnName, &I::bFetch,
                    &I::bGetResultRowText, &I::bGetResultColumnText);
    ExpectSlotsFrom(30, &I::bGetResultColumnBuffer, &I::bBeginTransaction, &I::bCommitTransaction,
                    &I::bRollbackTransaction, &I::bLockTableInTransaction, &I::bSelectForUpdateInTransaction,
                    &I::SetDriverValues);
    ExpectSlotsFrom(74, &I::Destroy);
}

TEST(Slots, OfErrorState) {
    using I = IErrorState;
    ExpectSlotsFrom(5, &I::Release, &I::pGetFullText, &I::nGetErrorCode, &I::nGetCode, &I::pGetTableName);
    ExpectSlotsFrom(10, &I::pGetItemName, &I::pGetHeldValue, &I::nGetErrorState);
    ExpectSlotsFrom(18, &I::Destroy, &I::Reset);
}

TEST(Slots, OfTableDesc) {
    using I = ITableDesc;
    ExpectSlotsFrom(5, &I::AddInterfaceRef, &I::ReleaseInterfaceRef, &I::pszGetName, &I::pszGetNameAgain,
                    &I::pszGetEmptyText);
    ExpectSlotsFrom(10, &I::nGetValuesSize);
    ExpectSlotsFrom(12, &I::nGetColumnCount, &I::nGetKeyCount, &I::nGetMemoCount, &I::nGetNullFlagCount, &I::pGetColumn,
                    &I::pFindColumn, &I::pGetKey, &I::pGetMemo);
    ExpectSlotsFrom(21, &I::pszGetPhysicalName, &I::pGetDefaultKey, &I::pszGetExtraText1, &I::pszGetExtraText2,
                    &I::pszGetExtraText3, &I::pszGetCatalogName);
    ExpectSlotsFrom(29, &I::bWantsNotNull);
    ExpectSlotsFrom(39, &I::Reserved39);
}

TEST(Slots, OfColumnDesc) {
    using I = IColumnDesc;
    ExpectSlotsFrom(5, &I::AddInterfaceRef, &I::ReleaseInterfaceRef, &I::pszGetName, &I::nGetElementCount,
                    &I::nGetElementSize);
    ExpectSlotsFrom(10, &I::nGetDataLength, &I::nGetTotalSize, &I::nGetType, &I::nGetNullFlagIndex, &I::bIsKey,
                    &I::bIsMemo, &I::bIsTextMemo, &I::bIsBinaryMemo, &I::bIsNumeric, &I::bIsText);
    ExpectSlotsFrom(20, &I::nGetKeyNumber, &I::nGetChildCount, &I::bIsPrimaryKey, &I::bIsUniqueKey,
                    &I::bIsDuplicatesKey, &I::bIsCompositeKey, &I::bIsAscendingKey, &I::bIsDescending,
                    &I::bHasKeyFlag80, &I::bHasKeyFlag40);
    ExpectSlotsFrom(30, &I::bHasKeyFlag20, &I::pGetChild, &I::nGetElementOffset);
    ExpectSlotsFrom(34, &I::pGetEmptyValue, &I::pszGetExtraText1, &I::pszGetExtraText2, &I::pszGetExtraText3);
    ExpectSlotsFrom(40, &I::nGetIntegerDigits, &I::nGetDecimalDigits, &I::pszGetSqlColumnName, &I::pszGetSqlTableName);
    ExpectSlotsFrom(48, &I::bIsOption4Clear, &I::SetOption4Clear);
    ExpectSlotsFrom(54, &I::bIsNullable, &I::pGetFirstConverter, &I::pGetSecondConverter, &I::bGetDefaultText,
                    &I::bHasComputedExpression, &I::pszGetComputedExpression);
    ExpectSlotsFrom(60, &I::bIsComputedStored);
    ExpectSlotsFrom(62, &I::nReserved62);
}

TEST(Slots, OfConnectionDescription) {
    using I = IConnectionDescription;
    ExpectSlotsFrom(7, &I::pszGetUser, &I::pszGetPassword, &I::pszGetDataSource);
    ExpectSlotsFrom(10, &I::pszGetLabel, &I::nGetAccessMode);
    ExpectSlotsFrom(14, &I::pszGetProvider, &I::nGetConnectionTimeout, &I::nGetCommandTimeout, &I::pszGetExtendedInfo,
                    &I::pGetConnectionRecord, &I::nGetCursorOptions);
    ExpectSlotsFrom(20, &I::pszGetDatabase, &I::nGetCacheSize);
}

TEST(Slots, OfHostHandle) {
    using I = IHostHandle;
    ExpectSlotsFrom(7, &I::nGetFileId, &I::nGetContext);
}

TEST(Slots, OfRecordBuffer) {
    using I = IRecordBuffer;
    ExpectSlotsFrom(0, &I::Release, &I::pClone, &I::SetAllValues, &I::pGetValueAddress, &I::pGetConstValueAddress,
                    &I::bWriteColumnValue, &I::WriteColumnBytes, &I::bCopyValueOut, &I::ReadColumnValue,
                    &I::SetColumnPresent);
    ExpectSlotsFrom(10, &I::bIsColumnPresent);
}

TEST(Slots, OfTextService) {
    using I = ITextService;
    ExpectSlotsFrom(2, &I::nGetCharset, &I::nGetCodePage);
    ExpectSlotsFrom(7, &I::nCompare);
    ExpectSlotsFrom(11, &I::nMapChar);
}

TEST(SharedRecords, KeepTheirSizesAndOffsets) {
    EXPECT_EQ(sizeof(Bool32), 4u);
    EXPECT_EQ(sizeof(CHostString), 8u);

    const CTypedValue value;
    EXPECT_EQ(sizeof value, 34u);
    EXPECT_EQ(reinterpret_cast<const char*>(&value.holder()) - reinterpret_cast<const char*>(&value), 4);
    EXPECT_EQ(static_cast<const char*>(value.area()) - reinterpret_cast<const char*>(&value), 14);

    EXPECT_EQ(offsetof(ConnectionRecord, name), 8u);
    EXPECT_EQ(offsetof(KeyRequest, options), 8u);

    EXPECT_EQ(offsetof(SqlTextParameters, entries), 8u);
    EXPECT_EQ(sizeof(CSqlTextParameter), 24u);
    EXPECT_EQ(offsetof(CSqlTextParameter, markerStart), 8u);
    EXPECT_EQ(offsetof(CSqlTextParameter, markerLength), 12u);
    EXPECT_EQ(offsetof(CSqlTextParameter, flags), 16u);

    EXPECT_EQ(sizeof(ErrorFields), 104u);
    EXPECT_EQ(offsetof(ErrorFields, code), 4u);
    EXPECT_EQ(offsetof(ErrorFields, message), 8u);
    EXPECT_EQ(offsetof(ErrorFields, contextNumber), 48u);
    EXPECT_EQ(offsetof(ErrorFields, systemCode), 56u);
    EXPECT_EQ(offsetof(ErrorFields, contextLine), 80u);
    EXPECT_EQ(offsetof(ErrorFields, extraCode), 96u);

    EXPECT_EQ(sizeof(HostStringHeader), 16u);
    EXPECT_EQ(offsetof(HostStringHeader, length), 12u);
    EXPECT_EQ(offsetof(AttachRecord, runtimeModule), 8u);
    EXPECT_EQ(offsetof(AttachRecord, firstValue), 16u);
    EXPECT_EQ(offsetof(AttachRecord, secondValue), 20u);
    EXPECT_EQ(offsetof(AttachRecord, option), 24u);
    EXPECT_EQ(offsetof(MessageRecord, number), 4u);
    EXPECT_EQ(offsetof(MessageRecord, capacity), 16u);
    EXPECT_EQ(offsetof(MessageRecord, written), 20u);
}

/// A host's program tests these numbers, so they stay as they are; and each names an error of the driver's own table,
/// which gives its message and state.
TEST(ErrorIds, KeepTheirNumbersAndNameTheDriversErrors) {
    const struct {
        ErrorId id;
        uint32_t number;
    } cases[] = {
        {ErrorId::DescriptionWithoutColumns, 1},
        {ErrorId::StatementWithoutQuery, 2},
        {ErrorId::KeyNotRead, 5},
        {ErrorId::UnknownKey, 6},
        {ErrorId::NoCurrentRecord, 7},
        {ErrorId::NotSupported, 8},
        {ErrorId::UnknownTransaction, 9},
        {ErrorId::InnerTransactionOpen, 10},
        {ErrorId::InvalidPosition, 11},
        {ErrorId::OutOfMemory, 12},
        {ErrorId::RecordNotFound, 13},
        {ErrorId::ConnectionNotOpen, 14},
        {ErrorId::CannotOpen, 15},
        {ErrorId::IncompatibleModules, 16},
        {ErrorId::NoBrowseKey, 17},
        {ErrorId::RecordNumberNotSupported, 18},
        {ErrorId::TableNotOpen, 19},
        {ErrorId::DescriptionMismatch, 20},
        {ErrorId::UnexpectedConversionFailure, 23},
        {ErrorId::UnknownColumn, 26},
        {ErrorId::NoTransaction, 29},
        {ErrorId::TableMissing, 30},
        {ErrorId::CircularReference, 32},
        {ErrorId::FilterOnReadOnlyQuery, 35},
        {ErrorId::SubqueryNotSupported, 41},
        {ErrorId::InvalidValue, 43},
        {ErrorId::ExpressionNotSupported, 48},
        {ErrorId::ColumnIndexOutOfRange, 50},
        {ErrorId::TypeConversion, 53},
        {ErrorId::CacheIncomplete, 55},
        {ErrorId::NoMaximumValue, 59},
        {ErrorId::TextOutsideCodePage, 77},
        {ErrorId::CannotLockRecord, 82},
        {ErrorId::CannotReadForUpdate, 83},
        {ErrorId::TransactionRequestNotSupported, 84},
        {ErrorId::ColumnTypeNotSupported, 85},
        {ErrorId::DuplicateKey, 170104},
        {ErrorId::NoSuitableCursor, 170105},
        {ErrorId::ValueConversion, 170106},
        {ErrorId::KeyNotComposite, 170112},
        {ErrorId::CountOutOfRange, 170116},
        {ErrorId::InvalidDateTime, 170119},
        {ErrorId::RecordCountUnknown, 170123},
        {ErrorId::ConnectionOpen, 170124},
        {ErrorId::ConnectionClose, 170125},
        {ErrorId::PropertyRead, 170126},
        {ErrorId::TableChange, 170127},
        {ErrorId::DatabaseCreate, 170128},
        {ErrorId::RecordsetOpen, 170129},
        {ErrorId::RecordsetClose, 170130},
        {ErrorId::RecordsetCount, 170131},
        {ErrorId::RecordsetAdd, 170132},
        {ErrorId::RecordsetDelete, 170133},
        {ErrorId::BookmarkRead, 170134},
        {ErrorId::BookmarkWrite, 170135},
        {ErrorId::FieldWrite, 170137},
        {ErrorId::FieldRead, 170138},
        {ErrorId::FieldChunkRead, 170141},
        {ErrorId::FieldFileTransfer, 170142},
        {ErrorId::CommandCreate, 170144},
        {ErrorId::RecordsetMove, 170145},
        {ErrorId::RecordsetUpdate, 170147},
        {ErrorId::IndexAppend, 170150},
        {ErrorId::ColumnAppend, 170151},
        {ErrorId::IndexColumnAppend, 170152},
        {ErrorId::UnexpectedFailure, 170153},
        {ErrorId::ColumnTypeRefused, 170155},
        {ErrorId::CatalogTableMissing, 170156},
        {ErrorId::IndexColumnUnknown, 170157},
        {ErrorId::Integrity, 170158},
        {ErrorId::IntegrityOnUpdate, 170159},
        {ErrorId::IntegrityOnDelete, 170160},
        {ErrorId::IntegrityOnAdd, 170161},
        {ErrorId::TransactionBegin, 170163},
        {ErrorId::TransactionCommit, 170164},
        {ErrorId::TransactionRollback, 170165},
        {ErrorId::RequiredValueMissing, 170166},
        {ErrorId::NoTableForRowset, 170167},
        {ErrorId::CommandExecute, 170179},
        {ErrorId::RecordsetStatus, 170185},
        {ErrorId::TypeListRead, 170187},
        {ErrorId::RecordsetNotOpen, 170189},
        {ErrorId::BookmarksNotSupported, 170190},
        {ErrorId::AutoIdOptionOnSqlServer, 170191},
        {ErrorId::AutoIdOptionOnAccess, 170192},
        {ErrorId::TableStructureRead, 170193},
        {ErrorId::UnknownAdoType, 170221},
        {ErrorId::LockWouldCommit, 170232},
        {ErrorId::RowsNotLocked, 170233},
        {ErrorId::DdlInTransaction, 170234},
        {ErrorId::StatementWouldCommit, 170235},
        {ErrorId::RuntimeServiceMissing, 170242},
        {ErrorId::RuntimeFunctionMissing, 170243},
    };
    EXPECT_EQ(static_cast<uint32_t>(ErrorId::None), 0u);
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(c.id), c.number);
        const ErrorDefinition* definition = gErrorModule.pFind(c.id);
        ASSERT_NE(definition, nullptr) << c.number;
        EXPECT_NE(static_cast<uint32_t>(definition->message), 0u) << c.number;
    }
}

}  // namespace
}  // namespace korvan

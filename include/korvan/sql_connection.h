// The object behind the host language's SQL functions: connect, run a text, fetch its rows.
//
// The host gets it from IDriver::pGetSqlConnectionRef and gives it back through nReleaseUse. Connections and results
// are plain numbers, never 0. The order of calls is: nConnect; nExecute; bFetch and the column reads; ReleaseResult;
// Disconnect. An operation answers 1, or 0 with a new error state in `*error`, which the host releases; for a
// connection number that names nothing, and for result 0, that state holds no error or is left out. Arguments without a
// name are not read.
#pragma once

#include <cstdint>

#include "korvan/catalogue_options.h"
#include "korvan/flags.h"
#include "korvan/interface.h"

namespace korvan {

class CTypedValue;
class IConnectionDescription;
class IErrorState;
class ITableDesc;

enum class SqlParameterFlag : uint32_t {
    /// The value names a file, whose content is the parameter.
    FromFile = 0x1,
    /// That file is 8-bit text, not binary.
    FileIsText = 0x10,
};

/// One parameter of an SQL text. The host owns it; the driver reads it during nExecute only.
///
/// The driver knows no marker of its own: the host writes any text in the place of a parameter, `?` or `:name`, and
/// says where it stands. The driver replaces those characters by the value as an SQL literal of the data source, so
/// the marker never reaches the database.
struct CSqlTextParameter {
    const CTypedValue* value;
    /// The characters of the text that stand for the parameter. Markers that overlap, are out of order or stand
    /// outside the text give ErrorId::InvalidValue.
    int32_t markerStart;
    int32_t markerLength;
    /// SqlParameterFlag bits.
    uint32_t flags;
};

/// The parameters in the order of their markers.
struct SqlTextParameters {
    uint32_t count;
    const CSqlTextParameter* entries;
};

class ISqlConnection : public IVersioned {
public:
    /// Slot 5.
    virtual void AddUse() = 0;
    virtual uint32_t nReleaseUse() = 0;
    virtual Bool32 bReserved7() { return 0; }
    virtual Bool32 bReserved8() { return 0; }
    virtual Bool32 bReserved9() { return 0; }
    virtual Bool32 bReserved10() { return 0; }
    virtual Bool32 bReserved11() { return 0; }
    virtual Bool32 bReserved12() { return 0; }
    virtual Bool32 bReserved13() { return 1; }
    virtual Bool32 bReserved14() { return 1; }

    /// Slot 15. Opens a connection of its own, also for a description that is already in use.
    virtual Bool32 nConnect(uint32_t* connection, IConnectionDescription* description, IErrorState** error) = 0;
    /// The connection closes once its results are released; with an open transaction it stays.
    virtual Bool32 Disconnect(uint32_t connection) = 0;
    virtual void Reserved17() {}

    /// One line an object. `options` are CatalogueOption bits. `condition` is not used over OLE DB.
    virtual Bool32 bListConnectionObjects(CTypedValue* list, uint32_t connection, const char16_t* condition,
                                          uint32_t options, IErrorState** error) = 0;
    /// One line a column.
    virtual Bool32 bListTableColumns(CTypedValue* list, uint32_t connection, const char16_t* tableName, uint32_t,
                                     IErrorState** error) = 0;
    /// Slot 20. A description of the result's columns with a reference for the caller, or null.
    virtual ITableDesc* pDescribeResult(uint32_t, uint32_t result, uint32_t, IErrorState** error) = 0;
    /// A description of an existing table with a reference for the caller, or null.
    virtual ITableDesc* pOpenTableDescription(uint32_t connection, const char16_t* tableName, IErrorState** error) = 0;
    /// The provider's data types, one a line.
    virtual Bool32 bLoadTypeCatalogue(CTypedValue* list, uint32_t connection, uint32_t, IErrorState** error) = 0;

    /// Runs `sql`. `*result` is 0 for a statement without columns. `parameters` may be null; `options` is not read.
    virtual Bool32 nExecute(uint32_t* result, uint32_t connection, const char16_t* sql,
                            const SqlTextParameters* parameters, uint32_t options, IErrorState** error) = 0;
    virtual Bool32 ReleaseResult(uint32_t, uint32_t result) = 0;
    /// Slot 25.
    virtual Bool32 nGetResultColumnCount(uint32_t* count, uint32_t, uint32_t result) = 0;
    /// Columns are numbered from 1; a number outside the result gives error 50.
    virtual Bool32 bGetResultColumnName(CTypedValue* name, uint32_t, uint32_t result, uint32_t column, uint32_t,
                                        IErrorState** error) = 0;
    /// Moves to the next row, the first one after nExecute, whatever `step` says. At the end, and for a number that
    /// names no result, it answers 0 and leaves `*error` alone.
    virtual Bool32 bFetch(uint32_t, uint32_t result, uint32_t step, IErrorState** error) = 0;
    /// The first `columnCount` columns of the row (all, when it is 0 or less) with `separator` between them. Here and
    /// in the two column reads below, `options` is not read.
    virtual Bool32 bGetResultRowText(CTypedValue* text, uint32_t, uint32_t result, const char16_t* separator,
                                     int32_t columnCount, uint32_t options, IErrorState** error) = 0;
    /// A date, a time and a date-time all come as the 17 digits of a date-time; a time has ADO's day zero, 18991230.
    virtual Bool32 bGetResultColumnText(CTypedValue* text, uint32_t, uint32_t result, uint32_t column, uint32_t options,
                                        IErrorState** error) = 0;
    /// Slot 30. A column that is not binary gives the bytes of its host value, so a text gives UTF-16.
    virtual Bool32 bGetResultColumnBuffer(CTypedValue* buffer, uint32_t, uint32_t result, uint32_t column,
                                          uint32_t options, IErrorState** error) = 0;

    virtual Bool32 bBeginTransaction(uint32_t, uint32_t connection, uint32_t, IErrorState** error) = 0;
    virtual Bool32 bCommitTransaction(uint32_t connection, uint32_t, uint32_t, IErrorState** error) = 0;
    virtual Bool32 bRollbackTransaction(uint32_t connection, uint32_t, uint32_t, IErrorState** error) = 0;
    /// Runs "LOCK TABLE " followed by `sql`, as it stands. Outside a transaction: error 29.
    virtual Bool32 bLockTableInTransaction(uint32_t connection, const char16_t* sql, uint32_t, IErrorState** error) = 0;
    /// Slot 35. Runs `select` followed by " FOR UPDATE". Outside a transaction: error 29.
    virtual Bool32 bSelectForUpdateInTransaction(uint32_t connection, const char16_t* select, uint32_t,
                                                 IErrorState** error) = 0;
    /// The same as IDriver::bKeepHostValues.
    virtual Bool32 SetDriverValues(uint64_t first, uint64_t second) = 0;
    virtual void Reserved37() {}
    virtual void Reserved38() {}
    virtual void Reserved39() {}
    virtual void Reserved40() {}
    virtual void Reserved41() {}
    virtual void Reserved42() {}
    virtual void Reserved43() {}
    virtual void Reserved44() {}
    virtual void Reserved45() {}
    virtual void Reserved46() {}
    virtual void Reserved47() {}
    virtual void Reserved48() {}
    virtual void Reserved49() {}
    virtual void Reserved50() {}
    virtual void Reserved51() {}
    virtual void Reserved52() {}
    virtual void Reserved53() {}
    virtual void Reserved54() {}
    virtual void Reserved55() {}
    virtual void Reserved56() {}
    virtual void Reserved57() {}
    virtual void Reserved58() {}
    virtual void Reserved59() {}
    virtual void Reserved60() {}
    virtual void Reserved61() {}
    virtual void Reserved62() {}
    virtual void Reserved63() {}
    virtual void Reserved64() {}
    virtual void Reserved65() {}
    virtual void Reserved66() {}
    virtual void Reserved67() {}
    virtual void Reserved68() {}
    virtual void Reserved69() {}
    virtual void Reserved70() {}
    virtual void Reserved71() {}
    virtual void Reserved72() {}
    virtual void Reserved73() {}
    /// Slot 74. Destroys the object whatever its counts; a host calls nReleaseUse instead.
    virtual void Destroy() = 0;

protected:
    ~ISqlConnection() = default;
};

}  // namespace korvan

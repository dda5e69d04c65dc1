// The places that raise the driver's errors. The ids themselves are the host's too, in "korvan/error_ids.h".
#pragma once

#include <cstdint>

#include "korvan/error_ids.h"

namespace korvan {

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

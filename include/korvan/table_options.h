// The numbers and option bits that the operations of an entry object take. Bits without a name are ignored.
#pragma once

#include <cstdint>

#include "korvan/flags.h"

namespace korvan {

enum class ReadDirection : uint32_t {
    First = 0,
    Last = 1,
    Next = 2,
    Previous = 3,
    /// By a count from the first record that matches the key search in force. The driver uses it to reposition.
    WithinSearch = 4,
};

enum class ReadOption : uint32_t {
    /// SELECT DISTINCT, unless the default key is an automatic identifier.
    Distinct = 0x800,
    /// First and last may use the key's present result instead of running a new SELECT.
    Continue = 0x2000,
    /// Counts go through the filter in force, and a query's rows may be served from memory.
    KeepFilter = 0x4000,
    /// When the read makes another key current, that key takes the previous key's filter.
    CarryFilter = 0x8000,
    /// The rows are read once, forwards: they are neither counted nor cached.
    NoRowCount = 0x10000,
    /// A query's rows come in the query's own order, whatever the key.
    QueryOrder = 0x20000,
    /// A search that finds no equal record does not go on to the nearest one.
    NoSecondPass = 0x40000,
    /// The rows are not cached, and the order of equal keys is left to the data source.
    NoCache = 0x100000,
};
using ReadOptions = Flags<ReadOption>;

/// How a searched value is matched.
enum class SearchOption : uint32_t {
    Exact = 0,
    /// The value is a prefix: of a text, of a date's digits, or of a composite key's buffer.
    Generic = 1,
};

/// The lock that a read or a write asks for.
enum class LockKind : uint32_t {
    Unspecified = 0,
    /// No lock is kept: the recordset locks optimistically.
    None = 1,
    /// The recordset is opened with pessimistic locking, for this kind and the next. Inside a transaction the rows
    /// read stay locked against other writers until it ends, or else the read fails.
    Write = 2,
    ReadWrite = 3,
};

enum class WriteOption : uint32_t {
    /// Browsing goes on from the written record, not from the record last read.
    MoveToRecord = 0x40,
    /// The automatic identifier and generated GUIDs are written as the record holds them.
    ForceIdentifier = 0x100,
    /// The automatic identifier becomes the column's largest value plus one.
    ComputeIdentifier = 0x200,
    /// The same as ForceIdentifier.
    SetIdentifier = 0x400,
};
using WriteOptions = Flags<WriteOption>;

enum class CountOption : uint32_t {
    /// The count may be taken from the rows that are in memory.
    FromMemory = 0x10,
};
using CountOptions = Flags<CountOption>;

enum class RestoreOption : uint32_t {
    /// The filter that was in force when the position was saved comes back too.
    Filter = 0x1,
};
using RestoreOptions = Flags<RestoreOption>;

/// How much of a query's result the host requires in memory.
enum class CacheMode : uint32_t {
    None = 0,
    Complete = 1,
    Loaded = 2,
    CompleteAndKept = 3,
};

enum class QueryOption : uint32_t {
    /// The rows cannot be written to. They come in the query's order, and other orders are made in memory.
    ReadOnly = 0x4,
    /// The query is prepared, not run; it describes no columns.
    PrepareOnly = 0x10,
    /// The rows are read once, forwards, and not cached.
    NoCache = 0x80,
    /// Set by the driver when the query's text holds a JOIN.
    HasJoin = 0x80000000,
};
using QueryOptions = Flags<QueryOption>;

/// The key on which the host means to browse a query, so that its first SELECT already has that order.
struct KeyRequest {
    const char16_t* keyName;
    /// ReadOption bits.
    uint32_t options;
};

/// The characters, terminator included, of a buffer that receives a key's name.
inline constexpr uint32_t kKeyNameCapacity = 256;

}  // namespace korvan

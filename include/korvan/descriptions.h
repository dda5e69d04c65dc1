// Table and column descriptions. The host implements them for the tables that a program declares, the driver for what
// it learns from a data source; whoever reads one cannot tell which side made it.
//
// Both are counted. Every operation that answers a description, of a table or of a column, here and in the other
// headers, adds one interface reference for its caller, who gives it back through ReleaseInterfaceRef; a null answer
// carries none. Each such operation says so again. The driver keeps that rule for what it asks of a host's
// descriptions too: it releases every column that it got from one. A column may share the count of its table. Only
// the query structure lends its descriptions without a reference (query_structure.h).
#pragma once

#include <cstdint>

#include "korvan/interface.h"
#include "korvan/item_type.h"

namespace korvan {

class CHostString;
class CTypedValue;
class IError;

/// In place of an element index: all the elements of an array column.
inline constexpr int32_t kAllElements = -1;

/// Turns the stored bytes of an IT_CONVERTED_INT or IT_CONVERTED_BYTES column into a value of the host, and back.
class IColumnConverter {
public:
    virtual void AddInterfaceRef() = 0;
    virtual uint32_t ReleaseInterfaceRef() = 0;
    /// Sets `value` from `size` stored bytes. On failure it may say why in `error`.
    virtual Bool32 bReadValue(CTypedValue* value, const void* bytes, uint32_t size, IError* error) = 0;
    /// Writes `value` into `size` bytes, which are zero on entry.
    virtual Bool32 bWriteValue(const CTypedValue* value, void* bytes, uint32_t size) = 0;

protected:
    ~IColumnConverter() = default;
};

/// One column of a table, or one composite key.
class IColumnDesc : public IVersioned {
public:
    static constexpr int32_t kVersion = 12;
    /// A description of a lower version has no bIsNullable, nor any slot behind it.
    static constexpr int32_t kVersionWithNullability = 9;

    virtual void AddInterfaceRef() = 0;
    /// Answers the interface references that remain.
    virtual uint32_t ReleaseInterfaceRef() = 0;

    // Slot 7.
    virtual const char16_t* pszGetName() = 0;
    /// 1 unless the column is an array.
    virtual uint32_t nGetElementCount() = 0;
    /// Bytes of one element in a record buffer.
    virtual uint32_t nGetElementSize() = 0;
    /// What one element, or kAllElements, can hold without terminator or length prefix: characters for IT_WTEXT,
    /// bytes otherwise.
    virtual uint32_t nGetDataLength(int32_t element) = 0;
    /// Element count times element size.
    virtual uint32_t nGetTotalSize() = 0;
    virtual eItemType nGetType() = 0;
    /// The column's index in its table, which is also its bit among a record's null flags.
    virtual int32_t nGetNullFlagIndex() = 0;

    // Slot 14.
    virtual Bool32 bIsKey() = 0;
    virtual Bool32 bIsMemo() = 0;
    virtual Bool32 bIsTextMemo() = 0;
    virtual Bool32 bIsBinaryMemo() = 0;
    virtual Bool32 bIsNumeric() = 0;
    /// Whether the type is IT_TEXT.
    virtual Bool32 bIsText() = 0;

    // Slot 20.
    /// A key's index among the keys of its table.
    virtual int32_t nGetKeyNumber() = 0;
    /// The number of components of a composite key.
    virtual uint32_t nGetChildCount() = 0;
    virtual Bool32 bIsPrimaryKey() = 0;
    /// A primary key is unique too.
    virtual Bool32 bIsUniqueKey() = 0;
    virtual Bool32 bIsDuplicatesKey() = 0;
    virtual Bool32 bIsCompositeKey() = 0;
    /// The order of one component, numbered from 1, or of the whole key for kAllElements.
    virtual Bool32 bIsAscendingKey(int32_t component) = 0;
    virtual Bool32 bIsDescending(int32_t component) = 0;
    virtual Bool32 bHasKeyFlag80() = 0;
    virtual Bool32 bHasKeyFlag40() = 0;
    virtual Bool32 bHasKeyFlag20() = 0;
    /// A component of a composite key, numbered from 1, with a reference for the caller.
    virtual IColumnDesc* pGetChild(uint32_t number) = 0;

    // Slot 32.
    /// Where an element starts in the values area of a record buffer.
    virtual int32_t nGetElementOffset(int32_t element) = 0;
    virtual void Reserved33() {}
    /// What the element holds in a new record. No value, an untyped one and a NULL one all mean NULL.
    virtual const CTypedValue* pGetEmptyValue(int32_t element) = 0;
    virtual const char16_t* pszGetExtraText1() = 0;
    virtual const char16_t* pszGetExtraText2() = 0;
    virtual const char16_t* pszGetExtraText3() = 0;
    virtual int32_t nReserved38() { return 0; }
    virtual int32_t nReserved39() { return 0; }

    // Slot 40.
    /// Digits before the point of an IT_NUMERIC column.
    virtual uint32_t nGetIntegerDigits() = 0;
    /// Digits after the point of an IT_NUMERIC column, or of the seconds of a time.
    virtual uint32_t nGetDecimalDigits() = 0;
    /// The names that the data source knows the column and its table by. Either may be empty.
    virtual const char16_t* pszGetSqlColumnName() = 0;
    virtual const char16_t* pszGetSqlTableName() = 0;
    virtual int32_t nReserved44() { return 0; }
    virtual void Reserved45() {}
    virtual int32_t nReserved46() { return 0; }
    virtual void Reserved47() {}

    // Slot 48.
    /// Option 4 marks a column that the data source does not let us write, so "clear" means writable: a host's column
    /// answers 1 until it is told otherwise. When the data source's column is not writable, the driver calls
    /// SetOption4Clear(0) on the host's declared key of that name, which from then on answers 0.
    virtual Bool32 bIsOption4Clear() = 0;
    virtual void SetOption4Clear(Bool32 clear) = 0;
    virtual int32_t nReserved50() { return 0; }
    virtual int32_t nReserved51() { return 0; }
    virtual int32_t nReserved52() { return 0; }
    virtual int32_t nReserved53() { return 0; }

    // Slot 54.
    virtual Bool32 bIsNullable() = 0;
    /// The converters of IT_CONVERTED_INT and of IT_CONVERTED_BYTES, or null. No reference is added.
    virtual IColumnConverter* pGetFirstConverter() = 0;
    virtual IColumnConverter* pGetSecondConverter() = 0;
    /// Whether there is a default text. If so `text` receives it, and `kind` 0. `text` is the address of a shared
    /// string's pointer (services.h). The driver's descriptions answer 0, and the driver does not ask a host's.
    virtual Bool32 bGetDefaultText(int32_t element, CHostString* text, uint32_t* kind) = 0;
    virtual Bool32 bHasComputedExpression() = 0;
    /// The SQL expression of a computed column.
    virtual const char16_t* pszGetComputedExpression() = 0;
    virtual Bool32 bIsComputedStored() = 0;
    virtual int32_t nReserved61() { return 0; }
    virtual int32_t nReserved62() { return 0; }

protected:
    ~IColumnDesc() = default;
};

/// One table or query result. Its composite keys count as columns and stand behind all the plain ones.
class ITableDesc : public IVersioned {
public:
    static constexpr int32_t kVersion = 6;
    /// Slot 2, IVersioned::nReserved2, answers the description's level, -1 for none. bWantsNotNull is asked from this
    /// level on; below it, no column is created NOT NULL.
    static constexpr int32_t kLevelWithNotNull = 6;

    virtual void AddInterfaceRef() = 0;
    /// Answers the interface references that remain.
    virtual uint32_t ReleaseInterfaceRef() = 0;

    // Slot 7.
    /// The logical name: the one that the program uses.
    virtual const char16_t* pszGetName() = 0;
    virtual const char16_t* pszGetNameAgain() { return pszGetName(); }
    virtual const char16_t* pszGetEmptyText() { return u""; }
    /// Bytes of the values area of a record: the total sizes of the plain columns.
    virtual uint32_t nGetValuesSize() = 0;
    virtual void Reserved11() {}

    // Slot 12.
    virtual uint32_t nGetColumnCount() = 0;
    virtual uint32_t nGetKeyCount() = 0;
    virtual uint32_t nGetMemoCount() = 0;
    /// Null flags of a record: one for each column.
    virtual uint32_t nGetNullFlagCount() = 0;
    /// Indexes count from 0. These four answer with a reference for the caller.
    virtual IColumnDesc* pGetColumn(uint32_t index) = 0;
    /// The column of that name, whatever its case and accents, or null.
    virtual IColumnDesc* pFindColumn(const char16_t* name) = 0;
    virtual IColumnDesc* pGetKey(uint32_t index) = 0;
    virtual IColumnDesc* pGetMemo(uint32_t index) = 0;
    virtual Bool32 bReserved20() { return 1; }

    // Slot 21.
    /// The table's name in the data source.
    virtual const char16_t* pszGetPhysicalName() = 0;
    /// The column to browse on when the program names none, with a reference for the caller. Null only when there is
    /// no column.
    virtual IColumnDesc* pGetDefaultKey() = 0;
    virtual const char16_t* pszGetExtraText1() = 0;
    virtual const char16_t* pszGetExtraText2() = 0;
    virtual const char16_t* pszGetExtraText3() = 0;
    /// The database that holds the table.
    virtual const char16_t* pszGetCatalogName() = 0;
    virtual int32_t nReserved27() { return 0; }
    virtual int32_t nReserved28() { return 0; }

    // Slot 29.
    /// Whether columns that cannot be NULL are to be created NOT NULL.
    virtual Bool32 bWantsNotNull() { return 1; }
    virtual void Reserved30() {}
    virtual void Reserved31() {}
    virtual void Reserved32() {}
    virtual void Reserved33() {}
    virtual void Reserved34() {}
    virtual void Reserved35() {}
    virtual void Reserved36() {}
    virtual void Reserved37() {}
    virtual void Reserved38() {}
    virtual void Reserved39() {}

protected:
    ~ITableDesc() = default;
};

/// The value of a composite key is its components' values one after the other. Each takes the bytes that it has in a
/// record buffer, less a text's terminator.
inline uint32_t nShareOfKeyValue(IColumnDesc& component) {
    const eItemType type = component.nGetType();
    const uint32_t terminator = type == IT_TEXT ? sizeof(char) : type == IT_WTEXT ? sizeof(char16_t) : 0;
    const uint32_t size = component.nGetTotalSize();
    return size > terminator ? size - terminator : 0;
}

}  // namespace korvan

// Carries one column value between the host and a data source.
//
// The value is kept either as a typed value or as bytes laid out for a column, usually an element of a record buffer.
// In both cases the held value carries the type and the NULL flag. Whatever is stored is converted to that type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/errors/error_id.h"
#include "host/values/host_value.h"
#include "platform/win32.h"

namespace korvan {

class CCalendarDate;
class CConnection;
class CRecordBuffer;
class IColumnDesc;
class INumeric;

enum class ConverterState {
    Empty,
    HostValue,      ///< in the held value
    CallerBuffer,   ///< in a buffer of the caller, which stores write to
    BorrowedBytes,  ///< in bytes of the caller, which are never written
    OwnedBuffer,
};

/// Every store answers false, and leaves value and NULL flag as they were, when the value does not convert or fit
/// (error 53). Texts and bytes that are longer than a buffer are cut.
class CValueConverter : public CHostValue {
public:
    /// `owner` gives the code page and the dialect. It is not counted, and must outlive the converter's use.
    explicit CValueConverter(CConnection* owner);
    ~CValueConverter() override;

    // Form. Reset and the three Init operations drop the descriptions.

    void Reset(ConverterState state);
    /// `length` is the size of the column's element, if there is one.
    void InitHostValue(eHostType type, size_t length = 0);
    /// InitHostValue(type) for a converter that reads value after value: when InitHostValue last gave it `type` and no
    /// other form since, only the value goes, and the converter stays prepared for the data source.
    void RenewHostValue(eHostType type);
    /// The type comes with the item description.
    bool bInitBorrowedBuffer(void* buffer, size_t size);
    bool bInitOwnedBuffer(eHostType type, size_t size, CErrorState* error);
    /// Either may be null. A new item description gives the converter its host type. `table`, the logical name of the
    /// item's table, names it in the converter's errors.
    void SetDescriptions(IColumnDesc* item, IColumnDesc* source, std::u16string_view table = {});
    /// Names the form in which a date-time is stored into a text; empty leaves that to the host.
    void SetDateTimeFormat(std::u16string_view name) { dateTimeFormat_ = name; }

    ConverterState nGetState() const { return state_; }
    bool bIsEmpty() const { return state_ == ConverterState::Empty; }
    CConnection* pGetConverterOwner() const { return owner_; }
    IColumnDesc* pGetItemDesc() const { return item_.get(); }
    IColumnDesc* pGetSourceDesc() const { return source_.get(); }

    // The column: from the item description, else from the source description; 0 or empty without either.

    eItemType nGetColumnType() const;
    std::u16string_view pGetColumnName() const;
    /// The table given with the descriptions, else the column's table in the data source.
    std::u16string_view pGetColumnTableName() const;
    eItemType nGetItemType() const;
    eItemType nGetSourceType() const;
    eHostType nTypeOfItemDesc() const;
    /// The total digits and the decimals of the column, or failing that of the value.
    bool GetNumericPrecision(uint32_t& digits, uint32_t& decimals) const;

    // Storing.

    /// A NULL or untyped value makes the converter NULL. An untyped converter takes the value's type.
    bool bSetFromTypedValue(const CTypedValue& value, CErrorState* error);
    /// A text in the owner's code page.
    bool bSetFromAnsiText(std::string_view text, CErrorState* error);
    /// For a converter of a text type only.
    bool bStoreAnsiText(std::string_view text, uint32_t codePage);
    bool bSetFromWideText(std::u16string_view text, CErrorState* error);
    /// Bytes that already are the data form of the converter's type.
    bool bSetFromText(std::span<const std::byte> bytes);
    /// Writes a 16-bit length and the bytes into the buffer.
    bool bSetBytes(std::span<const std::byte> bytes);
    bool bSetBoolean(bool value, CErrorState* error);
    bool bSetUInt1(uint8_t value, CErrorState* error);
    bool bSetUInt2(uint16_t value, CErrorState* error);
    bool bSetInt2(int16_t value, CErrorState* error);
    bool bSetUInt4(uint32_t value, CErrorState* error);
    bool bSetInt4(int32_t value, CErrorState* error);
    bool bSetReal4(float value, CErrorState* error);
    bool bSetReal8(double value, CErrorState* error);
    bool bSetDateTimeRecord(const CCalendarDate& value, CErrorState* error);
    /// A text column gets the digits that its size asks for.
    bool bSetDateTime(const SYSTEMTIME& value, CErrorState* error);
    /// Stores a date-time as a text in the named format.
    bool FormatDateTimeText(const CTypedValue& value, CErrorState* error);
    /// Also clears a buffer that can be written.
    void SetNull();
    bool bLoadFromFile(std::u16string_view path, bool asBuffer, CErrorState* error);

    /// Takes the other's value, owner and descriptions; null makes this one NULL.
    bool bAssignConverter(const CValueConverter* other, CErrorState* error);
    /// Null when the copy fails. The copy shares no buffer with this converter.
    Ref<CValueConverter> pCloneConverter(CErrorState* error) const;
    /// Becomes a host value of `type`, without descriptions. The text of a time column is cut to the column's width
    /// and, unless `noPadding`, filled up with zeros.
    bool bRetype(eHostType type, bool noPadding, CErrorState* error) override;

    // Reading.

    /// False in the empty state.
    bool bGetAsTypedValue(CTypedValue& out) const override;
    /// The same, but a value that the converter holds itself moves to `out`, and the converter is left without one.
    bool bTakeAsTypedValue(CTypedValue& out);
    const void* pGetData() const override;
    size_t nGetDataSize() const override;
    /// Bytes, except for a UTF-16 text in a buffer: characters.
    size_t nGetTextLength() const;
    bool bGetDataAndLength(const void*& data, size_t& length) const;
    /// The bytes that the value stands for, without terminator, padding or length prefix.
    std::span<const std::byte> GetValueBytes() const;

    bool bConvertersEqual(const CValueConverter& other) const;
    /// Negative, 0 or positive. NULL comes first; values that cannot be compared are unequal.
    int32_t nCompareConverters(const CValueConverter& other) const;

    // Exchange with the data source.

    /// Makes the converter ready to receive a value from the data source.
    bool bPrepareValue(CErrorState* error);
    /// Puts the value into the form that the data source takes.
    bool bEnsureValue(CErrorState* error);
    /// Takes in what the data source delivered and, given a record, marks the column present or NULL there.
    bool nFinishValue(CRecordBuffer* record, CErrorState* error);
    virtual bool bVariantToHost(CErrorState*) { return true; }
    virtual bool bHostToVariant(CErrorState*) { return true; }
    virtual bool bMarkPrepared();
    virtual bool bBindHostData();

    /// Records error 53: a value of `valueType` (a host or a VARIANT type) does not convert to the column.
    void ReportConversionError(uint32_t valueType, std::u16string_view valueText, ErrorPosition position,
                               CErrorState* error) const;

protected:
    enum class Preparation { None, Ready, ThroughVariant };

    /// Lets the data-source form choose how the value will travel.
    virtual bool bFetch(CErrorState*) { return true; }

    uint32_t nGetCodePage() const;
    bool bIsInBuffer() const { return state_ > ConverterState::HostValue; }

    Preparation prepared_ = Preparation::None;

private:
    bool bWritesToBuffer() const {
        return state_ == ConverterState::CallerBuffer || state_ == ConverterState::OwnedBuffer;
    }
    bool bHasLengthPrefix() const;
    /// The bytes of a buffer that a value may fill, which leaves room for a terminator where the column has one.
    size_t nGetCapacity() const;
    /// The precision that a numeric in the buffer is laid out for; 0 digits when it carries its own.
    std::pair<uint32_t, uint32_t> GetBufferPrecision() const;

    /// Gives a converter that has nowhere to store a host value, and one without a type `type`.
    void MakeWritable(eHostType type);
    bool bStoreConverted(const CTypedValue& value, CErrorState* error);
    bool bStoreOwnType(const CTypedValue& value);
    bool bStoreNumeric(INumeric* numeric);
    bool bStoreDateTime(const CCalendarDate& date);
    bool bStoreWideText(std::u16string_view text);
    bool bStoreInBuffer(std::span<const std::byte> bytes);
    /// The same for a caller that has asked nGetCapacity already, or knows the capacity of its value's type.
    bool bStoreInBuffer(std::span<const std::byte> bytes, size_t capacity);
    /// Ends a store that wrote `end` bytes of the buffer, of which `length` are the value.
    bool bEndBufferStore(size_t end, size_t length);
    template <class Native>
    bool bSetNative(eHostType type, const Native& value, CErrorState* error);
    /// Reports that `value` cannot be stored. Always false.
    bool bRefuse(const CTypedValue& value, CErrorState* error) const;

    bool bReadNumeric(CTypedValue& out) const;
    CCalendarDate ReadDateTime() const;
    bool bTakeDeliveredBytes(CErrorState* error);

    CConnection* owner_;
    Ref<IColumnDesc> source_;
    Ref<IColumnDesc> item_;
    std::u16string tableName_;
    ConverterState state_ = ConverterState::Empty;
    std::byte* buffer_ = nullptr;
    size_t valueLength_ = 0;
    size_t bufferSize_ = 0;
    std::vector<std::byte> ownedBuffer_;
    std::u16string dateTimeFormat_;
    /// The type of the last InitHostValue while the form is still the one that it gave; HT_NONE once anything else
    /// has given a form, or descriptions. Reset, SetDescriptions and bAssignConverter clear it.
    eHostType renewableType_ = HT_NONE;
};

/// bConvertersEqual, where a missing converter counts as NULL.
bool bNullAwareEqual(const CValueConverter* a, const CValueConverter* b);

}  // namespace korvan

// Storing into a converter. This is the path of every value that is read from a data source, so a store into a buffer
// allocates only when the host has to convert a text.
#include <algorithm>
#include <cstring>

#include "foundation/calendar/date_time_text.h"
#include "foundation/errors/raise.h"
#include "foundation/text/code_pages.h"
#include "host/values/digit_text.h"
#include "host/values/value_converter.h"
#include "host/values/value_operations.h"
#include "korvan/numeric.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

constexpr ErrorPosition kDateTimeFormatPosition{ErrorSource::ValueConverter, 2};
constexpr ErrorPosition kStorePosition{ErrorSource::ValueConverter, 3};

// One entry of the format table. FormatDateTime passes the same seven numbers for each pattern,
// and a pattern without a place for the fraction leaves the last one unused.
struct DateTimeFormat {
    std::u16string_view name;
    std::u16string_view pattern;  ///< takes the date, the time and the fraction of a second, as far as it goes
    // Swaps the year and the day among the arguments, for patterns that begin with the day.
    bool dayFirst = false;
    // The milliseconds are divided by this: with 10, a fraction of 456 ms is written as 45.
    uint32_t fractionUnit = 1;  ///< in milliseconds
};

constexpr DateTimeFormat kDefaultDateTimeFormat{u"", u"%04d%02d%02d%02d%02d%02d%03d"};
constexpr DateTimeFormat kDateTimeFormats[] = {
    {u"DD-MM-YYYY HH24:MI:SS", u"%02d-%02d-%04d %02d:%02d:%02d", true},
    {u"AAAA-MM-JJ HH:MM:SS.CCC", u"%04d-%02d-%02d %02d:%02d:%02d.%03d"},
    {u"AAAAMMJJ HH:MM:SS.CCC", u"%04d%02d%02d %02d:%02d:%02d.%03d"},
    {u"YYYYMMDDHH24MISS", u"%04d%02d%02d%02d%02d%02d"},
    {u"YYYYMMDD HH24MISS", u"%04d%02d%02d %02d%02d%02d"},
    {u"YYYYMMDD HH24:MI:SS", u"%04d%02d%02d %02d:%02d:%02d"},
    {u"YYYYMMDDHH24MISSFF", u"%04d%02d%02d%02d%02d%02d%02d", false, 10},
};

std::u16string FormatDateTime(const CCalendarDate& date, std::u16string_view formatName) {
    // A name that is not in the table leaves the default in place, which writes 31 January 2024,
    // 13:05:09.007 as 20240131130509007.
    const DateTimeFormat* format = &kDefaultDateTimeFormat;
    for (const auto& named : kDateTimeFormats) {
        if (named.name == formatName) format = &named;
    }
    uint32_t first = date.nGetYear(), third = date.nGetDay();
    if (format->dayFirst) std::swap(first, third);
    return FormatTextV(format->pattern, {first, date.nGetMonth(), third, date.nGetHour(), date.nGetMinute(),
                                         date.nGetSecond(), date.nGetMillisecond() / format->fractionUnit});
}

/// A text column holds a time when its size is that of one, else a date and a time.
CWideString DigitsForTextColumn(const CDateTimeText& time, size_t elementSize) {
    // sizeof counts the terminator, so the cases are element sizes 5, 7, 9 and 10. Sizes 9 and 10
    // share one text, cut to 8 or 9 characters.
    switch (elementSize) {
        case sizeof "HHMM": return time.FormatHourMinute();
        case sizeof "HHMMSS": return time.FormatTime();
        case sizeof "HHMMSSCC":
        case sizeof "HHMMSSCCC": return time.FormatTimeMs().Left(elementSize - 1);
        default: return time.FormatDateSpaceTime();
    }
}

template <class T>
std::span<const std::byte> BytesOf(const T& object) {
    // Only a view: the object must outlive its use. A temporary given as the argument lasts until
    // the end of the calling expression, which is enough for the stores below.
    return std::as_bytes(std::span(&object, 1));
}

// A text that is too long is cut between two characters.

std::u16string_view CutWide(std::u16string_view text, size_t units) {
    if (text.size() <= units) return text;
    // A cut right behind a high surrogate would leave half a character, so that unit goes too: "A"
    // and a surrogate pair, cut to 2 units, give just "A".
    const bool splitsPair = units > 0 && bIsHighSurrogate(text[units - 1]);
    return text.substr(0, units - splitsPair);
}

// In UTF-8 the cut moves back while the first byte to be dropped is a continuation byte. "aé" has
// 3 bytes. Cut to 2, it would split the "é", so only "a" is left. In other pages the cut stays at
// the given byte.
std::string_view CutAnsi(std::string_view text, size_t bytes, uint32_t codePage) {
    while (codePage == kCodePageUtf8 && bytes > 0 && bytes < text.size() && (text[bytes] & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

/// Whether the page encodes each ASCII character as the one byte of its number.
bool bKeepsAscii(uint32_t codePage) { return codePage == kCodePageWestern || codePage == kCodePageUtf8; }

size_t nEncodeWhatFits(uint32_t codePage, std::u16string_view text, std::span<char> out) {
    // Even at one byte for each unit, no more units than bytes can fit, so a long text is
    // shortened before anything is encoded.
    text = CutWide(text, out.size());
    // Plain ASCII is copied unit by unit, without a call for the conversion.
    if (bKeepsAscii(codePage) && std::ranges::all_of(text, [](char16_t unit) { return unit < 0x80; })) {
        return std::ranges::copy(text, out.begin()).out - out.begin();
    }
    while (!text.empty()) {
        if (const size_t written = nWideToCodePage(codePage, text, out)) return written;
        const size_t needed = nWideToCodePage(codePage, text);
        // The encoding failed although there is room, so cutting more would not help, and the
        // answer is 0.
        if (needed <= out.size()) break;
        // No unit takes more than four bytes, so at least this many have to go.
        text = CutWide(text, text.size() - (needed - out.size() + 3) / 4);
    }
    return 0;
}

/// Whether a converter of `type` stores the text itself, and not what the host converts it to.
template <class Text>
bool bTakesText(eHostType type, Text text) {
    // A plain text type takes any text. The other text types take only a text of digits as it
    // stands, and the host converts the rest.
    return bIsPlainTextKind(type) || (bIsTextKind(type) && bIsDigitText(text));
}

bool bIsBytesKind(eHostType type) { return type == HT_BUFFER || type == HT_CONVERTED_BYTES; }

}  // namespace

bool CValueConverter::bHasLengthPrefix() const {
    // Reading and storing both ask here, so they agree on whether the buffer starts with a length.
    // Borrowed bytes count as having none.
    return bWritesToBuffer() && bIsBytesKind(nGetType()) && nGetColumnType() == IT_VARBINARY;
}

size_t CValueConverter::nGetCapacity() const {
    const eHostType type = nGetType();
    const size_t unit = bIsWideTextKind(type) ? sizeof(char16_t) : sizeof(char);
    // A single character fills its element and has no terminator, so there is room for one whole
    // unit or for nothing.
    if (type == HT_CHAR || type == HT_WCHAR) return bufferSize_ < unit ? 0 : unit;
    if (!bIsTextKind(type) || nGetColumnType() == IT_FIXED_TEXT) return bufferSize_;
    // A UTF-16 buffer of 21 bytes holds 10 whole units, 9 of them for text, which gives 18 bytes.
    // The lower bound of 1 makes a buffer too small for a unit give 0 and not wrap round.
    return (std::max<size_t>(bufferSize_ / unit, 1) - 1) * unit;
}

void CValueConverter::MakeWritable(eHostType type) {
    if (bWritesToBuffer()) return;
    // An empty converter and one that borrows bytes both become host values. From here on
    // bIsInBuffer is false, so borrowed bytes are no longer read.
    state_ = ConverterState::HostValue;
    if (bHasNoType()) ChangeValueType(value_, type);
}

bool CValueConverter::bRefuse(const CTypedValue& value, CErrorState* error) const {
    CWideString text;
    // The text serves only the message, so it is made only when the caller takes errors.
    if (error) nValueToText(text, &value);
    ReportConversionError(value.nGetType(), text, kStorePosition, error);
    return false;
}

void CValueConverter::SetNull() {
    // Without a writable buffer only the held value becomes NULL; borrowed bytes stay as they are.
    if (!bWritesToBuffer()) return SetNullOfType(nullptr);
    // The whole element is cleared, so no part of the old value remains in the record, and a
    // length prefix becomes 0.
    std::fill_n(buffer_, bufferSize_, std::byte{0});
    value_.MarkNull();
}

// Typed values.

bool CValueConverter::bSetFromTypedValue(const CTypedValue& value, CErrorState* error) {
    if (value.bIsNullOrUntyped()) {
        SetNull();
        return true;
    }
    // Comes before the types are compared: an untyped converter has just taken the value's type
    // here and goes straight to bStoreOwnType.
    MakeWritable(value.nGetType());
    if (value.nGetType() != nGetType()) return bStoreConverted(value, error);
    return bStoreOwnType(value) || bRefuse(value, error);
}

bool CValueConverter::bStoreConverted(const CTypedValue& value, CErrorState* error) {
    const eHostType from = value.nGetType();
    const eHostType to = nGetType();
    // bSetFromAnsiText and bSetFromWideText come back to this method only when bTakesText says no,
    // and are called from here only when it says yes. Both sides must keep the same test, or the
    // two would call each other without end.
    if (bIsAnsiTextKind(from) && bTakesText(to, value.ansiText())) return bSetFromAnsiText(value.ansiText(), error);
    if (bIsWideTextKind(from) && bTakesText(to, value.wideText())) return bSetFromWideText(value.wideText(), error);
    if (from == HT_DATETIME && bIsTextKind(to) && !dateTimeFormat_.empty()) return FormatDateTimeText(value, error);
    // The bytes are the same under both types and are stored unchanged. This has to happen here,
    // because bStoreOwnType turns these two target types away for a writable buffer.
    if ((from == HT_INT4 && to == HT_CONVERTED_INT) || (from == HT_BUFFER && to == HT_CONVERTED_BYTES)) {
        return bSetFromText(value.bytes()) || bRefuse(value, error);
    }
    if (to == HT_DATETIME && bIsTimeTextKind(from)) {
        CCalendarDate time;
        // The text is parsed into a record that already has the target type, so the second pass
        // through bSetFromTypedValue stores it without another conversion.
        from == HT_TIME ? ParseTimeText(time, value.ansiText()) : ParseTimeTextW(time, value.wideText());
        return bSetDateTimeRecord(time, error);
    }

    // The host string that the runtime makes is held as it is: taking it cannot fail, and a copy would only share it.
    if (to == HT_STRING && !bWritesToBuffer()) {
        return !bValueFailed(nConvertValue(value, to, value_)) || bRefuse(value, error);
    }

    // The host would read a text or an exact number in the notation of HT_SCALAR8; a column holds the plain count.
    const bool asInteger = to == HT_SCALAR8 && (bIsPlainTextKind(from) || from == HT_NUMERIC || from == HT_CURRENCY);
    CTypedValue converted;
    if (bValueFailed(nConvertValue(value, asInteger ? HT_INT8 : to, converted))) return bRefuse(value, error);
    // Only the type changes and the eight bytes stay. The text "42" is first converted to the
    // HT_INT8 value 42 and is then stored as an HT_SCALAR8 with that same count.
    if (asInteger) ChangeValueType(converted, to, /*keepBytes=*/true);
    return bStoreOwnType(converted) || bRefuse(value, error);
}

bool CValueConverter::bStoreOwnType(const CTypedValue& value) {
    // The value must already have the converter's type. A held value just takes it over, while a
    // buffer needs the layout of the column, chosen below by type.
    if (!bWritesToBuffer()) return bAssignFrom(value);
    const eHostType type = nGetType();
    // In a buffer a boolean takes one byte, 0 or 1, although the typed value holds a Bool32.
    if (type == HT_BOOLEAN) return bStoreInBuffer(BytesOf<uint8_t>(value.As<Bool32>() != 0));
    if (type == HT_NUMERIC) return bStoreNumeric(value.As<INumeric*>());
    if (type == HT_DATETIME) return bStoreDateTime(value.As<CCalendarDate>());
    if (bIsWideTextKind(type)) return bStoreWideText(value.wideText());
    if (bIsAnsiTextKind(type)) return bStoreAnsiText(value.ansiText(), nGetCodePage());
    // Only the column's own converter knows the bytes of a host object.
    return type != HT_CONVERTED_INT && type != HT_CONVERTED_BYTES && bSetFromText(value.bytes());
}

bool CValueConverter::bStoreNumeric(INumeric* numeric) {
    const auto [digits, decimals] = GetBufferPrecision();
    // The digits are written to a local record first, so a number that does not fit the column's
    // precision leaves the buffer as it was.
    std::byte bytes[kNumericRecordSize];
    return numeric && !bValueFailed(numeric->nWriteDigitBytes(bytes, digits, decimals)) &&
           bStoreInBuffer({bytes, nNumericByteCount(digits)});
}

bool CValueConverter::bStoreDateTime(const CCalendarDate& date) {
    const eItemType column = nGetItemType();
    if (column != IT_TIME && column != IT_DATE) return bStoreInBuffer(BytesOf(date));
    char16_t wide[CCalendarDate::kTimeDigits + 1];
    column == IT_TIME ? date.FormatTime(wide) : date.FormatDate(wide);
    // The last byte is kept free for the terminator: a buffer of 9 bytes takes up to 8 digits. An
    // empty buffer gives a room of 0.
    const std::span digits(reinterpret_cast<char*>(buffer_), std::max<size_t>(bufferSize_, 1) - 1);
    const size_t length = nEncodeWhatFits(kCodePageWestern, wide, digits);
    return bEndBufferStore(length, length);
}

// Texts.

bool CValueConverter::bSetFromAnsiText(std::string_view text, CErrorState* error) {
    MakeWritable(HT_ANSI_STRING);
    const bool isText = bTakesText(nGetType(), text);
    if (isText && bStoreAnsiText(text, nGetCodePage())) return true;
    // A typed value is built only for a text that has to be converted, or that was refused and is
    // needed for the report. The usual store above does without it.
    CTypedValue value;
    if (bValueFailed(value.nAssign(HT_ANSI_STRING, text.data(), text.size()))) return bFailOutOfMemory(error);
    return isText ? bRefuse(value, error) : bStoreConverted(value, error);
}

bool CValueConverter::bSetFromWideText(std::u16string_view text, CErrorState* error) {
    MakeWritable(HT_STRING);
    const bool isText = bTakesText(nGetType(), text);
    if (isText && bStoreWideText(text)) return true;
    CTypedValue value;
    if (bValueFailed(value.nAssignText(text))) return bFailOutOfMemory(error);
    return isText ? bRefuse(value, error) : bStoreConverted(value, error);
}

bool CValueConverter::bStoreAnsiText(std::string_view text, uint32_t codePage) {
    MakeWritable(HT_ANSI_STRING);
    // Bytes are passed on unchanged except in this case: a UTF-8 text for a converter with another
    // code page goes through UTF-16 and is encoded again.
    const bool recodes = codePage == kCodePageUtf8 && nGetCodePage() != kCodePageUtf8;
    if (!bIsAnsiTextKind(nGetType()) || recodes) {
        const std::u16string wide = CodePageToWide(codePage, text);
        // A text that has characters but decodes to nothing has failed. An empty text that stays
        // empty is stored as such.
        return wide.empty() == text.empty() && bStoreWideText(wide);
    }
    if (!bWritesToBuffer()) return bSetFromText(std::as_bytes(std::span(text)));
    const size_t capacity = nGetCapacity();
    // The capacity is passed on so that it is not worked out a second time. The text is already
    // cut between characters, so the store does not cut it further.
    return bStoreInBuffer(std::as_bytes(std::span(CutAnsi(text, capacity, codePage))), capacity);
}

bool CValueConverter::bStoreWideText(std::u16string_view text) {
    const bool encodes = bIsAnsiTextKind(nGetType()) && !text.empty();
    if (bWritesToBuffer()) {
        const size_t capacity = nGetCapacity();
        if (encodes) {
            // Encodes straight into the buffer, with no text in between. bEndBufferStore then
            // clears the bytes behind it.
            const size_t length = nEncodeWhatFits(nGetCodePage(), text, {reinterpret_cast<char*>(buffer_), capacity});
            return bEndBufferStore(length, length);
        }
        // The capacity is in bytes, so it is divided to get whole units: 18 bytes take 9 units.
        const auto units = std::as_bytes(std::span(CutWide(text, capacity / sizeof(char16_t))));
        return bHasLengthPrefix() ? bSetBytes(units) : bStoreInBuffer(units, capacity);
    }
    if (!encodes) return bSetFromText(std::as_bytes(std::span(text)));
    const uint32_t code =
        value_.holder().nSetFromWideCodePage(nGetCodePage(), text.data(), std::span(text).size_bytes());
    if (bValueFailed(code)) return false;
    // The holder was filled directly, past the assignment of value_, so a NULL flag from before
    // has to be removed here.
    value_.ClearFlags();
    return true;
}

// Bytes.

bool CValueConverter::bSetFromText(std::span<const std::byte> bytes) {
    if (bHasLengthPrefix()) return bSetBytes(bytes);
    if (bWritesToBuffer()) return bStoreInBuffer(bytes);
    if (state_ == ConverterState::BorrowedBytes) {
        // Nothing is copied: the converter only points at the bytes, which must stay in place as
        // long as it is read. The cast drops const only to fit the member, since no store writes
        // to a buffer in this state.
        buffer_ = const_cast<std::byte*>(bytes.data());
        bufferSize_ = valueLength_ = bytes.size();
        value_.ClearFlags();
        return true;
    }
    MakeWritable(HT_BUFFER);
    return !bValueFailed(value_.nAssign(nGetType(), bytes.data(), bytes.size()));
}

bool CValueConverter::bSetBytes(std::span<const std::byte> bytes) {
    if (!bWritesToBuffer()) return bSetFromText(bytes);
    if (bufferSize_ < kLengthPrefixSize) return false;
    const auto length =
        static_cast<uint16_t>(std::min<size_t>({bytes.size(), bufferSize_ - kLengthPrefixSize, UINT16_MAX}));
    // The bytes may come from this same buffer, hence memmove, and hence the prefix is written
    // only afterwards: written first, it could overwrite bytes still to be moved.
    if (length != 0) std::memmove(buffer_ + kLengthPrefixSize, bytes.data(), length);
    std::memcpy(buffer_, &length, kLengthPrefixSize);
    // The end counts the prefix and the value length does not: 10 bytes of content end at 12.
    return bEndBufferStore(kLengthPrefixSize + length, length);
}

bool CValueConverter::bStoreInBuffer(std::span<const std::byte> bytes) { return bStoreInBuffer(bytes, nGetCapacity()); }

bool CValueConverter::bStoreInBuffer(std::span<const std::byte> bytes, size_t capacity) {
    const size_t length = std::min(bytes.size(), capacity);
    // Texts and bytes may be cut, but part of a number or a date would be a different value. It is
    // refused before the buffer is touched, so the old value stays.
    if (length < bytes.size() && !bIsTextKind(nGetType()) && !bIsBytesKind(nGetType())) return false;
    if (length != 0) std::memmove(buffer_, bytes.data(), length);
    return bEndBufferStore(length, length);
}

bool CValueConverter::bEndBufferStore(size_t end, size_t length) {
    // The zeros give a text its terminator and remove the rest of a longer value: "AB" stored over
    // "WXYZ" must not read as "ABYZ". `end` may not exceed the buffer size.
    std::fill(buffer_ + end, buffer_ + bufferSize_, std::byte{0});
    valueLength_ = length;
    // SetNull may have marked the converter before, and without this the new value would still
    // read as NULL.
    value_.ClearFlags();
    return true;
}

// Numbers and dates.

template <class Native>
bool CValueConverter::bSetNative(eHostType type, const Native& value, CErrorState* error) {
    // A number of the converter's own type has the whole buffer, with no terminator to leave room for.
    if (nGetType() == type && bWritesToBuffer() && bStoreInBuffer(BytesOf(value), bufferSize_)) return true;
    // A number for a held text goes to the runtime as it is, as bStoreConverted would send it. A refusal is taken the
    // long way, which reports it.
    if (state_ == ConverterState::HostValue && nGetType() == HT_STRING &&
        !bValueFailed(nConvertNative(type, value, HT_STRING, value_))) {
        return true;
    }
    // The general way converts to another type and turns an empty or borrowing converter into a
    // host value.
    return bSetFromTypedValue(CTypedValue::Of(type, value), error);
}

// In this and the next setters the host type has to match the native type in size, because the
// fast path copies the bytes of the native value as they are.
bool CValueConverter::bSetBoolean(bool value, CErrorState* error) { return bSetNative(HT_BOOLEAN, value, error); }
bool CValueConverter::bSetUInt1(uint8_t value, CErrorState* error) { return bSetNative(HT_UINT1, value, error); }
bool CValueConverter::bSetUInt2(uint16_t value, CErrorState* error) { return bSetNative(HT_UINT2, value, error); }
bool CValueConverter::bSetInt2(int16_t value, CErrorState* error) { return bSetNative(HT_INT2, value, error); }
bool CValueConverter::bSetUInt4(uint32_t value, CErrorState* error) { return bSetNative(HT_UINT4, value, error); }
bool CValueConverter::bSetInt4(int32_t value, CErrorState* error) { return bSetNative(HT_INT4, value, error); }
bool CValueConverter::bSetReal4(float value, CErrorState* error) { return bSetNative(HT_REAL4, value, error); }
bool CValueConverter::bSetReal8(double value, CErrorState* error) { return bSetNative(HT_REAL8, value, error); }

bool CValueConverter::bSetDateTimeRecord(const CCalendarDate& value, CErrorState* error) {
    return bSetFromTypedValue(CTypedValue::Of(HT_DATETIME, value), error);
}

bool CValueConverter::bSetDateTime(const SYSTEMTIME& value, CErrorState* error) {
    if (nGetColumnType() == IT_TEXT) {
        // The buffer size stands for the element size here: a text column of 5 bytes gets hours
        // and minutes, and one of 7 gets seconds as well.
        return bSetFromWideText(DigitsForTextColumn(CDateTimeText(value), bufferSize_), error);
    }
    CCalendarDate record;
    record.FromSystemTime(value);
    return bSetDateTimeRecord(record, error);
}

bool CValueConverter::FormatDateTimeText(const CTypedValue& value, CErrorState* error) {
    CTypedValue date;
    // The value need not be a date-time yet, as the host converts it first. A failure is reported
    // here with both types and the runtime's code, and nothing has been stored.
    if (const uint32_t code = nConvertValue(value, HT_DATETIME, date); bValueFailed(code)) {
        AddRuntimeError(error, code, value.nGetType(), HT_DATETIME, kDateTimeFormatPosition, owner_,
                        pGetColumnTableName(), pGetColumnName());
        return false;
    }
    return bSetFromWideText(FormatDateTime(date.As<CCalendarDate>(), dateTimeFormat_), error);
}

}  // namespace korvan

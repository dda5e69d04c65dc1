/*
 * Takes key values apart into one part per component and brings each to the form its item is
 * compared in. Values come from a search value, from the raw bytes of a key or from a record, and
 * then pass through bConvertKeyPart, which picks a conversion by item type. That step may also
 * clear a part's prefix mark or note that the value lies just beside the one kept, so both are
 * final only after it. PrefixRange gives the stretch of moments that an incomplete run of digits
 * covers.
 */
#include "datamodel/conditions/key_parts.h"

#include <algorithm>
#include <cmath>

#include "datamodel/items/record_layout.h"
#include "datamodel/queries/table_structure.h"
#include "datamodel/records/element_bytes.h"
#include "foundation/calendar/date_time_text.h"
#include "foundation/errors/raise.h"
#include "foundation/text/code_pages.h"
#include "host/values/value_converter.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

constexpr ErrorPosition kConversionPosition{ErrorSource::ValueConverter, 3};

bool bIsConvertedType(eItemType type) { return type == IT_CONVERTED_INT || type == IT_CONVERTED_BYTES; }
// Relies on the integer types standing together in eHostType, from HT_UINT1 to HT_INT8.
bool bIsIntegerKind(eHostType type) { return type >= HT_UINT1 && type <= HT_INT8; }

/// The value of an element of which `bytes` are the start. For a host object, what its column stores.
CTypedValue DecodeElement(const CSqlItem& item, Bytes bytes) {
    const eHostType type = item.nGetHostType();
    if (bIsAnsiTextKind(type) || bIsWideTextKind(type)) {
        const bool wide = bIsWideTextKind(type);
        const Bytes text = wide ? UpToTerminator<char16_t>(bytes) : UpToTerminator<char>(bytes);
        return CTypedValue(wide ? HT_STRING : HT_ANSI_STRING, text.data(), text.size());
    }
    if (type == HT_BUFFER && !item.bIsBinaryWithLength()) return CTypedValue(type, bytes.data(), bytes.size());

    // Missing bytes are filled with zeros up to the element's size, so the reader finds a whole
    // element. A binary with a length keeps its own size. The reader only borrows this buffer,
    // which must outlive it.
    std::vector<std::byte> element(bytes.begin(), bytes.end());
    if (!item.bIsBinaryWithLength()) element.resize(item.nGetElementSize());
    CValueConverter reader(item.pGetItemConnection());
    reader.bInitBorrowedBuffer(element.data(), element.size());
    reader.SetDescriptions(&item.column(), nullptr);
    CTypedValue value;
    reader.bGetAsTypedValue(value);
    return value;
}

// Tells whether the bytes mark an end of the range. Zeros count only when there is no more than
// one character of them: a four-byte zero is the number 0, a single zero byte is a marker. For the
// largest end a text needs only its first character to be 0xFF bytes, the other types all of their
// bytes.
BoundKind FillOf(const CSqlItem& item, Bytes bytes) {
    const eHostType type = item.nGetHostType();
    // Every byte is a value of these.
    if (type == HT_UINT1 || type == HT_INT1) return BoundKind::Ordinary;
    const size_t unit = bIsWideTextKind(type) ? sizeof(char16_t) : sizeof(char);
    if (bytes.size() <= unit && bAllBytesAre(bytes, std::byte{0})) return BoundKind::Smallest;
    const Bytes marker = bIsTextKind(type) ? bytes.first(std::min(unit, bytes.size())) : bytes;
    return bAllBytesAre(marker, std::byte{0xFF}) ? BoundKind::Largest : BoundKind::Ordinary;
}

// Conversions. Each answers whether the value converts.

bool bConvertToText(KeyPart& part) {
    CTypedValue& value = part.value;
    if (!bIsTextKind(value.nGetType()) && bValueFailed(ConvertValueType(value, HT_STRING))) return false;
    const CConnection& connection = *part.item->pGetItemConnection();
    std::u16string text = WideTextOfValue(value, connection);
    // A terminator says that the text is complete.
    for (; text.ends_with(u'\0'); text.pop_back()) part.prefix = false;

    eHostType type = part.item->nGetHostType();
    // The text stays wide when the code page lacks one of its characters, which would otherwise be
    // lost.
    if (type == HT_STRING || !bFitsCodePage(text, connection.nGetCodePage())) {
        return !bValueFailed(value.nAssignText(text));
    }
    const std::string bytes = WideToCodePage(connection.nGetCodePage(), text);
    // The item's own host type is kept for exactly one byte; any other length, zero included,
    // becomes an ANSI string.
    if (bytes.size() != 1) type = HT_ANSI_STRING;
    return !bValueFailed(value.nAssign(type, bytes.data(), bytes.size()));
}

size_t nFullDigitCount(const CSqlItem& item) {
    switch (item.nGetTypeCode()) {
        case IT_TIME: return item.nGetDataLength();
        case IT_DATETIME: return CCalendarDate::kDateDigits + CCalendarDate::kTimeDigits;
        default: return CCalendarDate::kDateDigits;
    }
}

bool bConvertToMoment(KeyPart& part) {
    CTypedValue& value = part.value;
    const CSqlItem& item = *part.item;
    // The mark is taken off first and comes back only for digits that stop short, so a complete
    // moment is compared as an exact value.
    const bool isPrefix = std::exchange(part.prefix, false);
    if (bIsTextKind(value.nGetType())) {
        const CConnection& connection = *item.pGetItemConnection();
        const std::u16string digits(UpToZero<char16_t>(WideTextOfValue(value, connection)));
        // On SQL Server a date whose digits begin with eight zeros counts as NULL, not as a date
        // that fails to convert.
        if (item.nGetHostType() == HT_DATE && connection.bIsDialectSqlServer() && digits.starts_with(u"00000000")) {
            value = CTypedValue::Null(HT_DATE);
            return true;
        }
        if (isPrefix && !digits.empty() && digits.size() < nFullDigitCount(item)) {
            part.prefix = true;
            value.nAssignText(digits);
            // A prefix must consist of digits and blanks and must have a first moment. Something
            // like 2023-05, while short enough to be a prefix, fails on its hyphen.
            return digits.find_first_not_of(u"0123456789 ") == digits.npos &&
                   !PrefixRange(item, value).start.bIsNullOrUntyped();
        }
    }
    return !bValueFailed(ConvertValueType(value, item.nGetHostType()));
}

// Writes the value into a copy of the current record's buffer and reads back what the column
// stores, so the record itself does not change. A value already in the stored type is taken as it
// is.
bool bConvertThroughColumn(KeyPart& part) {
    const CSqlItem& item = *part.item;
    if (part.value.nGetType() == (item.nGetTypeCode() == IT_CONVERTED_INT ? HT_INT4 : HT_BUFFER)) return true;
    const Ref<CRecordBuffer> scratch = item.layout().pGetCurrentBuffer()->pCopy();
    if (!scratch->bWriteColumnValue(item.place(), part.value, 0, nullptr)) return false;
    part.value = DecodeElement(item, scratch->GetValueSlot(item.place(), 0));
    return true;
}

bool bConvertToOtherType(KeyPart& part) {
    const eHostType type = part.item->nGetHostType();
    if (part.value.nGetType() == type) return true;

    CValueConverter converter(part.item->pGetItemConnection());
    converter.InitHostValue(type);
    if (!converter.bSetFromTypedValue(part.value, nullptr)) return false;
    // An integer item may keep only a neighbour of the value. For 5.5 kept as 5 the loss is 0.5
    // and the value lies After; kept as 6 it is -0.5 and lies Before. A difference of one or more
    // is not noted. This has to happen before part.value is overwritten.
    if (CTypedValue asked, kept; bIsIntegerKind(type) && !bValueFailed(nConvertValue(part.value, HT_REAL8, asked)) &&
                                 !bValueFailed(nConvertValue(converter.bGetTypedValue(), HT_REAL8, kept))) {
        const double lost = asked.As<double>() - kept.As<double>();
        if (lost != 0 && std::abs(lost) < 1) part.lies = lost > 0 ? Lies::After : Lies::Before;
    }
    part.value = converter.bGetTypedValue();
    return true;
}

/// Untyped when the fields make no such value.
CTypedValue MomentValue(const CDateTimeText& moment, eHostType type) {
    const CWideString digits = type == HT_TIME   ? moment.FormatTimeMs()
                               : type == HT_DATE ? moment.FormatDate()
                                                 : moment.FormatDateTimeMs();
    CTypedValue value;
    if (!digits.empty()) nConvertValue(digits.view(), type, value);
    return value;
}

}  // namespace

// Components count from 0 here, from 1 in bIsDescending.
bool bIsComponentDescending(const CSqlItem& key, uint32_t index) {
    return key.bIsDescending(static_cast<int32_t>(index + 1));
}

// A plain item follows the sort order of its query. Without a structure, in a read-only query or
// without an entry in the order it counts as ascending.
bool bIsSortedDescending(const CSqlItem& item) {
    const CTableStructure* structure = item.pGetTableStructure();
    if (!structure || item.layout().bIsQueryReadOnly()) return false;
    const QuerySortEntry* entry = structure->pFindOrderEntryForItem(item);
    return entry && entry->descending;
}

// The parts stand in the order of the components, on which SplitKeyBuffer depends when it deals
// out the bytes. Values are still unset.
std::vector<KeyPart> PartsOfKey(CSqlItem& key) {
    if (!key.bIsCompositeKey()) return {{&key, bIsSortedDescending(key)}};
    std::vector<KeyPart> parts;
    for (uint32_t i = 0; i < key.components().size(); ++i) {
        parts.push_back({key.components()[i], bIsComponentDescending(key, i)});
    }
    return parts;
}

bool bReadKeyPart(KeyPart& part, const CRecord& record, CErrorState* error) {
    const CSqlItem& item = *part.item;
    if (item.bIsMemo()) return record.bReadMemoValue(part.value, item.nGetMemoIndex());
    const CRecordBuffer& buffer = *record.pGetBuffer();
    // These types are read in their stored form, the same that bConvertThroughColumn produces, so
    // values from a record and from a search can be compared.
    if (bIsConvertedType(item.nGetTypeCode()) && buffer.bIsColumnPresent(item.place())) {
        part.value = DecodeElement(item, buffer.GetValueSlot(item.place(), 0));
        return true;
    }
    return CatchErrors(error, item.pGetItemConnection(), [&] { return record.bReadColumn(part.value, item.place()); });
}

bool bConvertKeyPart(KeyPart& part, CErrorState* error) {
    const CSqlItem& item = *part.item;
    // NULL takes the item's type and loses its prefix mark, since no value starts with it.
    if (part.value.bIsNullOrUntyped()) {
        part.value = CTypedValue::Null(item.nGetHostType());
        part.prefix = false;
        return true;
    }
    const eItemType type = item.nGetTypeCode();
    if (!bIsTextItemType(type) && !bIsMomentItemType(type)) part.prefix = false;
    const bool converts = bIsTextItemType(type)     ? bConvertToText(part)
                          : bIsMomentItemType(type) ? bConvertToMoment(part)
                          : bIsConvertedType(type)  ? bConvertThroughColumn(part)
                                                    : bConvertToOtherType(part);
    if (converts) return true;

    // The conversions may work in place, so the message shows the value as the failed one left it.
    CWideString text;
    nValueToText(text, &part.value);
    return bFail(error,
                 {ErrorId::TypeConversion,
                  kConversionPosition,
                  {part.value.nGetType(), type, text.view()},
                  item.pGetTableName(),
                  item.pGetColumnName()},
                 item.pGetItemConnection());
}

// Each component takes its share of the bytes until none are left, and components that got nothing
// are dropped. With two integers of four bytes each, six bytes give two parts, the second of them
// short. `fill` and `endsShort` are overwritten in each round and so describe the last part.
KeyBuffer SplitKeyBuffer(CSqlItem& key, Bytes bytes) {
    KeyBuffer buffer{PartsOfKey(key)};
    size_t given = 0;
    for (; given < buffer.parts.size() && !bytes.empty(); ++given) {
        KeyPart& part = buffer.parts[given];
        const size_t share = nShareOfKeyValue(part.item->column());
        const Bytes own = bytes.first(std::min(share, bytes.size()));
        bytes = bytes.subspan(own.size());

        const eHostType type = part.item->nGetHostType();
        part.value = DecodeElement(*part.item, own);
        buffer.fill = FillOf(*part.item, own);
        // The fewest bytes that make a value. An ANSI text or a plain buffer can have any length,
        // so it never ends short.
        const size_t needed = bIsWideTextKind(type)                    ? sizeof(char16_t)
                              : part.item->bIsBinaryWithLength()       ? kLengthPrefixSize
                              : bIsTextKind(type) || type == HT_BUFFER ? 0
                                                                       : part.item->nGetElementSize();
        buffer.endsShort = own.size() < needed;
    }
    buffer.parts.resize(given);
    // endsShort is set only inside the loop, so past this point there is at least one part.
    if (!buffer.endsShort) return buffer;

    CTypedValue& last = buffer.parts.back().value;
    // A short last part is no value, but its bytes may mark an end: 0xFF gives the type's maximum,
    // a single zero byte its minimum. Anything else leaves the part untyped, rather than with a
    // number made up from the padding.
    const bool hasEnd = (buffer.fill == BoundKind::Smallest && SetValueToMinimum(last)) ||
                        (buffer.fill == BoundKind::Largest && SetValueToMaximum(last));
    if (!hasEnd) last = CTypedValue();
    return buffer;
}

bool bSplitSearchValue(std::vector<KeyPart>& parts, CSqlItem& key, const CTypedValue& value, bool generic,
                       CErrorState* error) {
    parts = PartsOfKey(key);
    if (!key.bIsCompositeKey()) {
        parts[0].value = value;
        parts[0].prefix = generic;
        return bConvertKeyPart(parts[0], error);
    }

    const KeyBuffer buffer = SplitKeyBuffer(key, value.bIsNull() ? Bytes() : value.bytes());
    // A component that ended short is not counted as given.
    const size_t given = buffer.parts.size() - buffer.endsShort;
    // A generic search compares only the components given; an exact one keeps them all, and the
    // missing ones take the value of an element of zero bytes. Only the last component can be a
    // prefix, and none is when the bytes ended short.
    if (generic) parts.resize(given);
    for (size_t i = 0; i < parts.size(); ++i) {
        KeyPart& part = parts[i];
        part.value = i < given ? buffer.parts[i].value : DecodeElement(*part.item, {});
        // An empty text among the components is a value, not the start of every text.
        part.prefix = generic && i + 1 == buffer.parts.size() && !bIsEmptyText(part.value);
        if (!bConvertKeyPart(part, error)) return false;
    }
    return true;
}

// `start` is the first moment of the prefix and `end` the first one after it, so `end` itself lies
// outside. `end` stays empty when no such moment exists, and callers must test it. `start` is
// untyped when the digits make no moment.
PrefixRange::PrefixRange(const CSqlItem& item, const CTypedValue& prefix) {
    const std::u16string digits = WideTextOfValue(prefix, *item.pGetItemConnection());
    const eHostType type = item.nGetHostType();
    CDateTimeText moment;
    type == HT_TIME ? moment.bSetTimeFromText(digits) : moment.bSetFromText(digits);
    start = MomentValue(moment, type);
    // Changes `moment`, so `start` has to be taken before.
    if (type == HT_TIME ? moment.bSetAfterTimePrefix(digits) : moment.bSetAfterDatePrefix(digits)) {
        if (const CTypedValue after = MomentValue(moment, type); !after.bIsNullOrUntyped()) end = after;
    }
}

// NULL is not an empty text. A text whose first character is a terminator is, whatever bytes
// follow.
bool bIsEmptyText(const CTypedValue& value) {
    if (value.bIsNull() || !bIsTextKind(value.nGetType())) return false;
    const Bytes text = value.bytes();
    const size_t unit = bIsWideTextKind(value.nGetType()) ? sizeof(char16_t) : sizeof(char);
    return bAllBytesAre(text.first(std::min(unit, text.size())), std::byte{0});
}

// The value must be a text: whatever is not wide is read as ANSI text in the connection's code
// page.
std::u16string WideTextOfValue(const CTypedValue& text, const CConnection& connection) {
    if (bIsWideTextKind(text.nGetType())) return std::u16string(text.wideText());
    return CodePageToWide(connection.nGetCodePage(), text.ansiText());
}

}  // namespace korvan

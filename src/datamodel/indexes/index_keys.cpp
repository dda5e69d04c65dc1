#include "datamodel/indexes/index_keys.h"

#include <algorithm>

#include "foundation/calendar/calendar_date.h"
#include "foundation/text/code_pages.h"
#include "host/values/raw_value.h"
#include "host/values/value_operations.h"
#include "korvan/numeric.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

constexpr char kNullMark = 0, kValueMark = 1;

/// For a host object, the type of what its column stores.
eHostType nStoredType(const CSqlItem& item) {
    const eHostType type = item.nGetHostType();
    return type == HT_CONVERTED_INT ? HT_INT4 : type == HT_CONVERTED_BYTES ? HT_BUFFER : type;
}

size_t nImageSize(const CSqlItem& item) {
    switch (const eHostType type = nStoredType(item)) {
        case HT_DATE: return CCalendarDate::kDateDigits;
        case HT_TIME: return CCalendarDate::kTimeDigits;
        case HT_DATETIME: return CCalendarDate::kDateDigits + CCalendarDate::kTimeDigits;
        case HT_CHAR:
        case HT_ANSI_STRING:
        case HT_STRING:
        case HT_BUFFER: return item.nGetElementSize();
        default: return nStorageSizeOfType(type, item.nGetElementSize());
    }
}

std::span<std::byte> AppendZeros(IndexKey& key, size_t count) {
    key.append(count, 0);
    return std::as_writable_bytes(std::span(key)).last(count);
}

// A moment is written as its digits, so that it has the same prefixes here as in SQL.
void AppendDigits(IndexKey& key, const KeyPart& part) {
    CTypedValue text = part.value;
    if (!bIsTextKind(text.nGetType())) ConvertValueType(text, HT_STRING);
    const size_t start = key.size();
    for (const char16_t digit : WideTextOfValue(text, *part.item->pGetItemConnection())) {
        if (digit != u' ' && digit != 0) key += static_cast<char>(digit);
    }
    if (!part.prefix) key.resize(start + nImageSize(*part.item), key.size() == start ? 0 : '0');
}

void AppendCharacters(IndexKey& key, const KeyPart& part) {
    const CTypedValue& value = part.value;
    if (part.item->nGetHostType() == HT_STRING) {
        for (const char16_t unit : value.wideText()) key += {static_cast<char>(unit >> 8), static_cast<char>(unit)};
    } else if (bIsWideTextKind(value.nGetType())) {
        key += WideToCodePage(part.item->pGetItemConnection()->nGetCodePage(), value.wideText());
    } else {
        key.append(reinterpret_cast<const char*>(value.bytes().data()), value.bytes().size());
    }
}

void AppendNumber(IndexKey& key, const KeyPart& part) {
    const eHostType type = nStoredType(*part.item);
    const std::span<std::byte> image = AppendZeros(key, nImageSize(*part.item));
    if (type != HT_NUMERIC) {
        nValueToRawThunk(part.value, image, type, 0, 0);
    } else if (auto* numeric = part.value.As<INumeric*>()) {
        // Whatever its precision, so that a searched value is not rounded.
        numeric->WriteSortKey(image.data());
    }
}

}  // namespace

CIndexKeys::CIndexKeys(CSqlItem& item) : item_(&item), parts_(PartsOfKey(item)) {}

size_t CIndexKeys::nGetKeySize() const {
    size_t size = 0;
    for (const KeyPart& part : parts_) size += sizeof kValueMark + nImageSize(*part.item);
    return size;
}

bool CIndexKeys::bGetKeyOf(const CRecord& record, IndexKey& key, CErrorState* error) {
    key.clear();
    for (KeyPart& part : parts_) {
        if (!bReadKeyPart(part, record, error)) return false;
        AppendPart(key, part);
    }
    return true;
}

bool CIndexKeys::bGetSearchKey(const CTypedValue& value, bool generic, SearchKey& key, CErrorState* error) const {
    std::vector<KeyPart> parts;
    if (!bSplitSearchValue(parts, *item_, value, generic, error)) return false;
    key = {};
    for (size_t i = 0; i < parts.size() && key.lies == Lies::At; ++i) key.lies = AppendPart(key.prefix, parts[i]);
    return true;
}

Lies CIndexKeys::AppendPart(IndexKey& key, const KeyPart& part) const {
    const CSqlItem& item = *part.item;
    const size_t start = key.size();
    const bool isNull = item.bIsEmptyTypedValue(part.value) || part.value.bIsNullOrUntyped();
    key += isNull ? kNullMark : kValueMark;

    Lies lies = part.lies;
    const bool isText = bIsTextItemType(item.nGetTypeCode());
    if (isNull) {
        // Zeros stand for the image.
    } else if (bIsMomentItemType(item.nGetTypeCode())) {
        AppendDigits(key, part);
    } else if (isText || nStoredType(item) == HT_BUFFER) {
        AppendCharacters(key, part);
        if (isText && item.nGetHostType() != HT_STRING && bIsWideTextKind(part.value.nGetType())) lies = Lies::After;
    } else {
        AppendNumber(key, part);
    }

    if (item_->bIsMemo()) {
        if (!part.prefix) AppendZeros(key, sizeof(char16_t));
    } else {
        const size_t end = start + sizeof kValueMark + nImageSize(item);
        if (key.size() > end) lies = Lies::After;
        if (key.size() > end || !part.prefix || isNull) key.resize(end);
    }
    if (!part.descending) return lies;
    std::transform(key.begin() + start, key.end(), key.begin() + start, [](char byte) { return char(~byte); });
    return lies == Lies::At ? lies : lies == Lies::After ? Lies::Before : Lies::After;
}

}  // namespace korvan

/*
 * Typed values are converted, calculated and compared by passing their value areas and type words
 * to the host's function table, and its codes are handed back to the caller. Results that the host
 * writes go through a local area or straight into the result's own area, after which the result is
 * given the type that the host reports. NULL is dealt with here: comparisons stop before the host
 * is called, and arithmetic notes the flag first and sets it again at the end. The text dump
 * builds on the same conversion, by way of HT_WSTRING_PTR.
 */
#include "host/values/value_operations.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/text/host_string.h"
#include "foundation/text/wide_string.h"
#include "host/runtime_binding.h"

namespace korvan {
namespace {

constexpr uint32_t kRefuseOverflow = 1;
constexpr size_t kMaxDumpedBytes = 500;

/// What nSetValue takes of a conversion's result.
const void* pGetResultValue(const std::byte* result, eHostType type) {
    // For these three types the conversion leaves a pointer in the result area, and nSetValue
    // wants that pointer itself. For the others it wants the address of the area.
    if (type != HT_NUMERIC && type != HT_ANSI_PTR && type != HT_WSTRING_PTR) return result;
    const void* pointer = nullptr;
    std::memcpy(&pointer, result, sizeof pointer);
    return pointer;
}

template <class Function, class Answer>
uint32_t nAskHost(Function* function, const CTypedValue& a, const CTypedValue& b, Answer& answer) {
    // The check comes before the host call, so `answer` keeps what the caller put there.
    if (a.bIsNull() || b.bIsNull()) return kValueNullOperand;
    return function(a.area(), a.nGetTypeWord(), b.area(), b.nGetTypeWord(), &answer, 0, 0);
}

/// Whether the host's predicate answers `wanted`.
uint32_t nTest(PredicateFunction* predicate, const CTypedValue& a, const CTypedValue& b, bool wanted, bool& result) {
    uint32_t holds = 0;
    const uint32_t code = nAskHost(predicate, a, b, holds);
    // With a NULL operand `holds` is still 0, and a test for `wanted` == false would come out as
    // true, so `result` is left alone. With two operands it is written even if the host failed, so
    // look at the code first.
    if (!a.bIsNull() && !b.bIsNull()) result = (holds != 0) == wanted;
    return code;
}

void AppendDataBytes(std::u16string& text, const CTypedValue& value) {
    const void* data = nullptr;
    uint64_t size = 0;
    // Without an address or a size nothing is appended, not even the label.
    if (bValueFailed(value.holder().nGetDataAddress(data)) || bValueFailed(value.holder().nGetDataSize(size))) return;
    text += u", Value(binary)=";
    if (size > kMaxDumpedBytes) text += u"(first 500 bytes only) ";
    // A value of 600 bytes gives the remark and then 1000 hexadecimal digits for its first 500
    // bytes.
    for (uint8_t byte : std::span(static_cast<const uint8_t*>(data), std::min<uint64_t>(size, kMaxDumpedBytes))) {
        text += FormatTextV(u"%02X", {byte});
    }
}

uint32_t nAppendDump(std::u16string& text, const CTypedValue& value, bool withDetails) {
    // This test precedes the details, so an untyped value gives the same short text with or
    // without them.
    if (value.nGetType() == HT_NONE) {
        text += u"<Empty>";
        return kValueDone;
    }
    if (withDetails) {
        uint64_t size = 0;
        value.holder().nGetDataSize(size);
        text += FormatTextV(u"Type=%d, Len=%d, Value=", {value.nGetType(), size});
    }
    if (value.bIsNull()) {
        text += u"<NULL>";
        return kValueDone;
    }
    CTypedValue converted;
    if (const uint32_t code = nConvertValue(value, HT_WSTRING_PTR, converted); bValueFailed(code)) {
        text += u"<ERROR>";
        return code;
    }
    text += converted.wideText();
    // The bytes are those of the original value, not of its converted text.
    if (withDetails) AppendDataBytes(text, value);
    return kValueDone;
}

}  // namespace

// Source and result may be the same object, because nConvertArea has finished reading the source
// area before it changes the result.
uint32_t ConvertValueType(CTypedValue& value, eHostType type) { return nConvertValue(value, type, value); }

uint32_t nConvertValue(const CTypedValue& value, eHostType type, CTypedValue& result) {
    if (value.nGetType() == type) {
        result = value;
        return kValueDone;
    }
    return nConvertArea(value.area(), value.nGetTypeWord(), type, result);
}

uint32_t nConvertArea(const void* area, uint16_t typeWord, eHostType type, CTypedValue& result) {
    alignas(void*) std::byte converted[kConversionResultSize] = {};
    const auto from = static_cast<eHostType>(typeWord & kTypeCodeMask);
    const uint32_t code = gRuntimeFunctions.nConversionDepassementExt(area, from, converted, type, kRefuseOverflow, 0);
    // Up to here only the local buffer has been written, which is why a failure leaves `result` as
    // it was.
    if (bValueFailed(code)) return code;

    ChangeValueType(result, type);
    // nSetValue reads from `converted`, so FinConversion has to come after it. It also runs when
    // nSetValue failed, since that code is looked at last.
    const uint32_t taken = result.holder().nSetValue(pGetResultValue(converted, type));
    // `typeWord` is a copy made at the call, so the flags are still at hand when `result` is the
    // source and has just changed its type.
    result.SetFlags(typeWord);
    gRuntimeFunctions.FinConversion(converted, type);
    return bValueFailed(taken) ? taken : code;
}

void TakeHostResult(CTypedValue& value, eHostType type, const void* result) {
    // Going through HT_NONE first parts the value from its old content. The bytes are then taken
    // over as they are, with whatever they point to, so the caller must not release `result` as
    // well. It must be a full area of kValueAreaSize bytes.
    ChangeValueType(value, HT_NONE);
    ChangeValueType(value, type, /*keepBytes=*/true);
    std::memcpy(value.area(), result, kValueAreaSize);
}

uint32_t nNegateValue(const CTypedValue& source, CTypedValue& result, eHostType typeHint) {
    // This is read before `result` changes its type, since `result` may be `source`.
    const bool isNull = source.bIsNull();
    ChangeValueType(result, source.nGetType());
    // The type goes in as a hint and comes back as the type the host has really written.
    uint32_t type = typeHint;
    const uint32_t code = gRuntimeFunctions.nNegationEx(source.area(), source.nGetType(), result.area(), &type, 0, 0);
    if (bValueFailed(code)) return code;
    ChangeValueType(result, static_cast<eHostType>(type), /*keepBytes=*/true);
    if (isNull) result.MarkNull();
    return code;
}

uint32_t nMultiplyValues(const CTypedValue& a, const CTypedValue& b, CTypedValue& result, eHostType typeHint) {
    const bool isNull = a.bIsNull() || b.bIsNull();
    // The product is formed outside `result`, so `result` may be one of the operands, and a
    // failure leaves it unchanged.
    alignas(void*) std::byte product[kValueAreaSize] = {};
    uint32_t type = typeHint;
    const uint32_t code =
        gRuntimeFunctions.nMultiplicationEx(a.area(), a.nGetType(), b.area(), b.nGetType(), product, &type, 0, 0);
    if (bValueFailed(code)) return code;
    TakeHostResult(result, static_cast<eHostType>(type), product);
    if (isNull) result.MarkNull();
    return code;
}

uint32_t nCompareValues(const CTypedValue& a, const CTypedValue& b, int32_t& order) {
    return nAskHost(gRuntimeFunctions.nComparaisonEx, a, b, order);
}

uint32_t nValuesEqual(const CTypedValue& a, const CTypedValue& b, bool& equal) {
    return nTest(gRuntimeFunctions.nEgaliteEx, a, b, true, equal);
}

uint32_t nValuesDiffer(const CTypedValue& a, const CTypedValue& b, bool& differ) {
    return nTest(gRuntimeFunctions.nEgaliteEx, a, b, false, differ);
}

uint32_t nValueNotLess(const CTypedValue& a, const CTypedValue& b, bool& notLess) {
    // Not less is the denial of the host's less-than: for 3 and 3 that answers no, so `notLess`
    // becomes true.
    return nTest(gRuntimeFunctions.nInferieurEx, a, b, false, notLess);
}

uint32_t DumpTypedValue(CHostString& out, const CTypedValue& value, std::u16string_view prefix, bool withDetails) {
    std::u16string text(prefix);
    const uint32_t code = nAppendDump(text, value, withDetails);
    // The text is stored even after a failed conversion, so that "<ERROR>" reaches the caller. A
    // failure to store it outranks the conversion's code.
    const uint32_t stored = out.nAssign(text);
    return bValueFailed(stored) ? stored : code;
}

uint32_t nValueToText(CWideString& out, const CTypedValue* value, bool withDetails) {
    out.Assign(value ? u"" : u"<NULL>");
    return value ? nAppendDump(out.buffer(), *value, withDetails) : kValueDone;
}

}  // namespace korvan

/*
 * Places a holder object inside each value's own storage and picks the holder's class from a table
 * indexed by type code. Construction, assignment and moves change type through ChangeValueType,
 * which destroys the old holder before it builds the next. An assignment asks the source's holder
 * to copy itself, while a move carries the raw bytes over and leaves the source untyped. The byte
 * and text views point at data that the holder gives out, so they must not outlive a change of the
 * value.
 */
#include "korvan/typed_value.h"

#include <array>

#include "host/values/holders/number_holders.h"
#include "host/values/holders/object_holders.h"
#include "host/values/holders/text_holders.h"
#include "platform/com.h"

namespace korvan {
namespace {

using HolderBuilder = void (*)(void* place, eHostType type, bool initialise);

template <class Holder>
void Build(void* place, eHostType type, bool initialise) {
    // Each holder is built in the room of a plain CValueHolder, so one with a field of its own
    // would not fit.
    static_assert(sizeof(Holder) == sizeof(CValueHolder) && alignof(Holder) == alignof(CValueHolder));
    auto* holder = new (place) Holder;
    // The type is set before Initialise, which can then ask for it. When bytes are to be kept,
    // Initialise is skipped, since anything it made would be lost under the bytes copied in.
    holder->SetType(type);
    if (initialise) holder->Initialise();
}

/// By type code; null for a type that no value can have.
constexpr auto kHolderBuilders = [] {
    // The table has one entry for each code that the mask lets through, so a masked code cannot
    // index past its end.
    std::array<HolderBuilder, kTypeCodeMask + 1> builders{};
    const auto use = [&](HolderBuilder builder, auto... types) { ((builders[types] = builder), ...); };
    use(Build<CBooleanHolder>, HT_BOOLEAN);
    use(Build<CNumberHolder<uint8_t>>, HT_UINT1);
    use(Build<CNumberHolder<uint16_t>>, HT_UINT2);
    use(Build<CNumberHolder<uint32_t>>, HT_UINT4);
    use(Build<CNumberHolder<uint64_t>>, HT_UINT8);
    use(Build<CNumberHolder<int8_t>>, HT_INT1);
    use(Build<CNumberHolder<int16_t>>, HT_INT2);
    use(Build<CNumberHolder<int32_t>>, HT_INT4);
    use(Build<CNumberHolder<int64_t>>, HT_INT8);
    use(Build<CInt8PlainHolder>, HT_INT8_PLAIN);
    use(Build<CNumberHolder<float>>, HT_REAL4);
    use(Build<CNumberHolder<double>>, HT_REAL8);
    use(Build<CCurrencyHolder>, HT_CURRENCY);
    use(Build<CNumericHolder>, HT_NUMERIC);
    use(Build<CDateTimeHolder>, HT_DATETIME);
    // One class can serve several codes because SetType stores the code in the holder.
    use(Build<CScalar8Holder>, HT_SCALAR8, HT_OPAQUE8);
    use(Build<CBlock16Holder>, HT_OPAQUE16);
    use(Build<CGuidHolder>, HT_GUID);

    use(Build<CHostTextHolder<char>>, HT_ANSI_STRING);
    use(Build<CHostTextHolder<char16_t>>, HT_STRING, HT_STRING_A, HT_STRING_B);
    use(Build<COwnedTextHolder<char>>, HT_ANSI_PTR);
    use(Build<COwnedTextHolder<char16_t>>, HT_WSTRING_PTR);
    use(Build<CCharacterHolder<char>>, HT_CHAR);
    use(Build<CCharacterHolder<char16_t>>, HT_WCHAR);
    use(Build<CDateHolder<char>>, HT_DATE);
    use(Build<CDateHolder<char16_t>>, HT_DATE_W);
    use(Build<CTimeHolder<char>>, HT_TIME);
    use(Build<CTimeHolder<char16_t>>, HT_TIME_W);

    use(Build<CBufferHolder>, HT_BUFFER);
    use(Build<CBlock32Holder>, HT_BLOCK32);
    use(Build<CDataRefHolder>, HT_DATA_REF);
    use(Build<CDelegateHolder>, HT_DELEGATE);
    use(Build<CCountedObjectHolder<CKVUnknown>>, HT_COUNTED_OBJECT_A, HT_COUNTED_OBJECT_B, HT_COUNTED_OBJECT_C);
    use(Build<CInterfaceHolder<IUnknown>>, HT_COM_INTERFACE);
    use(Build<CInterfaceHolder<IHostObject>>, HT_CONVERTED_INT, HT_CONVERTED_BYTES, HT_HOST_OBJECT_A, HT_HOST_OBJECT_B,
        HT_HOST_OBJECT_C, HT_HOST_OBJECT_D, HT_HOST_OBJECT_E, HT_HOST_OBJECT_F);
    return builders;
}();

/// The digits of a date or a time have no count; they end at their terminator.
template <class Char>
std::basic_string_view<Char> ViewOfText(const CValueHolder& holder, const Char* text) {
    uint64_t count = 0;
    if (!text || bValueFailed(holder.nGetCharCount(count))) return TextView(text);
    return {text, count};
}

}  // namespace

void ChangeValueType(CTypedValue& value, eHostType type, bool keepBytes) {
    // Compares the whole word, flags included: a NULL HT_INT4 asked to become HT_INT4 does not
    // match and is rebuilt as a new value.
    if (value.nGetTypeWord() == type) return;

    std::byte kept[kValueAreaSize];
    // Saved before Destroy, after which the area can no longer be relied on. The kept bytes must
    // not be a pointer that the old holder frees.
    if (keepBytes) std::memcpy(kept, value.area(), sizeof kept);
    value.holder().Destroy();

    auto code = static_cast<eHostType>(type & kTypeCodeMask);
    // The synonym is stored as HT_INT8, so nGetType does not answer it for a value built here.
    if (code == HT_INT8_SYNONYM) code = HT_INT8;
    if (const HolderBuilder build = kHolderBuilders[code]) {
        build(value.holder_, code, !keepBytes);
        if (keepBytes) std::memcpy(value.area(), kept, sizeof kept);
    } else {
        // A code without a builder leaves the value untyped.
        value.BuildBareHolder();
    }
}

CTypedValue& AssignTypedValue(CTypedValue& target, const CTypedValue& source) {
    // Without this test, a delegate assigned to itself would be destroyed before it could be
    // copied.
    if (&target == &source) return target;
    // A target of the same type keeps its holder, and so its numeric object. A delegate may be shared with others.
    if (source.nGetType() == HT_NONE || source.nGetType() == HT_DELEGATE) ChangeValueType(target, HT_NONE);
    // CopyAs clears the target's flags before it asks for the type, so an equal type matches and
    // the holder stays.
    source.holder().CopyTo(target);
    return target;
}

void MoveTypedValue(CTypedValue& target, CTypedValue& source) {
    if (&target == &source) return;
    // Releases what the target owned. The next step builds the new holder without Initialise,
    // because an object made there would be lost under the copied bytes.
    ChangeValueType(target, HT_NONE);
    ChangeValueType(target, source.nGetType(), /*keepBytes=*/true);
    std::memcpy(target.area(), source.area(), kValueAreaSize);
    target.SetFlags(source.nGetTypeWord());
    // The source's holder is not destroyed, since what it owned is now the target's.
    source.BuildBareHolder();
}

CTypedValue::CTypedValue(eHostType type) : CTypedValue() { ChangeValueType(*this, type); }

// A refusal by the holder is not reported here; nAssign returns the code.
CTypedValue::CTypedValue(eHostType type, const void* data, size_t length) : CTypedValue(type) {
    holder().nSetFromBuffer(data, length);
}

// The new value is already untyped and without flags, so CopyTo needs none of the preparation that
// assignment makes.
CTypedValue::CTypedValue(const CTypedValue& other) : CTypedValue() { other.holder().CopyTo(*this); }

CTypedValue& CTypedValue::operator=(const CTypedValue& other) { return AssignTypedValue(*this, other); }

CTypedValue CTypedValue::Null(eHostType type) {
    CTypedValue value(type);
    value.MarkNull();
    return value;
}

std::span<const std::byte> CTypedValue::bytes() const {
    const void* data = nullptr;
    uint64_t size = 0;
    // Takes the text size, which leaves out the terminator; CKeySource adds it back where a key
    // needs it.
    if (bValueFailed(holder().nGetDataAddress(data)) || bValueFailed(holder().nGetTextSize(size))) return {};
    return {static_cast<const std::byte*>(data), size};
}

std::string_view CTypedValue::ansiText() const {
    const char* text = nullptr;
    holder().nGetAnsiTextAddress(text);
    return ViewOfText(holder(), text);
}

std::u16string_view CTypedValue::wideText() const {
    const char16_t* text = nullptr;
    holder().nGetWideTextAddress(text);
    return ViewOfText(holder(), text);
}

uint32_t CTypedValue::nAssign(eHostType type, const void* data, size_t length) {
    if (nGetType() != type) ChangeValueType(*this, type);
    const uint32_t code = holder().nSetFromBuffer(data, length);
    // Flags go only after success, so a NULL of the same type stays NULL when its new data is
    // refused.
    if (!bValueFailed(code)) ClearFlags();
    return code;
}

}  // namespace korvan

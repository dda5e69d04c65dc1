// The converter's form, its column, copies of it, and the exchange with the data source.
#include "host/values/value_converter.h"

#include <algorithm>
#include <new>

#include "datamodel/descriptions/column_types.h"
#include "datamodel/records/record_buffer.h"
#include "foundation/errors/raise.h"
#include "foundation/text/runtime_text.h"
#include "host/driver/driver.h"
#include "host/values/value_file.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

bool bGetColumnPrecision(IColumnDesc* column, uint32_t& digits, uint32_t& decimals) {
    if (!column || column->nGetType() != IT_NUMERIC) return false;
    decimals = column->nGetDecimalDigits();
    digits = column->nGetIntegerDigits() + decimals;
    return true;
}

bool bLivesInValueArea(eHostType type) {
    return bIsNumberKind(type) || bIsDateTextKind(type) || bIsTimeTextKind(type) || type == HT_CHAR ||
           type == HT_WCHAR || type == HT_DATETIME || type == HT_SCALAR8;
}

}  // namespace

CValueConverter::CValueConverter(CConnection* owner) : owner_(owner) {}

CValueConverter::~CValueConverter() = default;

// The Init operations all begin here, so nothing of the former form is left: the buffer pointer is
// dropped together with the vector that it may point into. The owner and the date-time format are
// kept.
void CValueConverter::Reset(ConverterState state) {
    ownedBuffer_ = std::vector<std::byte>();
    buffer_ = nullptr;
    bufferSize_ = valueLength_ = 0;
    item_ = source_ = nullptr;
    tableName_.clear();
    ChangeValueType(value_, HT_NONE);
    state_ = state;
    renewableType_ = HT_NONE;
    // Borrowed bytes and an owned buffer start out Ready, so bPrepareValue returns at once for
    // them. bInitOwnedBuffer calls bFetch itself. A host value and a caller's buffer start at None
    // and get their bFetch from bPrepareValue.
    const bool needsNoFetch = state == ConverterState::BorrowedBytes || state == ConverterState::OwnedBuffer;
    prepared_ = needsNoFetch ? Preparation::Ready : Preparation::None;
}

void CValueConverter::InitHostValue(eHostType type, size_t length) {
    Reset(ConverterState::HostValue);
    bufferSize_ = valueLength_ = length;
    ChangeValueType(value_, type);
    // Must follow Reset, which clears the mark. A form with a length is not renewable, because
    // RenewHostValue is given only a type.
    if (length == 0) renewableType_ = type;
}

void CValueConverter::RenewHostValue(eHostType type) {
    // HT_NONE is tested on its own because renewableType_ also holds HT_NONE when there is nothing
    // to renew, and the two would compare equal.
    if (type == HT_NONE || type != renewableType_) return InitHostValue(type);
    // The detour through HT_NONE drops the held value. prepared_ is not touched, so the next
    // bPrepareValue does not call bFetch again.
    ChangeValueType(value_, HT_NONE);
    ChangeValueType(value_, type);
}

bool CValueConverter::bInitBorrowedBuffer(void* buffer, size_t size) {
    Reset(ConverterState::CallerBuffer);
    buffer_ = static_cast<std::byte*>(buffer);
    // A null buffer counts as size 0 whatever the caller says, so SetNull has no bytes to fill and
    // the capacity comes out as 0.
    bufferSize_ = valueLength_ = buffer ? size : 0;
    return true;
}

bool CValueConverter::bInitOwnedBuffer(eHostType type, size_t size, CErrorState* error) {
    Reset(ConverterState::OwnedBuffer);
    try {
        ownedBuffer_.resize(size);
    } catch (const std::bad_alloc&) {
        // Reset has already run, so after a failed allocation the former value is gone and the
        // converter is an untyped owned buffer of size 0.
        return bFailOutOfMemory(error);
    }
    buffer_ = ownedBuffer_.data();
    bufferSize_ = valueLength_ = size;
    ChangeValueType(value_, type);
    return bFetch(error);
}

void CValueConverter::SetDescriptions(IColumnDesc* item, IColumnDesc* source, std::u16string_view table) {
    // Has to be worked out before item_ is overwritten. Giving the same item description again
    // does not retype the converter, so its value stays.
    const bool isNewItem = item && item_ != item;
    renewableType_ = HT_NONE;
    item_ = item;
    source_ = source;
    tableName_ = table;
    if (isNewItem && nGetType() != nTypeOfItemDesc()) ChangeValueType(value_, nTypeOfItemDesc());
}

eItemType CValueConverter::nGetItemType() const { return item_ ? item_->nGetType() : IT_NONE; }
eItemType CValueConverter::nGetSourceType() const { return source_ ? source_->nGetType() : IT_NONE; }
eItemType CValueConverter::nGetColumnType() const { return item_ ? nGetItemType() : nGetSourceType(); }
eHostType CValueConverter::nTypeOfItemDesc() const { return nValueTypeOfColumnType(nGetItemType()); }

std::u16string_view CValueConverter::pGetColumnName() const {
    const auto& column = item_ ? item_ : source_;
    return column ? column->pszGetName() : u"";
}

std::u16string_view CValueConverter::pGetColumnTableName() const {
    if (!tableName_.empty()) return tableName_;
    const auto& column = item_ ? item_ : source_;
    return column ? column->pszGetSqlTableName() : u"";
}

uint32_t CValueConverter::nGetCodePage() const { return owner_ ? owner_->nGetCodePage() : nGetRuntimeCodePage(); }

bool CValueConverter::GetNumericPrecision(uint32_t& digits, uint32_t& decimals) const {
    if (bGetColumnPrecision(item_.get(), digits, decimals)) return true;
    // For this dialect the source column comes next, then the fixed digits of the host type. The
    // value's own precision is asked only when none of these answers.
    if (owner_ && owner_->bIsDialectSqlServer()) {
        if (bGetColumnPrecision(source_.get(), digits, decimals)) return true;
        if (const auto ofType = bGetHostTypeDigits(nGetType())) {
            digits = ofType->digits;
            decimals = ofType->scale;
            return true;
        }
    }
    return bGetNumericPrecision(digits, decimals);
}

std::pair<uint32_t, uint32_t> CValueConverter::GetBufferPrecision() const {
    // The pair starts as 0, 0 and bGetColumnPrecision writes nothing for a missing or non-numeric
    // item. bReadNumeric and bStoreNumeric both take the layout from here, which keeps what one
    // writes readable for the other.
    std::pair<uint32_t, uint32_t> precision;
    bGetColumnPrecision(item_.get(), precision.first, precision.second);
    return precision;
}

bool CValueConverter::bAssignConverter(const CValueConverter* other, CErrorState* error) {
    if (other == this) return true;
    if (!other) {
        SetNull();
        return true;
    }
    // The owner changes before anything is stored, because the stores below encode texts in its
    // code page. It stays changed when a later step fails.
    owner_ = other->owner_;
    // A converter that is already prepared and has the same type keeps its form and takes over
    // only the value, through the ordinary store.
    const bool keepsForm = prepared_ != Preparation::None && nGetType() == other->nGetType();
    if (!keepsForm && other->state_ == ConverterState::OwnedBuffer) {
        if (!bInitOwnedBuffer(other->nGetType(), other->bufferSize_, error)) return false;
        std::copy_n(other->buffer_, bufferSize_, buffer_);
        // bInitOwnedBuffer has set the length to the whole buffer, and the copied bytes say
        // nothing of NULL, so the length and the flags are carried over separately.
        valueLength_ = other->valueLength_;
        value_.SetFlags(other->value_.nGetTypeWord());
    } else {
        CTypedValue value;
        // An empty converter cannot be read either, but that is no error: `value` then stays
        // untyped and is taken over as such.
        if (!other->bGetAsTypedValue(value) && !other->bIsEmpty()) return other->bRefuse(other->value_, error);
        if (keepsForm) {
            if (!bSetFromTypedValue(value, error)) return false;
            // The descriptions say how a buffer is laid out, so it keeps its own.
            if (bIsInBuffer()) return true;
        } else {
            // The type arrives with the value on the next line, so the form is set up without one.
            // The size would be lost if it were not passed on here.
            InitHostValue(HT_NONE, other->bufferSize_);
            value_ = value;
        }
    }
    item_ = other->item_;
    source_ = other->source_;
    tableName_ = other->tableName_;
    renewableType_ = HT_NONE;
    return true;
}

Ref<CValueConverter> CValueConverter::pCloneConverter(CErrorState* error) const {
    Ref<CValueConverter> clone = gDriver->pCreateValueConverter(owner_);
    // Only an owned buffer is rebuilt as a buffer. What lies in a caller's or borrowed buffer is
    // read out into a typed value, so the copy does not depend on the life of those bytes.
    return clone && clone->bAssignConverter(this, error) ? clone : nullptr;
}

bool CValueConverter::bRetype(eHostType type, bool noPadding, CErrorState* error) {
    CTypedValue value;
    // The value has to be read out first, since InitHostValue below drops the buffer and the
    // descriptions.
    if (!bGetAsTypedValue(value)) return false;
    if (!value.bIsNullOrUntyped() && bIsPlainTextKind(type) && nGetItemType() == IT_TIME) {
        if (bValueFailed(ConvertValueType(value, HT_WSTRING_PTR))) return bRefuse(value, error);
        // The element size counts a terminator: size 7 gives width 6. The lower bound of 1 keeps a
        // size of 0 from wrapping round.
        const size_t width = std::max(item_->nGetElementSize(), 1u) - 1;
        std::u16string digits(value.wideText());
        // With width 6, "1230" becomes "123000", or stays "1230" under `noPadding`. "12300000" is
        // cut to "123000" in both cases.
        if (!noPadding || digits.size() > width) digits.resize(width, u'0');
        value.nAssignText(digits);
    }
    InitHostValue(type);
    return bSetFromTypedValue(value, error);
}

bool CValueConverter::bLoadFromFile(std::u16string_view path, bool asBuffer, CErrorState* error) {
    if (!bWritesToBuffer()) {
        if (!bLoadFromFileEntry(path, asBuffer, error)) return false;
        // Turns an empty or borrowing converter into a host value. Without this, reads would still
        // go to the borrowed bytes, or find the converter empty, and miss the loaded content.
        MakeWritable(nGetType());
        return true;
    }
    CTypedValue content;
    return bLoadValueFromFile(content, path, asBuffer, error) && bSetFromTypedValue(content, error);
}

bool CValueConverter::bMarkPrepared() {
    prepared_ = Preparation::Ready;
    return true;
}

bool CValueConverter::bBindHostData() {
    if (bHasNoType()) SetNull();
    if (bLivesInValueArea(nGetType())) bufferSize_ = nGetValueDataSize();
    prepared_ = Preparation::Ready;
    return true;
}

bool CValueConverter::bPrepareValue(CErrorState* error) {
    // Makes repeated calls cheap: bFetch runs once for a form, until Reset sets prepared_ back.
    if (prepared_ != Preparation::None) return true;
    if (bIsEmpty() || !bFetch(error)) return false;
    return bIsInBuffer() ? bMarkPrepared() : bBindHostData();
}

// Also for a long binary column, which needs no VARIANT in a recordset but does as a command's parameter.
bool CValueConverter::bEnsureValue(CErrorState* error) { return bPrepareValue(error) && bHostToVariant(error); }

bool CValueConverter::nFinishValue(CRecordBuffer* record, CErrorState* error) {
    bool finished = true;
    // The form chosen while preparing decides what is left to do: a value that came through a
    // VARIANT is converted now, and a caller's buffer is tidied up. Other forms already hold the
    // value.
    if (prepared_ == Preparation::ThroughVariant) {
        finished = bVariantToHost(error);
    } else if (prepared_ == Preparation::Ready && state_ == ConverterState::CallerBuffer) {
        finished = bTakeDeliveredBytes(error);
    }
    // After a failed conversion the record's mark for the column stays as it was.
    if (finished && record && item_) record->SetColumnPresent(item_.get(), !bIsNull(), 0);
    return finished;
}

bool CValueConverter::bTakeDeliveredBytes(CErrorState* error) {
    if (nGetItemType() == IT_TEXT && nGetSourceType() == IT_TEXT) {
        // Clears what follows the delivered text. A buffer of 8 bytes with "AB", a zero and five
        // old bytes keeps "AB" and gets six zeros.
        std::fill(buffer_ + GetValueBytes().size(), buffer_ + bufferSize_, std::byte{0});
    }
    // A binary column is delivered into the held value even when its place is the buffer.
    if (nGetItemType() != IT_BINARY || (!bIsNull() && value_.bytes().empty())) return true;
    // The copy is needed because value_ is replaced by an empty HT_BUFFER before the store. The
    // store then writes the bytes into the buffer, or clears it when the delivered value was NULL.
    const CTypedValue delivered = value_;
    value_ = CTypedValue(HT_BUFFER);
    return bSetFromTypedValue(delivered, error);
}

void CValueConverter::ReportConversionError(uint32_t valueType, std::u16string_view valueText, ErrorPosition position,
                                            CErrorState* error) const {
    bFail(error,
          {ErrorId::TypeConversion,
           position,
           {valueType, nGetColumnType(), valueText},
           pGetColumnTableName(),
           pGetColumnName()},
          owner_);
}

}  // namespace korvan

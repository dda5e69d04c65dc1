#include "standins/ado/objects/fields.h"

#include <optional>
#include <vector>

#include "standins/ado/com/properties.h"
#include "standins/ado/objects/cursor.h"
#include "standins/ado/objects/variants.h"

namespace korvan::adostandin {
namespace {

using namespace ado;

bool bIsLong(const ColumnInfo& column) {
    return column.definedSize == kUnlimitedSize || column.type == adLongVarChar || column.type == adLongVarWChar ||
           column.type == adLongVarBinary;
}

bool bIsFixed(const ColumnInfo& column) {
    const ValueKind kind = KindOf(column.type);
    return (kind != ValueKind::Text && kind != ValueKind::Bytes) || column.type == adChar || column.type == adWChar ||
           column.type == adBinary || column.type == adGUID;
}

/// A field is a part of the Fields that made it: it counts its references there, and lives as long as they do.
class CFieldObject final : public CComObject<Field20> {
public:
    /// `cursor` is the one that `owner` holds.
    CFieldObject(Fields& owner, CCursor& cursor, size_t index, ErrorLog errorLog)
        : CComObject("Field", std::move(errorLog)), owner_(owner), cursor_(cursor), index_(index) {}

    ULONG AddRef() override { return owner_.AddRef(); }
    ULONG Release() override { return owner_.Release(); }

    HRESULT get_Name(BSTR* name) override {
        return Get("get_Name", name, [&] { return NewBstr(column().name); });
    }
    HRESULT get_Type(DataTypeEnum* type) override {
        return Get("get_Type", type, [&] { return column().type; });
    }
    HRESULT get_DefinedSize(int64_t* size) override {
        return Get("get_DefinedSize", size, [&] { return column().definedSize; });
    }
    HRESULT get_Precision(BYTE* precision) override {
        return Get("get_Precision", precision, [&] { return column().precision; });
    }
    HRESULT get_NumericScale(BYTE* scale) override {
        return Get("get_NumericScale", scale, [&] { return column().scale; });
    }
    HRESULT get_Attributes(LONG* attributes) override {
        return Get("get_Attributes", attributes, [&] { return nGetAttributes(); });
    }
    HRESULT get_ActualSize(int64_t* bytes) override {
        return Get("get_ActualSize", bytes, [&] { return nGetActualSize(); });
    }

    HRESULT get_Properties(Properties** properties) override {
        return Get("get_Properties", properties, [&] {
            return MakeObject<CProperties>(
                std::vector{MakeObject<CProperty>("ISAUTOINCREMENT", CVariant::FromBool(column().autoIncrement))});
        });
    }

    HRESULT get_Value(VARIANT* value) override {
        return Get("get_Value", value, [&] {
            cursor().chunkOffset(index_) = 0;
            return ToVariant(cursor_.Read(index_), column().type);
        });
    }

    HRESULT put_Value(VARIANT value) override {
        const auto put = [&] { cursor().Put(index_, ToValue(value, column().type)); };
        return Call("put_Value", put, value);
    }

    HRESULT AppendChunk(VARIANT data) override {
        const auto append = [&] {
            RequireLong();
            if (data.vt == VT_NULL) return;
            const bool narrowText = data.vt == VT_BSTR && KindOf(column().type) == ValueKind::Text && !bIsWide();
            cursor_.AppendChunk(index_, narrowText ? ToUtf8(data.bstrVal) : BytesOf(data));
        };
        return Call("AppendChunk", append, data);
    }

    HRESULT GetChunk(LONG length, VARIANT* data) override {
        const auto take = [&] { return TakeChunk(length); };
        return Get("GetChunk", data, take, length);
    }

private:
    CCursor& cursor() const {
        if (!cursor_.bIsOpen()) throw CProviderError(adErrObjectNotSet);
        return cursor_;
    }

    const ColumnInfo& column() const { return cursor().columns()[index_]; }
    bool bIsWide() const { return bIsWideText(column().type); }

    void RequireLong() const {
        if (!bIsLong(column())) throw CProviderError(adErrIllegalOperation);
    }

    LONG nGetAttributes() const {
        const ColumnInfo& info = column();
        LONG attributes = 0;
        if (info.writable && !info.autoIncrement && !cursor_.bIsReadOnly()) attributes |= adFldUpdatable;
        if (info.nullable) attributes |= adFldIsNullable | adFldMayBeNull;
        if (bIsLong(info)) attributes |= adFldLong;
        if (bIsFixed(info)) attributes |= adFldFixed;
        return attributes;
    }

    int64_t nGetActualSize() const {
        const ValueView value = cursor().Read(index_);
        if (value.bIsNull()) return 0;
        if (value.kind == ValueKind::Text && bIsWide()) return ToUtf16(value.data).size() * sizeof(char16_t);
        if (value.kind == ValueKind::Text || value.kind == ValueKind::Bytes) return value.data.size();
        return column().definedSize;
    }

    /// The next `length` bytes or characters; NULL when none are left.
    CVariant TakeChunk(LONG length) const {
        RequireLong();
        if (length < 0) throw CProviderError(adErrInvalidArgument);
        ValueView value = cursor_.Read(index_);
        size_t& offset = cursor_.chunkOffset(index_);
        const auto Next = [&](auto whole) {
            const auto chunk = whole.substr(std::min(offset, whole.size()), length);
            offset += chunk.size();
            return chunk;
        };
        if (value.kind == ValueKind::Bytes) {
            value.data = Next(value.data);
            return value.data.empty() ? CVariant::Null() : ToVariant(value, column().type);
        }
        const std::u16string text = ToUtf16(value.data);
        const std::u16string_view chunk = Next(std::u16string_view(text));
        return chunk.empty() ? CVariant::Null() : CVariant::FromText(chunk);
    }

    Fields& owner_;
    CCursor& cursor_;
    size_t index_;
};

/// Holds the fields that it hands out, one for each column, made when first asked for; each request for the same one
/// answers it again.
class CFieldsObject final : public CCollection<Fields, Field20> {
public:
    CFieldsObject(std::shared_ptr<CCursor> cursor, ErrorLog errorLog)
        : CCollection("Fields", std::move(errorLog)), cursor_(std::move(cursor)), fields_(nGetCount()) {}

private:
    size_t nGetCount() override { return cursor_ && cursor_->bIsOpen() ? cursor_->columns().size() : 0; }
    std::string_view NameAt(size_t position) override { return cursor_->columns()[position].name; }
    ComPtr<Field20> pGetItem(size_t position) override {
        std::optional<CFieldObject>& field = fields_.at(position);
        if (!field) field.emplace(*this, *cursor_, position, errorLog());
        return &*field;
    }

    std::shared_ptr<CCursor> cursor_;
    /// A cursor's columns stay as they are, and a closed one has none.
    std::vector<std::optional<CFieldObject>> fields_;
};

}  // namespace

ComPtr<Fields> pMakeFields(std::shared_ptr<CCursor> cursor, ErrorLog errorLog) {
    return MakeObject<CFieldsObject>(std::move(cursor), std::move(errorLog));
}

}  // namespace korvan::adostandin

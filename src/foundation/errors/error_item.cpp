/*
 * Defines what an error's numbered items hold and who owns them. One table gives each known item
 * its kind and its report line, and the kind then decides what a setter accepts and how a value is
 * copied and freed. The setters check the kind, obtain a value the error may keep, and hand it to
 * StoreItem, which replaces or appends. The readers return plain copies of an entry, whose pointer
 * still belongs to the error.
 */
#include "foundation/errors/error_item.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "foundation/errors/error.h"
#include "foundation/errors/error_texts.h"
#include "foundation/text/wide_string.h"

namespace korvan {
namespace {

using enum ErrorItemKind;

constexpr bool kBulky = true;

struct ItemDefinition {
    eErrorInfoItem id;
    ErrorItemKind kind;
    std::u16string_view line;
    bool bulky = false;  ///< left out of a short dump
};

// An id needs a row here to be usable: without one its kind is Ignored and the setters drop the
// value. The placeholder must suit the kind, because FormatErrorItem picks the argument by kind
// alone. EIT_POINTER has an empty line and so stays out of the full text.
constexpr ItemDefinition kItems[] = {
    {EIT_SRCFILE, Text, u"EIT_SRCFILE : <%s>"},
    {EIT_DSTFILE, Text, u"EIT_DSTFILE : <%s>"},
    {EIT_USERNAME, Text, u"EIT_USERNAME : <%s>"},
    {EIT_HELPFILE, Text, u"EIT_HELPFILE : <%s>"},
    {EIT_PATHKVD, Text, u"EIT_PATHKVD : <%s>"},
    {EIT_LOGICALTABLENAME, Text, u"EIT_LOGICALTABLENAME : <%s>"},
    {EIT_ITEMNAME, Text, u"EIT_ITEMNAME : <%s>"},
    {EIT_PATHFIC, Text, u"EIT_PATHFIC : <%s>"},
    {EIT_PATHNDX, Text, u"EIT_PATHNDX : <%s>"},
    {EIT_PATHMMO, Text, u"EIT_PATHMMO : <%s>"},
    {EIT_LINKNAME, Text, u"EIT_LINKNAME : <%s>"},
    {EIT_RECNUM, Number64, u"EIT_RECNUM : <%I64d>"},
    {EIT_ODBCCODE, Text, u"EIT_ODBCCODE : <%s>"},
    {EIT_ODBCDESCRIPTION, Text, u"EIT_ODBCDESCRIPTION : <%s>"},
    {EIT_BASECODE, Number32, u"EIT_BASECODE : <%d>"},
    {EIT_NATIVECODE, Number32, u"EIT_NATIVECODE : <%d>"},
    {EIT_ADOCODE, Number32, u"EIT_ADOCODE : <%d>"},
    {EIT_BASEMESSAGE, Text, u"EIT_BASEMESSAGE : <%s>"},
    {EIT_NATIVEMESSAGE, Text, u"EIT_NATIVEMESSAGE : <%s>"},
    {EIT_ADOMESSAGE, Text, u"EIT_ADOMESSAGE : <%s>"},
    {EIT_DATAACCESS, SharedObject, u"EIT_DATAACCESS : <%p>"},
    {EIT_INFOCLIENT, Text, u"EIT_INFOCLIENT : <%s>"},
    {EIT_INFOSERVEUR, Text, u"EIT_INFOSERVEUR : <%s>"},
    {EIT_PILEKL, Text, u"EIT_PILEKL :\r\n%s", kBulky},
    {EIT_DATEHEURE, Text, u"EIT_DATEHEURE : %s", kBulky},
    {EIT_LOCKINFO, Text, u"EIT_LOCKINFO : %s"},
    {EIT_CORRIGE_ETAT, Text, u"EIT_CORRIGE_ETAT : %s"},
    {EIT_INFOCS, Text, u"EIT_INFOCS : <%s>"},
    {EIT_POINTER, Pointer, u""},
    {EIT_XINFO, Number32, u"EIT_XINFO : <%d>"},
    {EIT_COMPOSANT, Text, u"EIT_COMPOSANT : %s", kBulky},
    {EIT_SERVEURCS, Text, u"EIT_SERVEURCS : <%s>"},
    {EIT_PILEC, Text, u"EIT_PILEC :\r\n%s"},
    {EIT_HLOCKTIME, Number64, u"EIT_HLOCKTIME : <%I64d>"},
    {EIT_HCNXID, Number32, u"EIT_HCNXID : <%d>"},
    {EIT_EXCEPTIONDOTNET, HandlerObject, u"EIT_EXCEPTIONDOTNET"},
    {EIT_POSITION_ERREUR, Text, u"EIT_POSITION_ERREUR : <%s>"},
    {EIT_EXCEPTION_CLASS_NAME, Text, u"EIT_EXCEPTION_CLASS_NAME : <%s>"},
    {EIT_TYPE_KVFILE, Number32, u"EIT_TYPE_KVFILE : <%d>"},
    {EIT_IDCODE, Number32, u"EIT_IDCODE : <%d>"},
    {EIT_EXCEPTIONJAVA, HandlerObject, u"EIT_EXCEPTIONJAVA"},
    {EIT_CODEHTTP, Number32, u"EIT_CODEHTTP : <%d>"},
    {EIT_THREAD, Text, u"EIT_THREAD : <%s>"},
    {EIT_PATHFIC_LIST, Text, u"EIT_PATHFIC_LIST : <%s>"},
    {EIT_MOD_INTERNAL, Text, u"EIT_MOD_INTERNAL : <%s>"},
};

ItemDefinition DefinitionOf(eErrorInfoItem id) {
    for (const ItemDefinition& definition : kItems) {
        if (definition.id == id) return definition;
    }
    return {EIT_NONE, Ignored, u""};
}

}  // namespace

ErrorItemKind nErrorItemKind(eErrorInfoItem id) noexcept { return DefinitionOf(id).kind; }

void FormatErrorItem(const ErrorItem& item, CWideString& line, bool shortDump) {
    const ItemDefinition definition = DefinitionOf(item.id);
    // Emptied first because the report reuses one buffer, and the paths that write nothing must
    // not leave the previous item's line in it.
    line.Empty();
    if (shortDump && definition.bulky) return;
    switch (definition.kind) {
        case Text:
            if (!TextView(item.text()).empty()) line.Format(definition.line, item.text());
            break;
        case Number32:
        case Number64: line.Format(definition.line, item.number); break;
        case SharedObject: line.Format(definition.line, item.pointer); break;
        default: line.Assign(definition.line); break;
    }
}

void CXError::SetItem(eErrorInfoItem id, std::u16string_view text) noexcept {
    char16_t* copy = nullptr;
    // The kind is tested before the text is copied, so a refused item costs no allocation.
    if (nErrorItemKind(id) == Text && bSetErrorText(copy, {text})) StoreItem({.id = id, .pointer = copy});
}

void CXError::SetItem(eErrorInfoItem id, const char16_t* text) noexcept {
    if (text) SetItem(id, std::u16string_view(text));
}

void CXError::SetNumberItem(eErrorInfoItem id, int64_t number) noexcept {
    const ErrorItemKind kind = nErrorItemKind(id);
    // Keeps the low 32 bits with their sign: an unsigned 0x80004005 arrives as 2147500037 and is
    // stored as -2147467259, which is how the HRESULT reads.
    if (kind == Number32) StoreItem({.id = id, .number = static_cast<int32_t>(number)});
    if (kind == Number64) StoreItem({.id = id, .number = number});
}

void CXError::SetItem(eErrorInfoItem id, CKVUnknown* object) noexcept {
    if (!object || nErrorItemKind(id) != SharedObject) return;
    // The detached reference becomes the item's, and FreeItemValue releases it. What goes in must
    // be a CKVUnknown*, since the void pointer is later cast back to exactly that type.
    StoreItem({.id = id, .pointer = Ref<CKVUnknown>(object).pDetach()});
}

void CXError::SetItem(eErrorInfoItem id, IErrorHandlerObject* object) noexcept {
    if (!object || nErrorItemKind(id) != HandlerObject) return;
    StoreItem({.id = id, .pointer = Ref<IErrorHandlerObject>(object).pDetach()});
}

void CXError::SetItem(eErrorInfoItem id, void* pointer) noexcept {
    if (pointer && nErrorItemKind(id) == Pointer) StoreItem({.id = id, .pointer = pointer});
}

// A text is duplicated and an object goes through its setter for a reference of its own, so that
// each error can free its item independently. Numbers and plain pointers own nothing and are
// stored as they are.
void CXError::CopyItem(const ErrorItem& item) noexcept {
    switch (nErrorItemKind(item.id)) {
        case Text: return SetItem(item.id, item.text());
        case SharedObject: return SetItem(item.id, static_cast<CKVUnknown*>(item.pointer));
        case HandlerObject: return SetItem(item.id, static_cast<IErrorHandlerObject*>(item.pointer));
        default: return StoreItem(item);
    }
}

void CXError::StoreItem(ErrorItem item) noexcept {
    size_t position = 0;
    if (!bFindItem(item.id, position)) {
        position = items_.size();
        WhileMemoryLasts([&] { items_.emplace_back(); });
    }
    // For an item that exists, the swap leaves the old value in `item`, to be freed below. A new
    // entry starts empty, so nothing remains to free. If the entry could not be added, position
    // equals the size, the swap is skipped and the new value itself is freed.
    if (position < items_.size()) std::swap(items_[position], item);
    FreeItemValue(item);
}

void CXError::FreeItemValue(ErrorItem& item) noexcept {
    // Clearing the pointer makes a second call for the same item do nothing.
    void* const value = std::exchange(item.pointer, nullptr);
    if (!value) return;
    switch (nErrorItemKind(item.id)) {
        case Text: {
            auto* text = static_cast<char16_t*>(value);
            FreeErrorText(text);
            break;
        }
        case SharedObject: static_cast<CKVUnknown*>(value)->Release(); break;
        case HandlerObject: static_cast<IErrorHandlerObject*>(value)->Release(); break;
        // A plain pointer is not owned, so it is only forgotten.
        default: break;
    }
}

void CXError::ClearItems() noexcept {
    // ErrorItem has no destructor, so clearing the list alone would leak the texts and the
    // references.
    for (ErrorItem& item : items_) FreeItemValue(item);
    items_.clear();
}

ErrorItem CXError::GetItemAt(size_t position) const noexcept {
    return position < items_.size() ? items_[position] : ErrorItem{};
}

bool CXError::bFindItem(eErrorInfoItem id, size_t& position) const noexcept {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [id](const ErrorItem& item) { return item.id == id; });
    if (found == items_.end()) return false;
    position = found - items_.begin();
    return true;
}

bool CXError::bGetItem(eErrorInfoItem id, ErrorItem& item) const noexcept {
    size_t position = 0;
    if (!bFindItem(id, position)) return false;
    item = items_[position];
    return true;
}

const char16_t* CXError::pGetItemText(eErrorInfoItem id) const noexcept {
    ErrorItem item;
    // The kind check keeps an object's pointer from being read as characters. The text lasts only
    // until the item is replaced or cleared.
    return nErrorItemKind(id) == Text && bGetItem(id, item) ? item.text() : nullptr;
}

int32_t CXError::nGetItemNumber(eErrorInfoItem id) const noexcept {
    ErrorItem item;
    // Only the low 32 bits come back: an EIT_RECNUM of 4294967297 reads as 1. Use bGetItem for a
    // 64-bit item.
    return bGetItem(id, item) ? static_cast<int32_t>(item.number) : 0;
}

}  // namespace korvan

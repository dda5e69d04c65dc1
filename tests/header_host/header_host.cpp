// A host written from the headers of include/korvan/ alone: it brings its own runtime, loads the driver's library with
// dlopen, and runs a job on the data source that it is given: through the SQL functions it creates a table and fills
// it with a parameter, then through an entry object adds a record and browses them all. It includes nothing but those
// headers and the standard library.
//     header_host DATA-SOURCE
// It prints what it reads, and ends with status 1 and the driver's error at the first failure.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "korvan/calculation.h"
#include "korvan/connection_description.h"
#include "korvan/descriptions.h"
#include "korvan/driver.h"
#include "korvan/entry_points.h"
#include "korvan/error.h"
#include "korvan/error_ids.h"
#include "korvan/exports.h"
#include "korvan/handle.h"
#include "korvan/host_type.h"
#include "korvan/record_buffer.h"
#include "korvan/services.h"
#include "korvan/sql_connection.h"
#include "korvan/typed_value.h"
#include "library.h"

namespace korvan {

// The holder of a value without type, which the library does not export: every host brings its own.

void CValueHolder::CopyTo(CTypedValue& target) const { target.SetFlags(target.nGetTypeWord() | typeWord_); }
// Clears the answer before refusing, so that a caller who ignores the code reads 0 or null rather
// than a stale value. The refusals below do the same wherever they have an answer to give.
uint32_t CValueHolder::nGetSize(uint64_t& size) const { return size = 0, kValueUntyped; }
uint32_t CValueHolder::nGetAddress(const void*& address) const { return address = nullptr, kValueUntyped; }
uint32_t CValueHolder::nRead(void*) const { return kValueUntyped; }
uint32_t CValueHolder::nGetDataSize(uint64_t& size) const { return size = 0, kValueUntyped; }
uint32_t CValueHolder::nGetDataAddress(const void*& address) const { return address = nullptr, kValueUntyped; }
uint32_t CValueHolder::nReadData(void*) const { return kValueUntyped; }
uint32_t CValueHolder::nSetFromBuffer(const void*, uint64_t) { return kValueUntyped; }
uint32_t CValueHolder::nSetValue(const void*) { return kValueUntyped; }
uint32_t CValueHolder::nGetAnsiTextAddress(const char*& text) const { return text = nullptr, kValueNotSupported; }
uint32_t CValueHolder::nGetWideTextAddress(const char16_t*& text) const { return text = nullptr, kValueNotSupported; }
uint32_t CValueHolder::nGetCharCount(uint64_t& count) const { return count = 0, kValueNotSupported; }
// The text setters all end in nSetFromBuffer: a holder that overrides that one method changes what
// each of them stores or refuses.
uint32_t CValueHolder::nSetFromAnsi(const char* text, uint64_t length) { return nSetFromBuffer(text, length); }
uint32_t CValueHolder::nSetFromAnsiZ(const char* text) { return nSetFromAnsi(text, std::strlen(text)); }
uint32_t CValueHolder::nSetFromWide(const char16_t* text, uint64_t length) { return nSetFromBuffer(text, length); }
uint32_t CValueHolder::nSetFromWideZ(const char16_t* text) {
    // Lengths are in bytes without the terminator: u"n4" passes 4.
    return nSetFromWide(text, std::u16string_view(text).size() * sizeof(char16_t));
}
uint32_t CValueHolder::nSetFromAnsiCodePage(uint32_t, const char* text, uint64_t length) {
    return nSetFromAnsi(text, length);
}
uint32_t CValueHolder::nSetFromAnsiCodePageZ(uint32_t, const char* text) { return nSetFromAnsiZ(text); }
uint32_t CValueHolder::nSetFromWideCodePage(uint32_t, const char16_t* text, uint64_t length) {
    return nSetFromWide(text, length);
}
uint32_t CValueHolder::nSetFromWideCodePageZ(uint32_t, const char16_t* text) { return nSetFromWideZ(text); }
uint32_t CValueHolder::nSetBuffer(const void* text, uint64_t length, uint32_t) { return nSetFromBuffer(text, length); }

namespace {

/// The one type that this host hands to the driver: a 32-bit integer, whose native form is the value itself.
class CInt4Holder : public CValueHolder {
public:
    CInt4Holder() { typeWord_ = HT_INT4; }

    // Nothing to let go: the number lies in the holder itself, and the holder in storage that
    // belongs to the CTypedValue.
    void Destroy() override {}
    void CopyTo(CTypedValue& target) const override;
    uint32_t nGetSize(uint64_t& size) const override { return size = sizeof(int32_t), kValueDone; }
    // The address points into the holder, so it holds only until the value changes its type or
    // goes away.
    uint32_t nGetAddress(const void*& address) const override { return address = area_, kValueDone; }
    uint32_t nRead(void* destination) const override { return std::memcpy(destination, area_, 4), kValueDone; }
    uint32_t nGetDataSize(uint64_t& size) const override { return nGetSize(size); }
    uint32_t nGetDataAddress(const void*& address) const override { return nGetAddress(address); }
    uint32_t nReadData(void* destination) const override { return nRead(destination); }
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override {
        // The length is checked before anything is copied, so a refused call leaves the old number
        // in place.
        if (length != sizeof(int32_t)) return kValueOutOfRange;
        std::memcpy(area_, data, length);
        return kValueDone;
    }
    uint32_t nSetValue(const void* value) override { return nSetFromBuffer(value, sizeof(int32_t)); }
};

}  // namespace

/// Builds this host's holder for `type`, or the bare one.
void ChangeValueType(CTypedValue& value, eHostType type, bool keepBytes) {
    // A value that already has the type keeps its holder and its bytes, even when keepBytes is
    // false.
    if (value.nGetTypeWord() == type) return;
    std::byte kept[kValueAreaSize];
    // Saved first, because the old holder is destroyed and the area cleared before the bytes can
    // go back.
    std::memcpy(kept, value.area(), sizeof kept);
    // The old holder lets go of what it owns before the new one is built over it; afterwards
    // nothing could reach that any more.
    value.holder().Destroy();
    if (type == HT_INT4) {
        new (value.holder_) CInt4Holder;
    } else {
        value.BuildBareHolder();
    }
    std::memset(value.area(), 0, kValueAreaSize);
    if (keepBytes) std::memcpy(value.area(), kept, sizeof kept);
}

// Gives the target an integer holder first, since only then does its area have the form that the
// four bytes are copied in.
void CInt4Holder::CopyTo(CTypedValue& target) const {
    ChangeValueType(target, HT_INT4);
    std::memcpy(target.area(), area_, sizeof(int32_t));
    target.SetFlags(typeWord_);
}

namespace {

// The runtime's services.

struct Allocation {
    HostStringHeader header;
    std::byte content[];
};

// Each block is a header, the content and two zero bytes for a terminator. The driver gets the
// address of the content, and HeaderOf steps back to the header, so an address not made by
// nAllocate must not be passed in.
class CMemory final : public IMemoryService {
public:
    void Free(void* content) override { std::free(HeaderOf(content)); }
    int32_t nAllocate(void** content, uint32_t capacity, uint32_t) override {
        // calloc clears the block, so the text is terminated from the start, and whoever fills it
        // up to the capacity need not add an end.
        auto* header = static_cast<HostStringHeader*>(std::calloc(1, sizeof(HostStringHeader) + capacity + 2));
        if (!header) return 12;
        *header = {.flags = 0, .count = 1, .capacity = capacity, .length = 0};
        *content = header + 1;
        return 0;
    }
    int32_t nEnlarge(void** content, uint32_t capacity, uint32_t) override {
        HostStringHeader* header = HeaderOf(*content);
        // Never shrinks: a block that is large enough stays where it is.
        if (capacity <= header->capacity) return 0;
        // The block may move, header and all, so *content is set anew below.
        auto* grown = static_cast<HostStringHeader*>(std::realloc(header, sizeof(HostStringHeader) + capacity + 2));
        // A failed realloc leaves the old block valid, and *content still points to it.
        if (!grown) return 12;
        grown->capacity = capacity;
        // realloc leaves the added bytes undefined. With 6 bytes in use and a new capacity of 20,
        // the 16 bytes from offset 6 are cleared, terminator included.
        std::memset(reinterpret_cast<std::byte*>(grown + 1) + grown->length, 0, capacity + 2 - grown->length);
        *content = grown + 1;
        return 0;
    }

    static HostStringHeader* HeaderOf(void* content) { return static_cast<HostStringHeader*>(content) - 1; }
};

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// A negative length means that the text ends at its terminator; otherwise it need not have one.
std::u16string_view Span(const char16_t* text, int32_t length) {
    return length < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(length));
}

/// Folds case in ASCII only, which is all that this host's names need.
class CComparer final : public ITextComparer {
public:
    int32_t nCompareChars(uint32_t, uint32_t folds, char16_t a, char16_t b) override {
        if (folds & static_cast<uint32_t>(TextFold::Case)) a = Upper(a), b = Upper(b);
        return (a > b) - (a < b);
    }
};

class CText final : public ITextService {
public:
    uint32_t nGetCharset() override { return 0; }
    uint32_t nGetCodePage() override { return 1252; }
    uint32_t nGetLocale() override { return kLocaleUserDefault; }
    int32_t nCompare(uint32_t locale, uint32_t folds, const char16_t* a, int32_t lengthA, const char16_t* b,
                     int32_t lengthB) override {
        const std::u16string_view left = Span(a, lengthA), right = Span(b, lengthB);
        for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
            if (const int32_t order = comparer_.nCompareChars(locale, folds, left[i], right[i])) return order;
        }
        // With one text the start of the other, the shorter comes first: id against id2 gives -1.
        return (left.size() > right.size()) - (left.size() < right.size());
    }
    char16_t nMapChar(CharacterMapping, char16_t character) override { return Upper(character); }
    int32_t nMapText(uint32_t, uint32_t folds, const char16_t* text, int32_t length, char16_t* out,
                     int32_t capacity) override {
        const std::u16string_view source = Span(text, length);
        int32_t written = 0;
        // Stops one short of the capacity to leave room for the terminator: a capacity of 4 takes
        // three characters, and the rest is dropped.
        for (; written + 1 < capacity && static_cast<size_t>(written) < source.size(); ++written) {
            const char16_t c = source[written];
            out[written] = folds & static_cast<uint32_t>(TextFold::Case) ? Upper(c) : c;
        }
        // With no capacity nothing may be written, not even the terminator. The count returned
        // leaves the terminator out.
        if (capacity > 0) out[written] = 0;
        return written;
    }
    // The comparer is a member of the service, so the pointer is valid as long as the service is
    // and is not to be freed.
    ITextComparer* pGetComparer() override { return &comparer_; }

private:
    CComparer comparer_;
};

// Global, because the driver gets their addresses through Execution and may use them for as long
// as it is attached.
CMemory gMemory;
CText gText;

}  // namespace
}  // namespace korvan

// The runtime's exports, which the driver finds in this program. KV_RUNTIME_EXPORT makes a function an export of the
// program on the platform of the build.

using namespace korvan;

extern "C" {
// Makes an export that takes no parameters and refuses. The driver can thus find the names below,
// though this host offers none of these operations.
#define KV_REFUSING(name) \
    KV_RUNTIME_EXPORT int32_t name() { return kValueNotSupported; }
KV_REFUSING(bCanCompareEx)
KV_REFUSING(wAjouteEx)
KV_REFUSING(wSoustraitEx)
KV_REFUSING(wMultiplieEx)
KV_REFUSING(wDiviseEx)
KV_REFUSING(wModuloEx)
KV_REFUSING(nComparaisonEx)
KV_REFUSING(nEgaliteEx)
KV_REFUSING(nSuperieurEx)
KV_REFUSING(nInferieurEx)
KV_REFUSING(nPresqueEgalEx)
KV_REFUSING(nSoupleEgalEx)
KV_REFUSING(nCommenceParEx)
KV_REFUSING(nCommenceParSoupleEx)
KV_REFUSING(nCommenceParTresSoupleEx)
KV_REFUSING(nContientEx)
KV_REFUSING(nContientSoupleEx)
KV_REFUSING(nContientTresSoupleEx)
KV_REFUSING(nTermineParEx)
KV_REFUSING(nTermineParSoupleEx)
KV_REFUSING(nTermineParTresSoupleEx)
KV_REFUSING(nETLogiqueEx)
KV_REFUSING(nOULogiqueEx)
KV_REFUSING(nNONLogiqueEx)
KV_REFUSING(nNegationEx)
KV_REFUSING(nAdditionEx)
KV_REFUSING(nSoustractionEx)
KV_REFUSING(nMultiplicationEx)
KV_REFUSING(nDivisionEx)
KV_REFUSING(nModuloEx)

/// Converts only what this host's job needs: an integer to a text, as the driver asks when it reads a column as text.
KV_RUNTIME_EXPORT int32_t nConversionDepassementExt(const void* value, uint32_t type, void* result, uint32_t resultType,
                                                    uint32_t, uint64_t) {
    int64_t number = 0;
    switch (type & kTypeCodeMask) {
        case HT_INT4: {
            int32_t narrow;
            // Copied, since nothing promises that the address is aligned; the assignment below
            // then widens with the sign, so that -5 stays -5.
            std::memcpy(&narrow, value, sizeof narrow);
            number = narrow;
            break;
        }
        case HT_INT8: std::memcpy(&number, value, sizeof number); break;
        default: return kValueNotSupported;
    }
    if (resultType != HT_STRING) return kValueNotSupported;
    const std::string digits = std::to_string(number);
    void* content = nullptr;
    // The size is in bytes, two for each digit: 42 takes 4. The terminator comes from nAllocate.
    if (gMemory.nAllocate(&content, static_cast<uint32_t>(digits.size() * sizeof(char16_t)), 0) != 0)
        return kValueFailed;
    auto* characters = static_cast<char16_t*>(content);
    for (size_t i = 0; i < digits.size(); ++i) characters[i] = static_cast<char16_t>(digits[i]);
    // nAllocate sets the length to 0, so the bytes in use have to be recorded here.
    CMemory::HeaderOf(content)->length = static_cast<uint32_t>(digits.size() * sizeof(char16_t));
    // The result takes the block's address and with it the only reference, which FinConversion
    // drops later.
    std::memcpy(result, &content, sizeof content);
    return kValueDone;
}

/// Lets go of the text of a conversion, whose one reference is the result's.
KV_RUNTIME_EXPORT int32_t FinConversion(void* result, uint32_t resultType) {
    if (resultType != HT_STRING) return kValueDone;
    void* content = nullptr;
    std::memcpy(&content, result, sizeof content);
    // fetch_sub answers the count before the subtraction, so 1 means that this was the last
    // holder. If the text has been shared meanwhile, the block stays.
    if (content && std::atomic_ref(CMemory::HeaderOf(content)->count).fetch_sub(1) == 1) gMemory.Free(content);
    return kValueDone;
}

KV_RUNTIME_EXPORT void* pQueryProxy(uint32_t) { return nullptr; }

KV_RUNTIME_EXPORT uint64_t Execution(uint32_t code, uint64_t argument) {
    if (code != kExecutionGetService) return 0;
    switch (static_cast<RuntimeService>(argument)) {
        case RuntimeService::Language: return kLanguageEnglish;
        // Cast to the interface first: the driver gets a bare number and reads it as that
        // interface's address, which need not be the object's own.
        case RuntimeService::Text: return reinterpret_cast<uint64_t>(static_cast<ITextService*>(&gText));
        case RuntimeService::Memory: return reinterpret_cast<uint64_t>(static_cast<IMemoryService*>(&gMemory));
        default: return 0;
    }
}
}

namespace {

class CConnectionDescription final : public IConnectionDescription {
public:
    explicit CConnectionDescription(std::u16string dataSource) : dataSource_(std::move(dataSource)) {}

    int32_t nGetInterfaceVersion() override { return kConnectionDescriptionWithCacheSize; }
    int32_t nGetInterfaceKind() override { return 1; }
    void AddRef() override { ++count_; }
    // Only counts: the object lives on the stack of main and must not be deleted here.
    void Release() override { --count_; }
    const char16_t* pszGetUser() override { return u""; }
    const char16_t* pszGetPassword() override { return u""; }
    const char16_t* pszGetDataSource() override { return dataSource_.c_str(); }
    const char16_t* pszGetLabel() override { return u"headers"; }
    int32_t nGetAccessMode() override { return kAccessReadWrite; }
    const char16_t* pszGetProvider() override { return u"MSDASQL"; }
    int32_t nGetConnectionTimeout() override { return kTimeoutNotSet; }
    int32_t nGetCommandTimeout() override { return kTimeoutNotSet; }
    const char16_t* pszGetExtendedInfo() override { return u""; }
    const ConnectionRecord* pGetConnectionRecord() override { return nullptr; }
    uint32_t nGetCursorOptions() override { return 0; }
    const char16_t* pszGetDatabase() override { return u""; }
    int64_t nGetCacheSize() override { return kCacheSizeNotSet; }

    int count() const { return count_; }

private:
    std::u16string dataSource_;
    std::atomic<int> count_ = 1;
};

std::string Utf8(std::u16string_view text) {
    std::string out;
    // Each UTF-16 unit outside ASCII becomes a question mark, so a character made of a surrogate
    // pair gives two.
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

/// Throws with the driver's text and id when `answered` is 0.
void Check(Bool32 answered, IErrorState*& error, const char* what) {
    if (answered) return;
    std::string text = std::string(what) + " failed";
    if (error) {
        text += " with error " + std::to_string(error->nGetErrorCode()) + ": " + Utf8(error->pGetFullText());
        // The text has been copied by now, so the error can go; clearing the caller's pointer
        // keeps it from being used or released again.
        error->Release();
        error = nullptr;
    }
    throw std::runtime_error(text);
}

template <class Function>
Function* Export(void* library, const char* name) {
    void* address = pFindExport(library, name);
    if (!address) throw std::runtime_error(std::string("the library does not export ") + name);
    // The cast is unchecked: Function has to be the export's true signature.
    return reinterpret_cast<Function*>(address);
}

/// A column of the current row as text: the driver fills the value with a holder of its own, read through its slots.
std::string ColumnText(ISqlConnection& sql, uint32_t result, uint32_t column) {
    CTypedValue text;
    IErrorState* error = nullptr;
    Check(sql.bGetResultColumnText(&text, 0, result, column, 0, &error), error, "reading a column");
    const char16_t* characters = nullptr;
    uint64_t count = 0;
    // The count is in characters, as the view below needs, and the text belongs to the value, so
    // it is copied before the value goes.
    if (text.holder().nGetWideTextAddress(characters) != kValueDone || text.holder().nGetCharCount(count) != kValueDone)
        throw std::runtime_error("the column's text has no wide form");
    return Utf8({characters, count});
}

// Lives on the stack of RunTableJob, so it keeps no count; nRelease answers 1 and so never reports
// a last release.
class CHandle final : public IHostHandle {
public:
    int32_t nGetInterfaceVersion() override { return 1; }
    int32_t nGetInterfaceKind() override { return 1; }
    void AddRef() override {}
    uint32_t nRelease() override { return 1; }
    int64_t nGetFileId() override { return 1; }
    int64_t nGetContext() override { return 1; }
};

/// A value that the driver filled, as text: its text form, else the number that its bytes hold.
std::string ValueText(const CTypedValue& value) {
    const char16_t* characters = nullptr;
    uint64_t count = 0;
    // A value without a text form answers with another code than kValueDone, and its bytes are
    // read instead.
    if (value.holder().nGetWideTextAddress(characters) == kValueDone &&
        value.holder().nGetCharCount(count) == kValueDone)
        return Utf8({characters, count});
    const void* data = nullptr;
    uint64_t size = 0;
    if (value.holder().nGetDataAddress(data) != kValueDone || value.holder().nGetDataSize(size) != kValueDone)
        return "?";
    int64_t number = 0;
    // The size tells the integer's width; four bytes are widened with their sign.
    if (size == 4) {
        int32_t narrow;
        std::memcpy(&narrow, data, 4);
        number = narrow;
    } else if (size == 8) {
        std::memcpy(&number, data, 8);
    }
    return std::to_string(number);
}

/// Through the entry points, on the driver's own description of the table: adds a record, then browses them all.
void RunTableJob(IDriver& driver, IConnectionDescription& description) {
    IErrorState* error = nullptr;
    ITableDesc* const table = driver.pDescribeTableForHost(u"HeaderHost", &description, &error);
    Check(table != nullptr, error, "describing the table");
    IAccessEntryPoints* const entry = driver.pGetEntryPointsForHost(&description, table, &error);
    Check(entry != nullptr, error, "getting the entry object");
    CHandle handle;
    Check(entry->bOpenExisting(&handle, 0, 0, &error), error, "opening the table");

    IRecordBuffer* record = nullptr;
    Check(entry->bGetCurrentRecord(&handle, &record, &error), error, "getting the current record");
    IColumnDesc* const id = table->pFindColumn(u"id");
    IColumnDesc* const name = table->pFindColumn(u"name");
    if (!id || !name) throw std::runtime_error("the description lacks a column");
    const int32_t four = 4;
    const std::u16string_view text = u"n4";
    // The column may be described as eight bytes wide although the number is a 32-bit one, so it
    // is written with the column's width.
    if (id->nGetElementSize() != sizeof(int64_t)) {
        record->WriteColumnBytes(id, &four, sizeof four, 0);
    } else {
        const int64_t wide = four;
        record->WriteColumnBytes(id, &wide, sizeof wide, 0);
    }
    // The length is in bytes, without a terminator: two characters make 4.
    record->WriteColumnBytes(name, text.data(), static_cast<uint32_t>(text.size() * sizeof(char16_t)), 0);
    // The record is handed back before the adding, which takes no record itself and works on the
    // current one.
    Check(entry->bSetCurrentRecord(&handle, record, &error), error, "setting the current record");
    record->Release();
    Check(entry->bAddRecord(&handle, 0, LockKind::None, &error), error, "adding a record");

    // bReadItemValue takes an item number, not a column, and the column's null flag index serves
    // as that number.
    const uint32_t idItem = static_cast<uint32_t>(id->nGetNullFlagIndex());
    const uint32_t nameItem = static_cast<uint32_t>(name->nGetNullFlagIndex());
    for (ReadDirection direction = ReadDirection::First;; direction = ReadDirection::Next) {
        Check(entry->bReadOnKey(&handle, u"id", direction, 0, LockKind::None, nullptr, 0, &error), error, "reading");
        Bool32 out = 0;
        // Reading past the last record is no error but raises this flag, so it is asked before the
        // items are read.
        Check(entry->bGetOutFlag(&handle, u"id", &out, &error), error, "asking for the end");
        if (out) break;
        CTypedValue idValue, nameValue;
        Check(entry->bReadItemValue(&handle, idItem, &idValue, &error), error, "reading an item");
        Check(entry->bReadItemValue(&handle, nameItem, &nameValue, &error), error, "reading an item");
        std::printf("%s : %s\n", ValueText(idValue).c_str(), ValueText(nameValue).c_str());
    }
    // The columns go first, then the entry object once its table is closed, and last the
    // description it was made for.
    id->ReleaseInterfaceRef();
    name->ReleaseInterfaceRef();
    Check(entry->bClose(&handle, &error), error, "closing the table");
    entry->nRelease();
    table->ReleaseInterfaceRef();
}

void RunJob(IDriver& driver, ISqlConnection& sql, IConnectionDescription& description) {
    IErrorState* error = nullptr;
    uint32_t connection = 0, result = 0;
    Check(sql.nConnect(&connection, &description, &error), error, "connecting");
    const auto run = [&](const char16_t* text, const SqlTextParameters* parameters = nullptr) {
        Check(sql.nExecute(&result, connection, text, parameters, 0, &error), error, Utf8(text).c_str());
    };
    // A run that stopped midway may have left the table, and CREATE would then fail.
    run(u"DROP TABLE IF EXISTS HeaderHost");
    run(u"CREATE TABLE HeaderHost (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    for (int32_t id : {1, 2, 3}) {
        CTypedValue number;
        // The integer holder has to be in place before the number is set, because the bare one
        // refuses whatever is stored.
        ChangeValueType(number, HT_INT4);
        number.holder().nSetFromBuffer(&id, sizeof id);
        // One digit only, so the ids must stay below 10: id 1 gives 'n1'.
        const std::u16string text = u"INSERT INTO HeaderHost VALUES (?, 'n" + std::u16string(1, u'0' + id) + u"')";
        // The parameter is tied to its place in the text, here position 31, counted from 0, and
        // one character long.
        const auto marker = static_cast<int32_t>(text.find(u'?'));
        // Holds only the address of number, which has to live until the statement has run.
        const CSqlTextParameter parameter{.value = &number, .markerStart = marker, .markerLength = 1, .flags = 0};
        const SqlTextParameters parameters{.count = 1, .entries = &parameter};
        run(text.c_str(), &parameters);
    }
    run(u"SELECT id, name FROM HeaderHost WHERE id >= 2 ORDER BY id");
    // bFetch answers 0 at the end as well as on failure; the Check after the loop tells them apart
    // by the error. Columns count from 1, and the condition leaves the rows with ids 2 and 3.
    while (sql.bFetch(0, result, 1, &error)) {
        std::printf("%s | %s\n", ColumnText(sql, result, 1).c_str(), ColumnText(sql, result, 2).c_str());
    }
    Check(error == nullptr, error, "fetching");
    sql.ReleaseResult(0, result);
    RunTableJob(driver, description);
    run(u"DROP TABLE HeaderHost");

    // A failure is told apart by its id.
    if (sql.nExecute(&result, connection, u"SELECT nothing FROM NoSuchTable", nullptr, 0, &error) || !error)
        throw std::runtime_error("a statement on a missing table succeeded");
    // The code is read before the error is released, and the release comes before the possible
    // throw, so the error is let go either way.
    const bool known = error->nGetErrorCode() == static_cast<uint32_t>(ErrorId::RecordsetOpen);
    error->Release();
    if (!known) throw std::runtime_error("a statement on a missing table failed with another error");
    std::printf("A statement on a missing table fails with error %u.\n", static_cast<uint32_t>(ErrorId::RecordsetOpen));
    sql.Disconnect(connection);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: header_host DATA-SOURCE\n");
        return 2;
    }
    try {
        std::string failure;
        void* const library = pLoadDriverLibrary(failure);
        if (!library) throw std::runtime_error(failure);
        // The driver looks up the runtime's exports in this module, which is the program itself.
        void* const runtime = pGetProgramModule();

        uint32_t moduleVersion = 0;
        // Versions are checked before any other call into the library, since the types in the
        // headers fit only a matching one.
        if (Export<exports::CheckVersion>(library, "CheckVersion")() != kModuleVersionNumber ||
            !Export<exports::bDLLCompatible>(library, "bDLLCompatible")(CompatibilityKind::Check,
                                                                        kModuleInterfaceVersion, &moduleVersion))
            throw std::runtime_error("the library is not compatible");
        Export<exports::bExternalInitLibrary>(library, "bExternalInitLibrary")();
        AttachRecord record{.level = AttachRecord::kLevelWithOption, .runtimeModule = runtime};
        auto* const execution = Export<exports::Execution>(library, "Execution");
        // The chain keeps the order: calculation functions, then conversions, and the attach only
        // when both are bound.
        if (!Export<exports::bInitKLCalcFromVM>(library, "bInitKLCalcFromVM")(runtime, kRuntimeFunctionsVersion,
                                                                              kRuntimeFunctionsVersion) ||
            !Export<exports::bInitKLConvFromVM>(library, "bInitKLConvFromVM")(runtime, kRuntimeFunctionsVersion,
                                                                              kRuntimeFunctionsVersion) ||
            !execution(ExecutionCode::Attach, &record))
            throw std::runtime_error("the library cannot bind this runtime");

        IDriver* const driver = Export<exports::piQueryInterface>(library, "piQueryInterface")();
        // Widened byte by byte, which suits a data source named in ASCII. Declared outside the
        // inner try so that it outlives the connection that uses it.
        CConnectionDescription description(std::u16string(argv[1], argv[1] + std::strlen(argv[1])));
        ISqlConnection* const sql = driver->pGetSqlConnectionRef(kSqlConnectionKind);
        int status = 0;
        // Caught here and not by the outer handler, so that the driver is let go and detached
        // after a failed job too.
        try {
            RunJob(*driver, *sql, description);
        } catch (const std::runtime_error& failure) {
            std::printf("%s\n", failure.what());
            status = 1;
        }
        // Undone in the reverse order of the setup: connection, driver, attach, library.
        sql->nReleaseUse();
        driver->nRelease();
        execution(ExecutionCode::Detach, nullptr);
        Export<exports::ExternalTermLibrary>(library, "ExternalTermLibrary")();
        return status;
    } catch (const std::exception& failure) {
        std::printf("%s\n", failure.what());
        return 1;
    }
}

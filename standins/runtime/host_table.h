// A table, or the result of a query, as a program browses and writes it.
//
//     customers.Open();
//     for (bool inside = customers.First(u"City"); inside; inside = customers.Next(u"City")) {
//         Show(TextOf(customers.Get(u"Name")));
//     }
#pragma once

#include <initializer_list>
#include <optional>

#include "korvan/descriptions.h"
#include "korvan/entry_points.h"
#include "korvan/handle.h"
#include "korvan/typed_value.h"
#include "standins/runtime/host.h"
#include "standins/runtime/query_analyser.h"

namespace korvan::runtime {

/// It belongs to the program's table object; the driver never keeps it.
class CHostHandle final : public IHostHandle {
public:
    CHostHandle(int64_t fileId, int64_t context) : fileId_(fileId), context_(context) {}

    int32_t nGetInterfaceVersion() override { return 1; }
    int32_t nGetInterfaceKind() override { return 1; }
    void AddRef() override {}
    uint32_t nRelease() override { return 1; }
    int64_t nGetFileId() override { return fileId_; }
    int64_t nGetContext() override { return context_; }

private:
    int64_t fileId_;
    int64_t context_;
};

/// One side of a filter. Without a value it is open.
struct Bound {
    std::optional<CTypedValue> value = {};
    bool inclusive = true;
};

struct ItemValue {
    const char16_t* item;
    CTypedValue value;
};

class CHostTable {
public:
    static constexpr int64_t kDefaultContext = 1;

    /// The table is not open yet.
    CHostTable(CHostConnection& connection, const Ref<ITableDesc>& description, int64_t context = kDefaultContext);
    /// Runs the query.
    CHostTable(CHostConnection& connection, const QueryRequest& query, int64_t context = kDefaultContext);
    CHostTable(const CHostTable&) = delete;
    CHostTable& operator=(const CHostTable&) = delete;
    ~CHostTable();

    /// Runs a query in the place of the previous one.
    void Run(CHostConnection& connection, const QueryRequest& query);
    /// False for a query without a result, on which nothing else may be called.
    bool bHasColumns() const { return entry_ != nullptr; }
    ITableDesc& description() const { return *description_; }

    /// Calls any operation of the entry object, adding the handle before `arguments` and the error behind them.
    template <class Operation, class... Arguments>
    void Call(Operation operation, Arguments... arguments) {
        Checked([&](IErrorState** error) { return (entry_->*operation)(&handle_, arguments..., error); });
    }
    IAccessEntryPoints& entry() const { return *entry_; }
    IHostHandle* handle() { return &handle_; }

    void Open();
    void OpenOrCreate();
    /// Replaces a table of that name.
    void Create();
    void Drop();
    void EmptyAndClose();
    void Close();

    // Each read answers whether it stands on a record.
    bool First(const char16_t* key, ReadOptions options = {}) { return Move(key, ReadDirection::First, 1, options); }
    bool Last(const char16_t* key, ReadOptions options = {}) { return Move(key, ReadDirection::Last, 1, options); }
    bool Next(const char16_t* key, ReadOptions options = {}) { return Move(key, ReadDirection::Next, 1, options); }
    bool Previous(const char16_t* key, ReadOptions options = {}) {
        return Move(key, ReadDirection::Previous, 1, options);
    }
    bool Move(const char16_t* key, ReadDirection direction, int64_t count, ReadOptions options = {});
    /// Answers whether a record matches. Otherwise the key stands on the nearest one, if there is any.
    bool Search(const char16_t* key, const CTypedValue& value, SearchOption option = SearchOption::Exact,
                ReadDirection direction = ReadDirection::First, ReadOptions options = {});
    bool bIsOut(const char16_t* key);
    bool bIsFound(const char16_t* key);
    void ChangeKey(const char16_t* key, ReadOptions options = {});
    /// Answers whether the record is still there.
    bool Reread();
    /// The value of a composite key whose first components have these values, at their full length.
    CTypedValue CompositeValue(const char16_t* key, std::initializer_list<CTypedValue> components);

    void SetFilter(const char16_t* key, const Bound& lower, const Bound& upper, IQueryStructure* condition = nullptr);
    /// Answers the key on which the filtered records are browsed.
    std::u16string SetFilter(IQueryStructure& condition);
    void DisableFilter(const char16_t* key);

    int32_t SavePosition(const char16_t* key);
    /// Answers the position's key.
    std::u16string RestorePosition(int32_t position, bool keep = false, RestoreOptions options = {});
    /// The records that the current key's filter lets through.
    int64_t Count(CountOptions options = {});
    int32_t PerMille(const char16_t* key);
    bool GoToPerMille(const char16_t* key, uint32_t perMille);

    // The current record. Naming an item that the table lacks throws std::invalid_argument, as does a value that does
    // not fit its item.
    CTypedValue Get(const char16_t* item);
    void Get(uint32_t index, CTypedValue& value) { Call(&IAccessEntryPoints::bReadItemValue, index, &value); }
    void Set(std::initializer_list<ItemValue> values);
    /// Makes every item NULL.
    void Clear();
    void AttachMemo(const char16_t* item, const std::u16string& path);
    void ExtractMemo(const char16_t* item, const std::u16string& path);

    void Add(WriteOptions options = {});
    /// Clear, Set and Add.
    void AddRecord(std::initializer_list<ItemValue> values, WriteOptions options = {});
    void Modify(WriteOptions options = {});
    void Delete();

private:
    uint32_t nIndexOf(const char16_t* item) const;

    CHostHandle handle_;
    IAccessEntryPoints* entry_ = nullptr;
    Ref<ITableDesc> description_;
};

}  // namespace korvan::runtime

// A record layout over a declared table, with no data source behind it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "datamodel/items/record_layout.h"
#include "foundation/errors/error_state.h"
#include "standins/runtime/table_declaration.h"
#include "standins/runtime/values.h"
#include "support/fake_driver.h"
#include "support/runtime_test.h"

namespace korvan {

using runtime::Column;
using runtime::CompositeKey;
using runtime::TextOf;
using runtime::ValueAs;

// The length comes from the view, so zeros inside the bytes are kept.
inline CTypedValue BufferOf(std::string_view bytes) { return CTypedValue(HT_BUFFER, bytes.data(), bytes.size()); }

inline std::string StringOf(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Base for tests that work on one record layout at a time, with a fake connection in place of a
// database.
class LayoutTest : public RuntimeTest {
protected:
    // Replaces layout, connection and table together, so item references taken before a second
    // call must not be used after it. A source, if given, supplies the columns the items are
    // paired with.
    void Build(std::vector<Column> columns, eSqlDialect dialect = SQLD_GENERIC, CTableDesc* source = nullptr) {
        layout_ = MakeRef<CRecordLayout>(nullptr);
        connection_ = MakeRef<CFakeConnection>(dialect);
        table_ = runtime::DeclareTable(u"T", std::move(columns));
        ASSERT_TRUE(layout_->bBuild(*table_, source, *connection_, &error_));
    }

    // Expects the name to exist; the result of the lookup is used unchecked.
    CRecordItem& Item(std::u16string_view name) { return *layout_->pFindItemByName(name); }

    void Set(std::u16string_view name, const CTypedValue& value) {
        EXPECT_TRUE(Item(name).bStoreValue(value, &error_));
    }

    CTypedValue Get(std::u16string_view name) {
        CTypedValue value;
        EXPECT_TRUE(Item(name).bGetValue(value, 0, &error_));
        return value;
    }

    // Clears the error as well, so that the next check sees only its own.
    ErrorId TakeError() {
        const auto id = static_cast<ErrorId>(error_.nGetErrorCode());
        error_.Reset();
        return id;
    }

    // Declared first and therefore destroyed last, after the connection and the layout.
    CFakeDriver driver_;
    Ref<CFakeConnection> connection_;
    Ref<ITableDesc> table_;
    Ref<CRecordLayout> layout_;
    CErrorState error_;
};

}  // namespace korvan

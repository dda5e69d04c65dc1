// A converter bound to a column's element, as an item of a record binds it.
#pragma once

#include <vector>

#include "datamodel/descriptions/column_desc.h"
#include "foundation/errors/error_state.h"
#include "oledb/values/value_converter_oledb.h"
#include "support/fake_connection.h"
#include "support/value_cases.h"

namespace korvan {

class ConverterTest : public RuntimeTest {
protected:
    /// A numeric column has five digits, two of them decimals.
    static Ref<CColumnDesc> Column(eItemType type, uint32_t size) {
        auto column = MakeRef<CColumnDesc>();
        column->bInit({.name = u"c",
                       .sqlTableName = u"t",
                       .elementSize = size,
                       .type = type,
                       .integerDigits = 3,
                       .decimalDigits = 2});
        return column;
    }

    /// The element starts at an odd address, is full of '#', and ends where its allocation ends.
    void Bind(eItemType type, uint32_t size, eItemType sourceType = IT_NONE) {
        block_ = std::vector<char>(1 + size, '#');
        converter_->bInitBorrowedBuffer(&block_[1], size);
        converter_->SetDescriptions(Column(type, size).get(), sourceType ? Column(sourceType, 8).get() : nullptr);
        error_.Reset();
    }

    std::string Element() const { return {block_.begin() + 1, block_.end()}; }

    static std::u16string Text(const CValueConverter& converter) {
        CWideString text;
        converter.CopyValueText(text);
        return text.buffer();
    }

    ErrorId nGetError() { return error_.error().nGetCode(); }

    Ref<CFakeConnection> connection_ = MakeRef<CFakeConnection>();
    Ref<CValueConverterOledb> converter_ = MakeRef<CValueConverterOledb>(connection_.get());
    CErrorState error_;
    std::vector<char> block_;
};

}  // namespace korvan

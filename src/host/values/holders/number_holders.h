// The holders of numbers and of the other values of a fixed size.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "foundation/calendar/calendar_date.h"
#include "foundation/crypto/guid_text.h"
#include "foundation/numbers/currency.h"
#include "host/values/holders/typed_holder.h"

namespace korvan {

template <size_t kSize>
class CFixedHolder : public CTypedHolder<kSize> {
public:
    uint32_t nSetValue(const void* value) override { return this->nFillArea(kSize, value, kSize); }
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override { return this->nFillArea(kSize, data, length); }
};

/// Adding one to an integer wraps around.
template <class Number>
class CNumberHolder : public CFixedHolder<sizeof(Number)> {
public:
    Bool32 bIsNotNegative() const override {
        if constexpr (std::is_signed_v<Number>) return this->template Load<Number>() >= 0;
        return true;
    }
    uint32_t nIncrement() override { return nAdd(1); }
    uint32_t nDecrement() override { return nAdd(-1); }

private:
    uint32_t nAdd(int step) {
        auto number = this->template Load<Number>();
        bool leftRange = false;
        if constexpr (std::is_floating_point_v<Number>) {
            const double sum = static_cast<double>(number) + step;
            leftRange = sizeof(Number) < sizeof sum && std::abs(sum) > std::numeric_limits<Number>::max();
            number = static_cast<Number>(sum);
        } else {
            leftRange = __builtin_add_overflow(number, step, &number);
            // The host counts in signed 64-bit integers: it never sees those overflow, and takes a top bit as overflow.
            if constexpr (std::is_same_v<Number, int64_t>) leftRange = false;
            if constexpr (std::is_same_v<Number, uint64_t>) leftRange |= static_cast<int64_t>(number) < 0;
        }
        this->nStore(number);
        return leftRange ? kValueWrapped : kValueDone;
    }
};

class CInt8PlainHolder : public CNumberHolder<int64_t> {
public:
    Bool32 bIsNotNegative() const override { return true; }
};

class CCurrencyHolder : public CFixedHolder<sizeof(CCurrency)> {
public:
    Bool32 bIsNotNegative() const override { return !Load<CCurrency>().bIsNegative(); }
    uint32_t nIncrement() override { return nAdd(1); }
    uint32_t nDecrement() override { return nAdd(-1); }

private:
    uint32_t nAdd(int32_t units) {
        auto amount = Load<CCurrency>();
        return amount.bAddUnits(units) ? nStore(amount) : kValueWrapped;
    }
};

class CGuidHolder : public CFixedHolder<kGuidSize> {
public:
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override {
        return length == kGuidSize ? nSetValue(data) : kValueNotSupported;
    }
};

using CBooleanHolder = CFixedHolder<sizeof(Bool32)>;
using CDateTimeHolder = CFixedHolder<sizeof(CCalendarDate)>;
using CScalar8Holder = CFixedHolder<8>;
using CBlock16Holder = CFixedHolder<16>;

}  // namespace korvan

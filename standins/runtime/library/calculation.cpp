// The runtime's calculation exports. A module must find all thirty; those that no driver calls refuse every operand.
#include "korvan/calculation.h"

#include <cmath>
#include <compare>

#include "foundation/crypto/guid_text.h"
#include "korvan/typed_value.h"
#include "platform/win32.h"
#include "standins/runtime/library/conversion.h"
#include "standins/runtime/library/numeric_object.h"
#include "standins/runtime/library/operand.h"

namespace korvan::runtime {
namespace {

using Order = std::partial_ordering;

template <class Form>
Order CompareForms(const std::optional<Form>& a, const std::optional<Form>& b) {
    return a && b ? *a <=> *b : Order::unordered;
}

Order CompareNumbers(const COperand& a, const COperand& b) {
    if (a.bIsReal() || b.bIsReal()) return CompareForms(a.ReadReal(), b.ReadReal());
    const auto left = a.ReadExact(), right = b.ReadExact();
    return left && right ? left->Split() <=> right->Split() : Order::unordered;
}

Order CompareMoments(const COperand& a, const COperand& b) {
    const bool asTimes = bIsTimeTextKind(a.type()) || bIsTimeTextKind(b.type());
    const auto key = [&](const CCalendarDate& moment) {
        const uint32_t date = asTimes ? 0 : moment.nGetYear() << 16 | moment.nGetMonth() << 8 | moment.nGetDay();
        return std::pair(date, moment.nGetMillisecondsOfDay());
    };
    const auto left = a.ReadMoment(asTimes), right = b.ReadMoment(asTimes);
    return left && right ? key(*left) <=> key(*right) : Order::unordered;
}

/// A text is read as what it is compared with. Two texts compare by their units.
Order Compare(const COperand& a, const COperand& b) {
    const auto either = [&](eHostType type) { return a.type() == type || b.type() == type; };
    if (a.bIsNumber() || b.bIsNumber()) return CompareNumbers(a, b);
    if (a.bIsMoment() || b.bIsMoment()) {
        const Order order = CompareMoments(a, b);
        if (order != Order::unordered || either(HT_DATETIME)) return order;
    }
    if (either(HT_GUID)) return CompareForms(a.ReadIdentifier(kGuidSize), b.ReadIdentifier(kGuidSize));
    if (either(HT_BLOCK32)) return CompareForms(a.ReadIdentifier(kBlock32Size), b.ReadIdentifier(kBlock32Size));
    if (bIsWideTextKind(a.type()) || bIsWideTextKind(b.type())) return CompareForms(a.ReadText(), b.ReadText());
    return CompareForms(a.ReadBytes(), b.ReadBytes());
}

template <class Answer>
int32_t nAnswer(Order order, Answer value, Answer* answer) {
    if (order == Order::unordered) return kValueNotSupported;
    *answer = value;
    return kValueDone;
}

/// The widest kind among the operands: real, numeric, currency, integer.
eHostType nTypeOfProduct(const COperand& a, const COperand& b) {
    if (a.bIsReal() || b.bIsReal()) return HT_REAL8;
    for (eHostType type : {HT_NUMERIC, HT_CURRENCY}) {
        if (a.type() == type || b.type() == type) return type;
    }
    return HT_INT8;
}

}  // namespace

/// `result` is a value of the operand's type, so a numeric is already there. An unsigned number becomes HT_INT8.
KV_EXPORT int32_t nNegationEx(const void* value, uint32_t type, void* result, uint32_t* resultType, uint64_t,
                              uint64_t) {
    const COperand operand(value, type);
    if (!operand.bIsNumber()) return kValueNotSupported;
    const bool isUnsigned = type <= HT_UINT8 || type == HT_INT8_PLAIN;
    const eHostType negatedType = isUnsigned ? HT_INT8 : operand.type();
    *resultType = negatedType;
    if (operand.bIsReal()) return nWriteReal(-*operand.ReadReal(), negatedType, result);
    if (type == HT_NUMERIC) {
        auto* negated = COperand(result, type).Load<INumeric*>();
        negated->Assign(operand.Load<INumeric*>());
        negated->Negate();
        return kValueDone;
    }
    const ExactNumber number = *operand.ReadExact();
    return nWriteExact({-number.units, number.scale}, negatedType, result);
}

KV_EXPORT int32_t nMultiplicationEx(const void* a, uint32_t typeA, const void* b, uint32_t typeB, void* result,
                                    uint32_t* resultType, uint64_t, uint64_t) {
    const COperand left(a, typeA), right(b, typeB);
    if (!left.bIsNumber() || !right.bIsNumber()) return kValueNotSupported;
    const eHostType type = nTypeOfProduct(left, right);
    *resultType = type;
    if (type == HT_REAL8) {
        const double product = *left.ReadReal() * *right.ReadReal();
        return std::isfinite(product) ? nWriteReal(product, type, result) : kValueOutOfRange;
    }
    const auto product = left.ReadExact()->Times(*right.ReadExact());
    return product ? nWriteExact(*product, type, result) : kValueOutOfRange;
}

KV_EXPORT int32_t nComparaisonEx(const void* a, uint32_t typeA, const void* b, uint32_t typeB, int32_t* answer,
                                 uint64_t, uint64_t) {
    const Order order = Compare({a, typeA}, {b, typeB});
    return nAnswer<int32_t>(order, (order > 0) - (order < 0), answer);
}

KV_EXPORT int32_t nEgaliteEx(const void* a, uint32_t typeA, const void* b, uint32_t typeB, uint32_t* answer, uint64_t,
                             uint64_t) {
    const Order order = Compare({a, typeA}, {b, typeB});
    return nAnswer<uint32_t>(order, order == 0, answer);
}

KV_EXPORT int32_t nInferieurEx(const void* a, uint32_t typeA, const void* b, uint32_t typeB, uint32_t* answer, uint64_t,
                               uint64_t) {
    const Order order = Compare({a, typeA}, {b, typeB});
    return nAnswer<uint32_t>(order, order < 0, answer);
}

static_assert(std::is_same_v<decltype(nNegationEx), NegationFunction>);
static_assert(std::is_same_v<decltype(nMultiplicationEx), ArithmeticFunction>);
static_assert(std::is_same_v<decltype(nComparaisonEx), ComparisonFunction>);
static_assert(std::is_same_v<decltype(nEgaliteEx), PredicateFunction>);
static_assert(std::is_same_v<decltype(nInferieurEx), PredicateFunction>);

#define KV_REFUSING_EXPORT(name) \
    KV_EXPORT int32_t name() { return kValueNotSupported; }

KV_REFUSING_EXPORT(bCanCompareEx)
KV_REFUSING_EXPORT(wAjouteEx)
KV_REFUSING_EXPORT(wSoustraitEx)
KV_REFUSING_EXPORT(wMultiplieEx)
KV_REFUSING_EXPORT(wDiviseEx)
KV_REFUSING_EXPORT(wModuloEx)
KV_REFUSING_EXPORT(nSuperieurEx)
KV_REFUSING_EXPORT(nPresqueEgalEx)
KV_REFUSING_EXPORT(nSoupleEgalEx)
KV_REFUSING_EXPORT(nCommenceParEx)
KV_REFUSING_EXPORT(nCommenceParSoupleEx)
KV_REFUSING_EXPORT(nCommenceParTresSoupleEx)
KV_REFUSING_EXPORT(nContientEx)
KV_REFUSING_EXPORT(nContientSoupleEx)
KV_REFUSING_EXPORT(nContientTresSoupleEx)
KV_REFUSING_EXPORT(nTermineParEx)
KV_REFUSING_EXPORT(nTermineParSoupleEx)
KV_REFUSING_EXPORT(nTermineParTresSoupleEx)
KV_REFUSING_EXPORT(nETLogiqueEx)
KV_REFUSING_EXPORT(nOULogiqueEx)
KV_REFUSING_EXPORT(nNONLogiqueEx)
KV_REFUSING_EXPORT(nAdditionEx)
KV_REFUSING_EXPORT(nSoustractionEx)
KV_REFUSING_EXPORT(nDivisionEx)
KV_REFUSING_EXPORT(nModuloEx)

}  // namespace korvan::runtime

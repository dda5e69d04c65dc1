// A WHERE clause as a tree: AND, OR and NOT over comparisons of an item with a value.
//
// A node never changes. Whatever is always true or always false is folded away as the tree is made, so a constant is
// only ever a root, and trees can share their branches.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ref_counted.h"
#include "korvan/flags.h"
#include "korvan/typed_value.h"

namespace korvan {

class CConnection;
class CErrorState;
class CItemFlagList;
class CRecordLayout;
class CSqlItem;
class CSqlQuery;
class CTableStructure;
class IQueryStructure;

enum eConditionOperator : uint32_t {
    CO_OR = 1,
    CO_AND = 2,
    CO_NOT = 3,
    CO_EQUAL = 4,
    CO_GREATER = 5,
    CO_LESS = 6,
    CO_GREATER_OR_EQUAL = 7,
    CO_LESS_OR_EQUAL = 8,
    CO_STRUCTURE = 9,  ///< a condition in the host's words
    CO_FALSE = 10,
    CO_TRUE = 11,
    CO_DIFFERENT = 12,
    CO_IS_NULL = 13,
    CO_IS_NOT_NULL = 14,
};

enum class KeyBuildFlag : uint32_t {
    Generic = 0x1,       ///< the value, or its last component, is a prefix
    OnRecord = 0x2,      ///< the search stands for the current record, not for its key value alone
    FilterBound = 0x4,   ///< the smallest and the largest bytes mark an open end
    RecordValues = 0x8,  ///< the values are the current record's, so zero does not stand for NULL
    ExactOnly = 0x10,    ///< the stretches before and after are not needed
    LowerBound = 0x40,
    UpperBound = 0x80,
    CompositeKey = 0x100,
};
using KeyBuildFlags = Flags<KeyBuildFlag>;

/// Empty for CO_STRUCTURE.
std::u16string_view pGetOperatorText(eConditionOperator operation);
/// The host's code for a comparison; -1 when it has none.
int32_t nMapConditionOperator(eConditionOperator operation);

/// Whether an inclusive bound holds for every value of a boolean or of a text.
bool bIsBoundAlwaysTrue(eConditionOperator operation, const CConnection& connection, const CTypedValue& value);

class CCondition : public CRefCounted {
public:
    explicit CCondition(eConditionOperator operation);
    ~CCondition() override;

    static Ref<CCondition> pNewConstant(bool holds);
    /// A comparison of a plain item. With KeyBuildFlag::Generic it is CO_EQUAL or CO_DIFFERENT, and `value` is a text
    /// that the item's text or digits start with.
    static Ref<CCondition> pNewLeaf(eConditionOperator operation, CSqlItem& item, const CTypedValue& value,
                                    KeyBuildFlags flags);
    /// CO_AND or CO_OR.
    static Ref<CCondition> pNewBinary(eConditionOperator operation, const Ref<CCondition>& left,
                                      const Ref<CCondition>& right);
    static Ref<CCondition> pNewNegation(const Ref<CCondition>& operand);
    static Ref<CCondition> pNewStructureCondition(IQueryStructure& source);

    bool bIsConstant() const { return operator_ == CO_TRUE || operator_ == CO_FALSE; }
    bool bIsAlwaysTrue() const { return operator_ == CO_TRUE; }
    /// Whether both trees make the same comparisons. A host's condition equals only itself.
    bool bSameAs(const CCondition& other) const;

    /// Appends the tree to `query`, its values as parameters. `acceptsNull` must be empty, and learns for each item
    /// whether a row with NULL in it can satisfy the tree.
    bool BuildConditionSql(CSqlQuery& query, CRecordLayout& layout, CItemFlagList& acceptsNull,
                           CErrorState* error) const;

private:
    friend class CConditionWriter;

    eConditionOperator operator_;
    Ref<CCondition> left_;
    Ref<CCondition> right_;
    Ref<CSqlItem> item_;
    CTypedValue value_;
    bool generic_ = false;
    /// SQL's comparisons leave out NULL, which has a place in the order all the same.
    bool orIsNull_ = false;
    Ref<CTableStructure> structure_;
};

}  // namespace korvan

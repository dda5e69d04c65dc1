// The values that a host passes for the open end of a key range.
#pragma once

namespace korvan {

class CTypedValue;

enum class BoundKind { Ordinary = 0, Smallest = 1, Largest = 2 };

/// Whether `value` is an end of its type's range. A text is the largest when it ends with the largest character or its
/// string is marked so, and is never the smallest. NULL is ordinary.
BoundKind nClassifyBoundValue(const CTypedValue& value);

/// Make `value` an end of its type's range. False, and `value` stays, for a type that has none. Currency starts at 0.
bool SetValueToMinimum(CTypedValue& value);
bool SetValueToMaximum(CTypedValue& value);

}  // namespace korvan

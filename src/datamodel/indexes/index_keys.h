// The keys of a local index: byte strings whose order under memcmp is the order in which the item is browsed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "datamodel/conditions/key_parts.h"

namespace korvan {

using IndexKey = std::string;

/// A place among the keys, which a searched value stands for.
struct SearchKey {
    IndexKey prefix;
    /// The value matches the keys that start with the prefix, or no key at all: it then lies just beside those.
    Lies lies = Lies::At;
};

/// Each part of a key is one byte that puts NULL first, then the image of its value. A descending part is inverted.
class CIndexKeys {
public:
    explicit CIndexKeys(CSqlItem& item);

    /// The size of every key, unless the item is a memo.
    size_t nGetKeySize() const;

    bool bGetKeyOf(const CRecord& record, IndexKey& key, CErrorState* error);
    /// False when the value does not convert.
    bool bGetSearchKey(const CTypedValue& value, bool generic, SearchKey& key, CErrorState* error) const;

private:
    /// Answers where the value lies from what could be written of it.
    Lies AppendPart(IndexKey& key, const KeyPart& part) const;

    Ref<CSqlItem> item_;
    std::vector<KeyPart> parts_;
};

}  // namespace korvan

// A connection string taken apart: "keyword=value" pairs between semicolons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvan::adostandin {

class CConnectionString {
public:
    struct Pair {
        std::string keyword;
        std::string value;
    };

    CConnectionString() = default;

    /// A value may stand in single or double quotes, or in ODBC's braces. Throws when the text is malformed.
    explicit CConnectionString(std::string_view text);

    /// The value, without its quotes, or null. Keywords compare without regard to case.
    const std::string* pFind(std::string_view keyword) const;

    /// Replaces the keyword's value, or adds the pair.
    void Set(std::string_view keyword, std::string_view value);

    const std::vector<Pair>& pairs() const { return pairs_; }

private:
    std::vector<Pair> pairs_;
};

}  // namespace korvan::adostandin

// The analysis of a program's SQL, which the driver needs in order to translate a query and to browse its result.
//
//     const CQueryAnalyser analyser({customers, orders});
//     CHostTable big(sales, analyser.Query(u"SELECT Name FROM Customer WHERE Balance > {least}", {{u"least", 100}}));
//     orders.SetFilter(*analyser.Condition(u"Paid IS NULL OR Total > 1000"));
//
// The texts use the names that the program declared, in any case, bare or between brackets. A name between braces is a
// parameter.
#pragma once

#include <string>
#include <vector>

#include "foundation/ref_counted.h"
#include "korvan/descriptions.h"
#include "korvan/query_structure.h"
#include "korvan/table_options.h"
#include "korvan/typed_value.h"

namespace korvan::runtime {

struct QueryParameter {
    std::u16string name;
    CTypedValue value;
};

using QueryParameters = std::vector<QueryParameter>;

struct QueryRequest {
    std::u16string sql;
    /// The host's analysis of the text, if it has one.
    Ref<IQueryStructure> structure = nullptr;
    QueryOptions options = {};
    const KeyRequest* key = nullptr;
};

/// A parameter without a value throws std::invalid_argument.
class CQueryAnalyser {
public:
    explicit CQueryAnalyser(std::vector<Ref<ITableDesc>> tables) : tables_(std::move(tables)) {}

    /// A text that is not understood, or that names a table or column which was not declared, gets no structure. If it
    /// has parameters, it gets one that tells only where they stand.
    QueryRequest Query(std::u16string sql, const QueryParameters& parameters = {}, QueryOptions options = {}) const;

    /// The condition of a filter. It may name any item of what it filters. One that is not understood throws
    /// std::invalid_argument.
    Ref<IQueryStructure> Condition(const std::u16string& text, const QueryParameters& parameters = {}) const;

    /// Whether the driver may keep what it set up for a query when the same structure runs again.
    bool reusesResults = false;

private:
    std::vector<Ref<ITableDesc>> tables_;
};

}  // namespace korvan::runtime
